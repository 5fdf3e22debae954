// The screenshot tour's legs to the office furniture's window, opened by a
// double click as every other piece of furniture's, and to the dining
// table's decorations, a candle laid on it (TourLeg.h).
#include "Road.h"
#include "RoadRestaurant.h"
#include "TourLeg.h"
#include "TourSteps.h"

#include "detail/i_itemdetail.h"
#include "firms/Group.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"

#include <cstring>
#include <string>

namespace {

using namespace play;
using tour::an_inn_entered;
using tour::open_item_window;
using tour::shoot;

// The placed item of that code; none when there is none.
const Item* placed(const char* code)
{
    for (int32_t n = item_array.count(); n >= 1; --n)
        if (const Item* it = item_array.get(n); it && !it->ghost)
            if (const ItemDef* d = it->def(); d && std::strcmp(d->head.name, code) == 0)
                return it;
    return nullptr;
}

// In a new inn, a room of the type drawn over the cells, an item set placed
// with its middle on the cell, and the window of what stands there opened
// by a double click.
Script set_window(Player& p, const char* room_type, road::Cells cells, const char* class_code,
                  const char* type_code, const char* set_code, int32_t x, int32_t y)
{
    PLAY(an_inn_entered(p));
    PLAY(road::draw_room(p, room_type, cells));
    PLAY(road::place_set(p, x, y, class_code, type_code, set_code, x, y));
    PLAY(open_item_window(p, x, y));
}

// A reading corner in a meeting room: a double click on its table, office
// furniture, opens the window of the set it stands in, with its plain
// information, which closes.
Script office_item_window(Player& p)
{
    PLAY(set_window(p, "Meeting room", {12, 5, 20, 13}, "OFFICE", "READTABLE", "DEMO\\READSET01",
                    16, 9));
    const Item* table = placed("DEMO\\READTABLE01");
    PLAY_REQUIRE(table, "the reading table placed");
    const ItemDetail& d = menu_manager.menu_set->item_detail;
    PLAY_REQUIRE(table->item_set && d.item_set == table->item_set,
                 "the window shows set " << d.item_set << ", not the reading table's set "
                                         << table->item_set);
    PLAY(p.wait_for([] { return shown("ItemDetailNormalInfoTab"); }, 10, "the plain information"));
    PLAY(shoot(p, "ItemDetail", "item-reading-table"));
    PLAY(p.click("ItemDetailCloseButton"));
    PLAY(p.wait_for([] { return !shown("ItemDetail"); }, 10, "the item window closed"));
}

TOUR_LEG(OfficeItemWindow, office_item_window, 2000)

float group_cash()
{
    const Group* g = group_list.get(group_list.player_group_number);
    return g ? g->cash : 0.0f;
}

// A restaurant's table for two dressed with a candle from its window's
// decoration list: the table carries the candle once confirmed, paid for.
Script table_candle(Player& p)
{
    PLAY(set_window(p, "Restaurant", {3, 5, 12, 12}, "TABLE", "RESTABLE", "DEMO\\RESTSET01", 7, 8));
    const Item* table = placed("DEMO\\RESTABLE01");
    PLAY_REQUIRE(table, "the restaurant's table");
    PLAY(
        p.wait_for([] { return shown("ItemDetailDiningTableTab"); }, 10, "the dining table's tab"));
    PLAY(p.click("ItemDetailDiningTableItemSelectionItemNameText"));
    // Row 0 is no decoration; the candle comes next.
    PLAY(p.wait_for(
        [] { return shown_named("ItemDetailDiningTableItemSelectionScrollRecord").size() == 2; },
        10, "no decoration and the candle in the list"));
    PLAY(p.click_nth("ItemDetailDiningTableItemSelectionScrollRecord", 1));
    PLAY(p.wait_for(
        [] { return text_of("ItemDetailDiningTableItemSelectionItemNameText") == "Candle"; }, 10,
        "the candle chosen"));
    PLAY(shoot(p, "ItemDetail", "item-dining-table-candle",
               tour::shows_marks_in("ItemDetailDiningTableItemSelectionPreview")));
    const int32_t candle = item_res.find("DEMO\\CANDLE01");
    PLAY_REQUIRE(candle != 0, "the candle's definition");
    PLAY_REQUIRE(table->itempick_code(1) == 0, "nothing laid before the confirm");
    const float cash = group_cash();
    PLAY(p.click("ItemDetailDiningTableConfirmButton"));
    PLAY(
        p.wait_for([&] { return table->itempick_code(1) == candle; }, 10, "a candle on the table"));
    PLAY_REQUIRE(group_cash() == cash - 15.0f,
                 "the candle paid, $" << cash - group_cash() << " taken, not $15");
    PLAY(p.click("ItemDetailCloseButton"));
    PLAY(p.wait_for([] { return !shown("ItemDetail"); }, 10, "the item window closed"));
}

TOUR_LEG(TableCandle, table_candle, 2500)

} // namespace
