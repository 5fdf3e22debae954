/*
 * Measures the units on the viewed floor as strokes on the screen, then tests points against those
 * strokes. Both public calls build the strokes afresh from the current camera and unit positions,
 * so an answer is good only until something moves. Units of every kind are measured, since whoever
 * stands nearer the eye can hide a guest.
 */
#include "GuestsInView.h"

#include "Player.h"
#include "Road.h"

#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "firms/Firm.h"
#include "floors/Floor.h"
#include "items/ItemArray.h"
#include "items/ItemCounters.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cmath>

namespace play::guests {

namespace {

// A unit's figure on the screen: the stroke from its feet to its head,
// its half width in pixels, and how far it stands from the eye.
struct Figure
{
    const Unit* unit = nullptr;
    float foot_x = 0, foot_y = 0, head_x = 0, head_y = 0, half_width = 0, depth = 0;
};

// Writes to out only once every test and projection has succeeded; on false it is left as it was.
bool figure_of(const Unit& u, Figure& out)
{
    const Actor* a = u.actor;
    if (!a || !a->shown || u.hidden || !u.is_shown())
        return false;
    D3DVECTOR c{};
    float radius = 0.0f;
    a->get_bounding_sphere(c, radius, true);
    D3DVECTOR pos{};
    a->get_position(pos);
    // The model's box where it has one, else the sphere's height and a
    // quarter of its radius each side.
    const float s = a->scale;
    // The farthest reach from the model's origin along x or y serves as half width, so the unit's
    // heading is not needed: x from -3 to 5 and y from -2 to 2 at scale 2 give 10.
    float w = s * std::max({std::fabs(a->box_min.x), std::fabs(a->box_max.x),
                            std::fabs(a->box_min.y), std::fabs(a->box_max.y)});
    float low = pos.z + s * a->box_min.z, high = pos.z + s * a->box_max.z;
    // Negated comparisons send NaN here as well as an empty box. A sphere of radius 40 then gives
    // a height of 80 and a half width of 10.
    if (!(high > low) || !(w > 0.0f)) {
        low = c.z - radius;
        high = c.z + radius;
        w = radius / 4.0f;
    }
    int32_t fx = 0, fy = 0, hx = 0, hy = 0, cx = 0, cy = 0, ax = 0, ay = 0, bx = 0, by = 0;
    // One failed projection drops the whole figure, which then hides nobody either.
    if (!screen_of({c.x, c.y, low}, fx, fy) || !screen_of({c.x, c.y, high}, hx, hy) ||
        !screen_of(c, cx, cy) || !screen_of({c.x + w, c.y, c.z}, ax, ay) ||
        !screen_of({c.x, c.y + w, c.z}, bx, by))
        return false;
    const D3DVECTOR& eye = world_view.camera3d->get_position();
    out.unit = &u;
    out.foot_x = float(fx), out.foot_y = float(fy), out.head_x = float(hx), out.head_y = float(hy);
    // A step along one world axis can point nearly at the eye and shrink to almost nothing on the
    // screen, so the longer of the two steps counts.
    out.half_width = std::max(std::hypot(float(ax - cx), float(ay - cy)),
                              std::hypot(float(bx - cx), float(by - cy)));
    out.depth = std::hypot(c.x - eye.x, c.y - eye.y, c.z - eye.z);
    return true;
}

// Whether the screen point lies on the figure, with two pixels to spare.
bool on_figure(const Figure& f, float x, float y)
{
    const float dx = f.head_x - f.foot_x, dy = f.head_y - f.foot_y;
    const float len2 = dx * dx + dy * dy;
    // Feet and head on the same pixel would divide by zero; t = 0 leaves a disc around the feet.
    // With feet at 100, 200, head at 100, 160 and half width 6, the point 107, 180 gives t = 0.5
    // and distance 7, within 8.
    float t = len2 > 0.0f ? ((x - f.foot_x) * dx + (y - f.foot_y) * dy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(x - (f.foot_x + t * dx), y - (f.foot_y + t * dy)) <= f.half_width + 2.0f;
}

bool at_its_desk(const UnitGuest& g, const Floor& f)
{
    const auto* desk = dynamic_cast<const ItemFrontDesk*>(item_array.get(g.desk_item));
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!desk || desk->floor != f.number ||
        !desk->interact_rect(g.desk_spot, f.number, x1, y1, x2, y2))
        return false;
    int32_t x = 0, y = 0;
    f.world_to_grid(g.position.x, g.position.y, x, y);
    // A desk rectangle spanning x 10 to 11 accepts guests from 8 to 13.
    return x >= x1 - 2 && x <= x2 + 2 && y >= y1 - 2 && y <= y2 + 2;
}

// The figures of the units on the viewed floor that show on the screen.
std::vector<Figure> figures_on(const Floor& f)
{
    std::vector<Figure> out;
    for (int32_t n = 1; n <= unit_array.count(); ++n)
        if (const Unit* u = unit_array.get(n); u && u->floor == f.number)
            if (Figure fig; figure_of(*u, fig))
                out.push_back(fig);
    return out;
}

} // namespace

std::vector<InView> in_view()
{
    std::vector<InView> out;
    const Firm* inn = road::player_inn();
    const Floor* f = viewed_floor();
    if (!inn || !f || !world_view.camera3d)
        return out;
    const std::vector<Figure> figures = figures_on(*f);
    for (const Figure& fig : figures) {
        const auto* g = dynamic_cast<const UnitGuest*>(fig.unit);
        if (!g || g->home_firm != inn->number)
            continue;
        InView v;
        v.guest = g;
        v.unit = g->unit_number;
        D3DVECTOR c{};
        float radius = 0.0f;
        // The actor is not null here, as figure_of refuses units without one.
        g->actor->get_bounding_sphere(c, radius, true);
        if (!screen_of(c, v.x, v.y) || road::covered(v.x, v.y))
            continue;
        // The depth test is strict, so two figures equally far away do not hide each other. A
        // hidden guest is still returned, with in_front false.
        v.in_front = std::none_of(figures.begin(), figures.end(), [&](const Figure& o) {
            return o.unit != g && o.depth < fig.depth && on_figure(o, float(v.x), float(v.y));
        });
        v.in_lobby = g->room_at_position() == 0;
        v.at_desk = v.in_lobby && at_its_desk(*g, *f);
        out.push_back(v);
    }
    return out;
}

bool figure_over(int32_t x, int32_t y)
{
    const Floor* f = viewed_floor();
    if (!f || !world_view.camera3d)
        return false;
    const std::vector<Figure> figures = figures_on(*f);
    return std::any_of(figures.begin(), figures.end(),
                       [x, y](const Figure& o) { return on_figure(o, float(x), float(y)); });
}

} // namespace play::guests
