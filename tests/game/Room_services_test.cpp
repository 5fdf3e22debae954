// What guests, staff and firms ask of a room, and the room services the
// engine reaches the rooms and layouts through.
#include "RoomFixture.h"

#include "rooms/GameRoomServices.h"
#include "world/WorldView.h"

#include "ilib/Misc.h"
#include "support/TestParty.h"

#include <set>

namespace {

using room_test::RoomFixture;

// Asks a single guest room for free places, its centre, its units and its areas, then reaches it
// through the room services. SetUp builds a 10 by 8 layout and places its room at 2,2, so the
// expected cells follow from adding 2 to layout coordinates. Tests that need more rooms, areas or
// units add them to the same floor. Random answers are drawn repeatedly from a fixed seed and
// checked against the cells or areas they may come from.
class RoomServicesTest : public RoomFixture
{
protected:
    Layout* l = nullptr;
    Room* r = nullptr;

    void SetUp() override
    {
        RoomFixture::SetUp();
        l = &layout(guest, 10, 8);
        r = &room(*l, 2, 2); // interior 3..10 x 3..8
        misc.set_seed(17);
    }
    void TearDown() override
    {
        // Customers given to guest units sit in the town's global list, so they are cleared before
        // the base fixture goes.
        clear_town_customers();
        RoomFixture::TearDown();
    }
    void cell_of(const D3DVECTOR& p, int32_t& x, int32_t& y) const
    {
        floor->world_to_grid(p.x, p.y, x, y);
    }
};

TEST_F(RoomServicesTest, FreePlacesLieInTheInteriorAndTheAskedArea)
{
    // Layout cells 1..4 land on floor cells 3..6, since the room stands at 2,2.
    LayoutArea& a = area_in(*l, bath, 1, 1, 4, 4);
    for (int i = 0; i < 40; ++i) {
        D3DVECTOR p{};
        ASSERT_EQ(r->random_free_position2(p), 1);
        int32_t x = 0, y = 0;
        cell_of(p, x, y);
        EXPECT_TRUE(x >= 3 && x <= 10 && y >= 3 && y <= 8) << x << "," << y;
        EXPECT_FLOAT_EQ(+p.z, +floor->position.z);
        D3DVECTOR q{};
        // The draw may find nothing, so the cell is checked only after a success.
        if (r->random_free_position(q, 0)) {
            cell_of(q, x, y);
            EXPECT_FALSE(x >= 3 && x <= 6 && y >= 3 && y <= 6) << "a = 0: in no area";
        }
        if (r->random_free_position(q, a.number)) {
            cell_of(q, x, y);
            EXPECT_TRUE(x >= 3 && x <= 6 && y >= 3 && y <= 6) << "in the bath";
        }
    }
}

TEST_F(RoomServicesTest, ARadiusOfNoneTriesThePointsCellTenTimes)
{
    float wx = 0, wy = 0;
    floor->grid_to_world(5.0f, 5.0f, wx, wy);
    D3DVECTOR p{7.0f, 7.0f, 7.0f};
    ASSERT_EQ(r->random_free_position_near(p, wx, wy, 0), 1);
    EXPECT_FLOAT_EQ(+p.x, wx);
    EXPECT_FLOAT_EQ(+p.y, wy);
    // A unit on the only candidate cell makes every try fail.
    cell(5, 5).put(FloorGridCell::units, 1);
    p = {7.0f, 7.0f, 7.0f};
    misc.set_seed(5);
    EXPECT_EQ(r->random_free_position_near(p, wx, wy, 0), 0);
    const uint32_t after = misc.get_seed();
    misc.set_seed(5);
    // Drawing from the one-value range 5..5 still advances the generator, so ten tries for x and y
    // make 20 draws.
    for (int i = 0; i < 20; ++i)
        misc.random_range(5, 5);
    EXPECT_EQ(misc.get_seed(), after) << "ten tries of two draws";
    EXPECT_FLOAT_EQ(+p.x, 7.0f) << "left untouched";
    // A radius that reaches the walls stops at the interior.
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(r->random_free_position_near(p, wx, wy, 20), 1);
        int32_t x = 0, y = 0;
        cell_of(p, x, y);
        EXPECT_TRUE(x >= 3 && x <= 10 && y >= 3 && y <= 8);
    }
}

TEST_F(RoomServicesTest, TheCentreAndTheSortKey)
{
    D3DVECTOR p{};
    ASSERT_EQ(r->centre_position(p), 1);
    int32_t x = 0, y = 0;
    cell_of(p, x, y);
    // Integer division rounds down: 13 / 2 is column 6 and 11 / 2 is row 5.
    EXPECT_EQ(x, (10 + 4 - 1) / 2);
    EXPECT_EQ(y, (8 + 4 - 1) / 2);
    Layout& small = layout(guest, 1, 1);
    Room& corner = room(small, 0, 0);
    // A 1 by 1 room at 0,0 has its centre in column 0, which is reported as a failure.
    EXPECT_EQ(corner.centre_position(p), 0) << "column 0";
    // This room only takes the third place on the floor, so that the next one is fourth.
    room(*l, 14, 2);
    Room& third = room(*l, 2, 12);
    floor->level = 2;
    EXPECT_EQ(third.sort_key(), 204) << "level 2, fourth on its floor";
    floor->remove_room(corner);
    // The key is level times 100 plus the place on the floor; with the corner room gone, the later
    // rooms move up by one.
    EXPECT_EQ(third.sort_key(), 203);
}

TEST_F(RoomServicesTest, UnitsInsideCountGuestsThatShow)
{
    unit_at(5, 5, 1);
    unit_at(6, 5, 0); // staff
    Unit& hidden = unit_at(7, 5, 1);
    hidden.hidden = 1;
    unit_at(2, 2, 1);   // on the wall line: in the room's rectangle
    unit_at(20, 20, 1); // elsewhere
    Unit& upstairs = unit_at(5, 6, 1);
    upstairs.floor = 99;
    // Counted are the guests at 5,5 and 2,2; with false the staff unit at 6,5 joins them. The
    // hidden unit, the one at 20,20 and the one on floor 99 stay out both times.
    EXPECT_EQ(r->count_units_inside(true), 2);
    EXPECT_EQ(r->count_units_inside(false), 3);
}

TEST_F(RoomServicesTest, AreaQueries)
{
    for (int32_t i = 0; i < 4; ++i)
        area_in(*l, bath, 2 * i, 0, 2 * i + 1, 1);
    // On the floor this area covers columns 2..4 and rows 5..7, so 3,6 and 4,7 are in it and 9,7
    // is in none.
    area_in(*l, 26, 0, 3, 2, 5);
    EXPECT_EQ(r->count_areas_of_kind(bath), 4);
    EXPECT_EQ(+r->find_area_of_kind(26)->kind, 26);
    EXPECT_EQ(r->find_area_of_kind(30), nullptr);
    const RoomArea* held = r->find_area_of_kind(26);
    // The lookup goes by the number of the layout's area, not by the room area's own number.
    EXPECT_EQ(r->find_area(held->layout_area), held);
    float ax = 0, ay = 0, bx = 0, by = 0;
    floor->grid_to_world(3.0f, 6.0f, ax, ay); // in the held area
    floor->grid_to_world(4.0f, 7.0f, bx, by);
    EXPECT_EQ(r->area_number_at(ax, ay), +held->layout_area);
    EXPECT_EQ(r->same_area(ax, ay, bx, by), 1);
    floor->grid_to_world(9.0f, 7.0f, bx, by);
    EXPECT_EQ(r->same_area(ax, ay, bx, by), 0);
    EXPECT_EQ(r->area_number_at(bx, by), 0);
}

TEST_F(RoomServicesTest, ARandomAreaComesFromTheLastTwenty)
{
    Layout& wide = layout(guest, 28, 4);
    Room& big = room(wide, 1, 20);
    // 25 areas of one column each, five more than the choice reaches back.
    for (int32_t i = 0; i < 25; ++i)
        area_in(wide, bath, i, 0, i, 3);
    std::set<int32_t> seen;
    for (int i = 0; i < 400; ++i) {
        const RoomArea* a = big.random_area_of_kind(bath);
        ASSERT_NE(a, nullptr);
        int32_t position = 0;
        // Positions count from 1, as get_area does.
        for (int32_t n = 1; n <= big.area_count(); ++n)
            if (big.get_area(n) == a)
                position = n;
        seen.insert(position);
    }
    // 400 draws over 20 candidates make a missed one practically impossible, so the set shows the
    // exact range.
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_EQ(*seen.begin(), 6) << "positions 6 to 25";
    EXPECT_EQ(big.random_area_of_kind(30), nullptr);
}

TEST_F(RoomServicesTest, AHeldAreaIsChosenByTheLetterItsUnitsTakeItWith)
{
    area_in(*l, 26, 0, 0, 2, 2);
    area_in(*l, 26, 3, 0, 5, 2);
    area_in(*l, 26, 6, 0, 8, 2);
    // The unit stands at 20,20, outside the room: choosing an area does not need it inside.
    auto woman = [&]() -> UnitGuest& {
        auto& g = dynamic_cast<UnitGuest&>(add_test_unit_of_class(1));
        g.floor = floor->number;
        g.cell_x = g.cell_y = 20;
        give_test_customer(g);
        g.get_customer()->sex = 'F';
        return g;
    };
    UnitGuest& first = woman();
    UnitGuest& second = woman();
    Unit& man = unit_at(21, 20); // neither customer nor staff: 'M'
    ASSERT_EQ(first.gender(), 'F');
    RoomArea* taken = r->choose_area_for_unit(26, first.unit_number);
    ASSERT_NE(taken, nullptr);
    // Setting the target is what takes the area: the holder letter appears now and goes again when
    // the target is set to 0.
    first.set_target_area(taken->number);
    EXPECT_EQ(dynamic_cast<RoomAreaKind26&>(*taken).holder, 'F') << "taken by her letter";
    // Three areas are available, so twenty equal answers are no accident of the draw.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(r->choose_area_for_unit(26, second.unit_number), taken)
            << "another woman is sent where the women are";
        EXPECT_NE(r->choose_area_for_unit(26, man.unit_number), taken) << "held by the women";
    }
    first.set_target_area(0);
    EXPECT_EQ(dynamic_cast<RoomAreaKind26&>(*taken).holder, 0) << "let go";
    std::set<RoomArea*> seen;
    for (int i = 0; i < 60; ++i)
        seen.insert(r->choose_area_for_unit(26, man.unit_number));
    EXPECT_EQ(seen.size(), 3u) << "free again for anybody";
    EXPECT_EQ(r->choose_area_for_unit(26, 999), nullptr) << "no such unit";
    EXPECT_EQ(r->choose_area_for_unit(bath, man.unit_number), nullptr);
}

TEST_F(RoomServicesTest, TheServicesReachTheFocusFloorsRooms)
{
    area_in(*l, bath, 1, 1, 3, 3);
    RoomArea& a = *r->get_area(1);
    world_view.focus_floor = floor->number;
    game_room_services.rooms_mark_refresh();
    EXPECT_EQ(+r->relight, 1);
    EXPECT_EQ(+a.needs_relight, 1);
    game_room_services.rooms_refresh_light();
    world_view.focus_floor = 0;
    // Cleared by hand, so a mark set by the next call would show.
    r->relight = 0;
    game_room_services.rooms_mark_refresh();
    EXPECT_EQ(+r->relight, 0) << "another floor in view";
    EXPECT_EQ(+l->rating, 0.0f);
    // Ratings are refreshed even with no floor in focus, unlike the light marks.
    game_room_services.layouts_refresh_ratings();
    EXPECT_EQ(+l->rating, static_cast<float>(l->quality_rating()));
    EXPECT_GT(+l->rating, 0.0f);
}

} // namespace
