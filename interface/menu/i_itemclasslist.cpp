/*
 * Drives three lists that narrow down from a class to a type to a single item or set, which the
 * floor editor then places. The class list owns the type list, which owns the item list; refresh
 * builds one list's entries and refreshes the next list while its own choice is still offered.
 * Rows fetch their entry from the owning list in tick, and a click stores the choice and fills the
 * next list. The class list has to be refreshed with a room kind first, since create leaves it
 * empty.
 */
#include "menu/i_itemclasslist.h"

#include "build/CObjectItem.h"
#include "build/FloorEdit.h"
#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "menu/i_buildmenus.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <cstdio>

namespace {

constexpr int32_t key_escape = 27;
constexpr int right_button = 1;

// Record numbers in the order of the table's first sort index; record
// order without one. Numbers past the table are skipped.
template <class F> void in_index_order(const ObjectRes& t, F f)
{
    // The callback returns false to end the walk, which the lists use to stop at max_entries. An
    // index entry of 0 or beyond count is passed over: with 5 records, an order beginning 3, 9, 1
    // visits 3 and then 1.
    const uint16_t* order = t.index_count >= 1 ? t.indexes[0].numbers : nullptr;
    for (int32_t p = 1; p <= t.count; ++p) {
        const int32_t n = order ? int32_t(order[p - 1]) : p;
        if (n >= 1 && n <= t.count && !f(n))
            return;
    }
}

bool usable_type_here(const ItemTypeRow& t, int32_t kind)
{
    // A type has to pass both tests: its row carries a definition, and it is allowed in this kind
    // of room.
    return (t.summary & ItemTypeRow::has_definition) && item_type_allows_room(t, kind);
}

ListRecord* make_class_row(Menu&)
{
    return new ItemClassListPanelRecord();
}
ListRecord* make_type_row(Menu&)
{
    return new ItemTypeListPanelRecord();
}
ListRecord* make_item_row(Menu&)
{
    return new ItemListPanelRecord();
}

bool right_double_click()
{
    return input.double_click(right_button) != 0;
}

// The floor editor placing the entry where it works: a layout area, a room
// of a layout, or the floor it edits.
void start_placing(const ItemListEntry& e)
{
    FloorEdit* fe = view_input.floor_edit;
    if (!fe)
        return;
    // Kind 1 is an item set and kind 0 a single item, as ItemList::refresh fills them; the number
    // counts within the matching table.
    const bool set = e.kind == 1;
    const char* code = set ? item_set_res.record_name(e.number) : item_res.record_name(e.number);
    if (!code)
        return;
    const int32_t mode = set ? FloorEdit::mode_place_item_set : FloorEdit::mode_place_item;
    const LayoutArea* la = layout_area_list.get(fe->selected_layout_area);
    const RoomArea* ra = room_area_list.get(fe->selected_room_area);
    const Layout* l = layout_list.get(fe->selected_layout);
    const Room* lr = room_list.get(fe->selected_room);
    // A layout area together with a room area comes first, then a layout together with a room, and
    // without either the floor in focus. Half a pair does not count: a layout with no room
    // selected falls through to the floor.
    const Room* room = la && ra ? room_list.get(ra->room) : l && lr ? lr : nullptr;
    const Floor* f = room ? floor_list.get(room->floor) : floor_list.get(world_view.focus_floor);
    // The mode is checked before it is set, so a refused placement leaves the editor as it was.
    if (!f || !fe->mode_allowed(mode))
        return;
    fe->set_mode(mode);
    // The cursor is read after the mode change, since that may put a different one in place. One
    // that is not a CObjectItem is left alone.
    auto* c = dynamic_cast<CObjectItem*>(fe->cursor);
    if (!c)
        return;
    c->set_by_code(world_array.current, code);
    // The object starts at the height of the floor it is to stand on.
    c->height = f->position.z;
    // The branches follow the choice of room above. With a layout area the cursor gets the area
    // and the room as its tag; with a layout the room becomes the tag of a set, but not of a
    // single item.
    if (la && ra && room) {
        c->set_area(la->number);
        c->set_floor(f->number);
        c->set_tag(room->number);
    } else if (l && room) {
        c->layout = l->number;
        c->set_floor(f->number);
        if (set)
            c->set_tag(room->number);
    } else {
        c->set_floor(f->number);
    }
}

} // namespace

// ---- the class list

ItemClassList::ItemClassList()
{
    ItemClassList::release();
}

ItemClassList::~ItemClassList()
{
    ItemClassList::release();
}

bool ItemClassList::create(uint32_t parent)
{
    release();
    if (!create_dialog("ItemClassList", parent)) {
        release();
        return false;
    }
    group = find_in(dialog, "ItemClassListPanelGroup");
    build_menus::bind_scroll_list(list, make_class_row, group, "ItemClassListPanelGroup");
    entries.clear();
    // The type list is built under the same parent and not inside this dialog, so it is a window
    // of its own that has to be hidden separately, as hide_chain and the item rows do.
    type_list.create(parent);
    type_list.hide();
    type_list.owner = this;
    return true;
}

void ItemClassList::release()
{
    // The inner list goes first, and its own release takes the item list with it.
    type_list.release();
    list.clear();
    Menu::release();
    entries.clear();
    group = 0;
    chosen_class = floor_kind = 0;
}

int32_t ItemClassList::entry_at(int32_t n) const
{
    // Entries count from 1: with three of them, 3 gives entries[2], while 0 and 4 give 0, the
    // value for no class.
    return n >= 1 && n <= static_cast<int32_t>(entries.size()) ? entries[static_cast<size_t>(n - 1)]
                                                               : 0;
}

void ItemClassList::refresh(int32_t kind)
{
    entries.clear();
    floor_kind = kind;
    if (item_res.item_class && item_res.item_type)
        in_index_order(*item_res.item_class, [&](int32_t c) {
            // A class is listed when at least one of its types can be used in this kind of room;
            // the inner loop stops at the first such type. Returning true goes on to the next
            // class.
            const ItemClassRow* r = item_res.class_row(c);
            if (!r || !(r->summary_a & ItemClassRow::a_has_definition))
                return true;
            bool admitted = false;
            for (int32_t t = 1; t <= item_res.item_type->count && !admitted; ++t)
                if (const ItemTypeRow* tr = item_res.type_row(t))
                    admitted = tr->class_id == c && usable_type_here(*tr, kind);
            if (admitted)
                entries.push_back(c);
            return static_cast<int32_t>(entries.size()) < max_entries;
        });
    // An earlier choice survives a refresh if its class is still listed, and the type list is then
    // rebuilt for it. Otherwise the choice is dropped and both inner windows close, since what
    // they show belongs to a class no longer offered.
    bool listed = false;
    for (int32_t c : entries)
        listed = listed || (c != 0 && c == chosen_class);
    if (!listed) {
        chosen_class = 0;
        type_list.hide();
        type_list.item_list.hide();
    } else {
        type_list.refresh(chosen_class);
        type_list.show();
    }
    // The rows are ticked last, when entries and chosen_class are settled, because they read both.
    list.set_row_count(static_cast<int32_t>(entries.size()));
    list.tick(this);
}

void ItemClassList::hide_chain()
{
    type_list.item_list.hide();
    type_list.hide();
    hide();
}

void ItemClassList::process()
{
    if (!is_visible())
        return;
    // The inner lists are run from here, so they take input only while this window is visible.
    type_list.process();
    if (GameSys::current_key(input) == key_escape) {
        // Escape is used up here and closes the three lists together, whereas the double click of
        // the right button below hides just this window.
        input.ev_char = 0;
        hide_chain();
    } else if (right_double_click()) {
        hide();
    } else {
        list.process();
    }
}

// ---- the type list

ItemTypeList::ItemTypeList()
{
    ItemTypeList::release();
}

ItemTypeList::~ItemTypeList()
{
    ItemTypeList::release();
}

bool ItemTypeList::create(uint32_t parent)
{
    release();
    if (!create_dialog("ItemTypeList", parent)) {
        release();
        return false;
    }
    group = find_in(dialog, "ItemTypeListPanelGroup");
    build_menus::bind_scroll_list(list, make_type_row, group, "ItemTypeListPanelGroup");
    entries.clear();
    item_list.create(parent);
    item_list.hide();
    item_list.owner = this;
    return true;
}

void ItemTypeList::release()
{
    item_list.release();
    list.clear();
    Menu::release();
    entries.clear();
    group = 0;
    chosen_type = floor_kind = 0;
}

int32_t ItemTypeList::entry_at(int32_t n) const
{
    return n >= 1 && n <= static_cast<int32_t>(entries.size()) ? entries[static_cast<size_t>(n - 1)]
                                                               : 0;
}

// The filter also reads floor_kind, so the caller has to set that before the call.
void ItemTypeList::refresh(int32_t item_class)
{
    entries.clear();
    if (item_res.item_type)
        in_index_order(*item_res.item_type, [&](int32_t t) {
            const ItemTypeRow* r = item_res.type_row(t);
            if (r && r->class_id == item_class && usable_type_here(*r, floor_kind))
                entries.push_back(t);
            return static_cast<int32_t>(entries.size()) < max_entries;
        });
    // The rule is that of the class list: a chosen type that is still offered keeps its item list,
    // refilled; otherwise the choice is dropped and that list closes.
    bool listed = false;
    for (int32_t t : entries)
        listed = listed || (t != 0 && t == chosen_type);
    if (!listed) {
        chosen_type = 0;
        item_list.hide();
    } else {
        item_list.refresh(chosen_type);
        item_list.show();
    }
    list.set_row_count(static_cast<int32_t>(entries.size()));
    list.tick(this);
}

void ItemTypeList::process()
{
    if (!is_visible())
        return;
    // Input goes to the innermost list first, so a click on an item is dealt with before the rows
    // of this list run.
    item_list.process();
    if (right_double_click())
        hide();
    else
        list.process();
}

// ---- the item list

ItemList::ItemList()
{
    ItemList::release();
}

ItemList::~ItemList()
{
    ItemList::release();
}

bool ItemList::create(uint32_t parent)
{
    release();
    if (!create_dialog("ItemList", parent)) {
        release();
        return false;
    }
    group = find_in(dialog, "ItemListPanelGroup");
    build_menus::bind_scroll_list(list, make_item_row, group, "ItemListPanelGroup");
    entries.clear();
    return true;
}

void ItemList::release()
{
    list.clear();
    Menu::release();
    entries.clear();
    group = 0;
}

ItemListEntry ItemList::entry_at(int32_t n) const
{
    return n >= 1 && n <= static_cast<int32_t>(entries.size()) ? entries[static_cast<size_t>(n - 1)]
                                                               : ItemListEntry{};
}

void ItemList::refresh(int32_t type)
{
    entries.clear();
    // A type with the whole list of items still gets one set.
    in_index_order(item_res, [&](int32_t n) {
        if (const ItemDef* d = item_res.row(n); d && d->type_id == type)
            entries.push_back({0, static_cast<uint16_t>(n)});
        return static_cast<int32_t>(entries.size()) < max_entries;
    });
    // Sets follow the items. The limit is tested after an entry is added, so when the items have
    // filled the list to max_entries, the first matching set becomes entry max_entries + 1 and
    // ends the walk.
    in_index_order(item_set_res, [&](int32_t n) {
        const ItemSetRow* s = item_set_res.row(n);
        if (!s || s->type_id != type)
            return true;
        entries.push_back({1, static_cast<uint16_t>(n)});
        return static_cast<int32_t>(entries.size()) < max_entries;
    });
    list.set_row_count(static_cast<int32_t>(entries.size()));
    list.tick(this);
}

void ItemList::process()
{
    if (!is_visible())
        return;
    if (right_double_click())
        hide();
    else
        list.process();
}

// ---- rows

bool ItemClassListPanelRecord::create(uint32_t parent)
{
    // The row starts out cleared, so a failed dialog leaves no control number from an earlier one.
    release();
    if (!create_row_dialog("ItemClassListPanelRecord", parent))
        return false;
    text = find_in(dialog, "ListPanelText");
    return ListRecord::create(parent);
}

void ItemClassListPanelRecord::release()
{
    text = 0;
    item_class = 0;
    ListRecord::release();
}

void ItemClassListPanelRecord::tick(void* context)
{
    // A tick without a context keeps the owner of the last one. Row indexes count from 0 and
    // entries from 1, so row 0 shows entry 1.
    if (context)
        owner = static_cast<ItemClassList*>(context);
    if (!owner)
        return;
    item_class = owner->entry_at(index + 1);
    const ItemClassRow* r = item_res.class_row(item_class);
    set_control_text(text, r ? r->head.name : "");
    // The test for 0 keeps empty rows from lighting up while nothing is chosen, when chosen_class
    // is 0 as well.
    if (item_class != 0 && item_class == owner->chosen_class)
        highlight_on();
    else
        highlight_off();
}

void ItemClassListPanelRecord::process()
{
    DialogObject* o = object_of(dialog);
    if (!o || !o->is_shown() || !owner)
        return;
    if (o->left_released()) {
        // A click on the current class changes nothing, and an empty row counts as current while
        // no class is chosen.
        if (item_class == owner->chosen_class)
            return;
        owner->chosen_class = item_class;
        // The room kind is handed down before the refresh, which would otherwise filter the types
        // by the kind set earlier.
        owner->type_list.floor_kind = owner->floor_kind;
        owner->type_list.refresh(item_class);
        owner->type_list.show();
        // The other rows lose their highlight on their next look.
        owner->list.tick(owner);
    }
    // The mouse over a row lights it up too; when it moves away, the chosen row keeps its
    // highlight and the others lose theirs.
    if (o->mouse_over())
        highlight_on();
    else if (item_class != owner->chosen_class)
        highlight_off();
}

void ItemClassListPanelRecord::highlight_on()
{
    // Text set 1 is the highlighted look and set 0 the plain one.
    build_menus::set_text_set(text, 1);
}

void ItemClassListPanelRecord::highlight_off()
{
    build_menus::set_text_set(text, 0);
}

bool ItemTypeListPanelRecord::create(uint32_t parent)
{
    release();
    if (!create_row_dialog("ItemTypeListPanelRecord", parent))
        return false;
    text = find_in(dialog, "ListPanelText");
    return ListRecord::create(parent);
}

void ItemTypeListPanelRecord::release()
{
    text = 0;
    type = 0;
    ListRecord::release();
}

void ItemTypeListPanelRecord::tick(void* context)
{
    if (context)
        owner = static_cast<ItemTypeList*>(context);
    if (!owner)
        return;
    type = owner->entry_at(index + 1);
    const ItemTypeRow* r = item_res.type_row(type);
    set_control_text(text, r ? r->head.name : "");
    if (type != 0 && type == owner->chosen_type)
        highlight_on();
    else
        highlight_off();
}

void ItemTypeListPanelRecord::process()
{
    DialogObject* o = object_of(dialog);
    if (!o || !o->is_shown() || !owner)
        return;
    // Works like the class row, one step further in: a new choice refills and opens the item list,
    // and ticking this list takes the highlight off the type chosen before.
    if (o->left_released()) {
        if (type == owner->chosen_type)
            return;
        owner->chosen_type = type;
        owner->item_list.refresh(type);
        owner->item_list.show();
        owner->list.tick(owner);
    }
    if (o->mouse_over())
        highlight_on();
    else if (type != owner->chosen_type)
        highlight_off();
}

void ItemTypeListPanelRecord::highlight_on()
{
    build_menus::set_text_set(text, 1);
}

void ItemTypeListPanelRecord::highlight_off()
{
    build_menus::set_text_set(text, 0);
}

bool ItemListPanelRecord::create(uint32_t parent)
{
    release();
    if (!create_row_dialog("ItemListPanelRecord", parent))
        return false;
    text = find_in(dialog, "ListPanelText");
    return ListRecord::create(parent);
}

void ItemListPanelRecord::release()
{
    text = 0;
    entry = {};
    ListRecord::release();
}

void ItemListPanelRecord::tick(void* context)
{
    if (context)
        owner = static_cast<ItemList*>(context);
    if (!owner)
        return;
    entry = owner->entry_at(index + 1);
    // Number 0 is taken as no entry and shows an empty text. For the rest the kind picks the table
    // that the number belongs to.
    const char* code = entry.number == 0 ? ""
                       : entry.kind == 1 ? item_set_res.record_name(entry.number)
                                         : item_res.record_name(entry.number);
    set_control_text(text, code ? code : "");
    // An item is never kept as chosen, so the highlight here just follows the mouse and a tick
    // clears it.
    highlight_off();
}

void ItemListPanelRecord::process()
{
    DialogObject* o = object_of(dialog);
    if (!o || !o->is_shown() || !owner)
        return;
    if (o->left_released()) {
        // start_placing reports nothing back, so the lists close whether or not the editor took
        // the entry.
        start_placing(entry);
        // The owner pointers lead outward from the item list to the type list and the class list,
        // and each is tested because a list can stand without an owner. The return skips the
        // highlight, as the row is no longer on view.
        ItemTypeList* types = owner->owner;
        owner->hide();
        if (types) {
            types->hide();
            if (types->owner)
                types->owner->hide();
        }
        return;
    }
    if (o->mouse_over())
        highlight_on();
    else
        highlight_off();
}

void ItemListPanelRecord::highlight_on()
{
    build_menus::set_text_set(text, 1);
}

void ItemListPanelRecord::highlight_off()
{
    build_menus::set_text_set(text, 0);
}
