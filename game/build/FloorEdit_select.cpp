// Mode 0 of the floor build controller: clicks select floors, rooms and
// room areas, double clicks open their detail windows, a quick click in move
// mode picks a placed item up, Alt and a click copies it; and the picks all
// of them rest on.
#include "build/FloorEdit.h"

#include "build/BuildScene.h"
#include "build/CObjectItem.h"
#include "build/CObjectItemSet.h"
#include "dialog/DialogManager.h"
#include "en/Input.h"
#include "en/Mousecr.h"
#include "en/services/MenuServices.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorSector.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDecor.h"
#include "items/ItemLights.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomAreaSector.h"
#include "rooms/RoomSector.h"
#include "services/DetailServices.h"
#include "world/CamMan.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <vector>

namespace {

// Half the side of the box around the view's focus in which picks look for objects.
constexpr float search_half = 5000.0f;
// Two bits, 16 and 32. The test against them is for non-zero, so either one is enough.
constexpr uint16_t alt_keys = 48;
// An item of this type stands for its room: pick_room and room_under_mouse take a hit on it as a
// hit on the room. The second type below is treated this way only in adjust_item.
constexpr int32_t outdoor_facility_type = 209;
constexpr int32_t outdoor_facility_type_b = 420;
constexpr int32_t light_class = 25;

using build_scene::placement_letter;

// Goes up one holder at most. A holder number that finds no item gives the item itself, so the
// result is never null.
Item* parent_or_self(Item* it)
{
    Item* p = item_array.get(it->holder);
    return p ? p : it;
}

// The number a floor, room or area geometry object stands for.
int32_t owner_number(const GameObject* o)
{
    // The kind alone decides the cast, so it must match the object's real class. Items and other
    // kinds give 0.
    switch (o->kind) {
    case GameObject::kind_floor_sector:
        return static_cast<const FloorSector*>(o)->floor;
    case GameObject::kind_room_sector:
        return static_cast<const RoomSector*>(o)->room;
    case GameObject::kind_area_sector:
        return static_cast<const RoomAreaSector*>(o)->area;
    default:
        return 0;
    }
}

// A 0 for room or area means that the window shows the level above it: the floor, or the room as a
// whole.
void show_room_detail(int32_t floor, int32_t room, int32_t area, bool load)
{
    menu_services().show(FloorEdit::menu_room_detail);
    detail_services().room_detail_set_floor(floor);
    detail_services().room_detail_set_room(room);
    detail_services().room_detail_set_area(area);
    if (load)
        detail_services().room_detail_fill_room_type_combo();
}

} // namespace

// Gives 0 for a miss as well as for an item hit. Callers pass it to a list lookup and test the
// pointer they get back.
int32_t FloorEdit::hit_number(const Hit& h)
{
    return h.object ? owner_number(h.object) : 0;
}

// With go false this only answers the question, which lets click_delete_item call it on every step
// for the pointer shape. An item of a set is never removed alone: the set is tested and removed as
// a whole.
bool FloorEdit::remove_if_movable(Floor& f, Item& item, bool go)
{
    if (ItemSet* s = item_set_array.get(item.item_set)) {
        if (!f.check_item_set_movable(s))
            return false;
        if (go)
            f.remove_item_set(*s);
        return true;
    }
    if (!f.check_item_movable(item))
        return false;
    if (go)
        f.remove_item(item);
    return true;
}

Box3 FloorEdit::search_box()
{
    return build_scene::around_focus(search_half);
}

// Finds the nearest object on the ray through a screen point and returns it only if it is of the
// wanted kind. An empty hit thus means either nothing there or something else in front.
FloorEdit::Hit FloorEdit::pick_object(int32_t x, int32_t y, const Box3& box, int32_t kind)
{
    Segment3 ray{};
    if (!build_scene::current() || !build_scene::ray_at(x, y, ray))
        return {};
    const Hit best =
        build_scene::nearest_actor(ray, box, true, [kind](const Actor&, const GameObject& o) {
            // Items block the ray only when an item is wanted, so a desk does not hide the room
            // sector behind it. Sectors always take part: asking for a room sector where an area
            // sector is nearer gives an empty hit.
            if (o.kind == GameObject::kind_item)
                return kind == GameObject::kind_item;
            return o.kind == GameObject::kind_floor_sector ||
                   o.kind == GameObject::kind_room_sector || o.kind == GameObject::kind_area_sector;
        });
    if (!best.object || best.object->kind != kind)
        return {};
    return best;
}

// Uses the present mouse position, whereas the picks in pick_floor start from where the button
// went down.
bool FloorEdit::pick_scene_point(D3DVECTOR& out)
{
    return build_scene::plane_point_at(input.x, input.y, out);
}

// Tests from the highest floor number down and returns the first match, so where floors overlap in
// plan the higher number wins. Borders count as inside.
Floor* FloorEdit::find_floor_at(float x, float y) const
{
    for (int32_t n = floor_list.count(); n >= 1; --n) {
        Floor* f = floor_list.get(n);
        if (!f)
            continue;
        // The position is the middle of the floor: a width of 10 reaches 5 cells to either side.
        const float hx = static_cast<float>(f->width) * Floor::cell_size / 2.0f;
        const float hy = static_cast<float>(f->height) * Floor::cell_size / 2.0f;
        if (f->position.x - hx <= x && x <= f->position.x + hx && f->position.y - hy <= y &&
            y <= f->position.y + hy)
            return f;
    }
    return nullptr;
}

// Returns true only if something was really cleared. A right click with nothing selected gives
// false, and click_select goes on to its next pick.
bool FloorEdit::clear_on_right_click()
{
    if (!dialog_manager.world_dialog().right_quick_click())
        return false;
    bool any = unhighlight_floor();
    // Each call stands left of the || so that it always runs. With any in front, the first success
    // would skip the remaining clears and leave part of the selection standing.
    any = clear_selected_layout() || any;
    any = clear_selected_layout_area() || any;
    any = clear_selected_area() || any;
    any = clear_selected_room() || any;
    return any;
}

// A double press on a floor sector opens the detail window without touching the selection; a quick
// click highlights the floor.
bool FloorEdit::pick_floor()
{
    DialogObject& world = dialog_manager.world_dialog();
    const bool dbl = world.left_double_press();
    const bool quick = world.left_quick_click();
    if (!quick && !dbl)
        return false;
    // The press position is used because the mouse may have moved by the time the click is
    // recognised.
    const ButtonRecord& b = input.buttons[0];
    const Hit h = pick_object(b.press_x, b.press_y, search_box(), GameObject::kind_floor_sector);
    const int32_t hit_floor = h.object ? owner_number(h.object) : 0;
    if (dbl && h.object) {
        show_room_detail(hit_floor, 0, 0, false);
        return true;
    }
    if (!quick)
        return false;
    if (h.object) {
        clear_selection();
        highlight_floor(hit_floor);
        return true;
    }
    // No floor sector was hit, so the point on the plane is tried against the floor outlines. Only
    // the focus floor counts here, and only with row kind 1 or 2.
    D3DVECTOR p{};
    if (!pick_scene_point(p))
        return false;
    Floor* f = find_floor_at(p.x, p.y);
    if (f && (f->row_kind() == 1 || f->row_kind() == 2) && f->number == world_view.focus_floor) {
        clear_selection();
        highlight_floor(f->number);
    }
    // The highlight made just above does not count as a pick, so click_select still tries rooms
    // and areas, which may replace it.
    return false;
}

// True means that a room was hit by a click or a double press, not that the selection changed: a
// double press with open_details false returns true and does nothing else.
bool FloorEdit::pick_room(bool open_details)
{
    DialogObject& world = dialog_manager.world_dialog();
    const bool dbl = world.left_double_press();
    const bool quick = world.left_quick_click();
    if (!quick && !dbl)
        return false;
    const ButtonRecord& b = input.buttons[0];
    int32_t room = 0;
    if (const Hit h = pick_object(b.press_x, b.press_y, search_box(), GameObject::kind_room_sector);
        h.object) {
        // A room sector hit wins. Only without one is an item looked for, and that is done at the
        // present mouse position.
        room = owner_number(h.object);
    } else if (const Hit i = pick_object(input.x, input.y, search_box(), GameObject::kind_item);
               i.object) {
        const auto* it = static_cast<const Item*>(i.object);
        if (it->type_id() == outdoor_facility_type)
            room = it->room;
    }
    const Room* r = room_list.get(room);
    if (!r)
        return false;
    // A double press leaves the selection alone, even if the quick click flag is set in the same
    // step.
    if (quick && !dbl) {
        clear_selection();
        select_room(room);
        select_layout(r->layout);
    }
    if (dbl && open_details)
        show_room_detail(r->floor, room, 0, true);
    return true;
}

// Same rules as pick_room, for area sectors. The selection is made of two numbers, the room's area
// and the layout area it was built from.
bool FloorEdit::pick_room_area(bool open_details)
{
    DialogObject& world = dialog_manager.world_dialog();
    const bool dbl = world.left_double_press();
    const bool quick = world.left_quick_click();
    if (!quick && !dbl)
        return false;
    const ButtonRecord& b = input.buttons[0];
    const Hit h = pick_object(b.press_x, b.press_y, search_box(), GameObject::kind_area_sector);
    const RoomArea* a = h.object ? room_area_list.get(owner_number(h.object)) : nullptr;
    if (!a)
        return false;
    if (quick && !dbl) {
        clear_selection();
        select_room_area(a->number);
        select_layout_area(a->layout_area);
    }
    if (dbl && open_details) {
        const Room* r = room_list.get(a->room);
        show_room_detail(r ? r->floor : 0, a->room, a->number, false);
    }
    return true;
}

// Works from the mouse position alone, without a click, and returns 0 if no room is found. Since
// pick_object answers for one kind at a time, the question is put three times: room sector, area
// sector, then item.
int32_t FloorEdit::room_under_mouse()
{
    const Box3 box = search_box();
    if (const Hit h = pick_object(input.x, input.y, box, GameObject::kind_room_sector); h.object)
        return owner_number(h.object);
    if (const Hit h = pick_object(input.x, input.y, box, GameObject::kind_area_sector); h.object)
        if (const RoomArea* a = room_area_list.get(owner_number(h.object)))
            return a->room;
    if (const Hit h = pick_object(input.x, input.y, box, GameObject::kind_item); h.object) {
        const auto* it = static_cast<const Item*>(h.object);
        if (it->type_id() == outdoor_facility_type)
            return it->room;
    }
    return 0;
}

// Handles clicks on placed items. A double press opens details, Alt with a click copies, and a
// click in move mode lifts. A result of 0 lets click_select go on with its floor, room and area
// picks.
int32_t FloorEdit::adjust_item()
{
    DialogObject& world = dialog_manager.world_dialog();
    // The right click ends item moving but still returns 0, so the same click also reaches
    // clear_on_right_click and clears the selection.
    if (world.right_quick_click()) {
        set_flag(0);
        mousecr.set_shape(shape_plain);
        return 0;
    }
    const bool dbl = world.left_double_press();
    const bool quick = world.left_quick_click();
    if (!quick && !dbl)
        return 0;
    const bool alt = (input.modifiers & alt_keys) != 0;
    const ButtonRecord& b = input.buttons[0];
    const Hit h = pick_object(b.press_x, b.press_y, search_box(), GameObject::kind_item);
    if (!h.object)
        return 0;
    Item* item = static_cast<Item*>(h.object);
    const int32_t type = item->type_id();
    // These two types also act on what they stand in: a click selects the area, else the room,
    // else the floor, and a double press opens the matching room details. The code then carries on
    // with the item itself.
    if (type == outdoor_facility_type || type == outdoor_facility_type_b) {
        const Floor* fl = floor_list.get(item->floor);
        const Firm* firm = fl ? firm_list.get(fl->firm) : nullptr;
        if (firm && FirmType::is_type7_or_8(firm->firm_row))
            return 0;
        const Room* r = room_list.get(item->room);
        const RoomArea* a = r ? r->find_area(item->room_area) : nullptr;
        if (!dbl) {
            if (!a) {
                if (!r)
                    highlight_floor(item->floor);
                else {
                    select_room(r->number);
                    select_layout(r->layout);
                }
            } else {
                select_room_area(a->number);
                select_layout_area(a->layout_area);
            }
        } else {
            show_room_detail(item->floor, r ? r->number : 0, a ? a->number : 0, false);
        }
    }
    if (!item_res.is_placeable(item->def_number) || !floor_list.get(item->floor))
        return 0;
    // An item of the link class only points to another one. The linked item takes its place for
    // everything below, which is why the floor is looked up again afterwards.
    if (item->class_id() == CObjectItem::link_class) {
        auto* link = dynamic_cast<ItemClass33*>(item);
        item = link ? item_array.get(link->linked_item) : nullptr;
        if (!item)
            return 0;
    }
    Floor* fl = floor_list.get(item->floor);
    if (!fl)
        return 0;
    if (dbl) {
        Item* shown = parent_or_self(item);
        // An item that belongs to a set shows the set's details instead of its own.
        if (item_set_array.get(shown->item_set))
            detail_services().item_detail_set_item_object(shown->item_set);
        else
            detail_services().item_detail_set_item(shown->number);
        menu_services().show(menu_item_detail);
        return 1;
    }
    item = parent_or_self(item);
    ItemSet* set = item_set_array.get(item->item_set);
    // Alt counts only outside move mode; in move mode the same click lifts the item.
    if (!move_mode && alt) {
        copy_item(*item, set, *fl);
        return 1;
    }
    // A plain click outside move mode is left to the other picks, so clicking a piece of furniture
    // can still select its room.
    if (!move_mode)
        return 0;
    if (set)
        lift_item_set(*item, *set, *fl);
    else
        lift_item(*item, *fl);
    return 1;
}

// Selects the place the original belongs to, then opens the placing mode with a cursor of the same
// type. If the mode is not allowed, nothing has been changed yet.
void FloorEdit::copy_item(const Item& item, const ItemSet* set, const Floor& fl)
{
    // A copy: a new item or set of the same type in the same place of the plan.
    const int32_t m = set ? mode_place_item_set : mode_place_item;
    if (!mode_allowed(m))
        return;
    int32_t area_number = set ? set->room_area : item.room_area;
    int32_t layout_number = set ? set->layout : item.layout;
    if (set) {
        // In a room made from a layout the plan's numbers come from the design item. If an item in
        // room 12 has its design in layout 5, area 3, the cursor starts with layout 5, area 3 and
        // room 12.
        if (const ItemSet* design = item_set_array.get(set->layout_source))
            area_number = design->room_area, layout_number = design->layout;
    } else if (const Item* design = item_array.get(item.layout_placed)) {
        area_number = design->room_area, layout_number = design->layout;
    }
    clear_selection();
    if (!area_number) {
        if (!layout_number)
            highlight_floor(fl.number);
        else
            select_layout(layout_number);
    } else {
        select_layout_area(area_number);
    }
    // area_number may be a layout area, so it is not selected directly as a room area: find_area
    // turns it into the room's own area first.
    if (const Room* r = room_list.get(item.room)) {
        if (!area_number)
            select_room(r->number);
        else if (const RoomArea* a = r->find_area(area_number))
            select_room_area(a->number);
    }
    set_mode(m);
    const ItemSetRow* row = set ? item_set_res.row(set->def_number) : nullptr;
    const ItemDef* def = item.def();
    const char* code = set ? (row ? row->head.name : "") : (def ? def->head.name : "");
    start_item_cursor(code, fl, layout_number, area_number, item.room);
}

// Starts the placing mode with a cursor that looks and stands like the item, then picks the item
// up together with the things on it. Both checks come before set_mode, so a refusal leaves mode
// and floor as they were.
void FloorEdit::lift_item(Item& item, Floor& fl)
{
    if (!mode_allowed(mode_place_item) || !fl.check_item_removable(item))
        return;
    set_mode(mode_place_item);
    // The cursor is read after set_mode, which installs the one for the new mode.
    auto* c = dynamic_cast<CObjectItem*>(cursor);
    if (!c)
        return;
    const ItemDef* def = item.def();
    c->set_by_code(world_array.current, def ? def->head.name : "");
    c->height = fl.position.z;
    c->set_tag(item.room);
    c->set_floor(item.floor);
    c->set_area(item.room_area);
    c->move_to(item.position.x, item.position.y, item.position.z, 0);
    c->set_angles(item.angle1, item.angle2, item.angle3);
    c->layout = item.layout;
    const int32_t type = item.type_id();
    // set_by_code builds the ghost from the definition alone, so what was set on this one item,
    // such as a painting's texture and height, has to be copied over or the move would lose it.
    if (Item* g = c->ghost_item()) {
        if (type == 42 || type == 45) {
            auto* from = dynamic_cast<ItemPainting*>(&item);
            auto* to = dynamic_cast<ItemPainting*>(g);
            if (from && to) {
                to->set_texture(static_cast<int8_t>(from->texture_number), true);
                to->set_vertical_offset(from->vertical_offset);
            }
        } else if (item.class_id() == light_class && item_res.is_light_type(type) &&
                   placement_letter(item) == 'W') {
            auto* from = dynamic_cast<ItemLight*>(&item);
            auto* to = dynamic_cast<ItemLight*>(g);
            if (from && to)
                to->set_vertical_offset(from->vertical_offset);
        }
    }
    Layout* l = layout_list.get(item.layout);
    Room* room = room_list.get(item.room);
    if (!l) {
        c->moved = item.number;
        fl.pick_up_item(item);
        // Items with placement letter 'O' that overlap the lifted one travel with it. Counting
        // down keeps the numbers still to be visited valid even if a pick-up shortens the list.
        for (int32_t k = fl.item_count(); k >= 1; --k) {
            Item* o = fl.get_item(k);
            if (o && o != &item && placement_letter(*o) == 'O' && item.overlaps_item(*o)) {
                c->add_relative_item(item, *o);
                fl.pick_up_item(*o);
            }
        }
    } else {
        // In a room of a layout the layout's own items are lifted.
        Item* design = item_array.get(item.layout_placed);
        // The cursor remembers the design item rather than the placed one, because it is the
        // layout that changes.
        c->moved = design ? design->number : 0;
        if (design)
            l->pick_up_item(*design);
        // The overlap is tested between the placed items of this room, but what gets picked up are
        // their designs in the layout. An item without a design is still added to the cursor.
        for (int32_t k = room ? room->item_count() : 0; k >= 1; --k) {
            Item* o = room->get_item(k);
            if (!o || o == &item || placement_letter(*o) != 'O' || !item.overlaps_item(*o))
                continue;
            c->add_relative_item(item, *o);
            if (Item* od = item_array.get(o->layout_placed))
                l->pick_up_item(*od);
        }
    }
    // Props of a carrier are kept in a list of their own, so they are taken along without a letter
    // or overlap test, with or without a layout. Entries are numbered from 1.
    if (item.class_id() == CObjectItem::carrier_class)
        if (auto* stage = dynamic_cast<ItemStage*>(&item); stage && stage->props)
            for (int32_t k = stage->props->count(); k >= 1; --k)
                if (Item* o = item_array.get(Floor::list_entry(stage->props.get(), k))) {
                    c->add_relative_item(item, *o);
                    fl.pick_up_item(*o);
                }
}

// Does for a whole set what lift_item does for one item. Things lying on the set are tied to the
// member they overlap, so they keep their place relative to it.
void FloorEdit::lift_item_set(const Item& item, ItemSet& set, Floor& fl)
{
    if (!mode_allowed(mode_place_item_set) || !fl.check_item_set_removable(&set))
        return;
    set_mode(mode_place_item_set);
    auto* c = dynamic_cast<CObjectItemSet*>(cursor);
    if (!c)
        return;
    const ItemSetRow* row = item_set_res.row(set.def_number);
    c->set_by_code(world_array.current, row ? row->head.name : "");
    c->height = fl.position.z;
    c->set_floor(item.floor);
    c->set_area(item.room_area);
    c->layout = set.layout;
    c->set_tag(item.room);
    c->move_to(set.position.x, set.position.y, set.position.z, 0);
    c->set_angles(set.angle1, set.angle2, set.angle3);
    c->validate();
    // Without a row there are no known members, and the loops below do nothing.
    const int32_t members = row ? row->members_held() : 0;
    // Members may overlap each other; this test keeps them from being added a second time as
    // things lying on the set.
    auto in_set = [&](const Item& o) { return o.item_set == set.number; };
    Layout* l = layout_list.get(set.layout);
    if (!l) {
        c->moved_set = set.number;
        for (int32_t i = 0; i < members; ++i) {
            Item* m = item_array.get(set.items[i]);
            if (!m)
                continue;
            fl.pick_up_item(*m);
            for (int32_t k = fl.item_count(); k >= 1; --k) {
                Item* o = fl.get_item(k);
                if (o && !in_set(*o) && placement_letter(*o) == 'O' && m->overlaps_item(*o)) {
                    // The index i names the member that carries the item, and the last argument is
                    // the number of the item to be moved.
                    c->add_member_copy(i, *m, *o, o->number);
                    fl.pick_up_item(*o);
                }
            }
        }
        return;
    }
    // In a room of a layout the layout's own set and items are lifted.
    ItemSet* design = item_set_array.get(set.layout_source);
    // As with single items, the cursor moves the layout's set. Without a design the number is 0
    // and the loop below does not run.
    c->moved_set = design ? design->number : 0;
    c->set_area(set.room_area);
    const Room* room = room_list.get(item.room);
    for (int32_t i = 0; design && i < members; ++i) {
        Item* m = item_array.get(set.items[i]);
        // The same index is read in both sets, so placed member 2 is paired with design member 2.
        // The two lists must keep the same order.
        Item* dm = item_array.get(design->items[i]);
        if (!m || !dm)
            continue;
        l->pick_up_item(*dm);
        for (int32_t k = room ? room->item_count() : 0; k >= 1; --k) {
            Item* o = room->get_item(k);
            if (!o || in_set(*o) || placement_letter(*o) != 'O' || !m->overlaps_item(*o))
                continue;
            Item* od = item_array.get(o->layout_placed);
            // The copy follows the placed items, but the number handed on is that of the design,
            // or 0 if the item has none.
            c->add_member_copy(i, *m, *o, od ? od->number : 0);
            if (od)
                l->pick_up_item(*od);
        }
    }
}

// Tries item, right click, floor, room and area in this order, and the first success ends the
// search. An item click thus never also changes the floor selection through pick_floor.
int32_t FloorEdit::click_select()
{
    int32_t result = adjust_item();
    if (move_mode && !game.help_text[0])
        set_build_help("AdjustItem");
    // The freeze comes after adjust_item, so items can still be moved and copied; only the
    // selection picks are held back, and the step reports 0.
    if (tutorial.page_open() && tutorial.bytes.freeze_floor_select)
        return 0;
    if (!result)
        result = clear_on_right_click() ? 1 : 0;
    if (!result)
        result = pick_floor() ? 1 : 0;
    if (!result)
        result = pick_room(true) ? 1 : 0;
    if (!result)
        result = pick_room_area(true) ? 1 : 0;
    // A changed selection can make the open lists out of date, so those that are visible are
    // opened again. Closed ones stay closed.
    if (result) {
        if (menu_services().visible(menu_room_types))
            open_room_type_list();
        if (menu_services().visible(menu_textures))
            open_texture_list();
    }
    return result;
}
