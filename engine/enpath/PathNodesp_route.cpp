/*
 * Turns a start and a goal position into route points for a walker of radius r, over a graph of
 * circular nodes joined by links of a given width. find_route snaps both positions to nodes,
 * answers at once when one circle covers both, and otherwise has search lay a node path, which
 * make_route_points turns into points before straighten gets them. Points are placed in circles
 * and corridors shrunk by r, so that the walker can be treated as a point. Links between nodes of
 * one non-zero type are walked by the node centres instead of in a free lane. free_travel_distance
 * follows a straight line over the same graph.
 */
#include "enpath/PathNodeList.h"
#include "enpath/PathNodesp.h"
#include "enpath/RoutePointList.h"

#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>

namespace {

D3DVECTOR operator+(D3DVECTOR a, D3DVECTOR b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
D3DVECTOR operator-(D3DVECTOR a, D3DVECTOR b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3DVECTOR operator*(D3DVECTOR a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
float dot(D3DVECTOR a, D3DVECTOR b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float length(D3DVECTOR a)
{
    return std::sqrt(dot(a, a));
}
// Zero stays zero: a zero length gives no direction.
D3DVECTOR over(D3DVECTOR a, float s)
{
    return s == 0.0f ? D3DVECTOR{0, 0, 0} : a * (1.0f / s);
}
D3DVECTOR normalise(D3DVECTOR a)
{
    return over(a, length(a));
}
// A link of width zero thus gives no sideways shift instead of an infinite one.
float safe_div(float a, float b)
{
    return b == 0.0f ? 0.0f : a / b;
}

// Type 0 joins nothing, not even another 0. A null node gives false, which the last node of a path
// relies on, having no next.
bool type_joined(const PathNode* a, const PathNode* b)
{
    return a && b && a->type != 0 && a->type == b->type;
}
bool type_link(const PathLink* l)
{
    return l && type_joined(l->a, l->b);
}
float dist_sq(D3DVECTOR a, D3DVECTOR b)
{
    return dot(a - b, a - b);
}
bool inside_shrunk(D3DVECTOR p, const PathNode* n, float r)
{
    // Squaring loses the sign of k, so the test only means something for r up to the radius.
    // Callers compare the two first, or pass path nodes that search has already filtered by
    // radius.
    const float k = n->radius - r;
    return dist_sq(p, n->position) <= k * k;
}
// q inside the node's shrunk circle, or moved onto its rim.
D3DVECTOR clamp_to(const PathNode* n, D3DVECTOR q, float r)
{
    if (inside_shrunk(q, n, r))
        return q;
    return n->position + normalise(q - n->position) * (n->radius - r);
}

void add(RoutePointList& points, D3DVECTOR p, int32_t kind)
{
    points.add_point(p.x, p.y, p.z, kind, nullptr);
}

// The larger root of (q + c t)^2 = k^2, for c != 0.
float larger_root(float q, float c, float k)
{
    // From inside a band of half-width k this is the border ahead, whichever way c points: q = 3,
    // k = 5 gives max(4, -16) = 4 for c = 0.5 and max(-4, 16) = 16 for c = -0.5.
    return std::max((k - q) / c, (-k - q) / c);
}

} // namespace

// Returns 1 when the goal's node is reached, which does not promise that the last point is q. On 0
// the points may still hold a partial route towards the goal. The early returns for a single
// circle skip both search and straighten, and leave the start node in out.
int PathNodesp::find_route(const D3DVECTOR& p, const D3DVECTOR& q_in, RoutePointList& points,
                           float r, int32_t budget, PathNode** out, int32_t first)
{
    if (!nodes)
        return 0;
    D3DVECTOR q = q_in;
    PathLink* start_link = nullptr;
    PathLink* goal_link = nullptr;
    const int32_t s = nearest_node_for_walker(p, r, &start_link);
    const int32_t g = nearest_node_for_walker(q, r, &goal_link);
    if (out)
        *out = nullptr;
    if (s == 0 || g == 0)
        return 0;
    PathNode* start = get_node(s);
    PathNode* goal = get_node(g);
    if (out)
        *out = start;

    if (start == goal) {
        add(points, p, start->type);
        if (r <= goal->radius) {
            // A goal outside the shrunk circle is approached in a straight line as far as the
            // graph allows. On a typed link from a typed node no second point is added.
            if (!inside_shrunk(q, goal, r)) {
                if (!goal_link || !type_link(goal_link) || start->type == 0) {
                    const D3DVECTOR v = q - p;
                    const float len = length(v);
                    // Besides the division, this keeps out a wanted distance of zero, for which
                    // free_travel_distance answers 1.
                    if (len > 0.0f) {
                        const D3DVECTOR d = v * (1.0f / len);
                        add(points, p + d * free_travel_distance(p, d, len, r, nullptr), 0);
                    }
                }
            } else {
                add(points, q, 0);
            }
        }
        return 1;
    }
    auto inside = [](D3DVECTOR x, const PathNode* n) {
        return dist_sq(x, n->position) < n->radius * n->radius;
    };
    // Here the full radius counts, not the shrunk one; clamp_to then brings the end point in by r.
    if (inside(p, goal)) {
        add(points, p, goal->type);
        if (r <= goal->radius)
            add(points, clamp_to(goal, q, r), goal->type);
        return 1;
    }
    if (inside(q, start)) {
        add(points, p, start->type);
        if (r <= start->radius)
            add(points, clamp_to(start, q, r), start->type);
        return 1;
    }

    PathNodeList path;
    // On 0 the path still leads to the best node found, by h + g / 16, or has been cleared.
    int result = search(start, goal, next_search_id(), path, r, budget);
    if (!result) {
        if (out)
            *out = path.count() > 0 ? path.node_at(path.count()) : nullptr;
        make_route_points(path, points, p, q, r, start, start_link, goal);
    } else {
        const int32_t n = path.count();
        PathNode* last = path.node_at(n);
        PathNode* prev = path.node_at(n - 1);
        // A typed last node is entered by its centre, so a goal beyond its shrunk circle is
        // replaced by that centre.
        if (!goal_link) {
            if (last->type != 0 && length(q - last->position) > last->radius - r)
                q = last->position;
        } else if (type_link(goal_link)) {
            // The goal sits on the typed link that ends the path: the last node is dropped and its
            // predecessor becomes the goal, so the walker is not led past q to the far centre.
            // goal has to change along with the path, as make_route_points compares it with the
            // path's end.
            if (last == goal && (goal_link->a == prev || goal_link->b == last)) {
                path.remove_at(n);
                goal = prev;
            } else {
                q = last->position;
                goal = last;
            }
        }
        make_route_points(path, points, p, q, r, start, start_link, goal);
        if (out)
            *out = path.node_at(path.count());
    }
    points.straighten(*this, r, first);
    return result;
}

// Node 0 is the start and node n the last. A path with n below 1 adds no points, not even p.
void PathNodesp::make_route_points(const PathNodeList& path, RoutePointList& points, D3DVECTOR p,
                                   D3DVECTOR q, float r, PathNode*, PathLink* start_link,
                                   PathNode* goal)
{
    const int32_t n = path.count();
    if (n < 1)
        return;
    // Drawn once for the whole route, so that the walker keeps one relative lane through all its
    // corridors. A draw of 0.75 gives k = 0.5, half of the usable width to one side.
    const float k = 2.0f * (misc.random_unit_closed() - 0.5f);
    PathNode* cur = path.node_at(0);
    PathNode* next = path.node_at(1);
    D3DVECTOR pos = p;
    add(points, p, 0);

    // Leaving the start position for the first node.
    if (!(type_joined(cur, next) && dist_sq(p, cur->position) <= r * r)) {
        if (start_link && start_link->width > r) {
            PathNode* prev = start_link->a == cur ? start_link->b : start_link->a;
            // The side vector is turned to match the walk from prev to cur. It is taken to be as
            // long as the link is wide, hence the divisions by width further down.
            const D3DVECTOR s0 = start_link->b == cur ? start_link->side : start_link->side * -1;
            const D3DVECTOR u = over(cur->position - prev->position, start_link->length);
            const D3DVECTOR w = pos - prev->position;
            // Pythagoras: the squared offset from the link's centre line, what is left of w once
            // its part along u is gone.
            const float lateral_sq = dot(w, w) - dot(w, u) * dot(w, u);
            const float inner = start_link->width - r;
            if (lateral_sq > inner * inner) {
                const float m = std::max(inner, 0.0f);
                const float sign = dot(s0, w) > 0 ? -1.0f : 1.0f;
                // Slides pos straight back to the edge of the shrunk corridor. With width 10, r 2
                // and an offset of 9, inner is 8 and the shift is 1 / 10 of the side vector, one
                // unit.
                pos = pos + s0 * safe_div((std::sqrt(lateral_sq) - m) * sign, start_link->width);
            }
            // A typed path goes on from the centre, so both the corrected position and the centre
            // become points.
            if (type_joined(cur, next) && dist_sq(pos, cur->position) > r * r) {
                add(points, pos, 0);
                pos = cur->position;
            }
            add(points, pos, 0);
        }
        if (cur->radius > r && !inside_shrunk(pos, cur, r)) {
            if (!type_joined(cur, next))
                pos = cur->position + normalise(pos - cur->position) * (cur->radius - r);
            add(points, pos, 0);
        }
    }

    PathNode* prev = nullptr;
    const PathLink* prev_link = nullptr;
    D3DVECTOR side{0, 0, 0};
    bool reached = false;
    // Each round first enters cur's circle if pos is not yet in it, then leaves towards next if
    // pos lies outside the lane of that link. A pos that already serves both adds no point.
    for (int32_t i = 0; i <= n && cur; ++i) {
        next = i < n ? path.node_at(i + 1) : nullptr;
        const PathLink* link = nullptr;
        bool forward = false;
        for (int16_t l = 0; next && l < cur->link_count; ++l) {
            const PathLink* c = cur->links[l];
            if (c->a == next || c->b == next) {
                link = c;
                forward = c->b == next;
                break;
            }
        }

        if (i >= 1 && !inside_shrunk(pos, cur, r)) {
            if (type_joined(prev, cur)) {
                // Marks the goal as placed, so that the end step below does not add it again.
                if (!next && dist_sq(q, cur->position) <= cur->radius * cur->radius) {
                    pos = q;
                    reached = true;
                } else {
                    pos = cur->position;
                }
                add(points, pos, cur->type);
            } else if (next && type_joined(cur, next)) {
                pos = cur->position;
                add(points, pos, 0);
            } else if (cur == goal && prev_link &&
                       std::fabs((q.x - goal->position.x) * side.x +
                                 (q.y - goal->position.y) * side.y) < prev_link->width) {
                // The goal lies within the corridor that led here.
                break;
            } else if (prev_link) {
                // side still belongs to prev_link here: the round before set it, since this branch
                // is only reached over an untyped link.
                const D3DVECTOR u = over(cur->position - prev->position, prev_link->length);
                const float a = std::max(cur->radius - r, 0.0f);
                const float b = std::max(prev_link->width - r, 0.0f);
                const float lane = k * b;
                // Puts the entry point on the shrunk rim, on the near side of the centre. Radius
                // 10, r 2, width 8 and k 0.5 give a = 8, lane = 3 and along = sqrt(64 - 9), about
                // 7.4. A lane wider than the circle gives along = 0.
                const float along = std::sqrt(std::max(a * a - lane * lane, 0.0f));
                pos = cur->position + side * safe_div(lane, prev_link->width) - u * along;
                add(points, pos, 0);
            }
        }

        if (i < n && link && !type_joined(cur, next)) {
            side = forward ? link->side : link->side * -1;
            const D3DVECTOR u = over(next->position - cur->position, link->length);
            const D3DVECTOR w = pos - cur->position;
            const float lateral_sq = dot(w, w) - dot(w, u) * dot(w, u);
            const float inner = link->width - r;
            if (lateral_sq > inner * inner) {
                // At the start the walker only slides sideways from where it stands; at later
                // nodes it leaves through the far rim, in the same lane k.
                if (i == 0) {
                    const float m = std::max(inner, 0.0f);
                    const float sign = dot(side, w) > 0 ? -1.0f : 1.0f;
                    pos = pos + side * safe_div((std::sqrt(lateral_sq) - m) * sign, link->width);
                } else {
                    const float a = std::max(cur->radius - r, 0.0f);
                    const float lane = k * std::max(inner, 0.0f);
                    const float along = std::sqrt(std::max(a * a - lane * lane, 0.0f));
                    pos = cur->position + u * along + side * safe_div(lane, link->width);
                }
                add(points, pos, 0);
            }
        }
        prev = cur;
        prev_link = link;
        cur = next;
    }

    // Also reached through the corridor break above, which leaves the goal to be added here. An
    // end other than goal means the search fell short, so the route finishes at that node's centre
    // and q is not used.
    if (!reached) {
        PathNode* end = path.node_at(n);
        if (end == goal && r <= goal->radius)
            add(points, clamp_to(goal, q, r), 0);
        else if (end != goal)
            points.set_last(end->position.x, end->position.y, end->position.z, 0);
    }
}

// Distances are counted in multiples of d, so d must have unit length. Returns wanted when the
// line is clear that far, otherwise the shorter distance covered.
float PathNodesp::free_travel_distance(const D3DVECTOR& x0, const D3DVECTOR& d, float wanted,
                                       float r, float* width)
{
    if (!nodes)
        return 0.0f;
    if (wanted <= 0.0f)
        return 1.0f;
    D3DVECTOR x = x0;
    // x is the walker's position within the shrunk shapes; y runs ahead to the border of the full
    // ones and is where the next node is looked up.
    D3DVECTOR y = x0;
    float travelled = 0.0f;
    bool first = true;
    int32_t last_node = 0;

    // Moves through a node's shrunk circle; t_shrunk is how far it went.
    auto circle_step = [&](const PathNode* node, float& t_shrunk) {
        const D3DVECTOR w = x - node->position;
        const float a = dot(d, d);
        const float b = 2.0f * dot(w, d);
        const float inner = node->radius - r;
        const float disc1 = b * b - 4.0f * a * (dot(w, w) - inner * inner);
        const float disc2 = b * b - 4.0f * a * (dot(w, w) - node->radius * node->radius);
        if (disc1 < 0.0f || a == 0.0f)
            return false;
        // The larger root is the way out of the circle. From the centre of a circle of radius 10
        // with r = 2, t_shrunk is 8 and t_full is 10.
        t_shrunk = (std::sqrt(disc1) - b) / (2.0f * a);
        if (disc2 >= 0.0f) {
            const float t_full = (std::sqrt(disc2) - b) / (2.0f * a);
            // y has to be taken from x before x itself moves below.
            if (t_full > 0.0f)
                y = x + d * t_full;
        }
        if (t_shrunk > 1.0f) {
            x = x + d * t_shrunk;
            travelled += t_shrunk;
            first = false;
            // False does not mean that nothing moved; the caller reads t_shrunk for that.
            return travelled >= wanted;
        }
        return false;
    };

    // Each round moves on at least one unit or ends the walk; the bound
    // only guards against a walk that goes round in circles.
    const int32_t rounds = 4 * node_count() + 16;
    for (int32_t round = 0; round < rounds; ++round) {
        PathLink* link = nullptr;
        // After the first move the lookup goes a little past the border, to find what lies ahead
        // instead of the shape just left. Getting the same node again ends the walk.
        const int32_t number = nearest_node_for_walker(y + d * (first ? 0.0f : 0.1f), r, &link);
        if (number == 0 || number == last_node)
            break;
        last_node = number;
        const PathNode* node = get_node(number);

        float t_shrunk = 0.0f;
        bool in_node = false;
        if (node->radius >= r && inside_shrunk(x, node, r)) {
            if (circle_step(node, t_shrunk))
                return wanted;
            in_node = true;
        }

        // Without a link from the lookup, takes the enabled neighbour whose direction fits d best.
        // The first one is accepted even when it points backwards.
        if (!link) {
            float best = 0.0f;
            for (int16_t i = 0; i < node->link_count; ++i) {
                if (!node_set_enabled(*node->neighbours[i]))
                    continue;
                const float along =
                    dot(normalise(node->neighbours[i]->position - node->position), d);
                if (!link || along > best) {
                    link = node->links[i];
                    best = along;
                }
            }
        }
        D3DVECTOR near{}, far{}, u{};
        const PathNode* far_node = nullptr;
        if (link) {
            const bool a_is_node = link->a == node;
            near = a_is_node ? link->a->position : link->b->position;
            far = a_is_node ? link->b->position : link->a->position;
            far_node = a_is_node ? link->b : link->a;
            u = normalise(far - near);
        }

        bool on_link = false;
        D3DVECTOR v{};
        if (link) {
            if (width)
                *width = link->width;
            v = normalise(link->side);
            const D3DVECTOR ab = link->b->position - link->a->position;
            const float ab_len = length(ab);
            if (link->width >= r && ab_len > 0.0f &&
                std::fabs(dot(x - link->a->position, v)) <= link->width - r) {
                const float along = dot(x - link->a->position, ab) / ab_len;
                on_link = along >= 0.0f && along <= link->length;
            }
            // Between the circles the direction of travel decides which end is ahead, not the node
            // that the lookup gave.
            if (on_link && !in_node) {
                if (dot(ab, d) > 0) {
                    near = link->a->position;
                    far = link->b->position;
                    far_node = link->b;
                    u = ab;
                } else {
                    near = link->b->position;
                    far = link->a->position;
                    far_node = link->a;
                    u = ab * -1.0f;
                }
            }
        }
        if (!in_node && !on_link)
            break;

        float t1 = 0.0f;
        if (on_link) {
            float t1b;
            const float c = dot(d, v);
            const float inner = link->width - r;
            if (c == 0.0f) {
                // Parallel to the borders: they are never met, so only the link's end can limit
                // the step.
                t1 = t1b = 1000000.0f;
            } else {
                const float q = dot(x - near, v);
                if (q == 0.0f) {
                    t1 = inner / std::fabs(c);
                    t1b = link->width / std::fabs(c);
                } else {
                    t1 = larger_root(q, c, inner);
                    t1b = larger_root(q, c, link->width);
                }
            }
            if (t1 >= 0.0f) {
                const D3DVECTOR w = normalise(u);
                const float c2 = dot(d, w);
                if (c2 != 0.0f) {
                    // Measured from the middle of the link, its ends form a band just like its
                    // sides. For length 20 and r = 2, a walk along the axis from the middle gets
                    // t_end = 8 and t1b = 10.
                    const float q2 = dot(x - (near + far) * 0.5f, w);
                    const float t_end = larger_root(q2, c2, link->length / 2 - r);
                    if (t_end < t1) {
                        if (t_end > 0.0f) {
                            t1 = t_end;
                            t1b = larger_root(q2, c2, link->length / 2);
                        } else {
                            t1 = 0.0f;
                        }
                    }
                }
                if (t1 > 1.0f) {
                    y = x + d * t1b;
                    x = x + d * t1;
                    travelled += t1;
                    first = false;
                    if (travelled >= wanted)
                        return wanted;
                }
            }
        }

        // Steps of one unit or less were not counted, so going on would make no headway.
        if (!(t1 > 1.0f) && !(t_shrunk > 1.0f))
            break;
        if (far_node && far_node->radius > r && inside_shrunk(x, far_node, r)) {
            float t_far = 0.0f;
            if (circle_step(far_node, t_far))
                return wanted;
        }
    }
    return travelled;
}
