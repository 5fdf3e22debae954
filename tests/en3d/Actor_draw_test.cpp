// Actor visibility with the owner's view distance and its fade, the level
// filter, plane collection by detail level, the pass rules of render, the
// shadow bytes and the light choice, on the null device.
#include "ActorTestKit.h"
#include "en3d/Light.h"
#include "en3d/SceneSector.h"

#include <gtest/gtest.h>

#include <memory>

using namespace actor_test;

namespace {

class ActorDrawTest : public ActorTest
{
protected:
    TestOwner owner;

    Actor& owned(float x)
    {
        Actor& a = actor(def());
        a.owner = &owner;
        a.set_position({x, 0, 0});
        return a;
    }
    // One frame: the clock moves on and the actor is tested for pass 1.
    int frame(Actor& a)
    {
        ++game_sys.total_real_time;
        return a.test_visible(camera, 1);
    }
};

TEST_F(ActorDrawTest, InsideTheOwnersDistanceTheActorIsVisibleAndOpaque)
{
    owner.distance_answer = 1;
    owner.distance = 50;
    Actor& a = owned(10);
    EXPECT_EQ(frame(a), 1);
    EXPECT_EQ(a.visible, 1);
    EXPECT_EQ(a.fading, 1);
    EXPECT_EQ(a.alpha_2, 255);
    EXPECT_EQ(a.view_grace, Actor::view_grace_frames);
    EXPECT_EQ(owner.last_culled, 1);
    EXPECT_EQ(a.test_visible(camera, 2), 1); // later passes answer the pass-1 result
}

TEST_F(ActorDrawTest, FirstSeenBeyondTheDistanceVanishesAtOnce)
{
    owner.distance_answer = 1;
    owner.distance = 50;
    Actor& a = owned(100);
    EXPECT_EQ(frame(a), 0);
    EXPECT_EQ(a.alpha_2, 0);
    EXPECT_EQ(a.alpha_override, 1);
    EXPECT_EQ(owner.last_culled, 0);
    EXPECT_EQ(a.test_visible(camera, 2), 0);
}

TEST_F(ActorDrawTest, WalkingOutFadesAfterTenFramesOfGrace)
{
    owner.distance_answer = 1;
    owner.distance = 50;
    Actor& a = owned(10);
    frame(a);
    a.set_position({100, 0, 0});
    int shown_frames = 0;
    while (frame(a) == 1 && shown_frames < 100) {
        ++shown_frames;
    }
    // Ten frames of grace, then 255 down to 15 in steps of 15 (16 frames
    // shown); the seventeenth step reaches 0 and culls.
    EXPECT_EQ(shown_frames, 10 + 16);
    EXPECT_EQ(a.alpha_2, 0);
    // Back inside: it fades in by 15 a frame.
    a.set_position({10, 0, 0});
    EXPECT_EQ(frame(a), 1);
    EXPECT_EQ(a.alpha_2, 15);
    EXPECT_EQ(frame(a), 1);
    EXPECT_EQ(a.alpha_2, 30);
}

TEST_F(ActorDrawTest, OneFadeStepPerClockValue)
{
    owner.distance_answer = 1;
    owner.distance = 50;
    Actor& a = owned(10);
    frame(a);
    a.set_position({100, 0, 0});
    a.view_grace = 0;
    frame(a);
    EXPECT_EQ(a.alpha_2, 240);
    a.test_visible(camera, 1); // a second camera in the same frame
    EXPECT_EQ(a.alpha_2, 240);
}

TEST_F(ActorDrawTest, ShadowCameraLeavesTheFadeAlone)
{
    owner.distance_answer = 1;
    owner.distance = 50;
    Actor& a = owned(100);
    view.camera.in_shadow_pass = 1;
    // No shadow range: not a caster, and the owner is not asked.
    EXPECT_EQ(frame(a), 0);
    EXPECT_EQ(owner.culled_calls, 0);
    view.camera.shadow_caster_range = 1000;
    a.shadow_level = 1;
    game_settings.cfg.effect_a = 1;
    EXPECT_EQ(frame(a), 0); // beyond the distance and out of grace
    EXPECT_EQ(a.fading, 0);
    EXPECT_EQ(a.alpha_2, 255);
    a.shown = 0;
    a.fading = 1;
    frame(a);
    EXPECT_EQ(a.fading, 1);
}

TEST_F(ActorDrawTest, CulledForTheOwnerOrTheSwitches)
{
    Actor& a = owned(0);
    EXPECT_EQ(frame(a), 1);
    owner.in_pass = false;
    EXPECT_EQ(frame(a), 0);
    EXPECT_EQ(a.visible, 0);
    owner.in_pass = true;
    owner.shown = false; // not drawable
    a.fading = 1;
    EXPECT_EQ(frame(a), 0);
    EXPECT_EQ(a.fading, 0);
    owner.shown = true;
    a.shown = 0;
    EXPECT_EQ(frame(a), 0);
    EXPECT_EQ(owner.last_culled, 0);
    // Without owner the answers are plain.
    a.owner = nullptr;
    a.shown = 1;
    EXPECT_EQ(frame(a), 1);
}

TEST_F(ActorDrawTest, LevelFilterComparesThePartValues)
{
    Actor& a = actor(def());
    view.camera.level_filter = 1;
    view.camera.level_limits[0] = 5;
    EXPECT_EQ(frame(a), 0);
    a.set_part_value(0, 4, false);
    EXPECT_EQ(frame(a), 0);
    a.set_part_value(0, 5, false);
    EXPECT_EQ(frame(a), 1);
    a.set_part_value(1, 9, true); // reset clears slot 0
    EXPECT_EQ(a.main_plane->part_values[0], 0);
    EXPECT_EQ(frame(a), 0);
}

TEST_F(ActorDrawTest, CollectionTakesTheDetailLevelSteppingDown)
{
    ActorDef* d = def();
    d->model->plane->copy_as_lod(2, nullptr);
    d->model->plane->set_lod_levels(4, 10.0f);
    Actor& a = actor(d);
    ASSERT_NE(a.main_plane->lod_planes[1], nullptr);
    view.camera.level_mode = 1;
    const struct
    {
        int forced;
        int slot; // lod_planes index, -1 the main plane
    } cases[] = {{0, -1}, {1, -1}, {2, 1}, {3, 1}, {4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forced);
        view.camera.forced_level = static_cast<int16_t>(c.forced);
        Plane** list = nullptr;
        int count = 0;
        Frame* f = reinterpret_cast<Frame*>(1);
        a.collect(camera, 1, list, count, f);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(list, a.collected);
        EXPECT_EQ(f, nullptr);
        EXPECT_EQ(list[0], c.slot < 0 ? a.main_plane : a.main_plane->lod_planes[c.slot]);
        EXPECT_EQ(a.last_plane, list[0]);
    }
}

TEST_F(ActorDrawTest, CollectCallbackAndOwnerHookRunOnRender)
{
    Actor& a = owned(0);
    static int calls = 0;
    calls = 0;
    a.set_collect_callback([](Actor*, Camera*, int, Plane**, int count, Frame*) {
        EXPECT_EQ(count, 1);
        ++calls;
    });
    a.render(camera, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(owner.after_collect, 1);
    // Pass 2 with an opaque plane draws and collects nothing.
    a.main_plane->update_alpha_flag();
    a.render(camera, 2);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActorDrawTest, UnitOwnersInViewAreCountedInPassOne)
{
    Actor& a = owned(0);
    owner.kind = GameObject::kind_unit;
    a.view_grace = Actor::view_grace_frames;
    view.camera.drawn_counted = 0;
    a.render(camera, 1);
    a.render(camera, 3);
    EXPECT_EQ(view.camera.drawn_counted, 1);
    a.view_grace = 3;
    a.render(camera, 1);
    EXPECT_EQ(view.camera.drawn_counted, 1);
}

TEST_F(ActorDrawTest, ShadowBytesOnlyWithinTheRange)
{
    Actor& a = actor(def(1, 1.0f));
    a.shadow_level = 2;
    a.shadow_level_2 = 3;
    a.set_position({0, 50, 1000}); // height does not count
    const struct
    {
        int32_t range;
        int8_t level;
    } cases[] = {{0, 0}, {40, 0}, {49, 0}, {50, 2}, {1000, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        view.camera.shadow_caster_range = c.range;
        a.apply_shadow_level(camera, a.main_plane);
        EXPECT_EQ(a.main_plane->min_setting_a, c.level);
        EXPECT_EQ(a.main_plane->min_setting_b, c.level ? 3 : 0);
    }
}

TEST_F(ActorDrawTest, EightLightsOfTheSectorChosenEnabledFirstThenNearest)
{
    SceneSector sector;
    sector.dynamic_lighting = 1;
    std::vector<std::unique_ptr<Light>> lights;
    for (int i = 0; i < 10; ++i) {
        lights.push_back(std::make_unique<Light>());
        Light& l = *lights.back();
        l.set_type(Light::type_point);
        l.position = {float(10 * (10 - i)), 0, 0};
        l.mark_dirty();
        l.update();
        l.enabled = (i % 3 != 0) ? 1 : 0; // 0, 3, 6 and 9 are off
        sector.lights.push_back(&l);
    }
    Actor& a = actor(def());
    a.sector = &sector;
    a.choose_lights();
    ASSERT_NE(a.light_choice, nullptr);
    EXPECT_EQ(a.light_count_cache, 10);
    // Six enabled lights, nearest first (light 8 is nearest), then two off.
    const int want[] = {8, 7, 5, 4, 2, 1};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(a.light_choice[k].index, want[k]) << k;
        EXPECT_EQ(a.light_choice[k].enabled, 1);
    }
    EXPECT_EQ(a.light_choice[6].enabled, 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(lights[i]->on, i % 3 != 0 ? 1 : 0) << i;
    }
    // The choice is kept until the count changes or a re-sort is asked for.
    lights[8]->enabled = 0;
    a.choose_lights();
    EXPECT_EQ(a.light_choice[0].index, 8);
    a.light_resort = 1;
    a.choose_lights();
    EXPECT_EQ(a.light_choice[0].index, 7);
    EXPECT_EQ(a.light_resort, 0);
    for (auto& l : lights) {
        l->turn_off();
    }
    a.sector = nullptr;
    sector.lights.clear();
}

TEST_F(ActorDrawTest, FewerThanEightLightsLeaveTheSectorsOwnSetUp)
{
    SceneSector sector;
    sector.dynamic_lighting = 1;
    Light l;
    l.set_type(Light::type_directional);
    l.enabled = 1;
    sector.lights.push_back(&l);
    Actor& a = actor(def());
    a.sector = &sector;
    a.light_count_cache = 5;
    a.choose_lights();
    EXPECT_EQ(a.light_count_cache, 0);
    EXPECT_EQ(a.light_choice, nullptr);
    EXPECT_EQ(l.on, 0);
    a.sector = nullptr;
    sector.lights.clear();
}

} // namespace

namespace {

TEST_F(ActorDrawTest, GroupedPartsDrawEveryMaterialOfThePassBeyondTwenty)
{
    // Three parts of eight materials: 24 runs, more than a fixed table of 20.
    std::vector<ActorDef*> parts;
    for (int k = 0; k < 3; ++k) {
        auto d = std::make_unique<ActorDef>();
        Plane* p = plane_test::make_plane(1, 10, 8, 8, 2);
        for (int32_t i = 0; i < p->material_count; ++i) {
            p->materials[i].pass = 1;
        }
        p->sort_by_material(true);
        p->update_alpha_flag();
        p->create_buffers(); // as the model reader leaves them
        d->create_from_plane(p, nullptr);
        parts.push_back(d.get());
        defs.push_back(std::move(d));
    }
    Actor& m = multi({parts[0], parts[1], parts[2]});
    sys3d.vertex_buffer_usage = sys3d.index_buffer_usage = D3DUSAGE_WRITEONLY;
    sys3d.create_dynamic_buffers();
    RecordingVShader vshader;
    vshader.current = &vshader.record;
    sys3d.vshader = &vshader;
    dev->BeginScene();
    reset_stats();
    m.render(camera, 1);
    const uint32_t draws = stats().draw_calls;
    dev->EndScene();
    EXPECT_EQ(draws, 24u);
    // Pass 2 has nothing of theirs.
    dev->BeginScene();
    reset_stats();
    m.render(camera, 2);
    EXPECT_EQ(stats().draw_calls, 0u);
    dev->EndScene();
    sys3d.release_dynamic_buffers();
    sys3d.vshader = nullptr;
}

} // namespace
