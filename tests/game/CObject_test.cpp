// The cursor base and the item cursor on a 10 x 10 floor seen from above:
// turning, the footprint, the ghost's height, the click frame, facing the
// camera, the turn keys, snapping inside the floor, and the money rule.
#include "BuildFixture.h"

#include "build/CObjectItemSet.h"
#include "items/ItemSet.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"

#include "en3d/Model.h"
#include "en3d/PlaneVertex.h"
#include "enfx/PEmiRes.h"
#include "enfx/ParticleEmitterList.h"
#include "firms/Group.h"
#include "ilib/ArchiveBytes.h"
#include "items/ItemArray.h"
#include "support/TempDir.h"
#include "win32/Clock.h"
#include "world/WorldSector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using build_test::BuildFixture;

// Radians in one degree, so tables can hold degrees: 90 * deg is about 1.5708.
constexpr float deg = 0.017453292f;

// A cursor of the base alone: it places whatever it is asked to.
class PlainCursor : public CObject
{
public:
    // can_place() returns this as it stands, so a test can refuse with 0 or allow with a telling
    // value such as 7.
    int32_t answer = 1;
    int32_t placed = 0;
    int32_t can_place() override { return answer; }
    int32_t place(int32_t v) override
    {
        // Keeps the argument, which shows both that place() was called and which value reached it.
        placed = v;
        return 1;
    }
    // Hands the click to the inherited click_rule(), so refresh() runs the base's own rule here
    // and not one made up for the test.
    int32_t handle_click() override { return click_rule(); }
    void reserved38(int32_t) override {}
    void reserved39() override {}
    void reserved40() override {}
};

TEST(CObjectTurn, DragHeadingsSnapToTheStoredRightAngles)
{
    // The rows stand in pairs on both sides of each border. A border belongs to the quarter above
    // it: 44.9 still gives 0, 45.0 gives 1.5708. From 315 on the result wraps to 0 and not to a
    // full turn.
    const struct
    {
        float degrees, radians;
    } cases[] = {{0.0f, 0.0f},      {44.9f, 0.0f},     {45.0f, 1.5708f},  {134.9f, 1.5708f},
                 {135.0f, 3.1416f}, {224.9f, 3.1416f}, {225.0f, 4.7124f}, {314.9f, 4.7124f},
                 {315.0f, 0.0f},    {359.9f, 0.0f}};
    // The comparison is exact, so the function must return these four-decimal constants
    // themselves. A computed half pi, 1.570796, would fail against 1.5708.
    for (const auto& c : cases)
        EXPECT_EQ(CObject::right_angle_for(c.degrees), c.radians) << c.degrees;
}

TEST(CObjectItemFacing, NewItemsFaceTheCamera)
{
    const float pi = 3.14159265f;
    // The angle passed in is pi plus the camera degrees, and the result is the right angle nearest
    // to those degrees: 100 gives 90, 250 gives 270. The 320 row passes 500 degrees in all, so it
    // also checks that angles beyond a full turn wrap to 0.
    const struct
    {
        float camera_degrees, start_degrees;
    } cases[] = {
        {100.0f, 90.0f}, {320.0f, 0.0f}, {10.0f, 0.0f}, {200.0f, 180.0f}, {250.0f, 270.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(CObjectItem::facing_for_camera(pi + c.camera_degrees * deg),
                    c.start_degrees * deg, 1e-4f)
            << c.camera_degrees;
}

using CObjectTest = BuildFixture;

// A one-cell footprint passed as the item kinds pass it is a 32 x 32 quad
// six units up, relative to the cursor, with a radius of 32 sqrt 2.
TEST_F(CObjectTest, OneCellFootprintIsAQuadOverTheCell)
{
    PlainCursor c;
    // The floor has to be set before the footprint; the end of this test shows that
    // set_footprint() adds nothing when the floor is 0.
    c.set_floor(floor->number);
    c.create_footprint(16.0f);
    // The middle of cell (3, 4): x = 3 * 32 + 16 = 112 and y = 4 * 32 + 16 = 144.
    c.position = {3 * 32.0f + 16.0f, 4 * 32.0f + 16.0f, 0.0f};
    // The bounds are cell edges with the far ones exclusive: 3 to 4 is x 96 to 128, and 4 to 5 is
    // y 128 to 160. Less the cursor's position, both run from -16 to 16.
    c.set_footprint(3, 4, 4, 5, CObject::colour_allowed);
    const Plane* p = c.footprint_plane();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->vertex_count, 4);
    const auto* v = static_cast<const PlaneVertex4*>(p->vertex_array(4));
    // Corners in the order the plane stores them, x changing first and then y.
    const float want[4][2] = {{-16, -16}, {16, -16}, {-16, 16}, {16, 16}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].pos.x, want[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].pos.y, want[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].pos.z, 6.0f);
        EXPECT_EQ(v[i].color, CObject::colour_allowed);
    }
    EXPECT_EQ(p->primitive_count, 2);
    // About 45.25, twice the 22.6 units from the middle of the cell to a corner.
    EXPECT_FLOAT_EQ(c.actor_def->model->sphere[3], 32.0f * std::sqrt(2.0f));
    EXPECT_EQ(c.kind, GameObject::kind_cursor);

    // A second quad is appended without clearing; a new footprint clears.
    c.add_footprint(5, 5, 6, 6, CObject::colour_interaction, 2.0f);
    // Four vertices for the first quad and four for the appended one.
    EXPECT_EQ(p->vertex_count, 8);
    // Vertex 4 is the first of the second quad. Its height is the usual 6 plus the 2.0 passed to
    // add_footprint().
    EXPECT_FLOAT_EQ(static_cast<const PlaneVertex4*>(p->vertex_array(4))[4].pos.z, 8.0f);
    c.set_footprint(3, 4, 4, 5, CObject::colour_refused);
    EXPECT_EQ(p->vertex_count, 4);

    // Without a floor nothing is drawn.
    c.set_floor(0);
    c.set_footprint(0, 0, 2, 2, CObject::colour_refused);
    EXPECT_EQ(p->vertex_count, 4);
}

TEST_F(CObjectTest, KeepHeightZeroPutsTheGhostOnTheWorkingHeight)
{
    PlainCursor c;
    // The working height differs from the 99 passed to move_to(), so the ghost's z tells which of
    // the two was used. The cursor itself takes the 99 when the last argument is 0.
    c.height = 25.0f;
    Item ghost;
    c.set_ghost(&ghost);
    c.move_to(10.0f, 20.0f, 99.0f, 0);
    EXPECT_FLOAT_EQ(c.position.z, 99.0f);
    EXPECT_FLOAT_EQ(ghost.position.z, 25.0f);
    c.move_to(10.0f, 20.0f, 99.0f, 1);
    EXPECT_FLOAT_EQ(ghost.position.z, 99.0f);
    // The ghost is declared after the cursor and so is destroyed before it. Letting go of it here
    // keeps the cursor's destructor from meeting a pointer to a dead item.
    c.set_ghost(nullptr);
}

// The mouse over a cell moves the cursor onto the working height; a held
// button freezes it; a click places only in its own frame.
TEST_F(CObjectTest, RefreshFollowsTheMouseAndPlacesOnlyInTheClickFrame)
{
    PlainCursor c;
    // Any nonzero answer allows placing. 7 is told apart from a plain 1 when it turns up in
    // place() below.
    c.answer = 7;
    mouse_at_cell(2, 3);
    EXPECT_EQ(c.refresh(), 0);
    // The middle of cell (2, 3): 2 * 32 + 16 = 80 and 3 * 32 + 16 = 112, compared to within a
    // unit.
    EXPECT_NEAR(c.position.x, 80.0f, 1.0f);
    EXPECT_NEAR(c.position.y, 112.0f, 1.0f);

    // The bits are set before the mouse moves on to cell (6, 6). Were the position not frozen, x
    // would become about 208.
    root_bits(DialogObject::bits_held);
    mouse_at_cell(6, 6);
    EXPECT_EQ(c.refresh(), 0);
    EXPECT_NEAR(c.position.x, 80.0f, 1.0f) << "a held button freezes the position";

    quick_click();
    EXPECT_EQ(c.refresh(), 1);
    // The value can_place() returned is handed on to place() unchanged.
    EXPECT_EQ(c.placed, 7);
    no_click();
    EXPECT_EQ(c.refresh(), 0);
    c.answer = 0;
    // The 7 of the earlier click is still stored, so it is cleared first; otherwise the last check
    // could not tell a refusal from a placement.
    c.placed = 0;
    quick_click();
    EXPECT_EQ(c.refresh(), 0);
    EXPECT_EQ(c.placed, 0) << "a refused placement places nothing";
}

// A drag turns only after 250 ms and 6 pixels, to the right angle of the
// heading from the cursor to the mouse point.
TEST_F(CObjectTest, DragTurnsAfterTheHoldAndTheDistance)
{
    PlainCursor c;
    c.position = {160.0f, 160.0f, 0.0f};
    // Starts at a right angle that neither of the first two rows points to, so a turn made too
    // early would show as 0.
    c.set_angles(3.1416f, 0.0f, 0.0f);
    // All rows use one cursor, so each starts from the angle the row before left. The first is
    // held too briefly and the second moves just 3 pixels, so both keep 3.1416. The others point
    // from (160, 160) along +x, +y and -x, which gives 0, 90 and 180 degrees.
    const struct
    {
        uint32_t held_ms;
        float to_x, to_y;
        int32_t pixels; // moved from the press; 0 to the point itself
        int32_t turned;
        float angle;
    } cases[] = {{100, 260, 160, 0, 0, 3.1416f},
                 {400, 260, 160, 3, 0, 3.1416f},
                 {400, 260, 160, 0, 1, 0.0f},
                 {400, 160, 260, 0, 1, 1.5708f},
                 {400, 60, 160, 0, 1, 3.1416f}};
    for (const auto& k : cases) {
        mouse_at(160.0f, 160.0f);
        input.held[0] = true;
        input.buttons[0].click_count = 1;
        // The press is dated back from the present tick count, which makes a hold of 400 ms
        // without waiting for it.
        input.buttons[0].press_time = plat::get_tick_count() - k.held_ms;
        if (k.pixels) {
            // Moves on the screen directly, since the distance rule counts pixels and not world
            // units.
            input.x += k.pixels;
        } else {
            int32_t sx = 0, sy = 0;
            // The heading is taken in the world while the input holds screen pixels, so the target
            // is projected first. If that fails, sx and sy mean nothing and the test stops.
            ASSERT_TRUE(world_view.camera3d->world_to_screen({k.to_x, k.to_y, 0.0f}, sx, sy));
            input.x = sx, input.y = sy;
        }
        EXPECT_EQ(c.turn(), k.turned) << k.held_ms << " " << k.to_x << "," << k.to_y;
        EXPECT_FLOAT_EQ(c.get_direction(), k.angle) << k.to_x << "," << k.to_y;
    }
    input.held[0] = false;
}

using CObjectItemTest = BuildFixture;

TEST_F(CObjectItemTest, SetByCodeMakesTheGhostAndItsFootprint)
{
    const int32_t d = standing_def(5, 64.0f, 32.0f);
    CObjectItem c;
    c.set_by_code(&world, code_of(d));
    ASSERT_NE(c.ghost_item(), nullptr);
    EXPECT_EQ(c.ghost_item()->def_number, d);
    EXPECT_NE(c.actor, nullptr);
    // The item cursor's ghost stays outside item_array, unlike the set cursor's ghosts, which can
    // be looked up there by number.
    EXPECT_EQ(item_array.count(), 0) << "the ghost is no entry of the item list";

    // Another code: the old ghost goes before the new one comes.
    const int32_t e = standing_def(6);
    c.set_by_code(&world, code_of(e));
    EXPECT_EQ(c.ghost_item()->def_number, e);
    // An unknown code still removes the present ghost and its actor, and puts nothing in their
    // place.
    c.set_by_code(&world, "NO SUCH ITEM");
    EXPECT_EQ(c.ghost_item(), nullptr);
    EXPECT_EQ(c.actor, nullptr);
}

TEST_F(CObjectItemTest, TurnKeysStepByRightAngles)
{
    const int32_t d = standing_def(5);
    CObjectItem c;
    c.set_by_code(&world, code_of(d));
    c.set_angles(0.0f, 0.0f, 0.0f);
    const float start = c.get_direction();
    // Feeds one character to turn() and clears it afterwards, so that a key counts for a single
    // call. The calls below use upper and lower case.
    auto press = [&](uint16_t ch) {
        input.ev_char = ch;
        const int32_t r = c.turn();
        input.ev_char = 0;
        return r;
    };
    float last = start;
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(press('D'), 1);
        const float now = c.get_direction();
        EXPECT_NE(now, last) << i;
        // The ghost has to turn in the same call as the cursor, not at the next validate().
        EXPECT_FLOAT_EQ(c.ghost_item()->angle1, now);
        last = now;
    }
    // fmod folds a whole turn away, so an angle that has grown by a full circle still compares
    // equal to the start.
    EXPECT_NEAR(std::fmod(last, 6.2831853f), start, 1e-4f) << "four presses: a full turn";
    EXPECT_EQ(press('a'), 1);
    // One step back from 0 is stored as 270 degrees, about 4.7124, and not as a negative angle.
    EXPECT_NEAR(c.get_direction(), 4.712389f, 1e-3f);
    // A key that is no turn key returns 0 and leaves the angle alone.
    EXPECT_EQ(press('x'), 0);
    EXPECT_NEAR(c.get_direction(), 4.712389f, 1e-3f);
}

// Validate keeps the item inside the floor with its size.
TEST_F(CObjectItemTest, SnappingPushesTheItemBackInside)
{
    const int32_t d = standing_def(5, 64.0f, 32.0f);
    CObjectItem c;
    c.set_by_code(&world, code_of(d));
    c.set_floor(floor->number);
    c.set_angles(0.0f, 0.0f, 0.0f);
    // At angle 0 the item covers 2 x 1 cells, and the last cell each way is 9. In the first row x
    // is 304, inside cell 9, so the pair is pushed back to cells 8 and 9. In the last row x = 160
    // is the border of cells 4 and 5 and needs no push, while y = 328 lies past the edge at 320
    // and goes back to row 9.
    const struct
    {
        float x, y;
        int32_t x1, x2, y1;
    } cases[] = {{9 * 32.0f + 16.0f, 80.0f, 8, 9, 2},
                 {-40.0f, 80.0f, 0, 1, 2},
                 {4 * 32.0f + 32.0f, 9 * 32.0f + 40.0f, 4, 5, 9}};
    for (const auto& k : cases) {
        c.move_to(k.x, k.y, 0.0f, 0);
        c.validate();
        const Item& g = *c.ghost_item();
        EXPECT_EQ(g.rect_x1, k.x1) << k.x;
        EXPECT_EQ(g.rect_x2, k.x2) << k.x;
        EXPECT_EQ(g.rect_y1, k.y1) << k.x;
        // Rectangles include their last cell, so an item one cell deep has the same first and last
        // row.
        EXPECT_EQ(g.rect_y2, k.y1) << k.x;
        // The cursor's own rect must agree with the ghost's. It is ordered x1, y1, x2, y2, hence
        // the indexes 0 and 2.
        EXPECT_EQ(c.rect[0], k.x1);
        EXPECT_EQ(c.rect[2], k.x2);
        // The middle of two cells is one cell's width past the left edge: for x1 = 8 that is 256 +
        // 32 = 288.
        EXPECT_NEAR(g.position.x, 32.0f * static_cast<float>(k.x1) + 32.0f, 0.01f);
    }
}

TEST_F(CObjectItemTest, CeilingItemsHangAboveTheFloor)
{
    const int32_t d = standing_def(5, 32.0f, 32.0f, 0, 'C');
    CObjectItem c;
    c.set_by_code(&world, code_of(d));
    c.set_floor(floor->number);
    // The 37 passed as height must not survive: validate() hangs a ceiling item 160 units above
    // the floor's own z.
    c.move_to(80.0f, 80.0f, 37.0f, 0);
    c.validate();
    EXPECT_FLOAT_EQ(c.ghost_item()->position.z, floor->position.z + 160.0f);
}

// A new item is refused with "NoCash" on a negative balance; the money
// never stops a move.
TEST_F(CObjectItemTest, NegativeCashRefusesNewItemsOnly)
{
    const int32_t d = standing_def(5);
    // A real item far from cell (5, 5), where the cursor stands. It gives the last row a valid
    // number for moved and does not block the spot.
    Item& placed = put(d, 1, 1, 1, 1);
    CObjectItem c;
    c.set_by_code(&world, code_of(d));
    c.set_floor(floor->number);
    c.move_to(5 * 32.0f + 16.0f, 5 * 32.0f + 16.0f, 0.0f, 0);
    c.validate();
    // The border is below zero, not at it: a balance of exactly 0 still allows a new item and
    // -0.01 refuses it. The last row has the same debt as the one before and differs only in
    // moving an existing item.
    const struct
    {
        float cash;
        int32_t moved;
        bool allowed;
    } cases[] = {{0.0f, 0, true}, {-0.01f, 0, false}, {-500.0f, 0, false}, {-500.0f, 1, true}};
    for (const auto& k : cases) {
        // Cleared in each round, or the "NoCash" of the third row would still be there when the
        // fourth expects none.
        game.set_help_text(nullptr);
        group->cash = k.cash;
        c.moved = k.moved ? placed.number : 0;
        EXPECT_EQ(c.can_place() != 0, k.allowed) << k.cash << " " << k.moved;
        EXPECT_EQ(help_key() == "NoCash", !k.allowed) << k.cash;
    }
    c.moved = 0;
}

// An item-set cursor over a set row of two chairs side by side, 2 x 1
// cells, lent to the set table.
class CObjectItemSetTest : public BuildFixture
{
public:
    int32_t chair = 0;
    void SetUp() override
    {
        BuildFixture::SetUp();
        chair = standing_def(5);
        // The set row names the chair by its definition number, so the definition is made first,
        // and that in turn after the base fixture's set-up.
        lend_pair_set(chair);
    }
};

TEST_F(CObjectItemSetTest, GhostSetIsPushedInsideAndItsItemsGoAtTheEnd)
{
    // Kept outside the block below, whose end destroys the cursor: the numbers are still needed
    // afterwards to show that the items are gone.
    int32_t ghosts[2] = {};
    {
        CObjectItemSet c;
        c.set_by_code(&world, "PAIR");
        ASSERT_NE(c.ghost_set(), nullptr);
        ghosts[0] = c.ghost_set()->items[0], ghosts[1] = c.ghost_set()->items[1];
        EXPECT_NE(item_array.get(ghosts[0]), nullptr);
        EXPECT_NE(item_array.get(ghosts[1]), nullptr);
        c.set_floor(floor->number);
        c.height = floor->position.z;
        // The pair is two cells wide, so x = 318 gives cells 8 and 9 and x = -50 gives 0 and 1.
        // The -1 in the last row means that x is not compared; that row is about y = 370, past the
        // edge at 320, going back to row 9.
        const struct
        {
            float x, y;
            int32_t x1, x2, y1;
        } cases[] = {{9 * 32.0f + 30.0f, 80.0f, 8, 9, 2},
                     {-50.0f, 80.0f, 0, 1, 2},
                     {100.0f, 10 * 32.0f + 50.0f, -1, -1, 9}};
        for (const auto& k : cases) {
            c.move_to(k.x, k.y, 0.0f, 0);
            c.validate();
            if (k.x1 != -1) {
                EXPECT_EQ(c.rect[0], k.x1) << k.x;
                EXPECT_EQ(c.rect[2], k.x2) << k.x;
            }
            // Both ends are included, so a difference of 1 is two cells: the set is shifted at the
            // edge and never cut.
            EXPECT_EQ(c.rect[2] - c.rect[0], 1) << "the size stays";
            EXPECT_EQ(c.rect[1], k.y1) << k.y;
            EXPECT_EQ(c.rect[3], k.y1) << k.y;
        }
    }
    EXPECT_EQ(item_array.get(ghosts[0]), nullptr) << "the ghost items leave the item list";
    EXPECT_EQ(item_array.get(ghosts[1]), nullptr);
}

// The ghost set's items carry the ghost mark, so no save holds them; the
// set placed from them is made of new items without it.
TEST_F(CObjectItemSetTest, GhostItemsAreMarkedAndThePlacedSetIsNot)
{
    CObjectItemSet c;
    c.set_by_code(&world, "PAIR");
    ASSERT_NE(c.ghost_set(), nullptr);
    for (const int32_t n : {c.ghost_set()->items[0], c.ghost_set()->items[1]}) {
        const Item* g = item_array.get(n);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->ghost, 1);
        EXPECT_FALSE(g->is_saveable());
    }
    c.set_floor(floor->number);
    c.height = floor->position.z;
    // x = 160 is the border of cells 4 and 5, the middle of a set two cells wide; y = 176 is the
    // middle of row 5.
    c.move_to(5 * 32.0f, 5 * 32.0f + 16.0f, 0.0f, 0);
    c.validate();
    ASSERT_NE(c.can_place(), 0);
    EXPECT_EQ(c.place(0), 1);
    ASSERT_EQ(item_set_array.count(), 1);
    // Numbers in the set array start at 1, so the first set placed is number 1.
    const ItemSet* placed = item_set_array.get(1);
    ASSERT_NE(placed, nullptr);
    for (const int32_t n : {placed->items[0], placed->items[1]}) {
        const Item* it = item_array.get(n);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->ghost, 0);
        EXPECT_TRUE(it->is_saveable());
    }
}

// The scene sector a ghost stands in goes while the floor editor's item or
// set cursor lives: the floor's as it leaves the scene, a room's or a room
// area's as the floor is hidden (the town changes with the hotel open). No
// ghost keeps the deleted sector, each joins the next one, and the cursor
// ends cleanly.
TEST_F(CObjectItemSetTest, GhostsLetGoOfASectorThatGoes)
{
    Layout& l = layout(guest, 4, 4);
    const LayoutArea& bath_area = area_in(l, bath, 0, 0, 3, 3);
    Room& r = room(l, 2, 2);
    enum Where
    {
        on_floor,
        in_room,
        in_area
    };
    // Looks the sector up anew at each call, because hiding and showing the floor replaces it; a
    // pointer kept from before would be stale.
    auto sector_of = [&](Where w) -> SceneSector* {
        if (w == in_area) {
            const RoomArea* a = r.find_area(bath_area.number);
            return a ? a->sector : nullptr;
        }
        return w == in_room ? r.get_scene() : floor->sector;
    };
    FloorEdit& e = edit();
    for (const Where where : {on_floor, in_room, in_area})
        for (const bool set : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (set ? "set cursor" : "item cursor") << " where " << where);
            // Shown first, so that the sector exists before a cursor is made and the ghosts have
            // something to join.
            floor->show_now();
            SceneSector* before = sector_of(where);
            ASSERT_NE(before, nullptr);
            e.set_mode(set ? FloorEdit::mode_place_item_set : FloorEdit::mode_place_item);
            // Both modes must give a CObjectItem, so the steps below serve the item cursor and the
            // set cursor alike.
            auto* c = dynamic_cast<CObjectItem*>(e.cursor);
            ASSERT_NE(c, nullptr);
            c->set_by_code(&world, set ? "PAIR" : code_of(chair));
            // Layout, area and tag tell the cursor which room it edits. Area 0 stands for the room
            // itself, outside its areas.
            if (where != on_floor) {
                c->layout = l.number;
                c->set_area(where == in_area ? bath_area.number : 0);
                c->set_tag(r.number);
            }
            // An item cursor gives its one ghost directly, while a set holds item numbers that
            // have to be looked up.
            auto ghosts = [&] {
                std::vector<const Item*> out;
                if (auto* s = dynamic_cast<CObjectItemSet*>(c)) {
                    for (const int32_t n : {s->ghost_set()->items[0], s->ghost_set()->items[1]})
                        out.push_back(item_array.get(n));
                } else {
                    out.push_back(c->ghost_item());
                }
                return out;
            };
            // The steps that bring the ghosts to the cursor, used before the sector goes and again
            // after it returns. x = 96 is the border of cells 2 and 3, and y = 112 is the middle
            // of row 3.
            auto follow = [&] {
                c->set_floor(floor->number);
                c->height = floor->position.z;
                c->move_to(3 * 32.0f, 3 * 32.0f + 16.0f, floor->position.z, 0);
                c->validate();
            };
            follow();
            for (const Item* g : ghosts()) {
                ASSERT_NE(g, nullptr);
                ASSERT_EQ(g->scene, before) << "in that sector before";
            }
            if (where == on_floor)
                floor->leave_scene();
            else
                floor->hide();
            // Without this the check on the ghosts would prove nothing, as the sector might still
            // be alive.
            ASSERT_EQ(sector_of(where), nullptr) << "the sector went";
            for (const Item* g : ghosts())
                EXPECT_EQ(g->scene, nullptr);

            floor->hide();
            floor->show_now();
            follow();
            for (const Item* g : ghosts()) {
                // Checked apart from the equality below, which would also hold if both pointers
                // were null.
                EXPECT_NE(g->scene, nullptr);
                EXPECT_EQ(g->scene, sector_of(where));
            }
            // Ends the cursor first and then takes the floor down, so the next round starts again
            // from a floor that is not shown.
            e.set_mode(0);
            floor->leave_scene();
            floor->hide();
        }
}

// Each frame the set's ghost items make their particle effects anew where
// they stand, so a loose emitter follows the set; none is left behind.
TEST_F(CObjectItemSetTest, GhostEffectsFollowTheSet)
{
    TempDir dir;
    // Declared after the directory, so the working directory is changed back before the TempDir
    // object is destroyed.
    ScopedChdir in_dir{dir.path()};
    dir.write("RESOURCE/PSCRIPT.RES",
              archive_bytes::reslx({{"SMOKE.TXT", "ParticleSystem \"test\" 1.00 {\n"
                                                  "EventSequence \"s\" {\nLIFETIME = 0.5\n"
                                                  "EMITRATE = 30\nNUMPARTICLES = 20\n"
                                                  "INITIAL SIZE = 1\n}\n}\n"}}));
    pemi_res.init();
    // Definition numbers start at 1 and the table at 0.
    ItemDef& d = tables.defs[static_cast<size_t>(chair - 1)];
    d.emitter_handles[0] = 1;
    d.emitter_model_masks[0] = 0x01; // variant 0, loose
    // The world sector in view, so that the ghosts keep their models.
    const auto load_state = ws->load_state;
    ws->load_state = WorldSector::active;
    {
        CObjectItemSet c;
        c.set_by_code(&world, "PAIR");
        ASSERT_NE(c.ghost_set(), nullptr);
        std::vector<Item*> members;
        for (const int32_t n : {c.ghost_set()->items[0], c.ghost_set()->items[1]}) {
            Item* it = item_array.get(n);
            ASSERT_NE(it, nullptr);
            // The ghosts get a loaded mark and a pickable model by hand. All of it is undone below
            // while the cursor still lives, since its end removes the items.
            it->model_loaded = 1;
            make_pickable(*it, true);
            members.push_back(it);
        }
        c.set_floor(floor->number);
        c.height = floor->position.z;
        // Two places, 96 and 224: the second shows that the emitters move along and do not stay
        // where they were first made.
        for (const float x : {3 * 32.0f, 7 * 32.0f}) {
            SCOPED_TRACE(x);
            c.move_to(x, 5 * 32.0f + 16.0f, 0.0f, 0);
            c.validate();
            for (Item* it : members) {
                // Looked up again in each round, as the emitters are made anew and the items may
                // hold other numbers.
                const ActiveEmitter* e = particle_emitter_list.get(it->emitters[0]);
                ASSERT_NE(e, nullptr);
                EXPECT_FLOAT_EQ(e->system.current_position.x, it->position.x);
                EXPECT_FLOAT_EQ(e->system.current_position.y, it->position.y);
            }
            // Were the emitters of the first place left behind, the second round would count 4.
            EXPECT_EQ(particle_emitter_list.emitter_count(), 2) << "one an item";
        }
        // The two items stand apart, so one emitter position could not have satisfied both in the
        // checks above.
        EXPECT_NE(members[0]->position.x, members[1]->position.x);
        for (Item* it : members) {
            it->release_effects();
            unpick(*it);
            it->model_loaded = 0;
        }
    }
    ws->load_state = load_state;
    particle_emitter_list.free();
    pemi_res.free();
}

TEST_F(CObjectItemSetTest, MoneyRuleForNewSets)
{
    CObjectItemSet c;
    c.set_by_code(&world, "PAIR");
    c.set_floor(floor->number);
    c.move_to(5 * 32.0f, 5 * 32.0f + 16.0f, 0.0f, 0);
    c.validate();
    const struct
    {
        float cash;
        bool no_cash;
    } cases[] = {{0.0f, false}, {-0.01f, true}};
    // The help key is checked in both rows, but the return value only in the refused one. The help
    // text is cleared each time so that no row sees an older message.
    for (const auto& k : cases) {
        game.set_help_text(nullptr);
        group->cash = k.cash;
        const int32_t r = c.can_place();
        EXPECT_EQ(help_key() == "NoCash", k.no_cash) << k.cash;
        if (k.no_cash)
            EXPECT_EQ(r, 0);
    }
}

TEST_F(CObjectItemSetTest, UnknownCodeMakesNoGhostAndPlacesNothing)
{
    CObjectItemSet c;
    c.set_by_code(&world, "NOSUCHSET");
    c.set_floor(floor->number);
    EXPECT_EQ(c.ghost_set(), nullptr);
    EXPECT_EQ(c.can_place(), 0);
    // place() must refuse by itself when there is no ghost set, even when it is handed a nonzero
    // value and can_place() is passed over.
    EXPECT_EQ(c.place(1), 0);
    EXPECT_EQ(item_set_array.count(), 0);
}

} // namespace
