/*
 * Turns fixed-width text rows into room type records and answers which parents, firm types and
 * textures a type has. Parsing fills the plain fields at once but only sets aside the codes that
 * name other records, in words_ under the row's number. The two link steps turn those codes into
 * numbers, so they need the row parsed first and the tables they search already filled. A default
 * texture comes from the game settings if one is set there, else from the record.
 */
#include "rooms/RoomTables.h"

#include "tables/FirmDefTables.h"
#include "tables/TextureRes.h"

#include "en/GameSettings.h"
#include "ilib/Misc.h"
#include "ilib/Transl.h"

#include <cctype>
#include <cstring>

RoomRes room_res;

namespace {

// Row columns.
namespace col {
// Offsets from 0 into the row; each field ends where the next begins, so a width change shifts all
// later ones. The 320 characters from 221 to 541 hold ten firm type names of 32.
constexpr int number = 0;
constexpr int code = 2;
constexpr int name = 10;
constexpr int title = 35;
constexpr int label = 60;
constexpr int default_price = 85;
constexpr int unlock_cost = 90;
constexpr int max_price = 95;
constexpr int min_price = 100;
constexpr int min_size = 105;
constexpr int value_base = 107;
constexpr int grade_a = 109;
constexpr int grade_b = 111;
constexpr int enclosures = 113;
constexpr int colour = 116;
constexpr int wall_texture = 125;
constexpr int ceiling_texture = 157;
constexpr int floor_texture = 189;
constexpr int firm_types = 221;
constexpr int parents = 541;
} // namespace col

void display_text(char (&out)[RoomRow::text_size], const char* row, int column)
{
    // One byte is held back for the terminating NUL, which the strlen below relies on.
    Misc::field_copy(out, row + column, RoomRow::text_size - 1);
    map_high_chars(out, static_cast<int32_t>(std::strlen(out)));
}

uint8_t enclosure_set(const char* row)
{
    // The three letters add up as bits, so their order and repeats do not matter: 'C' and 'I' give
    // walled and open together. Other characters add nothing.
    uint8_t set = 0;
    for (int i = 0; i < 3; ++i) {
        switch (row[col::enclosures + i]) {
        case 'C':
        case 'c':
            set |= RoomRow::walled;
            break;
        case 'I':
        case 'i':
            set |= RoomRow::open;
            break;
        case 'G':
        case 'g':
            set |= RoomRow::enclosure_g;
            break;
        default:
            break;
        }
    }
    return set;
}

uint8_t colour_byte(const char* row, int i)
{
    // Three digits can exceed a byte: 300 is held at 255, where a bare cast would wrap it to 44.
    const int32_t v = misc.field_to_int(row + col::colour + 3 * i, 3);
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

} // namespace

// ---- the record

bool RoomRow::allowed_in(int32_t room_kind) const
{
    // The count is capped so that the loop stays inside the array. An empty list allows the type
    // nowhere; parent_any matches whatever kind is asked for.
    const int n = parent_count < list_size ? parent_count : list_size;
    for (int i = 0; i < n; ++i)
        if (parents[i] == parent_any || parents[i] == room_kind)
            return true;
    return false;
}

bool RoomRow::allows_firm_type(int32_t firm_type) const
{
    // Capped like the parents, but with no wildcard: an empty list refuses each firm type.
    const int n = firm_type_count < list_size ? firm_type_count : list_size;
    for (int i = 0; i < n; ++i)
        if (firm_types[i] == firm_type)
            return true;
    return false;
}

int32_t RoomRow::texture_of(int32_t surface) const
{
    // These numbers differ from RoomSector::Surface, where 1 is the ceiling and 4 the cover; the
    // two must not be mixed.
    switch (surface) {
    case 0:
        return floor_texture;
    case 1:
        return wall_texture;
    case 4:
        return ceiling_texture;
    default:
        return 0;
    }
}

void RoomRow::clear_slots()
{
    std::memset(firm_type_slots, 0, sizeof firm_type_slots);
    std::memset(parent_slots, 0, sizeof parent_slots);
}

// ---- the table

void RoomRes::unload()
{
    RecordTable::unload();
    words_.clear();
}

void RoomRes::parse_row(const char* row, RoomRow& r)
{
    Words& w = words_of(words_, r.head.number);
    // Emptied before filling, since the link loops run to the first null and would take up words
    // left from an earlier parse.
    w = Words{};
    r.number = static_cast<uint16_t>(misc.field_to_int(row + col::number, 2));
    Misc::field_copy(r.head.name, row + col::code, 8);
    display_text(r.name, row, col::name);
    display_text(r.title, row, col::title);
    std::memcpy(r.key, r.title, sizeof r.key);
    // The key is the title in lower case. The cast matters for characters above 127, which as
    // negative values would be undefined input to tolower.
    for (char& c : r.key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    display_text(r.label, row, col::label);
    r.default_price = misc.field_to_int(row + col::default_price, 5);
    // The row gives thousands: a field of 250 becomes 250000. Even five nines stay within 32 bits.
    r.unlock_cost = misc.field_to_int(row + col::unlock_cost, 5) * 1000;
    r.max_price = misc.field_to_int(row + col::max_price, 5);
    r.min_price = misc.field_to_int(row + col::min_price, 5);
    r.min_size = static_cast<int16_t>(misc.field_to_int(row + col::min_size, 2));
    r.value_base = static_cast<int16_t>(misc.field_to_int(row + col::value_base, 2));
    r.grade_a = static_cast<int16_t>(misc.field_to_int(row + col::grade_a, 2));
    r.grade_b = static_cast<int16_t>(misc.field_to_int(row + col::grade_b, 2));
    r.enclosures = enclosure_set(row);
    r.byte1 = colour_byte(row, 0);
    r.byte2 = colour_byte(row, 1);
    r.byte3 = colour_byte(row, 2);
    // The order is wall, ceiling, floor; link_firm_types reads the places by the same indexes.
    w.textures[0] = row_word(row + col::wall_texture, 32);
    w.textures[1] = row_word(row + col::ceiling_texture, 32);
    w.textures[2] = row_word(row + col::floor_texture, 32);
    // Only non-empty entries are kept, in column order.
    int kept = 0;
    // Gaps are closed because linking stops at the first null: names in places 0 and 3 move to 0
    // and 1.
    for (int i = 0; i < RoomRow::list_size; ++i)
        if (const char* name = row_word(row + col::firm_types + 32 * i, 32))
            w.firm_types[kept++] = name;
    kept = 0;
    for (int i = 0; i < RoomRow::list_size; ++i)
        if (const char* code = row_word(row + col::parents + 8 * i, 8))
            w.parents[kept++] = code;
    r.clear_slots();
}

void RoomRes::link_parents(RoomRow& r)
{
    const Words& w = words_of(words_, r.head.number);
    r.parent_count = 0;
    for (const char* code : w.parents) {
        if (!code)
            break;
        int8_t parent = 0;
        // The code and its terminating NUL: "ANY" itself, not "ANYTHING".
        if (std::memcmp(code, "ANY", 4) == 0) {
            parent = RoomRow::parent_any;
        } else {
            const int32_t n = find(code);
            // The number is stored in a signed byte, hence the limit of 127. A code that finds no
            // row ends the list, and the codes after it are dropped.
            RoomRow* kind = n > 0 && n <= 127 ? row(n) : nullptr;
            if (!kind)
                break;
            // The parent counts its children here, so each time a row is linked its parents'
            // counts rise by one.
            ++kind->area_kind_count;
            parent = static_cast<int8_t>(n);
        }
        r.parents[r.parent_count++] = parent;
    }
}

void RoomRes::link_firm_types(RoomRow& r)
{
    const Words& w = words_of(words_, r.head.number);
    r.firm_type_count = 0;
    for (const char* name : w.firm_types) {
        if (!name)
            break;
        // Without a firm type table the search gives 0 and the list stays empty. An unknown name,
        // or a number too big for a byte, ends the list too: known, unknown, known keeps just the
        // first.
        const int32_t n = firm_res.firm_type ? firm_res.firm_type->find(name) : 0;
        if (n <= 0 || n > 255)
            break;
        r.firm_types[r.firm_type_count++] = static_cast<uint8_t>(n);
    }
    // An absent code gives 0, the same value texture_of returns for a surface it does not know.
    auto texture = [](const char* code) { return code ? texture_res.find(code) : 0; };
    r.wall_texture = texture(w.textures[0]);
    r.ceiling_texture = texture(w.textures[1]);
    r.floor_texture = texture(w.textures[2]);
}

bool RoomRes::io_row(File& file, RoomRow& r, bool writing)
{
    return io_without_slots(file, r, writing);
}

const char* RoomRes::type_key(int32_t kind) const
{
    const RoomRow* r = row(kind);
    return r ? r->key : nullptr;
}

// ---- default textures

int32_t settings_room_texture(int32_t kind, int32_t surface)
{
    // Triple k + 1 belongs to room kind k, as the settings' own check reads
    // it; its three places hold the texture kinds 0, 1 and 4.
    int place = 0;
    switch (surface) {
    case 0:
        place = 0;
        break;
    case 1:
        place = 1;
        break;
    case 4:
        place = 2;
        break;
    default:
        return 0;
    }
    // The bound is on kind + 1 because that is the index used below: kind 3 reads triple 4.
    if (kind < 1 || kind + 1 >= GameSettings::room_texture_triples)
        return 0;
    return game_settings.gs.room_textures[kind + 1][place];
}

int32_t default_room_texture(int32_t kind, int32_t surface)
{
    // 0 means no choice in the settings, so the record's texture applies; a kind without a record
    // ends at 0.
    if (const int32_t t = settings_room_texture(kind, surface))
        return t;
    const RoomRow* r = room_res.row(kind);
    return r ? r->texture_of(surface) : 0;
}
