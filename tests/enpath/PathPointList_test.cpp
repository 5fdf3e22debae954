/*
 * Exercises the path point list from an empty list through route setting, insertion, packing and
 * smoothing, then the integer and float geometry helpers. A list holds a start at index 0 and,
 * once a route is set, a destination at the end. Points go in from the destination backwards,
 * because each addition lands at index 1, directly after the start. count() leaves the start out,
 * so a bare route counts 1, and the packed block stores that same count.
 */
#include "enpath/MeshGeometry.h"
#include "enpath/PathPointList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Gives the target and both ends the same position, the ends cut to whole numbers. The third
// coordinate stays zero from the value initialisation.
PathPoint plain(float x, float y)
{
    PathPoint p{};
    p.target[0] = x;
    p.target[1] = y;
    p.left[0] = p.right[0] = static_cast<int32_t>(x);
    p.left[1] = p.right[1] = static_cast<int32_t>(y);
    return p;
}

TEST(PathPointListTest, TheStartThenTheNextPointUpToTheDestination)
{
    PathPointList list;
    list.set_destination_int(5, 5, 5); // empty: nothing to overwrite
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.destination(), nullptr);

    list.set_route(1.5f, 2, 3, 40.7f, 50, 60);
    EXPECT_EQ(list.count(), 1);
    EXPECT_FLOAT_EQ(list.get(0)->target[0], 1.5f);
    EXPECT_EQ(list.get(0)->left[0], 1);
    EXPECT_EQ(list.get(1), list.destination());
    EXPECT_EQ(list.destination()->right[0], 40);

    // Each add pushes the earlier ones back, so 1, 2, 3 read as 3, 2, 1 from index 1, and the
    // destination moves from index 1 to index 4.
    list.add(plain(1, 0));
    list.add(plain(2, 0));
    list.add(plain(3, 0));
    EXPECT_FLOAT_EQ(list.get(1)->target[0], 3);
    EXPECT_FLOAT_EQ(list.get(3)->target[0], 1);
    EXPECT_EQ(list.get(4), list.destination());
    EXPECT_EQ(list.get(5), nullptr);
    EXPECT_EQ(list.get(-1), nullptr);

    // push_final appends a new destination behind the old one, which stays as an ordinary point:
    // the count goes from 4 to 5.
    list.push_final(plain(99, 0));
    EXPECT_FLOAT_EQ(list.destination()->target[0], 99);
    EXPECT_EQ(list.count(), 5);
    // The target of an edge is its midpoint: (10+20)/2, (0+4)/2 and (0+2)/2 give 15, 2, 1.
    list.add_edge(10, 0, 0, 20, 4, 2);
    EXPECT_FLOAT_EQ(list.get(1)->target[0], 15);
    EXPECT_FLOAT_EQ(list.get(1)->target[1], 2);
    EXPECT_FLOAT_EQ(list.get(1)->target[2], 1);

    // The start's y is 2, moved by 2 to 4, then doubled to 8. Only targets follow; the left end
    // still reads the original 2.
    list.translate(1, 2, 3);
    EXPECT_FLOAT_EQ(list.get(0)->target[1], 4);
    list.scale(2, 1);
    EXPECT_FLOAT_EQ(list.get(0)->target[1], 8);
    EXPECT_EQ(list.get(0)->left[1], 2); // the ends stay
}

TEST(PathPointListTest, PackedBlocksRoundTripAndBadOnesChangeNothing)
{
    PathPointList list;
    list.set_route_int(0, 0, 0, 30, 0, 0);
    list.add_edge(20, -6, 0, 20, 4, 0);
    list.add_edge(10, -2, 0, 10, 8, 0);
    // A null buffer only asks for the size: a head of 4 bytes, then 36 bytes each for the start,
    // the two edges and the destination, 4 + 36 * 4 = 148.
    ASSERT_EQ(list.pack(nullptr), 148);
    std::vector<uint8_t> block(148);
    EXPECT_EQ(list.pack(block.data()), 148);

    PathPointList back;
    EXPECT_EQ(back.unpack(block.data(), 148), 148);
    ASSERT_EQ(back.count(), 3);
    EXPECT_EQ(std::memcmp(back.get(1), list.get(1), sizeof(PathPoint)), 0);
    EXPECT_FLOAT_EQ(back.destination()->target[0], 30);

    struct Case
    {
        const char* name;
        int16_t count, size;
        int32_t bytes;
    };
    const Case cases[] = {
        {"cut short", 3, 36, 147},
        {"point size below 36", 3, 20, 148},
        {"negative count", -1, 36, 148},
        {"no head", 3, 36, 3},
    };
    // The head is the count in bytes 0-1 and the point size in bytes 2-3. Unpacking into a list
    // that already holds three points shows that a refused block returns 0 without clearing it.
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = block;
        std::memcpy(bad.data(), &c.count, 2);
        std::memcpy(bad.data() + 2, &c.size, 2);
        EXPECT_EQ(back.unpack(bad.data(), c.bytes), 0) << c.name;
        EXPECT_EQ(back.count(), 3) << c.name;
    }

    // A wider point size steps over the extra bytes.
    std::vector<uint8_t> wide(4 + 36 + 40 * 2, 0);
    // The start keeps its 36 bytes and only the points are 40 wide, so the block is 4 + 36 + 2 *
    // 40 = 120 bytes and the second point begins at 80.
    const int16_t head[2] = {2, 40};
    std::memcpy(wide.data(), head, 4);
    std::memcpy(wide.data() + 40 + 40, block.data() + 40 + 36, 36);
    PathPointList w;
    EXPECT_EQ(w.unpack(wide.data(), static_cast<int32_t>(wide.size())), 120);
    EXPECT_EQ(w.count(), 2);

    // No points: the start alone.
    const int16_t none[2] = {0, 36};
    std::memcpy(block.data(), none, 4);
    EXPECT_EQ(back.unpack(block.data(), 40), 40);
    EXPECT_EQ(back.count(), 0);
}

TEST(PathPointListTest, AListLongerThanThePackedCountHoldsIsNotPacked)
{
    PathPointList longest;
    longest.set_route_int(0, 0, 0, 40000, 0, 0);
    // The destination is a point too.
    for (int32_t x = 1; x < INT16_MAX; ++x)
        longest.add_edge(x, -1, 0, x, 1, 0);
    // The loop adds 32766 edges and the destination makes 32767, the largest count an int16_t
    // holds. One more edge makes pack answer 0, even for a size request.
    ASSERT_EQ(longest.count(), INT16_MAX);
    EXPECT_EQ(longest.pack(nullptr), 4 + 36 * (1 + INT16_MAX));
    longest.add_edge(INT16_MAX, -1, 0, INT16_MAX, 1, 0);
    EXPECT_EQ(longest.pack(nullptr), 0);
}

TEST(PathPointListTest, SmoothingPutsPortalsOnTheStraightLine)
{
    PathPointList list;
    list.set_route_int(0, 0, 0, 30, 0, 0);
    list.add_edge(20, 4, 0, 20, -6, 0); // left end first: +y is left going +x
    list.add_edge(10, 8, 0, 10, -2, 0);
    // The midpoints start off the line, at y = 3 for x = 10 and y = -1 for x = 20. Both portals
    // contain y = 0, so the targets can move onto the straight route.
    list.smooth(0, 0, 0, 0);
    ASSERT_EQ(list.count(), 3);
    EXPECT_NEAR(list.get(1)->target[0], 10, 1e-4);
    EXPECT_NEAR(list.get(1)->target[1], 0, 1e-4);
    EXPECT_NEAR(list.get(2)->target[0], 20, 1e-4);
    EXPECT_NEAR(list.get(2)->target[1], 0, 1e-4);

    // Two portals in one place: the second goes.
    PathPointList twice;
    twice.set_route_int(0, 0, 0, 30, 0, 0);
    twice.add_edge(10, 6, 0, 10, -4, 0);
    twice.add_edge(10, 8, 0, 10, -2, 0);
    twice.smooth(0, 0, 0, 0);
    EXPECT_EQ(twice.count(), 2);

    // Narrower than the walker: the target stays in the middle.
    PathPointList narrow;
    narrow.set_route_int(0, 0, 0, 30, 0, 0);
    narrow.add_edge(10, 8, 0, 10, -2, 0);
    // The portal is 10 long, which leaves no room for 6 at both ends (12), so the target keeps the
    // midpoint (8 - 2) / 2 = 3.
    narrow.smooth(6, 0, 0, 0);
    EXPECT_FLOAT_EQ(narrow.get(1)->target[1], 3);
}

TEST(MeshGeometryTest, CrossingsAndDistances)
{
    int64_t p, q, r;
    // The crossing comes back as fractions over one shared denominator p: q/p along the first
    // segment and r/p along the second. Parallel segments have no such point and return false.
    ASSERT_TRUE(segment_intersect_int({0, 0}, {10, 0}, {5, -5}, {5, 5}, p, q, r));
    EXPECT_GT(p, 0);
    EXPECT_EQ(q * 2, p); // halfway along A-B
    EXPECT_EQ(r * 2, p); // halfway along C-D
    EXPECT_FALSE(segment_intersect_int({0, 0}, {10, 0}, {0, 1}, {10, 1}, p, q, r));
    EXPECT_EQ(compare_fractions(1, 3, 1, 2), -1);
    EXPECT_EQ(compare_fractions(2, 4, 1, 2), 0);
    // Numerators beyond 32 bits must still compare exactly: cross-multiplied, 7 * 2^40 is greater
    // than 3 * 2^41 = 6 * 2^40.
    EXPECT_EQ(compare_fractions(int64_t(1) << 40, 3, int64_t(1) << 41, 7), 1);
    EXPECT_FLOAT_EQ(segment_distance_sq_float({0, 0}, {10, 0}, {5, 3}), 9);
    // A segment of no length acts as a point, 3*3 + 4*4 = 25, rather than dividing by zero.
    EXPECT_FLOAT_EQ(segment_distance_sq_float({0, 0}, {0, 0}, {3, 4}), 25);
    EXPECT_EQ(box_distance_sq_2d_int({-3, 14}, {0, 0}, {10, 10}), 9 + 16);
    // Halves are cut toward zero, not rounded down: 3.5 becomes 3 and -3.5 becomes -3.
    const IntVec2 s = vec2_scale({7, -7}, 0.5f);
    EXPECT_EQ(s.x, 3);
    EXPECT_EQ(s.y, -3);
}

} // namespace
