// The music table from rows written here, through its cache: the file name,
// the loop flag, and the town and firm type texts turned into codes with the
// bits that say which of them applies.
#include "TableBuild.h"
#include "TestTables.h"

#include "tables/FirmDefTables.h"
#include "tables/GameMusicRes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test_tables::pad;

struct Row
{
    std::string name;
    int loop;
    std::string town, firm_type;
};

std::string row_text(const Row& r)
{
    return pad(r.name, 32) + std::to_string(r.loop) + pad(r.town, 20) + pad(r.firm_type, 32);
}

using GameMusicTest = TableBuildTest;

TEST_F(GameMusicTest, RowsKeepTheirFileAndTurnTheirTextsIntoCodes)
{
    const Row rows[] = {
        {"calm.wma", 1, "", ""},
        {"anytown.wma", 0, "#any#", ""},
        {"nowhere.wma", 0, "#NONE#", "#ANY#"},
        {"unknown.wma", 1, "Atlantis", "#none# at all"},
    };
    std::vector<std::string> texts;
    for (const Row& r : rows)
        texts.push_back(row_text(r));
    write_standard_set({{"GMUSIC", 85, texts}});
    build_and_reload({&game_music_res});
    ASSERT_EQ(game_music_res.count, 4);

    struct Want
    {
        const char* file;
        int loop, town, firm_type;
        uint32_t conditions;
    };
    const Want want[] = {
        {"calm.wma", 1, 0, 0, 0},
        {"anytown.wma", 0, 0, 0, GameMusicRecord::town_applies},
        {"nowhere.wma", 0, -1, 0,
         GameMusicRecord::town_applies | GameMusicRecord::firm_type_applies},
        // A name no table knows behaves like "#ANY#".
        {"unknown.wma", 1, 0, -1,
         GameMusicRecord::town_applies | GameMusicRecord::firm_type_applies},
    };
    for (int n = 1; n <= 4; n++) {
        SCOPED_TRACE(n);
        const GameMusicRecord& r = *game_music_res.row(n);
        const Want& w = want[n - 1];
        EXPECT_STREQ(r.name, w.file);
        EXPECT_STREQ(r.file_name, w.file);
        EXPECT_EQ(+r.loop, w.loop);
        EXPECT_EQ(+r.town, w.town);
        EXPECT_EQ(+r.firm_type, w.firm_type);
        EXPECT_EQ(uint32_t{r.conditions}, w.conditions);
        // The build's text references mean nothing in a cache.
        EXPECT_EQ(uint32_t{r.town_text}, 0u);
        EXPECT_EQ(uint32_t{r.firm_type_text}, 0u);
    }
}

TEST_F(GameMusicTest, AFirmTypeTextNamesARowOfTheFirmTypes)
{
    write_standard_set(
        {{"GMUSIC",
          85,
          {row_text({"inn.wma", 0, "", "HOTEL"}), row_text({"x.wma", 0, "", "DEMOINN"})}},
         {"FIRMTYPE", 106, {pad("LAND", 106), pad("HOTEL", 106)}},
         {"ROOM", 32, {}}});
    build_and_reload({&firm_res, &game_music_res});
    EXPECT_EQ(+game_music_res.row(1)->firm_type, 2);
    EXPECT_EQ(+game_music_res.row(2)->firm_type, 0); // a firm definition's code is no type
}

} // namespace
