// A room's lights and its lamps.
#include "rooms/Room.h"

#include "items/ItemLights.h"

void Room::set_lights(bool on)
{
    lights_on = on ? 1 : 0;
    for (int32_t i = 1; i <= item_count(); ++i) {
        if (auto* lamp = dynamic_cast<ItemLight*>(get_item(i))) {
            lamp->update_light(false);
        }
    }
}
