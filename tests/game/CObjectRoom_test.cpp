// The room cursors on the build bench: drawing a new room, placing rooms
// of a layout, moving one and giving it back, and resizing by a corner.
#include "BuildFixture.h"
#include "OpinionTypes.h"

#include "build/CObjectNewLayout.h"
#include "build/CObjectResizeRoom.h"
#include "build/CObjectRoom.h"
#include "build/CObjectRoomArea.h"
#include "firms/FirmTables.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "ilib/FormatText.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using build_test::BuildFixture;

class RoomCursorTest : public BuildFixture
{
public:
    // One frame with the left button down (held) or up over the cell.
    int32_t drag_frame(int32_t cx, int32_t cy, bool down)
    {
        mouse_at_cell(cx, cy);
        input.held[0] = down;
        root_bits(down ? DialogObject::bits_held : 0);
        const int32_t r = frame();
        input.held[0] = false;
        return r;
    }
    CObjectNewLayout& drawing(int32_t room_type)
    {
        FloorEdit& e = edit();
        e.set_mode(FloorEdit::mode_new_layout);
        auto* c = dynamic_cast<CObjectNewLayout*>(e.cursor);
        EXPECT_NE(c, nullptr);
        c->set_ghost(nullptr);
        c->height = floor->position.z;
        c->set_floor(floor->number);
        c->room_type = room_type;
        return *c;
    }
    Room* only_room() const { return floor->room_count() == 1 ? floor->get_room(1) : nullptr; }
};

// A drag either way makes the same room; the frame after the release
// places it and the editor goes back to mode 0 with the room selected.
TEST_F(RoomCursorTest, DrawingARoomEitherWay)
{
    const struct
    {
        int32_t ax, ay, bx, by;
    } cases[] = {{2, 2, 6, 5}, {6, 5, 2, 2}, {6, 2, 2, 5}};
    for (const auto& k : cases) {
        drawing(guest);
        EXPECT_EQ(drag_frame(k.ax, k.ay, true), 0);
        EXPECT_EQ(drag_frame(k.bx, k.by, true), 0);
        EXPECT_EQ(drag_frame(k.bx, k.by, false), 1) << k.ax;
        const Room* r = only_room();
        ASSERT_NE(r, nullptr) << k.ax;
        EXPECT_EQ(r->x, 2);
        EXPECT_EQ(r->y, 2);
        EXPECT_EQ(r->width, 5);
        EXPECT_EQ(r->height, 4);
        EXPECT_EQ(edit().mode, 0);
        EXPECT_EQ(edit().selected_room, r->number);
        floor->remove_all_rooms();
    }
}

// A click without a drag tests one cell: too small for a guest room, and
// the rectangle is dropped; negative cash refuses with its own text.
TEST_F(RoomCursorTest, DrawingRefusalsDropTheRectangle)
{
    CObjectNewLayout& c = drawing(guest);
    drag_frame(3, 3, true);
    EXPECT_EQ(c.rect[0], 3);
    EXPECT_EQ(drag_frame(3, 3, false), 0);
    EXPECT_EQ(c.rect[0], -1);
    EXPECT_EQ(floor->room_count(), 0);
    EXPECT_EQ(edit().mode, FloorEdit::mode_new_layout);
    const int32_t layouts = layout_list.count();

    group->cash = -5.0f;
    drag_frame(1, 1, true);
    drag_frame(5, 5, true);
    game.set_help_text(nullptr);
    drag_frame(5, 5, false);
    EXPECT_EQ(floor->room_count(), 0);
    EXPECT_EQ(help_key(), "RoomNoCash");
    EXPECT_LE(layout_list.count(), layouts) << "the checks leave no layout behind";
}

// The press that chose the room kind is still down when the cursor is set
// up (a quick click's release waits for the next frame): it anchors nothing,
// its release places nothing, and the next press in the view draws.
TEST_F(RoomCursorTest, ThePressThatStartedTheCursorDrawsNothing)
{
    for (const bool area : {false, true}) {
        input.held[0] = true;
        CObjectRectDraw* c = nullptr;
        if (area) {
            FloorEdit& e = edit();
            e.set_mode(FloorEdit::mode_new_layout_area);
            c = dynamic_cast<CObjectRectDraw*>(e.cursor);
            ASSERT_NE(c, nullptr);
            c->set_ghost(nullptr);
            c->height = floor->position.z;
            c->set_floor(floor->number);
        } else {
            c = &drawing(guest);
        }
        EXPECT_EQ(drag_frame(3, 3, true), 0) << area;
        EXPECT_EQ(c->rect[0], -1) << "the old press anchors nothing, " << area;
        EXPECT_EQ(drag_frame(3, 3, false), 0) << area;
        EXPECT_EQ(floor->room_count(), 0) << area;
        drag_frame(2, 2, true);
        EXPECT_EQ(c->rect[0], 2) << "a new press anchors, " << area;
        EXPECT_EQ(c->rect[1], 2) << area;
        edit().set_mode(FloorEdit::mode_select);
    }
}

// A rectangle drawn up to the inside of a wall takes the wall: the room
// stands over the wall column and row beside it, drawn either way.
TEST_F(RoomCursorTest, DrawnRoomsTakeTheWallsBesideThem)
{
    for (int32_t y = 0; y < floor->height; ++y)
        cell(1, y).set_kind(FloorGridCell::kind_wall);
    for (int32_t x = 0; x < floor->width; ++x)
        cell(x, 7).set_kind(FloorGridCell::kind_wall);
    floor->build_cell_table();
    const struct
    {
        int32_t ax, ay, bx, by;
    } cases[] = {{2, 2, 6, 6}, {6, 6, 2, 2}};
    for (const auto& k : cases) {
        CObjectNewLayout& c = drawing(guest);
        drag_frame(k.ax, k.ay, true);
        drag_frame(k.bx, k.by, true);
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_TRUE(c.widened(x1, y1, x2, y2));
        EXPECT_EQ((std::array<int32_t, 4>{x1, y1, x2, y2}), (std::array<int32_t, 4>{1, 2, 6, 7}))
            << "column 1 and row 7 are wall, row 1 and column 7 are not";
        EXPECT_EQ(drag_frame(k.bx, k.by, false), 1) << k.ax;
        const Room* r = only_room();
        ASSERT_NE(r, nullptr) << k.ax;
        EXPECT_EQ((std::array<int32_t, 4>{r->x, r->y, r->width, r->height}),
                  (std::array<int32_t, 4>{1, 2, 6, 6}));
        floor->remove_all_rooms();
    }
}

// The area cursor in a room of its layout: the check names the room that
// takes the area, the release makes it over the widened rectangle and
// leaves mode 9 with the new area and its room area selected; without a
// layout it refuses.
TEST_F(RoomCursorTest, RoomAreaCursorDrawsAnAreaInTheRoomOfItsLayout)
{
    resize_floor(12, 12);
    Layout& l = layout(guest, 8, 8);
    Room& r = room(l, 1, 1);
    FloorEdit& e = edit();
    auto start = [&](int32_t layout_number) -> CObjectRoomArea& {
        e.set_mode(0);
        e.select_room(r.number);
        e.select_layout(l.number);
        e.set_mode(FloorEdit::mode_new_layout_area);
        auto* c = dynamic_cast<CObjectRoomArea*>(e.cursor);
        EXPECT_NE(c, nullptr);
        c->set_ghost(nullptr);
        c->height = floor->position.z;
        c->set_floor(floor->number);
        c->layout = layout_number;
        c->area_kind = bath;
        return *c;
    };
    const struct
    {
        int32_t ax, ay, bx, by;
        std::array<int32_t, 4> made;
    } cases[] = {
        {3, 3, 4, 4, {3, 3, 4, 4}}, // clear of the walls
        {3, 6, 2, 7, {1, 6, 3, 8}}, // over the room's left and far walls
    };
    for (const auto& k : cases) {
        CObjectRoomArea& c = start(l.number);
        drag_frame(k.ax, k.ay, true);
        drag_frame(k.bx, k.by, true);
        EXPECT_EQ(c.can_place(), r.number) << k.ax;
        EXPECT_EQ(drag_frame(k.bx, k.by, false), 1) << k.ax;
        EXPECT_EQ(e.mode, 0);
        const LayoutArea* made = layout_area_list.get(e.selected_layout_area);
        ASSERT_NE(made, nullptr) << k.ax;
        EXPECT_EQ(made->layout, l.number);
        const RoomArea* a = room_area_list.get(e.selected_room_area);
        ASSERT_NE(a, nullptr) << "the room's copy of the new area is selected";
        EXPECT_EQ(a->room, r.number);
        EXPECT_EQ(a->layout_area, made->number);
        EXPECT_EQ((std::array<int32_t, 4>{a->x1, a->y1, a->x2, a->y2}), k.made) << k.ax;
    }
    const int32_t areas = r.area_count();
    CObjectRoomArea& c = start(0);
    drag_frame(5, 5, true);
    EXPECT_EQ(c.can_place(), 0);
    EXPECT_EQ(drag_frame(5, 5, false), 0);
    EXPECT_EQ(e.mode, FloorEdit::mode_new_layout_area);
    EXPECT_EQ(r.area_count(), areas);
}

// The drawing cursor checks its rectangle without touching the layout
// list: while the mouse drags, no layout is numbered or removed, and an
// opinion about the number the next layout would take stands.
TEST_F(RoomCursorTest, DrawingChecksLeaveTheLayoutListAlone)
{
    std::vector<OpinionRecord> types = opinion_test::complaint_types();
    opinion_res.records = reinterpret_cast<uint8_t*>(types.data());
    opinion_res.count = Opinion::type_count;
    OpinionList::clear();
    layout(guest, 3, 3); // the list is not empty
    const int32_t layouts = layout_list.count();
    auto o = std::make_unique<Opinion>();
    o->set(14, firm->number, layouts + 1, 0, 2, 1);
    const int32_t standing = OpinionList::merge(std::move(o));
    ASSERT_NE(standing, 0);

    CObjectNewLayout& c = drawing(guest);
    drag_frame(2, 2, true);
    int32_t allowed = 0;
    for (int32_t x = 3; x <= 7; ++x) {
        drag_frame(x, 6, true);
        allowed += c.can_place() ? 1 : 0;
        EXPECT_EQ(layout_list.count(), layouts) << x;
    }
    EXPECT_GT(allowed, 0) << "the checks did pass";
    EXPECT_FALSE(OpinionList::get(standing)->resolved()) << "no layout was removed";
    EXPECT_EQ(drag_frame(7, 6, false), 1);
    EXPECT_EQ(layout_list.count(), layouts + 1) << "the placed room's layout alone";
    OpinionList::clear();
    opinion_res.records = nullptr;
    opinion_res.count = 0;
}

// The drawn sizes: half a unit a cell, along the floor's own axes.
TEST_F(RoomCursorTest, NewLayoutTextShowsTheDrawnSizes)
{
    dialog_res_sets.texts.collection.add("HELPMESSAGE", "NewLayout", "NewLayout|%1s|%2f|%3f", 22);
    std::snprintf(kind(guest).name, sizeof kind(guest).name, "Guest room");
    const std::string zero = format_text("%1f", 0.0f);
    drawing(guest);
    game.set_help_text(nullptr);
    no_click();
    frame();
    EXPECT_EQ(std::string(game.help_text),
              "NewLayout|" + std::string(kind(guest).name) + "|" + zero + "|" + zero);

    floor->direction = floor_test::quarter;
    floor->build_cell_table();
    game.set_help_text(nullptr);
    drag_frame(0, 0, true);
    game.set_help_text(nullptr);
    drag_frame(9, 5, true);
    const std::string three = format_text("%1f", 3.0f), five = format_text("%1f", 5.0f);
    EXPECT_EQ(std::string(game.help_text),
              "NewLayout|" + std::string(kind(guest).name) + "|" + three + "|" + five);
}

// Rooms of a guest-room layout go one after another; another room type
// ends the mode.
TEST_F(RoomCursorTest, PlacingRoomsOfALayout)
{
    const struct
    {
        int32_t kind;
        int32_t mode_after;
    } cases[] = {{guest, FloorEdit::mode_add_room}, {bar, FloorEdit::mode_select}};
    for (const auto& k : cases) {
        Layout& l = layout(k.kind, 3, 3);
        FloorEdit& e = edit();
        e.set_mode(FloorEdit::mode_add_room);
        auto* c = dynamic_cast<CObjectRoom*>(e.cursor);
        ASSERT_NE(c, nullptr);
        c->set_layout(l.number, 0);
        c->height = floor->position.z;
        c->set_floor(floor->number);
        c->set_angles(0.0f, 0.0f, 0.0f);
        mouse_at_cell(4, 4);
        no_click();
        frame();
        quick_click();
        EXPECT_EQ(frame(), k.mode_after == FloorEdit::mode_select ? 1 : 0) << k.kind;
        EXPECT_EQ(l.room_count(), 1) << k.kind;
        EXPECT_EQ(e.mode, k.mode_after) << k.kind;
        no_click();
        e.set_mode(0);
        floor->remove_all_rooms();
    }
}

// A move cancelled gives the room back to its floor; a move put down does
// not give it back again.
TEST_F(RoomCursorTest, CancelledMoveGivesTheRoomBack)
{
    Layout& l = layout(guest, 3, 3);
    Room& r = room(l, 2, 2);
    {
        CObjectRoom c;
        c.set_layout(l.number, 0);
        c.set_floor(floor->number);
        c.moved_room = r.number;
        floor->pick_up_room(r);
        EXPECT_EQ(r.lifted, 1);
    }
    EXPECT_EQ(r.lifted, 0) << "deleting the cursor sets the room down";

    // In mode 7 a right click goes back to mode 8 with the room down.
    FloorEdit& e = edit();
    e.set_mode(FloorEdit::mode_move_room);
    auto* c = dynamic_cast<CObjectRoom*>(e.cursor);
    ASSERT_NE(c, nullptr);
    c->set_layout(l.number, 0);
    c->set_floor(floor->number);
    c->moved_room = r.number;
    floor->pick_up_room(r);
    right_click();
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(e.mode, FloorEdit::mode_resize_room);
    EXPECT_EQ(r.lifted, 0);
}

// A floor that counts its rebuilds: every set-down of a room on a shown
// floor rebuilds its cells once.
class CountingFloor : public Floor
{
public:
    int32_t rebuilds = 0;
    void rebuild_area(int32_t, int32_t, int32_t, int32_t) override { ++rebuilds; }
};

// A move cancelled in mode 7 sets the carried room down once, not again
// when the cursor goes; deleting a cursor that carries one sets it down
// once too.
TEST_F(RoomCursorTest, CancelledMoveSetsTheRoomDownOnce)
{
    Layout& l = layout(guest, 3, 3);
    Room& r = room(l, 2, 2);
    // The cursor's floor, where the set-downs are counted.
    auto* counting = new CountingFloor();
    add_test_floor(counting);
    counting->firm = firm->number;
    set_test_floor_grid(*counting, 10, 10);
    counting->build_cell_table();
    counting->shown = 1;
    FloorEdit& e = edit();
    e.set_mode(FloorEdit::mode_move_room);
    auto* c = dynamic_cast<CObjectRoom*>(e.cursor);
    ASSERT_NE(c, nullptr);
    c->set_layout(l.number, 0);
    c->set_floor(counting->number);
    c->moved_room = r.number;
    floor->pick_up_room(r);
    right_click();
    EXPECT_EQ(frame(), 1);
    no_click();
    EXPECT_EQ(e.mode, FloorEdit::mode_resize_room);
    EXPECT_EQ(r.lifted, 0);
    EXPECT_EQ(counting->rebuilds, 1);
    e.set_mode(0);
    EXPECT_EQ(counting->rebuilds, 1) << "the resize cursor carries nothing";

    counting->rebuilds = 0;
    {
        CObjectRoom d;
        d.set_layout(l.number, 0);
        d.set_floor(counting->number);
        d.moved_room = r.number;
        floor->pick_up_room(r);
        d.deinit();
    }
    EXPECT_EQ(r.lifted, 0);
    EXPECT_EQ(counting->rebuilds, 1) << "the deinit and the destructor set it down once";
}

// A 5 x 4 room at (10, 10): its corners grab, other cells do not, and a
// dragged edge stops short of the opposite one.
TEST_F(RoomCursorTest, ResizeGrabsCornersOnly)
{
    resize_floor(24, 24);
    Layout& l = layout(guest, 5, 4);
    Room& r = room(l, 10, 10);
    ASSERT_EQ(r.x, 10);
    CObjectResizeRoom c;
    c.set_floor(floor->number);
    c.height = floor->position.z;
    c.set_ghost(nullptr);
    c.target_room = r.number;
    auto held_at = [&](int32_t cx, int32_t cy) {
        mouse_at_cell(cx, cy);
        root_bits(DialogObject::bits_held);
        return c.follow_mouse();
    };
    auto current = [&] {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        c.current_rect(x1, y1, x2, y2);
        return std::array<int32_t, 4>{x1, y1, x2, y2};
    };
    EXPECT_EQ(held_at(12, 10), 1);
    EXPECT_EQ(c.rect[0] + c.rect[1] + c.rect[2] + c.rect[3], -4) << "an edge cell is no corner";

    held_at(14, 13);
    held_at(20, 12);
    EXPECT_EQ(current(), (std::array<int32_t, 4>{10, 10, 20, 12}));
    no_click();
    mouse_at_cell(20, 12);
    EXPECT_EQ(c.follow_mouse(), 1) << "the release resizes";
    EXPECT_EQ(c.rect[0] + c.rect[1] + c.rect[2] + c.rect[3], -4) << "the release ends the grab";
    EXPECT_EQ((std::array<int32_t, 4>{r.x, r.y, r.width, r.height}),
              (std::array<int32_t, 4>{10, 10, 11, 3}));

    CObjectResizeRoom d;
    Room& s = room(layout(guest, 5, 4), 2, 2);
    d.set_floor(floor->number);
    d.height = floor->position.z;
    d.set_ghost(nullptr);
    d.target_room = s.number;
    auto d_held_at = [&](int32_t cx, int32_t cy) {
        mouse_at_cell(cx, cy);
        root_bits(DialogObject::bits_held);
        return d.follow_mouse();
    };
    d_held_at(2, 2);
    d_held_at(5, 2);
    EXPECT_EQ(d.rect[0], 5);
    d_held_at(6, 2);
    EXPECT_EQ(d.rect[0], 5) << "the left edge never reaches the right column";
    d_held_at(9, 2);
    EXPECT_EQ(d.rect[0], 5);
    no_click();
}

} // namespace
