/*
 * Answers segment-against-plane tests from earlier results, holding at most one entry per plane
 * address. hit_test builds a key of the inputs it watches, finds the plane's entry and compares
 * the two; on a match it returns the stored result, otherwise it runs the plane's own test and
 * replaces or appends the entry. Planes of vertex format 7 bypass the list.
 */
#include "en3d/PlaneHitMemo.h"

#include "en3d/Frame.h"
#include "en3d/Plane.h"

#include <cstring>

namespace {

// A few planes a caller: more means the callers ask of many, and the oldest go.
constexpr size_t max_kept = 64;

bool same_bytes(const void* a, const void* b, size_t n)
{
    // Compares bits, not values: 0.0 and -0.0 differ, which costs only a fresh test, while a NaN
    // matches its own bit pattern.
    return std::memcmp(a, b, n) == 0;
}

} // namespace

PlaneHitMemo::Answer PlaneHitMemo::key_of(const Plane& plane, const D3DVECTOR& start,
                                          const D3DVECTOR& end, uint8_t two_sided)
{
    const Plane& g = plane.geometry();
    Answer a;
    a.plane = &plane;
    a.geometry = &g;
    a.version = plane.geometry_version;
    a.geometry_version = g.geometry_version;
    a.format = g.vertex_format;
    a.vertices = g.vertex_array(g.vertex_format);
    a.indices = g.indices;
    a.vertex_count = g.vertex_count;
    a.primitive_count = g.primitive_count;
    a.world_space = plane.world_space;
    if (!plane.world_space && plane.frames) {
        // Must precede the copy of world, or the key would hold the matrix from before the update.
        plane.frames[0].update(true);
        a.placed = true;
        a.world = plane.frames[0].world;
    }
    a.start = start;
    a.end = end;
    a.two_sided = two_sided;
    return a;
}

bool PlaneHitMemo::same(const Answer& a, const Answer& b)
{
    return a.plane == b.plane && a.geometry == b.geometry && a.version == b.version &&
           a.geometry_version == b.geometry_version && a.format == b.format &&
           a.vertices == b.vertices && a.indices == b.indices && a.vertex_count == b.vertex_count &&
           a.primitive_count == b.primitive_count && a.world_space == b.world_space &&
           a.placed == b.placed && (!a.placed || same_bytes(&a.world, &b.world, sizeof a.world)) &&
           same_bytes(&a.start, &b.start, sizeof a.start) &&
           same_bytes(&a.end, &b.end, sizeof a.end) && a.two_sided == b.two_sided;
}

int PlaneHitMemo::hit_test(const Plane& plane, float& t, const D3DVECTOR& start,
                           const D3DVECTOR& end, uint8_t two_sided)
{
    // A skinned plane moves with every bone: nothing short of the test tells.
    if (plane.geometry().vertex_format == 7) {
        ++tests_run_;
        return plane.hit_test(t, start, end, two_sided);
    }
    Answer key = key_of(plane, start, end, two_sided);
    Answer* slot = nullptr;
    for (Answer& a : kept_) {
        if (a.plane == &plane) {
            slot = &a;
            break;
        }
    }
    if (slot && same(*slot, key)) {
        // t is written only for a positive result, here and after a fresh test, so on a miss the
        // caller's value survives.
        if (slot->result > 0)
            t = slot->t;
        return slot->result;
    }
    ++tests_run_;
    key.result = plane.hit_test(key.t, start, end, two_sided);
    if (key.result > 0)
        t = key.t;
    if (!slot) {
        // The front entry is the first inserted, not the least used: rewriting a slot in place
        // keeps its position.
        if (kept_.size() >= max_kept)
            kept_.erase(kept_.begin());
        kept_.push_back(key);
    } else {
        *slot = key;
    }
    return key.result;
}
