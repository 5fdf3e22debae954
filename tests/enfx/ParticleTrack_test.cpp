#include "enfx/ParticleTemplate.h"

#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr float step = 1.0f / 30.0f;

std::string one_sequence(const std::string& items)
{
    return "ParticleSystem \"T\" 1.00 { EventSequence \"S\" {\n" + items + "\n} }";
}

class ParticleTrackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        misc.set_seed(7);
        emitter.init();
    }

    const EventSequence& compile(const std::string& items)
    {
        EXPECT_TRUE(emitter.compile(one_sequence(items).c_str()))
            << ParticleEmitter::last_message();
        return *emitter.sequence(1);
    }

    // A particle as spawned: reset, then its events at clock 0.
    Particle spawn(const EventSequence& s)
    {
        Particle p;
        std::memset(static_cast<void*>(&p), 0, sizeof p);
        p.used = 1;
        p.reset();
        s.run_spawn_events(p);
        return p;
    }

    // The part of a frame the events see: the clock moves, fades move the
    // size, then the due events run.
    void frame(const EventSequence& s, Particle& p)
    {
        p.event_clock += step;
        p.size += p.size_rate * step;
        s.run_events(p);
    }

    ParticleEmitter emitter;
};

TEST_F(ParticleTrackTest, ResetGivesAFreshParticleAndKeepsItsSlot)
{
    Particle p;
    std::memset(static_cast<void*>(&p), 0x5A, sizeof p);
    p.used = 1;
    p.reset();
    EXPECT_EQ(p.used, 1);
    EXPECT_EQ(p.alive, 1);
    EXPECT_FLOAT_EQ(p.lifetime, 1.0f);
    EXPECT_FLOAT_EQ(p.size, 1.0f);
    EXPECT_FLOAT_EQ(p.age, 0.0f);
    EXPECT_FLOAT_EQ(p.size_rate, 0.0f);
    EXPECT_EQ(p.model_actor, nullptr);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(p.color[c], 255);
        EXPECT_FLOAT_EQ(p.color_rate[c], 0.0f);
    }
    EXPECT_FLOAT_EQ(p.velocity.z, 0.0f);
    EXPECT_EQ(p.event_cursor, 0);
    EXPECT_EQ(p.texture_frame, 0);
}

TEST_F(ParticleTrackTest, AFadeToFinalGrowsTheSizeOverTheLife)
{
    const EventSequence& s = compile("LifeTime = 2 initial Size = 1 fade so final Size = 3");
    Particle p = spawn(s);
    EXPECT_FLOAT_EQ(p.size, 1.0f);
    EXPECT_FLOAT_EQ(p.size_rate, 1.0f);
    EXPECT_EQ(p.event_cursor, 2);
    for (int f = 1; f <= 75; ++f) {
        frame(s, p);
        if (p.event_clock < 2.0f) {
            EXPECT_NEAR(p.size, 1.0f + p.event_clock, step) << f;
        }
    }
    // The target sets nothing and, with no fade after it, stops the fade.
    EXPECT_NEAR(p.size, 3.0f, step);
    EXPECT_FLOAT_EQ(p.size_rate, 0.0f);
    EXPECT_EQ(p.event_cursor, 3);
}

TEST_F(ParticleTrackTest, FadesChainFromTheValueReached)
{
    struct Case
    {
        const char* events;
        float clock;     // where the particle is looked at
        float size_then; // the size its fade has reached by then
        float size;      // after the events
        float size_rate;
    };
    const Case cases[] = {
        // A target with no earlier event of its kind starts nothing.
        {"fade so at 1 Size = 5", 0.0f, 1.0f, 1.0f, 0.0f},
        {"fade so at 1 Size = 5", 1.5f, 1.0f, 1.0f, 0.0f},
        // Two targets in a row: the first reached starts the second fade.
        {"initial Size = 0 fade so at 1 Size = 2 fade so at 2 Size = 0", 0.0f, 0.0f, 0.0f, 2.0f},
        {"initial Size = 0 fade so at 1 Size = 2 fade so at 2 Size = 0", 1.0f, 1.9f, 1.9f, -1.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.events) + " @" + std::to_string(c.clock));
        const EventSequence& s = compile(c.events);
        Particle p = spawn(s);
        p.event_clock = c.clock;
        if (c.clock > 0.0f)
            p.size = c.size_then;
        s.run_events(p);
        EXPECT_NEAR(p.size, c.size, 1e-5f);
        EXPECT_NEAR(p.size_rate, c.size_rate, 1e-5f);
    }
}

TEST_F(ParticleTrackTest, AFadeTargetAtTheSameTimeTakesOneSecond)
{
    const EventSequence& s = compile("at 1 Size = 1 fade so at 1 Size = 3");
    Particle p = spawn(s);
    s.event(1)->apply(p);
    EXPECT_FLOAT_EQ(p.size, 1.0f);
    EXPECT_FLOAT_EQ(p.size_rate, 2.0f);
}

TEST_F(ParticleTrackTest, ChannelsTakeTheLowByteAndFadeTowardsTheirTarget)
{
    const EventSequence& s = compile(
        "LifeTime = 2 initial ColorRed = 300 initial ColorGreen = -1 initial ColorAlpha = 200\n"
        "fade so final ColorAlpha = 0 at 0 ColorBlue = 7.9");
    Particle p = spawn(s);
    EXPECT_EQ(p.color[0], 44);
    EXPECT_EQ(p.color[1], 255);
    EXPECT_EQ(p.color[2], 7);
    EXPECT_EQ(p.color[3], 200);
    EXPECT_FLOAT_EQ(p.color_rate[3], -100.0f);
    EXPECT_FLOAT_EQ(p.color_rate[0], 0.0f);
}

TEST_F(ParticleTrackTest, ColourEventsSetAllFourChannelsAndTheirRates)
{
    const EventSequence& s = compile("LifeTime = 2 initial Color = RGBA(255, 200, 100, 255)\n"
                                     "fade so final Color = RGBA(255, 50, 0, 0)");
    Particle p = spawn(s);
    const uint8_t start[4] = {255, 200, 100, 255};
    EXPECT_EQ(std::memcmp(p.color, start, 4), 0);
    const float rates[4] = {0.0f, -75.0f, -50.0f, -127.5f};
    for (int c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ(p.color_rate[c], rates[c]) << c;
}

TEST_F(ParticleTrackTest, AColourRangeStaysOnTheLineBetweenItsEnds)
{
    const EventSequence& s =
        compile("initial Color = RGBA(Random(0, 200), Random(100, 0), 50, Random(10, 20))");
    for (int i = 0; i < 200; ++i) {
        Particle p = spawn(s);
        // One weight for red, green and blue: green falls as red rises.
        EXPECT_NEAR(p.color[0] / 200.0 + p.color[1] / 100.0, 1.0, 0.02) << i;
        EXPECT_EQ(p.color[2], 50);
        EXPECT_GE(p.color[3], 10);
        EXPECT_LE(p.color[3], 20);
    }
}

TEST_F(ParticleTrackTest, VelocityEventsSetComponentsAndRates)
{
    const EventSequence& s =
        compile("initial Velocity = XYZ(1, 2, 3) fade so at 2 Velocity = XYZ(3, 2, 1)\n"
                "initial VelocityX = 5 fade so at 0.5 VelocityX = 6");
    Particle p = spawn(s);
    // The x event comes later in the script and so after the vector.
    EXPECT_FLOAT_EQ(p.velocity.x, 5.0f);
    EXPECT_FLOAT_EQ(p.velocity.y, 2.0f);
    EXPECT_FLOAT_EQ(p.velocity.z, 3.0f);
    EXPECT_FLOAT_EQ(p.velocity_rate.x, 2.0f);
    EXPECT_FLOAT_EQ(p.velocity_rate.y, 0.0f);
    EXPECT_FLOAT_EQ(p.velocity_rate.z, -1.0f);
}

TEST_F(ParticleTrackTest, AnEventTimerReplaysTheEventsEveryTwoSeconds)
{
    const EventSequence& s = compile("initial Size = 1 at 1 Size = 5 at 2 EventTimer = 0");
    Particle p = spawn(s);
    int rises = 0;
    float last = p.size;
    for (int f = 1; f <= 6 * 30 + 5; ++f) {
        frame(s, p);
        if (p.size == 5.0f && last == 1.0f)
            ++rises;
        last = p.size;
        EXPECT_LE(p.event_clock, 2.0f + step);
    }
    EXPECT_EQ(rises, 3);
}

TEST_F(ParticleTrackTest, AnEventTimerSettingItsOwnTimeRunsTwiceThenMovesOn)
{
    const EventSequence& s = compile("initial Size = 1 at 2 EventTimer = 2 at 2.5 Size = 7");
    Particle p = spawn(s);
    p.event_clock = 2.1f;
    p.event_cursor = 2;
    s.run_events(p);
    EXPECT_FLOAT_EQ(p.event_clock, 2.0f);
    EXPECT_EQ(p.event_cursor, 3);
    p.event_clock = 2.5f;
    s.run_events(p);
    EXPECT_FLOAT_EQ(p.size, 7.0f);
    EXPECT_EQ(p.event_cursor, 4);
}

TEST_F(ParticleTrackTest, TimersThatSetEachOtherBackStopWithinAFrame)
{
    const EventSequence& s = compile("at 1 EventTimer = 2 at 2 EventTimer = 1");
    Particle p = spawn(s);
    p.event_clock = 1.5f;
    s.run_events(p); // must return
    EXPECT_GE(p.event_cursor, 1);
    EXPECT_LE(p.event_cursor, 3);
    EXPECT_TRUE(p.event_clock == 1.0f || p.event_clock == 2.0f);
}

TEST_F(ParticleTrackTest, SpawnRunsEveryEventDueAtClockZeroInOrder)
{
    const EventSequence& s = compile("initial Size = 2 at 0 ColorRed = 9 at 0.1 Size = 3");
    Particle p = spawn(s);
    EXPECT_FLOAT_EQ(p.size, 2.0f);
    EXPECT_EQ(p.color[0], 9);
    EXPECT_EQ(p.event_cursor, 3);
    // Nothing runs again until its time comes.
    s.run_events(p);
    EXPECT_FLOAT_EQ(p.size, 2.0f);
    EXPECT_EQ(p.event_cursor, 3);
}

TEST_F(ParticleTrackTest, TracksReadTheirOwnKeywordAndEquals)
{
    struct Case
    {
        const char* tokens;
        int32_t kind;
        const char* message; // none: read
    };
    using T = ParticleTrack;
    const Case cases[] = {
        {"ColorRed = 1 x", T::kind_size, "Expecting Size!"},
        {"VelocityZ 1 x", T::kind_velocity_z, "Expecting = after VelocityZ."},
        {"Color = 1 x", T::kind_color, "Expecting RGBA(...)!"},
        {"EventTimer = Random(1, 2) x", T::kind_event_timer, nullptr},
        {"Velocity", T::kind_velocity, "Unexpected end-of-file."},
    };
    const char* keyword[] = {"SIZE",      "COLOR",      "COLORRED",  "COLORGREEN",
                             "COLORBLUE", "COLORALPHA", "VELOCITY",  "VELOCITYX",
                             "VELOCITYY", "VELOCITYZ",  "EVENTTIMER"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tokens);
        particle_script.clear_tokens();
        particle_script.clear_error();
        particle_script.tokenize(c.tokens);
        particle_script.set_cursor(1);
        ParticleTrack* t = ParticleEmitter::create_track(keyword[c.kind]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->read(particle_script), c.message == nullptr);
        if (c.message)
            EXPECT_STREQ(particle_script.error(), c.message);
        else
            EXPECT_STREQ(particle_script.current()->text, "x");
        delete t;
    }
}

TEST_F(ParticleTrackTest, EveryKindHasItsMessageName)
{
    const char* names[] = {"Size",      "Color",      "ColorRed",  "ColorGreen",
                           "ColorBlue", "ColorAlpha", "Velocity",  "VelocityX",
                           "VelocityY", "VelocityZ",  "EventTimer"};
    const char* keyword[] = {"SIZE",      "COLOR",      "COLORRED",  "COLORGREEN",
                             "COLORBLUE", "COLORALPHA", "VELOCITY",  "VELOCITYX",
                             "VELOCITYY", "VELOCITYZ",  "EVENTTIMER"};
    for (int k = 0; k < ParticleTrack::kind_count; ++k) {
        ParticleTrack* t = ParticleEmitter::create_track(keyword[k]);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->name(), names[k]);
        delete t;
    }
}

} // namespace
