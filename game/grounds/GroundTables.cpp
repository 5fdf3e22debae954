/*
 * Reads, links and caches the weather, town, land and land grid definitions. On a text load
 * parse_row fills a record, leaves its references to other tables at 0 and, for towns and lands,
 * parks the referring words in a vector under the record's number. link_row2 then turns those
 * words and the record's own name into row numbers, so it has to run after parse_row. io_row moves
 * a record to or from a cache file as raw packed bytes, with pointers kept out of the image. Row
 * numbers start at 1, and 0 stands for no row.
 */
#include "grounds/GroundTables.h"

#include "firms/FirmTables.h"
#include "tables/SaveBlock.h"
#include "tables/TextureRes.h"

#include "ilib/File.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"
#include "ilib/Transl.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

TownRes town_res;
LandRes land_res;
LandGridRes land_grid_res;

namespace {

constexpr float degrees_to_radians = 0.017453292f;

// The smallest rectangle of the group's cells, from (width, height, 0, 0).
void bounds_of(const uint8_t* values, int32_t width, int32_t height, int32_t group, int32_t& i0,
               int32_t& j0, int32_t& i1, int32_t& j1)
{
    // Inverted start values let the first matching cell set all four bounds. Matches at (1,1) and
    // (2,1) of a 4 by 3 grid give 1, 1, 2, 1. A group without cells keeps i0 = width and i1 = 0,
    // so a loop from i0 to i1 runs zero times.
    i0 = width;
    j0 = height;
    i1 = j1 = 0;
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i)
            if (values[i + j * width] == group) {
                i0 = std::min(i0, i);
                j0 = std::min(j0, j);
                i1 = std::max(i1, i);
                j1 = std::max(j1, j);
            }
}

// A text column, trimmed and display-mapped.
template <size_t N> void mapped_copy(char (&dst)[N], const char* row, int n)
{
    Misc::field_copy(dst, row, n);
    // The mapped length comes from strlen, so the copy has to come first.
    map_high_chars(dst, static_cast<int32_t>(std::strlen(dst)));
}

} // namespace

// ---- "weather"

void WeatherRes::parse_row(const char* row, WeatherRecord& r)
{
    Misc::field_copy(r.head.name, row, 20);
    for (int m = 0; m < 12; ++m)
        r.season[m] = static_cast<int16_t>(misc.field_to_int(row + 20 + 3 * m, 3));
}

// ---- "town"

void TownRes::open()
{
    if (loaded)
        return;
    open_sub(weather);
}

void TownRes::unload()
{
    drop_sub(weather);
    ObjectResSet::unload();
    country_codes_.clear();
}

// The base destructor can no longer reach this override, so the weather table has to be dropped
// here. The qualified call states which unload runs during destruction.
TownRes::~TownRes()
{
    TownRes::unload();
}

// A town record stores its weather as a row number. That number means the same row only while the
// weather table is the one it was linked against, so both caches are taken together or not at all.
bool TownRes::cache_usable()
{
    return weather && weather->cache_loaded && is_bin_fresh();
}

void TownRes::parse_row(const char* row, TownRecord& r)
{
    Misc::field_copy(r.head.name, row, 20);
    mapped_copy(r.display_name, row + 20, 20);
    Misc::field_copy(r.world_name, row + 40, 16);
    words_of(country_codes_, r.head.number) = row_word(row + 56, 20);
    // Country and weather stay 0 until link_row2 looks them up; the code read just above is all it
    // has to find the country by.
    r.country_slot = 0;
    r.country = 0;
    // The column is in millions: 1.5 becomes 1500000.
    r.population = misc.field_to_float(row + 76, 6) * 1000000.0f;
    r.income = misc.field_to_int(row + 82, 5);
    r.upper_share = misc.field_to_int(row + 87, 3);
    r.visitor_volume = misc.field_to_float(row + 90, 6) * 1000000.0f;
    r.local_share = static_cast<uint8_t>(misc.field_to_int(row + 96, 2));
    r.reason1_share = static_cast<uint8_t>(misc.field_to_int(row + 98, 2));
    r.longitude = static_cast<int16_t>(misc.field_to_int(row + 100, 4));
    r.latitude = static_cast<int16_t>(misc.field_to_int(row + 104, 4));
    r.camera_x = static_cast<float>(misc.field_to_int(row + 108, 6));
    r.camera_y = static_cast<float>(misc.field_to_int(row + 114, 6));
    r.camera_z = static_cast<float>(misc.field_to_int(row + 120, 6));
    r.camera_angle_1 = misc.field_to_float(row + 126, 5) * degrees_to_radians;
    r.camera_angle_2 = misc.field_to_float(row + 131, 5) * degrees_to_radians;
    r.camera_distance = static_cast<float>(misc.field_to_int(row + 136, 5));
    for (int i = 0; i < 6; ++i)
        r.reason_shares[i] = static_cast<int16_t>(misc.field_to_int(row + 141 + 3 * i, 3));
    for (int i = 0; i < 5; ++i)
        r.extra_values[i] = static_cast<int16_t>(misc.field_to_int(row + 159 + 3 * i, 3));
    r.weather = 0;
}

// The country comes from the code parked by parse_row, the weather from the town's own name. The
// size test covers a record number for which no code was stored; such a town gets country 0.
void TownRes::link_row2(TownRecord& r)
{
    const size_t n = r.head.number;
    const char* code = n < country_codes_.size() ? country_codes_[n] : nullptr;
    r.country = static_cast<int16_t>(code ? country_res.find_code(code) : 0);
    r.weather = static_cast<int16_t>(weather ? weather->find(r.head.name) : 0);
}

bool TownRes::io_row(File& file, TownRecord& r, bool writing)
{
    return io_without_slots(file, r, writing);
}

int32_t TownRes::demand_total(int32_t n) const
{
    const TownRecord* r = row(n);
    if (!r)
        return 0;
    int32_t total = 0;
    for (int i = 0; i < 6; ++i)
        total += r->reason_shares[i];
    return total;
}

// The length is capped at the name field's size, so a name that fills it without a terminator is
// not read past its end. The backdrop name is refused anywhere in the text, the other two only as
// the whole name: "Vienna" is refused, "Vienna2" passes.
bool TownRes::playable_name(const char* name)
{
    if (!name)
        return false;
    std::string lower(name, strnlen(name, sizeof(RecordHeader::name)));
    for (char& c : lower)
        c = Misc::lower_char(c);
    return lower.find("mainmenuworld") == std::string::npos && lower != "vienna" &&
           lower != "puket";
}

bool TownRes::is_playable(int32_t n) const
{
    const TownRecord* r = row(n);
    return r && playable_name(r->head.name);
}

// Takes at most count steps, enough to visit each row once. With three rows and start 3, the first
// step goes to 4 and wraps to 1. Coming back to start returns it without asking whether it is
// playable, so a caller that needs a playable town must check that case itself.
int32_t TownRes::next_playable(int32_t start) const
{
    int32_t n = start;
    for (int32_t tries = 0; tries < count; ++tries) {
        ++n;
        if (n > count) {
            if (start == 0)
                return 0;
            n = 1;
        }
        if (n == start || is_playable(n))
            return n;
    }
    return 0;
}

// Start 0 steps to -1 and wraps to the last row, so the walk then covers the whole table
// downwards.
int32_t TownRes::prev_playable(int32_t start) const
{
    int32_t n = start;
    for (int32_t tries = 0; tries < count; ++tries) {
        --n;
        if (n < 1)
            n = count;
        if (n == start || is_playable(n))
            return n;
    }
    return 0;
}

// ---- "land"

uint8_t LandRecord::street(int32_t degrees) const
{
    // Only these exact values match: 360 or -90 gives 0, so callers must bring an angle into this
    // range first.
    switch (degrees) {
    case 0:
        return street_0;
    case 90:
        return street_90;
    case 180:
        return street_180;
    case 270:
        return street_270;
    default:
        return 0;
    }
}

void LandRes::before_load()
{
    display_names_.clear();
    town_names_.clear();
}

void LandRes::unload()
{
    RecordTable::unload();
    display_names_.clear();
    town_names_.clear();
}

void LandRes::parse_row(const char* row, LandRecord& r)
{
    Misc::field_copy(r.head.name, row, 32);
    char display[33] = {};
    mapped_copy(display, row + 32, 32);
    // The table keeps a pointer beyond this call while display is a local buffer, so the stored
    // pointer is the one intern_name2 returns.
    words_of(display_names_, r.head.number) = intern_name2(display);
    words_of(town_names_, r.head.number) = row_word(row + 64, 20);
    r.clear_slots();
    r.town = 0;
    r.land_grid = 0;
    r.street_0 = misc.field_to_int(row + 84, 1) != 0 ? 1 : 0;
    r.street_180 = misc.field_to_int(row + 85, 1) != 0 ? 1 : 0;
    r.street_90 = misc.field_to_int(row + 86, 1) != 0 ? 1 : 0;
    r.street_270 = misc.field_to_int(row + 87, 1) != 0 ? 1 : 0;
    // The field is unsigned. Without the clamp a price of -1 would become 4294967295.
    r.price_per_cell = static_cast<uint32_t>(std::max(misc.field_to_int(row + 88, 8), 0));
}

void LandRes::link_row2(LandRecord& r)
{
    const size_t n = r.head.number;
    const char* town = n < town_names_.size() ? town_names_[n] : nullptr;
    r.town = static_cast<int16_t>(town ? town_res.find(town) : 0);
    r.land_grid = static_cast<int16_t>(land_grid_res.find(r.head.name));
}

// The name slots are cleared on a copy, so writing leaves the live record untouched. The display
// name follows the record as a string, and reading must keep that order. The town's name is not
// written; the town row number in the record stands in for it.
bool LandRes::io_row(File& file, LandRecord& r, bool writing)
{
    if (writing) {
        LandRecord image = r;
        image.clear_slots();
        return SaveBlock::write(file, &image, sizeof image) &&
               SaveBlock::write_string(file, display_name(r.head.number));
    }
    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    r.clear_slots();
    const char* text = nullptr;
    if (!SaveBlock::read_string(file, &text))
        return false;
    words_of(display_names_, r.head.number) = text;
    return true;
}

const char* LandRes::display_name(int32_t n) const
{
    const char* text = n >= 1 && n <= count && static_cast<size_t>(n) < display_names_.size()
                           ? display_names_[static_cast<size_t>(n)]
                           : nullptr;
    return text ? text : "";
}

// ---- "landgrid"

void LandGridRes::unload()
{
    RecordTable::unload();
    values_.clear();
}

const uint8_t* LandGridRes::values(int32_t n) const
{
    return n >= 1 && n <= count && static_cast<size_t>(n) < values_.size()
               ? values_[static_cast<size_t>(n)]
               : nullptr;
}

// Both coordinates are tested before indexing because an i past the width would land in the next
// row. With width 4, cell (2,1) is element 2 + 1 * 4 = 6.
int32_t LandGridRes::value_at(int32_t n, int32_t i, int32_t j) const
{
    const LandGridRecord* r = row(n);
    const uint8_t* v = values(n);
    if (!r || !v || i < 0 || j < 0 || i >= r->width || j >= r->height)
        return 0;
    return v[i + j * r->width];
}

// Without a record the four outputs are left as the caller set them and the result is 0. A group
// with no cells still returns the width, with i0 greater than i1 on a grid that has columns.
int32_t LandGridRes::group_bounds(int32_t n, int32_t group, int32_t& i0, int32_t& j0, int32_t& i1,
                                  int32_t& j1) const
{
    const LandGridRecord* r = row(n);
    const uint8_t* v = values(n);
    if (!r)
        return 0;
    i0 = r->width;
    j0 = r->height;
    i1 = j1 = 0;
    if (v)
        bounds_of(v, r->width, r->height, group, i0, j0, i1, j1);
    return r->width;
}

void LandGridRes::parse_row(Filetxt& text, LandGridRecord& r)
{
    expect(text, "Code");
    read_string(text, r.head.name, 32);
    expect(text, "LandGridWidth");
    read_u8(text, &r.width);
    expect(text, "LandGridHeight");
    read_u8(text, &r.height);
    r.values = 0;
    r.area = 0;
    r.group_count = 0;
    words_of(values_, r.head.number) = nullptr;
    const int32_t area = int32_t(r.width) * r.height;
    // The area is a byte: a larger grid would store a wrong count.
    if (area > LandGridRecord::max_area)
        report("The total land grid area is larger than %d.", LandGridRecord::max_area);
    uint8_t* values = nullptr;
    if (area > 0) {
        void* where = nullptr;
        values = static_cast<uint8_t*>(alloc_block(&where, area));
        std::memset(values, 0, static_cast<size_t>(area));
    }
    // Indexed directly by plot number, with entry 0 taking the cells that have no plot. Numbers
    // above the maximum are turned into 0 before they reach it.
    bool present[LandGridRecord::max_group + 1] = {};
    // The first line of values is the top row.
    for (int32_t j = r.height - 1; j >= 0; --j)
        for (int32_t i = 0; i < r.width; ++i) {
            uint8_t v = 0;
            read_u8(text, &v);
            if (v > LandGridRecord::max_group) {
                report("Land Grid '%d' cannot be larger than %d.", v, LandGridRecord::max_group);
                v = 0; // no plot has that number
            }
            present[v] = true;
            // Text lines run from the top down while j counts up: in a 4 by 3 grid the first line
            // fills elements 8 to 11.
            values[i + j * r.width] = v;
        }
    r.area = static_cast<uint8_t>(area);
    words_of(values_, r.head.number) = values;
    int32_t groups = 0;
    bool gap = false;
    // A missing number matters only if a higher one follows. Plots 1, 2 and 4 are reported at 4
    // and counted as 3, while plots 1 and 2 alone pass with a count of 2.
    for (int32_t g = 1; g <= LandGridRecord::max_group; ++g) {
        if (!present[g]) {
            gap = true;
            continue;
        }
        if (gap)
            report("Land Grid Groups must be consecutive numbers start from 1.");
        ++groups;
    }
    r.group_count = static_cast<uint8_t>(groups);
    if (groups == 0)
        report("There is no Land Grid Group.");
    // Reports once for each 0 cell inside a plot's bounds. An L of (0,0), (1,0) and (0,1) has
    // bounds up to (1,1), so an empty (1,1) gives one report. Land changes the floor by whole
    // bounds and relies on this shape.
    for (int32_t g = 1; g <= LandGridRecord::max_group; ++g) {
        if (!present[g])
            continue;
        int32_t i0 = 0, j0 = 0, i1 = 0, j1 = 0;
        bounds_of(values, r.width, r.height, g, i0, j0, i1, j1);
        for (int32_t j = j0; j <= j1; ++j)
            for (int32_t i = i0; i <= i1; ++i)
                if (values[i + j * r.width] == 0)
                    report("Land Grid Group %d is not rectangular.", g);
    }
}

bool LandGridRes::io_row(File& file, LandGridRecord& r, bool writing)
{
    if (writing) {
        // The slot is zeroed in a copy; the cells themselves follow as an array of area bytes.
        LandGridRecord image = r;
        image.values = 0;
        return SaveBlock::write(file, &image, sizeof image) &&
               SaveBlock::write_array(file, values(r.head.number), r.area, 1);
    }
    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    r.values = 0;
    // The readers trust the area to match the rectangle and the plot
    // numbers to stay within the plot count.
    if (r.area != int32_t(r.width) * r.height || r.group_count > LandGridRecord::max_group)
        return false;
    void* where = nullptr;
    if (!SaveBlock::read_array(*this, file, &where, r.area, 1))
        return false;
    if (r.area > 0 && !where)
        return false;
    auto* values = static_cast<uint8_t*>(where);
    // A number above the plot count becomes an empty cell, as in Land::init: with three plots a
    // cell holding 5 turns into 0.
    for (int32_t k = 0; k < r.area; ++k)
        if (values[k] > r.group_count)
            values[k] = 0;
    words_of(values_, r.head.number) = values;
    return true;
}
