/*
 * Passes the game's requests about the detail windows and the information menu on to the matching
 * window in the current menu set. Each method asks menus() for the set at the moment of the call
 * and, when there is none, does nothing or returns 0 or false, so a caller need not know whether
 * the interface exists. A request made without a set is dropped, not queued for later. The object
 * keeps no copy of what it forwards; the windows hold that state.
 */
#include "detail/i_detailsupplier.h"

#include "menu/i_menu.h"
#include "menu/i_menuset.h"

DetailSupplier detail_supplier;

namespace {

// Read afresh on each call, so a set that was replaced or cleared in the manager is noticed at
// once; a pointer cached here could outlive its set.
MenuSet* menus()
{
    return menu_manager.menu_set;
}

} // namespace

void DetailSupplier::firm_detail_set_firm(int32_t firm)
{
    if (MenuSet* s = menus())
        s->firm_detail.set_firm(firm);
}

void DetailSupplier::item_detail_set_item(int32_t item)
{
    if (MenuSet* s = menus())
        s->item_detail.set_item(item);
}

// Goes to the same window as item_detail_set_item(), through a different setter, so the two kinds
// of number must not be mixed.
void DetailSupplier::item_detail_set_item_object(int32_t item_set)
{
    if (MenuSet* s = menus())
        s->item_detail.set_item_object(item_set);
}

void DetailSupplier::unit_detail_set_unit(int32_t unit)
{
    if (MenuSet* s = menus())
        s->unit_detail.shown_unit = unit;
}

void DetailSupplier::unit_detail_show_staff(int32_t firm, int32_t staff)
{
    if (MenuSet* s = menus())
        s->unit_detail.show_staff(firm, staff);
}

int32_t DetailSupplier::unit_detail_current_staff()
{
    MenuSet* s = menus();
    // The caller cannot tell a missing menu set from a 0 given by the window itself.
    return s ? s->unit_detail.current_staff_number() : 0;
}

void DetailSupplier::info_menu_open_score_and_goal_a()
{
    if (MenuSet* s = menus())
        s->info_menu.open_score_and_goal_a();
}

void DetailSupplier::info_menu_open_score_and_goal_b()
{
    if (MenuSet* s = menus())
        s->info_menu.open_score_and_goal_b();
}

void DetailSupplier::info_menu_open_duzav_details_a()
{
    if (MenuSet* s = menus())
        s->info_menu.open_duzav_details_a();
}

void DetailSupplier::info_menu_open_market_research()
{
    if (MenuSet* s = menus())
        s->info_menu.open_market_research();
}

// The id is 16 bits wide, so a larger number is cut down before it arrives: 65537 would come in as
// 1.
void DetailSupplier::secret_item_note_unlocked_a(uint16_t id)
{
    if (MenuSet* s = menus())
        s->info_sub_menu_secret_item.note_unlocked_a(id);
}

void DetailSupplier::secret_item_note_unlocked_b(uint16_t id)
{
    if (MenuSet* s = menus())
        s->info_sub_menu_secret_item.note_unlocked_b(id);
}

void DetailSupplier::room_detail_set_floor(int32_t floor)
{
    if (MenuSet* s = menus())
        s->room_detail.set_floor(floor);
}

void DetailSupplier::room_detail_set_room(int32_t room)
{
    if (MenuSet* s = menus())
        s->room_detail.set_room(room);
}

void DetailSupplier::room_detail_set_area(int32_t area)
{
    if (MenuSet* s = menus())
        s->room_detail.set_area(area);
}

void DetailSupplier::room_detail_fill_room_type_combo()
{
    if (MenuSet* s = menus())
        s->room_detail.fill_room_type_combo();
}

void DetailSupplier::room_detail_focus_room()
{
    if (MenuSet* s = menus())
        s->room_detail.focus_room();
}

bool DetailSupplier::room_detail_is_restaurant_shown()
{
    MenuSet* s = menus();
    return s && s->room_detail.is_restaurant_shown();
}

void DetailSupplier::room_detail_process_restaurant_panel()
{
    if (MenuSet* s = menus())
        s->room_detail.process_restaurant_panel();
}

void DetailSupplier::room_detail_process_business_centre_panel()
{
    if (MenuSet* s = menus())
        s->room_detail.process_business_centre_panel();
}

void DetailSupplier::room_detail_process_meeting_room_panel()
{
    if (MenuSet* s = menus())
        s->room_detail.process_meeting_room_panel();
}

void DetailSupplier::room_detail_process_computer_room_panel()
{
    if (MenuSet* s = menus())
        s->room_detail.process_computer_room_panel();
}

bool DetailSupplier::room_detail_anchor_a(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2)
{
    MenuSet* s = menus();
    // Without a menu set the && stops before the call and the four references keep their old
    // values, so read them only after a true result.
    return s && s->room_detail.get_anchor_rect_a(x1, y1, x2, y2);
}

bool DetailSupplier::room_detail_anchor_b(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2)
{
    MenuSet* s = menus();
    return s && s->room_detail.get_anchor_rect_b(x1, y1, x2, y2);
}
