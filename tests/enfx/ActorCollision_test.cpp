// The actor pair queries: every pair of shape kinds, both orders, turned
// and scaled actors, and shapes that touch nothing.
#include "PhysicsTestKit.h"

#include "enfx/ActorCollision.h"

#include <cmath>

using namespace physics_test;

namespace {

struct Shape
{
    int8_t kind;
    // The layout depends on kind: a sphere has centre and radius, a box its least and greatest
    // corner, a cylinder centre, radius and height. They are in the actor's own frame, before
    // scale and turn.
    std::vector<float> floats;
    D3DVECTOR at;
    // Rows may leave out scale and turn. Since the values go by position, a row that turns its
    // shape must also write the scale, as in "1, quarter".
    float scale = 1.0f;
    float turn = 0.0f; // about z
};

const std::vector<float> unit_ball{0, 0, 0, 1};
const std::vector<float> unit_box{-1, -1, -1, 1, 1, 1};
// The height is centred on the middle and runs along z, so this post reaches from z = -1 to z = 1.
const std::vector<float> unit_post{0, 0, 0, 1, 2}; // radius 1, height 2

// The actor belongs to the Actors object, so the reference is good only while that lives. It must
// also stay good when the second actor of a pair is made.
Actor& make(Actors& actors, const Shape& s)
{
    Actor& a = actors.make(s.at, s.kind, s.floats, s.scale);
    a.set_angles(s.turn, 0, 0);
    return a;
}

// One pair of moving actors: a travels by da while b travels by db. The hit time t is a fraction
// of that step, so 0.5 means contact halfway. Rows without a hit write 0 for t, which is not
// compared.
struct SweepCase
{
    const char* what;
    Shape a;
    D3DVECTOR da;
    Shape b;
    D3DVECTOR db;
    bool hit;
    float t;
};

TEST(ActorCollisionTest, SweepByShapeKinds)
{
    const float quarter = 3.14159265f / 2, eighth = 3.14159265f / 4;
    // Most times are the gap divided by the relative motion. For the sphere onto a box, the
    // sphere's front is at -5 + 1 = -4 and the face at -1, so a gap of 3 over a move of 4 gives
    // 0.75. The long box turned by a quarter reaches down to y = 5 - 3 = 2 and the sphere up to
    // -4, giving 6 / 10 = 0.6; unturned it would be 0.8. The cylinders of scale 2 have radius 2
    // each, so (8 - 4) / 5 = 0.8. Spheres moving alike have no relative motion and do not meet.
    const SweepCase cases[] = {
        {"spheres 3 apart, a moves 2",
         {sphere, unit_ball, {0, 0, 0}},
         {2, 0, 0},
         {sphere, unit_ball, {3, 0, 0}},
         {0, 0, 0},
         true,
         0.5f},
        {"spheres, b moves 2",
         {sphere, unit_ball, {0, 0, 0}},
         {0, 0, 0},
         {sphere, unit_ball, {3, 0, 0}},
         {-2, 0, 0},
         true,
         0.5f},
        {"spheres moving alike",
         {sphere, unit_ball, {0, 0, 0}},
         {2, 0, 0},
         {sphere, unit_ball, {3, 0, 0}},
         {2, 0, 0},
         false,
         0},
        {"sphere onto a box",
         {sphere, unit_ball, {-5, 0, 0}},
         {4, 0, 0},
         {box, unit_box, {0, 0, 0}},
         {0, 0, 0},
         true,
         0.75f},
        {"box onto a sphere",
         {box, unit_box, {0, 0, 0}},
         {-4, 0, 0},
         {sphere, unit_ball, {-5, 0, 0}},
         {0, 0, 0},
         true,
         0.75f},
        {"box met by a moving sphere",
         {box, unit_box, {0, 0, 0}},
         {0, 0, 0},
         {sphere, unit_ball, {-5, 0, 0}},
         {4, 0, 0},
         true,
         0.75f},
        {"sphere onto a turned long box",
         {sphere, unit_ball, {5, -5, 0}},
         {0, 10, 0},
         {box, {-3, -1, -1, 3, 1, 1}, {5, 5, 0}, 1, quarter},
         {0, 0, 0},
         true,
         0.6f},
        {"turned long box onto a sphere",
         {box, {-3, -1, -1, 3, 1, 1}, {5, 5, 0}, 1, quarter},
         {0, -10, 0},
         {sphere, unit_ball, {5, -5, 0}},
         {0, 0, 0},
         true,
         0.6f},
        {"sphere of scale 2 onto a box",
         {sphere, unit_ball, {-6, 0, 0}, 2},
         {4, 0, 0},
         {box, unit_box, {0, 0, 0}},
         {0, 0, 0},
         true,
         0.75f},
        {"scale 2 against scale 2: radius 1 in the box's frame",
         {sphere, unit_ball, {-6, 0, 0}, 2},
         {4, 0, 0},
         {box, unit_box, {0, 0, 0}, 2},
         {0, 0, 0},
         true,
         1.0f},
        {"sphere onto a cylinder",
         {sphere, unit_ball, {-5, 0, 0}},
         {4, 0, 0},
         {cylinder, {0, 0, 0, 1, 4}, {0, 0, 0}},
         {0, 0, 0},
         true,
         0.75f},
        {"cylinder onto a sphere",
         {cylinder, {0, 0, 0, 1, 4}, {0, 0, 0}},
         {-4, 0, 0},
         {sphere, unit_ball, {-5, 0, 0}},
         {0, 0, 0},
         true,
         0.75f},
        {"cylinder onto a box",
         {cylinder, unit_post, {-5, 0, 0}},
         {4, 0, 0},
         {box, unit_box, {0, 0, 0}},
         {0, 0, 0},
         true,
         0.75f},
        {"box onto a cylinder",
         {box, unit_box, {0, 0, 0}},
         {-4, 0, 0},
         {cylinder, unit_post, {-5, 0, 0}},
         {0, 0, 0},
         true,
         0.75f},
        {"box onto a box",
         {box, unit_box, {-5, 0, 0}},
         {4, 0, 0},
         {box, unit_box, {0, 0, 0}},
         {0, 0, 0},
         true,
         0.75f},
        {"box onto a box turned by 45 degrees",
         {box, unit_box, {-5, 0, 0}},
         {4, 0, 0},
         {box, unit_box, {0, 0, 0}, 1, eighth},
         {0, 0, 0},
         true,
         (5.0f - 1.0f - std::sqrt(2.0f)) / 4.0f},
        {"box passing beside a box",
         {box, unit_box, {-5, 3, 0}},
         {10, 0, 0},
         {box, unit_box, {0, 0, 0}},
         {0, 0, 0},
         false,
         0},
        {"cylinder onto a cylinder",
         {cylinder, unit_post, {-5, 0, 0}},
         {4, 0, 0},
         {cylinder, unit_post, {0, 0, 0}},
         {0, 0, 0},
         true,
         0.75f},
        {"cylinders of scale 2",
         {cylinder, unit_post, {-8, 0, 0}, 2},
         {5, 0, 0},
         {cylinder, unit_post, {0, 0, 0}, 2},
         {0, 0, 0},
         true,
         0.8f},
        {"no shape",
         {none, unit_ball, {0, 0, 0}},
         {2, 0, 0},
         {sphere, unit_ball, {0, 0, 0}},
         {0, 0, 0},
         false,
         0},
        {"kind past 3",
         {sphere, unit_ball, {0, 0, 0}},
         {2, 0, 0},
         {4, unit_box, {0, 0, 0}},
         {0, 0, 0},
         false,
         0},
        {"kind 5 looks like nothing",
         {5, unit_ball, {0, 0, 0}},
         {2, 0, 0},
         {1, unit_ball, {0, 0, 0}},
         {0, 0, 0},
         false,
         0},
        {"zero radius",
         {sphere, {0, 0, 0, 0}, {0, 0, 0}},
         {2, 0, 0},
         {sphere, unit_ball, {1, 0, 0}},
         {0, 0, 0},
         false,
         0},
        {"zero-height cylinder",
         {cylinder, {0, 0, 0, 1, 0}, {-5, 0, 0}},
         {4, 0, 0},
         {box, unit_box, {0, 0, 0}},
         {0, 0, 0},
         false,
         0},
        {"box of scale 0",
         {sphere, unit_ball, {-5, 0, 0}},
         {4, 0, 0},
         {box, unit_box, {0, 0, 0}, 0},
         {0, 0, 0},
         false,
         0},
        {"zero-length box edge",
         {box, {-1, -1, 0, 1, 1, 0}, {-5, 0, 0}},
         {4, 0, 0},
         {box, unit_box, {0, 0, 0}},
         {0, 0, 0},
         false,
         0},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh set for each row, so no actor of an earlier case is left over.
        Actors actors;
        const Actor& a = make(actors, c.a);
        const Actor& b = make(actors, c.b);
        // Lies outside the step, so a sweep that reports a hit without writing t fails the
        // comparison below.
        float t = -1;
        // Runs in one order only, because swapping the actors also swaps the motions. Mirrored
        // pairs therefore have rows of their own with the same expected time.
        EXPECT_EQ(actor_pair_sweep(t, a, c.da, b, c.db), c.hit);
        if (c.hit) {
            EXPECT_NEAR(t, c.t, 1e-4f);
        } else {
            // After a miss t has no promised value, but it must be a number. The rows with a zero
            // radius, height, edge or scale are where a division by zero could produce a NaN.
            EXPECT_FALSE(std::isnan(t));
        }
    }
}

// Two resting actors and whether they overlap. There is no time here, and the answer must not
// depend on which actor comes first.
struct OverlapCase
{
    const char* what;
    Shape a, b;
    bool overlap;
};

TEST(ActorCollisionTest, OverlapByShapeKindsInBothOrders)
{
    const float quarter = 3.14159265f / 2;
    // Rows come in near pairs around a limit. A sphere of radius 2 at -2.9 reaches -0.9, inside
    // the box face at -1, while at -3.1 it stops at -1.1. The sphere at (1.8, 1.8) is only 0.8
    // past the box on each axis, yet 0.8 * sqrt(2) = 1.13 from the corner, so testing the axes
    // singly would wrongly report an overlap. The crossing boxes hold none of each other's corners
    // and still overlap. Touching counts for two spheres or two cylinders side by side, but not
    // for a sphere resting exactly on a cylinder's top.
    const OverlapCase cases[] = {
        {"touching spheres", {sphere, unit_ball, {0, 0, 0}}, {sphere, unit_ball, {2, 0, 0}}, true},
        {"spheres apart",
         {sphere, unit_ball, {0, 0, 0}},
         {sphere, unit_ball, {2.01f, 0, 0}},
         false},
        {"sphere of scale 2 reaches 2",
         {sphere, unit_ball, {-2.9f, 0, 0}, 2},
         {box, unit_box, {0, 0, 0}},
         true},
        {"sphere of scale 2, short of the box",
         {sphere, unit_ball, {-3.1f, 0, 0}, 2},
         {box, unit_box, {0, 0, 0}},
         false},
        {"against a box of scale 2: radius 1",
         {sphere, unit_ball, {-1.9f, 0, 0}, 2},
         {box, unit_box, {0, 0, 0}, 2},
         true},
        {"against a box of scale 2, apart",
         {sphere, unit_ball, {-2.1f, 0, 0}, 2},
         {box, unit_box, {0, 0, 0}, 2},
         false},
        {"sphere off a box corner",
         {sphere, unit_ball, {1.8f, 1.8f, 0}},
         {box, unit_box, {0, 0, 0}},
         false},
        {"sphere by a turned long box",
         {sphere, unit_ball, {0, 3.5f, 0}},
         {box, {-3, -1, -1, 3, 1, 1}, {0, 0, 0}, 1, quarter},
         true},
        {"touching cylinders",
         {cylinder, unit_post, {0, 0, 0}},
         {cylinder, unit_post, {2, 0, 0}},
         true},
        {"cylinders apart",
         {cylinder, unit_post, {0, 0, 0}},
         {cylinder, unit_post, {2.01f, 0, 0}},
         false},
        {"sphere its radius above a cylinder's top",
         {sphere, unit_ball, {0, 0, 2}},
         {cylinder, unit_post, {0, 0, 0}},
         false},
        {"sphere dipping into a cylinder's top",
         {sphere, unit_ball, {0, 0, 1.9f}},
         {cylinder, unit_post, {0, 0, 0}},
         true},
        {"cylinder against a box",
         {cylinder, unit_post, {1.9f, 0, 0}},
         {box, unit_box, {0, 0, 0}},
         true},
        {"cylinder beside a turned box",
         {cylinder, unit_post, {0, 2.5f, 0}},
         {box, {-3, -1, -1, 3, 1, 1}, {0, 0, 0}, 1, 0},
         false},
        {"cylinder against that box turned",
         {cylinder, unit_post, {0, 2.5f, 0}},
         {box, {-3, -1, -1, 3, 1, 1}, {0, 0, 0}, 1, quarter},
         true},
        {"boxes crossing",
         {box, {-3, -0.5f, -1, 3, 0.5f, 1}, {0, 0, 0}},
         {box, {-3, -0.5f, -1, 3, 0.5f, 1}, {0, 0, 0}, 1, quarter},
         true},
        {"boxes apart", {box, unit_box, {0, 0, 0}}, {box, unit_box, {2.5f, 0, 0}}, false},
        {"no shape", {none, unit_ball, {0, 0, 0}}, {sphere, unit_ball, {0, 0, 0}}, false},
        {"kind past 3", {7, unit_ball, {0, 0, 0}}, {box, unit_box, {0, 0, 0}}, false},
        {"zero radius", {sphere, {0, 0, 0, 0}, {0, 0, 0}}, {cylinder, unit_post, {0, 0, 0}}, false},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.what);
        Actors actors;
        const Actor& a = make(actors, c.a);
        const Actor& b = make(actors, c.b);
        // Kinds 0 to 3 are not the only ones passed in: the row with kind 7 has good floats and
        // coinciding actors, and still counts as having no shape.
        EXPECT_EQ(actor_pair_overlap(a, b), c.overlap);
        EXPECT_EQ(actor_pair_overlap(b, a), c.overlap) << "the other order";
    }
}

} // namespace
