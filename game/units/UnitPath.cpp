// A unit's movement record and its path requests on the grid of its floor.
#include "units/UnitPath.h"

#include "floors/Floor.h"
#include "floors/FloorTables.h"
#include "units/Unit.h"

#include "enpath/GridPath.h"
#include "enpath/GridPathTests.h"
#include "enpath/PathPointList.h"
#include "ilib/File.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Emptying a list by copying an empty one keeps its storage: no allocation.
const PathPointList& empty_list()
{
    static const PathPointList empty;
    return empty;
}

// The left and right edges collapse onto the point itself, cut to whole numbers: x 12.7 gives
// edges at 12 while the target keeps 12.7.
PathPoint plain_point(float x, float y, float z)
{
    PathPoint p{};
    p.target[0] = x;
    p.target[1] = y;
    p.target[2] = z;
    p.left[0] = p.right[0] = static_cast<int32_t>(x);
    p.left[1] = p.right[1] = static_cast<int32_t>(y);
    p.left[2] = p.right[2] = static_cast<int32_t>(z);
    return p;
}

} // namespace

UnitPath::~UnitPath()
{
    destroy();
}

// Empties the route for reuse, creating the list if there is none. The start and goal cells in the
// record are not touched.
void UnitPath::reset()
{
    rec.target[0] = rec.target[1] = rec.target[2] = 0.0f;
    if (!points)
        points = new PathPointList;
    else
        points->assign(empty_list());
    rec.points_slot = 1;
    rec.current = 0;
    rec.wait_ticks = 0;
    rec.blocked_tries = 0;
}

void UnitPath::clear_points()
{
    if (points)
        points->assign(empty_list());
}

// Clearing the pointer lets this run again without harm, as when load empties the route and the
// destructor follows later.
void UnitPath::destroy()
{
    delete points;
    points = nullptr;
    rec.points_slot = 0;
}

bool UnitPath::has_points() const
{
    return points && points->count() >= 1;
}

int32_t UnitPath::count() const
{
    return points ? points->count() : 0;
}

// Falls back to the record's target when there is no list, when the index lies outside 0 to the
// count, or when the list has no point there.
D3DVECTOR UnitPath::current_point() const
{
    if (points && rec.current >= 0 && rec.current <= points->count()) {
        if (const PathPoint* p = points->get(rec.current))
            return {p->target[0], p->target[1], p->target[2]};
    }
    return {rec.target[0], rec.target[1], rec.target[2]};
}

void UnitPath::add_point(float x, float y, float z)
{
    if (!points)
        reset();
    points->add(plain_point(x, y, z));
}

// The goal cell must be in the record before the call, since the route's end is taken from it and
// not from the result. An empty result is allowed: the route then has no way points between its
// ends.
void UnitPath::build(const Floor& floor, const D3DVECTOR& from, const GridPathResult& result)
{
    if (!points)
        reset();
    float gx = 0.0f, gy = 0.0f;
    floor.grid_to_world(rec.goal_x, rec.goal_y, gx, gy);
    points->set_route(from.x, from.y, from.z, gx, gy, 0.0f);
    // get(1) is the newest point: the result holds its walk from the goal
    // end, so its first step is appended last of the way points.
    for (uint32_t i = 0; i < result.count; ++i) {
        float wx = 0.0f, wy = 0.0f;
        floor.grid_to_world(result.points[i].x, result.points[i].y, wx, wy);
        points->add(plain_point(wx, wy, 0.0f));
    }
    // The closing edge lies at the walk's first step, or at the goal when there is no walk. Both
    // of its ends are the same point, so it has no width.
    float lx = gx, ly = gy;
    if (result.count > 0) {
        const GridPathPoint& first = result.point_from_end(0);
        floor.grid_to_world(first.x, first.y, lx, ly);
    }
    points->add_edge(static_cast<int32_t>(lx), static_cast<int32_t>(ly), 0,
                     static_cast<int32_t>(lx), static_cast<int32_t>(ly), 0);
}

int UnitPath::save(File& file) const
{
    UnitPathRecord image = rec;
    // The mark is taken from the pointer, because load relies on it to know whether a list follows
    // the record.
    image.points_slot = points ? 1 : 0;
    if (!file.write(&image, sizeof image))
        return 0;
    return !points || points->save(file) ? 1 : 0;
}

// Record and list are read into locals first, so a failed read returns 0 with the present route
// unchanged.
int UnitPath::load(File& file)
{
    UnitPathRecord image{};
    if (!file.read(&image, sizeof image))
        return 0;
    image.search_word = 0;
    std::unique_ptr<PathPointList> list;
    if (image.points_slot) {
        list = std::make_unique<PathPointList>();
        if (!list->load(file))
            return 0;
    }
    // The old list has to go before the new pointer is stored, or destroy would delete the list
    // just read.
    destroy();
    std::memcpy(&rec, &image, sizeof image);
    points = list.release();
    rec.points_slot = points ? 1 : 0;
    return 1;
}

// ---- the unit's path requests

GridPathResult& Unit::shared_path()
{
    // One result serves all units and the next search overwrites it, so path_request copies what
    // it needs into the route before it returns.
    static GridPathResult result;
    return result;
}

namespace {

constexpr uint32_t first_budget = 800;
constexpr uint32_t second_budget = 1000;

bool open_ground(const Floor& f)
{
    const int32_t k = f.row_kind();
    return k == FloorRow::kind_outdoor || k == FloorRow::kind_land;
}

int32_t manhattan(GridCell a, GridCell b)
{
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

} // namespace

// Plans a way to a world position and answers 1 only when a route was built. The old route is
// emptied before the checks, so a failed request leaves no way points behind, while a call held
// back by the countdown leaves the route as it is.
int Unit::path_request(float x, float y, float z, int32_t forced)
{
    // A countdown of 3 turns two calls away and lets the third through, as it reaches 0 there. A
    // forced request goes ahead without changing the countdown.
    if (!forced && path.retry_countdown >= 1) {
        --path.retry_countdown;
        if (path.retry_countdown >= 1)
            return 0;
    }
    route.reset();
    path.target[0] = x;
    path.target[1] = y;
    path.target[2] = z;
    Floor* f = floor_of();
    if (!f) {
        path.retry_countdown = misc.random_range(5, 10);
        return 0;
    }
    int32_t gx = -1, gy = -1;
    f->world_to_grid(x, y, gx, gy);
    path.start_x = static_cast<int16_t>(cell_x);
    path.start_y = static_cast<int16_t>(cell_y);
    path.goal_x = static_cast<int16_t>(gx);
    path.goal_y = static_cast<int16_t>(gy);
    const int32_t cx = cell_x, cy = cell_y;
    // A start off the grid is pulled to its edge: cell 45 on a floor 40 wide becomes 39. The inner
    // max keeps the upper bound from falling below 0 on an empty floor, which std::clamp does not
    // allow.
    const GridCell start{static_cast<int16_t>(std::clamp(cx, 0, std::max(f->width - 1, 0))),
                         static_cast<int16_t>(std::clamp(cy, 0, std::max(f->height - 1, 0)))};
    const GridCell goal{path.goal_x, path.goal_y};

    GridPathRequest req;
    req.src = start;
    req.dst = goal;
    req.width = 1;
    GridPathTest second = nullptr;
    const int32_t mode = movement_mode;
    // The passability test follows from where the unit starts. Open ground goes by whether the
    // start cell is pool water, and only a dry start gets a second test to compare. Elsewhere the
    // rooms decide: 3 to 3 stays inside the room, 0 to 0 stays outside rooms, and 3 to 0 needs
    // only walkable cells.
    if (mode == 0 || mode == 1) {
        if (open_ground(*f)) {
            const FloorGridCell* c = f->get_grid_cell(start.x, start.y);
            if (!c) {
                req.passable = gridpath_walkable;
            } else if (f->cell_flags(start.x, start.y) & PATH_CELL_POOL_WATER) {
                req.passable = gridpath_in_water;
            } else {
                req.passable = gridpath_dry;
                second = gridpath_dry_off_path;
            }
        } else {
            const int32_t from = f->room_at(start.x, start.y);
            const int32_t to = f->room_at(goal.x, goal.y);
            req.passable = !from && !to ? gridpath_outside_rooms
                           : from == to ? gridpath_inside_room
                                        : gridpath_walkable;
        }
    } else {
        req.passable = is_swimming() ? gridpath_pool_rim : gridpath_region_any;
    }
    req.step_cost = gridpath_step_cost;

    // The goal must be a cell the unit may stand on.
    const bool inside = gx >= 0 && gy >= 0 && gx < f->width && gy < f->height;
    // A goal off the grid reads as flags 0. Turning a goal away here sets no countdown, unlike a
    // failed search.
    const uint16_t flags = inside ? f->cell_flags(gx, gy) : 0;
    if (!inside || ((mode == 0 || mode == 1) && !(flags & PATH_CELL_WALKABLE)) ||
        (mode != 0 && mode != 1 && is_swimming() && !(flags & PATH_CELL_POOL_RIM)))
        return 0;

    req.node_limit = first_budget;
    GridPathResult& result = shared_path();
    result.clear();
    result.request = req;
    // No search is needed within one cell; the emptied result still gives a route to the goal
    // cell, even on a floor without a path grid.
    if (start == goal) {
        route.build(*f, position, result);
        return 1;
    }
    GridPath* grid = f->path_grid;
    if (grid) {
        GridPathScope scope(grid);
        grid->find_path(req, result);
        if (result.is_valid()) {
            GridPathRequest used = req;
            if (second && result.count >= 3) {
                static GridPathResult other;
                GridPathRequest alt = req;
                alt.passable = second;
                alt.node_limit = second_budget;
                // The second way may cost more, but within bounds: a first limit of 10 allows 33.
                alt.max_cost = result.request.max_cost * 3 + 3;
                grid->find_path(alt, other);
                // The second way is kept when it ends no farther from the goal.
                if (other.is_valid() && other.count >= 3 &&
                    manhattan(result.point_from_end(result.count - 2).cell(), goal) >=
                        manhattan(other.point_from_end(other.count - 2).cell(), goal)) {
                    result = other;
                    // Smoothing has to use the request that found the kept way, or it would check
                    // shortcuts by the other test.
                    used = alt;
                }
            }
            result.smooth(used);
            route.build(*f, position, result);
            return 1;
        }
    }
    result.clear();
    // A failed search waits 5 to 10 requests before the next try, so an unreachable goal is not
    // searched for on each call.
    path.retry_countdown = misc.random_range(5, 10);
    return 0;
}
