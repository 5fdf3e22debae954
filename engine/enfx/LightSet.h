// The light sets and the day cycle as the light files give them: the
// records, and the readers of the light file (".lgt"), the scatter file
// (".sca") and the day file (".day"). The readers take an open text file,
// so a caller decides where the text comes from. A bad count or a file that
// ends early gives an error box naming the file and the line; what was read
// until then stays, the rest keeps its defaults.
#pragma once

#include "en3d/ScatterParams.h"

#include <cstdint>
#include <vector>

class Filetxt;

// In memory only: no file holds these records whole.
struct LightSetEntry
{
    uint8_t kind; // 0 ambient, 1 directional
    uint8_t on;
    float colour[4]; // red, green, blue, alpha, 0..255
    float angle2;    // radians
    float angle1;
};

struct LightSet
{
    static constexpr int max_lights = 9;
    static constexpr int name_size = 64;

    char name[name_size];
    int16_t count;
    LightSetEntry lights[max_lights];
    ScatterParams scatter;
};

struct DayPeriod
{
    int16_t set;  // 1-based common set, 0 when its name is unknown
    float start;  // minute of the day
    float length; // minutes of the blend into the set
};

// What the day file gives.
struct DayFile
{
    static constexpr int name_size = 64;
    struct Name
    {
        char text[name_size];
    };

    float value1 = 0.0f, value2 = 0.0f, value3 = 0.0f, value4 = 0.0f;
    char sky_model[name_size] = {};
    char name2[name_size] = {};
    char name3[name_size] = {};
    // One per period: its times (set 0), and its set's name for the caller
    // to look up.
    std::vector<DayPeriod> periods;
    std::vector<Name> period_names;
};

// The light file: its lights per set into light_count and its sets into
// sets (replaced). special: every entry has all its fields and names the
// set. 1 when the whole file was read.
int read_light_file(Filetxt& file, const char* file_name, bool special, std::vector<LightSet>& sets,
                    int16_t& light_count);
// The scatter file that goes with sets, read into their scatter blocks.
int read_scatter_file(Filetxt& file, const char* file_name, std::vector<LightSet>& sets);
// The day file into day (replaced).
int read_day_file(Filetxt& file, const char* file_name, DayFile& day);
