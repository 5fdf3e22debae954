// The input steps of the floor build controller's modes 1 to 13: the
// cursor object does the placing through its refresh; the step decides
// what happens around it: leaving the mode, the neighbouring mode, pointer
// shapes, help texts, selections and detail windows.
#include "build/FloorEdit.h"

#include "build/CObject.h"
#include "build/CObjectItem.h"
#include "build/CObjectItemSet.h"
#include "build/CObjectNewLayout.h"
#include "build/CObjectResizeRoom.h"
#include "build/CObjectRoom.h"
#include "build/CObjectRoomArea.h"
#include "dialog/DialogManager.h"
#include "en/Input.h"
#include "en/Mousecr.h"
#include "en/services/MenuServices.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"
#include "ilib/Angle8.h"
#include "ilib/FormatText.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"
#include "services/DetailServices.h"
#include "world/WorldView.h"

#include <cstdlib>

namespace {

Floor* current_floor()
{
    return floor_list.get(world_view.focus_floor);
}

// A quick right click on the world is the shared way out of these modes. The steps read it first,
// so on that step the cursor's refresh is not run.
bool right_click()
{
    return dialog_manager.world_dialog().right_quick_click();
}

// The drawn sizes the "NewLayout" texts show, a cell half a unit, along the
// floor's own axes.
void drawn_sizes(const CObject& c, float& a, float& b)
{
    a = b = 0.0f;
    const Floor* f = floor_list.get(c.floor);
    // A rect whose first entry is -1 has no start cell yet, so both sizes stay 0.
    if (!f || c.rect[0] == -1)
        return;
    // Both corner cells count, hence the added 1, and abs accepts a drag in either direction.
    // Corners 2 and 7 give 6 cells, shown as 3.0; corners 4 and 1 give 4 cells, shown as 2.0.
    const int32_t w = std::abs(c.rect[2] - c.rect[0]) + 1;
    const int32_t h = std::abs(c.rect[3] - c.rect[1]) + 1;
    Angle8 d;
    d.from_radians(f->direction);
    // Direction values 0 and 128 leave the floor's axes in line with the grid, so w stays first.
    // Any other value swaps the two sizes: 6 by 4 cells then reads 2.0 by 3.0.
    const bool straight = d.value() == 0 || d.value() == 128;
    a = static_cast<float>(straight ? w : h) / 2.0f;
    b = static_cast<float>(straight ? h : w) / 2.0f;
}

// Fills the text found under key with the name and the two drawn sizes. A key without a text
// leaves the current help as it is.
void drawing_help(const char* key, const char* name, const CObject& c)
{
    const char* text = build_help_text(key);
    if (!text)
        return;
    float a = 0.0f, b = 0.0f;
    drawn_sizes(c, a, b);
    game.set_help_text(format_text(text, name ? name : "", a, b));
}

// Picks between the two spellings a room row holds. An unknown kind gives an empty string, so the
// result can go straight into format_text.
const char* room_name(int32_t kind, bool in_sentence)
{
    const RoomRow* r = room_res.row(kind);
    if (!r)
        return "";
    return in_sentence ? r->title : r->name;
}

} // namespace

// Common start of both placing steps. A result of 0 or 1 is final and the caller returns it; -1
// means c exists, a new object is being placed, and the caller may go on to the key that changes
// its type.
int32_t FloorEdit::placing_click(CObject* c, bool moving)
{
    if (moving)
        mousecr.set_shape(shape_move);
    // The test is on cursor, not on c, so a right click also leaves the mode when the cursor is of
    // another class.
    if (right_click() && cursor) {
        set_mode(mode_select);
        if (moving)
            set_flag(1);
        return 1;
    }
    if (!c)
        return 0;
    // When moving, a successful placement ends the mode, as there is only one object to set down.
    // When placing new ones the result is not looked at and the mode stays on for the next copy.
    const int32_t placed = c->refresh();
    if (moving) {
        if (!placed)
            return 0;
        set_mode(mode_select);
        set_flag(1);
        return 1;
    }
    return -1;
}

// Lets the cursor place its item, then looks for a key that swaps the item for another definition.
// The swap restarts the mode with a new cursor for that definition.
int32_t FloorEdit::click_place_item()
{
    auto* c = dynamic_cast<CObjectItem*>(cursor);
    // The cursor carries an existing item only while its moved number still finds one in
    // item_array; otherwise it places new items.
    const bool moving = c && item_array.get(c->moved);
    if (const int32_t done = placing_click(c, moving); done >= 0)
        return done;
    // From here c is not null, because placing_click answers 0 for a missing cursor. The selected
    // layout's kind, or 0 without one, is handed to the choice of the next definition.
    const Layout* selected = layout_list.get(selected_layout);
    const int32_t next = c->next_def_on_key(selected ? selected->kind : 0);
    if (!next)
        return 0;
    Floor* f = floor_list.get(c->floor);
    const ItemDef* d = item_res.row(next);
    // A mode change replaces the cursor, so everything needed from c has been read before this
    // line and c is not touched after it.
    set_mode(mode_select);
    if (!d || !mode_allowed(mode_place_item))
        return 1;
    set_mode(mode_place_item);
    start_item_cursor(d->head.name, *f, selected_layout, selected_layout_area, selected_room);
    return 1;
}

// Same course as click_place_item, for sets. A missing row or floor is caught before the mode is
// left, so the present cursor then stays in use.
int32_t FloorEdit::click_place_item_set()
{
    auto* c = dynamic_cast<CObjectItemSet*>(cursor);
    const bool moving = c && item_set_array.get(c->moved_set);
    if (const int32_t done = placing_click(c, moving); done >= 0)
        return done;
    const Layout* selected = layout_list.get(selected_layout);
    const int32_t next = c->next_set_on_key(selected ? selected->kind : 0);
    const ItemSetRow* row = item_set_res.row(next);
    Floor* f = floor_list.get(c->floor);
    if (!row || !f)
        return 0;
    set_mode(mode_select);
    if (!mode_allowed(mode_place_item_set))
        return 1;
    set_mode(mode_place_item_set);
    start_item_cursor(row->head.name, *f, selected_layout, selected_layout_area, selected_room);
    return 1;
}

// Runs on each step, not just on clicks: the pointer shape tells whether the item under the mouse
// may go, and a double press removes it. The mode stays on until a right click.
int32_t FloorEdit::click_delete_item()
{
    if (right_click())
        return right_click_exit();
    set_build_help("DeleteItem", true);
    const Hit h = pick_object(input.x, input.y, search_box(), GameObject::kind_item);
    if (!h.object) {
        mousecr.set_shape(shape_delete);
        return 0;
    }
    Item* item = static_cast<Item*>(h.object);
    // An item held by another stands for its holder, so a double press on the held one takes the
    // holder. Just one level is climbed.
    if (Item* p = item_array.get(item->holder))
        item = p;
    Floor* f = floor_list.get(item->floor);
    if (!f) {
        mousecr.set_shape(shape_delete);
        return 0;
    }
    // The double press is passed as the go argument: without it the call only answers whether
    // removal is possible. The item must not be used after the call, as it may be gone.
    const bool dbl = dialog_manager.world_dialog().left_double_press();
    mousecr.set_shape(FloorEdit::remove_if_movable(*f, *item, dbl) ? shape_delete_ok
                                                                   : shape_delete);
    return 0;
}

// The cursor's refresh returns the number of the finished room, or 0 while it is still being
// drawn. Once a room exists, the step leaves the mode, selects the room and opens its detail
// window.
int32_t FloorEdit::click_new_layout()
{
    if (right_click() && cursor)
        return right_click_exit();
    if (cursor)
        if (const int32_t room = cursor->refresh()) {
            set_mode(mode_select);
            clear_selection();
            select_room(room);
            menu_services().show(menu_room_detail);
            detail_services().room_detail_set_room(room);
            detail_services().room_detail_set_area(0);
            detail_services().room_detail_fill_room_type_combo();
            return 1;
        }
    // A help text that is already set, for instance by the refresh above, is kept; the size text
    // fills only an empty slot.
    if (game.help_text[0])
        return 0;
    const auto* c = dynamic_cast<const CObjectNewLayout*>(cursor);
    if (c)
        drawing_help("NewLayout", room_name(c->room_type, false), *c);
    return 0;
}

// Works like click_new_layout, but refresh returns the number of a layout area, which must still
// be matched to the area of the room that was selected.
int32_t FloorEdit::click_new_layout_area()
{
    if (right_click() && cursor)
        return right_click_exit();
    if (cursor)
        if (const int32_t made = cursor->refresh()) {
            set_mode(mode_select);
            // The room number has to be saved before clear_selection wipes it, since the search
            // for the matching room area below starts from that room.
            const int32_t room = selected_room;
            clear_selection();
            select_layout_area(made);
            if (const Room* r = room_list.get(room))
                if (const RoomArea* a = r->find_area(made))
                    select_room_area(a->number);
            return 1;
        }
    if (game.help_text[0])
        return 0;
    if (const auto* c = dynamic_cast<const CObjectRoomArea*>(cursor))
        drawing_help("NewLayoutArea", room_name(c->area_kind, false), *c);
    return 0;
}

namespace {

// Shows the name of the layout being placed, unless another help text stands. Without a room
// cursor or a layout, kind 0 is looked up instead.
void add_room_help(const CObject* cursor)
{
    if (game.help_text[0])
        return;
    const auto* c = dynamic_cast<const CObjectRoom*>(cursor);
    const Layout* l = c ? layout_list.get(c->layout_to_place) : nullptr;
    const char* text = build_help_text("AddRoom");
    if (text)
        game.set_help_text(format_text(text, room_name(l ? l->kind : 0, true)));
}

} // namespace

// A refresh result of 2 leaves the mode just as a right click does; any other result keeps it
// going. On a right click with a cursor, refresh is skipped, so that click cannot also place a
// room.
int32_t FloorEdit::click_add_room()
{
    if ((right_click() && cursor) || (cursor && cursor->refresh() == 2))
        return right_click_exit();
    add_room_help(cursor);
    return 0;
}

// Carries a room that click_resize_room has picked up. A right click puts it back and returns to
// resizing; a successful refresh sets it down and ends in the select mode.
int32_t FloorEdit::click_move_room()
{
    if (Floor* f = current_floor())
        f->set_display_mode(2);
    if (right_click() && cursor) {
        // Read now because set_mode below replaces the cursor, and the new one has to start on the
        // same floor and height.
        const int32_t old_floor = cursor->floor;
        // The carried room back on its floor, once: the cursor forgets it.
        if (auto* c = dynamic_cast<CObjectRoom*>(cursor)) {
            Floor* f = floor_list.get(c->floor);
            if (Room* r = room_list.get(c->moved_room); f && r)
                f->set_room_down(*r);
            c->moved_room = 0;
        }
        if (mode_allowed(mode_resize_room)) {
            set_mode(mode_resize_room);
            if (cursor) {
                cursor->set_ghost(nullptr);
                cursor->set_floor(old_floor);
                if (const Floor* f = floor_list.get(old_floor))
                    cursor->height = f->position.z;
            }
        }
        return 1;
    }
    if (cursor && cursor->refresh()) {
        set_mode(mode_select);
        return 1;
    }
    add_room_help(cursor);
    return 0;
}

// Holds two clicks apart: the first on a room selects it for resizing, the next on the same room
// picks it up and hands over to the move mode. A click on a room area hands over to
// click_resize_room_area.
int32_t FloorEdit::click_resize_room()
{
    if (Floor* f = current_floor())
        f->set_display_mode(2);
    if (right_click() && cursor)
        return right_click_exit();
    // Kept from before the picks, which overwrite selected_room. With room 7 selected, a click on
    // 7 leaves both equal and starts a move; a click on 9 gives 7 against 9 and only changes the
    // target.
    const int32_t previous = selected_room;
    bool picked = pick_room(false);
    if (!picked)
        picked = pick_room_area(false);
    bool allowed = true;
    Room* room = room_list.get(selected_room);
    // With an area selected rather than a room, the check is made on the room that owns the area.
    if (!room)
        if (const RoomArea* a = room_area_list.get(selected_room_area))
            room = room_list.get(a->room);
    if (room) {
        // A room that fails check_delete may be neither resized nor moved, so the selection is
        // dropped and the lines below find no target.
        allowed = room->check_delete();
        if (!allowed)
            clear_selection();
    }
    if (const int32_t hover = room_under_mouse())
        if (Room* h = room_list.get(hover)) {
            // The hovered room is checked with an empty help text, and the answer is not used; it
            // has no effect on the selection.
            game.set_help_text(nullptr);
            h->check_delete();
        }
    if (picked && room_list.get(previous) && previous == selected_room &&
        dialog_manager.world_dialog().left_quick_click()) {
        if (mode_allowed(mode_move_room) && allowed) {
            // The dereference holds because the condition above has just found this room. All that
            // the new cursor needs is taken from r, since set_mode replaces the old cursor.
            Room& r = *room_list.get(previous);
            Floor* rf = floor_list.get(r.floor);
            set_mode(mode_move_room);
            if (auto* c = dynamic_cast<CObjectRoom*>(cursor)) {
                c->set_layout(r.layout, 0);
                c->height = rf ? rf->position.z : 0.0f;
                c->set_angles(r.direction, 0.0f, 0.0f);
                D3DVECTOR p{};
                if (c->pick_ground_point(p))
                    c->move_to(p.x, p.y, p.z, 0);
                c->set_floor(r.floor);
                c->moved_room = r.number;
                if (rf)
                    rf->pick_up_room(r);
            }
            return 1;
        }
        // If the move cannot start, the second click on a selected room simply deselects it.
        clear_selection();
    }
    // Picks clear the old selection first, so a picked area means that no room is selected. The
    // area mode makes the reverse test, which keeps the two modes from handing the same click back
    // and forth.
    if (room_area_list.get(selected_room_area) && mode_allowed(mode_resize_room_area)) {
        set_mode(mode_resize_room_area);
        if (cursor) {
            cursor->set_ghost(nullptr);
            cursor->set_floor(world_view.focus_floor);
            if (const Floor* f = current_floor())
                cursor->height = f->position.z;
            if (auto* c = dynamic_cast<CObjectResizeRoomArea*>(cursor))
                c->target_area = selected_room_area;
        }
        return 1;
    }
    if (auto* c = dynamic_cast<CObjectResizeRoom*>(cursor)) {
        // The target is renewed on every step before refresh, so the cursor follows the selection,
        // including a cleared one.
        c->target_room = selected_room;
        if (const Room* r = room_list.get(selected_room))
            c->set_floor(r->floor);
        c->refresh();
    }
    if (!room_list.get(selected_room) && !room_area_list.get(selected_room_area))
        set_build_help("ClickRoomAdjust", true);
    else
        set_build_help("ResizeRoom", true);
    return 0;
}

// Counterpart of click_resize_room for areas. It goes back to the room mode as soon as a room is
// selected.
int32_t FloorEdit::click_resize_room_area()
{
    if (Floor* f = current_floor())
        f->set_display_mode(2);
    if (right_click() && cursor)
        return right_click_exit();
    if (!pick_room_area(true)) {
        const RoomArea* a = room_area_list.get(selected_room_area);
        const Room* r = a ? room_list.get(a->room) : nullptr;
        const Floor* af = r ? floor_list.get(r->floor) : nullptr;
        D3DVECTOR p{};
        if (!a) {
            pick_room(false);
        } else if (af && cursor && cursor->pick_ground_point(p)) {
            int32_t cx = 0, cy = 0;
            // For an area over cells 3 to 6 by 2 to 4, a click on cell 5, 3 stays with the area,
            // while one on cell 8, 3 goes on to pick_room. Without a click pick_room does nothing,
            // so mere hovering changes nothing.
            af->world_to_grid(p.x, p.y, cx, cy);
            // A click outside the area's own cells hands over to the rooms.
            if (!rect_holds(a->x1, a->y1, a->x2, a->y2, cx, cy))
                pick_room(false);
        }
    }
    if (room_list.get(selected_room) && mode_allowed(mode_resize_room)) {
        set_mode(mode_resize_room);
        if (cursor) {
            cursor->set_ghost(nullptr);
            cursor->set_floor(world_view.focus_floor);
            if (const Floor* f = current_floor())
                cursor->height = f->position.z;
            if (auto* c = dynamic_cast<CObjectResizeRoom*>(cursor))
                c->target_room = selected_room;
        }
        return 1;
    }
    if (auto* c = dynamic_cast<CObjectResizeRoomArea*>(cursor)) {
        c->target_area = selected_room_area;
        c->refresh();
    }
    if (!room_list.get(selected_room) && !room_area_list.get(selected_room_area))
        set_build_help("ClickRoomAdjust", true);
    else
        set_build_help("ResizeRoomArea", true);
    return 0;
}

// Looks for an area under the mouse first and for a room second. The pointer shows whether it may
// be deleted, a double press acts, and a single click only selects.
int32_t FloorEdit::click_delete_room()
{
    if (right_click())
        return right_click_exit();
    const bool dbl = dialog_manager.world_dialog().left_double_press();
    // The tutorial freeze turns off just the area branch; rooms keep their own tutorial test
    // further down.
    const bool frozen = tutorial.page_open() && tutorial.bytes.freeze_floor_pick;
    bool handled = false;
    const Box3 box = search_box();
    if (!frozen)
        if (RoomArea* a = room_area_list.get(
                hit_number(pick_object(input.x, input.y, box, GameObject::kind_area_sector)))) {
            const Room* r = room_list.get(a->room);
            Floor* f = r ? floor_list.get(r->floor) : nullptr;
            if (!f) {
                mousecr.set_shape(shape_delete_room);
                return 0;
            }
            if (f->check_room_area_removable(*a, true)) {
                mousecr.set_shape(shape_delete_room_ok);
                // The item menu asks the player before the area goes.
                if (dbl)
                    menu_services().item_menu_set_layout_area(a->layout_area);
                handled = true;
            }
        }
    if (!handled) {
        // If an area sector is nearest under the mouse, this pick finds nothing, because
        // pick_object does not look past the nearest sector. An area that may not be removed
        // therefore does not expose the room beneath it.
        Room* r = room_list.get(
            hit_number(pick_object(input.x, input.y, box, GameObject::kind_room_sector)));
        Floor* f = r ? floor_list.get(r->floor) : nullptr;
        if (!r) {
            mousecr.set_shape(shape_delete_room);
        } else if (!f) {
            mousecr.set_shape(shape_delete_room);
            return 0;
        } else if (f->check_room_not_in_use(*r, true)) {
            mousecr.set_shape(shape_delete_room_ok);
            if (dbl) {
                // The tutorial has a say only when it is active and past step 0. The selection is
                // cleared whether or not the room goes.
                const bool refused = tutorial.is_active() && tutorial.step != 0 &&
                                     !tutorial.allows_room_removal(r->layout);
                if (!refused)
                    f->remove_room(*r);
                clear_selected_layout();
                clear_selected_room();
            }
        } else {
            mousecr.set_shape(shape_delete_room);
        }
    }
    if (!dbl) {
        // pick_room_area stands left of the ||, so it runs even when handled is already true. The
        // room is tried only if neither the hover nor the click found an area.
        handled = pick_room_area(false) || handled;
        if (!handled)
            pick_room(false);
    }
    set_build_help("DeleteRoom", true);
    return 0;
}

int32_t FloorEdit::click_view()
{
    if (right_click())
        return right_click_exit();
    return 0;
}

// The refresh result is ignored: tile after tile can be added, and only a right click ends the
// mode.
int32_t FloorEdit::click_add_pool_tiles()
{
    if (right_click() && cursor)
        return right_click_exit();
    if (cursor)
        cursor->refresh();
    return 0;
}

int32_t FloorEdit::click_delete_pool_tiles()
{
    if (right_click() && cursor)
        return right_click_exit();
    if (cursor) {
        // In this mode can_place serves as the test for whether tiles can be taken away here, so
        // it chooses between the two delete shapes.
        mousecr.set_shape(cursor->can_place() ? shape_delete_ok : shape_delete);
        cursor->refresh();
    }
    return 0;
}
