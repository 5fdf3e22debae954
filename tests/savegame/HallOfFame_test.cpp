// The hall of fame: its fresh file, the tables' order with the tie rule, and
// the chapters and scenarios a won game opens.
#include "SaveFixture.h"

#include <cmath>
#include <filesystem>

namespace {

using save_test::SaveTest;

HallOfFameEntry entry(float score, float value)
{
    HallOfFameEntry e{};
    std::snprintf(e.name, sizeof e.name, "%g/%g", double(score), double(value));
    e.score = score;
    e.value = value;
    e.play_seconds = 1;
    return e;
}

class HallOfFameTest : public SaveTest
{
protected:
    HallOfFame& hall = game_file_list.hall_of_fame;
    std::string file = dir / "HallFame.dat";

    HallOfFameTest()
    {
        // The first start of a run, in this test's user folder.
        game_file_list.started = 0;
        game_file_list.start();
    }
};

TEST_F(HallOfFameTest, TheFirstStartWritesAFreshRecordOf905Bytes)
{
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 905u);
    const std::vector<uint8_t> bytes = bytes_of(file);
    EXPECT_EQ(bytes[0], 0x87);
    EXPECT_EQ(bytes[1], 0x03);
    EXPECT_EQ(+hall.record.free_count, 0);
    EXPECT_EQ(+hall.record.open_chapters, 1);
    EXPECT_EQ(+hall.record.open_scenarios, 14);
    // Read back from the disk: the same record.
    hall.record.open_chapters = 5;
    ASSERT_TRUE(hall.read());
    EXPECT_EQ(+hall.record.open_chapters, 1);
}

TEST_F(HallOfFameTest, AWholeScoreTieGoesAfterOnlyAGreaterValue)
{
    hall.reset();
    EXPECT_EQ(hall.add_entry(entry(50.9f, 3.0f), 0, 20), 0);
    // 50.2 ties 50.9; the entry's value 3 is greater than 2: it stays ahead.
    EXPECT_EQ(hall.add_entry(entry(50.2f, 2.0f), 0, 20), 1);
    // An equal value does not keep the entry ahead.
    EXPECT_EQ(hall.add_entry(entry(50.0f, 3.0f), 0, 20), 0);
    EXPECT_EQ(hall.add_entry(entry(70.0f, 0.0f), 0, 20), 0);
    EXPECT_EQ(hall.add_entry(entry(10.0f, 0.0f), 0, 20), 4);
    ASSERT_EQ(+hall.record.free_count, 5);
    // A sixth better entry drops the fifth; a worse one enters nowhere and
    // writes nothing.
    EXPECT_EQ(hall.add_entry(entry(20.0f, 0.0f), 0, 20), 4);
    EXPECT_EQ(+hall.record.free_games[4].score, 20.0f);
    const auto stamp = std::filesystem::last_write_time(file);
    std::filesystem::remove(file);
    EXPECT_EQ(hall.add_entry(entry(1.0f, 0.0f), 0, 20), -1);
    EXPECT_FALSE(std::filesystem::exists(file));
    (void)stamp;
    EXPECT_EQ(+hall.record.free_count, 5);
    std::vector<float> scores;
    for (const HallOfFameEntry& e : hall.record.free_games)
        scores.push_back(float(e.score));
    EXPECT_EQ(scores, std::vector<float>({70.0f, 50.0f, 50.9f, 50.2f, 20.0f}));
    EXPECT_EQ(+hall.record.scenario_count, 0);
}

TEST_F(HallOfFameTest, WonChaptersAndScenariosOpenTheNext)
{
    struct Case
    {
        const char* what;
        std::vector<int32_t> finished_before;
        int16_t open_chapters, open_scenarios;
        int32_t won;
        int32_t records;
        int16_t chapters_after, scenarios_after;
        int32_t table_place;
    } cases[] = {
        {"chapter 1 opens 2", {}, 1, 14, 1, 20, 2, 14, -1},
        {"chapter 3 with 2 unfinished opens nothing", {1}, 3, 14, 3, 20, 3, 14, 0},
        {"chapter 9 opens nothing more", {1, 2, 3, 4, 5, 6, 7, 8}, 9, 14, 9, 20, 9, 14, 0},
        {"scenario 10 opens 15", {}, 1, 14, 10, 15, 1, 15, 0},
        {"never past the scenario records", {}, 1, 14, 10, 14, 1, 14, 0},
        {"a table of 12 records lowers the open count to 12", {}, 1, 14, 10, 12, 1, 12, 0},
        {"a small table lowers it below the first scenario", {}, 1, 14, 11, 5, 1, 5, 0},
        {"a scenario won twice changes nothing", {10}, 1, 14, 10, 20, 1, 14, 0},
        {"no flag past 37", {}, 1, 14, 40, 50, 1, 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hall.reset();
        hall.record.open_chapters = c.open_chapters;
        hall.record.open_scenarios = c.open_scenarios;
        for (int32_t s : c.finished_before)
            hall.record.finished[s] = 1;
        EXPECT_EQ(hall.add_entry(entry(5.0f, 0.0f), c.won, c.records), c.table_place);
        EXPECT_EQ(+hall.record.open_chapters, c.chapters_after);
        EXPECT_EQ(+hall.record.open_scenarios, c.scenarios_after);
        if (c.won < HallOfFameRecord::flag_count)
            EXPECT_EQ(+hall.record.finished[c.won], 1);
    }
}

TEST_F(HallOfFameTest, TheRunningGamesEntryCarriesItsYearsIncome)
{
    group_list.add_new("Lakeside", "LAKE", 1000.0f);
    group_list.player_group_number = 1;
    Group* g = group_list.get(1);
    ASSERT_NE(g, nullptr);
    g->add_money(0, 4321.0f);
    const HallOfFameEntry e = HallOfFame::make_entry();
    EXPECT_STREQ(e.name, "Lakeside");
    // The entry is packed: its value is read out before it is compared.
    const float value = e.value;
    EXPECT_GT(g->income_365_days(), 0.0f);
    EXPECT_EQ(value, g->income_365_days());
    // Two equal whole scores: the one of the greater income stays ahead.
    hall.reset();
    HallOfFameEntry poorer = e;
    poorer.score = 40.5f;
    poorer.value = value - 1.0f;
    HallOfFameEntry richer = e;
    richer.score = 40.1f;
    EXPECT_EQ(hall.add_entry(richer, 0, 20), 0);
    EXPECT_EQ(hall.add_entry(poorer, 0, 20), 1);
}

TEST_F(HallOfFameTest, ADamagedFileKeepsWhatIsInRange)
{
    HallOfFameRecord r{};
    r.free_count = 9;
    r.scenario_count = 2;
    r.open_chapters = 0;
    r.open_scenarios = 3;
    std::vector<uint8_t> bytes{0x87, 0x03};
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    bytes.insert(bytes.end(), p, p + sizeof r);
    write_bytes(dir / "HallFame.dat", bytes);
    ASSERT_TRUE(hall.read());
    EXPECT_EQ(+hall.record.free_count, 0);
    EXPECT_EQ(+hall.record.scenario_count, 2);
    EXPECT_EQ(+hall.record.open_chapters, 1);
    EXPECT_EQ(+hall.record.open_scenarios, 14);
    // Scores no integer holds, read from the file, still order; one that is
    // no number ranks below every other.
    hall.reset();
    hall.record.free_count = 2;
    hall.record.free_games[0] = entry(1.5e23f, 0.0f);
    hall.record.free_games[1] = entry(std::nanf(""), 0.0f);
    EXPECT_EQ(hall.add_entry(entry(-3.0e30f, 0.0f), 0, 20), 1);
    EXPECT_EQ(hall.add_entry(entry(3.0e30f, 0.0f), 0, 20), 0);
    EXPECT_EQ(+hall.record.free_count, 4);
    // A missing file reads nothing.
    std::filesystem::remove(file);
    hall.record.scenario_count = 4;
    EXPECT_FALSE(hall.read());
    EXPECT_EQ(+hall.record.scenario_count, 4);
}

} // namespace
