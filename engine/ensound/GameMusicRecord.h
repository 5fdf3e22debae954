// One record of the music table "gmusic" (85 bytes, written whole to the
// table's binary cache): a music file, its loop flag, and the town and firm
// type it is tied to. Codes: 0 any, -1 none, else the record number in the
// town or firm type table; a condition bit says whether its code applies.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct GameMusicRecord
{
    uint16_t record_number;  // 0: 1-based
    char name[33];           // 2: the music file name, at most 32 characters
    char file_name[33];      // 35: a copy of the name
    uint8_t loop;            // 68: 0 or 1
    int16_t town;            // 69
    int16_t firm_type;       // 71
    uint32_t town_text;      // 73: name store reference, only while the table is built
    uint32_t firm_type_text; // 77: the same
    uint32_t conditions;     // 81: bit 0 the town code applies, bit 1 the firm type code

    static constexpr uint32_t town_applies = 1, firm_type_applies = 2;

    // The build's text references, which mean nothing in a cache.
    void clear_slots() { town_text = firm_type_text = 0; }
};
#pragma pack(pop)
static_assert(sizeof(GameMusicRecord) == 85, "music records are 85 bytes");
static_assert(offsetof(GameMusicRecord, loop) == 68 && offsetof(GameMusicRecord, conditions) == 81,
              "music record columns");
