// The marker of a place's land while the land building mode has it: one
// mesh over the ground, transparent off the plots, green on other groups'
// plots, and blue bands around the player's plot cells that hold no firm.
#include "grounds/Place.h"

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "firms/Group.h"
#include "grounds/Land.h"
#include "world/World.h"

#include <cmath>
#include <cstdint>

namespace {

// Each colour is packed as alpha, red, green and blue, one byte each. A top byte of 0 makes the
// first invisible, and 0x96 (150 of 255) leaves the ground showing through the other two.
constexpr uint32_t transparent = 0x00FFFFFF;
constexpr uint32_t green = 0x9650C850;
constexpr uint32_t blue = 0x965050C8;
constexpr float band = 64.0f;
constexpr float cell = 1024.0f;

// The square root of a 64-bit sum of squares: a land of 255 cells is wider
// than 32 bits take squared.
int64_t isqrt64(int64_t n)
{
    if (n <= 0)
        return 0;
    // A double holds 53 bits exactly, so for large sums the rounded root may miss the whole
    // number. The two loops step it down or up until r * r <= n < (r + 1) * (r + 1). For a square
    // land of 255 cells, n is 136367308800 and the result 369279.
    auto r = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

// Two triangles 0-1-2 and 0-2-3 of one colour.
void quad(Plane& p, const float (&c)[4][2], float z, uint32_t colour)
{
    const int32_t first = p.add_vertices(4, 0x1f);
    auto* v = static_cast<PlaneVertex4*>(p.vertex_array(4));
    if (!v)
        return;
    for (int i = 0; i < 4; ++i)
        v[first + i] = {{c[i][0], c[i][1], z}, colour, 0.0f, 0.0f};
    // The corner numbers count from the first vertex of this quad: with first at 8 the triangles
    // are 8-9-10 and 8-10-11.
    const int32_t t = p.add_triangles(2, 7);
    const auto n = static_cast<uint16_t>(first);
    p.set_triangle(t, 0, n, uint16_t(n + 1), uint16_t(n + 2));
    p.set_triangle(t + 1, 0, n, uint16_t(n + 2), uint16_t(n + 3));
}

void rect(Plane& p, float x1, float y1, float x2, float y2, float z, uint32_t colour)
{
    // The corners run from (x1, y1) along x first and then along y. The bands in fill_marker list
    // theirs in the same turning sense, so all quads of the mesh face the same way.
    quad(p, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, z, colour);
}

} // namespace

// Makes the sector on first need. Without a world or a scene it stays null, so callers test sector
// again afterwards.
void Place::ensure_sector()
{
    if (sector || !world || !world->scene)
        return;
    sector = world->scene->new_sector();
    if (sector)
        sector->set_box(Box3{box_min, box_max});
}

// Calling this again while an actor stands changes nothing; refresh_actor is the way to show
// changed plots.
void Place::create_actor()
{
    ensure_sector();
    if (actor || !sector)
        return;
    build_actor();
    if (actor)
        sector->add_actor(actor);
}

// Rebuilds the marker only for a place that already has a sector. free_actor drops the sector and
// the definition along with the actor, so both are made anew here, and the second test catches a
// scene that is no longer there.
void Place::refresh_actor()
{
    if (!sector)
        return;
    free_actor();
    ensure_sector();
    if (!sector)
        return;
    build_actor();
    if (actor)
        sector->add_actor(actor);
}

// Takes things down from the user to the used: the actor leaves its sector, then goes before the
// definition it points to, and the sector goes last. The pointers are cleared, so a second call
// does nothing.
void Place::free_actor()
{
    if (actor) {
        if (actor->sector)
            actor->sector->remove_actor(actor);
        actor->deinit();
        delete actor;
        actor = nullptr;
        if (actor_def) {
            actor_def->destroy();
            delete actor_def;
            actor_def = nullptr;
        }
    }
    if (sector && world && world->scene)
        world->scene->delete_sector(sector);
    sector = nullptr;
}

void Place::build_actor()
{
    if (!actor_def) {
        auto* plane = new Plane(4, 1);
        plane->init(0, 0, 0, 1);
        const int64_t dx = static_cast<int64_t>(box_max.x - box_min.x);
        const int64_t dy = static_cast<int64_t>(box_max.y - box_min.y);
        // The radius is the full diagonal of the box in x and y, so the sphere reaches over the
        // whole land from any point above it. A box of 10240 by 10240 gives 14481.
        const float sphere[4] = {position.x, position.y, position.z,
                                 static_cast<float>(isqrt64(dx * dx + dy * dy))};
        actor_def = new ActorDef();
        actor_def->create_from_plane(plane, sphere);
        if (!actor_def->model)
            delete plane; // the definition did not take it
    }
    // The actor draws its own copy of the definition's mesh, taken when its
    // parts are built: the marker goes in first.
    fill_marker();
    actor = new Actor();
    actor->def = actor_def;
    actor->owner = this;
    actor->build_parts();
    GameObject::kind = kind_place;
    actor->options[0] = actor->options[1] = 0;
}

// Empties the mesh and lays it again in two passes, first the filled cells and then the player's
// bands. Without a definition, a mesh or a land it leaves everything as it was.
void Place::fill_marker()
{
    Plane* p = actor_def && actor_def->model ? actor_def->model->plane : nullptr;
    const Land* l = get_land();
    if (!p || !l)
        return;
    p->clear();
    const int32_t first = p->add_materials(1);
    PlaneMaterial& m = p->materials[first];
    m.init();
    m.options = 16;
    m.shading_kind = 0x20011;
    m.blend_mode = 15;
    m.pass = 2;
    const float z = box_min.z + 5.0f;
    const int32_t me = group_list.player_group_number;
    // Tells whether a cell is a plot of the player's group. Only the low byte of the player's
    // number is compared, and the test for 0 keeps plots of group 0 from counting as the player's
    // when there is no player group. A missing cell counts as not the player's.
    auto mine = [&](int32_t i, int32_t j) {
        const LandCell* c = l->get_cell(i, j);
        return c && (c->plot_bits & 0x0F) != 0 && c->group == (me & 0xFF) && me != 0;
    };
    for (int32_t j = 0; j < l->height; ++j)
        for (int32_t i = 0; i < l->width; ++i) {
            const LandCell* c = l->get_cell(i, j);
            if (!c)
                continue;
            const float x = box_min.x + cell * float(i), y = box_min.y + cell * float(j);
            if ((c->plot_bits & 0x0F) == 0)
                rect(*p, x, y, x + cell, y + cell, z, transparent);
            else if (!mine(i, j))
                rect(*p, x, y, x + cell, y + cell, z, green);
        }
    for (int32_t j = 0; j < l->height; ++j)
        for (int32_t i = 0; i < l->width; ++i) {
            const LandCell* c = l->get_cell(i, j);
            // Cells with a firm get no band of their own, but mine() ignores firms, so a free cell
            // has no band on the side where it touches the player's own built cell.
            if (!c || !mine(i, j) || c->firm != 0)
                continue;
            // Bits 1, 2, 4 and 8 mark the sides at low x, high x, low y and high y that border on
            // something not the player's. Bits 16 to 128 mark corners where both adjoining sides
            // are the player's and only the diagonal cell is not; there no side band would fill
            // the notch, so a small square does.
            int32_t f = 0;
            f |= mine(i - 1, j) ? 0 : 1;
            f |= mine(i + 1, j) ? 0 : 2;
            f |= mine(i, j - 1) ? 0 : 4;
            f |= mine(i, j + 1) ? 0 : 8;
            if (!(f & (1 | 4)) && !mine(i - 1, j - 1))
                f |= 16;
            if (!(f & (2 | 4)) && !mine(i + 1, j - 1))
                f |= 32;
            if (!(f & (1 | 8)) && !mine(i - 1, j + 1))
                f |= 64;
            if (!(f & (2 | 8)) && !mine(i + 1, j + 1))
                f |= 128;
            const float x = box_min.x + cell * float(i), y = box_min.y + cell * float(j);
            const float xe = x + cell, ye = y + cell, xb = x + band, yb = y + band;
            const float xc = xe - band, yc = ye - band;
            // A band's inner edge gives way to the perpendicular band at
            // its ends, so that the corners join.
            const float yi1 = (f & 4) ? yb : y, yi2 = (f & 8) ? yc : ye;
            const float xi1 = (f & 1) ? xb : x, xi2 = (f & 2) ? xc : xe;
            // With f = 5 in a cell at (0, 0), the first band is (0,0), (64,64), (64,1024),
            // (0,1024) and the low y band (0,0), (1024,0), (1024,64), (64,64). They meet along the
            // diagonal without overlapping, which matters because overlapping translucent quads
            // would blend twice and look darker.
            if (f & 1)
                quad(*p, {{x, y}, {xb, yi1}, {xb, yi2}, {x, ye}}, z, blue);
            if (f & 2)
                quad(*p, {{xc, yi1}, {xe, y}, {xe, ye}, {xc, yi2}}, z, blue);
            if (f & 4)
                quad(*p, {{x, y}, {xe, y}, {xi2, yb}, {xi1, yb}}, z, blue);
            if (f & 8)
                quad(*p, {{xi1, yc}, {xi2, yc}, {xe, ye}, {x, ye}}, z, blue);
            if (f & 16)
                rect(*p, x, y, xb, yb, z, blue);
            if (f & 32)
                rect(*p, xc, y, xe, yb, z, blue);
            if (f & 64)
                rect(*p, x, yc, xb, ye, z, blue);
            if (f & 128)
                rect(*p, xc, yc, xe, ye, z, blue);
        }
    if (p->vertex_count > 0)
        p->invalidate(0xFFFFFFFFu);
}
