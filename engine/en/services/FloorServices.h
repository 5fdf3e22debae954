// What the lower libraries ask of the floors of subsystem 15. The
// supplier derives from it and installs itself; until then the null one
// answers (none, 0, false).
#pragma once

#include <cstdint>

class FloorServices
{
public:
    virtual ~FloorServices() = default;
    // A firm is in view and has a floor.
    virtual bool has_current_floor() = 0;
    // The current floor drops its texture and refreshes its light.
    virtual void floor_rebuild_light() = 0;
    // The current floor is marked for a light refresh.
    virtual void floor_mark_refresh() = 0;
    // Number of the firm that owns floor n; 0 when none.
    virtual int32_t floor_owner(int32_t floor) = 0;
};

// The installed one; the null one by default.
FloorServices& floor_services();
// nullptr puts the null one back.
void install_floor_services(FloorServices* s);
