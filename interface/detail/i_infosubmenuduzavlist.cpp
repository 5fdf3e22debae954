/*
 * Runs a menu that lists the firms, narrowed by a town filter, with three panels shown while a
 * firm is selected. Opening it collects the towns that hold firms, loads both combo boxes and
 * builds duzav_list; the rows store no firm but ask firm_at for it by their index. Input and
 * rebuilding are kept apart: process only raises filter_changed, and a later tick rebuilds the
 * list and lowers the flag. A row click writes selected_firm, which update reads to show or hide
 * the panels and which a rebuild sets back to 0.
 */
#include "detail/i_infosubmenuduzavlist.h"

#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "tables/FirmDefTables.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int32_t key_escape = 27;
constexpr int32_t guest_room_kind = 1;

// The texts the list shows as they are, kept in the pack so that they can be worded there.
const char* literal(const char* key)
{
    // The key doubles as the fallback text, so a key must itself be fit to show: without a pack
    // entry, "%d rooms" is used as it stands.
    const char* t = Menu::section_text("ISM_FORMAT", key);
    return t ? t : key;
}

// The town table row of the firm's town, 0 when the firm lies in none.
int32_t town_row_of(const Firm& f)
{
    // Two numberings meet here: the firm holds a number in town_array, while the result is a row
    // of the town table. The town filter compares rows.
    const Town* t = town_array.get(f.town);
    return t ? t->town_row : 0;
}

// The text with its first "%d" standing for n; the text comes from the pack, so it is no
// printf format.
std::string with_count(const char* text, int32_t n)
{
    std::string s = text;
    // Only the first "%d" is replaced, so "%d rooms" with 12 gives "12 rooms"; a text without the
    // mark comes back unchanged.
    if (const size_t at = s.find("%d"); at != std::string::npos)
        s.replace(at, 2, std::to_string(n));
    return s;
}

std::string town_name(int32_t row)
{
    // Table rows start at 1, so the 0 that town_row_of gives for a firm without a town ends as an
    // empty name.
    const TownRecord* r = row >= 1 && row <= town_res.count ? town_res.row(row) : nullptr;
    if (!r)
        return {};
    // A name may fill its whole slot with no terminator, so the length is bounded by the slot's
    // size.
    return std::string(r->display_name, strnlen(r->display_name, sizeof r->display_name));
}

void show_with_picture(uint32_t control, const char* picture)
{
    if (DialogObject* o = Menu::object_of(control)) {
        o->show();
        o->set_picture_by_name(picture);
    }
}

void show_with_text(uint32_t control, const char* text)
{
    Menu::show_control(control);
    Menu::set_control_text(control, text);
}

// Both filters use the same row dialog and differ only in the callback that runs on a click.
ListRecord* filter_row(RowClickFn pick)
{
    auto* r = new ComboBoxRecord;
    r->set_dialog_name("InfoSubMenuDuzavListFilterComboBoxRecord");
    r->set_user_data(combo_box_texts);
    r->on_click = pick;
    return r;
}

// The combo box of a group with the standard combo controls.
void bind_combo(ComboBox& combo, ListRecord* (*factory)(Menu&), uint32_t group)
{
    // The window, slider and arrows lie inside the drop-down list and not directly in the group,
    // so the list is found first and serves as their parent.
    const uint32_t list = Menu::find_in(group, "Std_ComboBoxStyle01ComboBoxList");
    combo.init(factory, list, Menu::find_in(group, "Std_ComboBoxStyle01Button"),
               Menu::find_in(group, "Std_ComboBoxStyle01ButtonText"),
               Menu::find_in(list, "Std_ComboBoxStyle01Window"),
               Menu::find_in(list, "Std_ComboBoxStyle01Slider"),
               Menu::find_in(list, "Std_ComboBoxStyle01ButtonUp"),
               Menu::find_in(list, "Std_ComboBoxStyle01ButtonDown"));
}

} // namespace

// ---- rows

bool InfoSubMenuDuzavListListRecord::create(uint32_t parent)
{
    if (!create_row_dialog("InfoSubMenuDuzavListListRecord", parent))
        return false;
    ListRecord::create(parent);
    texture = find_in(dialog, "InfoSubMenuDuzavListListRecordTexture");
    texture_selected = find_in(dialog, "InfoSubMenuDuzavListListRecordTextureSelected");
    thumbnail = find_in(dialog, "InfoSubMenuDuzavListListRecordDuzavThumbnail");
    star = find_in(dialog, "InfoSubMenuDuzavListListRecordDuzavStar");
    location_text = find_in(dialog, "InfoSubMenuDuzavListListRecordTextDuzavLocation");
    name_text = find_in(dialog, "InfoSubMenuDuzavListListRecordTextDuzavName");
    group_text = find_in(dialog, "InfoSubMenuDuzavListListRecordTextDuzavGroup");
    occupancy_text = find_in(dialog, "InfoSubMenuDuzavListListRecordTextDuzavOccupancy");
    room_count_text = find_in(dialog, "InfoSubMenuDuzavListListRecordTextDuzavRoomCount");
    return true;
}

void InfoSubMenuDuzavListListRecord::release()
{
    texture = texture_selected = thumbnail = star = 0;
    location_text = name_text = group_text = occupancy_text = room_count_text = 0;
    ListRecord::release();
}

void InfoSubMenuDuzavListListRecord::tick(void* context)
{
    if (!context)
        return;
    owner = static_cast<InfoSubMenuDuzavList*>(context);
    hide_control(texture_selected);
    // The firm is looked up again at each tick, so an existing row follows a rebuilt list. A row
    // past the end gets firm 0 and is left unfilled.
    const Firm* f = firm_list.get(owner->firm_at(index));
    if (!f || !object_of(texture))
        return;
    show_with_picture(thumbnail, "ceiling");
    show_with_picture(star, "ceiling");
    show_with_text(location_text, town_name(town_row_of(*f)).c_str());
    show_control(name_text);
    set_control_text(name_text, f->name, sizeof f->name);
    const FirmDefRow* kind =
        f->firm_row >= 1 && f->firm_row <= firm_res.count ? firm_res.row(f->firm_row) : nullptr;
    // An unknown kind writes an empty text on purpose: the row is refilled for other firms and
    // would otherwise keep the former firm's kind.
    show_control(group_text);
    if (kind)
        set_control_text(group_text, kind->head.name, sizeof kind->head.name);
    else
        set_control_text(group_text, "");
    show_with_text(occupancy_text, literal("occupy"));
    const int32_t rooms = f->count_rooms_of_kind(guest_room_kind);
    // Counts from 2 up take the plural form: 1 gives "1 room" and 2 gives "2 rooms".
    show_with_text(room_count_text,
                   with_count(literal(rooms > 1 ? "%d rooms" : "%d room"), rooms).c_str());
}

void InfoSubMenuDuzavListListRecord::process()
{
    // The owner is null until the first tick has passed the menu in as context.
    if (!is_visible() || !object_of(dialog) || !owner)
        return;
    if (clicked(texture)) {
        const int32_t firm = owner->firm_at(index);
        // Only a firm that exists can become the selection; a click on a row without one changes
        // nothing.
        if (firm_list.get(firm))
            owner->selected_firm = firm;
    }
    DialogObject* t = object_of(texture);
    if (t && t->mouse_over())
        show_control(texture_selected);
    else
        hide_control(texture_selected);
}

// ---- the menu

InfoSubMenuDuzavList::InfoSubMenuDuzavList()
{
    // The call is qualified because a constructor or destructor runs its own class's version of a
    // virtual method, never that of a derived class.
    InfoSubMenuDuzavList::release();
}

InfoSubMenuDuzavList::~InfoSubMenuDuzavList()
{
    InfoSubMenuDuzavList::release();
}

ListRecord* InfoSubMenuDuzavList::make_row(Menu&)
{
    return new InfoSubMenuDuzavListListRecord();
}

ListRecord* InfoSubMenuDuzavList::make_town_filter_row(Menu&)
{
    return filter_row(row_click<InfoSubMenuDuzavList, &InfoSubMenuDuzavList::on_town_filter_pick>);
}

ListRecord* InfoSubMenuDuzavList::make_group_filter_row(Menu&)
{
    return filter_row(row_click<InfoSubMenuDuzavList, &InfoSubMenuDuzavList::on_group_filter_pick>);
}

void InfoSubMenuDuzavList::on_town_filter_pick(int32_t item)
{
    // This moves the combo box's selection and nothing more; rebuilding the firm list is left to
    // process and tick.
    town_filter.select(item);
}

void InfoSubMenuDuzavList::on_group_filter_pick(int32_t item)
{
    group_filter.select(item);
}

bool InfoSubMenuDuzavList::create(uint32_t parent)
{
    // Releasing first lets create run on a menu that already exists without keeping old handles or
    // list entries.
    release();
    if (!create_dialog("InfoSubMenuDuzavList", parent))
        return false;
    list_group = find_in(dialog, "InfoSubMenuDuzavListList");
    town_combo_group = find_in(dialog, "InfoSubMenuDuzavListFilterTownComboBoxGroup");
    group_combo_group = find_in(dialog, "InfoSubMenuDuzavListFilterGroupComboBoxGroup");
    location_map = find_in(dialog, "InfoSubMenuDuzavListLocationMap");
    location_info = find_in(dialog, "InfoSubMenuDuzavListLocationInfomation");
    graph = find_in(dialog, "InfoSubMenuDuzavListGraph");
    list.init(make_row, find_in(list_group, "InfoSubMenuDuzavListListWindow"),
              find_in(list_group, "InfoSubMenuDuzavListListSlider"),
              find_in(list_group, "InfoSubMenuDuzavListListButtonUp"),
              find_in(list_group, "InfoSubMenuDuzavListListButtonDown"), 0, 0, 0);
    bind_combo(town_filter, make_town_filter_row, town_combo_group);
    bind_combo(group_filter, make_group_filter_row, group_combo_group);
    selected_firm = 0;
    filter_changed = 0;
    return true;
}

void InfoSubMenuDuzavList::release()
{
    list_group = town_combo_group = group_combo_group = 0;
    location_map = location_info = graph = 0;
    // The list and combo boxes, which are bound to controls of the dialog, are released before the
    // menu itself.
    list.release();
    town_filter.clear();
    group_filter.clear();
    Menu::release();
    group_list.clear();
    town_list.clear();
    duzav_list.clear();
}

int32_t InfoSubMenuDuzavList::firm_at(int32_t row) const
{
    return row >= 0 && static_cast<size_t>(row) < duzav_list.size()
               ? duzav_list[static_cast<size_t>(row)]
               : 0;
}

void InfoSubMenuDuzavList::rebuild_list()
{
    duzav_list.clear();
    // Item 1 is "All" and the towns follow, so item 3 gives t = 2 and reads town_list[1]. A t of 0
    // or less means no town restriction.
    const int32_t t = town_filter.selection - 1;
    const int32_t wanted = t >= 1 && static_cast<size_t>(t) <= town_list.size()
                               ? town_list[static_cast<size_t>(t - 1)]
                               : 0;
    for (int32_t i = 1; i <= firm_list.count(); ++i) {
        const Firm* f = firm_list.get(i);
        if (!f)
            continue;
        // Without a restriction every existing firm is taken, even one that lies in no town. With
        // a town chosen, the firm's town must exist and have the wanted table row.
        if (t <= 0) {
            duzav_list.push_back(i);
        } else if (town_array.get(f->town) && town_row_of(*f) == wanted &&
                   std::find(duzav_list.begin(), duzav_list.end(), i) == duzav_list.end()) {
            duzav_list.push_back(i);
        }
    }
    // The selected firm may no longer be listed, so the selection is dropped and update hides the
    // panels.
    selected_firm = 0;
}

void InfoSubMenuDuzavList::fill()
{
    town_list.clear();
    for (int32_t i = 1; i <= firm_list.count(); ++i) {
        const Firm* f = firm_list.get(i);
        const Town* t = f ? town_array.get(f->town) : nullptr;
        // Each table row is kept once, in the order the firms bring it up: towns of rows 4, 7, 4
        // give the list 4, 7, offered as items 2 and 3.
        if (t && std::find(town_list.begin(), town_list.end(), t->town_row) == town_list.end())
            town_list.push_back(t->town_row);
    }
    const char* all = section_text("ISM_01", "All");
    town_filter.item_count = 0;
    town_filter.add_item(all ? all : "");
    for (int32_t row : town_list)
        town_filter.add_item(town_name(row).c_str());
    town_filter.tick(this);
    // Item 1 must be selected before rebuild_list runs, because that method reads the filter's
    // selection.
    town_filter.select(1);
    group_filter.item_count = 0;
    group_filter.add_item(all ? all : "");
    group_filter.tick(this);
    group_filter.select(1);
    rebuild_list();
    list.set_row_count(static_cast<int32_t>(duzav_list.size()));
    list.tick(this);
}

void InfoSubMenuDuzavList::show()
{
    Menu::show();
    // Filling at each opening brings in new firms and sets both filters back to "All".
    fill();
}

void InfoSubMenuDuzavList::tick(void*)
{
    if (!is_visible() || !filter_changed)
        return;
    rebuild_list();
    list.set_row_count(static_cast<int32_t>(duzav_list.size()));
    list.tick(this);
    filter_changed = 0;
}

void InfoSubMenuDuzavList::process()
{
    if (!is_visible())
        return;
    if (GameSys::current_key(input) == key_escape) {
        // The key is cleared so that code reading the same input later does not act on it again.
        input.ev_key = 0;
        input.ev_char = 0;
        hide();
        return;
    }
    list.process();
    if (town_filter.process_choice() != 0)
        filter_changed = 1;
    // The two boxes are checked independently. A choice in the group filter also causes a rebuild,
    // which narrows nothing but does clear the selected firm.
    if (group_filter.process_choice() != 0)
        filter_changed = 1;
}

void InfoSubMenuDuzavList::update()
{
    if (!is_visible())
        return;
    town_filter.update();
    group_filter.update();
    // The selection is checked against the firm list at each update, so the panels also go away
    // when the selected firm no longer exists.
    const bool shown = firm_list.get(selected_firm) != nullptr;
    for (uint32_t panel : {location_map, location_info, graph}) {
        if (shown)
            show_with_picture(panel, "floor");
        else
            hide_control(panel);
    }
}
