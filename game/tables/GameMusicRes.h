// The definition table of this folder: "gmusic", the pieces the game music
// chooses from. A row names a music file and may tie it to a town and to a
// firm type; the texts become codes when the table is built, and the cache
// carries the codes.
#pragma once

#include "ensound/GameMusicRecord.h"
#include "tables/RecordTable.h"

#include <vector>

class GameMusicRes final : public RecordTable<GameMusicRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "gmusic"; }
    // The load path never asks; a build always parses the source.
    bool cache_usable() override { return false; }
    void parse_row(const char* row, GameMusicRecord& r) override;
    void link_row2(GameMusicRecord& r) override;
    bool io_row(File& file, GameMusicRecord& r, bool writing) override;
    void unload() override;

private:
    struct Texts
    {
        const char* town = nullptr;
        const char* firm_type = nullptr;
    };
    std::vector<Texts> texts_;
};

// The main tables.
extern GameMusicRes game_music_res;
