// What the lower libraries ask of the items of subsystem 10. The
// supplier derives from it and installs itself; until then the null one
// answers (none, 0, false).
#pragma once

#include <cstdint>

class ItemServices
{
public:
    virtual ~ItemServices() = default;
    // Every item's light on or off, and the doors of light items updated.
    virtual void items_switch_lights(uint8_t on) = 0;
};

// The installed one; the null one by default.
ItemServices& item_services();
// nullptr puts the null one back.
void install_item_services(ItemServices* s);
