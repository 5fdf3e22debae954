// The floor build controller's mode changes on a 10 x 10 floor seen from
// above, and the room cursor's door arrows, item footprints and turn: the
// right-click exits of every mode, the modes that never take the input,
// moving and resizing a room from mode 8, and what the room cursor shows of
// its layout.
#include "BuildFixture.h"

#include "build/CObjectItemSet.h"
#include "build/CObjectResizeRoom.h"
#include "build/CObjectRoom.h"
#include "en3d/Plane.h"
#include "flow/Game.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomSector.h"
#include "tables/FirmDefTables.h"
#include "win32/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace {

using build_test::BuildFixture;
using floor_test::quarter;

constexpr float pi = 3.1415927f;

class ModesTest : public BuildFixture
{
public:
    RoomSector geometry;

    // The room's surfaces as a square the picks see, over its cells.
    void pickable(const Room& r)
    {
        geometry.room = r.number;
        float x = 0.0f, y = 0.0f;
        floor->grid_point_to_world(r.x + r.width / 2.0f, r.y + r.height / 2.0f, x, y);
        square_actor(geometry, x, y, 0.0f, 16.0f * static_cast<float>(std::min(r.width, r.height)));
    }
    int32_t click_at_cell(int32_t x, int32_t y)
    {
        mouse_at_cell(x, y);
        quick_click();
        const int32_t r = frame();
        no_click();
        return r;
    }
    // A frame with the key typed, the mouse over the floor; what it returned.
    int32_t variant_key(uint16_t ch)
    {
        mouse_at_cell(4, 4);
        no_click();
        input.ev_char = ch;
        const int32_t r = frame();
        input.ev_char = 0;
        return r;
    }
    // The room cursor over the layout at (x, y) of the floor, unturned, checked.
    void room_cursor_at(CObjectRoom& c, const Layout& l, float x, float y)
    {
        c.set_layout(l.number, 0);
        c.height = floor->position.z;
        c.set_floor(floor->number);
        c.set_angles(0.0f, 0.0f, 0.0f);
        c.move_to(x, y, floor->position.z, 0);
        c.validate();
    }
};

// A right click leaves every mode for mode 0, but mode 7 for mode 8.
TEST_F(ModesTest, RightClickLeavesEveryMode)
{
    FloorEdit& e = edit();
    for (int32_t m = 1; m < FloorEdit::mode_count; ++m) {
        e.set_mode(0);
        e.set_mode(m);
        ASSERT_EQ(e.mode, m);
        right_click();
        EXPECT_EQ(frame(), 1) << m;
        EXPECT_EQ(e.mode, m == FloorEdit::mode_move_room ? FloorEdit::mode_resize_room : 0) << m;
        no_click();
    }
}

// Modes 2, 6, 12 and 13 never take the frame's input, clicked or not.
TEST_F(ModesTest, SomeModesNeverTakeTheInput)
{
    FloorEdit& e = edit();
    for (const int32_t m : {FloorEdit::mode_delete_item, FloorEdit::mode_delete_room,
                            FloorEdit::mode_add_pool_tiles, FloorEdit::mode_delete_pool_tiles}) {
        e.set_mode(m);
        mouse_at_cell(4, 4);
        no_click();
        EXPECT_EQ(frame(), 0) << m;
        quick_click();
        EXPECT_EQ(frame(), 0) << m;
        EXPECT_EQ(e.mode, m);
        no_click();
    }
}

// Mode 8: a first quick click selects a room, a second one on the same
// room carries it in mode 7 unless a guest is inside; the put-down frame
// goes back to mode 0.
TEST_F(ModesTest, ResizeModeSecondClickMovesARoomWithoutGuests)
{
    resize_floor(16, 16);
    Layout& l = layout(guest, 3, 3);
    Room& r = room(l, 2, 2);
    pickable(r);
    FloorEdit& e = edit();
    e.highlight_floor(floor->number);
    e.set_mode(FloorEdit::mode_resize_room);
    click_at_cell(3, 3);
    EXPECT_EQ(e.selected_room, r.number);
    EXPECT_EQ(e.mode, FloorEdit::mode_resize_room);
    // Booked by a guest: the room stays and the selection goes.
    r.occupied = 1;
    click_at_cell(3, 3);
    EXPECT_EQ(e.mode, FloorEdit::mode_resize_room) << "a room in use is not carried";
    EXPECT_EQ(e.selected_room, 0);
    r.occupied = 0;
    click_at_cell(3, 3);
    EXPECT_EQ(e.selected_room, r.number);
    EXPECT_EQ(click_at_cell(3, 3), 1);
    ASSERT_EQ(e.mode, FloorEdit::mode_move_room);
    auto* c = dynamic_cast<CObjectRoom*>(e.cursor);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->moved_room, r.number);
    EXPECT_EQ(r.lifted, 1);
    // Put down further on.
    mouse_at_cell(10, 10);
    no_click();
    frame();
    EXPECT_EQ(click_at_cell(10, 10), 1);
    EXPECT_EQ(e.mode, FloorEdit::mode_select);
    EXPECT_EQ(r.lifted, 0);
    EXPECT_GT(r.x, 2);
}

// Mode 6: a double click removes a room not in use and clears the room and
// layout selected, the mode staying; a room in use stays; a single click
// selects the room.
TEST_F(ModesTest, DeleteRoomModeRemovesARoomNotInUse)
{
    resize_floor(16, 16);
    Layout& l = layout(guest, 3, 3);
    Room& busy = room(l, 9, 9);
    Room& r = room(l, 2, 2);
    const int32_t gone = r.number;
    pickable(r);
    RoomSector busy_geometry;
    busy_geometry.room = busy.number;
    float bx = 0.0f, by = 0.0f;
    floor->grid_point_to_world(10.5f, 10.5f, bx, by);
    square_actor(busy_geometry, bx, by, 0.0f, 48.0f);
    FloorEdit& e = edit();
    e.highlight_floor(floor->number);
    e.set_mode(FloorEdit::mode_delete_room);
    EXPECT_EQ(click_at_cell(3, 3), 0);
    EXPECT_EQ(e.selected_room, gone) << "a single click selects";
    EXPECT_EQ(floor->room_count(), 2);

    busy.occupied = 1;
    mouse_at_cell(10, 10);
    double_click();
    EXPECT_EQ(frame(), 0);
    no_click();
    EXPECT_NE(room_list.get(busy.number), nullptr) << "a guest is inside";

    e.select_layout(l.number);
    e.select_room(gone);
    mouse_at_cell(3, 3);
    double_click();
    EXPECT_EQ(frame(), 0);
    no_click();
    EXPECT_EQ(room_list.get(gone), nullptr);
    EXPECT_EQ(floor->room_count(), 1);
    EXPECT_EQ(e.selected_room, 0);
    EXPECT_EQ(e.selected_layout, 0);
    EXPECT_EQ(e.mode, FloorEdit::mode_delete_room);
    busy.occupied = 0;
}

// The hand-overs between the room adjusting modes: a room area selected
// in mode 8 goes to mode 10 with its cursor aimed at the area, a room
// selected in mode 10 back to mode 8 aimed at the room; with neither
// selected both stay.
TEST_F(ModesTest, AdjustModesHandOverByWhatIsSelected)
{
    resize_floor(16, 16);
    Layout& l = layout(guest, 6, 6);
    LayoutArea& la = area_in(l, bath, 1, 1, 2, 2);
    Room& r = room(l, 2, 2);
    const RoomArea* ra = r.find_area(la.number);
    ASSERT_NE(ra, nullptr);
    FloorEdit& e = edit();
    e.highlight_floor(floor->number);
    const struct
    {
        int32_t from;
        bool room, area;
        int32_t to;
    } cases[] = {
        {FloorEdit::mode_resize_room, false, true, FloorEdit::mode_resize_room_area},
        {FloorEdit::mode_resize_room_area, true, false, FloorEdit::mode_resize_room},
        {FloorEdit::mode_resize_room, false, false, FloorEdit::mode_resize_room},
        {FloorEdit::mode_resize_room_area, false, false, FloorEdit::mode_resize_room_area},
    };
    for (const auto& k : cases) {
        e.set_mode(0);
        e.clear_selection();
        e.set_mode(k.from);
        if (k.room)
            e.select_room(r.number);
        if (k.area)
            e.select_room_area(ra->number);
        mouse_at_cell(12, 12);
        no_click();
        EXPECT_EQ(frame(), k.to != k.from ? 1 : 0) << k.from;
        EXPECT_EQ(e.mode, k.to) << k.from;
        if (k.to == FloorEdit::mode_resize_room_area && k.to != k.from) {
            auto* c = dynamic_cast<CObjectResizeRoomArea*>(e.cursor);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->target_area, ra->number);
            EXPECT_EQ(c->floor, floor->number);
        }
        if (k.to == FloorEdit::mode_resize_room && k.to != k.from) {
            auto* c = dynamic_cast<CObjectResizeRoom*>(e.cursor);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->target_room, r.number);
        }
    }
    e.set_mode(0);
}

// '[' and ']' in modes 1 and 3 put up a cursor of the variant before or
// after the ghost's, the mode staying; in a guest-room layout an extra
// guest-room variant the player does not hold is passed over; a type with
// no other variant changes nothing.
TEST_F(ModesTest, VariantKeysPutUpTheNeighbouringVariant)
{
    const int32_t a = standing_def(5);
    const int32_t b = def(5);
    const int32_t extra = def(5);
    const int32_t lone = standing_def(6);
    const std::pair<int32_t, const char*> names[] = {
        {a, "VARA"}, {b, "VARB"}, {extra, "VARC"}, {lone, "VARD"}};
    for (const auto& [d, name] : names)
        std::snprintf(tables.defs[static_cast<size_t>(d - 1)].head.name,
                      sizeof tables.defs[0].head.name, "%s", name);
    tables.defs[static_cast<size_t>(extra - 1)].extra_guest_room = 1;
    item_res.build_indexes(item_res.count);
    item_res.sort_name_index();
    Layout& guest_layout = layout(guest, 4, 4);
    FloorEdit& e = edit();
    auto ghost_def = [&]() {
        auto* c = dynamic_cast<CObjectItem*>(e.cursor);
        const Item* g = c ? c->ghost_item() : nullptr;
        return g ? g->def_number : 0;
    };
    const struct
    {
        int32_t from;
        bool in_guest_layout;
        uint16_t ch;
        int32_t to; // 0: no change
    } cases[] = {
        {a, false, ']', b}, {b, false, ']', extra}, {extra, false, ']', a}, {a, false, '[', extra},
        {b, true, ']', a},  {a, true, '[', b},      {lone, false, ']', 0},  {a, false, 'x', 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.from << " " << static_cast<char>(k.ch) << " " << k.in_guest_layout);
        e.set_mode(0);
        e.clear_selection();
        if (k.in_guest_layout)
            e.select_layout(guest_layout.number);
        e.set_mode(FloorEdit::mode_place_item);
        auto* c = dynamic_cast<CObjectItem*>(e.cursor);
        ASSERT_NE(c, nullptr);
        c->set_by_code(&world, code_of(k.from));
        c->height = floor->position.z;
        c->set_floor(floor->number);
        const CObject* before = e.cursor;
        EXPECT_EQ(variant_key(k.ch), k.to ? 1 : 0);
        EXPECT_EQ(e.mode, FloorEdit::mode_place_item);
        EXPECT_EQ(ghost_def(), k.to ? k.to : k.from);
        if (!k.to)
            EXPECT_EQ(e.cursor, before) << "the same cursor";
        if (k.to) {
            EXPECT_EQ(e.cursor->floor, floor->number);
            EXPECT_EQ(e.cursor->layout, e.selected_layout);
        }
    }

    // Mode 3: two sets of one kind and one alone.
    lend_pair_sets(a, {{"SETA", 1}, {"SETB", 1}, {"SETC", 2}});
    item_set_res.build_indexes(item_set_res.count);
    item_set_res.sort_name_index();
    const struct
    {
        const char* from;
        uint16_t ch;
        int32_t to; // 0: no change
    } set_cases[] = {{"SETA", ']', 2}, {"SETB", '[', 1}, {"SETB", ']', 1}, {"SETC", ']', 0}};
    for (const auto& k : set_cases) {
        SCOPED_TRACE(testing::Message() << k.from << " " << static_cast<char>(k.ch));
        e.set_mode(0);
        e.set_mode(FloorEdit::mode_place_item_set);
        auto* c = dynamic_cast<CObjectItemSet*>(e.cursor);
        ASSERT_NE(c, nullptr);
        c->set_by_code(&world, k.from);
        c->height = floor->position.z;
        c->set_floor(floor->number);
        const int32_t from = c->ghost_set() ? c->ghost_set()->def_number : 0;
        ASSERT_NE(from, 0);
        EXPECT_EQ(variant_key(k.ch), k.to ? 1 : 0);
        EXPECT_EQ(e.mode, FloorEdit::mode_place_item_set);
        auto* now = dynamic_cast<CObjectItemSet*>(e.cursor);
        ASSERT_NE(now, nullptr);
        ASSERT_NE(now->ghost_set(), nullptr);
        EXPECT_EQ(now->ghost_set()->def_number, k.to ? k.to : from);
        EXPECT_EQ(now->floor, floor->number);
    }
    e.set_mode(0);
    item_set_res.free_indexes();
    item_res.free_indexes();
}

// The floors go only with a new, loaded or closed game, and each of those
// sets the build tools back to mode 0 before the next frame: no item or
// set cursor, whose variant keys build on its floor, outlives the floor it
// was put up on.
TEST_F(ModesTest, ResettingTheBuildToolsLeavesNoPlacingCursor)
{
    FloorEdit& e = edit();
    for (const int32_t mode : {FloorEdit::mode_place_item, FloorEdit::mode_place_item_set}) {
        SCOPED_TRACE(mode);
        e.set_mode(mode);
        ASSERT_NE(e.cursor, nullptr);
        e.cursor->set_floor(floor->number);
        reset_build_tools();
        EXPECT_EQ(e.mode, FloorEdit::mode_select);
        EXPECT_EQ(dynamic_cast<CObjectItem*>(e.cursor), nullptr);
        EXPECT_EQ(dynamic_cast<CObjectItemSet*>(e.cursor), nullptr);
    }
}

// The variants the keys step through are those whose style the floor's
// hotel takes: a modern hotel passes classic ones by, a classic hotel
// modern ones, a hotel of neither style both; style-free variants always
// count. Items in mode 1 and sets in mode 3 alike.
TEST_F(ModesTest, VariantKeysKeepToTheHotelsStyles)
{
    FirmTypeRes firm_types;
    firm_types.reserve_cleared(3);
    firm_types.count = 3;
    const uint32_t type_flags[] = {0x2u, 0x4u, 0x1u}; // modern, classic, neither
    for (int32_t n = 1; n <= 3; ++n) {
        firm_types.row(n)->head.number = static_cast<uint16_t>(n);
        firm_types.row(n)->style_flags = type_flags[n - 1];
    }
    firm_res.firm_type = &firm_types;
    struct Lent
    {
        FirmTypeRes& t;
        ~Lent()
        {
            firm_res.firm_type = nullptr;
            t.loaded = 1;
            t.unload();
        }
    } lent_types{firm_types};
    constexpr int32_t modern = 1, classic = 2, neither = 3;

    const int32_t plain = standing_def(5);
    const int32_t mod = def(5);
    const int32_t cla = def(5);
    const struct
    {
        int32_t d;
        const char* name;
        uint8_t style;
    } variants[] = {{plain, "STYA", ItemDef::style_none},
                    {mod, "STYB", ItemDef::style_modern},
                    {cla, "STYC", ItemDef::style_classic}};
    set_rows.assign(3, ItemSetRow{});
    for (size_t i = 0; i < 3; ++i) {
        ItemDef& d = tables.defs[static_cast<size_t>(variants[i].d - 1)];
        std::snprintf(d.head.name, sizeof d.head.name, "%s", variants[i].name);
        d.style = variants[i].style;
        ItemSetRow& r = set_rows[i];
        r.head.number = static_cast<uint16_t>(i + 1);
        std::snprintf(r.head.name, sizeof r.head.name, "SET%s", variants[i].name);
        r.type_id = 1;
        r.style = variants[i].style;
        r.width = 2, r.height = 1;
        r.member_count = 2;
        r.members[0].def = plain;
        r.members[1].def = plain, r.members[1].x = 1;
    }
    item_res.build_indexes(item_res.count);
    item_res.sort_name_index();
    item_set_res.records = reinterpret_cast<uint8_t*>(set_rows.data());
    item_set_res.count = 3;
    item_set_res.build_indexes(item_set_res.count);
    item_set_res.sort_name_index();

    // Variants by their place in the table: 1 style-free, 2 modern, 3 classic.
    const struct
    {
        int32_t firm_type;
        int32_t from;
        uint16_t ch;
        int32_t to; // 0: no change
    } cases[] = {
        {modern, 1, ']', 2},  {modern, 2, ']', 1},  {modern, 1, '[', 2},  {classic, 1, ']', 3},
        {classic, 3, ']', 1}, {classic, 1, '[', 3}, {neither, 1, ']', 0}, {neither, 1, '[', 0},
    };
    FloorEdit& e = edit();
    for (const auto& k : cases) {
        firm_defs[0].firm_type = static_cast<uint32_t>(k.firm_type);
        const char* from_name = variants[k.from - 1].name;
        SCOPED_TRACE(testing::Message() << "firm type " << k.firm_type << " " << from_name << " "
                                        << static_cast<char>(k.ch));
        for (const bool set : {false, true}) {
            e.set_mode(0);
            e.set_mode(set ? FloorEdit::mode_place_item_set : FloorEdit::mode_place_item);
            ASSERT_NE(e.cursor, nullptr);
            const std::string code = set ? std::string("SET") + from_name : from_name;
            e.cursor->set_by_code(&world, code.c_str());
            e.cursor->height = floor->position.z;
            e.cursor->set_floor(floor->number);
            EXPECT_EQ(variant_key(k.ch), k.to ? 1 : 0) << set;
            auto* c = dynamic_cast<CObjectItem*>(e.cursor);
            auto* sc = dynamic_cast<CObjectItemSet*>(e.cursor);
            const int32_t want = k.to ? k.to : k.from;
            if (set) {
                ASSERT_TRUE(sc && sc->ghost_set());
                EXPECT_EQ(sc->ghost_set()->def_number, want);
            } else {
                ASSERT_TRUE(c && c->ghost_item() && !sc);
                EXPECT_EQ(c->ghost_item()->def_number, variants[want - 1].d);
            }
        }
    }
    e.set_mode(0);
    item_set_res.free_indexes();
    item_res.free_indexes();
}

// The room cursor over a layout with a standing item, an item of letter O,
// two doors of the room and one of an area: a footprint for every item but
// the O item, an arrow for each of the room's doors, made in the first
// frame and moved with the cursor afterwards.
TEST_F(ModesTest, RoomCursorShowsItsItemsAndArrowsAtItsOwnDoors)
{
    resize_floor(20, 20);
    const int32_t standing = standing_def(5);
    const int32_t vase = standing_def(8, 16.0f, 16.0f, 0, 'O');
    const int32_t door = standing_def(67, 32.0f, 32.0f, 0, 'D');
    const int32_t arrow = standing_def(9);
    std::snprintf(tables.defs[static_cast<size_t>(arrow - 1)].head.name,
                  sizeof tables.defs[0].head.name, "RoomArrow");
    Layout& l = layout(guest, 6, 5);
    LayoutArea& bath_area = area_in(l, bath, 3, 2, 4, 3);
    add_to(l, standing, 1, 2, 1, 2);
    add_to(l, vase, 1, 2, 1, 2);
    add_to(l, door, 2, 0, 2, 0, 1);
    add_to(l, door, 0, 3, 0, 3, 0);
    add_to(l, door, 3, 2, 3, 2, 0, bath_area.number);
    CObjectRoom c;
    room_cursor_at(c, l, 8 * 32.0f, 8 * 32.0f);
    ASSERT_EQ(c.arrow_count(), 2) << "the area's door has none";
    const Plane* p = c.footprint_plane();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->vertex_count, 4 * (1 + 4)) << "the room and four items; the O item none";
    const Item* first = c.arrows[0].get();
    const D3DVECTOR at = first->position;
    c.move_to(12 * 32.0f, 8 * 32.0f, floor->position.z, 0);
    c.validate();
    ASSERT_EQ(c.arrow_count(), 2);
    EXPECT_EQ(c.arrows[0].get(), first) << "moved, not made again";
    EXPECT_NEAR(first->position.x - at.x, 4 * 32.0f, 0.5f);
    c.deinit();
}

// A drag turns the room so that its first door faces back against the
// drag: the door then points opposite to where the drag alone would turn
// a room without doors.
TEST_F(ModesTest, ADragFacesTheFirstDoorAgainstIt)
{
    resize_floor(20, 20);
    const int32_t door = standing_def(67, 32.0f, 32.0f, 0, 'D');
    Layout& plain = layout(guest, 4, 4);
    Layout& with_door = layout(guest, 4, 4);
    add_to(with_door, door, 1, 0, 1, 0, 1);
    const float door_angle = with_door.get_item(1)->angle1;
    auto dragged = [&](Layout& l, float to_x, float to_y) {
        CObjectRoom c;
        room_cursor_at(c, l, 10 * 32.0f, 10 * 32.0f);
        mouse_at(10 * 32.0f, 10 * 32.0f);
        input.held[0] = true;
        input.buttons[0].click_count = 1;
        input.buttons[0].press_time = plat::get_tick_count() - 400;
        int32_t sx = 0, sy = 0;
        EXPECT_TRUE(world_view.camera3d->world_to_screen({to_x, to_y, 0.0f}, sx, sy));
        input.x = sx, input.y = sy;
        EXPECT_EQ(c.turn(), 1);
        input.held[0] = false;
        const float h = c.get_direction();
        c.deinit();
        return h;
    };
    const float targets[][2] = {{16 * 32.0f, 10 * 32.0f},
                                {10 * 32.0f, 16 * 32.0f},
                                {4 * 32.0f, 10 * 32.0f},
                                {10 * 32.0f, 4 * 32.0f}};
    for (const auto& t : targets) {
        const float drag = dragged(plain, t[0], t[1]);
        const float turned = dragged(with_door, t[0], t[1]);
        // The door's heading in the room: the room's plus the door's own.
        float d = std::fmod(turned + door_angle - (drag + pi), 2.0f * pi);
        if (d < 0.0f)
            d += 2.0f * pi;
        EXPECT_TRUE(d < 0.02f || d > 2.0f * pi - 0.02f)
            << t[0] << "," << t[1] << ": drag " << drag << " turned " << turned;
    }
}

} // namespace
