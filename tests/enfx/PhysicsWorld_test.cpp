// The physics world: bodies and their list, stepping, rest and wake, the
// ground under a body on the test meshes, moves, settling and the block
// marks of triangles; and the world's small math helpers.
#include "PhysicsTestKit.h"

#include <bit>
#include <cmath>
#include <cstring>

using namespace physics_test;

namespace {

// The exponent bits of this pattern are zero, so it is a denormal, about 1.74e-39. Writing it as
// bits lets the slope test compare for the exact value instead of a rounded decimal.
const float tiny_slope = std::bit_cast<float>(uint32_t{0x0012F1B0});

bool same_state(const PhysicsBodyState& a, const PhysicsBodyState& b)
{
    // A byte comparison covers each field at once, but it is stricter than ==: 0.0f and -0.0f
    // differ. It therefore suits states where one was copied from the other, not states computed
    // twice.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The slope is z over the length of the horizontal part: {3, 4, 10} gives 10 / sqrt(9 + 16) = 2.
// With no horizontal part there is nothing to divide by, and the answer is tiny_slope whatever the
// sign of z, even for the zero vector.
TEST(PhysicsMathTest, VectorSlope)
{
    struct Case
    {
        D3DVECTOR v;
        float slope;
    } cases[] = {
        {{1, 0, 1}, 1.0f},       {{0, 3, -6}, -2.0f},      {{3, 4, 10}, 2.0f},
        {{0, 0, 1}, tiny_slope}, {{0, 0, -1}, tiny_slope}, {{0, 0, 0}, tiny_slope},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << " " << c.v.y << " " << c.v.z);
        EXPECT_EQ(vector_slope(c.v), c.slope);
    }
    // The build keeps denormals: the vertical answer is above 0.
    EXPECT_GT(tiny_slope, 0.0f);
    // The smallest normal float is about 1.18e-38, so an answer below 1e-38 but above 0 can only
    // be a denormal. A build that flushes denormals to zero would fail the pair of checks.
    EXPECT_LT(tiny_slope, 1e-38f);
}

TEST(PhysicsMathTest, SolveQuadraticKeepsItsRootOrder)
{
    struct Case
    {
        float a, b, c;
        int16_t roots;
        float r1, r2;
    } cases[] = {
        {0, 2, 1, 0, -7, -7},  // not a quadratic: nothing written
        {1, -2, 1, 1, 1, 1},   // one double root
        {1, 0, -1, 2, 1, -1},  // r1 takes +sqrt
        {-1, 0, 1, 2, -1, 1},  // a < 0 turns the order round
        {1, 0, 1, 0, -7, -7},  // no real root
        {2, -10, 12, 2, 3, 2}, // 2 (t - 2)(t - 3)
    };
    // r1 is (-b + sqrt(b*b - 4ac)) / 2a, whatever the size of the roots. For {2, -10, 12} the root
    // term is sqrt(100 - 96) = 2, so r1 = 12 / 4 = 3 and r2 = 8 / 4 = 2. Dividing by a negative a
    // puts the smaller root first, so callers must not take r1 for the larger one.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        // -7 is no root of any case, so finding it afterwards proves that the outputs were left
        // alone when the answer is 0 roots.
        float r1 = -7, r2 = -7;
        EXPECT_EQ(solve_quadratic(r1, r2, c.a, c.b, c.c), c.roots);
        EXPECT_FLOAT_EQ(r1, c.r1);
        EXPECT_FLOAT_EQ(r2, c.r2);
    }
}

TEST(PhysicsMathTest, RotationVectorAndInertia)
{
    D3DXQUATERNION q(5, 6, 7, 8);
    // Callers must give q a value first, since a zero rotation does not write the identity.
    quaternion_from_rotation_vector(q, {0, 0, 0});
    EXPECT_EQ(q.x, 5.0f) << "a zero vector leaves q alone";
    // The vector's direction is the axis and its length the angle in radians. Half a turn about z
    // gives z = sin(pi / 2) = 1 and w = cos(pi / 2) = 0.
    quaternion_from_rotation_vector(q, {0, 0, 3.14159265f});
    EXPECT_NEAR(q.z, 1.0f, 1e-6f);
    EXPECT_NEAR(q.w, 0.0f, 1e-6f);

    // A quarter turn about z swaps the x and y inertia.
    D3DMATRIX r, out;
    matrix_rotation_z(r, 3.14159265f / 2);
    PhysicsBody::world_inertia({1, 2, 3}, r, out);
    EXPECT_NEAR(out.m[0][0], 2.0f, 1e-6f);
    EXPECT_NEAR(out.m[1][1], 1.0f, 1e-6f);
    EXPECT_NEAR(out.m[2][2], 3.0f, 1e-6f);
    EXPECT_NEAR(out.m[0][1], 0.0f, 1e-6f);
    EXPECT_EQ(out.m[3][3], 1.0f);

    // No inertia on an axis: nothing to invert, and no infinity.
    PhysicsBody::world_inverse_inertia({0, 4, 0}, matrix_identity(), out);
    // An axis with zero inertia gets a zero inverse, so a torque about it causes no turning, while
    // 4 on the y axis gives 1 / 4 = 0.25.
    EXPECT_EQ(out.m[0][0], 0.0f);
    EXPECT_EQ(out.m[1][1], 0.25f);
    EXPECT_EQ(out.m[2][2], 0.0f);

    D3DVECTOR box;
    // The sides are full extents in world units, divided by 46.1 before use, so they become 1, 2
    // and 3. With mass 12 the factor m / 12 is 1, which leaves x = 2*2 + 3*3 = 13, y = 1 + 9 = 10
    // and z = 1 + 4 = 5.
    PhysicsBody::box_inertia(12, {46.1f, 92.2f, 138.3f}, box);
    EXPECT_NEAR(box.x, 13.0f, 1e-4f);
    EXPECT_NEAR(box.y, 10.0f, 1e-4f);
    EXPECT_NEAR(box.z, 5.0f, 1e-4f);
}

class PhysicsWorldTest : public PhysicsFixture
{
protected:
    // A 10 x 10 mesh of 100-unit cells at height 50, placed at (1000, 2000).
    TestNavMesh* floor = nullptr;

    // Call this before adding a body that is to be placed, because setup looks for the ground at
    // that moment. gx is the rise per unit of x, counted from the mesh's own corner: with 0.5 the
    // ground at world x 1200 is 50 + 0.5 * 200 = 150.
    void with_floor(float gx = 0.0f)
    {
        floor = &path.add_mesh(10, 10, 100, 50.0f, gx);
        path.add_slot(floor, nullptr, 1000, 2000);
        path.install();
    }
    PhysicsBody& body(int32_t index)
    {
        PhysicsBody* b = world.get_body(index);
        EXPECT_NE(b, nullptr);
        return *b;
    }
};

// A box takes the larger distance from the origin on each axis, not half its extent: x from -1 to
// 3 gives 3, and y from -2 to 1 gives 2. A sphere repeats its radius three times. Kinds outside
// the known shapes give a zero size even when the shape floats are filled.
TEST_F(PhysicsWorldTest, BodySizeComesFromTheShape)
{
    struct Case
    {
        const char* what;
        int8_t kind;
        std::vector<float> shape;
        D3DVECTOR size;
    } cases[] = {
        {"sphere", sphere, {1, 2, 3, 4}, {4, 4, 4}},
        {"box", box, {-1, -2, 0, 3, 1, 5}, {3, 2, 5}},
        {"cylinder", cylinder, {0, 0, 3, 2, 6}, {2, 2, 3}},
        {"none", none, {1, 2, 3, 4, 5, 6}, {0, 0, 0}},
        {"kind past 3", 4, {1, 2, 3, 4, 5, 6}, {0, 0, 0}},
        {"negative kind", -1, {1, 2, 3, 4, 5, 6}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t i = world.add_body(&actors.make({0, 0, 0}, c.kind, c.shape), 0, 1, 0, 0, 0);
        const D3DVECTOR s = body(i).size;
        EXPECT_EQ(s.x, c.size.x);
        EXPECT_EQ(s.y, c.size.y);
        EXPECT_EQ(s.z, c.size.z);
    }
}

TEST_F(PhysicsWorldTest, AddRefuseRemoveAndIndexReuse)
{
    Actor& a = actors.make({10.7f, -3.9f, 2.2f});
    // After the actor come the owner value, the kind, a refuse flag, the material and the place
    // flag. A nonzero refuse flag answers -2 before a body is made, so no index is used up.
    EXPECT_EQ(world.add_body(&a, 5, 1, 1, 0, 0), -2);
    EXPECT_EQ(world.bodies.count(), 0) << "a refused body is never made";

    const int32_t i1 = world.add_body(&a, 5, 1, 0, 2, 0);
    const int32_t i2 = world.add_body(&a, 6, 1, 0, 0, 1);
    const int32_t i3 = world.add_body(&a, 7, 1, 0, 0, 0);
    // Indexes start at 1, which leaves 0 free to mean no body.
    EXPECT_EQ(i1, 1);
    EXPECT_EQ(i3, 3);
    const PhysicsBody& b1 = body(i1);
    EXPECT_EQ(b1.index, 1);
    EXPECT_EQ(b1.owner_value, 5);
    EXPECT_EQ(b1.material, 2);
    EXPECT_EQ(b1.current.ground_point[0], 10);
    EXPECT_EQ(b1.current.ground_point[1], -3) << "truncated toward zero";
    EXPECT_EQ(b1.current.ground_point[2], 2);
    // Bodies keep their position in physics units, so it has to be multiplied back before it is
    // compared with the actor's. ground_point above is in whole world units instead.
    EXPECT_NEAR(b1.current.position.x * physics_world_from_body, 10.7f, 1e-4f);

    EXPECT_EQ(world.is_body_active(i1), 0) << "made asleep";
    EXPECT_EQ(world.is_body_active(i2), 1) << "placed: awake at once";
    // These are the values around the live range 1 to 3 and one far beyond it. The setters have no
    // result to check; they must simply ignore such an index, and the counts further down would
    // show a change.
    for (int32_t bad : {0, -1, 4, 99}) {
        EXPECT_EQ(world.get_body(bad), nullptr);
        EXPECT_EQ(world.is_body_active(bad), 0);
        world.set_body_active(bad, 1);
        world.remove_body(bad);
    }

    world.remove_body(i2);
    EXPECT_EQ(world.get_body(i2), nullptr);
    EXPECT_EQ(world.is_body_active(i2), 0);
    EXPECT_EQ(world.active->count(), 1) << "its active entry is freed, not shifted";
    world.remove_body(i1);
    // The most recently freed index comes back first.
    EXPECT_EQ(world.add_body(&a, 0, 1, 0, 0, 0), i1);
    // i2 was removed before i1, so it lies deeper in the stack of freed indexes and comes back
    // second.
    EXPECT_EQ(world.add_body(&a, 0, 1, 0, 0, 0), i2);
    // Both freed indexes are in use again, so the next body takes a new one past the highest so
    // far.
    EXPECT_EQ(world.add_body(&a, 0, 1, 0, 0, 0), 4);
}

// Setup reads the actor, looks for the ground if asked to, and copies the result to the previous
// state, so that the first step starts with two equal states. The ground flag depends on the kind:
// at height 80 over ground at 50, kinds 3, 4, 5 and 18 start with 0 and kinds 0, 1 and 2 with 1.
TEST_F(PhysicsWorldTest, SetupStartsBothStatesAndPlacesOnTheGround)
{
    with_floor();
    struct Case
    {
        int16_t kind, place, ground_flag;
    } cases[] = {
        {1, 0, 1}, {1, 1, 1}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0}, {18, 1, 0}, {2, 1, 1}, {0, 1, 1},
    };
    // (1250, 2375) is cell (2, 3), above its diagonal.
    const int32_t under = floor->triangle_of(2, 3, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " place " << c.place);
        Actor& a = actors.make({1250, 2375, 80});
        a.set_angles(0.1f, 0.2f, 0.3f);
        const int32_t i = world.add_body(&a, 0, c.kind, 0, 0, c.place);
        const PhysicsBody& b = body(i);
        // Triangles are numbered from 1, so 0 stands for no ground, and an unplaced body keeps 0
        // although a mesh lies right under it.
        EXPECT_EQ(b.current.ground_triangle, c.place ? under : 0);
        EXPECT_EQ(b.current.ground_mesh, c.place ? floor->handle() : nullptr);
        EXPECT_NEAR(b.current.ground_height, c.place ? 50.0f : 0.0f, 1e-4f);
        EXPECT_EQ(b.current.ground_flag, c.ground_flag);
        EXPECT_EQ(b.current.angles[2], 0.3f);
        EXPECT_EQ(b.current.orientation[0], 1.0f);
        EXPECT_EQ(b.current.velocity.x, 0.0f);
        // setup commits what it found; the ground point comes afterwards.
        PhysicsBodyState committed = b.current;
        // The previous state still has the older point, so it is copied over to take this one
        // field out of the byte comparison.
        std::memcpy(committed.ground_point, b.previous.ground_point, sizeof committed.ground_point);
        EXPECT_TRUE(same_state(committed, b.previous));
    }
}

// Being placed wakes the body whether or not ground was found; the ground fields then look like
// those of a body that was never placed.
TEST_F(PhysicsWorldTest, PlacingWithoutMeshesFindsNoGround)
{
    // The null services: an empty slot table.
    const int32_t i = world.add_body(&actors.make({1250, 2375, 80}), 0, 1, 0, 0, 1);
    EXPECT_EQ(body(i).current.ground_triangle, 0);
    EXPECT_EQ(body(i).current.ground_mesh, nullptr);
    EXPECT_EQ(body(i).current.ground_height, 0.0f);
    EXPECT_EQ(world.is_body_active(i), 1);
}

// Time is stamped even while the world is disabled, and again on enabling, so idle time never
// counts as part of a step. Here the first real step runs from 1080 to 1120 and covers 40 ms;
// without the second stamp it would cover 80.
TEST_F(PhysicsWorldTest, StepOnlyStampsUntilEnabledAndSinceConstruction)
{
    Actor& a = actors.make({100, 200, 300});
    const int32_t i = world.add_body(&a, 0, 1, 0, 0, 1);
    const D3DVECTOR before = body(i).current.position;
    a.set_position({400, 500, 600});

    advance(40);
    world.step(); // not enabled yet
    EXPECT_EQ(world.last_step_time, 1040u);
    EXPECT_EQ(body(i).current.position.x, before.x) << "the actor was not read";

    advance(40);
    world.set_enabled(1);
    EXPECT_EQ(world.last_step_time, 1080u) << "enabling restamps the time";
    advance(40);
    world.step();
    EXPECT_EQ(world.last_step_time, 1120u);
    EXPECT_NEAR(body(i).current.position.x * physics_world_from_body, 400.0f, 1e-3f);

    // A world that was never started only takes the time.
    PhysicsWorld fresh;
    // The flag is set by hand and init is not called, so step gets past the enabled check with no
    // active list. It has to test for that list before walking it.
    fresh.enabled = 1;
    fresh.step();
    EXPECT_EQ(fresh.last_step_time, 1120u);
    EXPECT_EQ(fresh.active, nullptr);
}

// Dividing by the unit scale and multiplying back can change the last bits of a float, so step
// must write to the actor only when the solver changed something. That is why the positions are
// compared exactly here and not with a tolerance.
TEST_F(PhysicsWorldTest, StepWritesBackOnlyWhatTheSolverChanged)
{
    // Every awake kind, solver or not, and actors moved by other code after
    // setup: the conversion to physics units and back must not move them.
    world.set_enabled(1);
    std::vector<Actor*> list;
    for (int16_t kind : {0, 1, 2, 3, 4, 5, 9, 18}) {
        Actor& a = actors.make({123.456f, -78.9f, 3.21f});
        world.add_body(&a, 0, kind, 0, 0, 1);
        list.push_back(&a);
    }
    // These moves happen after add_body, so the bodies hold outdated positions. A step that wrote
    // its body back without reading the actor first would undo them.
    list[1]->set_position({1111.111f, 2222.222f, 33.333f});
    list[3]->set_position({-5.55f, 0.01f, 7.77f});
    list[5]->set_angles(0.5f, 0.25f, 0.125f);
    std::vector<D3DVECTOR> where;
    // The expected positions are taken after the moves above, since those are what the steps must
    // preserve.
    for (Actor* a : list) {
        where.push_back(position_of(*a));
        a->eval_stamp = 77; // a write would reset it
    }
    // Twenty steps let a tiny drift per step add up until it shows.
    for (int n = 0; n < 20; ++n) {
        advance(33);
        world.step();
    }
    for (size_t k = 0; k < list.size(); ++k) {
        SCOPED_TRACE(k);
        const D3DVECTOR p = position_of(*list[k]);
        EXPECT_EQ(p.x, where[k].x);
        EXPECT_EQ(p.y, where[k].y);
        EXPECT_EQ(p.z, where[k].z);
        EXPECT_EQ(list[k]->eval_stamp, 77u) << "not written back";
    }
    EXPECT_EQ(list[5]->angles[0], 0.5f);
}

// A sleeping body does not follow its actor: its position stays at 100 while the actor stands at
// 900. Waking it reads nothing by itself in this test; the value is checked after the next step,
// which picks up the actor's position.
TEST_F(PhysicsWorldTest, StepSkipsSleepingBodies)
{
    world.set_enabled(1);
    Actor& a = actors.make({100, 0, 0});
    const int32_t i = world.add_body(&a, 0, 1, 0, 0, 0);
    a.set_position({900, 0, 0});
    advance(33);
    world.step();
    EXPECT_NEAR(body(i).current.position.x * physics_world_from_body, 100.0f, 1e-3f);
    world.set_body_active(i, 1);
    advance(33);
    world.step();
    EXPECT_NEAR(body(i).current.position.x * physics_world_from_body, 900.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, RestLaysTheBodyOnItsGroundAndKeepsThePush)
{
    with_floor();
    const int32_t i = world.add_body(&actors.make({1250, 2375, 80}), 0, 1, 0, 0, 1);
    // The body was awake because it was placed; it is put to rest first so that the push below can
    // be seen to wake it.
    world.set_body_active(i, 0);
    PhysicsBody& b = body(i);
    ASSERT_EQ(world.is_body_active(i), 0);
    // The arguments are the vector, the start and the duration. The end is kept as start plus
    // duration, here 500 + 250 = 750.
    b.push({1, 2, 3}, 500, 250);
    EXPECT_EQ(world.is_body_active(i), 1) << "a push wakes the body";
    b.set_command_a({4, 5, 6}, 100, 50);
    EXPECT_EQ(b.current.command_a.end, 150);
    EXPECT_EQ(b.current.command_a.duration, 50.0f);
    // Commands A and B exclude each other: setting one wipes the other, vector and times included.
    // A is set again afterwards so that the rest below has a command to stop.
    b.set_command_b({7, 8, 9}, 200, 60);
    EXPECT_EQ(b.current.command_a.vector.x, 0.0f) << "B clears A";
    b.set_command_a({4, 5, 6}, 100, 50);
    EXPECT_EQ(b.current.command_b.start, 0) << "A clears B";
    // These values are all nonzero or off, apart from the ground flag, which is turned to 0, so
    // that each field rest must change can be seen to change.
    b.current.velocity = {1, 1, 1};
    b.current.angular_velocity = {2, 2, 2};
    b.current.ground_flag = 0;
    b.contact = 3;
    b.rest[0] = b.rest[1] = 9;

    world.set_body_active(i, 0);
    EXPECT_EQ(world.is_body_active(i), 0);
    EXPECT_EQ(b.active_slot, 0);
    // The centre goes to the ground height itself, in physics units; neither the old height of 80
    // nor the radius of 1 plays a part.
    EXPECT_FLOAT_EQ(b.current.position.z, 50.0f / 46.1f);
    EXPECT_EQ(b.current.velocity.y, 0.0f);
    EXPECT_EQ(b.current.angular_velocity.z, 0.0f);
    EXPECT_EQ(b.current.ground_flag, 1);
    EXPECT_EQ(b.contact, 0);
    EXPECT_EQ(b.rest[0], 9);
    EXPECT_EQ(b.rest[1], 0);
    // Rest ends the command by zeroing its duration but leaves its vector readable. The push keeps
    // its times, so it still counts when the body wakes again.
    EXPECT_EQ(b.current.command_a.duration, 0.0f);
    EXPECT_EQ(b.current.command_a.vector.x, 4.0f);
    EXPECT_EQ(b.current.push.duration, 250.0f);
    EXPECT_EQ(b.current.push.end, 750);

    // At rest already: only the rest word changes.
    b.rest[1] = 4;
    b.current.position.z = 9;
    // A body with no active slot is not laid on the ground a second time, so the height of 9 set
    // by hand survives.
    world.set_body_active(i, 0);
    EXPECT_EQ(b.rest[1], 0);
    EXPECT_EQ(b.current.position.z, 9.0f);
}

// The arguments after the index follow the order of add_body. A refused reset leaves the body as
// it was, awake and with its old owner; an accepted one runs the setup again on the same index.
TEST_F(PhysicsWorldTest, ResetBodySetsUpAgainUnlessRefused)
{
    with_floor();
    Actor& a = actors.make({1250, 2375, 80}, sphere, {0, 0, 0, 2});
    const int32_t i = world.add_body(&a, 1, 1, 0, 1, 1);
    // The new radius reaches the body only when setup reads the shape again, which is how the size
    // check below tells that it ran.
    a.shape[3] = 5;
    world.reset_body(i, 2, 4, 1, 2, 0);
    EXPECT_EQ(body(i).owner_value, 1) << "refused: nothing changes";
    EXPECT_EQ(world.is_body_active(i), 1);

    world.reset_body(i, 2, 4, 0, 2, 0);
    const PhysicsBody& b = body(i);
    EXPECT_EQ(b.owner_value, 2);
    EXPECT_EQ(b.kind, 4);
    EXPECT_EQ(b.material, 2);
    EXPECT_EQ(b.size.x, 5.0f);
    EXPECT_EQ(b.current.ground_triangle, 0) << "not placed";
    EXPECT_EQ(b.current.ground_point[0], 1250);
    // The body was awake before; a reset without placing puts it to sleep, just as adding without
    // placing does.
    EXPECT_EQ(world.is_body_active(i), 0);
    world.reset_body(99, 2, 4, 0, 2, 1);
}

// The gentle mesh has a normal whose vertical part equals its horizontal part, ratio 1, and it is
// flattened to straight up for an ordinary kind. The steep one has ratio 1/3 and keeps its normal,
// except for kinds such as 9 and 19 that flatten any slope tested here.
TEST_F(PhysicsWorldTest, GroundAtFlattensGentleSlopes)
{
    const D3DVECTOR up{0, 0, 1};
    TestNavMesh& flat = path.add_mesh(4, 4, 100, 50.0f);
    TestNavMesh& gentle = path.add_mesh(4, 4, 100, 0.0f, 1.0f); // slope 1
    TestNavMesh& steep = path.add_mesh(4, 4, 100, 0.0f, -3.0f); // slope 1/3
    path.add_slot(&flat, nullptr, 1000, 2000);
    path.add_slot(&gentle, nullptr, 5000, 0);
    path.add_slot(&steep, nullptr, 9000, 0);
    path.install();
    struct Case
    {
        const char* what;
        TestNavMesh* mesh;
        float x;
        int32_t kind;
        float height;
        bool up;
    } cases[] = {
        {"flat", &flat, 1150, 1, 50, true},
        {"gentle, any kind", &gentle, 5150, 1, 150, true},
        {"steep keeps its normal", &steep, 9150, 1, -450, false},
        {"steep, a flattening kind", &steep, 9150, 9, -450, true},
        {"steep, kind 19", &steep, 9150, 19, -450, true},
        {"steep, kind 12", &steep, 9150, 12, -450, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        D3DVECTOR n{9, 9, 9};
        float h = 0;
        // x and y are world coordinates and the slot's offset is taken off inside: 9150 - 9000 =
        // 150, times -3 gives -450. The given triangle's plane is used without testing that the
        // point lies on it; y 2050 is far outside the gentle mesh, which is 400 units deep.
        world.ground_at(n, h, c.mesh->handle(), 1, c.x, 2050, c.kind);
        EXPECT_FLOAT_EQ(h, c.height) << "in mesh coordinates";
        const D3DVECTOR want = c.up ? up : c.mesh->normal();
        EXPECT_FLOAT_EQ(n.x, want.x);
        EXPECT_FLOAT_EQ(n.z, want.z);
    }
    D3DVECTOR n;
    world.ground_normal_at(n, steep.handle(), 1, 9150, 10);
    EXPECT_FLOAT_EQ(n.x, steep.normal().x) << "no flattening";

    // Off the mesh: 0, or the low ground when it is switched on.
    for (int16_t low : {0, 1}) {
        world.off_mesh_low_ground = low;
        float h = 7;
        n = {9, 9, 9};
        // Triangle 0 on a real mesh and a triangle number without a mesh, as below, both count as
        // off the mesh. The normal is then straight up, so callers get a usable vector in either
        // case.
        world.ground_at(n, h, flat.handle(), 0, 1150, 2050, 1);
        EXPECT_EQ(h, low ? -5000.0f : 0.0f);
        EXPECT_EQ(n.z, 1.0f);
        world.ground_at(n, h, nullptr, 3, 1150, 2050, 1);
        EXPECT_EQ(h, low ? -5000.0f : 0.0f);
    }
    world.ground_normal_at(n, nullptr, 3, 0, 0);
    EXPECT_EQ(n.z, 1.0f);
}

// move_body answers 0 when the way is blocked, 1 when the actor was moved and 2 when there was no
// actor to move. The target is passed by reference because its height is replaced by the ground
// height when a body is given.
TEST_F(PhysicsWorldTest, MoveBodyFollowsTheGround)
{
    Actor& a = actors.make({1250, 2375, 80});
    // No mesh data: the actor goes straight to the target.
    D3DVECTOR to{10, 20, 30};
    EXPECT_EQ(world.move_body(&a, nullptr, {0, 0, 0}, to), 1);
    EXPECT_EQ(position_of(a).z, 30.0f);
    EXPECT_EQ(world.move_body(nullptr, nullptr, {0, 0, 0}, to), 2);

    with_floor(0.5f); // rises 50 per cell eastwards
    a.set_position({1250, 2375, 80});
    const int32_t i = world.add_body(&a, 0, 1, 0, 0, 1);
    PhysicsBody& b = body(i);
    EXPECT_EQ(world.move_body(&a, nullptr, {0, 0, 0}, to), 1) << "no body: straight there";
    EXPECT_EQ(position_of(a).x, 10.0f);
    // The call without a body took the actor to the target, so it is put back over the mesh where
    // its body still stands.
    a.set_position({1250, 2375, 80});

    struct Case
    {
        const char* what;
        D3DVECTOR to;
        int16_t answer;
    } cases[] = {
        {"within the slot", {1420.6f, 2150.2f, 0}, 1},
        {"up the slope", {1830.9f, 2950.5f, 500}, 1},
        {"off every mesh", {3000, 2500, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts where the last one left the actor, so the order of the rows matters.
        const D3DVECTOR from = position_of(a);
        const PhysicsBodyState before = b.current;
        D3DVECTOR target = c.to;
        EXPECT_EQ(world.move_body(&a, &b, from, target), c.answer);
        if (c.answer == 0) {
            EXPECT_TRUE(same_state(before, b.current)) << "blocked: the body stays";
            EXPECT_EQ(position_of(a).x, from.x) << "and so does the actor";
            continue;
        }
        // For the second row this is 50 + 0.5 * 830.9 = 465.45, which replaces the requested
        // height of 500.
        const float ground = 50.0f + 0.5f * (c.to.x - 1000.0f);
        EXPECT_FLOAT_EQ(target.z, ground) << "the target is put on the ground";
        EXPECT_FLOAT_EQ(b.current.ground_height, ground);
        EXPECT_EQ(b.current.ground_triangle, floor->holding(c.to.x - 1000.0f, c.to.y - 2000.0f));
        EXPECT_EQ(b.current.ground_point[0], static_cast<int32_t>(c.to.x));
        EXPECT_EQ(position_of(a).x, c.to.x);
        EXPECT_EQ(position_of(a).z, target.z);
    }

    // Across a blocked triangle inside the slot: no way through.
    floor->block[static_cast<size_t>(floor->triangle_of(6, 3, false) - 1)] = navmesh_blocked;
    // Both halves of cell (6, 3) are blocked, since a straight line through the cell could
    // otherwise pass through the open one. The array starts at 0 and triangle numbers at 1, hence
    // the - 1.
    floor->block[static_cast<size_t>(floor->triangle_of(6, 3, true) - 1)] = navmesh_blocked;
    D3DVECTOR past{1790, 2350, 0};
    a.set_position({1520, 2350, 0});
    // The actor was moved by hand, so the body's triangle is out of date. Settling brings it to
    // cell (5, 3), from which the walk must start.
    world.settle_body(i);
    // The path from x 1520 to 1790 crosses the blocked cell at 1600 to 1700. Being blocked
    // outranks the missing actor, so the answer is 0 and not 2.
    EXPECT_EQ(world.move_body(nullptr, &b, position_of(a), past), 0);
    past = {1590, 2350, 0};
    EXPECT_EQ(world.move_body(nullptr, &b, position_of(a), past), 2) << "no actor given";
}

// Mesh and triangle go in as the place the move starts from and come out as the place it crossed
// into. A call follows one border at a time: (150, 20) lies below the diagonal of cell (1, 0), yet
// the answer is the triangle above it, the first one entered from the west. A refused move leaves
// both unchanged.
TEST_F(PhysicsWorldTest, CheckPassThrough)
{
    // Two meshes side by side in slots with their own offsets.
    TestNavMesh& west = path.add_mesh(2, 2, 100);
    TestNavMesh& east = path.add_mesh(2, 2, 100);
    path.add_slot(&west, nullptr, 0, 0);
    path.add_slot(&east, nullptr, 200, 0);
    path.install();
    // A reset world has this check switched off, so the test must turn it on.
    world.pass_through_check_off = 0;
    const int32_t start = west.triangle_of(0, 0, false); // below the diagonal of (0, 0)
    struct Case
    {
        const char* what;
        NavMesh* mesh;
        int32_t triangle;
        D3DVECTOR from, to;
        int16_t answer;
        NavMesh* mesh_after;
        int32_t triangle_after;
    } cases[] = {
        {"no mesh", nullptr, start, {60, 20, 0}, {300, 20, 0}, 1, nullptr, start},
        {"no move", west.handle(), start, {60, 20, 0}, {60, 20, 0}, 1, west.handle(), start},
        {"stays inside", west.handle(), start, {60, 20, 0}, {80, 30, 0}, 1, west.handle(), start},
        {"into the neighbour",
         west.handle(),
         start,
         {60, 20, 0},
         {150, 20, 0},
         1,
         west.handle(),
         west.triangle_of(1, 0, true)},
        {"over a border into the next slot",
         west.handle(),
         west.triangle_of(1, 0, false),
         {160, 20, 0},
         {250, 20, 0},
         1,
         east.handle(),
         east.triangle_of(0, 0, true)},
        {"off every mesh",
         west.handle(),
         west.triangle_of(0, 0, true),
         {20, 60, 0},
         {-50, 60, 0},
         0,
         west.handle(),
         west.triangle_of(0, 0, true)},
        {"no triangle", west.handle(), 0, {60, 20, 0}, {150, 20, 0}, 0, west.handle(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The call may overwrite both values, so each row works on copies and keeps its inputs for
        // the comparison.
        NavMesh* mesh = c.mesh;
        int32_t triangle = c.triangle;
        EXPECT_EQ(world.check_pass_through(mesh, triangle, 1, c.from, c.to), c.answer);
        EXPECT_EQ(mesh, c.mesh_after);
        EXPECT_EQ(triangle, c.triangle_after);
    }
    world.pass_through_check_off = 1;
    NavMesh* mesh = west.handle();
    int32_t triangle = west.triangle_of(0, 0, true);
    // This is the move that was refused as off every mesh; with the check off it passes.
    EXPECT_EQ(world.check_pass_through(mesh, triangle, 1, {20, 60, 0}, {-50, 60, 0}), 1);
}

// Settling works on a sleeping body too, and reads the actor's position anew. The flag is 1 when
// the actor is above the ground: at x 1650 the ground is 50 + 0.25 * 650 = 212.5, higher than the
// actor's 100, so it is 0. At x 1250 it is 112.5, below 300, so it is 1.
TEST_F(PhysicsWorldTest, SettleBodyReadsTheGroundInMeshCoordinates)
{
    with_floor(0.25f);
    Actor& a = actors.make({1250, 2375, 300});
    const int32_t i = world.add_body(&a, 0, 1, 0, 0, 0);
    struct Case
    {
        D3DVECTOR at;
        int16_t flag;
    } cases[] = {{{1250, 2375, 300}, 1}, {{1650, 2100, 100}, 0}, {{1850, 2100, 300}, 1}};
    for (const Case& c : cases) {
        a.set_position(c.at);
        world.settle_body(i);
        const PhysicsBody& b = body(i);
        EXPECT_FLOAT_EQ(b.current.ground_height, 50.0f + 0.25f * (c.at.x - 1000.0f));
        EXPECT_EQ(b.current.ground_triangle, floor->holding(c.at.x - 1000, c.at.y - 2000));
        EXPECT_EQ(b.current.ground_mesh, floor->handle());
        EXPECT_EQ(b.current.ground_flag, c.flag);
        EXPECT_TRUE(same_state(b.current, b.previous)) << "settling commits";
    }
    // No ground under the actor: nothing changes.
    const PhysicsBodyState before = body(i).current;
    // No slot covers this point. The body then keeps its last ground instead of being cleared.
    a.set_position({-500, 0, 0});
    world.settle_body(i);
    EXPECT_TRUE(same_state(before, body(i).current));
    world.settle_body(42);
}

TEST_F(PhysicsWorldTest, MarkGroundAtOneOrBothLevels)
{
    // The slot's first mesh is level 1, its second level 0.
    TestNavMesh& upper = path.add_mesh(4, 4, 100, 0.0f);
    TestNavMesh& lower = path.add_mesh(4, 4, 100, 0.0f);
    path.add_slot(&upper, &lower, 1000, 0);
    path.install();
    const int32_t t = upper.triangle_of(1, 1, false);
    auto state = [](const TestNavMesh& m, int32_t n) { return m.block[size_t(n - 1)]; };

    NavMesh* out = nullptr;
    // After the point come the level and the new block state; level -1 means both. The triangle is
    // returned and its mesh goes to out. The point is (160, 120) in the mesh, so cell (1, 1),
    // below its diagonal.
    EXPECT_EQ(world.mark_ground_at(1160, 120, 10, 1, 1, out), t);
    EXPECT_EQ(out, upper.handle());
    EXPECT_EQ(state(upper, t), 1);
    EXPECT_EQ(state(lower, t), 0);
    EXPECT_EQ(upper.label_calls, 1);
    EXPECT_EQ(upper.region[size_t(t - 1)], -1) << "relabelled: blocked has no region";

    EXPECT_EQ(world.mark_ground_at(1160, 120, 10, -1, 1, out), t);
    EXPECT_EQ(out, upper.handle()) << "level 1 answers first";
    // The upper triangle was blocked already, which does not stop the search from going on to the
    // lower level.
    EXPECT_EQ(state(lower, t), 1);
    EXPECT_EQ(lower.label_calls, 1);

    // A blocked triangle is found again to be freed.
    EXPECT_EQ(world.mark_ground_at(1160, 120, 10, 0, 0, out), t);
    EXPECT_EQ(out, lower.handle());
    EXPECT_EQ(state(lower, t), 0);

    // out starts as a real mesh so that the null afterwards proves a miss clears it.
    out = upper.handle();
    EXPECT_EQ(world.mark_ground_at(-50, 120, 10, -1, 1, out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(world.mark_ground_at(-50, 120, 10, 1, 1, out), 0);
}

// The triangles in the box are collected first and checked against the bodies before any is
// changed, so a refusal leaves the mesh as it was. Changes are followed by a relabelling, which
// keeps the regions in step with the blocks.
TEST_F(PhysicsWorldTest, MarkGroundInBoxRefusesUnderABody)
{
    with_floor();
    auto blocked_count = [&] {
        return std::count(floor->block.begin(), floor->block.end(), navmesh_blocked);
    };
    // Cells (1..2, 1..2) lie wholly inside: 8 triangles.
    const Box3 cells{{1100, 2100, 0}, {1300, 2300, 100}};

    // Nothing to free: nothing collected, relabelled all the same.
    EXPECT_EQ(world.mark_ground_in_box(cells, nullptr, 1, 0, 0), 1);
    EXPECT_EQ(blocked_count(), 0);
    EXPECT_EQ(floor->label_calls, 1);

    // A level-1 body standing in the box refuses the block; a level-0 one
    // does not stand on this level.
    Actor& a = actors.make({1150, 2120, 50});
    const int32_t i = world.add_body(&a, 0, 1, 0, 0, 1);
    // The body at (1150, 2120) stands in cell (1, 1), inside the box. Its kind, 1, matches the
    // level being blocked; the body added next differs in having kind 0.
    EXPECT_EQ(world.mark_ground_in_box(cells, nullptr, 1, 1, 0), 0);
    EXPECT_EQ(blocked_count(), 0) << "refused: no triangle changes";
    world.remove_body(i);
    world.add_body(&a, 0, 0, 0, 0, 1);
    EXPECT_EQ(world.mark_ground_in_box(cells, nullptr, 1, 1, 0), 1);
    EXPECT_EQ(blocked_count(), 8);
    EXPECT_EQ(floor->region[size_t(floor->triangle_of(1, 1, false) - 1)], -1);

    // Freeing under a body is allowed.
    EXPECT_EQ(world.mark_ground_in_box(cells, nullptr, -1, 0, 0), 1);
    EXPECT_EQ(blocked_count(), 0);

    // A box placed by a matrix: turned a quarter about z around (1200, 2200).
    D3DMATRIX m;
    matrix_rotation_z(m, 3.14159265f / 2);
    matrix_set_pos(m, {1200, 2200, 0});
    // The quarter turn maps local (x, y) to (-y, x), so x spans 1200 - 0.5 to 1200 + 200.5 and y
    // spans 2200 -+ 100.5. The extra half unit keeps the cell corners inside in spite of rounding
    // in the rotation.
    const Box3 local{{-100.5f, -200.5f, 0}, {100.5f, 0.5f, 100}};
    EXPECT_EQ(world.mark_ground_in_box(local, &m, 1, 1, 0), 1);
    // In the world it spans x 1200..1400, y 2100..2300: cells (2..3, 1..2).
    EXPECT_EQ(blocked_count(), 8);
    EXPECT_TRUE(floor->blocked(floor->triangle_of(3, 2, true)));
    // Without the turn the box would cover cell (1, 1) and miss cell (3, 2), so these two checks
    // show that the rotation was applied and not just the offset.
    EXPECT_FALSE(floor->blocked(floor->triangle_of(1, 1, true)));
}

TEST_F(PhysicsWorldTest, FreeDropsEverything)
{
    with_floor();
    world.add_body(&actors.make({1250, 2375, 80}), 0, 1, 0, 0, 1);
    // A sector is added by hand so that the count has something to drop.
    world.sectors.add(floor->handle(), nullptr, 0, 0, Box3{{0, 0, 0}, {1, 1, 1}});
    world.free();
    EXPECT_EQ(world.get_body(1), nullptr);
    EXPECT_EQ(world.sectors.count, 0);
    EXPECT_EQ(world.active, nullptr);
    world.set_enabled(1);
    advance(10);
    world.step(); // no active list: only the time
    EXPECT_EQ(world.last_step_time, game_sys.total_game_time);
    // reset makes the world usable again after free: it builds a new active list and points the
    // sectors back at this world's bodies. The fixture's own free then releases what was made
    // here.
    world.reset();
    EXPECT_EQ(world.enabled, 0);
    EXPECT_EQ(world.pass_through_check_off, 1);
    EXPECT_NE(world.active, nullptr);
    EXPECT_EQ(world.sectors.bodies, &world.bodies);
}

// Material 1 gives 0.9 with its flag set, material 2 gives 1.0 with flag 0 and 0.9 with a nonzero
// one, and other materials give 0. The function is static and reads the material from the body, so
// no started world is needed.
TEST(PhysicsMaterialTest, Factor)
{
    PhysicsBody b;
    struct Case
    {
        int16_t material, flag;
        float factor;
    } cases[] = {{1, 1, 0.9f}, {2, 0, 1.0f}, {2, 5, 0.9f}, {0, 1, 0.0f}, {3, 0, 0.0f}};
    for (const Case& c : cases) {
        b.material = c.material;
        EXPECT_EQ(PhysicsWorld::material_factor(b, c.flag), c.factor);
    }
}

} // namespace
