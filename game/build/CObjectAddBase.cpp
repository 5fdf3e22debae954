/*
 * Draws the cursor's footprint over the cells of a land plot, replacing the floor grid of the base
 * class with the land's own cell conversion. The land is looked up from land_place at each use, so
 * set_place must come before any drawing; without a land, drawing and centring do nothing. The
 * mesh itself is still built by the base class's helpers.
 */
#include "build/CObjectAddBase.h"

#include "grounds/Land.h"
#include "grounds/Place.h"

#include <algorithm>
#include <cmath>

namespace {

// Used only to size the bounding sphere; the quad corners come from cell_to_world, so the two have
// to agree on the cell size.
constexpr float land_cell = 1024.0f;

} // namespace

Land* CObjectAddBase::land() const
{
    const Place* p = place_list.get(land_place);
    return p ? p->get_land() : nullptr;
}

void CObjectAddBase::set_place(int32_t p, GameObject* g)
{
    land_place = p;
    set_ghost(g);
}

void CObjectAddBase::set_land_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // norm_rect is sorted while rect keeps the order of the drag: from (5, 2) to (3, 7) the first
    // holds 3, 2, 5, 7 and the second 5, 2, 3, 7.
    norm_rect[0] = std::min(x1, x2), norm_rect[1] = std::min(y1, y2);
    norm_rect[2] = std::max(x1, x2), norm_rect[3] = std::max(y1, y2);
    set_rect(x1, y1, x2, y2);
}

bool CObjectAddBase::land_corners(float x1, float y1, float x2, float y2, float& lx, float& ly,
                                  float& hx, float& hy) const
{
    const Land* l = land();
    if (!l)
        return false;
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    // The casts drop fractions, so 3.7 is treated as cell 3, unlike the floor version, which
    // passes fractions on.
    l->cell_to_world(static_cast<int32_t>(x1), static_cast<int32_t>(y1), ax, ay);
    l->cell_to_world(static_cast<int32_t>(x2), static_cast<int32_t>(y2), bx, by);
    ax -= position.x, bx -= position.x;
    ay -= position.y, by -= position.y;
    lx = std::min(ax, bx), hx = std::max(ax, bx);
    ly = std::min(ay, by), hy = std::max(ay, by);
    return true;
}

bool CObjectAddBase::land_centre(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float& cx,
                                 float& cy) const
{
    const Land* l = land();
    if (!l)
        return false;
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    l->cell_to_world(x1, y1, ax, ay);
    // The far corner is one cell past the last, as the bounds are inclusive: cells 2 to 4 span
    // edges 2 to 5, with the centre at 3.5.
    l->cell_to_world(x2 + 1, y2 + 1, bx, by);
    cx = (ax + bx) / 2.0f, cy = (ay + by) / 2.0f;
    return true;
}

void CObjectAddBase::set_footprint(float x1, float y1, float x2, float y2, uint32_t colour)
{
    float lx = 0.0f, ly = 0.0f, hx = 0.0f, hy = 0.0f;
    // Tested before the mesh is emptied, so a missing land leaves the old footprint in place.
    if (!footprint_plane() || !land_corners(x1, y1, x2, y2, lx, ly, hx, hy))
        return;
    begin_footprint();
    append_quad(lx, ly, hx, hy, land_lift, colour);
    // Three cells by one give half sides of 1536 and 512, and so a radius of about 2172.
    const float w = (x2 + 1.0f - x1) * land_cell / 2.0f;
    const float d = (y2 + 1.0f - y1) * land_cell / 2.0f;
    set_footprint_sphere(land_lift, std::max(w, d) * std::sqrt(2.0f));
}

// The lift argument is ignored: every quad over land lies at land_lift.
void CObjectAddBase::add_footprint(float x1, float y1, float x2, float y2, uint32_t colour, float)
{
    float lx = 0.0f, ly = 0.0f, hx = 0.0f, hy = 0.0f;
    if (!footprint_plane() || !land_corners(x1, y1, x2, y2, lx, ly, hx, hy))
        return;
    append_quad(lx, ly, hx, hy, land_lift, colour);
}
