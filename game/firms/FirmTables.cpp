/*
 * Cuts fixed-column text rows into packed records and turns the names in them into record numbers
 * of other tables. The work has two stages: parse_row fills in what the row alone can tell and
 * leaves the links at 0, then link_row2 looks up the names kept aside. A table whose names are
 * looked up must therefore be loaded before the rows that name it are linked. Those numbers also
 * go into the caches, so a cache with links to the room, item or opinion tables counts only when
 * those tables came from their caches too.
 */
#include "firms/FirmTables.h"

#include "items/ItemTables.h"
#include "rooms/RoomTables.h"
#include "tables/FirmDefTables.h"
#include "tables/SaveBlock.h"
#include "tables/TextureRes.h"

#include "ilib/Misc.h"
#include "ilib/Transl.h"

#include <algorithm>
#include <cctype>
#include <cstring>

CountryRes country_res;
FirmNameRes firm_name_res;
ServiceRes service_res;
OpinionRes opinion_res;
OpinionNRes opinion_n_res;
SOpinionRes s_opinion_res;
PackItemRes pack_item_res;

void PackItemRes::open()
{
    // A table that is already loaded keeps the class table it has.
    if (loaded)
        return;
    open_sub(pack_class);
}

void PackItemRes::unload()
{
    // The kept words go as well, or a later load could link its rows with codes of the earlier
    // one.
    drop_sub(pack_class);
    ObjectResSet::unload();
    words_.clear();
}

PackItemRes::~PackItemRes()
{
    // Releases the class table with the object. The qualified name states what the language does
    // here anyway: during destruction no override of a further derived class runs.
    PackItemRes::unload();
}

bool PackItemRes::cache_usable()
{
    // Cached rows hold room record numbers, not codes. If the room table was parsed anew its
    // numbers may have moved, so the rows must be parsed and linked again.
    return room_res.cache_loaded && is_bin_fresh();
}

// ---- "packitem" and "packclas"

namespace {

// A value column of a signed byte; a value it cannot hold is a row error.
int8_t byte_value(ObjectRes& table, const char* row, int at)
{
    // Three columns can spell -99 to 999, so in practice only the upper bound is passed: 127 is
    // accepted, 128 is reported.
    const int32_t v = misc.field_to_int(row + at, 3);
    if (v < -128 || v > 127)
        table.report("%d is not in range between -128 and 127.", v);
    return static_cast<int8_t>(v);
}

} // namespace

void PackClassRes::parse_row(const char* row, PackClassRecord& r)
{
    // The code stays as read because item rows look the class up by it; only the shown name is
    // mapped.
    Misc::field_copy(r.head.name, row, 8);
    Misc::field_copy(r.name, row + 8, 32);
    map_high_chars(r.name, static_cast<int32_t>(std::strlen(r.name)));
}

void PackItemRes::parse_row(const char* row, PackItemRecord& r)
{
    // The codes are kept beside the record, under its number, as the record has room only for the
    // numbers found later.
    words_of(words_, r.head.number) = Words{row_word(row, 8), row_word(row + 59, 8)};
    Misc::field_copy(r.head.name, row + 8, 32);
    map_high_chars(r.head.name, static_cast<int32_t>(std::strlen(r.head.name)));
    r.item_class = 0;
    r.clear_slots();
    r.min1 = byte_value(*this, row, 40);
    r.max1 = byte_value(*this, row, 43);
    r.step1 = byte_value(*this, row, 46);
    r.min2 = byte_value(*this, row, 49);
    r.max2 = byte_value(*this, row, 52);
    r.step2 = byte_value(*this, row, 55);
    // Only a '0' means no layout; a blank column counts as needing one.
    r.needs_layout = row[58] != '0' ? 1 : 0;
    r.room_kind = 0;
}

void PackItemRes::link_row2(PackItemRecord& r)
{
    const size_t n = r.head.number;
    // A record without kept words gets empty ones, and both links then become 0.
    const Words w = n < words_.size() ? words_[n] : Words{};
    r.item_class =
        static_cast<int16_t>(pack_class && w.class_code ? pack_class->find(w.class_code) : 0);
    r.room_kind = static_cast<int8_t>(w.room_code ? room_res.find(w.room_code) : 0);
}

bool PackItemRes::io_row(File& file, PackItemRecord& r, bool writing)
{
    return io_without_slots(file, r, writing);
}

// ---- "country"

void CountryRes::parse_row(const char* row, CountryRecord& r)
{
    Misc::field_copy(r.head.name, row, 20);
    Misc::field_copy(r.name, row, 20);
    Misc::field_copy(r.second_name, row + 20, 20);
    map_high_chars(r.second_name, static_cast<int32_t>(std::strlen(r.second_name)));
    // The column is in millions: 82.5 becomes 82,500,000.
    r.population = misc.field_to_float(row + 40, 7) * 1000000.0f;
    // Needs the scaled population from the line above: 4 percent of 82,500,000 gives 3,300,000
    // travellers, a head count and not a percentage.
    r.share = misc.field_to_float(row + 47, 4) * r.population / 100.0f;
    r.value_a = static_cast<int16_t>(misc.field_to_int(row + 51, 4));
    r.value_b = static_cast<int16_t>(misc.field_to_int(row + 55, 4));
    r.income = misc.field_to_int(row + 59, 5);
    for (int k = 0; k < 5; ++k)
        r.class_shares[k] = static_cast<int8_t>(misc.field_to_int(row + 64 + 3 * k, 3));
    // Adds up over all rows of one load; without the reset in before_load a second load would
    // count every country twice.
    total_share += r.share;
}

// Carries the total in the cache beside the rows, since the sum is otherwise made only while rows
// are parsed. The same call serves both directions, and false means that the block was not written
// or read.
bool CountryRes::io_total(File& file, bool writing)
{
    return writing ? SaveBlock::write(file, &total_share, sizeof total_share) != 0
                   : SaveBlock::read_exact(file, &total_share, sizeof total_share) != 0;
}

// ---- "firmname" and "service"

void FirmNameRes::parse_row(const char* row, FirmNameRow& r)
{
    Misc::field_copy(r.head.name, row, 32);
    map_high_chars(r.head.name, static_cast<int32_t>(std::strlen(r.head.name)));
    // This code stays in the record itself, so the link step needs no side list.
    Misc::field_copy(r.type_code, row + 32, 32);
    r.firm_type = 0;
}

void FirmNameRes::link_row2(FirmNameRow& r)
{
    const FirmTypeRes* types = firm_res.firm_type;
    // A missing type table, a blank code and an unknown code all end as 0.
    r.firm_type = static_cast<uint16_t>(types && r.type_code[0] ? types->find(r.type_code) : 0);
}

namespace {

// A mode column: the digit's value; any other character counts as none.
uint8_t mode_of(char c)
{
    return c >= '0' && c <= '9' ? static_cast<uint8_t>(c - '0') : 0;
}

} // namespace

void OpinionRes::parse_row(const char* row, OpinionRecord& r)
{
    Misc::field_copy(r.head.name, row, 32);
    Misc::field_copy(r.text, row + 32, 64);
    map_high_chars(r.text, static_cast<int32_t>(std::strlen(r.text)));
    r.category = static_cast<int16_t>(misc.field_to_int(row + 96, 2));
    r.letter = static_cast<uint8_t>(row[98]);
    // The record is packed: its numbers are written by value.
    auto number = [row](int32_t i) { return misc.field_to_float(row + 99 + 5 * i, 5); };
    // Number i starts at column 99 + 5 * i: the weight, number(3), comes from columns 114 to 118.
    r.gain = number(0);
    r.tolerance = number(1);
    r.divisor = number(2);
    r.weight = number(3);
    r.unread[0] = number(4);
    r.unread[1] = number(5);
}

void ServiceRes::parse_row(const char* row, ServiceRow& r)
{
    Misc::field_copy(r.head.name, row, 32);
    // Amounts may be written with decimals, and the cast drops them: 12.9 gives 12, while the -1
    // that marks no amount stays -1.
    r.setup_cost = static_cast<int32_t>(misc.field_to_float(row + 32, 5));
    r.running_cost = static_cast<int32_t>(misc.field_to_float(row + 37, 5));
    r.cost_mode = mode_of(row[42]);
    r.price = static_cast<int32_t>(misc.field_to_float(row + 43, 5));
    r.price_mode = mode_of(row[48]);
    r.unread = misc.field_to_int(row + 49, 3);
    Misc::field_copy(r.text, row + 52, 128);
    map_high_chars(r.text, static_cast<int32_t>(std::strlen(r.text)));
}

// ---- "opinionN" and "Sopinion"

namespace {

// A text column mapped to the display code page; the field cuts it.
template <size_t N> void text_field(char (&dst)[N], const char* row, int width)
{
    Misc::field_copy(dst, row, width);
    map_high_chars(dst, static_cast<int32_t>(std::strlen(dst)));
}

// Gives 0 for a missing table and for a null or blank name, just as for an unknown name, so
// callers cannot tell these apart.
int32_t find_in(const ObjectRes* table, const char* name)
{
    return table && name && name[0] ? table->find(name) : 0;
}

bool same_nocase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) !=
            std::toupper(static_cast<unsigned char>(*b)))
            return false;
    // The loop stops at the end of the shorter word; the two match only if both ended there.
    // "PASS" against "PASSES" compares the terminator with 'E' and fails.
    return *a == *b;
}

} // namespace

bool OpinionNRes::cache_usable()
{
    // The records link to rooms, items and opinion types, so all three tables must have kept their
    // cached numbering.
    return room_res.cache_loaded && item_res.cache_loaded && opinion_res.cache_loaded &&
           is_bin_fresh();
}

void OpinionNRes::unload()
{
    RecordTable::unload();
    words_.clear();
}

void OpinionNRes::parse_row(const char* row, OpinionNRecord& r)
{
    text_field(r.text, row, 128);
    words_of(words_, r.head.number) =
        Words{row_word(row + 128, 32), row_word(row + 160, 32), row_word(row + 192, 32),
              row_word(row + 224, 8), row_word(row + 232, 8)};
    r.type = r.item_class = r.item_type = r.place = r.room_type = 0;
}

// The words stand in the order of the place constants: "GROUND" at index 2 gives -1 - 2 = -3,
// place_ground. Being negative, they cannot be mistaken for record numbers. The comparison is
// exact, so "ground" in lower case is looked up as a room name.
int32_t OpinionNRes::place_of(const char* word)
{
    if (!word || !word[0])
        return 0;
    static const char* const words[] = {"ANY", "FLOOR", "GROUND", "EXTERIOR"};
    for (int32_t i = 0; i < 4; ++i)
        if (std::strcmp(word, words[i]) == 0)
            return -1 - i;
    return find_in(&room_res, word);
}

void OpinionNRes::link_row2(OpinionNRecord& r)
{
    const size_t n = r.head.number;
    const Words w = n < words_.size() ? words_[n] : Words{};
    r.type = find_in(&opinion_res, w.type);
    r.item_class = find_in(item_res.item_class, w.item_class);
    r.item_type = find_in(item_res.item_type, w.item_type);
    r.place = place_of(w.place);
    r.room_type = find_in(&room_res, w.room_type);
}

// Runs from the last row to the first, so a later row overrides an earlier one with the same keys.
// Only the item class and item type have a wildcard, and it lies in the argument: a row holding 0
// there does not match a caller who asks for class 5. Place and room type must be equal, so a
// place_any row is found only by asking for place_any. The result points into the table's own
// record.
const char* OpinionNRes::find_text(int32_t type, int32_t item_class, int32_t item_type,
                                   int32_t place, int32_t room_type) const
{
    for (int32_t n = count; n >= 1; --n) {
        const OpinionNRecord* r = row(n);
        if (r && r->type == type && (item_class == 0 || r->item_class == item_class) &&
            (item_type == 0 || r->item_type == item_type) && r->place == place &&
            r->room_type == room_type)
            return r->text;
    }
    return nullptr;
}

bool SOpinionRes::cache_usable()
{
    return room_res.cache_loaded && is_bin_fresh();
}

void SOpinionRes::unload()
{
    RecordTable::unload();
    words_.clear();
}

int32_t SOpinionRes::price_mode_of(const char* word)
{
    static const char* const words[] = {"HOUR", "PASS", "DISCOUNT"};
    // The index plus one is the mode constant, so the words must keep the order of mode_hour,
    // mode_pass and mode_discount. An unknown or blank word gives 0, which price_factor treats as
    // full price.
    for (int32_t i = 0; i < 3; ++i)
        if (word && same_nocase(word, words[i]))
            return i + 1;
    return 0;
}

void SOpinionRes::parse_row(const char* row, SOpinionRecord& r)
{
    Misc::field_copy(r.head.name, row, 32);
    text_field(r.text, row + 32, 64);
    text_field(r.text2, row + 96, 64);
    words_of(words_, r.head.number) = row_word(row + 160, 8);
    r.room_type = 0;
    // Eight columns and a terminator; "DISCOUNT" fills them exactly. The mode needs no other
    // table, so it is settled here and not in the link step.
    char mode[9];
    Misc::field_copy(mode, row + 168, 8);
    r.price_mode = price_mode_of(mode);
    r.figure = misc.field_to_int(row + 176, 3);
}

void SOpinionRes::link_row2(SOpinionRecord& r)
{
    const size_t n = r.head.number;
    // A null word makes find_in return 0, no room type.
    r.room_type = find_in(&room_res, n < words_.size() ? words_[n] : nullptr);
}

float SOpinionRes::price_factor(const SOpinionRecord& r, float amount)
{
    switch (r.price_mode) {
    case SOpinionRecord::mode_hour:
        // No amount to share the figure out over: the full price.
        return amount > 0.0f ? std::clamp(1.0f - static_cast<float>(r.figure) / amount, 0.0f, 1.0f)
                             : 1.0f;
    case SOpinionRecord::mode_pass:
        return 0.0f;
    case SOpinionRecord::mode_discount:
        // The figure is the percentage still to be paid, not the one taken off: 70 gives 0.7.
        return static_cast<float>(r.figure) / 100.0f;
    default:
        return 1.0f;
    }
}
