/*
 * Turns a recipe into samples, line by line, and puts a WAVE header before them. The volume last
 * read holds for the notes that follow, and all notes and rests append to one sample list, so
 * their order in the recipe is their order in time.
 */
#include "SoundWriter.h"

#include "MkpackIo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

using namespace mkpack;

namespace {

constexpr uint32_t rate = 22050;
constexpr double two_pi = 6.283185307179586;
// Long enough for any tune, short enough that a slip of a digit fails.
constexpr long longest_ms = 600000;

long duration_of(const std::string& word, const std::string& line)
{
    char* end = nullptr;
    const long ms = std::strtol(word.c_str(), &end, 10);
    // The end pointer must reach the end of the word, so "12x" fails instead of counting as 12.
    if (word.empty() || *end != '\0' || ms <= 0 || ms > longest_ms)
        fail("bad duration in: " + line);
    return ms;
}

std::vector<double> pitches_of(const std::string& word, const std::string& line)
{
    std::vector<double> out;
    std::istringstream in(word);
    std::string one;
    while (std::getline(in, one, '+')) {
        char* end = nullptr;
        const double hz = std::strtod(one.c_str(), &end);
        // Written as a negated range so that a NaN fails too. Half the rate is the highest tone
        // the samples can hold.
        if (one.empty() || *end != '\0' || !(hz >= 20.0 && hz <= rate / 2.0))
            fail("bad pitch in: " + line);
        out.push_back(hz);
    }
    // getline yields no empty last piece, so "440+" gives one pitch; one plus sign wants two, and
    // the count shows the gap.
    if (out.size() != static_cast<size_t>(std::count(word.begin(), word.end(), '+')) + 1)
        fail("a note without a pitch: " + line);
    return out;
}

void add_note(std::vector<int16_t>& pcm, const std::vector<double>& hz, long ms, double volume)
{
    const auto frames = static_cast<size_t>(static_cast<uint64_t>(ms) * rate / 1000);
    // A note of 100 ms has 2205 frames: it rises over about 110 and fades over the last 441. In
    // very short notes the lower of the two slopes wins.
    const double rise = rate * 0.005, fall = static_cast<double>(frames) / 5.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0.0;
        for (double f : hz)
            v += std::sin(two_pi * f * t);
        const double left = static_cast<double>(frames - i);
        const double envelope =
            std::min({1.0, static_cast<double>(i) / rise, fall > 0.0 ? left / fall : 1.0});
        // Dividing by the number of tones keeps their sum within the volume, so the sample fits 16
        // bits.
        v *= volume * envelope / static_cast<double>(hz.size());
        pcm.push_back(static_cast<int16_t>(std::lround(v * 32767.0)));
    }
}

} // namespace

std::string sound_of_recipe(const std::string& recipe)
{
    std::vector<int16_t> pcm;
    double volume = 0.3;
    for (const std::string& line : content_lines(recipe)) {
        std::istringstream in(line);
        std::string word, a, b, rest;
        in >> word >> a >> b >> rest;
        if (word == "volume" && !a.empty() && b.empty()) {
            char* end = nullptr;
            volume = std::strtod(a.c_str(), &end);
            if (*end != '\0' || !(volume >= 0.0 && volume <= 1.0))
                fail("bad volume in: " + line);
        } else if (word == "note" && !b.empty() && rest.empty()) {
            add_note(pcm, pitches_of(a, line), duration_of(b, line), volume);
        } else if (word == "rest" && !a.empty() && b.empty()) {
            // The added samples are zero, which is silence.
            pcm.resize(pcm.size() + static_cast<size_t>(duration_of(a, line) * rate / 1000));
        } else {
            fail("not a recipe line: " + line);
        }
    }
    if (pcm.empty())
        fail("a recipe without a note");
    const auto data = static_cast<uint32_t>(pcm.size() * 2);
    // The RIFF size leaves out its own 8 bytes: 44 bytes of header less 8 make 36.
    std::string out = "RIFF" + le32(36 + data) + "WAVEfmt " + le32(16);
    // PCM, one channel, samples a second, bytes a second, bytes a frame, bits a sample.
    out += le16(1) + le16(1) + le32(rate) + le32(rate * 2) + le16(2) + le16(16);
    out += "data" + le32(data);
    for (int16_t s : pcm)
        out += le16(static_cast<uint16_t>(s));
    return out;
}

int sound_command(int argc, char** argv)
{
    if (argc != 4)
        fail("usage: mkpack sound <recipe> <out>");
    write_file(argv[3], sound_of_recipe(read_file(argv[2])));
    return 0;
}
