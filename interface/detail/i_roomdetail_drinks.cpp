// The bar and the coffee shop panels of the room detail window, one design
// on two panels: servers, price level and service level.
#include "detail/i_roomdetail.h"

#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"
#include "rooms/RoomKinds.h"
#include "rooms/RoomTables.h"

#include <cstdint>

namespace {

// Shows and steps the staff count, price and service level of the shown room on whichever of the
// two panels the caller names. The refresh method writes the texts and enables the buttons, and
// the process method acts on the same six button slots, so the slot order of the two has to stay
// the same. The price lives in the layout while the staff and the service level live in the room
// object, which is why both are fetched first.
constexpr int32_t max_servers = 6;

} // namespace

void RoomDetail::refresh_drinks(int32_t panel)
{
    // The cast yields null for no room as well as for a room of another class, and the panel is
    // then left unshown.
    auto* r = dynamic_cast<RoomStaffedKind*>(shown_room());
    const Layout* l = shown_layout();
    if (!r || !l)
        return;
    show_panel(panel);
    const RoomDetailPanel& p = panels[panel];
    set_detail_text(p.texts[0], "Satisfaction", {Misc::round(l->total_rating)});
    const int32_t average = l->average_daily_uses();
    set_detail_text(p.texts[1], "AvgCustomer", {average, average});
    const int32_t price = l->price;
    set_control_text(p.texts[2], format_text("%1d", r->staff_count));
    set_control_text(p.texts[3], format_text("%1d", price));
    set_control_text(p.texts[4], format_text("%1d", r->service_level));
    const RoomRow* row = room_row(r->type_code);
    set_enabled(p.buttons[0], r->can_remove_staff());
    set_enabled(p.buttons[1], r->staff_count < max_servers);
    // Without a row there are no bounds and both price buttons go dark. With bounds 3 to 8, a
    // price of 3 turns off the lowering button and 8 the raising one.
    set_enabled(p.buttons[2], row && row->min_price < price);
    set_enabled(p.buttons[3], row && price < row->max_price);
    set_enabled(p.buttons[4], r->service_level > 1);
    set_enabled(p.buttons[5], r->service_level < 10);
}

void RoomDetail::process_drinks(int32_t panel)
{
    auto* r = dynamic_cast<RoomStaffedKind*>(shown_room());
    Layout* l = shown_layout();
    if (!r || !l)
        return;
    const RoomDetailPanel& p = panels[panel];
    const RoomRow* row = room_row(r->type_code);
    const int32_t price = l->price;
    auto step_price = [&](int32_t by) {
        if (!row)
            return;
        // At an upper bound of 8, 8 + 1 is clamped back to 8, so the comparison below skips the
        // setter.
        const int32_t next = Misc::clamp(price + by, row->min_price, row->max_price);
        if (next != price)
            l->set_price(next);
    };
    if (clicked(p.buttons[0])) {
        if (r->can_remove_staff())
            r->remove_staff();
    } else if (clicked(p.buttons[1])) {
        r->add_staff();
    } else if (stepped(p.buttons[2])) {
        step_price(-1);
    } else if (stepped(p.buttons[3])) {
        step_price(1);
    } else if (stepped(p.buttons[4])) {
        r->set_service_level(r->service_level - 1);
    } else if (stepped(p.buttons[5])) {
        r->set_service_level(r->service_level + 1);
    }
}
