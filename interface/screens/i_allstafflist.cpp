/*
 * Lists a firm's staff with job, place, salary and stars. In each visible frame update rebuilds
 * entries, the unit numbers in display order, and then refreshes the window; a row's tick fills
 * itself from the entry at its index and process opens that unit's detail window. As the rebuild
 * runs so often, it gathers each floor's rooms once per run of staff on that floor, looks up each
 * job once and sorts packed numbers where they fit. The work vectors are members so that their
 * memory is reused.
 */
#include "screens/i_allstafflist.h"

#include "detail/i_unitdetail.h"
#include "dialog/DialogManager.h"
#include "en2d/DialogObject.h"
#include "firms/FirmList.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "floors/FloorGridCell.h"
#include "ilib/FormatText.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "screens/i_listwindow.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int menu_unit_detail = 28;

// A missing key gives an empty string, so callers need no null check.
const char* text_of(const char* key)
{
    const char* t = Menu::section_text("ALLSTAFF", key);
    return t ? t : "";
}

// The job: the name of the unit's kind.
std::string job_name(const Unit& u)
{
    const UnitTypeRes* types = unit_res.unit_type;
    const UnitTypeRow* row = types ? types->row(u.class_id()) : nullptr;
    if (!row)
        return {};
    // The name may fill its array without a closing zero, so its length is bounded by the array's
    // size.
    return std::string(row->head.name, strnlen(row->head.name, sizeof row->head.name));
}

// The name belongs to the room's layout, not to the room; if either is missing the result is
// empty.
std::string layout_name_of_room(int32_t room)
{
    const Room* r = room_list.get(room);
    const Layout* l = r ? layout_list.get(r->layout) : nullptr;
    if (!l)
        return {};
    return std::string(l->name, strnlen(l->name, sizeof l->name));
}

} // namespace

// Each star stands for 20 points of skill and its half for 10. A skill of 50 gives q = 2.5: stars
// 0 and 1 are full, star 2 needs 3.0 for full but reaches 2.5 and is half, stars 3 and 4 are
// blank.
int32_t skill_star(float skill, int32_t i)
{
    const float q = skill / 20.0f;
    if (q >= static_cast<float>(i) + 1.0f)
        return 2;
    if (q >= static_cast<float>(i) + 0.5f)
        return 1;
    return 0;
}

// ---- rows

bool AllStaffListPanelRecord::create(uint32_t parent)
{
    if (!create_row("AllStaffListPanelRecord", parent))
        return false;
    if (background == 0)
        return true;
    name_text = find_in(background, "AllStaffListPanelRecordStaffNameText");
    position_text = find_in(background, "AllStaffListPanelRecordStaffPositionText");
    salary_text = find_in(background, "AllStaffListPanelRecordStaffSalaryText");
    for (int32_t i = 0; i < star_count; ++i) {
        char name[64];
        // The control names count from 01, the arrays from 0.
        std::snprintf(name, sizeof name, "AllStaffList_StaffServiceQuality_Half%02d", i + 1);
        half_star[i] = find_in(background, name);
        std::snprintf(name, sizeof name, "AllStaffList_StaffServiceQuality_Full%02d", i + 1);
        full_star[i] = find_in(background, name);
        std::snprintf(name, sizeof name, "AllStaffList_StaffServiceQuality_Blank%02d", i + 1);
        blank_star[i] = find_in(background, name);
    }
    return true;
}

void AllStaffListPanelRecord::release()
{
    name_text = position_text = salary_text = 0;
    for (int32_t i = 0; i < star_count; ++i)
        half_star[i] = full_star[i] = blank_star[i] = 0;
    unit = 0;
    FirmListRow::release();
}

void AllStaffListPanelRecord::tick(void* context)
{
    if (!context)
        return;
    owner = static_cast<AllStaffList*>(context);
    const size_t n = static_cast<size_t>(index);
    // Past the end of the entries the unit becomes 0, so process finds no stale staff member in
    // the row.
    unit = n < owner->entries.size() ? owner->entries[n] : 0;
    const Unit* u = unit_array.get(unit);
    const Staff* s = u ? u->get_staff_record() : nullptr;
    if (!u || !s)
        return;
    set_control_text(name_text, job_name(*u).c_str());
    // Room 0 means that the member stands in no room, which is shown with the lobby text.
    if (const int32_t room = u->room_at_position())
        set_control_text(position_text,
                         format_text(text_of("Location"), layout_name_of_room(room).c_str()));
    else
        set_control_text(position_text, text_of("Lobby"));
    set_control_text(salary_text, format_text(text_of("salary"), s->salary));
    for (int32_t i = 0; i < star_count; ++i) {
        const int32_t look = skill_star(s->skill, i);
        // The order must match the results of skill_star: 0 blank, 1 half, 2 full.
        const uint32_t pictures[3] = {blank_star[i], half_star[i], full_star[i]};
        for (int32_t k = 0; k < 3; ++k) {
            DialogObject* p = object_of(pictures[k]);
            // Only a picture whose state differs is touched, so an unchanged skill causes no show
            // or hide calls from frame to frame.
            if (!p || p->is_active() == (k == look))
                continue;
            if (k == look)
                p->show();
            else
                p->hide();
        }
    }
}

void AllStaffListPanelRecord::process()
{
    if (take_double_press() && owner) {
        if (unit_array.get(unit)) {
            Menu* m = nullptr;
            if (menu_manager.get_menu(menu_unit_detail, m))
                if (auto* detail = dynamic_cast<UnitDetail*>(m)) {
                    // Unit and staff record are both handed over before the window is shown.
                    detail->shown_unit = unit;
                    if (const Staff* s = unit_array.get(unit)->get_staff_record())
                        detail->show_staff(s->firm, s->number);
                }
            menu_manager.show_menu(menu_unit_detail);
            world_view.focus_object(unit);
        }
    }
}

// ---- the list

ListRecord* AllStaffList::make_row(Menu&)
{
    return new AllStaffListPanelRecord();
}

bool AllStaffList::create(uint32_t parent)
{
    return create_window("AllStaffList", parent, make_row);
}

void AllStaffList::rebuild_entries()
{
    entries.clear();
    if (listed_firm == 0 || !firm_list.get(listed_firm))
        return;
    // The room a member stands in as the unit finds it (the floor's last
    // room holding its cell, only on cells inside a room), with each floor's
    // rooms gathered once for the whole list.
    int32_t floor_number = 0;
    const Floor* floor = nullptr;
    bool floor_known = false;
    auto room_of = [&](const Unit& u) {
        // The cache holds one floor, so staff that follow each other on the same floor share it.
        // floor_known covers the first call, when floor_number's starting 0 could pass for a floor
        // already gathered.
        if (!floor_known || u.floor != floor_number) {
            floor_known = true;
            floor_number = u.floor;
            floor = u.floor_of();
            floor_rooms_.clear();
            // Gathered from the last room to the first, so the first hit in the search below is
            // the floor's last room: if rooms 2 and 3 both hold the cell, room 3 is found.
            for (int32_t n = floor ? floor->room_count() : 0; n >= 1; --n)
                if (const Room* r = floor->get_room(n))
                    floor_rooms_.push_back(
                        {r->x, r->y, r->last_column(), r->last_row(), r->number});
        }
        const FloorGridCell* c = floor ? floor->get_grid_cell(u.cell_x, u.cell_y) : nullptr;
        // The rectangles alone are not enough: a cell inside one that is not marked as in a room
        // gives 0.
        if (!c || c->get(FloorGridCell::in_room) == 0)
            return 0;
        for (const RoomCells& r : floor_rooms_)
            if (u.cell_x >= r.x1 && u.cell_x <= r.x2 && u.cell_y >= r.y1 && u.cell_y <= r.y2)
                return r.number;
        return 0;
    };
    // The job of each kind of unit once: the staff share a few kinds.
    int32_t jobs[64];
    // -1 marks a kind not looked up yet; kinds outside 0 to 63 have no slot and are asked
    // directly.
    std::fill(std::begin(jobs), std::end(jobs), -1);
    auto job_of = [&jobs](const Unit& u) {
        if (u.unit_type < 0 || u.unit_type >= 64)
            return u.class_id();
        int32_t& j = jobs[u.unit_type];
        if (j < 0)
            j = u.class_id();
        return j;
    };
    // Room, job (a table's 16-bit number) and place in one word, so that
    // the sort compares numbers; the place keeps the staff order among
    // equals.
    sort_words_.clear();
    sort_units_.clear();
    bool packed = true;
    for (int32_t n = 1; n <= staff_list.count(); ++n) {
        const Staff* s = staff_list.get(n);
        if (!s || s->firm != listed_firm)
            continue;
        const Unit* u = unit_array.get(s->unit);
        const int32_t room = u ? room_of(*u) : 0, job = u ? job_of(*u) : 0;
        const uint64_t place = sort_units_.size();
        // One key that does not fit turns packing off for the whole list. The place has 16 bits,
        // so at most 65536 members can be packed.
        packed = packed && place < 0x10000 && room >= 0 && job >= -0x8000 && job <= 0x7FFF;
        // Room takes the top 32 bits, job the next 16 and place the lowest 16. Adding 0x8000 makes
        // negative jobs sort before positive ones: -1 becomes 0x7FFF and 0 becomes 0x8000. Room 5,
        // job 3, place 2 gives 0x0000000580030002.
        sort_words_.push_back(uint64_t(uint32_t(room)) << 32 |
                              uint64_t(uint32_t(job + 0x8000) & 0xFFFF) << 16 | (place & 0xFFFF));
        sort_units_.push_back(s->unit);
    }
    entries.reserve(sort_units_.size());
    if (packed) {
        std::sort(sort_words_.begin(), sort_words_.end());
        // The low 16 bits lead back to the unit number stored at that place.
        for (const uint64_t w : sort_words_)
            entries.push_back(sort_units_[size_t(w & 0xFFFF)]);
        return;
    }
    // Keys too wide for one word: compared field by field.
    struct Key
    {
        int32_t room, job, order, unit;
    };
    std::vector<Key> keyed;
    keyed.reserve(sort_units_.size());
    int32_t order = 0;
    for (int32_t n = 1; n <= staff_list.count(); ++n) {
        const Staff* s = staff_list.get(n);
        if (!s || s->firm != listed_firm)
            continue;
        const Unit* u = unit_array.get(s->unit);
        keyed.push_back({u ? room_of(*u) : 0, u ? job_of(*u) : 0, order++, s->unit});
    }
    // Gives the same order as the packed sort. No two keys share an order value, so equal rooms
    // and jobs still have a fixed sequence and rows do not swap between frames.
    std::sort(keyed.begin(), keyed.end(), [](const Key& a, const Key& b) {
        if (a.room != b.room)
            return a.room < b.room;
        if (a.job != b.job)
            return a.job < b.job;
        return a.order < b.order;
    });
    for (const Key& k : keyed)
        entries.push_back(k.unit);
}

void AllStaffList::update()
{
    if (!is_visible())
        return;
    rebuild_entries();
    refresh("ALLSTAFF", "Title");
}
