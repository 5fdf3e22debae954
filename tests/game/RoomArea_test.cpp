// Room areas: their grid marks, lifting, the users and holders of kinds 15,
// 26, 27 and 30, the item and place choices and the wall decoration.
#include "RoomFixture.h"

#include "ilib/Misc.h"
#include "support/TestParty.h"

#include <algorithm>

namespace {

using room_test::quarter;
using room_test::RoomFixture;

// Checks room areas as they stand on a small test floor. The shared helpers build one guest room
// with one area and put guests on cells, and the tests then read the results from three places:
// the floor's grid cells, the area's own fields and the layout area behind it. Since the room
// stands at 2,2, a layout cell n is floor cell n + 2, so the default area 1..3 covers floor cells
// 3..5 and has 4,4 as its single inner cell. Tests that draw at random set the seed first, which
// makes their draws repeatable. A derived fixture enlarges the floor and adds a wall item for the
// decoration tests.
class RoomAreaTest : public RoomFixture
{
protected:
    // A guest room over 2..9 x 2..9 of the floor with an area of the kind.
    RoomArea& area(int32_t area_kind, int32_t x1 = 1, int32_t y1 = 1, int32_t x2 = 3,
                   int32_t y2 = 3)
    {
        Layout& l = layout(guest, 8, 8);
        Room& r = room(l, 2, 2);
        area_in(l, area_kind, x1, y1, x2, y2);
        // Numbered 1 because the fresh layout holds just this area. The area was added to the
        // layout after the room was made, yet the standing room already has it.
        return *r.get_area(1);
    }
    // A guest standing on a cell of the floor, without a customer.
    UnitGuest& guest_at(int32_t x, int32_t y)
    {
        // The cast is to a reference, so a test class 1 that is no guest throws std::bad_cast here
        // instead of handing back a null pointer.
        auto& g = dynamic_cast<UnitGuest&>(add_test_unit_of_class(1));
        g.floor = floor->number;
        g.cell_x = x, g.cell_y = y;
        return g;
    }
    void TearDown() override
    {
        // The customers go before the base TearDown, which takes the fixture's tables back.
        clear_town_customers();
        RoomFixture::TearDown();
    }
};

TEST_F(RoomAreaTest, ThreeByThreeMarksEightWallsAndNineCovers)
{
    RoomArea& a = area(bath);
    int32_t walls = 0, covers = 0;
    for (int32_t x = 0; x < floor->width; ++x)
        for (int32_t y = 0; y < floor->height; ++y) {
            // Each mark reads as 0 or 1 with a single area on the floor, so the sums are cell
            // counts: the ring of a 3 x 3 area is 9 - 1 = 8 cells, while the cover includes the
            // inner one.
            walls += cell(x, y).get(FloorGridCell::area_wall);
            covers += cell(x, y).get(FloorGridCell::area_cover);
        }
    EXPECT_EQ(walls, 8);
    EXPECT_EQ(covers, 9);
    EXPECT_EQ(cell(4, 4).get(FloorGridCell::area_wall), 0) << "the one inner cell";
    // The area is counted already at this point. A second count must leave the mark at 1, or one
    // uncount would not clear it.
    a.count_walls();
    EXPECT_EQ(cell(3, 3).get(FloorGridCell::area_wall), 1) << "counted once";
    a.uncount_walls();
    EXPECT_EQ(cell(3, 3).get(FloorGridCell::area_cover), 0);
    // Lifted without marks: nothing is reserved; put down counts them.
    a.lift();
    // The unary plus hands the macro a copy of the value, so gtest binds its reference to that and
    // not to the field itself.
    EXPECT_EQ(+a.border_reserved, 0);
    EXPECT_EQ(cell(3, 3).get(FloorGridCell::reserved), 0);
    a.put_down();
    EXPECT_EQ(cell(3, 3).get(FloorGridCell::area_wall), 1);
    EXPECT_EQ(cell(3, 3).get(FloorGridCell::reserved), 0);
    // Lifted with marks: the wall lines are held.
    a.lift();
    // border_reserved records that this lift reserved cells, which the put_down below gives back.
    // Only the ring is held: 3,3 is on it, 4,4 is not.
    EXPECT_EQ(+a.border_reserved, 1);
    EXPECT_EQ(cell(3, 3).get(FloorGridCell::reserved), 1);
    EXPECT_EQ(cell(4, 4).get(FloorGridCell::reserved), 0);
    a.put_down();
    EXPECT_EQ(cell(3, 3).get(FloorGridCell::reserved), 0);
}

TEST_F(RoomAreaTest, TheFactoryFollowsTheAreaKind)
{
    const struct
    {
        int32_t kind;
        bool fifteen, held, served;
    } cases[] = {{15, true, false, false},
                 {26, false, true, false},
                 {27, false, true, false},
                 {30, false, false, true},
                 {16, false, false, false}};
    for (const auto& c : cases) {
        std::unique_ptr<RoomArea> a(RoomArea::create(c.kind));
        EXPECT_EQ(dynamic_cast<RoomAreaKind15*>(a.get()) != nullptr, c.fifteen) << c.kind;
        // Kind 27 passes this cast as well as the one to RoomAreaKind27 below, so code that
        // handles a RoomAreaKind26 gets both kinds.
        EXPECT_EQ(dynamic_cast<RoomAreaKind26*>(a.get()) != nullptr, c.held) << c.kind;
        EXPECT_EQ(dynamic_cast<RoomAreaKind30*>(a.get()) != nullptr, c.served) << c.kind;
    }
    // The temporary unique_ptr lives to the end of the full expression, so the area still exists
    // while it is cast.
    EXPECT_TRUE(
        dynamic_cast<RoomAreaKind27*>(std::unique_ptr<RoomArea>(RoomArea::create(27)).get()));
}

TEST_F(RoomAreaTest, AKind15AreaTakesTwoUsersTheSecondAsCompanion)
{
    RoomArea& a = area(15); // floor cells 3..5 x 3..5
    auto& k = dynamic_cast<RoomAreaKind15&>(a);
    // A couple (relation 1) with a friend (relation 2), and a guest alone.
    UnitGuest& lead = guest_at(20, 20);
    UnitGuest& partner = guest_at(21, 20);
    UnitGuest& friend_ = guest_at(22, 20);
    UnitGuest& alone = guest_at(23, 20);
    make_test_party(lead, {&partner, &friend_});
    give_test_customer(alone);
    Customer& lc = *lead.get_customer();
    // members holds the party without its leader: entry 0 is the partner, entry 1 the friend. The
    // relation alone makes no companion, the sexes set below must differ too.
    lc.party->members[0].kind = 1;
    lc.party->members[1].kind = 2;
    lc.sex = 'M';
    partner.get_customer()->sex = 'F';
    ASSERT_EQ(partner.companion(), &lead);
    EXPECT_TRUE(a.add_user(lead.unit_number));
    EXPECT_EQ(+k.user1, +lead.unit_number);
    EXPECT_TRUE(a.can_accept_user(lead.unit_number)) << "already a user";
    EXPECT_FALSE(a.can_accept_user(friend_.unit_number)) << "not the first one's companion";
    EXPECT_FALSE(a.can_accept_user(alone.unit_number));
    EXPECT_TRUE(a.add_user(partner.unit_number)) << "the companion joins";
    EXPECT_EQ(+k.user2, +partner.unit_number);
    EXPECT_FALSE(a.can_accept_user(alone.unit_number)) << "full";
    EXPECT_FALSE(a.can_accept_user(999)) << "no such unit";
    a.remove_user(lead.unit_number);
    EXPECT_EQ(+k.user1, +partner.unit_number) << "user 2 moves up";
    EXPECT_EQ(+k.user2, 0);
    // The lead is no longer a user, so this second removal must leave the partner in place.
    a.remove_user(lead.unit_number);
    EXPECT_EQ(+k.user1, +partner.unit_number);
    a.remove_user(partner.unit_number);
    // Empty again: another member of the party standing in it keeps the
    // couple out, the companion standing in it does not. A companion is
    // judged by its leader's party, the leader by its own.
    friend_.cell_x = friend_.cell_y = 4;
    // The friend now stands on 4,4, inside the area. The partner's own place is outside, it is
    // refused because of the party it belongs to.
    EXPECT_FALSE(a.can_accept_user(partner.unit_number));
    EXPECT_FALSE(a.can_accept_user(lead.unit_number));
    EXPECT_TRUE(a.can_accept_user(alone.unit_number)) << "alone: nobody of its own party";
    friend_.cell_x = friend_.cell_y = 20;
    lead.cell_x = lead.cell_y = 4;
    EXPECT_TRUE(a.can_accept_user(partner.unit_number)) << "its companion is in it";
    EXPECT_FALSE(a.can_accept_user(friend_.unit_number)) << "the leader is in it";
    lead.cell_x = lead.cell_y = 20;
    // Two men are no couple: the second of them stays out.
    partner.get_customer()->sex = 'M';
    // The first user needs no companion, so the lead gets in; the pairing is judged when the
    // second one asks.
    EXPECT_TRUE(a.add_user(lead.unit_number));
    EXPECT_FALSE(a.can_accept_user(partner.unit_number));
    // Other kinds take no users.
    RoomArea& plain = *room_area_list.get(room_area_list.add(bath));
    EXPECT_FALSE(plain.can_accept_user(lead.unit_number));
    EXPECT_FALSE(plain.add_user(lead.unit_number));
}

TEST_F(RoomAreaTest, AHeldAreaNeedsOneReleasePerTake)
{
    for (int32_t kind : {26, 27}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<RoomArea> base(RoomArea::create(kind));
        auto& a = dynamic_cast<RoomAreaKind26&>(*base);
        EXPECT_TRUE(a.take(5));
        // A repeated take by the same holder adds a use: two takes here, so the first release
        // leaves one and only the second clears the holder.
        EXPECT_TRUE(a.take(5));
        EXPECT_FALSE(a.take(6)) << "held by another";
        EXPECT_TRUE(a.is_held_by(5));
        a.release_holder();
        EXPECT_TRUE(a.is_held_by(5)) << "one use left";
        a.release_holder();
        EXPECT_EQ(+a.holder, 0);
        EXPECT_TRUE(a.can_take(6));
        a.release_holder();
        EXPECT_EQ(+a.use_count, 0) << "never below 0";
        // A count of -1 after the extra release would make this take end at 0 instead of 1.
        // Holding it at 0 lets one release match this one take.
        EXPECT_TRUE(a.take(6));
        a.release_holder();
        EXPECT_EQ(+a.holder, 0) << "a release too many kept no holder";
    }
}

TEST_F(RoomAreaTest, AKind30AreaServesOnlyTheLeaderOfAParty)
{
    RoomArea& a = area(30);
    UnitGuest& leader = guest_at(20, 20);
    UnitGuest& member = guest_at(21, 20);
    UnitGuest& alone = guest_at(22, 20);
    make_test_party(leader, {&member});
    give_test_customer(alone);
    Unit& staff = unit_at(23, 20, 0);
    UnitGuest& stranger = guest_at(24, 20); // no customer
    // The casts give all entries the type Unit*, which the braced list needs to have one element
    // type.
    for (const Unit* u : {&staff, static_cast<Unit*>(&member), static_cast<Unit*>(&alone),
                          static_cast<Unit*>(&stranger)})
        EXPECT_EQ(a.can_serve_unit(u->unit_number), 0) << u->unit_number;
    EXPECT_EQ(dynamic_cast<RoomAreaKind30&>(a).holder, 0) << "nobody served yet";
    // Asking is also taking: the call returns the unit's own number, and the leader is the holder
    // afterwards. The refusals above returned 0 and left the holder at 0.
    EXPECT_EQ(a.can_serve_unit(leader.unit_number), +leader.unit_number);
    EXPECT_EQ(a.can_serve_unit(member.unit_number), 0) << "a companion never asks for it";
    EXPECT_TRUE(a.is_held_by(leader.unit_number));
    // The number is copied first because leader must not be read once its unit is removed.
    const int32_t gone = leader.unit_number;
    unit_array.remove_unit(gone);
    EXPECT_TRUE(a.holder_gone());
    EXPECT_FALSE(a.is_held_by(gone));
    a.reset_items();
    EXPECT_EQ(dynamic_cast<RoomAreaKind30&>(a).holder, 0);
    EXPECT_EQ(room_area_list.get(room_area_list.add(bath))->can_serve_unit(alone.unit_number), 0);
}

TEST_F(RoomAreaTest, ChoosingAnItemTakesOneOfTheFirstFifteenMetFromTheLast)
{
    type(105, 28, 'G');
    const int32_t d = def(105);
    interactions(d, {{0, 1, 0, 1, 1}});
    Layout& l = layout(guest, 24, 8);
    room(l, 2, 2);
    // The area spans the whole layout and comes before the items, which need its number to belong
    // to it.
    LayoutArea& la = area_in(l, bath, 0, 0, 23, 7);
    for (int32_t i = 0; i < 20; ++i)
        add_to(l, d, 1 + i, 2, 1 + i, 2, 0, la.number);
    Room& r = *room_list.get(1);
    const RoomArea& a = *r.get_area(1);
    misc.set_seed(3);
    for (int i = 0; i < 60; ++i) {
        const int32_t chosen = a.choose_item();
        // Stays 0 when the chosen number is not among the room's items, so a choice of 0 fails the
        // check below too.
        int32_t position = 0;
        for (int32_t n = 1; n <= r.item_count(); ++n)
            if (r.item_number(n) == chosen)
                position = n;
        // Counting back from item 20, the fifteen met are 20 down to 6, hence no position of 5 or
        // less.
        EXPECT_GT(position, 5) << "the last fifteen of twenty";
    }
    for (int32_t n = 1; n <= r.item_count(); ++n)
        r.get_item(n)->occupied_groups = 1; // all in use
    EXPECT_EQ(a.choose_item(), 0);
}

TEST_F(RoomAreaTest, AFreePlaceIsDrawnTenTimesAtMost)
{
    RoomArea& a = area(bath);
    D3DVECTOR p{1.0f, 2.0f, 3.0f};
    cell(4, 4).put(FloorGridCell::units, 1); // the one inner cell taken
    misc.set_seed(99);
    EXPECT_FALSE(a.random_free_position(p));
    const uint32_t after = misc.get_seed();
    EXPECT_FLOAT_EQ(+p.x, 1.0f) << "left as it was";
    misc.set_seed(99);
    // Replays the draws from the same seed: each try takes two numbers, one per axis, from the
    // range 4..4 that the single inner cell leaves. Equal seeds at the end mean equally many
    // draws, 20 calls for ten tries.
    for (int i = 0; i < 10; ++i) {
        misc.random_range(4, 4);
        misc.random_range(4, 4);
    }
    EXPECT_EQ(misc.get_seed(), after) << "exactly ten draws";
    cell(4, 4).put(FloorGridCell::units, 0);
    EXPECT_TRUE(a.random_free_position(p));
    float wx = 0, wy = 0;
    floor->grid_to_world(4.0f, 4.0f, wx, wy);
    EXPECT_FLOAT_EQ(+p.x, wx);
    EXPECT_FLOAT_EQ(+p.y, wy);
    const int32_t types[] = {110, 111, 381, 57, 59, 156};
    for (int i = 0; i < 30; ++i)
        EXPECT_NE(std::find(std::begin(types), std::end(types), RoomArea::random_item_type()),
                  std::end(types));
}

TEST_F(RoomAreaTest, OptionLevelsBelongToTheLayoutArea)
{
    RoomArea& a = area(15);
    EXPECT_EQ(a.option_level(0), 2) << "kind 15 starts at 2";
    a.set_option_level(3, 1);
    // The level set through the room's area is read back from the layout area's record, so that is
    // where it is stored.
    EXPECT_EQ(+a.layout_area_of()->options[3], 1);
    EXPECT_EQ(a.option_level(7), 0);
    LayoutArea other;
    other.init(0, bath);
    EXPECT_EQ(+other.options[0], 0) << "other kinds start at 0";
}

// Wall decoration along an area's wall lines: items facing into the area.
class AreaDecorationTest : public RoomAreaTest
{
protected:
    int32_t lamp = 0;
    void SetUp() override
    {
        RoomAreaTest::SetUp();
        // The tallest case below has 30 inner rows, so its layout is 34 high and reaches from row
        // 2 to row 35.
        set_test_floor_grid(*floor, 64, 64);
        type(101, 5, 'W');
        lamp = def(101, 32, 32, 20);
    }
    // The decorations on the area's column x, by row.
    std::vector<int32_t> rows_on(const Room& r, int32_t x) const
    {
        std::vector<int32_t> out;
        for (int32_t n = 1; n <= r.item_count(); ++n)
            if (const Item* it = r.get_item(n); it && it->type_id() == 101 && it->rect_x1 == x)
                out.push_back(it->rect_y1);
        // Sorted because the items' order in the room need not follow their rows.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(AreaDecorationTest, SlotsFollowTheInnerLength)
{
    // Inner lengths 5, 6, 14 and 30: none, one in the middle, one, two of
    // spacing 10 from y1 + 11 and y1 + 21.
    const struct
    {
        int32_t inner;
        std::vector<int32_t> rows; // from y1
    } cases[] = {{5, {}}, {6, {4}}, {14, {8}}, {30, {11, 21}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inner);
        // The two extra rows are the area's end walls, and the layout adds one more at each end
        // for the room's own. With n items the spacing is inner / (n + 1), counted from y1 + 1:
        // inner 6 gives 1 + 3 = 4, inner 30 gives 1 + 10 = 11 and 1 + 20 = 21.
        const int32_t h = c.inner + 2;
        Layout& l = layout(guest, 8, h + 2);
        Room& r = room(l, 2, 2);
        area_in(l, bath, 1, 1, 5, h);
        RoomArea& a = *r.get_area(1);
        a.decorate_walls(lamp);
        std::vector<int32_t> expected;
        for (int32_t row : c.rows)
            expected.push_back(a.y1 + row);
        EXPECT_EQ(rows_on(r, a.x1), expected);
        EXPECT_EQ(rows_on(r, a.x2), expected) << "the other wall faces in too";
        a.decorate_walls(0);
        EXPECT_TRUE(rows_on(r, a.x1).empty()) << "taken down again";
        // Frees the cells, since the next case puts its room at 2,2 again.
        floor->remove_room(r);
    }
}

TEST_F(AreaDecorationTest, AOneColumnAreaEndsAfterOnePass)
{
    Layout& l = layout(guest, 8, 12);
    Room& r = room(l, 2, 2);
    // Both x bounds are 3, so the left and right wall lines are the same column.
    area_in(l, bath, 3, 1, 3, 10);
    RoomArea& a = *r.get_area(1);
    a.decorate_walls(lamp); // must come back
    // Reaching this line is the whole check; where the items ended up is not looked at.
    SUCCEED();
}

} // namespace
