/*
 * Keeps the roads near the camera supplied with cars and walkers. Road items are gathered in an
 * in-view and an out-of-view list; update measures them when a step is due, and the area in view
 * sets how many cars and walkers are wanted. step_cars and step_walkers first move spares, those
 * in no world or long out of view, and then add new ones up to the limits. Both take their spots
 * from pick_spawn_node, whose weighted draw relies on the area sums measured earlier in the same
 * step. Each update ends by emptying the road lists, so they must be filled again before the next.
 */
#include "grounds/TrafficSys.h"

#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemRoads.h"
#include "items/ItemTables.h"
#include "units/UnitArray.h"
#include "units/UnitClass24.h"
#include "units/UnitModel.h"
#include "units/UnitTables.h"
#include "world/CamMan.h"
#include "world/World.h"
#include "world/WorldSector.h"
#include "world/WorldView.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en3d/Camera.h"
#include "enpath/PathNodesp.h"
#include "ilib/AngleF.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <limits>

TrafficSys traffic_sys;

namespace {

constexpr size_t road_step = 16;
constexpr size_t out_of_view_step = 30;

// Toward zero, held within the int range; no number is 0.
int32_t trunc_int(double v)
{
    // These tests must precede the cast: converting NaN or a value outside the int range is
    // undefined in C++.
    if (std::isnan(v))
        return 0;
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

int32_t lane_sets(const ItemRoad& road)
{
    const ItemDef* d = road.def();
    return d && d->road().block ? d->road().block->lane_count : 0;
}

// A unit of a walker row.
bool is_walker(const Unit& u)
{
    const UnitRow* row = u.type_row();
    return row && row->unit_class == TrafficSys::walker_class;
}

float walker_out_of_view(const Unit& u)
{
    const auto* w = dynamic_cast<const UnitClass24*>(&u);
    // A unit of another class reports 0, which step_walkers takes as not out of view, so it can
    // become a spare just by having no world.
    return w ? w->block.out_of_view_since : 0.0f;
}

// Onto the node, its route starting there.
void start_walker(Unit& u, const PathNode& node)
{
    if (auto* w = dynamic_cast<UnitClass24*>(&u)) {
        // The old route is dropped before the new node is set as part 1. A unit of another class
        // is left unchanged.
        w->restart_route();
        w->clear_route();
        w->set_part(1, node.number);
    }
}

} // namespace

// ---- lists

void TrafficSys::init(int32_t vehicles_wanted, int32_t walkers_wanted)
{
    // A negative limit becomes 0, so the casts to size_t below cannot turn it into a huge size.
    vehicle_limit = std::max(vehicles_wanted, 0);
    walker_limit = std::max(walkers_wanted, 0);
    // Fixed room for the spares; the counts say how many slots are filled, and each step refills
    // them from the start.
    vehicle_spares.assign(static_cast<size_t>(pool_factor * vehicle_limit), 0);
    walker_spares.assign(static_cast<size_t>(pool_factor * walker_limit), 0);
    vehicle_spare_count = walker_spare_count = 0;
    vehicle_type_count = walker_type_count = 0;
    // Rows are numbered from 1, and matching types beyond max_types are passed over. Each model
    // loaded here is released by free, which goes by the same type list.
    for (int32_t t = 1; t <= item_res.count && vehicle_type_count < max_types; ++t) {
        ItemDef* d = item_res.row(t);
        if (!d || d->type_id != vehicle_type_id)
            continue;
        vehicle_types[vehicle_type_count++] = t;
        d->load_model(1);
    }
    for (int32_t r = 1; r <= unit_res.count && walker_type_count < max_types; ++r) {
        const UnitRow* row = unit_res.row(r);
        if (!row || row->unit_class != walker_class)
            continue;
        walker_types[walker_type_count++] = r;
        UnitModel::load(r);
    }
    roads_out_of_view.clear();
    roads_out_of_view.reserve(out_of_view_step);
    vehicles.clear();
}

void TrafficSys::free()
{
    vehicle_spares.clear();
    walker_spares.clear();
    vehicle_spare_count = walker_spare_count = 0;
    roads_in_view.clear();
    roads_in_view.shrink_to_fit();
    vehicle_limit = walker_limit = 0;
    last_update = 0;
    roads_out_of_view.clear();
    roads_out_of_view.shrink_to_fit();
    // The list holds item numbers, not pointers, and an item may be gone already, hence the lookup
    // before removal. Walkers are not removed here; just their models are released.
    for (auto n = vehicles.rbegin(); n != vehicles.rend(); ++n)
        if (item_array.get(*n))
            item_array.remove_item(*n);
    vehicles.clear();
    vehicles.shrink_to_fit();
    for (int32_t i = 0; i < walker_type_count; ++i)
        UnitModel::release(walker_types[i]);
    for (int32_t i = 0; i < vehicle_type_count; ++i)
        if (ItemDef* d = item_res.row(vehicle_types[i]))
            d->release_model(1);
    // Cleared last, because the release loops above run up to these counts.
    vehicle_type_count = walker_type_count = 0;
}

void TrafficSys::clear_roads()
{
    roads_in_view.clear();
    roads_out_of_view.clear();
    // Clearing a vector keeps its memory, so a list that grew past its usual size is cut back
    // here.
    if (roads_out_of_view.capacity() > out_of_view_step) {
        roads_out_of_view.shrink_to_fit();
        roads_out_of_view.reserve(out_of_view_step);
    }
}

int TrafficSys::add_road_in_view(int32_t item_number)
{
    // Grows by a fixed step rather than leaving the growth to push_back.
    if (roads_in_view.size() == roads_in_view.capacity())
        roads_in_view.reserve(roads_in_view.capacity() + road_step);
    roads_in_view.push_back(item_number);
    return 1;
}

int TrafficSys::add_road_out_of_view(int32_t item_number)
{
    roads_out_of_view.push_back(item_number);
    return 1;
}

int TrafficSys::add_vehicle(int32_t item_number)
{
    vehicles.push_back(item_number);
    return 1;
}

ItemClass56b* TrafficSys::get_vehicle(int32_t n) const
{
    // Vehicle numbers start at 1. Null also comes back when the listed item is gone or is of
    // another class.
    if (n < 1 || n > static_cast<int32_t>(vehicles.size()))
        return nullptr;
    return dynamic_cast<ItemClass56b*>(item_array.get(vehicles[static_cast<size_t>(n - 1)]));
}

int32_t TrafficSys::random_vehicle_type()
{
    // 0 stands for no type, which step_cars tests before adding an item.
    return vehicle_type_count > 0 ? vehicle_types[misc.random(vehicle_type_count)] : 0;
}

int32_t TrafficSys::random_walker_type()
{
    return walker_type_count > 0 ? walker_types[misc.random(walker_type_count)] : 0;
}

// ---- the step

void TrafficSys::update(Camera* camera, World* world)
{
    const uint32_t now = game_sys.total_real_time;
    if (now - last_update > step_interval) {
        // The order matters: the out-of-view sum divides by the distances measured first, and both
        // steps use the two sums.
        measure_road_distances(camera);
        measure_roads_in_view();
        measure_roads_out_of_view();
        step_cars(camera, world);
        step_walkers(camera, world);
        last_update = now;
    }
    // Done even when no step was due, or roads gathered over several calls would pile up and count
    // more than once.
    clear_roads();
}

ItemRoad* TrafficSys::road_of(int32_t item_number)
{
    return dynamic_cast<ItemRoad*>(item_array.get(item_number));
}

float TrafficSys::road_area(const Item& road)
{
    const ItemDef* d = road.def();
    return d ? d->box[3] * d->box[4] : 0.0f;
}

// The test also keeps the divisions by traffic_value away from 0. The sum and the draw in
// pick_spawn_node must share it, or the draw would run over a different total.
bool TrafficSys::weighted_out_of_view(const ItemRoad& road)
{
    // A road inside the frustum though culled has no distance to weigh by.
    return lane_sets(road) <= 1 && road.traffic_value > 0.0f;
}

float TrafficSys::spare_threshold()
{
    const CamMan* m = world_view.camera(world_view.current_view());
    // Without a camera manager the moving threshold applies.
    return m && m->mode == CamMan::mode_instant ? threshold_resting : threshold_moving;
}

void TrafficSys::measure_road_distances(Camera* camera)
{
    if (!camera)
        return;
    for (auto n = roads_out_of_view.rbegin(); n != roads_out_of_view.rend(); ++n)
        if (ItemRoad* r = road_of(*n))
            r->traffic_value =
                camera->frustum_outside_distance(r->position.x, r->position.y, r->position.z);
}

void TrafficSys::measure_roads_in_view()
{
    area_in_view = 0;
    for (int32_t n : roads_in_view)
        if (const ItemRoad* r = road_of(n))
            area_in_view = trunc_int(double(area_in_view) + double(road_area(*r)));
}

void TrafficSys::measure_roads_out_of_view()
{
    // Near roads weigh more: an area of 6000 counts 2000 at distance 3 but 200 at distance 30.
    area_out_of_view = 0;
    for (auto n = roads_out_of_view.rbegin(); n != roads_out_of_view.rend(); ++n)
        if (const ItemRoad* r = road_of(*n); r && weighted_out_of_view(*r))
            area_out_of_view = trunc_int(double(area_out_of_view) +
                                         double(road_area(*r)) / double(r->traffic_value));
}

TrafficSys::Spawn TrafficSys::pick_spawn_node(int32_t kind)
{
    if (roads_in_view.empty())
        return {};
    ItemRoad* chosen = nullptr;
    // A weighted draw: r starts within the total, and each road takes its weight off until r
    // reaches 0 or less. With weights 2000 and 500 in the order visited, a draw of 2200 leaves
    // 200, then -300, and the second road is chosen.
    int32_t r = trunc_int(misc.random_frange(0.0f, float(area_out_of_view)));
    for (auto n = roads_out_of_view.rbegin(); n != roads_out_of_view.rend() && !chosen; ++n) {
        ItemRoad* road = road_of(*n);
        if (!road || !weighted_out_of_view(*road))
            continue;
        r = trunc_int(double(r) - double(road_area(*road)) / double(road->traffic_value));
        if (r <= 0)
            chosen = road;
    }
    // Roads in view are the fallback, for instance when no road out of view has a weight. Here the
    // area alone is the weight.
    if (!chosen) {
        r = trunc_int(misc.random_frange(0.0f, float(area_in_view)));
        for (auto n = roads_in_view.rbegin(); n != roads_in_view.rend() && !chosen; ++n) {
            ItemRoad* road = road_of(*n);
            if (!road)
                continue;
            r = trunc_int(double(r) - double(road_area(*road)));
            if (r <= 0)
                chosen = road;
        }
    }
    WorldSector* sector = chosen ? chosen->sector_link.sector : nullptr;
    PathNodesp* graph = sector ? sector->roads.get() : nullptr;
    if (!graph || chosen->nodes.empty())
        return {};
    const int32_t count = static_cast<int32_t>(chosen->nodes.size());
    // Random tries, so a node may come up twice and a fitting one may be missed. When the tries
    // run out an empty Spawn is returned, and callers must test its node.
    for (int32_t t = 0; t < spawn_tries; ++t) {
        PathNode* node = graph->get_node(chosen->nodes[static_cast<size_t>(misc.random(count))]);
        if (!node)
            continue;
        bool crossing = false;
        // A node with any link that belongs to an intersection is refused, so nothing appears at a
        // crossing.
        for (int32_t i = 0; i < node->link_count && !crossing; ++i)
            crossing = node->links[i] && node->links[i]->intersection_number != 0;
        if (crossing)
            continue;
        if (node->link_count >= 1 && node->spawn && *node->spawn == kind)
            return {node, sector};
    }
    return {};
}

void TrafficSys::place_vehicle(ItemClass56b& car, const Spawn& at, World* world)
{
    car.refresh();
    car.reset();
    if (car.world != world)
        car.set_world(world);
    const D3DVECTOR& p = at.node->position;
    car.set_position(p.x, p.y, p.z);
    car.set_node(ItemClass56b::from, at.node->number);
    if (at.node->link_count >= 1 && at.node->links[0]) {
        const PathLink& l = *at.node->links[0];
        // The car faces along the node's first link, from a to b: ends at (0, 0) and (0, 100) give
        // the vector (0, 100). Without a complete link it keeps its direction.
        if (l.a && l.b) {
            AngleF heading;
            heading.from_vector(l.b->position.x - l.a->position.x,
                                l.b->position.y - l.a->position.y);
            car.set_direction(heading.to_radians());
        }
    }
    car.speed = start_speed;
}

void TrafficSys::step_cars(Camera* camera, World* world)
{
    if (!camera || !world)
        return;
    // One car for each car_area of road in view, and at least one.
    const int32_t wanted = trunc_int(std::max(1.0, double(area_in_view) / car_area));
    vehicle_spare_count = 0;
    const float threshold = spare_threshold();
    // The cars stamp their out-of-view time in game time.
    const float now = float(game_sys.total_game_time);
    int32_t in_world = 0, visible = 0;
    for (auto n = vehicles.rbegin(); n != vehicles.rend(); ++n) {
        auto* car = dynamic_cast<ItemClass56b*>(item_array.get(*n));
        if (!car)
            continue;
        const bool here = car->world == world;
        if (here) {
            car->update_view_time();
            ++in_world;
        }
        // A car is spare when it is in no world, or in this one and out of view longer than the
        // threshold. Cars in another world are neither spare nor counted.
        const bool spare = !car->world || (here && car->out_of_view_time > 0 &&
                                           now - float(car->out_of_view_time) > threshold);
        if (spare) {
            // Cars beyond the arrays (saves of other limits) wait their turn.
            if (vehicle_spare_count < static_cast<int32_t>(vehicle_spares.size()))
                vehicle_spares[static_cast<size_t>(vehicle_spare_count++)] = car->number;
        } else if (here && car->out_of_view_time == 0) {
            // A time of 0 means in view. Cars that left the view a short while ago count as
            // neither visible nor spare.
            ++visible;
        }
    }
    // Too many visible cars end the step, creation included. When the numbers are equal no spare
    // is moved, but the pool below may still grow.
    if (wanted < visible)
        return;

    // At most two moves a step: 12 wanted, 5 visible and 3 spares give the least of 7, 3 and 2.
    const int32_t k = std::min({wanted - visible, vehicle_spare_count, 2});
    for (int32_t i = 0; i < k; ++i) {
        auto* car = dynamic_cast<ItemClass56b*>(item_array.get(vehicle_spares[size_t(i)]));
        if (!car)
            continue;
        // A car in no world enters this one for the spot test and leaves again if no spot is
        // found. A spare already here simply stays where it was.
        const bool trial = !car->world;
        if (trial)
            car->set_world(world);
        const Spawn at = pick_spawn_node(spawn_vehicle);
        if (at.node && car->spot_is_free(at.node->position.x, at.node->position.y,
                                         at.node->position.z, at.sector))
            place_vehicle(*car, at, world);
        else if (trial)
            car->set_world(nullptr);
    }

    const int32_t cap = pool_factor * vehicle_limit;
    const int32_t listed = static_cast<int32_t>(vehicles.size());
    if (listed >= cap)
        return;
    // Five new cars a step at most, within both the limit in the world and the cap on the list. A
    // result of 0 or less skips the loop.
    const int32_t m = std::min({vehicle_limit - in_world, 5, cap - listed});
    const D3DVECTOR& eye = camera->get_position();
    ItemClass56b* pending = nullptr;
    for (int32_t i = 0; i < m; ++i) {
        // A car that found no spot is kept for the next try instead of adding another, so one at
        // most is left over after the loop.
        if (!pending) {
            const int32_t type = random_vehicle_type();
            const int32_t n = type ? item_array.add_item(type) : 0;
            pending = dynamic_cast<ItemClass56b*>(item_array.get(n));
            if (!pending) {
                if (n)
                    item_array.remove_item(n); // a type of another class
                return;
            }
        }
        pending->set_world(world);
        pending->set_position(eye.x, eye.y, eye.z);
        const Spawn at = pick_spawn_node(spawn_vehicle);
        if (at.node && pending->spot_is_free(at.node->position.x, at.node->position.y,
                                             at.node->position.z, at.sector)) {
            place_vehicle(*pending, at, world);
            add_vehicle(pending->number);
            pending = nullptr;
        }
    }
    if (pending) {
        // Parked in no world: a spare of the next step.
        pending->set_world(nullptr);
        pending->unload_model();
        // Listed though it has no place yet, so that step_cars finds it again and free can remove
        // it.
        add_vehicle(pending->number);
    }
}

void TrafficSys::step_walkers(Camera* camera, World* world)
{
    if (!camera || !world)
        return;
    int32_t wanted = std::max(area_in_view / walker_area, 1);
    // Up to night_end a fifth is enough, held within 1..10: 30 becomes 6, and 100 becomes 10.
    if (game_clock.minute <= night_end)
        wanted = Misc::clamp(wanted / 5, 1, 10);
    const float threshold = spare_threshold();
    // The walkers stamp their out-of-view time in game time.
    const float now = float(game_sys.total_game_time);
    walker_spare_count = 0;
    int32_t total = 0, in_world = 0;
    Unit* retire = nullptr;
    // Walkers have no list of their own, so all units are searched, from the highest number down.
    for (int32_t n = unit_array.count(); n >= 1; --n) {
        Unit* u = unit_array.get(n);
        if (!u || !is_walker(*u))
            continue;
        ++total;
        const bool here = u->world == world;
        if (here)
            ++in_world;
        const float since = walker_out_of_view(*u);
        if (!u->world || (here && since > 0.0f && now - since > threshold)) {
            if (walker_spare_count < static_cast<int32_t>(walker_spares.size()))
                walker_spares[static_cast<size_t>(walker_spare_count++)] = n;
            // A spare that still has an actor can be retired, even if the array had no room for
            // it. The last one met wins, which is the lowest number.
            if (u->actor)
                retire = u;
        }
    }
    // Walkers that are not spare already exceed the number wanted: 10 wanted, 15 in total and 3
    // spares compare 10 with 12. One spare at most is sent out of the world per step, and nothing
    // is added.
    if (wanted < total - walker_spare_count) {
        if (retire) {
            if (auto* w = dynamic_cast<UnitClass24*>(retire)) {
                w->restart_route();
                w->clear_route();
            }
            retire->set_world(nullptr);
            retire->stop_path_search();
        }
        return;
    }

    if (walker_spare_count > 0) {
        // One spare is moved per step, the first found, so the one with the highest number.
        if (Unit* u = unit_array.get(walker_spares[0])) {
            const bool trial = !u->world;
            if (trial)
                u->set_world(world);
            const Spawn at = pick_spawn_node(spawn_walker);
            const D3DVECTOR p = at.node ? at.node->position : D3DVECTOR{};
            // The node is tested first, since without one p is just a zero position.
            if (at.node &&
                u->spawn_spot_free(p.x, p.y, p.z, u->world ? u->world->scene : nullptr)) {
                start_walker(*u, *at.node);
                if (u->world != world)
                    u->set_world(world);
                u->set_position(p.x, p.y, p.z);
                if (u->actor)
                    u->fade_in(120, 1);
            } else if (trial) {
                u->set_world(nullptr);
                u->stop_path_search();
            }
        }
    }

    // The total covers walkers in every world and in none, while the second test asks for room for
    // one more in this world. One walker at most is added per step.
    if (total >= pool_factor * walker_limit || std::min(walker_limit - in_world, 1) != 1)
        return;
    const int32_t row = random_walker_type();
    const char* code = row ? unit_res.record_name(row) : nullptr;
    // The unit needs both its table row and the record found under that row's name; without a name
    // nothing is added.
    Unit* u = code ? unit_array.get(unit_array.add_unit(row, sql_unit_res.find(code))) : nullptr;
    if (!u)
        return;
    const D3DVECTOR& eye = camera->get_position();
    // The new walker waits at the camera's position while a spot is drawn and tested.
    u->set_world(world);
    u->set_position(eye.x, eye.y, eye.z);
    const Spawn at = pick_spawn_node(spawn_walker);
    const D3DVECTOR p = at.node ? at.node->position : D3DVECTOR{};
    if (at.node && u->spawn_spot_free(p.x, p.y, p.z, world->scene)) {
        start_walker(*u, *at.node);
        u->set_position(p.x, p.y, p.z);
    } else {
        // The unit is not deleted: in no world, it counts as a spare at the next step and is tried
        // again from there.
        u->set_world(nullptr);
        u->stop_path_search();
    }
}
