#include "items/GameItemServices.h"

#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemLights.h"
#include "items/ItemTables.h"

GameItemServices game_item_services;

void GameItemServices::items_switch_lights(uint8_t on)
{
    for (int32_t n = item_array.count(); n >= 1; --n) {
        Item* item = item_array.get(n);
        if (!item || item->ghost)
            continue;
        if (on)
            item->create_light();
        else
            item->release_light();
    }
    // Every lamp brings its light and its shade in step; one without a light stops glowing.
    for (int32_t n = item_array.count(); n >= 1; --n) {
        Item* item = item_array.get(n);
        if (!item || item->ghost || !item_res.is_light_type(item->type_id()))
            continue;
        if (auto* lamp = dynamic_cast<ItemLight*>(item))
            lamp->update_light(true);
    }
}
