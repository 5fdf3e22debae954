// What the engine asks of the items: the settings' item lights.
#pragma once

#include "en/services/ItemServices.h"

class GameItemServices final : public ItemServices
{
public:
    // Every item, from the last number down: on creates its light (its
    // create_light slot), off releases it; then every lamp updates its light.
    void items_switch_lights(uint8_t on) override;
};

extern GameItemServices game_item_services;
