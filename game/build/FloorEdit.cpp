/*
 * Runs the floor editing modes as a state machine: set_mode swaps the cursor object, the pointer
 * shape and the floor's display, and on_click hands each frame's input to the step of the current
 * mode. The selection is kept as record numbers, not pointers, and looked up again at each use, so
 * a deleted record is simply not found. After each step refresh_highlights redraws the lighting
 * from those numbers. The menu methods read the same selection to decide what to list and for
 * which firm.
 */
#include "build/FloorEdit.h"

#include "build/CObject.h"
#include "build/CObjectAddTile.h"
#include "build/CObjectDelTile.h"
#include "build/CObjectItem.h"
#include "build/CObjectItemSet.h"
#include "build/CObjectNewLayout.h"
#include "build/CObjectResizeRoom.h"
#include "build/CObjectRoom.h"
#include "build/CObjectRoomArea.h"
#include "en/Mousecr.h"
#include "en/services/MenuServices.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "flow/Game.h"
#include "grounds/Place.h"
#include "items/Item.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "world/World.h"
#include "world/WorldView.h"

namespace {

Floor* current_floor()
{
    return floor_list.get(world_view.focus_floor);
}

// Leaving one of these modes makes set_mode put the saved display mode back on the current floor.
bool shows_build_form(int32_t m)
{
    return m == FloorEdit::mode_move_room || m == FloorEdit::mode_resize_room ||
           m == FloorEdit::mode_resize_room_area;
}

// Modes whose floor is shown with its highlight.
bool highlights_floor(int32_t m)
{
    return m == 4 || m == 5 || m == 7 || m == 8 || m == 9 || m == 10;
}

// Every room of the layout lit or not.
void light_layout_rooms(Layout& l, bool on)
{
    for (int32_t i = l.room_count(); i >= 1; --i)
        if (Room* r = l.get_room(i))
            r->set_highlight(on);
}

// In every room of the area's layout, the room area made from it lit or not.
void light_layout_area(const LayoutArea& la, bool on)
{
    // The scan of a room ends at the first match, so at most one area per room is changed.
    if (Layout* l = layout_list.get(la.layout))
        for (int32_t i = l->room_count(); i >= 1; --i)
            if (Room* r = l->get_room(i))
                for (int32_t k = r->area_count(); k >= 1; --k)
                    if (RoomArea* a = r->get_area(k); a && a->layout_area == la.number) {
                        a->set_highlight(on);
                        break;
                    }
}

} // namespace

// Frees the cursor directly instead of going through set_mode, so the pointer shape and the floors
// are left untouched.
FloorEdit::~FloorEdit()
{
    delete cursor;
    cursor = nullptr;
}

// The caller takes ownership of the new object. Adding and moving a room share one cursor class,
// which tells them apart by its moved_room.
CObject* FloorEdit::make_cursor(int32_t m)
{
    switch (m) {
    case mode_place_item:
        return new CObjectItem();
    case mode_place_item_set:
        return new CObjectItemSet();
    case mode_new_layout:
        return new CObjectNewLayout();
    case mode_add_room:
    case mode_move_room:
        return new CObjectRoom();
    case mode_resize_room:
        return new CObjectResizeRoom();
    case mode_new_layout_area:
        return new CObjectRoomArea();
    case mode_resize_room_area:
        return new CObjectResizeRoomArea();
    case mode_add_pool_tiles:
        return new CObjectAddPoolTile();
    case mode_delete_pool_tiles:
        return new CObjectDelPoolTile();
    default:
        return nullptr;
    }
}

// The order matters: the old cursor goes first, then the display is restored, the pointer reset
// and the new cursor made. It does not ask mode_allowed, so a caller that cares has to do so
// beforehand.
void FloorEdit::set_mode(int32_t m)
{
    // Setting the current mode again does nothing, so its cursor and move_mode survive; a fresh
    // cursor needs a change to another mode first.
    if (m < 0 || m >= mode_count || m == mode)
        return;
    const int32_t old = mode;
    // Modes 0, 2, 6 and 11 are left out because make_cursor gives them no cursor.
    if (old >= 1 && old <= 13 && old != mode_delete_item && old != mode_delete_room &&
        old != mode_view && cursor) {
        delete cursor;
        cursor = nullptr;
    }
    mode = m;
    Floor* f = current_floor();
    // This has to come before the switch, where a resize mode may store a new value in
    // saved_display_mode.
    if (shows_build_form(old) && f)
        f->set_display_mode(saved_display_mode);
    // The plain shape is the default, which the modes below with a shape of their own replace.
    mousecr.set_shape(shape_plain);
    switch (m) {
    case mode_place_item:
    case mode_place_item_set:
    case mode_new_layout:
    case mode_add_room:
    case mode_new_layout_area:
    case mode_add_pool_tiles:
        if (!cursor)
            cursor = make_cursor(m);
        break;
    case mode_delete_item:
        mousecr.set_shape(shape_delete);
        break;
    case mode_delete_room:
        mousecr.set_shape(shape_delete_room);
        break;
    case mode_move_room:
        if (!cursor)
            cursor = make_cursor(m);
        mousecr.set_shape(shape_adjust);
        break;
    case mode_resize_room:
        // Coming from the other resize mode, the value saved earlier is kept. Going from 8 to 10
        // and then to 0 thus restores the display that was in use before mode 8.
        if (f && old != mode_move_room && old != mode_resize_room_area)
            saved_display_mode = game.floor_display_mode;
        if (!cursor)
            cursor = make_cursor(m);
        mousecr.set_shape(shape_adjust);
        break;
    case mode_resize_room_area:
        if (f && old != mode_resize_room)
            saved_display_mode = game.floor_display_mode;
        if (!cursor)
            cursor = make_cursor(m);
        mousecr.set_shape(shape_adjust);
        break;
    case mode_delete_pool_tiles:
        mousecr.set_shape(shape_delete);
        if (!cursor)
            cursor = make_cursor(m);
        break;
    default:
        break;
    }
    // Ends move mode without touching the pointer shape chosen above. A caller that wants move
    // mode therefore has to call set_flag after set_mode, not before.
    set_flag(0);
}

bool FloorEdit::mode_allowed(int32_t m) const
{
    // Selecting is the one mode allowed without a current floor. The delete and view modes need a
    // floor but ask nothing more of it.
    if (m == mode_select)
        return true;
    const Floor* f = current_floor();
    if (!f)
        return false;
    switch (m) {
    case mode_place_item:
    case mode_place_item_set:
        return f->allows_items();
    case mode_new_layout:
    case mode_add_room:
    case mode_move_room:
    case mode_resize_room:
    case mode_new_layout_area:
    case mode_resize_room_area:
        return f->allows_rooms();
    case mode_add_pool_tiles:
    case mode_delete_pool_tiles:
        return f->allows_pool_tiles();
    default:
        return true;
    }
}

void FloorEdit::set_flag(uint8_t on)
{
    // Switching off leaves the pointer as it is; set_mode picks the shape for the next mode.
    move_mode = on;
    if (on)
        mousecr.set_shape(shape_move);
}

int32_t FloorEdit::on_click()
{
    // While a place is selected the floors take no input, and the highlights are not refreshed
    // either.
    if (place_list.get(world_view.selected_place))
        return 0;
    int32_t r = 0;
    switch (mode) {
    case mode_select:
        r = click_select();
        break;
    case mode_place_item:
        r = click_place_item();
        break;
    case mode_delete_item:
        r = click_delete_item();
        break;
    case mode_place_item_set:
        r = click_place_item_set();
        break;
    case mode_new_layout:
        r = click_new_layout();
        break;
    case mode_add_room:
        r = click_add_room();
        break;
    case mode_delete_room:
        r = click_delete_room();
        break;
    case mode_move_room:
        r = click_move_room();
        break;
    case mode_resize_room:
        r = click_resize_room();
        break;
    case mode_new_layout_area:
        r = click_new_layout_area();
        break;
    case mode_resize_room_area:
        r = click_resize_room_area();
        break;
    case mode_view:
        r = click_view();
        break;
    case mode_add_pool_tiles:
        r = click_add_pool_tiles();
        break;
    case mode_delete_pool_tiles:
        r = click_delete_pool_tiles();
        break;
    default:
        return 0;
    }
    // The step may have changed the selection, the rooms or the mode itself, so the lighting is
    // rebuilt afterwards and the floor and mode are read afresh below.
    refresh_highlights();
    Floor* f = current_floor();
    if (!f)
        return r;
    f->show_highlight(highlights_floor(mode));
    // The hint appears only while nothing is selected to furnish and no other help text is set, so
    // it does not overwrite a message from the step above.
    if (menu_services().visible(menu_item) && menu_services().item_menu_mouse_over() &&
        !highlighted_floor && !selected_layout && !selected_layout_area && !game.help_text[0])
        set_build_help("selectFloorArea");
    return r;
}

// ---- selection

bool FloorEdit::highlight_floor(int32_t n)
{
    // An earlier highlighted floor is not put out here, so unhighlight_floor has to run first,
    // while its number is still held. An unknown number changes nothing.
    Floor* f = floor_list.get(n);
    if (!f)
        return false;
    f->set_highlighted(1);
    highlighted_floor = f->number;
    return true;
}

bool FloorEdit::select_layout(int32_t n)
{
    Layout* l = layout_list.get(n);
    if (!l)
        return false;
    // Lights every room of the layout, not just the one clicked. As with the other select methods,
    // the matching clear method has to run before a different number is stored.
    light_layout_rooms(*l, true);
    selected_layout = n;
    return true;
}

bool FloorEdit::select_layout_area(int32_t n)
{
    LayoutArea* la = layout_area_list.get(n);
    if (!la)
        return false;
    light_layout_area(*la, true);
    selected_layout_area = n;
    return true;
}

bool FloorEdit::select_room(int32_t n)
{
    Room* r = room_list.get(n);
    if (!r)
        return false;
    r->set_highlight(true);
    selected_room = n;
    return true;
}

bool FloorEdit::select_room_area(int32_t n)
{
    RoomArea* a = room_area_list.get(n);
    if (!a)
        return false;
    a->set_highlight(true);
    selected_room_area = n;
    return true;
}

bool FloorEdit::unhighlight_floor()
{
    // When the floor is not found its number is kept and the result is false, whereas the clear
    // methods below drop their number in either case.
    Floor* f = floor_list.get(highlighted_floor);
    if (!f)
        return false;
    f->set_highlighted(0);
    highlighted_floor = 0;
    return true;
}

bool FloorEdit::clear_selected_layout()
{
    Layout* l = layout_list.get(selected_layout);
    // The number is dropped before the lookup result is tested, so a layout that no longer exists
    // does not stay selected.
    selected_layout = 0;
    if (!l)
        return false;
    light_layout_rooms(*l, false);
    return true;
}

bool FloorEdit::clear_selected_layout_area()
{
    LayoutArea* la = layout_area_list.get(selected_layout_area);
    selected_layout_area = 0;
    if (!la)
        return false;
    light_layout_area(*la, false);
    return true;
}

bool FloorEdit::clear_selected_room()
{
    Room* r = room_list.get(selected_room);
    selected_room = 0;
    if (!r)
        return false;
    r->set_highlight(false);
    return true;
}

bool FloorEdit::clear_selected_area()
{
    RoomArea* a = room_area_list.get(selected_room_area);
    selected_room_area = 0;
    if (!a)
        return false;
    a->set_highlight(false);
    return true;
}

void FloorEdit::clear_selection()
{
    unhighlight_floor();
    clear_selected_layout();
    clear_selected_layout_area();
    clear_selected_room();
    clear_selected_area();
}

// Puts out everything on the current floor, then lights the selection again. Rooms and areas added
// since the last frame are thereby covered, since select_layout and select_layout_area walk the
// layout's present rooms.
void FloorEdit::refresh_highlights()
{
    if (Floor* f = current_floor()) {
        f->set_highlighted(0);
        for (int32_t i = f->room_count(); i >= 1; --i)
            if (Room* r = f->get_room(i)) {
                r->set_highlight(false);
                for (int32_t k = r->area_count(); k >= 1; --k)
                    if (RoomArea* a = r->get_area(k))
                        a->set_highlight(false);
            }
    }
    if (Floor* h = floor_list.get(highlighted_floor))
        h->set_highlighted(1);
    // Each call stores the number it was given, so the selection itself does not change. A number
    // without a record lights nothing.
    select_layout(selected_layout);
    select_layout_area(selected_layout_area);
    select_room(selected_room);
    select_room_area(selected_room_area);
}

// ---- menus

int32_t FloorEdit::selected_item_class() const
{
    // The narrowest selection wins: a room area before a room, and a room before a floor. The
    // layout record supplies the kind, but the matching room or room area has to exist as well.
    if (const LayoutArea* la = layout_area_list.get(selected_layout_area);
        la && room_area_list.get(selected_room_area))
        return la->kind;
    if (const Layout* l = layout_list.get(selected_layout); l && room_list.get(selected_room))
        return l->kind;
    if (const Floor* f = floor_list.get(highlighted_floor)) {
        // A firm type that names a room kind furnishes its building floors as that kind.
        const Firm* firm = firm_list.get(f->firm);
        // Land, and floors whose firm is not found or names no main room type, fall through to the
        // floor's own code.
        if (firm && firm->main_room_type() != 0 && f->row_kind() != FloorRow::kind_land)
            return firm->main_room_type();
        return f->floor_code();
    }
    return 0;
}

void FloorEdit::open_item_menu()
{
    // Class 0 means there is nothing to furnish, so the menu stays shut.
    if (selected_item_class() != 0 && !menu_services().visible(menu_item_list))
        menu_services().show(menu_item_list);
}

void FloorEdit::open_room_type_list()
{
    int32_t firm = 0, kind = 0;
    const Layout* l = layout_list.get(selected_layout);
    if (l && room_list.get(selected_room)) {
        firm = l->firm;
        kind = l->kind;
    } else if (const Floor* f = floor_list.get(highlighted_floor)) {
        firm = f->firm;
        // A bare floor lists the kinds under its firm type's own kind.
        const Firm* owner = firm_list.get(firm);
        kind = owner ? owner->main_room_type() : 0;
    } else {
        return;
    }
    MenuServices& m = menu_services();
    // Hidden first so that a list already open is shown anew, and filled last, once it is on
    // screen.
    m.hide(menu_room_types);
    if (!m.visible(menu_room_types))
        m.show(menu_room_types);
    m.room_type_list_fill(firm, kind);
}

void FloorEdit::open_texture_list()
{
    int32_t firm = 0;
    if (const Layout* l = layout_list.get(selected_layout); l && room_list.get(selected_room)) {
        firm = l->firm;
    } else if (const LayoutArea* la = layout_area_list.get(selected_layout_area);
               la && room_area_list.get(selected_room_area)) {
        // The firm of a layout area is found through the layout it belongs to; if that layout is
        // gone, firm 0 keeps the list from opening.
        const Layout* al = layout_list.get(la->layout);
        firm = al ? al->firm : 0;
    } else if (const Floor* f = floor_list.get(highlighted_floor)) {
        firm = f->firm;
    }
    if (!firm)
        return;
    MenuServices& m = menu_services();
    if (!m.visible(menu_textures))
        m.show(menu_textures);
    m.texture_list_fill(selected_item_class());
}

void FloorEdit::start_item_cursor(const char* code, const Floor& f, int32_t layout_number,
                                  int32_t area_number, int32_t tag)
{
    // Does nothing unless the cursor is an item cursor, and a null cursor fails the cast too. The
    // item placing mode therefore has to be set before this is called.
    auto* c = dynamic_cast<CObjectItem*>(cursor);
    if (!c)
        return;
    c->set_by_code(world_array.current, code);
    // The item starts at the floor's own height.
    c->height = f.position.z;
    c->layout = layout_number;
    c->set_area(area_number);
    c->set_floor(f.number);
    c->set_tag(tag);
}

// Leaving the mode deletes the cursor, so a caller must not use a pointer to it afterwards. The 1
// reports the input as taken.
int32_t FloorEdit::right_click_exit()
{
    set_mode(mode_select);
    return 1;
}
