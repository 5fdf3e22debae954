// Items on the open floor: placing marks cells and moves the cost to the
// buildings account, removing refunds it (less half on a later day),
// objects go with their surface, lifting and putting down, moving and
// turning what stands on a table, front desks side by side, the wall
// decoration runs, window records and removing everything.
#include "FloorFixture.h"

#include "items/ItemCounters.h"

namespace {

using namespace floor_test;
using Cell = FloorGridCell;

// Puts items on a floor, moves them and takes them away, and checks that the places that record an
// item agree: the marks in the grid cells, the item's own flags, the floor's item and window
// lists, and the accounts of the firm and its group. Items are reached by references into the item
// array, which are no longer valid once the item is removed, so a number is kept where a test
// looks again later. Item and window numbers count from 1, and 0 means none.
class FloorItemsTest : public FloorFixture
{};

TEST_F(FloorItemsTest, RemovalRefundsTheWholeCostOnThePlacingDayAndLosesHalfLater)
{
    type(2, 5, 'G');
    // The cost is odd on purpose for the halving: half of 901 is 450.5, and the loss is cut to
    // 450.
    const int32_t d = def(2, 32, 32, 40, 901);
    for (const auto& [later, loss] : {std::pair{false, 0}, std::pair{true, 450}}) {
        SCOPED_TRACE(later);
        // Both rounds start from the same balances, because the first one leaves its bookings
        // behind.
        firm->accounts[0] = group->accounts[0] = 1000;
        firm->accounts[2] = group->accounts[2] = 0;
        firm->this_month[5] = group->this_month[5] = 0;
        const int32_t n = floor->place_item(templ_at(d, 3, 3), true);
        Item& it = *item_array.get(n);
        // The whole price moves from account 0 to account 2: 1000 - 901 = 99 remains.
        EXPECT_EQ(firm->accounts[0], 99);
        EXPECT_EQ(group->accounts[2], 901);
        EXPECT_EQ(cell(3, 3).get(Cell::item_block), 1);
        EXPECT_EQ(it.cells_marked, 1);
        // The day changes between placing and removing; this alone makes the difference between a
        // full refund and a loss.
        if (later)
            ++game_clock.day;
        EXPECT_EQ(floor->remove_item(it), 1);
        // The firm's account 0 returns to 1000 in both rounds. On the later day the 450 shows up
        // in this_month[5] and in the group's account 0, which ends at 1000 - 450 = 550.
        EXPECT_EQ(firm->accounts[0], 1000);
        EXPECT_EQ(firm->accounts[2], 0);
        EXPECT_EQ(firm->this_month[5], loss);
        EXPECT_EQ(group->this_month[5], loss);
        EXPECT_EQ(group->accounts[0], 1000 - loss);
        EXPECT_EQ(cell(3, 3).get(Cell::item_block), 0);
        EXPECT_EQ(floor->item_count(), 0);
        EXPECT_EQ(item_array.get(n), nullptr);
    }
}

TEST_F(FloorItemsTest, AVaseLeavesBeforeItsTableAndATurnedTableCarriesIt)
{
    type(2, 5, 'G').flags = 0x04;
    type(7, 5, 'O');
    const int32_t table = def(2, 64, 64, 40, 100);
    const int32_t vase = def(7, 32, 32, 10, 10);
    Item& t = put(table, 4, 4, 5, 5);
    // The vase stands on a corner cell of the two by two table and not at its centre, so a turn
    // has to move it.
    Item& v = put(vase, 5, 5, 5, 5);
    // A copy, because the table's own position changes with later moves. The turn keeps the
    // centre, so the copy still serves for the checks after it.
    const D3DVECTOR tp = t.position;
    const D3DVECTOR off{v.position.x - tp.x, v.position.y - tp.y, 0};

    // Turned by 90 degrees about the same centre: the vase's offset turns.
    Item& turned = templ(table, 4, 4, 5, 5, 1);
    EXPECT_EQ(floor->move_item(t, turned), 1);
    // A quarter turn takes an offset (x, y) to (-y, x): (16, 16) would become (-16, 16).
    EXPECT_NEAR(v.position.x - tp.x, -off.y, 0.01f);
    EXPECT_NEAR(v.position.y - tp.y, off.x, 0.01f);
    EXPECT_NEAR(v.angle1, quarter, 1e-4f);
    EXPECT_EQ(t.cells_marked, 1);
    EXPECT_EQ(t.picked_up, 0);

    // Moved without turning: the vase shifts by the same offset.
    const D3DVECTOR before = v.position;
    // The direction is the same as after the turn, so this move is a pure shift, from column 4 to
    // column 10.
    Item& shifted = templ(table, 10, 4, 11, 5, 1);
    floor->move_item(t, shifted);
    EXPECT_NEAR(v.position.x - before.x, shifted.position.x - turned.position.x, 0.01f);
    EXPECT_EQ(cell(4, 4).get(Cell::item_block), 0);
    EXPECT_EQ(cell(10, 4).get(Cell::item_block), 1);

    // Taken before the table goes, since the vase's reference is no longer valid afterwards.
    const int32_t vase_number = v.number;
    floor->remove_item(t);
    EXPECT_EQ(item_array.get(vase_number), nullptr) << "the vase went first";
    EXPECT_EQ(floor->item_count(), 0);
}

TEST_F(FloorItemsTest, PickingUpTwiceAndPuttingDownTwiceChangeNothingTheSecondTime)
{
    type(2, 5, 'G');
    Item& it = put(def(2), 6, 6, 6, 6);
    EXPECT_EQ(floor->pick_up_item(it), 1);
    EXPECT_EQ(it.picked_up, 1);
    EXPECT_EQ(cell(6, 6).get(Cell::item_block), 0);
    EXPECT_EQ(cell(6, 6).get(Cell::reserved), 1) << "its old cells stay reserved";
    floor->pick_up_item(it);
    EXPECT_EQ(cell(6, 6).get(Cell::reserved), 1);
    // One put-down has to be enough after two pick-ups: the second pick-up must not have reserved
    // the cells once more.
    EXPECT_EQ(floor->put_down_item(it), 1);
    EXPECT_EQ(cell(6, 6).get(Cell::reserved), 0);
    EXPECT_EQ(cell(6, 6).get(Cell::item_block), 1);
    floor->put_down_item(it);
    EXPECT_EQ(cell(6, 6).get(Cell::item_block), 1);
}

TEST_F(FloorItemsTest, TheThirdFrontDeskSwitchesToItsGridOfThree)
{
    type(20, 20, 'G');
    const int32_t d = def(20);
    // A cast to a reference throws if the item is of another class, so the test fails here if type
    // 20 does not make a front desk.
    auto& first = dynamic_cast<ItemFrontDesk&>(put(d, 1, 1, 1, 1));
    // Read before the neighbours arrive, so that a change made to the first desk by a later one
    // would show.
    const int32_t mode = first.desk_mode;
    auto& second = dynamic_cast<ItemFrontDesk&>(put(d, 2, 1, 2, 1));
    auto& third = dynamic_cast<ItemFrontDesk&>(put(d, 3, 1, 3, 1));
    EXPECT_EQ(first.desk_mode, mode) << "the first keeps its default";
    EXPECT_EQ(second.desk_mode, 2);
    EXPECT_EQ(third.desk_mode, 3);
}

TEST_F(FloorItemsTest, WallRunsGetDecorationsEvenlySpaced)
{
    type(101, 5, 'W');
    const int32_t deco = def(101);
    set_test_floor_grid(*floor, 8, 48);
    // Column 0 is a wall over rows 0..n - 1; column 1 is open floor.
    for (const auto& [n, rows] :
         {std::pair{19, std::vector<int32_t>{}}, std::pair{20, std::vector<int32_t>{10}},
          std::pair{40, std::vector<int32_t>{13, 26}}}) {
        // The expected rows fit one decoration per full 20 cells, set at equal parts of the run:
        // 19 gives none, 20 gives 20 / 2 = 10, and 40 gives 40 / 3 and 80 / 3, cut to 13 and 26.
        SCOPED_TRACE(n);
        // The last round's decorations go while their walls still stand; the grid is wiped only
        // after that.
        floor->decorate_walls(0);
        // The size has to match the 8 by 48 grid set above.
        std::memset(floor->cells, 0, sizeof(Cell) * 8 * 48);
        for (int32_t y = 0; y < 48; ++y)
            cell(0, y).set_kind(y < n ? Cell::kind_wall : Cell::kind_void);
        floor->decorate_walls(deco);
        std::vector<int32_t> got;
        for (int32_t k = 1; k <= floor->item_count(); ++k)
            if (const Item* it = floor->get_item(k))
                got.push_back(it->rect_y1);
        // Only the places matter here, not the order in which the decorations were put up.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, rows);
    }
    floor->decorate_walls(0);
    EXPECT_EQ(floor->item_count(), 0) << "with 0 every decoration goes";
}

TEST_F(FloorItemsTest, WindowRecordsAreReusedAndGrowByEight)
{
    type(10, 5, 'I');
    const int32_t w = def(10);
    Item& first = put(w, 0, 3, 0, 3);
    EXPECT_EQ(floor->window_count, 1);
    EXPECT_EQ(floor->windows[0].item, first.number);
    floor->remove_item(first);
    EXPECT_EQ(floor->window_count, 0);
    for (int32_t i = 0; i < 9; ++i)
        put(w, 0, i, 0, i);
    // The ninth window goes past the first eight records, so the capacity grows to 16. The record
    // emptied before was used again, or the count would be 10.
    EXPECT_EQ(floor->window_count, 9);
    EXPECT_EQ(floor->window_capacity, 16);
    // A window on a cell that a record holds reuses the record.
    floor->windows[2].x2 = 2;
    // Record 2 was widened to reach column 2, so cell (1, 2) lies inside it. The new window takes
    // over that record instead of adding a tenth.
    Item& again = put(w, 1, 2, 1, 2);
    EXPECT_EQ(floor->window_count, 9);
    EXPECT_EQ(floor->windows[2].item, again.number);
    // Removing the second of the first three keeps the order.
    const int32_t third = floor->windows[2].item;
    floor->remove_window(floor->windows[1].item);
    // The records behind the removed one move down: what was at index 2 is now at index 1, which
    // the lookups report as window number 2.
    EXPECT_EQ(floor->windows[1].item, third);
    EXPECT_EQ(floor->window_of_item(third), 2);
    EXPECT_EQ(floor->window_at(1, 2), 2);
    floor->remove_window(999); // unknown: nothing
    EXPECT_EQ(floor->window_count, 8);
    EXPECT_EQ(floor->window_item_type_at(5, 5), 0) << "no window cell";
}

TEST_F(FloorItemsTest, RemovingEverythingEmptiesTheListsEvenPastDeadEntries)
{
    type(2, 5, 'G');
    const int32_t d = def(2);
    put(d, 1, 1, 1, 1);
    Item& dead = put(d, 2, 2, 2, 2);
    put(d, 3, 3, 3, 3);
    // The last entry names an item that is gone.
    item_array.remove_item(floor->item_number(3));
    (void)dead;
    // The third entry still names a number that the item array no longer knows. The clearing has
    // to step over it and still free the cells of the living items.
    floor->remove_all_items();
    EXPECT_EQ(floor->item_count(), 0);
    EXPECT_EQ(cell(1, 1).get(Cell::item_block), 0);
    EXPECT_EQ(cell(2, 2).get(Cell::item_block), 0);
}

TEST_F(FloorItemsTest, NothingChangesOnAFloorThatAllowsNoItems)
{
    struct NoItems final : public Floor
    {
        bool allows_items() const override { return false; }
    };
    NoItems f;
    // This floor is made by hand, so its lists have to be created before the item calls are made
    // on it.
    f.make_lists();
    type(2, 5, 'G');
    Item& t = templ_at(def(2), 1, 1);
    EXPECT_EQ(f.place_item(t, true), 0);
    EXPECT_EQ(f.remove_item(t), 0);
    EXPECT_EQ(f.move_item(t, t), 0);
    EXPECT_FALSE(f.check_item_position(t, false, false));
    // The template is not counted as an item, so 0 shows that the refused placing left nothing
    // behind.
    EXPECT_EQ(item_array.count(), 0);
}

} // namespace
