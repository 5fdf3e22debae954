// The meeting room, computer room and executive club panels of the room
// detail window: the area's fee, the firm's wireless broadband and its
// choice of one internet connection.
#include "detail/i_roomdetail.h"

#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Service.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"

#include <cstdint>

namespace {

constexpr int32_t fee_step = 10;
constexpr int32_t wireless = 13;
// Service numbers and box numbers run in step; the loops below turn one into the other from these
// two constants, so both have to change together.
constexpr int32_t first_connection = 9; // boxes 02 to 05: services 9 to 12
constexpr int32_t connections = 4;

void set_checked(uint32_t control, bool on)
{
    if (DialogObject* o = Menu::object_of(control))
        o->set_option_flag1(on);
}

} // namespace

// Without a selected area or its layout area this returns before show_panel, so nothing on the
// window changes.
void RoomDetail::refresh_service_area(int32_t panel)
{
    const RoomArea* a = selected_area();
    const LayoutArea* la = selected_layout_area();
    if (!a || !la)
        return;
    show_panel(panel);
    const RoomDetailPanel& p = panels[panel];
    set_detail_text(p.texts[0], panel == panel_computer ? "HourlyFee" : "AdmissionFee",
                    {la->price});
    const int32_t average = la->average_daily_uses();
    set_detail_text(p.texts[1], "AvgCustomer", {average, average});
    const Layout* l = shown_layout();
    const Firm* f = l ? firm_list.get(l->firm) : nullptr;
    // A missing firm or service counts as closed, which leaves its box unticked.
    auto open = [f](int32_t n) {
        const Service* s = f ? f->get_service(n) : nullptr;
        return s && s->is_open();
    };
    if (panel == panel_computer) {
        set_detail_text(p.texts[7], "InternetConnection", {});
        bool any = false;
        // Box n is drawn by buttons[n + 1] and shows service 9 + n - 2: box 5 uses buttons[6] and
        // service 12, box 2 uses buttons[3] and service 9. Box 1 is left out because its state
        // depends on the other four.
        for (int32_t box = connections + 1; box >= 2; --box) {
            const bool on = open(first_connection + box - 2);
            any = any || on;
            set_checked(p.buttons[box + 1], on);
        }
        set_checked(p.buttons[2], !any);
        for (int32_t n = 1; n <= connections + 1; ++n)
            set_detail_text(p.texts[n + 1], "InternetSpeed", {n});
    } else {
        set_checked(p.buttons[2], open(wireless));
        set_detail_text(p.texts[2], "WirelessBroadband", {});
    }
    // A fee button is enabled while the price can still move its way. Without a table row both are
    // disabled, which matches step_area_fee refusing to step.
    const RoomRow* row = room_row(a->kind);
    set_enabled(p.buttons[0], row && row->min_price < la->price);
    set_enabled(p.buttons[1], row && la->price < row->max_price);
}

namespace {

// The fee step of a service area; true when a fee button acted.
bool step_area_fee(const RoomDetailPanel& p, const RoomArea& a, LayoutArea& la)
{
    const RoomRow* row = RoomDetail::room_row(a.kind);
    if (!row)
        return false;
    int32_t by = 0;
    if (RoomDetail::stepped(p.buttons[0]))
        by = -fee_step;
    else if (RoomDetail::stepped(p.buttons[1]))
        by = fee_step;
    if (by == 0)
        return false;
    // The clamp lets the last step be short: at 95 with a maximum of 100, adding 10 gives 105 and
    // stores 100. The result is true even when the price could not move, because the button was
    // used.
    la.price = Misc::clamp(la.price + by, row->min_price, row->max_price);
    return true;
}

} // namespace

Firm* RoomDetail::service_firm() const
{
    const Layout* l = shown_layout();
    return l && shown_room() && selected_area() ? firm_list.get(l->firm) : nullptr;
}

void RoomDetail::process_wireless_area(int32_t panel)
{
    Firm* f = service_firm();
    const RoomArea* a = selected_area();
    LayoutArea* la = selected_layout_area();
    if (!f || !a || !la)
        return;
    const RoomDetailPanel& p = panels[panel];
    // The fee step is tried first and ends the pass when it acted, so a click on the wireless box
    // counts only when no fee button did.
    if (step_area_fee(p, *a, *la) || !clicked(p.buttons[2]))
        return;
    DialogObject* box = object_of(p.buttons[2]);
    Service* s = f->get_service(wireless);
    // The box's own state picks the direction, not the service's. refresh_service_area copies the
    // service into the box, which keeps the two in step.
    if (box && box->state_bit()) {
        if (s)
            s->close();
        box->set_option_flag1(false);
    } else {
        if (s)
            s->open();
        if (box)
            box->set_option_flag1(true);
    }
}

void RoomDetail::process_meeting_room_panel()
{
    process_wireless_area(panel_meeting);
}

void RoomDetail::process_exe_club_panel()
{
    process_wireless_area(panel_exe_club);
}

void RoomDetail::process_computer_room_panel()
{
    Firm* f = service_firm();
    const RoomArea* a = selected_area();
    LayoutArea* la = selected_layout_area();
    if (!f || !a || !la)
        return;
    const RoomDetailPanel& p = panels[panel_computer];
    if (step_area_fee(p, *a, *la))
        return;
    for (int32_t box = 1; box <= connections + 1; ++box) {
        if (!clicked(p.buttons[box + 1]))
            continue;
        // Box 1 is no connection; box n stands for service 7 + n.
        for (int32_t n = first_connection; n < first_connection + connections; ++n)
            if (Service* s = f->get_service(n)) {
                // Box 3 gives 10, so service 10 opens while 9, 11 and 12 close. Box 1 gives 8,
                // which n never equals, so the four close. The ticks are left to
                // refresh_service_area.
                if (n == box + 7)
                    s->open();
                else
                    s->close();
            }
        return;
    }
}
