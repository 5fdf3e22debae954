/*
 * Turns a placed road into nodes and links of its sector's road graph, a crossing when it has
 * several lane groups, and traffic-light items. build_path_graph and create_lights both carry the
 * definition's points into the world through frame() and read sector_link, so position, angles and
 * sector must be set before either runs. The road keeps only numbers of nodes, standing items and
 * lights, and looks the items up in the item list on each request.
 */
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemKinds.h"
#include "items/ItemRoads.h"
#include "items/ItemTables.h"

#include "grounds/Place.h"
#include "grounds/RoadIntersect.h"
#include "grounds/TrafficSys.h"
#include "world/WorldSector.h"

#include "en3d/Math3D.h"
#include "en3d/VecMath.h"
#include "enpath/PathNodesp.h"
#include "ilib/Angle8.h"

#include <algorithm>

void ItemRoad::init(int32_t def)
{
    Item::init(def);
    nodes.clear();
    entries.clear();
}

// The lists of numbers are emptied, but this body takes no node or link out of the sector's graph.
void ItemRoad::deinit()
{
    Item::deinit();
    nodes.clear();
    entries.clear();
    // The light items stay in the item list.
    lights.clear();
}

int ItemRoad::on_culled(int visible)
{
    if (visible) {
        traffic_sys.add_road_in_view(number);
    } else {
        traffic_sys.add_road_out_of_view(number);
    }
    // The visibility goes back unchanged; the method only passes the news on.
    return visible;
}

D3DMATRIX ItemRoad::frame() const
{
    D3DMATRIX m;
    matrix_from_angles(m, angle1, angle2, angle3);
    matrix_set_pos(m, position);
    return m;
}

// Does nothing unless the sector has both a road graph and an intersection list, even for a road
// with one lane group. Node numbers are appended, so a second call without init or deinit between
// lists them twice.
void ItemRoad::build_path_graph(int32_t road_number)
{
    WorldSector* sector = sector_link.sector;
    const ItemDef* d = def();
    if (!sector || !sector->intersections || !sector->roads || !d || !d->road().block) {
        return;
    }
    PathNodesp& graph = *sector->roads;
    const ItemRoadParts& road = d->road();
    const D3DMATRIX m = frame();
    const int32_t groups = road.block->lane_count;

    // This call's nodes, one per lane point, for the lanes' indexes.
    std::vector<int32_t> made;
    for (int32_t i = 0; i < road.block->point_count; ++i) {
        const ItemRoadPoint& pt = road.points[i];
        D3DVECTOR p{pt.x, pt.y, pt.z};
        // The limit is a squared distance: points 2 units apart (4 against 9) share a node, points
        // 4 units apart (16) do not.
        vecmath::point_transform(p, m);
        // The last node within merging distance, this road's earlier ones too.
        PathNode* node = graph.last_node_within(p, merge_distance_sq);
        if (!node) {
            node = graph.get_node(graph.add_node());
            if (!node) {
                return;
            }
            node->position = p;
            // The box reaches 16 units each way, so a node at x = 100 spans 84 to 116.
            node->box_min = {p.x - node_half_box, p.y - node_half_box, p.z - node_half_box};
            node->box_max = {p.x + node_half_box, p.y + node_half_box, p.z + node_half_box};
            node->radius = node_half_box;
            node->spawn = new int32_t(pt.type);
        }
        // On a road with several lane groups the spawn value is cleared, also on a merged node
        // that another road made with its own value.
        if (groups > 1 && node->spawn && *node->spawn != 0) {
            *node->spawn = 0;
        }
        // A merged point gets its entry too, which keeps list positions equal to point numbers. If
        // points 1 and 2 both fall on node 7, the list is {7, 7} and a lane naming point 2 still
        // finds it.
        made.push_back(node->number);
        nodes.push_back(node->number);
    }

    int32_t crossing = 0;
    RoadIntersect* intersect = nullptr;
    if (groups > 1) {
        // The road's own crossing: a phase per lane group, its lamps the
        // road's lights.
        crossing = sector->intersections->add_new();
        intersect = sector->intersections->get(crossing);
        intersect->phase_count = groups;
        intersect->crossing_id = crossing;
        intersect->light_item = number;
    }
    // Lane indexes count from 1; 0 or a number past the points gives null, and the link loop skips
    // that pair.
    const auto node_at = [&](int32_t index) -> PathNode* {
        return index >= 1 && index <= static_cast<int32_t>(made.size())
                   ? graph.get_node(made[static_cast<size_t>(index - 1)])
                   : nullptr;
    };
    for (int32_t j = 0; j < groups; ++j) {
        const ItemRoadLane& lane = road.lanes[j];
        const ItemLaneArrays& arrays = road.lane_arrays[j];
        const uint8_t kind = static_cast<uint8_t>(lane.number);
        for (int32_t i = 0; i < lane.point_count; ++i) {
            PathNode* a = node_at(arrays.from[i]);
            PathNode* b = node_at(arrays.to[i]);
            if (!a || !b) {
                continue; // a lane naming a point the road does not have
            }
            // One number serves both records: the link in the graph and the sector's lane data
            // beside it.
            const int32_t n = graph.add_link(a, b);
            PathLink* l = graph.get_link(n);
            if (!l) {
                continue;
            }
            l->extra_param = kind;
            l->owner = road_number;
            WorldSector::RoadLane* extra = sector->road_lane(n);
            // A speed of 0 or less leaves the lane record's speed as it stands.
            if (arrays.speed[i] > 0.0f) {
                extra->speed = arrays.speed[i];
            }
            // With a single lane group there is no intersection and every link flows freely. With
            // three groups, a lane numbered 99 gets 1 and a lane numbered 2 gets 0.
            extra->free_flow = !intersect || kind == free_flow_kind ? 1 : 0;
            if (intersect) {
                intersect->add_link(l);
                if (kind != free_flow_kind) {
                    l->lane_class = -1; // stopping until the first phase starts
                }
                l->intersection_number = crossing;
                l->intersection_kind = static_cast<uint8_t>(groups);
            }
        }
    }
}

void ItemRoad::create_lights()
{
    const ItemDef* d = def();
    if (!d || !d->road().block) {
        return;
    }
    const ItemRoadParts& road = d->road();
    const D3DMATRIX m = frame();
    Angle8 heading;
    heading.from_radians(angle1);
    for (int32_t i = 0; i < road.block->light_count; ++i) {
        const ItemTrafficLight& t = road.lights[i];
        D3DVECTOR p{t.x, t.y, t.z};
        vecmath::point_transform(p, m);
        // Any type other than car_light takes the walker definition.
        const int32_t light_def =
            item_res.find(t.type == car_light ? "TP_TRAFFIC_CAR" : "TP_TRAFFIC_WALKER");
        // A light not made keeps its entry: the lanes name lights by position.
        const int32_t n = light_def ? item_array.add_item(light_def) : 0;
        Item* light = item_array.get(n);
        if (!light) {
            lights.push_back(0);
            continue;
        }
        light->set_world(world);
        if (sector_link.sector) {
            sector_link.sector->add_object(light);
        }
        // Only an item of this class takes the signal kind; another class is still placed and
        // listed.
        if (auto* signal = dynamic_cast<ItemKindD*>(light)) {
            signal->signal_kind = static_cast<uint8_t>(t.type);
        }
        light->set_position(p.x, p.y, p.z);
        Angle8 turn;
        turn.from_radians(t.direction);
        // A light's direction is relative to the road, so the road's angle1 is added to it.
        light->set_direction(heading.add(turn).to_radians());
        lights.push_back(n);
    }
}

void ItemRoad::remove_entry(int32_t item_number)
{
    const auto it = std::find(entries.rbegin(), entries.rend(), item_number);
    if (it != entries.rend()) {
        // A reverse iterator's base() lies one element further on, so it is advanced once to name
        // the found element. Removing 5 from {5, 8, 5} leaves {5, 8}.
        entries.erase(std::next(it).base());
    }
}

Item* ItemRoad::entry_item(int32_t n) const
{
    return n >= 1 && n <= static_cast<int32_t>(entries.size())
               ? item_array.get(entries[static_cast<size_t>(n - 1)])
               : nullptr;
}

void ItemRoad::add_node_once(int32_t node)
{
    // Unlike build_path_graph, which lists a shared node once per point, this keeps a number from
    // being added again.
    if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) {
        nodes.push_back(node);
    }
}

// Position n matches the definition's n-th light, because create_lights also lists the ones it
// couldn't make.
Item* ItemRoad::light_item(int32_t n) const
{
    return n >= 1 && n <= static_cast<int32_t>(lights.size())
               ? item_array.get(lights[static_cast<size_t>(n - 1)])
               : nullptr;
}
