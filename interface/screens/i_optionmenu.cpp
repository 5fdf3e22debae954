/*
 * Runs the options menu, whose controls act on the live settings straight away, so undoing means
 * putting a snapshot back. The opener calls show and then open, which takes the snapshot and loads
 * the controls; after that update and process serve the current frame. Saving writes the files and
 * renews the snapshot, while cancelling applies the old values again one by one. The snapshot's
 * valid flag ties this together: hide clears it, and release rolls the settings back only if the
 * menu is visible and the flag is set.
 */
#include "screens/i_optionmenu.h"

#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en/services/SceneServices.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "en3d/Sys3D.h"

#include <cstring>

namespace {

constexpr int32_t key_esc = 27;
constexpr int main_menu_number = 4;

// Both name tables are indexed by the Tab enum, so their order must match it: video, audio,
// interface, gameplay.
const char* const tab_group_names[4] = {"OptionMenuVideoTabGroup", "OptionMenuAudioTabGroup",
                                        "OptionMenuInterfaceTabGroup",
                                        "OptionMenuGameplayTabGroup"};
const char* const tab_button_names[4] = {"OptionMenuVideoButton", "OptionMenuAudioButton",
                                         "OptionMenuInterfaceButton", "OptionMenuGameplayButton"};

// Derived from the size in the video record, so it follows that record and not a separately stored
// mode number. Revert treats a negative result as no mode to return to.
int32_t current_display_mode()
{
    return Sys3D::find_display_mode(video_config.width, video_config.height);
}

} // namespace

// ---- OnOffButtons

void OnOffButtons::init(uint32_t group)
{
    on_button = Menu::find_in(group, "OptionMenuOnButton");
    on_text = Menu::find_in(group, "OptionMenuOnText");
    off_button = Menu::find_in(group, "OptionMenuOffButton");
    off_text = Menu::find_in(group, "OptionMenuOffText");
}

void OnOffButtons::clear()
{
    on_button = on_text = off_button = off_text = 0;
    value = 0;
}

// Lights one pair and darkens the other, so the two never look chosen together. Any nonzero v
// lights the on pair, but value keeps v as given.
void OnOffButtons::set(uint8_t v)
{
    value = v;
    const auto light = [](uint32_t button, uint32_t text, bool on) {
        if (DialogObject* b = Menu::object_of(button))
            b->set_option_flag1(on);
        DialogText* t = nullptr;
        if (dialog_manager.find_text(text, t))
            t->set_active_set(on ? 1 : 0);
    };
    light(on_button, on_text, v != 0);
    light(off_button, off_text, v == 0);
}

// The value comes back whether or not there was a click, so a caller that wants changes only has
// to compare it with the setting.
uint8_t OnOffButtons::process()
{
    if (Menu::clicked(on_button) || Menu::clicked(on_text))
        set(1);
    else if (Menu::clicked(off_button) || Menu::clicked(off_text))
        set(0);
    return value;
}

// ---- OptionSnapshot

void OptionSnapshot::take()
{
    // A raw byte copy, as in restore; it holds only while VideoConfig consists of plain values and
    // owns nothing.
    std::memcpy(static_cast<void*>(&video), &video_config, sizeof video);
    display_mode = current_display_mode();
    cfg = game_settings.cfg;
    gs = game_settings.gs;
    valid = 1;
}

// Does not touch display_mode or the screen. Clearing valid keeps a second release from copying
// the same records back again.
void OptionSnapshot::restore()
{
    std::memcpy(static_cast<void*>(&video_config), &video, sizeof video);
    game_settings.cfg = cfg;
    game_settings.gs = gs;
    valid = 0;
}

// ---- OptionMenu

OptionMenu::OptionMenu()
{
    // Nothing is rolled back here, since a new snapshot is not valid; the call only brings the
    // members to their idle values.
    release();
}

OptionMenu::~OptionMenu()
{
    release();
    texture_list.clear();
    for (ComboBox& c : combos)
        c.clear();
    Menu::release();
}

Camera* OptionMenu::device()
{
    return scene_services().current_camera();
}

bool OptionMenu::create(uint32_t parent)
{
    release();
    if (!create_dialog("OptionMenu", parent)) {
        release();
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        tab_groups[i] = find_in(dialog, tab_group_names[i]);
        tab_buttons[i] = find_in(dialog, tab_button_names[i]);
    }
    autodetect_button = find_in(dialog, "OptionMenuAutodetectButton");
    apply_button = find_in(dialog, "OptionMenuApplyButton");
    ok_button = find_in(dialog, "OptionMenuOKButton");
    cancel_button = find_in(dialog, "OptionMenuCancelButton");
    create_video_tab();
    create_interface_tab();
    create_audio_tab();
    create_gameplay_tab();
    return true;
}

void OptionMenu::release()
{
    // Covers a menu torn down while still open. Settings stored with Apply survive, because save
    // has already moved the snapshot forward to them.
    if (is_visible() && snapshot.valid) {
        snapshot.restore();
        // The device and the speakers follow the restored settings; the
        // display itself is left alone here.
        game_settings.apply_gamma();
        game_settings.apply_sound();
    }
    selected_texture = room_type = hovered_texture = 0;
    surface = surface_ceiling;
    tab = tab_video;
    std::memset(tab_buttons, 0, sizeof tab_buttons);
    std::memset(tab_groups, 0, sizeof tab_groups);
    std::memset(previews, 0, sizeof previews);
    std::memset(surface_buttons, 0, sizeof surface_buttons);
    autodetect_button = apply_button = ok_button = cancel_button = 0;
    resolution_text = resolution_group = 0;
    for (OnOffButtons& c : choices)
        c.clear();
    for (SliderControl& s : sliders) {
        s.kind = 0;
        s.crop_group = s.slider = 0;
    }
    std::memset(set_fractions_, 0, sizeof set_fractions_);
    popup.release();
    Menu::release();
    for (ComboBox& c : combos)
        c.clear();
    // The list and its texture numbers are emptied together, since the rows look their textures up
    // in that vector.
    texture_list.clear();
    textures.clear();
}

// Does nothing on purpose of the interface: the work for each frame is in update and process.
void OptionMenu::tick(void*) {}

void OptionMenu::show()
{
    Menu::show();
    select_tab(tab_video);
    selected_texture = 0;
}

void OptionMenu::hide()
{
    Menu::hide();
    snapshot.valid = 0;
}

void OptionMenu::open()
{
    snapshot.take();
    refresh_controls();
}

// A number outside 0 to 3 hides all the groups and shows none; update then does nothing for the
// tabs.
void OptionMenu::select_tab(int32_t n)
{
    tab = n;
    for (uint32_t g : tab_groups)
        hide_control(g);
    if (n >= 0 && n < 4)
        show_control(tab_groups[n]);
}

void OptionMenu::refresh_controls()
{
    refresh_video_tab();
    refresh_interface_tab();
    refresh_gameplay_tab();
    refresh_audio_tab();
}

void OptionMenu::update()
{
    if (!is_visible() || !dialog)
        return;
    switch (tab) {
    case tab_video:
        update_video_tab();
        break;
    case tab_audio:
        update_audio_tab();
        break;
    case tab_interface:
        update_interface_tab();
        break;
    case tab_gameplay:
        update_gameplay_tab();
        break;
    default:
        break;
    }
    popup.update();
}

void OptionMenu::process()
{
    if (!is_visible() || !dialog)
        return;
    // The notice of a failed write takes the input until it is answered.
    if (popup.dialog && popup.is_visible()) {
        popup.poll_result();
        // Once answered, the popup is released, and the return below still ends this frame, so the
        // answering click cannot also press a button of the menu.
        if (!popup.is_visible())
            popup.release();
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (!clicked(tab_buttons[i]))
            continue;
        select_tab(i);
        if (i == tab_gameplay) {
            // The list is filled when the gameplay tab is clicked, not when the menu opens.
            // room_type counts from 0 and the table's rows from 1, so room type 0 reads row 1.
            fill_texture_list();
            selected_texture = default_texture(room_type + 1, surface);
        }
    }
    // False means the display mode was changed and the menu hidden and shown again, so the rest of
    // this frame's input is dropped.
    if (!process_video_tab())
        return;
    process_audio_tab();
    process_interface_tab();
    process_gameplay_tab();

    const bool front_end = game_sys.screen == GameSys::screen_front_end;
    if (clicked(autodetect_button)) {
        Camera* camera = device();
        // Must come before apply_preset: cfg.preset is read only after this call returns, so the
        // preset applied is the one it leaves there.
        game_settings.read_adapter_info(camera);
        game_settings.apply_preset(game_settings.cfg.preset, camera);
        game_settings.gs.minimap_option = 1;
        game_settings.cfg.gamma = 1.0f;
        game_settings.apply_gamma();
        game_settings.set_float_option(0.0f);
        game_settings.cfg.music_volume = 50.0f;
        game_settings.cfg.sound_volume = 50.0f;
        game_settings.apply_sound();
        game_settings.cfg.mouse_value = 1.5f;
        game_settings.cfg.camera_input_b = 1.5f;
        game_settings.cfg.help_tips = 2;
        // The controls hold their own copies of the values and would otherwise keep showing the
        // old ones. The snapshot is not renewed, so Cancel can still undo Autodetect.
        refresh_controls();
    }
    if (clicked(apply_button))
        save();
    if (clicked(ok_button)) {
        // A failed write keeps the menu open with its notice.
        if (save()) {
            hide();
            if (front_end)
                menu_manager.show_menu(main_menu_number);
            return;
        }
    }
    if (clicked(cancel_button) || GameSys::current_key(input) == key_esc) {
        // Uses up the key, so that code reading the input later in the frame does not see the same
        // Esc.
        input.ev_char = 0;
        // Revert has to run before hide: it ends by taking a valid snapshot, and hide then clears
        // the flag for the closed menu.
        revert();
        hide();
        if (front_end)
            menu_manager.show_menu(main_menu_number);
    }
}

bool OptionMenu::save()
{
    // Compares with the snapshot and so has to run before take overwrites it. Only a changed
    // multisample type or level causes the query.
    if (video_config.ms_type != snapshot.video.ms_type ||
        video_config.ms_level != snapshot.video.ms_level)
        game_sys.query_display(true);
    // Each result goes into its own variable, so the video file is written even when the settings
    // file fails; a direct && between the calls would skip it.
    const bool settings_written = game_settings.save_file("CONFIG.DAT") != 0;
    const bool video_written = video_config.save_file("VCONFIG.DAT");
    // Taken whether or not the writes succeeded: a later Cancel goes back to the settings as they
    // were at this save.
    snapshot.take();
    if (settings_written && video_written)
        return true;
    popup.create(0);
    popup.mode = PopupDialog::mode_notice;
    popup.set_text(section_text("OPTION", "SaveFailed"));
    return false;
}

void OptionMenu::revert()
{
    // Cleared while the values are put back, so a release during this time would not restore the
    // records as well. The take at the end sets it again.
    snapshot.valid = 0;
    const GameConfigRecord& c = snapshot.cfg;
    const GameSettingsRecord& g = snapshot.gs;
    GameConfigRecord& live = game_settings.cfg;
    GameSettingsRecord& lg = game_settings.gs;
    Camera* camera = device();

    // The preset and the two levels go first and the single options after them; in the other
    // order, whatever these calls set would overwrite options already put back.
    if (live.preset != c.preset)
        game_settings.apply_preset(c.preset, camera);
    if (lg.detail_level != g.detail_level)
        game_settings.set_detail_level(g.detail_level, camera);
    if (lg.effects_level != g.effects_level)
        game_settings.set_effects_level(g.effects_level, camera);
    lg.minimap_option = g.minimap_option;
    live.world_view_option = c.world_view_option;
    // The glow intensity has a slider and the adapter's rating is renewed by
    // Autodetect: Cancel puts both back too.
    if (live.shading_scale != c.shading_scale) {
        live.shading_scale = c.shading_scale;
        game_settings.apply_shading(camera);
    }
    live.hardware_score = c.hardware_score;
    game_settings.set_shader_mode(g.room_shading, camera);
    lg.detail_value = g.detail_value;
    game_settings.set_float_option(g.room_brightness);
    if (lg.indoor_effect != g.indoor_effect || lg.outdoor_effect != g.outdoor_effect) {
        lg.indoor_effect = g.indoor_effect;
        lg.outdoor_effect = g.outdoor_effect;
        game_settings.apply_view_mode(camera);
    }
    if (live.item_lights != c.item_lights)
        game_settings.set_light_option(c.item_lights);
    if (live.gamma != c.gamma) {
        live.gamma = c.gamma;
        game_settings.apply_gamma();
    }
    game_settings.set_mode(c.filter_mode, c.anisotropy);
    // Only anisotropic filtering sets its level: under the others the
    // stored level goes back as it was.
    if (c.filter_mode != 2)
        live.anisotropy = c.anisotropy;
    live.view_distance = c.view_distance;
    live.unassigned_56 = c.unassigned_56;
    live.half_view_distance = c.half_view_distance;
    game_settings.set_water_quality(1, camera);
    if (live.vertex_shading != c.vertex_shading)
        game_settings.set_shading_mode(c.vertex_shading, camera);
    if (live.detail_shading != c.detail_shading)
        game_settings.set_option_c(c.detail_shading);
    // Collects both volume changes so that the sound settings are applied once, and not at all
    // when neither differs.
    bool volumes = false;
    if (live.music_volume != c.music_volume) {
        live.music_volume = c.music_volume;
        volumes = true;
    }
    if (live.sound_volume != c.sound_volume) {
        live.sound_volume = c.sound_volume;
        volumes = true;
    }
    if (volumes)
        game_settings.apply_sound();
    video_config.set_multisample(snapshot.video.ms_type, camera, snapshot.video.ms_level);
    live.mouse_value = c.mouse_value;
    live.camera_input_b = c.camera_input_b;
    live.help_tips = c.help_tips;
    std::memcpy(lg.room_textures, g.room_textures, sizeof lg.room_textures);
    std::memcpy(lg.unassigned_558, g.unassigned_558, sizeof lg.unassigned_558);
    // Opened in mode 3 and now in mode 5, the display goes back to 3; if the mode is unchanged,
    // the display is left alone.
    if (current_display_mode() != snapshot.display_mode && snapshot.display_mode >= 0)
        game_sys.change_display_mode(snapshot.display_mode);
    snapshot.take();
}

// Hiding first clears the valid flag, so a release during the switch would not roll the new
// settings back.
void OptionMenu::change_display_mode(int mode)
{
    hide();
    game_sys.change_display_mode(mode);
    refresh_controls();
    show();
    // The snapshot's contents are still those from before the switch, so setting the flag is
    // enough and Cancel can return to the old mode. Calling open here would replace them with the
    // new mode.
    snapshot.valid = 1;
    menu_manager.hide_menu(main_menu_number);
}
