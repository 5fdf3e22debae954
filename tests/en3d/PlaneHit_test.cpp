// The plane hit test: segments against small planes (sides, edges, the
// nearest of several hits, the formats it skips), placed, shared and
// hardware-skinned planes; the geometry version and the answers kept of it.
#include "en3d/Plane.h"

#include "PlaneTestPlanes.h"
#include "en3d/Math3D.h"
#include "en3d/PlaneHitMemo.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace plane_test;

namespace {

using PlaneHitTest = PlaneTest;

void set_position(Plane& p, int i, float x, float y, float z)
{
    const D3DVECTOR v{x, y, z};
    std::memcpy(vertex_at(p, i), &v, sizeof v);
}

// The square (0, 0)..(2, 2) at height z as triangles 1 (below the diagonal
// y = x) and 2, both facing up (+z).
std::unique_ptr<Plane> square(int format = 1, float z = 0.0f)
{
    auto p = std::make_unique<Plane>(static_cast<int8_t>(format), 0);
    p->init(4, 2, 1, 1);
    set_position(*p, 0, 0, 0, z);
    set_position(*p, 1, 2, 0, z);
    set_position(*p, 2, 2, 2, z);
    set_position(*p, 3, 0, 2, z);
    p->set_triangle(0, 0, 0, 1, 2);
    p->set_triangle(1, 0, 0, 2, 3);
    return p;
}

struct Shot
{
    const char* what;
    D3DVECTOR start, end;
    uint8_t two_sided;
    int hit; // triangle number, 0 none
    float t;
};

} // namespace

TEST_F(PlaneHitTest, SegmentsAgainstASquare)
{
    const Shot shots[] = {
        {"down into triangle 1", {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 0, 1, 0.5f},
        {"down into triangle 2", {0.5f, 1.5f, 1}, {0.5f, 1.5f, -1}, 0, 2, 0.5f},
        {"beside the square", {3, 3, 1}, {3, 3, -1}, 0, 0, 0},
        {"up from below, one-sided", {1.5f, 0.5f, -1}, {1.5f, 0.5f, 1}, 0, 0, 0},
        {"up from below, two-sided", {1.5f, 0.5f, -1}, {1.5f, 0.5f, 1}, 1, 1, 0.5f},
        {"ends on the square", {1.5f, 0.5f, 1}, {1.5f, 0.5f, 0}, 0, 1, 1.0f},
        {"starts on the square", {1.5f, 0.5f, 0}, {1.5f, 0.5f, -1}, 0, 1, 0.0f},
        {"stops short", {1.5f, 0.5f, 2}, {1.5f, 0.5f, 1}, 0, 0, 0},
        {"starts beyond", {1.5f, 0.5f, -1}, {1.5f, 0.5f, -2}, 0, 0, 0},
        {"on the shared edge: the earlier triangle", {1, 1, 1}, {1, 1, -1}, 0, 1, 0.5f},
        {"slanted", {1, 0, 1}, {2, 1, -3}, 0, 1, 0.25f},
        {"along the square", {-1, 1, 0}, {3, 1, 0}, 1, 0, 0},
    };
    auto p = square();
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.what);
        float t = -7.0f;
        EXPECT_EQ(p->hit_test(t, s.start, s.end, s.two_sided), s.hit);
        if (s.hit) {
            EXPECT_FLOAT_EQ(t, s.t);
        } else {
            EXPECT_EQ(t, -7.0f); // untouched without a hit
        }
    }
}

TEST_F(PlaneHitTest, NearestHitWinsWhateverTheOrder)
{
    // Two squares of one plane, at z 0 and z 1, listed both ways round.
    for (bool upper_first : {false, true}) {
        SCOPED_TRACE(upper_first ? "upper first" : "lower first");
        Plane p(1, 0);
        p.init(8, 4, 1, 1);
        const float z_first = upper_first ? 1.0f : 0.0f;
        const float z_second = upper_first ? 0.0f : 1.0f;
        const float xy[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
        for (int i = 0; i < 4; ++i) {
            set_position(p, i, xy[i][0], xy[i][1], z_first);
            set_position(p, 4 + i, xy[i][0], xy[i][1], z_second);
        }
        p.set_triangle(0, 0, 0, 1, 2);
        p.set_triangle(1, 0, 0, 2, 3);
        p.set_triangle(2, 0, 4, 5, 6);
        p.set_triangle(3, 0, 4, 6, 7);
        float t = 0;
        EXPECT_EQ(p.hit_test(t, {1.5f, 0.5f, 3}, {1.5f, 0.5f, -1}, 0), upper_first ? 1 : 3);
        EXPECT_FLOAT_EQ(t, 0.5f);
        // From below the lower one comes first (two-sided).
        EXPECT_EQ(p.hit_test(t, {1.5f, 0.5f, -1}, {1.5f, 0.5f, 3}, 1), upper_first ? 3 : 1);
        EXPECT_FLOAT_EQ(t, 0.25f);
    }
}

TEST_F(PlaneHitTest, LinesAndPointsAreSkippedButCounted)
{
    Plane p(1, 0);
    p.init(4, 2, 1, 1);
    set_position(p, 0, 0, 0, 0);
    set_position(p, 1, 2, 0, 0);
    set_position(p, 2, 2, 2, 0);
    set_position(p, 3, 0, 2, 0);
    p.set_line(0, 0, 0, 2);
    p.set_point(1, 0, 1);
    float t = 0;
    EXPECT_EQ(p.hit_test(t, {1, 1, 1}, {1, 1, -1}, 1), 0);
    p.add_triangles(1, 0);
    p.set_triangle(2, 0, 0, 1, 2);
    EXPECT_EQ(p.hit_test(t, {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 0), 3);
}

TEST_F(PlaneHitTest, FormatsWithoutPositionsToTestAreNeverHit)
{
    const struct
    {
        int format;
        int hit;
    } cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {9, 1}, {6, 0}, {8, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        auto p = square(c.format);
        float t = 0;
        EXPECT_EQ(p->hit_test(t, {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 0), c.hit);
    }
    Plane empty(1, 0);
    float t = 0;
    EXPECT_EQ(empty.hit_test(t, {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 1), 0);
    Plane zero(0, 0);
    zero.init(4, 2, 1, 1);
    zero.set_triangle(0, 0, 0, 1, 2);
    EXPECT_EQ(zero.hit_test(t, {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 1), 0);
}

TEST_F(PlaneHitTest, PlacedPlaneIsTestedInItsOwnSpace)
{
    auto moved = square();
    moved->frames[0].local = translation(10, 0, 5);
    moved->frames[0].dirty = 1;
    float t = 0;
    // The square now lies at (10..12, 0..2, 5).
    EXPECT_EQ(moved->hit_test(t, {11.5f, 0.5f, 6}, {11.5f, 0.5f, 2}, 0), 1);
    EXPECT_FLOAT_EQ(t, 0.25f);
    EXPECT_EQ(moved->hit_test(t, {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 0), 0);

    // Vertices already in world space ignore the frame.
    moved->world_space = 1;
    EXPECT_EQ(moved->hit_test(t, {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 0), 1);
    EXPECT_FLOAT_EQ(t, 0.5f);

    // A frame that flattens the plane to nothing is never hit.
    auto flat = square();
    D3DMATRIX m = translation(0, 0, 0);
    m._33 = 0.0f;
    flat->frames[0].local = m;
    flat->frames[0].dirty = 1;
    EXPECT_EQ(flat->hit_test(t, {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 1), 0);
}

TEST_F(PlaneHitTest, SharingCloneTestsItsSourceThroughItsOwnFrame)
{
    auto src = square();
    std::unique_ptr<Plane> c(Plane::clone(*src, 1));
    ASSERT_EQ(c->shares_source, 1);
    float t = 0;
    EXPECT_EQ(c->hit_test(t, {0.5f, 1.5f, 1}, {0.5f, 1.5f, -1}, 0), 2);
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_EQ(c->vertex_count, 0);
    EXPECT_EQ(c->primitive_count, 0);

    c->frames[0].local = translation(0, 0, -1);
    c->frames[0].dirty = 1;
    EXPECT_EQ(c->hit_test(t, {0.5f, 1.5f, 1}, {0.5f, 1.5f, -1}, 0), 2);
    EXPECT_FLOAT_EQ(t, 1.0f);
    // The source stays where it was.
    EXPECT_EQ(src->hit_test(t, {0.5f, 1.5f, 1}, {0.5f, 1.5f, -1}, 0), 2);
    EXPECT_FLOAT_EQ(t, 0.5f);
}

TEST_F(PlaneHitTest, SkinnedVerticesArePlacedByTheirBones)
{
    // Bone 0 at rest, bone 1 raised by 4; each vertex half on each bone, so
    // the square is tested at height 2.
    Plane p(7, 0);
    p.init(4, 2, 1, 2);
    p.frames[1].local = translation(0, 0, 4);
    p.frames[1].dirty = 1;
    const float xy[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    for (int i = 0; i < 4; ++i) {
        PlaneVertex7 v{};
        v.pos[0] = v.pos[1] = D3DVECTOR{xy[i][0], xy[i][1], 0};
        v.reg[0] = 0;
        v.reg[1] = 3;
        v.weight[0] = v.weight[1] = 0.5f;
        std::memcpy(vertex_at(p, i), &v, sizeof v);
    }
    p.set_triangle(0, 0, 0, 1, 2);
    p.set_triangle(1, 0, 0, 2, 3);
    float t = 0;
    EXPECT_EQ(p.hit_test(t, {1.5f, 0.5f, 3}, {1.5f, 0.5f, 1}, 0), 1);
    EXPECT_FLOAT_EQ(t, 0.5f);

    // A bone register past the frames leaves its point as it stands.
    auto* v = reinterpret_cast<PlaneVertex7*>(p.get_vertex());
    for (int i = 0; i < 4; ++i) {
        v[i].reg[1] = 30;
    }
    EXPECT_EQ(p.hit_test(t, {1.5f, 0.5f, 3}, {1.5f, 0.5f, -1}, 0), 1);
    EXPECT_FLOAT_EQ(t, 0.75f);
}

TEST_F(PlaneHitTest, CornerOutsideTheVerticesIsSkipped)
{
    auto p = square();
    p->set_triangle(0, 0, 0, Plane::no_vertex, 2);
    p->set_triangle(1, 0, 0, 2, 4);
    float t = 0;
    EXPECT_EQ(p->hit_test(t, {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 1), 0);
    EXPECT_EQ(p->hit_test(t, {0.5f, 1.5f, 1}, {0.5f, 1.5f, -1}, 1), 0);
}

// A large relief far from the origin against every triangle tested in turn
// with the same segment-triangle test: the passes over the triangles that
// lie clear of a segment lose no hit, whether the segment comes down
// steeply, runs nearly level over the relief, ends on a corner or an edge
// of a triangle or starts on it.
TEST_F(PlaneHitTest, LargeReliefAnswersAsEveryTriangleTestedInTurn)
{
    constexpr int side = 24; // squares per side
    constexpr float origin = 4000.0f, cell = 37.5f;
    Plane p(1, 0);
    p.init((side + 1) * (side + 1), 2 * side * side, 1, 1);
    auto height = [](int x, int y) { return 20.0f * std::sin(0.7f * x) * std::cos(0.45f * y); };
    std::vector<D3DVECTOR> at;
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x) {
            at.push_back({origin + cell * x, origin - cell * y, height(x, y)});
            set_position(p, y * (side + 1) + x, at.back().x, at.back().y, at.back().z);
        }
    std::vector<Triangle3> tris;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int a = y * (side + 1) + x, b = a + 1, c = a + side + 1, d = c + 1;
            p.set_triangle(int(tris.size()), 0, uint16_t(a), uint16_t(b), uint16_t(d));
            tris.push_back({{at[a], at[b], at[d]}});
            p.set_triangle(int(tris.size()), 0, uint16_t(a), uint16_t(d), uint16_t(c));
            tris.push_back({{at[a], at[d], at[c]}});
        }
    auto each_in_turn = [&](const D3DVECTOR& s, const D3DVECTOR& e, uint8_t two_sided, float& t) {
        const Segment3 seg{s, e};
        int best = 0;
        for (size_t i = 0; i < tris.size(); ++i) {
            float ht = 0, u = 0, v = 0;
            if (segment_triangle_hit(ht, seg, tris[i], u, v, two_sided) && ht >= 0.0f &&
                ht <= 1.0f && (!best || ht < t)) {
                best = int(i) + 1;
                t = ht;
            }
        }
        return best;
    };

    TestRandom rnd(98);
    auto ground = [&] {
        return D3DVECTOR{origin + rnd.real(-cell, cell * (side + 1)),
                         origin - rnd.real(-cell, cell * (side + 1)), rnd.real(-30.0f, 30.0f)};
    };
    int hits = 0, shots = 0;
    for (int i = 0; i < 1200; ++i) {
        D3DVECTOR s = ground(), e = ground();
        switch (i % 5) {
        case 0: // steeply down
            s.z = 500.0f;
            e = {s.x + rnd.real(-5, 5), s.y + rnd.real(-5, 5), -500.0f};
            break;
        case 1: // nearly level, across much of the relief
            s.z = rnd.real(-25.0f, 25.0f);
            e.z = s.z + rnd.real(-2.0f, 2.0f);
            break;
        case 2: // ending on a corner of the relief
            e = at[rnd.below(uint32_t(at.size()))];
            break;
        case 3: { // ending on a point of an edge
            const Triangle3& tri = tris[rnd.below(uint32_t(tris.size()))];
            const float f = rnd.real(0.0f, 1.0f);
            e = {tri.p[0].x + f * (tri.p[1].x - tri.p[0].x),
                 tri.p[0].y + f * (tri.p[1].y - tri.p[0].y),
                 tri.p[0].z + f * (tri.p[1].z - tri.p[0].z)};
            break;
        }
        default: // starting on a corner
            s = at[rnd.below(uint32_t(at.size()))];
            break;
        }
        for (uint8_t two_sided : {uint8_t(0), uint8_t(1)}) {
            SCOPED_TRACE(testing::Message() << "shot " << i << " two-sided " << int(two_sided));
            float want_t = 0, got_t = 0;
            const int want = each_in_turn(s, e, two_sided, want_t);
            ASSERT_EQ(p.hit_test(got_t, s, e, two_sided), want);
            if (want)
                EXPECT_EQ(got_t, want_t);
            hits += want != 0;
            ++shots;
        }
    }
    // The shots reach the relief often enough to mean something.
    EXPECT_GT(hits, shots / 4);
}

// Every change of the vertices or primitives gives the plane a version no
// plane had before; a change of its materials alone keeps it.
TEST_F(PlaneHitTest, EveryGeometryChangeTakesANewVersion)
{
    auto p = square();
    auto other = square();
    EXPECT_NE(p->geometry_version, other->geometry_version);
    struct Change
    {
        const char* what;
        std::function<void(Plane&)> change;
        bool new_version;
    };
    const Change changes[] = {
        {"vertices invalidated", [](Plane& q) { q.invalidate(Plane::changed_vertices); }, true},
        {"primitives invalidated", [](Plane& q) { q.invalidate(Plane::changed_primitives); }, true},
        {"materials invalidated", [](Plane& q) { q.invalidate(Plane::changed_materials); }, false},
        {"a vertex added", [](Plane& q) { q.add_vertices(1, 0); }, true},
        {"a triangle added", [](Plane& q) { q.add_triangles(1, 0); }, true},
        {"a triangle set", [](Plane& q) { q.set_triangle(0, 0, 0, 2, 1); }, true},
        {"sorted by material", [](Plane& q) { q.sort_by_material(true); }, true},
        {"transform baked", [](Plane& q) { q.bake_transform(); }, true},
        {"format converted", [](Plane& q) { q.convert_format(2); }, true},
        {"cleared", [](Plane& q) { q.clear(); }, true},
        {"made again", [](Plane& q) { q.init(4, 2, 1, 1); }, true},
    };
    std::vector<uint64_t> seen{other->geometry_version};
    for (const Change& c : changes) {
        const uint64_t before = p->geometry_version;
        c.change(*p);
        if (c.new_version) {
            EXPECT_NE(p->geometry_version, before) << c.what;
            for (uint64_t v : seen)
                EXPECT_NE(p->geometry_version, v) << c.what;
        } else {
            EXPECT_EQ(p->geometry_version, before) << c.what;
        }
        seen.push_back(p->geometry_version);
    }
}

// The memo gives a plane's last answer again while the segment, the
// geometry and the placement stayed, and tests again on any of them.
TEST_F(PlaneHitTest, AKeptAnswerHoldsOnlyWhileNothingTheTestReadsChanged)
{
    auto p = square();
    auto q = square(1, -1.0f);
    PlaneHitMemo memo;
    const D3DVECTOR top{1.5f, 0.5f, 1}, bottom{1.5f, 0.5f, -2};
    auto ask = [&](Plane& plane, const D3DVECTOR& a, const D3DVECTOR& b, float& t) {
        t = -7.0f;
        return memo.hit_test(plane, t, a, b, 0);
    };
    float t = 0;
    EXPECT_EQ(ask(*p, top, bottom, t), 1);
    EXPECT_FLOAT_EQ(t, 1.0f / 3.0f);
    EXPECT_EQ(ask(*q, top, bottom, t), 1);
    EXPECT_FLOAT_EQ(t, 2.0f / 3.0f);
    const uint64_t run = memo.tests_run();
    EXPECT_EQ(run, 2u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ask(*p, top, bottom, t), 1);
        EXPECT_FLOAT_EQ(t, 1.0f / 3.0f);
        EXPECT_EQ(ask(*q, top, bottom, t), 1);
        EXPECT_FLOAT_EQ(t, 2.0f / 3.0f);
    }
    EXPECT_EQ(memo.tests_run(), run) << "asked again: the kept answers";

    // Another segment: a miss leaves t as it was.
    EXPECT_EQ(ask(*p, {5, 5, 1}, {5, 5, -1}, t), 0);
    EXPECT_FLOAT_EQ(t, -7.0f);
    EXPECT_EQ(ask(*p, {5, 5, 1}, {5, 5, -1}, t), 0);
    EXPECT_EQ(memo.tests_run(), run + 1);
    EXPECT_EQ(ask(*p, top, bottom, t), 1);
    EXPECT_EQ(memo.tests_run(), run + 2);

    // The square lowered and invalidated.
    const float corners[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    for (int i = 0; i < 4; ++i)
        set_position(*p, i, corners[i][0], corners[i][1], -1.0f);
    p->invalidate(Plane::changed_vertices);
    EXPECT_EQ(ask(*p, top, bottom, t), 1);
    EXPECT_FLOAT_EQ(t, 2.0f / 3.0f);
    EXPECT_EQ(memo.tests_run(), run + 3);

    // Placed by its frame half a unit higher.
    p->frames[0].local = translation(0, 0, 0.5f);
    p->frames[0].dirty = 1;
    EXPECT_EQ(ask(*p, top, bottom, t), 1);
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_EQ(ask(*p, top, bottom, t), 1);
    EXPECT_EQ(memo.tests_run(), run + 4);

    // Two-sided, or emptied: tested again.
    EXPECT_EQ(memo.hit_test(*p, t, bottom, top, 1), 1);
    EXPECT_EQ(memo.tests_run(), run + 5);
    p->clear();
    EXPECT_EQ(ask(*p, top, bottom, t), 0);
    EXPECT_EQ(memo.tests_run(), run + 6);

    // A plane made where the last one stood is another plane.
    const Plane* at = q.get();
    q.reset();
    q = square();
    EXPECT_EQ(ask(*q, top, bottom, t), 1);
    EXPECT_FLOAT_EQ(t, 1.0f / 3.0f) << (q.get() == at ? "same address" : "new address");
}
