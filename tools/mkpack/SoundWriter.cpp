#include "SoundWriter.h"

#include "MkpackIo.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace mkpack {

namespace {

constexpr double pi = 3.14159265358979323846;

enum class Wave
{
    sine,
    square,
    triangle,
    saw,
    noise
};

struct Voice
{
    Wave wave = Wave::sine;
    double start_ms = 0, length_ms = 0, volume = 0, frequency = 0, to = 0;
    double attack_ms = 2, release_ms = 5, decay_ms = 0;
    uint32_t seed = 1;
};

double number(const std::string& word, const std::string& line, double low, double high)
{
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0' || !(v >= low && v <= high)) {
        std::ostringstream range;
        range << low << ".." << high;
        fail("a number out of " + range.str() + ": " + word + " in " + line);
    }
    return v;
}

Wave wave_of(const std::string& word, const std::string& line)
{
    static const std::map<std::string, Wave> waves = {{"sine", Wave::sine},
                                                      {"square", Wave::square},
                                                      {"triangle", Wave::triangle},
                                                      {"saw", Wave::saw},
                                                      {"noise", Wave::noise}};
    const auto it = waves.find(word);
    if (it == waves.end())
        fail("unknown wave " + word + ": " + line);
    return it->second;
}

// The name=value words that end a voice line.
void read_options(Voice& v, const std::vector<std::string>& words, const std::string& line)
{
    std::set<std::string> seen;
    for (const std::string& w : words) {
        const size_t eq = w.find('=');
        const std::string key = w.substr(0, eq), value = w.substr(eq + 1);
        if (!seen.insert(key).second)
            fail("option " + key + " given twice: " + line);
        if (key == "attack")
            v.attack_ms = number(value, line, 0, 600000);
        else if (key == "release")
            v.release_ms = number(value, line, 0, 600000);
        else if (key == "decay")
            v.decay_ms = number(value, line, 0, 600000);
        else if (key == "to")
            v.to = number(value, line, 1, sound_rate);
        else if (key == "seed")
            v.seed = uint32_t(number(value, line, 0, 0x7FFFFFFF));
        else
            fail("unknown option " + key + ": " + line);
    }
}

// A note's frequency: "A4" is 440 Hz, "C#5", "Bb3".
double note_frequency(const std::string& note, const std::string& line)
{
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
        fail("a note is a letter A..G, '#' or 'b' and an octave: " + note + " in " + line);
    int semitone = semitones[note[0] - 'A'];
    size_t at = 1;
    if (note[at] == '#')
        ++semitone, ++at;
    else if (note[at] == 'b')
        --semitone, ++at;
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '8')
        fail("a note's octave is one digit 0..8: " + note + " in " + line);
    const int key = 12 * (note[at] - '0' + 1) + semitone; // 69 is A4
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

double wave_value(Wave wave, double phase)
{
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::sine:
        return std::sin(2 * pi * p);
    case Wave::square:
        return p < 0.5 ? 1.0 : -1.0;
    case Wave::triangle:
        return 1.0 - 4.0 * std::fabs(p - 0.5);
    case Wave::saw:
        return 2.0 * p - 1.0;
    case Wave::noise:
        break;
    }
    return 0.0;
}

size_t samples_of(double ms)
{
    return size_t(ms * sound_rate / 1000.0);
}

void mix_voice(std::vector<double>& mix, const Voice& v, const std::string& line)
{
    const size_t first = samples_of(v.start_ms), n = samples_of(v.length_ms);
    if (first + n > mix.size())
        fail("a voice past its sound's end: " + line);
    const double attack = double(samples_of(v.attack_ms)),
                 release = double(samples_of(v.release_ms));
    const double decay = v.decay_ms / 1000.0 * sound_rate;
    const double to = v.to > 0 ? v.to : v.frequency;
    uint32_t seed = v.seed;
    double phase = 0, noise = 0;
    int64_t held = -1;
    for (size_t i = 0; i < n; ++i) {
        double value = 0;
        if (v.wave == Wave::noise) {
            // Fixed seeds: the same bytes every build.
            if (int64_t(phase) != held) {
                held = int64_t(phase);
                seed = seed * 22695477u + 1u;
                noise = double((seed >> 16) & 0x7FFF) / 16383.5 - 1.0;
            }
            value = noise;
        } else {
            value = wave_value(v.wave, phase);
        }
        double envelope = v.volume / 100.0;
        if (double(i) < attack)
            envelope *= double(i) / attack;
        const double left = double(n - 1 - i);
        if (left < release)
            envelope *= left / release;
        if (decay > 0)
            envelope *= std::exp(-double(i) / decay);
        mix[first + i] += value * envelope;
        phase += (v.frequency + (to - v.frequency) * double(i) / double(n)) / sound_rate;
    }
}

// "notes <wave> <start> <beat> <volume> <note>[:<beats>] ... [options]": one
// voice a note, each after the one before.
void mix_notes(std::vector<double>& mix, const std::vector<std::string>& words,
               const std::string& line)
{
    if (words.size() < 6)
        fail("notes want a wave, a start, a beat, a volume and notes: " + line);
    Voice base;
    base.wave = wave_of(words[1], line);
    double at = number(words[2], line, 0, 600000);
    const double beat = number(words[3], line, 1, 60000);
    base.volume = number(words[4], line, 0, 100);
    size_t options = 5;
    while (options < words.size() && words[options].find('=') == std::string::npos)
        ++options;
    read_options(base, {words.begin() + ptrdiff_t(options), words.end()}, line);
    if (base.to > 0)
        fail("notes take no glide: " + line);
    for (size_t i = 5; i < options; ++i) {
        const std::string& word = words[i];
        const size_t colon = word.find(':');
        const std::string note = word.substr(0, colon);
        const double beats =
            colon == std::string::npos ? 1 : number(word.substr(colon + 1), line, 1, 64);
        if (note != "-") {
            Voice v = base;
            v.start_ms = at;
            v.length_ms = beats * beat;
            v.frequency = note_frequency(note, line);
            mix_voice(mix, v, line);
        }
        at += beats * beat;
    }
}

void check_name(const std::string& name, const std::string& line)
{
    if (name.empty() || name.size() > 32 ||
        name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") !=
            std::string::npos)
        fail("a sound's name wants 1 to 32 letters, digits or '_': " + line);
}

Sound finish(const std::string& name, const std::vector<double>& mix)
{
    Sound s{name, {}};
    s.samples.reserve(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        if (std::fabs(mix[i]) > 1.0)
            fail("sound " + name + " goes past full scale at " +
                 std::to_string(i * 1000 / sound_rate) + " ms: lower its volumes");
        s.samples.push_back(int16_t(std::lround(mix[i] * 32767.0)));
    }
    return s;
}

} // namespace

std::string wav_image(const std::vector<int16_t>& samples)
{
    const uint32_t bytes = uint32_t(samples.size() * 2);
    std::string out = "RIFF" + le32(36 + bytes) + "WAVEfmt " + le32(16);
    out += le16(1) + le16(1) + le32(sound_rate) + le32(sound_rate * 2) + le16(2) + le16(16);
    out += "data" + le32(bytes);
    out.reserve(out.size() + bytes);
    for (int16_t v : samples)
        out += le16(uint16_t(v));
    return out;
}

std::vector<Sound> sounds_of(const std::string& recipe)
{
    std::vector<Sound> out;
    std::set<std::string> names;
    std::string name;
    std::vector<double> mix;
    bool open = false;
    for (const std::string& l : content_lines(recipe)) {
        std::istringstream in(l);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        if (words.empty())
            continue;
        if (words[0] == "sound") {
            if (words.size() != 3)
                fail("a sound wants a name and a length: " + l);
            if (open)
                out.push_back(finish(name, mix));
            name = words[1];
            check_name(name, l);
            if (!names.insert(name).second)
                fail("sound " + name + " given twice");
            mix.assign(samples_of(number(words[2], l, 1, 600000)), 0.0);
            if (mix.empty())
                fail("a sound without samples: " + l);
            open = true;
            continue;
        }
        if (!open)
            fail("a voice before the first sound: " + l);
        if (words[0] == "notes") {
            mix_notes(mix, words, l);
            continue;
        }
        Voice v;
        v.wave = wave_of(words[0], l);
        if (words.size() < 5)
            fail("a voice wants a start, a length, a volume and a frequency: " + l);
        v.start_ms = number(words[1], l, 0, 600000);
        v.length_ms = number(words[2], l, 1, 600000);
        v.volume = number(words[3], l, 0, 100);
        // A tone above half the rate would fold back into a lower one.
        v.frequency = number(words[4], l, 1, v.wave == Wave::noise ? sound_rate : sound_rate / 2);
        for (size_t i = 5; i < words.size(); ++i)
            if (words[i].find('=') == std::string::npos)
                fail("options are name=value: " + words[i] + " in " + l);
        read_options(v, {words.begin() + 5, words.end()}, l);
        if (v.wave != Wave::noise && v.to > sound_rate / 2)
            fail("a glide past half the rate: " + l);
        mix_voice(mix, v, l);
    }
    if (open)
        out.push_back(finish(name, mix));
    return out;
}

} // namespace mkpack

int sound_command(int argc, char** argv)
{
    using namespace mkpack;
    if (argc != 4)
        fail("usage: mkpack sound <recipe> <out folder>");
    const std::filesystem::path dir = argv[3];
    std::filesystem::create_directories(dir);
    const std::vector<Sound> sounds = sounds_of(read_file(argv[2]));
    if (sounds.empty())
        fail(std::string("no sounds in ") + argv[2]);
    for (const Sound& s : sounds)
        write_file((dir / (s.name + ".wav")).string(), wav_image(s.samples));
    return 0;
}
