// A firm's building in a world with a scene: the exterior sector and
// models from outside, the building cut open at a viewed floor with its
// lifts, the last entrance placed after the box for one that is not a lobby
// door, hiding and showing again with the same items, and readiness.
#include "FirmFixture.h"

#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "ilib/ErrorHandler.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "support/NullSys3D.h"
#include "world/World.h"
#include "world/WorldSector.h"

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

// Texts passed to the error handler land here. It stands at namespace scope because the catcher
// set in SetUp captures nothing and can reach only names with static storage.
std::vector<std::string> boxes;

class SceneTest : public FirmFixture
{
protected:
    NullSys3D device;
    World world;
    int32_t shell = 0; // the floors' own model

    void SetUp() override
    {
        FirmFixture::SetUp();
        world.scene = new Scene();
        world.has_scene = 1;
        world.add_sectors(1);
        WorldSector* ws = world.get_sector(1);
        // Wide enough that a building placed at (2000, 3000, 40), with an exterior box reaching
        // 4000 to a side and 10000 up, starts well inside this sector.
        ws->box = {{-100000.0f, -100000.0f, -10000.0f}, {100000.0f, 100000.0f, 10000.0f}};
        shell = items.add_def("SHELL").head.number;
        for (int32_t r = 1; r <= 3; ++r)
            floor_rows.row(r).outside_item = shell;
        boxes.clear();
        error_handler.catcher = [](const char* text) { boxes.emplace_back(text); };
    }
    void TearDown() override
    {
        // The catcher goes first, so nothing reported while the building is torn down is collected
        // as if a test had caused it.
        error_handler.catcher = nullptr;
        // Firms and floors are cleared while the scene still exists, since their items may be
        // linked into its sectors. The scene is deleted last, after the base fixture has finished.
        firm_list.clear();
        for (int32_t n = floor_list.count(); n >= 1; --n)
            if (Floor* f = floor_list.get(n))
                f->clear();
        FirmFixture::TearDown();
        delete world.scene;
        world.scene = nullptr;
        world.has_scene = 0;
    }
    // Gives a firm that is placed, bound to the world and has its structure built. The exterior is
    // not placed yet: a test calls rebuild_entrances for that, and again after changing the viewed
    // floor.
    Firm& building(const FirmText& t)
    {
        Firm& f = make(t);
        f.set_position(2000.0f, 3000.0f, 40.0f);
        f.set_world(&world);
        f.build_structure();
        return f;
    }
    // A number with no item behind it also answers false, so a false result alone does not tell a
    // hidden item from a missing one.
    static bool in_world(int32_t item)
    {
        const Item* it = item_array.get(item);
        return it && it->world != nullptr;
    }
    // Asks for the link to a scene sector, not for the world pointer that in_world reads.
    static bool own_item_in(const Floor& f)
    {
        const Item* it = item_array.get(f.own_item);
        return it && it->sector_link.sector != nullptr;
    }
};

FirmText three_floors_with_a_lift()
{
    FirmText t;
    t.floors = {"F1", "F2", "F3"};
    t.lifts = {{1, 3}};
    t.entrances = {"ENTRANCE"};
    return t;
}

TEST_F(SceneTest, FromOutsideTheTopStandsOverTheFloorsInTheExteriorSector)
{
    Firm& f = building(three_floors_with_a_lift());
    f.rebuild_entrances();
    ASSERT_NE(f.exterior_sector, nullptr);
    // With the firm at (2000, 3000, 40), the box starts at x -2000, ends at y 7000 and spans z
    // from -10 to 10040.
    EXPECT_FLOAT_EQ(f.exterior_sector->box.min.x, 2000.0f - 4000.0f);
    EXPECT_FLOAT_EQ(f.exterior_sector->box.max.y, 3000.0f + 4000.0f);
    EXPECT_FLOAT_EQ(f.exterior_sector->box.min.z, 40.0f - 50.0f);
    EXPECT_FLOAT_EQ(f.exterior_sector->box.max.z, 40.0f + 10000.0f);
    EXPECT_TRUE(f.exterior_sector->is_enabled());
    const Item* top = item_array.get(f.top_model);
    ASSERT_NE(top, nullptr);
    // The local pointer hides the fixture's member of the same name, so the definition number
    // needs this->.
    EXPECT_EQ(top->def_number, this->top);
    // 498 is 18 for the first floor's height plus three storeys of 160, the level a fourth floor
    // would have. Above a base at 40 that gives 538.
    EXPECT_FLOAT_EQ(top->position.z, 40.0f + 498.0f);
    EXPECT_EQ(top->firm, f.number);
    const Item* b = item_array.get(f.base_model);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->position.z, 40.0f);
    EXPECT_TRUE(in_world(f.base_model));
    EXPECT_TRUE(in_world(f.top_model));
    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(own_item_in(*f.get_floor(n)));
        EXPECT_FALSE(f.get_floor(n)->shown);
    }
    EXPECT_FALSE(in_world(f.get_lift(1)->car_item));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SceneTest, ViewingFloorTwoOfThreeOpensItAndTakesTheFloorsAboveAway)
{
    Firm& f = building(three_floors_with_a_lift());
    f.rebuild_entrances();
    // The first rebuild has set up the view from outside. Changing the viewed floor is followed by
    // another rebuild, and the expectations describe the state after both.
    f.set_viewed_floor(2);
    f.rebuild_entrances();
    EXPECT_TRUE(own_item_in(*f.get_floor(1)));
    EXPECT_FALSE(own_item_in(*f.get_floor(3)));
    EXPECT_TRUE(f.get_floor(2)->shown);
    EXPECT_FALSE(f.get_floor(1)->shown);
    EXPECT_FALSE(f.get_floor(3)->shown);
    EXPECT_TRUE(in_world(f.get_lift(1)->car_item));
    EXPECT_FALSE(in_world(f.top_model));
    // Back outside: the same top model again, the lifts hidden.
    const int32_t top = f.top_model;
    // Viewed floor 0 is the view from outside. The floor viewed before it, 2, stays readable in
    // previous_viewed_floor.
    f.set_viewed_floor(0);
    f.rebuild_entrances();
    EXPECT_EQ(f.top_model, top);
    EXPECT_TRUE(in_world(top));
    EXPECT_FALSE(in_world(f.get_lift(1)->car_item));
    EXPECT_FALSE(f.get_floor(2)->shown);
    EXPECT_EQ(f.previous_viewed_floor, 2);
}

TEST_F(SceneTest, OnlyTheLastEntranceStandsAndANonLobbyDoorIsNamed)
{
    FirmText t;
    t.entrances = {"ENTRANCE", "PLAINDOOR"};
    Firm& f = building(t);
    f.rebuild_entrances();
    const Item* door = item_array.get(f.entrance);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->def_number, plain_door);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "entrance PLAINDOOR is not itemclass LOBBDOOR");
    // The expected x comes from the same turning function that has its own test with fixed
    // numbers. The height is checked directly: 40 for the firm plus 5 for the offset.
    const D3DVECTOR at = f.offset_to_world(10.0f, 0.0f, 5.0f);
    EXPECT_FLOAT_EQ(door->position.x, at.x);
    EXPECT_FLOAT_EQ(door->position.z, 45.0f);
    EXPECT_TRUE(in_world(f.entrance));
    // Counts items of both door definitions over the whole array, skipping empty slots. If the
    // first entrance had been left standing beside the second, the result would be 2.
    int32_t entrances = 0;
    for (int32_t n = 1; n <= item_array.count(); ++n)
        if (const Item* it = item_array.get(n);
            it && (it->def_number == entrance || it->def_number == plain_door))
            ++entrances;
    EXPECT_EQ(entrances, 1);
    // Placed again, it is the same item and no second box.
    f.rebuild_entrances();
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(SceneTest, HidingAndShowingAgainKeepsTheSameItems)
{
    Firm& f = building(three_floors_with_a_lift());
    f.rebuild_entrances();
    const int32_t base = f.base_model, top = f.top_model, door = f.entrance;
    // Set by hand so that the 0 expected after hiding shows that deactivate_floors cleared it.
    f.structure_ready_flag = 1;
    f.deactivate_floors();
    EXPECT_EQ(f.exterior_sector, nullptr);
    EXPECT_EQ(f.structure_ready_flag, 0);
    EXPECT_FALSE(in_world(base));
    EXPECT_FALSE(in_world(top));
    EXPECT_FALSE(in_world(door));
    EXPECT_FALSE(own_item_in(*f.get_floor(1)));
    f.rebuild_entrances();
    EXPECT_EQ(f.base_model, base);
    EXPECT_EQ(f.top_model, top);
    EXPECT_EQ(f.entrance, door);
    EXPECT_TRUE(in_world(base));
    EXPECT_NE(f.exterior_sector, nullptr);
}

TEST_F(SceneTest, WithoutAWorldNothingIsPlacedAndTheBuildingIsNotReady)
{
    // Uses make instead of building, so the firm never gets a world and the rebuild has nowhere to
    // place its models.
    Firm& f = make(three_floors_with_a_lift());
    f.rebuild_entrances();
    EXPECT_EQ(f.base_model, 0);
    EXPECT_EQ(f.exterior_sector, nullptr);
    EXPECT_FALSE(f.structure_ready());
    // Ready stays ready once set, until the building is hidden.
    f.structure_ready_flag = 1;
    EXPECT_TRUE(f.structure_ready());
}

TEST_F(SceneTest, AFirmIsHitOnItsFloorsOnly)
{
    Firm& f = building(three_floors_with_a_lift());
    EXPECT_TRUE(f.floor_hit(2000.0f, 3000.0f, 0.0f));
    EXPECT_TRUE(f.floor_hit(2000.0f + 500.0f, 3000.0f - 500.0f, 0.0f));
    // The edge lies between 500 and 520 from the firm's position: a point 500 off on both axes
    // still hits, one 520 off on x alone does not.
    EXPECT_FALSE(f.floor_hit(2000.0f + 520.0f, 3000.0f, 0.0f));
}

} // namespace
