// The particle resource over a script archive written in the test, and the
// active emitters in a scene of one sector on the null path, stepped in
// 1/30 s frames through the effect services as the engine steps them.
#include "enfx/PEmiRes.h"
#include "enfx/ParticleEmitterList.h"
#include "enfx/ParticleSystem.h"
#include "enfx/Water.h"

#include "FxResPack.h"
#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/Frame.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "ilib/ArchiveBytes.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Whole milliseconds, so 30 frames make 990 ms and not a full second. The time limits in the tests
// are worked out from 33 ms.
constexpr uint32_t frame_ms = 33;

// Wraps the properties in one system with one sequence, and adds a size to it, so a test names
// just the properties it is about.
std::string script(const std::string& properties)
{
    return "ParticleSystem \"test\" 1.00 {\nEventSequence \"s\" {\n" + properties +
           "\nINITIAL SIZE = 1\n}\n}\n";
}

// At 30 particles a second living 0.5 s, about 15 are alive at once. That stays under the limit of
// 20, so the limit does not hold back the emission.
const std::string steady = script("LIFETIME = 0.5\nEMITRATE = 30\nNUMPARTICLES = 20");

class PEmiResTest : public fxres_test::FxResTest
{
protected:
    // Call this before the particle resource starts: the archive's entries are indexed at that
    // point, and entry numbers follow their order here, counting from 1.
    void write_scripts(const archive_bytes::Entries& entries)
    {
        dir.write("RESOURCE/PSCRIPT.RES", archive_bytes::reslx(entries));
    }
    // The particle resource with the models and scripts, as the engine
    // starts them; the models need the standard set.
    void start_resources()
    {
        write_set({});
        effect_services_fx.particles_models_anims_init();
    }
    void TearDown() override
    {
        // This also runs after tests and derived fixtures that have already freed the resource, so
        // free has to bear a second call.
        pemi_res.free();
        FxResTest::TearDown();
    }
};

TEST_F(PEmiResTest, AnimationScriptsBindTheirEmittersByName)
{
    write_scripts({{"SMOKE_DEFAULT.TXT", steady}, {"FIRE.TXT", steady}});
    start_resources();
    AnimScript s;
    const std::string text = "h h EmitterFlag 1 Suffix 1\n"
                             "E1 smoke A 1 B 2 C 3 X 0 Y 0 Z 0 P 0 Q 0\n"
                             "E2 none A 0 B 0 C 0 X 0 Y 0 Z 0 P 0 Q 0 END";
    ASSERT_TRUE(AnimScr::parse_script(text.data(), text.size(), "a.txt", s));
    // The look-up here passes false and so compiles nothing itself. The compiled system found two
    // lines on can therefore only come from binding the script. With Suffix 1 the name "smoke"
    // leads to SMOKE_DEFAULT.TXT; in the second script, with Suffix 0, "fire" leads to FIRE.TXT.
    EXPECT_EQ(s.emitter_entries[0], pemi_res.find("SMOKE_DEFAULT.TXT", false));
    EXPECT_NE(s.emitter_entries[0], 0);
    EXPECT_NE(pemi_res.system_of(s.emitter_entries[0]), nullptr); // compiled on binding
    EXPECT_EQ(s.emitter_entries[1], 0);

    const std::string unknown = "h h EmitterFlag 1 Suffix 0\n"
                                "E1 ash A 1 B 2 X 0 Y 0 Z 0 P 0 Q 0\n"
                                "E2 fire A 0 B 0 X 0 Y 0 Z 0 P 0 Q 0 END";
    // An unknown emitter name does not fail the parse. It leaves 0 in its own place, and the
    // emitter after it keeps index 1. The script object is used again, so the 0 also shows that
    // the binding from the first text is gone.
    ASSERT_TRUE(AnimScr::parse_script(unknown.data(), unknown.size(), "b.txt", s));
    EXPECT_EQ(s.emitter_entries[0], 0);
    EXPECT_EQ(s.emitter_entries[1], pemi_res.find("fire.txt", false));
}

TEST_F(PEmiResTest, NamesAreFoundInAnyCaseWithoutChangingTheCallersText)
{
    write_scripts({{"FIRE.TXT", steady}, {"SMOKE.TXT", steady}});
    start_resources();
    ASSERT_EQ(pemi_res.get_count(), 2);
    // A writable array, so that folding the case in place would show up in the comparison after
    // the look-up.
    char name[] = "smoke.txt";
    EXPECT_EQ(pemi_res.find(name, false), 2);
    EXPECT_STREQ(name, "smoke.txt");
    EXPECT_EQ(pemi_res.system_of(2), nullptr) << "not compiled without the flag";
    EXPECT_EQ(pemi_res.find("Fire.Txt", true), 1);
    ASSERT_NE(pemi_res.system_of(1), nullptr);
    // The template carries its entry number as its id.
    EXPECT_EQ(pemi_res.system_of(1)->id, 1);
    EXPECT_EQ(pemi_res.system_of(1)->sequence_count(), 1);
    // A name has to match in full: without its extension it is not found, and one longer than an
    // entry's name field must neither overrun nor match by its beginning.
    const struct
    {
        const char* name;
    } misses[] = {{"FIRE"}, {""}, {"A_NAME_FAR_LONGER_THAN_ANY_ENTRY_FIELD.TXT"}};
    for (const auto& m : misses)
        EXPECT_EQ(pemi_res.find(m.name, true), 0) << m.name;
    effect_services_fx.particles_models_anims_free();
    EXPECT_FALSE(pemi_res.is_initialised());
    EXPECT_EQ(pemi_res.find("FIRE.TXT", false), 0);
}

TEST_F(PEmiResTest, WithoutTheArchiveEveryLookUpIsZero)
{
    // A start without the archive still counts as initialised, just with no entries, so callers
    // need no special case. The purge at the end has nothing to walk over and must simply return.
    pemi_res.init();
    EXPECT_TRUE(pemi_res.is_initialised());
    EXPECT_EQ(pemi_res.get_count(), 0);
    EXPECT_EQ(pemi_res.find("FIRE.TXT", true), 0);
    EXPECT_FALSE(pemi_res.get_system(1));
    pemi_res.purge_unused();
}

TEST_F(PEmiResTest, AScriptThatFailsKeepsATemplateWithoutSequences)
{
    write_scripts({{"BAD.TXT", "ParticleSystem \"x\" 1.0 { }"}, {"EMPTY.TXT", ""}});
    pemi_res.init();
    for (int32_t n : {1, 2}) {
        SCOPED_TRACE(n);
        // The first call fails but stores a template with no sequences. That spares compiling the
        // same bad text on each use, and it makes the second call succeed. A caller that needs
        // something to emit has to look at sequence_count, not just at the result or the pointer.
        EXPECT_FALSE(pemi_res.get_system(n));
        ASSERT_NE(pemi_res.system_of(n), nullptr);
        EXPECT_EQ(pemi_res.system_of(n)->sequence_count(), 0);
        EXPECT_TRUE(pemi_res.get_system(n)) << "kept, and not compiled again";
    }
    EXPECT_TRUE(fxres_test::boxes.empty());
}

TEST_F(PEmiResTest, AnUnusedTemplateIsFreedAfterItsIdleFramesAndMadeAgainOnUse)
{
    write_scripts({{"FIRE.TXT", steady}});
    pemi_res.init();
    ASSERT_TRUE(pemi_res.get_system(1));
    ParticleEmitter* first = pemi_res.system_of(1);
    {
        // While a copy uses it, it does not count down.
        ParticleEmitter copy;
        // Sharing the template's sequences is what marks it as in use. The copy ends with this
        // block, and the countdown can start from its full value after that.
        copy.init();
        copy.share_sequences(first);
        for (int i = 0; i < 1000; ++i)
            pemi_res.purge_unused();
        EXPECT_EQ(first->idle_countdown, ParticleEmitter::idle_frames);
    }
    // These calls bring the countdown from idle_frames to 0 with the template still in place; it
    // takes one call more to free it. After that call the pointer kept in first is dead and is not
    // touched again.
    for (int i = 0; i < ParticleEmitter::idle_frames; ++i)
        pemi_res.purge_unused();
    ASSERT_EQ(pemi_res.system_of(1), first);
    EXPECT_EQ(first->idle_countdown, 0);
    pemi_res.purge_unused();
    EXPECT_EQ(pemi_res.system_of(1), nullptr);
    EXPECT_TRUE(pemi_res.get_system(1));
    ASSERT_NE(pemi_res.system_of(1), nullptr);
    EXPECT_EQ(pemi_res.system_of(1)->sequence_count(), 1);
}

TEST_F(PEmiResTest, AWaterKeepsUpToTwoParticleSystemsByName)
{
    write_scripts({{"FIRE.TXT", steady}, {"SMOKE.TXT", steady}, {"MIST.TXT", steady}});
    pemi_res.init();
    Water w;
    EXPECT_EQ(w.add_particle_system("nothing"), 0);
    // The names come without an extension, though the resource itself wants "SMOKE.TXT", so the
    // water completes them. The unknown name before this one returned 0 and used up neither of the
    // two places.
    EXPECT_EQ(w.add_particle_system("smoke"), 1);
    EXPECT_EQ(w.add_particle_system("Fire"), 1);
    EXPECT_EQ(w.add_particle_system("mist"), 0) << "two at most";
    EXPECT_EQ(w.particle_count, 2);
    // The places hold entry numbers in the order of adding: smoke is entry 2 and Fire is entry 1.
    EXPECT_EQ(w.particle_systems[0], 2);
    EXPECT_EQ(w.particle_systems[1], 1);
    EXPECT_NE(pemi_res.system_of(2), nullptr) << "compiled on demand";
    // The refused third system was not compiled, so a full water turns a name away before it costs
    // anything.
    EXPECT_EQ(pemi_res.system_of(3), nullptr);
}

// A camera whose eye stands at x = -100, looking along +x at the origin.
struct LookingCamera
{
    Camera c;
    // The scene may be null: one test needs a camera that has no scene to draw.
    explicit LookingCamera(Scene* scene)
    {
        c.create_frame();
        c.set_viewport(nullptr, nullptr, 0, 0, 639, 479);
        c.set_render_list(scene);
    }
};

class EmitterListTest : public PEmiResTest
{
protected:
    Scene scene;
    SceneSector* sector = nullptr;
    // Declared after the scene, so it is destroyed first and does not outlive the scene it points
    // to.
    LookingCamera camera{&scene};
    ObjectViewDistances saved_distances;

    void SetUp() override
    {
        PEmiResTest::SetUp();
        // A fixed seed makes the random part of the emission the same on each run.
        misc.set_seed(777);
        // The clock starts well above 0, so a last_step_time of 0 can only mean that an emitter
        // has not been stepped yet.
        game_sys.total_game_time = 1000;
        game_sys.frame_game_time = frame_ms;
        saved_distances = object_view_distances;
        // The farthest corner of the sector below is about 1792 from the eye at x = -100, so 5000
        // keeps everything in the sector within the view distance.
        object_view_distances.object = 5000.0f;
        sector = scene.new_sector();
        sector->set_box(Box3{{-1000, -1000, -1000}, {1000, 1000, 1000}});
        write_scripts({{"FIRE.TXT", steady}, {"SMOKE.TXT", steady}});
        start_resources();
        effect_services_fx.effects_lists_init();
    }
    void TearDown() override
    {
        // The reverse of the set-up: the emitters go first, since their actors stand in the sector
        // and their systems share the templates' sequences. The sectors go last, and deleting
        // number 1 until none are left works because the rest move up.
        effect_services_fx.effects_lists_free();
        effect_services_fx.particles_models_anims_free();
        while (scene.sector_count() > 0)
            scene.delete_sector(scene.get_sector(1));
        game_sys.total_game_time = 0;
        game_sys.frame_game_time = 0;
        object_view_distances = saved_distances;
        PEmiResTest::TearDown();
    }

    ParticleEmitter* system(const char* name)
    {
        const int32_t n = pemi_res.find(name, true);
        return pemi_res.system_of(n);
    }

    // Times are in milliseconds. A duration of 0 sets no end: such an emitter runs until it is
    // removed.
    int32_t create(const char* name, uint32_t delay = 0, uint32_t duration = 0,
                   const D3DVECTOR& base = {0, 0, 0}, int follow_mode = 1)
    {
        return particle_emitter_list.create(sector, system(name), {0, 0, 0}, base, follow_mode,
                                            0.0f, delay, duration, nullptr);
    }

    void frame(Camera* c)
    {
        // The clock moves before the processing, so an emitter stepped in this frame records the
        // new time.
        game_sys.total_game_time += frame_ms;
        effect_services_fx.process_water_and_particles(c);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame(&camera.c);
    }

    // get gives null for a removed emitter, so use this just for numbers that are still in the
    // list.
    ActiveEmitter& emitter(int32_t n) { return *particle_emitter_list.get(n); }
};

TEST_F(EmitterListTest, ANewAndARecycledEmitterBothWaitForTheirStartDelay)
{
    const int32_t a = create("FIRE.TXT", 0, 300);
    ASSERT_EQ(a, 1);
    // 40 frames are 1320 ms, well past the 300 ms of emission and the 500 ms the last particle may
    // live after it.
    frames(40);
    EXPECT_FALSE(emitter(a).active) << "finished after its duration and last particle";
    ASSERT_EQ(particle_emitter_list.recycled_count(), 1);

    for (bool recycled : {false, true}) {
        SCOPED_TRACE(recycled);
        // A finished emitter is taken up again only for the same system. The first pass asks for
        // SMOKE.TXT and gets a new emitter although one lies ready; the second asks for FIRE.TXT
        // and gets number a back.
        const int32_t n = recycled ? create("FIRE.TXT", 500) : create("SMOKE.TXT", 500);
        EXPECT_EQ(n == a, recycled);
        const uint32_t made = game_sys.total_game_time;
        // Runs the frames that end before the delay is over: 15 of them, up to 495 ms, as the next
        // would end at 528. The three frames after the loop reach 594 ms, which leaves 94 ms of
        // emission, enough for a particle at 30 a second.
        while (game_sys.total_game_time + frame_ms < made + 500) {
            frame(&camera.c);
            ASSERT_EQ(emitter(n).system.live_count(), 0)
                << game_sys.total_game_time - made << " ms";
        }
        frames(3);
        EXPECT_GT(emitter(n).system.live_count(), 0);
    }
    EXPECT_EQ(particle_emitter_list.recycled_count(), 0);
}

TEST_F(EmitterListTest, AnEmitterWithADurationStopsThenFinishesWhenItsParticlesHaveDied)
{
    const int32_t n = create("FIRE.TXT", 0, 1000);
    bool stopped_with_live = false;
    while (emitter(n).active && game_sys.total_game_time < 10000) {
        frame(&camera.c);
        // The states may be null before the emitter has started, hence the check. What is looked
        // for is the phase between the two ends: no new particles, but old ones still flying.
        const SequenceState* s = emitter(n).system.states;
        if (s && s[0].stopping && emitter(n).system.live_count() > 0)
            stopped_with_live = true;
    }
    EXPECT_TRUE(stopped_with_live);
    EXPECT_FALSE(emitter(n).active);
    // Its actor leaves the scene; the emitter stays in the list for reuse.
    EXPECT_EQ(emitter(n).system.actor->sector, nullptr);
    EXPECT_EQ(particle_emitter_list.emitter_count(), 1);
    // The start at 1000, the duration of 1000, and 700 for the rest: 500 ms of particle life and
    // 200 ms, about six frames, to spare.
    EXPECT_LT(game_sys.total_game_time, 1000 + 1000 + 700);
}

TEST_F(EmitterListTest, TheHundredAndFirstFinishedEmitterPushesTheOldestOut)
{
    for (int i = 0; i < ParticleEmitterList::recycle_size + 1; ++i)
        create("FIRE.TXT", 0, 30);
    frames(40);
    EXPECT_EQ(particle_emitter_list.recycled_count(), ParticleEmitterList::recycle_size);
    EXPECT_EQ(particle_emitter_list.emitter_count(), ParticleEmitterList::recycle_size);
    // Emitters are processed last first: emitter 1 finished last, and the
    // first to finish (101) went out.
    EXPECT_EQ(particle_emitter_list.get(101), nullptr);
    // The recycle list runs from the oldest finished to the newest. What is pushed out is
    // destroyed as well, which is why the emitter count above is 100 and not 101.
    EXPECT_EQ(particle_emitter_list.recycled(0), 100);
    EXPECT_EQ(particle_emitter_list.recycled(99), 1);
}

TEST_F(EmitterListTest, ARemovedEmitterLeavesNoStaleRecycleEntry)
{
    const int32_t a = create("FIRE.TXT", 0, 30);
    frames(40);
    ASSERT_EQ(particle_emitter_list.recycled_count(), 1);
    particle_emitter_list.remove(a);
    EXPECT_EQ(particle_emitter_list.recycled_count(), 0);
    EXPECT_EQ(particle_emitter_list.get(a), nullptr);
    // A new emitter of another system takes the slot; filling the recycle
    // list later must not destroy it through the old entry.
    const int32_t b = create("SMOKE.TXT");
    EXPECT_EQ(b, a);
    // These 105 emitters overflow the recycle list by five, and the oldest entries are destroyed.
    // An entry left over from the removed emitter would be the very oldest, so it would go first
    // and take the new emitter b, which has the same number, with it.
    for (int i = 0; i < ParticleEmitterList::recycle_size + 5; ++i)
        create("FIRE.TXT", 0, 30);
    frames(40);
    ASSERT_NE(particle_emitter_list.get(b), nullptr);
    EXPECT_TRUE(emitter(b).active);
    // Removing one twice, or one that never was, changes nothing.
    particle_emitter_list.remove(b);
    particle_emitter_list.remove(b);
    particle_emitter_list.remove(999);
    EXPECT_EQ(particle_emitter_list.get(b), nullptr);
}

TEST_F(EmitterListTest, FollowModeZeroDropsItsAttachmentOnTheFirstFrameAndStaysPut)
{
    Actor carrier;
    carrier.build_parts();
    carrier.set_position({50, 0, 0});
    sector->add_actor(&carrier);
    struct Case
    {
        int mode;
        bool attached_after;
        float x_after;
    };
    // While attached, the emitter sits at the carrier itself and not at the base: x is 50 or 80,
    // without the 5 of the base. Mode 0 reads the position once in its first frame and lets go;
    // mode 1 keeps reading it and ends at 80.
    for (const Case c : {Case{0, false, 50.0f}, Case{1, true, 80.0f}}) {
        SCOPED_TRACE(c.mode);
        const int32_t n = create("FIRE.TXT", 0, 0, {5, 0, 0}, c.mode);
        emitter(n).attach_actor(&carrier, nullptr);
        frame(&camera.c);
        carrier.set_position({80, 0, 0});
        frames(3);
        EXPECT_EQ(emitter(n).attach_state != 0, c.attached_after);
        EXPECT_FLOAT_EQ(emitter(n).system.current_position.x, c.x_after);
        particle_emitter_list.remove(n);
    }
    // The carrier is a local, so it leaves the sector before it goes out of scope. The emitters,
    // one of them still attached to it, were removed before that.
    sector->remove_actor(&carrier);
    carrier.deinit();
}

TEST_F(EmitterListTest, AnEmitterWithATargetStartsAtTheTargetTurnedByItsHeading)
{
    Actor target;
    target.build_parts();
    target.set_position({10, 0, 0});
    target.set_angle_1(1.5707963f);
    // Created directly because the helper passes a zero offset. The offset (1, 0, 0) turned a
    // quarter by the target's heading becomes (0, 1, 0), and with the target at (10, 0, 0) that
    // gives (10, 1, 0).
    const int32_t n = particle_emitter_list.create(sector, system("FIRE.TXT"), {1, 0, 0}, {0, 0, 0},
                                                   1, 0.0f, 0, 0, nullptr);
    emitter(n).set_target(&target);
    frame(&camera.c);
    const ParticleEmitter& e = emitter(n).system;
    EXPECT_NEAR(e.current_position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(e.current_position.y, 1.0f, 1e-4f);
    EXPECT_NEAR(e.angle, 1.5707963f, 1e-6f);
    D3DVECTOR at{};
    e.actor->get_position(at);
    EXPECT_NEAR(at.x, 10.0f, 1e-4f);
    EXPECT_NEAR(at.y, 1.0f, 1e-4f);
    particle_emitter_list.remove(n);
    target.deinit();
}

TEST_F(EmitterListTest, AnUnseenEmitterStepsOnlyAfterItsIndexedWait)
{
    // Two emitters far behind the camera, so that their quads are not seen.
    const int32_t a = create("FIRE.TXT", 0, 0, {-800, 0, 0});
    const int32_t b = create("SMOKE.TXT", 0, 0, {-800, 0, 0});
    // One before the camera is seen and steps every frame.
    const int32_t seen = create("FIRE.TXT", 0, 0, {100, 0, 0});
    frames(2);
    // There must be vertices first. Otherwise the emitter could count as unseen merely for having
    // nothing to draw, and its place behind the eye would prove nothing.
    ASSERT_GT(emitter(a).system.plane->vertex_count, 0);
    ASSERT_FALSE(emitter(a).system.is_visible(&camera.c));
    ASSERT_TRUE(emitter(seen).system.is_visible(&camera.c));
    // Indexed by emitter number, with a and b being 1 and 2, so place 0 is just a filler.
    const uint32_t first[3] = {0, emitter(a).last_step_time, emitter(b).last_step_time};
    int32_t waited[3] = {0, 0, 0};
    // 360 frames are 11880 ms, enough for the longest wait expected, 10200 ms and a frame.
    for (int f = 0; f < 30 * 12 && (!waited[1] || !waited[2]); ++f) {
        frame(&camera.c);
        ASSERT_EQ(emitter(seen).last_step_time, game_sys.total_game_time);
        for (int32_t n : {a, b}) {
            if (!waited[n] && emitter(n).last_step_time != first[n])
                waited[n] = int32_t(emitter(n).last_step_time - first[n]);
        }
    }
    // The wait is 10000 ms plus 100 ms for each place in the list, and it ends with the first
    // frame beyond that. Emitter 1 needs more than 10100 and steps after 307 frames, at 10131;
    // emitter 2 needs more than 10200 and steps after 310, at 10230. The index thus keeps unseen
    // emitters from stepping in the same frame.
    EXPECT_GT(waited[1], 10000 + 100 * a);
    EXPECT_LE(waited[1], 10000 + 100 * a + int32_t(frame_ms));
    EXPECT_GT(waited[2], 10000 + 100 * b);
    EXPECT_LE(waited[2], 10000 + 100 * b + int32_t(frame_ms));
}

TEST_F(EmitterListTest, WithoutACameraOrItsSceneNothingIsStepped)
{
    const int32_t n = create("FIRE.TXT");
    LookingCamera no_scene(nullptr);
    // Both cases have to leave the emitter alone although the clock moves on. The cast gives both
    // list elements the same type, which the loop needs.
    for (Camera* c : {static_cast<Camera*>(nullptr), &no_scene.c}) {
        frame(c);
        EXPECT_EQ(emitter(n).last_step_time, 0u);
    }
    frame(&camera.c);
    EXPECT_EQ(emitter(n).last_step_time, game_sys.total_game_time);
}

} // namespace

namespace {

// The demo pack's own scripts, with its box model for the model particles.
class PackScriptsTest : public fxres_test::FxResPackTest
{
protected:
    Scene scene;
    SceneSector* sector = nullptr;
    LookingCamera camera{&scene};
    ObjectViewDistances saved_distances;

    void SetUp() override
    {
        FxResPackTest::SetUp();
        std::filesystem::create_directories("RESOURCE");
        // The archive has to be in place before the resources start below, since they index it
        // then.
        std::filesystem::copy_file(std::string(TAVRIN_DEMO_PACK_DIR) + "/RESOURCE/PSCRIPT.RES",
                                   "RESOURCE/PSCRIPT.RES");
        write_set({});
        misc.set_seed(31337);
        game_sys.total_game_time = 1000;
        game_sys.frame_game_time = frame_ms;
        saved_distances = object_view_distances;
        object_view_distances.object = 5000.0f;
        sector = scene.new_sector();
        sector->set_box(Box3{{-1000, -1000, -1000}, {1000, 1000, 1000}});
        effect_services_fx.particles_models_anims_init();
        effect_services_fx.effects_lists_init();
    }
    void TearDown() override
    {
        effect_services_fx.effects_lists_free();
        effect_services_fx.particles_models_anims_free();
        while (scene.sector_count() > 0)
            scene.delete_sector(scene.get_sector(1));
        object_view_distances = saved_distances;
        game_sys.total_game_time = 0;
        game_sys.frame_game_time = 0;
        FxResPackTest::TearDown();
    }

    int actors_in_sector() const
    {
        int n = 0;
        // Counts the emitters' own actors and those of model particles alike, as both stand in the
        // sector's list.
        for (Actor* a = sector->first(); a; a = a->sector_next)
            ++n;
        return n;
    }
};

TEST_F(PackScriptsTest, EveryScriptOfThePackRunsAndTheBoxesComeAndGoAsActors)
{
    const char* const names[] = {"fire.txt", "fountain.txt", "sparkles.txt", "boxes.txt"};
    int32_t emitters[4] = {};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const int32_t entry = pemi_res.find(names[i], true);
        ASSERT_GT(entry, 0);
        ParticleEmitter* t = pemi_res.system_of(entry);
        ASSERT_NE(t, nullptr);
        // A script that fails to compile still leaves a template, so the pointer checked above is
        // not enough; the sequence count tells whether the script was understood.
        EXPECT_GT(t->sequence_count(), 0) << ParticleEmitter::last_message();
        emitters[i] = particle_emitter_list.create(sector, t, {0, 0, 0}, {50, 10.0f * i, 0}, 1,
                                                   0.0f, 0, 0, nullptr);
    }
    // Four emitter actors; the burst adds its eight boxes.
    EXPECT_EQ(actors_in_sector(), 4);
    int most_actors = 0;
    // Past the sparkles' half-second delay.
    for (int f = 0; f < 20; ++f) {
        game_sys.total_game_time += frame_ms;
        effect_services_fx.process_water_and_particles(&camera.c);
        most_actors = std::max(most_actors, actors_in_sector());
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(particle_emitter_list.get(emitters[i])->system.plane->vertex_count, 0)
            << names[i];
    EXPECT_EQ(most_actors, 4 + 8);
    const ActiveEmitter& boxes = *particle_emitter_list.get(emitters[3]);
    EXPECT_EQ(boxes.system.plane->vertex_count, 0) << "model particles draw as actors";
    // Another 90 frames, 2970 ms, outlast the boxes' lives.
    for (int f = 0; f < 30 * 3; ++f) {
        game_sys.total_game_time += frame_ms;
        effect_services_fx.process_water_and_particles(&camera.c);
    }
    // The burst is over: its boxes have left the scene, kept for reuse.
    EXPECT_EQ(actors_in_sector(), 4);
    EXPECT_EQ(boxes.system.live_count(), 0);
    // No particle is alive, yet eight slots still count as in use: they keep their actors for the
    // next burst instead of making new ones.
    EXPECT_EQ(boxes.system.states[0].in_use(), 8);
}

} // namespace

namespace {

// Works on emitters directly, without the emitter list or a scene; the models are needed because
// the particles load the box through the model resource.
class ModelParticleTest : public fxres_test::FxResPackTest
{
protected:
    void SetUp() override
    {
        FxResPackTest::SetUp();
        write_set({});
        model_res.init();
        misc.set_seed(5);
        game_sys.total_game_time = 1000;
    }
    void TearDown() override
    {
        game_sys.total_game_time = 0;
        FxResPackTest::TearDown();
    }
};

TEST_F(ModelParticleTest, ABoxParticleIsTurnedByTheOrientationItIsSpawnedWith)
{
    constexpr float q = 1.5707963f;
    struct Case
    {
        const char* properties;
        float first, second, third;
    };
    // The model's own direction is +x, so XYZ(1, 0, 0) means no turn. The first angle turns in the
    // xy plane, the second tilts towards z with the opposite sign, and ORIR, given in degrees,
    // rolls about the direction. The vector's length does not matter: (1, 1, 0) gives half a
    // quarter turn.
    const Case cases[] = {
        {"ORIENTATION = XYZ(1, 0, 0)", 0.0f, 0.0f, 0.0f},
        {"ORIENTATION = XYZ(-1, 0, 0)", 2 * q, 0.0f, 0.0f},
        {"ORIENTATION = XYZ(0, 1, 0)", q, 0.0f, 0.0f},
        {"ORIENTATION = XYZ(0, 0, 1)", 0.0f, -q, 0.0f},
        {"ORIENTATION = XYZ(1, 1, 0)", q / 2, 0.0f, 0.0f},
        {"ORIENTATION = XYZ(1, -1, 0)", -q / 2, 0.0f, 0.0f},
        {"ORIENTATION = XYZ(1, 0, 1)", 0.0f, -q / 2, 0.0f},
        {"ORIENTATION = XYZ(1, 0, 0)\nORIR = 90", 0.0f, 0.0f, q},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        const std::string text = "ParticleSystem \"boxes\" 1.00 {\nEventSequence \"s\" {\n"
                                 "ISSMO = 1\nMODEL = \"BOX.SMO\"\nLIFETIME = 10\nEMITRATE = 30\n"
                                 "NUMPARTICLES = 1\n" +
                                 std::string(c.properties) + "\nINITIAL SIZE = 0.5\n}\n}\n";
        // Declared before the copy and so destroyed after it, because the copy uses the template's
        // sequences.
        ParticleEmitter tpl;
        tpl.init();
        ASSERT_TRUE(tpl.compile(text.c_str())) << ParticleEmitter::last_message();
        ParticleEmitter copy;
        copy.init();
        copy.share_sequences(&tpl);
        copy.follow_mode = 0;
        copy.show(nullptr);
        // Three frames at 30 a second would allow more than one particle, but NUMPARTICLES = 1
        // holds it at one, and its life of 10 s keeps it alive for the checks.
        for (int f = 0; f < 3; ++f) {
            game_sys.total_game_time += frame_ms;
            copy.update(1.0f / 30.0f, nullptr);
        }
        ASSERT_EQ(copy.live_count(), 1);
        // Particle slots are counted from 1.
        const Particle* p = copy.states[0].slot(1);
        ASSERT_NE(p->model_actor, nullptr);
        ASSERT_NE(p->model_actor->def, nullptr) << "the box of the model resource";
        EXPECT_NEAR(p->model_actor->angles[0], c.first, 1e-5f);
        EXPECT_NEAR(p->model_actor->angles[1], c.second, 1e-5f);
        EXPECT_NEAR(p->model_actor->angles[2], c.third, 1e-5f);
        // A model particle's size is applied as the scale of its actor.
        EXPECT_NEAR(p->model_actor->scale, 0.5f, 1e-6f);
        copy.release();
    }
    // Every template gave its model slot back.
    EXPECT_EQ(model_res.get(model_res.find_index("MODEL\\BOX"))->refs, 0);
}

} // namespace
