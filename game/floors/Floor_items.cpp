#include "floors/Floor.h"

#include "items/Item.h"
#include "items/ItemArray.h"

#include <algorithm>

int32_t Floor::place_item(const Item& prepared, int32_t)
{
    if (prepared.def_number <= 0) {
        return 0;
    }
    const int32_t n = item_array.add_item(prepared.def_number);
    Item* item = item_array.get(n);
    if (!item) {
        return 0;
    }
    item->floor = number;
    item->firm = firm;
    item->set_position(prepared.position.x, prepared.position.y, prepared.position.z);
    item->set_direction(prepared.angle1);
    items.push_back(n);
    return n;
}

void Floor::remove_item(Item& item)
{
    const int32_t n = item.number;
    items.erase(std::remove(items.begin(), items.end(), n), items.end());
    item_array.remove_item(n);
}
