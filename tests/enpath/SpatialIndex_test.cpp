/*
 * Checks a bucket grid that finds items by their boxes. An item is linked into each bucket its box
 * overlaps; a query gathers candidates from the buckets under its own box and then compares the
 * boxes themselves. Items are addressed either by the id that insert returns or by key together
 * with the box they were stored under. The cases cover duplicates, clamping at the border, reuse
 * of ids, moves, removals and nearest searches.
 */
#include "enpath/SpatialIndex.h"

#include "ilib/Dynarr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

SpatialKey key(int32_t v, uint8_t kind = 0)
{
    return {v, kind, {}};
}

// The keys a box query appends to a list of 8-byte elements, sorted.
std::vector<int32_t> query(SpatialIndex& index, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Room for 16 keys to begin with; the list's elements are numbered from 1. Sorting the values
    // afterwards keeps the expectations free of the order in which buckets are visited.
    Dynarr list(sizeof(SpatialKey), 16);
    const int32_t n = index.query_box(list, x0, y0, x1, y1);
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= list.count(); ++i)
        out.push_back(static_cast<SpatialKey*>(list.element(i))->value);
    EXPECT_EQ(n, list.count());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SpatialIndexTest, EachOverlappingItemIsReportedOnce)
{
    SpatialIndex index;
    index.init(100, 100, 10);
    EXPECT_EQ(index.columns(), 10);
    index.insert(key(1), 5, 5, 35, 25);   // 4 × 3 buckets
    index.insert(key(2), 50, 50, 50, 50); // a point
    index.insert(key(3), 60, 0, 69, 9);
    EXPECT_EQ(query(index, 0, 0, 99, 99), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(query(index, 30, 20, 50, 50), (std::vector<int32_t>{1, 2})); // edge and corner touch
    // (36,26) shares bucket column 3, row 2 with item 1, whose box ends at (35,25). The empty
    // result shows that sharing a bucket is not enough.
    EXPECT_EQ(query(index, 36, 26, 49, 49), (std::vector<int32_t>{}));
    EXPECT_EQ(query(index, 70, 0, 80, 9), (std::vector<int32_t>{}));
    EXPECT_EQ(query(index, 9, 9, 0, 0), (std::vector<int32_t>{})); // inverted
    // An inverted box is not stored, and 0 stands for no id.
    EXPECT_EQ(index.insert(key(4), 9, 9, 0, 0), 0);
}

TEST(SpatialIndexTest, BoxesOutsideTheWorldClampOntoItsBorder)
{
    SpatialIndex index;
    index.init(100, 50, 10);
    index.insert(key(1), 95, 45, 130, 80); // reaches beyond the corner
    index.insert(key(2), 90, 40, 91, 41);
    // The query lies wholly outside and clamps onto the corner bucket, which holds both items.
    // Only item 1 is reported, because the boxes are compared unclamped.
    EXPECT_EQ(query(index, 120, 70, 200, 90), (std::vector<int32_t>{1}));
    EXPECT_EQ(query(index, -50, -50, -10, -10), (std::vector<int32_t>{}));
    SpatialRange r;
    // Columns -5 and 1000 clamp to 0 and 9. Row 49 / 10 is 4, and 50 / 10 = 5 clamps back to the
    // last row, 4.
    ASSERT_TRUE(index.bucket_range(-5, 49, 1000, 50, r));
    EXPECT_EQ(r.first_column, 0);
    EXPECT_EQ(r.first_row, 4);
    EXPECT_EQ(r.last_column, 9);
    EXPECT_EQ(r.last_row, 4);
}

TEST(SpatialIndexTest, LinksStayInlineUpToFourBucketsAndIdsAreReused)
{
    SpatialIndex index;
    index.init(100, 100, 10);
    // 5 to 15 covers buckets 0 and 1 both ways, four in all. The next box covers columns 0 to 4 of
    // a single row, five buckets, one more than fits inline.
    const int32_t four = index.insert(key(1), 5, 5, 15, 15);
    const int32_t five = index.insert(key(2), 0, 0, 45, 0);
    EXPECT_EQ(index[four].link_capacity, 4);
    EXPECT_EQ(index[five].link_capacity, 5);
    const int32_t third = index.insert(key(3), 20, 20, 30, 30);
    index.remove(five);
    EXPECT_EQ(query(index, 0, 0, 99, 99), (std::vector<int32_t>{1, 3}));
    // The freed id comes back at once, so an id kept after remove may come to name a different
    // item.
    EXPECT_EQ(index.insert(key(4), 0, 0, 1, 1), five);
    EXPECT_EQ(query(index, 0, 0, 99, 99), (std::vector<int32_t>{1, 3, 4}));
    index.remove(third);
    index.remove(third); // twice: nothing more
    EXPECT_EQ(query(index, 0, 0, 99, 99), (std::vector<int32_t>{1, 4}));
}

TEST(SpatialIndexTest, MovesAndRemovalsByKey)
{
    SpatialIndex index;
    index.init(100, 100, 10);
    index.insert(key(1), 5, 5, 6, 6);
    // The same value with another kind is a different key; the keyed calls below must match both.
    index.insert(key(2, 1), 5, 5, 6, 6);
    index.insert(key(2, 0), 40, 40, 41, 41);
    // The old box is passed along with the key because it leads to the buckets where the item is
    // linked.
    index.move_key(key(1), 5, 5, 6, 6, 80, 80, 95, 95); // into other buckets
    EXPECT_EQ(query(index, 0, 0, 10, 10), (std::vector<int32_t>{2}));
    EXPECT_EQ(query(index, 90, 90, 99, 99), (std::vector<int32_t>{1}));
    // 81 to 96 still falls in buckets 8 and 9, so the links can stay. The query at 96 hits only if
    // the stored box, which ended at 95, was updated.
    index.move(1, 81, 81, 96, 96); // the same buckets: only the box
    EXPECT_EQ(query(index, 96, 96, 99, 99), (std::vector<int32_t>{1}));
    index.move(1, 9, 9, 0, 0); // inverted: unchanged
    EXPECT_EQ(query(index, 96, 96, 99, 99), (std::vector<int32_t>{1}));

    // Only kind 1 goes; the item of kind 0 at 40 stays until the next removal.
    index.remove_key(key(2, 1), 5, 5, 6, 6);
    EXPECT_EQ(query(index, 0, 0, 10, 10), (std::vector<int32_t>{}));
    EXPECT_EQ(query(index, 0, 0, 99, 99), (std::vector<int32_t>{1, 2}));
    index.remove_key(key(2, 0), 1, 1, 0, 0); // inverted box: every match
    EXPECT_EQ(query(index, 0, 0, 99, 99), (std::vector<int32_t>{1}));
}

TEST(SpatialIndexTest, NearestItemsComeSortedAndAZeroBucketSizeIsOne)
{
    SpatialIndex index;
    index.init(100, 100, 10);
    index.insert(key(1), 21, 0, 22, 1); // within the 5 × 5 buckets searched
    index.insert(key(2), 12, 0, 13, 1);
    index.insert(key(3), 0, 5, 2, 6);
    index.insert(key(4), 90, 90, 91, 91);
    SpatialKey out[3] = {};
    // From (0,0) the boxes are 5, 12 and 21 away, which gives the order 3, 2, 1. The last argument
    // limits the distance: 0 sets no limit, while 8 below leaves only key 3.
    EXPECT_EQ(index.nearest(out, 0, 0, 3, 0), 3);
    EXPECT_EQ(out[0].value, 3);
    EXPECT_EQ(out[1].value, 2);
    EXPECT_EQ(out[2].value, 1);
    EXPECT_EQ(index.nearest(out, 0, 0, 3, 8), 1);

    SpatialIndex flat;
    // A world without extent still has to accept and return an item at its origin.
    flat.init(0, 0, 0);
    EXPECT_EQ(flat.bucket_size(), 1);
    EXPECT_NE(flat.insert(key(9), 0, 0, 0, 0), 0);
    EXPECT_EQ(query(flat, 0, 0, 0, 0), (std::vector<int32_t>{9}));
}

} // namespace
