// The mesh's editing input and the builder that fills closed chains of path
// lines and outlines with triangles by an advancing front.
#include "enpath/NavMesh.h"

#include "enpath/BlockArray.h"
#include "enpath/MeshGeometry.h"
#include "enpath/SpatialIndex.h"
#include "ilib/Dynarr.h"
#include "ilib/ErrorHandler.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr int32_t big_block = 2048;
// Elements per block for the arrays that stay short: assist lines, secondary lines and outlines.
// Points, path lines and triangles use the big block.
constexpr int32_t small_block = 128;
// How many of the nearest vertices pick_vertex tries before it collects and sorts the others.
constexpr int32_t candidate_slots = 32;
constexpr int32_t most_merged_corners = 32;

BlockArray* make_ordered(uint32_t size, int32_t per_block)
{
    // The caller owns the array; merge_convex shows how one is given back, with free_ordered and
    // then delete.
    auto* a = new BlockArray;
    a->init_ordered(size, per_block);
    return a;
}

int64_t cross(IntVec2 a, IntVec2 b)
{
    // Positive when b points to the left of a, as with (1, 0) and (0, 1), which give 1. The
    // left-hand tests of the builder and the convexity test of the merge depend on this sign.
    return static_cast<int64_t>(a.x) * b.y - static_cast<int64_t>(a.y) * b.x;
}

IntVec2 xy(const NavPoint* p)
{
    return {p->x, p->y};
}

// Squared distance from p to the segment A-B, wide enough for any int32
// coordinates.
int64_t segment_distance_sq_int(IntVec2 p, IntVec2 a, IntVec2 b)
{
    // For p (3, 4) and the segment (0, 0)-(10, 0), e is 30 and s is 100, so the foot lies inside;
    // the cross product is -40 and 1600 / 100 gives 16. The square of a cross product can exceed
    // 64 bits, hence the wider type. When the foot is outside, the nearer end counts, which also
    // covers A equal to B without dividing by 0.
    const IntVec2 ab = vec2_sub(b, a), ap = vec2_sub(p, a);
    const int64_t e = vec2_dot(ap, ab);
    const int64_t s = vec2_length_sq(ab);
    if (e > 0 && e < s) {
        const __int128 c = cross(ap, ab);
        const __int128 q = c * c / s;
        return q > INT64_MAX ? INT64_MAX : static_cast<int64_t>(q);
    }
    return e >= s ? vec2_length_sq(vec2_sub(p, b)) : vec2_length_sq(ap);
}

// True when the segment P-Q passes through the inside of the
// counterclockwise triangle T.
bool segment_crosses_triangle(IntVec2 p, IntVec2 q, const IntVec2 t[3])
{
    const int32_t lo_x = std::min(p.x, q.x), hi_x = std::max(p.x, q.x);
    const int32_t lo_y = std::min(p.y, q.y), hi_y = std::max(p.y, q.y);
    if (hi_x < std::min({t[0].x, t[1].x, t[2].x}) || lo_x > std::max({t[0].x, t[1].x, t[2].x}) ||
        hi_y < std::min({t[0].y, t[1].y, t[2].y}) || lo_y > std::max({t[0].y, t[1].y, t[2].y}))
        return false;
    // Clips P-Q against the three sides, keeping the latest entry and the earliest exit as exact
    // fractions of its length. For the triangle (0, 0), (4, 0), (0, 4) and the segment (-1, 1)-(5,
    // 1) it enters at 4/24 and leaves at 16/24, so it crosses.
    int64_t enter_n = 0, enter_d = 1, leave_n = 1, leave_d = 1;
    for (int i = 0; i < 3; ++i) {
        const IntVec2 a = t[i], b = t[(i + 1) % 3];
        const IntVec2 edge = vec2_sub(b, a);
        const int64_t u = cross(edge, vec2_sub(p, b));
        const int64_t w = cross(edge, vec2_sub(q, b));
        // Neither end is strictly inside this side, so the segment stays out or runs along the
        // side. This lets triangles share edges and corners: an edge that merely touches does not
        // count as crossing.
        if (u <= 0 && w <= 0)
            return false;
        int64_t den, num, r;
        if (u < 0 && w > 0) {
            segment_intersect_int(p, q, a, b, den, num, r);
            if (compare_fractions(num, den, enter_n, enter_d) > 0) {
                enter_n = num;
                enter_d = den;
            }
        } else if (w < 0 && u > 0) {
            segment_intersect_int(p, q, a, b, den, num, r);
            if (compare_fractions(num, den, leave_n, leave_d) < 0) {
                leave_n = num;
                leave_d = den;
            }
        }
    }
    return compare_fractions(enter_n, enter_d, leave_n, leave_d) < 0;
}

// A point's place in the closed chains. Links are indices into the builder's vertex list, with -1
// for none, so they survive the list growing. One point can have several vertices, because
// outlines make their own even at a shared corner.
struct Vertex
{
    NavPoint* point;
    int32_t next = -1, previous = -1;
    int32_t assist_target = -1, assist_source = -1;
    int32_t active_ends = 0; // active edges that start or end here
};

// A directed edge whose left side is of interest. On the front, triangle and edge_number (from 1)
// name the triangle already lying on its right; a chain edge has boundary 1 and no triangle.
struct Edge
{
    int32_t from, to;
    int16_t boundary;
    int16_t edge_number;
    NavTriangle* triangle;
};

// Holds the state of one run; nothing resets the lists, so each build needs a new object. The
// front in active_ shrinks and grows, while all_ only grows, since the spatial keys are positions
// in it.
class Builder
{
public:
    Builder(NavMesh& mesh, NavMesh::BuildLog log) : mesh_(mesh), log_(log) {}

    int run(int selector);

private:
    template <class... A> void log(const char* format, A... args)
    {
        if (log_)
            log_(format, args...);
    }
    template <class... A> int fail(const char* format, A... args)
    {
        // The message goes to the log and to an error box. The 0 it returns lets callers report
        // and leave in one statement.
        log(format, args...);
        error_handler.error_box(format, args...);
        return 0;
    }
    int32_t vertex_of(NavPoint* p);
    IntVec2 at(int32_t v) const { return xy(vertices_[static_cast<size_t>(v)].point); }
    Vertex& vx(int32_t v) { return vertices_[static_cast<size_t>(v)]; }
    void add_active(int32_t from, int32_t to, int16_t boundary, int16_t number, NavTriangle* t);
    void remove_active(size_t index);
    void index_edge(int32_t from, int32_t to, int16_t boundary);
    bool blocked(const IntVec2 t[3]);
    int32_t pick_vertex(int32_t a, int32_t b);
    NavPoint* corner_point(const int32_t c[3]);

    NavMesh& mesh_;
    NavMesh::BuildLog log_;
    std::vector<Vertex> vertices_;
    std::vector<int32_t> starts_;
    std::vector<Edge> active_, all_, assist_;
    SpatialIndex all_index_, assist_index_;
    Dynarr found_{sizeof(SpatialKey), 64};
};

int32_t Builder::vertex_of(NavPoint* p)
{
    // Matches by address, not by coordinates: two points at the same place are different ends, and
    // lines join into a chain only when they name the same point.
    for (size_t i = 0; i < vertices_.size(); ++i)
        if (vertices_[i].point == p)
            return static_cast<int32_t>(i);
    vertices_.push_back(Vertex{p});
    return static_cast<int32_t>(vertices_.size() - 1);
}

// Outline corners become points of the mesh, so that the triangles' corners
// are points a saved mesh can name; an equal point already there is reused.
NavPoint* Builder::corner_point(const int32_t c[3])
{
    for (int32_t i = 1; i <= mesh_.point_count(); ++i) {
        NavPoint* p = mesh_.point(i);
        if (p->x == c[0] && p->y == c[1] && p->z == c[2])
            return p;
    }
    return mesh_.point(mesh_.add_point(c[0], c[1], c[2]));
}

void Builder::add_active(int32_t from, int32_t to, int16_t boundary, int16_t number, NavTriangle* t)
{
    active_.push_back({from, to, boundary, number, t});
    // active_ends has to match the front exactly, because pick_vertex refuses a vertex with none
    // left. Edges therefore enter and leave active_ through this method and remove_active alone.
    ++vx(from).active_ends;
    ++vx(to).active_ends;
}

void Builder::remove_active(size_t index)
{
    --vx(active_[index].from).active_ends;
    --vx(active_[index].to).active_ends;
    // Erasing keeps the order of the rest, which matters because run takes its next edge from the
    // end.
    active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Builder::index_edge(int32_t from, int32_t to, int16_t boundary)
{
    const IntVec2 a = at(from), b = at(to);
    // The key is the position the edge is about to get, so it must be made before the edge is
    // appended.
    SpatialKey key{static_cast<int32_t>(all_.size()), 0, {}};
    all_.push_back({from, to, boundary, 0, nullptr});
    all_index_.insert(key, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                      std::max(a.y, b.y));
}

bool Builder::blocked(const IntVec2 t[3])
{
    const int32_t x0 = std::min({t[0].x, t[1].x, t[2].x}) - 1;
    const int32_t y0 = std::min({t[0].y, t[1].y, t[2].y}) - 1;
    const int32_t x1 = std::max({t[0].x, t[1].x, t[2].x}) + 1;
    const int32_t y1 = std::max({t[0].y, t[1].y, t[2].y}) + 1;
    // Tries the edges first and the assist lines second. Edges stay indexed after they leave the
    // front, so finished triangles go on blocking, and assist lines block in the same way, which
    // keeps new triangles from cutting across them.
    for (int pass = 0; pass < 2; ++pass) {
        SpatialIndex& index = pass == 0 ? all_index_ : assist_index_;
        const std::vector<Edge>& edges = pass == 0 ? all_ : assist_;
        found_.clear(0);
        index.query_box(found_, x0, y0, x1, y1);
        for (int32_t k = 1; k <= found_.count(); ++k) {
            const auto* key = static_cast<const SpatialKey*>(found_.element(k));
            const Edge& e = edges[static_cast<size_t>(key->value)];
            if (segment_crosses_triangle(at(e.from), at(e.to), t))
                return true;
        }
    }
    return false;
}

// The vertex that closes a triangle on the left of A-B, -1 when none does.
int32_t Builder::pick_vertex(int32_t a, int32_t b)
{
    const IntVec2 pa = at(a), pb = at(b), ab = vec2_sub(pb, pa);
    struct Candidate
    {
        int64_t d;
        int32_t v;
    };
    std::vector<Candidate> table;
    table.reserve(candidate_slots + 1);
    auto left_of = [&](IntVec2 p) { return cross(ab, vec2_sub(p, pb)) > 0; };
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const IntVec2 p = at(static_cast<int32_t>(i));
        if (!left_of(p))
            continue;
        // Keeps a short table sorted by distance. Inserting after equal distances leaves the
        // earlier vertex in front, and a full table turns away a vertex no nearer than its last,
        // so ties go to the lower index.
        const int64_t d = segment_distance_sq_int(p, pa, pb);
        if (table.size() == candidate_slots && d >= table.back().d)
            continue;
        auto pos = std::upper_bound(table.begin(), table.end(), d,
                                    [](int64_t v, const Candidate& c) { return v < c.d; });
        table.insert(pos, {d, static_cast<int32_t>(i)});
        if (table.size() > candidate_slots)
            table.pop_back();
    }
    auto acceptable = [&](int32_t v) {
        // A vertex without active ends is already surrounded by finished triangles. The strict
        // left test rules out a vertex in line with A-B, which would give a triangle without area,
        // and makes the corners A, B, V run counterclockwise.
        if (v == a || v == b || vx(v).active_ends == 0 || !left_of(at(v)))
            return false;
        const IntVec2 tri[3] = {pa, pb, at(v)};
        return !blocked(tri);
    };
    for (const Candidate& c : table)
        if (acceptable(c.v))
            return c.v;
    // The nearest acceptable vertex of all, the first in table order among
    // equals: tried in ascending distance, without those tried above.
    std::vector<bool> tried(vertices_.size());
    for (const Candidate& c : table)
        tried[static_cast<size_t>(c.v)] = true;
    // Stays empty unless the table was full, since a shorter table already holds all vertices on
    // the left. What is collected here is no nearer than the table's last entry, so the overall
    // order by distance holds.
    std::vector<Candidate> rest;
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const int32_t v = static_cast<int32_t>(i);
        const IntVec2 p = at(v);
        if (!tried[i] && left_of(p))
            rest.push_back({segment_distance_sq_int(p, pa, pb), v});
    }
    std::stable_sort(rest.begin(), rest.end(),
                     [](const Candidate& x, const Candidate& y) { return x.d < y.d; });
    for (const Candidate& c : rest)
        if (acceptable(c.v))
            return c.v;
    return -1;
}

int Builder::run(int selector)
{
    BlockArray* source = selector == 0 ? mesh_.path_lines : mesh_.secondary_lines;
    // The level given to the new triangles; merge_convex later joins only triangles of equal
    // level, so the two kinds of chain stay apart.
    const int16_t level = selector == 0 ? 1 : 4;
    // Counts as success with nothing built. Outlines alone do not start a build: there must be
    // points and at least one line of the chosen kind.
    if (!mesh_.points || !source || source->count() == 0) {
        log("no point or no path line, finished");
        return 1;
    }

    // Room for every point and every outline corner (outline corners may
    // add points of their own).
    size_t corners = 0;
    for (int32_t i = 1; i <= mesh_.outline_count(); ++i)
        corners += static_cast<size_t>(mesh_.outline_corner_count(i));
    vertices_.reserve(static_cast<size_t>(mesh_.point_count()) + corners);

    for (int32_t i = 1; i <= source->count(); ++i) {
        const auto* line = static_cast<const NavLine*>(source->at(i));
        log("Source path line : (%d,%d)-(%d,%d)", line->from->x, line->from->y, line->to->x,
            line->to->y);
        if (line->from == line->to)
            return fail("an zero-length link at (%d,%d)", line->from->x, line->from->y);
        const int32_t from = vertex_of(line->from);
        const int32_t to = vertex_of(line->to);
        // The first line read of a chain always finds its from point unlinked, so each chain gets
        // a start whatever the order of its lines. A chain may get several and is then checked
        // more than once, which does no harm.
        if (vx(from).next < 0 && vx(from).previous < 0)
            starts_.push_back(from);
        // A point takes one line out and one line in. Direction matters: triangles are made on the
        // left of a line, so an outer chain has to run counterclockwise and a hole clockwise.
        if (vx(from).next >= 0 || vx(to).previous >= 0) {
            const NavPoint* p = vx(from).next >= 0 ? line->from : line->to;
            return fail("point at (%d,%d) is linked more than once", p->x, p->y);
        }
        vx(from).next = to;
        vx(to).previous = from;
    }

    for (int32_t i = 1; i <= mesh_.outline_count(); ++i) {
        auto* outline = static_cast<NavOutline*>(mesh_.outlines->at(i));
        if (outline->count <= 2)
            continue;
        // The corners get new vertices rather than going through vertex_of, so an outline touching
        // a path line or another outline keeps its own two links. The remainder closes the ring:
        // with 4 corners the last links back to the first. Outlines with fewer than 3 corners
        // enclose nothing and are skipped above.
        const int32_t first = static_cast<int32_t>(vertices_.size());
        for (int32_t c = 0; c < outline->count; ++c)
            vertices_.push_back(Vertex{corner_point(outline->corners[c])});
        for (int32_t c = 0; c < outline->count; ++c) {
            const int32_t v = first + c, w = first + (c + 1) % outline->count;
            vx(v).next = w;
            vx(w).previous = v;
        }
        starts_.push_back(first);
    }

    for (size_t k = starts_.size(); k-- > 0;) {
        const int32_t s = starts_[k];
        if (vx(s).next < 0 && vx(s).previous < 0)
            continue;
        int32_t v = s;
        size_t steps = 0;
        do {
            // An open chain has an end without a next or previous point, and the front could never
            // close around it, so it is refused before any triangle is made.
            if (vx(v).next < 0 || vx(v).previous < 0)
                return fail("point at (%d,%d) is not linked to two other points", at(v).x, at(v).y);
            v = vx(v).next;
            if (++steps > vertices_.size() + 1)
                return fail("point at (%d,%d) is closed in circular link", at(s).x, at(s).y);
        } while (v != s);
    }

    if (mesh_.assist_lines)
        for (int32_t i = 1; i <= mesh_.assist_lines->count(); ++i) {
            const auto* line = static_cast<const NavLine*>(mesh_.assist_lines->at(i));
            log("Assist Line : (%d,%d)-(%d,%d)", line->from->x, line->from->y, line->to->x,
                line->to->y);
            if (line->from == line->to)
                return fail("an zero-length link at (%d,%d)", line->from->x, line->from->y);
            const int32_t from = vertex_of(line->from);
            const int32_t to = vertex_of(line->to);
            // Assist lines add no edges to the front; they only limit which triangles may form.
            // Each point may start one and end one, counted apart from its chain links.
            if (vx(from).assist_target >= 0 || vx(to).assist_source >= 0) {
                const NavPoint* p = vx(from).assist_target >= 0 ? line->from : line->to;
                log("point at (%d,%d) is linked more than one assist line", p->x, p->y);
                error_handler.error_box("point at (%d,%d) is linked more than once", p->x, p->y);
                return 0;
            }
            // An end off every chain would be a corner no edge of the front
            // leads to.
            for (int32_t v : {from, to})
                if (vx(v).next < 0)
                    return fail("point at (%d,%d) of an assist line is on no path line", at(v).x,
                                at(v).y);
            vx(from).assist_target = to;
            vx(to).assist_source = from;
        }

    if (!mesh_.triangles)
        mesh_.triangles = make_ordered(sizeof(NavTriangle), big_block);
    // Triangles already in the mesh are kept, and new ones are numbered from m + 1. The count is
    // taken before the first is added, so link_new_triangles can tell old from new.
    const int32_t m = mesh_.triangle_count();

    int32_t max_x = 0, max_y = 0;
    int64_t longest_sq = 0;
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const IntVec2 p = at(static_cast<int32_t>(i));
        max_x = std::max(max_x, p.x);
        max_y = std::max(max_y, p.y);
        if (vertices_[i].next >= 0)
            longest_sq = std::max(longest_sq, vec2_length_sq(vec2_sub(at(vertices_[i].next), p)));
    }
    int32_t cell = static_cast<int32_t>(
        std::min<double>(std::floor(std::sqrt(static_cast<double>(longest_sq))), INT32_MAX));
    // Cells are at least as long as the longest chain edge and at least a sixteenth of the larger
    // extent. With a longest edge of 100 and coordinates up to 3200, the cell is 200, which keeps
    // the number of cells small for wide meshes with short edges.
    cell = std::max(cell, std::max(max_x, max_y) / 16);
    // One more than the largest coordinate so that this coordinate itself falls inside; at the top
    // of the range the addition would overflow and is left out.
    const int32_t width = max_x == INT32_MAX ? max_x : max_x + 1;
    const int32_t height = max_y == INT32_MAX ? max_y : max_y + 1;
    all_index_.init(width, height, cell);
    assist_index_.init(width, height, cell);
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const int32_t v = static_cast<int32_t>(i);
        if (vertices_[i].next >= 0) {
            // The chains are the first front. They have no triangle behind them, so the sides that
            // close against them keep no neighbour and become the border of the mesh.
            add_active(v, vertices_[i].next, 1, 0, nullptr);
            index_edge(v, vertices_[i].next, 1);
        }
        if (vertices_[i].assist_target >= 0) {
            const IntVec2 a = at(v), b = at(vertices_[i].assist_target);
            assist_index_.insert({static_cast<int32_t>(assist_.size()), 0, {}}, std::min(a.x, b.x),
                                 std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
            assist_.push_back({v, vertices_[i].assist_target, 0, 0, nullptr});
        }
    }

    // The active edge from `from` to `to`, searched from the end.
    auto find_active = [this](int32_t from, int32_t to) -> std::ptrdiff_t {
        for (size_t k = active_.size(); k-- > 0;)
            if (active_[k].from == from && active_[k].to == to)
                return static_cast<std::ptrdiff_t>(k);
        return -1;
    };

    // Take the square (0, 0), (10, 0), (10, 10), (0, 10) as vertices 0 to 3. The last edge, 3-0,
    // has 1 and 2 equally near and takes 1: edge 0-1 closes and 3-1 joins the front. That edge
    // then takes 2, links to the first triangle, and closes 1-2 and 2-3. The front is empty after
    // two triangles.
    while (!active_.empty()) {
        // Copied, because the element is removed from the front before its triangle is made.
        const Edge e = active_.back();
        remove_active(active_.size() - 1);
        const int32_t a = e.from, b = e.to;
        const int32_t v = pick_vertex(a, b);
        // Triangles made up to here stay in the mesh when the build stops with this message.
        if (v < 0)
            return fail("cannot form triangle on edge (%d,%d)-(%d,%d)", at(a).x, at(a).y, at(b).x,
                        at(b).y);
        log("resolving line : (%d,%d)-(%d,%d), result : (%d,%d)", at(a).x, at(a).y, at(b).x,
            at(b).y, at(v).x, at(v).y);

        NavPoint* refs[3] = {vx(a).point, vx(b).point, vx(v).point};
        const int32_t number = mesh_.triangles->add(nullptr);
        // Front edges keep pointers to triangles while more are added, so the block array must not
        // move its elements when it grows.
        auto* t = static_cast<NavTriangle*>(mesh_.triangles->at(number));
        t->set_corners(refs, 3, level);
        t->number = number;
        t->mesh = &mesh_;
        t->surface = NavTriangle::surface_grid;

        if (e.boundary == 0)
            index_edge(a, b, 0);
        if (e.triangle)
            t->link(1, e.triangle, e.edge_number);

        // An active edge from B to V wants a triangle on the same side as this one, so this
        // triangle settles it, and the one behind it, if any, becomes the neighbour. Otherwise the
        // side is new, and its reverse V-B joins the front so that the next triangle forms beyond
        // it.
        if (const std::ptrdiff_t k = find_active(b, v); k >= 0) {
            if (NavTriangle* other = active_[static_cast<size_t>(k)].triangle)
                t->link(2, other, active_[static_cast<size_t>(k)].edge_number);
            remove_active(static_cast<size_t>(k));
        } else {
            add_active(v, b, 0, 2, t);
        }
        // A chain edge from B to V has been indexed since the start and is not added again; the
        // same holds for V-A further down.
        if (vx(b).next != v)
            index_edge(b, v, 0);

        if (const std::ptrdiff_t k = find_active(v, a); k >= 0) {
            if (NavTriangle* other = active_[static_cast<size_t>(k)].triangle)
                t->link(3, other, active_[static_cast<size_t>(k)].edge_number);
            remove_active(static_cast<size_t>(k));
        } else {
            add_active(a, v, 0, 3, t);
        }
        if (vx(a).previous != v)
            index_edge(v, a, 0);
    }

    if (m > 0)
        mesh_.link_new_triangles(m);
    log("Normal finish, %d points, %d path lines, result in %d triangles", mesh_.point_count(),
        source->count(), mesh_.triangle_count() - m);
    return 1;
}

// The unit normal of t from its edge starting at corner s and the first
// other corner that makes a plane with it.
bool edge_normal(const NavTriangle& t, int32_t s, double n[3])
{
    const NavPoint* a = t.corners[s];
    const NavPoint* b = t.corners[(s + 1) % t.corner_count];
    const double e[3] = {double(b->x) - a->x, double(b->y) - a->y, double(b->z) - a->z};
    // Corners in line with the edge give a cross product near 0 and no direction, so the next
    // corner is tried. The answer is false when all of them lie in line.
    for (int32_t k = 2; k < t.corner_count; ++k) {
        const NavPoint* c = t.corners[(s + k) % t.corner_count];
        const double w[3] = {double(c->x) - a->x, double(c->y) - a->y, double(c->z) - a->z};
        const double m[3] = {e[1] * w[2] - e[2] * w[1], e[2] * w[0] - e[0] * w[2],
                             e[0] * w[1] - e[1] * w[0]};
        if (std::abs(m[0]) >= 0.00001 || std::abs(m[1]) >= 0.00001 || std::abs(m[2]) >= 0.00001) {
            const double len = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
            for (int i = 0; i < 3; ++i)
                n[i] = m[i] / len;
            return true;
        }
    }
    return false;
}

int64_t turn(const NavPoint* a, const NavPoint* b, const NavPoint* c)
{
    // Positive when the path A, B, C turns left at B, the turn each corner of a counterclockwise
    // convex polygon makes.
    return cross(vec2_sub(xy(b), xy(a)), vec2_sub(xy(c), xy(b)));
}

} // namespace

int NavMesh::build(int selector, BuildLog log)
{
    Builder builder(*this, log);
    // A non-zero selector fills the secondary lines; the outlines take part in either case.
    return builder.run(selector);
}

void NavMesh::link_new_triangles(int32_t n)
{
    const int32_t count = triangle_count();
    // n is the number of triangles that were there before; without old or without new ones there
    // is nothing to join.
    if (n <= 0 || n >= count)
        return;
    // The old triangles' open edges by their corners, from then to.
    std::map<std::pair<const NavPoint*, const NavPoint*>, std::pair<NavTriangle*, int32_t>> open;
    for (int32_t i = 1; i <= n; ++i) {
        NavTriangle* t = triangle(i);
        for (int32_t e = 0; e < t->corner_count; ++e)
            if (!t->neighbours[e])
                open.emplace(std::make_pair(t->corners[e], t->corners[(e + 1) % t->corner_count]),
                             std::make_pair(t, e + 1));
    }
    for (int32_t i = n + 1; i <= count; ++i) {
        NavTriangle* t = triangle(i);
        for (int32_t e = 0; e < t->corner_count; ++e) {
            if (t->neighbours[e])
                continue;
            // Both triangles are counterclockwise, so a shared edge runs in opposite directions
            // and is looked up with its ends swapped. Keys are point addresses: equal coordinates
            // in two separate points do not join. Erasing the entry lets an old edge be linked
            // once at most.
            auto it = open.find({t->corners[(e + 1) % t->corner_count], t->corners[e]});
            if (it == open.end())
                continue;
            t->link(e + 1, it->second.first, it->second.second);
            open.erase(it);
        }
    }
}

int NavMesh::merge_convex(bool coplanar_only)
{
    // Tree nodes point at triangles, and merging replaces those, so the tree is emptied before
    // anything changes.
    if (tree)
        tree->clear_ordered();
    bool merged = false;
    // The count is read again on each round. Merged polygons are appended, so the loop reaches
    // them later and can let them grow further; a number of 0 marks those already used up.
    for (int32_t pos = 1; pos <= triangle_count(); ++pos) {
        NavTriangle* p = triangle(pos);
        if (p->number == 0)
            continue;
        for (int32_t e = 0; e < p->corner_count; ++e) {
            NavTriangle* q = p->neighbours[e];
            if (!q || q == p || q->number == 0)
                continue;
            const int32_t k = q->edge_to(p) - 1;
            if (k < 0)
                continue;
            const int32_t np = p->corner_count, nq = q->corner_count;
            // The shared edge's two corners are in both polygons, so the result has np + nq - 2
            // corners: two triangles make 4.
            if (np + nq - 2 > most_merged_corners || q->search.level != p->search.level ||
                q->surface != p->surface)
                continue;
            const NavPoint* s0 = p->corners[e];
            const NavPoint* s1 = p->corners[(e + 1) % np];
            if (q->corners[k] != s1 || q->corners[(k + 1) % nq] != s0)
                continue;
            const NavPoint* q_before = q->corners[(k + nq - 1) % nq];
            const NavPoint* q_after = q->corners[(k + 2) % nq];
            const NavPoint* p_before = p->corners[(e + np - 1) % np];
            const NavPoint* p_after = p->corners[(e + 2) % np];
            // Only the corners at the two ends of the shared edge change their angle, so testing
            // these keeps the result convex. A straight corner, with a turn of 0, is refused too.
            if (turn(q_before, s1, p_after) <= 0 || turn(p_before, s0, q_after) <= 0)
                continue;
            if (coplanar_only) {
                // Components may differ by up to 0.01. A polygon whose corners give no normal is
                // not merged.
                double a[3], b[3];
                if (!edge_normal(*p, e, a) || !edge_normal(*q, k, b) ||
                    std::abs(a[0] - b[0]) > 0.01 || std::abs(a[1] - b[1]) > 0.01 ||
                    std::abs(a[2] - b[2]) > 0.01)
                    continue;
            }

            std::vector<NavPoint*> corners;
            std::vector<NavTriangle*> sides;
            // Walks p from the end of the shared edge round to its start, then q without the two
            // shared corners. The sides are collected in step, so sides[c] is the one that starts
            // at corners[c]. For two triangles this gives p's three corners, q's third, and four
            // sides.
            for (int32_t c = 1; c <= np; ++c) {
                corners.push_back(p->corners[(e + c) % np]);
                if (c < np)
                    sides.push_back(p->neighbours[(e + c) % np]);
            }
            for (int32_t c = 2; c < nq; ++c)
                corners.push_back(q->corners[(k + c) % nq]);
            for (int32_t c = 1; c < nq; ++c)
                sides.push_back(q->neighbours[(k + c) % nq]);

            const int32_t number = triangles->add(nullptr);
            auto* r = static_cast<NavTriangle*>(triangles->at(number));
            r->set_corners(corners.data(), static_cast<int32_t>(corners.size()), p->search.level);
            r->number = number;
            r->mesh = this;
            r->surface = p->surface;
            r->block_state = p->block_state;
            for (size_t c = 0; c < sides.size(); ++c) {
                NavTriangle* nb = sides[c];
                // p and q may touch along more than one edge; a further common side would lead
                // into a triangle that is about to go, so it is left without a neighbour.
                if (nb == p || nb == q)
                    nb = nullptr;
                r->neighbours[c] = nb;
                if (nb)
                    for (int32_t j = 0; j < nb->corner_count; ++j)
                        if (nb->neighbours[j] == p || nb->neighbours[j] == q)
                            nb->neighbours[j] = r;
            }
            p->free();
            q->free();
            p->number = 0;
            q->number = 0;
            merged = true;
            // p is gone, so its remaining edges must not be read; the merged polygon carries them
            // and gets its own turn.
            break;
        }
    }
    if (!merged)
        return 0;

    // Packs the survivors into a new array in their old order. If the numbers left are 2, 5 and 6,
    // they become 1, 2 and 3. Triangle numbers and pointers taken before a successful merge no
    // longer hold afterwards.
    BlockArray* old = triangles;
    int32_t live = 0;
    for (int32_t pos = 1; pos <= old->count(); ++pos) {
        auto* t = static_cast<NavTriangle*>(old->at(pos));
        if (t->number != 0)
            t->number = ++live;
    }
    triangles = make_ordered(sizeof(NavTriangle), big_block);
    triangles->add_blank(live);
    for (int32_t pos = 1; pos <= old->count(); ++pos) {
        const auto* t = static_cast<const NavTriangle*>(old->at(pos));
        if (t->number != 0)
            *triangle(t->number) = *t;
    }
    for (int32_t i = 1; i <= live; ++i) {
        NavTriangle* t = triangle(i);
        for (int32_t e = 0; e < t->corner_count; ++e)
            if (t->neighbours[e])
                t->neighbours[e] = triangle(t->neighbours[e]->number);
    }
    old->free_ordered();
    delete old;
    return 1;
}

// Editing input.

int32_t NavMesh::add_point(int32_t x, int32_t y, int32_t z)
{
    if (!points)
        points = make_ordered(sizeof(NavPoint), big_block);
    const NavPoint p{x, y, z};
    return points->add(&p);
}

int32_t NavMesh::find_point(int32_t x, int32_t y, int32_t radius) const
{
    // Answers the first point within the radius, not the nearest, and the radius itself counts: an
    // offset of (3, 4) is found with radius 5.
    const int64_t r2 = static_cast<int64_t>(radius) * radius;
    for (int32_t i = 1; i <= point_count(); ++i) {
        const NavPoint* p = point(i);
        if (vec2_length_sq({p->x - x, p->y - y}) <= r2)
            return i;
    }
    return 0;
}

int32_t NavMesh::point_position(const NavPoint* p) const
{
    // Compares addresses, so a second point with equal coordinates is not mistaken for this one.
    for (int32_t i = 1; i <= point_count(); ++i)
        if (point(i) == p)
            return i;
    return 0;
}

int NavMesh::get_point(int32_t position, int32_t& x, int32_t& y, int32_t& z) const
{
    const NavPoint* p = point(position);
    if (!p)
        return 0;
    x = p->x;
    y = p->y;
    z = p->z;
    return 1;
}

void NavMesh::set_point(int32_t position, int32_t x, int32_t y, int32_t z)
{
    if (NavPoint* p = point(position))
        *p = {x, y, z};
}

int NavMesh::point_is_free(int32_t position) const
{
    const NavPoint* p = point(position);
    if (!p)
        return 0;
    // Lines and triangles hold a point by address, so either keeps it in use. Outlines store plain
    // coordinates and need no look here.
    for (const BlockArray* lines : {path_lines, assist_lines, secondary_lines})
        for (int32_t i = 1; lines && i <= lines->count(); ++i) {
            const auto* l = static_cast<const NavLine*>(lines->at(i));
            if (l->from == p || l->to == p)
                return 0;
        }
    for (int32_t i = 1; i <= triangle_count(); ++i)
        if (triangle(i)->has_corner(p))
            return 0;
    return 1;
}

void NavMesh::remove_point(int32_t position)
{
    // Checks the position only. Lines and triangles that still hold the point are not looked at,
    // so point_is_free has to be asked first.
    if (point(position))
        points->remove_at(position);
}

namespace {

template <class Mesh> auto& lines_of(Mesh& mesh, NavMesh::LineKind kind)
{
    // Returns a reference to the mesh's own pointer, so add_line can store a newly made array
    // through it. As a template it serves const and non-const meshes alike.
    return kind == NavMesh::path_kind     ? mesh.path_lines
           : kind == NavMesh::assist_kind ? mesh.assist_lines
                                          : mesh.secondary_lines;
}

} // namespace

int32_t NavMesh::add_line(LineKind kind, int32_t from, int32_t to)
{
    NavPoint* a = point(from);
    NavPoint* b = point(to);
    // A line needs two different existing points. The test is on positions, so two points at the
    // same coordinates are accepted.
    if (from == to || !a || !b)
        return 0;
    BlockArray*& lines = lines_of(*this, kind);
    if (!lines)
        lines = make_ordered(sizeof(NavLine), kind == path_kind ? big_block : small_block);
    const NavLine l{a, b};
    return lines->add(&l);
}

int32_t NavMesh::line_count(LineKind kind) const
{
    const BlockArray* lines = lines_of(*this, kind);
    return lines ? lines->count() : 0;
}

void NavMesh::remove_line(LineKind kind, int32_t position)
{
    if (position >= 1 && position <= line_count(kind))
        lines_of(*this, kind)->remove_at(position);
}

int NavMesh::line_points(LineKind kind, int32_t position, int32_t& from, int32_t& to) const
{
    if (position < 1 || position > line_count(kind))
        return 0;
    const auto* l = static_cast<const NavLine*>(lines_of(*this, kind)->at(position));
    // Found by a search through all points, so the cost grows with the mesh. An end whose point is
    // not in the list is reported as 0.
    from = point_position(l->from);
    to = point_position(l->to);
    return 1;
}

void NavMesh::reverse_line(LineKind kind, int32_t position)
{
    if (position < 1 || position > line_count(kind))
        return;
    auto* l = static_cast<NavLine*>(lines_of(*this, kind)->at(position));
    // Turning a line changes the side the builder fills. A closed chain has to be turned as a
    // whole, since its points would otherwise lose their single line in and out.
    std::swap(l->from, l->to);
}

int32_t NavMesh::add_outline()
{
    if (!outlines)
        outlines = make_ordered(sizeof(NavOutline), small_block);
    // add_outline_corner counts up from the element's own count, so a new outline has to start
    // zeroed.
    return outlines->add(nullptr);
}

int32_t NavMesh::add_outline_corner(int32_t position, int32_t x, int32_t y, int32_t z)
{
    if (position < 1 || position > outline_count())
        return 0;
    auto* o = static_cast<NavOutline*>(outlines->at(position));
    // The storage holds four corners and a fifth is refused with 0. Otherwise the answer is the
    // new number of corners, 1 to 4.
    if (o->count >= 4)
        return 0;
    o->corners[o->count][0] = x;
    o->corners[o->count][1] = y;
    o->corners[o->count][2] = z;
    return ++o->count;
}

int32_t NavMesh::outline_count() const
{
    return outlines ? outlines->count() : 0;
}

int32_t NavMesh::outline_corner_count(int32_t position) const
{
    if (position < 1 || position > outline_count())
        return 0;
    return static_cast<const NavOutline*>(outlines->at(position))->count;
}

int NavMesh::outline_corner(int32_t position, int32_t i, int32_t& x, int32_t& y, int32_t& z) const
{
    // Covers a bad position as well: the corner count is then 0, and no i from 1 upward passes.
    if (i < 1 || i > outline_corner_count(position))
        return 0;
    const auto* o = static_cast<const NavOutline*>(outlines->at(position));
    x = o->corners[i - 1][0];
    y = o->corners[i - 1][1];
    z = o->corners[i - 1][2];
    return 1;
}

void NavMesh::remove_outline(int32_t position)
{
    if (position >= 1 && position <= outline_count())
        outlines->remove_at(position);
}

int NavMesh::path_line_is_free(int32_t position) const
{
    return position >= 1 && position <= line_count(path_kind) ? 1 : 0;
}

int NavMesh::line_coords(LineKind kind, int32_t position, int32_t& x1, int32_t& y1, int32_t& z1,
                         int32_t& x2, int32_t& y2, int32_t& z2) const
{
    if (position < 1 || position > line_count(kind))
        return 0;
    const auto* l = static_cast<const NavLine*>(lines_of(*this, kind)->at(position));
    x1 = l->from->x;
    y1 = l->from->y;
    z1 = l->from->z;
    x2 = l->to->x;
    y2 = l->to->y;
    z2 = l->to->z;
    return 1;
}

int NavMesh::pick(float radius, float x, float y, int32_t& position, int kinds) const
{
    const double r2 = static_cast<double>(radius) * radius;
    // Works in double and counts the radius itself as near. Points are tried before lines, so at
    // the end of a line the point wins if its kind is asked for, and within a kind the lowest
    // position wins, not the nearest.
    auto near = [&](double px, double py) {
        const double dx = px - x, dy = py - y;
        return dx * dx + dy * dy <= r2;
    };
    if (kinds & pick_points)
        for (int32_t i = 1; i <= point_count(); ++i)
            if (near(point(i)->x, point(i)->y)) {
                position = i;
                return pick_points;
            }
    const std::pair<int, LineKind> lines[] = {{pick_path_lines, path_kind},
                                              {pick_assist_lines, assist_kind},
                                              {pick_secondary_lines, secondary_kind}};
    for (const auto& [bit, kind] : lines) {
        if (!(kinds & bit))
            continue;
        for (int32_t i = 1; i <= line_count(kind); ++i) {
            const auto* l = static_cast<const NavLine*>(lines_of(*this, kind)->at(i));
            const double ax = l->from->x, ay = l->from->y;
            const double bx = l->to->x - ax, by = l->to->y - ay;
            const double len_sq = bx * bx + by * by;
            bool hit;
            // A line between two points at the same place has no direction; it is tested as a
            // point, which avoids dividing by 0.
            if (len_sq == 0) {
                hit = near(ax, ay);
            } else {
                // t is the foot of the perpendicular as a fraction of the line. For the line (0,
                // 0)-(10, 0) and the position (4, 3), t is 0.4 and the foot (4, 0), a hit with
                // radius 3. The position (-1, 0) gives t -0.1 and misses, though the end is just 1
                // away. The foot is cut to whole units before measuring.
                const double t = ((x - ax) * bx + (y - ay) * by) / len_sq;
                hit = t >= 0 && t <= 1 && near(std::trunc(ax + t * bx), std::trunc(ay + t * by));
            }
            if (hit) {
                position = i;
                return bit;
            }
        }
    }
    return 0;
}
