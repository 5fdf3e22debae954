// An opinion's text for the player: the specific text of its type, code and
// place where the text table holds one, else its type's default text; the
// keys without a text are written to the log for the table's authors.
#include "firms/Opinion.h"

#include "firms/FirmTables.h"
#include "items/ItemTables.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "rooms/RoomTables.h"

#include "en2d/DialogResSets.h"
#include "ilib/FormatText.h"

#include <algorithm>
#include <cstdio>

namespace {

// Null for place 0, the floor, as well as for numbers beyond the table; the callers turn null into
// a text of their own.
const RoomRow* room_row(int32_t k)
{
    return k >= 1 && k <= room_res.count ? room_res.row(k) : nullptr;
}

const char* room_display(int32_t k)
{
    const RoomRow* r = room_row(k);
    return r ? r->key : "";
}

// The room code of the row for the log, "Floor" for none.
const char* room_code(int32_t k)
{
    const RoomRow* r = room_row(k);
    return k == 0 ? "Floor" : r ? r->head.name : "";
}

const char* place_name(int32_t k)
{
    if (k != 0)
        return room_display(k);
    // Place 0 has no room row, so its name comes from the dialog texts; if that entry is absent
    // the name is empty, never null.
    TextCollection::Entry* e = nullptr;
    if (dialog_res_sets.texts.find("OPINION", "LOBBY", e) && e && e->text)
        return e->text;
    return "";
}

// Gives an empty string rather than null, because the log lines pass it straight to a %s.
const char* type_name(int32_t t)
{
    const OpinionRecord* r = t >= 1 && t <= opinion_res.count ? opinion_res.row(t) : nullptr;
    return r ? r->head.name : "";
}

const char* item_type_display(int32_t t)
{
    const ItemTypeRow* r = item_res.type_row(t);
    return r ? r->sort_name : "";
}

const char* item_class_display(int32_t c)
{
    const ItemClassRow* r = item_res.class_row(c);
    return r ? r->display_lower : "";
}

void log_a(const Opinion& o, int32_t k)
{
    const char* item = "none";
    if (o.code != 0) {
        // Types 1 to 4 hold an item type in code and the later ones an item class, so the same
        // number is looked up in different tables.
        if (o.type <= 4) {
            const ItemTypeRow* r = item_res.type_row(o.code);
            item = r ? r->head.name : "";
        } else {
            const ItemClassRow* r = item_res.class_row(o.code);
            item = r ? r->head.name : "";
        }
    }
    // Sized to the length by which write_log compares lines; a longer line is cut by snprintf and
    // stays terminated.
    char line[OpinionList::log_line_chars + 1];
    std::snprintf(line, sizeof line, "(Opinion:%s)-(Item:%s)-(Room:%s)\n", type_name(o.type), item,
                  room_code(k));
    OpinionList::write_log(line);
}

void log_b(const Opinion& o)
{
    char line[OpinionList::log_line_chars + 1];
    std::snprintf(line, sizeof line, "(Opinion:%s)-(Room:%s)\n", type_name(o.type),
                  room_code(o.code));
    OpinionList::write_log(line);
}

void log_c(const Opinion& o, int32_t k)
{
    char line[OpinionList::log_line_chars + 1];
    std::snprintf(line, sizeof line, "(Opinion:%s)-(Room:%s)-(RoomArea:%s)\n", type_name(o.type),
                  room_code(k), room_code(o.code));
    OpinionList::write_log(line);
}

// The staff serving a room: its staff list, at most 6; 1 for a room gone.
int32_t room_staff(int32_t n)
{
    const Room* r = room_list.get(n);
    if (!r)
        return 1;
    // This kind is tested first because it has its own staff figure; if it is a staffed kind as
    // well, the general test would take the wrong one.
    if (const auto* k2 = dynamic_cast<const RoomKind2*>(r))
        return std::min(k2->staff_count_b, 6);
    if (const auto* s = dynamic_cast<const RoomStaffedKind*>(r))
        return std::min(s->staff_count, 6);
    return 0;
}

} // namespace

const char* Opinion::format(int32_t& flag) const
{
    const OpinionRecord* row =
        type >= 1 && type <= opinion_res.count ? opinion_res.row(type) : nullptr;
    // The default text is the fallback of each case below; a type without a row falls back to an
    // empty string.
    const char* d = row ? row->text : "";
    const int32_t k = place_kind();
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: {
        const bool by_class = type >= 5;
        // One of the two keys is 0: type 6 with code 17 searches by class 17, type 2 with code 17
        // by item type 17. The floor's kind 0 is replaced by place_ground so that it can be
        // searched for like a room.
        const char* t = opinion_n_res.find_text(type, by_class ? code : 0, by_class ? 0 : code,
                                                k ? k : OpinionNRecord::place_ground, 0);
        if (!t) {
            log_a(*this, k);
            flag = 0;
            t = d;
        }
        // Without a code there is no name to fill in, so the text goes out unformatted.
        if (code == 0)
            return t;
        return ::format_text(t, by_class ? item_class_display(code) : item_type_display(code),
                             place_name(k));
    }
    case 9:
    case 10: {
        const char* t = opinion_n_res.find_text(type, 0, 0, code, 0);
        if (!t) {
            // Type 10 falls back to its default text silently. Type 9 is logged even without a
            // code, but the flag is cleared only when there was a room kind to name.
            if (type == 9) {
                log_b(*this);
                if (code != 0)
                    flag = 0;
            }
            t = d;
        }
        return code != 0 ? ::format_text(t, room_display(code)) : t;
    }
    case 11:
    case 12:
    case 13: {
        // The place is searched first and the area kind, held in code, second; type 12 may lack a
        // text without being logged.
        const char* t = opinion_n_res.find_text(type, 0, 0, k, code);
        if (!t) {
            if (type != 12) {
                log_c(*this, k);
                if (code != 0)
                    flag = 0;
            }
            t = d;
        }
        if (code == 0)
            return t;
        // The argument order is a contract with the text table: type 12 texts take the area's name
        // alone, types 11 and 13 the place and then the area.
        return type == 12 ? ::format_text(t, room_display(code))
                          : ::format_text(t, place_name(k), room_display(code));
    }
    case 16: {
        const char* t = opinion_n_res.find_text(type, 0, 0, code, 0);
        if (!t)
            t = d;
        // A light opinion with a code names that room kind, otherwise the place; a missing text is
        // not logged here.
        return code != 0 ? ::format_text(t, room_display(code)) : ::format_text(t, place_name(k));
    }
    case 15: {
        const ServiceRow* s =
            code >= 1 && code <= service_res.count ? service_res.row(code) : nullptr;
        return code != 0 && s ? s->text : d;
    }
    case 18: {
        const SOpinionRecord* w =
            code >= 1 && code <= s_opinion_res.count ? s_opinion_res.row(code) : nullptr;
        return code != 0 && w ? w->text : d;
    }
    case 24:
    case 30:
    case 34:
        // For these types code is a room's number, not a kind, and the text is given its staff
        // count.
        return ::format_text(d, room_staff(code));
    default:
        return d;
    }
}

const char* Opinion::format_text() const
{
    // format() only ever clears the flag, so it must start at 1; here the result is not wanted.
    int32_t flag = 1;
    return format(flag);
}
