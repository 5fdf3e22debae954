// Actors: build from a definition, transforms, scale frame, bounding
// sphere and box, rotation from a matrix, scene links, teardown and the
// global switch table.
#include "ActorTestKit.h"
#include "en3d/Billboard.h"
#include "en3d/Math3D.h"
#include "en3d/VecMath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace actor_test;

namespace {

// Follows actors from build to deinit and checks their transforms, bounds and clock against
// numbers worked out by hand. Setters act on a small frame tree, in which the bone hangs from the
// actor's frame, or from a scale frame slipped in between, and the world-space queries read the
// result back. Several cases write fields such as def_mode, kind, follow_source and owner directly
// to select a path. Where follow_source or owner points at a local of the test it is cleared
// before the body ends, because the actor that actor() returns lives on until the fixture is torn
// down.
TEST_F(ActorTest, BuildGivesItsOwnPlaneCopyAndTheStartState)
{
    ActorDef* d = def(2);
    Actor& a = actor(d);
    ASSERT_NE(a.main_plane, nullptr);
    EXPECT_NE(a.main_plane, d->model->plane);
    EXPECT_EQ(a.main_plane->frame_mode, 4);
    EXPECT_EQ(a.main_plane->actor, &a);
    EXPECT_EQ(a.main_plane->frames[0].parent, a.frame);
    EXPECT_EQ(a.kind, 0);
    EXPECT_EQ(a.anim_index, 1);
    EXPECT_EQ(a.alpha_0, 255);
    EXPECT_EQ(a.alpha_1, 255);
    EXPECT_EQ(a.alpha_2, 255);
    EXPECT_EQ(a.fade_base_alpha, 255);
    EXPECT_EQ(a.shadow_option, 1);
    EXPECT_EQ(a.shown, 1);
    expect_near(a.box_min, -1, -2, -3);
    expect_near(a.box_max, 1, 2, 3);
    EXPECT_TRUE(a.is_ready());
}

TEST_F(ActorTest, AnglesTurnXThenYThenZ)
{
    Actor& a = actor(def());
    a.set_position({5, 6, 7});
    a.set_angles(0.3f, -0.7f, 1.1f);
    D3DMATRIX rx, ry, rz, want;
    // The first angle turns about z and the third about x, so 1.1 belongs here and 0.3 to the z
    // matrix.
    matrix_rotation_x(rx, 1.1f);
    matrix_rotation_y(ry, -0.7f);
    matrix_rotation_z(rz, 0.3f);
    // With row vectors the leftmost matrix acts first, so the product x * y * z turns about x
    // first. The two-argument call multiplies the result so far by rz in place.
    vecmath::matrix_multiply(want, rx, ry);
    vecmath::matrix_multiply(want, rz);
    D3DMATRIX m;
    a.get_rotation_matrix(m);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(m.m[r][c], want.m[r][c], 1e-5f) << r << c;
        }
    }
    D3DVECTOR p;
    a.get_position(p);
    expect_near(p, 5, 6, 7); // turning keeps the translation
    // Changing one angle must keep the other two, since the rotation is rebuilt from all three.
    a.set_angle_1(0.0f);
    float a1, a2, a3;
    a.get_angles(a1, a2, a3);
    EXPECT_FLOAT_EQ(a1, 0.0f);
    EXPECT_FLOAT_EQ(a2, -0.7f);
    EXPECT_FLOAT_EQ(a3, 1.1f);
}

TEST_F(ActorTest, ScaleNearOneLeavesNoScaleFrameInTheTree)
{
    const struct
    {
        float s;
        // The tolerance lies between 0.00005 and 0.0002 from one. A scale of -1 gets no frame
        // either, though the scale field keeps the value as given.
        bool framed;
    } cases[] = {{1.00005f, false}, {-1.0f, false}, {1.0002f, true}, {2.0f, true}, {0.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        // Each case takes a new actor, so a scale frame left over from an earlier scale cannot
        // influence where the bone hangs.
        Actor& a = actor(def());
        Frame* bone = &a.main_plane->frames[0];
        a.set_scale(c.s);
        EXPECT_FLOAT_EQ(a.scale, c.s);
        EXPECT_EQ(bone->parent == a.frame, !c.framed);
        if (c.framed) {
            ASSERT_NE(a.scale_frame, nullptr);
            EXPECT_EQ(a.scale_frame->parent, a.frame);
            EXPECT_EQ(bone->parent, a.scale_frame);
            EXPECT_FLOAT_EQ(a.scale_frame->local._22, c.s);
        }
    }
}

TEST_F(ActorTest, ScaleBackToOneTakesTheScaleFrameOutAndKeepsIt)
{
    Actor& a = actor(def());
    Frame* bone = &a.main_plane->frames[0];
    a.set_scale(3.0f);
    Frame* sf = a.scale_frame;
    a.set_scale(1.0f);
    EXPECT_EQ(a.scale_frame, sf);
    // The frame is only unlinked, not freed, and the bone goes back under the actor's frame. Code
    // that holds scale_frame must therefore not take a non-null pointer as a sign that a scale is
    // in effect.
    EXPECT_EQ(sf->parent, nullptr);
    EXPECT_EQ(bone->parent, a.frame);
    a.set_scale(2.0f); // reused
    EXPECT_EQ(a.scale_frame, sf);
    EXPECT_EQ(bone->parent, sf);
    EXPECT_EQ(sf->parent, a.frame);
}

TEST_F(ActorTest, BoundingSphereScalesAndMovesOnlyInWorldSpace)
{
    Actor& a = actor(def(1, 2.0f, {1, 0, 0}));
    a.set_position({10, 20, 30});
    a.set_scale(2.0f);
    D3DVECTOR c;
    float r = 0;
    a.get_bounding_sphere(c, r, false);
    expect_near(c, 1, 0, 0);
    EXPECT_FLOAT_EQ(r, 2.0f);
    a.get_bounding_sphere(c, r, true);
    // The centre is scaled before it is moved: 10 + 1 * 2 = 12, and the radius becomes 2 * 2 = 4.
    expect_near(c, 12, 20, 30);
    EXPECT_FLOAT_EQ(r, 4.0f);
    // A turned actor turns its centre.
    a.set_angle_1(3.14159265f / 2);
    a.get_bounding_sphere(c, r, true);
    // The quarter turn about z takes the scaled offset (2, 0, 0) to (0, 2, 0), which gives 10, 20
    // + 2, 30.
    expect_near(c, 10, 22, 30);
}

TEST_F(ActorTest, SpriteSphereIsNeverScaled)
{
    Actor& a = actor(def(1, 2.0f, {1, 0, 0}));
    // Set after the build, so the actor differs from an ordinary one in its kind alone. With the
    // scale of 3 an ordinary actor would report centre 3 and radius 6, even when unmoved.
    a.kind = Model::kind_sprite;
    a.set_scale(3.0f);
    D3DVECTOR c;
    float r = 0;
    a.get_bounding_sphere(c, r, true);
    expect_near(c, 1, 0, 0);
    EXPECT_FLOAT_EQ(r, 2.0f);
}

TEST_F(ActorTest, EmitterActorsAddTheirSourcePosition)
{
    Actor& a = actor(def(1, 1.0f, {1, 1, 1}));
    D3DVECTOR source{100, 0, 0};
    a.def_mode = Actor::def_emitter;
    a.follow_source = &source;
    a.set_position({5, 5, 5}); // not applied for emitters
    D3DVECTOR c;
    float r = 0;
    a.get_bounding_sphere(c, r, true);
    // The source is added to the local centre, 100 + 1 = 101; the actor's own position of 5 would
    // have made it 106.
    expect_near(c, 101, 1, 1);
    a.def_mode = Actor::def_shared; // the test's definition stays the test's
    a.follow_source = nullptr;
}

TEST_F(ActorTest, BillboardActorsFollowTheBillboardAndTakeItAlong)
{
    auto* b = new Billboard;
    b->position = {0, 50, 0};
    // Made by hand and not through actor(), because this actor takes over both its definition and
    // the billboard. Both must come from new and must not be deleted by anyone else.
    auto a = std::make_unique<Actor>();
    a->def = make_def(1, 1.0f, {1, 0, 0}).release();
    a->def_mode = Actor::def_billboard;
    a->follow_source = b;
    a->build_parts();
    D3DVECTOR c;
    float r = 0;
    a->get_bounding_sphere(c, r, true);
    expect_near(c, 1, 50, 0);
    a->deinit(); // deletes the definition and the billboard (the sanitizer sees a leak)
    EXPECT_EQ(a->def, nullptr);
    EXPECT_EQ(a->follow_source, nullptr);
}

TEST_F(ActorTest, BoundingBoxCornersMoveOnlyInWorldSpace)
{
    Actor& a = actor(def());
    a.set_position({10, 0, 0});
    a.set_scale(2.0f);
    D3DVECTOR box[2];
    a.get_bounding_box(box, false, camera);
    expect_near(box[0], -1, -2, -3);
    expect_near(box[1], 1, 2, 3);
    a.get_bounding_box(box, true, camera);
    // The corners are moved but not scaled: x runs from 10 - 1 to 10 + 1, where the scale of 2
    // would have given 8 to 12. This differs from the bounding sphere, which does take the scale.
    expect_near(box[0], 9, -2, -3);
    expect_near(box[1], 11, 2, 3);
}

TEST_F(ActorTest, RotationMatrixReachesTheOwnerOnlyWithOne)
{
    Actor& a = actor(def());
    a.set_angles(0.1f, 0.2f, 0.3f);
    D3DMATRIX m;
    matrix_from_angles(m, 1.0f, 0.0f, 0.0f);
    a.set_rotation_matrix(m);
    // Without owner the angles stay, so the next setter rebuilds from them.
    EXPECT_FLOAT_EQ(a.get_angle_1(), 0.1f);
    D3DMATRIX got;
    a.get_rotation_matrix(got);
    EXPECT_NEAR(got._11, std::cos(1.0f), 1e-5f);
    // Writing the same 0.2 again is enough to drop the matrix: the setter rebuilds the rotation
    // from the stored 0.1, 0.2, 0.3.
    a.set_angle_2(0.2f);
    a.get_rotation_matrix(got);
    D3DMATRIX old;
    matrix_from_angles(old, 0.1f, 0.2f, 0.3f);
    EXPECT_NEAR(got._11, old._11, 1e-5f);

    TestOwner owner;
    // With an owner set, the angles are taken out of the matrix, stored in the actor and passed on
    // to the owner, so a later angle setter would no longer undo it.
    a.owner = &owner;
    a.set_rotation_matrix(m);
    EXPECT_NEAR(a.get_angle_1(), 1.0f, 1e-5f);
    EXPECT_NEAR(owner.angle1, 1.0f, 1e-5f);
    EXPECT_NEAR(owner.angle2, 0.0f, 1e-5f);
    a.owner = nullptr;
}

TEST_F(ActorTest, PositionZeroesTheEvaluationStamp)
{
    Actor& a = actor(def());
    a.eval_stamp = 77;
    a.set_position({1, 2, 3});
    // A zero stamp makes the next collect evaluate the pose again even if the clock has not moved;
    // otherwise the actor would be drawn where it stood before. Scaling needs the same.
    EXPECT_EQ(a.eval_stamp, 0u);
    a.eval_stamp = 77;
    a.set_scale(2.0f);
    EXPECT_EQ(a.eval_stamp, 0u);
}

TEST_F(ActorTest, DeinitReleasesAndCallsBack)
{
    ActorDef* d = def();
    Actor& a = actor(d);
    a.set_scale(2.0f);
    // The callback is a lambda without captures, so it can reach only a static. It is cleared by
    // hand because a static keeps its value if the test is repeated in one process.
    static Actor* seen = nullptr;
    seen = nullptr;
    a.set_deinit_callback([](Actor* x) { seen = x; });
    a.resize_part_overrides(3, 4);
    a.deinit();
    EXPECT_EQ(seen, &a);
    EXPECT_EQ(a.main_plane, nullptr);
    EXPECT_EQ(a.frame, nullptr);
    EXPECT_EQ(a.scale_frame, nullptr);
    EXPECT_EQ(a.part_colour_overrides[3], nullptr);
    EXPECT_EQ(a.part_override_counts[3], 0);
    EXPECT_EQ(a.def, d); // shared: not the actor's
    EXPECT_NE(d->model, nullptr);
}

TEST_F(ActorTest, OwnedDefinitionGoesWithTheActor)
{
    auto a = std::make_unique<Actor>();
    // release() hands the definition over, since with def_owned it is deinit that deletes it; a
    // unique_ptr still holding it would delete it twice.
    a->def = make_def().release();
    a->def_mode = Actor::def_owned;
    a->build_parts();
    a->deinit();
    EXPECT_EQ(a->def, nullptr);
}

TEST_F(ActorTest, DefinitionWithoutAModelGivesAnActorThatDrawsNothing)
{
    ActorDef empty; // as a failed load leaves it
    Actor& a = actor(&empty);
    EXPECT_EQ(a.main_plane, nullptr);
    EXPECT_FALSE(a.is_ready());
    EXPECT_EQ(a.test_visible(camera, 1), 0);
    a.render(camera, 1);
    Plane** list = nullptr;
    // Starts at -1 so that the 0 expected below must have been written by collect.
    int count = -1;
    Frame* f = nullptr;
    a.collect(camera, 1, list, count, f);
    EXPECT_EQ(count, 0);
    // Appearance and part operations find no plane to change.
    a.set_alpha(10, 0);
    a.set_translucent(1, 0x80FFFFFF);
    a.set_texture_effect(1, Actor::all_parts);
    a.set_part_value(0, 1, true);
    a.set_bone_scale(0, 2, 2, 2, 1);
    a.attach_anim(nullptr, "walk", 0, 1, 1, 100);
    // Run here while the local definition still exists; the fixture's own teardown comes after it
    // is gone.
    a.deinit();
    EXPECT_EQ(a.frame, nullptr);
}

TEST_F(ActorTest, SwitchTableStartsOnAndIgnoresKeysOutsideIt)
{
    EXPECT_EQ(actor_switch_get(5), 1);
    actor_switch_set(5, 0);
    EXPECT_EQ(actor_switch_get(5), 0);
    // Any non-zero value is stored as 1. This also leaves the global table on again for whatever
    // runs next.
    actor_switch_set(5, 7);
    EXPECT_EQ(actor_switch_get(5), 1);
    // Valid keys are 0 to 255, so 256 is the first one past the end. Keys outside read as on even
    // after an attempt to switch them off.
    for (int key : {-1, 256, 1 << 30}) {
        SCOPED_TRACE(key);
        actor_switch_set(key, 0); // nothing to write
        EXPECT_EQ(actor_switch_get(key), 1);
    }
}

TEST_F(ActorTest, ClockIsRealTimeOnlyForRealTimeOwners)
{
    Actor& a = actor(def());
    game_sys.total_real_time = 500;
    game_sys.total_game_time = 200;
    EXPECT_EQ(a.clock_now(), 200u);
    TestOwner o;
    o.kind = GameObject::kind_real_time;
    a.owner = &o;
    EXPECT_EQ(a.clock_now(), 500u);
    // Any other kind counts as game time, just as having no owner does.
    o.kind = 8;
    EXPECT_EQ(a.clock_now(), 200u);
    a.owner = nullptr;
}

} // namespace
