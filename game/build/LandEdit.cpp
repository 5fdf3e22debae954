/*
 * Runs the land build view one frame at a time: click() passes the frame to the step of the
 * current tool, and that step reports whether it took the input. The tool number, the selected
 * place, the cursor object and move mode are shared by all the steps, and set_tool is where a
 * cursor is replaced. A step that changes tool therefore loses its cursor at once and must copy
 * out beforehand whatever it still needs. With no tool, a click is tried on items first and then
 * on the land below them, and hint_shown tells the second attempt whether the first already put up
 * a text.
 */
#include "build/LandEdit.h"

#include "build/BuildScene.h"
#include "build/CObject.h"
#include "build/CObjectAddFirm.h"
#include "build/CObjectAddPlace.h"
#include "build/CObjectAddTile.h"
#include "build/CObjectDelTile.h"
#include "build/CObjectItem.h"
#include "build/FloorEdit.h"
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
#include "floors/FloorTables.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "ilib/FormatText.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "services/DetailServices.h"
#include "world/CamMan.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr float search_half = 5000.0f;
constexpr int32_t outdoor_facility_type = 209;
constexpr int32_t outdoor_facility_type_b = 420;
constexpr uint8_t scenario_buys_land = 0x80;
constexpr int shape_plain = 1;
constexpr int shape_move = 3;
constexpr int shape_delete = 5;
constexpr int shape_delete_ok = 7;
constexpr size_t text_limit = 1023;

Box3 search_box()
{
    return build_scene::around_focus(search_half);
}

bool right_click()
{
    return dialog_manager.world_dialog().right_quick_click();
}

// A key without a text gives an empty string, because building a std::string from a null pointer
// is undefined.
std::string help(const char* key)
{
    const char* t = build_help_text(key);
    return t ? t : "";
}

void set_limited_help(std::string text)
{
    if (text.size() > text_limit)
        text.resize(text_limit);
    game.set_help_text(text.c_str());
}

} // namespace

LandEdit::~LandEdit()
{
    // Deleting null does nothing, so tools without a cursor need no test here.
    delete cursor;
    cursor = nullptr;
}

CObject* LandEdit::make_cursor(int32_t t)
{
    switch (t) {
    case tool_add_place:
        return new CObjectAddPlace();
    case tool_add_firm:
        return new CObjectAddFirm();
    case tool_place_item:
        return new CObjectItem();
    case tool_add_pool_tiles:
        return new CObjectAddPoolTile();
    case tool_delete_pool_tiles:
        return new CObjectDelPoolTile();
    case tool_add_path_tiles:
        return new CObjectAddPathTile();
    case tool_delete_path_tiles:
        return new CObjectDelPathTile();
    // Tool numbers without a cursor class end up here, so every caller has to accept null.
    default:
        return nullptr;
    }
}

void LandEdit::set_tool(int32_t t)
{
    // Asking for the current tool changes nothing: the cursor and move mode stay as they are. Code
    // that wants a fresh cursor for the same tool has to pass through tool_none first, as
    // click_place_item does.
    if (t < 0 || t >= tool_count || t == tool)
        return;
    if (tool >= 1 && tool <= 11 && cursor) {
        delete cursor;
        cursor = nullptr;
    }
    tool = t;
    // The plain shape is set before the switch, so only the deleting tools have to choose another
    // one.
    mousecr.set_shape(shape_plain);
    switch (t) {
    case tool_delete_item:
        mousecr.set_shape(shape_delete);
        break;
    case tool_delete_pool_tiles:
    case tool_delete_path_tiles:
        mousecr.set_shape(shape_delete);
        if (!cursor)
            cursor = make_cursor(t);
        break;
    case tool_none:
        break;
    default:
        if (!cursor)
            cursor = make_cursor(t);
        break;
    }
    // Every real change of tool ends move mode. A caller that wants it to continue must turn it on
    // again after set_tool, not before.
    set_mouse_mode(0);
}

bool LandEdit::tool_valid(int32_t t) const
{
    // Tool 0 needs no place, and numbers above 11 also pass: this is not a range check, which
    // set_tool does for itself.
    if (t <= 0 || t > 11)
        return true;
    return place_list.get(place) != nullptr;
}

void LandEdit::set_mouse_mode(int32_t on)
{
    move_mode = on;
    // Turning the mode off leaves the mouse shape alone; in set_tool the shape for the new tool
    // has already been chosen by then.
    if (on)
        mousecr.set_shape(shape_move);
}

int32_t LandEdit::select_place(int32_t n)
{
    if (n == place)
        return 0;
    // Only the selected place shows whose plots are whose.
    if (Place* old = place_list.get(place))
        old->free_actor();
    if (Place* p = place_list.get(n))
        p->create_actor();
    // The number is stored even if no place has it, so other code tests place_list.get(place)
    // rather than place itself.
    place = n;
    world_view.set_selected_place(n);
    set_tool(tool_none);
    // Clearing the selection returns 0 as well, so 0 does not prove that nothing changed.
    return place;
}

int32_t LandEdit::click()
{
    switch (tool) {
    case tool_none:
        return click_select();
    case tool_add_place:
        return click_add_place();
    case tool_add_firm:
        return click_add_firm();
    case tool_place_item:
        return click_place_item();
    case tool_delete_item:
        return click_delete_item();
    case tool_add_pool_tiles:
        return click_add_pool_tiles();
    case tool_delete_pool_tiles:
        return click_delete_pool_tiles();
    case tool_add_path_tiles:
        return click_add_path_tiles();
    case tool_delete_path_tiles:
        return click_delete_path_tiles();
    default:
        return 0;
    }
}

bool LandEdit::land_buying_allowed()
{
    if (tutorial.page_open() && tutorial.bytes.hide_land_hint)
        return false;
    if (game.scenario != 0) {
        const ScenarioRow* s = scenario_res.row(game.scenario);
        // Only the one bit counts: permissions 0x81 let the checks go on, 0x7F refuses. A scenario
        // number without a row does not refuse by itself.
        if (s && (s->permissions & scenario_buys_land) == 0)
            return false;
    }
    return game.sandbox_row == 0;
}

int32_t LandEdit::click_select()
{
    if (right_click()) {
        clear_place();
        return 1;
    }
    // Cleared before the two attempts because the flag is static and would otherwise keep the last
    // frame's value, which would hold back the land hint.
    hint_shown = 0;
    if (const int32_t r = select_object())
        return r;
    return land_hint();
}

// Handles the item under the mouse. A result of 0 lets land_hint use the same click, so returning
// 1 is what keeps a click on a building from also acting on the plot under it.
int32_t LandEdit::select_object()
{
    if (world_view.focus_floor || !dialog_manager.world_dialog().mouse_over())
        return 0;
    const Hit h = pick_object(input.x, input.y, search_box(), GameObject::kind_item);
    if (!h.object)
        return 0;
    Item* item = static_cast<Item*>(h.object);
    const Floor* fl = floor_list.get(item->floor);
    if (const Firm* firm = firm_list.get(item->firm)) {
        const std::string kind = help(CObjectAddFirm::kind_key(firm->firm_row));
        set_limited_help(format_text(help("LandHintViewInterior").c_str(), kind.c_str()));
        hint_shown = 1;
    } else if (fl) {
        hint_shown = 1;
    }
    DialogObject& world = dialog_manager.world_dialog();
    const bool dbl = world.left_double_press();
    const bool quick = world.left_quick_click();
    // Hovering ends here, after any hint is set; everything below needs a click.
    if (!quick && !dbl)
        return 0;
    const int32_t type = item->type_id();
    if (type == outdoor_facility_type || type == outdoor_facility_type_b) {
        const int32_t p = fl ? fl->place_number() : 0;
        if (!dbl) {
            // No return follows, so the checks below run with the newly selected place.
            select_place(p);
        } else {
            detail_services().item_detail_set_item(item->number);
            menu_services().show(menu_item_detail);
        }
    }
    // An item on a floor that is neither outdoor nor land takes the click without further action.
    // The same holds for an item whose floor number finds no floor.
    if (item->floor && (!fl || (fl->row_kind() != FloorRow::kind_outdoor &&
                                fl->row_kind() != FloorRow::kind_land)))
        return 1;
    // Returning 0 hands the click to land_hint, which can then select the place that owns the
    // plot.
    if (!place_list.get(place) || !item_res.is_placeable(item->def_number))
        return 0;
    // An item held by another stands for its holder: details and moving apply to the holder.
    Item* shown = item_array.get(item->holder);
    if (!shown)
        shown = item;
    if (dbl) {
        if (item_set_array.get(shown->item_set))
            detail_services().item_detail_set_item_object(shown->item_set);
        else
            detail_services().item_detail_set_item(shown->number);
        menu_services().show(menu_item_detail);
        return 1;
    }
    // Outside move mode a single click on an item counts as a click on the land.
    if (!move_mode)
        return 0;
    Floor* f = floor_list.get(shown->floor);
    if (f && tool_valid(tool_place_item) && f->check_item_removable(*shown)) {
        // Creates the cursor that the next lines fill, and also clears move_mode; click_place_item
        // turns that on again once the item is put down.
        set_tool(tool_place_item);
        if (auto* c = dynamic_cast<CObjectItem*>(cursor)) {
            const ItemDef* d = shown->def();
            c->set_by_code(world_array.current, d ? d->head.name : "");
            c->height = f->position.z;
            c->set_tag(0);
            c->set_floor(shown->floor);
            c->set_area(0);
            c->move_to(shown->position.x, shown->position.y, shown->position.z, 0);
            c->set_angles(shown->angle1, shown->angle2, shown->angle3);
            c->layout = shown->layout;
            // This number is how click_place_item tells a move from placing a new item. The item
            // is picked up last, after its position, angles and layout have been copied to the
            // cursor.
            c->moved = shown->number;
            f->pick_up_item(*shown);
        }
    }
    return 1;
}

int32_t LandEdit::land_hint()
{
    if (world_view.focus_floor || !dialog_manager.world_dialog().mouse_over())
        return 0;
    DialogObject& world = dialog_manager.world_dialog();
    const bool dbl = world.left_double_press();
    const bool quick = world.left_quick_click();
    // A hint set for an item stays on screen while the mouse only hovers, but a click still goes
    // through to the land.
    if (hint_shown && !dbl && !quick)
        return 0;
    D3DVECTOR p{};
    if (!pick_scene_point(p))
        return 0;
    Place* pl = find_place_at(p.x, p.y);
    const Land* land = pl ? pl->get_land() : nullptr;
    if (!land)
        return 0;
    const int32_t plot = land->plot_at(p.x, p.y);
    const LandPlot* lp = plot ? land->get_plot(plot) : nullptr;
    if (!lp)
        return 0;
    const bool bought = lp->bought != 0;
    const bool allowed = land_buying_allowed();
    if (allowed) {
        const bool selected = place_list.get(place) != nullptr;
        // While the land mode menu is active with a place selected, no text is set, yet the hint
        // still counts as shown.
        if (!(selected && menu_services().visible(menu_land_mode) &&
              menu_services().land_mode_menu_active())) {
            if (selected && bought)
                set_limited_help(help("LandHintSelectedLand"));
            else if (selected)
                set_limited_help(help("LandHintNoLandBought") + "\n" +
                                 help("LandHintSelectedLand"));
            else if (bought)
                set_limited_help(help("LandHint"));
            else
                set_limited_help(help("LandHint") + " " + help("LandHintNoLandBought"));
        }
        hint_shown = 1;
    }
    if (!dbl && !quick)
        return 0;
    if (!dbl) {
        select_place(pl->number);
    } else if (!bought && allowed) {
        menu_services().buy_land_clear();
        menu_services().buy_land_set_land(pl->land, plot);
        menu_services().show(menu_buy_land);
    }
    return 1;
}

bool LandEdit::right_click_exit()
{
    // Without a cursor the right click is not taken and the step goes on. After true the cursor
    // has been deleted, so callers return at once.
    if (!right_click() || !cursor)
        return false;
    set_tool(tool_none);
    return true;
}

int32_t LandEdit::refresh_cursor(bool deleting)
{
    if (right_click_exit())
        return 1;
    if (!cursor)
        return 0;
    if (deleting)
        mousecr.set_shape(cursor->can_place() ? shape_delete_ok : shape_delete);
    cursor->refresh();
    return 0;
}

int32_t LandEdit::click_add_place()
{
    return refresh_cursor(false);
}

int32_t LandEdit::click_add_pool_tiles()
{
    return refresh_cursor(false);
}

int32_t LandEdit::click_add_path_tiles()
{
    return refresh_cursor(false);
}

int32_t LandEdit::click_delete_path_tiles()
{
    return refresh_cursor(false);
}

int32_t LandEdit::click_delete_pool_tiles()
{
    return refresh_cursor(true);
}

int32_t LandEdit::click_add_firm()
{
    if (right_click_exit())
        return 1;
    if (!cursor)
        return 0;
    // The cursor's result is a firm number and not a pointer, so it stays usable after set_tool
    // deletes the cursor.
    const int32_t firm = cursor->refresh();
    if (!firm)
        return 0;
    set_tool(tool_none);
    if (const Firm* f = firm_list.get(firm)) {
        menu_services().firm_name_set(f->number, f->name);
        menu_services().show(menu_firm_name);
    }
    return 1;
}

int32_t LandEdit::click_place_item()
{
    auto* c = dynamic_cast<CObjectItem*>(cursor);
    // Read before refresh, so the outcome below is judged by what the cursor carried at the start
    // of the frame.
    const bool moving = c && item_array.get(c->moved);
    if (moving)
        mousecr.set_shape(shape_move);
    if (right_click() && cursor) {
        set_tool(tool_none);
        return 1;
    }
    if (!c)
        return 0;
    const int32_t placed = c->refresh();
    if (moving) {
        if (!placed)
            return 0;
        set_tool(tool_none);
        // Has to follow set_tool, which resets both the mode and the mouse shape. The player can
        // then pick up the next item straight away.
        set_mouse_mode(1);
        return 1;
    }
    const int32_t next = c->next_def_on_key(0);
    const ItemDef* d = item_res.row(next);
    if (!next || !d)
        return 0;
    // Floor and height are copied first because set_tool deletes the cursor that c points to.
    const int32_t old_floor = c->floor;
    const float z = floor_list.get(old_floor)->position.z;
    // Going through tool 0 forces a new cursor; setting tool_place_item directly would be ignored
    // as no change.
    set_tool(tool_none);
    if (!tool_valid(tool_place_item))
        return 1;
    set_tool(tool_place_item);
    if (auto* n = dynamic_cast<CObjectItem*>(cursor)) {
        n->set_by_code(world_array.current, d->head.name);
        n->set_area(0);
        n->set_floor(old_floor);
        n->set_tag(0);
        n->height = z;
    }
    return 1;
}

// This tool has no cursor object, so it does its own picking each frame. It returns 0 even on a
// frame in which an item is removed; only the right-click exit counts as taken input.
int32_t LandEdit::click_delete_item()
{
    if (right_click()) {
        set_tool(tool_none);
        return 1;
    }
    set_build_help("DeleteItem", true);
    const Hit h = pick_object(input.x, input.y, search_box(), GameObject::kind_item);
    if (!h.object) {
        mousecr.set_shape(shape_delete);
        return 0;
    }
    Item* item = static_cast<Item*>(h.object);
    if (Item* p = item_array.get(item->holder))
        item = p;
    Floor* f = floor_list.get(item->floor);
    // Items on another place's land are not this place's to delete.
    if (!f || f->place_number() != place)
        return 0;
    const bool dbl = dialog_manager.world_dialog().left_double_press();
    mousecr.set_shape(FloorEdit::remove_if_movable(*f, *item, dbl) ? shape_delete_ok
                                                                   : shape_delete);
    return 0;
}

Place* LandEdit::find_place_at(float x, float y) const
{
    // Counts down, so where two lands cover the same point the place with the higher number wins.
    for (int32_t n = place_list.count(); n >= 1; --n) {
        Place* p = place_list.get(n);
        const Land* l = p ? p->get_land() : nullptr;
        // A place whose world is 0 is matched in whichever world is current.
        if (!l || (p->world && p->world != world_array.current))
            continue;
        int32_t i = 0, j = 0;
        l->world_to_cell(x, y, i, j);
        // The upper bounds are exclusive: a land 10 cells wide accepts columns 0 to 9.
        if (i >= 0 && i < l->width && j >= 0 && j < l->height)
            return p;
    }
    return nullptr;
}

LandEdit::Hit LandEdit::pick_object(int32_t x, int32_t y, const Box3& box, int32_t kind)
{
    Segment3 ray{};
    if (!build_scene::current() || !build_scene::ray_at(x, y, ray))
        return {};
    // For items and places the ray passes through objects of other kinds, so an item behind a unit
    // is still found. For any other kind the nearest object decides, and if it is of a different
    // kind the pick finds nothing.
    const bool own_kind_only = kind == GameObject::kind_item || kind == GameObject::kind_place;
    const Hit best =
        build_scene::nearest_actor(ray, box, false, [&](const Actor&, const GameObject& o) {
            return !own_kind_only || o.kind == kind;
        });
    if (!best.object || best.object->kind != kind)
        return {};
    return best;
}

bool LandEdit::pick_scene_point(D3DVECTOR& out)
{
    return build_scene::plane_point_at(input.x, input.y, out);
}
