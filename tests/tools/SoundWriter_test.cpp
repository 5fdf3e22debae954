// Sound recipes as `mkpack sound` writes them: WAV files the game's own WAV
// reader takes, with the tones, notes, envelopes and noise the recipe asks
// for, the same bytes every build, and recipes the build refuses.
#include "SoundWriter.h"

#include "WriterRun.h"
#include "ensound/WavImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using writer_run::read;

// Makes sounds from recipes, either through sound_command and its WAV files or straight from
// sounds_of, and measures their samples. At 22050 samples a second, 100 ms are 2205 samples, and
// the windows below are cut from that. cycles gives a tone's pitch and peak its level, so the
// checks allow for small rounding differences. Bad recipes end the process with code 1 and are
// tried in death tests.
int run(const std::vector<std::string>& args)
{
    return writer_run::run(sound_command, args);
}

// The samples of a WAV image as the game reads it; empty when it refuses.
std::vector<int16_t> samples_of(const std::string& image)
{
    WavImage wav;
    // Another format gives an empty result too, so the size checks of the callers fail on it.
    if (!wav.parse(image.data(), uint32_t(image.size())) || wav.channels != 1 || wav.bits != 16 ||
        wav.frequency != 22050)
        return {};
    std::vector<int16_t> out(wav.size / 2);
    // The low byte comes first: bytes 0x00 0x40 make 0x4000, or 16384.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = int16_t(wav.data[2 * i] | wav.data[2 * i + 1] << 8);
    return out;
}

// Upward zero crossings in [from, to): a tone's cycles.
int cycles(const std::vector<int16_t>& s, size_t from, size_t to)
{
    int n = 0;
    // Starts one past from, as each sample is compared with the one before. A tone that begins at
    // 0 has no crossing for its first cycle, hence the callers' tolerance of one.
    for (size_t i = from + 1; i < to; ++i)
        n += s[i - 1] < 0 && s[i] >= 0;
    return n;
}

int peak(const std::vector<int16_t>& s, size_t from, size_t to)
{
    int p = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
    for (size_t i = from; i < to; ++i)
        p = std::max(p, std::abs(int(s[i])));
    return p;
}

TEST(SoundWriterTest, RecipesBecomeWaveFilesTheGameReads)
{
    TempDir dir;
    // attack=0 and release=0 keep fades out of the levels measured below. The notes last 1 + 1 + 2
    // beats of 100 ms, which fills the 400 ms exactly.
    dir.write("demo.snd", "# two sounds\n"
                          "sound BEEP 200\n"
                          "sine 0 200 50 1000 attack=0 release=0\n"
                          "sound Tune_2 400\n"
                          "notes square 0 100 40 A4 - A5:2 attack=0 release=0\n");
    ASSERT_EQ(run({"mkpack", "sound", dir / "demo.snd", dir / "out"}), 0);

    const std::vector<int16_t> beep = samples_of(read(dir / "out/BEEP.wav"));
    ASSERT_EQ(beep.size(), 4410u) << "200 ms at 22050 a second";
    EXPECT_NEAR(cycles(beep, 0, beep.size()), 200, 1);
    EXPECT_NEAR(peak(beep, 0, beep.size()), 16384, 40) << "half of full scale";

    // A4 for one beat, a rest, A5 for two beats.
    const std::vector<int16_t> tune = samples_of(read(dir / "out/Tune_2.wav"));
    ASSERT_EQ(tune.size(), 8820u);
    // 440 Hz for 0.1 s is 44 cycles; A5 at 880 Hz for 0.2 s gives the 176 below.
    EXPECT_NEAR(cycles(tune, 0, 2205), 44, 1);
    EXPECT_EQ(peak(tune, 2205, 4410), 0) << "the rest is silent";
    EXPECT_NEAR(cycles(tune, 4410, 8820), 176, 1);
    EXPECT_NEAR(peak(tune, 4410, 8820), 13107, 2) << "a square at 40 %";
}

TEST(SoundWriterTest, EnvelopesShapeAndVoicesMix)
{
    const std::vector<mkpack::Sound> sounds =
        mkpack::sounds_of("sound RISE 100\n"
                          "sine 0 100 80 500 attack=50 release=20\n"
                          "sound BELL 1000\n"
                          "sine 0 1000 90 800 decay=100\n"
                          "sound TWO 100\n"
                          "sine 0 100 30 441 attack=0 release=0\n"
                          "sine 0 100 30 441 attack=0 release=0\n"
                          "sound GLIDE 1000\n"
                          "triangle 0 1000 50 100 to=300\n");
    ASSERT_EQ(sounds.size(), 4u);
    const std::vector<int16_t>& rise = sounds[0].samples;
    EXPECT_EQ(rise.front(), 0);
    EXPECT_EQ(rise.back(), 0) << "the release ends at silence";
    // The attack ends at sample 1102 and the release starts at 1764, so the second window lies at
    // full level.
    EXPECT_LT(peak(rise, 0, 220), peak(rise, 1102, 1543)) << "the attack's first tenth is quiet";

    // The decay's time constant: 37 % after 100 ms, near nothing after 600.
    const std::vector<int16_t>& bell = sounds[1].samples;
    const double full = 0.9 * 32767;
    // 2205 samples are one time constant. The window of 45 samples holds a whole cycle of 800 Hz,
    // about 28 samples, so it is sure to meet a crest.
    EXPECT_NEAR(peak(bell, 2205, 2250) / full, std::exp(-1.0), 0.02);
    // Sample 13230 is at 600 ms, six time constants in, where exp(-6) leaves about 0.0025.
    EXPECT_LT(peak(bell, 13230, 13300), full * 0.003);

    // A 441 Hz cycle is 50 samples, so its crest falls between samples 12 and 13; the peak comes
    // out some 39 below 19660, within the tolerance.
    EXPECT_NEAR(peak(sounds[2].samples, 0, 2205), 2 * 0.3 * 32767, 50) << "two voices add";

    // 100 Hz gliding to 300: 200 cycles over the second, fewer early on.
    const std::vector<int16_t>& glide = sounds[3].samples;
    // A straight glide averages 200 Hz, with about 75 cycles in the first half and 125 in the
    // second. A glide by equal ratios would give only about 182.
    EXPECT_NEAR(cycles(glide, 0, glide.size()), 200, 2);
    EXPECT_LT(cycles(glide, 0, 11025), cycles(glide, 11025, 22050));
}

TEST(SoundWriterTest, NoiseFollowsItsSeedAndHoldsAtItsRate)
{
    // Returns the samples by value, since the sounds they come from are gone after the call.
    auto noise = [](const std::string& line) {
        return mkpack::sounds_of("sound N 100\n" + line + "\n")[0].samples;
    };
    const std::vector<int16_t> a = noise("noise 0 100 50 22050 seed=7 attack=0 release=0");
    EXPECT_EQ(a, noise("noise 0 100 50 22050 seed=7 attack=0 release=0")) << "the same every build";
    EXPECT_NE(a, noise("noise 0 100 50 22050 seed=8 attack=0 release=0"));
    EXPECT_GT(peak(a, 0, a.size()), 10000);

    // 441 new values a second: each held for 50 samples.
    const std::vector<int16_t> held = noise("noise 0 100 50 441 attack=0 release=0");
    int changes = 0;
    for (size_t i = 1; i < held.size(); ++i)
        changes += held[i] != held[i - 1];
    // 2205 samples hold 45 values, so at most 44 changes; the lower bound leaves room for equal
    // neighbours.
    EXPECT_LE(changes, 44);
    EXPECT_GE(changes, 40);

    EXPECT_EQ(mkpack::wav_image(a), mkpack::wav_image(a));
    EXPECT_EQ(samples_of(mkpack::wav_image(a)), a);
}

TEST(SoundWriterDeathTest, BadRecipesStopTheBuild)
{
    // Some cases fail only in sum: two voices at 60 make 120 %, a voice from 50 ms for 100 ms ends
    // at 150, and three notes of 50 ms overrun 100. The long name has 33 characters.
    const struct
    {
        const char* recipe;
        const char* reason;
    } cases[] = {
        {"sine 0 10 10 440\n", "a voice before the first sound"},
        {"sound A 100\nsine 50 100 10 440\n", "past its sound's end"},
        {"sound A 100\nsine 0 100 60 440\nsine 0 100 60 440\n", "past full scale"},
        {"sound A 100\nhum 0 100 10 440\n", "unknown wave"},
        {"sound A 100\nsine 0 100 10 12000\n", "a number out of"},
        {"sound A 100\nsine 0 100 120 440\n", "a number out of"},
        {"sound A 100\nsine 0 100 10 440 wobble=3\n", "unknown option"},
        {"sound A 100\nsine 0 100 10 440 decay=5 decay=6\n", "given twice"},
        {"sound A 100\nsine 0 100 10\n", "a voice wants"},
        {"sound A 100\nnotes sine 0 10 10 H4\n", "a note is"},
        {"sound A 100\nnotes sine 0 10 10 C9\n", "octave"},
        {"sound A 100\nnotes sine 0 50 10 C4 C4 C4\n", "past its sound's end"},
        {"sound A 100\nsound A 100\n", "given twice"},
        {"sound A-B 100\n", "a sound's name"},
        {"sound ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456 100\n", "a sound's name"},
        {"sound A 0\n", "a number out of"},
        {"sound A 100x\n", "a number out of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        EXPECT_EXIT(mkpack::sounds_of(c.recipe), testing::ExitedWithCode(1), c.reason);
    }
    // A recipe of comments alone has no bad line to refuse, so this check goes through the whole
    // command.
    TempDir dir;
    dir.write("empty.snd", "# nothing\n");
    EXPECT_EXIT(run({"mkpack", "sound", dir / "empty.snd", dir.path()}), testing::ExitedWithCode(1),
                "no sounds");
}

} // namespace
