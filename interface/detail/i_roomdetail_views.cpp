// The room detail window's panels that only show figures: the lobby and
// health-centre views of a floor, the health club and the business centre.
#include "detail/i_roomdetail.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"

#include <cstdint>

namespace {

constexpr int32_t lobby_level = 1;

} // namespace

void RoomDetail::refresh_lobby_view()
{
    // These two calls come before the floor test, so a missing floor still leaves the lobby panel
    // up, with its texts as they were.
    hide_control(groups[group_room_type]);
    show_panel(panel_lobby);
    const Floor* f = shown_floor();
    if (!f)
        return;
    const RoomDetailPanel& p = panels[panel_lobby];
    if (f->level == lobby_level)
        set_detail_text(p.texts[1], "Lobby", {});
    else
        set_detail_text(p.texts[1], "NthFloor", {f->level});
    const Firm* firm = firm_list.get(f->firm);
    // The figure is the firm's overall rating, shown on the information page of the lobby level
    // alone. Otherwise the text is emptied, or the last figure would stay beside another floor.
    if (page == page_info && f->level == lobby_level && firm)
        set_detail_text(p.texts[0], "Satisfaction", {Misc::round(firm->overall_rating)});
    else
        set_control_text(p.texts[0], "");
}

void RoomDetail::refresh_health_centre_view()
{
    // Unlike in the lobby view, the floor is tested first, so without one the window stays as it
    // was.
    const Floor* f = shown_floor();
    if (!f)
        return;
    hide_control(groups[group_room_type]);
    show_panel(panel_health_centre);
    const RoomDetailPanel& p = panels[panel_health_centre];
    set_detail_text(p.texts[1], "HealthCenter", {});
    const Firm* firm = firm_list.get(f->firm);
    // The rating goes in unrounded as a double, where the lobby view rounds it; a floor without a
    // firm shows 0.
    set_detail_text(p.texts[0], "Satisfaction",
                    {static_cast<double>(firm ? firm->overall_rating : 0.0f)});
}

void RoomDetail::refresh_health_club()
{
    const Layout* l = shown_layout();
    if (!l)
        return;
    show_panel(panel_health_club);
    // The rating is the layout's own, not the firm's overall one.
    set_detail_text(panels[panel_health_club].texts[0], "Satisfaction",
                    {Misc::round(l->total_rating)});
}

void RoomDetail::refresh_business_centre()
{
    const Layout* l = shown_layout();
    if (!l)
        return;
    show_panel(panel_business_centre);
    const RoomDetailPanel& p = panels[panel_business_centre];
    set_detail_text(p.texts[0], "Satisfaction", {Misc::round(l->total_rating)});
    const int32_t average = l->average_daily_uses();
    set_detail_text(p.texts[1], "AvgCustomer", {average, average});
}
