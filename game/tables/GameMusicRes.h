// The definition tables of this folder: "gmusic".
// Records are read in place. A parser that reads nothing yet leaves its
// records blank: their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

using GameMusicRecord = PlainRecord<85>;
class GameMusicRes final : public RecordTable<GameMusicRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "gmusic"; }
    void parse_row(const char*, GameMusicRecord&) override {}
};

// The main tables.
extern GameMusicRes game_music_res;
