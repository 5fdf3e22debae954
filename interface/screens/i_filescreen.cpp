/*
 * Gives the file screens their shared helpers: text lookup, file times and names, row clicks and
 * the common buttons. The two hold classes keep counts across screens: each object adds at most
 * one to its count and takes back just that one, which makes repeated raise() and lower() calls
 * harmless.
 */
#include "screens/i_filescreen.h"

#include "build/FloorEdit.h"
#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Mousecr.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogResSets.h"
#include "ilib/Date.h"
#include "menu/i_menu.h"
#include "win32/Dir.h"
#include "world/ViewInput.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The number of PauseHold objects raised now; the game's speed changes when it leaves 0 and when
// it comes back to 0.
int32_t pause_depth = 0;

} // namespace

// Gives a pointer to the table's own text, not a copy, and an empty string rather than null when
// the lookup fails.
const char* screen_text(const char* section, const char* key)
{
    TextCollection::Entry* entry = nullptr;
    if (dialog_res_sets.texts.find(section, key, entry) && entry && entry->text)
        return entry->text;
    return "";
}

void ModalHold::raise()
{
    if (held)
        return;
    held = 1;
    ++game_sys.modal_menus;
}

void ModalHold::lower()
{
    if (!held)
        return;
    held = 0;
    if (game_sys.modal_menus > 0)
        --game_sys.modal_menus;
}

void PauseHold::raise()
{
    if (held)
        return;
    held = 1;
    // The speed is kept in the application's own field, as a whole number,
    // so that a game saved behind the screen takes it back when loaded.
    if (pause_depth++ == 0) {
        // Saved by the first hold alone: a nested one would store the stopped speed 0 over the
        // real one. The cast cuts a fraction, so 1.5 would come back as 1.
        game_sys.saved_speed = static_cast<int16_t>(game_sys.speed);
        game_sys.set_speed(0.0f);
    }
}

// With two holds raised, the first lower() brings the depth from 2 to 1 and the game stays
// stopped; the second brings it to 0 and restores the speed.
void PauseHold::lower()
{
    if (!held)
        return;
    held = 0;
    if (pause_depth > 0 && --pause_depth == 0)
        game_sys.set_speed(static_cast<float>(game_sys.saved_speed));
}

int32_t PauseHold::depth()
{
    return pause_depth;
}

float PauseHold::kept_speed()
{
    return static_cast<float>(game_sys.saved_speed);
}

void leave_floor_editing()
{
    if (!view_input.floor_edit)
        return;
    view_input.floor_edit->set_mode(0);
    mousecr.set_shape(Mousecr::shape_pointer);
}

// A day number of 0 or less gives an empty date. The clock pads the minutes but not the hours: 125
// minutes become "2:05".
void file_time_texts(uint64_t file_time, char* out_date, size_t date_size, char* clock,
                     size_t clock_size)
{
    plat::FileTime t;
    t.low = static_cast<uint32_t>(file_time & 0xFFFFFFFFu);
    t.high = static_cast<uint32_t>(file_time >> 32);
    const int32_t day = date.from_filetime(t);
    const char* text = day > 0 ? date.to_text(day, 2, 0) : "";
    std::snprintf(out_date, date_size, "%s", text ? text : "");
    const int32_t minutes = static_cast<int32_t>(date.minutes_of_filetime(t));
    std::snprintf(clock, clock_size, "%d:%.2d", minutes / 60, minutes % 60);
}

// Text too long for the buffer is cut, and the result is terminated as long as size is not 0.
void copy_text(char* out, size_t size, const char* text)
{
    std::snprintf(out, size, "%s", text ? text : "");
}

// The result points into path and lives as long as it does. "a/b\c.dat" gives "c.dat"; a path that
// ends in a separator gives the empty text.
const char* file_name_part(const char* path)
{
    if (!path)
        return "";
    const char* last = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            last = p + 1;
    return last;
}

void enable_control(uint32_t control, bool on)
{
    if (DialogObject* o = Menu::object_of(control)) {
        if (on)
            o->enable();
        else
            o->disable();
    }
}

void keep_box_input(uint32_t box, uint32_t entry)
{
    DialogObject* b = Menu::object_of(box);
    DialogObject* e = Menu::object_of(entry);
    if (!b || !e)
        return;
    dialog_manager.focus_dialog(b);
    DialogGroup* group = nullptr;
    if (dialog_manager.find_group(box, group))
        group->set_input_child(e);
}

// Called for each row with the screen's shared selection. The clicked row marks itself and becomes
// the selection; the row marked before finds at its own call that the selection is another entry
// and drops its mark. Entry 0 is a row without a file and ignores input.
void file_row_input(uint32_t button, int32_t entry, int32_t& selected, int32_t& double_clicked)
{
    DialogObject* b = Menu::object_of(button);
    if (!b || entry == 0)
        return;
    if (b->left_double_press())
        double_clicked = entry;
    if (b->left_released()) {
        b->set_option_flag1(true);
        selected = entry;
    } else if (selected != entry) {
        b->set_option_flag1(false);
    }
}

void mark_file_row(uint32_t button, bool on)
{
    if (DialogObject* b = Menu::object_of(button))
        b->set_option_flag1(on);
}

// Control names are the screen's name plus a suffix. The list parts are searched inside
// panel_group, so it must be found first; the buttons are searched from the dialog itself.
void FileScreenControls::find_controls(uint32_t dialog, const char* screen, const char* act,
                                       const char* make_new)
{
    const std::string s = screen;
    auto find = [&](uint32_t under, const char* suffix) {
        return Menu::find_in(under, (s + suffix).c_str());
    };
    panel_group = find(dialog, "PanelGroup");
    window = find(panel_group, "PanelGroupWindow");
    slider = find(panel_group, "PanelGroupSlider");
    up = find(panel_group, "PanelGroupUp");
    down = find(panel_group, "PanelGroupDown");
    delete_button = find(dialog, "DelButton");
    act_button = find(dialog, act);
    new_button = find(dialog, make_new);
    exit_button = find(dialog, "ExitButton");
    close_button = find(dialog, "CloseButton");
}

void FileScreenControls::enable_by_selection(bool valid) const
{
    enable_control(delete_button, valid);
    enable_control(act_button, valid);
}
