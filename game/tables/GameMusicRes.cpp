/*
 * Builds the music table from fixed-width text rows. parse_row cuts a row into fields and keeps
 * the town and firm type texts in a side list by record number; link_row2 later turns them into
 * codes and sets a condition bit for each text that is present. unload drops that list together
 * with the records.
 */
#include "tables/GameMusicRes.h"

#include "grounds/GroundTables.h"
#include "ilib/Misc.h"
#include "tables/FirmDefTables.h"
#include "tables/TextureRes.h"

#include <cstring>

GameMusicRes game_music_res;

namespace {

bool starts_with(const char* text, const char* mark)
{
    // Compares just the mark's length, so whatever follows the mark in the field is ignored.
    return Misc::compare_nocase_n(text, mark, std::strlen(mark)) == 0;
}

// "#ANY#" 0, "#NONE#" -1, else the record the table finds (0 unknown).
int16_t code_of(const char* text, ObjectRes* table)
{
    if (starts_with(text, "#ANY#"))
        return 0;
    if (starts_with(text, "#NONE#"))
        return -1;
    return table ? static_cast<int16_t>(table->find(text)) : 0;
}

int16_t code_of(const char* text, ObjectRes& table)
{
    return code_of(text, &table);
}

} // namespace

void GameMusicRes::parse_row(const char* row, GameMusicRecord& r)
{
    // Columns by offset: name 0 to 31, loop digit 32, town 33 to 52, firm type 53 to 84.
    Misc::field_copy(r.name, row, 32);
    std::memcpy(r.file_name, r.name, sizeof r.file_name);
    r.loop = static_cast<uint8_t>(misc.field_to_int(row + 32, 1));
    r.town = 0;
    r.firm_type = 0;
    r.town_text = 0;
    r.firm_type_text = 0;
    r.conditions = 0;
    // The texts live in the table's own list: a 4-byte slot holds no pointer.
    Texts& t = words_of(texts_, r.record_number);
    t.town = row_word(row + 33, 20);
    t.firm_type = row_word(row + 53, 32);
}

void GameMusicRes::link_row2(GameMusicRecord& r)
{
    const Texts& t = words_of(texts_, r.record_number);
    // An empty text leaves code 0 with its bit clear; "#ANY#" gives code 0 with the bit set. The
    // bit tells the two apart.
    if (t.town && *t.town) {
        r.town = code_of(t.town, town_res);
        r.conditions |= GameMusicRecord::town_applies;
    }
    if (t.firm_type && *t.firm_type) {
        // The code names a firm type, not a firm definition.
        r.firm_type = firm_res.firm_type ? code_of(t.firm_type, *firm_res.firm_type)
                                         : code_of(t.firm_type, nullptr);
        r.conditions |= GameMusicRecord::firm_type_applies;
    }
}

bool GameMusicRes::io_row(File& file, GameMusicRecord& r, bool writing)
{
    return io_without_slots(file, r, writing);
}

void GameMusicRes::unload()
{
    RecordTable::unload();
    texts_.clear();
}
