/*
 * Keeps a walker's route in an owned array of points and thins it out with walking tests. Dynarr
 * numbers its elements from 1 and callers count from 0, so get and remove shift the index by one.
 * straighten asks the road graph whether a point can be skipped and deletes in place, in a forward
 * and then a backward pass. Indexes and pointers taken before it runs may therefore no longer fit.
 */
#include "enpath/RoutePointList.h"

#include "enpath/PathNodesp.h"
#include "ilib/Dynarr.h"

#include <cmath>

namespace {

constexpr int32_t grow_step = 30;

// The empty braces also zero the spare bytes, so no stray memory gets into the array.
RoutePoint point_of(float x, float y, float z, int32_t kind, void* reference)
{
    RoutePoint p{};
    p.x = x;
    p.y = y;
    p.z = z;
    p.kind = kind;
    p.reference = reference;
    return p;
}

// True when the walker gets from a to b on a straight line. Coinciding
// points are trivially joined.
bool straight_walk(PathNodesp& graph, const RoutePoint& a, const RoutePoint& b, float r)
{
    const D3DVECTOR v{b.x - a.x, b.y - a.y, b.z - a.z};
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero length has to leave here: the division below would give a direction of NaN.
    if (len == 0.0f)
        return true;
    const D3DVECTOR d{v.x / len, v.y / len, v.z / len};
    return graph.free_travel_distance({a.x, a.y, a.z}, d, len, r, nullptr) >= len;
}

} // namespace

RoutePointList::~RoutePointList()
{
    delete points_;
}

void RoutePointList::init()
{
    // The constructor also comes through here, with points_ still null, and then the delete does
    // nothing.
    delete points_;
    points_ = new Dynarr(sizeof(RoutePoint), grow_step);
}

void RoutePointList::init_copy(const RoutePointList& other)
{
    delete points_;
    points_ = new Dynarr(sizeof(RoutePoint), other.points_->grow_step(), other.points_->capacity());
    for (int32_t i = 1; i <= other.points_->count(); ++i)
        points_->add(other.points_->element(i));
}

void RoutePointList::assign(const RoutePointList& other)
{
    points_->clear(0);
    for (int32_t i = 1; i <= other.points_->count(); ++i)
        points_->add(other.points_->element(i));
}

void RoutePointList::add_point(float x, float y, float z, int32_t kind, void* reference)
{
    const RoutePoint p = point_of(x, y, z, kind, reference);
    points_->add(&p);
}

void RoutePointList::insert_point(float x, float y, float z, int32_t kind, int32_t index,
                                  void* reference)
{
    const RoutePoint p = point_of(x, y, z, kind, reference);
    points_->insert_at(index, &p);
}

RoutePoint* RoutePointList::get(int32_t index) const
{
    return static_cast<RoutePoint*>(points_->element(index + 1));
}

RoutePoint* RoutePointList::last() const
{
    return count() > 0 ? get(count() - 1) : nullptr;
}

int32_t RoutePointList::last_index() const
{
    // An empty list and a list of one point both give 0; count() tells them apart.
    return count() > 0 ? count() - 1 : 0;
}

int32_t RoutePointList::count() const
{
    return points_->count();
}

void RoutePointList::remove(int32_t index)
{
    if (index >= 0 && index < count())
        points_->remove(index + 1);
}

void RoutePointList::set_last(float x, float y, float z, int32_t kind)
{
    if (count() < 2)
        return;
    RoutePoint* p = last();
    p->x = x;
    p->y = y;
    p->z = z;
    p->kind = kind;
}

int RoutePointList::save(File& file) const
{
    return points_->save(file);
}

int RoutePointList::load(File& file)
{
    if (!points_->load(file))
        return 0;
    // A stored reference means nothing in this run.
    for (int32_t i = 0; i < count(); ++i)
        get(i)->reference = nullptr;
    return 1;
}

void RoutePointList::straighten(PathNodesp& graph, float r, int32_t s)
{
    // Forward: from each anchor, drop the points a straight walk passes by,
    // allowing six blocked tries.
    for (int32_t i = s; last_index() - i > 1; ++i) {
        const RoutePoint a = *get(i);
        if (!(i + 1 < last_index() && get(i + 1)->kind == 0))
            continue;
        int32_t j = i;
        for (int failures = 0; failures < 6;) {
            const int32_t m = j + 1;
            if (m >= last_index())
                break;
            const RoutePoint c = *get(m + 1);
            if (c.kind != 0) {
                // A typed point ends this anchor's run, and the outer ++i then steps past it.
                i = m + 1;
                break;
            }
            if (!straight_walk(graph, a, c, r)) {
                ++failures;
                j = m;
            } else {
                // The point behind m now has index m, so the same m is tried against the next
                // target. With s 0 and five plain points in the clear, index 1 is removed three
                // times and the two ends remain.
                remove(m);
                j = m - 1;
            }
        }
    }

    // Backward: the same from the far end toward the start.
    if (last_index() <= 1)
        return;
    int32_t i = last_index();
    while (i - s > 1) {
        const RoutePoint a = *get(i);
        if (a.kind != 0) {
            --i;
            continue;
        }
        // j is the anchor's index. Each removal in front moves the anchor down one, and --i keeps
        // i in step; after a blocked walk i names the point before it, the next anchor. The
        // condition keeps j - 2 at s or above, so point s stays.
        for (int32_t j = i; j - 1 > s;) {
            const int32_t m = j - 1;
            if (get(m)->kind != 0) {
                i = m - 1;
                break;
            }
            const RoutePoint b = *get(j - 2);
            const bool clear = straight_walk(graph, a, b, r);
            --i;
            if (!clear)
                break;
            remove(m);
            j = m;
        }
    }
}
