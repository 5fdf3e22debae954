/*
 * Drives car items along the links of their sector's road graph. A car keeps a moving window of
 * four nodes (previous, from, to, after) and a curve through the same four points. Each drive_step
 * fills the window with randomly chosen links, lets target_speed turn what lies ahead into a
 * distance, and has advance spend that distance along the curve, passing from link to link. While
 * on a link the car is counted on it and listed on its road item, which is how cars find one
 * another. That registration must be undone before the window is cleared or the sector is left.
 */
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemRoads.h"

#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/TrafficSys.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "enpath/PathNodesp.h"
#include "ilib/AngleF.h"
#include "ilib/File.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float pi = 3.14159265f;

float distance_3d(const D3DVECTOR& a, const D3DVECTOR& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Road lists hold plain item numbers, so an entry may be gone or be another type of item; both
// give null and are passed over by the callers.
ItemClass56b* car_at(int32_t item_number)
{
    Item* i = item_array.get(item_number);
    return i && i->type_id() == WorldSector::road_entry_type ? dynamic_cast<ItemClass56b*>(i)
                                                             : nullptr;
}

// The cars listed on the link's road item: 1 and the road, 0 for a link of
// no road, -1 when the road it names is missing.
int road_of(const WorldSector& sector, const PathLink& l, ItemRoad*& road)
{
    road = nullptr;
    if (l.owner == 0) {
        return 0;
    }
    Item* i = sector.get_object(l.owner);
    road = i && i->type_id() == WorldSector::road_item_type ? dynamic_cast<ItemRoad*>(i) : nullptr;
    return road ? 1 : -1;
}

// An item without a definition counts as a point.
float half_length(const Item& item)
{
    const ItemDef* d = item.def();
    if (!d) {
        return 0.0f;
    }
    const float lower = d->box[0], upper = d->box[3];
    return std::max(std::fabs(lower), upper) / 2.0f;
}

} // namespace

ItemClass56b::~ItemClass56b()
{
    ItemClass56b::deinit();
}

void ItemClass56b::init(int32_t def)
{
    Item::init(def);
    // A cleared curve exists from the start, since advance will not move a car without one.
    curve = std::make_unique<CurvePoints>();
    curve->clear();
    // Each car draws its own cruising speed, so they do not all drive alike.
    cruise_speed = misc.random_frange(min_cruise, max_cruise);
}

void ItemClass56b::deinit()
{
    if (registrations > 0) {
        // leave finds the link through the sector and the nodes, so it has to run before the base
        // class is taken down.
        leave(nodes[from], nodes[to]);
    }
    if (curve) {
        curve->release();
        curve.reset();
    }
    Item::deinit();
}

// ---- the road graph

PathNodesp* ItemClass56b::road_graph() const
{
    return sector_link.sector ? sector_link.sector->roads.get() : nullptr;
}

// Null for an unset node, a missing graph or two nodes with no link. A link found here also proves
// that sector_link.sector is set, which is why callers use the sector without testing it.
PathLink* ItemClass56b::link_between(int32_t a, int32_t b) const
{
    PathNodesp* g = road_graph();
    if (!g || !a || !b) {
        return nullptr;
    }
    return g->find_link(g->get_node(a), g->get_node(b));
}

float ItemClass56b::box_lower_x() const
{
    const ItemDef* d = def();
    return d ? d->box[0] : 0.0f;
}

float ItemClass56b::box_upper_x() const
{
    const ItemDef* d = def();
    return d ? d->box[3] : 0.0f;
}

// Checks that the window still fits the graph, which may have changed since the nodes were chosen.
// Unset nodes are skipped; if both from and to are set, a link must join them.
bool ItemClass56b::way_exists() const
{
    PathNodesp* g = road_graph();
    for (int32_t n : nodes) {
        if (n && (!g || !g->get_node(n))) {
            return false;
        }
    }
    return !nodes[from] || !nodes[to] || link_between(nodes[from], nodes[to]);
}

// ---- the node list

void ItemClass56b::reset()
{
    if (registrations > 0) {
        // Before the nodes are zeroed, as they are all that tells which link to leave.
        leave(nodes[from], nodes[to]);
    }
    progress = 0.0f;
    speed = 0.0f;
    travelled = 0.0f;
    link_length = 0.0f;
    out_of_view_time = 0;
    std::memset(nodes, 0, sizeof nodes);
    link = 0;
    if (curve) {
        curve->clear();
    }
}

void ItemClass56b::set_node(int k, int32_t node)
{
    if (k < 0 || k > after) {
        return;
    }
    nodes[k] = node;
    if (!curve) {
        return;
    }
    // If the node cannot be found, the car's own position stands in, so the point is still usable.
    curve->points[k] = position;
    if (PathNodesp* g = road_graph()) {
        if (const PathNode* n = g->get_node(node)) {
            curve->points[k] = n->position;
        }
    }
    curve->valid[k] = 1;
    curve->compute_tangent(k);
    // The tangent at the point before depends on this point too, so it is worked out again.
    curve->compute_tangent(k - 1);
}

// Moves the window one node on, so that (1, 2, 3, 4) becomes (2, 3, 4, 0), and starts at the
// beginning of the new link. Unlike the shift in advance it leaves the registrations alone.
void ItemClass56b::refresh()
{
    nodes[previous] = nodes[from];
    nodes[from] = nodes[to];
    nodes[to] = nodes[after];
    nodes[after] = 0;
    if (curve) {
        curve->shift();
    }
    const PathLink* l = link_between(nodes[from], nodes[to]);
    link = l ? l->number : 0;
    link_length = l ? l->length : 0.0f;
    progress = 0.0f;
    travelled = 0.0f;
}

// Fills the empty end of the window. A driving car needs only its after node; one that knows just
// its from node gets both to and after. With after already set, or with neither from nor to,
// nothing happens.
void ItemClass56b::choose_nodes()
{
    if (nodes[after] || (!nodes[from] && !nodes[to])) {
        return;
    }
    PathNodesp* g = road_graph();
    const bool standing = nodes[to] == 0;
    for (int k = nodes[to] ? after : to; k <= after; ++k) {
        const PathNode* base = g ? g->get_node(nodes[k - 1]) : nullptr;
        PathLink* pick[3][16];
        int count[3] = {};
        for (int16_t i = 0; base && i < base->link_count; ++i) {
            PathLink* l = base->links[i];
            // Only links that lead away from the node can be driven.
            if (!l || l->a != base || !l->b) {
                continue;
            }
            // Sorted by lane class: group 0 positive, group 1 zero, group 2 negative.
            const int c = l->lane_class > 0 ? 0 : l->lane_class == 0 ? 1 : 2;
            if (count[c] < 16) {
                pick[c][count[c]++] = l;
            }
        }
        int c = 2;
        // If both positive and zero lanes are on offer, a positive one is taken two times in
        // three. Negative lanes are used only when there is nothing else.
        if (count[0] && (!count[1] || misc.random(3) != 0)) {
            c = 0;
        } else if (count[1]) {
            c = 1;
        }
        if (!count[c]) {
            // A standing car with no way out gives up its place on the graph. A driving one just
            // keeps after empty and can still finish its present link.
            if (standing && k == to) {
                reset();
            }
            return;
        }
        const PathLink* chosen = pick[c][misc.random(count[c])];
        set_node(k, chosen->b->number);
        const PathLink* l = link_between(nodes[from], nodes[to]);
        link = l ? l->number : 0;
        // A new to node means a new link, so the car starts at its beginning. A new after node
        // leaves the present link and its progress as they are.
        if (k == to) {
            progress = 0.0f;
            travelled = 0.0f;
            link_length = l ? l->length : 0.0f;
        }
    }
}

// ---- link registration

void ItemClass56b::enter_link()
{
    PathLink* l = link_between(nodes[from], nodes[to]);
    if (!l) {
        return;
    }
    PathNodesp::use_link(l);
    ItemRoad* road = nullptr;
    if (road_of(*sector_link.sector, *l, road) > 0) {
        road->add_entry(number);
    }
    ++registrations;
}

void ItemClass56b::leave_link()
{
    // Reads previous and from, so it is only right after the window has moved on: the link just
    // finished lies between those two by then.
    leave(nodes[previous], nodes[from]);
}

void ItemClass56b::leave(int32_t a, int32_t b)
{
    if (PathLink* l = link_between(a, b)) {
        PathNodesp::release_link(l);
        ItemRoad* road = nullptr;
        if (road_of(*sector_link.sector, *l, road) > 0) {
            road->remove_entry(number);
        }
    }
    // Lowered even if the link has gone from the graph, so that the count does not stay up for a
    // link that can no longer be released.
    if (registrations > 0) {
        --registrations;
    }
}

// ---- driving

void ItemClass56b::drive_step()
{
    Item::refresh_attachments();
    // A spare car, in no world and on no road, has nowhere to drive (its way
    // cannot have gone, and it is listed on no link); the traffic sets its
    // speed anew when it places it.
    auto spare = [this] {
        return !world && !nodes[previous] && !nodes[from] && !nodes[to] && !nodes[after];
    };
    if (spare()) {
        if (reregister) {
            reregister = 0;
            registrations = 0;
        }
        step_word = 0;
        return;
    }
    if (!way_exists()) {
        reset();
    }
    // After a load the links do not yet know the car. It is registered here only if it was already
    // under way; at progress 0 advance does it when the car sets off.
    if (reregister) {
        reregister = 0;
        registrations = 0;
        PathLink* l = link_between(nodes[from], nodes[to]);
        if (l && progress > 0.0f) {
            PathNodesp::use_link(l);
            ItemRoad* road = nullptr;
            // The sector's lane pass may have listed it already.
            if (road_of(*sector_link.sector, *l, road) > 0 &&
                std::find(road->entries.begin(), road->entries.end(), number) ==
                    road->entries.end()) {
                road->add_entry(number);
            }
            registrations = 1;
        }
    }
    // Asked again because reset may just have emptied the window.
    if (spare()) {
        step_word = 0;
        return;
    }
    choose_nodes();
    float s = target_speed();
    // What is left over at the end of a link is spent on the next one within the same frame.
    // steps_per_frame bounds this, so a run of very short links cannot hold up the frame.
    for (int32_t i = 0; s > 0.0f && i < steps_per_frame; ++i) {
        choose_nodes();
        s = advance(s);
    }
    step_word = 0;
}

// Moves the car by up to the given distance but not past the end of its link, and returns what is
// left. 0 ends the loop in drive_step, as when the game clock stands still or there is no link.
float ItemClass56b::advance(float distance)
{
    const PathLink* l = link_between(nodes[from], nodes[to]);
    if (!nodes[to] || !l || !curve || game_sys.frame_game_time == 0) {
        return 0.0f;
    }
    float fraction = 1.0f;
    D3DVECTOR p{}, t{};
    if (link_length > 0.0f) {
        fraction = distance / link_length;
        // The fraction along the curve that covers the distance.
        for (int k = 0; k < 2; ++k) {
            if (!curve->evaluate(progress + fraction, p, t)) {
                break;
            }
            const float d = distance_3d(position, p);
            if (d > 0.0f) {
                // Equal steps of the curve parameter do not cover equal ground, so the first guess
                // is scaled by the result. For 10 on a link of 100 the guess is 0.1; if that point
                // is 8 away, it becomes 0.1 * 10 / 8 = 0.125, and a second round refines it.
                fraction *= distance / d;
            }
        }
        // Written this way round so that a NaN also ends here.
        if (!(fraction > 0.0f)) {
            return 0.0f;
        }
    }
    if (progress == 0.0f) {
        enter_link();
    }
    float rest = 0.0f;
    if (link_length <= 0.0f || progress + fraction >= 1.0f) {
        // An empty link is passed at once with the whole distance.
        curve->evaluate(1.0f, p, t);
        rest = std::max(0.0f, distance - distance_3d(position, p));
        const int8_t old_lane = l->lane_class;
        const uint8_t old_key = l->extra_param;
        // The nodes move first, as leave_link looks for the finished link between previous and
        // from. The curve shifts along with them so that its points still match the nodes.
        nodes[previous] = nodes[from];
        nodes[from] = nodes[to];
        nodes[to] = nodes[after];
        nodes[after] = 0;
        leave_link();
        curve->shift();
        const PathLink* next = link_between(nodes[from], nodes[to]);
        link = next ? next->number : 0;
        link_length = next ? next->length : 0.0f;
        progress = 0.0f;
        travelled = 0.0f;
        // Between two links of lane class -1 with the same key the car is registered on the next
        // one at once, not only when it next moves.
        if (next && old_lane == -1 && next->lane_class == -1 && old_key == next->extra_param) {
            enter_link();
            // Just above 0, since the next advance would otherwise register the car a second time.
            progress = 0.001f;
        }
    } else {
        progress += fraction;
        curve->evaluate(progress, p, t);
    }
    Item::set_position(p.x, p.y, p.z);
    if (const PathNodesp* g = road_graph()) {
        if (const PathNode* n = g->get_node(nodes[from])) {
            // Measured straight from the from node, not along the curve; the distances between
            // cars are worked out from this.
            travelled = distance_3d(n->position, position);
        }
    }
    // The car is turned only once the whole distance is spent, and a zero tangent has no angle to
    // turn to.
    if (rest <= 0.0f && (t.x != 0.0f || t.y != 0.0f)) {
        AngleF a;
        a.from_vector(t.x, t.y);
        Item::set_direction(a.to_radians());
    }
    return rest;
}

// Returns the distance to drive this frame and updates speed for the next. The nearer of an
// obstacle and a bend decides whether to brake, hold or speed up.
float ItemClass56b::target_speed()
{
    // Frame time in seconds, capped at one so that a long pause does not make the car leap ahead.
    const float dt = std::min(static_cast<float>(game_sys.frame_game_time) * 0.001f, 1.0f);
    const float v = speed;
    // The distance needed to stop from the present speed: 400 with a braking rate of 200 gives
    // 160000 / 400 = 400.
    const float b = v * v / (2.0f * braking);
    // The distance covered this frame at unchanged speed.
    const float g = v * dt;

    Obstacle found = find_obstacle(b, std::max(b, search_limit));
    if (found.kind != no_obstacle) {
        found.distance -= gap;
    }
    // A bend beyond the obstacle would not matter, so the search goes no further than that.
    const Obstacle bend =
        find_curve(found.kind != no_obstacle ? found.distance : std::max(b, search_limit));
    if (bend.kind != no_obstacle && (found.kind == no_obstacle || bend.distance < found.distance)) {
        found = bend;
    }
    const bool blocked = found.kind != no_obstacle;
    const float f = found.distance;

    float s = 0.0f;
    if (blocked && g + b >= f) {
        if (f <= 0.0f) {
            s = 0.0f;
            speed = 0.0f;
        } else if (b < f) {
            s = (f - b) + dt * (v - 40.0f * dt);
            speed = v - braking * dt;
        } else {
            // The slowing that brings the car to rest exactly at f. With v = 400 and f = 200 it is
            // -400; a frame of 0.1 s then covers 38 and leaves a speed of 360.
            const float a = -v * v / (2.0f * f);
            s = dt * (v + a * dt / 2.0f);
            speed = v + a * dt;
        }
        if (speed <= 0.0f) {
            speed = 0.0f;
        }
    } else if (v >= cruise_speed || (blocked && f <= 1.5f * (g + b) && f - g - b <= 100.0f)) {
        s = v * dt;
    } else if (v + acceleration * dt > cruise_speed) {
        // Cruising speed is reached within this frame: first the stretch spent speeding up, then
        // the rest of the time at cruising speed. From 380 to 400 at 100 takes 0.2 s and 78 units;
        // the other 0.3 s of a half-second frame add 120.
        s = (cruise_speed * cruise_speed - v * v) / (2.0f * acceleration) +
            (dt - (cruise_speed - v) / acceleration) * cruise_speed;
        speed = cruise_speed;
    } else {
        s = dt * (v + acceleration / 2.0f * dt);
        speed = v + acceleration * dt;
    }
    return std::max(s, 0.0f);
}

// ---- what lies ahead

bool ItemClass56b::car_on_link(const PathLink& l, float base, bool own_link, float& distance) const
{
    ItemRoad* road = nullptr;
    const int has = road_of(*sector_link.sector, l, road);
    if (has < 0) {
        // A link whose road item is missing counts as blocked, so cars do not drive onto it.
        distance = missing_road;
        return true;
    }
    if (has == 0) {
        return false;
    }
    const ItemClass56b* nearest = nullptr;
    for (int32_t n : road->entries) {
        const ItemClass56b* other = car_at(n);
        if (!other || other == this || other->link != l.number) {
            continue;
        }
        // On its own link the car ignores those whose front is not past its own position.
        if (own_link && !(other->travelled - other->box_lower_x() > travelled)) {
            continue;
        }
        if (!nearest || other->travelled < nearest->travelled) {
            nearest = other;
        }
    }
    if (!nearest) {
        return false;
    }
    // The front lies at the box's lower x. With boxes from -200 to 200, this car at 100 and the
    // other at 900 on the same link, the gap is -100 + 900 - 200 - 200 = 400.
    distance = base + nearest->travelled - nearest->box_upper_x() + box_lower_x();
    return true;
}

// Looks for cars on other links that lead into the end of l and will get there first. reach is
// this car's distance to that junction. The nearest stopping distance wins, and distance is
// written only when one is found.
bool ItemClass56b::crossing_at(const PathLink& l, float reach, float& distance) const
{
    const PathNode* junction = l.b;
    bool found = false;
    for (int16_t i = 0; junction && i < junction->link_count; ++i) {
        const PathLink* in = junction->links[i];
        if (!in || in->b != junction || in == &l || in->a == junction) {
            continue;
        }
        ItemRoad* road = nullptr;
        if (road_of(*sector_link.sector, *in, road) <= 0) {
            continue;
        }
        for (int32_t n : road->entries) {
            const ItemClass56b* other = car_at(n);
            if (!other || other == this || other->link != in->number) {
                continue;
            }
            // Both measured to their fronts (the box's lower x), so two cars
            // waiting at one junction do not wait for each other.
            const float its = in->length - other->travelled + other->box_lower_x();
            // The other car matters only if it is close to the junction and strictly nearer than
            // this one. With reach 1000 and lower x -200 this front is 800 away, so a car at 600
            // goes first if crossing_range allows and one at 800 does not.
            if (its > crossing_range || its >= reach + box_lower_x()) {
                continue;
            }
            // Rounding can push the product of two unit vectors slightly past 1, for which acos
            // gives NaN.
            const float dot = std::clamp(
                l.direction.x * in->direction.x + l.direction.y * in->direction.y, -1.0f, 1.0f);
            const float a = std::acos(dot);
            // The narrower the angle between the two ways, the further back the car must stop: at
            // 60 degrees about 1.73 times junction_stop, at 90 degrees and above exactly that. An
            // angle of 0 is kept out of the division.
            const float back =
                a > 0.0f && a < pi / 2.0f ? junction_stop / std::tan(a / 2.0f) : junction_stop;
            const float d = reach - back;
            if (!found || d < distance) {
                distance = d;
                found = true;
            }
        }
    }
    return found;
}

// Follows the links beyond l depth first and keeps the nearest obstacle in best. base is the
// distance from the car to the start of l. The budget is shared by all branches, so it bounds the
// links visited in total and also ends the search on a road that loops.
void ItemClass56b::search_links_from(const PathLink& l, float base, float braking_distance,
                                     float limit, int32_t& budget, Obstacle& best,
                                     const PathLink* only) const
{
    if (!l.b || base > limit || --budget < 0) {
        return;
    }
    const float end = base + l.length;
    const PathLink* current = link ? road_graph()->get_link(link) : nullptr;
    for (int16_t i = 0; i < l.b->link_count; ++i) {
        const PathLink* next = l.b->links[i];
        if (!next || next->a != l.b || (only && next != only)) {
            continue;
        }
        Obstacle here;
        float d = 0.0f;
        if (car_on_link(*next, end, false, d)) {
            here = {car_ahead, d};
        }
        if (current && current->lane_class > 0 && next->lane_class <= 0) {
            // The distance at which the car's front reaches the node where the lane class drops
            // from positive to zero or below.
            const float stop = end + box_lower_x();
            // A stop already reached counts only off a lane of value 1.
            const bool reached_ignored = stop <= 0.0f && current->lane_class == 1;
            if ((next->lane_class == 0 || stop > braking_distance - end) && !reached_ignored &&
                (here.kind == no_obstacle || stop < here.distance)) {
                here = {stop_ahead, stop};
            }
        }
        if (crossing_at(*next, end + next->length, d) &&
            (here.kind == no_obstacle || d < here.distance)) {
            here = {crossing_car, d};
        }
        if (here.kind != no_obstacle) {
            if (best.kind == no_obstacle || here.distance < best.distance) {
                best = here;
            }
            // Nothing behind the first obstacle on a way can be nearer, so that way is not
            // followed further.
            continue;
        }
        // The filter is not passed on: beyond the chosen link the route is still open, so every
        // way out is looked at.
        search_links_from(*next, end, braking_distance, limit, budget, best);
    }
}

ItemClass56b::Obstacle ItemClass56b::find_obstacle(float braking_distance, float limit) const
{
    Obstacle best;
    const PathNodesp* g = road_graph();
    const PathLink* own = g && link ? g->get_link(link) : nullptr;
    if (!own || !nodes[to]) {
        return best;
    }
    float d = 0.0f;
    // A car on the same link, or failing that a crossing at its end, settles the matter at once;
    // the links beyond are searched only if neither is found.
    if (car_on_link(*own, -travelled, true, d)) {
        return {car_ahead, d};
    }
    const float reach = own->length - travelled;
    if (crossing_at(*own, reach, d)) {
        return {crossing_car, d};
    }
    int32_t budget = search_links;
    // Past its to-node the car follows the link it has chosen.
    search_links_from(*own, -travelled, braking_distance, limit, budget, best,
                      link_between(nodes[to], nodes[after]));
    return best;
}

// Looks for the bend that asks for the earliest slowing, first over the links already chosen and
// then on while there is only one way to go.
ItemClass56b::Obstacle ItemClass56b::find_curve(float limit) const
{
    Obstacle best;
    const PathLink* current = link_between(nodes[from], nodes[to]);
    const PathLink* next = link_between(nodes[to], nodes[after]);
    float base = current ? std::max(0.0f, current->length - travelled) : 0.0f;
    // The direction of the last link that has one: links without one (no
    // length on the ground) turn nothing.
    const auto has_direction = [](const PathLink* l) {
        return l->direction.x != 0.0f || l->direction.y != 0.0f;
    };
    D3DVECTOR heading = current ? current->direction : D3DVECTOR{};
    for (int32_t k = 0; current && next && base <= limit && k < search_links; ++k) {
        if (has_direction(next)) {
            const float dot = std::clamp(
                heading.x * next->direction.x + heading.y * next->direction.y, -1.0f, 1.0f);
            const float sine = std::sin(std::acos(dot));
            // A straight way on is no curve.
            if ((heading.x != 0.0f || heading.y != 0.0f) && sine > 1e-6f) {
                // A sharper turn or a shorter link gives a smaller radius: for a length of 1000 a
                // turn of 90 degrees gives 500 and one of 30 degrees gives 1000.
                const float radius = next->length / 2.0f / sine;
                const float d = base + 100.0f * radius / (2.0f * braking);
                if (best.kind == no_obstacle || d < best.distance) {
                    best = {sharp_curve, d};
                }
            }
            heading = next->direction;
        }
        base += next->length;
        // Beyond the chosen link only while the way is single.
        const PathNode* n = next->b;
        const PathLink* only = nullptr;
        int32_t ways = 0;
        for (int16_t i = 0; n && i < n->link_count; ++i) {
            if (n->links[i] && n->links[i]->a == n) {
                only = n->links[i];
                ++ways;
            }
        }
        current = next;
        // At a fork the route is not yet known, so the search ends there.
        next = ways == 1 ? only : nullptr;
    }
    return best;
}

// ---- view and spawn points

void ItemClass56b::update_view_time()
{
    if (actor && actor->visible) {
        out_of_view_time = 0;
    } else if (out_of_view_time == 0) {
        out_of_view_time = game_sys.total_game_time;
    }
}

// Outside a floor pass the car is always drawn. In one it is hidden if the floor exists; if not,
// the setting decides: 0 or less hides it, 1 and 2 show it up to a limited view distance, higher
// values show it.
bool ItemClass56b::visible_in_pass(const Camera* camera, int)
{
    if (!camera || !camera->floor_pass) {
        return true;
    }
    if (floor_list.get(pass_floor_number)) {
        return false;
    }
    const int setting = game_settings.gs.outdoor_effect;
    if (setting <= 0) {
        return false;
    }
    if (setting <= 2) {
        return camera->get_view().distance <= view_distance_limit;
    }
    return true;
}

// Returns 1 if a car could stand at the point without coming too near another road entry item in
// the sector. With no sector, or one without a world scene, there is nothing to hit and the spot
// is free.
int ItemClass56b::spot_is_free(float x, float y, float, WorldSector* sector) const
{
    if (!sector) {
        sector = sector_link.sector;
    }
    if (!sector || !sector->world_scene()) {
        return 1;
    }
    const float own = half_length(*this) + spot_margin;
    for (const WorldList<Item>& list : sector->objects) {
        for (const Item* i = list.head; i; i = i->sector_link.next) {
            if (i == this || i->type_id() != WorldSector::road_entry_type) {
                continue;
            }
            const float r = own + half_length(*i);
            const float dx = i->position.x - x, dy = i->position.y - y;
            // Squares are compared to save a root; a distance of exactly r still counts as free.
            if (dx * dx + dy * dy < r * r) {
                return 0;
            }
        }
    }
    return 1;
}

// ---- save and load

namespace {

#pragma pack(push, 1)
// The car's block exactly as it lies in the file, so the order and sizes of the fields must not
// change. Without the packing the compiler would pad the 59 bytes to 60.
struct CarBlock
{
    float progress;
    float link_length;
    float travelled;
    float speed;
    float cruise_speed;
    int32_t nodes[4];
    int32_t link;
    uint32_t road_word;  // run time, written 0
    uint32_t curve_word; // 1: the curve record follows
    uint32_t out_of_view_time;
    uint32_t step_word;
    uint16_t registrations;
    uint8_t reregister;
};
#pragma pack(pop)
static_assert(sizeof(CarBlock) == ItemClass56b::block_size, "the car's block is 59 bytes");

// For values read from a file: NaN and infinities fail as well as those out of range.
bool usable(float v, float low, float high)
{
    return std::isfinite(v) && v >= low && v <= high;
}

} // namespace

int ItemClass56b::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    CarBlock b{};
    b.progress = progress;
    b.link_length = link_length;
    b.travelled = travelled;
    b.speed = speed;
    b.cruise_speed = cruise_speed;
    std::memcpy(b.nodes, nodes, sizeof nodes);
    b.link = link;
    b.curve_word = curve ? 1 : 0;
    b.out_of_view_time = out_of_view_time;
    b.step_word = step_word;
    // The link counters go out as a load leaves them (none, registering
    // again), so that a loaded car saves to the bytes it was read from.
    b.registrations = 0;
    b.reregister = 1;
    if (!file.write(&b, block_size)) {
        return 0;
    }
    if (curve && !file.write(curve.get(), sizeof(CurvePoints))) {
        return 0;
    }
    // 0 stands for no world, and load accepts only numbers above 0.
    const int32_t w = world ? world->array_index : 0;
    return file.write(&w, world_block_size) ? 1 : 0;
}

int ItemClass56b::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    // Read whole before anything is taken, so a refused read leaves the
    // car's driving state as it was.
    CarBlock b{};
    if (!file.read(&b, block_size)) {
        return 0;
    }
    std::unique_ptr<CurvePoints> read_curve;
    if (b.curve_word) {
        read_curve = std::make_unique<CurvePoints>();
        read_curve->clear();
        if (!file.read(read_curve.get(), sizeof(CurvePoints))) {
            return 0;
        }
    }
    int32_t w = 0;
    if (!file.read(&w, world_block_size)) {
        return 0;
    }
    progress = b.progress;
    link_length = b.link_length;
    travelled = b.travelled;
    speed = b.speed;
    // An unusable cruising speed is replaced on its own and does not cost the car its route.
    cruise_speed = usable(b.cruise_speed, min_cruise, max_cruise) ? b.cruise_speed : min_cruise;
    std::memcpy(nodes, b.nodes, sizeof nodes);
    link = b.link;
    out_of_view_time = b.out_of_view_time;
    step_word = b.step_word;
    // Link counters are not saved: it registers again on its first step.
    registrations = 0;
    reregister = 1;
    if (read_curve) {
        curve = std::move(read_curve);
    } else {
        // A car always drives with one.
        curve = std::make_unique<CurvePoints>();
        curve->clear();
    }
    // The driving values are checked together, because a single NaN in the curve or the progress
    // would spread into the car's position.
    bool sound = usable(progress, 0.0f, 1.0f) && usable(speed, 0.0f, max_cruise) &&
                 std::isfinite(link_length) && std::isfinite(travelled);
    for (int k = 0; k < CurvePoints::count; ++k) {
        for (float v : {curve->points[k].x, curve->points[k].y, curve->points[k].z,
                        curve->tangents[k].x, curve->tangents[k].y, curve->tangents[k].z}) {
            sound = sound && std::isfinite(v);
        }
    }
    if (!sound) {
        // registrations is already 0 here, so this empties the route without trying to leave a
        // link.
        reset();
    }
    if (w > 0 && !world_array.is_empty_slot(w)) {
        set_world(world_array.get(w));
    }
    set_position(position.x, position.y, position.z);
    // Reached only after every read has succeeded, so this function does not hand a half-loaded
    // car to the traffic.
    traffic_sys.add_vehicle(number);
    return 1;
}
