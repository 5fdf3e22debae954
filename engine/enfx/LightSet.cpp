// Readers of the light, scatter and day files. Every value follows one
// label token, which is read and not checked; a name is a label and the
// rest of its line.
#include "enfx/LightSet.h"

#include "ilib/Degrees.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filetxt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Set and period numbers are 16-bit.
constexpr int32_t max_records = std::numeric_limits<int16_t>::max();

// Token reading that remembers the first failure: after it every read
// answers 0 and nothing more is shown.
class Reader
{
public:
    // Keeps the name's pointer, not a copy, so the text and the file must outlive the reader.
    Reader(Filetxt& file, const char* name) : file_(file), name_(name ? name : "?") {}

    bool failed() const { return failed_; }

    // Later failures are mostly results of the first, so only the first is shown and the flag
    // stays set for the reader's whole life.
    void fail(const char* why)
    {
        if (failed_)
            return;
        failed_ = true;
        error_handler.error_box("%s, line %d: %s", name_, line(), why);
    }

    // A note that does not stop the reading.
    void warn(const char* why) { error_handler.error_box("%s, line %d: %s", name_, line(), why); }

    const char* value_token()
    {
        if (failed_)
            return nullptr;
        // The first call passes over the label and the second fetches the value; the file may end
        // at either, and both cases count as a failure.
        const char* t = file_.token(1) ? file_.token(1) : nullptr;
        if (!t)
            fail("the file ends before its counts are met");
        return t;
    }

    int32_t integer()
    {
        const char* t = value_token();
        if (!t)
            return 0;
        const long v = std::strtol(t, nullptr, 10);
        // Where long is wider than 32 bits, the clamp stops the cast from wrapping: 5000000000
        // becomes 2147483647. Text that is no number reads as 0.
        return static_cast<int32_t>(std::clamp<long>(v, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
    }

    float number()
    {
        const char* t = value_token();
        if (!t)
            return 0.0f;
        const double v = std::strtod(t, nullptr);
        // Out-of-range text must not turn into values that later casts cannot take.
        if (!std::isfinite(v) || std::fabs(v) > 1e30)
            return 0.0f;
        return static_cast<float>(v);
    }

    // A label and the rest of its line, cut to the buffer.
    void name(char* out, int size)
    {
        // Emptied before the checks, so the caller has a valid string after a failure.
        out[0] = 0;
        if (failed_)
            return;
        if (!file_.token(1)) {
            fail("the file ends before its counts are met");
            return;
        }
        file_.read_line(out, size - 1);
    }

private:
    int line()
    {
        int32_t offset = 0;
        return file_.count_lines(&offset) + 1;
    }

    Filetxt& file_;
    const char* name_;
    bool failed_ = false;
};

void clear_set(LightSet& set)
{
    std::memset(&set, 0, sizeof set);
    // Has to come after the memset, which would wipe whatever reset puts into the scatter values.
    set.scatter.reset();
}

// In an ordinary file an entry that is off consists of its on value alone, so reading further
// would eat the next entry. In a special file the other fields follow in both cases. The name
// belongs to the set, so each entry read replaces it and the last one stays.
void read_entry(Reader& r, bool special, LightSet& set, LightSetEntry& e)
{
    e.on = static_cast<uint8_t>(r.integer());
    if (!special && e.on == 0)
        return;
    r.name(set.name, LightSet::name_size);
    e.kind = static_cast<uint8_t>(r.integer());
    for (float& c : e.colour)
        c = static_cast<float>(r.integer());
    e.angle1 = r.number() * radians_per_degree;
    e.angle2 = r.number() * radians_per_degree;
}

} // namespace

// The file gives the lights per set, then the number of sets, then the entries set by set. All
// sets are cleared before the first entry is read, so after a failure the sets not reached are
// blank, while the result is 0.
int read_light_file(Filetxt& file, const char* file_name, bool special, std::vector<LightSet>& sets,
                    int16_t& light_count)
{
    sets.clear();
    light_count = 0;
    Reader r(file, file_name);
    const int32_t lights = r.integer();
    const int32_t count = r.integer();
    // A failed read answers 0, which would pass as a valid count below.
    if (r.failed())
        return 0;
    if (lights < 0 || count < 0 || count > max_records) {
        r.fail("a count is out of range");
        return 0;
    }
    // With 12 lights a set keeps entries 0 to 8; entries 9 to 11 are still read, into a spare, so
    // that the next set starts at the right token.
    const int16_t kept = static_cast<int16_t>(std::min(lights, LightSet::max_lights));
    if (lights > LightSet::max_lights)
        r.warn("more than 9 lights per set: the rest are left out");
    light_count = kept;
    sets.resize(static_cast<size_t>(count));
    for (LightSet& set : sets) {
        clear_set(set);
        set.count = kept;
    }
    for (LightSet& set : sets) {
        for (int32_t j = 0; j < lights && !r.failed(); ++j) {
            // Lights past the ninth are read and dropped, name and all.
            LightSet spare{};
            if (j < kept)
                read_entry(r, special, set, set.lights[j]);
            else
                read_entry(r, special, spare, spare.lights[0]);
        }
        if (r.failed())
            return 0;
    }
    return 1;
}

// Reads one block for each set already in the vector, so the light file has to be read first; the
// scatter file carries no count of its own.
int read_scatter_file(Filetxt& file, const char* file_name, std::vector<LightSet>& sets)
{
    // Maps the position in the file to the index in the scatter values: the first number goes to
    // v[19], the sixth to v[15] and the last to v[24].
    static constexpr int order[12] = {19, 20, 21, 22, 23, 15, 16, 17, 12, 13, 14, 24};
    Reader r(file, file_name);
    for (LightSet& set : sets) {
        char ignored[LightSet::name_size];
        r.name(ignored, LightSet::name_size);
        float values[12];
        for (float& v : values)
            v = r.number();
        // Checked before anything is stored, so a block cut short leaves its set unchanged; sets
        // before it keep their new values.
        if (r.failed())
            return 0;
        float* s = set.scatter.v;
        for (int i = 0; i < 12; ++i)
            s[order[i]] = values[i];
        s[ScatterParams::sun_intensity] = 100.0f;
        // The direction is derived from the angle in degrees and stays in the x-z plane: 0 gives
        // (0, 0, -1) and 90 gives (1, 0, 0).
        const float a = s[ScatterParams::sun_angle] * radians_per_degree;
        s[ScatterParams::sun_dir] = std::sin(a);
        s[ScatterParams::sun_dir + 1] = 0.0f;
        s[ScatterParams::sun_dir + 2] = -std::cos(a);
    }
    return 1;
}

// The old contents of day are dropped first, even if reading then fails. A failure among the
// periods leaves the complete ones before it in day, so callers must go by the result.
int read_day_file(Filetxt& file, const char* file_name, DayFile& day)
{
    day = DayFile{};
    Reader r(file, file_name);
    const int32_t count = r.integer();
    if (r.failed())
        return 0;
    if (count < 0 || count > max_records) {
        r.fail("the number of periods is out of range");
        return 0;
    }
    day.value1 = r.number();
    // This value and value4 are divided by 100 on reading: 50 in the file is kept as 0.5.
    day.value2 = r.number() / 100.0f;
    day.value3 = r.number();
    day.value4 = r.number() / 100.0f;
    r.name(day.sky_model, DayFile::name_size);
    r.name(day.name2, DayFile::name_size);
    r.name(day.name3, DayFile::name_size);
    for (int32_t i = 0; i < count && !r.failed(); ++i) {
        DayFile::Name name{};
        r.name(name.text, DayFile::name_size);
        DayPeriod p{};
        p.start = r.number();
        p.length = r.number();
        // A period is stored only once its name, start and length have all been read, so periods
        // and period_names keep equal lengths and matching indexes.
        if (r.failed())
            break;
        day.periods.push_back(p);
        day.period_names.push_back(name);
    }
    return r.failed() ? 0 : 1;
}
