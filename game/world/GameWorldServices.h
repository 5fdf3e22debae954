// What the engine asks of the world: the view input's frame, the world
// view's frame before a photo, its current view, that view's focus and the
// floor the view is focused on.
#pragma once

#include "en/services/WorldServices.h"

class GameWorldServices final : public WorldServices
{
public:
    void view_input_update() override;
    // 0 unless the focus floor exists.
    int32_t viewed_floor() override;
    // Mode 1 draws the frame as well.
    void view_update(int32_t mode) override;
    // The focus of the current view's record shown now.
    bool view_camera_position(float out[3]) override;
    int32_t current_view() override;
};

extern GameWorldServices game_world_services;
