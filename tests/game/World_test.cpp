/*
 * Checks World and WorldArray against small maps written to a test folder and against sector lists
 * built in memory. One fixture writes archives and another adds sectors by hand; the fixtures for
 * look-up, streaming, scenes and saves build on these two. Sectors and array slots are numbered
 * from 1, and index 0 stands for none. The sector tree is built by a query and dropped when the
 * sector list changes, so a test must query before it looks at the tree. The scene and save tests
 * share the global world_array, which has to be initialised before use and freed afterwards.
 */
#include "world/World.h"

#include "WorldTestKit.h"

#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "enfx/LightSys.h"
#include "enpath/NavMesh.h"
#include "ilib/File.h"
#include "support/RecordingScreenServices.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace world_test;

namespace {

// A sector script with a header only.
std::string small_stg()
{
    return crlf({"Sector 1 Rows 4", "Columns 4", "BlockSize 128", "Spare 0", "End"});
}

// The z range equals the one a loaded sector gets, so points and boxes at z 0 fall inside it and
// the tests are decided by x and y alone.
Box3 box_of(float x1, float y1, float x2, float y2)
{
    return {{x1, y1, -5000.0f}, {x2, y2, 10000.0f}};
}

class WorldLoadTest : public WorldFolderTest
{
protected:
    World world;

    // The world archive with the .wor and an empty mesh, and each sector's
    // archive with its script.
    void write_world(const std::string& name, const std::string& wor_text,
                     const std::vector<std::string>& sectors = {})
    {
        // The world's own archive carries the name twice, as in MAP\TW\TW_TW.res; a sector's
        // archive goes into the same folder under the sector's name.
        write_archive(name, name, {{name + ".WOR", wor_text}, {name + ".PFD", std::string(20, 0)}});
        for (const std::string& s : sectors)
            write_archive(name, s, {{s + ".STG", small_stg()}});
    }
};

// The script counts blocks and the world counts units: 2 blocks x 128 x 32 = 8192 in x, and 3 x
// 128 x 32 = 12288 in y. The z limits are fixed and do not depend on the script.
TEST_F(WorldLoadTest, BoundsComeFromWidthAndDepthInBlocks)
{
    write_world("TW", wor(2, 3, ""));
    world.load(7, "TW", "second");
    EXPECT_EQ(world.loaded, 1);
    EXPECT_EQ(world.number, 7);
    EXPECT_STREQ(world.name, "TW");
    EXPECT_STREQ(world.second_name, "second");
    EXPECT_EQ(world.block_size, 128);
    EXPECT_EQ(world.bounds.min.x, 0.0f);
    EXPECT_EQ(world.bounds.min.y, 0.0f);
    EXPECT_EQ(world.bounds.min.z, -5000.0f);
    EXPECT_EQ(world.bounds.max.x, 8192.0f);
    EXPECT_EQ(world.bounds.max.y, 12288.0f);
    EXPECT_EQ(world.bounds.max.z, 5000.0f);
    // No "CreateNode": no sectors, and queries answer none.
    EXPECT_EQ(world.sector_count(), 0);
    // Starts at 5 so that the 0 below shows the query writes the count even when it returns null.
    int32_t count = 5;
    EXPECT_EQ(world.sectors_at(box_of(0, 0, 100, 100), count), nullptr);
    EXPECT_EQ(count, 0);
    WorldSector* s = nullptr;
    SceneSector* sc = nullptr;
    EXPECT_EQ(world.find_sector_at(s, sc, {10, 10, 0}), 0);
    EXPECT_EQ(s, nullptr);
}

// A node gives a centre, a size and a heading in file units, and the loader scales by 32. Turned
// by 90 degrees, a 20 x 10 rectangle at (100, 100) covers 95..105 by 90..110, which becomes
// 3040..3360 by 2880..3520.
TEST_F(WorldLoadTest, EachNodeGivesASectorWithTheTurnedRectanglesBox)
{
    struct Case
    {
        const char* key;
        float heading;
        float cx, cy, width, depth; // file units
        float x1, y1, x2, y2;       // the expected box
        int32_t ox, oy;
    };
    // In the last row x runs from 0.05 to 0.55 and y from -0.55 to -0.05. Scaled by 32 the minimum
    // is (1.6, -17.6), and truncation gives 1 and -17, where rounding down would give -18.
    const Case cases[] = {
        {"HD", 0, 128, 128, 256, 256, 0, 0, 8192, 8192, 0, 0},
        // A quarter turn swaps width and depth, in degrees or in radians.
        {"HD", 90, 100, 100, 20, 10, 3040, 2880, 3360, 3520, 3040, 2880},
        {"RAD", 1.5707964f, 100, 100, 20, 10, 3040, 2880, 3360, 3520, 3040, 2880},
        // Origins are the box minimum truncated toward zero.
        {"HD", 0, 0.3f, -0.3f, 0.5f, 0.5f, 1.6f, -17.6f, 17.6f, -1.6f, 1, -17},
    };
    std::string records;
    std::vector<std::string> names;
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        names.push_back("S" + std::to_string(i));
        records += node(names.back(), c.cx, c.cy, c.width, c.depth, c.key, c.heading);
    }
    // The water block stands before the nodes to show that it adds no sector and does not stop the
    // nodes after it from being read.
    write_world("TW", wor(2, 2, "CreateWater 1 {\r\n}\r\n" + records), names);
    world.load(0, "TW", nullptr);
    ASSERT_EQ(world.sector_count(), static_cast<int32_t>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(names[i]);
        // Sector numbers start at 1 and follow the order of the records, so record i is sector i +
        // 1.
        const WorldSector* s = world.get_sector(static_cast<int32_t>(i + 1));
        EXPECT_STREQ(s->name, names[i].c_str()) << "the line's last character is dropped";
        EXPECT_EQ(s->world, &world);
        // The corners pass through a rotation and a scale in floats, so they are compared with a
        // tolerance; the z limits are constants and must match exactly.
        EXPECT_NEAR(s->box.min.x, c.x1, 0.01f);
        EXPECT_NEAR(s->box.min.y, c.y1, 0.01f);
        EXPECT_NEAR(s->box.max.x, c.x2, 0.01f);
        EXPECT_NEAR(s->box.max.y, c.y2, 0.01f);
        EXPECT_EQ(s->box.min.z, -5000.0f);
        EXPECT_EQ(s->box.max.z, 10000.0f);
        EXPECT_EQ(s->origin_x, c.ox);
        EXPECT_EQ(s->origin_y, c.oy);
    }
    EXPECT_EQ(world.get_sector(0), nullptr);
    EXPECT_EQ(world.get_sector(world.sector_count() + 1), nullptr);

    // Loading again starts from nothing.
    world.load(0, "TW", nullptr);
    // Appending to the old list would give 8 sectors here instead of 4.
    EXPECT_EQ(world.sector_count(), static_cast<int32_t>(std::size(cases)));
}

// Converting a float outside the int32_t range is undefined in C++, so the origin has to be
// limited first. Sector A's centre scales to 3.2e38, which still fits a float but not an int32_t.
// B's centre scales to 9.6e38 and becomes infinite; infinity minus an infinite half width is not a
// number, and its origin is 0.
TEST_F(WorldLoadTest, OriginsOfFarSectorsStayInRange)
{
    write_world("TW", wor(1, 1, node("A", 1e37f, -1e37f, 2, 2) + node("B", 3e38f, 0, 1e38f, 2)),
                {"A", "B"});
    world.load(0, "TW", nullptr);
    ASSERT_EQ(world.sector_count(), 2);
    EXPECT_EQ(world.get_sector(1)->origin_x, INT32_MAX);
    EXPECT_EQ(world.get_sector(1)->origin_y, INT32_MIN);
    // Far enough to overflow: the box is infinite, the origin is held.
    EXPECT_EQ(world.get_sector(2)->origin_x, 0) << "inf - inf";
    int32_t n = 0;
    // The query makes the tree. Two sectors need 2 x 2 - 1 = 3 nodes, so the build must finish
    // even with a sector whose box has no usable centre.
    world.sectors_at(world.bounds, n);
    EXPECT_EQ(world.sector_tree().size(), 3u);
}

TEST_F(WorldLoadTest, AMissingArchiveOrDescriptionIsReportedAndLeavesTheWorldEmpty)
{
    world.load(0, "NOPE", nullptr);
    EXPECT_EQ(world.loaded, 0);
    EXPECT_TRUE(box_names({"MAP\\NOPE\\NOPE_NOPE.res"})) << ::testing::PrintToString(boxes);

    // Messages pile up over the test, so the list is emptied before each load; otherwise a name
    // from an earlier load could satisfy the check.
    boxes.clear();
    write_archive("TW", "TW", {{"TW.PFD", std::string(20, 0)}});
    world.load(0, "TW", nullptr);
    EXPECT_EQ(world.loaded, 0);
    EXPECT_EQ(world.sector_count(), 0);
    EXPECT_TRUE(box_names({"MAP\\TW\\TW_TW.res", "TW.WOR"})) << ::testing::PrintToString(boxes);

    // A name that would leave the map folder is refused before any file is read.
    boxes.clear();
    world.load(0, "..", nullptr);
    EXPECT_EQ(world.loaded, 0);
    EXPECT_EQ(boxes.size(), 1u);
}

// ---- the sector tree

class WorldTreeTest : public ::testing::Test
{
protected:
    World world;

    // Appends one sector without reading files. add_sectors returns the number of the new sector,
    // which get_sector turns into a pointer. Only the box is set, and that is done before the next
    // query builds the tree.
    WorldSector* add(const Box3& b)
    {
        WorldSector* s = world.get_sector(world.add_sectors(1));
        s->box = b;
        return s;
    }
    // Returns a set so that results compare equal whatever order the tree yields them in. With a
    // count of 0 the range is empty, even when the returned pointer is null.
    std::set<WorldSector*> tree_query(const Box3& b)
    {
        int32_t n = 0;
        WorldSector** found = world.sectors_at(b, n);
        return std::set<WorldSector*>(found, found + n);
    }
    // The reference answer for tree_query: it tests the sectors one by one with boxes_overlap and
    // does not touch the tree.
    std::set<WorldSector*> brute_force(const Box3& b) const
    {
        std::set<WorldSector*> out;
        for (int32_t i = 1; i <= world.sector_count(); i++)
            if (boxes_overlap(b, world.get_sector(i)->box))
                out.insert(world.get_sector(i));
        return out;
    }
    // Every leaf's sector points back at it; every sector is in one leaf.
    void expect_sound_tree()
    {
        // Must stay a reference: the tree_leaf check compares node addresses, which a copy would
        // change. Call this after a query and with at least one sector, since a binary tree with n
        // leaves, where inner nodes have two children, has 2n - 1 nodes. The ASSERT leaves this
        // helper, not the calling test.
        const auto& tree = world.sector_tree();
        ASSERT_EQ(tree.size(), static_cast<size_t>(2 * world.sector_count() - 1));
        std::set<WorldSector*> leaves;
        for (const SectorTreeNode& n : tree) {
            // A node is either a leaf with a sector and no children or an inner node with two
            // children and no sector.
            EXPECT_EQ(n.sector == nullptr, n.left != nullptr);
            EXPECT_EQ(n.left == nullptr, n.right == nullptr);
            if (n.sector) {
                EXPECT_EQ(n.sector->tree_leaf, &n);
                leaves.insert(n.sector);
            }
        }
        // The set holds distinct sectors, so together with the node count this rules out a sector
        // that sits in two leaves or in none.
        EXPECT_EQ(leaves.size(), static_cast<size_t>(world.sector_count()));
    }
};

TEST_F(WorldTreeTest, QueriesEqualABruteForceScanOfSeededSectors)
{
    // The fixed seed makes a failing query come back with the same number on the next run.
    TestRandom random(1234);
    auto at = [&](TestRandom& r) { return r.real(0.0f, 50000.0f); };
    auto size = [&](TestRandom& r) { return r.real(10.0f, 3000.0f); };
    for (int i = 0; i < 1000; i++) {
        if (i % 10 == 9) {
            // Copies of an earlier sector's centre, with another size.
            const Box3 b = world.get_sector(i - 3)->box;
            const float cx = (b.min.x + b.max.x) / 2, cy = (b.min.y + b.max.y) / 2;
            const float h = size(random) / 2;
            add(box_of(cx - h, cy - h, cx + h, cy + h));
            continue;
        }
        const float x = at(random), y = at(random);
        add(box_of(x, y, x + size(random), y + size(random)));
    }
    for (int q = 0; q < 300; q++) {
        const float x = at(random), y = at(random);
        // Every third query is a single point, a box of zero size; the others are up to 6000 units
        // wide.
        Box3 b = q % 3 == 0 ? Box3{{x, y, 0}, {x, y, 0}}
                            : box_of(x, y, x + size(random) * 2, y + size(random) * 2);
        ASSERT_EQ(tree_query(b), brute_force(b)) << "query " << q;
    }
    expect_sound_tree();
}

// Sectors whose centres coincide cannot be told apart by position, so the build has to divide the
// list by count to make progress.
TEST_F(WorldTreeTest, SectorsWithOneCentreSplitAtTheMiddle)
{
    // Identical centres, and centres one float step apart where the centre
    // of their box rounds onto one of them.
    const float big = 16777216.0f;
    const std::vector<std::vector<Box3>> sets = {
        {box_of(0, 0, 10, 10), box_of(-5, -5, 15, 15), box_of(2, 2, 8, 8), box_of(4, 4, 6, 6),
         box_of(0, 0, 10, 10)},
        {Box3{{big, 0, 0}, {big, 0, 0}}, Box3{{big + 2, 0, 0}, {big + 2, 0, 0}},
         Box3{{big + 2, 0, 0}, {big + 2, 0, 0}}},
    };
    for (const auto& boxes : sets) {
        // Drops the sectors of the previous set, so the counts below cover the current set alone.
        world.clear();
        for (const Box3& b : boxes)
            add(b);
        const Box3 everything{{-1e9f, -1e9f, -1e9f}, {1e9f, 1e9f, 1e9f}};
        EXPECT_EQ(tree_query(everything).size(), boxes.size());
        expect_sound_tree();
    }
}

TEST_F(WorldTreeTest, ChangingTheSectorListDropsTheTree)
{
    // The pointers are kept while the list grows and shrinks, so a sector must stay at its address
    // when others are added or removed.
    WorldSector* a = add(box_of(0, 0, 10, 10));
    add(box_of(20, 0, 30, 10));
    EXPECT_EQ(tree_query(box_of(0, 0, 30, 10)).size(), 2u);
    EXPECT_NE(a->tree_leaf, nullptr);
    WorldSector* c = add(box_of(40, 0, 50, 10));
    // Adding a sector must also reset the back pointers, because the nodes they point to are gone
    // with the tree.
    EXPECT_EQ(a->tree_leaf, nullptr);
    EXPECT_TRUE(world.sector_tree().empty());
    EXPECT_EQ(tree_query(box_of(0, 0, 50, 10)).size(), 3u);
    world.remove_sector(2);
    world.remove_sector(0); // out of range: nothing
    world.remove_sector(9);
    EXPECT_EQ(world.sector_count(), 2);
    // Removing sector 2 closes the gap: c moves from number 3 to 2 but remains the same object.
    EXPECT_EQ(world.get_sector(2), c);
    EXPECT_EQ(tree_query(box_of(0, 0, 50, 10)), (std::set<WorldSector*>{a, c}));
}

// ---- point look-up

class FindSectorTest : public WorldTreeTest
{
protected:
    // Entry 3 is given to no sector. The cases pass it as a stale cached scene sector and can see
    // whether it was replaced.
    SceneSector scene[4];
    WorldSector* a = nullptr;
    WorldSector* b = nullptr;

    // Sectors a (0..100) and b (50..150) overlap; a's scene sector covers
    // 0..40, b's 60..150 and a second of b's 100..150 (never reached).
    void SetUp() override
    {
        a = add(box_of(0, 0, 100, 100));
        b = add(box_of(50, 0, 150, 100));
        scene[0].pick_box = box_of(0, 0, 40, 100);
        scene[1].pick_box = box_of(60, 0, 150, 100);
        scene[2].pick_box = box_of(100, 0, 150, 100);
        a->scene_sectors = {&scene[0]};
        b->scene_sectors = {&scene[1], &scene[2]};
    }
    void TearDown() override
    {
        // scene is a member of this class and world one of its base, so scene is destroyed first.
        // Clearing the lists leaves world no pointers into it.
        a->scene_sectors.clear();
        b->scene_sectors.clear();
    }
};

// The result is 1 when the given scene sector still holds the point, 2 when another one was found,
// and 0 when none holds it. On 0 the scene pointer is left as it was, while the sector may still
// change.
TEST_F(FindSectorTest, AnswersZeroOneOrTwo)
{
    struct Case
    {
        const char* what;
        int given_sector; // 0 none, 1 a, 2 b
        int given_scene;  // index into scene, -1 none, 3 a scene of no sector
        float x;
        int32_t result;
        int sector; // after
        int scene_after;
    };
    // At x = 120 both of b's scene sectors hold the point and the first in the list wins. At x =
    // 55 sectors a and b both hold it but no scene sector does, so the given b is kept. At x = 45
    // only a holds it, so a is returned although the result is 0.
    const Case cases[] = {
        {"the cached scene sector holds the point", 1, 0, 20, 1, 1, 0},
        {"a point in a's scene sector from nothing", 0, -1, 20, 2, 1, 0},
        {"the given sector's scene sectors first", 2, 3, 120, 2, 2, 1},
        {"the query finds b for a sector given elsewhere", 1, 0, 120, 2, 2, 1},
        {"no scene sector, given sector holds the point: kept", 2, 3, 55, 0, 2, 3},
        {"no scene sector, given sector elsewhere: first found", 0, 3, 45, 0, 1, 3},
        {"outside every sector: none, scene kept", 1, 3, 500, 0, 0, 3},
    };
    WorldSector* sectors[] = {nullptr, a, b};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldSector* s = sectors[c.given_sector];
        SceneSector* sc = c.given_scene < 0 ? nullptr : &scene[c.given_scene];
        EXPECT_EQ(world.find_sector_at(s, sc, {c.x, 50, 0}), c.result);
        EXPECT_EQ(s, sectors[c.sector]);
        EXPECT_EQ(sc, c.scene_after < 0 ? nullptr : &scene[c.scene_after]);
    }
}

// ---- streaming

class StreamTest : public WorldTreeTest
{
protected:
    // Records the loading screen calls as text in the order they come, such as "percent 40".
    RecordingScreenServices screen;
    std::vector<WorldSector*> row; // ten sectors of 100 along x

    void SetUp() override
    {
        // Sector i runs from i x 100 + 1 to i x 100 + 99. The gaps of 2 units let a box end at 299
        // or start at 301 without touching the neighbour.
        for (int i = 0; i < 10; i++)
            row.push_back(add(box_of(i * 100.0f + 1, 0, i * 100.0f + 99, 100)));
    }
    std::vector<int> states() const
    {
        std::vector<int> out;
        for (const WorldSector* s : row)
            out.push_back(s->load_state);
        return out;
    }
    // The percentage set after each range that closes back to the outer
    // one (a sector's activation may open ranges of its own inside).
    std::vector<int32_t> after_pops() const
    {
        // Depth counts the open ranges. When a pop brings it back to 0 and the next call is a
        // percentage, the number after the 8 characters of "percent " is taken; pops of inner
        // ranges are passed over.
        std::vector<int32_t> out;
        int depth = 0;
        for (size_t i = 0; i < screen.calls.size(); i++) {
            const std::string& c = screen.calls[i];
            if (c.rfind("push ", 0) == 0)
                depth++;
            else if (c == "pop" && --depth == 0 && i + 1 < screen.calls.size() &&
                     screen.calls[i + 1].rfind("percent ", 0) == 0)
                out.push_back(std::stoi(screen.calls[i + 1].substr(8)));
        }
        return out;
    }
};

// The load box decides what is brought in and the keep box only what may stay: sectors 3 and 4
// meet the first keep box but remain unloaded.
TEST_F(StreamTest, LoadsWhatTheLoadBoxMeetsKeepsWhatTheKeepBoxMeetsAndDropsTheRest)
{
    screen.open_range(20, 80);
    const Box3 load = box_of(0, 0, 299, 100); // sectors 0..2
    const Box3 keep = box_of(0, 0, 499, 100); // 0..4
    world.stream_sectors(&load, &keep, 1);
    EXPECT_EQ(states(), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    // Three sectors: 20 + 60 x k / 3 after each.
    EXPECT_EQ(after_pops(), (std::vector<int32_t>{40, 60, 80}));
    EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), "push 40"), 1);

    // The view moves on: 3 and 4 load, 0..2 stay inside the keep box, the
    // rest outside it go.
    screen.calls.clear();
    const Box3 load2 = box_of(301, 0, 499, 100); // 3, 4
    // Sector 0 ends at 99, before this box starts at 150, so it is dropped. Sectors 5 and 6 lie
    // inside but were not loaded before, and stay that way.
    const Box3 keep2 = box_of(150, 0, 699, 100); // 1..6
    world.stream_sectors(&load2, &keep2, 1);
    EXPECT_EQ(states(), (std::vector<int>{0, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
    // The share is counted over the sectors newly loaded, here two: 20 + 60 x 1 / 2 = 50, then 80.
    EXPECT_EQ(after_pops(), (std::vector<int32_t>{50, 80}));

    // Nothing new to load: no range is pushed.
    screen.calls.clear();
    world.stream_sectors(&load2, &keep2, 1);
    EXPECT_EQ(states(), (std::vector<int>{0, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), "pop"), 0);
}

// No range is opened on the screen here, so the ten sectors must load without a single call to it.
TEST_F(StreamTest, WithoutALoadingScreenNothingIsShown)
{
    const Box3 load = box_of(0, 0, 999, 100);
    world.stream_sectors(&load, &load, 1);
    EXPECT_EQ(states(), std::vector<int>(10, 1));
    EXPECT_TRUE(screen.calls.empty());
}

// ---- scene, light sets and sky

class WorldSceneTest : public WorldLoadTest
{
protected:
    void SetUp() override
    {
        // The base must come first, as it prepares the folder that the files below are written to;
        // TearDown goes the other way round.
        WorldLoadTest::SetUp();
        // world_array is global, so state from an earlier test would otherwise reach this one.
        world_array.init_state();
        // Light sets of one light, read by the light system.
        const std::string lgt = crlf({"lights 1", "sets 1", "present 1", "name DAY", "kind 0",
                                      "r 200 g 200 b 200 a 255", "angle1 0", "angle2 0"});
        std::string sca = crlf({"name DAY"});
        for (int i = 0; i < 11; ++i)
            sca += "v 1\r\n";
        sca += "angle 90\r\n";
        dir.write("MAP/common.lgt", lgt);
        dir.write("MAP/common.sca", sca);
        dir.write("MAP/special.lgt", lgt);
        dir.write("MAP/special.sca", sca);
    }
    void TearDown() override
    {
        world_array.free_all();
        WorldLoadTest::TearDown();
    }
    void write_scene_world(const std::string& name, const std::string& sky)
    {
        const std::string day = crlf({"periods 1", "v1 5", "v2 50", "v3 7", "v4 250", "sky " + sky,
                                      "name2 a", "name3 b", "set DAY", "start 0", "length 1440"});
        write_archive(name, name,
                      {{name + ".WOR", wor(2, 2, "")},
                       {name + ".PFD", std::string(20, 0)},
                       {name + ".day", day}});
    }
};

// At most one world in the array holds a scene: making j current releases the scene and mesh of i,
// though i itself stays loaded in its slot.
TEST_F(WorldSceneTest, MakingAWorldCurrentBuildsItsSceneAndTakesThePreviousOnes)
{
    write_scene_world("TW", "none");
    write_scene_world("TV", "NONE");
    const int32_t i = world_array.add_new();
    const int32_t j = world_array.add_new();
    EXPECT_EQ(world_array.get(i)->array_index, i);
    world_array.get(i)->load(0, "TW", nullptr);
    world_array.get(j)->load(0, "TV", nullptr);

    world_array.set_current(i);
    World* w = world_array.get(i);
    EXPECT_EQ(world_array.current, w);
    EXPECT_EQ(w->has_scene, 1);
    ASSERT_NE(w->scene, nullptr);
    EXPECT_TRUE(w->scene->is_multipass());
    ASSERT_NE(w->nav_mesh, nullptr);
    EXPECT_EQ(w->scene->sky_plane, nullptr) << "sky \"none\" has no planes";
    EXPECT_EQ(w->scene->sky_plane_2, nullptr);
    EXPECT_EQ(light_sys.sets.size(), 1u);
    EXPECT_EQ(w->water_scanned, 1);

    Scene* first = w->scene;
    world_array.set_current(i); // the current one again: nothing
    EXPECT_EQ(w->scene, first);

    world_array.set_current(j);
    EXPECT_EQ(w->has_scene, 0);
    EXPECT_EQ(w->scene, nullptr);
    EXPECT_EQ(w->nav_mesh, nullptr);
    EXPECT_EQ(world_array.get(j)->has_scene, 1);

    // Removing the current world clears the current one first.
    world_array.remove(j);
    // Index 0 means that no world is current. Slot 0 and slots past the end, such as 99, are also
    // reported as empty, so is_empty_slot can be asked about them.
    EXPECT_EQ(world_array.current_index, 0);
    EXPECT_EQ(world_array.current, nullptr);
    EXPECT_TRUE(world_array.is_empty_slot(j));
    EXPECT_FALSE(world_array.is_empty_slot(i));
    EXPECT_TRUE(world_array.is_empty_slot(0));
    EXPECT_TRUE(world_array.is_empty_slot(99));
}

// The archive holds no model under the sky's name, so the sky is built from quads: six materials,
// or one when single_sky_flag is set.
TEST_F(WorldSceneTest, ANamedSkyWithoutModelsIsSixQuadsOrOne)
{
    write_scene_world("TW", "skydome.smo");
    for (uint8_t single : {0, 1}) {
        SCOPED_TRACE(single);
        World::single_sky_flag = single;
        World w;
        w.load(0, "TW", nullptr);
        w.create_scene();
        ASSERT_NE(w.scene->sky_plane, nullptr);
        EXPECT_EQ(w.scene->sky_plane->material_count, single ? 1 : 6);
        EXPECT_EQ(w.scene->sky_plane_2, nullptr) << "a second layer only from model files";
        w.release_scene();
    }
    // The flag is static and shared by all worlds, so it is put back for the tests that follow.
    World::single_sky_flag = 0;
}

// The archive is there but has no .PFD. The scene is still built, and nav_mesh must not be null,
// so callers can use it after the message.
TEST_F(WorldSceneTest, AMissingMeshIsReportedAndTheMeshStaysEmpty)
{
    write_archive("TW", "TW", {{"TW.WOR", wor(1, 1, "")}});
    World w;
    w.load(0, "TW", nullptr);
    w.create_scene();
    EXPECT_TRUE(box_names({"MAP\\TW\\TW_TW.res", "TW.PFD"})) << ::testing::PrintToString(boxes);
    ASSERT_NE(w.nav_mesh, nullptr);
    w.release_scene();
}

// GoogleTest runs suites named *DeathTest before the others. The statement runs in a child
// process, so the exit does not end the test program.
TEST(WorldArrayDeathTest, RemovingAnEmptySlotIsFatal)
{
    WorldArray a;
    a.init_state();
    EXPECT_EXIT(a.remove(3), ::testing::ExitedWithCode(254), "");
}

// ---- save game

class WorldSaveTest : public WorldLoadTest
{
protected:
    void SetUp() override
    {
        WorldLoadTest::SetUp();
        write_world("TW", wor(1, 1, node("A", 10, 10, 4, 4) + node("B", 30, 10, 4, 4)), {"A", "B"});
        write_world("TV", wor(1, 1, ""));
    }
    void TearDown() override
    {
        world_array.free_all();
        WorldLoadTest::TearDown();
    }
    // The file is closed before it is read back, so that buffered bytes are on disk. Binary mode
    // keeps line end bytes from being changed on Windows.
    std::string saved(const WorldArray& a)
    {
        File f;
        f.create("save.bin", 1, 0);
        EXPECT_EQ(a.save(f), 1);
        f.close();
        std::ifstream in("save.bin", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(WorldSaveTest, TheArrayAndItsWorldsComeBackFromTheirBytes)
{
    world_array.init_state();
    const int32_t i = world_array.add_new();
    const int32_t j = world_array.add_new();
    const int32_t k = world_array.add_new();
    world_array.get(i)->load(3, "TW", "north");
    world_array.get(k)->load(4, "TV", nullptr);
    // Leaves a hole in the middle: slots 1 and 3 are in use, slot 2 is empty, and the count stays
    // 3.
    world_array.remove(j);
    const std::string bytes = saved(world_array);

    // Flag, current index, slot count, then slot 1: present, number, names.
    ASSERT_GE(bytes.size(), 12u + 2 + 2 + 33 + 33);
    // Three 4-byte values fill bytes 0 to 11. The slot's two 2-byte values sit at 12 and 14, the
    // name at 16, and the second name one 33-byte field later, at 49.
    int32_t head[3];
    std::memcpy(head, bytes.data(), 12);
    EXPECT_EQ(head[0], 1);
    EXPECT_EQ(head[1], 0);
    EXPECT_EQ(head[2], 3);
    int16_t present = 0, number = 0;
    std::memcpy(&present, bytes.data() + 12, 2);
    std::memcpy(&number, bytes.data() + 14, 2);
    EXPECT_EQ(present, 1);
    EXPECT_EQ(number, 3);
    EXPECT_STREQ(bytes.data() + 16, "TW");
    EXPECT_STREQ(bytes.data() + 49, "north");

    File f;
    f.open("save.bin", 1, 0);
    WorldArray loaded;
    ASSERT_EQ(loaded.load_saved(f), 1);
    f.close();
    EXPECT_EQ(loaded.slot_count(), 3);
    ASSERT_FALSE(loaded.is_empty_slot(1));
    EXPECT_TRUE(loaded.is_empty_slot(2));
    ASSERT_FALSE(loaded.is_empty_slot(3));
    // A loaded world is numbered by its slot, whatever number the file held.
    EXPECT_EQ(loaded.get(1)->number, 1);
    EXPECT_STREQ(loaded.get(1)->second_name, "north");
    EXPECT_EQ(loaded.get(1)->sector_count(), 2) << "the map is read again";
    EXPECT_EQ(loaded.get(1)->array_index, 1);
    // This world was saved with number 4, as it was loaded with 4 into slot 3.
    EXPECT_EQ(loaded.get(3)->number, 3);
    EXPECT_EQ(loaded.get(3)->array_index, 3);
    // The free slot is taken again first.
    EXPECT_EQ(loaded.add_new(), 2);
    // TearDown frees the global array only, so a local one has to be freed here.
    loaded.free_all();
}

// Each proper prefix of a valid save must be refused with 0, from the empty file up to one byte
// short, wherever in a header, flag or name the cut falls.
TEST_F(WorldSaveTest, ACutSaveIsRefusedAtEveryLength)
{
    world_array.init_state();
    world_array.get(world_array.add_new())->load(3, "TW", "north");
    world_array.add_new();
    // The second add_new took slot 2, so the save covers a slot in use and one that was given up.
    world_array.remove(2);
    const std::string bytes = saved(world_array);
    for (size_t n = 0; n < bytes.size(); n++) {
        SCOPED_TRACE(n);
        {
            // The temporary stream is destroyed at the end of the statement, which flushes and
            // closes the file before it is opened below.
            std::ofstream("cut.bin", std::ios::binary) << bytes.substr(0, n);
        }
        File f;
        f.open("cut.bin", 0, 0);
        WorldArray a;
        EXPECT_EQ(a.load_saved(f), 0);
        f.close();
        // Releases whatever the refused load had already put into the array.
        a.free_all();
    }
}

} // namespace
