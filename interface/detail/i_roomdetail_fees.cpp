// The fee panels of the room detail window: rooms with an admission fee,
// the health club's sub-rooms with an admission or hourly fee, and the
// shops' discount percentage.
#include "detail/i_roomdetail.h"

#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomKinds.h"
#include "rooms/RoomTables.h"

#include <cstdint>

namespace {

// Shows and steps a price that is kept in one of two places: in the layout for fee rooms and
// shops, in the layout area for a sub-room of the health club. On each panel button 0 lowers and
// button 1 raises, within the minimum and maximum of the row for that kind. The two fee panels
// share one helper that clamps a step to the bounds, while the shop drops a step that would leave
// them. A refresh enables the buttons by the same bounds that the process method applies.
constexpr int32_t fee_step = 10;

bool has_satisfaction(int32_t panel)
{
    // This is a range test on the panel numbers, so it depends on their order: a panel number
    // added between these two ends would also get the satisfaction text.
    return panel >= RoomDetail::panel_pool && panel <= RoomDetail::panel_billiard;
}

// The stepped price, kept within the row's bounds; the price itself when
// no button acted.
int32_t stepped_price(uint32_t dec, uint32_t inc, int32_t price, int32_t step, const RoomRow& row)
{
    // The lowering button is tested first and wins if both report a step. With a price of 15, a
    // step of 10 and a minimum of 10, 15 - 10 = 5 is clamped to 10, so the last step may be a
    // short one.
    if (RoomDetail::stepped(dec))
        return Misc::clamp(price - step, row.min_price, row.max_price);
    if (RoomDetail::stepped(inc))
        return Misc::clamp(price + step, row.min_price, row.max_price);
    return price;
}

} // namespace

void RoomDetail::refresh_fee_room(int32_t panel)
{
    const Layout* l = shown_layout();
    if (!l)
        return;
    show_panel(panel);
    const RoomDetailPanel& p = panels[panel];
    if (has_satisfaction(panel))
        set_detail_text(p.texts[0], "Satisfaction", {Misc::round(l->total_rating)});
    const int32_t average = l->average_daily_uses();
    set_detail_text(p.texts[1], "AvgCustomer", {average, average});
    const int32_t price = l->price;
    set_detail_text(p.texts[2], "AdmissionFee", {price});
    const RoomRow* row = room_row(l->kind);
    // The button stays enabled until the price is at the bound itself, not until a full step fits,
    // because the helper shortens the last step.
    set_enabled(p.buttons[0], row && row->min_price < price);
    set_enabled(p.buttons[1], row && price < row->max_price);
}

void RoomDetail::process_fee_room(int32_t panel)
{
    Layout* l = shown_layout();
    // A missing layout is folded into a null row, so the one check below covers both.
    const RoomRow* row = l ? room_row(l->kind) : nullptr;
    if (!row)
        return;
    const RoomDetailPanel& p = panels[panel];
    const int32_t price = l->price;
    const int32_t next = stepped_price(p.buttons[0], p.buttons[1], price, fee_step, *row);
    // The method also runs with no button pressed, so the setter is reached only when the price
    // differs.
    if (next != price)
        l->set_price(next);
}

void RoomDetail::refresh_health_sub_room()
{
    const RoomArea* a = selected_area();
    const LayoutArea* la = selected_layout_area();
    if (!a || !la)
        return;
    show_panel(panel_health_sub_room);
    const RoomDetailPanel& p = panels[panel_health_sub_room];
    const int32_t average = la->average_daily_uses();
    set_detail_text(p.texts[1], "AvgCustomer", {average, average});
    // The kind chooses just the caption here; the step and the handling of the bounds are the same
    // for both sorts of fee.
    const bool admission = a->kind == 24 || a->kind == 25;
    set_detail_text(p.texts[2], admission ? "AdmissionFee" : "HourlyFee", {la->price});
    // The row is looked up by the kind of the area, not of the layout around it, so each sub-room
    // has its own bounds.
    const RoomRow* row = room_row(a->kind);
    set_enabled(p.buttons[0], row && row->min_price < la->price);
    set_enabled(p.buttons[1], row && la->price < row->max_price);
}

void RoomDetail::process_health_sub_room()
{
    const RoomArea* a = selected_area();
    LayoutArea* la = selected_layout_area();
    const RoomRow* row = a && la ? room_row(a->kind) : nullptr;
    if (!row)
        return;
    const RoomDetailPanel& p = panels[panel_health_sub_room];
    // The store happens on every call. With no step the helper hands back the price it was given,
    // even one outside the bounds.
    la->price = stepped_price(p.buttons[0], p.buttons[1], la->price, fee_step, *row);
}

void RoomDetail::refresh_shop()
{
    const Layout* l = shown_layout();
    if (!l)
        return;
    show_panel(panel_shop);
    const RoomDetailPanel& p = panels[panel_shop];
    set_control_text(p.texts[0], "");
    set_control_text(p.texts[3], "");
    const int32_t average = l->average_daily_uses();
    set_detail_text(p.texts[1], "AvgCustomer", {average, average});
    const int32_t level = l->price;
    set_control_text(p.texts[2], format_text("%1d%%", level));
    // The bounds compare the whole level, so that a discount of 0 cannot
    // step below to 255.
    const RoomRow* row = room_row(l->kind);
    // Both ends are tested against the value after the step. With bounds 0 to 30, a level of 0
    // gives -1 and turns the button off, and a level of 40 gives 39 and turns it off too.
    set_enabled(p.buttons[0], row && level - 1 >= row->min_price && level - 1 <= row->max_price);
    set_enabled(p.buttons[1], row && level + 1 >= row->min_price && level + 1 <= row->max_price);
}

void RoomDetail::process_shop()
{
    // The change goes through the setter of the room object, so a room of another class is ignored
    // here, although the refresh needs just a layout.
    auto* r = dynamic_cast<RoomKind11*>(shown_room());
    const Layout* l = shown_layout();
    const RoomRow* row = r && l ? room_row(l->kind) : nullptr;
    if (!row)
        return;
    const RoomDetailPanel& p = panels[panel_shop];
    const int32_t level = l->price;
    // A target outside the bounds is dropped, not clamped: with a maximum of 30, a step up from 30
    // gives 31 and changes nothing.
    auto fits = [row](int32_t v) { return v >= row->min_price && v <= row->max_price; };
    if (stepped(p.buttons[0])) {
        if (fits(level - 1))
            r->set_price(level - 1);
    } else if (stepped(p.buttons[1])) {
        if (fits(level + 1))
            r->set_price(level + 1);
    }
}
