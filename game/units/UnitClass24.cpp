/*
 * Walks a unit along the links of its sector's road graph. The route is a window of three nodes,
 * previous, current and next: walk_step picks the next one, walks there and has restart_route
 * shift the window. A use of a link is counted both in the unit's block and on the link, so taking
 * and releasing must pair up. The last function is a separate test of whether a spot is clear of
 * certain units.
 */
#include "units/UnitClass24.h"

#include "units/UnitTables.h"
#include "world/WorldSector.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/Math3D.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "enpath/PathNodesp.h"
#include "enpath/PathPointList.h"
#include "ilib/Misc.h"

#include <cmath>
#include <vector>

PathNodesp* UnitClass24::road_graph() const
{
    const WorldSector* s = sector_link.sector;
    return world && s ? s->roads.get() : nullptr;
}

PathLink* UnitClass24::link_between(int32_t a, int32_t b) const
{
    const PathNodesp* g = road_graph();
    if (!g || a == 0 || b == 0)
        return nullptr;
    PathNode* na = g->get_node(a);
    PathNode* nb = g->get_node(b);
    return na && nb ? g->find_link(na, nb) : nullptr;
}

void UnitClass24::face(const D3DVECTOR& p)
{
    const float dx = p.x - position.x;
    const float dy = p.y - position.y;
    // On the spot itself there is no heading: atan2 would give 0 and turn the unit, so it keeps
    // its direction.
    if (dx != 0.0f || dy != 0.0f)
        set_direction(std::atan2(dy, dx));
}

void UnitClass24::deinit()
{
    restart_route();
    Unit::deinit();
}

void UnitClass24::init(int32_t type, int32_t sql)
{
    Unit::init(type, sql);
    // Gives -100..100, a percentage of the link's width that link_point applies.
    block.lateral_offset = misc.random(201) - 100;
}

int UnitClass24::save(File& file)
{
    UnitClass24Block b = block;
    b.reclaim_pending = 0;
    return Unit::save(file) ? save_block(file, &b, sizeof b) : 0;
}

int UnitClass24::load(File& file)
{
    if (!UnitWithBlock::load(file))
        return 0;
    // Leaves it to reclaim_link_use to count a saved use on the link again, once the road graph
    // can be reached.
    block.reclaim_pending = 1;
    return 1;
}

int32_t UnitClass24::set_part(int32_t n, int32_t node)
{
    if (n == 0)
        block.previous_node = node;
    else if (n == 1)
        block.current_node = node;
    else if (n == 2)
        block.next_node = node;
    return n;
}

// Nodes 3, 4, 5 become 4, 5, 0. The shift must come before the release: the use was taken on the
// link from current to next, which release_link_use looks up as previous to current. A use still
// pending after a load is counted first, so that the release has something to take off.
void UnitClass24::restart_route()
{
    const bool held = holds_link_use();
    if (held)
        reclaim_link_use();
    block.previous_node = block.current_node;
    block.current_node = block.next_node;
    block.next_node = 0;
    if (held)
        release_link_use();
}

void UnitClass24::clear_route()
{
    block.previous_node = block.current_node = block.next_node = 0;
    block.link = 0;
    block.out_of_view_since = 0.0f;
}

void UnitClass24::take_link_use()
{
    ++block.link_uses;
    if (PathLink* l = link_between(block.current_node, block.next_node))
        PathNodesp::use_link(l);
}

void UnitClass24::release_link_use()
{
    if (block.link_uses > 0)
        --block.link_uses;
    if (PathLink* l = link_between(block.previous_node, block.current_node))
        PathNodesp::release_link(l);
}

void UnitClass24::reclaim_link_use()
{
    if (!block.reclaim_pending || !road_graph())
        return;
    block.reclaim_pending = 0;
    if (block.link_uses != 0)
        if (PathLink* l = link_between(block.current_node, block.next_node))
            PathNodesp::use_link(l);
}

// Counts the fitting links, then goes through them again to the one drawn: with three fits and a
// pick of 1, the first lowers it to 0 and the second is taken. A fit starts at this node, has lane
// class k and does not lead straight back. Without one the result is 0 and link is left untouched.
int32_t UnitClass24::pick_link(int32_t previous, int32_t current, int32_t k, int32_t* link) const
{
    const PathNodesp* g = road_graph();
    const PathNode* node = g ? g->get_node(current) : nullptr;
    if (!node)
        return 0;
    auto fits = [&](int i) {
        const PathLink* l = node->links[i];
        const PathNode* to = node->neighbours[i];
        return l && to && l->a == node && l->lane_class == k && to->number != previous;
    };
    int32_t n = 0;
    for (int i = 0; i < node->link_count; ++i)
        n += fits(i) ? 1 : 0;
    if (n == 0)
        return 0;
    int32_t pick = misc.random(n);
    for (int i = 0; i < node->link_count; ++i)
        if (fits(i) && pick-- == 0) {
            *link = node->links[i]->number;
            return node->neighbours[i]->number;
        }
    return 0;
}

D3DVECTOR UnitClass24::link_point() const
{
    const PathNodesp* g = road_graph();
    const PathNode* next = g ? g->get_node(block.next_node) : nullptr;
    const PathLink* l = g ? g->get_link(block.link) : nullptr;
    if (!next)
        return position;
    D3DVECTOR p = next->position;
    if (l) {
        // An offset of 50 on a link of width 4 moves the point 2 units along side.
        const float off = static_cast<float>(block.lateral_offset) * l->width / 100.0f;
        p.x += l->side.x * off;
        p.y += l->side.y * off;
        p.z += l->side.z * off;
    }
    return p;
}

int32_t UnitClass24::nearest_node(const D3DVECTOR& point) const
{
    PathNodesp* g = road_graph();
    const WorldSector* s = sector_link.sector;
    if (!g || !s)
        return 0;
    const D3DVECTOR local{point.x - static_cast<float>(s->origin_x),
                          point.y - static_cast<float>(s->origin_y), point.z};
    return g->nearest_node_number(local, 1e12f, 0.0f);
}

// Returns 0 without a graph or current node and while the unit waits or is under way, 1 once a new
// link is chosen or none is found.
int UnitClass24::walk_step()
{
    reclaim_link_use();
    PathNodesp* g = road_graph();
    if (!g || block.current_node == 0)
        return 0;
    if (block.next_node != 0) {
        if (!holds_link_use() && !route.finished()) {
            face(link_point());
            const PathLink* ahead = g->get_link(block.link);
            // A link of class 0 or below is entered only from one with the same intersection
            // number and extra parameter. Otherwise the unit stays at the node and the next call
            // tests again.
            if (!ahead || ahead->lane_class <= 0) {
                if (block.previous_node == 0)
                    return 0;
                const PathLink* came = link_between(block.previous_node, block.current_node);
                if (!came || !ahead || came->intersection_number != ahead->intersection_number ||
                    came->extra_param != ahead->extra_param)
                    return 0; // waits at the node
            }
            take_link_use();
        }
        Unit::path_wait_step();
        if (has_path() && !route.finished())
            return 0;
        restart_route();
    }
    int32_t link1 = 0, link0 = 0, link = 0;
    const int32_t to1 = pick_link(block.previous_node, block.current_node, 1, &link1);
    const int32_t to0 = pick_link(block.previous_node, block.current_node, 0, &link0);
    int32_t to = 0;
    // When both classes are on offer, class 0 gets one draw in three; class -1 is tried only when
    // neither fits.
    if (to0 && (!to1 || misc.random(3) == 0)) {
        to = to0;
        link = link0;
    } else if (to1) {
        to = to1;
        link = link1;
    } else {
        to = pick_link(block.previous_node, block.current_node, -1, &link);
    }
    if (to == 0)
        return 1;
    block.next_node = to;
    block.link = link;
    route.reset();
    const D3DVECTOR p = link_point();
    if (route.points)
        route.points->set_route(position.x, position.y, position.z, p.x, p.y, p.z);
    face(p);
    const PathLink* l = g->get_link(link);
    // Links above class 0 are taken and stepped onto at once; the others must first pass the test
    // at the top of the next call.
    if (!l || l->lane_class <= 0)
        return 1;
    if (!holds_link_use())
        take_link_use();
    Unit::path_wait_step();
    return 1;
}

void UnitClass24::frame_update(void* camera)
{
    // A stamp already set is kept while the unit stays undrawn, so it tells since when. A unit
    // without an actor counts as not drawn.
    const bool drawn = actor && actor->draw(static_cast<Camera*>(camera), 0) != 0;
    if (drawn)
        block.out_of_view_since = 0.0f;
    else if (block.out_of_view_since == 0.0f)
        block.out_of_view_since = static_cast<float>(game_sys.total_game_time);
}

// Only other units whose row has unit_class 3 block a spot. Without a scene or sectors the answer
// is false.
bool Unit::spawn_spot_free(float x, float y, float z, Scene* scene) const
{
    if (!scene)
        scene = scene_sector ? scene_sector->scene : nullptr;
    if (!scene || scene->sector_count() == 0)
        return false;
    float r = 32.0f;
    if (actor) {
        D3DVECTOR c{};
        actor->get_bounding_sphere(c, r, true);
    }
    std::vector<SceneSector*> sectors;
    scene->find_sectors(Box3{{x - r, y - r, z}, {x + r, y + r, z}}, sectors);
    for (auto s = sectors.rbegin(); s != sectors.rend(); ++s)
        for (Actor* a = (*s)->first(); a; a = a->sector_next) {
            if (a == actor || !a->owner || a->owner->kind != kind_unit)
                continue;
            const auto* u = dynamic_cast<const Unit*>(a->owner);
            const UnitRow* row = u ? u->type_row() : nullptr;
            if (!row || row->unit_class != 3)
                continue;
            D3DVECTOR c{};
            float radius = 0.0f;
            a->get_bounding_sphere(c, radius, true);
            const float dx = x - u->position.x;
            const float dy = y - u->position.y;
            // Compares squares to spare the root: radii 32 and 20 reach 52, so with dx 30 and dy
            // 40 the 2500 lies within 2704 and the spot is taken. Just touching counts too.
            if ((radius + r) * (radius + r) >= dx * dx + dy * dy)
                return false;
        }
    return true;
}
