/*
 * Reads the tip types and their tips from fixed-width rows and picks the tip to show. Parsing sets
 * aside the code words of a row by record number, and link_row2 turns them into record numbers
 * afterwards, so the tip types have to be there when the tips are linked. Picking combines the
 * type's tip count, the shown flags in the game settings, which are read here but not set, and the
 * room types of the current scenario.
 */
#include "tables/TipsRes.h"

#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "tables/TextureRes.h"

#include "en/GameSettings.h"
#include "ilib/Misc.h"
#include "ilib/Transl.h"

#include <cstddef>
#include <cstring>

TipsRes tips_res;

namespace {

// In a scenario a type fits only the room types it allows: type 11 one of
// the room types 11 to 14, any other type its own room type when it has one.
bool fits_scenario(int32_t type, int32_t room_type)
{
    const int32_t scenario = game.scenario;
    if (scenario == 0)
        return true;
    if (type == 11) {
        for (int32_t t = 11; t <= 14; ++t)
            if (scenario_res.allows_room_type(scenario, t))
                return true;
        return false;
    }
    return room_type <= 0 || scenario_res.allows_room_type(scenario, room_type);
}

} // namespace

bool tip_shown(int32_t type, int32_t number)
{
    // Flag n of type t lies at 30 (t - 1) + n of the settings' block: the
    // last type's 30th would lie past it and counts as shown.
    const int64_t at = int64_t(TipsTypeRes::max_tips) * (type - 1) + number;
    if (type < 1 || number < 1 || at >= int64_t(sizeof game_settings.gs.tips_shown))
        return true;
    return reinterpret_cast<const uint8_t*>(game_settings.gs.tips_shown)[at] != 0;
}

void TipsTypeRow::clear_slots()
{
    // Four bytes at offset 71 are cleared, so room_type, which starts at 75, keeps its value.
    std::memset(reinterpret_cast<uint8_t*>(this) + offsetof(TipsTypeRow, room_type_name), 0, 4);
}

void TipRow::clear_slots()
{
    std::memset(reinterpret_cast<uint8_t*>(this) + offsetof(TipRow, type_name), 0, 4);
}

// ---- "tipstype"

void TipsTypeRes::parse_row(const char* row, TipsTypeRow& r)
{
    Misc::field_copy(r.head.name, row, 32);
    Misc::field_copy(r.title, row + 32, 32);
    map_high_chars(r.title, static_cast<int32_t>(std::strlen(r.title)));
    r.tip_count = misc.field_to_int(row + 64, 2);
    // The settings keep 30 shown flags per type.
    if (r.tip_count > max_tips)
        report("Exceed %d tips in one tip type.", max_tips);
    // The room-type word waits here under the record's number until link_row2 looks it up.
    words_of(words_, r.head.number) = row_word(row + 66, 8);
}

void TipsTypeRes::link_row2(TipsTypeRow& r)
{
    r.room_type = room_type_of_word(words_of(words_, r.head.number));
}

bool TipsTypeRes::io_row(File& file, TipsTypeRow& r, bool writing)
{
    return io_without_slots(file, r, writing);
}

// ---- "tips"

void TipsRes::open()
{
    if (loaded)
        return;
    open_sub(tips_type);
}

void TipsRes::unload()
{
    drop_sub(tips_type);
    RecordTable::unload();
    words_.clear();
}

TipsRes::~TipsRes()
{
    // The qualified call runs this class's own unload while tips_type and words_ still exist; by
    // the time the base destructor runs they are gone.
    TipsRes::unload();
}

void TipsRes::parse_row(const char* row, TipRow& r)
{
    words_of(words_, r.head.number) = row_word(row, 32);
    r.tip_number = misc.field_to_int(row + 32, 2);
    r.value_a = misc.field_to_int(row + 34, 2);
    r.value_b = misc.field_to_int(row + 36, 1);
    Misc::field_copy(r.text, row + 37, 200);
    map_high_chars(r.text, static_cast<int32_t>(std::strlen(r.text)));
}

void TipsRes::link_row2(TipRow& r)
{
    const char* code = words_of(words_, r.head.number);
    // Without a code or a tip type table the type becomes 0, which no search for the types 1 to 14
    // matches.
    r.type = code && tips_type ? tips_type->find(code) : 0;
}

bool TipsRes::io_row(File& file, TipRow& r, bool writing)
{
    return io_without_slots(file, r, writing);
}

int32_t TipsRes::record_of(const TipRow* tip) const
{
    return tip ? tip->head.number : 0;
}

const TipRow* TipsRes::find_tip(int32_t type, int32_t number) const
{
    // Searching from the end lets the later of two equal rows win: if records 5 and 9 are both tip
    // 2 of type 3, record 9 is found.
    for (int32_t n = count; n >= 1; --n) {
        const TipRow* t = row(n);
        if (t->type == type && t->tip_number == number)
            return t;
    }
    return nullptr;
}

int32_t TipsRes::tip_count(int32_t type) const
{
    const TipsTypeRow* t = tips_type ? tips_type->row(type) : nullptr;
    return t ? t->tip_count & 0xFFFF : 0;
}

int32_t TipsRes::first_unshown_tip(int32_t type) const
{
    const int32_t n = tip_count(type);
    // A number within the count that has no row is no tip.
    for (int32_t i = 1; i <= n; ++i)
        if (!tip_shown(type, i))
            if (const TipRow* t = find_tip(type, i))
                return record_of(t);
    return 0;
}

int32_t TipsRes::tip_for_type(int32_t type) const
{
    const int32_t n = tip_count(type);
    // A count above 0 also proves that tips_type and its row exist, which the next step
    // dereferences.
    if (n == 0)
        return 0;
    if (!fits_scenario(type, tips_type->row(type)->room_type))
        return 0;
    for (int32_t i = 1; i <= n; ++i)
        if (!tip_shown(type, i))
            if (const TipRow* t = find_tip(type, i))
                return record_of(t);
    // With every tip shown, the one numbered n is offered again: a type with 5 shown tips yields
    // tip 5, or 0 if no row has that number. In check_tip such a type therefore comes before any
    // later type with unshown tips.
    return record_of(find_tip(type, n));
}

int32_t TipsRes::check_tip() const
{
    for (int32_t t = 1; t <= types; ++t)
        if (const int32_t n = tip_for_type(t))
            return n;
    return 0;
}

bool TipsRes::has_next_tip(int32_t record) const
{
    const TipRow* t = row(record);
    // Numbers have to be adjacent: with tips 2 and 4 but no 3, tip 2 has no next one.
    return t && find_tip(t->type, t->tip_number + 1);
}

bool TipsRes::has_previous_tip(int32_t record) const
{
    const TipRow* t = row(record);
    return t && find_tip(t->type, t->tip_number - 1);
}

// The scenario is not asked here, so this can be true for a type that check_tip passes over.
bool Tips::any_tip_due()
{
    for (int32_t t = 1; t <= TipsRes::types; ++t)
        if (tips_res.first_unshown_tip(t))
            return true;
    return false;
}
