/*
 * Runs the browser dialog in which furnishings are picked for the floor editor to place. A choice
 * runs down from class to type to item, and changing the class clears what was chosen below it and
 * refreshes the panels that depend on it. While the dialog is visible, update polls the editor
 * through sync_context to learn which floor, layout or layout area is being worked on, and process
 * passes input to the lists. start_placing and apply_light_set act on the picked entry and end in
 * reset, which stores the choices before clearing them so that Space can reopen the class and
 * type.
 */
#include "menu/i_itemlistex.h"

#include "build/CObjectItem.h"
#include "build/FloorEdit.h"
#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/Item.h"
#include "items/ItemTables.h"
#include "menu/i_buildmenus.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldView.h"

namespace {

constexpr int32_t key_space = 32;
constexpr int32_t key_escape = 27;

// May be null, so callers test the result before using it.
FloorEdit* editor()
{
    return view_input.floor_edit;
}

// Where the editor works: a layout area with its room area, else a room of
// its layout, else its floor.
struct Where
{
    // Set only together with room_area, and then layout stays null. When neither a layout area nor
    // a layout is found, only floor can be set.
    LayoutArea* area = nullptr;
    RoomArea* room_area = nullptr;
    Layout* layout = nullptr;
    Room* room = nullptr;
    Floor* floor = nullptr;
};

// Tries the narrowest place first and falls back to wider ones. The floor can still be null in
// every case, so callers have to check it.
Where where(const FloorEdit& fe)
{
    Where w;
    w.area = layout_area_list.get(fe.selected_layout_area);
    w.room_area = room_area_list.get(fe.selected_room_area);
    if (w.area && w.room_area) {
        // The floor is reached through the room. A room area whose room is not found still returns
        // here, with room and floor null, and does not fall through to the layout.
        w.room = room_list.get(w.room_area->room);
        w.floor = w.room ? floor_list.get(w.room->floor) : nullptr;
        return w;
    }
    // Half a pair counts as nothing: an area without its room area is dropped, so that callers can
    // test either pointer alone.
    w.area = nullptr;
    w.room_area = nullptr;
    w.layout = layout_list.get(fe.selected_layout);
    w.room = room_list.get(fe.selected_room);
    if (w.layout && w.room) {
        w.floor = floor_list.get(w.room->floor);
        return w;
    }
    // The same holds for a layout without a selected room. What is left is the floor the view is
    // focused on.
    w.layout = nullptr;
    w.room = nullptr;
    w.floor = floor_list.get(world_view.focus_floor);
    return w;
}

bool active(uint32_t control)
{
    const DialogObject* o = Menu::object_of(control);
    return o && o->is_active();
}

// Writes left, top, right, bottom in the order x1, y1, x2, y2. With a null object it returns false
// and leaves rect as it was.
bool rect_of(const DialogObject* o, int32_t rect[4])
{
    if (!o)
        return false;
    rect[0] = o->rect.x1;
    rect[1] = o->rect.y1;
    rect[2] = o->rect.x2;
    rect[3] = o->rect.y2;
    return true;
}

} // namespace

ItemListEx::ItemListEx()
{
    ItemListEx::release();
}

ItemListEx::~ItemListEx()
{
    ItemListEx::release();
}

// Builds the dialog anew, releasing an earlier one first. Returns false if the dialog or one of
// the five main panels is missing; missing managers, menus or buttons do not change the result.
bool ItemListEx::create(uint32_t parent)
{
    release();
    if (!create_dialog("ItemListEx", parent))
        return false;
    class_panel = find_in(dialog, "ItemListExItemClassList");
    close_button = find_in(dialog, "ItemListExCloseButton");
    // Control names such as ItemListExListManager and ItemListExItemMenu are looked up several
    // times, so each search starts from its own panel. Searching from the dialog instead could
    // bind a list to another panel's controls.
    type_panel = find_in(class_panel, "ItemListExItemTypeList");
    list_two_panel = find_in(class_panel, "ItemListExItemListTwo");
    light_panel = find_in(class_panel, "ItemListExItemListLightSet");
    class_manager = find_in(class_panel, "ItemListExListManager");
    class_lists = std::make_unique<ItemListExClassLineLists>();
    class_lists->init(this, class_manager);
    list_one_panel = find_in(type_panel, "ItemListExItemListOne");
    type_manager = find_in(type_panel, "ItemListExListManager");
    type_lists = std::make_unique<ItemListExTypeLineLists>();
    type_lists->init(this, type_manager);

    one_menu = find_in(list_one_panel, "ItemListExItemMenu");
    one_manager = find_in(list_one_panel, "ItemListExListManager");
    menu_a = std::make_unique<ItemListExItemMenuA>();
    menu_a->bind_controls(this, one_menu);
    list_one = std::make_unique<ItemListExItemLineListsOne>();
    list_one->init(this, one_manager);

    two_menu = find_in(list_two_panel, "ItemListExItemMenu");
    two_manager = find_in(list_two_panel, "ItemListExListManager");
    menu_b = std::make_unique<ItemListExItemMenuB>();
    menu_b->bind_controls(this, two_menu);
    list_two = std::make_unique<ItemListExItemLineListsTwo>();
    list_two->init(this, two_manager);

    light_menu = find_in(light_panel, "ItemListExItemMenu");
    light_manager = find_in(light_panel, "ItemListExListManager");
    menu_c = std::make_unique<ItemListExItemMenuC>();
    menu_c->bind_controls(this, light_menu);
    light_lists = std::make_unique<ItemListExLightSetLineLists>();
    light_lists->init(this, light_manager);

    bind_pool_menu();
    const bool complete =
        class_panel && type_panel && list_one_panel && list_two_panel && light_panel;
    // Cleared so that the next sync_context sees whatever the editor has selected as a change.
    // With place_code 0, the reset below also hides the class panel.
    floor = layout = area = 0;
    place_code = 0;
    context = 0;
    reset();
    return complete;
}

// Can be called repeatedly: handles go to 0 and the owned lists and menus are destroyed. These
// were set up with the dialog's controls, so they go before Menu::release runs.
void ItemListEx::release()
{
    class_panel = type_panel = list_one_panel = list_two_panel = light_panel = pool_menu = 0;
    close_button = 0;
    class_manager = type_manager = one_menu = one_manager = two_menu = two_manager = 0;
    light_menu = light_manager = 0;
    pool_shape_menu = pool_style_menu_a = pool_costs_group = pool_style_menu_b = 0;
    for (int i = 0; i < pool_button_count; ++i)
        pool_buttons[i] = pool_selected[i] = 0;
    pool_cost_text = pool_maintenance_text = 0;
    class_lists.reset();
    type_lists.reset();
    list_one.reset();
    list_two.reset();
    light_lists.reset();
    menu_a.reset();
    menu_b.reset();
    menu_c.reset();
    Menu::release();
}

// Choices survive hide and are cleared here instead. The reset remembers them first, which is how
// Space can reopen the class and type that were open when the browser was last hidden.
void ItemListEx::show()
{
    Menu::show();
    sync_context();
    reset();
}

void ItemListEx::hide()
{
    Menu::hide();
}

void ItemListEx::update()
{
    if (!is_visible())
        return;
    sync_context();
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (ItemListExItemMenu* m : {static_cast<ItemListExItemMenu*>(menu_a.get()),
                                  static_cast<ItemListExItemMenu*>(menu_b.get()),
                                  static_cast<ItemListExItemMenu*>(menu_c.get())})
        if (m)
            m->turn_preview(game_sys.frame_real_time);
}

// ---- following the floor editor

bool ItemListEx::sync_context()
{
    // Returns true only if something changed and the panels were refreshed. Without an editor, or
    // with no floor, layout or area selected, it hides the browser and returns false.
    FloorEdit* fe = editor();
    if (!fe) {
        hide();
        return false;
    }
    const int32_t code = fe->selected_item_class();
    bool changed = false;
    // The selected code is compared here only when the floor is unchanged, since a new floor
    // already counts as a change. place_code itself is updated further down, once it is known that
    // the browser stays open.
    if (fe->highlighted_floor == floor) {
        changed = code != place_code;
    } else {
        floor = fe->highlighted_floor;
        changed = true;
    }
    if (fe->selected_layout != layout) {
        layout = fe->selected_layout;
        changed = true;
    }
    if (fe->selected_layout_area != area) {
        area = fe->selected_layout_area;
        changed = true;
    }
    if (floor == 0 && layout == 0 && area == 0) {
        hide();
        return false;
    }
    if (!changed)
        return false;
    if (code != place_code) {
        place_code = code;
        refresh_class_panel();
    }
    // One bit for the kind of place, the narrowest winning: area 4, layout 2, floor 1. With floor
    // 5 and layout 3 selected but no area, the context is 2.
    const int32_t bits = area ? 4 : layout ? 2 : 1;
    if (bits != context) {
        context = bits;
        refresh_class_panel();
    }
    refresh_panels();
    return true;
}

item_browser::Place ItemListEx::place() const
{
    return {place_code, context, firm_type()};
}

// Takes the firm from the floor, else from the layout, else from the layout the area belongs to.
// If none of them leads to a known firm the result is 0.
int32_t ItemListEx::firm_type() const
{
    int32_t firm = 0;
    if (const Floor* f = floor_list.get(floor))
        firm = f->firm;
    else if (const Layout* l = layout_list.get(layout))
        firm = l->firm;
    else if (const LayoutArea* a = layout_area_list.get(area))
        if (const Layout* al = layout_list.get(a->layout))
            firm = al->firm;
    const Firm* f = firm_list.get(firm);
    return f ? f->type_id() : 0;
}

// Nonzero means the class needs no choice of type. The panels use this to decide between the type
// panel and list two.
int32_t ItemListEx::single_type_of(int32_t item_class) const
{
    return item_class ? item_browser::single_type(item_class, place()) : 0;
}

// Looked up once and cached; a negative light_dummy means not found yet, so a failed search is
// repeated on the next call.
int32_t ItemListEx::light_set_dummy()
{
    if (light_dummy < 0)
        light_dummy = item_res.find("LightSetDummy");
    return light_dummy;
}

// The room count of the layout, or of the layout the area belongs to. A plain floor counts once,
// so the result there is 1.
int32_t ItemListEx::room_multiplier() const
{
    if (const Layout* l = layout_list.get(layout))
        return l->room_count();
    if (const LayoutArea* a = layout_area_list.get(area))
        if (const Layout* al = layout_list.get(a->layout))
            return al->room_count();
    return 1;
}

// ---- panels

void ItemListEx::refresh_class_panel()
{
    if (place_code == 0) {
        hide_control(class_panel);
        return;
    }
    show_control(class_panel);
    if (class_lists)
        class_lists->fill();
}

// Shown only for a class that has several types to choose from. The pool and light classes have
// panels of their own. The list is filled even when the panel is hidden, so it follows the current
// choice.
void ItemListEx::refresh_type_panel()
{
    const bool own_panel = chosen_class == class_pool || chosen_class == class_light;
    build_menus::show_if(type_panel,
                         chosen_class != 0 && !own_panel && single_type_of(chosen_class) == 0);
    if (type_lists)
        type_lists->fill();
}

void ItemListEx::refresh_list_one_panel()
{
    build_menus::show_if(list_one_panel, chosen_type != 0);
    if (list_one)
        list_one->fill();
    if (menu_a)
        menu_a->refresh();
}

// The counterpart of the type panel: the same test with the single type present. For a given class
// at most one of the two is shown.
void ItemListEx::refresh_list_two_panel()
{
    const bool own_panel = chosen_class == class_pool || chosen_class == class_light;
    build_menus::show_if(list_two_panel,
                         chosen_class != 0 && !own_panel && single_type_of(chosen_class) != 0);
    if (list_two)
        list_two->fill();
    if (menu_b)
        menu_b->refresh();
}

void ItemListEx::refresh_light_panel()
{
    if (chosen_class != class_light) {
        hide_control(light_panel);
        return;
    }
    show_control(light_panel);
    if (light_lists)
        light_lists->fill();
    if (menu_c)
        menu_c->refresh();
}

// The class panel and each panel below it read the current choices, so this can be called at any
// time without changing them.
void ItemListEx::refresh_panels()
{
    refresh_class_panel();
    refresh_type_panel();
    refresh_list_one_panel();
    refresh_list_two_panel();
    refresh_light_panel();
    refresh_pool_costs();
}

// ---- choices

void ItemListEx::choose_class(int32_t c)
{
    // Choosing the same class again keeps the type and items chosen under it. It also means
    // choose_class(0) does nothing when no class is chosen, so reset clears the rest itself.
    if (c == chosen_class)
        return;
    chosen_class = c;
    choose_type(0);
    set_pool_type(0);
    two_item = two_set = 0;
    light_set = 0;
    refresh_type_panel();
    refresh_list_two_panel();
    refresh_light_panel();
    refresh_pool_costs();
}

void ItemListEx::choose_type(int32_t t)
{
    if (t == chosen_type)
        return;
    chosen_type = t;
    if (t == 0)
        one_item = one_set = 0;
    refresh_list_one_panel();
}

// ListChoice refers to the members themselves, so the setters below write through their const copy
// into one_item, two_item and the rest. Any list number other than 1 means list two.
ItemListEx::ListChoice ItemListEx::list_choice(int32_t list)
{
    if (list == 1)
        return {one_item, one_set, one_hover_item, one_hover_set};
    return {two_item, two_set, two_hover_item, two_hover_set};
}

// An item and a set exclude each other within a list. Setting a nonzero item drops the set, while
// setting 0 clears the item alone and leaves a chosen set in place.
void ItemListEx::set_list_item(int32_t list, int32_t v)
{
    const ListChoice c = list_choice(list);
    c.item = v;
    if (v)
        c.set = 0;
}

void ItemListEx::set_list_set(int32_t list, int32_t v)
{
    const ListChoice c = list_choice(list);
    c.set = v;
    if (v)
        c.item = 0;
}

namespace {

// A hover change shows in the list's own item menu.
template <class MenuA, class MenuB> void refresh_list_menu(int32_t list, MenuA* a, MenuB* b)
{
    if (list == 1 && a)
        a->refresh();
    else if (list != 1 && b)
        b->refresh();
}

} // namespace

void ItemListEx::set_list_hover_item(int32_t list, int32_t v)
{
    const ListChoice c = list_choice(list);
    // Besides saving a refresh, this keeps a set's hover alive: passing 0 when no item is hovered
    // returns before hover_set is cleared.
    if (v == c.hover_item)
        return;
    c.hover_item = v;
    c.hover_set = 0;
    refresh_list_menu(list, menu_a.get(), menu_b.get());
}

void ItemListEx::set_list_hover_set(int32_t list, int32_t v)
{
    const ListChoice c = list_choice(list);
    if (v == c.hover_set)
        return;
    c.hover_set = v;
    c.hover_item = 0;
    refresh_list_menu(list, menu_a.get(), menu_b.get());
}

void ItemListEx::set_hover_light_set(int32_t v)
{
    if (v == hover_light_set)
        return;
    hover_light_set = v;
    if (menu_c)
        menu_c->refresh();
}

// Clears lists one and two but leaves class and type, so closing with Escape still lets the next
// show remember them.
void ItemListEx::clear_list_choices()
{
    for (auto* m : {static_cast<ItemListExLineLists*>(list_one.get()),
                    static_cast<ItemListExLineLists*>(list_two.get())})
        if (m)
            m->clear_selection();
    one_item = one_set = one_hover_item = one_hover_set = 0;
    two_item = two_set = two_hover_item = two_hover_set = 0;
}

void ItemListEx::reset()
{
    // Must come before choose_class(0), which wipes these values. A second reset with nothing
    // chosen in between therefore remembers no class and no type.
    remembered = {chosen_class, chosen_type, one_item,   one_set, two_item, two_set,
                  light_set,    pool_type,   pool_shape, style_a, style_b};
    choose_class(0);
    if (list_one)
        list_one->clear_selection();
    // Repeated here because choose_type clears the chosen item and set only when the type really
    // changes, and it does not touch the hover values.
    one_item = one_set = one_hover_item = one_hover_set = 0;
    if (type_lists)
        type_lists->clear_selection();
    refresh_type_panel();
    if (list_two)
        list_two->clear_selection();
    two_item = two_set = two_hover_item = two_hover_set = 0;
    refresh_list_two_panel();
    reset_pool_menu();
    if (class_lists)
        class_lists->clear_selection();
    choose_type(0);
    refresh_class_panel();
    refresh_panels();
}

// ---- placing

void ItemListEx::start_placing(int32_t item, int32_t item_set)
{
    // A nonzero item wins over item_set. Nothing is placed without a floor, a record name and a
    // mode the editor allows, but the choices are reset in every case.
    if (FloorEdit* fe = editor()) {
        const Where w = where(*fe);
        const int32_t mode = item ? FloorEdit::mode_place_item : FloorEdit::mode_place_item_set;
        const char* code = item ? item_res.record_name(item) : item_set_res.record_name(item_set);
        if (w.floor && code && fe->mode_allowed(mode)) {
            fe->set_mode(mode);
            // The cursor is read after set_mode, so it is the one belonging to the new mode. Any
            // other kind of cursor is left alone.
            if (auto* c = dynamic_cast<CObjectItem*>(fe->cursor)) {
                c->set_by_code(world_array.current, code);
                c->height = w.floor->position.z;
                c->set_floor(w.floor->number);
                // In a layout area both items and sets get the room number as their tag; in a
                // layout only sets do. On a plain floor neither area, layout nor tag is set here.
                if (w.area) {
                    c->set_area(w.area->number);
                    c->set_tag(w.room ? w.room->number : 0);
                } else if (w.layout) {
                    c->layout = w.layout->number;
                    if (item_set)
                        c->set_tag(w.room ? w.room->number : 0);
                }
            }
        }
    }
    reset();
}

void ItemListEx::apply_light_set(int32_t item)
{
    FloorEdit* fe = editor();
    if (!fe) {
        reset();
        return;
    }
    const Where w = where(*fe);
    // The old lights go first; the dummy stands for "no lights".
    const int32_t lights = item == light_set_dummy() ? 0 : item;
    // Applies to the narrowest place found. If the dummy were item 57, passing 57 would only call
    // decorate_walls(0), while passing 60 would call it with 0 and then with 60.
    if (w.room_area) {
        w.room_area->decorate_walls(0);
        if (lights)
            w.room_area->decorate_walls(lights);
    } else if (w.room) {
        w.room->decorate_walls(0);
        if (lights)
            w.room->decorate_walls(lights);
    } else if (w.floor) {
        w.floor->decorate_walls(0);
        if (lights)
            w.floor->decorate_walls(lights);
    }
    reset();
}

// ---- input

void ItemListEx::process()
{
    if (!is_visible())
        return;
    const int32_t key = GameSys::current_key(input);
    if (key == key_space) {
        // Copied and cleared first, so a second Space finds nothing to restore. The order matters:
        // choose_class clears the type and the pool choice and refills the type list, so the type
        // is looked up after it and the pool menu comes last.
        const Remembered r = remembered;
        remembered = {};
        if (class_lists && r.item_class)
            if (const int32_t i = class_lists->index_of(r.item_class); i != -1) {
                class_lists->select(i);
                choose_class(r.item_class);
            }
        if (type_lists && r.type)
            if (const int32_t i = type_lists->index_of(r.type); i != -1) {
                type_lists->select(i);
                choose_type(r.type);
            }
        restore_pool_menu(r.pool_type, r.pool_shape);
        return;
    }
    const bool escape = key == key_escape;
    // While the editor is in a mode other than select, a right click does not close the browser.
    const bool right_click = !escape && dialog_manager.root_right_quick_click() &&
                             (!editor() || editor()->mode == FloorEdit::mode_select);
    if (escape || right_click || clicked(close_button)) {
        // Clears the pending character, so code that reads it later does not act on the same
        // Escape.
        if (escape)
            input.ev_char = 0;
        clear_list_choices();
        hide();
        return;
    }
    // The pointers are collected before the loop runs, so a click handler must not release the
    // browser. A reset is fine, as it clears the lists but keeps the objects.
    for (ItemListExLineLists* m : {static_cast<ItemListExLineLists*>(class_lists.get()),
                                   static_cast<ItemListExLineLists*>(type_lists.get()),
                                   static_cast<ItemListExLineLists*>(list_one.get()),
                                   static_cast<ItemListExLineLists*>(list_two.get()),
                                   static_cast<ItemListExLineLists*>(light_lists.get())}) {
        // A click may hide the browser (a placement resets it).
        if (m && is_visible())
            m->process();
    }
    if (is_visible())
        process_pool_menu();
}

// ---- anchors

bool ItemListEx::panel_visible(int32_t panel) const
{
    switch (panel) {
    case panel_class:
        return active(class_panel);
    case panel_type:
        return active(type_panel);
    case panel_list_one:
        return active(list_one_panel);
    case panel_list_two:
        return active(list_two_panel);
    default:
        return false;
    }
}

// False if the class is not in the list or its row has no button; rect is then unchanged.
bool ItemListEx::class_entry_rect(int32_t value, int32_t rect[4]) const
{
    if (!class_lists)
        return false;
    const int32_t i = class_lists->index_of(value);
    return i != -1 && rect_of(class_lists->button(i), rect);
}

bool ItemListEx::type_entry_rect(int32_t value, int32_t rect[4]) const
{
    if (!type_lists)
        return false;
    const int32_t i = type_lists->index_of(value);
    return i != -1 && rect_of(type_lists->button(i), rect);
}

// Covers the class, type, one and two panels; any other panel number gives false. The rectangle is
// that of the list currently shown, so a hidden panel or a missing current list also gives false.
bool ItemListEx::list_rect(int32_t panel, int32_t rect[4]) const
{
    const ItemListExLineLists* m = nullptr;
    if (panel == panel_class)
        m = class_lists.get();
    else if (panel == panel_type)
        m = type_lists.get();
    else if (panel == panel_list_one)
        m = list_one.get();
    else if (panel == panel_list_two)
        m = list_two.get();
    if (!m || !panel_visible(panel))
        return false;
    const ItemListExLineList* l = m->current_list();
    DialogObject* o = nullptr;
    return l && l->get_dialog(o) && rect_of(o, rect);
}
