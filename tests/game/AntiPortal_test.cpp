// Anti-portals: the portal member's records, their corners in perimeter
// order, the scene's occluder copies, and the segment test.
#include "world/AntiPortal.h"

#include "WorldSectorFixture.h"

#include "en3d/Scene.h"
#include "world/WorldSector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace world_sector_test;

namespace {

// One record: the keyword and the skipped token, four corner lines, six
// more lines.
std::string portal(const std::string& keyword, const std::string (&corners)[4])
{
    return lines({keyword + " 7", corners[0], corners[1], corners[2], corners[3], "1", "2", "3",
                  "4", "5", "6"});
}

// EXPECT_FLOAT_EQ allows a difference of 4 ULPs. Each axis has its own check, so a failure names
// the coordinate that is off.
void expect_point(const D3DVECTOR& p, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(p.x, x);
    EXPECT_FLOAT_EQ(p.y, y);
    EXPECT_FLOAT_EQ(p.z, z);
}

// The origin (1000, 2000) keeps file and world coordinates apart: a corner written as (10, 0, 5)
// has to come out as (1010, 2000, 5). The origin has no z part.
class AntiPortalReadTest : public SectorFixture
{
protected:
    WorldSector* sector = nullptr;
    void SetUp() override
    {
        SectorFixture::SetUp();
        sector = world.get_sector(world.add_sectors(1));
        sector->origin_x = 1000;
        sector->origin_y = 2000;
    }
};

TEST_F(AntiPortalReadTest, LinesOneTwoThreeFourAreCornersZeroOneThreeTwoWithTheOrigin)
{
    // Without a scene world.scene stays null, as in the cut-file test below, and no occluder could
    // be counted.
    give_scene();
    const std::string corners[4] = {"((0, 0, 5),", "(10, 0, 5),", "(0, 0, 15),", "(10, 0, 15)),"};
    // The keyword stands in the text three times but makes two records: the first line is passed
    // over as a header, and letter case does not matter in the others.
    Text t("Anti-Portal in the first line is no record\r\n" + portal("anti-PORTAL", corners) +
           lines({"between records tokens are ignored"}) + portal("Anti-Portal", corners));
    // The result is 1 although two records were read, so it is a status and not a count.
    EXPECT_EQ(sector->read_portals(t.text), 1);
    ASSERT_EQ(sector->anti_portal_count(), 2);
    const AntiPortal& a = *sector->anti_portal(0);
    expect_point(a.corners[0], 1000, 2000, 5);
    expect_point(a.corners[1], 1010, 2000, 5);
    // Corner 2 comes from the fourth line, (10, 0, 15), and corner 3 from the third.
    expect_point(a.corners[2], 1010, 2000, 15);
    expect_point(a.corners[3], 1000, 2000, 15);
    EXPECT_EQ(a.enabled, 1);
    // Edge k runs from corner k to the next and wraps at the end: edge 3 goes from corner 3 at z
    // 15 to corner 0 at z 5, hence -10.
    expect_point(a.edges[0], 10, 0, 0);
    expect_point(a.edges[3], 0, 0, -10);
    // The plane through corners 0, 1, 2 is y = 2000.
    EXPECT_FLOAT_EQ(std::fabs(a.plane[1]), 1.0f);
    // Dividing by the normal's y cancels its sign, so the test leaves open which side the plane
    // faces.
    EXPECT_FLOAT_EQ(a.plane[3] / a.plane[1], -2000.0f);

    // The scene's occluders: the same corners, the sector and kind 1.
    ASSERT_EQ(world.scene->item_count(), 2);
    // Both records were given the same corners, so the comparison holds for either portal.
    const SceneOccluder& o = *world.scene->get_item_record(1);
    for (int k = 0; k < 4; ++k) {
        expect_point(o.corners[k], a.corners[k].x, a.corners[k].y, a.corners[k].z);
    }
    EXPECT_EQ(occluder_owner(o), sector);
    EXPECT_EQ(o.world_words_2[0], WorldSector::occluder_kind);
}

TEST_F(AntiPortalReadTest, TheLocalReaderMakesNoOccluderAndABadLineLeavesZeros)
{
    give_scene();
    const std::string corners[4] = {"((1, 2, 3),", "not a corner", "(7, 8, 9),", "(4, 5, 6)),"};
    Text t(portal("Anti-Portal", corners));
    // The local reader starts behind the keyword, so that token is taken here first.
    t.text.token(1);
    EXPECT_EQ(sector->read_anti_portal_local(t.text), 1);
    EXPECT_EQ(world.scene->item_count(), 0);
    ASSERT_EQ(sector->anti_portal_count(), 1);
    // The unreadable line counts as (0, 0, 0) and still gets the origin added.
    expect_point(sector->anti_portal(0)->corners[1], 1000, 2000, 0);
    expect_point(sector->anti_portal(0)->corners[2], 1004, 2005, 6);
    EXPECT_EQ(sector->anti_portal(1), nullptr);
    EXPECT_EQ(sector->anti_portal(-1), nullptr);
}

TEST_F(AntiPortalReadTest, ACutFileEndsTheRecordQuietly)
{
    // The text ends after one corner, yet the record is kept and the reader reports 1. It also has
    // to manage with no scene at hand.
    Text t("header\r\nAnti-Portal 1\r\n((1, 2, 3),\r\n");
    EXPECT_EQ(sector->read_portals(t.text), 1);
    EXPECT_EQ(sector->anti_portal_count(), 1);
    EXPECT_EQ(world.scene, nullptr);
}

// ---- the segment test

// A 10 x 10 wall in the plane y = 0, x and z from 0 to 10.
AntiPortal wall()
{
    // finish() comes after the last corner is set, and again whenever corners are moved later.
    AntiPortal a;
    a.set_corner(0, {0, 0, 0});
    a.set_corner(1, {10, 0, 0});
    a.set_corner(2, {10, 0, 10});
    a.set_corner(3, {0, 0, 10});
    a.finish();
    a.enable();
    return a;
}

TEST(AntiPortalSegmentTest, BlocksOnlyWhereTheSegmentCrossesInsideBetweenItsEnds)
{
    struct Case
    {
        const char* what;
        D3DVECTOR start, end;
        bool blocked;
    };
    // The ends of the segment are exclusive and the border of the quad is inclusive. "Stops short"
    // would reach the plane at t = 5 / 4, beyond its end.
    const Case cases[] = {
        {"through the middle", {5, -5, 5}, {5, 5, 5}, true},
        {"the other way", {5, 5, 5}, {5, -5, 5}, true},
        {"ends on the plane (t = 1)", {5, -5, 5}, {5, 0, 5}, false},
        {"starts on the plane (t = 0)", {5, 0, 5}, {5, 5, 5}, false},
        {"stops short", {5, -5, 5}, {5, -1, 5}, false},
        {"beside the quad", {15, -5, 5}, {15, 5, 5}, false},
        {"above the quad", {5, -5, 11}, {5, 5, 11}, false},
        {"on an edge", {10, -5, 5}, {10, 5, 5}, true},
        {"through a corner", {0, -5, 0}, {0, 5, 0}, true},
        {"parallel", {0, -1, 5}, {10, -1, 5}, false},
        {"in the plane", {-5, 0, 5}, {15, 0, 5}, false},
    };
    const AntiPortal a = wall();
    for (const Case& c : cases) {
        EXPECT_EQ(a.blocks_segment(c.start, c.end), c.blocked) << c.what;
    }
    AntiPortal off = a;
    off.enabled = 0;
    EXPECT_FALSE(off.blocks_segment({5, -5, 5}, {5, 5, 5}));
}

TEST(AntiPortalSegmentTest, FourLinesInPerimeterOrderMakeACrossedQuad)
{
    // Lines around the quad in order: 0,0 / 10,0 / 10,10 / 0,10 become
    // corners 0, 1, 3, 2, so the perimeter crosses itself and part of the
    // square no longer counts as inside.
    AntiPortal a;
    a.set_corner(0, {0, 0, 0});
    a.set_corner(1, {10, 0, 0});
    a.set_corner(3, {10, 0, 10});
    a.set_corner(2, {0, 0, 10});
    a.finish();
    a.enable();
    // In x and z the perimeter is a bow tie crossing at (5, 5). The point (5, 2) lies in its lower
    // lobe and (2, 5) between the lobes, and neither counts as inside.
    EXPECT_FALSE(a.blocks_segment({5, -5, 2}, {5, 5, 2}));
    EXPECT_FALSE(a.blocks_segment({2, -5, 5}, {2, 5, 5}));
}

TEST_F(SectorFixture, ASectorTriesItsAntiPortalsWithTheStartRaised)
{
    WorldSector& s = *world.get_sector(world.add_sectors(1));
    EXPECT_FALSE(s.segment_blocked({5, -5, 5}, {5, 5, 5}, 0)) << "no anti-portals";
    AntiPortal far = wall();
    for (D3DVECTOR& c : far.corners) {
        c.x += 100.0f;
    }
    // The corners were moved by 100 in x after wall() had finished them.
    far.finish();
    s.anti_portals = {wall(), far};
    EXPECT_TRUE(s.segment_blocked({5, -5, 5}, {5, 5, 5}, 0));
    // The first wall does not stop this segment, so the search has to go on to the second.
    EXPECT_TRUE(s.segment_blocked({105, -5, 5}, {105, 5, 5}, 0));
    // From z 0 to -10 the segment passes below the wall; with the start
    // raised by 20 it meets it at z 5.
    EXPECT_FALSE(s.segment_blocked({5, -5, 0}, {5, 5, -10}, 0));
    // The crossing is halfway, at (20 - 10) / 2 = 5. Raising both ends would put it at 15, above
    // the wall.
    EXPECT_TRUE(s.segment_blocked({5, -5, 0}, {5, 5, -10}, 20));
}

} // namespace
