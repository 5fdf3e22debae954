#include "items/GameItemServices.h"

#include "items/Item.h"
#include "items/ItemArray.h"

GameItemServices game_item_services;

void GameItemServices::items_switch_lights(uint8_t on)
{
    for (int32_t n = item_array.count(); n >= 1; --n) {
        Item* item = item_array.get(n);
        if (!item)
            continue;
        if (on)
            item->create_light();
        else
            item->release_light();
    }
}
