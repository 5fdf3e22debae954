/*
 * Reads the texture and texture set tables, turns their words into numbers and steps through the
 * rows that may be chosen. Parsing only stores the reference words in words_, by record number;
 * the link steps later look them up in the room and texture tables. Those tables must therefore be
 * loaded before the links that use them run. Records go to the cache with the resolved numbers but
 * with their word slots zeroed, and stepping works on the numbers alone.
 */
#include "tables/TextureRes.h"

#include "rooms/RoomTables.h"
#include "tables/FirmDefTables.h"
#include "tables/SaveBlock.h"

#include "en/services/MenuServices.h"
#include "ilib/Misc.h"
#include "ilib/Transl.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

TextureRes texture_res;
SetTRes set_t_res;

namespace {

// A number from the column start up to the first character that is no digit.
int32_t leading_number(const char* row, int n)
{
    // Holds 15 characters and the NUL, so n must not exceed 15. A blank column gives 0.
    char text[16];
    Misc::field_copy(text, row, n);
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

// The room types lie unaligned in the packed records.
bool allows_in(const void* types, int32_t room_type)
{
    for (int i = 0; i < TextureRow::room_words; ++i) {
        int16_t t;
        std::memcpy(&t, static_cast<const uint8_t*>(types) + 2 * i, 2);
        if (t == room_type_any || t == static_cast<int16_t>(room_type))
            return true;
    }
    return false;
}

// Steps from a by step through rows 1..count, wrapping at both ends, and
// stops at a or at the first row that qualifies; a full round at most, so
// that a start outside the rows ends too.
template <class Qualifies>
int32_t step_rows(int32_t count, int32_t a, int32_t step, Qualifies qualifies)
{
    // 64 bits, so adding a large step to a row number cannot overflow.
    int64_t result = a;
    for (int32_t n = 0; n < count; ++n) {
        result += step;
        // Overshoot lands on the end row, not on a remainder: in 10 rows, a step of 5 from row 9
        // reaches 14 and becomes 1.
        if (result > count)
            result = 1;
        if (result <= 0)
            result = count;
        // Coming back to a ends the walk even if a itself does not qualify. From row 3 of 5 with
        // step 1, the rows tried are 4, 5, 1 and 2. A step of 0 from a valid row returns it at
        // once.
        if (result == a || qualifies(static_cast<int32_t>(result)))
            return static_cast<int32_t>(result);
    }
    return a;
}

} // namespace

const char* row_word(const char* row, int width)
{
    // Room for 64 characters, the widest column a caller may ask for.
    char text[65];
    Misc::field_copy(text, row, width);
    // The buffer is local, so the word has to be interned before its pointer can be kept.
    return text[0] ? ObjectRes::intern_name(text) : nullptr;
}

int16_t room_type_of_word(const char* word)
{
    if (!word || !*word)
        return 0;
    if (std::strcmp(word, "ANY") == 0)
        return room_type_any;
    if (std::strcmp(word, "FLOOR") == 0)
        return room_type_floor;
    if (std::strcmp(word, "GROUND") == 0)
        return room_type_ground;
    if (std::strcmp(word, "EXTERIOR") == 0)
        return room_type_exterior;
    // Record numbers are positive and the special values negative, so the two cannot collide in
    // one field.
    return static_cast<int16_t>(room_res.find(word));
}

int32_t surface_of_word(const char* word)
{
    // A word's place in this list is the value stored in the records and their caches, so the
    // order must stay as it is.
    static const char* const words[] = {"FLOOR", "WALL", "WALLO", "TOP", "CEILING"};
    for (int32_t i = 0; i < 5; ++i)
        if (word && Misc::compare_nocase(word, words[i]) == 0)
            return i;
    return 0;
}

uint8_t style_of_word(const char* word)
{
    // The order is fixed here too: firm_type_allows_style tests these places as numbers.
    static const char* const words[] = {"COMMON", "MODERN", "CLASSIC", "WESTERN", "ORIENTAL"};
    for (uint8_t i = 0; i < 5; ++i)
        if (word && Misc::compare_nocase(word, words[i]) == 0)
            return i;
    return 0;
}

bool firm_type_allows_style(int32_t firm_type, uint8_t style)
{
    if (style == 0 || style == 3 || style == 4)
        return true;
    if (style != 1 && style != 2)
        return false;
    // The style flags lie at byte 80 of a firm type record.
    const uint8_t* r = firm_res.firm_type ? firm_res.firm_type->record(firm_type) : nullptr;
    // The flags stay 0 when the table or the record is missing, so styles 1 and 2 are then
    // refused.
    uint32_t flags = 0;
    if (r)
        std::memcpy(&flags, r + 80, 4);
    return (flags & (style == 1 ? 0x2u : 0x4u)) != 0;
}

bool texture_choice_restricted()
{
    uint8_t restriction = 0;
    return menu_services().get_menu(26, restriction) && restriction != 0;
}

bool TextureRow::allows(int32_t room_type) const
{
    // The address is formed from bytes because an int16_t pointer into the packed record might be
    // misaligned.
    return allows_in(reinterpret_cast<const uint8_t*>(this) + offsetof(TextureRow, room_types),
                     room_type);
}

void TextureRow::clear_slots()
{
    std::memset(reinterpret_cast<uint8_t*>(this) + offsetof(TextureRow, room_type_names), 0,
                sizeof room_type_names);
}

bool SetTRow::allows(int32_t room_type) const
{
    return allows_in(reinterpret_cast<const uint8_t*>(this) + offsetof(SetTRow, room_types),
                     room_type);
}

void SetTRow::clear_slots()
{
    auto* at = reinterpret_cast<uint8_t*>(this);
    // These 12 bytes are the three adjacent 4-byte codes for ceiling, wall and floor.
    std::memset(at + offsetof(SetTRow, ceiling_code), 0, 12);
    std::memset(at + offsetof(SetTRow, style_name), 0, 4);
    std::memset(at + offsetof(SetTRow, room_type_names), 0, sizeof room_type_names);
}

// ---- "texture"

bool TextureRes::cache_usable()
{
    // Cached rows already hold record numbers of "room", so the cache serves only while that table
    // is loaded.
    return room_res.loaded && is_bin_fresh();
}

void TextureRes::unload()
{
    RecordTable::unload();
    words_.clear();
}

void TextureRes::parse_row(const char* row, TextureRow& r)
{
    Misc::field_copy(r.head.name, row, 32);
    // The code is stored twice: as the record's name, under which a set finds the texture, and in
    // its own field.
    Misc::field_copy(r.code, row, 32);
    Misc::field_copy(r.label, row + 32, 32);
    map_high_chars(r.label, static_cast<int32_t>(std::strlen(r.label)));
    char word[9];
    Misc::field_copy(word, row + 64, 8);
    r.surface = surface_of_word(word);
    r.size_x = leading_number(row + 72, 4);
    r.size_y = leading_number(row + 76, 4);
    // The column holds percent: 150 becomes 1.5.
    r.scale = static_cast<float>(leading_number(row + 80, 4)) / 100.0f;
    Misc::field_copy(word, row + 84, 8);
    r.style = style_of_word(word);
    // The reference lasts until the next words_of call, which may grow the vector and move its
    // entries.
    auto& words = words_of(words_, r.head.number);
    // Thirty columns of 8 characters follow from 92, the last starting at 324, so a row must reach
    // 332 characters.
    for (int i = 0; i < TextureRow::room_words; ++i)
        words[static_cast<size_t>(i)] = row_word(row + 92 + 8 * i, 8);
}

void TextureRes::link_row2(TextureRow& r)
{
    const auto& words = words_of(words_, r.head.number);
    for (int i = 0; i < TextureRow::room_words; ++i) {
        const int16_t t = room_type_of_word(words[static_cast<size_t>(i)]);
        std::memcpy(reinterpret_cast<uint8_t*>(&r) + offsetof(TextureRow, room_types) + 2 * i, &t,
                    2);
    }
}

bool TextureRes::io_row(File& file, TextureRow& r, bool writing)
{
    return io_without_slots(file, r, writing);
}

int32_t TextureRes::step_allowed_row(int32_t a, int32_t firm_type, int32_t room_type,
                                     int32_t surface, int32_t e) const
{
    // Asked once for the whole walk, not again for each row.
    const bool restricted = texture_choice_restricted();
    return step_rows(count, a, e, [&](int32_t n) {
        const TextureRow& r = *row(n);
        // The surface must match in either case; style and room type count only while the choice
        // is restricted.
        return r.surface == surface &&
               (!restricted || (firm_type_allows_style(firm_type, r.style) && r.allows(room_type)));
    });
}

// ---- "SET_T"

void SetTRes::open()
{
    if (!loaded)
        RecordTable::open();
}

void SetTRes::open_as(const char* name)
{
    if (loaded)
        return;
    // The name has to be in place before open, since table_name hands out this buffer.
    Misc::field_copy(name_, name ? name : "", 8);
    open();
}

void SetTRes::unload()
{
    RecordTable::unload();
    words_.clear();
}

void SetTRes::parse_row(const char* row, SetTRow& r)
{
    // A set's codes are kept as words because the texture records they name are looked up only in
    // link_row1.
    Words& w = words_of(words_, r.head.number);
    w.ceiling = row_word(row, 32);
    w.wall = row_word(row + 32, 32);
    w.floor = row_word(row + 64, 32);
    Misc::field_copy(r.label, row + 96, 32);
    map_high_chars(r.label, static_cast<int32_t>(std::strlen(r.label)));
    w.style = row_word(row + 128, 8);
    for (int i = 0; i < TextureRow::room_words; ++i)
        w.room[static_cast<size_t>(i)] = row_word(row + 136 + 8 * i, 8);
}

void SetTRes::link_row1(SetTRow& r)
{
    const Words& w = words_of(words_, r.head.number);
    // A blank or unknown code becomes 0, and step_allowed_row passes over such a set.
    auto texture = [](const char* code) {
        return static_cast<int16_t>(code ? texture_res.find(code) : 0);
    };
    r.ceiling_texture = texture(w.ceiling);
    r.wall_texture = texture(w.wall);
    r.floor_texture = texture(w.floor);
    r.style = style_of_word(w.style);
    for (int i = 0; i < TextureRow::room_words; ++i) {
        const int16_t t = room_type_of_word(w.room[static_cast<size_t>(i)]);
        std::memcpy(reinterpret_cast<uint8_t*>(&r) + offsetof(SetTRow, room_types) + 2 * i, &t, 2);
    }
}

bool SetTRes::io_row(File& file, SetTRow& r, bool writing)
{
    return io_without_slots(file, r, writing);
}

int32_t SetTRes::step_allowed_row(int32_t a, int32_t firm_type, int32_t room_type, int32_t d) const
{
    // Without this, a step of 0 from row 0 would wrap to the last row and could return it as a
    // choice.
    if (a == 0 && d == 0)
        return 0;
    // Unlike the texture walk, this one applies the style and room type tests whatever the menu
    // says.
    return step_rows(count, a, d, [&](int32_t n) {
        const SetTRow& r = *row(n);
        return firm_type_allows_style(firm_type, r.style) && r.allows(room_type) &&
               r.wall_texture != 0 && r.floor_texture != 0 && r.ceiling_texture != 0;
    });
}
