// The action table from rows written here, through its cache: the fields
// by column, the group summary in the cache's header, the rows refused;
// the activity mapping, the duration draw and the game texts.
#include "TableBuild.h"
#include "TestTables.h"

#include "tables/TaskRes.h"

#include "ilib/ArchiveBytes.h"
#include "ilib/File.h"

#include "support/Bytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using test_tables::pad;

// One source row as a test states it, its members in the order of the columns that write_actions
// makes of them.
struct Action
{
    std::string name;
    int max_uses, min_duration, max_duration, min_interval, weight, group;
    std::string text;
};

// Right-aligns the number: num(60, 4) is two blanks and 60. A number longer than its column is not
// cut but pushes the later columns aside, so callers have to stay within the width.
std::string num(int v, int width)
{
    std::string s = std::to_string(v);
    return std::string(static_cast<size_t>(width) - std::min<size_t>(s.size(), width), ' ') + s;
}

void write_actions(const std::vector<Action>& actions)
{
    std::vector<std::string> rows;
    for (const Action& a : actions)
        rows.push_back(pad(a.name, 32) + num(a.max_uses, 4) + num(a.min_duration, 4) +
                       num(a.max_duration, 4) + num(a.min_interval, 4) + num(a.weight, 3) +
                       num(a.group, 2) + pad(a.text, 192));
    // The columns add up to the row width of 245: 32 + 4 * 4 + 3 + 2 + 192. A column changed above
    // needs this number changed too.
    write_standard_set({{"TASK", 245, rows}});
}

using TaskTest = TableBuildTest;

using TaskDeathTest = TaskTest;

TEST_F(TaskTest, RowsAndTheirGroupSummaryComeBackFromTheCache)
{
    write_actions({{"Sleep", 3, 60, 480, 720, 5, 0, "Sleeps in a bed.  "},
                   {"eat", 2, 10, 30, 120, 10, 2, "Eats at a table"},
                   {"Swim", 1, 20, 40, 60, 7, 1, "Swims"},
                   {"DRINK", 9, 5, 5, 15, 25, 2, ""}});
    build_and_reload({&task_res});
    ASSERT_EQ(task_res.count, 4);

    // The name is found in another case than it was written in. Rows count from 1, so "eat", the
    // second one written, is number 2.
    const TaskRow& eat = *task_res.row(task_res.find("EAT"));
    EXPECT_EQ(+eat.head.number, 2);
    EXPECT_EQ(+eat.max_uses, 2);
    EXPECT_EQ(+eat.min_duration, 10);
    EXPECT_EQ(+eat.max_duration, 30);
    EXPECT_EQ(+eat.min_interval, 120);
    EXPECT_EQ(+eat.weight, 10);
    EXPECT_EQ(+eat.group, 2);
    EXPECT_STREQ(eat.text, "Eats at a table");
    EXPECT_STREQ(task_res.row(1)->text, "Sleeps in a bed."); // trailing blanks cut

    // Group 0 is in neither list; weights 10 and 25 make group 2's sum.
    const TaskGroup* g1 = task_res.group(1);
    const TaskGroup* g2 = task_res.group(2);
    ASSERT_NE(g1, nullptr);
    ASSERT_NE(g2, nullptr);
    EXPECT_EQ(g1->count, 1);
    EXPECT_EQ(g1->rows[0], 3);
    EXPECT_EQ(g1->weight_sum, 7);
    EXPECT_EQ(g2->count, 2);
    EXPECT_EQ(g2->rows[0], 2);
    EXPECT_EQ(g2->rows[1], 4);
    EXPECT_EQ(g2->weight_sum, 35);
    // Groups 0 and 3 give a null pointer, unlike group 2 of an empty table, which is there with a
    // count of 0.
    EXPECT_EQ(task_res.group(0), nullptr);
    EXPECT_EQ(task_res.group(3), nullptr);

    // An empty table still carries its (empty) summary.
    write_actions({});
    build_and_reload({&task_res});
    EXPECT_EQ(task_res.count, 0);
    EXPECT_EQ(task_res.group(2)->count, 0);
}

TEST_F(TaskTest, ACacheWithoutTheWholeSummaryIsRefused)
{
    write_actions({{"eat", 2, 10, 30, 120, 10, 2, "Eats"}});
    build_and_reload({&task_res});
    ObjectRes::destroy_registry();
    const std::string bin = dir / "RESOURCE/task.bin";
    const std::string good = contents(bin);
    // The length is stored lowest byte first: 0x0288 is 648. That is two groups of 81 four-byte
    // values, namely 79 rows, a count and a sum.
    ASSERT_EQ(good.substr(0, 2), bytes({0x88, 0x02})); // a block of 648 bytes
    // The first bad cache claims 647 bytes and really has one byte less; the second has a block of
    // length 0. Both keep the records that follow at offset 650, so only the summary can cause the
    // refusal.
    for (const std::string& bad : {bytes({0x87, 0x02}) + good.substr(2, 647) + good.substr(650),
                                   bytes({0x00, 0x00}) + good.substr(650)}) {
        dir.write("RESOURCE/task.bin", bad);
        task_res.before_load();
        EXPECT_FALSE(task_res.load_bin());
    }
    dir.write("RESOURCE/task.bin", good);
    task_res.before_load();
    EXPECT_TRUE(task_res.load_bin());
    EXPECT_EQ(task_res.group(2)->weight_sum, 10);
}

// A summary whose count runs past its 79 places, that names a record the
// cache does not hold, or whose sum is not that of its rows' weights (each
// 0 to 999), is damage: the cache is refused and leaves
// neither records nor a summary behind.
TEST_F(TaskTest, ACacheWhoseSummaryLeavesItsPlacesIsRefused)
{
    // This gives group 1 row 2 with a sum of 5, and group 2 row 1 with a sum of 10; the cases
    // below each break part of that.
    write_actions({{"eat", 2, 10, 30, 120, 10, 2, "Eats"}, {"swim", 1, 2, 3, 4, 5, 1, "Swims"}});
    build_and_reload({&task_res});
    ObjectRes::destroy_registry();
    const std::string bin = dir / "RESOURCE/task.bin";
    const std::string good = contents(bin);
    // After the block's length: group 1's 79 rows, its count and its sum,
    // then group 2's.
    auto with = [&](size_t group, size_t field, int32_t v) {
        // A copy of the good cache with one value replaced, lowest byte first. Here group counts
        // from 0, field 79 is the count and field 80 the sum: with(1, 79, v) starts at byte 2 +
        // 324 + 316 = 642.
        std::string b = good;
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            b[2 + group * 324 + field * 4 + size_t(i)] = char(u >> (8 * i));
        return b;
    };
    // The weight of the "swim" record, 51 bytes into it.
    auto swim_weight = [&](std::string b, int32_t v) {
        // The name begins two bytes into its record, hence the - 2. The search minds case, so it
        // does not stop at the text "Swims".
        const size_t at = b.find("swim") - 2 + 51;
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = char(u >> (8 * i));
        return b;
    };
    // Row 3 is past a table of two, and 6 is not swim's weight of 5. In both weight cases the sum
    // is changed to match, to 1000 or -1, so that only the range of the weight is left to refuse.
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"80 rows", with(0, 79, 80)},
        {"a count below 0", with(1, 79, -1)},
        {"the largest count", with(0, 79, INT32_MAX)},
        {"record 0", with(0, 0, 0)},
        {"a record past the table", with(1, 0, 3)},
        {"a negative record", with(1, 0, -5)},
        {"a sum that is not its rows'", with(0, 80, 6)},
        {"a weight past 999", swim_weight(with(0, 80, 1000), 1000)},
        {"a negative weight", swim_weight(with(0, 80, -1), -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("RESOURCE/task.bin", c.bytes);
        task_res.before_load();
        EXPECT_FALSE(task_res.load_bin());
        EXPECT_EQ(task_res.count, 0);
        EXPECT_EQ(task_res.group(1)->count, 0);
        EXPECT_EQ(task_res.group(2)->count, 0);
    }
    // Rows past the count are not looked at.
    dir.write("RESOURCE/task.bin", with(0, 5, 999));
    task_res.before_load();
    EXPECT_TRUE(task_res.load_bin());
    EXPECT_EQ(task_res.group(1)->count, 1);
    EXPECT_EQ(task_res.group(1)->rows[0], 2);
}

TEST_F(TaskDeathTest, RowsOutsideTheSummaryAreRefused)
{
    // Eighty rows in group 1 are one more than its list takes; the loop gives each its own name,
    // a0 to a79.
    std::vector<Action> full(80, {"a", 1, 1, 1, 1, 1, 1, ""});
    for (size_t i = 0; i < full.size(); ++i)
        full[i].name = "a" + std::to_string(i);
    const struct
    {
        std::vector<Action> rows;
        const char* message;
    } cases[] = {
        {{{"odd", 1, 1, 1, 1, 1, 3, ""}}, "Group 3 is not 0, 1 or 2\\."},
        {{{"odd", 1, 1, 1, 1, 1, -1, ""}}, "Group -1 is not 0, 1 or 2\\."},
        {full, "Exceed 79 actions in group 1\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        write_actions(c.rows);
        // EXPECT_EXIT runs the build in a child process and matches the message as a regular
        // expression against its stderr, so the exit with 254 does not end the test program.
        EXPECT_EXIT(build_and_reload({&task_res}), testing::ExitedWithCode(254), c.message);
    }
    full.pop_back(); // 79 fit
    write_actions(full);
    build_and_reload({&task_res});
    EXPECT_EQ(task_res.group(1)->count, 79);
    EXPECT_EQ(task_res.group(1)->rows[78], 79);
}

TEST(TaskActions, ActivitiesMapToTheirActions)
{
    // Besides mapped activities the table tries 11 and 78, just outside the mapped 12 and 77, then
    // 43 right after 42, and the largest uint32_t; these give 0.
    const struct
    {
        uint32_t activity;
        int32_t action;
    } cases[] = {{12, 35}, {13, 37}, {16, 47}, {18, 45}, {41, 38},       {42, 38}, {43, 0},
                 {60, 56}, {61, 26}, {62, 55}, {65, 54}, {70, 30},       {71, 41}, {74, 57},
                 {77, 58}, {0, 0},   {11, 0},  {78, 0},  {0xFFFFFFFF, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.activity);
        EXPECT_EQ(action_for_activity(c.activity), c.action);
    }
}

TEST(TaskActions, DurationsAreDrawnBetweenTheRowsBounds)
{
    TaskRow r{};
    r.min_duration = 5;
    r.max_duration = 5;
    EXPECT_EQ(random_between_row_bounds(r), 5);
    r.min_duration = 3;
    r.max_duration = 7;
    // Both bounds belong to the range: equal bounds of 5 gave 5, and 500 draws from 3 to 7 have to
    // show both ends.
    bool low = false, high = false;
    for (int i = 0; i < 500; ++i) {
        const int32_t d = random_between_row_bounds(r);
        ASSERT_GE(d, 3);
        ASSERT_LE(d, 7);
        low |= d == 3;
        high |= d == 7;
    }
    EXPECT_TRUE(low && high);
}

TEST(GameTexts, TheCustomerTextFormatsAFullName)
{
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    dir.write("RESOURCE/T_GAME.TXR",
              "Texts\r\n2\r\n#\r\n1|CUSTOMER|1|%1s %2s\r\n2|CUSTOMER|2|x\r\n");
    load_game_texts();
    EXPECT_STREQ(format_customer_name("Ann", "Lee"), "Ann Lee");
    // The number in %1s and %2s picks the argument, where printf would read it as a width. So a
    // text can swap the two names while the call stays the same.
    dir.write("RESOURCE/T_GAME.TXR", "Texts\r\n1\r\n#\r\n1|CUSTOMER|1|%2s, %1s\r\n");
    load_game_texts();
    EXPECT_STREQ(format_customer_name("Ann", "Lee"), "Lee, Ann");
    game_texts.free();
}

} // namespace
