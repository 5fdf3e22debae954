// The restaurant panel of the room detail window: captains and servers,
// price and quality, the cuisine and the dish and menu-card windows of the
// four cuisines that have them.
#include "detail/i_roomdetail.h"

#include "en2d/DialogObject.h"
#include "flow/Tutorial.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"
#include "rooms/RoomKinds.h"
#include "rooms/RoomTables.h"
#include "tables/FoodTables.h"

#include <cstdint>

namespace {

// Runs the restaurant panel: two groups of staff, the price, the quality and the cuisine, with two
// further windows that depend on the cuisine. The refresh method draws the state and limits the
// buttons, and the process method takes a cuisine choice first and looks at the buttons only if
// there was none. A new cuisine reopens or closes whichever of the two windows is visible. The
// price is kept in the layout, the rest in the room object.
constexpr int food_detail_menu = 38;
constexpr int food_menu_menu = 39;
// Cuisines above this have no dish or menu-card window.
constexpr int32_t cuisines_with_menus = 4;

// Slots of the panel's buttons.
enum : int
{
    // Slots count from 1 while the button array counts from 0, so each use subtracts 1. The order
    // must match that of the panel's buttons.
    captain_dec = 1,
    captain_inc,
    server_dec,
    server_inc,
    price_dec,
    price_inc,
    quality_dec,
    quality_inc,
    food_button,
    menu_button,
};

bool menu_visible(int n)
{
    Menu* m = nullptr;
    // The pointer is read only after the lookup has succeeded, as the right side is skipped
    // otherwise.
    return menu_manager.get_menu(n, m) && m->is_visible();
}

// A visible window of the two is shown again, so that it takes the new
// cuisine.
void reopen_food_window()
{
    Menu* m = nullptr;
    // The dish window is tried first, and the menu card only if that one is not visible, so one
    // call reopens one window at most.
    if (menu_visible(food_detail_menu) && menu_manager.get_menu(food_detail_menu, m)) {
        m->hide();
        menu_manager.show_menu(food_detail_menu);
    } else if (menu_visible(food_menu_menu) && menu_manager.get_menu(food_menu_menu, m)) {
        m->hide();
        menu_manager.show_menu(food_menu_menu);
    }
}

void close_food_window()
{
    // As when reopening, one call hides a single window, the dish window first.
    if (menu_visible(food_detail_menu))
        menu_manager.hide_menu(food_detail_menu);
    else if (menu_visible(food_menu_menu))
        menu_manager.hide_menu(food_menu_menu);
}

} // namespace

void RoomDetail::fill_cuisine_combo()
{
    cuisine_combo.item_count = 0;
    for (int32_t c = 1; c <= cuisine_res.count; ++c) {
        const char* name = cuisine_res.texts.get(c, 0);
        const CuisineRow* row = cuisine_res.row(c);
        // The text table's name comes first, then the name in the row, then an empty string. An
        // entry is added in each case, so that the list row stays equal to the cuisine number.
        cuisine_combo.add_item(name ? name : row ? row->head.name : "");
    }
    cuisine_combo.tick(this);
    cuisine_combo.selection = 1;
    set_room(room);
}

void RoomDetail::cuisine_row_clicked(int32_t row)
{
    cuisine_combo.select(row);
}

void RoomDetail::refresh_restaurant()
{
    // Null for no room and for a room of another class alike, so the panel is not shown for other
    // rooms.
    auto* r = dynamic_cast<RoomKind2*>(shown_room());
    const Layout* l = shown_layout();
    if (!r || !l)
        return;
    show_panel(panel_restaurant);
    const RoomDetailPanel& p = panels[panel_restaurant];
    set_detail_text(p.texts[0], "Satisfaction", {Misc::round(l->total_rating)});
    const int32_t average = l->average_daily_uses();
    set_detail_text(p.texts[1], "AvgCustomer", {average, average});
    set_control_text(p.texts[2], format_text("%1d", r->staff_count_a));
    set_control_text(p.texts[3], format_text("%1d", r->staff_count_b));
    cuisine_combo.update();
    const int32_t price = l->price;
    set_control_text(p.texts[4], format_text("%1d", price));
    set_control_text(p.texts[5], format_text("%1d", r->service_level));

    const RoomRow* row = room_row(r->type_code);
    // Removing staff is decided by the room object, while adding is limited by the fixed maximum
    // of each group.
    set_enabled(p.buttons[captain_dec - 1], r->can_remove_staff_a());
    set_enabled(p.buttons[captain_inc - 1], r->staff_count_a < RoomKind2::max_staff_a);
    set_enabled(p.buttons[server_dec - 1], r->can_remove_staff_b());
    set_enabled(p.buttons[server_inc - 1], r->staff_count_b < RoomKind2::max_staff_b);
    // With bounds 5 to 20, a price of 5 turns off lowering and 20 turns off raising; without a row
    // both are off.
    set_enabled(p.buttons[price_dec - 1], row && row->min_price < price);
    set_enabled(p.buttons[price_inc - 1], row && price < row->max_price);
    set_enabled(p.buttons[quality_dec - 1], r->service_level > 1);
    set_enabled(p.buttons[quality_inc - 1], r->service_level < 10);
    for (int b : {food_button, menu_button}) {
        // Cuisine 4 still shows both buttons and cuisine 5 hides them.
        if (r->cuisine <= cuisines_with_menus)
            show_control(p.buttons[b - 1]);
        else
            hide_control(p.buttons[b - 1]);
    }
}

void RoomDetail::process_restaurant_panel()
{
    auto* r = dynamic_cast<RoomKind2*>(shown_room());
    Layout* l = shown_layout();
    if (!r || !l)
        return;
    // Zero means no choice was made. A choice uses up the call, so no button is looked at in the
    // same pass, and choosing the present cuisine again leaves the open windows alone.
    if (const int32_t c = cuisine_combo.process_choice()) {
        if (c == r->cuisine)
            return;
        r->set_cuisine(c);
        // The cuisine is read back from the room after the change, so the windows follow the value
        // that was stored.
        if (r->cuisine <= cuisines_with_menus)
            reopen_food_window();
        else
            close_food_window();
        return;
    }
    // In this step of the tutorial the buttons below do nothing, while the cuisine choice, handled
    // above, still works.
    if (tutorial.page_open() && tutorial.chapter() == 4 && tutorial.step == 3)
        return;

    const RoomDetailPanel& p = panels[panel_restaurant];
    auto button = [&p](int slot) { return p.buttons[slot - 1]; };
    const RoomRow* row = room_row(r->type_code);
    const int32_t price = l->price;
    // The chain lets one button act per call. Staff buttons and the two window buttons answer to a
    // click, price and quality to a step.
    if (clicked(button(captain_dec))) {
        if (r->can_remove_staff_a())
            r->remove_staff_a();
    } else if (clicked(button(captain_inc))) {
        r->add_staff_a();
    } else if (clicked(button(server_dec))) {
        if (r->can_remove_staff_b())
            r->remove_staff_b();
    } else if (clicked(button(server_inc))) {
        r->add_staff_b();
    } else if (stepped(button(price_dec))) {
        if (row) {
            const int32_t next = Misc::clamp(price - 1, row->min_price, row->max_price);
            // At a bound the clamp returns the present price, and the setter is then not called.
            if (next != price)
                l->set_price(next);
        }
    } else if (stepped(button(price_inc))) {
        if (row) {
            const int32_t next = Misc::clamp(price + 1, row->min_price, row->max_price);
            if (next != price)
                l->set_price(next);
        }
    } else if (stepped(button(quality_dec))) {
        r->set_service_level(r->service_level - 1);
    } else if (stepped(button(quality_inc))) {
        r->set_service_level(r->service_level + 1);
    } else if (clicked(button(food_button))) {
        // Tests the same limit by which the refresh shows the button, so a cuisine above 4 opens
        // no window even if the button is still on show.
        if (r->cuisine <= cuisines_with_menus)
            menu_manager.show_menu(food_detail_menu);
    } else if (clicked(button(menu_button))) {
        if (r->cuisine <= cuisines_with_menus)
            menu_manager.show_menu(food_menu_menu);
    }
}
