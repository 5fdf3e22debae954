// The item's settings slots: plain until the dye code fills them.
#include "items/Item.h"

int Item::apply_settings(uint32_t)
{
    return 1;
}

int Item::copy_settings_from(Item* item, uint32_t)
{
    return item ? 1 : 0;
}
