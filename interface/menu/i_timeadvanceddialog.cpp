/*
 * Fills two text controls with the clock line and the month name from the game clock. create finds
 * the controls, and update rewrites them while the box is visible; the clock line comes from
 * TopMenu, so both menus format it alike.
 */
#include "menu/i_timeadvanceddialog.h"

#include "en/GameClock.h"
#include "ilib/Date.h"
#include "ilib/TxtRes.h"
#include "menu/i_topmenu.h"

TimeAdvancedDialog::TimeAdvancedDialog()
{
    TimeAdvancedDialog::release();
}

TimeAdvancedDialog::~TimeAdvancedDialog()
{
    TimeAdvancedDialog::release();
}

bool TimeAdvancedDialog::create(uint32_t parent)
{
    release();
    if (!create_layout_dialog("TimeAdvancedDialog", parent))
        return false;
    time_text = find_layout_control("TimeAdvancedDialogTimeText");
    month_text = find_layout_control("TimeAdvancedDialogMonthText");
    return true;
}

void TimeAdvancedDialog::release()
{
    time_text = month_text = 0;
    Menu::release();
}

void TimeAdvancedDialog::update()
{
    if (!is_visible())
        return;
    char text[256];
    refresh_control_text(time_text,
                         TopMenu::clock_text(text, sizeof text, game_clock.day, game_clock.minute));
    const int32_t month = date.part(game_clock.day, 'M');
    // Months count from 1; a smaller number or a missing word ends up as an empty text.
    const char* word = month >= 1 ? basic_texts.date_word(month, 0) : nullptr;
    refresh_control_text(month_text, word ? word : "");
}
