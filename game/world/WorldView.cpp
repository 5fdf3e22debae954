/*
 * Drives one 3D camera from an array of camera managers, one for each view, with the current view
 * number choosing the manager in use. reset builds the camera and the managers and sets ready,
 * which most methods test first. In a frame, update_mode settles the sound listener, far plane and
 * fog; update then moves the manager's target through tracking and clamps, steps the manager,
 * streams sectors around the new focus, copies the result to the camera and draws. A change of
 * view starts the new manager from what the camera shows. Saving writes the manager records and
 * four numbers, and loading resets before it fills them in.
 */
#include "world/WorldView.h"

#include "en/EngineDevice.h"
#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/services/SceneServices.h"
#include "en3d/GameObject.h"
#include "en3d/HdrFx.h"
#include "en3d/QuadChainFx.h"
#include "en3d/Scene.h"
#include "en3d/Sys3D.h"
#include "enfx/HaloSys.h"
#include "enfx/LightSys.h"
#include "ensound/Sound3d.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "tables/ViewHooks.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "world/CamLimits.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>

WorldView world_view;

namespace {

constexpr float deg45 = 0.785398f;
constexpr float two_pi = 6.2831855f;
constexpr float radians_per_degree = 0.017453292f;
// Sectors load within the view distance and stay until this much farther.
constexpr float keep_margin = 4000.0f;
constexpr float near_clip = 16.0f;
constexpr float initial_far = 12000.0f;
constexpr float ortho_far = 16384.0f;
constexpr float rotating_far = 10000.0f;
// The fog end follows its target at 500 units a second.
constexpr float fog_speed = 500.0f;
// The camera's two detail distances: units fade out past the first (the
// second while the camera asks for far units).
constexpr int32_t detail_near = 2500;
constexpr int32_t detail_far = 4000;

bool valid_view(int32_t v)
{
    return v >= 0 && v < WorldView::view_count;
}

// Numbers below 1 stand for no floor and answer null without asking the list.
Floor* floor_of(int32_t n)
{
    return n > 0 ? floor_list.get(n) : nullptr;
}

Unit* unit_of(int32_t n)
{
    return n > 0 ? unit_array.get_as<Unit>(n) : nullptr;
}

// No floor at all counts as outdoors.
bool is_inside(const Floor* f)
{
    return f && f->is_indoor();
}

// Stores the lowest byte first by shifting, so the saved bytes do not depend on the machine's byte
// order: 0x0102 becomes 02 01 00 00.
void put32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// The reverse of put32. Each byte is widened to unsigned before the shift, so a top byte of 0x80
// or more does not overflow a signed int, and negative numbers come back as they were.
int32_t get32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

float frame_ms()
{
    return static_cast<float>(game_sys.frame_real_time);
}

// The distances past which the actors of items, units and effects fade out:
// the settings' view distance for objects, the detail distances for units.
void set_object_view_distances(float view_distance)
{
    object_view_distances.object = view_distance;
    object_view_distances.unit_near = static_cast<float>(detail_near);
    object_view_distances.unit_far = static_cast<float>(detail_far);
}

} // namespace

WorldView::~WorldView()
{
    free_cameras();
}

// Life.

void WorldView::reset()
{
    free_cameras();

    camera3d = new Camera;
    camera3d->create_frame();
    scene_services().camera_rebind(camera3d);
    // The camera in use: rebound with the screen, and the one the engine's
    // frame update lights and fades for.
    scene_services().set_current_camera(camera3d);
    // With no world or scene yet the camera is left without a render list here; update hands it
    // one when a scene turns up.
    if (World* w = world_array.current; w && w->scene)
        camera3d->set_render_list(w->scene);
    camera3d->set_clip(near_clip, initial_far, ortho_far);
    camera3d->set_reflection_callback(view_water_hook);
    camera3d->set_fog_color_callback(view_scatter_colour_hook);
    camera3d->set_shadow_view_callback(view_shadow_hook);
    camera3d->set_pass(1, 1, Color{41, 81, 132, 255});

    const float distance = static_cast<float>(game_settings.cfg.view_distance);
    fog_end = distance;
    fog_reserve = distance;
    camera3d->set_fog_color(Color{67, 145, 188, 255});
    camera3d->set_fog_mode(2);
    // This first range reaches 500 beyond the fog_end field: a distance of 12000 gives 900 to
    // 12500. update_mode works out its own range from the field.
    camera3d->set_fog_range(900.0f, fog_end + 500.0f);
    camera3d->set_fog_enabled(true);
    camera3d->set_fog_params(0.01f, 20.0f, 0.0f);
    view_distance = distance;
    set_object_view_distances(view_distance);

    if (!cameras)
        cameras = new CamMan[view_count];
    // Each manager gets the same defaults for both of its states, so the two do not differ until
    // something moves the target.
    for (int32_t i = 0; i < view_count; ++i) {
        cameras[i] = CamMan();
        CameraView v = CameraView::defaults();
        default_state(v, i);
        cameras[i].init_states(v, v);
        cameras[i].preferred_distance = v.distance;
    }

    game_settings.note_shadow_mode();
    game_settings.apply(camera3d);
    // Set last, because free_cameras releases nothing while this is 0.
    ready = 1;
}

void WorldView::free_cameras()
{
    if (!ready)
        return;
    delete[] cameras;
    cameras = nullptr;
    // The services may still hold this camera as the current one, so that pointer is cleared
    // before the camera is destroyed. Another camera in its place is left alone.
    if (camera3d && scene_services().current_camera() == camera3d)
        scene_services().set_current_camera(nullptr);
    if (camera3d)
        camera3d->destroy();
    camera3d = nullptr;
    delete quad_fx;
    quad_fx = nullptr;
    // These numbers refer to things of the game being left, so they go together with the cameras.
    previous_view = 0;
    view = 0;
    selected_place = 0;
    follow_unit = 0;
    focus_floor = 0;
    ready = 0;
}

// Views.

CamMan* WorldView::camera(int32_t n) const
{
    if (!cameras)
        return nullptr;
    // The fallback indexes with view itself, which set_view, restore_previous_view and
    // read_section keep inside the range.
    return &cameras[valid_view(n) ? n : view];
}

void WorldView::default_state(CameraView& out, int32_t n)
{
    // Each case writes only the values its view cares about, so the rest come from the caller:
    // reset passes the general defaults, blend_to_view the view's own current state.
    switch (n) {
    case view_follow:
        // 30 degrees in radians.
        out.pitch = 0.523599f;
        out.distance = 600.0f;
        break;
    case view_follow_fixed:
        out.pitch = deg45;
        out.heading = deg45;
        out.distance = 1200.0f;
        break;
    case view_free:
        out.distance = 0.0f;
        break;
    case view_overview:
        out.pitch = deg45;
        out.heading = deg45;
        out.distance = 2000.0f;
        break;
    case view_top_down:
        // A right angle, looking straight down. Kind 1 goes with ortho_scale: is_far judges this
        // view by its scale, and update turns the fog off for that kind.
        out.pitch = 1.5708f;
        out.heading = 0.0f;
        out.kind = 1;
        out.ortho_scale = 0.4f;
        out.distance = 2000.0f;
        break;
    case view_floor_walk:
        out.pitch = 0.0f;
        out.heading = deg45;
        out.distance = 0.0f;
        break;
    case view_rotating:
        // Only the starting point comes from the limits; update turns the heading from there every
        // frame.
        out.focus = {camera_limits.rotating_x, camera_limits.rotating_y, camera_limits.rotating_z};
        out.pitch = camera_limits.rotating_pitch;
        out.heading = camera_limits.rotating_yaw;
        out.distance = camera_limits.rotating_distance;
        break;
    default:
        break;
    }
}

void WorldView::set_view(int32_t v)
{
    // Refusing the current view also protects previous_view, which would otherwise be overwritten
    // with the view itself and leave nothing to go back to.
    if (!ready || v == view || !valid_view(v))
        return;
    previous_view = view;
    view = v;
    CamMan& m = cameras[view];
    // From what was on screen to the new view's target.
    m.start = camera3d->get_view();
    // Zero restarts the glide from the start state; update ends it when progress reaches 1.
    m.progress = 0.0f;
}

void WorldView::restore_previous_view()
{
    if (!ready)
        return;
    // previous_view is not changed, so a second call stays in the same view and just restarts its
    // glide.
    view = valid_view(previous_view) ? previous_view : view_overview;
    CamMan& m = cameras[view];
    m.start = camera3d->get_view();
    m.progress = 0.0f;
}

void WorldView::blend_to_view(int32_t v)
{
    if (!ready || !valid_view(v))
        return;
    const CameraView cur = cameras[view].current;
    CameraView out = cameras[v].current;
    // Kept aside before default_state overwrites them, so that the cases below can put the view's
    // own zoom back.
    const float distance = out.distance;
    const float scale = out.ortho_scale;
    default_state(out, v);
    switch (v) {
    case view_overview:
        // out.distance is already the default 2000 here, so outside a hotel the result is the
        // larger of 2000 and default_zoom_ext.
        out.distance = focus_floor == 0 ? std::max(camera_limits.default_zoom_ext, out.distance)
                                        : camera_limits.default_zoom_int;
        out.ortho_scale = scale;
        break;
    case view_top_down:
        // The distance is put back but the scale stays at its default of 0.4.
        out.distance = distance;
        break;
    case view_floor_walk:
        out.distance = 0.0f;
        out.ortho_scale = scale;
        break;
    default:
        out.distance = distance;
        out.ortho_scale = scale;
        break;
    }
    out.focus = cur.focus;
    // Both states are replaced, so any movement the view had left is dropped.
    cameras[v].init_states(out, out);
    // When v is already current this returns at once, and the states reset above are the whole
    // effect.
    set_view(v);
}

void WorldView::set_follow_unit(int32_t unit)
{
    if (!ready)
        return;
    // Stored before the checks below, so the number is kept even when the current view is not a
    // follow view; update also tracks it in the overview, top-down and walk views.
    follow_unit = unit;
    if (unit == 0) {
        set_focus_mode(focus_none);
        return;
    }
    const Unit* u = unit_of(unit);
    if (!u || (view != view_follow && view != view_follow_fixed))
        return;
    CamMan& m = cameras[view];
    // The target is read, changed and written back, so that its pitch and distance survive.
    CameraView t;
    m.get_target_state(t);
    t.focus = u->get_position();
    // Only this view turns with the unit; the fixed one keeps its own heading.
    if (view == view_follow)
        t.heading = u->get_direction();
    m.set_target_state(t);
    m.preferred_distance = t.distance;
}

void WorldView::set_focus_mode(int32_t m)
{
    if (!ready)
        return;
    focus_mode = m;
    if (m == focus_overview) {
        // Done even when the overview is already current, which brings its angles and distance
        // back to the defaults.
        blend_to_view(view_overview);
        view_input.set_mode(ViewInput::mode_overview_map);
    } else if (m == focus_floor_walk) {
        // Blending again would turn the heading back to the default 45 degrees, so a walk already
        // under way is left as it is.
        if (view != view_floor_walk)
            blend_to_view(view_floor_walk);
        view_input.set_mode(ViewInput::mode_floor_walk);
        if (Floor* f = floor_of(focus_floor))
            f->set_display_mode(0);
    }
}

bool WorldView::is_far() const
{
    if (!ready)
        return false;
    const CameraView& c = cameras[view].current;
    // The top-down view zooms by scale, so its distance says nothing here.
    if (view == view_top_down)
        return c.ortho_scale > 3.0f;
    if (view == view_floor_walk)
        return false;
    // The overview's default distance of exactly 2000 does not count as far yet.
    return c.distance > 2000.0f;
}

// Per frame.

int32_t WorldView::track_unit(int32_t unit)
{
    Unit* u = unit_of(unit);
    if (!ready || !u)
        return 1;
    const Floor* unit_floor = floor_of(u->floor);
    const bool inside_unit = is_inside(unit_floor);
    const bool inside_focus = is_inside(floor_of(focus_floor));
    // The focus has to move when the unit crosses between indoors and outdoors or reaches another
    // indoor floor. Two outdoor floors, or an outdoor floor and none, count as the same place.
    if (inside_unit != inside_focus || (inside_unit && u->floor != focus_floor)) {
        // Reached when the unit stands on no floor while an indoor one is focused; following ends
        // instead of dragging the view out of the hotel.
        if (!unit_floor) {
            set_follow_unit(0);
            return 0;
        }
        // focus_object may leave the hotel, which switches to the overview. Setting the same mode
        // again afterwards brings the walk view and its input mode back.
        const int32_t mode = focus_mode;
        focus_object(unit);
        set_follow_unit(unit);
        set_focus_mode(mode);
    }
    World* w = u->sector_link.sector ? u->sector_link.sector->world : nullptr;
    if (!w)
        return 1;
    // update streams and shows the current world after tracking, so the unit's world must be the
    // current one by then.
    world_array.set_current(w->array_index);

    // Looked up only now, because the refocusing above may have changed the view.
    CamMan& m = cameras[view];
    CameraView t;
    m.get_target_state(t);
    t.focus = u->get_position();
    if (view == view_floor_walk) {
        // The same height that clamp_to_floor puts above the floor, so clamp and tracking agree on
        // the eye.
        t.focus.z += 80.0f;
        // Turn towards the unit's heading the short way, 30 degrees a second.
        float d = std::fmod((u->get_direction() - t.heading) / radians_per_degree, 360.0f);
        // fmod keeps the sign, so a difference of -90 becomes 270; being 180 or more it then turns
        // backwards by at most 90.
        if (d < 0.0f)
            d += 360.0f;
        if (d > 0.0f) {
            // A frame of 20 ms allows 0.6 degrees. The smaller of step and remaining angle is
            // used, so the heading stops on the unit's direction without swinging past it.
            const float step = frame_ms() / 1000.0f * 30.0f;
            if (d < 180.0f)
                t.heading += std::min(step, d) * radians_per_degree;
            else
                t.heading -= std::min(step, 360.0f - d) * radians_per_degree;
        }
        t.heading = std::fmod(t.heading, two_pi);
        if (t.heading < 0.0f)
            t.heading += two_pi;
        // Adding two_pi to a tiny negative heading can round to two_pi itself, which must read as
        // 0 to keep the range half open.
        if (t.heading >= two_pi)
            t.heading = 0.0f;
    }
    m.set_target_state(t);
    // Without a glide in progress both states are set, so the camera sticks to the unit at once.
    if (m.mode == CamMan::mode_instant)
        m.init_states(t, t);
    return 1;
}

void WorldView::update(bool draw)
{
    if (!ready)
        return;
    CamMan& m = cameras[view];
    switch (view) {
    case view_follow:
    case view_follow_fixed:
        track_unit(follow_unit);
        if (cameras[view].progress == 1.0f)
            cameras[view].mode = CamMan::mode_instant;
        break;
    case view_overview:
    case view_top_down:
    case view_floor_walk:
        // The order matters: the floor or ground clamp comes first, tracking then replaces the
        // focus with the unit's position, and a selected place has the last word. A focus number
        // with no floor behind it falls back to the ground.
        if (floor_of(focus_floor))
            clamp_to_floor(focus_floor);
        else
            clamp_to_ground();
        if (unit_of(follow_unit))
            track_unit(follow_unit);
        if (selected_place)
            clamp_to_place(selected_place);
        break;
    case view_rotating: {
        CameraView t;
        m.get_target_state(t);
        // 0.2617994 radians is 15 degrees a second, a full turn in 24 seconds whatever the frame
        // rate.
        t.heading += frame_ms() * 0.2617994f / 1000.0f;
        m.init_states(t, t);
        break;
    }
    default:
        break;
    }

    // Tracking may have switched the view.
    CamMan& cm = cameras[view];
    // Looking down on a focused floor needs no fog, walking on it does. The kind tested is that of
    // the view last copied to the camera, before this frame's step.
    const bool fog =
        (focus_floor == 0 || view == view_floor_walk) && camera3d->get_view().kind != 1;
    camera3d->set_fog_enabled(fog);

    const int r = cm.update();
    // A finished glide leaves the manager in instant mode with progress back at 0.
    if (cm.progress >= 1.0f) {
        cm.mode = CamMan::mode_instant;
        cm.progress = 0.0f;
    }

    // Centred on the focus the step just produced. The keep box is larger than the load box, so
    // that a camera moving to and fro across an edge does not load and drop the same sector again
    // and again: a view distance of 12000 loads to 12000 and keeps to 16000.
    if (World* w = world_array.current) {
        const D3DVECTOR& f = cm.current.focus;
        const float d = view_distance;
        const float k = view_distance + keep_margin;
        const Box3 load{{f.x - d, f.y - d, f.z - d}, {f.x + d, f.y + d, f.z + d}};
        const Box3 keep{{f.x - k, f.y - k, f.z - k}, {f.x + k, f.y + k, f.z + k}};
        w->stream_sectors(&load, &keep, 1);
    }

    if (r != 0)
        camera3d->copy_view(cm.current);

    // The sun and moon belong to the world's scene; none without one.
    if (World* w = world_array.current; w && w->scene) {
        // Picks up a scene made after reset, or a change of the current world such as track_unit
        // makes.
        if (w->scene != camera3d->scene)
            camera3d->set_render_list(w->scene);
        light_sys.create_sky_billboards(camera3d);
    }

    // Everything above also runs in frames that are not drawn, so the camera and the streaming
    // keep up.
    if (!draw || !camera3d->is_ready())
        return;
    const GameConfigRecord& c = game_settings.cfg;
    // The device's check is itself a pointer or callable that may be empty, so it is tested before
    // it is called. If any condition fails the camera draws directly.
    const bool bloom = c.hdr != 0 && hdr_fx.state != 0 && hdr_fx.usable() && engine_device.hdr_on &&
                       engine_device.hdr_on();
    if (bloom) {
        hdr_fx.set_option(c.hdr_option);
        hdr_fx.exposure = c.hdr_values[0];
        hdr_fx.bright_pass_threshold = c.hdr_values[1];
        hdr_fx.gaussian_scalar = c.hdr_values[2];
        hdr_fx.render(camera3d, 1);
    } else {
        camera3d->draw(1);
    }
    if (c.world_view_option != 0) {
        if (!quad_fx)
            quad_fx = new QuadChainFx;
        quad_fx->draw();
    }
    halo_sys.draw(camera3d);
}

void WorldView::clear_screen()
{
    if (!ready || !camera3d->has_targets() || !sys3d.device)
        return;
    const D3DVIEWPORT9 screen = camera3d->screen_viewport();
    // Clear without rectangles fills the current viewport, so the camera's screen area has to be
    // set first. Only the colour target is cleared, not the depth.
    sys3d.device->SetViewport(&screen);
    sys3d.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
}

void WorldView::update_mode()
{
    if (!ready)
        return;
    const CameraView v = camera3d->get_view();

    if (SoundListener* ear = sound3d.listener) {
        // A copy, so that placing the listener does not move the camera.
        CameraView e = v;
        if (view == view_floor_walk) {
            e.focus = camera3d->get_position();
            e.distance = -100.0f;
        } else {
            // The listener closes in on the focus as the camera comes near or looks steeply down.
            // At distance 1250 and a pitch of 45 degrees, a is 0.5 and the result is 1250 * 0.5 *
            // 0.5 = 312.5; at 250 or less it is 0.
            const float a = std::clamp((v.distance - 250.0f) / 2000.0f, 0.0f, 1.0f);
            e.distance = v.distance * a * (1.0f - v.pitch / radians_per_degree / 90.0f);
        }
        ear->set_from_camera(e);
    }

    // Read again each time, so a changed setting takes effect without a reset.
    view_distance = static_cast<float>(game_settings.cfg.view_distance);
    set_object_view_distances(view_distance);
    const float far = view == view_rotating ? rotating_far : view_distance;
    // Differences under one unit are ignored, which spares setting the clip planes every frame.
    if (std::fabs(camera3d->far_perspective - far) >= 1.0f)
        camera3d->set_clip(near_clip, far, ortho_far);

    // Holding the frame time between 20 and 50 ms keeps the fog step between 10 and 25 units, so a
    // long frame makes no visible jump.
    const float dt = static_cast<float>(Misc::clamp_double(frame_ms(), 20.0, 50.0));
    const float step = dt / 1000.0f * fog_speed;
    const float minute = game_clock.minute;
    // The limits are 18:00 and 6:00 in minutes, and the night runs across midnight, hence the
    // "or".
    const bool night = minute > 1080.0f || minute <= 360.0f;
    // With far at 12000 the target is 11800 by day and 9440 by night. The outer min matters only
    // when far is below 200: far - 200 is then negative, and 0.8 of it would be the larger value.
    const float target = std::min(night ? (far - 200.0f) * 0.8f : far - 200.0f, far - 200.0f);
    // The fog rests once it is within 100 units of the target; without that band it would step
    // back and forth around it.
    if (target > fog_end + 100.0f)
        fog_end += step;
    else if (target < fog_end - 100.0f)
        fog_end -= step;
    // When the far plane has dropped below the fog's end, gliding would leave the cut visible for
    // a while, so the fog jumps in front of it.
    if (camera3d->adaptive_on && far < fog_end)
        fog_end = far - 200.0f;
    if (view == view_rotating)
        fog_end = rotating_far;

    // A fog end of 11800 starts the fog at 9440. The rotating view gets a band of one unit, 9999
    // to 10000, right at its far plane.
    const float start = std::max(view == view_rotating ? 9999.0f : fog_end * 4.0f / 5.0f, 1.0f);
    if (std::fabs(camera3d->fog_start - start) >= 1.0f ||
        std::fabs(camera3d->fog_end - fog_end) >= 1.0f)
        camera3d->set_fog_range(start, fog_end);
    camera3d->set_distance_cull(1);
    // The cull distance follows the fog, so an end of 11800 gives 2950.
    camera3d->cull_distance = fog_end / 4.0f;
    camera3d->set_level_limits(detail_near, detail_far);
}

// Save game.

int32_t WorldView::write_section(uint8_t* out) const
{
    // Nothing is written in this case; otherwise out must have room for saved_size bytes.
    if (!ready)
        return 0;
    uint8_t* p = out;
    for (int32_t i = 0; i < view_count; ++i) {
        uint8_t record[CamMan::record_size];
        cameras[i].save_record(record);
        std::memcpy(p, record, CamMan::record_size);
        p += CamMan::record_size;
    }
    // This order is the format: read_section takes the four values at offsets 0, 4, 8 and 12 after
    // the records.
    for (int32_t v : {follow_unit, focus_floor, view, previous_view}) {
        put32(p, static_cast<uint32_t>(v));
        p += 4;
    }
    return 1;
}

int32_t WorldView::read_section(const uint8_t* data, size_t size)
{
    // Makes the managers that load_record fills below. It has to come first, since it would wipe
    // the numbers read.
    reset();
    if (!data || size < saved_size)
        return 0;
    const uint8_t* p = data;
    for (int32_t i = 0; i < view_count; ++i) {
        uint8_t record[CamMan::record_size];
        std::memcpy(record, p, CamMan::record_size);
        cameras[i].load_record(record);
        p += CamMan::record_size;
    }
    follow_unit = get32(p);
    // Only the number is restored here; refocus_loaded_floor makes the scene match it.
    focus_floor = get32(p + 4);
    const int32_t v = get32(p + 8);
    const int32_t pv = get32(p + 12);
    // These two are checked because view indexes the cameras array directly in the other methods.
    view = valid_view(v) ? v : view_overview;
    previous_view = valid_view(pv) ? pv : view_overview;
    return 1;
}

int32_t WorldView::save(File& file) const
{
    // The seven view records in one block, then each of the four values in
    // a block of its own.
    uint8_t buffer[saved_size];
    if (!write_section(buffer))
        return 0;
    constexpr auto views = static_cast<int32_t>(view_count * CamMan::record_size);
    if (!file.write(buffer, views))
        return 0;
    // The first failed write ends the save with 0; blocks written before it stay in the file.
    for (int32_t at = views; at < static_cast<int32_t>(saved_size); at += 4)
        if (!file.write(buffer + at, 4))
            return 0;
    return 1;
}

int32_t WorldView::load(File& file)
{
    uint8_t buffer[saved_size];
    constexpr auto views = static_cast<int32_t>(view_count * CamMan::record_size);
    // Read in the same block sizes that save writes. ok stops the loop at the first failure.
    bool ok = file.read(buffer, views) != 0;
    for (int32_t at = views; ok && at < static_cast<int32_t>(saved_size); at += 4)
        ok = file.read(buffer + at, 4) != 0;
    // A partly read buffer is not used; the view ends at its defaults and not in the state of the
    // game before.
    if (!ok) {
        reset();
        return 0;
    }
    return read_section(buffer, saved_size);
}
