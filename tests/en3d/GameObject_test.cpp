// The game-object root: its start values, the kind table (category,
// distance culling, shown) and the angle helpers' wrap into -pi..pi.
#include "en3d/GameObject.h"

#include "support/RecordingServices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// As a float this lies slightly above the real pi, one reason the angle checks allow a small
// tolerance.
constexpr float pi = 3.14159265f;

// Gives each test a fresh object, while the view distances and the kind 7 switch are globals that
// outlive it. They are therefore set before each test and cleared after it, so no test sees
// another's values.
class GameObjectTest : public ::testing::Test
{
protected:
    // Declared before the object, so it is built first and destroyed last.
    RecordingServices services;
    GameObject object;

    void SetUp() override
    {
        // General, near unit and far unit distance, then the switch between the last two. The
        // three distances differ, so a result shows which one was picked.
        object_view_distances = {500.0f, 120.0f, 900.0f, false};
        kind7_shown = false;
    }
    void TearDown() override
    {
        object_view_distances = {};
        kind7_shown = false;
    }
};

TEST_F(GameObjectTest, StartsAllZero)
{
    EXPECT_EQ(object.kind, 0);
    EXPECT_EQ(object.get_position().x, 0.0f);
    EXPECT_EQ(object.get_position().y, 0.0f);
    EXPECT_EQ(object.get_position().z, 0.0f);
    EXPECT_EQ(object.get_direction(), 0.0f);
    EXPECT_EQ(object.get_angle2(), 0.0f);
    EXPECT_EQ(object.get_angle3(), 0.0f);
    // Scale starts at 0 as well, not at 1.
    EXPECT_EQ(object.get_scale(), 0.0f);
}

TEST_F(GameObjectTest, SettersStoreWhatGettersReturn)
{
    object.set_position(1.0f, 2.0f, 3.0f);
    object.relocate(4.0f, 5.0f, 6.0f);
    object.set_direction(0.5f);
    object.set_angle2(0.25f);
    object.set_angle3(-1.0f);
    object.set_scale(2.0f);
    EXPECT_EQ(object.get_position().x, 4.0f);
    EXPECT_EQ(object.get_position().z, 6.0f);
    EXPECT_EQ(object.get_direction(), 0.5f);
    EXPECT_EQ(object.get_angle2(), 0.25f);
    EXPECT_EQ(object.get_angle3(), -1.0f);
    EXPECT_EQ(object.get_scale(), 2.0f);
    // on_culled hands its argument back unchanged.
    EXPECT_EQ(object.on_culled(0), 0);
    EXPECT_EQ(object.on_culled(3), 3);
}

struct KindRow
{
    int32_t kind;
    int category;
    int culls;      // view_distance's answer
    float distance; // what it writes with the near unit distance selected
};

TEST_F(GameObjectTest, KindTable)
{
    // Kinds 99 and -1 stand for values outside the table: they fall back to category 2 and the
    // general distance. Only 8 and 23 take the unit distance, and 7 answers 0 yet still writes its
    // distance.
    const KindRow rows[] = {
        {0, 2, 1, 500.0f},  {1, 2, 1, 500.0f},  {2, 3, 1, 500.0f},  {7, 2, 0, 500.0f},
        {8, 1, 1, 120.0f},  {13, 1, 1, 500.0f}, {15, 1, 1, 500.0f}, {17, 1, 1, 500.0f},
        {19, 3, 1, 500.0f}, {20, 2, 1, 500.0f}, {23, 2, 1, 120.0f}, {99, 2, 1, 500.0f},
        {-1, 2, 1, 500.0f},
    };
    for (const KindRow& r : rows) {
        SCOPED_TRACE(r.kind);
        object.kind = r.kind;
        EXPECT_EQ(object.category(), r.category);
        // No row expects a negative distance, so a call that wrote nothing would show.
        float d = -1.0f;
        EXPECT_EQ(object.view_distance(nullptr, d), r.culls);
        EXPECT_EQ(d, r.distance);
    }
}

TEST_F(GameObjectTest, UnitsTakeTheFarUnitDistanceWhenSwitched)
{
    object_view_distances.unit_far_on = true;
    for (int32_t kind : {8, 23}) {
        object.kind = kind;
        float d = 0.0f;
        EXPECT_EQ(object.view_distance(nullptr, d), 1);
        EXPECT_EQ(d, 900.0f);
    }
    // The switch concerns the unit kinds only; kind 1 keeps the general distance.
    object.kind = 1;
    float d = 0.0f;
    object.view_distance(nullptr, d);
    EXPECT_EQ(d, 500.0f);
}

TEST_F(GameObjectTest, ShownFollowsTheSwitchAndTheView)
{
    object.kind = 1;
    EXPECT_TRUE(object.is_shown());

    object.kind = 7;
    EXPECT_FALSE(object.is_shown());
    kind7_shown = true;
    EXPECT_TRUE(object.is_shown());

    object.kind = 23;
    // The view is read at each call, so the same object appears at view 5 and is hidden again at
    // 6.
    for (int32_t view = 0; view <= 7; ++view) {
        services.world.view = view;
        EXPECT_EQ(object.is_shown(), view == 5) << view;
    }
}

TEST_F(GameObjectTest, AngleToXyWrapsIntoPlusMinusPi)
{
    object.set_position(10.0f, 10.0f, 0.0f);
    object.set_direction(0.0f);
    EXPECT_EQ(object.angle_to_xy({10.0f, 10.0f, 5.0f}), 0.0f); // on the spot
    EXPECT_NEAR(object.angle_to_xy({20.0f, 10.0f, 0.0f}), 0.0f, 1e-5f);
    EXPECT_NEAR(object.angle_to_xy({10.0f, 20.0f, 0.0f}), pi / 2, 1e-5f);
    EXPECT_NEAR(object.angle_to_xy({10.0f, 0.0f, 0.0f}), -pi / 2, 1e-5f);
    // A point straight behind may come out as +pi or -pi, so only the size is checked.
    EXPECT_NEAR(std::fabs(object.angle_to_xy({0.0f, 10.0f, 0.0f})), pi, 1e-5f);

    // Every heading and direction stays within -pi..pi.
    for (int h = -12; h <= 12; ++h) {
        // Headings run from -7.2 to 7.2, more than a full turn. With heading -7.2 and a bearing of
        // 2.75 the raw difference is 9.95, and two turns must come off to reach -2.62.
        object.set_direction(static_cast<float>(h) * 0.6f);
        for (int a = 0; a < 16; ++a) {
            const float t = static_cast<float>(a) * pi / 8;
            const D3DVECTOR p{10.0f + std::cos(t), 10.0f + std::sin(t), 0.0f};
            const float r = object.angle_to_xy(p);
            EXPECT_LE(std::fabs(r), pi + 1e-5f);
            // The result turns the heading onto the point.
            EXPECT_NEAR(std::cos(object.get_direction() + r), std::cos(t), 1e-4f);
            // Sine and cosine are compared instead of the angles, which may differ by whole turns;
            // both are needed, as cosine alone cannot tell t from -t.
            EXPECT_NEAR(std::sin(object.get_direction() + r), std::sin(t), 1e-4f);
        }
    }
}

TEST_F(GameObjectTest, AngleHelpersTakeTheGivenPositionAndAngle)
{
    object.set_position(100.0f, 100.0f, 100.0f);
    object.set_direction(1.0f);
    object.set_angle2(pi / 2);
    const D3DVECTOR origin{0.0f, 0.0f, 0.0f};
    const float heading = 0.0f;
    // The pointers replace the object's own position and direction, which would give about 2.90
    // here instead of pi / 2.
    EXPECT_NEAR(object.angle_to_xy({0.0f, 5.0f, 0.0f}, &origin, &heading), pi / 2, 1e-5f);
    // x/z against the second angle, the position the object's own.
    EXPECT_NEAR(object.angle_to_xz({100.0f, 0.0f, 200.0f}), 0.0f, 1e-5f);
    // The offset is 100 in x and 0 in z, a bearing of 0; less the second angle of pi / 2 that
    // leaves -pi / 2. The y difference plays no part.
    EXPECT_NEAR(object.angle_to_xz({200.0f, 0.0f, 100.0f}), -pi / 2, 1e-5f);
    // On the spot the answer is a plain 0, without the second angle taken off.
    EXPECT_EQ(object.angle_to_xz({100.0f, 7.0f, 100.0f}), 0.0f);
}

} // namespace
