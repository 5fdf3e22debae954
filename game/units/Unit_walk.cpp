// Walking a path: the wait and steer step, one step a tick along the heading
// with a 15-unit look-ahead, waits and detours around what stands in the
// way, swimming speeds and depth, and the jump to an order's target.
#include "units/Unit.h"

#include "floors/Floor.h"
#include "floors/FloorTables.h"
#include "units/UnitTables.h"

#include "en/GameSys.h"
#include "enpath/DetourPlanner.h"
#include "enpath/GridPath.h"
#include "enpath/NavMesh.h"
#include "enpath/NavMeshSlot.h"
#include "enpath/PathPointList.h"

#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Compared with a squared distance, so a point counts as reached within 0.01 units and no square
// root is needed.
constexpr float reached_sq = 0.0001f;
constexpr float look_ahead = 15.0f;
constexpr float water_depth = 30.0f;
// Once path.blocked_tries gets this far, move_step turns a wait into a detour attempt, and a
// failed detour into giving up.
constexpr int32_t max_blocked_tries = 3;

GridCell cell_of(int32_t x, int32_t y)
{
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

// The swim level of the way tests: 0 on foot, 1..4 swimming.
int32_t swim_level(int32_t mode)
{
    return mode >= 2 && mode <= 5 ? mode - 1 : 0;
}

// The route smoother works on the floor's grid until the scope ends.
class DetourScope
{
public:
    explicit DetourScope(GridPath* grid)
        : planner_(DetourPlanner::instance()), saved_(planner_.grid)
    {
        // The planner is one shared instance, so its grid is swapped only for the scope's life.
        // The destructor puts the old one back on whichever return leaves the scope.
        planner_.grid = grid;
    }
    ~DetourScope() { planner_.grid = saved_; }
    DetourScope(const DetourScope&) = delete;
    DetourScope& operator=(const DetourScope&) = delete;
    DetourPlanner& planner() { return planner_; }

private:
    // Must stay declared before saved_: members initialise in this order, and saved_ reads its
    // value through planner_.
    DetourPlanner& planner_;
    GridPath* saved_;
};

} // namespace

// Modes 0 and 1 take the type row's speed, mode 1 at 60 percent: a walk_speed of 50 gives 30.
// Modes 2 to 5 swim at fixed speeds whatever the row says. A missing row on foot, or a state other
// than walk and run, gives 0, which makes the step in move_step zero long.
float Unit::movement_speed() const
{
    const UnitRow* r = type_row();
    const int32_t m = movement_mode;
    const int32_t s = activity_state;
    if (m == 0 || m == 1) {
        const float base = !r                ? 0.0f
                           : s == state_walk ? r->walk_speed
                           : s == state_run  ? r->run_speed
                                             : 0.0f;
        return m == 1 ? base * 0.6f : base;
    }
    if (m >= 2 && m <= 5)
        return s == state_walk ? 45.0f : s == state_run ? 90.0f : 0.0f;
    return 0.0f;
}

// Counts down a wait, then steers at the first route point not yet reached. Returns 1 only when
// such a point exists and target_heading is set; 0 means still waiting, arrived or without a path.
int Unit::path_wait_step()
{
    if (path.wait_ticks > 0) {
        // The tick that brings the counter to 0 goes on to steer at once: a wait of 3 costs two
        // idle calls, and the third moves.
        if (--path.wait_ticks > 0)
            return 0;
        if (!has_path())
            return 0;
        moving = 1;
    }
    if (has_path()) {
        // Points the unit already stands on are skipped in the same call, so a route that begins
        // at its feet costs no tick.
        while (!route.finished()) {
            const D3DVECTOR p = route.current_point();
            const float dx = p.x - position.x;
            const float dy = p.y - position.y;
            if (dx * dx + dy * dy > reached_sq) {
                moving = 1;
                set_state(state_run, 0, -1);
                target_heading = std::atan2(dy, dx);
                return 1;
            }
            route.advance();
        }
        route.reset();
        moving = 0;
        start_idle(0, -1);
        return 0;
    }
    // The path vanished while the unit was still marked as moving, so the run ends here; otherwise
    // move_step would go on along the old heading.
    if (moving == 1) {
        route.reset();
        moving = 0;
        start_idle(0, -1);
    }
    return 0;
}

// Returns 1 when the position was set. It returns 0 for a unit not moving or hidden, and for a
// tick spent on a wait, a new detour or giving up; the body stays put in those cases.
int Unit::move_step()
{
    if (moving != 1 || hidden)
        return 0;
    const float speed = movement_speed();
    // Milliseconds to seconds: 100 ms at speed 90 make a step of 9 units. The direction is angle1,
    // not the target_heading that path_wait_step sets.
    float step = static_cast<float>(game_sys.frame_game_time) / 1000.0f * speed;
    float dx = std::cos(angle1) * step;
    float dy = std::sin(angle1) * step;
    D3DVECTOR cand{position.x + dx, position.y + dy, position.z};
    if (has_path()) {
        const D3DVECTOR p = route.current_point();
        const float px = p.x - position.x;
        const float py = p.y - position.y;
        const float d = std::sqrt(px * px + py * py);
        // A step that would overshoot lands exactly on the point, so path_wait_step finds distance
        // 0 and advances the route.
        if (d <= step) {
            cand.x = p.x;
            cand.y = p.y;
            step = d;
        }
        // Height climbs in proportion to the way covered: a point 40 away and 10 higher raises an
        // 8-unit step by 2. The test for 0 avoids a division by zero. The floor code further down
        // may replace this height.
        cand.z = d == 0.0f ? position.z : position.z + (p.z - position.z) * step / d;
    }
    float lx = 0.0f, ly = 0.0f;
    // The longer axis is stretched to 15 units and the other follows in proportion: dx 6, dy 3
    // give lx 15, ly 7.5. Dividing by the longer one also keeps the divisor from being 0.
    if (std::fabs(dy) > std::fabs(dx)) {
        ly = dy > 0 ? look_ahead : -look_ahead;
        lx = dx * ly / dy;
    } else if (dx != 0.0f) {
        lx = dx > 0 ? look_ahead : -look_ahead;
        ly = dy * lx / dx;
    }
    Floor* f = floor_of();
    const bool swims = is_swimming();
    if (f) {
        int32_t ax = cell_x, ay = cell_y;
        f->world_to_grid(cand.x + lx, cand.y + ly, ax, ay);
        // The way is tested only when the look-ahead point falls in another cell; inside its own
        // cell the unit steps freely.
        if (ax != cell_x || ay != cell_y) {
            DetourScope scope(f->path_grid);
            DetourPlanner& planner = scope.planner();
            const GridCell ahead = cell_of(ax, ay);
            const GridCell here = cell_of(cell_x, cell_y);
            // The branches below take 1 as detour, 3 as wait and 0 as give up. A 2 passes them all
            // and lets the unit step.
            int r = planner.classify_segment(ahead, here, footprint_radius(),
                                             swim_level(movement_mode));
            if (r == 3 && path.blocked_tries >= max_blocked_tries)
                r = 1;
            if (r == 1) {
                int32_t relation = 0;
                const GridCell goal{path.goal_x, path.goal_y};
                if (f->row_kind() == FloorRow::kind_outdoor ||
                    f->row_kind() == FloorRow::kind_land) {
                    const FloorGridCell* c = f->get_grid_cell(here.x, here.y);
                    const uint8_t state = c ? c->get(FloorGridCell::path) : 0;
                    // On outdoor and land floors the relation is 3 or 4, by the path value of the
                    // unit's cell. Elsewhere it compares rooms: 0 and 0 give 1, 5 and 5 give 2, 5
                    // and 0 give 0.
                    relation = state != 0 && state != 1 ? 4 : 3;
                } else {
                    const int32_t a = f->room_at(here.x, here.y);
                    const int32_t b = f->room_at(goal.x, goal.y);
                    relation = !a && !b ? 1 : a == b ? 2 : 0;
                }
                // The planner works on a copy, so shared_path() stays as it was unless the detour
                // succeeds. Being static, the copy is common to all units and refilled on each
                // use.
                static GridPathResult copy;
                copy = shared_path();
                copy.request.dst = goal;
                if (planner.plan_detour(here, footprint_radius(), relation, copy) ==
                    DetourPlanner::detour_replaced) {
                    const PathPoint* start = route.points ? route.points->get(0) : nullptr;
                    // Settled before route.reset(), because start points into the route's own
                    // list. The comparison is exact: the first point must equal the position.
                    const bool started_here =
                        start && start->target[0] == position.x && start->target[1] == position.y;
                    const float target[3] = {path.target[0], path.target[1], path.target[2]};
                    route.reset();
                    // The walk keeps its destination through the new way.
                    path.target[0] = target[0];
                    path.target[1] = target[1];
                    path.target[2] = target[2];
                    shared_path() = copy;
                    route.build(*f, position, copy);
                    if (started_here) {
                        float wx = 0.0f, wy = 0.0f;
                        f->grid_to_world(static_cast<float>(here.x), static_cast<float>(here.y), wx,
                                         wy);
                        route.add_point(wx, wy, 0.0f);
                    }
                    return 0;
                }
                // No detour was found, so the unit waits instead; with its tries used up, the next
                // test turns that into giving up.
                r = 3;
            }
            if (r == 3 && path.blocked_tries >= max_blocked_tries)
                r = 0;
            if (r == 3) {
                int32_t b = 0;
                const FloorGridCell* c = f->get_grid_cell(ahead.x, ahead.y);
                // From the second try on, two units facing each other are told apart by cell
                // order. The one at (4,7) heading for (5,7) gets b = 1 and waits longer; the one
                // at (5,7) heading for (4,7) gets 0 and has its tries set to the maximum, so a
                // further block sends it straight to a detour.
                if (path.blocked_tries > 0 && c && c->b[4] != 0) {
                    b = here.x < ahead.x || (here.x == ahead.x && here.y < ahead.y) ? 1 : 0;
                    if (b == 0)
                        path.blocked_tries = max_blocked_tries;
                }
                const bool fast = game_sys.speed > 1.0f;
                if (b)
                    b = fast ? 2 : 10;
                // The wait is 3 ticks, or 13 with b set; at a game speed above 1 it is 1 or 3.
                path.wait_ticks = b + (fast ? 1 : 3);
                ++path.blocked_tries;
                start_idle(0, 0);
                start_state_anim();
                return 0;
            }
            if (r == 0) {
                // Giving up leaves a single point at the unit's own cell, and ends the current
                // order only if the queue lets it be interrupted.
                route.clear_points();
                path.wait_ticks = 0;
                float wx = 0.0f, wy = 0.0f;
                f->grid_to_world(static_cast<float>(here.x), static_cast<float>(here.y), wx, wy);
                route.add_point(wx, wy, 0.0f);
                if (order_queue && order_queue->can_interrupt(*this))
                    order_queue->end_current(*this);
                if (!has_path()) {
                    start_idle(0, 0);
                    start_state_anim();
                }
                return 0;
            }
            // The footprint moves to the looked-ahead cell before the body arrives there.
            f->move_unit_footprint(unit_number, ax, ay);
        }
    }
    if (swims && step != 0.0f) {
        disturb_water(0, 1);
        splash_time = unit_time_stamp(game_sys.total_game_time);
    }
    // This floor kind is flat, so its own height wins over the path's, even with keep_path_height
    // set. Swimmers lie 30 units lower.
    if (f && f->row_kind() == FloorRow::kind_floor) {
        cand.z = f->position.z - (swims ? water_depth : 0.0f);
    } else if (f && !keep_path_height) {
        D3DVECTOR normal{};
        float height = 0.0f;
        // The last triangle and mesh go in as the starting hint and are stored again for the next
        // step. With no mesh found, the floor's height serves.
        int32_t triangle = nav_region_hint;
        NavMesh* mesh = nav_cell_hint_mesh;
        NavMesh::locate(navmesh_slots::table(), navmesh_slots::count(), normal, height, mesh,
                        triangle, 0, position, cand, 0.0f, 0);
        nav_region_hint = triangle;
        nav_cell_hint_mesh = mesh;
        cand.z = mesh ? height : f->position.z - (swims ? water_depth : 0.0f);
    }
    set_position(cand.x, cand.y, cand.z);
    return 1;
}

// Puts the unit on the target of an order of type 1 (a position) or 4 (an item spot) without
// walking. Returns 1 when done, 0 when the order, floor or way does not allow it, and -1 when the
// item gives no spot.
int Unit::jump_to_target()
{
    // One arm is a temporary, so o is a copy of the order that lives as long as the reference;
    // later changes to the queue do not reach it.
    const Order& o = order_queue ? order_queue->current : Order{};
    Floor* f = floor_of();
    if ((o.type != 1 && o.type != 4) || !f)
        return 0;
    D3DVECTOR to{static_cast<float>(o.p[0]), static_cast<float>(o.p[1]),
                 static_cast<float>(o.p[2])};
    float heading = angle1;
    if (o.type == 4) {
        if (!item_spot(o.p[0], o.p[1] & 0xFFFF, o.p[2], o.p[3], to, heading))
            return -1;
    }
    int32_t tx = cell_x, ty = cell_y;
    f->world_to_grid(to.x, to.y, tx, ty);
    {
        DetourScope scope(f->path_grid);
        // Only a result of 2 permits the jump. The test precedes every change to the unit, so a
        // refusal leaves footprint, position and route alone.
        if (scope.planner().classify_segment(cell_of(tx, ty), cell_of(cell_x, cell_y),
                                             footprint_radius(), swim_level(movement_mode)) != 2)
            return 0;
    }
    f->move_unit_footprint(unit_number, tx, ty);
    to.z = f->position.z - (is_swimming() ? water_depth : 0.0f);
    if (o.type == 4) {
        set_direction(heading);
        target_heading = heading;
    }
    set_position(to.x, to.y, to.z);
    route.reset();
    moving = 0;
    start_idle(0, -1);
    return 1;
}

// ---- stepping aside

namespace {

struct Offset
{
    int32_t x, y;
};
constexpr Offset neighbours[8] = {{-1, 1}, {0, 1},   {1, 1},  {-1, 0},
                                  {1, 0},  {-1, -1}, {0, -1}, {1, -1}};

} // namespace

// Picks a random free neighbour cell that does not lead towards (x, y) and adds it as a route
// point. False means no floor, or no neighbour on the grid; the shared path is then untouched.
bool Unit::step_aside(int32_t x, int32_t y)
{
    const Floor* f = floor_of();
    if (!f)
        return false;
    int32_t dx = x - cell_x;
    int32_t dy = y - cell_y;
    // Halving shrinks the offset to a one-cell direction, and integer division drops the smaller
    // axis: (5, 2) becomes (2, 1), then (1, 0).
    while (dx > 1 || dx < -1 || dy > 1 || dy < -1) {
        dx /= 2;
        dy /= 2;
    }
    Offset left[8];
    std::copy(std::begin(neighbours), std::end(neighbours), left);
    int32_t n = 8;
    const Offset* taken = nullptr;
    Offset chosen{};
    while (n > 0 && !taken) {
        const int32_t i = misc.random_range(0, n - 1);
        const Offset o = left[i];
        // Drops each neighbour sharing a component with that direction. For (1, 0), the cells (0,
        // 1), (0, -1), (-1, 1) and (-1, -1) remain; for (0, 0), the four diagonals.
        const bool rejected =
            (dx == 0 && o.x == 0) || (dy == 0 && o.y == 0) || o.x == dx || o.y == dy;
        if (!rejected) {
            const FloorGridCell* c = f->get_grid_cell(cell_x + o.x, cell_y + o.y);
            if (c && !c->is_blocked()) {
                chosen = o;
                taken = &chosen;
            }
        }
        // The drawn entry is overwritten by the last one, so no neighbour is drawn twice and the
        // loop ends after at most eight draws.
        left[i] = left[n - 1];
        --n;
    }
    if (!taken) {
        // Any neighbour on the grid, untested; none off it.
        Offset on_grid[8];
        int32_t m = 0;
        for (const Offset& o : neighbours)
            if (f->get_grid_cell(cell_x + o.x, cell_y + o.y))
                on_grid[m++] = o;
        if (m == 0)
            return false;
        chosen = on_grid[misc.random_range(0, m - 1)];
    }
    float wx = 0.0f, wy = 0.0f;
    f->grid_to_world(static_cast<float>(cell_x + chosen.x), static_cast<float>(cell_y + chosen.y),
                     wx, wy);
    shared_path().clear();
    route.add_point(wx, wy, 0.0f);
    return true;
}
