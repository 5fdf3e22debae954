// The room table "room": one fixed-width row of 621 columns per room kind
// (records 1 to 14) and area kind (above 14), with the kind's code, names,
// prices, unlock cost, sizes, enclosure modes, cover colour, default
// textures, the firm types that may have it and, for an area kind, the room
// kinds that may hold it. Rooms and layouts name a row by its record number.
#pragma once

#include "tables/RecordTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct RoomRow
{
    static constexpr int list_size = 10;
    static constexpr int text_size = 26;      // 25 columns and a NUL
    static constexpr int8_t parent_any = -1;  // "ANY": every room kind
    static constexpr uint8_t walled = 1;      // enclosure 'C'
    static constexpr uint8_t open = 2;        // enclosure 'I'
    static constexpr uint8_t enclosure_g = 4; // enclosure 'G'
    static constexpr int32_t row_width = 621;

    RecordHeader head;                   // 0: name = the kind's code
    uint16_t number;                     // 35: the row's own number column
    char name[text_size];                // 37: display text
    char title[text_size];               // 63: display text of messages
    char key[text_size];                 // 89: title in lower case
    char label[text_size];               // 115: display text of the duplicate help
    int32_t default_price;               // 141
    int32_t unlock_cost;                 // 145: the column x 1000
    int32_t max_price;                   // 149
    int32_t min_price;                   // 153
    int16_t min_size;                    // 157
    int16_t value_base;                  // 159
    int16_t grade_a;                     // 161
    int16_t grade_b;                     // 163
    uint8_t enclosures;                  // 165: set of walled, open, enclosure_g
    uint8_t byte1, byte2, byte3;         // 166: cover colour red, green, blue
    int32_t wall_texture;                // 169: "texture" records, 0 = none
    int32_t ceiling_texture;             // 173
    int32_t floor_texture;               // 177
    uint32_t firm_type_slots[list_size]; // 181: kept by the table; 0 in caches
    uint32_t parent_slots[list_size];    // 221: likewise
    uint8_t firm_type_count;             // 261
    uint8_t firm_types[list_size];       // 262: "firmtype" records
    uint8_t parent_count;                // 272
    int8_t parents[list_size];           // 273: "room" records, parent_any for any
    uint8_t area_kind_count;             // 283: rows that name this kind as a parent

    // An area kind's row: may rooms of that kind hold it as a room area?
    bool allowed_in(int32_t room_kind) const;
    // May a firm of that "firmtype" record have a room of this kind?
    bool allows_firm_type(int32_t firm_type) const;
    // The default texture of a surface (0 floor, 1 wall, 4 ceiling; 0 else).
    int32_t texture_of(int32_t surface) const;
    void clear_slots();
};
static_assert(sizeof(RoomRow) == 284, "room records are 284 bytes");
static_assert(offsetof(RoomRow, default_price) == 141 && offsetof(RoomRow, enclosures) == 165);
static_assert(offsetof(RoomRow, wall_texture) == 169 && offsetof(RoomRow, firm_types) == 262);
static_assert(offsetof(RoomRow, parents) == 273 && offsetof(RoomRow, area_kind_count) == 283);
#pragma pack(pop)

class RoomRes final : public RecordTable<RoomRow, ObjectResSet>
{
public:
    const char* table_name() override { return "room"; }
    bool cache_usable() override { return is_bin_fresh(); }
    void before_load() override { words_.clear(); }
    void unload() override;
    void parse_row(const char* row, RoomRow& r) override;
    void link_row1(RoomRow& r) override { link_parents(r); }
    void link_row2(RoomRow& r) override { link_firm_types(r); }
    bool io_row(File& file, RoomRow& r, bool writing) override;

    // Link pass 1: the parent codes become room records ("ANY" -1); an
    // unknown code ends the list; each found kind counts one area kind more.
    void link_parents(RoomRow& r);
    // Link pass 2: the firm type names become "firmtype" records (an
    // unknown name ends the list), and the texture codes "texture" records.
    void link_firm_types(RoomRow& r);

    // The kind's title in lower case, by which messages name it; none for
    // a record the table does not hold.
    const char* type_key(int32_t kind) const;

private:
    struct Words
    {
        const char* textures[3] = {}; // wall, ceiling, floor
        const char* firm_types[RoomRow::list_size] = {};
        const char* parents[RoomRow::list_size] = {};
    };
    std::vector<Words> words_; // by record number, until the links ran
};

// The main tables.
extern RoomRes room_res;

// The player's default texture of a surface (0 floor, 1 wall, 4 ceiling)
// for a room kind, from the game settings; 0 when none is set.
int32_t settings_room_texture(int32_t kind, int32_t surface);
// The default texture of a surface for a kind: the settings' when set,
// else the room table's; 0 when neither names one.
int32_t default_room_texture(int32_t kind, int32_t surface);
