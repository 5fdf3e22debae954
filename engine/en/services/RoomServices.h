// What the shell asks of the rooms and layouts: the layouts' ratings of the
// fast-forward step.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false).
#pragma once

class RoomServices
{
public:
    virtual ~RoomServices() = default;

    // Refreshes the ratings of every layout.
    virtual void layouts_refresh_ratings() = 0;
    // Every room and room area on the current floor refreshes its light.
    virtual void rooms_refresh_light() = 0;
    // ... or is marked for a light refresh.
    virtual void rooms_mark_refresh() = 0;
};

// The installed one; the null one by default.
RoomServices& room_services();
// nullptr puts the null one back.
void install_room_services(RoomServices* services);
