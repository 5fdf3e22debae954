// The scenario and sandbox tables from member texts written here, through
// their caches: every field of a scenario, its codes looked up in the
// tables beside it, its title and description from the second archive;
// the list rules ("ALL", "AUTO", a missing unlock section, "RANDOM",
// "ANY n"); the look-ups; a sandbox row and its missing key.
#include "TableBuild.h"

#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "rooms/RoomTables.h"
#include "tables/FirmDefTables.h"

#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "ilib/ArchiveBytes.h"
#include "ilib/Date.h"
#include "ilib/Misc.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A scenario text in the member layout; the pieces a case changes are
// parameters.
struct Text
{
    // SetUp numbers SPA 1 and INN 4, so this list comes back as {4, 1}: the order of the text is
    // kept, not that of the table.
    std::string firms = "INN\r\nSPA\r\n";
    // "AUTO" works on the whole list, not only on the codes above it: BAR comes after it here and
    // its area kinds 16, 18 and 20 are still added, behind the named kinds 1 and 2.
    std::string rooms = "GUEST\r\nAUTO\r\nBAR\r\n";
    // Holds the end of the unlock section and the heading of the limits as well, so a case can
    // drop the whole section by giving the heading alone.
    std::string unlocks = "\r\nUnlock room types\r\nBAR\r\n<end>\r\n\r\nLimits\r\n";
    // Pairs of lines, a code and its number. KIND20 is a known room kind but has no limit slot, so
    // its 7 must be read past without landing anywhere.
    std::string limits = "FLOOR\r\n5\r\nGUEST\r\n40\r\nKIND20\r\n7\r\n";
    std::string towns = "Lakeport\r\nNowhere\r\n";
    // Four lines a goal: condition code, MAIN or SIDE, target, points. The -1 stays in the table
    // as it is and is only replaced when a scenario is selected.
    std::string goals = "RATING\r\nMAIN\r\n60\r\n-1\r\nVALUE\r\nSIDE\r\n800000\r\n12\r\n";

    // Each piece must end in a line break, because the text after it is joined on directly and has
    // to start a line of its own. The "Can ..." answers become permission bits in the order they
    // stand here, from bit 0.
    std::string str() const
    {
        return "Image : scn.tga\r\nSave : NONE\r\n\r\nFirm types\r\n" + firms +
               "<end>\r\n\r\nRoom types\r\n" + rooms + "<end>\r\n" + unlocks + limits +
               "<end>\r\n\r\nTowns\r\n" + towns +
               "<end>\r\n\r\nDifficulty : 3\r\nStart Date : 2009-3-15\r\n"
               "Time Limit : 12\r\n"
               "Can build hotel ? Y\r\nCan advertise ? N\r\nCan make package ? Y\r\n"
               "Can borrow money ? y\r\nCan manage staff ? Y\r\nCan market research ? N\r\n"
               "Can unlock item ? N\r\nCan buy land ? Y\r\nCan add exterior item ? N\r\n"
               "Can load layout ? Y\r\nCan save layout ? Y\r\n\r\n"
               "CATEGORY 1 ? Y\r\nCATEGORY 2 ? N\r\nCATEGORY 3 ? Y\r\nCATEGORY 4 ? N\r\n"
               "CATEGORY 5 ? N\r\nCATEGORY 6 ? N\r\nCATEGORY 7 ? N\r\nCATEGORY 8 ? N\r\n"
               "CATEGORY 9 ? N\r\nCATEGORY 10 ? Y\r\n\r\n"
               "init_firm_count : 2\r\nai_group_count : 1\r\ninit_player_cash : 2500000.5\r\n"
               "\r\nGoals\r\n" +
               goals + "<end>\r\n";
    }
};

// Lends the global look-up tables rows held in the fixture's vectors, then builds scenario tables
// from files in a temporary directory. A code's number is its row's position counted from 1, so
// the order of the rows below decides the numbers the tests expect.
class ScenarioTable : public testing::Test
{
protected:
    void SetUp() override
    {
        // The tables the codes are looked up in, in memory.
        rooms.assign(32, RoomRow{});
        // Kind n lies at index n - 1. Kinds 1 and 2 lose their KIND names below, so only KIND3 to
        // KIND32 can be looked up in that form.
        for (int32_t n = 1; n <= 32; ++n) {
            RoomRow& r = rooms[static_cast<size_t>(n - 1)];
            r.head.number = static_cast<uint16_t>(n);
            std::snprintf(r.head.name, sizeof r.head.name, "KIND%d", n);
        }
        std::snprintf(rooms[0].head.name, sizeof rooms[0].head.name, "GUEST");
        std::snprintf(rooms[1].head.name, sizeof rooms[1].head.name, "BAR");
        // Area kinds 16 and 20 may lie in a bar, 18 in a guest room or a bar.
        for (int32_t area : {16, 20, 18}) {
            RoomRow& r = rooms[static_cast<size_t>(area - 1)];
            r.parent_count = 1;
            r.parents[0] = 2;
        }
        // Replaces the single parent the loop gave kind 18. The guest room and the bar are now
        // both its parents and both in the default list, and the kind must still turn up just
        // once.
        rooms[17].parent_count = 2;
        rooms[17].parents[0] = 1;
        rooms[17].parents[1] = 2;
        // The table only points into the vector, so rooms must not grow or be reassigned until
        // TearDown has cleared the pointer. The same holds for the three tables below.
        room_res.records = reinterpret_cast<uint8_t*>(rooms.data());
        room_res.count = 32;

        towns.assign(2, TownRecord{});
        std::snprintf(towns[0].head.name, sizeof towns[0].head.name, "Lakeport");
        std::snprintf(towns[1].head.name, sizeof towns[1].head.name, "MainMenuWorld1");
        town_res.records = reinterpret_cast<uint8_t*>(towns.data());
        town_res.count = 2;

        conditions.assign(5, EndConRow{});
        // The position gives the goal type: RATING is 1, STARS 3 and VALUE 4.
        const char* names[] = {"RATING", "HOTELRATING", "STARS", "VALUE", "PROFIT"};
        for (size_t i = 0; i < conditions.size(); ++i)
            std::snprintf(conditions[i].head.name, sizeof conditions[i].head.name, "%s", names[i]);
        end_con_res.records = reinterpret_cast<uint8_t*>(conditions.data());
        end_con_res.count = 5;

        types.assign(4, FirmTypeRow{});
        const char* codes[] = {"SPA", "MODERNHOTEL", "CLASSICHOTEL", "INN"};
        for (size_t i = 0; i < types.size(); ++i)
            std::snprintf(types[i].head.name, sizeof types[i].head.name, "%s", codes[i]);
        firm_types.records = reinterpret_cast<uint8_t*>(types.data());
        firm_types.count = 4;
        // firm_res outlives the test while firm_types dies with the fixture, so the old pointer is
        // kept here and put back in TearDown.
        kept_firm_types = firm_res.firm_type;
        firm_res.firm_type = &firm_types;
    }
    void TearDown() override
    {
        ObjectRes::destroy_registry();
        // The rows belong to the fixture's vectors. Clearing pointer and count keeps the tables
        // that live on from reaching freed memory once the vectors are gone.
        for (ObjectRes* t :
             std::initializer_list<ObjectRes*>{&room_res, &town_res, &end_con_res, &firm_types}) {
            t->records = nullptr;
            t->count = 0;
        }
        firm_res.firm_type = kept_firm_types;
    }

    // The members written, the table built, cached and read back.
    void build(const archive_bytes::Entries& members, const archive_bytes::Entries& texts = {})
    {
        dir.write("RESOURCE/SCENARIO_SCR.res", archive_bytes::reslx(members));
        // Without this archive the scenarios still load, only with an empty title and description.
        if (!texts.empty())
            dir.write("RESOURCE/SCENARIO_DES.RES", archive_bytes::reslx(texts));
        build_and_reload({&scenario_res});
    }
    const ScenarioLists& lists(int32_t n)
    {
        // A missing list is reported with EXPECT, since ASSERT cannot be used in a function that
        // returns a value; the empty static then gives the caller something to read instead of a
        // null pointer.
        const ScenarioLists* l = scenario_res.lists(*scenario_res.row(n));
        EXPECT_NE(l, nullptr);
        static const ScenarioLists none;
        return l ? *l : none;
    }

    std::vector<RoomRow> rooms;
    std::vector<TownRecord> towns;
    std::vector<EndConRow> conditions;
    std::vector<FirmTypeRow> types;
    FirmTypeRes firm_types;
    FirmTypeRes* kept_firm_types = nullptr;
    TempDir dir;
    // Built from dir.path(), so dir has to be declared first; members are destroyed in reverse
    // order, which ends this one before the directory.
    ScopedChdir in_dir{dir.path()};
};

using ScenarioTableDeathTest = ScenarioTable;

TEST_F(ScenarioTable, EveryFieldComesBackFromTheCache)
{
    // The digits inside the member name give the scenario number, 12 here. The description runs
    // from the line after its heading to "<end>", with the blank line kept and each line break
    // stored as a single \n.
    build({{"HARBOUR12B", Text().str()}},
          {{"HARBOUR12B", "Name : The Harbour\r\nDescription\r\nFirst line.\r\n\r\n"
                          "Second line.\r\n<end>\r\nNot read.\r\n"}});
    ASSERT_EQ(scenario_res.count, 1);
    const ScenarioRow& r = *scenario_res.row(1);
    EXPECT_STREQ(r.head.name, "HARBOUR12B");
    // The unary plus passes a promoted copy, so the macro binds no reference to the record's
    // field, and an 8-bit value prints as a number.
    EXPECT_EQ(+r.number, 12);
    EXPECT_STREQ(r.title, "The Harbour");
    EXPECT_STREQ(r.picture, "scn.tga");
    // NONE in the text means no start save and is stored as an empty string.
    EXPECT_STREQ(r.start_save, "");
    EXPECT_EQ(+r.difficulty, 3);
    EXPECT_EQ(+r.start_date[0], 2009);
    EXPECT_EQ(+r.start_date[1], 3);
    EXPECT_EQ(+r.start_date[2], 15);
    EXPECT_EQ(+r.time_limit, 12);
    // Only an upper-case Y answers yes.
    EXPECT_EQ(+r.permissions, 0b10010101);
    // The first eight answers fill permissions from bit 0, with yes at 0, 2, 4 and 7. This field
    // takes the last three, N Y Y, so bits 1 and 2 are set.
    EXPECT_EQ(+r.permissions2, 0b110);
    // can() counts through both fields: 3 is the lower-case y, 10 is bit 2 of permissions2, and 11
    // lies past the last permission and answers no.
    EXPECT_TRUE(ScenarioRes::can(r, 0));
    EXPECT_FALSE(ScenarioRes::can(r, 3));
    EXPECT_TRUE(ScenarioRes::can(r, 10));
    EXPECT_FALSE(ScenarioRes::can(r, 11));
    const int8_t categories[ScenarioRow::category_count] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::vector<int8_t>(r.categories, r.categories + ScenarioRow::category_count),
              std::vector<int8_t>(categories, categories + ScenarioRow::category_count));
    EXPECT_EQ(+r.init_firm_count, 2);
    EXPECT_EQ(+r.ai_group_count, 1);
    // The half survives, since floats of this size still step by 0.25.
    EXPECT_FLOAT_EQ(+r.init_player_cash, 2500000.5f);
    EXPECT_EQ(+r.description, 0u); // the record keeps no pointer
    EXPECT_EQ(+r.room_kinds, 0u);

    const ScenarioLists& l = lists(1);
    EXPECT_EQ(l.description, "First line.\n\nSecond line.\n");
    // The counts stay in the record while the lists sit beside it in ScenarioLists. Here the two
    // agree; for "ALL" the count alone carries the rule and the list is empty.
    EXPECT_EQ(+r.firm_type_count, 2);
    EXPECT_EQ(l.firm_types, (std::vector<int16_t>{4, 1}));
    // "AUTO" adds the bar's area kinds once each, the guest room's none.
    EXPECT_EQ(l.room_kinds, (std::vector<int16_t>{1, 2, 16, 18, 20}));
    EXPECT_EQ(+r.room_kind_count, 5);
    EXPECT_EQ(l.unlocks, (std::vector<int16_t>{2}));
    // FLOOR at 0, the guest room at 1; kind 20 has no limit; the rest 100.
    EXPECT_EQ(l.limits[0], 5);
    EXPECT_EQ(l.limits[1], 40);
    for (int k = 2; k < ScenarioRow::limit_count; ++k)
        EXPECT_EQ(l.limits[k], 100) << k;
    // An unknown code is 0.
    EXPECT_EQ(l.towns, (std::vector<int16_t>{1, 0}));
    // The unknown town still counts and keeps its place as 0, so positions in the list match the
    // lines of the text.
    EXPECT_EQ(+r.town_count, 2);
    ASSERT_EQ(+r.goal_count, 2);
    EXPECT_EQ(l.goal_types, (std::vector<int16_t>{1, 4}));
    EXPECT_EQ(l.goal_kinds, (std::vector<int8_t>{0, 1}));
    EXPECT_EQ(l.goal_targets, (std::vector<int32_t>{60, 800000}));
    EXPECT_EQ(l.goal_points, (std::vector<int32_t>{-1, 12}));
    EXPECT_EQ(l.goal_params, (std::vector<int32_t>{0, 0}));
}

TEST_F(ScenarioTable, ListRulesAndNames)
{
    // Nine goals, one more than a row keeps, with targets 1 to 9 to show which of them survive.
    std::string ninety_nine_goals;
    for (int i = 0; i < 9; ++i)
        ninety_nine_goals += "STARS\r\nMAIN\r\n" + std::to_string(i + 1) + "\r\n5\r\n";
    Text all_firms;
    all_firms.firms = "INN\r\nALL\r\nSPA\r\n";
    Text all_rooms;
    // A line that goes on after "ALL" still means every room kind.
    all_rooms.rooms = "GUEST\r\nALL rooms\r\nBAR\r\n";
    Text no_unlocks;
    no_unlocks.unlocks = "\r\nLimits\r\n";
    Text any_towns;
    any_towns.towns = "ANY 2\r\n";
    Text random_towns;
    random_towns.towns = "Lakeport\r\nRANDOM\r\n";
    Text many_goals;
    many_goals.goals = ninety_nine_goals;
    // Rows are numbered from 1 in the order of the members here, which is how the checks below
    // pick their case.
    build({{"ALLFIRMS", all_firms.str()},
           {"ALLROOMS3", all_rooms.str()},
           {"NOUNLOCK99999", no_unlocks.str()},
           {"ANYTOWNS", any_towns.str()},
           {"RANDOMTOWNS", random_towns.str()},
           {"MANYGOALS", many_goals.str()}});
    ASSERT_EQ(scenario_res.count, 6);
    // "ALL" after some codes covers every type; the codes after it are ignored.
    EXPECT_EQ(+scenario_res.row(1)->firm_type_count, ScenarioRow::every);
    // INN was read before "ALL" and is dropped again.
    EXPECT_TRUE(lists(1).firm_types.empty());
    EXPECT_EQ(+scenario_res.row(1)->number, 0); // a name without digits
    EXPECT_EQ(+scenario_res.row(2)->room_kind_count, ScenarioRow::every);
    EXPECT_TRUE(scenario_res.allows_room_type(*scenario_res.row(2), 31));
    // Without the unlock section the two lines were the limits' heading.
    const ScenarioRow& plain = *scenario_res.row(3);
    // The 99999 in the name is too large and is held at 32767.
    EXPECT_EQ(+plain.number, 32767);
    EXPECT_EQ(+plain.unlock_count, 0);
    EXPECT_EQ(lists(3).limits[0], 5);
    EXPECT_EQ(lists(3).limits[1], 40);
    // Fields behind the limits are checked too: had the missing section put the reader out of
    // step, the difficulty and the goals would come back wrong.
    EXPECT_EQ(+plain.difficulty, 3);
    EXPECT_EQ(+plain.goal_count, 2);
    // "ANY 2" is stored as the negative count -2, and "RANDOM" as 0 with the list emptied,
    // although Lakeport was read before it.
    EXPECT_EQ(+scenario_res.row(4)->town_count, -2);
    EXPECT_EQ(+scenario_res.row(5)->town_count, 0);
    EXPECT_TRUE(lists(5).towns.empty());
    // Goals past eight are not kept.
    EXPECT_EQ(+scenario_res.row(6)->goal_count, 8);
    // Target 8 at the end means that the first eight goals were kept and the ninth was left out.
    EXPECT_EQ(lists(6).goal_targets.back(), 8);
    // No description member: an empty title and description.
    EXPECT_STREQ(scenario_res.row(6)->title, "");
    EXPECT_EQ(lists(6).description, "");
}

TEST_F(ScenarioTable, LookUpsByNumberAndRoomKind)
{
    // The number 7 occurs twice, in rows 1 and 3.
    build({{"FIRST7", Text().str()}, {"SECOND8", Text().str()}, {"AGAIN7", Text().str()}});
    const ScenarioRow* seven = scenario_res.find(7);
    ASSERT_EQ(seven, scenario_res.row(1)); // the first in table order
    EXPECT_EQ(scenario_res.find(8), scenario_res.row(2));
    EXPECT_EQ(scenario_res.find(8), scenario_res.row(2)); // the one found last
    EXPECT_EQ(scenario_res.find(9), nullptr);
    EXPECT_TRUE(scenario_res.allows_room_type(7, 2));
    // The text does not name kind 18; "AUTO" put it in the list. Kind 3 was never added and is
    // refused.
    EXPECT_TRUE(scenario_res.allows_room_type(7, 18));
    EXPECT_FALSE(scenario_res.allows_room_type(7, 3));
    EXPECT_FALSE(scenario_res.allows_room_type(9, 2)); // no such scenario
    // A record of another table has no lists.
    ScenarioRow stray{};
    EXPECT_EQ(scenario_res.lists(stray), nullptr);
    EXPECT_FALSE(scenario_res.allows_room_type(stray, 2));

    // Freeing empties the counts and lists of one row but leaves the row in the table, so lists(2)
    // still finds an object while scenario 8 now refuses kind 2.
    scenario_res.free_record(*scenario_res.row(2));
    EXPECT_EQ(+scenario_res.row(2)->room_kind_count, 0);
    EXPECT_EQ(+scenario_res.row(2)->goal_count, 0);
    EXPECT_TRUE(lists(2).room_kinds.empty());
    EXPECT_FALSE(scenario_res.allows_room_type(8, 2));
    EXPECT_TRUE(scenario_res.allows_room_type(7, 2)); // the others keep theirs
}

TEST_F(ScenarioTable, SelectingAScenarioSetsItsGoalsTownsAndDifficulty)
{
    // select_scenario writes to globals, so they are copied here and put back at the end. The town
    // count is a static member and no part of the copy of game, hence its own variable.
    const Game saved = game;
    const GameClock clock_saved = game_clock;
    const uint8_t difficulty_saved = game_settings.cfg.difficulty;
    const int32_t towns_saved = Game::town_count;
    Text any_towns;
    any_towns.towns = "ANY 2\r\n";
    Text random_towns;
    random_towns.towns = "RANDOM\r\n";
    build({{"TWO5", any_towns.str()}, {"RANDOM6", random_towns.str()}});
    game = Game();
    game_clock.init(2009, 1, 1, 480.0f, date.to_day(2009, 1, 1), 0.0f, 1440.0f);
    // A known seed, so the check after the selection can tell whether it was restored.
    misc.set_seed(99);

    game.select_scenario(5);
    EXPECT_EQ(game.scenario, 5);
    EXPECT_EQ(Game::town_count, 2);
    EXPECT_EQ(game_settings.cfg.difficulty, 3);
    EXPECT_EQ(misc.get_seed(), 99u); // the generator given back
    EXPECT_EQ(game.goal_period, 12);
    // The time limit counts in months from the clock's day.
    EXPECT_EQ(game.deadline, date.add_months(game_clock.day, 12));
    ASSERT_EQ(game.main_goal_count, 2);
    EXPECT_EQ(game.side_goal_count, 0);
    // The side goal is an optional main goal; points below 0 keep the
    // computed ones (0 for the rating).
    const GameGoal& rating = game.main_goals[0];
    const GameGoal& value = game.main_goals[1];
    EXPECT_EQ((std::vector<int32_t>{rating.type, rating.optional, rating.target, rating.points,
                                    rating.active, rating.param2}),
              (std::vector<int32_t>{1, 0, 60, 0, 1, 0}));
    EXPECT_EQ((std::vector<int32_t>{value.type, value.optional, value.target, value.points}),
              (std::vector<int32_t>{4, 1, 800000, 12}));

    // Random towns: as many as the difficulty gives.
    game.select_scenario(6);
    // The 3 is the difficulty given in the scenario's text.
    EXPECT_EQ(Game::town_count, Game::town_count_of(3));
    // No such scenario: nothing changes.
    GameImage before{};
    // Both images start zeroed, so a field that save_image does not fill cannot make them differ.
    game.save_image(before);
    game.select_scenario(77);
    GameImage after{};
    game.save_image(after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);

    game = saved;
    game_clock = clock_saved;
    game_settings.cfg.difficulty = difficulty_saved;
    Game::town_count = towns_saved;
}

TEST_F(ScenarioTable, SandboxRowsComeBackFromTheCache)
{
    dir.write("RESOURCE/sandbox.res",
              archive_bytes::reslx(
                  {{"BAY", "Id : 42\r\nSave : bay.sav\r\nImage : bay.tga\r\n"
                           "Name : The Bay, all year\r\nDescription\r\nOne.\r\n\r\nTwo.\r\n"
                           "<end>\r\nNot read.\r\n"},
                   {"HILL", "Id 7 Save hill.sav Image hill.tga Name Hill\r\n-\r\n<end>\r\n"}}));
    build_and_reload({&sandbox_res});
    ASSERT_EQ(sandbox_res.count, 2);
    const SandboxRow& bay = *sandbox_res.row(1);
    // Unlike a scenario, a sandbox row takes its head name from the Id text, not from the member
    // name.
    EXPECT_STREQ(bay.head.name, "42");
    EXPECT_EQ(+bay.number, 42);
    EXPECT_STREQ(bay.save, "bay.sav");
    EXPECT_STREQ(bay.image, "bay.tga");
    EXPECT_STREQ(bay.name, "The Bay, all year");
    EXPECT_STREQ(sandbox_res.description(bay), "One.\n\nTwo.\n");
    EXPECT_EQ(+bay.description, 0u);
    EXPECT_EQ(sandbox_res.find(7), sandbox_res.row(2));
    // In this member "-" stands where the other has its "Description" line, and that line is
    // skipped whatever it says, which leaves nothing before "<end>". The result is an empty
    // string, not a null pointer.
    EXPECT_STREQ(sandbox_res.description(*sandbox_res.row(2)), "");
    EXPECT_EQ(sandbox_res.find(8), nullptr);
}

TEST_F(ScenarioTableDeathTest, ASandboxRowWithoutAKeyEndsTheRead)
{
    // The first text lacks Save and the second lacks Name; the other keys are there, so only the
    // absent one can end the read.
    for (const char* text : {"Id 1 Image a.tga Name A\r\n", "Id 1 Save a.sav Image a.tga\r\n"}) {
        SCOPED_TRACE(text);
        dir.write("RESOURCE/sandbox.res", archive_bytes::reslx({{"A", text}}));
        // The read ends the whole process, so EXPECT_EXIT runs it in a child and checks the exit
        // code there.
        EXPECT_EXIT(build_and_reload({&sandbox_res}), testing::ExitedWithCode(254), "");
    }
}

} // namespace
