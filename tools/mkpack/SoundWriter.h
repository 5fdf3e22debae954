// Sound recipes (data/sounds/*.snd, data/music/*.snd) to RIFF WAVE files of
// 16-bit PCM, one channel, 22050 samples a second. A recipe holds one or
// more sounds:
//   sound <name> <length ms>
// (a name of letters, digits and '_', up to 32 characters: an archive
// member's limit) followed by its voices, mixed into it:
//   <wave> <start ms> <length ms> <volume %> <frequency Hz> [options]
//   notes <wave> <start ms> <beat ms> <volume %> <note>[:<beats>] ... [options]
// Waves: sine, square, triangle, saw, noise (a new random value frequency
// times a second: 22050 hisses, a few hundred rumbles). Notes are a letter
// A..G, an optional '#' or 'b' and an octave 0..8 (A4 = 440 Hz), or '-' for a
// rest; each lasts its beats (1 unless given) times the beat and gets its own
// envelope. Options, as name=value:
//   attack=<ms>   linear rise at the start (2 unless given)
//   release=<ms>  linear fall at the end (5 unless given)
//   decay=<ms>    exponential fall, the time to drop to 37 % (none unless given)
//   to=<Hz>       the frequency glides there over the voice
//   seed=<n>      the noise's own sequence (1 unless given)
// A voice past its sound's end, and a mix that goes past full scale, stop
// the build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkpack {

constexpr int sound_rate = 22050;

// The WAVE file of 16-bit mono samples at sound_rate.
std::string wav_image(const std::vector<int16_t>& samples);

struct Sound
{
    std::string name;
    std::vector<int16_t> samples;
};

// The recipe's sounds, mixed; a bad line stops the build.
std::vector<Sound> sounds_of(const std::string& recipe);

} // namespace mkpack

// mkpack sound <recipe> <out folder>: "<name>.wav" for each sound.
int sound_command(int argc, char** argv);
