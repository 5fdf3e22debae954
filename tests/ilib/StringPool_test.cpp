#include "ilib/StringPool.h"

#include "ilib/CodePage.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class StringPoolTest : public testing::Test
{
protected:
    void SetUp() override { pool.init(); }
    StringPool pool;
};

TEST_F(StringPoolTest, InternKeepsOneCopyPerNameIgnoringCase)
{
    const char* menu = pool.intern("MENU");
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(menu, "MENU");
    std::string copy = "MENU"; // another buffer with the same text
    EXPECT_EQ(pool.intern(copy.c_str()), menu);
    EXPECT_EQ(pool.intern(menu), menu);
    // The first spelling wins for every case variant.
    EXPECT_EQ(pool.intern("Menu"), menu);
    EXPECT_EQ(pool.find("menu"), menu);
    EXPECT_STREQ(pool.find("menu"), "MENU");
    EXPECT_EQ(pool.count(), 1u);
}

TEST_F(StringPoolTest, NullEmptyAndUnknownTexts)
{
    pool.intern("TITLE");
    EXPECT_EQ(pool.intern(nullptr), nullptr);
    EXPECT_EQ(pool.intern(""), nullptr);
    EXPECT_EQ(pool.find(nullptr), nullptr);
    EXPECT_EQ(pool.find(""), nullptr);
    EXPECT_EQ(pool.find("TITLES"), nullptr);
    EXPECT_EQ(pool.find("TITL"), nullptr);
    // find never adds.
    EXPECT_EQ(pool.find("TITLES"), nullptr);
    EXPECT_EQ(pool.count(), 1u);
}

TEST_F(StringPoolTest, SortedLookupOverManyNamesInAnyOrder)
{
    std::vector<std::string> names;
    for (int i = 0; i < 500; ++i)
        names.push_back("name_" + std::to_string(i * 7919 % 1000));
    std::vector<std::string> order = names;
    TestRandom(5).shuffle(order.begin(), order.end());
    std::vector<const char*> pooled;
    for (const std::string& n : order)
        pooled.push_back(pool.intern(n.c_str()));
    EXPECT_EQ(pool.count(), 500u);
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        std::string upper = order[i];
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        EXPECT_EQ(pool.find(order[i].c_str()), pooled[i]);
        EXPECT_EQ(pool.find(upper.c_str()), pooled[i]);
        EXPECT_EQ(pool.intern(upper.c_str()), pooled[i]);
    }
    EXPECT_EQ(pool.count(), 500u);
    // Pointers stay put while the pool grows over several blocks.
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_STREQ(pooled[i], order[i].c_str());
}

TEST_F(StringPoolTest, LongNamesSpillIntoNewBlocksWithoutMoving)
{
    std::vector<std::string> names;
    std::vector<const char*> pooled;
    for (int i = 0; i < 20; ++i) {
        names.push_back(std::string(900, char('a' + i)));
        pooled.push_back(pool.intern(names.back().c_str()));
    }
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pool.find(names[i].c_str()), pooled[i]);
        EXPECT_EQ(std::string(pooled[i]), names[i]);
    }
}

TEST_F(StringPoolTest, FreeForgetsEverything)
{
    std::string a = "ALPHA";
    const char* alpha = pool.intern(a.c_str());
    pool.intern("BETA");
    pool.free();
    EXPECT_EQ(pool.find("ALPHA"), nullptr);
    EXPECT_EQ(pool.find("BETA"), nullptr);
    EXPECT_EQ(pool.owns(alpha), nullptr);
    EXPECT_EQ(pool.count(), 0u);
    // Usable again after init.
    pool.init();
    EXPECT_STREQ(pool.intern("beta"), "beta");
}

TEST(StringPoolWide, WideTextsAreCopiedWhole)
{
    // Mode 2: 16-bit units, high byte first; ASCII letters have a zero byte.
    set_code_page(nullptr, 7, 2, "");
    ASSERT_EQ(code_page.char_width, 2);
    const char wide[] = {0, 'A', 0, 'b', 0, 0};
    StringPool pool;
    pool.init();
    const char* p = pool.intern(wide);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, wide, sizeof wide), 0);
    EXPECT_EQ(pool.find(wide), p);
    pool.free();
    code_page.reset();
}

} // namespace
