#include "screens/i_filescreen.h"

#include "build/FloorEdit.h"
#include "en/GameSys.h"
#include "en/Mousecr.h"
#include "en2d/DialogResSets.h"
#include "ilib/Date.h"
#include "win32/Dir.h"
#include "world/ViewInput.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

int32_t pause_depth = 0;
float paused_speed = 0.0f;

} // namespace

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
    if (pause_depth++ == 0) {
        paused_speed = game_sys.speed;
        game_sys.set_speed(0.0f);
    }
}

void PauseHold::lower()
{
    if (!held)
        return;
    held = 0;
    if (pause_depth > 0 && --pause_depth == 0)
        game_sys.set_speed(paused_speed);
}

int32_t PauseHold::depth()
{
    return pause_depth;
}

float PauseHold::kept_speed()
{
    return paused_speed;
}

void leave_floor_editing()
{
    if (!view_input.floor_edit)
        return;
    view_input.floor_edit->set_mode(0);
    mousecr.set_shape(Mousecr::shape_pointer);
}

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
