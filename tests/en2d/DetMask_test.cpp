// Detection masks: run coding of the pixel tokens, hit tests, and the
// shared table that loads each file once.
#include "en2d/DetMask.h"

#include "ilib/Misc.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::unique_ptr<DetMask> from_text(const std::string& text)
{
    auto m = std::make_unique<DetMask>("t.msk");
    m->load_text(text.data(), int32_t(text.size()));
    return m;
}

TEST(DetMaskTest, RowsBecomeRunPlanes)
{
    const auto p = from_text("3 2\r\n0 1 1\r\n1 0 0\r\n");
    const DetMask& m = *p;
    ASSERT_EQ(m.width, 3);
    ASSERT_EQ(m.height, 2);
    ASSERT_EQ(m.plane_count, 2);
    EXPECT_EQ(m.run_value(0, 0), 0);
    EXPECT_EQ(m.run_length(0, 0), 1);
    EXPECT_EQ(m.run_value(0, 1), 1);
    EXPECT_EQ(m.run_length(0, 1), 2);
    EXPECT_EQ(m.run_value(1, 0), 1);
    EXPECT_EQ(m.run_length(1, 0), 1);
    EXPECT_EQ(m.run_value(1, 1), 0);
    EXPECT_EQ(m.run_length(1, 1), 2);
    const struct
    {
        int16_t x, y;
        bool hit;
    } cases[] = {{0, 0, false}, {1, 0, true},  {2, 0, true},   {0, 1, true},  {1, 1, false},
                 {2, 1, false}, {3, 0, false}, {-1, 0, false}, {0, 2, false}, {0, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(m.test(c.x, c.y), c.hit);
    }
}

TEST(DetMaskTest, LongStretchesSplitAt254AndMissingTokensReadAsZero)
{
    std::string text = "300 2";
    for (int i = 0; i < 300; ++i)
        text += " 1";
    text += " 1 1"; // the second row runs out after two pixels
    const auto p = from_text(text);
    const DetMask& m = *p;
    ASSERT_EQ(m.plane_count, 3);
    EXPECT_EQ(m.run_length(0, 0), 254);
    EXPECT_EQ(m.run_length(0, 1), 46);
    EXPECT_EQ(m.run_value(0, 1), 1);
    EXPECT_EQ(m.run_length(0, 2), 0);
    EXPECT_TRUE(m.test(299, 0));
    // Row 1: two hits, then 298 zeros as runs of 254 and 44.
    EXPECT_EQ(m.run_length(1, 0), 2);
    EXPECT_EQ(m.run_length(1, 1), 254);
    EXPECT_EQ(m.run_length(1, 2), 44);
    EXPECT_TRUE(m.test(1, 1));
    EXPECT_FALSE(m.test(2, 1));
    EXPECT_FALSE(m.test(299, 1));
}

TEST(DetMaskTest, TokensReadAsLeadingIntegers)
{
    // "-3" and "7x" answer, "x7" and "0" do not; separators are any of
    // blank, tab, comma, colon and '='.
    const auto p = from_text("4,1:-3\t7x=x7 0");
    const DetMask& m = *p;
    EXPECT_TRUE(m.test(0, 0));
    EXPECT_TRUE(m.test(1, 0));
    EXPECT_FALSE(m.test(2, 0));
    EXPECT_FALSE(m.test(3, 0));
}

TEST(DetMaskTest, BadSizesGiveAnEmptyMask)
{
    const struct
    {
        const char* text;
        bool loaded;
    } cases[] = {{"", false},          {"5", false},        {"0 4 1 1", true},
                 {"-2 3 1 1 1", true}, {"3 -1 1 1", true},  {"4 0", true},
                 {"40000 2 1", true},  {"2 99999 1", true}, {"x y 1 1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DetMask m("t.msk");
        EXPECT_EQ(m.load_text(c.text, int32_t(std::strlen(c.text))), c.loaded);
        EXPECT_EQ(m.width, 0);
        EXPECT_EQ(m.height, 0);
        EXPECT_EQ(m.runs, nullptr);
        EXPECT_FALSE(m.test(0, 0));
    }
}

// A mask is as large as its file can describe: sizes past the pixels the
// file gives answer nothing there, so the mask is cut to the rows and
// columns its pixels reach, and a few bytes never build a vast mask.
TEST(DetMaskTest, SizesPastThePixelsGivenAreCutToThem)
{
    const struct
    {
        const char* text;
        int16_t width, height;
        std::vector<std::pair<int16_t, int16_t>> hits;
    } cases[] = {
        {"32763: 32763:", 0, 0, {}},
        {"32763 32763", 0, 0, {}},
        {"32767 32767 1", 1, 1, {{0, 0}}},
        {"32767 3 0 0 1", 3, 1, {{2, 0}}},
        {"3 32767 1 0 0 0 1", 3, 2, {{0, 0}, {1, 1}}},
        {"3 2 1 0 0 0 1 0 1 1", 3, 2, {{0, 0}, {1, 1}}}, // tokens past the mask are not read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto m = from_text(c.text);
        EXPECT_EQ(m->width, c.width);
        EXPECT_EQ(m->height, c.height);
        EXPECT_LE(int64_t(m->plane_count) * m->height, int64_t(std::strlen(c.text)));
        for (int16_t y : {int16_t(0), int16_t(1), int16_t(2), int16_t(300), int16_t(32766)}) {
            for (int16_t x : {int16_t(0), int16_t(1), int16_t(2), int16_t(3), int16_t(32766)}) {
                const bool hit =
                    std::find(c.hits.begin(), c.hits.end(), std::pair{x, y}) != c.hits.end();
                EXPECT_EQ(m->test(x, y), hit) << x << "," << y;
            }
        }
    }
}

class DetMaskTableTest : public ::testing::Test
{
protected:
    TempDir dir;
    DetMaskTable table;

    std::string file(const std::string& name, const std::string& text)
    {
        dir.write(name, text);
        return dir / name;
    }
};

TEST_F(DetMaskTableTest, OneMaskPerNameWhateverTheCase)
{
    const std::string a = file("ROUND.MSK", "2 1 1 0");
    file("round.msk", "2 1 0 1"); // only meant for the upper-case name
    DetMask* m = table.acquire(a.c_str());
    ASSERT_NE(m, nullptr);
    std::string lower = a;
    lower.replace(lower.size() - 9, 9, "round.msk");
    EXPECT_EQ(table.acquire(lower.c_str()), m);
    EXPECT_EQ(m->use_count, 2);
    EXPECT_EQ(table.count, 1);
    EXPECT_TRUE(m->test(0, 0));
    EXPECT_EQ(table.find(a.c_str()), m);
    EXPECT_EQ(m->use_count, 3);
    table.release(m);
    table.release_by_name(lower.c_str());
    table.release(nullptr);
    EXPECT_EQ(m->use_count, 1);
    // Released to 0, it stays until the table is cleared.
    table.release(m);
    EXPECT_EQ(table.find(a.c_str()), m);
    table.clear();
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(table.find(a.c_str()), nullptr);
}

TEST_F(DetMaskTableTest, MissingFilesAddNothingAndTheTableStaysSorted)
{
    EXPECT_EQ(table.acquire((dir / "none.msk").c_str()), nullptr);
    EXPECT_EQ(table.acquire(nullptr), nullptr);
    EXPECT_EQ(table.count, 0);
    const char* names[] = {"c.msk", "A.msk", "b.msk", "empty.msk"};
    for (const char* n : names)
        ASSERT_NE(table.acquire(file(n, std::string(n) == "empty.msk" ? "" : "1 1 1").c_str()),
                  nullptr);
    ASSERT_EQ(table.count, 4);
    for (int i = 1; i < table.count; ++i)
        EXPECT_LT(Misc::compare_nocase(table.masks[i - 1]->name, table.masks[i]->name), 0);
    // The empty file's mask is kept but never answers.
    DetMask* e = table.find((dir / "empty.msk").c_str());
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->test(0, 0));
    for (const char* n : {"A.msk", "b.msk", "c.msk"})
        EXPECT_TRUE(table.find((dir / n).c_str())->test(0, 0));
}

} // namespace
