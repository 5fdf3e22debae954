/*
 * Reads dyes and light programmes from their sources or caches and works out the light colour for
 * a minute of the day. Texts and zone arrays are reached through pointer vectors indexed by record
 * number, while the 32-bit fields in the rows stay 0. parse_row() and the reading side of io_row()
 * fill those vectors; text() and zones() are the checked way to them. LightTimeZone's static
 * functions read the global light_time_res, so they answer for that table only.
 */
#include "tables/DyeTables.h"

#include "tables/SaveBlock.h"
#include "tables/TextureRes.h"

#include "ilib/Filetxt.h"
#include "ilib/Misc.h"
#include "ilib/Transl.h"

#include <cstring>

DyeColorRes dye_color_res;
LightTimeRes light_time_res;

// ---- "dyecolor"

void DyeColorRes::unload()
{
    RecordTable::unload();
    // The vector holds bare pointers, so clearing it frees no text itself.
    texts_.clear();
}

void DyeColorRes::parse_row(const char* row, DyeColorRow& r)
{
    Misc::field_copy(r.head.name, row, 32);
    char text[33];
    Misc::field_copy(text, row + 32, 32);
    map_high_chars(text, static_cast<int32_t>(std::strlen(text)));
    words_of(texts_, r.head.number) = intern_name2(text);
    r.text = 0;
    // Each component keeps the low byte of its number.
    r.red = static_cast<uint8_t>(misc.field_to_int(row + 64, 4));
    r.green = static_cast<uint8_t>(misc.field_to_int(row + 68, 4));
    r.blue = static_cast<uint8_t>(misc.field_to_int(row + 72, 4));
}

bool DyeColorRes::io_row(File& file, DyeColorRow& r, bool writing)
{
    if (writing) {
        // Works on a copy, so saving leaves the record in memory untouched.
        DyeColorRow image = r;
        image.text = 0;
        return SaveBlock::write(file, &image, sizeof image) &&
               SaveBlock::write_string(file, text(r.head.number));
    }
    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    r.text = 0;
    return SaveBlock::read_string(file, &words_of(texts_, r.head.number)) != 0;
}

const char* DyeColorRes::text(int32_t n) const
{
    // The count test refuses numbers past the last record, the size test those for which the
    // vector has no entry yet.
    return n >= 1 && n <= count && static_cast<size_t>(n) < texts_.size()
               ? texts_[static_cast<size_t>(n)]
               : nullptr;
}

// ---- "lighttime"

namespace {

// Hours and minutes in one number (1930) as the minute of the day.
int16_t minute_of(int32_t t)
{
    // 1930 gives 19 * 60 + 30 = 1170.
    return static_cast<int16_t>((t / 100) * 60 + t % 100);
}

void read_colour(ObjectRes& table, Filetxt& text, uint8_t* colour)
{
    for (int i = 0; i < 3; ++i)
        table.read_u8(text, &colour[i]);
}

} // namespace

bool LightTimeZone::holds(int32_t m) const
{
    // Both ends count here, so with zones 600..720 and 720..900 minute 720 lies in both, and
    // find() returns the one listed first.
    if (start <= end)
        return start <= m && m <= end;
    // The ends of a wrapping zone belong to the zones beside it.
    return m < end || m > start;
}

int32_t LightTimeZone::find(int32_t record, int32_t minute)
{
    const LightTimeZone* z = light_time_res.zones(record);
    const LightTimeRow* r = light_time_res.row(record);
    for (int32_t i = 0; z && i < r->zone_count; ++i)
        if (z[i].holds(minute))
            return i;
    return -1;
}

bool LightTimeZone::colour_at(int32_t record, int32_t minute, uint8_t* r, uint8_t* g, uint8_t* b)
{
    const int32_t i = find(record, minute);
    if (i < 0) {
        *r = *g = *b = 0;
        return false;
    }
    const LightTimeZone& z = light_time_res.zones(record)[i];
    float f;
    if (z.start <= z.end) {
        // A zone of one minute has nothing to interpolate: its start colour.
        f = z.start == z.end
                ? 0.0f
                : static_cast<float>(minute - z.start) / static_cast<float>(z.end - z.start);
    } else {
        // Past midnight a day is added before dividing. In a zone from 1320 to 360, minute 60 is
        // 60 - 1320 + 1440 = 180 minutes in, out of 360 - 1320 + 1440 = 480, so f is 0.375.
        const int32_t into = minute < z.start ? minute - z.start + 1440 : minute - z.start;
        f = static_cast<float>(into) / static_cast<float>(z.end - z.start + 1440);
    }
    uint8_t* out[3] = {r, g, b};
    // The difference is signed, so a component may fall as well as rise; fractions are cut off.
    // From 200 to 100 at 0.375 the result is 162.5, stored as 162.
    for (int c = 0; c < 3; ++c)
        *out[c] = static_cast<uint8_t>(
            static_cast<int32_t>(z.start_colour[c] + (z.end_colour[c] - z.start_colour[c]) * f));
    return true;
}

void LightTimeRes::unload()
{
    RecordTable::unload();
    zones_.clear();
}

const LightTimeZone* LightTimeRes::zones(int32_t n) const
{
    return n >= 1 && n <= count && static_cast<size_t>(n) < zones_.size()
               ? zones_[static_cast<size_t>(n)]
               : nullptr;
}

void LightTimeRes::parse_row(Filetxt& text, LightTimeRow& r)
{
    expect(text, "Code");
    read_string(text, r.head.name, name_size);
    expect(text, "ZoneCount");
    int16_t n = 0;
    read_s16(text, &n);
    r.zones = 0;
    r.zone_count = 0;
    // Set before the early return, so a programme without zones has a null entry.
    words_of(zones_, r.head.number) = nullptr;
    if (n <= 0)
        return;
    void* where = nullptr;
    auto* zones = static_cast<LightTimeZone*>(alloc_block(&where, n * 10));
    std::memset(zones, 0, static_cast<size_t>(n) * 10);
    for (int16_t i = 0; i < n; ++i) {
        LightTimeZone& z = zones[i];
        expect(text, "ZoneStartTime");
        z.start = minute_of(read_int_plain(text));
        expect(text, "ZoneStartColor");
        read_colour(*this, text, z.start_colour);
        expect(text, "ZoneEndTime");
        z.end = minute_of(read_int_plain(text));
        expect(text, "ZoneEndColor");
        read_colour(*this, text, z.end_colour);
    }
    // The count and the pointer are set only after the last zone is read, so until then the record
    // shows no zones.
    r.zone_count = n;
    words_of(zones_, r.head.number) = zones;
}

bool LightTimeRes::io_row(File& file, LightTimeRow& r, bool writing)
{
    if (writing) {
        LightTimeRow image = r;
        image.zones = 0;
        return SaveBlock::write(file, &image, sizeof image) &&
               SaveBlock::write_array(file, zones(r.head.number), r.zone_count, 10);
    }
    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    r.zones = 0;
    // A negative count is refused before it can be used as an array size.
    if (r.zone_count < 0)
        return false;
    void* zones = nullptr;
    if (!SaveBlock::read_array(*this, file, &zones, r.zone_count, 10))
        return false;
    // Keeps the rule that a positive zone_count comes with an array.
    if (r.zone_count > 0 && !zones)
        return false;
    words_of(zones_, r.head.number) = static_cast<LightTimeZone*>(zones);
    return true;
}
