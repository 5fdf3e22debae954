// The one view input controller: each frame it turns the mouse and keyboard
// into camera moves and world clicks for the current input mode, lets the
// build tools and detail windows take clicks first, and writes the new
// camera target into the current view's camera manager inside the camera
// limits. It owns the floor and land build controllers. Modes 0, 1, 5 and 7
// act on one controlled unit or a free camera; the picks find items, units,
// ground and floors under the mouse along the camera's pick ray.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

class Actor;
class CamMan;
class File;
class Firm;
class FloorEdit;
class LandEdit;
struct CameraView;

class ViewInput
{
public:
    enum Mode : int32_t
    {
        mode_follow = 0,       // follow unit, view 0
        mode_follow_fixed = 1, // follow unit at a fixed angle, view 1
        mode_overview_map = 2, // overview, view 3
        mode_top_down_map = 3, // top-down map, view 4
        mode_floor_walk = 4,   // floor walk, view 5
        mode_drive = 5,        // drive unit, any view
        mode_rotate = 6,       // rotating camera, view 6
        mode_free = 7,         // free camera, view 2
        mode_count = 8
    };
    // Owner kinds of actors the picks look for.
    static constexpr int32_t kind_item = 1;
    static constexpr int32_t kind_unit = 8;
    // Menus the clicks show and hide.
    static constexpr int32_t menu_item_detail = 27;
    static constexpr int32_t menu_unit_detail = 28;
    static constexpr int32_t menu_firm_detail = 30;
    // The saved input mode: one int32.
    static constexpr int32_t saved_size = 4;

    int32_t unit = 0; // the controlled unit (modes 0, 1, 5)
    int32_t mode = 0;
    int32_t previous_mode = 0;
    float yaw_delta = 0.0f; // radians collected this frame
    float pitch_delta = 0.0f;
    float zoom_delta = 0.0f; // distance, or top-down scale, change
    D3DVECTOR pan{};         // focus movement of this frame
    uint32_t pan_time_ms = 0;
    FloorEdit* floor_edit = nullptr; // made on the first switch to mode 2
    LandEdit* land_edit = nullptr;
    int32_t highlighted_unit = 0;
    int32_t last_clicked_firm = 0; // a quick click remembers it for a long press

    ViewInput() = default;
    ~ViewInput();
    ViewInput(const ViewInput&) = delete;
    ViewInput& operator=(const ViewInput&) = delete;

    // Game start; nothing to do.
    void init() {}
    // Deletes the build controllers; game end and the destructor.
    void free_tools();
    void set_unit(int32_t n) { unit = n; }
    // Remembers the old mode; mode 2 makes the missing build controllers.
    void set_mode(int32_t m);
    // The current mode's handler; not 0 when a build tool or window took
    // the input. 0 for a mode outside 0..7.
    int32_t update();

    // Hotel picking on the overview.
    void click_duzav(bool double_press);
    // Focuses the firm's shown level; refused during a locked tutorial step.
    void select_duzav(int32_t firm, bool refresh_info);
    // Opens the detail window of a double-clicked unit; 1 when it did.
    int32_t click_unit_detail(bool double_press);
    // The floor edit's plain mode; 0 without one.
    int32_t floor_edit_plain_mode() const;

    // The saved mode: one little-endian int32. A mode outside 0..7 loads as
    // 2; loading goes through set_mode.
    void write_section(uint8_t (&out)[saved_size]) const;
    void read_section(const uint8_t (&in)[saved_size]);
    int32_t save(File& file) const;
    // 0 on a short file, the mode unchanged.
    int32_t load(File& file);

    // ---- picking
    // The nearest shown actor under the screen point whose owner is of the
    // kind; null when none.
    Actor* pick_at_cursor(int32_t x, int32_t y, int32_t kind);
    // The first static-geometry point under the mouse.
    bool pick_floor_point(D3DVECTOR& out);
    // A ground point for a walk order, searched around centre.
    bool pick_ground(int32_t x, int32_t y, const D3DVECTOR& centre, D3DVECTOR& out);
    // The actor of the nearest unit hit, with the hit point; null when none.
    Actor* pick_unit(int32_t x, int32_t y, D3DVECTOR& out, bool exclude_controlled);
    void highlight_unit(int32_t n);
    // Queue orders on the unit; nothing when it does not exist.
    void order_interact(int32_t u, int32_t target);
    void order_walk(int32_t u, const D3DVECTOR& p);

    // ---- the mode handlers
    int32_t mode_follow_unit();
    int32_t mode_follow_unit_fixed();
    int32_t mode_overview();
    int32_t mode_top_down();
    int32_t mode_walk();
    int32_t mode_drive_unit();
    int32_t mode_rotating();
    int32_t mode_free_camera();

    // ---- shared steps
    void add_rotation(bool has_dx, int32_t dx, bool has_dy, int32_t dy);
    void add_zoom(int32_t direction);
    void add_top_down_zoom(int32_t direction);
    void add_follow_zoom(int32_t direction);
    bool pan_direction(float& angle);
    void set_pan(bool panning, float angle);
    void apply_orbit();
    void apply_top_down();
    void apply_walk();
    void apply_follow();
    void apply_fixed_follow();
    // True without a focus floor; else whether the focus floor lets a unit
    // stand at the cell of (x, y).
    bool is_walkable(float x, float y) const;

private:
    void clear_deltas();
    // The overview's and the top-down map's clicks: unit detail, floor edit,
    // hotels, land edit; not 0 when one took the click.
    int32_t overview_clicks(bool double_press);
    // Right-button and wheel input of the overview and top-down modes:
    // rotation counts and the zoom direction.
    void read_orbit_input(bool& has_dx, bool& has_dy, int32_t& zoom_direction) const;
    // Follow modes: zoom direction from the wheel and Page Up / Page Down.
    int32_t follow_zoom_direction() const;
    // Follow modes: with a left click, picks a unit or orders a walk.
    void follow_click(int32_t clicks);
    // The follow modes' distance: zoom, drift towards the preferred one and
    // the bounds 500 to max_distance.
    void follow_distance(CameraView& t, float max_distance) const;
    // Camera mode 1: pulled in front of obstacles, else jumps to t.
    void finish_follow(CameraView& t);
};

// The firm whose floors hold the point, last firm first; null when none.
Firm* firm_at_point(const D3DVECTOR& p);

extern ViewInput view_input;
