// A guest walking into and out of firms: along the firm's entrance path to a
// free entry cell of its first floor, out along the exit path, onto the
// street, or back into its room at once when it is stuck. While it follows
// such a path it is on its outdoor walk: its own steps move it point by point
// and take its height from the floor, the navigation mesh or the slope at
// the edge of an outdoor firm's site.
#include "units/UnitGuest.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "grounds/Town.h"
#include "rooms/Room.h"
#include "units/UnitTables.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include "en/GameSys.h"
#include "enpath/NavMesh.h"
#include "enpath/NavMeshSlot.h"
#include "enpath/PathPointList.h"

#include <algorithm>
#include <cmath>

namespace {

// Half the width of the slope at the edge of an outdoor firm's site.
constexpr float edge_half = 16.0f;
// How far below the floor a swimmer stands.
constexpr float pool_depth = 30.0f;

PathPoint plain(const D3DVECTOR& p)
{
    PathPoint pt{};
    pt.target[0] = p.x;
    pt.target[1] = p.y;
    pt.target[2] = p.z;
    for (int32_t i = 0; i < 3; ++i)
        pt.left[i] = pt.right[i] = static_cast<int32_t>(pt.target[i]);
    return pt;
}

void set_route(UnitPath& route, const D3DVECTOR& from, const D3DVECTOR& to)
{
    route.reset();
    route.points->set_route(from.x, from.y, from.z, to.x, to.y, to.z);
}

// Joins the world of the floor's world sector; none loaded: out of every
// world and without its model.
void join_floor_world(Unit& u, const Floor* f)
{
    if (f && f->world_sector && f->world_sector->world) {
        u.set_world(f->world_sector->world);
        return;
    }
    u.set_world(nullptr);
    u.drop_model();
}

// How far the point lies inside the rectangle (negative outside).
float depth_inside(float x, float y, float x1, float y1, float x2, float y2)
{
    return std::min(std::min(x - x1, x2 - x), std::min(y - y1, y2 - y));
}

} // namespace

int32_t UnitGuest::enter_firm(int32_t firm_number, int32_t x, int32_t y, float direction)
{
    Firm* f = firm_list.get(firm_number);
    if (!f || firm_number == firm)
        return 0;
    route.reset();
    int32_t ax = x, ay = y;
    float dir = direction;
    D3DVECTOR start{};
    if (x >= 0 && y >= 0 && is_companion()) {
        const D3DVECTOR first = f->entrance_path_point(1, x, y, dir);
        start = group_slot_position(first, dir, companion_count(), std::max(member_index(), 0));
    } else {
        f->arrival_cell(ax, ay, dir);
        start = f->entrance_path_point(1, ax, ay, dir);
    }
    const int32_t n = f->entrance_path_count();
    const D3DVECTOR dest = f->entrance_path_point(n, ax, ay, dir);
    route.points->set_route(start.x, start.y, start.z, dest.x, dest.y, dest.z);
    set_world(f->world);
    set_position(start.x, start.y, start.z);
    for (int32_t i = n - 1; i >= 1; --i)
        route.points->add(plain(f->entrance_path_point(i, ax, ay, dir)));
    block.outdoor_walk = 1;
    firm = 0;
    if (x == -2 && y == -2 && is_leader()) {
        for (int32_t i = companion_count() - 1; i >= 0; --i) {
            UnitGuest* m = party_member(i);
            if (!m || m == this || m->action.kind != action.kind ||
                m->action.target != action.target || m->action.step != action.step)
                continue;
            m->fade_in(120, 0);
            m->enter_firm(firm_number, ax, ay, dir);
            if (m->action.kind != 0)
                m->activity_finish(1);
        }
    }
    return 1;
}

int32_t UnitGuest::enter_firm_at_start(int32_t firm_number)
{
    Firm* f = firm_list.get(firm_number);
    int32_t fl = 0, cx = 0, cy = 0;
    if (!f || !f->find_add_unit_cell(fl, cx, cy, 0))
        return 0;
    const D3DVECTOR old = position;
    if (const Floor* here = floor_list.get(fl))
        here->world_to_grid(position.x, position.y, cx, cy);
    if (!f->find_add_unit_cell(fl, cx, cy, 2))
        return 0;
    Floor* entry = floor_list.get(fl);
    if (!entry)
        return 0;
    float wx = 0.0f, wy = 0.0f;
    entry->grid_to_world(static_cast<float>(cx), static_cast<float>(cy), wx, wy);
    const D3DVECTOR at{wx, wy, entry->position.z};
    set_position(at.x, at.y, at.z);
    if (firm_number != firm) {
        firm = firm_number;
        if (firm_number != home_firm && FirmType::is_type7(f->firm_row))
            f->add_unit(unit_number);
    }
    set_floor_index(entry->number);
    join_floor_world(*this, entry);
    // The last stretch is walked from where it stood.
    set_position(old.x, old.y, old.z);
    set_route(route, old, at);
    block.outdoor_walk = 1;
    return 1;
}

void UnitGuest::leave_firm(int32_t to_firm)
{
    if (to_firm == firm)
        return;
    Firm* f = current_firm();
    if (f) {
        route.reset();
        if (!follows_group()) {
            int32_t x = cell_x, y = cell_y;
            float dir = 0.0f;
            f->departure_cell(x, y, dir);
            const int32_t m = f->exit_path_count();
            set_route(route, position, f->exit_path_point(m, x, y, dir));
            for (int32_t i = m; i >= 2; --i)
                route.points->add(plain(f->exit_path_point(i, x, y, dir)));
        }
    }
    block.outdoor_walk = 1;
    if (f && firm != home_firm && FirmType::is_type7(f->firm_row))
        f->remove_unit(unit_number);
    firm = 0;
}

void UnitGuest::exit_firm()
{
    D3DVECTOR p = position;
    Firm* f = current_firm();
    if (f) {
        int32_t x = cell_x, y = cell_y;
        float dir = 0.0f;
        f->departure_cell(x, y, dir);
        p = f->exit_path_point(1, x, y, dir);
        if (is_companion())
            p = group_slot_position(p, dir, companion_count(), std::max(member_index(), 0));
    }
    set_floor_index(0);
    if (!world)
        if (const Town* t = town_array.get(town))
            set_world(world_array.get(t->world));
    route.reset();
    if (f) {
        block.outdoor_walk = 1;
        set_route(route, position, p);
        set_position(position.x, position.y, position.z);
    } else {
        set_position(p.x, p.y, p.z);
    }
}

int32_t UnitGuest::warp_to_room()
{
    reset_state();
    leave_firm(home_firm);
    enter_firm(home_firm, -1, -1, 0.0f);
    if (!enter_firm_at_start(home_firm))
        return 1;
    set_activity_state(state_idle);
    stop_sound();
    Room* r = room_list.get(block.room);
    if (!r)
        return 2;
    D3DVECTOR at{};
    if (r->random_free_position2(at)) {
        set_position(at.x, at.y, at.z);
        Floor* f = floor_list.get(r->floor);
        set_floor_index(f ? f->number : 0);
        join_floor_world(*this, f);
    }
    return 3;
}

// ---- the outdoor walk

namespace {

// The height on the floor the guest walks on; the point's own without one.
float floor_height(const UnitGuest& g, const D3DVECTOR& from, const D3DVECTOR& to, float z)
{
    const Floor* f = g.floor_of();
    if (f && f->row_kind() == FloorRow::kind_floor)
        return f->position.z - (g.is_pool_mode() ? pool_depth : 0.0f);
    if (!f || g.keep_path_height)
        return z;
    NavMesh* mesh = g.nav_cell_hint_mesh;
    int32_t triangle = g.nav_region_hint;
    if (!NavMesh::locate_nearest(navmesh_slots::table(), navmesh_slots::count(), mesh, triangle, 0,
                                 from, to, 0.0f))
        return z;
    D3DVECTOR normal{};
    float height = z;
    NavMesh::locate(navmesh_slots::table(), navmesh_slots::count(), normal, height, mesh, triangle,
                    0, from, to, 0.0f, 0);
    return mesh ? height : z;
}

} // namespace

float UnitGuest::site_edge_height(const D3DVECTOR& to, float moved, float z0, float zw) const
{
    const Firm* f = current_firm();
    const Floor* o = f ? f->get_outdoor_floor(1) : nullptr;
    if (!o)
        return std::max(z0, zw);
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    o->grid_to_world(0.0f, 0.0f, x1, y1);
    o->grid_to_world(static_cast<float>(o->width - 1), static_cast<float>(o->height), x2, y2);
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const float outer = std::max(z0, zw);
    const float inner = std::min(z0, zw);
    const float d_to = depth_inside(to.x, to.y, x1, y1, x2, y2);
    if (d_to <= -edge_half)
        return outer;
    if (d_to >= edge_half)
        return inner;
    const float d_at = depth_inside(position.x, position.y, x1, y1, x2, y2);
    if (d_at > -edge_half && d_at < edge_half) {
        // From where it stands toward the edge it walks to.
        const bool inward = d_to >= d_at;
        const float edge_value = inward ? inner : outer;
        const float left = inward ? edge_half - d_at : d_at + edge_half;
        if (left <= 0.0f)
            return edge_value;
        const float t = std::min(moved / left, 1.0f);
        return z0 + (edge_value - z0) * t;
    }
    return outer + (inner - outer) * (d_to + edge_half) / (2.0f * edge_half);
}

int UnitGuest::move_step()
{
    if (follows_group())
        return 0;
    if (!block.outdoor_walk)
        return Unit::move_step();
    const UnitRow* r = type_row();
    float v = 0.0f;
    if (r && (movement_mode == 0 || movement_mode == 1))
        v = activity_state == state_walk  ? r->walk_speed
            : activity_state == state_run ? r->run_speed
                                          : 0.0f;
    const float s = v * static_cast<float>(game_sys.frame_game_time) / 1000.0f;
    const float z0 = position.z;
    D3DVECTOR to{position.x + std::cos(angle1) * s, position.y + std::sin(angle1) * s, z0};
    if (has_path()) {
        const D3DVECTOR w = route.current_point();
        const float dx = w.x - position.x;
        const float dy = w.y - position.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        bool reached = false;
        if (d <= s) {
            to = w;
            reached = true;
        }
        if (d != 0.0f && w.z != z0) {
            const Firm* f = current_firm();
            if (!f)
                to.z = w.z;
            else if (!FirmType::is_type7(f->firm_row))
                to.z = reached ? w.z : z0;
            else
                to.z = site_edge_height(to, std::min(s, d), z0, w.z);
        }
    }
    to.z = floor_height(*this, position, to, to.z);
    set_position(to.x, to.y, to.z);
    if (leads_group())
        group_step();
    return 1;
}

int UnitGuest::jump_to_target()
{
    if (follows_group())
        return 0;
    if (!block.outdoor_walk)
        return Unit::jump_to_target();
    if (!has_path() || !route.finished())
        return 0;
    const PathPoint* last = route.points->destination();
    if (!last)
        return 0;
    const D3DVECTOR to{last->target[0], last->target[1], last->target[2]};
    const float z = floor_height(*this, position, to, to.z);
    set_position(to.x, to.y, z);
    if (leads_group())
        group_step();
    return 1;
}

int UnitGuest::path_wait_step()
{
    if (follows_group())
        return 0;
    if (!block.outdoor_walk)
        return Unit::path_wait_step();
    if (!has_path() || route.finished()) {
        if (!(leads_group() && has_group_time()))
            block.outdoor_walk = 0;
        route.reset();
        walking = 0;
        start_idle(0, -1);
        return 0;
    }
    // No node route is ever kept (a loaded one is dropped): the walk runs on
    // the base step alone.
    return Unit::path_wait_step();
}

void UnitGuest::release_route_link()
{
    // Links are held only along a node route, and a guest keeps none.
}
