// The town walker on a small road graph: its choice of the next link (a
// link of kind 0 one time in three beside one of kind 1), never back but at
// a dead end, the use counts of the links it walks, the wait before a link
// of kind 0 that does not continue its group, its lateral offset, the
// spawn test among walkers' actors, and its block in a saved game.
#include "UnitFixture.h"

#include "ilib/File.h"
#include "support/TempDir.h"
#include "units/UnitClass24.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include "en3d/Actor.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "enpath/PathNodesp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

class WalkerTest : public unit_test::UnitTest
{
protected:
    World world;
    WorldSector* sector = nullptr;
    int32_t walker_row = 0;

    void SetUp() override
    {
        UnitTest::SetUp();
        sector = world.get_sector(world.add_sectors(1));
        sector->roads = std::make_unique<PathNodesp>();
        sector->roads->construct();
        sector->roads->init_lists();
        UnitRow& r = add_test_unit_row("WALKER_M", 24);
        r.unit_class = 3;
        walker_row = r.head.number;
    }
    void TearDown() override
    {
        // Units leave their sector while they still exist, then are freed, and the world goes
        // after them because the walkers point to it.
        for (int32_t n = unit_array.count(); n >= 1; --n)
            if (Unit* u = unit_array.get(n))
                WorldSector::remove_unit(u);
        unit_array.free_all();
        world.clear();
        UnitTest::TearDown();
    }
    PathNodesp& roads() { return *sector->roads; }
    int32_t node(float x, float y)
    {
        const int32_t n = roads().add_node();
        PathNode* p = roads().get_node(n);
        p->position = {x, y, 0.0f};
        p->radius = 20.0f;
        return n;
    }
    // A link from a to b of the kind, group and extra value.
    PathLink& link(int32_t a, int32_t b, int8_t kind = 1, int32_t group = 0, uint8_t extra = 0)
    {
        // Links run one way, from a to b; a way back is a second link. Tests keep the returned
        // references while they add more links, so a link must not move in memory.
        PathLink* l = roads().get_link(roads().add_link(roads().get_node(a), roads().get_node(b)));
        l->lane_class = kind;
        l->intersection_number = group;
        l->extra_param = extra;
        return *l;
    }
    // Puts a new walker on node at, with its world, sector and node set in turn. With at = 0 it
    // has no node and stands at the origin.
    UnitClass24& walker(int32_t at)
    {
        auto* w = dynamic_cast<UnitClass24*>(&add_test_unit(walker_row));
        EXPECT_NE(w, nullptr);
        w->world = &world;
        sector->add_unit(w);
        w->set_part(1, at);
        const PathNode* p = roads().get_node(at);
        w->position = p ? p->position : D3DVECTOR{};
        return *w;
    }
    // The walker at the point it walks to, and one step.
    static int arrive(UnitClass24& w)
    {
        // Standing exactly on link_point() makes the next step treat the link as walked.
        w.position = w.link_point();
        return w.walk_step();
    }
};

TEST_F(WalkerTest, BesideAKindOneLinkAKindZeroLinkIsTakenOneTimeInThree)
{
    const int32_t p = node(0, 0), c = node(100, 0), a = node(200, 0), b = node(100, 100);
    link(p, c);
    link(c, p); // back: never taken
    link(c, a, 1);
    link(c, b, 0);
    UnitClass24& w = walker(c);
    int kind0 = 0;
    for (int i = 0; i < 3000; ++i) {
        // Puts the walker back to having come from p to c with nothing chosen. Clearing link_uses
        // makes it forget the use counted for the last choice.
        w.block.previous_node = p;
        w.block.current_node = c;
        w.block.next_node = 0;
        w.block.link_uses = 0;
        ASSERT_EQ(w.walk_step(), 1);
        ASSERT_TRUE(w.block.next_node == a || w.block.next_node == b) << w.block.next_node;
        kind0 += w.block.next_node == b ? 1 : 0;
    }
    // A third of 3000 is 1000, with a standard deviation of about 26, so bounds 100 away are
    // nearly four deviations off and chance alone seldom breaks them.
    EXPECT_GT(kind0, 900);
    EXPECT_LT(kind0, 1100);
}

TEST_F(WalkerTest, NeverBackButAtADeadEndItStays)
{
    const int32_t p = node(0, 0), c = node(100, 0), d = node(200, 0);
    link(p, c);
    link(c, p);
    UnitClass24& w = walker(c);
    w.block.previous_node = p;
    // The result 1 does not mean that a link was chosen: next_node shows that.
    EXPECT_EQ(w.walk_step(), 1);
    EXPECT_EQ(w.block.next_node, 0) << "only the way back: it stays";
    link(c, d, -1);
    EXPECT_EQ(w.walk_step(), 1);
    EXPECT_EQ(w.block.next_node, d) << "a link of kind -1 when there is no other";
    // No graph, no node: nothing.
    UnitClass24& lost = walker(0);
    EXPECT_EQ(lost.walk_step(), 0);
    lost.world = nullptr;
    lost.set_part(1, c);
    EXPECT_EQ(lost.walk_step(), 0);
}

TEST_F(WalkerTest, AKindOneLinkCountsTheWalkerWhileItWalksIt)
{
    const int32_t c = node(100, 0), d = node(300, 0), e = node(500, 0);
    PathLink& cd = link(c, d);
    PathLink& de = link(d, e);
    UnitClass24& w = walker(c);
    EXPECT_EQ(w.walk_step(), 1);
    EXPECT_EQ(w.block.next_node, d);
    EXPECT_EQ(w.block.link, cd.number);
    // The + promotes the count to int, so a failure prints a number even if the type is a
    // character.
    EXPECT_EQ(+cd.use_count, 1);
    EXPECT_EQ(w.block.link_uses, 1);
    EXPECT_EQ(w.walk_step(), 0) << "on its way";
    EXPECT_EQ(+cd.use_count, 1) << "counted once";
    // Arrived: the link is released and the next one taken in the same step.
    EXPECT_EQ(arrive(w), 1);
    EXPECT_EQ(+cd.use_count, 0);
    EXPECT_EQ(w.block.previous_node, c);
    EXPECT_EQ(w.block.current_node, d);
    EXPECT_EQ(w.block.next_node, e);
    EXPECT_EQ(+de.use_count, 1);
    EXPECT_EQ(w.block.link_uses, 1);
    // Taken off the road: the use it holds goes back.
    w.restart_route();
    EXPECT_EQ(+de.use_count, 0);
    EXPECT_EQ(w.block.link_uses, 0);
    w.clear_route();
    EXPECT_EQ(w.block.current_node, 0);
    EXPECT_EQ(w.block.link, 0);
}

TEST_F(WalkerTest, AKindZeroLinkIsEnteredOnlyFromALinkOfItsGroupAndExtraValue)
{
    const struct
    {
        int32_t group;
        uint8_t extra;
        bool enters;
    } cases[] = {{5, 'c', true}, {6, 'c', false}, {5, 'x', false}};
    for (const auto& k : cases) {
        // Tells the cases apart in a failure: 5 and 'c' give 5099, 6 and 'c' 6099, 5 and 'x' 5120.
        SCOPED_TRACE(k.group * 1000 + k.extra);
        // New nodes in each round, so links of an earlier case offer no other way.
        const int32_t p = node(0, 0), c = node(100, 0), d = node(200, 0);
        link(p, c, 1, 5, 'c');
        PathLink& cd = link(c, d, 0, k.group, k.extra);
        UnitClass24& w = walker(c);
        // Tells the walker that it came by the link from p to c, whose group and extra value are
        // then compared with those of cd.
        w.block.previous_node = p;
        EXPECT_EQ(w.walk_step(), 1);
        EXPECT_EQ(w.block.next_node, d);
        EXPECT_EQ(+cd.use_count, 0) << "taken at the next step";
        // One step would do for an entry; three also show that the use is counted once and that a
        // refused walker keeps waiting.
        for (int i = 0; i < 3; ++i)
            w.walk_step();
        EXPECT_EQ(+cd.use_count, k.enters ? 1 : 0);
        EXPECT_EQ(w.block.link_uses, k.enters ? 1 : 0);
        // The order matters: the use goes back while the walker still knows its link, it leaves
        // the sector while it exists, and the list frees it last.
        w.restart_route();
        WorldSector::remove_unit(&w);
        unit_array.remove_unit(w.unit_number);
    }
    // Without a previous node it waits too.
    const int32_t c = node(100, 0), d = node(200, 0);
    PathLink& cd = link(c, d, 0);
    UnitClass24& w = walker(c);
    w.walk_step();
    w.walk_step();
    EXPECT_EQ(+cd.use_count, 0);
}

TEST_F(WalkerTest, TheLateralOffsetMovesThePointAcrossTheLinksWidth)
{
    const int32_t c = node(100, 0), d = node(300, 0);
    const PathLink& l = link(c, d);
    UnitClass24& w = walker(c);
    EXPECT_GE(w.block.lateral_offset, -100);
    EXPECT_LE(w.block.lateral_offset, 100);
    const struct
    {
        // Percent of the width, with the sign choosing the side. The link is 20 wide from its
        // centre, so 100 puts the point 20 off in y and -50 puts it 10 off the other way.
        int32_t offset;
        float y;
    } cases[] = {{100, l.side.y * l.width}, {0, 0.0f}, {-50, -0.5f * l.side.y * l.width}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.offset);
        w.block.lateral_offset = k.offset;
        w.block.next_node = d;
        w.block.link = l.number;
        const D3DVECTOR p = w.link_point();
        EXPECT_FLOAT_EQ(p.x, 300.0f + k.offset * l.side.x * l.width / 100.0f);
        EXPECT_FLOAT_EQ(p.y, k.y);
    }
    EXPECT_FLOAT_EQ(std::fabs(l.side.y * l.width), 20.0f) << "the full width from the centre";
}

TEST_F(WalkerTest, ASpawnIsRefusedWithinTheRadiiOfAWalkerButNotOfAGuest)
{
    Scene scene;
    scene.reset();
    SceneSector* s = scene.new_sector();
    s->set_box(Box3{{-1000, -1000, -100}, {1000, 1000, 100}});
    scene.build_sector_tree();
    UnitClass24& first = walker(0);
    first.position = {0, 0, 0};
    Unit& guest = add_test_unit_of_class(1);
    guest.position = {300, 0, 0};
    // Declared after scene, so they are destroyed before it; that is why they are taken out of the
    // sector at the end.
    Actor a, g;
    for (Actor* x : {&a, &g}) {
        x->multi_part = 1;
        x->radius = 20.0f;
        s->add_actor(x);
    }
    a.owner = &first;
    g.owner = &guest;
    // Same kind for both owners, so the kind cannot be what makes one refused and the other free.
    first.kind = guest.kind = GameObject::kind_unit;
    UnitClass24& second = walker(0);
    // No actor of its own: a half size of 32; 20 + 32 = 52 from the first.
    const struct
    {
        float x;
        bool free;
    } cases[] = {{0, false}, {51, false}, {52, false}, {53, true}, {300, true}, {-40, false}};
    // A distance of exactly 52 is refused and 53 is free; -40 shows that the side does not matter,
    // and 300 lies right on the guest.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.x);
        EXPECT_EQ(second.spawn_spot_free(k.x, 0, 0, &scene), k.free);
    }
    EXPECT_FALSE(second.spawn_spot_free(53, 0, 0, nullptr)) << "no scene of its own";
    s->remove_actor(&a);
    s->remove_actor(&g);
}

TEST_F(WalkerTest, ItsBlockComesBackAsStoredAndItsUseIsClaimedAgain)
{
    const int32_t c = node(100, 0), d = node(300, 0);
    PathLink& cd = link(c, d);
    UnitClass24& w = walker(c);
    w.walk_step();
    w.block.out_of_view_since = 1234.0f;
    TempDir dir;
    const std::string path = dir / "walker.sav";
    {
        File f;
        f.create(path.c_str(), 0, 1);
        ASSERT_EQ(w.save(f), 1);
    }
    // Starts without a node, so the route checked after the load must come from the file.
    UnitClass24& back = walker(0);
    const int32_t own = back.unit_number;
    {
        File f;
        f.open(path.c_str(), 0, 1);
        ASSERT_EQ(back.load(f), 1);
    }
    back.unit_number = own; // the list's number, not the saved one
    EXPECT_EQ(back.block.current_node, c);
    EXPECT_EQ(back.block.next_node, d);
    EXPECT_EQ(back.block.link, cd.number);
    EXPECT_EQ(back.block.lateral_offset, w.block.lateral_offset);
    EXPECT_FLOAT_EQ(back.block.out_of_view_since, 1234.0f);
    // The block claims a use that the link does not count yet; reclaim_pending marks that gap
    // until the next walk_step.
    EXPECT_EQ(back.block.link_uses, 1);
    EXPECT_EQ(back.block.reclaim_pending, 1);
    {
        // Saved again before its next step, its block is the one it was
        // loaded from: the pending claim is not written.
        const std::string again = dir / "again.sav";
        File f;
        f.create(again.c_str(), 0, 1);
        ASSERT_EQ(back.save(f), 1);
        f.close();
        // The block is the last thing a walker writes, so the final sizeof bytes of the two files
        // are compared.
        const auto tail = [](const std::string& p) {
            std::ifstream in(p, std::ios::binary);
            std::vector<char> b{std::istreambuf_iterator<char>(in), {}};
            return std::vector<char>(b.end() - long(sizeof(UnitClass24Block)), b.end());
        };
        EXPECT_EQ(tail(again), tail(path));
        EXPECT_EQ(back.block.reclaim_pending, 1);
    }
    back.world = &world;
    sector->add_unit(&back);
    // Only w is counted so far; being in the sector does not claim the use.
    EXPECT_EQ(+cd.use_count, 1);
    back.walk_step();
    EXPECT_EQ(back.block.reclaim_pending, 0);
    EXPECT_EQ(+cd.use_count, 2) << "the loaded walker counts itself again";
    back.restart_route();
    w.restart_route();
    EXPECT_EQ(+cd.use_count, 0);
}

} // namespace
