// The screenshot tour's legs to the furniture that has settings of its own:
// the item browser's class buttons in a restaurant, the dining table's
// window, the stage's window with its performance list and the lobby
// door's window (TourLeg.h).
#include "PlayInput.h"
#include "Road.h"
#include "RoadRestaurant.h"
#include "TourLeg.h"
#include "TourSteps.h"

#include "detail/i_itemdetail.h"
#include "firms/Firm.h"
#include "firms/Performance.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemLeisure.h"
#include "items/ItemTables.h"
#include "menu/i_itemlistex.h"
#include "menu/i_itemlistex_lists.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"

#include "en3d/Actor.h"

#include <string>

namespace {

using namespace play;
using tour::an_inn_entered;
using tour::shoot;

ItemListEx& browser()
{
    return menu_manager.menu_set->item_list_ex;
}

std::string class_code(int32_t c)
{
    const ItemClassRow* r = item_res.class_row(c);
    return r ? r->head.name : "class " + std::to_string(c);
}

// The item browser opened on what a click on the cell selects.
Script browser_on(Player& p, int32_t x, int32_t y)
{
    if (!shown("ItemMenu"))
        PLAY(p.click("ItemButton"));
    if (browser().is_visible())
        PLAY(p.click("ItemListExCloseButton"));
    PLAY(road::click_cell(p, float(x) + 0.5f, float(y) + 0.5f));
    if (!browser().is_visible())
        PLAY(p.click("ItemMenuObjectButton"));
    PLAY(p.wait_for([] { return browser().is_visible(); }, 10, "the item browser"));
}

// Each class button of the browser clicked in turn, from the first to the
// last and back, the list scrolled by its arrows to those outside its
// window: the class chosen is the one the button stands for.
Script each_class_button(Player& p)
{
    ItemListExClassLineLists* classes = browser().class_lists.get();
    PLAY_REQUIRE(classes && classes->count() > 0, "classes in the item browser");
    const int32_t n = classes->count();
    std::string seen;
    for (int32_t k = 0; k < 2 * n; ++k) {
        const bool down = k < n;
        const int32_t i = down ? k : 2 * n - 1 - k;
        const int32_t c = classes->entry(i);
        if (down)
            seen += " " + class_code(c);
        PLAY(road::browser_button_into_view(p, *classes, i));
        PLAY(p.click_object(classes->button(i)));
        PLAY(p.wait_for([&] { return browser().chosen_class != 0; }, 5,
                        "a class chosen by the button of " + class_code(c)));
        PLAY_REQUIRE(browser().chosen_class == c,
                     "the button of " << class_code(c) << " chose "
                                      << class_code(browser().chosen_class)
                                      << (down ? " on the way down" : " on the way up"));
    }
    p.note("class buttons:" + seen);
}

// A restaurant's item browser, opened on the room.
Script restaurant_browser(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(road::draw_room(p, "Restaurant", {3, 5, 12, 12}));
    PLAY(browser_on(p, 7, 8));
    PLAY(shoot(p, "ItemListEx", "browser-restaurant"));
}

TOUR_LEG(RestaurantBrowser, restaurant_browser, 2000)

// Every class button of the restaurant's browser chooses its own class
// (the clicks need no pictures).
Script restaurant_class_buttons(Player& p)
{
    PLAY(restaurant_browser(p));
    PLAY(each_class_button(p));
}

TEST_F(Tour, RestaurantClassButtonsChooseTheirOwnClassByControls)
{
    by_controls(restaurant_class_buttons, 2000);
}

// The first item of the class on the player's inn's floors; none when it
// has none.
const Item* inn_item_of_class(int32_t item_class)
{
    const Firm* inn = road::player_inn();
    for (int32_t n = 1; inn && n <= item_array.count(); ++n) {
        const Item* it = item_array.get(n);
        const Floor* f = it ? floor_list.get(it->floor) : nullptr;
        if (f && f->firm == inn->number && it->class_id() == item_class)
            return it;
    }
    return nullptr;
}

// The item window of the item, opened by a double click on it with the
// item menu up; pictured when a picture is named.
Script item_window_of(Player& p, const Item& it, std::string picture)
{
    if (!shown("ItemMenu"))
        PLAY(p.click("ItemButton"));
    if (browser().is_visible())
        PLAY(p.click("ItemListExCloseButton"));
    // The pointer on the middle of the item as drawn.
    PLAY_REQUIRE(it.actor, "the item drawn");
    D3DVECTOR at{};
    float radius = 0.0f;
    it.actor->get_bounding_sphere(at, radius, true);
    int32_t x = 0, y = 0;
    PLAY_REQUIRE(screen_of(at, x, y), "the item on the screen");
    PLAY(p.click_world(x, y, 0, 2));
    if (picture.empty())
        PLAY(p.wait_for([] { return shown("ItemDetail"); }, 30, "the item window"));
    else
        PLAY(shoot(p, "ItemDetail", picture));
    // A member of a set shows its set.
    const ItemDetail& d = menu_manager.menu_set->item_detail;
    PLAY_REQUIRE(d.item == it.number || (it.item_set && d.item_set == it.item_set),
                 "the item window shows item " << d.item << " or set " << d.item_set
                                               << ", not item " << it.number);
}

constexpr int32_t dining_table_class = 14;
constexpr int32_t lobby_door_class = 26;
constexpr int32_t stage_class = 97;

// A restaurant's table for two: the dining table's window with its
// decoration and apply-option lists.
Script dining_table_window(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(road::draw_room(p, "Restaurant", {3, 5, 12, 12}));
    PLAY(road::place_set(p, 7, 8, "TABLE", "RESTABLE", "DEMO\\RESTSET01", 7, 8));
    const Item* table = inn_item_of_class(dining_table_class);
    PLAY_REQUIRE(table, "the restaurant's table");
    PLAY(item_window_of(p, *table, ""));
    PLAY(p.wait_for([] { return shown("ItemDetailDiningTableTab"); }, 5, "the dining table's tab"));
    PLAY(p.click("ItemDetailDiningTableItemSelectionItemNameText"));
    PLAY(shoot(p, "ItemDetail", "item-dining-table-decorations",
               tour::shows_marks_in("ItemDetailDiningTableItemSelectionWindow")));
    PLAY(p.click("ItemDetailDiningTableItemSelectionItemNameText"));
    PLAY(p.click("ItemDetailDiningTableApplyOptionText"));
    PLAY(shoot(p, "ItemDetail", "item-dining-table-options",
               tour::shows_marks_in("ItemDetailDiningTableApplyOptionWindow")));
    PLAY(p.click("ItemDetailDiningTableApplyOptionText"));
    PLAY(p.click("ItemDetailCloseButton"));
}

TOUR_LEG(DiningTableWindow, dining_table_window, 2500)

// A small stage in the lobby: its window's performance tab, the
// performance list opened from it and the lobby duo booked there.
Script stage_window(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(road::place_item(p, "STAGE", "STAGE", "DEMO\\STAGE01", 8, 10));
    const Item* stage = inn_item_of_class(stage_class);
    PLAY_REQUIRE(stage, "the stage placed");
    PLAY(item_window_of(p, *stage, ""));
    PLAY(p.wait_for([] { return shown("ItemDetailPerformanceTab"); }, 5, "the performance tab"));
    PLAY(p.click("ItemDetailPerformanceChangeB"));
    PLAY(shoot(p, "PerformanceListMenu", "performance-list",
               tour::shows_marks_in("PerformanceListPanelGroupWindow")));
    // Row 0 is no performance; the duo comes next.
    PLAY(p.click_nth("PerformanceListPanelRecord_BG", 1));
    PLAY(p.click("PerformanceListOKButton"));
    PLAY(p.wait_for(
        [] { return !shown("PerformanceListMenu") && shown("ItemDetailPerformanceTab"); }, 10,
        "back in the stage's window"));
    PLAY(p.wait_for([] { return !text_of("ItemDetailPerformanceTypeValueT").empty(); }, 5,
                    "the booked performance shown"));
    PLAY(shoot(p, "ItemDetail", "item-stage-booked"));
    // An hour later, confirmed: the booked show starts then, and the
    // window closes.
    const auto* booked = dynamic_cast<const ItemStage*>(stage);
    PLAY_REQUIRE(booked && booked->performance(), "a performance booked on the stage");
    const float start = booked->performance()->start;
    const std::string shown_start = text_of("ItemDetailPerformanceStartTimeValueT");
    PLAY(p.click("ItemDetailPerformanceStartTimeIncB"));
    PLAY(p.wait_for([&] { return text_of("ItemDetailPerformanceStartTimeValueT") != shown_start; },
                    5, "the start shown an hour later"));
    PLAY_REQUIRE(booked->performance()->start == start, "nothing booked before the confirm");
    PLAY(p.click("ItemDetailPerformanceConfirmB"));
    PLAY(p.wait_for([] { return !shown("ItemDetail"); }, 10, "the stage's window closed"));
    PLAY_REQUIRE(booked->performance() && booked->performance()->start == start + 60.0f,
                 "the show starts at minute "
                     << (booked->performance() ? booked->performance()->start : 0.0f) << ", not "
                     << start + 60.0f);
}

TOUR_LEG(StageWindow, stage_window, 2500)

// The inn's lobby door: its window with the texture arrows.
Script lobby_door_window(Player& p)
{
    PLAY(an_inn_entered(p));
    const Item* door = inn_item_of_class(lobby_door_class);
    PLAY_REQUIRE(door, "the inn's lobby door");
    PLAY(item_window_of(p, *door, "item-lobby-door"));
    PLAY(p.wait_for([] { return shown("ItemDetailLobbyDoorTab"); }, 5, "the lobby door's tab"));
    PLAY(p.click("ItemDetailLobbyDoorTextureNextB"));
    PLAY(shoot(p, "ItemDetail", "item-lobby-door-next"));
    PLAY(p.click("ItemDetailCloseButton"));
}

TOUR_LEG(LobbyDoorWindow, lobby_door_window, 2000)

} // namespace
