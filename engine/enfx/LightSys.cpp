// The light system's life cycle, blends, scene lights and sky.
#include "enfx/LightSys.h"

#include "en/GameClock.h"
#include "en/services/WorldServices.h"
#include "en3d/Billboard.h"
#include "en3d/Camera.h"
#include "en3d/Frame.h"
#include "en3d/Light.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/Sys3D.h"
#include "en3d/VShader.h"
#include "ilib/Degrees.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

LightSys light_sys;

namespace {

// Heading and pitch that apply_lights gives the lights in place of the set's own angles while a
// floor is being viewed.
constexpr float focused_angle1 = 0.6981317f; // 40 degrees
constexpr float focused_angle2 = 1.0471976f; // 60 degrees
constexpr float sky_distance = 1500.0f;

// The blended scatter elements: 19..23 and 15..17.
constexpr int blended_scatter[] = {19, 20, 21, 22, 23, 15, 16, 17};

// The fraction is dropped, so 127.5 becomes 127, and anything from 255 up gives 255.
uint8_t colour_byte(float c)
{
    // NaN and out-of-range values must not reach the conversion.
    if (!(c > 0.0f))
        return 0;
    return c >= 255.0f ? 255 : static_cast<uint8_t>(c);
}

// Turns the sun angle in degrees into a direction in the x-z plane: 0 gives x 0, z -1 and 90 gives
// x 1, z 0. The middle element is not written. The direction is derived, so it has to be set again
// whenever the angle changes.
void set_sun_dir(ScatterParams& s)
{
    const float a = s.v[ScatterParams::sun_angle] * radians_per_degree;
    s.v[ScatterParams::sun_dir] = std::sin(a);
    s.v[ScatterParams::sun_dir + 2] = -std::cos(a);
}

// Cut to the field, the rest zeroed.
template <size_t N> void copy_field(char (&out)[N], const char* in)
{
    // At most N - 1 characters are taken, so the zero fill below leaves at least one terminator. A
    // null text gives an empty field.
    const size_t n = in ? strnlen(in, N - 1) : 0;
    if (n)
        std::memcpy(out, in, n);
    std::memset(out + n, 0, N - n);
}

void copy_name(char (&out)[LightSet::name_size], const char* in)
{
    copy_field(out, in);
}

} // namespace

LightSys::LightSys()
{
    current.scatter.reset();
    day_blend.delta.scatter.reset();
    special_blend.delta.scatter.reset();
}

LightSys::~LightSys()
{
    // With no scene at hand, a billboard still held is reported by an error box and deleted. A
    // caller that frees with the scene first leaves nothing to do here.
    free(nullptr);
}

void LightSys::clear_blend(LightBlend& blend, bool keep_weight)
{
    // The weight is saved before the whole record is zeroed. process() keeps it for a finished
    // special blend, so that begin_day_blend still sees the share that blend holds.
    const float w = blend.weight;
    std::memset(&blend, 0, sizeof blend);
    blend.delta.scatter.reset();
    if (keep_weight)
        blend.weight = w;
}

void LightSys::free(Scene* scene)
{
    // Walks the addresses of both pointers, so the members themselves end up null and a second
    // call finds nothing. The scene has to let go of a billboard before it is deleted.
    for (Billboard** b : {&moon, &sun}) {
        if (!*b)
            continue;
        if (scene)
            scene->remove_billboard(*b);
        else
            error_handler.error_box("LightSys remove billboard without scene");
        delete *b;
        *b = nullptr;
    }
    sets.clear();
    special_sets.clear();
    periods.clear();
    std::memset(&current, 0, sizeof current);
    current.scatter.reset();
    clear_blend(day_blend, false);
    clear_blend(special_blend, false);
    last_time = 0.0f;
    period = 0;
    day_name2[0] = day_name3[0] = sky_model[0] = 0;
    day_value1 = day_value2 = day_value3 = day_value4 = 0.0f;
    light_count = special_light_count = 0;
    // Just the pointers are dropped here. The lights came from the scene, and delete_scene_lights
    // is the call that has the scene delete them.
    std::fill(std::begin(scene_lights), std::end(scene_lights), nullptr);
    scene_light_count = 0;
}

// The order counts: load_day looks period names up in the common sets, so these are read first.
// Then current takes the previous period's set, the lights are made from it, and the blend's
// deltas are measured from it.
void LightSys::load(const char* world, Scene* scene, const char* archive)
{
    free(scene);
    read_sets("common");
    read_special_sets();
    load_day(world, archive);

    const float t = game_clock.minute;
    const int n = static_cast<int>(periods.size());
    int found = 0;
    for (int i = 0; i < n && !found; ++i) {
        const DayPeriod& p = periods[static_cast<size_t>(i)];
        // The second test catches a blend that runs over midnight. With start 1380 and length 120
        // it ends at 1500; at minute 30 the first test fails, but 30 + 1440 = 1470 lies inside.
        if ((p.start <= t && t < p.start + p.length) ||
            (p.start <= t + day_minutes && t + day_minutes < p.start + p.length))
            found = i + 1;
    }
    if (n > 0) {
        // When no blend window holds the time, the first period is taken.
        period = static_cast<int16_t>(found ? found : 1);
        // The zero-based index of the period before the found one. Found 3 gives index 1, the
        // second period; found 1 or none wraps round to the last.
        const int before = found > 1 ? found - 2 : n - 1;
        copy_set(periods[static_cast<size_t>(before)].set);
    }

    if (scene) {
        // If no set was copied, current is still empty, its count is 0 and no light is made.
        scene_light_count = current.count;
        for (int j = 0; j < scene_light_count; ++j) {
            Light* light = scene->new_light();
            // A null is stored as well, so that scene_lights[j] keeps standing for
            // current.lights[j]. The other loops over scene_lights skip it.
            scene_lights[j] = light;
            if (!light)
                continue;
            const LightSetEntry& e = current.lights[j];
            if (e.kind == 0) {
                light->set_type(Light::type_ambient);
            } else if (e.kind == 1) {
                light->set_type(Light::type_directional);
                light->sun = 1;
                scene->set_light_set(light);
            }
            light->heading = e.angle1;
            light->pitch = e.angle2;
            light->colour = {colour_byte(e.colour[0]), colour_byte(e.colour[1]),
                             colour_byte(e.colour[2]), colour_byte(e.colour[3])};
            light->enabled = e.on != 0;
            light->mark_dirty();
        }
    }

    if (n > 0) {
        const DayPeriod& p = periods[static_cast<size_t>(period - 1)];
        begin_day_blend(p.set, p.length);
        // Catches up on the part of the blend that has already passed. For start 1380 at minute 30
        // that is 30 - 1380 + 1440 = 90 minutes; advance_day_blend cuts it to the blend's length.
        advance_day_blend(t - p.start + (t < p.start ? day_minutes : 0.0f));
    }
    last_time = t;
}

void LightSys::copy_set(int k)
{
    if (k < 1 || k > static_cast<int>(sets.size()))
        return;
    current = sets[static_cast<size_t>(k - 1)];
}

int LightSys::find_set(const char* name) const
{
    if (!name)
        return 0;
    // Case does not count, and the first of several sets with one name wins.
    for (size_t i = 0; i < sets.size(); ++i)
        if (Misc::compare_nocase(sets[i].name, name) == 0)
            return static_cast<int>(i + 1);
    return 0;
}

int LightSys::find_special_set(const char* name) const
{
    if (!name)
        return -1;
    for (size_t i = 0; i < special_sets.size(); ++i)
        if (Misc::compare_nocase(special_sets[i].name, name) == 0)
            return static_cast<int>(i);
    return -1;
}

void LightSys::set_day(const DayFile& day)
{
    copy_field(sky_model, day.sky_model);
    copy_field(day_name2, day.name2);
    copy_field(day_name3, day.name3);
    day_value1 = day.value1;
    day_value2 = day.value2;
    day_value3 = day.value3;
    day_value4 = day.value4;
    periods = day.periods;
    // A name without a set gives 0, which copy_set and begin_day_blend both ignore. The common
    // sets must therefore be loaded before this runs.
    for (size_t i = 0; i < periods.size() && i < day.period_names.size(); ++i)
        periods[i].set = static_cast<int16_t>(find_set(day.period_names[i].text));
}

void LightSys::begin_day_blend(int k, float minutes)
{
    // Cleared before the check, so an unknown set also ends the day blend that was running.
    clear_blend(day_blend, false);
    // An unknown set leaves the lighting as it is.
    if (k < 1 || k > static_cast<int>(sets.size()))
        return;
    const LightSet& target = sets[static_cast<size_t>(k - 1)];
    // A blend of no length snaps: the whole change in one step.
    const bool snap = !(minutes > 0.0f);
    // Deltas are changes per minute: a colour going from 100 to 160 over 30 minutes gets 2. A snap
    // divides by 1, so a single step of 1 holds the full difference.
    const float m = snap ? 1.0f : minutes;
    day_blend.remaining = snap ? 0.0f : minutes;
    // The two blends share the colour change. While a special blend holds 0.25, the day blend
    // moves colours by 0.75 of their difference; angles ignore the weight.
    day_blend.weight = 1.0f - special_blend.weight;
    LightSet& d = day_blend.delta;
    d.count = target.count;
    copy_name(d.name, target.name);
    for (int j = 0; j < d.count; ++j) {
        const LightSetEntry& to = target.lights[j];
        const LightSetEntry& from = current.lights[j];
        for (int c = 0; c < 4; ++c)
            d.lights[j].colour[c] = (to.colour[c] - from.colour[c]) / m;
        d.lights[j].angle1 = (to.angle1 - from.angle1) / m;
        d.lights[j].angle2 = (to.angle2 - from.angle2) / m;
        d.lights[j].on = to.on;
    }
    for (int e : blended_scatter)
        d.scatter.v[e] = (target.scatter.v[e] - current.scatter.v[e]) / m;
    float da =
        target.scatter.v[ScatterParams::sun_angle] - current.scatter.v[ScatterParams::sun_angle];
    // From 350 to 10 degrees the difference is -340, which becomes 20 forward.
    if (da < 0.0f)
        da += 360.0f; // the sun always moves forward
    d.scatter.v[ScatterParams::sun_angle] = da / m;
    if (snap)
        step_blend(day_blend, 1.0f, true);
}

// Adds s minutes of the deltas to current. Special blends pass angles as false, which leaves the
// light angles and the sun to the day blend, so the two never move them both.
void LightSys::step_blend(LightBlend& blend, float s, bool angles)
{
    const float w = s * blend.weight;
    const LightSet& d = blend.delta;
    const int count = std::clamp<int>(d.count, 0, LightSet::max_lights);
    for (int j = 0; j < count; ++j) {
        LightSetEntry& e = current.lights[j];
        for (int c = 0; c < 4; ++c)
            e.colour[c] += w * d.lights[j].colour[c];
        if (angles) {
            e.angle1 += s * d.lights[j].angle1;
            e.angle2 += s * d.lights[j].angle2;
        }
        // The switch is not blended: it takes the target's state with the first step.
        e.on = d.lights[j].on;
    }
    for (int e : blended_scatter)
        current.scatter.v[e] += w * d.scatter.v[e];
    if (!angles)
        return;
    float& a = current.scatter.v[ScatterParams::sun_angle];
    a += s * d.scatter.v[ScatterParams::sun_angle];
    // A full turn restarts at exactly 0; what went past 360 is dropped. The direction is then
    // worked out from the new angle.
    if (a >= 360.0f)
        a = 0.0f;
    set_sun_dir(current.scatter);
}

void LightSys::advance_day_blend(float minutes)
{
    // A blend that has run out is cleared on the call after its last step, which also sets its
    // weight to 0.
    if (!(day_blend.remaining > 0.0f)) {
        clear_blend(day_blend, false);
        return;
    }
    // The last step is cut to what is left, so the target is not overshot. With 2 minutes left and
    // 5 passed, s is 2 and remaining falls to -3, which counts as finished.
    const float s = day_blend.remaining > minutes ? minutes : day_blend.remaining;
    step_blend(day_blend, s, true);
    day_blend.remaining -= minutes;
}

void LightSys::begin_special_blend(int k, float minutes, float weight)
{
    // The -1 that find_special_set gives for an unknown name ends up here as a plain stop: the
    // special blend is cleared, weight included, and nothing new starts.
    clear_blend(special_blend, false);
    if (k < 0 || k >= static_cast<int>(special_sets.size()))
        return;
    const LightSet& target = special_sets[static_cast<size_t>(k)];
    const bool snap = !(minutes > 0.0f);
    const float m = snap ? 1.0f : minutes;
    special_blend.remaining = snap ? 0.0f : minutes;
    special_blend.weight = weight;
    // A day blend already under way gives up the same share at once, so the two weights add up to
    // 1.
    day_blend.weight = 1.0f - weight;
    LightSet& d = special_blend.delta;
    d.count = target.count;
    // Angle deltas stay zero, as special blends are stepped without angles.
    for (int j = 0; j < d.count; ++j) {
        for (int c = 0; c < 4; ++c)
            d.lights[j].colour[c] = (target.lights[j].colour[c] - current.lights[j].colour[c]) / m;
        d.lights[j].on = target.lights[j].on;
    }
    for (int e : blended_scatter)
        d.scatter.v[e] = (target.scatter.v[e] - current.scatter.v[e]) / m;
    if (snap)
        step_blend(special_blend, 1.0f, false);
}

// The elapsed time must be taken before last_time is renewed. Both blends step current, then the
// scene lights are written from it. A period change is looked for last, so its blend makes its
// first step on the next call, unless it snaps.
void LightSys::process()
{
    const float e = game_clock.minutes_since(last_time);
    advance_day_blend(e);
    if (special_blend.remaining > 0.0f) {
        const float s = std::min(special_blend.remaining, e);
        step_blend(special_blend, s, false);
        special_blend.remaining -= e;
    } else {
        // The weight outlives the blend: a day blend begun later still leaves the special set its
        // share.
        clear_blend(special_blend, true);
    }
    apply_lights();
    const float t = game_clock.minute;
    last_time = t;

    const int n = static_cast<int>(periods.size());
    for (int i = 0; i < n; ++i) {
        const DayPeriod& p = periods[static_cast<size_t>(i)];
        // A period lasts until the next one starts, the last one until midnight. With starts at
        // 360 and 1080, minute 30 matches neither, so period 2 stays in force until 360.
        const bool match = i == n - 1
                               ? t >= p.start
                               : p.start <= t && t < periods[static_cast<size_t>(i + 1)].start;
        // Comparing with the current period starts each blend once, not on every frame.
        if (match && period != i + 1) {
            begin_day_blend(p.set, p.length);
            period = static_cast<int16_t>(i + 1);
        }
    }
}

void LightSys::apply_lights()
{
    const bool focused = world_services().viewed_floor() > 0;
    // A set copied later may hold more or fewer lights than were created, so the smaller count
    // bounds both arrays.
    const int n = std::min<int>(current.count, scene_light_count);
    for (int j = 0; j < n; ++j) {
        Light* light = scene_lights[j];
        if (!light)
            continue;
        const LightSetEntry& e = current.lights[j];
        light->heading = focused ? focused_angle1 : e.angle1;
        light->pitch = focused ? focused_angle2 : e.angle2;
        light->colour = {colour_byte(e.colour[0]), colour_byte(e.colour[1]),
                         colour_byte(e.colour[2]), colour_byte(e.colour[3])};
        light->enabled = e.on != 0;
        light->mark_dirty();
    }
}

void LightSys::snap_to_time()
{
    if (periods.empty())
        return;
    const float t = game_clock.minute;
    int found = 0;
    // The last period in the list that has started wins, which relies on the list being in order
    // of start. Before the first start, period 1 is taken.
    for (size_t i = 0; i < periods.size(); ++i)
        if (periods[i].start <= t)
            found = static_cast<int>(i + 1);
    period = static_cast<int16_t>(found ? found : 1);
    copy_set(periods[static_cast<size_t>(period - 1)].set);
    apply_lights();
}

void LightSys::delete_scene_lights(Camera* camera)
{
    if (!camera || !camera->scene)
        return;
    camera->scene->delete_all_lights();
    // They are gone: no later write may reach them.
    std::fill(std::begin(scene_lights), std::end(scene_lights), nullptr);
    scene_light_count = 0;
}

float LightSys::brightness() const
{
    float sum = 0.0f;
    for (int j = 0; j < scene_light_count; ++j) {
        const Light* l = scene_lights[j];
        if (!l)
            continue;
        // A white light gives 3 here, so a white ambient light adds 1.0 to the sum and a white
        // directional one 0.5. The enabled flag is not looked at.
        const float rgb = (static_cast<float>(l->colour.r) + l->colour.g + l->colour.b) / 255.0f;
        if (l->type == Light::type_ambient)
            sum += rgb / 3.0f;
        else if (l->type == Light::type_directional)
            sum += rgb / 6.0f;
    }
    return sum;
}

void LightSys::make_billboard(Billboard*& b, Camera* camera, const D3DVECTOR& at, float size,
                              const char* texture)
{
    // Created on the first call and merely moved on later ones. The reference lets the new object
    // land in the moon or sun member, which owns it until free().
    if (!b) {
        b = new Billboard;
        b->init(at.x, at.y, at.z, size, size, texture, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 27, 0x10012,
                1);
        b->pass = Billboard::sky_pass;
        if (camera->scene)
            camera->scene->add_billboard(b);
    }
    b->set_position(at.x, at.y, at.z, camera);
}

void LightSys::create_sky_billboards(Camera* camera)
{
    if (!camera)
        return;
    D3DVECTOR eye{0.0f, 0.0f, 0.0f};
    // The frame is updated before its world position is read. A camera without a frame leaves the
    // eye at the origin.
    if (Frame* f = camera->get_frame()) {
        f->update(true);
        eye = {f->world._41, f->world._42, f->world._43};
    }
    D3DVECTOR d;
    const float* s = current.scatter.v;
    vector_normalize_copy(d, D3DVECTOR{s[ScatterParams::sun_dir], s[ScatterParams::sun_dir + 1],
                                       s[ScatterParams::sun_dir + 2]});
    // Moon and sun stand on opposite sides of the eye, 1500 units off along the sun direction. As
    // they are placed relative to the eye, they have to be moved along with the camera.
    const D3DVECTOR moon_at{eye.x + sky_distance * d.x, eye.y + sky_distance * d.y,
                            eye.z + sky_distance * d.z};
    const D3DVECTOR sun_at{eye.x - sky_distance * d.x, eye.y - sky_distance * d.y,
                           eye.z - sky_distance * d.z};
    make_billboard(moon, camera, moon_at, 200.0f, "moon01");

    Scene* scene = camera->scene;
    if (scene && scene->sky_plane_2) {
        // The second sky plane fades in from 90 to 100 degrees and out from 270 to 280; at 95 or
        // 275 alpha is 127.5. Up to 90 degrees alpha stays -1 and the plane keeps the tint it has.
        const float a = s[ScatterParams::sun_angle];
        float alpha = -1.0f;
        if (a > 270.0f && a < 280.0f)
            alpha = (a - 280.0f) * 255.0f / -10.0f;
        else if (a > 90.0f && a < 100.0f)
            alpha = (a - 90.0f) * 255.0f / 10.0f;
        else if (a >= 280.0f)
            alpha = 0.0f;
        else if (a >= 100.0f && a <= 270.0f)
            alpha = 255.0f;
        if (alpha >= 0.0f)
            scene->sky_plane_2->tint = 0x00FFFFFFu | (uint32_t(colour_byte(alpha)) << 24);
    }
    make_billboard(sun, camera, sun_at, 400.0f, "sun01");
    if (sys3d.vshader)
        sys3d.vshader->set_scatter_params(current.scatter);
}
