/*
 * Runs the traffic signals of a sector's crossings. RoadIntersectList::build groups the graph's
 * links into crossings, and step then moves each crossing through its phases by writing go, stop
 * or stopping into the links themselves, where road_node_may_go reads the answer. Lamps are
 * derived from those link signals and the time of the last change, so they follow the links and
 * never steer them. Saving keeps the phase state, and loading lays it over crossings that build
 * must already have made.
 */
#include "grounds/RoadIntersect.h"

#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemKinds.h"
#include "items/ItemRoads.h"
#include "savegame/SaveLists.h"
#include "world/WorldSector.h"

#include "en/GameSys.h"
#include "enpath/PathNodesp.h"
#include "ilib/File.h"

bool road_node_may_go(const PathLink& link)
{
    return link.lane_class > 0;
}

// ---- one crossing

void RoadIntersect::free_links()
{
    links.clear();
    links.shrink_to_fit();
}

void RoadIntersect::add_link(PathLink* link)
{
    // Growth is asked for in steps of 8 entries, and the resulting capacity also goes into the
    // saved record as link_capacity.
    if (links.size() == links.capacity())
        links.reserve(links.capacity() + link_step);
    links.push_back(link);
}

// A change has two parts: the next phase is chosen and the other links are told to stop, then the
// go is given once those links are empty. Both can happen in one call when nobody is on the
// crossing.
void RoadIntersect::step()
{
    const uint32_t now = game_sys.total_game_time;
    // A switch_time of 0 makes this true as soon as the game is 11000 ms old, so a phase that gave
    // nobody the go is left at the next step instead of holding its full time.
    if (!switching && now - switch_time >= phase_time) {
        // Phases count from 1: with three phases 3 wraps to 1, and the unstarted 0 becomes 1.
        phase = phase + 1 > phase_count ? 1 : phase + 1;
        switching = 1;
    }
    if (switching) {
        bool clear = true;
        for (PathLink* l : links) {
            if (l->extra_param == no_signal || l->extra_param == phase)
                continue;
            // One occupied link of another phase holds back the whole change; the test is made
            // again at each step until use_count is 0.
            if (l->use_count != 0)
                clear = false;
            if (l->lane_class == 1)
                l->lane_class = -1;
        }
        if (clear) {
            bool go = false;
            for (PathLink* l : links) {
                if (l->extra_param == no_signal)
                    continue;
                // This is where stopping (-1) turns into stop (0), so a signalled link is not set
                // to 0 while the crossing still waits to clear.
                l->lane_class = l->extra_param == phase ? 1 : 0;
                go = go || l->lane_class == 1;
            }
            switch_time = go ? now : 0;
            switching = 0;
        }
    }
    // Done at each step, even without a phase change, because the changing lamp depends on the
    // time alone.
    apply_lights();
}

int32_t RoadIntersect::light_of_phase(int32_t p) const
{
    if (p == no_signal)
        return lamp_go;
    // The first link of the phase speaks for all of them, as step gives them the same signal.
    for (const PathLink* l : links) {
        if (l->extra_param != p)
            continue;
        if (l->lane_class == 0)
            return lamp_stop;
        // With a start at 20000 the lamps show 2 up to 20500, 3 up to 30999, and 2 again from
        // 31000 until the links are set to stop.
        const uint32_t since = game_sys.total_game_time - switch_time;
        return since >= phase_time || since <= change_time ? lamp_changing : lamp_go;
    }
    return lamp_stop;
}

void RoadIntersect::apply_lights() const
{
    auto* road = dynamic_cast<ItemRoad*>(item_array.get(light_item));
    const ItemDef* d = road ? road->def() : nullptr;
    if (!d || !d->road().block)
        return;
    const ItemRoadParts& parts = d->road();
    // Light group p is lane p's light list; its lamps are the road's lights.
    for (int32_t p = 1; p <= phase_count && p <= parts.block->lane_count; ++p) {
        // Phases count from 1 and the lane arrays from 0, so phase 1 lights the lamps of lanes[0].
        const int32_t v = light_of_phase(p);
        const ItemRoadLane& lane = parts.lanes[p - 1];
        const ItemLaneArrays& arrays = parts.lane_arrays[p - 1];
        for (int32_t i = 0; arrays.lights && i < lane.light_count; ++i)
            if (auto* lamp = dynamic_cast<ItemKindD*>(road->light_item(arrays.lights[i])))
                lamp->set_signal(v);
    }
}

void RoadIntersect::bind_light(const WorldSector& sector)
{
    // The search ends at the first link with an owner; when there is none, light_item keeps its
    // value.
    for (const PathLink* l : links)
        if (l->owner != 0) {
            light_item = sector.road_item_number(l->owner);
            break;
        }
    apply_lights();
}

RoadIntersectImage RoadIntersect::image() const
{
    RoadIntersectImage r{};
    r.index = index;
    r.light_item = light_item;
    r.crossing_id = crossing_id;
    r.phase = phase;
    r.phase_count = phase_count;
    r.switch_time = switch_time;
    r.switching = switching;
    r.links = links.empty() ? 0 : 1;
    r.link_count = link_count();
    r.link_capacity = static_cast<int32_t>(links.capacity());
    return r;
}

// ---- the sector's list

void RoadIntersectList::build(PathNodesp& graph)
{
    RoadIntersect* current = nullptr;
    for (int32_t n = 1; n <= graph.link_count(); ++n) {
        PathLink* l = graph.get_link(n);
        if (!l || l->intersection_number == 0)
            continue;
        // Signalled links start as stopping, which keeps vehicles out until the first phase gives
        // a go.
        if (l->extra_param != RoadIntersect::no_signal)
            l->lane_class = -1;
        if (!current || l->intersection_number != current->crossing_id) {
            current = get(add_new());
            if (!current)
                return;
            current->crossing_id = l->intersection_number;
            // The link that opens the crossing sets its phase count; later links are not compared
            // with it.
            current->phase_count = l->intersection_kind;
        }
        current->add_link(l);
    }
}

void RoadIntersectList::step()
{
    for (int32_t n = count(); n >= 1; --n)
        if (RoadIntersect* x = get(n))
            x->step();
}

void RoadIntersectList::bind_lights(const WorldSector& sector)
{
    for (int32_t n = count(); n >= 1; --n)
        if (RoadIntersect* x = get(n))
            x->bind_light(sector);
}

void RoadIntersectList::unbind_lights()
{
    for (int32_t n = count(); n >= 1; --n)
        if (RoadIntersect* x = get(n))
            x->light_item = 0;
}

int32_t RoadIntersectList::find(int32_t crossing_id) const
{
    for (int32_t n = count(); n >= 1; --n)
        if (const RoadIntersect* x = get(n); x && x->crossing_id == crossing_id)
            return n;
    return 0;
}

int RoadIntersectList::save(File& file) const
{
    if (!file.write_int(count()))
        return 0;
    for (int32_t n = 1; n <= count(); ++n) {
        const RoadIntersect* x = get(n);
        // An empty slot is written as a marker too, so the records behind it keep the numbers that
        // load checks.
        if (!file.write_int(x ? 1 : 0))
            return 0;
        if (!x)
            continue;
        const RoadIntersectImage r = x->image();
        if (!file.write(&r, int32_t(sizeof r)))
            return 0;
    }
    return 1;
}

int RoadIntersectList::load(File& file, int32_t graph_links)
{
    int32_t slots = 0;
    if (!save_lists::read_count(file, slots, 4))
        return 0;
    // Records are collected and checked first and applied only after the last one has passed, so a
    // refusal halfway leaves the live crossings alone.
    std::vector<RoadIntersectImage> read;
    for (int32_t n = 1; n <= slots; ++n) {
        int32_t marker = 0;
        if (!save_lists::read_int(file, marker) || (marker != 0 && marker != 1))
            return 0;
        if (marker == 0)
            continue;
        RoadIntersectImage r{};
        if (save_lists::bytes_left(file) < int64_t(sizeof r) || !file.read(&r, int32_t(sizeof r)))
            return 0;
        r.links = 0; // a pointer of the saving run
        // Phase 0 passes, since a crossing saved before its first change has not started one.
        if (r.index != n || r.phase_count < 0 || r.phase < 0 || r.phase > r.phase_count ||
            r.switching > 1 || r.link_count < 0 || r.link_count > r.link_capacity ||
            r.link_count > graph_links)
            return 0;
        read.push_back(r);
    }
    for (const RoadIntersectImage& r : read) {
        RoadIntersect* x = get(r.index);
        if (!x || x->phase_count != r.phase_count)
            continue;
        x->phase = r.phase;
        x->switch_time = r.switch_time;
        x->switching = r.switching;
    }
    return 1;
}
