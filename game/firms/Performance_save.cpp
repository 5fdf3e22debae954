// The performances' section of a saved game: the list pattern with the
// performance's 16-bit group as its marker, the 41-byte record, the Dynarr
// image of its performers when it has any, then the free list.
#include "firms/Performance.h"

#include "firms/SavedImage.h"
#include "ilib/Dynarr.h"
#include "ilib/File.h"
#include "savegame/SaveLists.h"

#include <cmath>
#include <cstddef>
#include <memory>

namespace {

#pragma pack(push, 1)
// The object keeps these numbers as 32-bit values and the file as 16-bit ones. Packing fixes the
// layout: flags is a single byte at 16, so start follows at the odd offset 17 with no padding.
struct PerformanceImage
{
    int16_t number;        // 0
    int16_t group;         // 2: the marker
    int16_t firm;          // 4
    int16_t stage;         // 6
    float cost_per_hour;   // 8
    float quality;         // 12
    uint8_t flags;         // 16
    float start;           // 17
    float end;             // 21
    float last_charge;     // 25
    float accrued_cost;    // 29
    int32_t music_channel; // 33: run time
    uint32_t performers;   // 37: 1 when the list follows
};
#pragma pack(pop)
static_assert(sizeof(PerformanceImage) == 41, "performance records are 41 bytes");
static_assert(offsetof(PerformanceImage, start) == 17);
static_assert(offsetof(PerformanceImage, performers) == 37);

constexpr const char* image_name = "performance";
constexpr int32_t list_grow = PerformanceG::performer_grow;

// The limits are 9:00 and 24:00 in minutes, 9 * 60 = 540 and 24 * 60 = 1440, the same window that
// set_times keeps. Both ends are valid.
bool minute_ok(float m)
{
    return std::isfinite(m) && m >= 540.0f && m <= 1440.0f;
}

// Only NaN and the infinities fail; a negative amount passes. A NaN let in here would carry into
// each sum later built on it.
bool number_ok(float v)
{
    return std::isfinite(v);
}

} // namespace

// Writes the fixed record first and the performer list straight after it. A list that exists but
// is empty still sets the flag to 1 and is written, so load must read one.
int PerformanceG::save(File& file) const
{
    const PerformanceImage image{static_cast<int16_t>(number),
                                 static_cast<int16_t>(group),
                                 static_cast<int16_t>(firm_number),
                                 static_cast<int16_t>(stage),
                                 cost_per_hour,
                                 quality,
                                 flags,
                                 start,
                                 end,
                                 last_charge,
                                 accrued_cost,
                                 0, // a channel means nothing in another run
                                 performers ? 1u : 0u};
    if (!file.write(&image, sizeof image))
        return 0;
    return !performers || saved_image::save_list(file, *performers);
}

// Works on locals until the last check has passed, then sets the fields in one run that cannot
// fail. A refusal leaves the object alone, but the file has already moved past the bytes that were
// read.
int PerformanceG::load(File& file)
{
    PerformanceImage image{};
    // The group must name an existing row, so the group table has to be loaded before a saved game
    // is read. Group 0 is refused, while firm and stage may be 0.
    if (!saved_image::read(file, &image, sizeof image, image_name) ||
        !saved_image::check(image.group, 1, perf_g_res.count, image_name, "group") ||
        !saved_image::check(image.firm, 0, INT16_MAX, image_name, "firm") ||
        !saved_image::check(image.stage, 0, INT16_MAX, image_name, "stage") ||
        !saved_image::check(image.performers, 0, 1, image_name, "performer list"))
        return 0;
    if (!minute_ok(image.start) || !minute_ok(image.end))
        return saved_image::refuse(image_name, "times");
    if (!number_ok(image.cost_per_hour) || !number_ok(image.quality) ||
        !number_ok(image.last_charge) || !number_ok(image.accrued_cost))
        return saved_image::refuse(image_name, "amounts");
    // In a list the record must be the one of its slot.
    if (number && image.number != number)
        return saved_image::refuse(image_name, "number");
    // The list comes next in the file, so it is read before any field changes; if it is bad, the
    // old performers stay.
    std::unique_ptr<Dynarr> list;
    if (image.performers) {
        list = std::make_unique<Dynarr>(static_cast<int32_t>(sizeof(int32_t)), list_grow);
        if (!saved_image::read_list(file, *list, sizeof(int32_t), 0, image_name))
            return 0;
    }
    group = image.group;
    firm_number = image.firm;
    stage = image.stage;
    cost_per_hour = image.cost_per_hour;
    quality = image.quality;
    flags = image.flags;
    start = image.start;
    end = image.end;
    last_charge = image.last_charge;
    accrued_cost = image.accrued_cost;
    music_channel = 0;
    // Frees the old list; without one in the image the performance ends up with none.
    performers = std::move(list);
    return 1;
}

// The free list follows the slots and is written only when they all succeeded. load has to read
// the two in the same order.
int PerformanceGList::save(File& file) const
{
    return save_lists::save_slots(
               file, list_.count(), false, [this](int32_t n) { return get(n); },
               [](const PerformanceG& g) { return g.group; },
               [&](const PerformanceG& g) { return g.save(file) != 0; }) &&
           list_.save_free_list(file);
}

int PerformanceGList::load(File& file)
{
    return save_lists::load_slots(
               file, false, [this] { list_.add_blank(1); },
               [&](int32_t marker) {
                   const int32_t n = marker >= 1 ? list_.add_new() : 0;
                   PerformanceG* g = get(n);
                   // The marker was written from the group, so marker 12 must be followed by a
                   // record whose group is 12. The number must also equal the slot just added,
                   // since other records refer to performances by it.
                   return g && g->load(file) && g->group == marker && g->number == n;
               }) &&
           save_lists::load_free_list(file, list_, [this](int32_t n) { return get(n) != nullptr; });
}
