// The income page of the room detail window: the shown room's money of the
// current period as a four-line summary and, on request, nine lines.
#include "detail/i_roomdetail.h"

#include "ilib/Misc.h"
#include "menu/i_buyland.h"
#include "rooms/Room.h"

#include <cmath>
#include <cstdint>

namespace {

// Writes the money figures of the shown room as signed amounts, with costs turned negative so that
// each total is a plain sum. The four summary lines are written on each refresh, the nine detailed
// ones only while income_detail is set. The button flips that flag and shows or hides the group,
// and the next refresh fills the lines.
constexpr int money_style = 2;

// An amount rounded half away from zero and held within 32 bits.
int32_t rounded_amount(float value)
{
    // Not-a-number passes through rounding unchanged and has no integer value, so it is caught
    // first.
    if (std::isnan(value))
        return 0;
    return land_menus::whole_units(std::round(value));
}

void write_line(uint32_t control, float value)
{
    const int32_t v = rounded_amount(value);
    Menu::set_control_text(control, Misc::int_to_text(v, money_style));
    // The look follows the rounded amount, so -0.4 counts as zero and not as negative.
    land_menus::set_text_look(control, v < 0 ? 1 : 0);
}

} // namespace

void RoomDetail::refresh_income()
{
    const Room* r = shown_room();
    if (!r)
        return;
    show_panel(panel_income);
    const RoomDetailPanel& p = panels[panel_income];
    const float* m = r->month_stats;
    const float revenue = m[Room::stat_income];
    const float sold = -m[Room::stat_sold_cost];
    const float salary = -m[Room::stat_wages];
    const float overhead = -m[Room::stat_costs];
    const float training = -m[Room::stat_training];
    const float write_off = -m[Room::stat_losses];
    // Wages of 300, costs of 100, training of 50 and losses of 20 give -470.
    const float expense =
        -m[Room::stat_wages] - m[Room::stat_costs] - m[Room::stat_training] - m[Room::stat_losses];
    // The sold cost is already negative, hence the addition: 1000 and -400 give 600.
    const float gross = revenue + sold;
    write_line(p.texts[0], revenue);
    write_line(p.texts[1], sold);
    write_line(p.texts[2], expense);
    write_line(p.texts[3], revenue + sold + expense);
    if (income_detail)
        show_control(p.groups[0]);
    else
        hide_control(p.groups[0]);
    if (!income_detail)
        return;
    // The order here is the order of text slots 4 to 12.
    const float lines[9] = {revenue,  sold,      gross,   salary,         overhead,
                            training, write_off, expense, gross + expense};
    for (int i = 0; i < 9; ++i)
        write_line(p.texts[4 + i], lines[i]);
}

void RoomDetail::process_income()
{
    const RoomDetailPanel& p = panels[panel_income];
    if (!clicked(p.buttons[0]))
        return;
    income_detail = income_detail ? 0 : 1;
    if (income_detail)
        show_control(p.groups[0]);
    else
        hide_control(p.groups[0]);
}
