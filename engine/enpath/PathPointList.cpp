/*
 * Keeps a route as a start point plus a list of points stored back to front, with the destination
 * as entry 1. get turns the order round: index 0 is the start and count() the destination. A route
 * begins with set_route and grows by add or add_edge from the destination back toward the start;
 * smooth then works from the start outward, sliding each target along the portal between its left
 * and right ends. pack and save write the points in stored order, and unpack and load read them
 * back that way.
 */
#include "enpath/PathPointList.h"

#include "enpath/MeshGeometry.h"
#include "ilib/Dynarr.h"
#include "ilib/File.h"
#include "ilib/Misc.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int32_t grow_step = 16;

PathPoint plain(float x, float y, float z)
{
    PathPoint p{};
    p.target[0] = x;
    p.target[1] = y;
    p.target[2] = z;
    // Both ends fall on the same spot, so the point is a portal of no width and smooth leaves its
    // target alone.
    const int32_t ix = clamp_to_int(x), iy = clamp_to_int(y), iz = clamp_to_int(z);
    p.left[0] = p.right[0] = ix;
    p.left[1] = p.right[1] = iy;
    p.left[2] = p.right[2] = iz;
    return p;
}

FloatVec2 minus(FloatVec2 a, FloatVec2 b)
{
    return {a.x - b.x, a.y - b.y};
}
FloatVec2 plus(FloatVec2 a, FloatVec2 b)
{
    return {a.x + b.x, a.y + b.y};
}
FloatVec2 times(FloatVec2 a, float s)
{
    return {a.x * s, a.y * s};
}
float cross(FloatVec2 a, FloatVec2 b)
{
    return a.x * b.y - a.y * b.x;
}
float len(FloatVec2 a)
{
    return std::sqrt(a.x * a.x + a.y * a.y);
}

// Both ends move toward each other by radius; false (unchanged) when the
// portal is narrower than twice that.
bool shrink_portal(FloatVec2& l, FloatVec2& r, float radius)
{
    const FloatVec2 d = minus(r, l);
    const float dl = len(d);
    // A portal of length 0 also stops here, which keeps the division below from dividing by zero.
    // Length 100 and radius 20 go on and leave 60.
    if ((2 * radius) * (2 * radius) >= dl * dl)
        return false;
    const FloatVec2 step = times(d, radius / dl);
    l = plus(l, step);
    r = minus(r, step);
    return true;
}

// Where the line from the origin through a crosses the segment c-d, when
// it is not parallel to it.
bool line_through(FloatVec2 a, FloatVec2 c, FloatVec2 d, FloatVec2& out)
{
    float q, r;
    const float p = line_crossing_float({0, 0}, a, c, d, q, r);
    if (p == 0)
        return false;
    out = times(a, q / p);
    return true;
}

int16_t get16(const uint8_t* p)
{
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

} // namespace

PathPointList::PathPointList() : points_(new Dynarr(sizeof(PathPoint), grow_step)) {}

PathPointList::~PathPointList()
{
    delete points_;
}

PathPoint* PathPointList::element(int32_t n) const
{
    return static_cast<PathPoint*>(points_->element(n));
}

void PathPointList::copy(const PathPointList& other)
{
    assign(other);
}

void PathPointList::assign(const PathPointList& other)
{
    points_->clear(0);
    start_ = other.start_;
    for (int32_t i = 1; i <= other.count(); ++i)
        points_->add(other.element(i));
}

void PathPointList::set_route(float sx, float sy, float sz, float dx, float dy, float dz)
{
    points_->clear(1);
    start_ = plain(sx, sy, sz);
    const PathPoint d = plain(dx, dy, dz);
    points_->add(&d);
}

void PathPointList::set_route_int(int32_t sx, int32_t sy, int32_t sz, int32_t dx, int32_t dy,
                                  int32_t dz)
{
    set_route(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz),
              static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(dz));
}

void PathPointList::set_destination_int(int32_t x, int32_t y, int32_t z)
{
    const PathPoint p = plain(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    // Entry 1 is the destination, so a route must have been set before.
    points_->set(&p, 1);
}

int32_t PathPointList::add(const PathPoint& point)
{
    return points_->add(&point);
}

int32_t PathPointList::add_edge(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2,
                                int32_t z2)
{
    PathPoint p{};
    // Converting before the sum avoids integer overflow and keeps halves: 100 and 201 give 150.5.
    p.target[0] = (static_cast<float>(x1) + static_cast<float>(x2)) / 2;
    p.target[1] = (static_cast<float>(y1) + static_cast<float>(y2)) / 2;
    p.target[2] = (static_cast<float>(z1) + static_cast<float>(z2)) / 2;
    p.left[0] = x1;
    p.left[1] = y1;
    p.left[2] = z1;
    p.right[0] = x2;
    p.right[1] = y2;
    p.right[2] = z2;
    return points_->add(&p);
}

void PathPointList::push_final(const PathPoint& point)
{
    // The new point becomes the destination, and the former one turns into the last stop before
    // it.
    points_->insert_at(1, &point);
}

int32_t PathPointList::count() const
{
    return points_->count();
}

PathPoint* PathPointList::get(int32_t index) const
{
    if (index == 0)
        return const_cast<PathPoint*>(&start_);
    if (index < 1 || index > count())
        return nullptr;
    // With three points, get(1) is element(3) and get(3) is element(1), the destination.
    return element(count() - index + 1);
}

PathPoint* PathPointList::destination() const
{
    return count() > 0 ? element(1) : nullptr;
}

void PathPointList::translate(float dx, float dy, float dz)
{
    // Index 0 takes the start along. Only targets move; the integer left and right ends keep their
    // values.
    for (int32_t i = 0; i <= count(); ++i) {
        PathPoint* p = get(i);
        p->target[0] += dx;
        p->target[1] += dy;
        p->target[2] += dz;
    }
}

void PathPointList::scale(float xy, float z)
{
    for (int32_t i = 0; i <= count(); ++i) {
        PathPoint* p = get(i);
        p->target[0] *= xy;
        p->target[1] *= xy;
        p->target[2] *= z;
    }
}

int32_t PathPointList::pack(void* block) const
{
    const int32_t n = count();
    // The count is an int16: a longer list would come back cut short.
    if (n > INT16_MAX)
        return 0;
    const int32_t size = packed_head + static_cast<int32_t>(sizeof(PathPoint)) * (1 + n);
    // A null block asks for the size only, so a caller can allocate first and call again.
    if (!block)
        return size;
    auto* out = static_cast<uint8_t*>(block);
    const int16_t head[2] = {static_cast<int16_t>(n), static_cast<int16_t>(sizeof(PathPoint))};
    std::memcpy(out, head, sizeof head);
    std::memcpy(out + packed_head, &start_, sizeof(PathPoint));
    for (int32_t i = 1; i <= n; ++i)
        std::memcpy(out + packed_head + sizeof(PathPoint) * i, element(i), sizeof(PathPoint));
    return size;
}

int32_t PathPointList::unpack(const void* block, int32_t size)
{
    const auto* in = static_cast<const uint8_t*>(block);
    if (!in || size < packed_head)
        return 0;
    const int16_t n = get16(in);
    const int16_t s = get16(in + 2);
    constexpr int32_t point = sizeof(PathPoint);
    // s is the record size of the writer. A larger one than ours is accepted and its extra bytes
    // are skipped, a smaller one is refused. All checks come before the list is touched.
    if (n < 0 || s < point ||
        static_cast<int64_t>(packed_head) + point + static_cast<int64_t>(s) * n > size)
        return 0;
    PathPoint start;
    std::memcpy(&start, in + packed_head, point);
    auto at = [&](int32_t i) { return in + packed_head + point + static_cast<int64_t>(s) * i; };
    const int32_t sx = clamp_to_int(start.target[0]);
    const int32_t sy = clamp_to_int(start.target[1]);
    const int32_t sz = clamp_to_int(start.target[2]);
    if (n == 0) {
        set_route_int(sx, sy, sz, sx, sy, sz);
        points_->clear(0);
        return packed_head + point;
    }
    PathPoint first;
    std::memcpy(&first, at(0), point);
    // The start and the destination are rebuilt from whole numbers, so their fractions are
    // dropped. The points after them are overwritten by set with the full stored record and keep
    // theirs.
    set_route_int(sx, sy, sz, clamp_to_int(first.target[0]), clamp_to_int(first.target[1]),
                  clamp_to_int(first.target[2]));
    for (int32_t i = 1; i < n; ++i) {
        PathPoint p;
        std::memcpy(&p, at(i), point);
        const int32_t index =
            add_edge(p.left[0], p.left[1], p.left[2], p.right[0], p.right[1], p.right[2]);
        points_->set(&p, index);
    }
    return static_cast<int32_t>(packed_head + point + static_cast<int64_t>(s) * n);
}

int PathPointList::save(File& file) const
{
    return points_->save(file) && file.write(&start_, sizeof start_) ? 1 : 0;
}

int PathPointList::load(File& file)
{
    // Reading into a local leaves start_ unchanged when a read fails.
    PathPoint start{};
    if (!points_->load(file) || !file.read(&start, sizeof start))
        return 0;
    start_ = start;
    return 1;
}

void PathPointList::smooth(float radius, float lane_offset, float lane_width, float)
{
    const float o = lane_offset * 2.5f;
    const float w = lane_width * 2.5f;
    const int32_t n = count();
    auto ends = [&](const PathPoint* pt, FloatVec2 apex, FloatVec2& l, FloatVec2& r) {
        l = minus({static_cast<float>(pt->left[0]), static_cast<float>(pt->left[1])}, apex);
        r = minus({static_cast<float>(pt->right[0]), static_cast<float>(pt->right[1])}, apex);
    };
    // The destination is left out and keeps its place. Each apex is the previous target, already
    // moved by the pass before, so the order from the start outward matters.
    for (int32_t p = 1; p <= n - 1; ++p) {
        const PathPoint* before = get(p - 1);
        const FloatVec2 apex{before->target[0], before->target[1]};
        PathPoint* portal = get(p);
        FloatVec2 L, R;
        ends(portal, apex, L, R);
        const FloatVec2 portal_l = L, portal_r = R;
        if (!shrink_portal(L, R, radius))
            continue;

        float pick = 0.5f;
        // L and R are the sides of a funnel seen from the apex, which up to eight further points
        // narrow. pick is the place between them: 0 at L, 1 at R, 0.5 when no turn is forced.
        for (int32_t j = p + 1; j <= p + 8 && j <= n; ++j) {
            FloatVec2 l, r;
            ends(get(j), apex, l, r);
            if (!shrink_portal(l, r, radius))
                l = r = times(plus(l, r), 0.5f);
            // The next portal lies wholly past the left side, so the route must turn there and
            // hugs L; the test below mirrors this for R.
            if (cross(r, L) < 0) {
                pick = 0.0f;
                break;
            }
            if (cross(l, R) > 0) {
                pick = 1.0f;
                break;
            }
            const bool last = j == n;
            // An end inside the funnel narrows it, unless that leaves less than half a lane before
            // the last point. An end outside does not widen it: the side keeps its direction and
            // slides forward to the new portal.
            if (cross(L, l) < 0) {
                if (!last && w != 0 && w / 2 > len(minus(l, R)))
                    break;
                L = l;
            } else {
                line_through(L, l, r, L);
            }
            if (cross(r, R) >= 0) {
                line_through(R, l, r, R);
            } else {
                if (!last && w != 0 && w / 2 > len(minus(L, r)))
                    break;
                R = r;
            }
        }

        const float u = len(minus(R, L));
        // With lane_offset 10 and lane_width 40, o is 25, w is 100 and k is 0.25. For an opening u
        // of 400, pick becomes 0.0625 on a left turn, 0.4375 straight ahead and 0.8125 on a right
        // turn. An opening narrower than w uses k directly.
        if (w != 0 && u != 0) {
            const float k = static_cast<float>(Misc::clamp_double(0.5 - o / w, 0, 1));
            if (u < w)
                pick = k;
            else if (pick == 0.0f)
                pick = k * w / u;
            else if (pick == 0.5f)
                pick = static_cast<float>(Misc::clamp_double(-o / w, -0.5, 0.5)) * w / u + 0.5f;
            else
                pick = 1 - (1 - k) * w / u;
        }

        // The aim's line against the whole portal moves the target onto it.
        const FloatVec2 aim = plus(L, times(minus(R, L), pick));
        float q, r;
        const float d = line_crossing_float({0, 0}, aim, portal_l, portal_r, q, r);
        // L and R may have slid to later portals, so the aim is brought back to this one. The
        // tests accept only a crossing ahead of the apex and between the ends; otherwise the old
        // target stays. t runs from left to right and sets the height too.
        if (d != 0 && q >= 0 && r >= 0 && r <= d) {
            const float t = r / d;
            for (int axis = 0; axis < 3; ++axis)
                portal->target[axis] = static_cast<float>(portal->left[axis]) +
                                       (static_cast<float>(portal->right[axis]) -
                                        static_cast<float>(portal->left[axis])) *
                                           t;
        }
    }

    // Points that coincide with a neighbour go.
    auto near = [](const PathPoint* a, const PathPoint* b) {
        return std::fabs(a->target[0] - b->target[0]) <= 0.5f &&
               std::fabs(a->target[1] - b->target[1]) <= 0.5f;
    };
    // Start and destination are never removed. Going down, a removal leaves the positions still to
    // be visited unchanged. It also lowers count(), so after the point before the destination
    // goes, the next one is compared with the destination in turn.
    for (int32_t p = count() - 1; p >= 1; --p) {
        const bool drop =
            near(get(p), get(p - 1)) || (p + 1 == count() && near(get(p), get(p + 1)));
        if (drop)
            points_->remove(count() - p + 1);
    }
}
