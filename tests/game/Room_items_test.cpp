// The items of a room: their money, doors and their cells, lifting and
// putting down, moving with what they carry, the removal check and the
// decoration of the room's walls.
#include "RoomFixture.h"

#include "en/GameClock.h"
#include "items/ItemLeisure.h"

#include "ilib/Dynarr.h"

#include <algorithm>
#include <cmath>

namespace {

using room_test::quarter;
using room_test::RoomFixture;

// The room stands at (2, 2), so a layout cell (x, y) is floor cell (x + 2, y + 2). Items are added
// to the layout, which gives the room its own copy; lifting, moving and checks work on that copy,
// reached through copy_of.
class RoomItemsTest : public RoomFixture
{
protected:
    Layout* l = nullptr;
    Room* r = nullptr;

    void SetUp() override
    {
        RoomFixture::SetUp();
        l = &layout(guest, 10, 8);
        r = &room(*l, 2, 2);
    }
    // Cover and block marks are added together, so 0 means that the cell carries neither. The cell
    // must lie on the grid, as the pointer is followed directly.
    int32_t marks(int32_t x, int32_t y) const
    {
        const FloorGridCell* c = floor->get_grid_cell(x, y);
        return c->get(FloorGridCell::item_cover) + c->get(FloorGridCell::item_block);
    }
};

TEST_F(RoomItemsTest, AnItemsCostGoesToBuildingsAndHalfIsLostOnALaterDay)
{
    type(2, 5, 'G');
    const int32_t d = def(2, 32, 32, 40, 101);
    const int64_t cash0 = cash(), buildings0 = buildings();
    Item& same_day = add_to(*l, d, 2, 2, 2, 2);
    EXPECT_EQ(buildings() - buildings0, 101);
    // The layout's own worth is 10 x 8 cells at 5 each, 400, and the item adds its 101.
    EXPECT_FLOAT_EQ(+l->item_value, 10 * 8 * 5 + 101);
    l->remove_item(same_day);
    EXPECT_EQ(cash(), cash0) << "removed on its day: all back";
    EXPECT_EQ(losses(), 0);
    Item& old = add_to(*l, d, 3, 3, 3, 3);
    // The day is changed on the room's copy, which is the one that decides how much comes back.
    r->copy_of(old.number)->creation_day = 90;
    l->remove_item(old);
    EXPECT_EQ(cash(), cash0);
    // Half of 101 is 50.5, and 50 is booked, both in the overall losses and in the room's own
    // month figures.
    EXPECT_EQ(losses(), 50) << "half, rounded down";
    EXPECT_FLOAT_EQ(+r->month_stats[Room::stat_losses], 50.0f);
    EXPECT_FLOAT_EQ(+l->item_value, 10 * 8 * 5);
}

TEST_F(RoomItemsTest, OnlySomeDoorTypesMarkTheirCells)
{
    type(67, 17, 'D');
    type(68, 17, 'D');
    type(70, 17, 'D');
    const struct
    {
        int32_t type;
        bool marks;
    } cases[] = {{67, true}, {68, false}, {70, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Layout cell (0, 3) is floor cell (2, 5), the one checked from here on.
        Item& door = add_to(*l, def(c.type), 0, 3, 0, 3);
        Item& copy = *r->copy_of(door.number);
        // The door bit is set for all three types; what differs is whether the cell also carries
        // the item marks.
        EXPECT_EQ(cell(2, 5).get(FloorGridCell::door), 1);
        EXPECT_EQ(marks(2, 5) != 0, +c.marks);
        r->pick_up_item(copy);
        EXPECT_EQ(cell(2, 5).get(FloorGridCell::door), 0);
        EXPECT_EQ(marks(2, 5), 0);
        r->pick_up_item(copy);
        EXPECT_EQ(cell(2, 5).get(FloorGridCell::door), 0) << "twice changes nothing";
        r->put_down_item(copy);
        // Put down twice on purpose, like the lifting above: the second call must not add to the
        // marks, or the removal below would leave some behind.
        r->put_down_item(copy);
        EXPECT_EQ(cell(2, 5).get(FloorGridCell::door), 1);
        EXPECT_EQ(marks(2, 5) != 0, +c.marks);
        l->remove_item(door);
        EXPECT_EQ(cell(2, 5).get(FloorGridCell::door), 0);
        EXPECT_EQ(marks(2, 5), 0);
    }
}

TEST_F(RoomItemsTest, LiftedItemsKeepTheirCellsReserved)
{
    type(2, 5, 'G');
    Item& t = add_to(*l, def(2), 2, 2, 2, 2);
    Item& copy = *r->copy_of(t.number);
    EXPECT_NE(marks(4, 4), 0);
    r->pick_up_item(copy);
    EXPECT_EQ(marks(4, 4), 0);
    // The reserved bit takes the place of the marks while the item is lifted, so the cell is not
    // simply free.
    EXPECT_EQ(cell(4, 4).get(FloorGridCell::reserved), 1);
    EXPECT_EQ(+copy.picked_up, 1);
    r->put_down_item(copy);
    EXPECT_NE(marks(4, 4), 0);
    EXPECT_EQ(cell(4, 4).get(FloorGridCell::reserved), 0);
    EXPECT_EQ(+copy.picked_up, 0);
}

TEST_F(RoomItemsTest, ACarrierTurnsItsLinkedItemsWithIt)
{
    type(364, 97, 'G');
    type(2, 5, 'G');
    const int32_t stage_def = def(364, 32, 32, 20);
    const int32_t prop_def = def(2);
    Item& t = add_to(*l, stage_def, 3, 3, 3, 3);
    // The cast to a reference throws if type 364 did not give an ItemStage, so a wrong class ends
    // the test here.
    auto& stage = dynamic_cast<ItemStage&>(*r->copy_of(t.number));
    // A prop on the floor one cell to the stage's +x.
    Item& prop = put(prop_def, 6, 5, 6, 5);
    stage.props = std::make_unique<Dynarr>(4, 30);
    stage.props->add(&prop.number);
    // The target is a template item that carries the new cell and the number of quarter turns,
    // here 1.
    Item& to = templ_at(stage_def, 10, 6, 1);
    r->move_item(stage, to);
    EXPECT_EQ(+stage.rect_x1, 10);
    EXPECT_EQ(+stage.rect_y1, 6);
    // The offset (+1, 0) turned a quarter: (0, +1) from the new place.
    EXPECT_EQ(+prop.rect_x1, 10);
    EXPECT_EQ(+prop.rect_y1, 7);
    // The prop turns about itself as well as around the stage, by the same quarter.
    EXPECT_NEAR(+prop.angle1, quarter, 1e-4f);
    stage.props.reset();
}

TEST_F(RoomItemsTest, AnItemInUseOrCarryingOneInUseStays)
{
    type(8, 5, 'G').flags = 0x04;
    type(9, 5, 'O');
    const int32_t table = def(8), vase = def(9);
    interactions(vase, {{0, 0, 0, 0, 1}});
    Item& t = add_to(*l, table, 3, 3, 3, 3);
    Item& v = add_to(*l, vase, 3, 3, 3, 3);
    Item& table_copy = *r->copy_of(t.number);
    Item& vase_copy = *r->copy_of(v.number);
    // First shown to be removable, so that the refusals below can only come from the vase's
    // holder.
    EXPECT_TRUE(r->check_item_removal(table_copy));
    // The table itself stays unused. It is refused for what stands on it, and gets another help
    // key than the vase does.
    vase_copy.holder = t.number; // taken up: not available
    EXPECT_FALSE(r->check_item_removal(table_copy));
    EXPECT_EQ(help_key(), "ItemOnObjectBeingUsedInRoom");
    EXPECT_FALSE(r->check_item_removal(vase_copy));
    EXPECT_EQ(help_key(), "ItemBeingUsedInRoom");
    // The layout's check looks at the rooms' copies, so it refuses its own items with the same
    // keys.
    EXPECT_FALSE(l->check_item_in_rooms(t));
    EXPECT_EQ(help_key(), "ItemOnObjectBeingUsedInRoom");
    EXPECT_FALSE(l->check_item_in_rooms(v));
    EXPECT_EQ(help_key(), "ItemBeingUsedInRoom");
    // Removing the surface takes what stands on it, in every room.
    vase_copy.holder = 0;
    // The number is saved first, since removing the table also destroys the vase's copy and the
    // reference to it.
    const int32_t vase_n = vase_copy.number;
    l->remove_item(t);
    EXPECT_EQ(item_array.get(vase_n), nullptr);
    EXPECT_EQ(l->item_count(), 0);
    EXPECT_EQ(r->item_count(), 0);
}

// Decoration along a room's walls: runs of wall cells with open inside.
class RoomDecorationTest : public RoomFixture
{
protected:
    int32_t lamp = 0;
    void SetUp() override
    {
        RoomFixture::SetUp();
        // The tallest room here has 32 rows and starts at row 2, so it fits into 64.
        set_test_floor_grid(*floor, 64, 64);
        type(101, 5, 'W');
        lamp = def(101, 32, 32, 20);
    }
    // Gives the rows of the decorations in one floor column, counted from the room's first row.
    // They are sorted because the order of the room's item list says nothing about their place.
    // Item numbers run from 1, and an empty entry is skipped.
    static std::vector<int32_t> rows_on(const Room& r, int32_t x)
    {
        std::vector<int32_t> out;
        for (int32_t n = 1; n <= r.item_count(); ++n)
            if (const Item* it = r.get_item(n); it && it->type_id() == 101 && it->rect_x1 == x)
                out.push_back(it->rect_y1 - r.y);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(RoomDecorationTest, RunsOfSevenFourteenFifteenAndThirty)
{
    // A room of height h has a left run of h - 2 cells from row 1.
    const struct
    {
        // The expected rows fit equal steps of run / (n + 1), rounded down, from row 1 for n
        // pieces: 14 / 2 is 7, giving row 8; 15 / 2 is also 7; 30 / 3 is 10, giving 11 and 21. A
        // run of 7 gets none.
        int32_t run;
        std::vector<int32_t> rows; // from the room's first row
    } cases[] = {{7, {}}, {14, {8}}, {15, {8}}, {30, {11, 21}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        Layout& l = layout(guest, 6, c.run + 2);
        Room& r = room(l, 2, 2);
        r.decorate_walls(lamp);
        EXPECT_EQ(rows_on(r, r.x), c.rows);
        // Definition 0 takes the decoration down without putting up another.
        r.decorate_walls(0);
        EXPECT_TRUE(rows_on(r, r.x).empty());
        // The next room takes the same cells, so this one has to go first.
        floor->remove_room(r);
    }
}

TEST_F(RoomDecorationTest, TakingItDownLeavesTheAreasOwn)
{
    Layout& l = layout(guest, 10, 18);
    Room& r = room(l, 2, 2);
    LayoutArea& a = area_in(l, bath, 3, 1, 8, 16);
    // The area's number makes this lamp the area's own, although its definition is the same one
    // the room is decorated with.
    add_to(l, lamp, 3, 5, 3, 5, 0, a.number);
    r.decorate_walls(lamp);
    EXPECT_FALSE(rows_on(r, r.x).empty());
    r.decorate_walls(0);
    EXPECT_TRUE(rows_on(r, r.x).empty());
    EXPECT_EQ(rows_on(r, r.x + 3), std::vector<int32_t>{5}) << "the area's stays";
}

} // namespace
