// The game's one world view: the 3D camera, the seven views the player
// switches between with a camera manager each, what the camera is tied to
// (a followed unit, the focus floor of a hotel, a selected place), and the
// per-frame fog, far plane, sound listener, sector streaming and drawing.
// Every operation does nothing (or answers 0) before reset.
#pragma once

#include "en3d/Camera.h"

#include <cstddef>
#include <cstdint>

class CamMan;
class File;
class Firm;
class Floor;
class QuadChainFx;

class WorldView
{
public:
    static constexpr int32_t view_count = 7;
    // The views.
    static constexpr int32_t view_follow = 0;
    static constexpr int32_t view_follow_fixed = 1;
    static constexpr int32_t view_free = 2;
    static constexpr int32_t view_overview = 3;
    static constexpr int32_t view_top_down = 4;
    static constexpr int32_t view_floor_walk = 5;
    static constexpr int32_t view_rotating = 6;
    // Focus modes.
    static constexpr int32_t focus_none = 0;
    static constexpr int32_t focus_overview = 1;
    static constexpr int32_t focus_floor_walk = 2;
    // The saved section: seven camera-manager records, then follow_unit,
    // focus_floor, view and previous_view.
    static constexpr size_t saved_size = 1451;

    // ---- fields, zero after construction
    int32_t ready = 0;
    CamMan* cameras = nullptr; // view_count of them, while ready
    Camera* camera3d = nullptr;
    int32_t focus_mode = focus_none;
    int32_t follow_unit = 0;
    int32_t focus_floor = 0;
    int32_t selected_place = 0;
    float view_distance = 0.0f;
    float fog_end = 0.0f;
    float fog_reserve = 0.0f;
    int32_t view = 0;
    int32_t previous_view = 0;
    QuadChainFx* quad_fx = nullptr; // made on first use

    WorldView() = default;
    ~WorldView();
    WorldView(const WorldView&) = delete;
    WorldView& operator=(const WorldView&) = delete;

    // ---- life
    // Frees what is there, then the camera and the seven views at their defaults.
    void reset();
    void free_cameras();

    // ---- views
    // The view's camera manager; a number outside the views answers the
    // current view's; none before reset.
    CamMan* camera(int32_t n) const;
    int32_t current_view() const { return view; }
    // The view's defaults written into the record; other numbers leave it.
    static void default_state(CameraView& out, int32_t n);
    // Nothing when v is current; the new view glides from what was on screen.
    void set_view(int32_t v);
    void restore_previous_view();
    // View v's camera moved to the current focus at v's defaults, then current.
    void blend_to_view(int32_t v);
    // 0 ends following.
    void set_follow_unit(int32_t unit);
    // 1 hotel overview (view 3, input mode 2); 2 floor walk (view 5, input mode 4).
    void set_focus_mode(int32_t m);

    // ---- per frame
    // Sound listener, far plane and fog; before update.
    void update_mode();
    // Camera step, clamps, sector streaming; with draw, the frame as well.
    void update(bool draw);
    // The camera's screen cleared to black, in a frame the view is not drawn.
    void clear_screen();
    // True when the camera is far out; the floor display shows less then.
    bool is_far() const;
    // Keeps the camera on the followed unit; 0 when following ended.
    int32_t track_unit(int32_t unit);

    // ---- focus on hotel floors and aiming
    void set_focus_floor(int32_t n);
    // The focus floor of a game just loaded shown again: the floor focused
    // and the scene as it wants, the cameras left as the file put them.
    void refocus_loaded_floor();
    // 1 when the focused hotel's shown level changed.
    int32_t step_floor(int32_t step);
    // 1 when step_floor would change the levels; no effects.
    int32_t can_step_floor(int32_t step) const;
    // Leaves the hotel's floors for the overview; 0 without a focus floor.
    int32_t view_duzav_outside(bool refresh);
    void focus_item(int32_t n);
    void focus_object(int32_t n);
    void focus_room(int32_t n);
    void focus_room_area(int32_t n);
    // A place other than 0 leaves the hotel's floors.
    void set_selected_place(int32_t n);
    // The hotel nearest the camera focus within 1000 units; 0 when none.
    int32_t duzav_at_camera() const;
    // The start camera of the town table row becomes the target.
    void camera_to_town_start(int32_t row);
    // In the walk view, moves the focus off a cell nobody can stand on.
    void view5_floor_cell();
    // Per-frame clamps of the target focus; 0 without the floor or place.
    int32_t clamp_to_floor(int32_t n);
    void clamp_to_ground();
    int32_t clamp_to_place(int32_t n);

    // ---- save game: little-endian, saved_size bytes
    // 0 before reset.
    int32_t write_section(uint8_t* out) const;
    // Resets first; a short section leaves the reset views (0). A view
    // outside 0..6 reads as 3.
    int32_t read_section(const uint8_t* data, size_t size);
    int32_t save(File& file) const;
    int32_t load(File& file);

private:
    // Leaves for the hotel outside view unless the unit's aim stays in the
    // focused hotel, then shows f's level in its firm.
    void enter_floor(Floor& f, Firm* firm, bool same_hotel_stays);
    // The target focus moved to (x, y), and to z when given.
    void aim_at(float x, float y, const float* z);
    // The scenes a change of focus from the old floor to the new one
    // (either none) enables and disables.
    void show_focus_scene(Floor* old_floor, Floor* new_floor);
};

extern WorldView world_view;
