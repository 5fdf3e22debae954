// Multi-part actors: shared bone frames, the sphere over the parts, part
// replacement and removal, colour-override tables, private bone frames;
// animation attachment and its clock; the evaluation cache; morph tables.
#include "ActorTestKit.h"
#include "en3d/AnimDef.h"
#include "en3d/Morph.h"
#include "en3d/PlaneHitMemo.h"
#include "en3d/SceneServices3d.h"
#include "en3d/SpriteDef.h"
#include "ilib/AsyncFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace actor_test;

namespace {

const std::string models = std::string(TAVRIN_DEMO_PACK_DIR) + "/MODEL/";
const std::string anims = std::string(TAVRIN_DEMO_PACK_DIR) + "/ANIM/";

class ActorPartsTest : public ActorTest
{};

TEST_F(ActorPartsTest, PartsShareTheFirstPartsFramesAndSpanTheSphere)
{
    ActorDef* a = def(1, 1.0f, {0, 0, 0}, 3);
    ActorDef* b = def(1, 2.0f, {4, 0, 0}, 3);
    b->model->box[3] = 9;
    Actor& m = multi({a, b});
    ASSERT_NE(m.part_planes[0], nullptr);
    ASSERT_NE(m.part_planes[1], nullptr);
    EXPECT_EQ(m.bone_count, 3);
    EXPECT_EQ(m.part_planes[0]->frames, m.bones);
    EXPECT_EQ(m.part_planes[1]->frames, m.bones);
    EXPECT_EQ(m.part_planes[1]->adjust_frames, m.bone_scale_frames);
    EXPECT_EQ(m.part_planes[0]->owns_frames, 0); // the actor frees them
    EXPECT_EQ(m.bones[0].parent, m.frame);
    expect_near(m.centre, 2, 0, 0);
    EXPECT_FLOAT_EQ(m.radius, 4.0f); // 2 + part b's radius 2
    EXPECT_FLOAT_EQ(m.box_max.x, 9.0f);
    EXPECT_EQ(m.get_bone_count(), 3);
}

TEST_F(ActorPartsTest, RemovingAndReplacingPartsRecomputesTheSphere)
{
    ActorDef* a = def(1, 1.0f, {0, 0, 0}, 2);
    ActorDef* b = def(1, 1.0f, {6, 0, 0}, 2);
    Actor& m = multi({a, b});
    m.remove_part(1);
    EXPECT_EQ(m.part_planes[1], nullptr);
    expect_near(m.centre, 0, 0, 0);
    EXPECT_FLOAT_EQ(m.radius, 1.0f);
    m.set_part(1, b);
    ASSERT_NE(m.part_planes[1], nullptr);
    EXPECT_EQ(m.part_planes[1]->frames, m.bones);
    expect_near(m.centre, 3, 0, 0);
    EXPECT_FLOAT_EQ(m.radius, 4.0f);
    m.set_part(1, nullptr); // no definition: the part goes
    EXPECT_EQ(m.part_planes[1], nullptr);
    expect_near(m.centre, 0, 0, 0);
    m.remove_part(0); // the only part
    expect_near(m.centre, 0, 0, 0);
    EXPECT_FLOAT_EQ(m.radius, 0.0f);
    m.set_part(10, a); // out of range: ignored
    m.remove_part(-1);
    EXPECT_EQ(m.part_defs[0], nullptr);
}

TEST_F(ActorPartsTest, OverrideTablesGrowShrinkAndRefuseOutsideIndexes)
{
    Actor& m = multi({def()});
    m.resize_part_overrides(2, 3);
    ASSERT_NE(m.part_colour_overrides[2], nullptr);
    for (int i = 0; i < 3; ++i) {
        m.set_part_override(2, i, SpriteColorOverride{int8_t(i), uint8_t(10 + i), 0, 0});
    }
    m.set_part_override(2, 3, SpriteColorOverride{9, 9, 9, 9}); // past the count
    m.set_part_override(2, -1, SpriteColorOverride{9, 9, 9, 9});
    m.set_part_override(11, 0, SpriteColorOverride{9, 9, 9, 9});
    m.resize_part_overrides(2, 5);
    EXPECT_EQ(m.part_override_counts[2], 5);
    EXPECT_EQ(m.part_colour_overrides[2][2].red, 12);
    EXPECT_EQ(m.part_colour_overrides[2][3].red, 0); // new entries are zero
    // Shrinking keeps the first entries and zeroes nothing before them.
    m.resize_part_overrides(2, 2);
    EXPECT_EQ(m.part_override_counts[2], 2);
    EXPECT_EQ(m.part_colour_overrides[2][0].red, 10);
    EXPECT_EQ(m.part_colour_overrides[2][1].red, 11);
    m.resize_part_overrides(2, 0);
    EXPECT_EQ(m.part_colour_overrides[2], nullptr);
    EXPECT_EQ(m.part_override_counts[2], 0);
    m.resize_part_overrides(-3, 4); // ignored
}

TEST_F(ActorPartsTest, BoneOffsetFirstInsertsScaleFramesOfOne)
{
    Actor& m = multi({def(1, 1.0f, {0, 0, 0}, 2)});
    Frame* bone = &m.bones[1];
    Frame* parent = bone->parent;
    m.eval_stamp = 9;
    m.set_bone_offset(1, 1, 2, 3);
    EXPECT_EQ(m.bones_private, 1);
    EXPECT_EQ(bone->parent, &m.bone_scale_frames[1]);
    EXPECT_EQ(m.bone_scale_frames[1].parent, parent);
    EXPECT_EQ(m.bone_inverse_frames[1].parent, bone);
    EXPECT_FLOAT_EQ(m.bone_scale_frames[1].local._11, 1.0f);
    EXPECT_FLOAT_EQ(m.bone_scale_frames[1].local._42, 2.0f);
    EXPECT_EQ(m.eval_stamp, 0u);
    m.set_bone_scale(1, 2, 4, 5, 1);
    EXPECT_FLOAT_EQ(m.bone_scale_frames[1].local._22, 4.0f);
    EXPECT_FLOAT_EQ(m.bone_inverse_frames[1].local._22, 0.25f);
    EXPECT_EQ(m.bone_inverse_frames[1].inherit_mode, Frame::inherit_carried);
    m.set_bone_scale(1, 2, 4, 5, 0);
    EXPECT_FLOAT_EQ(m.bone_inverse_frames[1].local._22, 1.0f);
    EXPECT_EQ(m.bone_inverse_frames[1].inherit_mode, Frame::inherit_world);
    m.set_bone_scale(7, 1, 1, 1, 0); // no such bone
}

TEST_F(ActorPartsTest, AnimationTimeWaitsForItsStartAndFollowsTheSpeed)
{
    Actor& a = actor(def());
    game_sys.total_game_time = 1000;
    a.set_anim_index(3, 2000, 1);
    EXPECT_EQ(a.anim_index, 3);
    a.advance_anim_time(1500);
    EXPECT_EQ(a.anim_time, 0u);
    a.advance_anim_time(1999);
    EXPECT_EQ(a.anim_time, 0u);
    a.advance_anim_time(2100);
    EXPECT_EQ(a.anim_time, 101u); // from the last update at 1999
    a.set_anim_speed(0.5f);
    a.set_anim_speed(-2.0f); // refused
    EXPECT_FLOAT_EQ(a.get_anim_speed(), 0.5f);
    a.advance_anim_time(2300);
    EXPECT_EQ(a.anim_time, 201u);
}

class ActorAnimTest : public ActorTest
{
protected:
    AnimDef anim;
    ActorDef strip;

    void SetUp() override
    {
        ActorTest::SetUp();
        async_io.mode = 0;
        async_io.init();
        scene_services_3d.bone_names_init();
        anim.load(anims.c_str(), "STRIP", false);
        strip.load(models.c_str(), "STRIP", 0, "STRIP", &anim, 0);
    }
    void TearDown() override
    {
        ActorTest::TearDown();
        strip.destroy();
        anim.unload(false);
        scene_services_3d.bone_names_free();
        async_io.shutdown();
        async_io.mode = -1;
    }
};

TEST_F(ActorAnimTest, AttachLooksTheAnimationUpAndBlendsFromThePose)
{
    Actor& a = actor(&strip);
    EXPECT_EQ(a.kind, Model::kind_skinned);
    ASSERT_NE(a.key_cursors, nullptr);
    ASSERT_NE(a.blend_states, nullptr);
    static int callbacks = 0;
    static int32_t rest = 0;
    int32_t linked = 0;
    anim.lookup("REST", rest, linked);
    ASSERT_GT(rest, 0);
    callbacks = 0;
    a.set_anim_callback([](Actor*, AnimDef*, int16_t number, int16_t) {
        EXPECT_EQ(number, rest);
        ++callbacks;
    });
    game_sys.total_game_time = 500;
    a.attach_anim(&anim, "REST", 400, 1, 1, 250);
    EXPECT_EQ(a.anim, &anim);
    EXPECT_EQ(a.anim_index, rest);
    EXPECT_EQ(a.anim_time, 100u);
    EXPECT_EQ(a.anim_loop, 1);
    EXPECT_EQ(a.blend_on, 1);
    EXPECT_EQ(a.blend_time, 250u);
    EXPECT_EQ(callbacks, 1);
    a.set_anim_callback(nullptr);
    a.attach_anim(&anim, "bend", 500, 0, 0, 0);
    EXPECT_EQ(a.blend_on, 0);
}

TEST_F(ActorAnimTest, OneEvaluationPerClockValueAndLevel)
{
    Actor& a = actor(&strip);
    a.attach_anim(&anim, "bend", 0, 1, 0, 0);
    static int evaluations = 0;
    evaluations = 0;
    a.set_pre_anim_callback([](Actor*, Camera*) { ++evaluations; });
    game_sys.total_game_time = 100;
    Plane** list = nullptr;
    int count = 0;
    Frame* f = nullptr;
    a.collect(camera, 1, list, count, f);
    a.collect(camera, 2, list, count, f);
    EXPECT_EQ(evaluations, 1);
    EXPECT_EQ(a.eval_stamp, 100u);
    a.set_position({1, 0, 0}); // forces the next one
    a.collect(camera, 1, list, count, f);
    EXPECT_EQ(evaluations, 2);
    game_sys.total_game_time = 150;
    a.collect(camera, 1, list, count, f);
    EXPECT_EQ(evaluations, 3);
    EXPECT_EQ(a.anim_time, 150u);
}

// The actor's plane shares the model's vertices; gathering it for drawing
// skins them to the bones' pose: upright at the start of the bend, the top
// row folded a quarter turn about x (to y = -1, z = 1) at its end.
TEST_F(ActorAnimTest, GatheringASkinnedActorMovesTheSharedVerticesToItsBones)
{
    Actor& a = actor(&strip);
    game_sys.total_game_time = 1000;
    a.attach_anim(&anim, "Bend", 1000, 0, 0, 0);
    Plane** list = nullptr;
    int count = 0;
    Frame* f = nullptr;
    auto top_row = [&] {
        a.collect(camera, 1, list, count, f);
        int32_t stride = 0;
        auto* base = static_cast<const uint8_t*>(a.main_plane->get_vertex(&stride));
        EXPECT_NE(base, nullptr);
        D3DVECTOR v{};
        if (base)
            std::memcpy(&v, base + 4 * stride, sizeof v);
        return v;
    };
    const D3DVECTOR start = top_row();
    EXPECT_NEAR(start.y, 0.0f, 1e-4f);
    EXPECT_NEAR(start.z, 2.0f, 1e-4f);
    game_sys.total_game_time = 2000;
    const D3DVECTOR end = top_row();
    EXPECT_NEAR(std::fabs(end.y), 1.0f, 1e-3f);
    EXPECT_NEAR(end.z, 1.0f, 1e-3f);
}

// Two actors of the strip, five units either side of the origin, share its
// vertices: every gathering leaves them in the pose of the actor gathered,
// at the clock's first value too, and while the clock stands still (a
// paused game, or a second camera in the same frame) when the other actor
// was gathered in between.
TEST_F(ActorAnimTest, GatheringLeavesTheSharedVerticesAtTheGatheredActor)
{
    Actor& left = actor(&strip);
    Actor& right = actor(&strip);
    Plane** list = nullptr;
    int count = 0;
    Frame* f = nullptr;
    // The strip's first vertex sits half a unit left of its actor.
    auto first_x = [&](Actor& a) {
        a.collect(camera, 1, list, count, f);
        int32_t stride = 0;
        auto* base = static_cast<const uint8_t*>(a.main_plane->get_vertex(&stride));
        D3DVECTOR v{};
        if (base)
            std::memcpy(&v, base, sizeof v);
        return v.x;
    };
    for (const uint32_t clock : {0u, 700u}) {
        SCOPED_TRACE(testing::Message() << "clock " << clock);
        game_sys.total_game_time = clock;
        left.set_position({-5, 0, 0});
        right.set_position({5, 0, 0});
        for (Actor* a : {&left, &right})
            a->attach_anim(&anim, "Bend", 0, 0, 0, 0);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            EXPECT_NEAR(first_x(left), -5.5f, 1e-3f);
            EXPECT_NEAR(first_x(right), 4.5f, 1e-3f);
        }
    }
}

// The strip's actors share its vertices, which a gathering leaves in the
// pose of the actor gathered: a hit test, and the figure test that the
// light, halo and camera occlusion run on many actors each frame, find each
// actor's figure where that actor stands now, whichever was gathered last,
// and also after it was moved without being gathered again; never the
// figure of another actor, nor one where the actor stood before. The
// shared vertices keep the pose of the actor gathered, for the draw.
TEST_F(ActorAnimTest, AHitTestFindsTheActorsFigureWhereItStandsNow)
{
    Actor& left = actor(&strip);
    Actor& right = actor(&strip);
    game_sys.total_game_time = 1000;
    for (Actor* a : {&left, &right})
        a->attach_anim(&anim, "Bend", 1000, 0, 0, 0); // upright at its start
    Plane** list = nullptr;
    int count = 0;
    Frame* f = nullptr;
    // A segment across the strip's plane through its middle row, by both tests.
    auto hits_at = [](Actor& a, const D3DVECTOR& at) {
        const D3DVECTOR from{at.x, at.y - 1.0f, at.z + 1.0f}, to{at.x, at.y + 1.0f, at.z + 1.0f};
        float t = -1.0f, ft = -1.0f;
        const int tri = a.hit_test(t, from, to, 1);
        EXPECT_EQ(a.figure_hit_test(*a.main_plane, ft, from, to, 1), tri);
        if (tri) {
            EXPECT_NEAR(t, 0.5f, 1e-3f);
            EXPECT_NEAR(ft, 0.5f, 1e-3f);
        }
        return tri > 0;
    };
    // The shared vertices' first one, half a unit left of the actor posed.
    auto shared_first_x = [&] {
        int32_t stride = 0;
        auto* base = static_cast<const uint8_t*>(left.main_plane->get_vertex(&stride));
        D3DVECTOR v{};
        if (base)
            std::memcpy(&v, base, sizeof v);
        return v.x;
    };
    const D3DVECTOR l{-5, 0, 0}, r{5, 0, 0};
    left.set_position(l);
    right.set_position(r);
    for (Actor* last : {&left, &right, &left}) {
        SCOPED_TRACE(last == &left ? "left gathered last" : "right gathered last");
        last->collect(camera, 1, list, count, f);
        EXPECT_TRUE(hits_at(left, l));
        EXPECT_TRUE(hits_at(right, r));
        EXPECT_FALSE(hits_at(left, r));
        EXPECT_FALSE(hits_at(right, l));
        EXPECT_NEAR(shared_first_x(), last == &left ? -5.5f : 4.5f, 1e-3f) << "the draw's pose";
    }
    // Moved after its figure was gathered, and not gathered since.
    const D3DVECTOR moved{-5, 40, 7};
    left.set_position(moved);
    EXPECT_TRUE(hits_at(left, moved));
    EXPECT_FALSE(hits_at(left, l));
    EXPECT_TRUE(hits_at(right, r));
    // A plane that goes takes its posed figure along.
    EXPECT_EQ(left.posed_figures.size(), 1u);
    left.forget_figure(left.main_plane);
    EXPECT_TRUE(left.posed_figures.empty());
}

// A kept hit answer about one actor's plane is not given again once
// another actor of the strip has posed the vertices they share.
TEST_F(ActorAnimTest, AKeptHitAnswerGoesWhenAnotherActorPosesTheSharedVertices)
{
    Actor& left = actor(&strip);
    Actor& right = actor(&strip);
    game_sys.total_game_time = 1000;
    for (Actor* a : {&left, &right})
        a->attach_anim(&anim, "Bend", 1000, 0, 0, 0);
    left.set_position({-5, 0, 0});
    right.set_position({5, 0, 0});
    Plane** list = nullptr;
    int count = 0;
    Frame* f = nullptr;
    PlaneHitMemo memo;
    const D3DVECTOR a{-5, -1, 1}, b{-5, 1, 1};
    float t = 0.0f;
    left.collect(camera, 1, list, count, f);
    EXPECT_GT(memo.hit_test(*left.main_plane, t, a, b, 1), 0);
    const uint64_t run = memo.tests_run();
    right.collect(camera, 1, list, count, f);
    // The shared vertices stand at the right actor now: a test anew misses.
    EXPECT_EQ(memo.hit_test(*left.main_plane, t, a, b, 1), left.main_plane->hit_test(t, a, b, 1));
    EXPECT_EQ(memo.tests_run(), run + 1);
}

TEST_F(ActorAnimTest, MorphTableGrowsByTwoAndFindsByNameIgnoringCase)
{
    Actor& a = actor(def());
    Morph source;
    std::strcpy(source.name, "Face");
    for (int i = 0; i < 5; ++i) {
        a.add_morph_copy(source, nullptr);
    }
    EXPECT_EQ(a.get_morph_count(), 5);
    EXPECT_EQ(a.morph_capacity, 6);
    EXPECT_EQ(a.find_morph("FACE"), a.morphs[0]);
    EXPECT_EQ(a.find_morph("hands"), nullptr);
    a.set_morph_target("hands", "smile"); // no such morph: nothing
    a.attach_morph_anim("hands", anims.c_str(), "FACE");
    a.deinit();
    EXPECT_EQ(a.morphs, nullptr);
    EXPECT_EQ(a.morph_count, 0);
    EXPECT_EQ(a.morph_capacity, 0);
}

} // namespace
