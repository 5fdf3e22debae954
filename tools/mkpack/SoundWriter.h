// mkpack sound: a recipe of notes to a PCM WAVE file, 16-bit mono at
// 22050 Hz. Each content line is one of:
//   volume <0..1>              peak level of the notes after it (0.3 at first)
//   note <hz>[+<hz>...] <ms>   the tones sounded together for that long
//   rest <ms>                  silence
// A note rises over its first 5 ms and fades over its last fifth, so notes
// in a row do not click.
#pragma once

#include <string>

// The WAVE image of a recipe's text; fails with the bad line's reason.
std::string sound_of_recipe(const std::string& recipe);

int sound_command(int argc, char** argv);
