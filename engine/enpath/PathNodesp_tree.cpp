/*
 * Answers nearest-node, nearest-link and box queries over a path graph through a binary tree of
 * cells. The first query builds it: build_tree lists the nodes and build_cell splits the list
 * until each leaf holds one. A search walks down from the root with one PathNodeQuery, which
 * carries the best node, link, squared distance and gap so far and lets whole cells be skipped.
 * The gap is the distance to the rim of a node or link, with -1 for a position inside a node. A
 * tree that has cells is not rebuilt, so clear_tree must run before changed nodes count.
 */
#include "enpath/BlockArray.h"
#include "enpath/PathNodesp.h"

#include "ilib/Dynarr.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int32_t cells_per_block = 2048;
constexpr float height_window = 60.0f;

float coord(const D3DVECTOR& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

float& coord(D3DVECTOR& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

float distance_sq(const D3DVECTOR& a, const D3DVECTOR& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

void grow(D3DVECTOR& lo, D3DVECTOR& hi, const D3DVECTOR& a, const D3DVECTOR& b)
{
    lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
    hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
}

// A cell is passed over only when its box lies beyond both limits. With gap 10 and d2 400, a box
// at squared distance 225 is still visited, since 400 is not below 225; at 900 it is skipped. A
// negative gap leaves d2 as the sole limit.
bool skipped(const PathNodeTreeCell& cell, const D3DVECTOR& position, const PathNodeQuery& q)
{
    const float b = box_distance_sq(position, cell.bounds_min, cell.bounds_max);
    return (q.gap < 0 || q.gap * q.gap < b) && q.d2 < b;
}

// Nearer child first, the first one on a tie.
template <class Visit>
void visit_children(const PathNodeTreeCell& cell, const D3DVECTOR& position, Visit&& visit)
{
    if (cell.first && cell.second) {
        const float a = box_distance_sq(position, cell.first->bounds_min, cell.first->bounds_max);
        const float b = box_distance_sq(position, cell.second->bounds_min, cell.second->bounds_max);
        if (b < a) {
            visit(*cell.second);
            visit(*cell.first);
        } else {
            visit(*cell.first);
            visit(*cell.second);
        }
    } else if (cell.first) {
        visit(*cell.first);
    } else if (cell.second) {
        visit(*cell.second);
    }
}

// A link against the query: taken when it beats the best so far.
bool take_link(const PathLink& l, const D3DVECTOR& position, PathNodeQuery& q)
{
    const float e = segment_distance_sq_2d(l.a->position, l.b->position, position);
    // Outside the width the gap decides and e breaks ties: width 20 and e 900 give a gap of 10.
    // Inside, the gap is 0, which beats a positive one, and against another 0 the smaller e wins.
    // With no node yet, the link is taken whatever the limits say.
    if (e >= l.width * l.width) {
        const float g = std::sqrt(e) - l.width;
        if (q.node && !(g < q.gap) && !(g == q.gap && e < q.d2))
            return false;
        q.d2 = e;
        q.gap = g;
    } else {
        if (q.node && !(q.gap > 0) && !(e < q.d2))
            return false;
        q.d2 = e;
        q.gap = 0;
    }
    return true;
}

} // namespace

float box_distance_sq(const D3DVECTOR& p, const D3DVECTOR& lo, const D3DVECTOR& hi)
{
    // Each axis adds only what sticks out, so a point inside the box gives 0. An x of 5 against 8
    // to 12 adds 9.
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float v = coord(p, axis);
        const float d = v < coord(lo, axis)   ? coord(lo, axis) - v
                        : v > coord(hi, axis) ? v - coord(hi, axis)
                                              : 0.0f;
        sum += d * d;
    }
    return sum;
}

float segment_distance_sq_2d(const D3DVECTOR& a, const D3DVECTOR& b, const D3DVECTOR& p)
{
    const float bx = b.x - a.x, by = b.y - a.y;
    const float px = p.x - a.x, py = p.y - a.y;
    const float len_sq = bx * bx + by * by;
    const float to_a = px * px + py * py;
    if (len_sq == 0.0f)
        return to_a;
    const float t = bx * px + by * py;
    // t runs from 0 to len_sq along the segment. For a (0,0), b (10,0) and p (4,3), t is 40 of 100
    // and cross is 30, giving 900 / 100 = 9. Beyond either end, the nearer end counts.
    if (t >= 0.0f && t <= len_sq) {
        const float cross = bx * py - by * px;
        return cross * cross / len_sq;
    }
    const float qx = p.x - b.x, qy = p.y - b.y;
    return std::min(to_a, qx * qx + qy * qy);
}

void PathNodeTreeCell::find_nearest(const PathNodesp& graph, const D3DVECTOR& position, float r,
                                    PathNodeQuery& q) const
{
    if (skipped(*this, position, q))
        return;
    if (node && graph.node_set_enabled(*node)) {
        const PathNode& n = *node;
        if (std::fabs(position.z - n.position.z) < height_window) {
            const float e = distance_sq(position, n.position);
            const float r2 = n.radius * n.radius;
            if (e >= r2) {
                const float g = std::sqrt(e) - n.radius;
                if (!q.node || g < q.gap || (g == q.gap && e < q.d2))
                    q = {node, nullptr, e, g};
            } else if (r == 0.0f || std::sqrt(e) + r >= n.radius) {
                // The walker's circle reaches the rim, or no radius was given: node radius 100,
                // walker 20 and distance 85 land here, as 105 >= 100. Results with a gap of 0 or
                // more give way; among enclosing nodes the nearer centre wins.
                if (!q.node || q.gap >= 0 || e < q.d2)
                    q = {node, nullptr, e, -1.0f};
            } else {
                // The whole circle fits, as at distance 70 in the same case. Storing d2 as 0 stops
                // partly enclosing nodes from winning later, so two full fits must be compared by
                // measuring the old node's distance afresh.
                const bool keep =
                    q.node && q.d2 <= 0 && distance_sq(position, q.node->position) <= e;
                if (!keep)
                    q = {node, nullptr, 0.0f, -1.0f};
            }
        }
        for (int16_t i = 0; i < n.link_count && q.gap >= 0; ++i) {
            const PathLink* l = n.links[i];
            if (!l || !graph.node_set_enabled(*n.neighbours[i]))
                continue;
            const float lo = std::min(l->a->position.z, l->b->position.z) - height_window;
            const float hi = std::max(l->a->position.z, l->b->position.z) + height_window;
            if (position.z < lo || position.z > hi)
                continue;
            if (take_link(*l, position, q)) {
                q.link = const_cast<PathLink*>(l);
                // The link's nearer end becomes the node, b on a tie, while d2 and gap still
                // describe the link.
                q.node =
                    distance_sq(position, l->b->position) <= distance_sq(position, l->a->position)
                        ? l->b
                        : l->a;
            }
        }
    }
    visit_children(*this, position,
                   [&](const PathNodeTreeCell& c) { c.find_nearest(graph, position, r, q); });
}

void PathNodeTreeCell::find_nearest_with_key(const PathNodesp& graph, int32_t key,
                                             const D3DVECTOR& position, PathNodeQuery& q) const
{
    // Unlike find_nearest, this walk has no height window or walker radius, and a node can enter q
    // only if its spawn value equals key.
    if (skipped(*this, position, q))
        return;
    auto has_key = [key](const PathNode* n) { return n->spawn && *n->spawn == key; };
    if (node && graph.node_set_enabled(*node)) {
        const PathNode& n = *node;
        const float e = distance_sq(position, n.position);
        if (e < n.radius * n.radius) {
            if (has_key(node) && (!q.node || q.gap >= 0 || e < q.d2))
                q = {node, nullptr, e, -1.0f};
        } else {
            const float g = std::sqrt(e) - n.radius;
            if (has_key(node) && (!q.node || g < q.gap || (g == q.gap && e < q.d2)))
                q = {node, nullptr, e, g};
        }
        // Links are tried even when this node lacks the key, because the other end may carry it.
        for (int16_t i = 0; i < n.link_count && q.gap >= 0; ++i) {
            const PathLink* l = n.links[i];
            if (!l || !graph.node_set_enabled(*n.neighbours[i]) ||
                (!has_key(l->a) && !has_key(l->b)))
                continue;
            if (take_link(*l, position, q)) {
                q.link = const_cast<PathLink*>(l);
                if (has_key(l->a) && has_key(l->b))
                    q.node = distance_sq(position, l->b->position) <=
                                     distance_sq(position, l->a->position)
                                 ? l->b
                                 : l->a;
                else
                    q.node = has_key(l->a) ? l->a : l->b;
            }
        }
    }
    visit_children(*this, position, [&](const PathNodeTreeCell& c) {
        c.find_nearest_with_key(graph, key, position, q);
    });
}

void PathNodeTreeCell::collect_in_box(const PathNodesp& graph, const D3DVECTOR& box_min,
                                      const D3DVECTOR& box_max, Dynarr& out) const
{
    // Touching boxes overlap. build_cell widens leaf bounds, so a collected node's own box may
    // still lie outside the query.
    if (bounds_max.x < box_min.x || bounds_min.x > box_max.x || bounds_max.y < box_min.y ||
        bounds_min.y > box_max.y || bounds_max.z < box_min.z || bounds_min.z > box_max.z)
        return;
    if (node && graph.node_set_enabled(*node)) {
        PathNode* n = node;
        out.add(&n);
    }
    if (first)
        first->collect_in_box(graph, box_min, box_max, out);
    if (second)
        second->collect_in_box(graph, box_min, box_max, out);
}

PathNodeTreeCell* PathNodesp::build_cell(PathNode** first, PathNode** end)
{
    if (first == end)
        return nullptr;
    D3DVECTOR lo = (*first)->position, hi = lo;
    D3DVECTOR bounds_lo = (*first)->box_min, bounds_hi = (*first)->box_max;
    for (PathNode** p = first; p != end; ++p) {
        grow(lo, hi, (*p)->position, (*p)->position);
        grow(bounds_lo, bounds_hi, (*p)->box_min, (*p)->box_max);
    }
    const D3DVECTOR centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    const float ex = hi.x - lo.x, ey = hi.y - lo.y, ez = hi.z - lo.z;
    const int axis = ex >= ey && ex >= ez ? 0 : ey >= ez ? 1 : 2;

    // This pointer is used across the recursive calls, so cells must not move when more are
    // allocated. The root is allocated before its children, and tree_root relies on it being
    // number 1.
    auto* cell = static_cast<PathNodeTreeCell*>(tree->get(tree->alloc(nullptr)));
    cell->axis = axis;
    cell->bounds_min = bounds_lo;
    cell->bounds_max = bounds_hi;
    cell->centre = centre;
    if (end - first == 1) {
        cell->node = *first;
        return cell;
    }

    // At least two nodes remain, so the middle leaves neither side empty and the recursion ends,
    // even when all nodes share one position.
    PathNode** mid = first + (end - first) / 2;
    if (ex != 0 || ey != 0 || ez != 0) {
        const float key = coord(centre, axis);
        PathNode** unsorted_end = end;
        PathNode** p = first;
        // Nodes below key end up before p, the others from p on. For x values 0, 10 and 100 the
        // centre is 50, giving {0, 10} and {100}. p stays put after a swap because the element
        // swapped in is untested.
        while (p != unsorted_end) {
            if (coord((*p)->position, axis) < key)
                ++p;
            else
                std::swap(*p, *--unsorted_end);
        }
        // Rounding can leave one side empty: split at the middle then.
        if (p != first && p != end)
            mid = p;
    }
    // Gives (10 + 100) / 2 = 55 in that example. The halves are not sorted, so this pair need not
    // be the closest, but grow only enlarges, so each child still covers its nodes' boxes.
    const float split = (coord((*(mid - 1))->position, axis) + coord((*mid)->position, axis)) / 2;

    if (PathNodeTreeCell* a = build_cell(first, mid)) {
        a->parent = cell;
        D3DVECTOR top = cell->bounds_max;
        coord(top, axis) = split;
        grow(a->bounds_min, a->bounds_max, cell->bounds_min, top);
        cell->first = a;
    }
    if (PathNodeTreeCell* b = build_cell(mid, end)) {
        b->parent = cell;
        D3DVECTOR bottom = cell->bounds_min;
        coord(bottom, axis) = split;
        grow(b->bounds_min, b->bounds_max, bottom, cell->bounds_max);
        cell->second = b;
    }
    return cell;
}

void PathNodesp::build_tree()
{
    if ((tree && tree->highest() > 0) || node_count() == 0)
        return;
    if (!tree) {
        tree = new BlockArray;
        tree->init(sizeof(PathNodeTreeCell), cells_per_block);
    }
    tree->clear();
    std::vector<PathNode*> order;
    order.reserve(static_cast<size_t>(node_count()));
    // Node numbers start at 1, and build_cell dereferences each entry, so get_node must deliver a
    // node for every number. Cells keep these pointers after order is gone.
    for (int32_t i = 1; i <= node_count(); ++i)
        order.push_back(get_node(i));
    build_cell(order.data(), order.data() + order.size());
}

void PathNodesp::clear_tree()
{
    if (tree)
        tree->clear();
}

const PathNodeTreeCell* PathNodesp::tree_root() const
{
    return tree && tree->highest() > 0 ? static_cast<const PathNodeTreeCell*>(tree->get(1))
                                       : nullptr;
}

int32_t PathNodesp::nearest_node_number(const D3DVECTOR& position, float d2, float walker_radius)
{
    if (!nodes)
        return 0;
    build_tree();
    const PathNodeTreeCell* root = tree_root();
    if (!root)
        return 0;
    // The square of 1e9 is so large that, on ordinary coordinates, no cell is skipped until a
    // first candidate has set both limits.
    PathNodeQuery q{nullptr, nullptr, d2, 1e9f};
    root->find_nearest(*this, position, walker_radius, q);
    return q.node ? q.node->number : 0;
}

int32_t PathNodesp::nearest_node_for_walker(const D3DVECTOR& position, float walker_radius,
                                            PathLink** link)
{
    if (link)
        *link = nullptr;
    if (!nodes)
        return 0;
    build_tree();
    const PathNodeTreeCell* root = tree_root();
    if (!root)
        return 0;
    // Both limits mean 1000 units, as d2 is squared. They apply to boxes: in a visited cell the
    // first candidate is taken at any distance.
    PathNodeQuery q{nullptr, nullptr, 1000000.0f, 1000.0f};
    root->find_nearest(*this, position, walker_radius, q);
    if (link)
        *link = q.link;
    return q.node ? q.node->number : 0;
}

void PathNodesp::nearest_node(int32_t key, const D3DVECTOR& position, float& d2, float& gap,
                              PathNode*& best, PathLink** link)
{
    build_tree();
    const PathNodeTreeCell* root = tree_root();
    if (!root)
        return;
    // The caller's values go in as the best so far, so one call can carry on from another; without
    // a tree they stay unchanged.
    PathNodeQuery q{best, link ? *link : nullptr, d2, gap};
    root->find_nearest_with_key(*this, key, position, q);
    d2 = q.d2;
    gap = q.gap;
    best = q.node;
    if (link)
        *link = q.link;
}
