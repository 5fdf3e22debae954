// The particle run time on the null path: an emitter copy of a compiled
// script stepped in 1/30 s frames with a seeded generator, its pools and
// particles read back after each frame.
#include "enfx/ParticleSystem.h"
#include "enfx/ParticleTemplate.h"

#include "en/GameSys.h"
#include "en3d/Camera.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/PlaneVertex.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float frame_dt = 1.0f / 30.0f;
constexpr uint32_t frame_ms = 33;

// A script of one sequence with these properties and events.
std::string script(const std::string& properties, const std::string& events = "INITIAL SIZE = 1",
                   const std::string& system = "")
{
    return "ParticleSystem \"test\" 1.00 {\n" + system + "\nEventSequence \"s\" {\n" + properties +
           "\n" + events + "\n}\n}\n";
}

// A template compiled from the script and one copy of it, shown.
struct EmitterRun
{
    ParticleEmitter tpl;
    ParticleEmitter copy;
    bool compiled = false;

    explicit EmitterRun(const std::string& text, int follow_mode = 0)
    {
        tpl.init();
        compiled = tpl.compile(text.c_str());
        copy.init();
        copy.share_sequences(&tpl);
        copy.source_blend = tpl.source_blend;
        copy.dest_blend = tpl.dest_blend;
        copy.follow_mode = static_cast<uint8_t>(follow_mode);
        copy.show(nullptr);
    }

    void frame(Camera* camera = nullptr)
    {
        game_sys.total_game_time += frame_ms;
        copy.update(frame_dt, camera);
    }

    SequenceState& state() { return copy.states[0]; }

    // The live particles of the first sequence.
    std::vector<Particle*> live()
    {
        std::vector<Particle*> out;
        if (!copy.states)
            return out;
        for (int32_t i = 1; i <= state().slot_count(); ++i) {
            Particle* p = state().slot(i);
            if (p->used && p->alive)
                out.push_back(p);
        }
        return out;
    }
};

class ParticleSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        misc.set_seed(12345);
        game_sys.total_game_time = 1000;
        game_sys.frame_game_time = frame_ms;
    }
    void TearDown() override
    {
        game_sys.total_game_time = 0;
        game_sys.frame_game_time = 0;
    }
};

TEST_F(ParticleSystemTest, AHalfRateSpawnsOneParticleAboutEveryTwoSeconds)
{
    EmitterRun r(script("LIFETIME = 100\nEMITRATE = 0.5\nNUMPARTICLES = 100"));
    ASSERT_TRUE(r.compiled) << ParticleEmitter::last_message();
    std::vector<int> spawn_frames;
    size_t seen = 0;
    // The remainder passes 1 after 61 frames; five of them.
    for (int f = 1; f <= 61 * 5; ++f) {
        r.frame();
        if (r.live().size() != seen) {
            seen = r.live().size();
            spawn_frames.push_back(f);
        }
    }
    ASSERT_EQ(spawn_frames.size(), 5u);
    for (size_t i = 0; i < spawn_frames.size(); ++i) {
        const int gap = spawn_frames[i] - (i ? spawn_frames[i - 1] : 0);
        EXPECT_NEAR(gap, 61, 1) << "spawn " << i;
    }
}

TEST_F(ParticleSystemTest, TheParticleLimitBoundsTheSlotsAndALoopStopsAfterIt)
{
    struct Case
    {
        int loop;
        bool stops;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.loop);
        EmitterRun r(script("LIFETIME = 0.5\nEMITRATE = 60\nNUMPARTICLES = 10\nLOOP = " +
                            std::to_string(c.loop)));
        ASSERT_TRUE(r.compiled) << ParticleEmitter::last_message();
        int most = 0;
        for (int f = 0; f < 30 * 4; ++f) {
            r.frame();
            most = std::max(most, r.state().in_use());
        }
        EXPECT_LE(most, 10);
        EXPECT_EQ(r.state().stopping != 0, c.stops);
        if (c.stops) {
            EXPECT_EQ(r.state().emitted, 10);
            EXPECT_TRUE(r.live().empty()) << "the ten have finished their lives";
            EXPECT_EQ(r.copy.live_count(), 0);
        } else {
            EXPECT_EQ(r.state().emitted, 0) << "only looping sequences count";
            EXPECT_FALSE(r.live().empty());
        }
    }
}

TEST_F(ParticleSystemTest, ATimeDelayHoldsTheFirstSpawnAfterShowAndRestart)
{
    EmitterRun r(script("LIFETIME = 10\nEMITRATE = 30\nNUMPARTICLES = 100\nTIMEDELAY = 2"));
    ASSERT_TRUE(r.compiled) << ParticleEmitter::last_message();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const uint32_t shown_at = game_sys.total_game_time;
        while (game_sys.total_game_time + frame_ms <= shown_at + 2000) {
            r.frame();
            ASSERT_TRUE(r.live().empty()) << game_sys.total_game_time - shown_at << " ms";
        }
        r.frame();
        r.frame();
        EXPECT_FALSE(r.live().empty());
        // Away and back: the delay runs again from the new start.
        r.copy.hide();
        EXPECT_TRUE(r.live().empty());
        r.copy.show(nullptr);
    }
}

TEST_F(ParticleSystemTest, TextureFramesAdvanceByThePeriodInOrderOrAtRandom)
{
    for (int random : {0, 1}) {
        SCOPED_TRACE(random);
        EmitterRun r(script("LIFETIME = 100\nEMITRATE = 30\nNUMPARTICLES = 1\nTEXTURENUMBER = 4\n"
                            "TEXTUREPERIOD = 0.25\nRCHANGE = " +
                            std::to_string(random)));
        ASSERT_TRUE(r.compiled) << ParticleEmitter::last_message();
        r.frame();
        ASSERT_EQ(r.live().size(), 1u);
        Particle& p = *r.live()[0];
        std::vector<int> frames{p.texture_frame};
        int changes = 0;
        for (int f = 0; f < 30 * 3; ++f) {
            r.frame();
            // A change starts the period again.
            if (p.texture_time == 0.0f) {
                ++changes;
                frames.push_back(p.texture_frame);
            }
        }
        // A period of 0.25 s is 8 frames of 1/30 s: 3.75 changes a second.
        EXPECT_NEAR(changes, 11, 1);
        for (size_t i = 1; i < frames.size(); ++i) {
            EXPECT_GE(frames[i], 0);
            EXPECT_LT(frames[i], 4);
            if (!random) {
                EXPECT_EQ(frames[i], (frames[i - 1] + 1) % 4) << i;
            }
        }
    }
}

TEST_F(ParticleSystemTest, GravityAgainstTheSpawnDirectionGivesAnApexAfterOneSecond)
{
    EmitterRun r(script("LIFETIME = 5\nEMITRATE = 30\nNUMPARTICLES = 1\nLOOP = 1\n"
                        "SPAWNDIR = XYZ(0, 0, 1)\nGRAVITY = XYZ(0, 0, -1)"));
    ASSERT_TRUE(r.compiled) << ParticleEmitter::last_message();
    r.frame();
    ASSERT_EQ(r.live().size(), 1u);
    Particle& p = *r.live()[0];
    const float start_z = p.world_position.z;
    float top = start_z, apex_age = 0.0f, back_age = 0.0f;
    for (int f = 0; f < 30 * 3 && !back_age; ++f) {
        r.frame();
        if (p.world_position.z > top) {
            top = p.world_position.z;
            apex_age = p.age;
        }
        if (p.age > 1.5f && p.world_position.z <= start_z)
            back_age = p.age;
    }
    EXPECT_NEAR(apex_age, 1.0f, 0.1f);
    EXPECT_NEAR(top - start_z, 0.5f, 0.05f);
    EXPECT_NEAR(back_age, 2.0f, 0.1f);
}

TEST_F(ParticleSystemTest, FollowModesDecideWhereParticlesStayWhenTheEmitterMoves)
{
    // The emitter jumps 10 along x after its particle is made; where the
    // particle then is, in the world (actor place + local, or world place).
    struct Case
    {
        int mode;
        float world_x; // the particle's world x after the move
    };
    const Case cases[] = {
        {0, 0.0f},         // world particles stay
        {3, 0.0f},         // the whole movement is taken back
        {1, 10.0f - 0.25f} // drifts back by the movement over k = 40
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EmitterRun r(script("LIFETIME = 100\nEMITRATE = 30\nNUMPARTICLES = 1\nLOOP = 1"), c.mode);
        ASSERT_TRUE(r.compiled) << ParticleEmitter::last_message();
        r.frame();
        ASSERT_EQ(r.live().size(), 1u);
        Particle& p = *r.live()[0];
        r.copy.previous_position = r.copy.current_position;
        r.copy.current_position = {10.0f, 0.0f, 0.0f};
        r.frame();
        const float x =
            c.mode == 0 ? p.world_position.x : r.copy.current_position.x + p.world_position.x;
        EXPECT_NEAR(x, c.world_x, 1e-4f);
        // Standing still again moves nothing.
        r.copy.previous_position = r.copy.current_position;
        r.frame();
        EXPECT_NEAR(c.mode == 0 ? p.world_position.x
                                : r.copy.current_position.x + p.world_position.x,
                    c.world_x, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, ColourChannelsStepInWholeUnits)
{
    struct Case
    {
        float rate;
        int frames;
        int want;
    };
    // At 1/30 s a rate of 20 is 0.67 a frame: a rising channel never moves,
    // a falling one drops one a frame; 45 is 1.5 a frame, cut to one up
    // and two down.
    const Case cases[] = {{20.0f, 10, 100}, {-20.0f, 10, 90},  {45.0f, 10, 110},
                          {-45.0f, 10, 80}, {3000.0f, 2, 255}, {-3000.0f, 2, 0}};
    const D3DMATRIX rz = matrix_identity();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        Particle p{};
        p.reset();
        p.lifetime = 100.0f;
        p.color[1] = 100;
        p.color_rate[1] = c.rate;
        for (int f = 0; f < c.frames; ++f)
            ASSERT_TRUE(p.update(frame_dt, {}, {}, 0, rz));
        EXPECT_EQ(p.color[1], c.want);
        EXPECT_EQ(p.color[0], 255) << "channels without a rate stay";
    }
}

TEST_F(ParticleSystemTest, AParticleDiesAtItsLifetimeAndItsSlotIsReusedWithoutGrowing)
{
    EmitterRun r(script("LIFETIME = 0.5\nEMITRATE = 30\nNUMPARTICLES = 5"));
    ASSERT_TRUE(r.compiled) << ParticleEmitter::last_message();
    for (int f = 0; f < 30 * 3; ++f)
        r.frame();
    EXPECT_EQ(r.state().slot_count(), 5) << "dead slots are taken again";
    for (Particle* p : r.live())
        EXPECT_LT(p->age, 0.5f);
    r.copy.reset();
    EXPECT_TRUE(r.live().empty());
    EXPECT_EQ(r.state().stopping, 1);
    r.frame();
    EXPECT_TRUE(r.live().empty()) << "a reset emitter stays stopped";
    r.copy.restart();
    r.frame();
    EXPECT_FALSE(r.live().empty());
}

// A camera whose eye stands at x = -100, looking along +x at the origin.
struct LookingCamera
{
    Camera c;
    LookingCamera()
    {
        c.create_frame();
        c.set_viewport(nullptr, nullptr, 0, 0, 639, 479);
    }
};

TEST_F(ParticleSystemTest, QuadsFaceTheCameraInOneMaterialOfTheSequence)
{
    LookingCamera cam;
    EmitterRun r(script("LIFETIME = 100\nEMITRATE = 30\nNUMPARTICLES = 3\nFOLLOWCAMERA = 1\n"
                        "COLOROP = COLOR_VERTEX\nALPHAOP = ALPHA_TEXTURE",
                        "INITIAL SIZE = 2\nINITIAL COLOR = RGBA(10, 20, 30, 40)",
                        "SOURCEBLENDING = 5\nDESTBLENDING = 2"));
    ASSERT_TRUE(r.compiled) << ParticleEmitter::last_message();
    for (int f = 0; f < 10; ++f)
        r.frame(&cam.c);
    const Plane& plane = *r.copy.plane;
    ASSERT_EQ(r.live().size(), 3u);
    ASSERT_EQ(plane.material_count, 1);
    const PlaneMaterial& m = plane.materials[0];
    EXPECT_EQ(m.blend_mode, 0x10000 | 5 | (2 << 4));
    EXPECT_EQ(m.shading_kind, 0x20000 | 1 | 32);
    EXPECT_EQ(m.pass, 2);
    EXPECT_EQ(plane.vertex_count, 12);
    EXPECT_EQ(plane.primitive_count, 6);

    const D3DMATRIX& eye = cam.c.get_world_matrix();
    const D3DVECTOR forward{eye._31, eye._32, eye._33};
    const auto* v = static_cast<const PlaneVertex4*>(plane.vertex_array(4));
    for (int q = 0; q < 3; ++q) {
        SCOPED_TRACE(q);
        const Particle& p = *r.live()[size_t(2 - q)];
        D3DVECTOR centre{0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const PlaneVertex4& x = v[4 * q + k];
            EXPECT_EQ(x.color, 0x280A141Eu);
            const D3DVECTOR d{x.pos.x - p.world_position.x, x.pos.y - p.world_position.y,
                              x.pos.z - p.world_position.z};
            // In the camera's right-up plane, a half size from the centre
            // along each of its axes.
            EXPECT_NEAR(d.x * forward.x + d.y * forward.y + d.z * forward.z, 0.0f, 1e-4f);
            EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), std::sqrt(2.0f), 1e-4f);
            centre = {centre.x + d.x, centre.y + d.y, centre.z + d.z};
        }
        EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
        EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
        EXPECT_NEAR(centre.z, 0.0f, 1e-4f);
        // Two triangles of the quad in the sequence's material.
        const PlanePrimitive& t0 = plane.indices[2 * q];
        const PlanePrimitive& t1 = plane.indices[2 * q + 1];
        EXPECT_EQ(t0.a, 4 * q);
        EXPECT_EQ(t0.b, 4 * q + 1);
        EXPECT_EQ(t0.c, 4 * q + 2);
        EXPECT_EQ(t1.a, 4 * q + 2);
        EXPECT_EQ(t1.b, 4 * q + 1);
        EXPECT_EQ(t1.c, 4 * q + 3);
        EXPECT_EQ(plane.primitive_materials[2 * q], 0);
    }
}

TEST_F(ParticleSystemTest, EachFollowCameraTurnsTheQuadIntoItsPlane)
{
    // The camera turned to a heading of 0.7; the normal of the plane each
    // quad must lie in.
    LookingCamera cam;
    CameraView view = CameraView::defaults();
    view.heading = 0.7f;
    cam.c.copy_view(view);
    cam.c.update_matrices();
    const D3DVECTOR along_heading{std::cos(0.7f), std::sin(0.7f), 0.0f};
    struct Case
    {
        const char* properties;
        D3DVECTOR normal;
    };
    const Case cases[] = {
        {"FOLLOWCAMERA = 0\nORIENTATION = XYZ(1, 0, 0)", {1, 0, 0}},
        {"FOLLOWCAMERA = 0\nORIENTATION = XYZ(0, 0, 1)", {0, 0, 1}},
        {"FOLLOWCAMERA = 2", along_heading},
        {"FOLLOWCAMERA = 4\nORIENTATION = XYZ(0, 0, 1)", along_heading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        EmitterRun r(
            script(std::string("LIFETIME = 100\nEMITRATE = 30\nNUMPARTICLES = 1\n") + c.properties,
                   "INITIAL SIZE = 2"));
        ASSERT_TRUE(r.compiled) << ParticleEmitter::last_message();
        for (int f = 0; f < 3; ++f)
            r.frame(&cam.c);
        ASSERT_EQ(r.copy.plane->vertex_count, 4);
        const Particle& p = *r.live()[0];
        const auto* v = static_cast<const PlaneVertex4*>(r.copy.plane->vertex_array(4));
        for (int k = 0; k < 4; ++k) {
            const D3DVECTOR d{v[k].pos.x - p.world_position.x, v[k].pos.y - p.world_position.y,
                              v[k].pos.z - p.world_position.z};
            EXPECT_NEAR(d.x * c.normal.x + d.y * c.normal.y + d.z * c.normal.z, 0.0f, 1e-4f) << k;
            EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), std::sqrt(2.0f), 1e-4f) << k;
        }
    }
}

TEST_F(ParticleSystemTest, VelocityQuadsOfParticlesAtRestAreGivenBack)
{
    // Stretched along a zero velocity there is no quad; a moving one has.
    LookingCamera cam;
    for (const char* dir : {"XYZ(0, 0, 0)", "XYZ(0, 1, 0)"}) {
        SCOPED_TRACE(dir);
        EmitterRun r(script(std::string("LIFETIME = 100\nEMITRATE = 30\nNUMPARTICLES = 2\n"
                                        "FOLLOWCAMERA = 3\nSPAWNDIR = ") +
                            dir));
        ASSERT_TRUE(r.compiled) << ParticleEmitter::last_message();
        for (int f = 0; f < 5; ++f)
            r.frame(&cam.c);
        ASSERT_EQ(r.live().size(), 2u);
        const bool moving = std::string(dir) != "XYZ(0, 0, 0)";
        EXPECT_EQ(r.copy.plane->vertex_count, moving ? 8 : 0);
        EXPECT_EQ(r.copy.plane->primitive_count, moving ? 4 : 0);
    }
}

TEST_F(ParticleSystemTest, TextureFramesPickTheirStripOfTheTexture)
{
    LookingCamera cam;
    EmitterRun r(script("LIFETIME = 100\nEMITRATE = 30\nNUMPARTICLES = 1\nFOLLOWCAMERA = 1\n"
                        "TEXTURENUMBER = 4\nTEXTUREPERIOD = 100"));
    ASSERT_TRUE(r.compiled) << ParticleEmitter::last_message();
    r.frame(&cam.c);
    ASSERT_EQ(r.live().size(), 1u);
    r.live()[0]->texture_frame = 2;
    r.frame(&cam.c);
    const auto* v = static_cast<const PlaneVertex4*>(r.copy.plane->vertex_array(4));
    ASSERT_EQ(r.copy.plane->vertex_count, 4);
    const float want_u[4] = {0.5f, 0.5f, 0.75f, 0.75f};
    const float want_v[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(v[k].u, want_u[k]) << k;
        EXPECT_FLOAT_EQ(v[k].v, want_v[k]) << k;
    }
}

TEST_F(ParticleSystemTest, ACopyShareItsTemplatesSequencesAndGivesThemBack)
{
    EmitterRun r(script("LIFETIME = 1\nEMITRATE = 1\nNUMPARTICLES = 1"));
    ASSERT_TRUE(r.compiled) << ParticleEmitter::last_message();
    EXPECT_EQ(r.copy.sequences, r.tpl.sequences);
    EXPECT_EQ(r.copy.shared_template, &r.tpl);
    EXPECT_EQ(r.tpl.users, 1);
    {
        // A copy of the copy shares the same template.
        ParticleEmitter second;
        second.init();
        second.share_sequences(&r.copy);
        EXPECT_EQ(second.shared_template, &r.tpl);
        EXPECT_EQ(r.tpl.users, 2);
    }
    EXPECT_EQ(r.tpl.users, 1);
    r.tpl.idle_countdown = 5;
    r.copy.release();
    EXPECT_EQ(r.tpl.users, 0);
    EXPECT_EQ(r.tpl.idle_countdown, ParticleEmitter::idle_frames);
    EXPECT_EQ(r.tpl.sequence_count(), 1) << "the template keeps its own";
}

} // namespace
