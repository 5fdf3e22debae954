// Interaction positions: their cells and facings as the item turns, the
// group masks behind reserving, occupying and choosing a position, the
// busy test, the group stack, the animation hand-over and the clear line
// some items need.
#include "items/Item.h"
#include "support/TestFloor.h"

#include "ItemPlaceFixture.h"

#include "items/ItemSet.h"
#include "tables/InteractionScriptRes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace item_place_test;

namespace {

// Records what the item tells its class.
class ProbeItem : public Item
{
public:
    // Position numbers in call order. Occupying and releasing a position each add one entry, while
    // reserving and unreserving add none, so a test can compare the whole list to prove that
    // nothing else was reported.
    std::vector<int32_t> use_changed;
    // Each entry is {position, animation row, mode}, kept as a plain vector so that a test can
    // compare it with a literal. Returning to the default animation is recorded as row 2, mode 1.
    std::vector<std::vector<int32_t>> use_anims;

    void on_use_changed(int32_t n) override { use_changed.push_back(n); }
    void on_use_anim(int32_t n, int32_t row, int32_t mode) override
    {
        use_anims.push_back({n, row, mode});
    }
    // A std::string must not be built from a null pointer, so an item whose animation name was
    // never set reads as the empty string.
    std::string anim() const { return anim_name ? anim_name.get() : ""; }
};

using ItemInteractTest = ItemPlaceFixture;

// ---- cells and facing

TEST_F(ItemInteractTest, RectTurnsWithTheItemAndStopsShortOfTheFarBorder)
{
    // Corners in world units from the item's position at (320, 640).
    struct Row
    {
        float x1, y1, x2, y2;
        float degrees;
        int32_t cx1, cy1, cx2, cy2;
    };
    // The numbers work out at 32 units to a cell. First row: x runs from 320+16=336 to 368, or
    // 10.5 to 11.5 cells; the near edge rounds down to 10, the far edge rounds down to 11 and then
    // gives up one cell, leaving 10. At 90 degrees a corner (x, y) turns to (-y, x), so y runs
    // from 656 to 688 and gives row 20.
    const Row rows[] = {
        // A one-cell place in front of the item.
        {16, -48, 48, -16, 0, 10, 18, 10, 18},
        {16, -48, 48, -16, 90, 10, 20, 10, 20},
        {16, -48, 48, -16, 180, 8, 20, 8, 20},
        {16, -48, 48, -16, 270, 8, 18, 8, 18},
        // Edges off the cell borders keep the cells they reach into.
        {-32, -32, 32, 64, 0, 9, 19, 10, 21},
        {-32, -32, 32, 64, 90, 8, 19, 10, 20},
        {-32, -32, 32, 64, 180, 9, 18, 10, 20},
        {-32, -32, 32, 64, 270, 9, 19, 11, 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.x1 << "," << r.y1 << " at " << r.degrees);
        Spot s;
        s.x1 = r.x1, s.y1 = r.y1, s.x2 = r.x2, s.y2 = r.y2;
        Item item;
        item.def_number = add_def(5, 5, {s});
        item.position = {320.0f, 640.0f, 0.0f};
        item.angle1 = radians(r.degrees);
        // -1 is not an expected cell in any row, so an output that was never written fails the
        // comparison.
        int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
        EXPECT_EQ(item.interact_rect(1, floor_number, x1, y1, x2, y2), 1);
        EXPECT_EQ(x1, r.cx1);
        EXPECT_EQ(y1, r.cy1);
        EXPECT_EQ(x2, r.cx2);
        EXPECT_EQ(y2, r.cy2);
    }
}

// A refused call returns 0 and must leave all four outputs alone, so a caller that ignores the
// result keeps its old values. The refusals covered are another floor, position numbers on either
// side of the single valid one, and an angle between quarter turns.
TEST_F(ItemInteractTest, RectLeavesItsOutputsWithoutFloorPositionOrQuarterTurn)
{
    Item item;
    item.def_number = add_def(5, 5, {cell_at(0, -1, 0)});
    item.position = {336.0f, 656.0f, 0.0f};
    // The 7s mark the outputs as untouched. They are checked once at the end, which covers all
    // four refused calls together.
    int32_t x1 = 7, y1 = 7, x2 = 7, y2 = 7;
    EXPECT_EQ(item.interact_rect(1, floor_number + 1, x1, y1, x2, y2), 0);
    EXPECT_EQ(item.interact_rect(0, floor_number, x1, y1, x2, y2), 0);
    EXPECT_EQ(item.interact_rect(2, floor_number, x1, y1, x2, y2), 0);
    item.angle1 = radians(45.0f);
    EXPECT_EQ(item.interact_rect(1, floor_number, x1, y1, x2, y2), 0);
    EXPECT_EQ(x1, 7);
    EXPECT_EQ(y1, 7);
    EXPECT_EQ(x2, 7);
    EXPECT_EQ(y2, 7);
}

// The facing is the position's own direction plus the item's angle, brought into one turn and
// snapped to 0, 90, 180 or 270. Each quarter includes its lower border: 44.9 still gives 0, while
// 45 gives 90.
TEST_F(ItemInteractTest, DirectionSnapsToQuarterTurnsAndWrapsBothWays)
{
    struct Row
    {
        float position_degrees;
        float item_degrees;
        int32_t facing;
    };
    // Wrapping cases: 180+270=450 gives 90, -90 gives 270, -45-315=-360 gives 0, and -720+90=-630
    // gives 90 after two whole turns are added.
    const Row rows[] = {
        {0, 0, 0},        {44.9f, 0, 0}, {45, 0, 90},      {134.9f, 0, 90}, {135, 0, 180},
        {224.9f, 0, 180}, {225, 0, 270}, {314.9f, 0, 270}, {315, 0, 0},     {90, 270, 0},
        {180, 270, 90},   {-90, 0, 270}, {0, -180, 180},   {-45, -315, 0},  {-720, 90, 90},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.position_degrees << " + " << r.item_degrees);
        Item item;
        item.def_number = add_def(5, 5, {cell_at(0, 1, r.position_degrees)});
        item.angle1 = radians(r.item_degrees);
        EXPECT_EQ(item.interact_direction(1), r.facing);
    }

    // A sum of exactly 6.2832 is a whole turn.
    Item item;
    item.def_number = add_def(5, 5, {cell_at(0, 1, 0)});
    ItemInteract* p = item_res.parts_for(item.def_number).interacts;
    // Written into the definition's record directly in radians, because the case depends on this
    // exact float and not on one converted from degrees. 6.2832 lies slightly above two pi.
    p->direction = 6.2832f;
    EXPECT_EQ(item.interact_direction(1), 0);
    // Here the whole turn comes from the addition, half from the position and half from the item:
    // 3.1416+3.1416=6.2832.
    p->direction = 3.1416f;
    item.angle1 = 3.1416f;
    EXPECT_EQ(item.interact_direction(1), 0);
    // The definition has one position, so number 2 does not exist and the answer is 0, which a
    // caller cannot tell from a real facing of 0.
    EXPECT_EQ(item.interact_direction(2), 0);
}

// ---- groups, reserving and occupying

TEST_F(ItemInteractTest, PositionsOfOneGroupAreTakenTogether)
{
    ProbeItem item;
    item.def_number = add_def(
        5, 5, {cell_at(0, -1, 90, 1, 3), cell_at(1, -1, 90, 1, 3), cell_at(0, 1, 270, 2, 3)});
    ASSERT_EQ(item.interact_count(), 3);

    EXPECT_EQ(item.occupy_interaction(1), 1);
    EXPECT_EQ(item.occupied_groups, 1u);
    EXPECT_TRUE(item.interaction_occupied(2));
    EXPECT_TRUE(item.group_occupied(1));
    EXPECT_FALSE(item.group_free(1));
    EXPECT_FALSE(item.interaction_occupied(3));
    // Taken positions are no choice; without a reservation _any still offers them.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(item.pick_interaction(3), 3);
    }
    // With three candidates, 60 draws make it very unlikely that one never turns up, so the set
    // shows the full choice without relying on a particular sequence.
    std::set<int32_t> offered;
    for (int i = 0; i < 60; ++i) {
        offered.insert(item.pick_interaction_any(3));
    }
    EXPECT_EQ(offered, (std::set<int32_t>{1, 2, 3}));

    EXPECT_EQ(item.reserve_interaction(3), 1);
    EXPECT_TRUE(item.interaction_reserved(3));
    EXPECT_FALSE(item.interact_free(3));
    // Position 1 is still occupied at this point: interact_free looks at reservations, not at
    // occupation.
    EXPECT_TRUE(item.interact_free(1));
    EXPECT_EQ(item.reserved_groups, 2u);
    // Nothing of type 3 is left: group 1 is occupied and group 2 reserved. pick_interaction leaves
    // out both kinds, pick_interaction_any only the reserved ones.
    EXPECT_EQ(item.pick_interaction(3), 0);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NE(item.pick_interaction_any(3), 3);
    }
    EXPECT_EQ(item.unreserve_interaction(3), 1);
    EXPECT_EQ(item.reserved_groups, 0u);

    // Position 1 was occupied, but releasing 2 clears the same group bit. The hook reports the
    // number passed in, hence 1 and then 2 below.
    EXPECT_EQ(item.release_interaction(2), 1);
    EXPECT_EQ(item.occupied_groups, 0u);
    EXPECT_EQ(item.use_changed, (std::vector<int32_t>{1, 2}));
}

TEST_F(ItemInteractTest, NumbersOutsideTheDefinitionChangeNothing)
{
    ProbeItem item;
    item.def_number = add_def(5, 5, {cell_at(0, -1, 90, 1, 3)});
    // Position numbers start at 1. With one position defined, 0 and -1 lie below the range and 2
    // just above it.
    for (int32_t n : {0, -1, 2}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(item.reserve_interaction(n), 0);
        EXPECT_EQ(item.occupy_interaction(n), 0);
        EXPECT_EQ(item.release_interaction(n), 0);
        EXPECT_FALSE(item.interaction_has_kind(n, 3));
        EXPECT_FALSE(item.interact_target(n));
        EXPECT_FALSE(item.interact_free(n));
        EXPECT_EQ(item.interact_direction(n), 0);
    }
    // Group numbers run from 1 to 32, one bit each in a 32-bit mask. Anything else has to be
    // refused before shifting, because a shift by a negative count or by 32 and more is undefined.
    for (int32_t g : {0, 33, -4}) {
        item.set_group_occupied(g);
        item.set_group_reserved(g);
        EXPECT_FALSE(item.group_occupied(g));
    }
    EXPECT_EQ(item.occupied_groups, 0u);
    EXPECT_EQ(item.reserved_groups, 0u);
    EXPECT_TRUE(item.use_changed.empty());
    EXPECT_TRUE(item.use_anims.empty());

    // The highest valid group lands on the top bit, 1 << 31, which is why the masks must be
    // unsigned.
    item.set_group_occupied(32);
    EXPECT_EQ(item.occupied_groups, 0x80000000u);
    item.clear_group_occupied(32);
    EXPECT_EQ(item.occupied_groups, 0u);
}

// Releasing one position resets the item's animation even while another group is still occupied.
// Only the release reports an animation change: neither occupying nor the direct play_anim call
// adds an entry.
TEST_F(ItemInteractTest, ReleasingAlwaysReturnsToTheDefaultAnimation)
{
    ProbeItem item;
    item.def_number = add_def(5, 5, {cell_at(0, -1, 90, 1), cell_at(0, 1, 270, 2)});
    item.occupy_interaction(1);
    item.occupy_interaction(2);
    item.play_anim("Busy", 1, false);
    item.release_interaction(1);
    EXPECT_EQ(item.anim(), "default");
    EXPECT_TRUE(item.group_occupied(2));
    EXPECT_EQ(item.use_anims, (std::vector<std::vector<int32_t>>{{1, 2, 1}}));
    EXPECT_EQ(item.use_changed, (std::vector<int32_t>{1, 2, 1}));
}

TEST_F(ItemInteractTest, PickChoosesWithTheGameGeneratorAmongTheFirstSixteen)
{
    // Twenty places of type 4, each its own group, and one of another type.
    std::vector<Spot> spots;
    for (int32_t i = 0; i < 20; ++i) {
        spots.push_back(cell_at(i, -1, 90, i + 1, 4));
    }
    spots.push_back(cell_at(0, 1, 270, 21, 7));
    Item item;
    item.def_number = add_def(5, 5, spots);

    std::set<int32_t> seen;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        // A second generator with the same seed predicts the draw. The choice must therefore cost
        // a single random(16) right after seeding, with results 0 to 15 mapped to positions 1 to
        // 16.
        Misc expected;
        expected.set_seed(seed);
        misc.set_seed(seed);
        const int32_t n = item.pick_interaction(4);
        EXPECT_EQ(n, 1 + expected.random(16));
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 16u);
    EXPECT_EQ(*seen.rbegin(), 16);

    // Taken groups drop out before the sixteen are counted.
    item.occupied_groups = 0xFu;  // places 1..4
    item.reserved_groups = 0x10u; // place 5
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        misc.set_seed(seed);
        const int32_t n = item.pick_interaction(4);
        EXPECT_GE(n, 6);
        EXPECT_LE(n, 20);
        // Seeding again gives the second choice the same start, instead of one that depends on how
        // much the first call consumed.
        misc.set_seed(seed);
        EXPECT_GE(item.pick_interaction_any(4), 1);
    }
    // The cap counts matching places, not positions looked at, so the twenty-first position is
    // still found when it is the only one of its type.
    EXPECT_EQ(item.pick_interaction(7), 21);
    EXPECT_EQ(item.pick_interaction(9), 0);
    EXPECT_EQ(item.pick_interaction_group1(), 0);
}

TEST_F(ItemInteractTest, NoPositionsNoChoice)
{
    Item item;
    item.def_number = add_def(5, 5);
    EXPECT_EQ(item.interact_count(), 0);
    EXPECT_EQ(item.pick_interaction(1), 0);
    EXPECT_EQ(item.pick_interaction_any(1), 0);
    EXPECT_EQ(item.pick_interaction_group1(), 0);
    // A set bit alone does not make the item busy; some position has to belong to the group.
    item.occupied_groups = 1;
    EXPECT_FALSE(item.is_in_use());

    Item bare; // no definition at all
    EXPECT_EQ(bare.interact_count(), 0);
    EXPECT_EQ(bare.pick_interaction(1), 0);
}

// is_in_use considers the groups in either mask. One position in such a group whose type is not
// ADDSTAFF makes the item busy, and a type missing from the table counts as not ADDSTAFF.
TEST_F(ItemInteractTest, InUseUnlessEveryTakenPlaceAddsStaff)
{
    // The rows describe types 1, 2 and 3 in this order. Groups 1 and 4 are thus ADDSTAFF, group 2
    // NONE and group 3 STAFF, while group 5 uses type 9, which has no row.
    set_staff_kinds({ItemInteractTypeRow::no_staff, ItemInteractTypeRow::add_staff,
                     ItemInteractTypeRow::staff});
    Item item;
    item.def_number =
        add_def(5, 5,
                {cell_at(0, -1, 90, 1, 2), cell_at(0, 1, 270, 2, 1), cell_at(1, 0, 180, 3, 3),
                 cell_at(-1, 0, 0, 4, 2), cell_at(2, 0, 180, 5, 9)});
    struct Row
    {
        uint32_t occupied, reserved;
        bool in_use;
    };
    const Row rows[] = {
        {0, 0, false},           {0x1, 0, false}, // ADDSTAFF
        {0x9, 0x8, false},                        // ADDSTAFF twice
        {0x2, 0, true},                           // NONE
        {0, 0x4, true},                           // STAFF, only reserved
        {0x1, 0x2, true},                         // one ADDSTAFF, one not
        {0x10, 0, true},                          // a type the table does not hold
        {0xFFFFFFE0u, 0, false},                  // groups no position has
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.occupied << " " << r.reserved);
        item.occupied_groups = r.occupied;
        item.reserved_groups = r.reserved;
        EXPECT_EQ(item.is_in_use(), r.in_use);
    }
}

// ---- group stack

TEST_F(ItemInteractTest, GroupStackMovesRepeatsToTheEndAndDropsAFourth)
{
    Item item;
    struct Step
    {
        char op; // p push, r remove, o pop
        int32_t g;
        int32_t result; // pop and remove
        uint8_t s0, s1, s2, current;
    };
    // Pushing 1 onto {1, 2} moves it to the end and gives {2, 1}. Pushing 4 onto the full {2, 1,
    // 3} leaves the stack alone but still makes 4 current. Removing closes the gap and makes the
    // last entry current, and popping an empty stack returns 0.
    const Step steps[] = {
        {'p', 1, 0, 1, 0, 0, 1},
        {'p', 1, 0, 1, 0, 0, 1},
        {'p', 2, 0, 1, 2, 0, 2},
        {'p', 1, 0, 2, 1, 0, 1},
        {'p', 3, 0, 2, 1, 3, 3},
        {'p', 4, 0, 2, 1, 3, 4},
        // A group that never got onto the stack leaves the last one current.
        {'r', 4, 4, 2, 1, 3, 3},
        {'r', 1, 1, 2, 3, 0, 3},
        {'p', 2, 0, 3, 2, 0, 2},
        {'o', 0, 2, 3, 0, 0, 3},
        {'o', 0, 3, 0, 0, 0, 0},
        {'o', 0, 0, 0, 0, 0, 0},
        {'p', 5, 0, 5, 0, 0, 5},
        {'p', 6, 0, 5, 6, 0, 6},
        {'r', 5, 5, 6, 0, 0, 6},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << (&s - steps) << ": " << s.op << s.g);
        int32_t result = 0;
        if (s.op == 'p') {
            item.push_group(s.g);
        } else if (s.op == 'r') {
            result = item.remove_group(s.g);
        } else {
            result = item.pop_group();
        }
        EXPECT_EQ(result, s.result);
        EXPECT_EQ(item.group_stack[0], s.s0);
        EXPECT_EQ(item.group_stack[1], s.s1);
        EXPECT_EQ(item.group_stack[2], s.s2);
        EXPECT_EQ(item.current_group, s.current);
    }

    // Only the first two entries count as on the stack.
    item.group_stack[0] = 1, item.group_stack[1] = 2, item.group_stack[2] = 3;
    EXPECT_TRUE(item.has_group(2));
    EXPECT_FALSE(item.has_group(3));
    EXPECT_FALSE(item.has_group(0));
    EXPECT_EQ(item.group_count(), 2);
    // Empty entries are not counted: {0, 2, 3} has one filled entry among its first two, and the 3
    // lies outside the part that is looked at.
    item.group_stack[0] = 0;
    EXPECT_EQ(item.group_count(), 1);
}

TEST_F(ItemInteractTest, PositionsEnterLeaveAndSelectTheirGroups)
{
    Item item;
    item.def_number =
        add_def(5, 5, {cell_at(0, -1, 90, 3), cell_at(1, -1, 90, 3), cell_at(0, 1, 270, 7)});
    EXPECT_TRUE(item.interaction_in_current_group(3)); // none current: any
    // Entering pushes the position's group, here 3, which positions 1 and 2 share. That makes
    // position 2 current as well, although it was never entered.
    item.enter_interaction_group(1);
    EXPECT_EQ(item.current_group, 3);
    EXPECT_TRUE(item.interaction_is_current(2));
    EXPECT_TRUE(item.interaction_in_current_group(2));
    EXPECT_FALSE(item.interaction_in_current_group(3));
    item.enter_interaction_group(3);
    EXPECT_TRUE(item.interaction_in_stack(1));
    EXPECT_TRUE(item.interaction_in_stack(3));
    // Leaving returns the group that was removed, and the one below it on the stack, 3, becomes
    // current again.
    EXPECT_EQ(item.leave_interaction_group(3), 7);
    EXPECT_EQ(item.current_group, 3);
    EXPECT_FALSE(item.interaction_in_stack(3));
    EXPECT_EQ(item.leave_interaction_group(4), 0);
    item.enter_interaction_group(9); // no such position
    EXPECT_EQ(item.current_group, 3);
    // Position 0 clears the current group, unlike an unknown number such as 9, which is ignored.
    item.enter_interaction_group(0);
    EXPECT_EQ(item.current_group, 0);
    EXPECT_EQ(item.group_stack[0], 3); // the stack stays

    item.select_interaction_group(3);
    EXPECT_EQ(item.selected_group, 7);
    EXPECT_TRUE(item.interaction_is_selected(3));
    EXPECT_FALSE(item.interaction_is_selected(1));
    item.select_interaction_group(0);
    EXPECT_EQ(item.selected_group, 0);
    // selected_group is 0 now, yet position 0 must not pass as selected just because the two zeros
    // match.
    EXPECT_FALSE(item.interaction_is_selected(0));
}

// ---- animation hand-over

TEST_F(ItemInteractTest, HandOverPlaysTheUnitsAnimationOnTheItem)
{
    ProbeItem item;
    item.def_number = add_def(5, 5, {cell_at(0, -1, 90)});
    Unit& unit = add_unit({anim_row(11, "Sit", 0), anim_row(12, "Lie", 3)});

    unit.anim_code = 12;
    item.hand_over_animation(1, 1, unit.number);
    EXPECT_EQ(item.anim(), "Lie");
    EXPECT_EQ(item.use_anims, (std::vector<std::vector<int32_t>>{{1, 12, 3}}));

    // A code without a row, and a unit that does not exist, change nothing.
    unit.anim_code = 13;
    item.hand_over_animation(1, 1, unit.number);
    // The unit must exist even for the way back. With an unknown unit number the item keeps "Lie"
    // instead of returning to the default.
    item.hand_over_animation(1, 0, unit.number + 1);
    EXPECT_EQ(item.anim(), "Lie");
    EXPECT_EQ(item.use_anims.size(), 1u);

    // The unit's code is still 13, which has no row. Going back to the default does not need one.
    item.hand_over_animation(1, 0, unit.number);
    EXPECT_EQ(item.anim(), "default");
    EXPECT_EQ(item.use_anims.back(), (std::vector<int32_t>{1, 2, 1}));
}

// ---- usability and the clear line

TEST_F(ItemInteractTest, TargetNeedsAFreeGroupAndAnItemOnTheFloor)
{
    Item& item = place_at(add_def(5, 5, {cell_at(0, -1, 90, 1), cell_at(0, 1, 270, 2)}), 10, 10);
    EXPECT_TRUE(item.interact_target(1));
    item.reserve_interaction(1); // reserving is not using
    EXPECT_TRUE(item.interact_target(1));
    item.occupy_interaction(1);
    EXPECT_FALSE(item.interact_target(1));
    EXPECT_TRUE(item.interact_target(2));
    // Group 2 is still free, so this refusal comes from picked_up alone.
    item.picked_up = 1;
    EXPECT_FALSE(item.interact_target(2));
}

TEST_F(ItemInteractTest, ClearLineOfTypeThirtyFiveIgnoresPassableItems)
{
    // A 2 x 2 item of type 35 at (10..11, 10..11); places straight out from
    // its corner cell along x and along y, and one off both lines.
    const int32_t def = add_def(5, 35, {cell_at(-3, 0, 0), cell_at(0, -4, 90), cell_at(-4, -4, 0)});
    Item& item = place(def, 10, 10, 11, 11);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    item.interact_rect(1, floor_number, x1, y1, x2, y2);
    ASSERT_EQ(x1, 7);
    ASSERT_EQ(y1, 10);
    item.interact_rect(2, floor_number, x1, y1, x2, y2);
    ASSERT_EQ(x1, 10);
    ASSERT_EQ(y1, 6);

    const int32_t chair = add_def(5, 5);
    const int32_t rug = add_def(48, 5);
    const int32_t plant = add_def(5, 156);
    struct Row
    {
        int32_t def; // 0: the cell holds item bits and no item
        int32_t x, y;
        bool target1, target2;
    };
    // A chair at (8, 10) stands between the corner and place 1 and blocks that one alone; (10, 8)
    // does the same to place 2. The line includes the place's own cell, as the chairs at (7, 10)
    // and (10, 6) show. Class 48 and type 156 let the line through.
    const Row rows[] = {
        {chair, 8, 10, false, true}, {chair, 10, 8, true, false}, {rug, 8, 10, true, true},
        {plant, 10, 7, true, true},  {0, 9, 10, true, true},      {chair, 7, 10, false, true},
        {chair, 10, 6, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(&r - rows);
        // Each row needs a fresh grid and no items from the row before. The loop removes from the
        // end and stops at one, because the first item is the one under test and the reference to
        // it must stay valid.
        set_test_floor_grid(*floor, grid, grid);
        while (floor->item_count() > 1)
            floor->items->remove(floor->item_count());
        if (r.def) {
            place_at(r.def, r.x, r.y);
        }
        // Marks the cell as holding an item. Row {0, 9, 10} shows that the mark alone does not
        // block: a listed item that is not passable must stand there too.
        floor->get_grid_cell(r.x, r.y)->b[1] = 1;
        EXPECT_EQ(item.interact_target(1), r.target1);
        EXPECT_EQ(item.interact_target(2), r.target2);
        EXPECT_TRUE(item.interact_target(3)); // no straight line: nothing tested
    }

    // Its own corner cell never blocks.
    set_test_floor_grid(*floor, grid, grid);
    floor->get_grid_cell(10, 10)->b[1] = 1;
    EXPECT_TRUE(item.interact_target(1));
    EXPECT_TRUE(item.interact_target(2));

    // A type without the line test passes over blocked cells.
    Item& other = place(add_def(5, 36, {cell_at(-3, 0, 0)}), 20, 10, 21, 11);
    place_at(chair, 18, 10);
    floor->get_grid_cell(18, 10)->b[1] = 1;
    EXPECT_TRUE(other.interact_target(1));
}

// When the item belongs to a room, the test for blocking items goes through the room's list
// instead of the floor's.
TEST_F(ItemInteractTest, ClearLineLooksAtTheItemsOfItsRoom)
{
    Room& room = add_room(0, 0, 30, 30);
    Item& item = place(add_def(5, 35, {cell_at(-3, 0, 0)}), 10, 10, 11, 11, 0, &room);
    // A blocking item listed only by the floor does not count in a room,
    // a passable one in the room lets the line through.
    place_at(add_def(5, 5), 8, 10);
    place_at(add_def(9, 5), 8, 10, 0, &room);
    floor->get_grid_cell(8, 10)->b[1] = 1;
    // The cell is marked and holds two items, but the room lists only the one of class 9, which is
    // passable.
    EXPECT_TRUE(item.interact_target(1));
    place_at(add_def(5, 5), 9, 10, 0, &room);
    floor->get_grid_cell(9, 10)->b[1] = 1;
    EXPECT_FALSE(item.interact_target(1));
}

// ---- the scripts' pickable mask

TEST_F(ItemInteractTest, PickMaskMarksTheSlotsWhoseItemIsThereAndFree)
{
    Item item;
    const Unit& holder = add_unit();
    item.pickable_count = 4;
    item.pickables = std::make_unique<PickableEntry[]>(4);
    item.pickables[0].current_def = 1; // there
    item.pickables[1].current_def = 0; // empty
    item.pickables[2].current_def = 1; // held
    item.pickables[2].unit = holder.number;
    item.pickables[3].current_def = 2;
    InteractionRef r{};
    // A bit set beforehand that belongs to none of the four slots. It must survive, since the
    // slots are added to the mask: slots 0 and 3 give 0x1 and 0x8, so 0x100 becomes 0x109.
    r.pickable_mask = 0x100;
    item.store_pick_mask(&r);
    const uint32_t mask = r.pickable_mask; // a copy: the record is packed
    EXPECT_EQ(mask, 0x109u);
    // A null record must be accepted. There is nothing to compare; the test passes if the call
    // returns.
    item.store_pick_mask(nullptr);
}

// ---- the item's set

TEST_F(ItemInteractTest, SetSearchesTakeTheFirstMemberWithAFreePlace)
{
    const Spot kind2 = cell_at(0, -1, 90, 1, 2);
    Item& counter = place_at(add_def(5, 5), 10, 10);
    Item& no_place = place_at(add_def(11, 40, {cell_at(0, -1, 90, 1, 3)}), 11, 10);
    Item& taken = place_at(add_def(11, 40, {kind2}), 12, 10);
    taken.occupy_interaction(1);
    Item& other_class = place_at(add_def(12, 41, {kind2}), 13, 10);
    Item& first = place_at(add_def(11, 40, {kind2}), 14, 10);
    Item& own_type = place_at(add_def(11, 42, {kind2}), 15, 10);

    EXPECT_EQ(counter.set_first_free_class11(), 0); // in no set
    const int32_t n = item_set_array.add_set_plain();
    ItemSet& set = *item_set_array.get(n);
    // The order of the slots decides the result, because a search returns its first match. Each
    // member before "first" fails for its own reason: no places, a place of another type, a group
    // already occupied, or another class.
    const Item* members[] = {&counter, &no_place, &taken, &other_class, &first, &own_type};
    for (int32_t i = 0; i < 6; ++i) {
        set.set_item(i, members[i]->number);
    }
    set.items[7] = first.number + 100; // a member that is gone
    counter.item_set = n;
    EXPECT_EQ(counter.set_first_free_class11(), first.number);
    EXPECT_EQ(counter.set_first_free_of_class(11, 2), first.number);
    EXPECT_EQ(counter.set_first_free_of_class(11, 3), no_place.number);
    EXPECT_EQ(counter.set_first_free_of_class(12, 2), other_class.number);
    EXPECT_EQ(counter.set_first_free_of_type(42, 2), own_type.number);
    EXPECT_EQ(counter.set_first_free_of_type(41, 3), 0);
    // Once released, the earlier member wins over "first", so the search reads the state at the
    // time of the call and keeps no earlier answer.
    taken.release_interaction(1);
    EXPECT_EQ(counter.set_first_free_class11(), taken.number);

    // Its record's member count bounds the search.
    item_set_res.loaded = 1;
    auto* row = reinterpret_cast<ItemSetRow*>(item_set_res.append(nullptr, 0, 0));
    row->member_count = 2;
    // The new record was appended last and records are numbered from 1, so the count is its
    // number. With a member count of 2 only counter and no_place are searched, and the free place
    // of type 2 in the third slot is no longer found.
    set.def_number = item_set_res.count;
    EXPECT_EQ(counter.set_first_free_of_class(11, 2), 0);
    EXPECT_EQ(counter.set_first_free_of_class(11, 3), no_place.number);
}

} // namespace
