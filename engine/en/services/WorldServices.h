// What the shell asks of the world: the world view's input modes.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false).
#pragma once

#include <cstdint>

class WorldServices
{
public:
    virtual ~WorldServices() = default;

    // Per-frame dispatch of the current input mode.
    virtual void view_input_update() = 0;
    // Number of the floor the view is focused on; 0 when none.
    virtual int32_t viewed_floor() = 0;
    // Brings the current world view up to date (mode 1 before a photo).
    virtual void view_update(int32_t mode) = 0;
    // The camera position of the world view's current view; false without one.
    virtual bool view_camera_position(float out[3]) = 0;
    // Index of the world view's current view (5 = first person); 0 when none.
    virtual int32_t current_view() = 0;
};

// The installed one; the null one by default.
WorldServices& world_services();
// nullptr puts the null one back.
void install_world_services(WorldServices* services);
