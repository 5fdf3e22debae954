// The room fixture in the floor view's world: rooms and areas on a floor
// whose world has one scene sector, the null device and lent texture rows.
#pragma once

#include "FloorViewFixture.h"
#include "RoomFixture.h"

#include "rooms/RoomAreaSector.h"
#include "rooms/RoomSector.h"

namespace room_view_test {

class RoomViewFixture : public room_test::RoomFixture, public floor_view_test::FloorViewKit
{
public:
    void SetUp() override
    {
        RoomFixture::SetUp();
        set_up_view(*floor);
        floor->set_world_sector(ws);
    }
    void TearDown() override
    {
        clear_floors();
        RoomFixture::TearDown();
        tear_down_view();
    }
};

} // namespace room_view_test
