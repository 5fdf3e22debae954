/*
 * Turns mouse and keyboard input into clicks and camera movement in the world view. update runs
 * the handler of the current mode. Handlers that take clicks offer them to units, tools and firms
 * first, and a click that is taken ends the frame before the camera moves. Otherwise shared steps
 * gather yaw, pitch, zoom and pan in member deltas, and one of the apply functions adds them to
 * the camera's target state and clears them. The floor and land tools are made on the first switch
 * to the overview, so code that uses them checks for null.
 */
#include "world/ViewInput.h"

#include "build/FloorEdit.h"
#include "build/LandEdit.h"
#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en/services/MenuServices.h"
#include "en2d/WheelOwner.h"
#include "en3d/Actor.h"
#include "ensound/GameMusic.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Tutorial.h"
#include "ilib/File.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "services/DetailServices.h"
#include "units/Unit.h"
#include "world/CamLimits.h"
#include "world/CamMan.h"
#include "world/WorldView.h"

#include <cmath>
#include <cstring>

ViewInput view_input;

namespace {

constexpr float count_angle = 0.0052359877f; // 0.3 degrees a count
constexpr float firm_placement_max_pitch = 0.959931f;
constexpr float walk_min_distance = 500.0f;
constexpr float walk_max_pitch = 0.5235988f;
constexpr float below_min_growth = 0.03f; // units a millisecond
constexpr uint32_t pan_ramp_ms = 1500;
constexpr float duzav_yaw_offset = 2.356194490192345f;
constexpr float duzav_pitch = 0.785398f;
constexpr float duzav_distance = 2000.0f;
constexpr int32_t menus_hidden_before[] = {27, 29, 28, 30, 47};
constexpr int32_t menu_info = 51;
constexpr int32_t menus_hidden_after[] = {31, 32, 33};

// Bits of the input's modifier and arrow words.
constexpr uint16_t shift_keys = 0x1 | 0x2;
constexpr uint16_t arrow_left = 0x1;
constexpr uint16_t arrow_right = 0x2;
constexpr uint16_t arrow_up = 0x4;
constexpr uint16_t arrow_down = 0x8;

// The settings' camera values: zoom speed with the mouse sensitivity, scroll
// and rotation speed after it, and the lock word before them.
float rotation_speed()
{
    return game_settings.cfg.camera_input_c;
}
float zoom_speed()
{
    return game_settings.cfg.mouse_value;
}
float scroll_speed()
{
    return game_settings.cfg.camera_input_b;
}
bool camera_locked()
{
    // The bits are copied, not converted, so any non-zero bit pattern in the setting locks the
    // camera.
    uint32_t word = 0;
    std::memcpy(&word, &game_settings.cfg.camera_input_a, sizeof word);
    return word != 0;
}

float frame_ms()
{
    return static_cast<float>(game_sys.frame_real_time);
}

bool shift_held()
{
    return (input.modifiers & shift_keys) != 0;
}

CamMan* current_camera()
{
    return world_view.camera(world_view.current_view());
}

Floor* focus_floor()
{
    return floor_list.get(world_view.focus_floor);
}

// The top-down and walk views jump to the new target; a running
// transition (camera modes other than 1) keeps its own.
void jump_to(CamMan& cam, const CameraView& t, float zoom_delta)
{
    if (cam.mode != CamMan::mode_instant)
        return;
    // preferred_distance follows a zoom by the user, not a pan or a turn.
    if (zoom_delta != 0.0f)
        cam.preferred_distance = t.distance;
    // Both states get the same view, which is what makes this a jump; apply_orbit sets the target
    // state alone.
    cam.init_states(t, t);
}

} // namespace

ViewInput::~ViewInput()
{
    free_tools();
}

void ViewInput::free_tools()
{
    // destroy has to run while the object still exists. Setting the pointers to null lets a second
    // call, such as the destructor's, do nothing.
    if (floor_edit) {
        floor_edit->destroy();
        delete floor_edit;
        floor_edit = nullptr;
    }
    if (land_edit) {
        land_edit->destroy();
        delete land_edit;
        land_edit = nullptr;
    }
}

void ViewInput::set_mode(int32_t m)
{
    previous_mode = mode;
    mode = m;
    // Other modes change just the two mode fields. The tools are made once and kept for later
    // visits to the overview, and both exist before either is told of the change.
    if (m != mode_overview_map)
        return;
    if (!floor_edit)
        floor_edit = new FloorEdit();
    if (!land_edit)
        land_edit = new LandEdit();
    floor_edit->on_view_mode_change();
    land_edit->on_view_mode_change();
}

int32_t ViewInput::update()
{
    // The handler's result is passed on; a mode outside the table does nothing and gives 0.
    switch (mode) {
    case mode_follow:
        return mode_follow_unit();
    case mode_follow_fixed:
        return mode_follow_unit_fixed();
    case mode_overview_map:
        return mode_overview();
    case mode_top_down_map:
        return mode_top_down();
    case mode_floor_walk:
        return mode_walk();
    case mode_drive:
        return mode_drive_unit();
    case mode_rotate:
        return mode_rotating();
    case mode_free:
        return mode_free_camera();
    default:
        return 0;
    }
}

int32_t ViewInput::floor_edit_plain_mode() const
{
    return floor_edit && floor_edit->is_plain_mode() ? 1 : 0;
}

// ---- saved mode

void ViewInput::write_section(uint8_t (&out)[saved_size]) const
{
    const uint32_t v = static_cast<uint32_t>(mode);
    // Low byte first, so the saved form does not depend on the machine: mode 5 starts with the
    // byte 5. The shift works for at most four bytes, the width of v.
    for (int i = 0; i < saved_size; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

void ViewInput::read_section(const uint8_t (&in)[saved_size])
{
    uint32_t v = 0;
    for (int i = 0; i < saved_size; ++i)
        v |= static_cast<uint32_t>(in[i]) << (8 * i);
    int32_t m = static_cast<int32_t>(v);
    // A mode from the file names a handler; one outside the table is the overview's.
    if (m < 0 || m >= mode_count)
        m = mode_overview_map;
    // Going through set_mode means that loading the overview also makes its tools, and that
    // previous_mode holds the mode from before the load.
    set_mode(m);
}

int32_t ViewInput::save(File& file) const
{
    uint8_t out[saved_size];
    write_section(out);
    return file.write(out, saved_size) ? 1 : 0;
}

int32_t ViewInput::load(File& file)
{
    uint8_t in[saved_size] = {};
    // A failed read returns before the mode is touched.
    if (!file.read(in, saved_size))
        return 0;
    read_section(in);
    return 1;
}

// ---- shared steps

void ViewInput::add_rotation(bool has_dx, int32_t dx, bool has_dy, int32_t dy)
{
    // A setting of 0.5 gives r = 1, so 10 counts turn by 3 degrees. The floor of 0.01 keeps a zero
    // or negative setting from stopping or reversing the drag. A positive dx lowers the heading
    // and a positive dy raises the pitch.
    float r = 2.0f * rotation_speed();
    if (r < 0.01f)
        r = 0.01f;
    if (has_dx)
        yaw_delta -= static_cast<float>(dx) * count_angle * r;
    if (has_dy)
        pitch_delta += static_cast<float>(dy) * count_angle * r;
}

void ViewInput::add_zoom(int32_t direction)
{
    if (direction == 0)
        return;
    float speed = zoom_speed();
    if (speed < 0.01f)
        speed = 0.01f;
    // The indoor rate applies while a floor has the focus. Direction 1 then shortens the distance
    // by the step, and any other non-zero direction lengthens it.
    const float rate =
        world_view.focus_floor ? camera_limits.zoom_rate_int : camera_limits.zoom_rate_ext;
    const float step = rate * speed;
    if (direction == 1)
        zoom_delta -= step;
    else
        zoom_delta += step;
}

void ViewInput::add_top_down_zoom(int32_t direction)
{
    // This delta is meant for the orthographic scale, not the distance, and the mouse setting has
    // no part in it. A direction other than 1 or 2 adds nothing.
    if (direction == 1)
        zoom_delta -= camera_limits.topdown_zoom_rate;
    else if (direction == 2)
        zoom_delta += camera_limits.topdown_zoom_rate;
}

bool ViewInput::pan_direction(float& angle)
{
    const bool left = (input.arrows & arrow_left) != 0;
    const bool right = (input.arrows & arrow_right) != 0;
    const bool up = (input.arrows & arrow_up) != 0;
    const bool down = (input.arrows & arrow_down) != 0;
    // Angles are measured from straight ahead, positive to the left: up alone gives 0, left alone
    // 90 degrees, up and left 45. Opposite keys cancel. When walking, left and right turn the view
    // instead, so they do not pan.
    const int h = mode == mode_floor_walk ? 0 : int(left) - int(right);
    const int v = int(up) - int(down);
    bool panning = false;
    if (h != 0 || v != 0) {
        angle = std::atan2(static_cast<float>(h), static_cast<float>(v));
        panning = true;
    }
    const int32_t w = display_modes.current().width;
    const int32_t hgt = display_modes.current().height;
    const int32_t x = input.x, y = input.y;
    // A cursor on the outermost pixels overrides the arrows and pans from the screen centre
    // towards it. At 1024 by 768, x = 0 and y = 384 give atan2(512, 0), 90 degrees, which is left.
    if (x <= 0 || x >= w - 1 || y <= 0 || y >= hgt - 1) {
        angle = std::atan2(static_cast<float>(w) / 2.0f - static_cast<float>(x),
                           static_cast<float>(hgt) / 2.0f - static_cast<float>(y));
        panning = true;
    }
    // A frame without panning resets the ramp, so the next pan starts slowly again.
    if (!panning)
        pan_time_ms = 0;
    return panning;
}

void ViewInput::set_pan(bool panning, float angle)
{
    if (!panning)
        return;
    CamMan* cam = current_camera();
    if (!cam)
        return;
    // The pan angle is relative to the view, so adding the heading turns it into a world
    // direction.
    const float a = cam->target.heading + angle;
    const float top = 3.0f * scroll_speed();
    const float low = 0.3f * scroll_speed();
    // Speed climbs in a straight line from 0.3 to 3 times the scroll speed. With a scroll speed of
    // 1 it is 1.65 units a millisecond after 750 ms, and a frame of 20 ms then moves 33 units.
    const float speed =
        pan_time_ms < pan_ramp_ms
            ? low + (top - low) * static_cast<float>(pan_time_ms) / static_cast<float>(pan_ramp_ms)
            : top;
    const float step = frame_ms() * speed;
    pan = {std::cos(a) * step, std::sin(a) * step, 0.0f};
    // Counted after the step, so the first frame of a pan runs at the low speed.
    pan_time_ms += game_sys.frame_real_time;
}

void ViewInput::clear_deltas()
{
    yaw_delta = pitch_delta = zoom_delta = 0.0f;
    pan = {0.0f, 0.0f, 0.0f};
}

void ViewInput::apply_orbit()
{
    CamMan* cam = current_camera();
    if (!cam) {
        clear_deltas();
        return;
    }
    CameraView t{};
    cam->get_target_state(t);
    const CameraLimits& l = camera_limits;
    // Outdoor limits are the default. A focused floor takes priority over the firm placing tool,
    // which brings its own distances and a steepest pitch of 55 degrees.
    float min_d = l.min_zoom_ext, max_d = l.max_zoom_ext;
    float min_p = l.min_pitch, max_p = l.max_pitch;
    if (world_view.focus_floor) {
        min_d = l.min_zoom_int;
        max_d = l.max_zoom_int;
    } else if (land_edit && land_edit->tool == LandEdit::tool_add_firm) {
        min_d = l.min_zoom_addfirm;
        max_d = l.max_zoom_addfirm;
        max_p = firm_placement_max_pitch;
    }
    // A locked camera skips the changes, and the deltas are still cleared below, so nothing is
    // saved up for the unlock.
    if (!camera_locked()) {
        t.heading += yaw_delta;
        t.pitch += pitch_delta;
        if (t.distance + zoom_delta > min_d || zoom_delta > 0.0f)
            t.distance += zoom_delta;
        else
            t.distance = min_d;
        if (t.distance > max_d)
            t.distance = max_d;
        else if (t.distance < min_d)
            t.distance += below_min_growth * frame_ms();
        // The upper limit acts only while the pitch is being raised, so a view that starts above
        // it is not pulled down by itself. The lower limit does not depend on the direction of the
        // change.
        if (t.pitch > max_p && pitch_delta > 0.0f)
            t.pitch = max_p;
        else if (t.pitch < min_p)
            t.pitch = min_p;
        t.focus.x += pan.x;
        t.focus.y += pan.y;
        t.focus.z += pan.z;
    }
    // While a transition runs the camera keeps its own target and this frame's input is dropped.
    if (cam->mode == CamMan::mode_instant) {
        if (zoom_delta != 0.0f)
            cam->preferred_distance = t.distance;
        cam->set_target_state(t);
    }
    clear_deltas();
}

void ViewInput::apply_top_down()
{
    CamMan* cam = current_camera();
    if (!cam) {
        clear_deltas();
        return;
    }
    CameraView t{};
    cam->get_target_state(t);
    if (!camera_locked()) {
        t.heading += yaw_delta;
        t.pitch += pitch_delta;
        // Zoom in this view changes the orthographic scale, clamped at both ends; the distance
        // stays as it is.
        float s = t.ortho_scale + zoom_delta;
        if (s < camera_limits.topdown_min_zoom)
            s = camera_limits.topdown_min_zoom;
        if (s > camera_limits.topdown_max_zoom)
            s = camera_limits.topdown_max_zoom;
        t.ortho_scale = s;
        t.focus.x += pan.x;
        t.focus.y += pan.y;
        t.focus.z += pan.z;
    }
    jump_to(*cam, t, zoom_delta);
    clear_deltas();
}

bool ViewInput::is_walkable(float x, float y) const
{
    const Floor* f = focus_floor();
    // Without a focused floor there is no grid to ask, so the point counts as walkable.
    if (!f)
        return true;
    int32_t cx = 0, cy = 0;
    f->world_to_grid(x, y, cx, cy);
    return f->can_stand_at(cx, cy);
}

void ViewInput::apply_walk()
{
    CamMan* cam = current_camera();
    if (!cam) {
        clear_deltas();
        return;
    }
    CameraView t{};
    cam->get_target_state(t);
    if (!camera_locked()) {
        t.heading += yaw_delta;
        t.pitch += pitch_delta;
        // A zoom in that would reach 500 or less is refused whole, not clamped: from 520 a delta
        // of -30 leaves 520.
        if (t.distance + zoom_delta > walk_min_distance || zoom_delta > 0.0f)
            t.distance += zoom_delta;
        // Pitch is held between level and 30 degrees, each end acting just while the view is being
        // pushed past it.
        if (t.pitch > walk_max_pitch && pitch_delta > 0.0f)
            t.pitch = walk_max_pitch;
        else if (t.pitch < 0.0f && pitch_delta < 0.0f)
            t.pitch = 0.0f;
        // The end point of the step is what gets tested. If it is blocked the whole pan is
        // dropped, so the view stops instead of sliding along the obstacle.
        const float nx = t.focus.x + pan.x, ny = t.focus.y + pan.y;
        if (is_walkable(nx, ny)) {
            t.focus.x = nx;
            t.focus.y = ny;
            t.focus.z += pan.z;
        }
    }
    jump_to(*cam, t, zoom_delta);
    clear_deltas();
}

// ---- mode handlers

void ViewInput::read_orbit_input(bool& has_dx, bool& has_dy, int32_t& zoom_direction) const
{
    has_dx = has_dy = false;
    zoom_direction = 0;
    const bool shift = shift_held();
    if (input.right) {
        // A right drag turns the view. With shift held its vertical part zooms instead, a negative
        // dy zooming in, and the turn is left out.
        if (!shift) {
            has_dx = input.dx != 0;
            has_dy = input.dy != 0;
        } else if (input.dy < 0) {
            zoom_direction = 1;
        } else if (input.dy > 0) {
            zoom_direction = 2;
        }
    }
    // The wheel counts only while the interface does not own it and shift is up; values from -1 to
    // 1 are ignored.
    if (!wheel_owned_by_interface && !shift) {
        if (input.dz > 1)
            zoom_direction = 1;
        else if (input.dz < -1)
            zoom_direction = 2;
    }
}

int32_t ViewInput::overview_clicks(bool double_press)
{
    // The order is a priority, and the first non-zero result ends it. click_duzav returns nothing,
    // so the land tool is still offered the same click; after a completed selection it meets it
    // with its tool already set to tool_none.
    if (int32_t r = click_unit_detail(double_press))
        return r;
    if (floor_edit)
        if (int32_t r = floor_edit->on_click())
            return r;
    click_duzav(double_press);
    if (land_edit)
        if (int32_t r = land_edit->click())
            return r;
    return 0;
}

int32_t ViewInput::mode_overview()
{
    const bool double_press = dialog_manager.world_dialog().left_double_press();
    bool has_dx = false, has_dy = false;
    int32_t zoom_direction = 0;
    read_orbit_input(has_dx, has_dy, zoom_direction);
    // Leaving here skips the camera for this frame. No delta has been added yet, so none is
    // carried into the next.
    if (int32_t r = overview_clicks(double_press))
        return r;
    float angle = 0.0f;
    const bool panning = pan_direction(angle);
    add_rotation(has_dx, input.dx, has_dy, input.dy);
    add_zoom(zoom_direction);
    set_pan(panning, angle);
    apply_orbit();
    return 0;
}

int32_t ViewInput::mode_top_down()
{
    const bool double_press = dialog_manager.world_dialog().left_double_press();
    bool has_dx = false, has_dy = false;
    int32_t zoom_direction = 0;
    read_orbit_input(has_dx, has_dy, zoom_direction);
    if (int32_t r = overview_clicks(double_press))
        return r;
    float angle = 0.0f;
    const bool panning = pan_direction(angle);
    add_rotation(has_dx, input.dx, has_dy, input.dy);
    // The vertical drag is thrown away, so this view keeps its pitch.
    pitch_delta = 0.0f;
    add_top_down_zoom(zoom_direction);
    set_pan(panning, angle);
    apply_top_down();
    return 0;
}

int32_t ViewInput::mode_walk()
{
    // With a focus mode set, the view is neither turned nor panned by hand, but clicks on units
    // and the floor tool still work.
    const bool free_walk = world_view.focus_mode == WorldView::focus_none;
    bool has_dx = false, has_dy = false;
    int32_t dx = 0, dy = 0;
    if (free_walk) {
        if (input.right) {
            has_dx = input.dx != 0;
            has_dy = input.dy != 0;
            dx = input.dx;
            dy = input.dy;
        }
        const bool left = (input.arrows & arrow_left) != 0;
        const bool right = (input.arrows & arrow_right) != 0;
        // Turning by keys is expressed in mouse counts so that it can share add_rotation: a frame
        // of 30 ms gives 10 counts, or 3 degrees at r = 1. Left gives a negative count like a drag
        // to the left and replaces the mouse's dx; with both keys down the mouse's value stays.
        const int32_t turn = static_cast<int32_t>(game_sys.frame_real_time / 3);
        if (left != right) {
            has_dx = true;
            dx = left ? -turn : turn;
        }
    }
    const bool double_press = dialog_manager.world_dialog().left_double_press();
    if (int32_t r = click_unit_detail(double_press))
        return r;
    if (floor_edit)
        if (int32_t r = floor_edit->on_click())
            return r;
    float angle = 0.0f;
    bool panning = false;
    if (free_walk)
        panning = pan_direction(angle);
    add_rotation(has_dx, dx, has_dy, dy);
    set_pan(panning, angle);
    apply_walk();
    return 0;
}

int32_t ViewInput::mode_rotating()
{
    // One count a call, whatever the frame time or the rotation setting: 0.3 degrees, so a full
    // turn takes 1200 calls.
    yaw_delta -= count_angle;
    apply_orbit();
    return 0;
}

// ---- clicks

void ViewInput::click_duzav(bool double_press)
{
    DialogObject& world = dialog_manager.world_dialog();
    const bool dialog_double = world.left_double_press();
    const bool long_press = world.left_long_press();
    const bool quick = world.left_quick_click();
    // Three gestures share this path: a double press selects the firm, a quick click remembers it,
    // and a long press on the remembered one opens its details.
    const bool dbl = double_press || dialog_double;
    if (!dbl && !long_press && !quick)
        return;
    if (world_view.focus_floor)
        return;
    int32_t firm = 0;
    // The place where the button went down is used, since the cursor may have moved by the time
    // the gesture is recognised. The item's firm counts only if firm_list knows it.
    if (Actor* a = pick_at_cursor(input.buttons[0].press_x, input.buttons[0].press_y, kind_item)) {
        const Item* item = static_cast<const Item*>(a->owner);
        if (firm_list.get(item->firm))
            firm = item->firm;
    }
    // A double press that finds no firm through an item can still select by the ground point, but
    // only a firm that passes is_type7_or_8 and fails is_type7.
    if (!firm && dbl) {
        D3DVECTOR p{};
        if (pick_floor_point(p)) {
            const Firm* f = firm_at_point(p);
            if (f && !FirmType::is_type7(f->firm_row) && FirmType::is_type7_or_8(f->firm_row))
                firm = f->number;
        }
    }
    if (dbl) {
        if (firm)
            select_duzav(firm, true);
    } else if (quick) {
        // A quick click that hits no firm stores 0, so a later long press has nothing to match.
        last_clicked_firm = firm;
    } else if (long_press && firm && firm == last_clicked_firm) {
        // While the land tool is active with a place set, the long press does not open the
        // details.
        if (land_edit && land_edit->place && land_edit->tool != LandEdit::tool_none)
            return;
        detail_services().firm_detail_set_firm(firm);
        menu_services().show(menu_firm_detail);
    }
}

void ViewInput::select_duzav(int32_t firm_number, bool refresh_info)
{
    if (tutorial.page_open() && tutorial.bytes.lock_duzav_select)
        return;
    Firm* firm = firm_list.get(firm_number);
    if (!firm)
        return;
    Floor* floor = nullptr;
    // The kind of firm decides between its indoor and outdoor floors. Either way the view returns
    // to the level seen before, or to level 1 when that is 0.
    if (FirmType::is_duzav_kind(firm->firm_row)) {
        const int32_t level = firm->previous_viewed_floor ? firm->previous_viewed_floor : 1;
        firm->set_viewed_floor(level);
        floor = firm->get_floor(level);
    } else {
        const int32_t level =
            firm->previous_viewed_outdoor_floor ? firm->previous_viewed_outdoor_floor : 1;
        firm->set_viewed_outdoor_floor(level);
        floor = firm->get_outdoor_floor(level);
    }
    firm->rebuild_entrances();
    // Without a floor the focus, tools and camera stay as they were, although the viewed level is
    // already set and the entrances are rebuilt.
    if (!floor)
        return;
    world_view.set_focus_floor(floor->number);
    // Both tools give up their mode and selection, which belong to the view being left.
    if (floor_edit) {
        floor_edit->set_mode(0);
        floor_edit->unhighlight_floor();
        floor_edit->clear_selected_room();
        floor_edit->clear_selected_area();
    }
    if (land_edit) {
        land_edit->set_tool(LandEdit::tool_none);
        land_edit->deselect_place();
    }
    // The camera looks at the floor from a fixed offset: heading 135 degrees below the floor's
    // direction, pitch 45 degrees. A direction of 135 degrees gives heading 0. Unlike apply_orbit,
    // this sets the target whatever the camera's mode is.
    if (CamMan* cam = current_camera()) {
        CameraView t{};
        cam->get_target_state(t);
        t.focus = floor->position;
        t.heading = floor->direction - duzav_yaw_offset;
        t.pitch = duzav_pitch;
        t.distance = duzav_distance;
        cam->set_target_state(t);
    }
    for (int32_t m : menus_hidden_before)
        menu_services().hide(m);
    // Hidden between the two groups and only on request; passing false leaves this menu as it is.
    if (refresh_info)
        menu_services().hide(menu_info);
    for (int32_t m : menus_hidden_after)
        menu_services().hide(m);
    game_music.restart();
}

int32_t ViewInput::click_unit_detail(bool double_press)
{
    if (!double_press)
        return 0;
    Actor* a = pick_at_cursor(input.x, input.y, kind_unit);
    if (!a)
        return 0;
    // The cast relies on the pick being limited to kind_unit.
    const Unit* u = static_cast<const Unit*>(a->owner);
    detail_services().unit_detail_set_unit(u->unit_number);
    if (u->staff_record) {
        // The staff record names its firm.
        const Staff* s = staff_list.get(u->staff_record);
        // A staff record that is not found is shown with firm 0.
        detail_services().unit_detail_show_staff(s ? s->firm : 0, u->staff_record);
        const Floor* floor = floor_list.get(u->floor);
        const Firm* owner = floor ? firm_list.get(floor->firm) : nullptr;
        // For staff on a floor whose firm passes is_type7_or_8 the click is taken, but the unit
        // menu is not opened from here.
        if (owner && FirmType::is_type7_or_8(owner->firm_row))
            return 1;
    }
    if (u->class_id() != 10) {
        menu_services().show(menu_unit_detail);
        return 1;
    }
    // A unit of class 10 shows the item it uses instead of itself. Without such an item the 0 lets
    // the click go on to the next handler.
    if (!item_array.get(u->used_item))
        return 0;
    detail_services().item_detail_set_item(u->used_item);
    menu_services().show(menu_item_detail);
    return 1;
}
