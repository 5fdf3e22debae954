/*
 * Marks a single plot of a place's land and buys it for the player's group on request. setup
 * stores the place and plot, validate looks up the plot's bounds afresh and colours them by
 * whether the group can afford it, and place hands over the purchase.
 */
#include "build/CObjectAddPlace.h"

#include "build/BuildScene.h"

#include "en3d/Actor.h"
#include "en3d/SceneSector.h"
#include "firms/Group.h"
#include "grounds/Land.h"
#include "grounds/Place.h"

namespace {

constexpr float place_radius = 1024.0f;

} // namespace

CObjectAddPlace::~CObjectAddPlace()
{
    CObject::deinit();
}

void CObjectAddPlace::setup(int32_t p, int32_t plot_number)
{
    land_place = p;
    plot = plot_number;
    create_sector();
    if (place_list.get(p))
        create_footprint(place_radius);
    set_land_rect(-1, -1, -1, -1);
    // There is no ghost model; the footprint alone shows the plot.
    set_place(p, nullptr);
}

void CObjectAddPlace::validate()
{
    const Land* l = land();
    if (!l)
        return;
    int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    // A failed lookup may have written some of the bounds, so all four are put back to the
    // unmarked value.
    if (!l->plot_bounds(plot, x1, y1, x2, y2))
        x1 = y1 = x2 = y2 = -1;
    set_land_rect(x1, y1, x2, y2);
    if (x1 != -1) {
        float cx = 0.0f, cy = 0.0f;
        land_centre(norm_rect[0], norm_rect[1], norm_rect[2], norm_rect[3], cx, cy);
        move_to(cx, cy, height, 0);
    }
    if (!actor)
        return;
    // With no plot found, the footprint left from an earlier one must not stay visible.
    if (rect[0] == -1) {
        actor->shown = 0;
        return;
    }
    const uint32_t colour = can_place() ? colour_place_allowed : colour_place_refused;
    const auto F = [](int32_t v) { return static_cast<float>(v); };
    set_footprint(F(norm_rect[0]), F(norm_rect[1]), F(norm_rect[2] + 1), F(norm_rect[3] + 1),
                  colour);
    actor->shown = 1;
    actor->set_position_xyz(position.x, position.y, position.z);
    if (sector && actor->sector != sector)
        sector->add_actor(actor);
}

int32_t CObjectAddPlace::can_place()
{
    const Place* p = place_list.get(land_place);
    const Group* g = build_scene::player_group();
    if (rect[0] == -1 || !p || !g)
        return 0;
    return g->can_afford_plot(p->land, plot);
}

// Makes no affordability test of its own; that is can_place's answer. The 1 says that the purchase
// was handed to the group.
int32_t CObjectAddPlace::place(int32_t)
{
    const Place* p = place_list.get(land_place);
    Group* g = build_scene::player_group();
    if (!p || !g)
        return 0;
    g->buy_plot(p->land, plot);
    return 1;
}
