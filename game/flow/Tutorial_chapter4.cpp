// Chapter 4: a restaurant, its food menu and prices, and the market
// research.
#include "en/GameSys.h"
#include "flow/TutorialChapters.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomKinds.h"
#include "services/DetailServices.h"

using namespace tutorial_pages;

namespace {

using A = MenuAnchor;

constexpr TutorialRow rows[] = {
    {'N', none, none},                                                   // 1
    {'N', none, none},                                                   // 2
    {'N', at(A::room_detail_anchor_b), none},                            // 3
    {0, at(A::room_detail_anchor_a), at(A::room_detail_anchor_a)},       // 4
    {0, at(A::food_menu_anchor), at(A::food_menu_anchor)},               // 5
    {'N', none, none},                                                   // 6
    {'N', none, none},                                                   // 7
    {'N', none, none},                                                   // 8
    {0, none, none},                                                     // 9
    {'N', none, at(A::market_research_anchor)},                          // 10
    {'N', at(A::market_research_anchor), at(A::market_research_anchor)}, // 11
    {'C', none, none},                                                   // 12
};

// The room the room detail shows; none when it shows none.
const Room* shown_room()
{
    return visible(menu_room_detail) ? room_list.get(menu_state(MenuState::room_detail_room))
                                     : nullptr;
}

// Page 7's item list control, or the way to the list.
TutorialTarget item_target()
{
    if (visible(menu_item_list)) {
        if (item_part_shows(2))
            return at(A::item_list_part, 1);
        if (item_part_shows(3))
            return at(A::item_list_part, 2);
        if (item_part_shows(1))
            return at(A::item_list_row_b, 270);
        if (item_part_shows(0))
            return at(A::item_list_row_a, 71);
        return none;
    }
    return visible(menu_item) ? at(A::item_menu_object) : at(A::bottom_item);
}

// Page 9's way into the market research.
TutorialTarget research_target()
{
    if (visible(menu_market_research))
        return none;
    return visible(menu_info) ? at(A::info_menu_tab, 5) : at(A::top_info);
}

// The room detail's cuisine box and, while shown, the food menu take the
// input (pages 3, 7 and 8).
void run_restaurant_panels(bool food_menu)
{
    if (shown_room())
        menu_services().menu_act(MenuAct::room_detail_cuisine, 0);
    if (food_menu && visible(menu_food_menu))
        menu_services().process_menu(menu_food_menu);
}

void start(Tutorial&)
{
    game_sys.set_speed(1.0f);
}

char step(Tutorial& t, char window)
{
    if (t.step == 3)
        return t.remembered_room && shown_room() ? 'N' : 0;
    if (t.step == 7) {
        int32_t r[4];
        if (visible(menu_room_detail) && rect_of(at(A::room_detail_anchor_b), r))
            t.draw_arrows(r[0], r[1], r[2], r[3]);
    }
    return window;
}

bool goal(Tutorial& t)
{
    MenuServices& m = menu_services();
    switch (t.step) {
    case 2:
        if (!t.next_clicked())
            return false;
        t.remembered_room = 0;
        return true;
    case 3:
        // A restaurant shown as a whole (no area of it chosen) is the one.
        if (const Room* r = shown_room();
            r && r->type_code == 2 &&
            !room_area_list.get(menu_state(MenuState::room_detail_area))) {
            t.bytes.allow_room_detail_close = 0;
            t.remembered_room = r->number;
        }
        if (!t.remembered_room || !t.next_clicked())
            return false;
        // The next pages show the menu card: it starts with dishes on it,
        // and a restaurant at the middle rent level is set to the second.
        if (Room* r = room_list.get(t.remembered_room); r && r->type_code == 2) {
            if (auto* restaurant = dynamic_cast<RoomKind2*>(r))
                restaurant->fill_menu(false);
            if (r->rent_level() == 5)
                r->set_rent(2);
        }
        return true;
    case 4:
        t.bytes.allow_room_detail_close = 0;
        return visible(menu_food_menu);
    case 5:
        t.bytes.allow_room_detail_close = 0;
        return visible(menu_food_detail);
    case 6:
        t.bytes.allow_room_detail_close = 0;
        if (!t.next_clicked())
            return false;
        m.hide(menu_food_detail);
        m.hide(menu_food_menu);
        return true;
    case 7:
        if (!t.next_clicked())
            return false;
        m.hide_all_menus();
        if (room_list.get(t.remembered_room)) {
            detail_services().room_detail_set_room(t.remembered_room);
            m.show(menu_room_detail);
        }
        return true;
    case 8:
        if (!t.next_clicked())
            return false;
        for (int menu : {menu_room_detail, menu_food_detail, menu_food_menu})
            m.hide(menu);
        // The price level written as it stands, then stepped at random
        // by the room, which tells the opinions.
        if (Room* r = room_list.get(t.remembered_room); r && r->type_code == 2) {
            if (Layout* l = layout_list.get(r->layout))
                l->price = 6;
            r->adjust_rate(4);
        }
        return true;
    case 9:
        return visible(menu_market_research);
    case 11:
        return next_then_hide_all(t);
    case 12:
        return false; // Close ends the chapter
    default:
        return t.next_clicked();
    }
}

bool filter(Tutorial& t)
{
    switch (t.step) {
    case 3:
        t.bytes.allow_room_detail = 1;
        run_restaurant_panels(false);
        return true;
    case 4:
        t.bytes.allow_room_detail_close = 0;
        return pass_only(at(A::room_detail_anchor_a));
    case 6:
        if (visible(menu_food_detail))
            menu_services().process_menu(menu_food_detail);
        return true;
    case 7: {
        t.bytes.allow_room_detail = 1;
        run_restaurant_panels(true);
        return pass_list_row(item_target());
    }
    case 8:
        t.bytes.allow_room_detail = 1;
        run_restaurant_panels(true);
        return true;
    case 9:
        return pass_only(research_target());
    default:
        return row_filter(t);
    }
}

bool arrows(Tutorial& t, int32_t (&rect)[4])
{
    if (t.step == 7)
        return rect_of(item_target(), rect);
    if (t.step == 9)
        return rect_of(research_target(), rect);
    return row_arrows(t, rect);
}

} // namespace

const TutorialScript tutorial_chapter4{rows,  int32_t(std::size(rows)), start, step, goal, filter,
                                       arrows};
