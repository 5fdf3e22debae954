// The three activity tables from rows written here, through their caches:
// the fields by column, the purpose words, the signed row value, the links
// to the weight rows; the age bands and the two fixed maps.
#include "TableBuild.h"
#include "TestTables.h"

#include "activities/ActivityTables.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_tables::pad;

// Right-aligns v in a column of the given width, so num(40, 3) gives " 40".
std::string num(int v, int width)
{
    std::string s = std::to_string(v);
    // The subtraction is unsigned: holding the length to the width keeps it from wrapping into a
    // huge count. A number wider than its column comes out whole and shifts the columns after it,
    // so values must fit.
    return std::string(static_cast<size_t>(width) - std::min<size_t>(s.size(), width), ' ') + s;
}

// The source values of one ACTIVITY row. listed is the letter as written in the column, 'Y' or
// 'N', and purposes beyond the fifth are not written.
struct Activity
{
    std::string name, display, favourite;
    int hours;
    char listed;
    int value;
    std::vector<std::string> purposes;
};

// The columns add up to the 157 characters that build() declares: three names of 32, then 2 + 1 +
// 4, five purposes of 8, the ANY word of 8 and two numbers of 3. A changed width must be changed
// there too.
std::string activity_row(const Activity& a)
{
    std::string row = pad(a.name, 32) + pad(a.display, 32) + pad(a.favourite, 32) +
                      num(a.hours, 2) + std::string(1, a.listed) + num(a.value, 4);
    // All five purpose columns are written, blank where none is given; otherwise the ANY column
    // would move left.
    for (size_t k = 0; k < 5; ++k)
        row += pad(k < a.purposes.size() ? a.purposes[k] : "", 8);
    return row + pad("ANY", 8) + num(7, 3) + num(9, 3);
}

// Serves both weight tables: 24 hours give 32 + 24 x 3 = 104 characters, 7 age bands give 32 + 7 x
// 3 = 53. The count of weights isn't checked here, so the caller must pass 24 or 7.
std::string weight_row(const std::string& name, const std::vector<int>& w)
{
    std::string row = pad(name, 32);
    for (int v : w)
        row += num(v, 3);
    return row;
}

class ActivityTablesTest : public TableBuildTest
{
protected:
    void TearDown() override
    {
        activity_res.unload();
        TableBuildTest::TearDown();
    }

    // Only activity_res is named for the reload; the tests reach both weight tables through it.
    void build(const std::vector<Activity>& acts, const std::vector<std::string>& times,
               const std::vector<std::string>& ages)
    {
        std::vector<std::string> rows;
        for (const Activity& a : acts)
            rows.push_back(activity_row(a));
        write_standard_set(
            {{"ACTIVITY", 157, rows}, {"ACTITIME", 104, times}, {"ACTIAGE", 53, ages}});
        build_and_reload({&activity_res});
    }
};

TEST_F(ActivityTablesTest, RowsComeBackFieldByFieldWithTheirWeights)
{
    // Marks the first, a middle and the last hour, so a column read one place off shows up; 999
    // fills its three digits.
    std::vector<int> hours(24, 0);
    hours[0] = 5;
    hours[13] = 40;
    hours[23] = 999;
    build({{"MEAL", "Meal", "Eating out", 2, 'Y', 200, {"business", "ANY  ", "golf", "RESORT"}},
           {"NAP", "Nap", "", 8, 'N', 100, {}}},
          {weight_row("MEAL", hours), weight_row("NAP", std::vector<int>(24, 3))},
          {weight_row("MEAL", {1, 2, 3, 4, 5, 6, 7}), weight_row("NAP", {0, 0, 0, 9, 0, 0, 0})});
    ASSERT_EQ(activity_res.count, 2);
    ASSERT_NE(activity_res.acti_time, nullptr);
    ASSERT_EQ(activity_res.acti_time->count, 2);
    const ActivityRow& meal = *activity_res.row(1);
    EXPECT_STREQ(meal.head.name, "MEAL");
    EXPECT_STREQ(meal.display_name, "Meal");
    EXPECT_STREQ(meal.favourite, "Eating out");
    EXPECT_EQ(+meal.hours, 2);
    EXPECT_EQ(+meal.listed, 1);
    EXPECT_EQ(+meal.row_value, -56); // the low byte of 200, signed
    EXPECT_EQ(+activity_res.row(2)->row_value, 100);
    EXPECT_EQ(+activity_res.row(2)->listed, 0);
    // "business" is 1 in any case, "ANY  " is 12 despite its blanks, the unknown "golf" is 0,
    // RESORT is 9, and the fifth column was left blank.
    const int16_t want[5] = {1, 12, 0, 9, 0};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(+meal.purposes[k], want[k]) << k;
    // The same word that gives 12 as a purpose gives -1 in this column of its own.
    EXPECT_EQ(+meal.any, -1);
    EXPECT_EQ(+meal.unused1, 7);
    EXPECT_EQ(+meal.unused2, 9);
    // Rows count from 1, in the links as in row().
    EXPECT_EQ(+meal.time_row, 1);
    EXPECT_EQ(+meal.age_row, 1);

    EXPECT_EQ(activity_res.time_weight(1, 0), 5);
    EXPECT_EQ(activity_res.time_weight(1, 13), 40);
    EXPECT_EQ(activity_res.time_weight(1, 23), 999);
    EXPECT_EQ(activity_res.time_weight(2, 7), 3);
    EXPECT_EQ(activity_res.age_weight(1, 6), 7);
    EXPECT_EQ(activity_res.age_weight(2, 3), 9);
    // Outside the hours, the bands or the rows the weight is 0.
    EXPECT_EQ(activity_res.time_weight(1, 24), 0);
    EXPECT_EQ(activity_res.time_weight(1, -1), 0);
    EXPECT_EQ(activity_res.age_weight(1, 7), 0);
    // Two activities were built, so 3 is just past the last row and 0 just before the first.
    EXPECT_EQ(activity_res.time_weight(3, 0), 0);
    EXPECT_EQ(activity_res.age_weight(0, 0), 0);
}

// A link that names a row the sub-table does not hold weighs 0.
TEST_F(ActivityTablesTest, ALinkPastTheSubTableWeighsNothing)
{
    // NAP has no row in either weight table.
    build({{"MEAL", "Meal", "", 1, 'N', 0, {}}, {"NAP", "Nap", "", 1, 'N', 0, {}}},
          {weight_row("MEAL", std::vector<int>(24, 4))},
          {weight_row("MEAL", {1, 1, 1, 1, 1, 1, 1})});
    EXPECT_EQ(activity_res.time_weight(1, 5), 4);
    EXPECT_EQ(activity_res.time_weight(2, 5), 0);
    EXPECT_EQ(activity_res.age_weight(2, 1), 0);
    // The link is changed after loading, so the lookup itself must check it against the
    // sub-table's single row.
    activity_res.row(1)->time_row = 40;
    EXPECT_EQ(activity_res.time_weight(1, 5), 0);
}

TEST(ActivityWords, PurposeWordsIgnoreCaseAndTrailingBlanks)
{
    // The whole word must match: a leading blank, a longer word or a mere beginning such as SHOP
    // gives 0, as an empty word does.
    const struct
    {
        const char* word;
        int code;
    } cases[] = {{"BUSINESS", 1}, {"sight", 2},    {"ShopCake", 3}, {"SHOPJEW", 4},
                 {"SHOPARTS", 5}, {"SHOPELEC", 6}, {"TPARK", 7},    {"CASINO", 8},
                 {"RESORT  ", 9}, {"FITNESS", 10}, {"BEAUTY", 11},  {"any", 12},
                 {"", 0},         {" ANY", 0},     {"ANYWHERE", 0}, {"SHOP", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(activity_purpose_code(c.word), c.code) << '"' << c.word << '"';
}

TEST(ActivityWords, AgesFallInTheirBands)
{
    // The pairs sit on both sides of each limit, such as 11 in band 1 and 12 in band 2. Negative
    // ages fall in band 0, and band 6 has no upper end.
    const int cases[][2] = {{-3, 0}, {0, 0},  {5, 0},  {6, 1},  {11, 1}, {12, 2},
                            {19, 2}, {20, 3}, {34, 3}, {35, 4}, {49, 4}, {50, 5},
                            {64, 5}, {65, 6}, {80, 6}, {81, 6}, {200, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(activity_age_band(c[0]), c[1]) << c[0];
}

TEST(ActivityWords, CodesMapToTheirRoomKindsAndScripts)
{
    // Codes 30 and 41 share room kind 6 yet have scripts of their own below, 70 and 71; code 26
    // has a script but no room kind.
    const int rooms[][2] = {{30, 6},  {35, 2},  {37, 4}, {38, 9},  {41, 6},  {42, 5},  {43, 26},
                            {44, 24}, {48, 10}, {49, 7}, {50, 11}, {51, 12}, {52, 13}, {53, 14},
                            {54, 8},  {57, 32}, {58, 3}, {26, 0},  {1, 0},   {0, 0},   {59, 0}};
    for (const auto& c : rooms)
        EXPECT_EQ(activity_room_kind(c[0]), c[1]) << c[0];
    // 0 means no script, also for codes between mapped ones, such as 36 and 46.
    const int scripts[][2] = {{26, 61}, {30, 70}, {35, 12}, {37, 13}, {38, 41}, {41, 71}, {42, 44},
                              {43, 51}, {44, 11}, {45, 18}, {47, 16}, {48, 15}, {49, 14}, {50, 56},
                              {51, 57}, {52, 58}, {53, 59}, {54, 65}, {55, 62}, {56, 60}, {57, 74},
                              {58, 77}, {36, 0},  {46, 0},  {1, 0},   {0, 0},   {59, 0}};
    for (const auto& c : scripts)
        EXPECT_EQ(activity_script_for_code(c[0]), c[1]) << c[0];
}

} // namespace
