// The four tabs of the options menu: which setting each control shows and
// writes, the switches to "custom" that detailed controls make, and the
// gameplay tab's default room textures with their list.
#include "screens/i_optionmenu.h"

#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en/EngineDevice.h"
#include "en/GameSys.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "en3d/Sys3D.h"
#include "rooms/RoomTables.h"
#include "tables/TextureRes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Numbers as Sys3D::find_display_mode returns them; display_mode_now is compared with them and
// change_display_mode takes them.
constexpr int mode_1024 = 2, mode_1280 = 4;
constexpr int32_t surface_kinds[3] = {4, 1, 0}; // ceiling, wall, floor in the texture table

// The strings in these row arrays are keys into the OPTION text section, not the shown text. Order
// matters: a box row counts from 1 and stands for the stored setting value plus one, so value 0 is
// "Low" and value 4 is "custom".
const char* const quality_rows[] = {"Low", "Medium", "high", "veryhigh", "custom"};
const char* const shadow_rows[] = {"Off", "Low", "Medium", "high", "veryhigh"};
const char* const reflection_rows[] = {"Off", "Low", "Medium", "high"};
const char* const glow_rows[] = {"Off", "Low", "high"};
const char* const help_rows[] = {"None", "Brief", "Detailed"};
// Row 1 is the larger mode, so the order runs against the mode numbers; refresh_video_tab and
// process_video_tab both map rows to modes by hand and must change with this array.
const char* const resolution_rows[] = {"1280x1024", "1024x768"};

// A row the device offers from its limit on.
struct DeviceRow
{
    int32_t limit;
    const char* key;
};
// Limits rise, so the rows a device offers are always an unbroken run from the top. Row r then
// stands for anisotropy 1 << (r - 1): row 1 is 1 and row 5 is 16. A gap or another order would
// break the decoding in process_video_tab.
constexpr DeviceRow filter_rows[] = {{1, "Trilinear"},
                                     {2, "Anisotropic2x"},
                                     {4, "Anisotropic4x"},
                                     {8, "Anisotropic8x"},
                                     {16, "Anisotropic16x"}};
// These follow the "AntiAliasOff" row, so the first is box row 2. The multisample level is the row
// minus one: limit 2 gives row 2 and level 1, limit 4 gives row 4 and level 3.
constexpr DeviceRow antialias_rows[] = {{2, "AntiAlias2x"}, {3, "AntiAlias4x"}, {4, "AntiAlias8x"}};

struct BoxControl
{
    int box;
    int tab;
    const char* name;
};
constexpr BoxControl box_controls[] = {
    {OptionMenu::box_overall, 0, "OptionMenu_OverallQualityComboBox"},
    {OptionMenu::box_resolution, 0, "OptionMenu_ScreenResolutionComboBox"},
    {OptionMenu::box_interior, 0, "OptionMenu_IntGraphicsQualityComboBox"},
    {OptionMenu::box_exterior, 0, "OptionMenu_ExtGraphicsQualityComboBox"},
    {OptionMenu::box_filter, 0, "OptionMenuFilteringComboBox"},
    {OptionMenu::box_antialias, 0, "OptionMenuAntiAliasComboBox"},
    {OptionMenu::box_reflection, 0, "OptionMenuFloorReflectionComboBox"},
    {OptionMenu::box_interior_shadow, 0, "OptionMenuIntShadowQualityComboBox"},
    {OptionMenu::box_object_glow, 0, "OptionMenuObjectGlowComboBox"},
    {OptionMenu::box_shader, 0, "OptionMenuShaderQualityComboBox"},
    {OptionMenu::box_exterior_shadow, 0, "OptionMenuExtShadowQualityComboBox"},
    {OptionMenu::box_context_help, 2, "OptionMenuContextHelpComboBox"},
    {OptionMenu::box_room_type, 3, "OptionMenuRoomIdSelectComboBox"},
};

// One table serves three tabs; each create method walks it and binds only the sliders that carry
// its own tab number.
struct SliderBinding
{
    int slider;
    int tab;
    const char* name;
};
constexpr SliderBinding slider_controls[] = {
    {OptionMenu::slider_gamma, 0, "OptionMenuUserGammaGroup"},
    {OptionMenu::slider_draw_distance, 0, "OptionMenuDrawDistanceGroup"},
    {OptionMenu::slider_default_lighting, 0, "OptionMenuDefaultLightingGroup"},
    {OptionMenu::slider_glow_intensity, 0, "OptionMenuFullSceneGlowIntensityGroup"},
    {OptionMenu::slider_music, 1, "OptionMenuMusicVolumeGroup"},
    {OptionMenu::slider_sound, 1, "OptionMenuSoundVolumeGroup"},
    {OptionMenu::slider_mouse_sensitivity, 2, "OptionMenuMouseSensitivityGroup"},
    {OptionMenu::slider_scroll_speed, 2, "OptionMenuMouseScrollSpeedGroup"},
};

// create_video_tab reads this by choice number, so the order has to follow the choice constants.
const char* const choice_controls[OptionMenu::choice_count] = {
    "OptionMenuCameraOnFlyButtonGroup", "OptionMenuFullSceneGlowButtonGroup",
    "OptionMenuShowExteriorButtonGroup", "OptionMenuDynamicLightingButtonGroup"};

// A row factory is handed nothing but the menu, so the box number has to be a template argument;
// through it a click on the row reaches pick<N> of the right box. The room type box gets another
// row dialog, which pairs with the other name prefix bind_combo uses for that box.
template <int N> ListRecord* make_combo_row(Menu&)
{
    auto* r = new ComboBoxRecord;
    r->set_dialog_name(N == OptionMenu::box_room_type ? "OptionMenuComboBoxRecordsize02"
                                                      : "OptionMenuComboBoxRecord");
    r->set_user_data(combo_box_texts);
    r->on_click = row_click<OptionMenu, &OptionMenu::pick<N>>;
    return r;
}

// Expands 0 to box_count - 1 into one factory per box, so that the array can be indexed with the
// box number itself.
template <size_t... N> constexpr auto combo_factories(std::index_sequence<N...>)
{
    return std::array<RowFactory, sizeof...(N)>{&make_combo_row<static_cast<int>(N)>...};
}
constexpr auto combo_row_factories =
    combo_factories(std::make_index_sequence<OptionMenu::box_count>());

ListRecord* make_texture_row(Menu&)
{
    return new OptionMenuTexturePanelRecord;
}

// Button and button text are looked up in the box's group, but window, slider and arrows inside
// the list control found first. All names share one prefix, which room_box selects.
void bind_combo(ComboBox& box, RowFactory factory, uint32_t group, bool room_box)
{
    const std::string p = room_box ? "Std_ComboBoxStyle01Size03" : "Std_ComboBoxStyle01";
    const uint32_t list = Menu::find_in(group, (p + "ComboBoxList").c_str());
    box.init(factory, list, Menu::find_in(group, (p + "Button").c_str()),
             Menu::find_in(group, (p + "ButtonText").c_str()),
             Menu::find_in(list, (p + "Window").c_str()),
             Menu::find_in(list, (p + "Slider").c_str()),
             Menu::find_in(list, (p + "ButtonUp").c_str()),
             Menu::find_in(list, (p + "ButtonDown").c_str()));
}

// NaN needs its own test because std::clamp would hand it back: both of its comparisons are false
// for NaN. Other values are cut to the ends, so 1.5 becomes 1 and -0.2 becomes 0.
float unit(float f)
{
    return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

// A missing text becomes an empty string, so the row is still added and the rows after it keep
// their numbers.
const char* option_text(const char* key)
{
    const char* t = Menu::section_text("OPTION", key);
    return t ? t : "";
}

// The caps start zeroed, so a query that fills in nothing yields 0, and with 0 no filter row is
// offered.
int32_t anisotropy_limit()
{
    DeviceCaps caps{};
    engine_device.caps(&caps);
    return caps.max_anisotropy;
}

// The device's multisample limit: its count of quality levels, -1 for none.
int32_t multisample_limit()
{
    return sys3d.ms_levels > 0 ? static_cast<int32_t>(sys3d.ms_levels) : -1;
}

// Worked out from the configured width and height on each call, so it follows a mode change
// without any state kept here.
int32_t display_mode_now()
{
    return Sys3D::find_display_mode(video_config.width, video_config.height);
}

// A row's place of a default-texture row: floor, wall, ceiling by kind.
size_t texture_slot(int32_t row, int32_t surface)
{
    // Each row holds three int32 values, and 2 - surface turns the surface order round. Row 2 with
    // surface 0 (ceiling) gives 2 * 3 + 2 = 8, that is byte 32 from the start of room_textures.
    // The result is only meaningful after valid_texture_row has accepted both arguments.
    return offsetof(GameSettingsRecord, room_textures) +
           (static_cast<size_t>(row) * 3 + static_cast<size_t>(2 - surface)) * sizeof(int32_t);
}

// Rows below 2 are refused because a row is the room type, counted from 1, plus one. Both the
// reader and the writer of the defaults depend on this test to stay inside the array, as
// texture_slot checks nothing.
bool valid_texture_row(int32_t row, int32_t surface)
{
    return row >= 2 && row < OptionMenu::texture_rows && surface >= 0 && surface <= 2;
}

// An invalid row or surface is ignored without a sign to the caller. Otherwise the value goes
// straight into the live settings record, copied as bytes because the place is a byte offset.
void write_default_texture(int32_t row, int32_t surface, int32_t texture)
{
    if (!valid_texture_row(row, surface))
        return;
    std::memcpy(reinterpret_cast<uint8_t*>(&game_settings.gs) + texture_slot(row, surface),
                &texture, sizeof texture);
}

} // namespace

// ---- building

void OptionMenu::create_video_tab()
{
    const uint32_t g = tab_groups[tab_video];
    for (const BoxControl& b : box_controls)
        if (b.tab == tab_video)
            bind_combo(combos[b.box], combo_row_factories[static_cast<size_t>(b.box)],
                       find_in(g, b.name), false);
    // The same group the resolution box was bound in is kept apart, with its caption, so that
    // update_video_tab can hide both outside the front end.
    resolution_group = find_in(g, "OptionMenu_ScreenResolutionComboBox");
    resolution_text = find_in(g, "OptionMenuScreenResolutionT");
    for (int i = 0; i < choice_count; ++i)
        choices[i].init(find_in(g, choice_controls[i]));
    for (const SliderBinding& s : slider_controls) {
        if (s.tab != tab_video)
            continue;
        const uint32_t group = find_in(g, s.name);
        sliders[s.slider].init(find_in(group, "OptionMenuCropGroup"),
                               find_in(group, "OptionMenuSlider"), 1, 20);
    }
}

void OptionMenu::create_interface_tab()
{
    const uint32_t g = tab_groups[tab_interface];
    bind_combo(combos[box_context_help], combo_row_factories[box_context_help],
               find_in(g, "OptionMenuContextHelpComboBox"), false);
    for (const SliderBinding& s : slider_controls) {
        if (s.tab != tab_interface)
            continue;
        const uint32_t group = find_in(g, s.name);
        sliders[s.slider].init(find_in(group, "OptionMenuCropGroup"),
                               find_in(group, "OptionMenuSlider"), 1, 20);
    }
}

void OptionMenu::create_audio_tab()
{
    const uint32_t g = tab_groups[tab_audio];
    for (const SliderBinding& s : slider_controls) {
        if (s.tab != tab_audio)
            continue;
        const uint32_t group = find_in(g, s.name);
        sliders[s.slider].init(find_in(group, "OptionMenuCropGroup"),
                               find_in(group, "OptionMenuSlider"), 1, 20);
    }
}

void OptionMenu::create_gameplay_tab()
{
    const uint32_t g = tab_groups[tab_gameplay];
    // True picks the name prefix used for the room type box alone.
    bind_combo(combos[box_room_type], combo_row_factories[box_room_type],
               find_in(g, "OptionMenuRoomIdSelectComboBox"), true);
    // The order here must match preview_surfaces in update_gameplay_tab: ceiling, wall, wall,
    // floor. Both wall pictures show the same texture.
    const uint32_t selected = find_in(g, "OptionMenuSelectedTextureGroup");
    const char* const preview_names[4] = {"OptionMenuCeilingTexture", "OptionMenuWallTexture",
                                          "OptionMenuWallTexture2", "OptionMenuFloorTexture"};
    for (int i = 0; i < 4; ++i)
        previews[i] = find_in(selected, preview_names[i]);
    const uint32_t panel = find_in(g, "OptionMenuTexturePanelGroup");
    texture_list.init(make_texture_row, find_in(panel, "OptionMenuTexturePanelGroupWindow"),
                      find_in(panel, "OptionMenuTexturePanelGroupSlider"),
                      find_in(panel, "OptionMenuTexturePanelGroupUp"),
                      find_in(panel, "OptionMenuTexturePanelGroupDown"), 0, 0, 0);
    // Stored by surface number, since process_gameplay_tab loops over these numbers and takes the
    // index of the clicked button as the new surface.
    surface_buttons[surface_ceiling] = find_in(g, "OptionMenuCeilingsButton");
    surface_buttons[surface_wall] = find_in(g, "OptionMenuWallsButton");
    surface_buttons[surface_floor] = find_in(g, "OptionMenuFloorsButton");
}

// ---- switching to custom

void OptionMenu::switch_overall_to_custom()
{
    // The preset count, one past the last preset number, is passed to stand for "custom". The
    // selection is set by hand to row 5, the "custom" entry of quality_rows, so the box is right
    // without refilling the tab.
    game_settings.apply_preset(GameConfig::preset_count, device());
    combos[box_overall].selection = 5;
}

void OptionMenu::switch_interior_to_custom()
{
    // Works like the overall switch but for the interior level alone; callers that also want the
    // overall box on "custom" have to call both.
    game_settings.set_detail_level(GameSettings::detail_level_count, device());
    combos[box_interior].selection = 5;
}

void OptionMenu::switch_exterior_to_custom()
{
    game_settings.set_effects_level(GameSettings::effects_level_count, device());
    combos[box_exterior].selection = 5;
}

// ---- sliders

void OptionMenu::set_slider(int n, float f)
{
    // The fraction is read back from the slider instead of keeping the one passed in. If the
    // slider rounds its position, moved_fraction would otherwise take the difference for a move by
    // the player and write the setting.
    sliders[n].set_fraction(unit(f));
    set_fractions_[n] = sliders[n].get_fraction();
}

// Handles the slider's input and returns its new fraction, or -1 when it stands where it last
// stood; a real fraction is never negative after unit(), so callers test for f >= 0. Without this,
// untouched sliders would write rounded values back over the settings in every frame.
float OptionMenu::moved_fraction(int n)
{
    sliders[n].process();
    const float f = sliders[n].get_fraction();
    if (f == set_fractions_[n])
        return -1.0f;
    set_fractions_[n] = f;
    return f;
}

// ---- refreshing

void OptionMenu::fill_box(int n, const char* const* keys, int count, int32_t sel)
{
    // Replaces the rows and then sets the selection, which counts from 1. A count of 0 is allowed
    // and leaves the box empty without reading keys.
    ComboBox& box = combos[n];
    box.item_count = 0;
    for (int i = 0; i < count; ++i)
        box.add_item(option_text(keys[i]));
    box.tick(this);
    box.selection = sel;
}

void OptionMenu::fill_quality_box(int n, int32_t sel)
{
    fill_box(n, quality_rows, 5, sel);
}

// Loads every control of the tab from the settings, using the reverse of the conversions in
// update_video_tab and process_video_tab. The two directions must be changed together, or a
// control would show another value than the one it wrote.
void OptionMenu::refresh_video_tab()
{
    const GameConfigRecord& c = game_settings.cfg;
    const GameSettingsRecord& g = game_settings.gs;
    fill_quality_box(box_overall, c.preset + 1);
    const int32_t mode = display_mode_now();
    // In any other display mode neither row fits, and the box keeps the selection it had.
    fill_box(box_resolution, resolution_rows, 2,
             mode == mode_1280   ? 1
             : mode == mode_1024 ? 2
                                 : combos[box_resolution].selection);
    fill_quality_box(box_interior, g.detail_level + 1);
    fill_quality_box(box_exterior, g.effects_level + 1);

    // A limit of 4 offers Trilinear, 2x and 4x, so filters becomes 3. Only the filled part of
    // filter_keys is ever read.
    const int32_t a = anisotropy_limit();
    const char* filter_keys[5];
    int filters = 0;
    for (const DeviceRow& f : filter_rows)
        if (a >= f.limit)
            filter_keys[filters++] = f.key;
    int32_t filter_sel = combos[box_filter].selection;
    // Filter mode 1 is row 1. Otherwise the row is the one whose power of two equals the stored
    // anisotropy: 4 equals 1 << 2, so row 3. A value the device doesn't offer matches nothing and
    // leaves the earlier selection.
    if (c.filter_mode == 1 && filters >= 1) {
        filter_sel = 1;
    } else {
        for (int r = 2; r <= filters; ++r)
            if ((1 << (r - 1)) == c.anisotropy)
                filter_sel = r;
    }
    fill_box(box_filter, filter_keys, filters, filter_sel);

    const int32_t m = multisample_limit();
    const char* aa_keys[4];
    int aas = 0;
    // With a limit of -1 even the "off" row is missing, so the box is empty. A limit of 3 gives
    // Off, 2x and 4x.
    if (m != -1)
        aa_keys[aas++] = "AntiAliasOff";
    for (const DeviceRow& r : antialias_rows)
        if (m >= r.limit)
            aa_keys[aas++] = r.key;
    // Row 1 is "off"; with multisampling on, level 2 shows as row 3, "AntiAlias4x".
    fill_box(box_antialias, aa_keys, aas, video_config.ms_type ? video_config.ms_level + 1 : 1);

    fill_box(box_reflection, reflection_rows, 4, g.room_shading + 1);
    fill_box(box_interior_shadow, shadow_rows, 5, g.indoor_effect + 1);
    fill_box(box_object_glow, glow_rows, 3, c.vertex_shading + 1);
    // The limit decides how many rows appear: 0 leaves "low", 1 adds "Medium", 2 or more adds
    // "high".
    const int limit = game_settings.shader_option_limit();
    const char* shader_keys[3] = {"low", "Medium", "high"};
    fill_box(box_shader, shader_keys, 1 + (limit > 0 ? 1 : 0) + (limit > 1 ? 1 : 0),
             c.detail_shading + 1);
    fill_box(box_exterior_shadow, shadow_rows, 5, g.outdoor_effect + 1);

    // The field names don't follow the controls: the camera choice lives in minimap_option, the
    // full scene glow in world_view_option and the exterior choice in detail_value.
    choices[choice_camera_fly].set(g.minimap_option);
    choices[choice_full_glow].set(c.world_view_option);
    choices[choice_show_exterior].set(g.detail_value);
    choices[choice_dynamic_lighting].set(c.item_lights);

    // Fractions for the ranges gamma 0 to 2, distance 8000 to 16000 and shading scale 0.6 to 2.0;
    // a distance of 12000 puts the slider at 0.5. A stored value outside its range only pins the
    // slider to an end, and it stays in the settings until the player moves that slider.
    set_slider(slider_gamma, c.gamma / 2.0f);
    set_slider(slider_draw_distance, (static_cast<float>(c.view_distance) - 8000.0f) / 8000.0f);
    set_slider(slider_default_lighting, g.room_brightness);
    set_slider(slider_glow_intensity, (c.shading_scale - 0.6f) / 1.4f);
}

void OptionMenu::refresh_interface_tab()
{
    // Both mouse settings run from 1 to 2, so the fraction is the value less 1.
    set_slider(slider_mouse_sensitivity, game_settings.cfg.mouse_value - 1.0f);
    set_slider(slider_scroll_speed, game_settings.cfg.camera_input_b - 1.0f);
    fill_box(box_context_help, help_rows, 3, game_settings.cfg.help_tips + 1);
}

void OptionMenu::refresh_gameplay_tab()
{
    ComboBox& box = combos[box_room_type];
    box.item_count = 0;
    // The list stops at the smaller of the room table's size and the number of types that can be
    // edited here.
    const int32_t types = std::min<int32_t>(room_res.count, edited_room_types);
    for (int32_t n = 1; n <= types; ++n)
        box.add_item(room_res.row(n)->name);
    box.tick(this);
    // room_type counts from 0, while box rows and room table rows count from 1.
    box.selection = room_type + 1;
}

void OptionMenu::refresh_audio_tab()
{
    set_slider(slider_music, game_settings.cfg.music_volume / 100.0f);
    set_slider(slider_sound, game_settings.cfg.sound_volume / 100.0f);
}

// ---- the frame's update of the shown tab

void OptionMenu::update_video_tab()
{
    // The resolution box is left out of this list because it is updated only in the front end,
    // together with showing its group.
    for (int n :
         {box_overall, box_interior, box_exterior, box_filter, box_antialias, box_reflection,
          box_interior_shadow, box_object_glow, box_shader, box_exterior_shadow})
        combos[n].update();
    if (game_sys.screen == GameSys::screen_front_end) {
        show_control(resolution_text);
        show_control(resolution_group);
        combos[box_resolution].update();
    } else {
        hide_control(resolution_text);
        hide_control(resolution_group);
    }

    GameConfigRecord& c = game_settings.cfg;
    float f = moved_fraction(slider_gamma);
    // Comparing with the stored value keeps apply_gamma from running when the move leads to the
    // value already in force.
    if (f >= 0.0f && c.gamma != 2.0f * f) {
        c.gamma = 2.0f * f;
        game_settings.apply_gamma();
    }
    f = moved_fraction(slider_draw_distance);
    if (f >= 0.0f) {
        const float v = 8000.0f + 8000.0f * f;
        // The whole number is compared, so a tiny move that truncates to the same distance doesn't
        // turn the overall quality to "custom". At a fraction of 0.5 the distance is 12000 and the
        // half distance 6000.
        if (static_cast<int32_t>(v) != c.view_distance) {
            // Switched before the two writes, so the player's distance is the last value stored,
            // whatever the preset call does to it. The other three sliders of this tab don't call
            // this switch.
            switch_overall_to_custom();
            c.view_distance = static_cast<int32_t>(v);
            c.half_view_distance = static_cast<int32_t>(v / 2.0f);
        }
    }
    f = moved_fraction(slider_default_lighting);
    if (f >= 0.0f)
        game_settings.set_float_option(f);
    f = moved_fraction(slider_glow_intensity);
    if (f >= 0.0f && c.shading_scale != 0.6f + 1.4f * f) {
        c.shading_scale = 0.6f + 1.4f * f;
        game_settings.apply_shading(nullptr);
    }
}

void OptionMenu::update_audio_tab()
{
    GameConfigRecord& c = game_settings.cfg;
    float f = moved_fraction(slider_music);
    if (f >= 0.0f && c.music_volume != 100.0f * f) {
        c.music_volume = 100.0f * f;
        game_settings.apply_sound();
    }
    f = moved_fraction(slider_sound);
    if (f >= 0.0f && c.sound_volume != 100.0f * f) {
        c.sound_volume = 100.0f * f;
        game_settings.apply_sound();
    }
}

void OptionMenu::update_interface_tab()
{
    GameConfigRecord& c = game_settings.cfg;
    float f = moved_fraction(slider_mouse_sensitivity);
    // These values are only stored; unlike gamma and volume, no apply call follows.
    if (f >= 0.0f)
        c.mouse_value = 1.0f + f;
    f = moved_fraction(slider_scroll_speed);
    if (f >= 0.0f)
        c.camera_input_b = 1.0f + f;
    combos[box_context_help].update();
}

void OptionMenu::update_gameplay_tab()
{
    combos[box_room_type].update();
    // May be null for a room type without a table row; the previews then have no room texture to
    // fall back on.
    const RoomRow* room = room_res.row(room_type + 1);
    const int32_t preview_surfaces[4] = {surface_ceiling, surface_wall, surface_wall,
                                         surface_floor};
    for (int i = 0; i < 4; ++i) {
        const int32_t s = preview_surfaces[i];
        // Each picture takes the first texture found: the one under the mouse if its surface is
        // being edited, then the default in the settings, then the room type's own.
        // hovered_texture comes from the list rows' input pass. With none of the three, the
        // picture stays as it was.
        int32_t t = hovered_texture && surface == s ? hovered_texture : 0;
        if (!t)
            t = default_texture(room_type + 1, s);
        if (!t && room)
            t = room->texture_of(surface_kinds[s]);
        const TextureRow* r = t ? texture_res.row(t) : nullptr;
        DialogObject* o = object_of(previews[i]);
        if (r && o)
            o->set_picture_by_name(r->code);
    }
    // Filling the list again also ticks its rows, which brings their texts and highlights in line
    // with the current selection.
    fill_texture_list();
}

// ---- the frame's input of every tab

bool OptionMenu::process_video_tab()
{
    Camera* camera = device();
    GameConfigRecord& c = game_settings.cfg;
    GameSettingsRecord& g = game_settings.gs;

    if (game_sys.screen == GameSys::screen_front_end) {
        const int32_t r = combos[box_resolution].process_choice();
        const int32_t mode = display_mode_now();
        // Picking the mode already in use does nothing; from a mode that is neither of the two,
        // both rows cause a change.
        if ((r == 1 && mode != mode_1280) || (r == 2 && mode != mode_1024)) {
            change_display_mode(r == 1 ? mode_1280 : mode_1024);
            return false;
        }
    }
    // A preset reaches into settings other controls show, so the whole tab is reloaded after it.
    if (const int32_t r = combos[box_overall].process_choice(); r && r - 1 != c.preset) {
        game_settings.apply_preset(r - 1, camera);
        refresh_video_tab();
    }
    // Written in each pass without a comparison, and it leaves the quality boxes alone.
    g.minimap_option = choices[choice_camera_fly].process();
    if (const int32_t r = combos[box_interior].process_choice(); r && r - 1 != g.detail_level) {
        game_settings.set_detail_level(r - 1, camera);
        switch_overall_to_custom();
        // Comes last so that the boxes show the outcome of both the new level and the switch of
        // the overall box.
        refresh_video_tab();
    }
    if (const int32_t r = combos[box_exterior].process_choice(); r && r - 1 != g.effects_level) {
        game_settings.set_effects_level(r - 1, camera);
        switch_overall_to_custom();
        refresh_video_tab();
    }
    // Not compared with the present filter, so choosing the same row again still applies it and
    // sets the overall box to "custom". Row 1 is mode 1 without anisotropy; row 3 gives 1 << 2,
    // that is 4x.
    if (const int32_t r = combos[box_filter].process_choice()) {
        if (r == 1)
            game_settings.set_mode(1, -1);
        else
            game_settings.set_mode(2, 1 << (r - 1));
        switch_overall_to_custom();
    }
    if (const int32_t r = combos[box_antialias].process_choice()) {
        // "Off" acts only while multisampling is on. The higher rows are compared by level, so row
        // 3 asks for level 2.
        if (r == 1 && video_config.ms_type) {
            switch_overall_to_custom();
            video_config.set_multisample(0, camera, -1);
        } else if (r >= 2 && r - 1 != video_config.ms_level) {
            switch_overall_to_custom();
            video_config.set_multisample(1, camera, r - 1);
        }
    }
    // process() gives the control's present value whether or not it was clicked, so only the
    // comparison reveals a change.
    if (const uint8_t v = choices[choice_full_glow].process(); v != c.world_view_option) {
        switch_overall_to_custom();
        c.world_view_option = v;
    }
    if (const int32_t r = combos[box_reflection].process_choice(); r && r - 1 != g.room_shading) {
        game_settings.set_shader_mode(r - 1, camera);
        switch_interior_to_custom();
        switch_overall_to_custom();
    }
    if (const int32_t r = combos[box_interior_shadow].process_choice();
        r && r - 1 != g.indoor_effect) {
        // Both switches run before the write: they set whole quality levels, and the player's own
        // value has to be the last one stored.
        switch_interior_to_custom();
        switch_overall_to_custom();
        g.indoor_effect = static_cast<uint8_t>(r - 1);
        game_settings.apply_view_mode(camera);
    }
    if (const uint8_t v = choices[choice_show_exterior].process(); v != g.detail_value) {
        switch_interior_to_custom();
        switch_overall_to_custom();
        g.detail_value = v;
    }
    if (const uint8_t v = choices[choice_dynamic_lighting].process(); v != c.item_lights) {
        switch_interior_to_custom();
        switch_overall_to_custom();
        game_settings.set_light_option(v);
    }
    // While the menu is open the scene keeps light mode 1.
    if (c.water_quality != 1)
        game_settings.set_water_quality(1, camera);
    if (const int32_t r = combos[box_object_glow].process_choice();
        r && r - 1 != c.vertex_shading) {
        // From here on the controls belong to the exterior group, so its box goes to "custom"
        // instead of the interior one.
        switch_exterior_to_custom();
        switch_overall_to_custom();
        game_settings.set_shading_mode(r - 1, camera);
    }
    if (const int32_t r = combos[box_shader].process_choice(); r && r - 1 != c.detail_shading) {
        switch_exterior_to_custom();
        switch_overall_to_custom();
        game_settings.set_option_c(r - 1);
    }
    if (const int32_t r = combos[box_exterior_shadow].process_choice();
        r && r - 1 != g.outdoor_effect) {
        switch_exterior_to_custom();
        switch_overall_to_custom();
        g.outdoor_effect = static_cast<uint8_t>(r - 1);
        game_settings.apply_view_mode(camera);
    }
    return true;
}

void OptionMenu::process_interface_tab()
{
    if (const int32_t r = combos[box_context_help].process_choice())
        game_settings.cfg.help_tips = static_cast<uint8_t>(r - 1);
}

void OptionMenu::process_gameplay_tab()
{
    bool changed = false;
    // The new room type has to be stored first, since both the list and the default texture looked
    // up below depend on it.
    if (const int32_t r = combos[box_room_type].process_choice()) {
        room_type = r - 1;
        fill_texture_list();
        changed = true;
    }
    for (int32_t s = surface_ceiling; s <= surface_floor; ++s) {
        if (clicked(surface_buttons[s])) {
            surface = s;
            fill_texture_list();
            changed = true;
        }
    }
    // Reloaded only when room type or surface changed, and before the write at the end. Otherwise
    // the texture chosen for the old surface would be written into the new one's place.
    if (changed)
        selected_texture = default_texture(room_type + 1, surface);
    // Cleared before the rows run, since a row only sets it while the mouse is over it; a former
    // hover would otherwise stay in the preview.
    hovered_texture = 0;
    texture_list.process();
    // Runs in each pass while a texture is selected, so a click in the list needs no OK. 0 means
    // no selection and leaves the setting untouched. The row is room_type + 2, the same place
    // default_texture(room_type + 1, ...) reads: room type 0 uses row 2.
    if (selected_texture != 0)
        write_default_texture(room_type + 2, surface, selected_texture);
}

// ---- the texture list

void OptionMenu::fill_texture_list()
{
    textures.clear();
    // An unknown surface gets -1 instead of reading past the three kinds.
    const int32_t kind = surface >= 0 && surface <= 2 ? surface_kinds[surface] : -1;
    for (int32_t i = 1; i <= texture_res.count; ++i) {
        const TextureRow* r = texture_res.row(i);
        // Keeps table numbers, which count from 1, of textures made for this surface and allowed
        // for the room type.
        if (r && r->surface == kind && r->allows(room_type + 1))
            textures.push_back(i);
    }
    texture_list.set_row_count(static_cast<int32_t>(textures.size()));
    // Passing the menu as context is how the rows learn their owner; before this tick they have
    // none and show nothing.
    texture_list.tick(this);
}

// Takes a position from 1 and returns 0 outside the list, which callers treat as "no texture".
int32_t OptionMenu::texture_at(int32_t n) const
{
    if (n < 1 || n > static_cast<int32_t>(textures.size()))
        return 0;
    return textures[static_cast<size_t>(n - 1)];
}

// Takes the type counted from 1. 0 comes back for an invalid type or surface and for a default
// that isn't set, so callers can't tell these apart and fall back in both cases.
int32_t OptionMenu::default_texture(int32_t type, int32_t s) const
{
    const int32_t row = type + 1;
    if (!valid_texture_row(row, s))
        return 0;
    int32_t t = 0;
    std::memcpy(&t, reinterpret_cast<const uint8_t*>(&game_settings.gs) + texture_slot(row, s),
                sizeof t);
    return t;
}

// ---- OptionMenuTexturePanelRecord

bool OptionMenuTexturePanelRecord::create(uint32_t parent)
{
    if (!create_row_dialog("OptionMenuTexturePanelRecord", parent))
        return false;
    ListRecord::create(parent);
    background = named_control("OptionMenuTexturePanelRecord", "_BG");
    name_text = find_in(background, "OptionMenuTexturePanelRecordTextureName");
    return true;
}

void OptionMenuTexturePanelRecord::release()
{
    // Without an owner texture() gives 0 and process() returns at once, so a released row can't
    // reach the menu.
    background = name_text = 0;
    owner = nullptr;
    ListRecord::release();
}

int32_t OptionMenuTexturePanelRecord::texture() const
{
    // The row index starts at 0 and texture_at at 1, so the first row asks for texture 1 of the
    // list.
    return owner ? owner->texture_at(index + 1) : 0;
}

// Marks the row in two places, background and text, each changed only if it is found.
void OptionMenuTexturePanelRecord::highlight(bool on)
{
    if (DialogObject* b = object_of(background))
        b->set_option_flag1(on);
    DialogText* t = nullptr;
    if (dialog_manager.find_text(name_text, t))
        t->set_active_set(on ? 1 : 0);
}

void OptionMenuTexturePanelRecord::tick(void* context)
{
    // A tick without context keeps the owner from an earlier one.
    if (context)
        owner = static_cast<OptionMenu*>(context);
    const int32_t t = texture();
    const TextureRow* r = t ? texture_res.row(t) : nullptr;
    set_control_text(name_text, r ? r->label : "");
    // The test for 0 keeps a row without a texture from lighting up when nothing is selected, as
    // both numbers are then 0.
    highlight(t != 0 && owner && t == owner->selected_texture);
}

void OptionMenuTexturePanelRecord::process()
{
    if (!owner || !is_visible())
        return;
    const int32_t t = texture();
    // The click only notes the choice; process_gameplay_tab writes it to the settings after all
    // rows have run.
    if (clicked(background))
        owner->selected_texture = t;
    DialogObject* b = object_of(background);
    if (b && b->mouse_over()) {
        // The hover highlight wins over the selection; when the mouse leaves, the row falls back
        // to showing whether it is selected.
        owner->hovered_texture = t;
        highlight(true);
    } else {
        highlight(t != 0 && t == owner->selected_texture);
    }
}
