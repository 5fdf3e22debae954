// The town's part of the minimap: 256 x 256 pixels of 32 bits (blue, green,
// red, alpha), 300 world units a pixel, row r of the map at buffer row
// height - r - 1 (the map's height), so that the map's top row is the
// buffer's first, where the minimap lays its picture out. The background
// holds the world's items in grey; the lands' plots and the hotels are
// painted over it as marks, which the minimap compares from frame to frame.
#include "grounds/Town.h"

#include "build/LandEdit.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "items/Item.h"
#include "items/ItemDef.h"
#include "tables/FirmDefTables.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t map_size = 256;
constexpr float units_per_pixel = 300.0f;

constexpr uint32_t colour(uint32_t r, uint32_t g, uint32_t b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Columns c0..c1 and rows r0..r1 (inclusive, map units) of a map of the
// height, row r at buffer row height - r - 1; nothing outside the buffer is
// written.
void fill(uint32_t* pixels, int32_t pitch, int32_t height, int32_t c0, int32_t r0, int32_t c1,
          int32_t r1, uint32_t value)
{
    if (!pixels)
        return;
    // Buffer rows 0..255 are the map's rows height - 256 .. height - 1.
    for (int32_t r = std::max(r0, height - map_size); r <= std::min(r1, height - 1); ++r) {
        const int32_t y = height - r - 1;
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                                static_cast<ptrdiff_t>(y) * pitch);
        for (int32_t c = std::max(c0, 0); c <= std::min(c1, map_size - 1); ++c)
            row[c] = value;
    }
}

int32_t selected_place()
{
    return view_input.land_edit ? view_input.land_edit->place : 0;
}

} // namespace

void Town::world_to_minimap(const float (&in)[4], int32_t (&out)[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<int32_t>(in[i] / units_per_pixel);
}

void Town::minimap_to_world(const int32_t (&in)[4], float (&out)[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<float>(in[i]) * units_per_pixel;
}

int32_t Town::minimap_width() const
{
    const World* w = world_array.get(world);
    return w ? static_cast<int32_t>(w->bounds.max.x / units_per_pixel) : 0;
}

int32_t Town::minimap_height() const
{
    const World* w = world_array.get(world);
    return w ? static_cast<int32_t>(w->bounds.max.y / units_per_pixel) : 0;
}

void Town::paint_minimap(uint32_t* pixels, int32_t pitch) const
{
    const World* w = world_array.get(world);
    if (!w)
        return;
    const int32_t width = minimap_width();
    const int32_t height = minimap_height();
    for (int32_t s = 1; s <= w->sector_count(); ++s) {
        const WorldSector* sector = w->get_sector(s);
        if (!sector)
            continue;
        for (int k = 0; k < 2; ++k)
            for (Item* i = sector->objects[k].tail; i; i = i->sector_link.previous) {
                const ItemDef* d = i->def();
                if (!d)
                    continue;
                const D3DVECTOR at = i->get_position();
                const float box[4] = {at.x + d->box[0], at.y + d->box[1], at.x + d->box[3],
                                      at.y + d->box[4]};
                int32_t m[4] = {};
                world_to_minimap(box, m);
                if (m[2] < 1 || m[0] > width || m[3] < 1 || m[1] > height)
                    continue;
                fill(pixels, pitch, height, std::max(m[0], 1), std::max(m[1], 1),
                     std::min(m[2], width), std::min(m[3], height), colour(128, 128, 128));
            }
    }
}

void Town::paint_minimap_lands(uint32_t* pixels, int32_t pitch) const
{
    std::vector<MinimapMark> marks;
    minimap_land_marks(marks);
    paint_minimap_marks(marks, pixels, pitch);
}

void Town::paint_minimap_firms(uint32_t* pixels, int32_t pitch) const
{
    std::vector<MinimapMark> marks;
    minimap_firm_marks(marks);
    paint_minimap_marks(marks, pixels, pitch);
}

void Town::paint_minimap_marks(const std::vector<MinimapMark>& marks, uint32_t* pixels,
                               int32_t pitch) const
{
    const int32_t height = minimap_height();
    for (const MinimapMark& m : marks)
        fill(pixels, pitch, height, m.c0, m.r0, m.c1, m.r1, m.colour);
}

void Town::minimap_land_marks(std::vector<MinimapMark>& out) const
{
    const World* w = world_array.get(world);
    if (!w)
        return;
    for (int32_t n = place_list.count(); n >= 1; --n) {
        const Place* p = place_list.get(n);
        const Land* l = p && p->world == w ? p->get_land() : nullptr;
        if (!l)
            continue;
        const bool selected = p->number == selected_place();
        for (int32_t plot = 1; plot <= l->plot_count; ++plot) {
            int32_t i0 = 0, j0 = 0, i1 = 0, j1 = 0;
            l->plot_bounds(plot, i0, j0, i1, j1);
            float box[4] = {};
            l->cell_to_world(i0, j0, box[0], box[1]);
            l->cell_to_world(i1 + 1, j1 + 1, box[2], box[3]);
            int32_t m[4] = {};
            world_to_minimap(box, m);
            const bool bought = l->get_plot(plot)->bought != 0;
            const uint32_t c = selected ? (bought ? colour(255, 128, 64) : colour(255, 255, 128))
                                        : (bought ? colour(128, 128, 255) : colour(128, 255, 128));
            out.push_back({m[0], m[1], m[2], m[3], c});
        }
    }
}

void Town::minimap_firm_marks(std::vector<MinimapMark>& out) const
{
    for (int32_t n = hotel_count(); n >= 1; --n) {
        const Firm* f = get_duzav(n);
        if (!f || !FirmType::is_duzav_kind(f->firm_row))
            continue;
        const Place* p = place_list.get(f->place);
        const Land* l = p ? p->get_land() : nullptr;
        const FirmDefRow* r = firm_res.row(f->firm_row);
        if (!l || !r)
            continue;
        int32_t w = r->land_width;
        int32_t d = r->land_height;
        const int32_t degrees =
            ((static_cast<int32_t>(std::lround(f->direction * 57.29578f)) % 360) + 360) % 360;
        // Turned, the footprint's sides trade axes before its middle cell is
        // found: an even side's middle lies on a cell border.
        if (degrees == 90 || degrees == 270)
            std::swap(w, d);
        float x = f->position.x, y = f->position.y;
        if (w % 2 == 0)
            x -= 512.0f;
        if (d % 2 == 0)
            y -= 512.0f;
        int32_t ci = 0, cj = 0;
        l->world_to_cell(x, y, ci, cj);
        float box[4] = {};
        l->cell_to_world(ci - (w - 1) / 2, cj - (d - 1) / 2, box[0], box[1]);
        l->cell_to_world(ci + w / 2 + 1, cj + d / 2 + 1, box[2], box[3]);
        int32_t m[4] = {};
        world_to_minimap(box, m);
        const uint32_t c =
            p->number == selected_place() ? colour(255, 64, 255) : colour(255, 128, 128);
        out.push_back({m[0], m[1], m[2], m[3], c});
    }
}
