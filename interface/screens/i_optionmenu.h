// Menu 11, the options: four tabs (video, audio, interface, gameplay) whose
// controls change the live settings at once, a snapshot taken at open that
// Cancel and Esc go back to, Apply and OK that write "CONFIG.DAT" and
// "VCONFIG.DAT", Autodetect, and the front end's change of resolution.
#pragma once

#include "en/GameSettings.h"
#include "en3d/VideoConfig.h"
#include "menu/i_combobox.h"
#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_popup.h"
#include "menu/i_scrolllist.h"
#include "menu/i_slider.h"

#include <cstdint>
#include <vector>

class Camera;

// An on/off choice: two buttons with their texts; the value is 1 or 0.
class OnOffButtons
{
public:
    uint32_t on_button = 0, on_text = 0, off_button = 0, off_text = 0;
    uint8_t value = 0;

    void init(uint32_t group);
    void clear();
    // Shows v: the on pair lit for 1, the off pair for 0.
    void set(uint8_t v);
    // A click on either pair sets its value; the value after this frame.
    uint8_t process();
};

// The live settings and video record as they were at open or at the last
// Apply, with the display mode of that time.
struct OptionSnapshot
{
    uint8_t valid = 0;
    VideoConfig video{VideoConfig::zero_fill};
    GameConfigRecord cfg{};
    GameSettingsRecord gs{};
    int32_t display_mode = -1;

    void take();
    // The records copied back, nothing applied.
    void restore();
};

class OptionMenu : public Menu
{
public:
    enum Tab : int32_t
    {
        tab_video = 0,
        tab_audio = 1,
        tab_interface = 2,
        tab_gameplay = 3
    };
    enum Box : int
    {
        box_overall = 0,
        box_resolution = 1,
        box_interior = 2,
        box_exterior = 3,
        box_filter = 4,
        box_antialias = 5,
        box_reflection = 6,
        box_interior_shadow = 7,
        box_spare = 8,
        box_object_glow = 9,
        box_shader = 10,
        box_exterior_shadow = 11,
        box_context_help = 12,
        box_room_type = 13,
        box_count = 14
    };
    enum Slider : int
    {
        slider_gamma = 0,
        slider_draw_distance = 1,
        slider_default_lighting = 2,
        slider_glow_intensity = 3,
        slider_music = 5,
        slider_sound = 6,
        slider_mouse_sensitivity = 7,
        slider_scroll_speed = 8,
        slider_count = 9
    };
    enum Choice : int
    {
        choice_camera_fly = 0,
        choice_full_glow = 1,
        choice_show_exterior = 2,
        choice_dynamic_lighting = 3,
        choice_count = 4
    };
    // Surfaces of the gameplay tab, with the texture table's kinds.
    enum Surface : int32_t
    {
        surface_ceiling = 0,
        surface_wall = 1,
        surface_floor = 2
    };
    static constexpr int32_t texture_rows = 34; // room type n uses row n + 1
    static constexpr int32_t edited_room_types = 32;

    ComboBox combos[box_count];
    SliderControl sliders[slider_count];
    OnOffButtons choices[choice_count];
    ScrollList texture_list;
    std::vector<int32_t> textures; // texture numbers of the list's rows

    int32_t selected_texture = 0;
    int32_t room_type = 0; // 0-based: room table row room_type + 1
    int32_t surface = surface_ceiling;
    int32_t hovered_texture = 0;

    OptionSnapshot snapshot;
    PopupDialog popup; // the failed-write notice

    uint32_t tab_buttons[4] = {}, tab_groups[4] = {};
    uint32_t autodetect_button = 0, apply_button = 0, ok_button = 0, cancel_button = 0;
    uint32_t resolution_text = 0, resolution_group = 0;
    uint32_t previews[4] = {}; // ceiling, wall, second wall, floor
    uint32_t surface_buttons[3] = {};
    int32_t tab = tab_video;

    OptionMenu();
    ~OptionMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;
    void show() override;
    void hide() override;
    void update();

    // Snapshot and every control from the live settings; after show.
    void open();
    void select_tab(int32_t n);
    void refresh_controls();

    // Apply: writes both files and takes a new snapshot; false when a
    // file could not be written (the player is told).
    bool save();
    // Cancel: the live settings back to the snapshot, applied.
    void revert();

    // The tabs (i_optionmenu_tabs.cpp).
    void create_video_tab();
    void create_interface_tab();
    void create_audio_tab();
    void create_gameplay_tab();
    void refresh_video_tab();
    void refresh_interface_tab();
    void refresh_gameplay_tab();
    void refresh_audio_tab();
    void update_video_tab();
    void update_audio_tab();
    void update_interface_tab();
    void update_gameplay_tab();
    // False when the input of this frame ends here (a change of display mode).
    bool process_video_tab();
    void process_audio_tab() {}
    void process_interface_tab();
    void process_gameplay_tab();
    void fill_texture_list();
    // The texture number of list entry n (1-based), 0 outside the list.
    int32_t texture_at(int32_t n) const;
    // The stored default of a room type's row and surface.
    int32_t default_texture(int32_t type, int32_t s) const;

    // The camera the settings apply to.
    static Camera* device();
    // The pick callback of box N's rows.
    template <int N> void pick(int32_t row) { combos[N].select(row); }

private:
    // The fraction each slider was last set to: a slider writes its value
    // only after the player moved it away from there.
    float set_fractions_[slider_count] = {};
    // The mode last shown by the resolution box.

    void switch_overall_to_custom();
    void switch_interior_to_custom();
    void switch_exterior_to_custom();
    void set_slider(int n, float f);
    // The slider's fraction when the player moved it this frame, else < 0.
    float moved_fraction(int n);
    void fill_quality_box(int n, int32_t sel);
    void fill_box(int n, const char* const* keys, int count, int32_t sel);
    void change_display_mode(int mode);
};

// A row of the gameplay tab's texture list.
class OptionMenuTexturePanelRecord : public ListRecord
{
public:
    OptionMenu* owner = nullptr;
    uint32_t background = 0, name_text = 0;

    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;

private:
    int32_t texture() const;
    void highlight(bool on);
};
