/*
 * Gives access to the room services through a replaceable, non-owning pointer; until an install,
 * and after installing nullptr, rating and light refreshes do nothing.
 */
#include "en/services/RoomServices.h"

namespace {

class NullRoomServices final : public RoomServices
{
public:
    void layouts_refresh_ratings() override {}
    void rooms_refresh_light() override {}
    void rooms_mark_refresh() override {}
};

NullRoomServices null_services;
RoomServices* installed = &null_services;

} // namespace

RoomServices& room_services()
{
    return *installed;
}

void install_room_services(RoomServices* services)
{
    installed = services ? services : &null_services;
}
