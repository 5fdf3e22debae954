// Lift doors: the inner cells opened and closed, the animation tests, the
// standing answer, copied settings, the animation after a rebuild and the
// saved block.
#include "AnimatedActor.h"
#include "ItemSaveFile.h"
#include "ItemStaffFixture.h"
#include "support/TestFloor.h"

#include "items/ItemClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using item_test::AnimatedActor;

// Doors are made without being placed on the floor, so a test marks the cells itself where it
// needs them. The helpers then read the marks straight from the floor's grid.
class LiftDoorTest : public item_test::StaffTest
{
public:
    ItemLiftDoor* door(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cls = 16)
    {
        ItemLiftDoor* d = make<ItemLiftDoor>(add_def(cls, 9, {}));
        d->set_rect_fields(x1, y1, x2, y2);
        return d;
    }
    int count(int32_t x, int32_t y) const
    {
        const FloorGridCell* c = floor->get_grid_cell(x, y);
        // Adds both kinds of item mark, so a cell counts as free when neither is left and a
        // doubled mark shows as more than 1.
        return c->get(FloorGridCell::item_cover) + c->get(FloorGridCell::item_block);
    }
    // The cells of the floor that carry a mark.
    std::vector<std::pair<int32_t, int32_t>> marked() const
    {
        // Walks the whole floor and not just the door's rectangle, so a mark put down or left in
        // the wrong place changes the total.
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t y = 0; y < floor->height; ++y) {
            for (int32_t x = 0; x < floor->width; ++x) {
                if (count(x, y) != 0) {
                    out.emplace_back(x, y);
                }
            }
        }
        return out;
    }
};

using Cells = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(LiftDoorTest, OpeningFreesTheInnerCellsOfItsLongSide)
{
    struct Case
    {
        int32_t x1, y1, x2, y2;
        Cells inner;
    };
    // The two end cells of the long side keep their marks as the door's frame. The 4 x 2 door
    // frees columns 6 and 7 in both rows, 4 cells of 8. The 3 x 1 door frees one cell and keeps
    // two.
    const Case cases[] = {
        // One cell wide along x: its column short of both ends.
        {5, 5, 5, 8, {{5, 6}, {5, 7}}},
        // Wider along x: x1 + 1 .. x2 - 1 over its whole depth.
        {5, 5, 8, 6, {{6, 5}, {7, 5}, {6, 6}, {7, 6}}},
        {5, 5, 7, 5, {{6, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x2 - c.x1 + 1) + " x " + std::to_string(c.y2 - c.y1 + 1));
        // A new grid for each row, since the door of the previous row ends closed with its marks
        // in place.
        set_test_floor_grid(*floor, 32, 32);
        ItemLiftDoor* d = door(c.x1, c.y1, c.x2, c.y2);
        // The floor placed it closed: its whole rectangle marked.
        floor->mark_item_cells(c.x1, c.y1, c.x2, c.y2, d->number);
        d->set_state(1);
        for (const auto& [x, y] : c.inner) {
            EXPECT_EQ(count(x, y), 0) << x << "," << y;
        }
        // The inner cells were found empty one by one, so a total of the area less the inner cells
        // means that the ends are still marked.
        EXPECT_EQ(marked().size(), size_t((c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1)) - c.inner.size());
        d->set_state(1); // the state it has: no cell changes
        EXPECT_EQ(marked().size(), size_t((c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1)) - c.inner.size());
        d->set_state(0);
        EXPECT_EQ(marked().size(), size_t((c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1)));
        for (const auto& [x, y] : c.inner) {
            // Exactly 1: closing puts back what opening took away, once.
            EXPECT_EQ(count(x, y), 1) << x << "," << y;
        }
        // A refresh closes it.
        d->set_state(1);
        // The refresh has to go through the cells as well as the state. Resetting the state alone
        // would leave a closed door that can be walked through.
        d->refresh_children();
        EXPECT_EQ(d->door_state, 0);
        EXPECT_EQ(marked().size(), size_t((c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1)));
    }
}

TEST_F(LiftDoorTest, TheAnimationsTellWhetherTheDoorStandsClosedOrOpen)
{
    ItemLiftDoor* d = door(5, 5, 8, 5);
    EXPECT_TRUE(d->door_idle()) << "no actor";
    EXPECT_TRUE(d->door_open()) << "no actor";

    AnimatedActor model({{"idle", 1000.0f},
                         {"default", 1000.0f},
                         {"LiftDoor_A1_UP1", 600.0f},
                         {"LiftDoor_A1_DOWN1", 600.0f},
                         {"LiftDoor_A1_DO1", 1000.0f},
                         {"Other", 1000.0f}});
    d->actor = &model.actor;
    EXPECT_TRUE(d->door_idle()) << "no animation";
    EXPECT_TRUE(d->door_open()) << "no animation";
    struct Case
    {
        const char* anim;
        uint32_t after;
        bool idle, open;
    };
    // Names are compared without regard to case. A moving animation counts for neither answer
    // until its length has passed, the end included: of 600, the closing one is undecided at 300
    // and idle at 600. The standing animations answer at once, and an unknown name satisfies
    // neither test however long it has run.
    const Case cases[] = {
        {"idle", 0, true, false},
        {"DEFAULT", 0, true, false},
        {"LiftDoor_A1_DOWN1", 300, false, false},
        {"LiftDoor_A1_DOWN1", 600, true, false},
        {"liftdoor_a1_down1", 900, true, false},
        {"LiftDoor_A1_UP1", 300, false, false},
        {"LiftDoor_A1_UP1", 600, false, true},
        {"LiftDoor_A1_DO1", 0, false, true},
        {"Other", 2000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anim) + " +" + std::to_string(c.after));
        // The start time is taken from the clock when the animation is played, so the clock is set
        // first and moved on afterwards.
        game_sys.total_game_time = 50000;
        d->play_anim(c.anim, 0, false);
        game_sys.total_game_time += c.after;
        EXPECT_EQ(d->door_idle(), c.idle);
        EXPECT_EQ(d->door_open(), c.open);
    }
    d->play_open();
    EXPECT_STREQ(model.current(), "LiftDoor_A1_UP1");
    // Without a loop the movement runs once, and the passing of its length can then be read as the
    // door standing open.
    EXPECT_EQ(model.actor.anim_loop, 0);
    d->play_close();
    EXPECT_STREQ(model.current(), "LiftDoor_A1_DOWN1");

    // After a rebuild: the remembered animation, else the state's.
    d->free_anim_name();
    d->door_state = 0;
    d->restore_anim();
    EXPECT_STREQ(model.current(), "idle");
    d->free_anim_name();
    d->door_state = 1;
    d->restore_anim();
    EXPECT_STREQ(model.current(), "LiftDoor_A1_DO1");
    game_sys.total_game_time = 70000;
    d->play_anim("LiftDoor_A1_UP1", 0, false);
    game_sys.total_game_time = 70200;
    d->restore_anim();
    EXPECT_STREQ(model.current(), "LiftDoor_A1_UP1");
    // The remembered start is kept, not replaced by the current 70200, so the rebuilt actor
    // carries on 200 into the movement instead of beginning it again.
    EXPECT_EQ(model.actor.anim_start, 70000u);
    d->door_state = 0;
    // The model is a local of this test and ends before the fixture's items are cleaned up, so the
    // door must not keep its actor.
    d->actor = nullptr;
}

TEST_F(LiftDoorTest, StandsOnlyWhileClosedAndCopiesItsTextureOnBitTwo)
{
    ItemLiftDoor* d = door(5, 5, 8, 5, 24);
    // Definition numbers start at 1, hence the index one lower.
    tables.defs[size_t(d->def_number - 1)].box[5] = 96.0f; // a standing item
    tables.lend();
    EXPECT_TRUE(d->type_flag());
    // Written directly and not through set_state, which keeps the grid out of this check.
    d->door_state = 1;
    EXPECT_FALSE(d->type_flag());
    d->door_state = 0;

    ItemLiftDoor* other = door(9, 5, 12, 5);
    other->texture_number = -4;
    // The copy reports success even when no flag asks for anything; the texture is what shows
    // whether it was taken.
    EXPECT_EQ(d->copy_settings_from(other, 0), 1);
    EXPECT_EQ(d->texture_number, 0);
    EXPECT_EQ(d->copy_settings_from(other, Item::settings_texture), 1);
    EXPECT_EQ(d->texture_number, -4);
    EXPECT_EQ(d->copy_settings_from(nullptr, Item::settings_texture), 0);

    d->set_in_service(true, false);
    d->set_floor_number(12, true); // no actor: nothing to show
    EXPECT_EQ(d->in_service, 1);
    EXPECT_EQ(d->floor_number, 12);
}

TEST_F(LiftDoorTest, TheLiftAsksForFreeCellsAndWhereItsRidersStand)
{
    ItemLiftDoor* d = door(5, 5, 8, 6);
    EXPECT_TRUE(d->cells_free());
    // Items' marks do not count; a unit or an occupancy count anywhere on
    // the rectangle does.
    floor->mark_item_cells(5, 5, 8, 6, d->number);
    EXPECT_TRUE(d->cells_free());
    // Either half of the byte is enough to block the door: 0x01 in one corner and 0x10 in the
    // opposite one. Cells (9, 6) and (6, 4) lie one step outside the rectangle and must not
    // matter.
    for (const auto& [x, y, bits, free] :
         {std::tuple{5, 5, 0x01, false}, std::tuple{8, 6, 0x10, false},
          std::tuple{9, 6, 0x11, true}, std::tuple{6, 4, 0x01, true}}) {
        floor->get_grid_cell(x, y)->b[4] = static_cast<uint8_t>(bits);
        EXPECT_EQ(d->cells_free(), free) << x << "," << y;
        floor->get_grid_cell(x, y)->b[4] = 0;
    }

    // Position 1's first cell as a world point, and its direction.
    ItemLiftDoor* with_place = make<ItemLiftDoor>(
        add_def(16, 9, {position(1, 1, 16.0f, 48.0f, 48.0f, 80.0f, 90.0f)}), 320.0f, 320.0f, 0.0f);
    float wx = -1.0f;
    float wy = -1.0f;
    int32_t dir = -1;
    EXPECT_EQ(with_place->first_interaction_point(wx, wy, dir), 90);
    EXPECT_EQ(dir, 90);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The expected point is worked out by a second route, from the position's cell rectangle and
    // the floor's conversion to world coordinates.
    ASSERT_TRUE(with_place->interact_rect(1, floor->number, x1, y1, x2, y2));
    float cx = 0.0f, cy = 0.0f;
    floor->grid_to_world(x1, y1, cx, cy);
    EXPECT_FLOAT_EQ(wx, cx);
    EXPECT_FLOAT_EQ(wy, cy);
    // Without a position, or off its floor, the outputs stay.
    wx = wy = -1.0f;
    dir = -1;
    EXPECT_EQ(d->first_interaction_point(wx, wy, dir), 0);
    // The position is still there, so the refusal comes from the missing floor alone.
    with_place->floor = 0;
    EXPECT_EQ(with_place->first_interaction_point(wx, wy, dir), 0);
    EXPECT_EQ(wx, -1.0f);
    EXPECT_EQ(dir, -1);
}

class LiftDoorSaveTest : public LiftDoorTest, public ItemSaveFile
{
public:
    LiftDoorSaveTest() : ItemSaveFile("lift.sav") {}
};

TEST_F(LiftDoorSaveTest, TheBlockRoundTripsAndAStrayStateLoadsClosed)
{
    ItemLiftDoor* d = door(5, 5, 8, 5);
    d->door_state = 1;
    d->in_service = 1;
    d->floor_number = 14;
    d->texture_number = -2;
    write(*d);
    ItemLiftDoor back;
    ASSERT_EQ(read(back), 1);
    EXPECT_EQ(back.door_state, 1);
    EXPECT_EQ(back.in_service, 1);
    EXPECT_EQ(back.floor_number, 14);
    EXPECT_EQ(back.texture_number, -2);

    // Values other than 0 and 1 are read as closed instead of failing the load, and the fields
    // saved beside them still arrive.
    for (uint8_t stray : {2, 200}) {
        d->door_state = stray;
        write(*d);
        ItemLiftDoor again;
        ASSERT_EQ(read(again), 1);
        EXPECT_EQ(again.door_state, 0) << int(stray);
        EXPECT_EQ(again.floor_number, 14);
    }
    Item plain;
    write(plain);
    ItemLiftDoor refused;
    EXPECT_EQ(read(refused), 0);
}

} // namespace
