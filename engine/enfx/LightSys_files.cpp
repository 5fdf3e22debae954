// The light system's files: the light and scatter files under "MAP\" and
// the day file in the world's map archive.
#include "enfx/LightSys.h"

#include "ilib/ErrorHandler.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// The light file comes first because the scatter file is read into the sets it creates.
void read_pair(const char* name, bool special, std::vector<LightSet>& sets, int16_t& count)
{
    char path[96];
    // snprintf returns the length the full text needs, so a result of 96 or more means the path
    // was cut. Names of up to 87 characters fit.
    if (!Misc::is_plain_name(name) ||
        std::snprintf(path, sizeof path, "MAP\\%s.lgt", name) >= static_cast<int>(sizeof path)) {
        error_handler.error_box("LightSys: bad light file name");
        return;
    }
    Filetxt file;
    if (file.open(path))
        read_light_file(file, path, special, sets, count);
    // Needs no length check: this path is exactly as long as the one checked above.
    std::snprintf(path, sizeof path, "MAP\\%s.sca", name);
    if (file.open(path))
        read_scatter_file(file, path, sets);
}

} // namespace

void LightSys::read_sets(const char* name)
{
    read_pair(name, false, sets, light_count);
}

void LightSys::read_special_sets()
{
    read_pair("special", true, special_sets, special_light_count);
}

void LightSys::load_day(const char* world, const char* archive)
{
    // The archive picks the folder and the file, the world picks the member. World "abc" with
    // archive "x" reads abc.day from MAP\x\x_x.res.
    const char* w = archive ? archive : world;
    char path[256];
    char member[96];
    if (!Misc::is_plain_name(w) || !Misc::is_plain_name(world) ||
        std::snprintf(path, sizeof path, "MAP\\%s\\%s_%s.res", w, w, w) >=
            static_cast<int>(sizeof path) ||
        std::snprintf(member, sizeof member, "%s.day", world) >= static_cast<int>(sizeof member)) {
        error_handler.error_box("LightSys: bad world name for the day file");
        return;
    }
    Reslx res;
    // An archive that does not open leaves the day values and periods as they are.
    if (!res.open(path, 0, 0))
        return;
    // Map archives keep their members' names in upper case.
    int32_t n = res.find(member);
    // The name is tried as given before the upper-case form. The cast to unsigned char is needed
    // because toupper is undefined for negative values.
    if (!n) {
        for (char* c = member; *c; ++c)
            *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        n = res.find(member);
    }
    const int32_t size = n ? res.size_of(n) : 0;
    const uint8_t* bytes = n ? res.read_entry(n) : nullptr;
    if (!bytes || size < 0) {
        error_handler.error_box("%s: no day file %s", path, member);
        return;
    }
    Filetxt file;
    if (!file.open_memory(bytes, size))
        return;
    DayFile day;
    // The result is not checked, so a day file that broke off still applies what was read from it.
    read_day_file(file, member, day);
    set_day(day);
}
