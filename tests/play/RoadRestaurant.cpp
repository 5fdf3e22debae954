/*
 * Plays the restaurant part of the inn's road through the game's own windows, reading the game's
 * objects only to find a place on the screen or to see that a click took effect. A typical step
 * opens a window by a double click on a floor cell, notes a count or price, clicks a button, waits
 * until the game's value has moved, then closes the window for the next step. The steps share the
 * viewed floor, the player's inn and whatever room or area is selected there, so furnishing
 * depends on the order of the calls. The plain lookups give null, 0 or -1 when nothing matches,
 * while the scripts require what they need before going on. Rooms passed by reference and strings
 * filled for the caller must outlive the running script.
 */
#include "RoadRestaurant.h"

#include "PlayInput.h"

#include "dialog/DialogManager.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "floors/Floor.h"
#include "items/ItemArray.h"
#include "items/ItemCounters.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"

#include <SDL.h>

namespace play::road {

namespace {

// A row of the room type list's area list whose name text is the one asked.
const DialogObject* area_row(const std::string& name)
{
    // The name is a text inside the row, so the text's parent is what gets returned and clicked. A
    // text without a parent to be found is passed over.
    for (DialogObject* t : shown_named("SubRoomListPanelTypeText")) {
        DialogText* text = nullptr;
        DialogObject* r = nullptr;
        if (dialog_manager.find_text(t->id, text) && text->get_text() == name &&
            dialog_manager.find(t->get_parent_id(), r))
            return r;
    }
    return nullptr;
}

// The pressed look a button holds while its state is on.
bool held(const char* name)
{
    // A button that is not shown counts as not held.
    const DialogObject* o = shown_control(name);
    return o && o->state_bit();
}

} // namespace

int32_t clerks_of_inn()
{
    const Firm* inn = player_inn();
    int32_t n = 0;
    // The array holds the items of the whole game and counts from 1, so desks are picked out by
    // class and by the inn's firm number. Without an inn the loop does not start and the sum stays
    // 0.
    for (int32_t i = 1; inn && i <= item_array.count(); ++i)
        if (const auto* d = dynamic_cast<const ItemFrontDesk*>(item_array.get(i));
            d && d->firm == inn->number)
            n += d->staff_count;
    return n;
}

ItemFrontDesk* desk_at(const Floor& f, int32_t x, int32_t y)
{
    for (int32_t n = 1; n <= f.item_count(); ++n) {
        auto* d = dynamic_cast<ItemFrontDesk*>(f.get_item(n));
        // Both edges of the rectangle belong to the desk: one with x from 4 to 6 is found at 4, 5
        // and 6, not at 7.
        if (d && x >= d->rect_x1 && x <= d->rect_x2 && y >= d->rect_y1 && y <= d->rect_y2)
            return d;
    }
    return nullptr;
}

RoomKind2* inn_restaurant()
{
    const Firm* inn = player_inn();
    for (int32_t n = 1; inn && n <= room_list.count(); ++n) {
        auto* r = dynamic_cast<RoomKind2*>(room_list.get(n));
        // A room's owner and kind are read through its layout, so a room without one is skipped.
        // The class alone does not decide: the layout must be the inn's and of kind 2.
        const Layout* l = r ? r->layout_of() : nullptr;
        if (l && l->firm == inn->number && l->kind == 2)
            return r;
    }
    return nullptr;
}

// Takes fractional cells: a whole number is a cell's edge, so callers add 0.5 to hit its middle.
// It returns without waiting for a window, because what opens depends on what stands there.
Script open_window_at(Player& p, float x, float y)
{
    Floor* f = viewed_floor();
    int32_t sx = 0, sy = 0;
    // This check also fills sx and sy. A covered point is refused since the click would land on a
    // window instead of the floor.
    PLAY_REQUIRE(f && screen_of_cell(*f, x, y, sx, sy) && !covered(sx, sy),
                 "cell " << x << ", " << y << " in view and clear of the windows");
    PLAY(p.hover_world(sx, sy));
    PLAY(p.click_world(sx, sy, 0, 2));
}

Script draw_area(Player& p, std::string area_name, Cells c)
{
    Floor* f = viewed_floor();
    PLAY_REQUIRE(f, "a floor in view");
    if (shown("ItemListEx"))
        PLAY(p.click("ItemListExCloseButton"));
    if (!shown("ItemMenu"))
        PLAY(p.click("ItemButton"));
    // The room selected offers its areas.
    PLAY(click_cell(p, float(c.x1) + 0.5f, float(c.y2) + 0.5f));
    PLAY(p.click("ItemMenuRoomButton"));
    // The row is looked up again for the click below, not kept from the wait.
    PLAY(p.wait_for([&] { return area_row(area_name) != nullptr; }, 10,
                    "\"" + area_name + "\" in the room's areas"));
    PLAY(p.click_object(area_row(area_name)));
    // The room is found under the first corner but was selected by a click at the lower left one,
    // so both cells must lie in the same room.
    const Room* room = room_at(*f, c.x1, c.y1);
    PLAY_REQUIRE(room, "a room under the area");
    // Counted before the drag, so that a higher count afterwards shows the area was added.
    const int32_t areas = room->area_count();
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    // Each corner is the middle of its cell, which keeps both corner cells inside the drag.
    PLAY_REQUIRE(screen_of_cell(*f, float(c.x1) + 0.5f, float(c.y1) + 0.5f, ax, ay) &&
                     screen_of_cell(*f, float(c.x2) + 0.5f, float(c.y2) + 0.5f, bx, by),
                 "the area's corners are on the screen");
    PLAY(p.drag_world(ax, ay, bx, by));
    PLAY(p.wait_for([&] { return room->area_count() > areas; }, 10, area_name + " drawn"));
    if (shown("RoomDetailCloseButton"))
        PLAY(p.click("RoomDetailCloseButton"));
    p.note(area_name + " drawn");
}

Script place_set(Player& p, int32_t x0, int32_t y0, std::string class_code, std::string type_code,
                 std::string set_code, int32_t x, int32_t y)
{
    PLAY(place_item_from(p, x0, y0, class_code, type_code, set_code, x, y));
}

Script restaurant(Player& p, Cells c)
{
    PLAY(draw_room(p, "Restaurant", c));
    // The kitchen in the upper right corner: five cells square.
    const Cells k{c.x2 - 5, c.y1 + 1, c.x2 - 1, c.y1 + 5};
    // For a room over 10, 20 to 23, 29 the kitchen covers 18, 21 to 22, 25, one cell in from the
    // room's upper and right sides.
    PLAY(draw_area(p, "Kitchen", k));
    // The kitchen's middle cell, 20, 23 in that example, clicked before a placement to make the
    // kitchen the selected area.
    const int32_t kx = k.x1 + 2, ky = k.y1 + 2;
    // Placed without a selecting click, so it relies on the selection draw_area leaves behind.
    PLAY(place_item(p, "STOVE", "STOVE", "DEMO\\STOVE01", k.x2 - 1, ky));
    PLAY(place_item_from(p, kx, ky, "DEVICE", "WORKTOP", "DEMO\\WORKTOP01", k.x1 + 1, k.y1 + 1));
    // The kitchen door on its left wall, chosen from inside.
    PLAY(place_item_from(p, kx, ky, "DOOR", "KITCHENDOOR", "DEMO\\KITCHENDR01", k.x1, ky));
    // The way in on the lower wall, chosen from inside the restaurant.
    const int32_t mx = c.x1 + 6, my = c.y1 + 6;
    PLAY(place_item_from(p, mx, my, "DOOR", "DOOR", "DEMO\\DOOR01", c.x1 + 7, c.y2));
    // This and the cash desk rely on the restaurant still being selected by the door's placement
    // above; moved before it, they would be offered under the kitchen's selection.
    PLAY(place_item(p, "RECEPT", "RECEPTION", "DEMO\\RECEPT01", c.x1 + 1, c.y1 + 1));
    PLAY(place_item(p, "CASHDESK", "CASHDESK", "DEMO\\CASHDESK01", c.x1 + 1, c.y1 + 4));
    PLAY(place_set(p, mx, my, "TABLE", "RESTABLE", "DEMO\\RESTSET01", c.x1 + 3, c.y1 + 6));
    if (shown("ItemListEx"))
        PLAY(p.click("ItemListExCloseButton"));
}

Script fill_menu_card(Player& p, const Room& r)
{
    auto* room = dynamic_cast<const RoomKind2*>(&r);
    PLAY_REQUIRE(room, "a restaurant");
    PLAY(open_window_at(p, float(r.x) + 5.5f, float(r.y) + 2.5f));
    PLAY(p.wait_for([] { return shown("RoomRestaurantDetailFoodB"); }, 10,
                    "the restaurant's window"));
    PLAY(p.click("RoomRestaurantDetailFoodB"));
    PLAY(p.wait_for([] { return shown("FoodDetail"); }, 10, "the dish window"));
    const char* courses[] = {"FoodDetailBreakfastButton", "FoodDetailAppetizersButton",
                             "FoodDetailSoupsButton", "FoodDetailMainCoursesButton",
                             "FoodDetailDessertsButton"};
    for (const char* course : courses) {
        PLAY(p.click(course));
        // Two frames let the window show the new course before its first dish name is read.
        co_await frames(2);
        // Through the course's dishes until the first comes round again.
        const std::string first = text_of("FoodDetailNameText");
        // Dishes A, B and C take three rounds: each is added if needed, and the step after C shows
        // A again and ends the loop. An empty name skips the course, and at most 20 dishes are
        // visited.
        for (int i = 0; i < 20 && !first.empty(); ++i) {
            // A dish already held is left alone, as the same button would take it off again.
            if (!held("FoodDetailAddRemoveButton"))
                PLAY(p.click("FoodDetailAddRemoveButton"));
            PLAY(p.click("FoodDetailNextButton"));
            co_await frames(2);
            if (text_of("FoodDetailNameText") == first)
                break;
        }
    }
    PLAY(p.click("FoodDetailCloseButton"));
    PLAY(p.click("RoomDetailCloseButton"));
    p.note(std::to_string(room->menu_dish_count()) + " dishes on the menu card");
}

Script hire_server(Player& p, const Room& r)
{
    auto* room = dynamic_cast<const RoomKind2*>(&r);
    PLAY_REQUIRE(room, "a restaurant");
    const int32_t servers = room->staff_count_b;
    PLAY(open_window_at(p, float(r.x) + 5.5f, float(r.y) + 2.5f));
    PLAY(p.click("RoomRestaurantDetailNumServerIncB"));
    PLAY(p.wait_for([&] { return room->staff_count_b > servers; }, 10, "a server hired"));
    // The game's count and the window's text are waited for separately, since the text may follow
    // some frames later.
    PLAY(p.wait_for(
        [&] {
            return text_of("RoomRestaurantDetailNumServerValueText") ==
                   std::to_string(room->staff_count_b);
        },
        5, "the window showing the servers"));
    PLAY(p.click("RoomDetailCloseButton"));
    p.note(std::to_string(room->staff_count_b) + " servers");
}

Script hire_clerk(Player& p, int32_t x, int32_t y)
{
    // The window shows the clerks of its own desk, not of the inn's others.
    Floor* f = viewed_floor();
    const ItemFrontDesk* desk = f ? desk_at(*f, x, y) : nullptr;
    PLAY_REQUIRE(desk, "a front desk at " << x << ", " << y);
    PLAY(open_window_at(p, float(x) + 0.5f, float(y) + 0.5f));
    PLAY(p.wait_for([] { return shown("ItemDetail"); }, 10, "the desk's window"));
    // The tab is clicked only when the window did not open on the page with the button.
    if (!shown("ItemDetailFrontDeskAddClerkButton"))
        PLAY(p.click("ItemDetailFrontDeskTab"));
    const int32_t clerks = desk->staff_count;
    PLAY(p.click("ItemDetailFrontDeskAddClerkButton"));
    PLAY(p.wait_for([&] { return desk->staff_count > clerks; }, 10, "a clerk hired"));
    PLAY(p.wait_for(
        [desk] {
            return text_of("ItemDetailFrontDeskClerkNumValueText") ==
                   std::to_string(desk->staff_count);
        },
        5, "the window showing the clerks"));
    p.note("clerks at the desk: " + text_of("ItemDetailFrontDeskClerkNumValueText"));
    PLAY(p.click("ItemDetailCloseButton"));
}

// Needs at least one step: with none, nothing would lift the price above the old one for the wait.
// The price belongs to the room's layout, not to the room itself.
Script raise_rate(Player& p, const Room& r, int steps)
{
    const Layout* l = r.layout_of();
    PLAY_REQUIRE(l, "the guest room's layout");
    const int32_t price = l->price;
    // Halved as floats to reach the true middle: x 4 and width 5 give 6.5, the middle of cell 6.
    PLAY(
        open_window_at(p, float(r.x) + float(r.width) / 2.0f, float(r.y) + float(r.height) / 2.0f));
    PLAY(p.wait_for([] { return shown("RoomGuestDetailInfoTabRateIncButton"); }, 10,
                    "the guest room's rate"));
    for (int i = 0; i < steps; ++i)
        PLAY(p.click("RoomGuestDetailInfoTabRateIncButton"));
    PLAY(p.wait_for([&] { return l->price > price; }, 10, "the rate raised"));
    p.note("the guest rooms' rate: " + text_of("RoomGuestDetailInfoTabRateValueText"));
    PLAY(p.click("RoomDetailCloseButton"));
}

Script read_room_list(Player& p, std::string& occupancy, std::string& satisfaction)
{
    PLAY(p.click("AllRoomListButton"));
    PLAY(p.wait_for([] { return shown("AllRoomList"); }, 10, "the room list"));
    co_await frames(2);
    // The guest rooms' row shows its occupancy.
    for (DialogObject* o : shown_named("AllRoomListPanelRecordOccupancyText")) {
        DialogText* t = nullptr;
        if (!dialog_manager.find_text(o->id, t) || !t->get_text())
            continue;
        occupancy = t->get_text();
        // Occupancy and satisfaction are separate texts, matched by their common parent row. If
        // several rows carry an occupancy, the last one read stays; if none does, the caller's
        // strings keep their old values.
        const DialogObject* row = parent_of(o);
        for (DialogObject* s : shown_named("AllRoomListPanelRecordSatisfactionText"))
            if (parent_of(s) == row && dialog_manager.find_text(s->id, t) && t->get_text())
                satisfaction = t->get_text();
    }
    p.note("the room list: occupancy \"" + occupancy + "\", satisfaction \"" + satisfaction + "\"");
    PLAY(p.click("AllRoomListCloseButton"));
}

Script read_staff_list(Player& p, std::vector<std::string>& jobs)
{
    jobs.clear();
    PLAY(p.click("EmployeeButton"));
    PLAY(p.wait_for([] { return shown("AllStaffList"); }, 10, "the staff list"));
    co_await frames(2);
    for (DialogObject* o : shown_named("AllStaffListPanelRecordStaffNameText")) {
        DialogText* t = nullptr;
        if (dialog_manager.find_text(o->id, t) && t->get_text())
            jobs.emplace_back(t->get_text());
    }
    std::string all;
    for (const std::string& j : jobs)
        all += (all.empty() ? "" : ", ") + j;
    p.note("the staff list: " + all);
    PLAY(p.click("AllStaffListCloseButton"));
}

Script read_revenue(Player& p, const Room& r, std::string& revenue)
{
    // Guests and staff walk the room: a cell where nobody stands opens the
    // room's window, not a person's.
    const float cells[][2] = {{5.5f, 2.5f}, {7.5f, 4.5f}, {2.5f, 8.5f}, {8.5f, 7.5f}};
    for (const auto& c : cells) {
        // Tested before each try, so the clicks stop once the room's window is up. A person's
        // window opened by the last try is closed first.
        if (shown("RoomDetailIncomeButton"))
            break;
        if (shown("UnitDetail"))
            PLAY(p.press(SDL_SCANCODE_ESCAPE));
        PLAY(open_window_at(p, float(r.x) + c[0], float(r.y) + c[1]));
        co_await frames(5);
    }
    PLAY(p.click("RoomDetailIncomeButton"));
    PLAY(p.wait_for([] { return shown("RoomFinanceDetail_RevenueVText"); }, 10,
                    "the restaurant's income page"));
    co_await frames(2);
    revenue = text_of("RoomFinanceDetail_RevenueVText");
    p.note("the restaurant's revenue this month: " + revenue);
    PLAY(p.click("RoomDetailCloseButton"));
}

// "Rate: 1,250 a day" gives 1250 and "12.50" gives 12, as reading ends at the first character that
// is neither digit nor comma. A minus sign is skipped like other leading text, so -1 can only mean
// no digit. The number must fit in int32_t.
int32_t leading_number(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] < '0' || s[i] > '9'))
        ++i;
    if (i == s.size())
        return -1;
    int32_t n = 0;
    for (; i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ','); ++i)
        if (s[i] != ',')
            n = n * 10 + (s[i] - '0');
    return n;
}

} // namespace play::road
