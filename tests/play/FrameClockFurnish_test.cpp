// The main road's inn furnished on the frame clock, where each frame
// measures the same time however busy the machine is: the same clicks as
// on the machine's clock furnish it, and its floor keeps up with what is
// built on it.
#include "PlayShell.h"
#include "Road.h"

#include "en3d/Actor.h"
#include "floors/Floor.h"
#include "rooms/Room.h"
#include "rooms/RoomSector.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace play;

class FrameClockFurnish : public FrameClockShell
{};

// The rooms of the viewed floor that show their cover, the block of colour
// that stands for a room seen from afar.
std::string covered_rooms()
{
    std::string out;
    const Floor* f = viewed_floor();
    for (int32_t n = 1; f && n <= room_list.count(); ++n) {
        const Room* r = room_list.get(n);
        if (!r || r->floor != f->number)
            continue;
        bool cover = false;
        for (int32_t j = 0; j < r->rows; ++j)
            for (int32_t i = 0; i < r->columns; ++i)
                if (const RoomSector* b = r->cell_entry(i, j))
                    cover = cover ||
                            (b->actors[RoomSector::cover] && b->actors[RoomSector::cover]->shown);
        if (cover)
            out += (out.empty() ? "" : ", ") + std::to_string(n);
    }
    return out;
}

struct Furnished
{
    std::string covered;
    bool far = false;
};

Script furnish_and_open(Player& p, Furnished& seen)
{
    PLAY(road::new_inn(p, "The Even Hours"));
    PLAY(road::furnish_hotel(p));
    seen.covered = covered_rooms();
    seen.far = world_view.is_far();
    PLAY(road::open_hotel(p));
}

// The clicks of the main road reach the lobby's front desk and the open
// inn; near by, every room shows its inside: the floor's display pass came
// after each room was built and put its cover away.
TEST_F(FrameClockFurnish, TheMainRoadsInnIsFurnishedAndOpens)
{
    Player& p = player();
    Furnished seen;
    EXPECT_EQ(run(furnish_and_open(p, seen), 2000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_FALSE(seen.far);
    EXPECT_EQ(seen.covered, "") << "rooms that show their cover near by";
}

} // namespace
