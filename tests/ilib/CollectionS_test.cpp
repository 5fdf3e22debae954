#include "ilib/CollectionS.h"

#include "ilib/Mem.h"
#include "support/CollectionItems.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace {

int compare_ints(const void* key, const void* stored)
{
    int32_t a = *static_cast<const int32_t*>(key);
    int32_t b = *static_cast<const int32_t*>(stored);
    return a < b ? -1 : a > b ? 1 : 0;
}

class CollectionSTest : public testing::Test
{
protected:
    void SetUp() override
    {
        blocks_ = mem.block_count();
        c.init(4, 4, compare_ints);
    }
    void TearDown() override
    {
        c.free();
        EXPECT_EQ(mem.block_count(), blocks_);
    }
    void add_all(std::initializer_list<int32_t> values)
    {
        for (int32_t v : values)
            c.add(&v);
    }

    CollectionS c;
    int32_t blocks_ = 0;
};

TEST_F(CollectionSTest, FindGivesTheIndexOrTheInsertPosition)
{
    add_all({10, 20, 30});
    struct Case
    {
        int32_t key;
        bool found;
        uint32_t pos;
    };
    const Case cases[] = {{25, false, 2}, {5, false, 0},  {35, false, 3}, {10, true, 0},
                          {20, true, 1},  {30, true, 2},  {15, false, 1}, {11, false, 1},
                          {29, false, 2}, {31, false, 3}, {9, false, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        uint32_t pos = 999;
        EXPECT_EQ(c.find(&k.key, &pos), k.found);
        EXPECT_EQ(pos, k.pos);
    }
    int32_t key = 20;
    EXPECT_TRUE(c.find(&key, nullptr));
}

TEST_F(CollectionSTest, EmptyOrWithoutCallbackFindsNothingAtTheEnd)
{
    int32_t key = 3;
    uint32_t pos = 999;
    EXPECT_FALSE(c.find(&key, &pos));
    EXPECT_EQ(pos, 0u);

    CollectionS raw;
    raw.init(4, 4, nullptr);
    for (int32_t v : {3, 1, 2})
        EXPECT_TRUE(raw.insert_at(&v, raw.count()));
    EXPECT_FALSE(raw.find(&key, &pos));
    EXPECT_EQ(pos, 3u);
}

TEST_F(CollectionSTest, AddKeepsItemsSortedAndUnique)
{
    add_all({50, 10, 40, 10, 30, 50, 20});
    EXPECT_EQ(items(c), (std::vector<int32_t>{10, 20, 30, 40, 50}));
    int32_t dup = 30;
    EXPECT_FALSE(c.add(&dup));
    EXPECT_EQ(c.count(), 5u);
    ASSERT_TRUE(c.remove_at(2));
    EXPECT_TRUE(c.add(&dup));
    EXPECT_EQ(items(c), (std::vector<int32_t>{10, 20, 30, 40, 50}));
}

TEST_F(CollectionSTest, AgreesWithAnOrderedSet)
{
    std::set<int32_t> model;
    TestRandom rng(7);
    for (int i = 0; i < 600; ++i) {
        int32_t v = rng.range(0, 399);
        if (i % 5 == 4 && c.count() > 0) {
            uint32_t at = rng.below(c.count());
            int32_t gone = 0;
            ASSERT_TRUE(c.get_at(at, &gone));
            ASSERT_TRUE(c.remove_at(at));
            model.erase(gone);
        } else {
            EXPECT_EQ(c.add(&v), model.insert(v).second);
        }
    }
    EXPECT_EQ(items(c), std::vector<int32_t>(model.begin(), model.end()));
}

TEST_F(CollectionSTest, InsertAtMovesLaterItemsUpAndRefusesPositionsPastTheEnd)
{
    add_all({10, 30});
    int32_t v = 20;
    EXPECT_TRUE(c.insert_at(&v, 1));
    EXPECT_EQ(items(c), (std::vector<int32_t>{10, 20, 30}));
    v = 40;
    EXPECT_FALSE(c.insert_at(&v, 4));
    EXPECT_TRUE(c.insert_at(&v, 3));
    EXPECT_FALSE(c.insert_at(nullptr, 0));
    EXPECT_EQ(items(c), (std::vector<int32_t>{10, 20, 30, 40}));
}

TEST_F(CollectionSTest, CopyKeepsTheOrderAndTheCallback)
{
    add_all({3, 1, 2});
    CollectionS d;
    d.copy(c);
    int32_t v = 0;
    EXPECT_TRUE(d.add(&v));
    EXPECT_EQ(items(d), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(items(c), (std::vector<int32_t>{1, 2, 3}));
}

} // namespace
