/*
 * Books money for a firm, looks up units, keeps lists of numbers and reads saved data with checks.
 * A booking needs a known firm; its group gets the same entry when one is found. The readers build
 * on each other: the plain int proves its four bytes were there, the slot count adds a size test,
 * and the free list is checked with both before the list loads it. A failed read comes back as
 * false, and load_refused turns that into a 0 with its text.
 */
#include "rooms/RoomWork.h"

#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include "ilib/Dynarr.h"

namespace room_work {

void move_money(int32_t firm, int32_t to, int32_t from, int32_t amount)
{
    Firm* f = firm_list.get(firm);
    if (!f)
        return;
    // The group is optional: when its number finds none, the firm's own accounts still move.
    if (Group* g = group_list.get(f->group))
        g->move_money(to, from, amount);
    f->move_between_accounts(to, from, amount);
}

void book_expense(int32_t firm, int32_t category, float amount)
{
    Firm* f = firm_list.get(firm);
    if (!f)
        return;
    if (Group* g = group_list.get(f->group))
        g->remove_money(category, amount);
    f->add_expense(category, amount);
}

void book_loss(int32_t firm, float amount)
{
    book_expense(firm, loss_on_removal, amount);
}

Unit* unit_at(int32_t n)
{
    return unit_array.get(n);
}

int32_t unit_slots()
{
    return unit_array.count();
}

Unit* const* unit_slot_pointers()
{
    return static_cast<Unit* const*>(unit_array.array().data());
}

bool unit_counts_in_rooms(const Unit& u)
{
    const int32_t t = u.class_id();
    return t != 2 && t != 4;
}

bool unit_is_guest(const Unit& u)
{
    return u.customer != 0;
}

bool meets_entrance(const Floor& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const Firm* firm = firm_list.get(f.firm);
    if (!firm)
        return false;
    // A lobby door on one floor keeps its zone clear on the firm's other floors too, so the walk
    // covers them all.
    for (int32_t level = 1; level <= firm->floor_count(); ++level) {
        const Floor* of = firm->get_floor(level);
        const FloorRow* r = of ? of->row_record() : nullptr;
        if (!r || r->lobby_door_item == 0)
            continue;
        // Worked on local copies, as the row is shared table data. A door in row 4 at angle 64
        // gets rows 4 to 9; off the quarter turns the zone is the bare door.
        int32_t ex1 = r->lobby_door_x1, ey1 = r->lobby_door_y1;
        int32_t ex2 = r->lobby_door_x2, ey2 = r->lobby_door_y2;
        switch (steps_of(r->lobby_door_angle)) {
        case 0:
            ex2 += 5;
            break;
        case 64:
            ey2 += 5;
            break;
        case 128:
            ex1 -= 5;
            break;
        case 192:
            ey1 -= 5;
            break;
        default:
            break;
        }
        if (rects_meet(x1, y1, x2, y2, ex1, ey1, ex2, ey2))
            return true;
    }
    return false;
}

void list_add(std::unique_ptr<Dynarr>& list, int32_t n)
{
    if (!list)
        list = std::make_unique<Dynarr>(4, 30);
    list->add(&n);
}

void list_drop(Dynarr* list, int32_t n)
{
    // Walking down keeps the positions still to be visited unchanged when an entry is removed.
    for (int32_t i = list ? list->count() : 0; i >= 1; --i)
        if (Floor::list_entry(list, i) == n)
            list->remove(i);
}

int32_t list_find_last(const Dynarr* list, int32_t n)
{
    for (int32_t i = list ? list->count() : 0; i >= 1; --i)
        if (Floor::list_entry(list, i) == n)
            return i;
    return 0;
}

} // namespace room_work

#include "tables/TextureRes.h"

#include "en/services/SaveServices.h"
#include "ilib/File.h"
#include "ilib/PtrArray.h"

#include <vector>

namespace room_work {

int32_t checked_texture(int32_t n, int32_t surface)
{
    const TextureRow* t = n > 0 ? texture_res.row(n) : nullptr;
    return t && t->surface == surface ? n : 0;
}

bool read_block(File& file, void* buffer, int32_t n)
{
    if (!file.block_mode)
        return file.read(buffer, n) != 0;
    // The length word and the bytes are read plainly, without going back:
    // a seek would drop the file's read-ahead.
    uint8_t length[2] = {};
    // Block mode goes off only for these reads and must come back on for failures too, or later
    // reads would miss their length words.
    file.block_mode = 0;
    const bool ok = file.read(length, 2) != 0 && (length[0] | (length[1] << 8)) == n &&
                    file.read(buffer, n) != 0;
    file.block_mode = 1;
    return ok;
}

bool load_list(File& file, Dynarr& list)
{
    if (!list.load(file))
        return false;
    // With 5 entries and a grow step of 30, a capacity up to 65 stays; 66 is cut to 5.
    if (list.capacity() > list.count() + 2 * list.grow_step())
        list.set_capacity(list.count());
    return true;
}

bool read_plain_int(File& file, int32_t& out)
{
    // The int's value cannot show a failed read, so the position must have moved by exactly 4.
    const int32_t pos = file.tell();
    out = file.read_int();
    return pos >= 0 && file.tell() == pos + 4;
}

bool read_slot_count(File& file, int32_t& n, int32_t min_bytes)
{
    if (!read_plain_int(file, n) || n < 0)
        return false;
    // Multiplied in 64 bits: 300,000,000 slots of 8 bytes would overflow 32 bits and could pass as
    // fitting.
    const int32_t left = file.size() - file.tell();
    return int64_t(n) * min_bytes <= left;
}

bool load_free_list_checked(PtrArray& list, File& file)
{
    const int32_t pos = file.tell();
    int32_t n = 0;
    if (!read_slot_count(file, n, 8))
        return false;
    std::vector<DynarrbFreeEntry> entries(static_cast<size_t>(n));
    if (n > 0 && !file.read(entries.data(), n * static_cast<int32_t>(sizeof(DynarrbFreeEntry))))
        return false;
    for (const DynarrbFreeEntry& e : entries)
        if (e.index < 1 || e.index > list.count() || list.get(e.index))
            return false;
    // The entries were only a look ahead; the list reads them itself from the start.
    return file.seek(pos, 0) == pos && list.load_free_list(file);
}

int load_refused()
{
    save_services().set_last_error("Error loading file.");
    return 0;
}

} // namespace room_work
