// Triangle queries on one mesh: the triangle tree, point and clearance
// tests, nearest triangles and where segments leave a triangle.
#include "enpath/NavMesh.h"

#include "enfx/PhysicsWorld.h"
#include "enpath/BlockArray.h"
#include "enpath/NavMeshSlot.h"
#include "ilib/Dynarr.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t tree_block = 2048;
constexpr int32_t candidate_grow = 30;
// Squared distances start from this value, so edge_distance_sq returns at most 1e10, the square of
// 100000 units. The segment exit methods use it with both signs to mean that no entry or exit has
// been found yet.
constexpr float no_distance = 1e10f;

FloatVec2 corner_2d(const NavPoint* p)
{
    return {static_cast<float>(p->x), static_cast<float>(p->y)};
}

bool is_blocked(const NavTriangle* t)
{
    return t->block_state == NavTriangle::blocked;
}

// A wall edge within a disc is acceptable only where it lies on the outer
// box of the mesh's slot: the ground goes on in the neighbouring slot.
bool on_slot_border(const NavTriangle* t, const NavPoint* a, const NavPoint* b)
{
    // Without a slot every wall edge counts as a real wall. With one, subtracting the slot's
    // offset brings its box into the mesh's own coordinates, so a box minimum of 1000 with an
    // offset of 1000 matches corners at 0. The comparison is exact, and a slanted edge can't match
    // because both ends must share an x or a y.
    const NavMeshSlot* slot =
        navmesh_slots::slot_of(navmesh_slots::table(), navmesh_slots::count(), t->mesh);
    if (!slot)
        return false;
    if (a->x == b->x) {
        const auto x = static_cast<float>(a->x);
        if (x == slot->box_min.x - slot->x_offset_f || x == slot->box_max.x - slot->x_offset_f)
            return true;
    }
    if (a->y == b->y) {
        const auto y = static_cast<float>(a->y);
        if (y == slot->box_min.y - slot->y_offset_f || y == slot->box_max.y - slot->y_offset_f)
            return true;
    }
    return false;
}

bool edge_within(const NavPoint* a, const NavPoint* b, float x, float y, float radius)
{
    // Strict, so an edge exactly at the radius doesn't block: distance 5 with radius 5 compares 25
    // > 25. A radius of 0 therefore finds no edge at all.
    return radius * radius > segment_distance_sq_float(corner_2d(a), corner_2d(b), {x, y});
}

// Stamps given during one disc walk go back to 0 at its end: the world's
// counter starts again from 0 every step, and a stamp left from an earlier
// step would make a later walk skip a triangle it never tested.
class StampedWalk
{
public:
    // Each walk takes a fresh stamp and marks its start at once, so first_wall can't step back
    // into the start through a neighbour. Marking overwrites whatever stamp a triangle held
    // before, so two walks over the same triangles must not be alive together.
    explicit StampedWalk(NavTriangle* start) : stamp_(physics_world.next_visit_stamp())
    {
        mark(start);
    }
    ~StampedWalk()
    {
        for (NavTriangle* t : marked_)
            t->visit_stamp = 0;
    }
    // A copy would share the stamp and the list, and the first of the two destroyed would clear
    // marks the other still needs.
    StampedWalk(const StampedWalk&) = delete;
    StampedWalk& operator=(const StampedWalk&) = delete;

    int32_t stamp() const { return stamp_; }
    bool seen(const NavTriangle* t) const { return t->visit_stamp == stamp_; }
    void mark(NavTriangle* t)
    {
        t->visit_stamp = stamp_;
        marked_.push_back(t);
    }

private:
    int32_t stamp_;
    std::vector<NavTriangle*> marked_;
};

// Depth first over the open triangles the disc reaches, in edge order; the
// first wall edge within the disc that is not on the slot box ends it.
// Iterative, so a wide disc over many small triangles cannot exhaust the
// stack. Returns that edge's triangle and index, or none.
NavTriangle* first_wall(StampedWalk& walk, NavTriangle* start, float x, float y, float radius,
                        int32_t& wall_edge)
{
    struct Frame
    {
        NavTriangle* t;
        int32_t edge;
    };
    std::vector<Frame> stack{{start, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        NavTriangle* t = f.t;
        if (f.edge == t->corner_count) {
            stack.pop_back();
            continue;
        }
        // The index is advanced through f before the push_back below, which may move the frames
        // and leave f dangling. For the same reason t is copied out, and f is not touched again in
        // this round. When the neighbour's frame is popped, this triangle goes on with its next
        // edge.
        const int32_t i = f.edge++;
        const NavPoint* a = t->corners[i];
        const NavPoint* b = t->corners[(i + 1) % t->corner_count];
        if (!edge_within(a, b, x, y, radius))
            continue;
        NavTriangle* nb = t->neighbours[i];
        if (!nb || is_blocked(nb)) {
            if (!on_slot_border(t, a, b)) {
                wall_edge = i;
                return t;
            }
            continue;
        }
        // Marked when pushed, not when popped, so a triangle reachable through several edges
        // enters the stack once. That bounds the walk by the number of open triangles, even round
        // a closed ring of them.
        if (!walk.seen(nb)) {
            walk.mark(nb);
            stack.push_back({nb, 0});
        }
    }
    return nullptr;
}

// The wall a disc at (x, y) stops at: the edge itself when the point lies
// beside it, else a wall through (x, y) square to the nearer end, turned
// away from where the mover came from.
void blocking_wall(float x0, float y0, float x, float y, const NavPoint* a, const NavPoint* b,
                   FloatVec2& start, FloatVec2& end)
{
    const FloatVec2 fa = corner_2d(a), fb = corner_2d(b);
    const float ex = fb.x - fa.x, ey = fb.y - fa.y;
    // u is the projection of the point on the edge, scaled by the squared edge length, which saves
    // a division. For the edge (0,0) to (10,0), values from 0 to 100 lie beside it; the point
    // (-3,4) gives -30 and so belongs to the first end.
    const float u = ex * (x - fa.x) + ey * (y - fa.y);
    if (u >= 0.0f && u <= ex * ex + ey * ey) {
        start = fa;
        end = fb;
        return;
    }
    const FloatVec2 near = u < 0.0f ? fa : fb;
    // At right angles to the vector toward the nearer end.
    float wx = -(near.y - y), wy = near.x - x;
    // A positive product means the wall runs towards the mover's old position, so it is reversed.
    // With the point (-3,4), the nearer end (0,0) and a mover from (-3,10), the wall (4,3) gives 3
    // * 6 = 18 and becomes (-4,-3).
    if (wx * (x0 - x) + wy * (y0 - y) > 0.0f) {
        wx = -wx;
        wy = -wy;
    }
    start = {x, y};
    end = {x + wx, y + wy};
}

void triangle_centre(const NavTriangle* t, int64_t c[3])
{
    // Summed in 64 bits because two large coordinates overflow 32: 2000000000 twice is 4000000000.
    // The half fits in 32 bits again.
    for (int k = 0; k < 3; ++k)
        c[k] = (static_cast<int64_t>(t->box[k]) + t->box[k + 3]) / 2;
}

// Builds a binary tree with one triangle in each leaf by reordering tris in place, so every node
// covers one contiguous range. Node boxes enclose whole triangles, while splitting uses the
// triangles' centres.
struct TreeBuilder
{
    BlockArray& nodes;
    std::vector<NavTriangle*>& tris;

    NavTreeNode* build(size_t start, size_t end)
    {
        if (start >= end)
            return nullptr;
        NavTreeNode node{};
        int64_t lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
            node.box[k] = INT32_MAX;
            node.box[k + 3] = INT32_MIN;
            lo[k] = INT64_MAX;
            hi[k] = INT64_MIN;
        }
        for (size_t i = start; i < end; ++i) {
            const NavTriangle* t = tris[i];
            int64_t c[3];
            triangle_centre(t, c);
            for (int k = 0; k < 3; ++k) {
                node.box[k] = std::min(node.box[k], t->box[k]);
                node.box[k + 3] = std::max(node.box[k + 3], t->box[k + 3]);
                lo[k] = std::min(lo[k], c[k]);
                hi[k] = std::max(hi[k], c[k]);
            }
        }
        const int64_t dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
        // The axis along which the centres spread furthest; ties go to x first, then y. If all
        // centres coincide it is 0 and plays no part in the split.
        node.axis = dx >= dy && dx >= dz ? 0 : dy < dz ? 2 : 1;
        for (int k = 0; k < 3; ++k)
            node.centre[k] = static_cast<int32_t>((lo[k] + hi[k]) / 2);
        // The node is added before its children, so the root is the first element, which tree_root
        // reads as number 1. self is held while the recursion adds more nodes, so the array must
        // not move its elements as it grows.
        auto* self = static_cast<NavTreeNode*>(nodes.at(nodes.add(&node)));
        if (end - start == 1) {
            self->triangle = tris[start];
            return self;
        }
        // Halving by count is the fallback for triangles with the same centre. With at least two
        // triangles in the range both halves hold something, so neither child below is null when
        // its parent is set.
        size_t split = (start + end) / 2;
        if (dx != 0 || dy != 0 || dz != 0) {
            const int axis = self->axis;
            // Kept as the undivided sum and compared with twice the centre, so no rounding shifts
            // the boundary. Centres 0, 1 and 10 give 10: the doubled values 0 and 2 go left, 20
            // goes right.
            const int64_t middle = lo[axis] + hi[axis];
            size_t scan = start, last = end;
            while (scan < last) {
                int64_t c[3];
                triangle_centre(tris[scan], c);
                if (2 * c[axis] - middle < 0)
                    ++scan;
                else
                    std::swap(tris[scan], tris[--last]);
            }
            // A side left empty would give the same range again for ever.
            if (scan != start && scan != end)
                split = scan;
        }
        self->left = build(start, split);
        self->right = build(split, end);
        self->left->parent = self;
        self->right->parent = self;
        return self;
    }
};

} // namespace

// Tests the box first, then the edges, and walks the surroundings for a positive radius. Points on
// an edge count as inside, so a point on a shared edge is in both triangles. include_blocked lifts
// the refusal for this triangle alone; blocked neighbours still act as walls in the walk.
bool NavTriangle::contains(float x, float y, float radius, uint8_t include_blocked)
{
    if (!include_blocked && is_blocked(this))
        return false;
    if (x < static_cast<float>(box[0]) || x > static_cast<float>(box[3]) ||
        y < static_cast<float>(box[1]) || y > static_cast<float>(box[4]))
        return false;
    for (int32_t i = 0; i < corner_count; ++i) {
        const NavPoint* a = corners[i];
        const NavPoint* b = corners[(i + 1) % corner_count];
        // Corners run so that the inside gives a negative value. For the edge (0,0) to (10,0), the
        // point (5,3) gives -30 and is inside, while (5,-3) gives 30 and is outside. Doubles keep
        // the products from losing small differences at large coordinates.
        const double side = (static_cast<double>(x) - a->x) * (static_cast<double>(b->y) - a->y) -
                            (static_cast<double>(y) - a->y) * (static_cast<double>(b->x) - a->x);
        if (side > 0.0)
            return false;
    }
    if (radius <= 0.0f)
        return true;
    StampedWalk walk(this);
    int32_t edge = 0;
    return !first_wall(walk, this, x, y, radius, edge);
}

bool NavTriangle::clearance_ok(float x, float y, int32_t stamp, float radius)
{
    // Has to come before the walk, which replaces visit_stamp on this triangle and leaves it at 0.
    if (visit_stamp == stamp)
        return true;
    StampedWalk walk(this);
    int32_t edge = 0;
    return !first_wall(walk, this, x, y, radius, edge);
}

// Measures to the outline, so a point inside the triangle gets the distance to its closest edge
// and not 0.
float NavTriangle::edge_distance_sq(float x, float y) const
{
    float best = no_distance;
    for (int32_t i = 0; i < corner_count; ++i)
        best = std::min(best, segment_distance_sq_float(corner_2d(corners[i]),
                                                        corner_2d(corners[(i + 1) % corner_count]),
                                                        {x, y}));
    return best;
}

// Returns 1 when the disc fits and 0 when it doesn't. The wall is written only when an edge stops
// the disc; a refusal because this triangle is blocked leaves both ends as the caller had them.
int NavTriangle::clearance_wall(float x0, float y0, float x, float y, FloatVec2& wall_start,
                                FloatVec2& wall_end, float radius, uint8_t include_blocked)
{
    if (!include_blocked && is_blocked(this))
        return 0;
    // This triangle's own walls first, then those reached through open edges.
    for (int32_t i = 0; i < corner_count; ++i) {
        const NavPoint* a = corners[i];
        const NavPoint* b = corners[(i + 1) % corner_count];
        const NavTriangle* nb = neighbours[i];
        if ((!nb || is_blocked(nb)) && edge_within(a, b, x, y, radius) &&
            !on_slot_border(this, a, b)) {
            blocking_wall(x0, y0, x, y, a, b, wall_start, wall_end);
            return 0;
        }
    }
    // Stamp 0 switches off the visited test, so the walk is made whatever stamp this triangle
    // holds.
    return clearance_wall_step(x0, y0, x, y, wall_start, wall_end, 0, radius);
}

int NavTriangle::clearance_wall_step(float x0, float y0, float x, float y, FloatVec2& wall_start,
                                     FloatVec2& wall_end, int32_t stamp, float radius)
{
    if (stamp != 0 && visit_stamp == stamp)
        return 1;
    StampedWalk walk(this);
    int32_t edge = 0;
    NavTriangle* t = first_wall(walk, this, x, y, radius, edge);
    if (!t)
        return 1;
    blocking_wall(x0, y0, x, y, t->corners[edge], t->corners[(edge + 1) % t->corner_count],
                  wall_start, wall_end);
    return 0;
}

// Boxes that merely touch the query box are collected too, so the list holds candidates and not
// hits. The list's elements must be triangle pointers, since the address of the pointer is what is
// added.
void NavTreeNode::collect_in_box(const int32_t lo[2], const int32_t hi[2], Dynarr& list) const
{
    if (box[3] < lo[0] || box[0] > hi[0] || box[4] < lo[1] || box[1] > hi[1])
        return;
    if (triangle)
        list.add(&triangle);
    if (left)
        left->collect_in_box(lo, hi, list);
    if (right)
        right->collect_in_box(lo, hi, list);
}

void NavTreeNode::collect_in_box_3d(const int32_t lo[3], const int32_t hi[3], Dynarr& list) const
{
    for (int k = 0; k < 3; ++k)
        if (box[k + 3] < lo[k] || box[k] > hi[k])
            return;
    if (triangle)
        list.add(&triangle);
    if (left)
        left->collect_in_box_3d(lo, hi, list);
    if (right)
        right->collect_in_box_3d(lo, hi, list);
}

// best and best_triangle are carried through the whole recursion. Subtrees whose box is further
// away than best are skipped; on equal distances the triangle found first stays.
void NavTreeNode::nearest(IntVec2 p, int32_t& best, NavTriangle*& best_triangle) const
{
    if (best < box_distance_sq_2d_int(p, {box[0], box[1]}, {box[3], box[4]}))
        return;
    if (triangle) {
        const int32_t e = clamp_to_int(
            triangle->edge_distance_sq(static_cast<float>(p.x), static_cast<float>(p.y)));
        if (!best_triangle || e < best) {
            best_triangle = triangle;
            best = e;
        }
    }
    if (left && right) {
        const int64_t dl =
            box_distance_sq_2d_int(p, {left->box[0], left->box[1]}, {left->box[3], left->box[4]});
        const int64_t dr = box_distance_sq_2d_int(p, {right->box[0], right->box[1]},
                                                  {right->box[3], right->box[4]});
        // The nearer child goes first, so that best has usually shrunk by the time the other one
        // is tested and can be cut off at its box.
        const NavTreeNode* first = dr < dl ? right : left;
        first->nearest(p, best, best_triangle);
        (first == left ? right : left)->nearest(p, best, best_triangle);
    } else if (left) {
        left->nearest(p, best, best_triangle);
    } else if (right) {
        right->nearest(p, best, best_triangle);
    }
}

// A tree that already has nodes is kept as it is, so after a change to the triangles it must be
// emptied before the queries see the change. Triangle numbers start at 1, the scratch vector at 0;
// the sorting touches only the vector.
void NavMesh::build_tree()
{
    if (tree && tree->count() > 0)
        return;
    if (triangle_count() < 1)
        return;
    if (!tree) {
        tree = new BlockArray;
        tree->init_ordered(sizeof(NavTreeNode), tree_block);
    }
    tree->clear_ordered();
    std::vector<NavTriangle*> tris(static_cast<size_t>(triangle_count()));
    for (int32_t i = 1; i <= triangle_count(); ++i)
        tris[static_cast<size_t>(i - 1)] = triangle(i);
    TreeBuilder{*tree, tris}.build(0, tris.size());
}

NavTreeNode* NavMesh::tree_root() const
{
    return tree && tree->count() > 0 ? static_cast<NavTreeNode*>(tree->at(1)) : nullptr;
}

// Fills the member list with the triangles whose box comes near the point. Each call clears the
// list, so results must be used before the next query on this mesh.
bool NavMesh::collect_candidates(float x, float y)
{
    build_tree();
    const NavTreeNode* root = tree_root();
    if (triangle_count() < 1 || !root)
        return false;
    if (!candidates)
        candidates = new Dynarr(sizeof(NavTriangle*), candidate_grow);
    candidates->clear(0);
    // One unit of margin makes up for the loss of the fraction in whole numbers. The arithmetic is
    // in double because a float can't hold 16777216 + 1, and the margin would vanish there.
    const int32_t lo[2] = {clamp_to_int(static_cast<double>(x) - 1.0),
                           clamp_to_int(static_cast<double>(y) - 1.0)};
    const int32_t hi[2] = {clamp_to_int(static_cast<double>(x) + 1.0),
                           clamp_to_int(static_cast<double>(y) + 1.0)};
    root->collect_in_box(lo, hi, *candidates);
    return true;
}

namespace {

NavTriangle* candidate(const Dynarr& list, int32_t n)
{
    return *static_cast<NavTriangle* const*>(list.element(n));
}

} // namespace

int32_t NavMesh::triangle_at(float x, float y, float radius)
{
    if (!collect_candidates(x, y))
        return 0;
    for (int32_t n = candidates->count(); n >= 1; --n) {
        NavTriangle* t = candidate(*candidates, n);
        if (t->contains(x, y, radius, 0))
            return t->number;
    }
    return 0;
}

// Accepts the first triangle whose whole-number height is within 16 of z, limits included: height
// 100 matches z from 84 to 116. If none does, a grid surface triangle containing the point is the
// answer at whatever height, and without one the result is 0.
int32_t NavMesh::triangle_at_height(float x, float y, float z, float radius)
{
    if (!collect_candidates(x, y))
        return 0;
    int32_t result = 0;
    for (int32_t n = candidates->count(); n >= 1; --n) {
        NavTriangle* t = candidate(*candidates, n);
        if (!t->contains(x, y, radius, 0))
            continue;
        if (t->surface == NavTriangle::surface_grid)
            result = t->number;
        const auto h = static_cast<float>(clamp_to_int(t->height_at(x, y)));
        if (h - 16.0f <= z && z <= h + 16.0f)
            return t->number;
    }
    return result;
}

// Of the triangles containing the point, keeps the highest at or under z and the lowest over it.
// With z 50 and heights 20, 45 and 60, below is the one at 45 and above the one at 60. A height is
// written only along with its number, so test the number for 0 before reading it.
void NavMesh::find_triangle_near(float x, float y, float z, float radius, int32_t& above,
                                 float& above_height, int32_t& below, float& below_height,
                                 uint8_t include_blocked)
{
    above = below = 0;
    if (!collect_candidates(x, y))
        return;
    for (int32_t n = candidates->count(); n >= 1; --n) {
        NavTriangle* t = candidate(*candidates, n);
        if (!t->contains(x, y, radius, include_blocked))
            continue;
        const float h = t->height_at(x, y);
        if (h <= z) {
            if (!below || h > below_height) {
                below = t->number;
                below_height = h;
            }
        } else if (!above || h < above_height) {
            above = t->number;
            above_height = h;
        }
    }
}

int32_t NavMesh::nearest_triangle(int32_t x, int32_t y)
{
    build_tree();
    const NavTreeNode* root = tree_root();
    if (triangle_count() < 1 || !root)
        return 0;
    int32_t best = INT32_MAX;
    NavTriangle* found = nullptr;
    root->nearest({x, y}, best, found);
    return found ? found->number : 0;
}

// bound is a squared distance and the result must be strictly under it. With bound 100, a leaf
// whose box is at 80 but whose edges are at 150 raises best to 150, and unless a nearer one
// follows the answer is 0.
int32_t NavMesh::nearest_triangle_within(int32_t x, int32_t y, int32_t bound)
{
    build_tree();
    const NavTreeNode* root = tree_root();
    if (triangle_count() < 1 || !root)
        return 0;
    int32_t best = bound;
    NavTriangle* found = nullptr;
    root->nearest({x, y}, best, found);
    // The first leaf reached is taken whatever its distance; only one
    // below the bound answers.
    return found && best < bound ? found->number : 0;
}

// Returns 1 with the exit point when the segment leaves the triangle, 0 when it ends before
// leaving or its line misses the triangle, and 2 when the triangle is unknown or lies wholly
// behind the start or beyond the end. neighbour may be set for 0 and 2 as well, so use it only
// with 1.
int NavMesh::segment_exit(int32_t& neighbour, int32_t& exit_x, int32_t& exit_y, int32_t number,
                          int32_t x0, int32_t y0, int32_t x1, int32_t y1) const
{
    neighbour = 0;
    const NavTriangle* t = triangle(number);
    if (!t)
        return 2;
    float t_enter = no_distance, t_exit = -no_distance;
    const IntVec2 s0{x0, y0}, s1{x1, y1};
    const int64_t mx = static_cast<int64_t>(x1) - x0, my = static_cast<int64_t>(y1) - y0;
    for (int32_t i = 0; i < t->corner_count; ++i) {
        const NavPoint* a = t->corners[i];
        const NavPoint* b = t->corners[(i + 1) % t->corner_count];
        int64_t p = 0, q = 0, r = 0;
        // Only r is limited, which keeps the crossing on the edge. q / p is the position along the
        // segment and may fall outside 0 to 1, so a segment starting inside still gets an entry,
        // at a negative position.
        if (!segment_intersect_int(s0, s1, {a->x, a->y}, {b->x, b->y}, p, q, r) || r < 0 || r > p)
            continue;
        const float at = static_cast<float>(static_cast<double>(q) / static_cast<double>(p));
        // The sign tells entering from leaving, by the same corner order as in contains. Moving by
        // (10,0) across an edge that runs (0,10) gives 100, which is leaving.
        const int64_t side =
            mx * (static_cast<int64_t>(b->y) - a->y) - my * (static_cast<int64_t>(b->x) - a->x);
        if (side < 0) {
            t_enter = at;
        } else {
            t_exit = at;
            if (t->neighbours[i])
                neighbour = t->neighbours[i]->number;
        }
    }
    if (t_exit < t_enter)
        return 0;
    if (t_exit < 0.0f || t_enter > 1.0f)
        return 2;
    if (t_exit > 1.0f)
        return 0;
    const IntVec2 exit = vec2_add(s0, vec2_scale(vec2_sub(s1, s0), t_exit));
    exit_x = exit.x;
    exit_y = exit.y;
    return 1;
}

int NavMesh::segment_exit_3d(int32_t& neighbour, D3DVECTOR& exit, int32_t number,
                             const D3DVECTOR& start, const D3DVECTOR& end) const
{
    neighbour = 0;
    const NavTriangle* t = triangle(number);
    if (!t)
        return 2;
    float t_enter = no_distance, t_exit = -no_distance;
    bool left_once = false;
    const float mx = end.x - start.x, my = end.y - start.y;
    for (int32_t i = 0; i < t->corner_count; ++i) {
        const NavPoint* a = t->corners[i];
        const NavPoint* b = t->corners[(i + 1) % t->corner_count];
        float p = 0, q = 0, r = 0;
        if (!segment_intersect_float({start.x, start.y}, {end.x, end.y}, corner_2d(a), corner_2d(b),
                                     p, q, r) ||
            r < 0.0f || r > p)
            continue;
        const float at = q / p;
        const float side =
            mx * static_cast<float>(b->y - a->y) - my * static_cast<float>(b->x - a->x);
        if (side < 0.0f) {
            // A line through a vertex can cross several edges on one side. The earliest entry and
            // the latest exit are kept, so the order of the edges doesn't decide the span.
            t_enter = std::min(t_enter, at);
        } else if (!left_once || at > t_exit) {
            left_once = true;
            t_exit = at;
            if (t->neighbours[i])
                neighbour = t->neighbours[i]->number;
        }
    }
    if (t_exit < t_enter)
        return 0;
    if (t_exit < 0.0f || t_enter > 1.0f)
        return 2;
    if (t_exit > 1.0f)
        return 0;
    exit = {start.x + (end.x - start.x) * t_exit, start.y + (end.y - start.y) * t_exit,
            start.z + (end.z - start.z) * t_exit};
    return 1;
}

// Follows the straight line from triangle to triangle and pulls the target back to where it stops.
// Returns 2 when the target is reached or nearly so, 1 when it was shortened, and 0 when there is
// no start triangle or the first one gives no usable exit.
int NavMesh::walk_probe(float x, float y, float z, float& target_x, float& target_y,
                        float& target_z, float radius, int32_t start_number)
{
    if (triangle_count() < 1)
        return 0;
    const int32_t first = start_number ? start_number : triangle_at_height(x, y, z, 0.0f);
    if (!triangle(first))
        return 0;
    const D3DVECTOR start{x, y, z}, target{target_x, target_y, target_z};
    int32_t current = first;
    D3DVECTOR exit{}, last_exit = start;
    int32_t next = 0;
    int answer = segment_exit_3d(next, exit, current, start, target);
    // Rounding at a vertex can hand a walk back and forth; no straight walk
    // crosses more triangles than the mesh has.
    for (int32_t steps = 0; answer == 1 && steps < triangle_count(); ++steps) {
        const NavTriangle* nb = triangle(next);
        // Leaving the loop here keeps answer at 1 and exit on the edge of the current triangle,
        // which becomes the new target below.
        if (!nb || is_blocked(nb) ||
            (radius > 0.0f && nb->block_state == NavTriangle::blocked_with_clearance))
            break;
        current = next;
        last_exit = exit;
        answer = segment_exit_3d(next, exit, current, start, target);
    }
    if (answer == 0)
        return 2;
    if (answer == 1) {
        const float dx = target_x - exit.x, dy = target_y - exit.y;
        target_x = exit.x;
        target_y = exit.y;
        target_z = exit.z;
        // Stopping less than 10 units short in the plane counts as arrival, though the target is
        // still moved: a gap of (6,7) gives 85 and returns 2, (6,8) gives 100 and returns 1.
        return dx * dx + dy * dy >= 100.0f ? 1 : 2;
    }
    // The walk lost the line in a later triangle, so the point where it entered that triangle is
    // the last one known to be on the path.
    if (current != first) {
        target_x = last_exit.x;
        target_y = last_exit.y;
        target_z = last_exit.z;
        return 1;
    }
    target_x = x;
    target_y = y;
    target_z = z;
    return 0;
}

// Tests only triangles reached in exactly wanted steps from the first. Nothing is marked as
// visited, so paths may turn back and repeat: with three neighbours each, 4 steps make up to 81
// paths. Blocked triangles are passed through and rejected only as the final one.
int NavMesh::find_at_depth(int32_t& out, int32_t number, float x, float y, float radius,
                           int32_t depth, int32_t wanted)
{
    NavTriangle* t = triangle(number);
    if (!t || depth > wanted)
        return 0;
    if (depth == wanted) {
        if (!t->contains(x, y, radius, 0))
            return 0;
        out = number;
        return 1;
    }
    for (int32_t i = 0; i < t->corner_count; ++i)
        if (t->neighbours[i] &&
            find_at_depth(out, t->neighbours[i]->number, x, y, radius, depth + 1, wanted))
            return 1;
    return 0;
}

// best is a squared distance the caller must set beforehand as the limit; out is written only when
// some triangle beats it. Unlike find_at_depth this weighs every triangle on the way, blocked ones
// included.
void NavMesh::nearest_within_depth(int32_t& out, int32_t number, float x, float y, int32_t depth,
                                   int32_t wanted, float& best)
{
    const NavTriangle* t = triangle(number);
    if (!t)
        return;
    const float e = t->edge_distance_sq(x, y);
    if (e < best) {
        best = e;
        out = number;
    }
    if (depth >= wanted)
        return;
    for (int32_t i = 0; i < t->corner_count; ++i)
        if (t->neighbours[i])
            nearest_within_depth(out, t->neighbours[i]->number, x, y, depth + 1, wanted, best);
}
