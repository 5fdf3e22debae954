// The physics world's sector table: its slots, ground under a point and
// the spot tests against the other bodies' actors.
#include "PhysicsTestKit.h"

#include <cstdint>

using namespace physics_test;

namespace {

// Makes a distinct, non-null pointer out of a number from 1 up: 7 becomes address 112. No mesh
// lives there, so it may be stored and compared but not read through.
NavMesh* fake_mesh(uintptr_t n)
{
    return reinterpret_cast<NavMesh*>(n * 16);
}

TEST(WorldSectorsTest, AddRemoveAndAFullTable)
{
    auto sectors = std::make_unique<WorldSectors>();
    sectors->init(nullptr);
    const Box3 box{{1, 2, 3}, {4, 5, 6}};
    NavMesh* a = fake_mesh(1);
    NavMesh* b = fake_mesh(2);
    sectors->add(a, b, 7, -8, box);
    // Same pair, other offsets: the call must neither add a slot nor overwrite the first one,
    // which is why 7 and -8 are read back below.
    sectors->add(a, b, 9, 9, box);
    ASSERT_EQ(sectors->count, 1) << "a pair is registered once";
    const NavMeshSlot& s = sectors->slots[0];
    EXPECT_EQ(s.x_offset, 7);
    EXPECT_EQ(s.y_offset_f, -8.0f);
    EXPECT_EQ(s.z_offset_f, 0.0f);
    EXPECT_EQ(s.box_max.y, 5.0f);
    EXPECT_EQ(s.mesh(1), a);
    EXPECT_EQ(s.mesh(0), b);
    // The order within a pair counts, so (b, a) is a new entry beside (a, b). A null first mesh is
    // accepted too.
    sectors->add(b, a, 1, 1, box);
    sectors->add(nullptr, a, 2, 2, box);
    EXPECT_EQ(sectors->count, 3);
    EXPECT_EQ(sectors->slots[2].mesh(1), a) << "no first mesh: the second serves level 1";

    sectors->remove(a, b);
    ASSERT_EQ(sectors->count, 2);
    EXPECT_EQ(sectors->slots[0].first, b) << "later slots move down";
    EXPECT_EQ(sectors->slots[1].first, nullptr);
    // The pair is gone by now, and its mirror image (b, a) in slot 0 must not be taken for it.
    sectors->remove(a, b);
    EXPECT_EQ(sectors->count, 2);

    sectors->clear();
    // Counting starts at 1 because number 0 would give a null mesh. Slot i - 1 gets x_offset i, so
    // the checks below can tell which entry sits where.
    for (uintptr_t i = 1; i <= WorldSectors::capacity; ++i) {
        sectors->add(fake_mesh(i), nullptr, static_cast<int32_t>(i), 0, box);
    }
    ASSERT_EQ(sectors->count, 200);
    sectors->add(fake_mesh(999), nullptr, 5, 5, box);
    // This pair already sits in slot 6: even with the table full, its offset stays 7 and does not
    // become 5.
    sectors->add(fake_mesh(7), nullptr, 5, 5, box);
    EXPECT_EQ(sectors->count, 200) << "the 201st slot is refused";
    EXPECT_EQ(sectors->slots[199].first, fake_mesh(200));
    EXPECT_EQ(sectors->slots[199].x_offset, 200);
    EXPECT_EQ(sectors->slots[6].x_offset, 7);
}

class WorldSectorsWorldTest : public PhysicsFixture
{
protected:
    // Floors at 100 (level 1) and 0 (level 0) over x 500..900, y 0..400.
    TestNavMesh* upper = nullptr;
    TestNavMesh* lower = nullptr;
    WorldSectors& sectors = world.sectors;

    void SetUp() override
    {
        PhysicsFixture::SetUp();
        upper = &path.add_mesh(4, 4, 100, 100.0f);
        lower = &path.add_mesh(4, 4, 100, 0.0f);
        path.install();
        // The first mesh answers for level 1, the second for level 0. The x offset of 500 moves
        // meshes 4 x 100 wide to 500..900, and the box reaches 200 below the lower floor and 200
        // above the upper one.
        sectors.add(upper->handle(), lower->handle(), 500, 0,
                    Box3{{500, 0, -200}, {900, 400, 300}});
    }
};

TEST_F(WorldSectorsWorldTest, FindGroundUnderOrJustAboveAPoint)
{
    struct Case
    {
        D3DVECTOR p;
        int16_t level;
        bool found;
    } cases[] = {
        {{600.7f, 100, 150}, 1, true}, // above the floor
        {{600, 100, 100}, 1, true},    // on it
        {{600, 100, 90}, 1, true},     // 10 below
        {{600, 100, 80.5f}, 1, true},  // 19.5 below
        {{600, 100, 80}, 1, false},    // 20 below
        {{600, 100, 75}, 1, false},    // 25 below
        {{600, 100, 75}, 0, true},     // the lower floor is under it
        {{600, 100, -30}, 0, false},   // below every floor
        {{950, 100, 150}, 1, false},   // outside the box
        {{600, 100, 350}, 1, false},   // above the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << " " << c.p.z << " level " << c.level);
        EXPECT_EQ(sectors.find(c.p.x, c.p.y, c.p.z, c.level), c.found);
    }

    // The first slot whose box holds the point decides, ground or not.
    TestNavMesh& patch = path.add_mesh(1, 1, 50, 0.0f);
    sectors.clear();
    sectors.add(patch.handle(), nullptr, 500, 0, Box3{{500, 0, -200}, {900, 400, 300}});
    sectors.add(upper->handle(), lower->handle(), 500, 0, Box3{{500, 0, -200}, {900, 400, 300}});
    // The patch covers only x 500..550 and y 0..50, but its box holds (600, 100): the search stops
    // at that slot and does not go on to the upper floor in the second.
    EXPECT_FALSE(sectors.find(600, 100, 150, 1));
    EXPECT_TRUE(sectors.find(520, 20, 150, 1));

    sectors.clear();
    EXPECT_FALSE(sectors.find(600, 100, 150, 1)) << "an empty table";
}

TEST_F(WorldSectorsWorldTest, SpotFreeOfOtherBodies)
{
    Actor& me = actors.make({600, 100, 101}, cylinder, {0, 0, 1, 10, 2});
    EXPECT_TRUE(sectors.spot_free(me, 1));
    EXPECT_TRUE(sectors.spot_free_coarse(me, 1));
    world.add_body(&me, 0, 1, 0, 0, 0);
    EXPECT_TRUE(sectors.spot_free(me, 1)) << "its own body does not count";
    EXPECT_TRUE(sectors.spot_free_coarse(me, 1));

    Actor& far = actors.make({800, 300, 101}, sphere, {0, 0, 0, 5});
    world.add_body(&far, 0, 1, 0, 0, 0);
    EXPECT_TRUE(sectors.spot_free(me, 1));
    EXPECT_TRUE(sectors.spot_free_coarse(me, 1));

    // The box's near side is at x 615 - 6 = 609, only 9 from the actor's centre at 600, so both
    // spot tests have to report it.
    Actor& near = actors.make({615, 100, 101}, box, {-6, -6, 0, 6, 6, 4});
    const int32_t i = world.add_body(&near, 0, 1, 0, 0, 0);
    EXPECT_FALSE(sectors.spot_free(me, 1));
    EXPECT_FALSE(sectors.spot_free_coarse(me, 1));
    world.remove_body(i);
    EXPECT_TRUE(sectors.spot_free(me, 1));

    // No ground under the actor.
    me.set_position({950, 100, 101});
    EXPECT_FALSE(sectors.spot_free(me, 1));
    EXPECT_FALSE(sectors.spot_free_coarse(me, 1));
    // Under the upper floor only the level-0 floor is beneath.
    me.set_position({600, 100, 50});
    // The upper floor is 50 above the actor, past the reach of just under 20, while the lower one
    // lies 50 beneath it.
    EXPECT_FALSE(sectors.spot_free(me, 1));
    EXPECT_TRUE(sectors.spot_free(me, 0));
}

} // namespace
