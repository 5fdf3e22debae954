#include "en/services/RoomServices.h"

namespace {

class NullRoomServices final : public RoomServices
{
public:
    void rooms_refresh_light() override {}
    void rooms_mark_refresh() override {}
};

NullRoomServices null_room;
RoomServices* installed_room = &null_room;

} // namespace

RoomServices& room_services()
{
    return *installed_room;
}

void install_room_services(RoomServices* s)
{
    installed_room = s ? s : &null_room;
}
