// The input modes that act on one controlled unit (follow it, follow it at
// a fixed angle, drive it) and the free camera of view 2.
#include "world/ViewInput.h"

#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en/KeyFocusChain.h"
#include "en2d/WheelOwner.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "world/CamMan.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <cstring>

namespace {

// Steers the camera around the controlled unit, or moves the unit or the free camera directly from
// the keys. The follow modes collect rotation and zoom into the shared deltas, apply them to a
// copy of the camera's target state, store that copy through finish_follow and clear the deltas,
// and only then act on clicks. The deltas must be cleared on every path, or one frame's input
// would be applied again in the next. The drive and free camera modes use no deltas: they read the
// keys and write their result at once.
constexpr float follow_min_distance = 500.0f;
constexpr float follow_max_distance = 800.0f;
constexpr float fixed_max_distance = 2000.0f;
// 85 degrees; the lower limit that follows is 30 degrees below level.
constexpr float follow_max_pitch = 1.4835298f;
constexpr float follow_min_pitch = -0.5235988f;
constexpr float drift_rate = 0.2f;        // units a millisecond towards the preferred distance
constexpr float below_min_growth = 0.03f; // units a millisecond
constexpr float fixed_yaw = 0.785398f;
constexpr float fixed_pitch_low = 0.349066f;   // 20 degrees at the nearest
constexpr float fixed_pitch_range = 0.436332f; // 25 degrees more at the farthest
constexpr float drive_step = 0.1f;             // units a game millisecond
constexpr float drive_turn = 0.0872665f;       // 5 degrees a frame
constexpr float degree = 0.017453292f;
constexpr float pi = 3.14159265f;
constexpr float two_pi = 6.2831855f;

// Key scan codes.
constexpr int32_t key_page_up = 0xC9;
constexpr int32_t key_page_down = 0xD1;
constexpr int32_t key_a = 0x1E;
constexpr int32_t key_z = 0x2C;
constexpr int32_t key_r = 0x13;
constexpr uint8_t pad_x_down = 0x4B; // keypad 4
constexpr uint8_t pad_x_up = 0x4D;   // keypad 6
constexpr uint8_t pad_y_up = 0x48;   // keypad 8
constexpr uint8_t pad_y_down = 0x50; // keypad 2
constexpr uint8_t pad_z_up = 0x49;   // keypad 9
constexpr uint8_t pad_z_down = 0x51; // keypad 3

constexpr uint16_t shift_keys = 0x1 | 0x2;
constexpr uint16_t ctrl_keys = 0x4 | 0x8;
constexpr uint16_t left_alt = 0x10;
constexpr uint16_t arrow_left = 0x1;
constexpr uint16_t arrow_right = 0x2;
constexpr uint16_t arrow_up = 0x4;
constexpr uint16_t arrow_down = 0x8;

// Copies four bytes starting at this field, so the follow camera is locked when any of them is
// set.
bool camera_locked()
{
    uint32_t word = 0;
    std::memcpy(&word, &game_settings.cfg.camera_input_a, sizeof word);
    return word != 0;
}

// Real time, so zoom and drift do not depend on how fast game time runs; driving uses game time
// instead.
float frame_ms()
{
    return static_cast<float>(game_sys.frame_real_time);
}

// 1, 5 with Ctrl, times 20 with the left Alt key.
float key_speed()
{
    float speed = (input.modifiers & ctrl_keys) ? 5.0f : 1.0f;
    if (input.modifiers & left_alt)
        speed *= 20.0f;
    return speed;
}

bool key_down(uint8_t scan)
{
    return (input.key_table[scan] & 0x80) != 0;
}

// Corrects by a single turn, so the input may lie at most one turn outside the range: 3.2 becomes
// about -3.083. The largest key step, 100 degrees with Ctrl and left Alt, stays within that.
float wrapped(float a)
{
    if (a > pi)
        a -= two_pi;
    else if (a < -pi)
        a += two_pi;
    return a;
}

} // namespace

// Direction 1 zooms in and any other non-zero value zooms out. A 16 ms frame changes the distance
// by 32 units.
void ViewInput::add_follow_zoom(int32_t direction)
{
    if (direction == 0)
        return;
    const float step = 2.0f * frame_ms();
    if (direction == 1)
        zoom_delta -= step;
    else
        zoom_delta += step;
}

int32_t ViewInput::follow_zoom_direction() const
{
    // Wheel ownership by the interface also blocks the page keys. Otherwise those keys count only
    // while nothing holds the key focus, so typing into a control does not zoom.
    if (wheel_owned_by_interface)
        return 0;
    const bool keys = key_focus_chain.focused() == nullptr;
    if (input.dz > 1 || (keys && input.last_key == key_page_up))
        return 1;
    if (input.dz < -1 || (keys && input.last_key == key_page_down))
        return 2;
    return 0;
}

// Applies the zoom, drifts towards the preferred distance, then applies the bounds. Zooming in
// during a 16 ms frame from 700, with 700 preferred, gives 668 and drifts back 3.2 to 671.2;
// finish_follow may then store that as the new preference.
void ViewInput::follow_distance(CameraView& t, float max_distance) const
{
    // An inward zoom that would reach 500 or less is dropped whole, not shortened: from 520 a
    // change of -50 leaves 520. Zooming out always applies, even from below the minimum.
    if (t.distance + zoom_delta > follow_min_distance || zoom_delta > 0.0f)
        t.distance += zoom_delta;
    const CamMan* cam = world_view.camera(world_view.current_view());
    const float preferred = cam ? cam->preferred_distance : t.distance;
    const float drift = drift_rate * frame_ms();
    // Each branch stops exactly at the preferred distance, so the drift cannot overshoot and swing
    // back and forth.
    if (t.distance < preferred)
        t.distance = t.distance + drift < preferred ? t.distance + drift : preferred;
    else if (t.distance > preferred)
        t.distance = t.distance - drift > preferred ? t.distance - drift : preferred;
    // Too far is cut at once, but too near is eased outwards by about 0.5 units in a 16 ms frame,
    // so a camera below the minimum does not jump.
    if (t.distance > max_distance)
        t.distance = max_distance;
    else if (t.distance < follow_min_distance)
        t.distance += below_min_growth * frame_ms();
}

// In any other camera mode t is simply dropped, and the callers still clear the deltas.
void ViewInput::finish_follow(CameraView& t)
{
    CamMan* cam = world_view.camera(world_view.current_view());
    if (!cam || cam->mode != CamMan::mode_instant)
        return;
    World* w = world_array.current;
    // When this returns true the preferred distance is left alone, so the shortened view does not
    // become the player's choice and later frames can drift back out.
    if (w && w->scene && cam->avoid_obstruction(t, *w->scene))
        return;
    // Only a frame with zoom input changes the preference; storing it on every frame would leave
    // the drift nothing to return to.
    if (zoom_delta != 0.0f)
        cam->preferred_distance = t.distance;
    cam->init_states(t, t);
}

void ViewInput::apply_follow()
{
    CamMan* cam = world_view.camera(world_view.current_view());
    if (cam && !camera_locked()) {
        CameraView t{};
        cam->get_target_state(t);
        t.heading += yaw_delta;
        t.pitch += pitch_delta;
        follow_distance(t, follow_max_distance);
        // The pitch is limited only while input pushes it further out, so a pitch already beyond a
        // limit is not snapped back in a frame without such input.
        if (t.pitch > follow_max_pitch && pitch_delta > 0.0f)
            t.pitch = follow_max_pitch;
        else if (t.pitch < follow_min_pitch && pitch_delta < 0.0f)
            t.pitch = follow_min_pitch;
        finish_follow(t);
    }
    // Runs even when the camera is locked or absent, so input made meanwhile does not pile up and
    // turn the camera later.
    clear_deltas();
}

void ViewInput::apply_fixed_follow()
{
    CamMan* cam = world_view.camera(world_view.current_view());
    if (cam && !camera_locked()) {
        CameraView t{};
        cam->get_target_state(t);
        t.heading = fixed_yaw;
        follow_distance(t, fixed_max_distance);
        // The pitch follows from the distance, so the distance must be settled first. At 1250,
        // halfway between 500 and 2000, it is 0.349 + 0.218 = 0.567, or 32.5 degrees; at 2000 it
        // is 45.
        t.pitch = fixed_pitch_low + (t.distance - follow_min_distance) * fixed_pitch_range /
                                        (fixed_max_distance - follow_min_distance);
        finish_follow(t);
    }
    clear_deltas();
}

// A first click on another unit only highlights it; a second click on the same one orders the
// controlled unit to interact with it. A click on ground orders a walk and clears the highlight,
// while a click that hits neither changes nothing.
void ViewInput::follow_click(int32_t clicks)
{
    if (clicks <= 0)
        return;
    D3DVECTOR hit_point{};
    // The controlled unit is excluded, so clicking on it reaches whatever lies behind. The cast
    // below relies on the owner of an actor from pick_unit being a unit.
    if (Actor* a = pick_unit(input.x, input.y, hit_point, true)) {
        const int32_t hit = static_cast<const Unit*>(a->owner)->unit_number;
        if (hit == highlighted_unit)
            order_interact(unit, hit);
        else
            highlight_unit(hit);
        return;
    }
    const Unit* u = unit_array.get_as<Unit>(unit);
    D3DVECTOR ground{};
    if (u && pick_ground(input.x, input.y, u->get_position(), ground)) {
        order_walk(unit, ground);
        highlight_unit(0);
    }
}

namespace {

int32_t viewport_clicks()
{
    const Camera* c = world_view.camera3d;
    if (!c)
        return 0;
    return input.click_count_in_rect(c->left, c->top, c->right, c->bottom, 0);
}

} // namespace

int32_t ViewInput::mode_follow_unit()
{
    if (!unit_array.get_as<Unit>(unit))
        return 0;
    const int32_t clicks = viewport_clicks();
    bool has_dx = false, has_dy = false;
    // Mouse movement turns the camera only while the right button is held; otherwise both flags
    // stay false.
    if (input.right) {
        has_dx = input.dx != 0;
        has_dy = input.dy != 0;
    }
    const int32_t zoom = follow_zoom_direction();
    add_rotation(has_dx, input.dx, has_dy, input.dy);
    add_follow_zoom(zoom);
    apply_follow();
    follow_click(clicks);
    return 0;
}

int32_t ViewInput::mode_follow_unit_fixed()
{
    if (!unit_array.get_as<Unit>(unit))
        return 0;
    const int32_t clicks = viewport_clicks();
    add_follow_zoom(follow_zoom_direction());
    apply_fixed_follow();
    follow_click(clicks);
    return 0;
}

int32_t ViewInput::mode_drive_unit()
{
    Unit* u = unit_array.get_as<Unit>(unit);
    if (!u)
        return 0;
    // Game time scales the movement, so a frame without game time moves nothing: 16 ms gives 1.6
    // units, or 8 with Ctrl. The turn further down is a fixed angle per frame and ignores both
    // time and key speed.
    const float step = static_cast<float>(game_sys.frame_game_time) * drive_step * key_speed();
    D3DVECTOR p = u->get_position();
    const D3DVECTOR before = p;
    if (key_down(pad_x_down))
        p.x -= step;
    if (key_down(pad_x_up))
        p.x += step;
    if (key_down(pad_y_up))
        p.y += step;
    if (key_down(pad_y_down))
        p.y -= step;
    if (key_down(pad_z_up))
        p.z += step;
    if (key_down(pad_z_down))
        p.z -= step;
    // The position is set only when a key changed it, so an idle frame leaves the unit alone.
    if (p.x != before.x || p.y != before.y || p.z != before.z)
        u->set_position(p.x, p.y, p.z);
    // Left takes precedence when both arrows are held.
    if (input.arrows & arrow_left)
        u->set_direction(u->get_direction() + drive_turn);
    else if (input.arrows & arrow_right)
        u->set_direction(u->get_direction() - drive_turn);
    return 0;
}

// Every path returns 1, even when another view is shown or the camera is absent.
int32_t ViewInput::mode_free_camera()
{
    if (world_view.current_view() != WorldView::view_free)
        return 1;
    CamMan* cam = world_view.camera(WorldView::view_free);
    if (!cam)
        return 1;
    const float speed = key_speed();
    CameraView v{};
    // Starts from the current state, not the target, so each frame's step is added to where the
    // camera is now.
    cam->get_current_state(v);
    const uint16_t arrows = input.arrows;
    // With Shift the arrows pan and without it they turn, so the two never mix in one frame. The
    // steps are per frame, not scaled by time.
    if (input.modifiers & shift_keys) {
        if (arrows & arrow_left)
            v.pan(-speed, 0.0f);
        if (arrows & arrow_right)
            v.pan(speed, 0.0f);
        if (arrows & arrow_up)
            v.pan(0.0f, -speed);
        if (arrows & arrow_down)
            v.pan(0.0f, speed);
    } else {
        const float step = speed * degree;
        if (arrows & arrow_left)
            v.heading = wrapped(v.heading + step);
        if (arrows & arrow_right)
            v.heading = wrapped(v.heading - step);
        if (arrows & arrow_up)
            v.pitch = wrapped(v.pitch - step);
        if (arrows & arrow_down)
            v.pitch = wrapped(v.pitch + step);
    }
    if (input.last_key == key_a)
        v.focus.z += speed;
    else if (input.last_key == key_z)
        v.focus.z -= speed;
    else if (input.last_key == key_r)
        v = CameraView::defaults();
    cam->set_target_state(v);
    return 1;
}
