/*
 * Checks the 3D sound layer by calling it and then asking OpenAL what it received, so a test can
 * catch a value that is stored but never sent, or sent in the wrong unit. Tests built on the
 * shared fixture get an open device and an empty pool of sources and buffers. The plain ones set
 * the global switches themselves, because init acts on them. The cases where no device opens run
 * in child processes and report through their exit code.
 */
#include "SoundFixture.h"

#include "en3d/Camera.h"
#include "win32/MsgBox.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace sound_test;

namespace {

TEST_F(SoundOn, InitSendsTheListenerDistanceModelAndDopplerValues)
{
    ASSERT_NE(sound3d.listener, nullptr);
    EXPECT_EQ(distance_model(), AL_INVERSE_DISTANCE_CLAMPED); // the 3D-sound switch is on
    // A factor of 0 removes the Doppler pitch shift in OpenAL whatever velocity is set, so the
    // velocity below has no audible effect until the factor is raised.
    EXPECT_EQ(alGetFloat(AL_DOPPLER_FACTOR), 0.0f);
    EXPECT_EQ(alGetFloat(AL_DOPPLER_VELOCITY), 343.0f);
    float gain = 0;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 1.0f);
    // The default view: 100 behind the origin, looking along +x.
    D3DVECTOR p{};
    alGetListener3f(AL_POSITION, &p.x, &p.y, &p.z);
    EXPECT_FLOAT_EQ(p.x, -100.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
}

TEST(Sound3d, WithoutTheSwitchTheDistanceModelIsNone)
{
    // The shared fixture is not used because its SetUp turns the setting on before init. Both
    // globals have to be set before init, which is what picks the distance model.
    no_sound = 0;
    game_settings.cfg.sound_fx = 0;
    sound3d.init();
    ASSERT_TRUE(sound3d.on());
    EXPECT_EQ(distance_model(), AL_NONE);
    EXPECT_EQ(sound3d.distance_model, 0);
    sound3d.set_distance_model(7); // stored, nothing sent
    EXPECT_EQ(sound3d.distance_model, 7);
    EXPECT_EQ(distance_model(), AL_NONE);
    // No TearDown closes the device for this test, so it does so itself.
    sound3d.shutdown();
}

TEST_F(SoundOn, ANewSourceMirrorsItsDefaultsInOpenAL)
{
    SoundSource* s = sound3d.new_source();
    ASSERT_NE(s, nullptr);
    const struct
    {
        ALenum what;
        float want;
    } cases[] = {{AL_PITCH, 1.0f},
                 {AL_GAIN, 1.0f},
                 {AL_MIN_GAIN, 0.0f},
                 {AL_MAX_GAIN, 1.0f},
                 {AL_CONE_OUTER_GAIN, 1.0f},
                 {AL_CONE_INNER_ANGLE, 360.0f},
                 {AL_CONE_OUTER_ANGLE, 360.0f},
                 {AL_MAX_DISTANCE, 10000000.0f},
                 {AL_REFERENCE_DISTANCE, 1000.0f},
                 {AL_ROLLOFF_FACTOR, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The tolerance scales with the wanted value: 10000000 may be off by about 100, while the
        // minimum gain of 0 has to match exactly.
        EXPECT_NEAR(source_float(s, c.what), c.want, c.want * 1e-5f);
    }
    EXPECT_EQ(s->state(), SoundSource::initial);
    // Angles are kept in radians, sent in degrees.
    s->set_cone_inner_angle(3.14159265f / 2);
    EXPECT_NEAR(source_float(s, AL_CONE_INNER_ANGLE), 90.0f, 1e-3f);
    // The field must still hold about 1.5708 after OpenAL was sent 90, so the conversion happens
    // on the way out and does not overwrite the stored angle.
    EXPECT_NEAR(s->cone_inner_angle, 3.14159265f / 2, 1e-6f);
}

TEST_F(SoundOn, AMutedSourceSendsZeroAndKeepsItsGain)
{
    SoundSource* s = sound3d.new_source();
    s->set_gain(0.7f);
    s->set_muted(1);
    EXPECT_EQ(source_float(s, AL_GAIN), 0.0f);
    // The layer has to remember this gain without sending it. If it were sent, the source would
    // become audible while muted; if it were dropped, unmuting would bring back 0.7 instead of
    // 0.4.
    s->set_gain(0.4f); // asked for while muted
    EXPECT_EQ(source_float(s, AL_GAIN), 0.0f);
    EXPECT_EQ(s->gain, 0.4f);
    s->set_muted(0);
    EXPECT_FLOAT_EQ(source_float(s, AL_GAIN), 0.4f);
}

TEST_F(SoundOn, AGeneratedWavePlaysOnAPositionedSource)
{
    const std::string image = wav(200);
    SoundBuffer* b = sound3d.new_buffer();
    ASSERT_TRUE(b->load_memory(image.data(), uint32_t(image.size())));
    EXPECT_EQ(b->format, uint32_t(AL_FORMAT_MONO16));
    EXPECT_EQ(b->frequency, 22050u);
    // In whole numbers: 22050 * 200 / 1000 = 4410 samples, at two bytes each 8820 bytes.
    // Multiplying before dividing keeps the arithmetic exact.
    EXPECT_EQ(b->size, 22050u * 200 / 1000 * 2);
    ALint size = 0;
    alGetBufferi(b->name, AL_SIZE, &size);
    EXPECT_EQ(uint32_t(size), b->size);

    SoundSource* s = sound3d.new_source();
    s->queue_buffer(b);
    s->set_position({10.0f, -5.0f, 2.5f});
    s->play();
    EXPECT_EQ(s->state(), SoundSource::playing);
    EXPECT_EQ(s->queued_count(), 1);
    const D3DVECTOR p = source_vector(s, AL_POSITION);
    EXPECT_EQ(p.x, 10.0f);
    EXPECT_EQ(p.y, -5.0f);
    EXPECT_EQ(p.z, 2.5f);
    s->pause();
    EXPECT_EQ(s->state(), SoundSource::paused);
    s->stop();
    EXPECT_EQ(s->state(), SoundSource::stopped);
    // Stopping does not take the buffer off the queue, so the source still counts as its user. The
    // count falls when the buffer is unqueued or the source is released or deleted.
    EXPECT_EQ(b->use_count, 1);
}

// OpenAL reports no processed buffers for a source that has never played, so handing back just the
// processed ones would leave these four counted as in use.
TEST_F(SoundOn, ASourceDeletedBeforeItPlayedGivesEveryBufferBack)
{
    const std::string image = wav(50);
    SoundSource* s = sound3d.new_source();
    std::vector<SoundBuffer*> kept;
    for (int i = 0; i < 3; ++i) {
        SoundBuffer* b = sound3d.new_buffer();
        ASSERT_TRUE(b->load_memory(image.data(), uint32_t(image.size())));
        s->queue_buffer(b);
        kept.push_back(b);
    }
    SoundBuffer* self_deleting = sound3d.new_buffer();
    self_deleting->load_memory(image.data(), uint32_t(image.size()));
    self_deleting->set_auto_delete(1);
    s->queue_buffer(self_deleting);
    // The name is copied now because the buffer object is gone once the source is deleted, and the
    // pool can then be searched without touching the old pointer.
    const uint32_t gone = self_deleting->name;
    sound3d.delete_source(s);
    for (SoundBuffer* b : kept)
        EXPECT_EQ(b->use_count, 0);
    EXPECT_EQ(sound3d.find_buffer(gone), nullptr);
    // Four buffers were made. The three ordinary ones outlive the source that used them, and the
    // self-deleting one left the pool with its last use.
    EXPECT_EQ(sound3d.buffer_count, 3);
    EXPECT_EQ(sound3d.source_count, 0);
}

TEST_F(SoundOn, UnqueueingGoesInCallsOfSixtyFour)
{
    const std::string image = wav(5);
    SoundSource* s = sound3d.new_source();
    for (int i = 0; i < 130; ++i) {
        SoundBuffer* b = sound3d.new_buffer();
        ASSERT_TRUE(b->load_memory(image.data(), uint32_t(image.size())));
        s->queue_buffer(b);
    }
    s->play();
    // Stopping a playing source makes OpenAL count its whole queue as processed, so the test need
    // not wait for 130 sounds to finish.
    s->stop(); // every buffer processed
    ASSERT_EQ(s->processed_count(), 130);
    // The counter is static and keeps running across the whole layer, so it is read directly
    // before the call and just the difference is compared.
    const uint64_t before = Sound3d::al_calls;
    s->unqueue_processed(130);
    EXPECT_EQ(Sound3d::al_calls - before, 3u); // 64, 64 and 2
    EXPECT_EQ(s->queued_count(), 0);
    for (int16_t i = 0; i < sound3d.buffer_count; ++i)
        EXPECT_EQ(sound3d.buffers[i]->use_count, 0);
}

TEST_F(SoundOn, AnAutoDeleteBufferOnTwoSourcesLivesUntilBothGaveItBack)
{
    const std::string image = wav(20);
    SoundBuffer* b = sound3d.new_buffer();
    ASSERT_TRUE(b->load_memory(image.data(), uint32_t(image.size())));
    b->set_auto_delete(1);
    const uint32_t name = b->name;
    SoundSource* s1 = sound3d.new_source();
    SoundSource* s2 = sound3d.new_source();
    s1->queue_buffer(b);
    s2->queue_buffer(b);
    EXPECT_EQ(b->use_count, 2);
    // The count drops from 2 to 1, and the buffer has to stay because the second source still has
    // it queued. The next release brings it to 0 and deletes it.
    s1->release();
    EXPECT_EQ(sound3d.find_buffer(name), b);
    EXPECT_EQ(b->use_count, 1);
    s2->release();
    // The lookup goes by the saved name, since b no longer points to a live object here.
    EXPECT_EQ(sound3d.find_buffer(name), nullptr);
}

TEST_F(SoundOn, PoolsStaySortedGrowBy32AndFreeTheirArrayWhenEmpty)
{
    std::vector<SoundBuffer*> made;
    // The 33rd buffer is one more than a block of 32 holds, so the array has to grow to two
    // blocks.
    for (int i = 0; i < 33; ++i)
        made.push_back(sound3d.new_buffer());
    EXPECT_EQ(sound3d.buffer_count, 33);
    EXPECT_EQ(sound3d.buffer_capacity, 64);
    for (int16_t i = 1; i < sound3d.buffer_count; ++i)
        EXPECT_LT(sound3d.buffers[i - 1]->name, sound3d.buffers[i]->name);
    // The pointers were taken before the array grew, so finding the same ones proves that growth
    // moves the array of pointers and not the buffer objects that callers hold.
    for (SoundBuffer* b : made)
        EXPECT_EQ(sound3d.find_buffer(b->name), b);
    sound3d.delete_buffer(made[0]);
    EXPECT_EQ(sound3d.buffer_capacity, 32); // 64 - 32 >= 32 spare
    // With 32 buffers left in 32 places, the array is freed with the last deletion, when 32 - 0
    // places are spare.
    for (size_t i = 1; i < made.size(); ++i)
        sound3d.delete_buffer(made[i]);
    EXPECT_EQ(sound3d.buffer_count, 0);
    EXPECT_EQ(sound3d.buffer_capacity, 0);
    EXPECT_EQ(sound3d.buffers, nullptr);
}

TEST_F(SoundOn, TheListenerStandsAtTheEyeOfTheCameraView)
{
    struct Case
    {
        float turn, tilt, distance;
        D3DVECTOR target;
    } cases[] = {{0.0f, 0.0f, 100.0f, {0, 0, 0}},
                 {1.5707964f, 0.0f, 10.0f, {5, 5, 1}},
                 {0.5f, 0.7f, 250.0f, {100, -40, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        CameraView v{};
        v.focus = c.target;
        v.heading = c.turn;
        v.pitch = c.tilt;
        v.distance = c.distance;
        sound3d.listener->set_from_camera(v);
        // The expected forward vector. A positive pitch tips the view down, hence the minus sign
        // on z. In the second case the turn is a quarter circle, which gives about (0, 1, 0).
        const float f[3] = {std::cos(c.tilt) * std::cos(c.turn),
                            std::cos(c.tilt) * std::sin(c.turn), -std::sin(c.tilt)};
        // OpenAL returns six numbers for the orientation: the forward vector in o[0] to o[2], then
        // the up vector in o[3] to o[5].
        float o[6] = {};
        alGetListenerfv(AL_ORIENTATION, o);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(o[i], f[i], 1e-5f);
        D3DVECTOR p{};
        alGetListener3f(AL_POSITION, &p.x, &p.y, &p.z);
        // The eye lies behind the target by the view distance. For the second case, target (5, 5,
        // 1) and distance 10 put it at (5, -5, 1). The tolerance is wider than for the direction
        // because the distance multiplies the rounding error.
        EXPECT_NEAR(p.x, c.target.x - c.distance * f[0], 1e-3f);
        EXPECT_NEAR(p.y, c.target.y - c.distance * f[1], 1e-3f);
        EXPECT_NEAR(p.z, c.target.z - c.distance * f[2], 1e-3f);
        if (c.tilt == 0.0f) { // forward in the ground plane, up straight up
            EXPECT_NEAR(o[2], 0.0f, 1e-6f);
            EXPECT_NEAR(o[3], 0.0f, 1e-6f);
            EXPECT_NEAR(o[4], 0.0f, 1e-6f);
            EXPECT_NEAR(o[5], 1.0f, 1e-6f);
        }
    }
}

TEST_F(SoundOn, UnusablePcmGetsNoData)
{
    struct Case
    {
        const char* what;
        // The arguments of wav are the length in milliseconds, the format tag, the channels and
        // the bits per sample. Each image differs from a usable one in a single respect, so a
        // failure points at one check.
        std::string image;
    } cases[] = {
        {"not RIFF", "RIFX" + wav().substr(4)},
        {"ADPCM", wav(100, 2)},
        {"three channels", wav(100, 1, 3)},
        {"24 bits", wav(100, 1, 1, 24)},
        {"data past the end", wav().substr(0, 60)},
        {"only a header", wav().substr(0, 12)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundBuffer* b = sound3d.new_buffer();
        EXPECT_FALSE(b->load_memory(c.image.data(), uint32_t(c.image.size())));
        // A refused image must leave the size at 0, so the buffer does not claim data it never
        // received.
        EXPECT_EQ(b->size, 0u);
        sound3d.delete_buffer(b);
    }
    // Stereo and 8-bit images are usable.
    SoundBuffer* b = sound3d.new_buffer();
    const std::string stereo8 = wav(50, 1, 2, 8);
    EXPECT_TRUE(b->load_memory(stereo8.data(), uint32_t(stereo8.size())));
    EXPECT_EQ(b->format, uint32_t(AL_FORMAT_STEREO8));
}

TEST(Sound3d, TheNoSoundSwitchOpensNothing)
{
    no_sound = 1;
    sound3d.init();
    EXPECT_FALSE(sound3d.on());
    EXPECT_EQ(sound3d.listener, nullptr);
    EXPECT_EQ(sound3d.new_source(), nullptr);
    EXPECT_EQ(sound3d.new_buffer(), nullptr);
    sound3d.set_doppler_factor(2.0f); // nothing without a device
    // The value is dropped and not kept for later. This differs from the distance model above,
    // which is stored even when it is not sent, but there a device was open.
    EXPECT_EQ(sound3d.doppler_factor, 0.0f);
    no_sound = 0;
}

// A device that does not open: the question, then the answer decides. The
// output is chosen once a process, so each case runs in a process of its own.
class NoDeviceDeathTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // In this style the child starts the test program afresh and runs this test again, SetUp
        // included. OpenAL therefore reads the driver variable set below, and does not inherit an
        // output already chosen by the parent.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        no_sound = 0;
        ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    }
    void TearDown() override
    {
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        plat::set_box_answer_hook(nullptr);
    }
};

// The hook below captures nothing, so it learns which answer to give from this variable.
bool by_default_answer = false;

// 0 when the run went on without sound after one question, answered by the
// player (a hook saying Yes) or, headless with nothing installed, by the
// box's default button, Yes: a newcomer's run without a sound card goes on.
[[noreturn]] void init_answering_yes(bool by_default)
{
    static int questions = 0;
    plat::set_box_answer_hook([](const char* text, const char*, uint32_t style) {
        // A box counts only if it carries the right text and the full yes/no style. Any other box
        // is still answered but not counted, which makes the final check fail.
        if (std::string(text).find("continue without sound") != std::string::npos &&
            (style & plat::mb_yesno) == plat::mb_yesno)
            ++questions;
        return by_default_answer ? plat::default_answer(style) : plat::id_yes;
    });
    by_default_answer = by_default;
    sound3d.init();
    const bool off =
        !sound3d.on() && !sound3d.listener && !sound3d.new_source() && !sound3d.new_buffer();
    // The exit code is the one result the parent sees. Leaving through _Exit skips exit handlers
    // and static destructors, so nothing at shutdown can change it. A second question fails just
    // as a missing one does.
    std::_Exit(off && questions == 1 ? 0 : 1);
}

TEST_F(NoDeviceDeathTest, YesGoesOnWithoutSound)
{
    EXPECT_EXIT(init_answering_yes(false), testing::ExitedWithCode(0), "");
}

TEST_F(NoDeviceDeathTest, HeadlessTheDefaultYesGoesOnWithoutSound)
{
    // Here the question's text must also appear on the child's error output, since there is no
    // player to see a box. The empty pattern in the test above accepts any output.
    EXPECT_EXIT(init_answering_yes(true), testing::ExitedWithCode(0),
                "continue without sound effects");
    // With nothing installed at all, the same default.
    EXPECT_EXIT(
        {
            plat::set_box_answer_hook(nullptr);
            sound3d.init();
            std::_Exit(sound3d.on() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "continue without sound effects");
}

TEST_F(NoDeviceDeathTest, NoEndsTheProgramWithMinusThree)
{
    plat::set_box_answer_hook([](const char*, const char*, uint32_t) { return plat::id_no; });
    // A process exit status keeps just the low eight bits, so -3 reaches the parent as 256 - 3 =
    // 253.
    EXPECT_EXIT(sound3d.init(), testing::ExitedWithCode(256 + no_sound_exit_code), "");
}

} // namespace
