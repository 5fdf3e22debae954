/*
 * Moves a camera view from a start to a target over time, and pulls the camera in when something
 * stands between it and its focus. restart and start_transition set progress to 0 and note the
 * time; each update then turns the elapsed time into progress by mode and blends the current view
 * by blend_kind. A progress of 1 means at rest, and update does nothing until a new run begins.
 * avoid_obstruction works in instant mode only and sets a shortened view as the target. The whole
 * state, apart from the callbacks, can be saved and loaded as a fixed-size byte record.
 */
#include "world/CamMan.h"

#include "en3d/Actor.h"
#include "en3d/GameObject.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "grounds/Pool.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemDef.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float pi = 3.1415927f;
constexpr float two_pi = 2.0f * pi;

// Beyond this a stepping wrap would take too long (or forever, for an
// infinity read from a file).
constexpr float wrap_step_limit = 64.0f * pi;

// Brings an angle into -pi..pi: 4.0 becomes about -2.283. A NaN or infinity becomes 0, as no
// amount of stepping would bring it into range.
void wrap_yaw(float& a)
{
    if (!std::isfinite(a)) {
        a = 0.0f;
        return;
    }
    if (std::fabs(a) > wrap_step_limit) {
        a = std::remainder(a, two_pi);
    }
    while (a > pi) {
        a -= two_pi;
    }
    while (a < -pi) {
        a += two_pi;
    }
}

float lerp(float a, float b, float t)
{
    return a + t * (b - a);
}

// Turns the short way round and expects both angles already wrapped. From 3.0 to -3.0 the
// difference of -6 becomes about 0.283, so at t = 1 the sum 3.283 passes pi and wraps to -3.0.
float blend_yaw(float from, float to, float t)
{
    const float diff = to - from;
    if (diff > pi) {
        float y = from + t * (diff - two_pi);
        if (y < -pi) {
            y += two_pi;
        }
        return y;
    }
    if (diff < -pi) {
        float y = from + t * (diff + two_pi);
        if (y >= pi) {
            y -= two_pi;
        }
        return y;
    }
    return from + t * diff;
}

// The built-in blend of every word but the projection.
void blend_views(CameraView& out, const CameraView& s, const CameraView& e, float t)
{
    out.focus.x = lerp(s.focus.x, e.focus.x, t);
    out.focus.y = lerp(s.focus.y, e.focus.y, t);
    out.focus.z = lerp(s.focus.z, e.focus.z, t);
    out.heading = blend_yaw(s.heading, e.heading, t);
    out.pitch = lerp(s.pitch, e.pitch, t);
    out.roll = lerp(s.roll, e.roll, t);
    out.distance = lerp(s.distance, e.distance, t);
    out.fov = lerp(s.fov, e.fov, t);
    out.ortho_scale = lerp(s.ortho_scale, e.ortho_scale, t);
}

// Speed rises over the first share a of the time, holds, and falls over the last share b; a and b
// together should not exceed 1. With 1500 ms, 0.05 and 0.28, progress is about 0.03 at 75 ms and
// 0.83 at 1080 ms, where both neighbouring formulas agree.
float eased_progress(uint32_t elapsed_ms, uint32_t duration_ms, float a, float b)
{
    if (elapsed_ms >= duration_ms) {
        return 1.0f;
    }
    const float e = static_cast<float>(elapsed_ms);
    const float d = static_cast<float>(duration_ms);
    // The peak speed per millisecond, chosen so that the three phases add up to exactly 1.
    const float v = 2.0f / (2.0f - a - b) / d;
    // With a at 0 this branch is never entered, so the division by a cannot meet a zero.
    if (e < d * a) {
        return v * e * e * 0.5f / a / d;
    }
    if (e < d * (1.0f - b)) {
        return v * (e - d * a * 0.5f);
    }
    const float left = d - e;
    return 1.0f - left * left * v / b / d * 0.5f;
}

// The mesh that stands for an actor in the camera's tests.
Plane* main_part(const Actor& a)
{
    if (a.main_plane) {
        return a.main_plane;
    }
    // Can be null, so callers must check before testing against the part.
    return a.multi_part ? a.part_planes[0] : nullptr;
}

D3DVECTOR point_back(const D3DVECTOR& focus, const D3DVECTOR& at, float len)
{
    // at points from the camera to the focus, so subtracting it leads back to the camera.
    return {focus.x - at.x * len, focus.y - at.y * len, focus.z - at.z * len};
}

Box3 segment_bounds(const D3DVECTOR& a, const D3DVECTOR& b)
{
    Box3 box;
    box_set(box, a);
    return box_extend(box, b);
}

constexpr uint32_t white = 0x00FFFFFFu;
constexpr uint8_t first_fade_alpha = 32;

// The pieces of the record around the three views.
#pragma pack(push, 1)
struct CamManRecord
{
    CameraView start;         // 0
    CameraView target;        // 40
    CameraView current;       // 80
    int32_t mode;             // 120
    uint32_t duration_ms;     // 124
    float ease_in;            // 128
    float ease_out;           // 132
    int32_t blend_kind;       // 136
    uint32_t blend_callback;  // 140: a pointer slot, 0
    uint8_t reserved_144[8];  // 144
    float progress;           // 152
    uint32_t start_time;      // 156
    uint32_t reserved_160;    // 160
    int32_t defaults_word;    // 164: 1 after set_defaults
    uint8_t reserved_168[24]; // 168
    float preferred_distance; // 192
    uint32_t marks_head;      // 196: a pointer slot, 0
    uint32_t reserved_200;    // 200
    uint8_t reserved_204;     // 204
};
#pragma pack(pop)
static_assert(sizeof(CameraView) == 40);
// Saved bytes depend on this layout. Without the packing, the single byte at the end would be
// padded and the size would grow from 205 to 208.
static_assert(sizeof(CamManRecord) == CamMan::record_size);

} // namespace

CamMan::CamMan()
{
    set_defaults();
    // Starts at rest, so update leaves the views alone until a run is begun.
    progress = 1.0f;
}

void CamMan::set_defaults()
{
    mode = mode_instant;
    duration_ms = 1500;
    // The easing shares count only in eased mode; the instant mode set above uses neither them nor
    // the duration.
    ease_in = 0.05f;
    ease_out = 0.28f;
    blend_kind = blend_linear;
    defaults_word_ = 1;
}

// Sets the views only; progress and clock stay as they are, so restart must follow for the blend
// to run.
void CamMan::init_states(const CameraView& state, const CameraView& to)
{
    start = state;
    current = start;
    target = to;
}

// Replays from the stored start view, whereas start_transition sets out from wherever the camera
// is now.
void CamMan::restart()
{
    progress = 0.0f;
    start_time = Misc::get_ticks();
    current = start;
}

void CamMan::start_transition()
{
    progress = 0.0f;
    start_time = Misc::get_ticks();
    start = current;
}

// Returns 1 for each call that worked on the view, the last one of a run included, and 0 at rest.
int CamMan::update()
{
    if (progress == 1.0f) {
        return 0;
    }
    // Unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFF00 to 0x100 gives
    // 512 ms.
    const uint32_t elapsed = Misc::get_ticks() - start_time;
    float t = progress;
    switch (mode) {
    case mode_instant:
        t = 1.0f;
        break;
    case mode_linear:
        // A duration of 0 fails the comparison and finishes at once, without dividing by it.
        t = elapsed < duration_ms ? static_cast<float>(elapsed) / static_cast<float>(duration_ms)
                                  : 1.0f;
        break;
    case mode_eased:
        t = eased_progress(elapsed, duration_ms, ease_in, ease_out);
        break;
    case mode_callback:
        t = progress_callback ? progress_callback(elapsed, this) : 1.0f;
        break;
    default:
        break;
    }
    progress = t;

    // blend_yaw needs both headings within -pi..pi. The wrapped values stay in the stored views.
    wrap_yaw(target.heading);
    wrap_yaw(start.heading);
    if (blend_kind == blend_by_callback && blend_callback) {
        // With no callback set, this kind falls back to the built-in blend; an unknown kind leaves
        // the current view untouched.
        blend_callback(&current, &start, &target, t, this);
    } else if (blend_kind == blend_linear || blend_kind == blend_by_callback) {
        blend_views(current, start, target, t);
    }
    // Ends a run early once both views match byte for byte, as when start and target are equal.
    if (std::memcmp(&target, &current, sizeof(CameraView)) == 0) {
        progress = 1.0f;
    }
    return 1;
}

// Looks along the line from the focus to the camera for sector geometry, items and water. Returns
// 0 if nothing shortened the line; 1 if it did, with s.distance reduced, or if the mode is not
// instant and no test was made.
int CamMan::avoid_obstruction(CameraView& s, Scene& scene)
{
    if (mode != mode_instant) {
        return 1;
    }
    D3DMATRIX orbit;
    matrix_orbit_view(orbit, s.heading, s.pitch, s.roll, 0.0f);
    D3DVECTOR at, up;
    matrix_get_at(at, orbit);
    matrix_get_up(up, orbit);

    const D3DVECTOR focus = s.focus;
    // The test line reaches 10 units past the camera and ends 20 units higher along the view's up
    // vector, until the first hit recomputes its end without that lift.
    float len = s.distance + 10.0f;
    D3DVECTOR end = point_back(focus, at, len);
    end.x += up.x * 20.0f;
    end.y += up.y * 20.0f;
    end.z += up.z * 20.0f;
    bool hit = false;
    // Each hit gives a fraction of the current line, so hits multiply and later tests see only
    // what is left: 1010 cut by 0.5 is 505, then by 0.8 is 404.
    auto shorten = [&](float fraction) {
        hit = true;
        len *= fraction;
        end = point_back(focus, at, len);
    };

    // Room for every sector once, so that no frame grows the list.
    if (found_.capacity() < static_cast<size_t>(scene.sector_count())) {
        found_.reserve(static_cast<size_t>(scene.sector_count()));
    }
    scene.find_sectors(segment_bounds(focus, end), found_);
    for (SceneSector* sector : found_) {
        if (!sector) {
            continue;
        }
        float f = 0.0f;
        if (sector->plane && segment_box_hit(Segment3{focus, end}, sector->box) &&
            sector->plane->hit_test(f, focus, end, 0)) {
            shorten(f);
        }
        for (Actor* a = sector->first(); a; a = a->sector_next) {
            if (!a->owner || a->owner->kind != GameObject::kind_item) {
                continue;
            }
            const auto* item = dynamic_cast<const Item*>(a->owner);
            const ItemDef* def = item ? item->def() : nullptr;
            if (!def) {
                continue;
            }
            Sphere3 sphere;
            a->get_bounding_sphere(sphere.centre, sphere.radius, false);
            // The sphere is scaled and moved to the actor's position before use; it spares the
            // costlier figure test when the line misses it.
            sphere.radius *= a->scale;
            D3DVECTOR pos;
            a->get_position(pos);
            vector_add_to(sphere.centre, pos);
            Plane* part = main_part(*a);

            // Shortening and fading are separate: an item with both the flag and a transparency
            // can do both in one call.
            if ((def->flags & ItemDef::modify_camera) && part &&
                segment_sphere_hit(Segment3{end, focus}, sphere) &&
                a->figure_hit_test(*part, f, focus, end, 0)) {
                shorten(f);
            }

            const int32_t p = def->transparency;
            if (p == 0 || !segment_sphere_hit(Segment3{end, focus}, sphere) || !part) {
                continue;
            }
            // A percentage outside 0..100 from a table still gives a byte
            // (or -1: fade away).
            const float floor_value = (100.0f - static_cast<float>(p)) / 100.0f * 255.0f;
            const auto alpha_floor = static_cast<int32_t>(std::clamp(floor_value, -1.0f, 255.0f));
            // Tested from both ends. Both results are taken before the loop, so a change to the
            // actor in the first pass cannot alter the second.
            const bool hits[2] = {a->figure_hit_test(*part, f, end, focus, 0) != 0,
                                  a->figure_hit_test(*part, f, focus, end, 0) != 0};
            for (int test = 0; test < 2; ++test) {
                if (!hits[test]) {
                    continue;
                }
                // At level 0 the actor is switched to level 2 with a starting alpha: the floor for
                // a hit from the camera's side, or 32 for the other direction or a transparency of
                // 1.
                if (a->get_lod() == 0) {
                    const uint32_t alpha =
                        test == 0 && p != 1 ? static_cast<uint32_t>(std::clamp(alpha_floor, 0, 255))
                                            : first_fade_alpha;
                    a->set_lod(2, (alpha << 24) | white);
                    continue;
                }
                const uint32_t tint = part->tint;
                const int32_t alpha = static_cast<int32_t>(tint >> 24);
                // Later hits lower the alpha by one each until it reaches the floor, so 154 goes
                // to 153 and stays. At 1 or below the actor is hidden altogether.
                if (alpha <= 1) {
                    part->tint = tint & white;
                    a->shown = 0;
                } else if (alpha > alpha_floor) {
                    part->tint = (tint & white) | (static_cast<uint32_t>(alpha - 1) << 24);
                }
            }
        }
    }

    // Pools are numbered from 1. Water shortens the line just as sector geometry does.
    for (int32_t n = pool_sys.count(); n >= 1; --n) {
        const Pool* pool = pool_sys.get(n);
        const SceneSector* ws = pool ? pool->water_link.water_sector : nullptr;
        Box3 box{};
        if (!ws || !ws->plane || !pool->water_box(box)) {
            continue;
        }
        float f = 0.0f;
        if (segment_box_hit(Segment3{focus, end}, box) && ws->plane->hit_test(f, focus, end, 0)) {
            shorten(f);
        }
    }

    if (!hit) {
        return 0;
    }
    // Stops 5 units short of the hit, but never behind the focus: 404 gives 399, and 3 gives 0.
    s.distance = std::max(0.0f, len - 5.0f);
    set_target_state(s);
    return 1;
}

void CamMan::save_record(uint8_t (&out)[record_size]) const
{
    // Zeroed first, so the reserved bytes and the pointer slots are written as 0.
    CamManRecord r{};
    r.start = start;
    r.target = target;
    r.current = current;
    r.mode = mode;
    r.duration_ms = duration_ms;
    r.ease_in = ease_in;
    r.ease_out = ease_out;
    r.blend_kind = blend_kind;
    r.progress = progress;
    r.start_time = start_time;
    r.defaults_word = defaults_word_;
    r.preferred_distance = preferred_distance;
    std::memcpy(out, &r, record_size);
}

void CamMan::load_record(const uint8_t (&in)[record_size])
{
    CamManRecord r;
    std::memcpy(&r, in, record_size);
    start = r.start;
    target = r.target;
    current = r.current;
    mode = r.mode;
    duration_ms = r.duration_ms;
    ease_in = r.ease_in;
    ease_out = r.ease_out;
    blend_kind = r.blend_kind;
    progress = r.progress;
    start_time = r.start_time;
    defaults_word_ = r.defaults_word;
    preferred_distance = r.preferred_distance;
    // Callbacks are not part of the record. If the object has none of its own, the mode becomes
    // instant and the blend linear, so no state waits for a function that is not there.
    if (mode == mode_callback && !progress_callback) {
        mode = mode_instant;
    }
    if (blend_kind == blend_by_callback && !blend_callback) {
        blend_kind = blend_linear;
    }
}
