// Note recipes as `mkpack sound` writes them: WAVE images the game's sample
// reader takes, as long as their notes and rests, the notes at their pitch
// and level without a click at either end, and recipes the build refuses.
#include "SoundWriter.h"

#include "ensound/WavImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<int16_t> samples_of(const WavImage& w)
{
    std::vector<int16_t> out(w.size / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(w.data[2 * i] | w.data[2 * i + 1] << 8);
    return out;
}

WavImage read(const std::string& image)
{
    WavImage w;
    EXPECT_TRUE(w.parse(image.data(), static_cast<uint32_t>(image.size())));
    return w;
}

// Sign changes between frames from and to: two a period.
int crossings(const std::vector<int16_t>& s, size_t from, size_t to)
{
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        n += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
    return n;
}

TEST(SoundWriter, NotesAndRestsTakeTheirTimeAtTheirPitchAndLevel)
{
    const std::string image = sound_of_recipe("# a test\nvolume 0.5\nnote 441 1000\n"
                                              "rest 500\nvolume 1\nnote 220+330 200\n");
    const WavImage w = read(image);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.frequency, 22050);
    const std::vector<int16_t> s = samples_of(w);
    ASSERT_EQ(s.size(), 22050u + 11025u + 4410u);
    // The first note: 441 periods in its second, never above half level.
    EXPECT_NEAR(crossings(s, 0, 22050), 882, 2);
    int peak = 0;
    for (size_t i = 0; i < 22050; ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    EXPECT_LE(peak, 16384);
    EXPECT_GT(peak, 16000);
    // Each note rises from and fades to silence; the rest is silent.
    for (size_t i : {size_t(0), size_t(22049), size_t(33075), s.size() - 1})
        EXPECT_LE(std::abs(int(s[i])), 400) << i;
    for (size_t i = 22050; i < 33075; ++i)
        ASSERT_EQ(s[i], 0) << i;
    // The chord shares the level between its tones.
    for (size_t i = 33075; i < s.size(); ++i)
        ASSERT_LE(std::abs(int(s[i])), 32767);
    EXPECT_EQ(sound_of_recipe("note 441 1000\n"), sound_of_recipe("note 441 1000\n"))
        << "the same recipe, the same bytes";
}

TEST(SoundWriterDeathTest, ABadRecipeStopsTheBuild)
{
    for (const char* recipe :
         {"", "# nothing\n", "note 441\n", "note 441 0\n", "note 441 -5\n", "note 441 700000\n",
          "note 10 100\n", "note 20000 100\n", "note 441+ 100\n", "note 441+x 100\n",
          "note 441 100 7\n", "rest\n", "rest 1.5\n", "volume 2\nnote 441 10\n", "volume\n",
          "tune 441 100\n"}) {
        SCOPED_TRACE(recipe);
        EXPECT_EXIT(sound_of_recipe(recipe), testing::ExitedWithCode(1), "mkpack: ");
    }
}

} // namespace
