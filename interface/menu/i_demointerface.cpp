/*
 * Shows engine values on a panel and changes them by mouse press. create finds the tabs, pages and
 * rows; tick writes the current values into the first page; process handles closing and the tabs
 * and then passes the row presses to process_first_page. The settings record, the HDR effect and
 * the tangent switch are the shared state: a press alters them directly, and the panel shows the
 * result when tick next reads them.
 */
#include "menu/i_demointerface.h"

#include "dialog/DialogManager.h"
#include "en/EngineDevice.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "en3d/HdrFx.h"
#include "en3d/Sys3D.h"
#include "ilib/FormatText.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

constexpr const char* row_names[DemoInterface::row_count] = {
    "DebugText01", "DebugField02", "DebugField03", "DebugField04", "DebugField05", "DebugText06",
    "DebugText07", "DebugField08", "DebugText09",  "DebugField10", "DebugField11", "DebugText12",
    "DebugText13", "DebugText14",  "DebugText15",  "DebugText16",  "DebugField17", "DebugField18",
    "DebugText19", "DebugField20", "DebugField21", "DebugField22", "DebugField23",
};
constexpr const char* tab_names[3] = {"DemoButton01", "DemoButton02", "DemoButton03"};
constexpr const char* page_names[3] = {"DebugInterface", "MiniMap", "DemoGroup03"};
constexpr const char* filter_keys[3] = {"Bilinear", "Trilinear", "Anisotropic"};
constexpr float hdr_step = 0.1f;

bool pressed(uint32_t control)
{
    DialogObject* o = Menu::object_of(control);
    return o && o->left_pressed();
}

bool right_pressed(uint32_t control)
{
    DialogObject* o = Menu::object_of(control);
    return o && o->right_pressed();
}

// +1 for a left press, -1 for a right press, else 0.
int step_of(uint32_t control)
{
    // A left press wins when both buttons are pressed in one frame.
    return pressed(control) ? 1 : right_pressed(control) ? -1 : 0;
}

// Look 0 while the switch is on, look 1 while it is off.
void show_switch(uint32_t control, bool on)
{
    DialogText* t = nullptr;
    if (control && dialog_manager.find_text(control, t))
        t->set_active_set(on ? 0 : 1);
}

void show_number(uint32_t control, double value)
{
    Menu::set_control_text(control, format_amount_text(value, 1));
}

void show_int(uint32_t control, int32_t value)
{
    Menu::set_control_text(control, format_int_text(value, 1));
}

DeviceCaps caps_now()
{
    DeviceCaps caps{};
    engine_device.caps(&caps);
    return caps;
}

// Both flags the graphics check finds: the device's HDR capability and the
// engine's own support for the chain.
bool hdr_possible()
{
    return caps_now().hdr && engine_device.hdr_supported();
}

void match_hdr()
{
    // The device follows the stored setting, so the setting has to be changed before this call.
    engine_device.set_hdr(game_settings.cfg.hdr != 0);
}

} // namespace

DemoInterface::DemoInterface()
{
    // Inside a constructor the call reaches this class's own release, never an override, and the
    // qualified name makes that plain.
    DemoInterface::release();
}

DemoInterface::~DemoInterface()
{
    DemoInterface::release();
}

bool DemoInterface::create(uint32_t parent)
{
    release();
    if (!create_dialog("DemoInterface", parent)) {
        release();
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        tabs[i] = find_in(dialog, tab_names[i]);
        pages[i] = find_in(dialog, page_names[i]);
    }
    close_button = find_in(dialog, "CloseButton");
    // The pages have to be found before this point: the map and the rows are searched for inside
    // them, not in the whole dialog.
    minimap_map = find_in(pages[1], "MiniMap_Map");
    for (int i = 0; i < row_count; ++i)
        rows[i] = find_in(pages[0], row_names[i]);
    show_page(0);
    return true;
}

void DemoInterface::release()
{
    std::fill(std::begin(rows), std::end(rows), 0u);
    std::fill(std::begin(tabs), std::end(tabs), 0u);
    std::fill(std::begin(pages), std::end(pages), 0u);
    close_button = minimap_map = 0;
    Menu::release();
}

void DemoInterface::show_page(int page)
{
    for (int i = 0; i < 3; ++i) {
        if (i == page)
            show_control(pages[i]);
        else
            hide_control(pages[i]);
    }
}

void DemoInterface::tick(void*)
{
    if (!is_visible())
        return;
    const DialogObject* tab = object_of(tabs[0]);
    if (!tab || !tab->is_active())
        return;
    const GameConfigRecord& cfg = game_settings.cfg;
    char text[64];
    // Without a device the total stands in for the free memory. The shift by 20 turns bytes into
    // mebibytes, so 268435456 shows as 256.
    const uint32_t free_now =
        sys3d.device ? sys3d.device->GetAvailableTextureMem() : available_texture_mem;
    std::snprintf(text, sizeof text, "%d/%d", int(free_now >> 20),
                  int(available_texture_mem >> 20));
    set_control_text(row(2), text);
    const uint32_t ms = game_sys.frame_real_time;
    // The rate is a thousand over the frame's milliseconds, so 20 ms gives 50; a frame of 0 ms
    // shows 0 in place of a division by zero.
    show_number(row(3), ms ? 1000.0 / ms : 0.0);
    show_number(row(4), ms);
    show_number(row(5), game_sys.speed);
    show_switch(row(6), cfg.hdr != 0);
    show_switch(row(7), tangent_switch != 0);
    show_number(row(8), cfg.hdr_values[0]);
    show_switch(row(9), hdr_fx.bloom_on != 0);
    show_switch(row(16), tangent_switch != 0);
    show_number(row(10), cfg.hdr_values[1]);
    show_number(row(11), cfg.hdr_values[2]);
    show_int(row(20), cfg.view_distance);
    show_int(row(21), cfg.half_view_distance);
    DialogText* t = nullptr;
    // A mode of 3 or more leaves the text as it was, since it would index past filter_keys.
    if (row(22) && dialog_manager.find_text(row(22), t) && cfg.filter_mode < 3)
        t->set_text_res("Debug", filter_keys[cfg.filter_mode]);
    show_int(row(23), cfg.anisotropy);
}

void DemoInterface::process()
{
    if (!is_visible())
        return;
    // Closing ends the work of this call, so a tab or row pressed in the same frame has no effect.
    if (pressed(close_button)) {
        hide();
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (pressed(tabs[i]))
            show_page(i);
    // Looked up after the tabs are handled, so the test sees the page as a tab press has just left
    // it.
    const DialogObject* first = object_of(pages[0]);
    if (first && first->is_active())
        process_first_page();
}

void DemoInterface::process_first_page()
{
    GameConfigRecord& cfg = game_settings.cfg;
    // The speed moves in steps of 1 and is held within 0 to 10: from 0.5 a right press gives 0,
    // and a left press at 10 changes nothing.
    if (const int d = step_of(row(5)))
        game_sys.set_speed(std::clamp(game_sys.speed + float(d), 0.0f, max_speed));

    // These rows react only where both the device and the engine support HDR; elsewhere a press
    // leaves the stored values untouched.
    if (hdr_possible()) {
        if (pressed(row(6))) {
            cfg.hdr = cfg.hdr ? 0 : 1;
            match_hdr();
        }
        if (pressed(row(7))) {
            tangent_switch = tangent_switch ? 0 : 1;
            match_hdr();
        }
        if (const int d = step_of(row(8))) {
            // The value is kept twice, in the settings record that tick displays and in the
            // effect, so both are written together. From 1.0 a left press gives 1.1 and a right
            // press 0.9.
            cfg.hdr_values[0] += hdr_step * float(d);
            hdr_fx.exposure = cfg.hdr_values[0];
        }
        // Bloom is not taken from the settings record here: the effect's own flag is read and
        // turned over.
        if (pressed(row(9)))
            hdr_fx.set_option(hdr_fx.bloom_on ? 0 : 1);
        if (const int d = step_of(row(10))) {
            cfg.hdr_values[1] += hdr_step * float(d);
            hdr_fx.bright_pass_threshold = cfg.hdr_values[1];
        }
        if (const int d = step_of(row(11))) {
            cfg.hdr_values[2] += hdr_step * float(d);
            // The scalar is stored before setup_bloom runs, so a set-up that reads it finds the
            // new value.
            hdr_fx.gaussian_scalar = cfg.hdr_values[2];
            hdr_fx.setup_bloom();
        }
    }

    // The mesh drawing's own switch, without the HDR chain.
    if (pressed(row(16)))
        tangent_switch = tangent_switch ? 0 : 1;

    // A press walks the modes in a ring, 0 to 1 to 2 and back to 0. Mode 2 is given the stored
    // anisotropy level; the other two get -1 in its place.
    if (pressed(row(22))) {
        if (cfg.filter_mode == 0)
            game_settings.set_mode(1, -1);
        else if (cfg.filter_mode == 1)
            game_settings.set_mode(2, cfg.anisotropy);
        else if (cfg.filter_mode == 2)
            game_settings.set_mode(0, -1);
    }
    if (cfg.filter_mode == 2 && pressed(row(23))) {
        // The level doubles with each press and then starts over: with a device maximum of 16 it
        // goes 2, 4, 8, 16, 2. A stored level of 0 or less also starts at 2.
        const int level = cfg.anisotropy;
        const int max = caps_now().max_anisotropy;
        game_settings.set_mode(2, level > 0 && level < max ? level * 2 : 2);
    }
}
