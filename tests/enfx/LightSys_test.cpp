// The light files and the day file as the world ships them, the blends of
// the day cycle stepped by the game clock, and what reaches the scene lights.
#include "enfx/LightSys.h"

#include "en/GameClock.h"
#include "en/services/WorldServices.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Billboard.h"
#include "en3d/Camera.h"
#include "en3d/Light.h"
#include "en3d/Math3D.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/Sys3D.h"
#include "en3d/VShader.h"
#include "ilib/ArchiveBytes.h"
#include "ilib/Filetxt.h"
#include "support/NullSys3D.h"
#include "support/OneBoneSkin.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float rad = 0.017453292f;

struct Boxes
{
    static inline std::vector<std::string> texts;
    static int answer(const char* text, const char*, uint32_t style)
    {
        texts.push_back(text);
        return plat::default_answer(style);
    }
};

// Lines joined with the line ends the text files use.
std::string crlf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

// One common-file light entry.
std::string entry(const char* name, int kind, int r, int g, int b, int a, int angle1, int angle2)
{
    return crlf({"present 1", std::string("name ") + name, "kind " + std::to_string(kind),
                 "r " + std::to_string(r) + " g " + std::to_string(g) + " b " + std::to_string(b) +
                     " a " + std::to_string(a),
                 "angle1 " + std::to_string(angle1), "angle2 " + std::to_string(angle2)});
}

std::string scatter(const char* name, float base, float sun_angle)
{
    std::string out = crlf({std::string("name ") + name});
    for (int i = 0; i < 11; ++i)
        out += "v " + std::to_string(base + static_cast<float>(i)) + "\r\n";
    return out + "angle " + std::to_string(sun_angle) + "\r\n";
}

class LightSysTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Boxes::texts.clear();
        plat::set_box_answer_hook(Boxes::answer);
        install_world_services(&world);
        game_clock.minute = 0.0f;
        game_clock.day_start = 0.0f;
        game_clock.day_length = 1440.0f;
    }
    void TearDown() override
    {
        ls.free(&scene);
        install_world_services(nullptr);
        plat::set_box_answer_hook(nullptr);
    }

    static int read(const std::string& text, bool special, std::vector<LightSet>& sets,
                    int16_t& lights)
    {
        Filetxt f;
        f.open_memory(text.data(), static_cast<int32_t>(text.size()));
        return read_light_file(f, "MAP\\common.lgt", special, sets, lights);
    }

    // Two sets of two lights: "night" (dark blue ambient, sun at 270) and
    // "day" (white ambient and a directional light, sun at 90).
    void write_world(const std::string& day_text)
    {
        dir.write("MAP/common.lgt",
                  crlf({"lights 2", "sets 2"}) + entry("night", 0, 10, 10, 40, 255, 0, 90) +
                      crlf({"present 0"}) + entry("ambient", 0, 200, 200, 200, 255, 0, 90) +
                      entry("day", 1, 250, 240, 230, 255, 30, 60));
        dir.write("MAP/common.sca", scatter("night", 1, 270) + scatter("day", 2, 90));
        dir.write("MAP/special.lgt", crlf({"lights 1", "sets 1"}) +
                                         crlf({"present 1", "name storm", "kind 0"}) +
                                         crlf({"r 50 g 50 b 50 a 255", "angle1 0", "angle2 0"}));
        dir.write("MAP/special.sca", scatter("storm", 3, 0));
        dir.write("MAP/town/town_town.res", archive_bytes::reslx({{"town.day", day_text}}));
    }

    static std::string day(const std::vector<std::string>& periods)
    {
        std::string out = crlf({"periods " + std::to_string(periods.size()), "v1 5", "v2 50",
                                "v3 7", "v4 250", "sky skydome", "name2 alpha", "name3 beta"});
        for (const std::string& p : periods)
            out += p;
        return out;
    }

    static std::string period(const char* set, int start, int length)
    {
        return crlf({std::string("set ") + set, "start " + std::to_string(start),
                     "length " + std::to_string(length)});
    }

    void load(float minute)
    {
        game_clock.minute = minute;
        ScopedChdir here(dir.path());
        ls.load("town", &scene, nullptr);
    }

    TempDir dir;
    ServiceLog log;
    RecordingWorldServices world{log, world_services()};
    Scene scene;
    LightSys ls;
};

TEST_F(LightSysTest, ReadsTheLightAndScatterFiles)
{
    write_world(day({period("night", 0, 60)}));
    ScopedChdir here(dir.path());
    ls.read_sets("common");
    ASSERT_EQ(ls.sets.size(), 2u);
    EXPECT_EQ(ls.light_count, 2);
    const LightSet& night = ls.sets[0];
    EXPECT_STREQ(night.name, "night");
    EXPECT_EQ(night.count, 2);
    EXPECT_EQ(night.lights[0].on, 1);
    EXPECT_EQ(night.lights[0].colour[2], 40.0f);
    EXPECT_FLOAT_EQ(night.lights[0].angle2, 90 * rad);
    // An absent light stays zeroed: off, ambient, black.
    EXPECT_EQ(night.lights[1].on, 0);
    EXPECT_EQ(night.lights[1].kind, 0);
    EXPECT_EQ(night.lights[1].colour[0], 0.0f);
    // The set takes the name of its last present light.
    EXPECT_STREQ(ls.sets[1].name, "day");
    EXPECT_EQ(ls.sets[1].lights[1].kind, 1);
    EXPECT_FLOAT_EQ(ls.sets[1].lights[1].angle1, 30 * rad);

    // Scatter values land in their elements; the sun direction comes from
    // the angle; 0..11 keep their defaults.
    const float* s = ls.sets[1].scatter.v;
    EXPECT_FLOAT_EQ(s[19], 2);
    EXPECT_FLOAT_EQ(s[23], 6);
    EXPECT_FLOAT_EQ(s[15], 7);
    EXPECT_FLOAT_EQ(s[17], 9);
    EXPECT_EQ(s[18], 100.0f);
    EXPECT_EQ(s[24], 90.0f);
    EXPECT_NEAR(s[12], 1.0f, 1e-6f);
    EXPECT_EQ(s[13], 0.0f);
    EXPECT_NEAR(s[14], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(s[0], 0.0138f);
    EXPECT_FLOAT_EQ(s[11], 6.5e-5f);
    EXPECT_TRUE(Boxes::texts.empty());
}

TEST_F(LightSysTest, BadCountsAndShortFilesKeepWhatWasRead)
{
    std::string twelve = crlf({"lights 12", "sets 2"});
    for (int set = 0; set < 2; ++set)
        for (int i = 0; i < 12; ++i)
            twelve += i == 10 ? entry("extra", 1, 9, 9, 9, 9, 0, 0) : crlf({"present 0"});
    struct Case
    {
        const char* what;
        std::string text;
        int result;
        size_t sets;
        int count;
    } cases[] = {
        {"more than nine lights", twelve, 1, 2, 9},
        {"ends inside the second set",
         crlf({"lights 1", "sets 2"}) + entry("a", 0, 1, 2, 3, 4, 5, 6), 0, 2, 1},
        {"ends inside an entry", crlf({"lights 1", "sets 1", "present 1", "name a", "kind 1"}), 0,
         1, 1},
        {"negative set count", crlf({"lights 1", "sets -3"}), 0, 0, 0},
        {"negative light count", crlf({"lights -1", "sets 3"}), 0, 0, 0},
        {"no counts at all", "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Boxes::texts.clear();
        std::vector<LightSet> sets;
        int16_t lights = -1;
        EXPECT_EQ(read(c.text, false, sets, lights), c.result);
        ASSERT_EQ(sets.size(), c.sets);
        EXPECT_EQ(Boxes::texts.size(), 1u);
        if (!Boxes::texts.empty()) {
            EXPECT_NE(Boxes::texts[0].find("MAP\\common.lgt, line "), std::string::npos);
        }
        for (const LightSet& s : sets)
            EXPECT_EQ(s.count, c.count);
    }
    // The light past the ninth was read and dropped: the entries after it
    // still line up (none of the nine kept is on).
    std::vector<LightSet> sets;
    int16_t lights = 0;
    read(twelve, false, sets, lights);
    for (const LightSet& s : sets)
        for (const LightSetEntry& e : s.lights)
            EXPECT_EQ(e.on, 0);
    // A set cut short keeps its defaults.
    read(cases[1].text, false, sets, lights);
    EXPECT_EQ(sets[0].lights[0].colour[3], 4.0f);
    EXPECT_EQ(sets[1].lights[0].on, 0);
    EXPECT_FLOAT_EQ(sets[1].scatter.v[19], 0.2f);
}

TEST_F(LightSysTest, ReadsTheDayFileAndNamesItsSets)
{
    write_world(
        day({period("day", 360, 60), period("NIGHT", 1200, 90), period("nowhere", 1300, 10)}));
    load(400.0f);
    EXPECT_STREQ(ls.sky_model, "skydome");
    EXPECT_STREQ(ls.day_name3, "beta");
    EXPECT_EQ(ls.day_value1, 5.0f);
    EXPECT_EQ(ls.day_value2, 0.5f);
    EXPECT_EQ(ls.day_value4, 2.5f);
    ASSERT_EQ(ls.periods.size(), 3u);
    EXPECT_EQ(ls.periods[0].set, 2);
    EXPECT_EQ(ls.periods[1].set, 1) << "names compare without case";
    EXPECT_EQ(ls.periods[2].set, 0);
    EXPECT_EQ(ls.periods[1].start, 1200.0f);
    EXPECT_EQ(ls.periods[1].length, 90.0f);
    ASSERT_EQ(ls.special_sets.size(), 1u);
    EXPECT_EQ(ls.find_special_set("STORM"), 0);
    EXPECT_EQ(ls.find_special_set("calm"), -1);
}

TEST_F(LightSysTest, LoadFindsThePeriodAndBlendsFromTheOneBefore)
{
    struct Case
    {
        const char* what;
        float minute;
        int period;
        float blue; // light 0's blue after the load
    } cases[] = {
        // Night 40 -> day 200 over 100 minutes from 300: +1.6 a minute.
        {"inside the day period", 350.0f, 1, 40 + 50 * 1.6f},
        {"after the day blend ended", 500.0f, 1, 200},
        // Day 200 -> night 40 over 180 minutes from 1380, 120 minutes in.
        {"inside a period past midnight", 60.0f, 2, 200 - 120 * (160.0f / 180)},
        // No period holds 250: period 1 from the last period's set (night),
        // advanced by 250 - 300 + 1440 minutes, so the blend is complete.
        {"in no period", 250.0f, 1, 200},
    };
    write_world(day({period("day", 300, 100), period("night", 1380, 180)}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.minute);
        EXPECT_EQ(ls.period, c.period);
        EXPECT_NEAR(ls.current.lights[0].colour[2], c.blue, 1e-3f);
        EXPECT_EQ(ls.last_time, c.minute);
        ASSERT_EQ(scene.light_count(), 2);
        ls.free(&scene);
        scene.delete_all_lights();
    }
}

TEST_F(LightSysTest, SceneLightsFollowTheSets)
{
    // In the night period the lights are made from the day set before it.
    write_world(day({period("day", 300, 100), period("night", 1380, 180)}));
    load(60.0f);
    ASSERT_EQ(scene.light_count(), 2);
    Light* ambient = scene.get_light(0);
    Light* sun = scene.get_light(1);
    EXPECT_EQ(ambient->type, Light::type_ambient);
    EXPECT_EQ(sun->type, Light::type_directional);
    EXPECT_EQ(sun->sun, 1);
    EXPECT_EQ(ambient->colour.b, 200);
    EXPECT_EQ(sun->colour.r, 250);
    EXPECT_FLOAT_EQ(sun->heading, 30 * rad);
    EXPECT_FLOAT_EQ(sun->pitch, 60 * rad);
    EXPECT_EQ(sun->enabled, 1);
    EXPECT_NEAR(ls.brightness(), 600.0f / 255 / 3 + 720.0f / 255 / 6, 1e-5f);

    // A focused floor puts every light at 40 and 60 degrees.
    world.floor = 3;
    ls.apply_lights();
    EXPECT_FLOAT_EQ(ambient->heading, 0.6981317f);
    EXPECT_FLOAT_EQ(sun->pitch, 1.0471976f);
    // Without it the blended angles: 60 degrees towards the night's 0 over
    // 180 minutes, 120 of them gone.
    world.floor = 0;
    ls.apply_lights();
    EXPECT_NEAR(sun->pitch, 20 * rad, 1e-5f);

    // Deleted scene lights are forgotten: nothing writes to them afterwards.
    Camera camera;
    camera.set_render_list(&scene);
    ls.delete_scene_lights(&camera);
    EXPECT_EQ(scene.light_count(), 0);
    ls.apply_lights();
    EXPECT_EQ(ls.brightness(), 0.0f);
}

TEST_F(LightSysTest, ProcessBlendsAcrossAPeriodBoundary)
{
    write_world(day({period("day", 300, 100), period("night", 1380, 180)}));
    load(500.0f);
    const float before = ls.current.lights[0].colour[0];
    // No time passes: nothing changes, the lights are still written.
    scene.get_light(0)->colour.r = 1;
    ls.process();
    EXPECT_EQ(ls.current.lights[0].colour[0], before);
    EXPECT_EQ(scene.get_light(0)->colour.r, 200);

    // Past 1380 the night period starts its blend: 200 -> 10 red over 180.
    game_clock.minute = 1380.0f;
    ls.process();
    EXPECT_EQ(ls.period, 2);
    EXPECT_EQ(ls.day_blend.remaining, 180.0f);
    game_clock.minute = 1410.0f;
    ls.process();
    EXPECT_NEAR(ls.current.lights[0].colour[0], 200 - 30 * (190.0f / 180), 1e-3f);
    EXPECT_NEAR(ls.day_blend.remaining, 150.0f, 1e-4f);
    // Across midnight the clock's minutes wrap.
    game_clock.minute = 30.0f;
    ls.process();
    EXPECT_NEAR(ls.current.lights[0].colour[0], 200 - 90 * (190.0f / 180), 1e-3f);
    // A long step ends the blend exactly on the target.
    game_clock.minute = 290.0f;
    ls.process();
    EXPECT_NEAR(ls.current.lights[0].colour[0], 10.0f, 1e-3f);
    // Colours are truncated on their way to the light.
    EXPECT_EQ(scene.get_light(0)->colour.r, static_cast<uint8_t>(ls.current.lights[0].colour[0]));
    EXPECT_EQ(ls.current.lights[1].on, 0) << "the night's second light is off";
    EXPECT_EQ(scene.get_light(1)->enabled, 0);
    // Minutes before the first period stay in the last one.
    EXPECT_EQ(ls.period, 2);
}

TEST_F(LightSysTest, SunAngleMovesForwardAndWraps)
{
    ls.sets.resize(2);
    for (LightSet& s : ls.sets) {
        std::memset(&s, 0, sizeof s);
        s.scatter.reset();
    }
    ls.current.scatter.v[ScatterParams::sun_angle] = 350.0f;
    ls.sets[0].scatter.v[ScatterParams::sun_angle] = 10.0f;
    ls.begin_day_blend(1, 20.0f);
    EXPECT_FLOAT_EQ(ls.day_blend.delta.scatter.v[ScatterParams::sun_angle], 1.0f);
    ls.advance_day_blend(5.0f);
    EXPECT_FLOAT_EQ(ls.current.scatter.v[ScatterParams::sun_angle], 355.0f);
    ls.advance_day_blend(5.0f);
    EXPECT_EQ(ls.current.scatter.v[ScatterParams::sun_angle], 0.0f) << "360 becomes 0";
    EXPECT_NEAR(ls.current.scatter.v[12], 0.0f, 1e-6f);
    EXPECT_NEAR(ls.current.scatter.v[14], -1.0f, 1e-6f);
}

TEST_F(LightSysTest, UnknownSetsAndEmptyPeriods)
{
    ls.sets.resize(1);
    std::memset(&ls.sets[0], 0, sizeof ls.sets[0]);
    ls.sets[0].count = 1;
    ls.sets[0].lights[0].colour[0] = 100.0f;
    ls.sets[0].lights[0].on = 1;
    ls.current.count = 1;
    ls.current.lights[0].colour[0] = 20.0f;

    // An unknown set keeps the lighting as it is.
    for (int k : {0, -1, 2}) {
        ls.begin_day_blend(k, 10.0f);
        ls.advance_day_blend(5.0f);
        EXPECT_EQ(ls.current.lights[0].colour[0], 20.0f);
    }
    // A period of no length snaps to its set at once.
    ls.begin_day_blend(1, 0.0f);
    EXPECT_FLOAT_EQ(ls.current.lights[0].colour[0], 100.0f);
    EXPECT_EQ(ls.current.lights[0].on, 1);
    EXPECT_EQ(ls.day_blend.remaining, 0.0f);
    ls.advance_day_blend(5.0f);
    EXPECT_FLOAT_EQ(ls.current.lights[0].colour[0], 100.0f);
    EXPECT_TRUE(std::isfinite(ls.current.scatter.v[ScatterParams::sun_angle]));
}

TEST_F(LightSysTest, SpecialBlendSharesTheWeight)
{
    write_world(day({period("day", 300, 100), period("night", 1380, 180)}));
    load(500.0f);
    // Storm: 50 grey, over 10 minutes at weight 0.5.
    ls.begin_special_blend(ls.find_special_set("storm"), 10.0f, 0.5f);
    EXPECT_EQ(ls.day_blend.weight, 0.5f);
    game_clock.minute = 504.0f;
    ls.process();
    // (50 - 200) / 10 a minute, 4 minutes, half weight.
    EXPECT_NEAR(ls.current.lights[0].colour[0], 200 - 15 * 4 * 0.5f, 1e-3f);
    EXPECT_EQ(ls.current.lights[0].angle2, 90 * rad) << "special sets move no angle";
    // Out-of-range special set numbers start nothing.
    ls.begin_special_blend(5, 10.0f, 0.5f);
    EXPECT_EQ(ls.special_blend.remaining, 0.0f);
}

TEST_F(LightSysTest, SkyBillboardsAndTheSecondSkyPlane)
{
    NullSys3D device;
    ASSERT_TRUE(device.ok());
    Camera camera;
    camera.create_frame();
    camera.set_render_list(&scene);
    Plane* sky2 = new Plane;
    scene.set_sky_plane_2(sky2);

    ls.current.scatter.v[ScatterParams::sun_angle] = 0.0f;
    ls.current.scatter.v[12] = 0.0f;
    ls.current.scatter.v[13] = 0.0f;
    ls.current.scatter.v[14] = -1.0f;
    ls.create_sky_billboards(&camera);
    ASSERT_TRUE(ls.sun && ls.moon);
    EXPECT_EQ(ls.sun->pass, Billboard::sky_pass);
    const float eye_z = camera.get_frame()->world._43;
    EXPECT_NEAR(ls.sun->position.z, eye_z + 1500.0f, 1e-3f) << "sun angle 0: the sun overhead";
    EXPECT_NEAR(ls.moon->position.z, eye_z - 1500.0f, 1e-3f);
    EXPECT_EQ(scene.billboards.size(), 2u);
    // With vertex shaders, they get the blended scattering values.
    VShader shaders;
    sys3d.vshader = &shaders;
    ls.create_sky_billboards(&camera);
    sys3d.vshader = nullptr;
    EXPECT_FLOAT_EQ(shaders.scatter.v[14], -1.0f);
    EXPECT_FLOAT_EQ(shaders.scatter.v[ScatterParams::sun_angle], 0.0f);

    struct Case
    {
        float angle;
        int alpha; // -1 left as it was
    } cases[] = {{285, 0}, {95, 127}, {200, 255}, {275, 127}, {45, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        sky2->tint = 0x12345678;
        ls.current.scatter.v[ScatterParams::sun_angle] = c.angle;
        ls.create_sky_billboards(&camera);
        if (c.alpha < 0)
            EXPECT_EQ(sky2->tint, 0x12345678u);
        else
            EXPECT_EQ(sky2->tint, 0x00FFFFFFu | (uint32_t(c.alpha) << 24));
    }
    EXPECT_EQ(scene.billboards.size(), 2u) << "made once";

    ls.free(&scene);
    EXPECT_EQ(ls.sun, nullptr);
    EXPECT_TRUE(scene.billboards.empty());
    EXPECT_TRUE(Boxes::texts.empty());
    scene.set_sky_plane_2(nullptr);
}

TEST_F(LightSysTest, FreeWithoutSceneStillDeletesTheBillboards)
{
    NullSys3D device;
    ASSERT_TRUE(device.ok());
    Camera camera;
    camera.create_frame();
    Scene own;
    camera.set_render_list(&own);
    ls.create_sky_billboards(&camera);
    own.remove_billboard(ls.sun);
    own.remove_billboard(ls.moon);
    ls.free(nullptr);
    EXPECT_EQ(ls.moon, nullptr);
    ASSERT_EQ(Boxes::texts.size(), 2u);
    EXPECT_NE(Boxes::texts[0].find("LightSys remove billboard without scene"), std::string::npos);
}

TEST_F(LightSysTest, WorldNamesStayInsideTheMapFolder)
{
    write_world(day({period("day", 300, 100)}));
    ScopedChdir here(dir.path());
    for (const char* bad : {"..", "../town", "town\\..\\x", "a/b", "c:town"}) {
        SCOPED_TRACE(bad);
        Boxes::texts.clear();
        ls.load_day(bad, nullptr);
        EXPECT_TRUE(ls.periods.empty());
        EXPECT_EQ(Boxes::texts.size(), 1u);
    }
}

// A square wall across x = at, 100 units each way in y and z.
Plane* wall(float at)
{
    auto* p = new Plane(1, 0);
    p->init(4, 2, 1, 1);
    auto* v = static_cast<PlaneVertex1*>(p->get_vertex());
    const float yz[4][2] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
    for (int i = 0; i < 4; ++i) {
        v[i] = {};
        v[i].pos = {at, yz[i][0], yz[i][1]};
        v[i].normal = {1, 0, 0};
    }
    p->set_triangle(0, 0, 0, 1, 2);
    p->set_triangle(1, 0, 0, 2, 3);
    return p;
}

TEST_F(LightSysTest, PointsBehindASectorPlaneAreHidden)
{
    Camera camera;
    camera.set_render_list(&scene);
    CameraView view = CameraView::defaults();
    view.focus = {0, 0, 0};
    view.distance = 100;
    camera.view = view;
    D3DMATRIX orbit;
    matrix_orbit_view(orbit, view.heading, view.pitch, view.roll, 0.0f);
    const D3DVECTOR eye{-100 * orbit._31, -100 * orbit._32, -100 * orbit._33};
    ASSERT_NEAR(std::fabs(eye.x), 100.0f, 1e-3f) << "the default view looks along x";
    const float towards = eye.x > 0 ? 1.0f : -1.0f;
    const D3DVECTOR point{-towards * 50.0f, 0, 0};

    EXPECT_TRUE(ls.point_visible(&camera, point)) << "an empty scene hides nothing";
    SceneSector* s = scene.new_sector();
    s->set_box(Box3{{-300, -300, -300}, {300, 300, 300}});
    EXPECT_TRUE(ls.point_visible(&camera, point)) << "a sector without a plane";
    s->set_plane(wall(towards * 20.0f), {towards * 20.0f, 0, 0}, 150.0f);
    EXPECT_FALSE(ls.point_visible(&camera, point)) << "the wall stands between";
    s->set_plane(wall(towards * 200.0f), {towards * 200.0f, 0, 0}, 150.0f);
    EXPECT_TRUE(ls.point_visible(&camera, point)) << "the wall stands behind the eye";
    EXPECT_TRUE(ls.point_visible(nullptr, point));
}

// A big actor between hides the point, a skinned one by its own figure;
// one whose definition is of the kind that never hides a light does not.
TEST_F(LightSysTest, AnActorOfTheSeeThroughKindHidesNoPoint)
{
    Camera camera;
    camera.set_render_list(&scene);
    CameraView view = CameraView::defaults();
    view.distance = 100;
    camera.view = view;
    D3DMATRIX orbit;
    matrix_orbit_view(orbit, view.heading, view.pitch, view.roll, 0.0f);
    const float towards = -100 * orbit._31 > 0 ? 1.0f : -1.0f;
    const D3DVECTOR point{-towards * 50.0f, 0, 0};
    SceneSector* s = scene.new_sector();
    s->set_box(Box3{{-300, -300, -300}, {300, 300, 300}});
    ActorDef def;
    const float sphere[4] = {towards * 20.0f, 0.0f, 0.0f, 250.0f};
    def.create_from_plane(wall(towards * 20.0f), sphere);
    Actor actor;
    actor.def = &def;
    actor.build_parts();
    s->add_actor(&actor);
    EXPECT_FALSE(ls.point_visible(&camera, point)) << "the actor stands between";
    const auto plain_kind = def.model->kind;
    def.model->kind = ActorDef::kind_no_occluder;
    EXPECT_TRUE(ls.point_visible(&camera, point));
    // Skinned in software, the model's actors share its vertices, which the
    // draw leaves posed for the one drawn last: the actor between hides the
    // point by its own figure wherever the vertices stand.
    def.model->kind = plain_kind;
    skin_by_one_bone(*def.model);
    {
        PosedFarOff far_off(def);
        EXPECT_FALSE(ls.point_visible(&camera, point)) << "the figure of the actor between";
        EXPECT_TRUE(far_off.posed()) << "the draw's pose is left alone";
        actor.set_position({0, 2000, 0});
        EXPECT_TRUE(ls.point_visible(&camera, point)) << "moved aside";
    }
    s->remove_actor(&actor);
    actor.deinit();
    def.destroy();
}

} // namespace
