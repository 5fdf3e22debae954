// What the lower libraries ask of the rooms and room areas of subsystem 16. The
// supplier derives from it and installs itself; until then the null one
// answers (none, 0, false).
#pragma once

#include <cstdint>

class RoomServices
{
public:
    virtual ~RoomServices() = default;
    // Every room and room area on the current floor refreshes its light.
    virtual void rooms_refresh_light() = 0;
    // ... or is marked for a light refresh.
    virtual void rooms_mark_refresh() = 0;
};

// The installed one; the null one by default.
RoomServices& room_services();
// nullptr puts the null one back.
void install_room_services(RoomServices* s);
