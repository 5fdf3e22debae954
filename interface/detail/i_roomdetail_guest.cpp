// The guest room panel (figures and the rate) and the bathroom panel (the
// quality of seven amenities) of the room detail window.
#include "detail/i_roomdetail.h"

#include "en2d/DialogObject.h"
#include "firms/Customer.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomTables.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include <cstdint>

namespace {

// Fills the guest room figures and steps the rate, and runs a grid of amenity choices for the
// selected layout area. The rate is stored in the layout, so a step applies to the whole layout
// and not to the one room shown. The grid holds four buttons per amenity in one flat array, and
// both bathroom methods find a button as amenity * 4 + level. A press stores the level as a byte
// in the area's options, from which the next refresh draws texts and buttons again.
constexpr int amenities = 7;
constexpr int amenity_levels = 4;
constexpr const char* quality_keys[amenity_levels] = {"QualityNone", "QualityLow", "QualityMedium",
                                                      "QualityHigh"};
constexpr int32_t rate_step = 10;

} // namespace

void RoomDetail::refresh_guest_room()
{
    const Room* r = shown_room();
    const Layout* l = shown_layout();
    if (!r || !l)
        return;
    show_panel(panel_guest);
    const RoomDetailPanel& p = panels[panel_guest];
    // This text belongs to the common panel, where refresh_info clears it and writes the room
    // title, so it survives only if this method runs after that one.
    set_detail_text(panels[panel_common].texts[1], "RoomNo", {r->sort_key()});
    set_detail_text(p.texts[0], "Status", {r->occupied == 1 ? 1 : 2});
    const Unit* u = unit_array.get(r->guest_unit);
    // The unit or its customer may be missing; the line is then blanked, so that no earlier guest
    // stays on show.
    const Customer* c = u ? u->get_customer() : nullptr;
    if (c)
        set_detail_text(p.texts[1], "RoomUnit", {c->person_count(), c->person_count()});
    else
        set_control_text(p.texts[1], "");
    set_detail_text(p.texts[2], "Satisfaction", {Misc::round(l->total_rating)});
    // The cast cuts off the fraction: a share of 0.756 is shown as 75, not 76.
    set_detail_text(p.texts[3], "Occupancy", {static_cast<int32_t>(l->occupied_share() * 100.0f)});
    // The cast to double comes before the multiplication, so the quarter is kept: 5 by 5 gives
    // 6.25.
    set_detail_text(p.texts[4], "Size", {static_cast<double>(l->width) * l->height / 4.0});
    set_detail_text(p.texts[5], "Grade", {l->guest_room_score() + 1});
    const int32_t price = l->price;
    set_detail_text(p.texts[6], "RateValue", {price});
    const RoomRow* row = room_row(l->kind);
    // Slot 0 raises and slot 1 lowers on this panel, the reverse of the fee panels; the process
    // method follows the same order.
    set_enabled(p.buttons[0], row && price < row->max_price);
    set_enabled(p.buttons[1], row && row->min_price < price);
}

void RoomDetail::process_guest_room()
{
    Layout* l = shown_layout();
    const RoomRow* row = l ? room_row(l->kind) : nullptr;
    if (!row)
        return;
    const RoomDetailPanel& p = panels[panel_guest];
    int32_t step = 0;
    if (stepped(p.buttons[0]))
        step = rate_step;
    else if (stepped(p.buttons[1]))
        step = -rate_step;
    // A rate of 95 with a maximum of 100 goes to 100, not 105.
    if (step != 0)
        l->set_price(Misc::clamp(l->price + step, row->min_price, row->max_price));
}

void RoomDetail::refresh_bathroom()
{
    const LayoutArea* a = selected_layout_area();
    if (!a)
        return;
    show_panel(panel_bathroom);
    const RoomDetailPanel& p = panels[panel_bathroom];
    for (int i = 0; i < amenities; ++i) {
        const int32_t level = a->options[i];
        // A level outside 0 to 3 has no text key, so the old text stays, and as no button matches
        // it, the flag is cleared on all four.
        if (level >= 0 && level < amenity_levels)
            set_detail_text(p.texts[i], quality_keys[level], {});
        for (int b = 0; b < amenity_levels; ++b)
            if (DialogObject* o = object_of(p.buttons[i * amenity_levels + b]))
                o->set_option_flag1(b == level);
    }
}

void RoomDetail::process_bathroom()
{
    LayoutArea* a = selected_layout_area();
    if (!a)
        return;
    const RoomDetailPanel& p = panels[panel_bathroom];
    for (int i = 0; i < amenities; ++i)
        for (int level = 0; level < amenity_levels; ++level) {
            // Amenity 2 at level 3 is button 2 * 4 + 3 = 11.
            DialogObject* o = object_of(p.buttons[i * amenity_levels + level]);
            if (!o || !o->is_left_pressed())
                continue;
            // The four buttons of a row act as one choice: the pressed one gets the flag and the
            // others lose it at once, without waiting for a refresh.
            for (int b = 0; b < amenity_levels; ++b)
                if (DialogObject* other = object_of(p.buttons[i * amenity_levels + b]))
                    other->set_option_flag1(b == level);
            a->options[i] = static_cast<uint8_t>(level);
            return;
        }
}
