// Best-first search over a mesh's triangles, ordered by the highest level
// met on the way and then by cost; the crossed edges become a route.
#include "enpath/NavMesh.h"

#include "enpath/MeshGeometry.h"
#include "enpath/NavMeshSlot.h"
#include "enpath/PathPointList.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Callers add in 64 bits and narrow here, so a huge cost stays at the int32 limit instead of
// wrapping to a negative one that would sort ahead of cheap triangles.
int32_t saturate(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Triangles give up part of their cost by size when the mesh weighs it.
int32_t cost_f(int32_t g, int32_t h, int32_t weight, const NavTriangle& t)
{
    // Size is the box's width plus its depth. With g 100, h 50, weight 1 and a box 10 by 5, the
    // result is 150 - 4 * 15 = 90; weight 0 leaves plain g + h. The result can fall below zero,
    // which the ordering accepts.
    const int64_t size = std::abs(static_cast<int64_t>(t.box[3]) - t.box[0]) +
                         std::abs(static_cast<int64_t>(t.box[4]) - t.box[1]);
    return saturate(static_cast<int64_t>(g) + h - 4 * static_cast<int64_t>(weight) * size);
}

// The mean of the corners, summed in 64 bits and truncated toward zero: x values 0, 1 and -5 give
// -4 / 3 = -1. The triangle needs at least one corner, since the count is the divisor.
void centre_of(const NavTriangle& t, int32_t out[3])
{
    int64_t s[3] = {0, 0, 0};
    for (int32_t i = 0; i < t.corner_count; ++i) {
        s[0] += t.corners[i]->x;
        s[1] += t.corners[i]->y;
        s[2] += t.corners[i]->z;
    }
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<int32_t>(s[i] / t.corner_count);
}

int32_t distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return Misc::int_distance(x1, y1, x2, y2);
}

// Reads the centres cached by begin_search, so both triangles must already belong to the current
// search.
int32_t centre_distance(const NavTriangle& a, const NavTriangle& b)
{
    return distance(a.search.centre_x, a.search.centre_y, b.search.centre_x, b.search.centre_y);
}

// Level outranks cost: a key of level 2 and cost 900 sorts before one of level 3 and cost 10. Cost
// decides only between equal levels.
int compare_keys(int16_t highest_a, int32_t f_a, int16_t highest_b, int32_t f_b)
{
    if (highest_a != highest_b)
        return highest_a < highest_b ? -1 : 1;
    return f_a < f_b ? -1 : f_a > f_b ? 1 : 0;
}

bool not_worse_than(const NavTriangle& a, const NavTriangle& b)
{
    return compare_keys(a.search.highest_level, a.search.f, b.search.highest_level, b.search.f) <=
           0;
}

// Keeps both directions of the tree in step: t leaves its old parent's child list before it enters
// the new one. A null p just detaches t, and an unchanged parent returns early so that t is not
// listed twice.
void set_parent(NavTriangle& t, NavTriangle* p)
{
    NavTriangleSearch& s = t.search;
    if (p == s.parent)
        return;
    if (NavTriangle* old = s.parent) {
        NavTriangleSearch& o = old->search;
        for (int16_t i = o.child_count; i-- > 0;)
            if (o.children[i] == &t) {
                // Closes the gap by shifting the later children down, which keeps their order.
                std::copy(o.children + i + 1, o.children + o.child_count, o.children + i);
                --o.child_count;
                break;
            }
        s.parent = nullptr;
    }
    if (!p)
        return;
    NavTriangleSearch& ps = p->search;
    if (ps.child_count >= ps.child_capacity) {
        const int32_t grown = std::max<int32_t>(ps.child_capacity + 4, p->corner_count);
        ps.children = mem_resize(ps.children, grown);
        ps.child_capacity = static_cast<int16_t>(grown);
    }
    ps.children[ps.child_count++] = &t;
    s.parent = p;
}

// Makes t a member of search `id` and hangs it under `parent`. The costs, highest_level and
// level_sum are left for the caller to fill in; search.level is not touched, so it carries over
// from one search to the next.
void begin_search(NavTriangle& t, int32_t id, NavTriangle* parent)
{
    NavTriangleSearch& s = t.search;
    s.search_id = id;
    // The link left by an earlier search is dropped here, not through set_parent. Otherwise
    // set_parent would edit the child list of a triangle that may not be in this search, or return
    // early if the old parent happened to be the new one and leave t out of its children.
    s.parent = nullptr;
    s.next = nullptr;
    int32_t c[3];
    centre_of(t, c);
    s.centre_x = c[0];
    s.centre_y = c[1];
    s.centre_z = static_cast<int16_t>(std::clamp<int32_t>(c[2], INT16_MIN, INT16_MAX));
    // The child array outlives a search and is replaced only when it is too small to hold one
    // child per edge. Its old entries are not needed, so nothing is copied.
    if (s.child_capacity < t.corner_count) {
        mem_free(s.children);
        s.children = mem_resize<NavTriangle*>(nullptr, t.corner_count);
        s.child_capacity = static_cast<int16_t>(t.corner_count);
    }
    s.child_count = 0;
    s.closed = 0;
    set_parent(t, parent);
}

// The subtree's costs from its root's, walked without recursion.
void propagate_costs(NavTriangle& root, int32_t weight)
{
    // Depth first: each child's cost comes from its parent's finished one, so the root's g and
    // highest_level must be set beforehand. With root g 100, a child 30 away gets 130 and a
    // grandchild 20 further on gets 150. h stays, because it depends on the triangle and the goal
    // and not on the route.
    NavTriangle* v = &root;
    int16_t next_child = 0;
    for (;;) {
        if (next_child < v->search.child_count) {
            NavTriangle* c = v->search.children[next_child];
            c->search.g = saturate(static_cast<int64_t>(v->search.g) + centre_distance(*c, *v));
            c->search.f = cost_f(c->search.g, c->search.h, weight, *c);
            c->search.highest_level = std::max(c->search.level, v->search.highest_level);
            v = c;
            next_child = 0;
            continue;
        }
        if (v == &root)
            return;
        NavTriangle* p = v->search.parent;
        // With no stack to return to, the walk finds v among its parent's children and resumes at
        // the next one. The child lists must therefore not change during the walk.
        int16_t k = 0;
        while (k < p->search.child_count && p->search.children[k] != v)
            ++k;
        v = p;
        next_child = static_cast<int16_t>(k + 1);
    }
}

// The open list: a chain through search.next in ascending key order.
struct OpenList
{
    NavTriangle* head = nullptr;

    // Before the first entry it is not worse than, from `at` on.
    static void insert_from(NavTriangle** at, NavTriangle* t)
    {
        // Walking the links themselves lets the head and the middle be handled alike. An entry
        // goes in front of others with an equal key, so the latest of equals is taken first.
        while (*at && !not_worse_than(*t, **at))
            at = &(*at)->search.next;
        t->search.next = *at;
        *at = t;
    }
    void insert(NavTriangle* t) { insert_from(&head, t); }
    // An improved entry goes back at the head unless the head costs less.
    void reinsert(NavTriangle* t)
    {
        // Unlinked first, because linking an entry that is still in the chain would overwrite its
        // next and cut off or loop the rest.
        remove(t);
        if (head && head->search.f < t->search.f)
            insert_from(&head->search.next, t);
        else {
            t->search.next = head;
            head = t;
        }
    }
    void remove(NavTriangle* t)
    {
        // An entry that is not in the chain leaves the list unchanged.
        for (NavTriangle** at = &head; *at; at = &(*at)->search.next)
            if (*at == t) {
                *at = t->search.next;
                t->search.next = nullptr;
                return;
            }
    }
    NavTriangle* take()
    {
        // The list must not be empty; the search loop tests head before each call.
        NavTriangle* t = head;
        head = t->search.next;
        t->search.next = nullptr;
        return t;
    }
};

// a × b / c rounded half up on the magnitudes, with the sign of the product.
int32_t mul_div_signed_wide(int64_t a, int64_t b, int64_t c)
{
    // c must not be zero. Sign and magnitude are handled apart so that halves round away from
    // zero: 7 * 1 / 2 gives 4 and -7 * 1 / 2 gives -4. The product is formed in 128 bits because
    // two 64-bit factors can exceed 64.
    const bool negative = ((a < 0) != (b < 0)) != (c < 0);
    const unsigned __int128 n = static_cast<unsigned __int128>(a < 0 ? -a : a) *
                                static_cast<unsigned __int128>(b < 0 ? -b : b);
    const unsigned __int128 d = static_cast<unsigned __int128>(c < 0 ? -c : c);
    unsigned __int128 q = n / d;
    // Rounds up once the remainder reaches half of d, without doubling it. For d = 3 the limit is
    // 1, so remainder 1 stays down and 2 goes up; for d = 2 the limit is 0, so remainder 1 goes
    // up.
    if ((d - 1) / 2 < n % d)
        ++q;
    const int64_t m = q > INT32_MAX ? int64_t{INT32_MAX} : static_cast<int64_t>(q);
    return static_cast<int32_t>(negative ? -m : m);
}

// From `end` up to the start, each triangle's edge to its parent.
void add_crossed_edges(PathPointList& list, const NavTriangle* end)
{
    // The start has no parent, which ends the walk and means it adds no edge of its own. The edges
    // therefore reach the list from the far end back to the start.
    for (const NavTriangle* p = end; p->search.parent; p = p->search.parent)
        for (int32_t e = 0; e < p->corner_count; ++e)
            if (p->neighbours[e] == p->search.parent) {
                // Neighbour e lies across the edge from corner e to the next one, and the last
                // edge wraps round to corner 0.
                const NavPoint* a = p->corners[e];
                const NavPoint* b = p->corners[(e + 1) % p->corner_count];
                list.add_edge(a->x, a->y, a->z, b->x, b->y, b->z);
            }
}

// The destination where the line from b's centre toward the goal leaves b,
// or b's centre when it leaves nowhere.
void aim_from(PathPointList& list, const NavTriangle& b, IntVec2 goal)
{
    const IntVec2 c{b.search.centre_x, b.search.centre_y};
    // The fallback is set first; any accepted crossing below overwrites it.
    list.set_destination_int(c.x, c.y, b.search.centre_z);
    // Starting from the fraction 0/1 means a crossing needs q/p above zero to count, and after
    // that the largest q/p wins.
    int64_t best_n = 0, best_d = 1;
    for (int32_t e = 0; e < b.corner_count; ++e) {
        const NavPoint* a = b.corners[e];
        const NavPoint* z = b.corners[(e + 1) % b.corner_count];
        int64_t q, r;
        const int64_t p = line_crossing_int(c, goal, {a->x, a->y}, {z->x, z->y}, q, r);
        // A p of zero gives no usable fraction, and r outside 0..p puts the crossing beyond the
        // ends of this edge.
        if (p == 0 || r < 0 || r > p || compare_fractions(q, p, best_n, best_d) <= 0)
            continue;
        best_n = q;
        best_d = p;
        // r/p is the share of the way from a to z, applied to the height as well: with a->x 100,
        // z->x 200 and r/p = 1/4 the point's x is 125.
        list.set_destination_int(
            saturate(a->x + static_cast<int64_t>(mul_div_signed_wide(int64_t{z->x} - a->x, r, p))),
            saturate(a->y + static_cast<int64_t>(mul_div_signed_wide(int64_t{z->y} - a->y, r, p))),
            saturate(a->z + static_cast<int64_t>(mul_div_signed_wide(int64_t{z->z} - a->z, r, p))));
    }
}

void empty_list(PathPointList& list)
{
    const PathPointList none;
    list.assign(none);
}

} // namespace

// Ids let a search tell its own triangles from stale ones without clearing the mesh each time.
// Zero is kept for triangles that no search has met, so numbering starts at 1.
int32_t NavMesh::next_search_id()
{
    // Run out of ids: start over, so that no old id is met again.
    if (search_counter == 0 || search_counter == INT32_MAX) {
        for (int32_t i = 1; i <= triangle_count(); ++i)
            triangle(i)->search.search_id = 0;
        search_counter = 1;
    }
    return search_counter++;
}

// Returns 1 when the goal's triangle was reached. A return of 0 with a valid start can still leave
// a partial route in the list, leading toward the goal; without a start triangle the list comes
// back empty.
int NavMesh::find_path(float sx, float sy, float sz, float gx, float gy, float gz,
                       PathPointList& list, float radius, int32_t start_triangle, int32_t budget,
                       float lane_offset, float lane_width, float unused)
{
    int32_t first = start_triangle;
    // Start triangle 0 means the caller does not know it. The lookup by height is tried first, and
    // the nearest triangle in x and y is the fallback.
    if (first == 0 && triangles)
        first = triangle_at_height(sx, sy, sz, radius);
    if (first == 0 && triangles)
        first = nearest_triangle(clamp_to_int(sx), clamp_to_int(sy));
    NavTriangle* start = triangle(first);
    if (!start) {
        empty_list(list);
        return 0;
    }
    const int32_t id = next_search_id();
    const int32_t g[3] = {clamp_to_int(gx), clamp_to_int(gy), clamp_to_int(gz)};
    // The route's ends must be in place before the search, which adds the crossed edges to this
    // list.
    list.set_route_int(clamp_to_int(sx), clamp_to_int(sy), clamp_to_int(sz), g[0], g[1], g[2]);
    const int found = search(start, sx, sy, gx, gy, id, list, radius, budget, size_weight);
    // On success the destination is the goal itself. Otherwise it stays where the search aimed it,
    // and the smoothing below works on that shorter route.
    if (found)
        list.set_destination_int(g[0], g[1], g[2]);
    list.smooth(radius, lane_offset, lane_width, unused);
    return found;
}

// Takes the open triangle with the lowest key, prices its neighbours and repeats until the goal's
// triangle is taken, the open list is empty or the budget is spent. Returns 1 for the first case;
// for the others it returns 0 after routing to the most promising triangle met.
int NavMesh::search(NavTriangle* start, float sx, float sy, float gx, float gy, int32_t id,
                    PathPointList& list, float radius, int32_t budget, int32_t weight)
{
    const bool clearance = radius >= 200;
    // Start and goal share a triangle, so no edge is crossed and the list keeps its two ends. No
    // search state has been touched yet.
    if (start->contains(gx, gy, 0, 0))
        return 1;
    const IntVec2 goal{clamp_to_int(gx), clamp_to_int(gy)};
    const IntVec2 from{clamp_to_int(sx), clamp_to_int(sy)};

    begin_search(*start, id, nullptr);
    NavTriangleSearch& s0 = start->search;
    s0.g = 0;
    // Measured from the actual start point rather than the triangle's centre, to match the first
    // step's distance below.
    s0.h = distance(goal.x, goal.y, from.x, from.y);
    s0.f = cost_f(0, s0.h, weight, *start);
    s0.highest_level = std::max<int16_t>(s0.level, 0);
    s0.level_sum = s0.level;
    OpenList open;
    open.insert(start);
    NavTriangle* closed = nullptr;

    // The budget counts triangles taken from the open list, not neighbours looked at. With none
    // left at the outset, the start alone remains as a candidate for the partial route.
    for (; open.head && budget > 0; --budget) {
        NavTriangle* o = open.take();
        // Tested when the triangle is taken, not when it is first met, so a better way into it can
        // still replace its parent while it waits in the open list.
        if (o->contains(gx, gy, 0, 0)) {
            add_crossed_edges(list, o);
            return 1;
        }
        const IntVec2 ref = o == start ? from : IntVec2{o->search.centre_x, o->search.centre_y};
        for (int32_t j = 0; j < o->corner_count; ++j) {
            NavTriangle* t = o->neighbours[j];
            // Besides missing and blocked neighbours this skips the parent, which would lead
            // straight back. Triangles blocked with clearance are closed only to a radius of 200
            // or more.
            if (!t || t == o->search.parent || t->block_state == NavTriangle::blocked ||
                (clearance && t->block_state == NavTriangle::blocked_with_clearance))
                continue;
            const bool known = t->search.search_id == id;
            int32_t c[3] = {t->search.centre_x, t->search.centre_y, 0};
            // The cached centre is relied on only once begin_search has run for this id, so a new
            // triangle's is worked out from its corners.
            if (!known)
                centre_of(*t, c);
            const int32_t g =
                saturate(static_cast<int64_t>(o->search.g) + distance(c[0], c[1], ref.x, ref.y));
            const int16_t highest = std::max(t->search.level, o->search.highest_level);
            if (known) {
                const int32_t f = cost_f(g, t->search.h, weight, *t);
                // An equal key is no improvement: the triangle keeps its present parent and
                // nothing is recomputed.
                if (compare_keys(highest, f, t->search.highest_level, t->search.f) >= 0)
                    continue;
                set_parent(*t, o);
                t->search.g = g;
                t->search.f = f;
                t->search.highest_level = highest;
                t->search.level_sum = saturate(int64_t{o->search.level_sum} + t->search.level);
                // The keys are set by now, as reinsert places the triangle by them. A closed
                // triangle stays out of the open list because its next already links the closed
                // chain.
                if (!t->search.closed)
                    open.reinsert(t);
                // A cheaper way in changes the cost of everything reached through this triangle,
                // which may already have been expanded.
                if (t->search.child_count > 0)
                    propagate_costs(*t, weight);
            } else {
                begin_search(*t, id, o);
                t->search.g = g;
                t->search.h = distance(goal.x, goal.y, t->search.centre_x, t->search.centre_y);
                t->search.f = cost_f(g, t->search.h, weight, *t);
                t->search.highest_level = highest;
                t->search.level_sum = saturate(int64_t{o->search.level_sum} + t->search.level);
                open.insert(t);
            }
        }
        o->search.closed = 1;
        // The open and closed chains share search.next, so a triangle can be in one of them at a
        // time. It is free here because take() unlinked it.
        o->search.next = closed;
        closed = o;
    }

    NavTriangle* best = nullptr;
    int64_t best_value = 0;
    // Between them the two chains hold each triangle this search has met, the start included.
    for (NavTriangle* chain : {closed, open.head})
        for (NavTriangle* n = chain; n; n = n->search.next) {
            // Nearness to the goal counts far more than the distance travelled: g 1600 with h 50
            // scores 150 and loses to g 160 with h 100, which scores 110. The first of equal
            // scores is kept, closed ones before open ones.
            const int64_t v = n->search.g / 16 + int64_t{n->search.h};
            if (!best || v < best_value) {
                best = n;
                best_value = v;
            }
        }
    if (best) {
        aim_from(list, *best, goal);
        add_crossed_edges(list, best);
    }
    return 0;
}

// World coordinates in and out; the search runs in the mesh's own, which differ by its slot's x
// and y offset. Returns 1 and the length for a complete route of at least 10 units.
int NavMesh::find_world_path(NavMesh* mesh, const D3DVECTOR& start, const D3DVECTOR& destination,
                             float radius, int32_t start_triangle, PathPointList& list,
                             float& length)
{
    // A list already holding a route is refused, and in these cases neither list nor length is
    // written.
    if (list.count() > 0 || !mesh ||
        (start.x == destination.x && start.y == destination.y && start.z == destination.z))
        return 0;
    const NavMeshSlot* slot =
        navmesh_slots::slot_of(navmesh_slots::table(), navmesh_slots::count(), mesh);
    // It is the destination that must lie inside the slot's box; the start is not tested.
    if (slot && destination.x >= slot->box_min.x && destination.x <= slot->box_max.x &&
        destination.y >= slot->box_min.y && destination.y <= slot->box_max.y &&
        destination.z >= slot->box_min.z && destination.z <= slot->box_max.z) {
        const float ox = static_cast<float>(slot->x_offset);
        const float oy = static_cast<float>(slot->y_offset);
        // At most 500 triangles are expanded. A partial route is not accepted here, so a search
        // that falls short has its list emptied.
        if (!mesh->find_path(start.x - ox, start.y - oy, start.z, destination.x - ox,
                             destination.y - oy, destination.z, list, radius, start_triangle, 500,
                             0, 0, -1.0f))
            empty_list(list);
        list.translate(ox, oy, 0);
        double sum = 0;
        // count() is the index of the last point, with the start at 0: a count of 2 means points
        // 0, 1 and 2 and therefore two legs.
        for (int32_t i = 1; i <= list.count(); ++i) {
            const PathPoint* a = list.get(i - 1);
            const PathPoint* b = list.get(i);
            const double dx = b->target[0] - a->target[0], dy = b->target[1] - a->target[1],
                         dz = b->target[2] - a->target[2];
            sum += std::sqrt(dx * dx + dy * dy + dz * dz);
        }
        length = static_cast<float>(sum);
        if (list.count() > 0 && length >= 10)
            return 1;
    }
    empty_list(list);
    length = 0;
    return 0;
}

// Follows `in`, moved by dx and dy, over this mesh and gives `out` a point at each triangle edge
// crossed and at each bend, with the surface's height. When the walk stops early, the route ends
// at the last point placed.
void NavMesh::drape_route(PathPointList& out, const PathPointList& in, int32_t dx, int32_t dy,
                          int32_t start_triangle) const
{
    auto shifted = [&](int32_t i) {
        const PathPoint* p = in.get(i);
        return IntVec2{saturate(int64_t{clamp_to_int(p->target[0])} + dx),
                       saturate(int64_t{clamp_to_int(p->target[1])} + dy)};
    };
    if (in.count() < 1)
        return;
    const IntVec2 s = shifted(0), first = shifted(1);
    out.set_route_int(s.x, s.y, clamp_to_int(in.get(0)->target[2]), first.x, first.y,
                      clamp_to_int(in.get(1)->target[2]));
    // An unknown start triangle becomes 0. The trace then stops at once and `out` keeps just the
    // first two points of `in`.
    int32_t current = triangle(start_triangle) ? start_triangle : 0;
    bool placed = false;
    auto place = [&](IntVec2 p) {
        // The newest point is held as the destination. When another arrives, the held one is first
        // added as an edge with both ends alike, or it would be overwritten.
        if (placed) {
            const PathPoint* d = out.destination();
            out.add_edge(d->left[0], d->left[1], d->left[2], d->left[0], d->left[1], d->left[2]);
        }
        out.set_destination_int(
            p.x, p.y,
            clamp_to_int(height_at(current, static_cast<float>(p.x), static_cast<float>(p.y))));
        placed = true;
    };
    // Traces one straight segment; false when the walk has to stop.
    auto trace = [&](IntVec2 from, IntVec2 to) {
        // The step limit ends a walk that keeps circling between triangles. Leaving the mesh sets
        // current to 0, which ends the loop too.
        for (int32_t steps = 0; current && steps <= triangle_count(); ++steps) {
            int32_t next = 0, ex = 0, ey = 0;
            const int r = segment_exit(next, ex, ey, current, from.x, from.y, to.x, to.y);
            if (r == 0) {
                place(to);
                return true;
            }
            // An exit equal to the point just left means no progress.
            if (r == 2 || (ex == from.x && ey == from.y))
                return false;
            // Placed before current changes, so the height comes from the triangle being left.
            place({ex, ey});
            from = {ex, ey};
            current = next;
        }
        return false;
    };
    IntVec2 from = s, to = first;
    // The pass beyond the last index traces the segment still held in from and to, since each
    // earlier one waits to see whether the next continues it.
    for (int32_t i = 2; i <= in.count() + 1; ++i) {
        if (i <= in.count()) {
            const IntVec2 after = shifted(i);
            const IntVec2 a = vec2_sub(to, from), b = vec2_sub(after, to);
            const int64_t cross = static_cast<int64_t>(a.x) * b.y - static_cast<int64_t>(a.y) * b.x;
            // The same direction: one segment on to the later point.
            if (cross == 0 && vec2_dot(a, b) > 0) {
                to = after;
                continue;
            }
            if (!trace(from, to))
                break;
            from = to;
            to = after;
        } else {
            trace(from, to);
        }
    }
    // The walk's points were stacked nearest first; turn them to walking
    // order on their whole-number ends.
    const int32_t n = out.count();
    // The start at 0 and the destination at n stay put: with n = 4, points 1 and 3 change places
    // and 2 keeps its own.
    for (int32_t lo = 1, hi = n - 1; lo < hi; ++lo, --hi)
        std::swap(*out.get(lo), *out.get(hi));
    for (int32_t i = 1; i < n; ++i) {
        PathPoint* p = out.get(i);
        for (int k = 0; k < 3; ++k)
            p->target[k] = static_cast<float>(p->left[k]);
    }
}

// Walks `in` over the meshes of neighbouring slots and appends to `out` in world coordinates: the
// end of each segment, and the points where the walk meets a blocked triangle or the edge of a
// mesh. `start` is in the first slot's coordinates, while dx and dy bring the points of `in` into
// them.
void NavMesh::follow_route_across_slots(const NavMeshSlot* slots, int32_t count, int32_t slot_index,
                                        int32_t start_triangle, PathPointList& out,
                                        const PathPointList& in, int32_t dx, int32_t dy,
                                        const D3DVECTOR& start, float radius)
{
    if (slot_index < 0 || slot_index >= count || in.count() < 1)
        return;
    const NavMeshSlot* slot = &slots[slot_index];
    NavMesh* mesh = slot->mesh(1);
    if (!mesh || !mesh->triangle(start_triangle))
        return;
    int32_t current = start_triangle;
    // Slot coordinates of the input's points.
    int64_t shift_x = dx, shift_y = dy;
    // Reads the running shift, so after a change of slot the points that follow come out in the
    // new slot's coordinates.
    auto point_of = [&](int32_t i) {
        const PathPoint* p = in.get(i);
        return IntVec2{saturate(clamp_to_int(p->target[0]) + shift_x),
                       saturate(clamp_to_int(p->target[1]) + shift_y)};
    };
    auto stop_at = [&](IntVec2 p) {
        // Height and offsets come from the slot the walk is in now, so this must run before
        // change_slot replaces them.
        const float h = mesh->height_at(current, static_cast<float>(p.x), static_cast<float>(p.y));
        PathPoint world{};
        world.target[0] = static_cast<float>(int64_t{p.x} + slot->x_offset);
        world.target[1] = static_cast<float>(int64_t{p.y} + slot->y_offset);
        world.target[2] = h;
        for (int k = 0; k < 3; ++k)
            world.left[k] = world.right[k] = clamp_to_int(world.target[k]);
        out.push_final(world);
        return h;
    };
    // Into the open triangle of another slot at the world point whose
    // surface lies nearest the height; false when there is none.
    auto change_slot = [&](IntVec2 p, float height, IntVec2& moved) {
        const float wx = static_cast<float>(int64_t{p.x} + slot->x_offset);
        const float wy = static_cast<float>(int64_t{p.y} + slot->y_offset);
        const NavMeshSlot* best = nullptr;
        int32_t best_triangle = 0;
        float best_gap = 0;
        for (int32_t k = 0; k < count; ++k) {
            NavMesh* other = slots[k].mesh(1);
            if (&slots[k] == slot || !other)
                continue;
            int32_t above = 0, below = 0;
            float above_h = 0, below_h = 0;
            other->find_triangle_near(wx - slots[k].x_offset_f, wy - slots[k].y_offset_f, height,
                                      radius, above, above_h, below, below_h, 1);
            // Number 0 means no triangle on that side. Each slot offers up to two surfaces, and
            // the first of equal gaps is kept.
            for (auto [number, h] : {std::pair{above, above_h}, std::pair{below, below_h}})
                if (number && (!best || std::abs(h - height) < best_gap)) {
                    best = &slots[k];
                    best_triangle = number;
                    best_gap = std::abs(h - height);
                }
        }
        // The block test applies to the nearest surface alone; when that is blocked, the walk ends
        // without trying one farther off.
        if (!best || best->mesh(1)->triangle(best_triangle)->block_state == NavTriangle::blocked)
            return false;
        // Taken while slot is still the old one. With offsets 1000 before and 3000 after, mx is
        // -2000: x 2100 becomes 100, and both stand for world x 3100.
        const int64_t mx = int64_t{slot->x_offset} - best->x_offset;
        const int64_t my = int64_t{slot->y_offset} - best->y_offset;
        moved = {saturate(p.x + mx), saturate(p.y + my)};
        shift_x += mx;
        shift_y += my;
        slot = best;
        mesh = best->mesh(1);
        current = best_triangle;
        return true;
    };
    // Traces one segment; false when the walk ends.
    auto trace = [&](IntVec2 from, IntVec2 to) {
        const int32_t limit = 4 * mesh->triangle_count() + 4;
        for (int32_t steps = 0; steps <= limit; ++steps) {
            int32_t next = 0, ex = 0, ey = 0;
            const int r = mesh->segment_exit(next, ex, ey, current, from.x, from.y, to.x, to.y);
            if (r == 0) {
                stop_at(to);
                return true;
            }
            if (r == 2 || (ex == from.x && ey == from.y))
                return false;
            const IntVec2 exit{ex, ey};
            const NavTriangle* t = mesh->triangle(next);
            // Crossing into an open neighbour adds no point, unlike in drape_route.
            if (t && t->block_state != NavTriangle::blocked) {
                from = exit;
                current = next;
                continue;
            }
            // The exit is recorded whether or not the walk can go on, and its height then picks
            // the surface in the next slot.
            const float h = stop_at(exit);
            // A triangle that exists here is a blocked one, which ends the walk. Only an edge with
            // nothing behind it leads to another slot.
            if (t)
                return false;
            IntVec2 moved;
            const int64_t before_x = shift_x, before_y = shift_y;
            if (!change_slot(exit, h, moved))
                return false;
            from = moved;
            // The target moves by the same shift as the exit point; otherwise the rest of the
            // segment would mix two slots' coordinates.
            to = {saturate(to.x + (shift_x - before_x)), saturate(to.y + (shift_y - before_y))};
        }
        return false;
    };
    const IntVec2 s{clamp_to_int(start.x), clamp_to_int(start.y)};
    bool started = false;
    for (int32_t i = 1; i <= in.count(); ++i) {
        const IntVec2 a = point_of(i - 1), b = point_of(i);
        if (!started) {
            const FloatVec2 fa{static_cast<float>(a.x), static_cast<float>(a.y)};
            const FloatVec2 fb{static_cast<float>(b.x), static_cast<float>(b.y)};
            // Skips ahead to the first segment passing within 3 units of the start, compared as a
            // squared distance of 9. If none does, nothing is appended.
            if (segment_distance_sq_float(fa, fb, {start.x, start.y}) >= 9.0f)
                continue;
            started = true;
            // The first trace begins at the start itself, not at the segment's beginning, which
            // may lie behind it.
            if (!trace(s, b))
                return;
            continue;
        }
        if (!trace(a, b))
            return;
    }
}
