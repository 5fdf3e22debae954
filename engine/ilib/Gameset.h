// The set archives "RESOURCE\*.SET": older-format archives whose entries are
// record-table images, one of them "HEADER" with the set's name (8
// characters) and description (60) in row 1. Sets are numbered from 1 in
// the order of their files' names. One set is open at a time; a table taken
// from it reads its rows in place from the archive's entry buffer, so they
// stay valid only until the next table is taken or the set is closed.
#pragma once

#include "ilib/Db.h"
#include "ilib/Resx.h"

#include <cstdint>

#pragma pack(push, 1)
struct GamesetEntry
{
    char name[9];         // set name, 8 characters and NUL
    char description[61]; // 60 characters and NUL
};
static_assert(sizeof(GamesetEntry) == 70, "set list entries are 70 bytes");
#pragma pack(pop)

class Gameset
{
public:
    uint8_t ready = 0;
    int16_t current_set = 0; // 1-based number of the open set
    int16_t set_count = 0;
    GamesetEntry* set_list = nullptr;
    Resx archive; // the open set
    Db table;     // the last table taken
    uint8_t set_open = 0;

    Gameset() = default;
    ~Gameset() { free(); }
    Gameset(const Gameset&) = delete;
    Gameset& operator=(const Gameset&) = delete;

    void init();
    void free();
    void scan_sets();
    // 1-based number of the first set of exactly that name, 0 when none.
    int16_t find_set(const char* name) const;
    // 1 when the set's archive is open; 0 for a number outside the list.
    int open_set(int16_t number);
    void close_set();
    // The table of that name from the open set. An absent table is fatal
    // ("Error Loading %s"), except "RELEASE", which gives an empty table.
    Db* get_table(const char* name);
    Db* table_db() { return &table; }
};

extern Gameset gameset;
