#include "detail/i_detailsupplier.h"

#include "menu/i_menu.h"
#include "menu/i_menuset.h"

DetailSupplier detail_supplier;

namespace {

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

void DetailSupplier::item_detail_set_item_object(int32_t item_set)
{
    if (MenuSet* s = menus())
        s->item_detail.set_item_object(item_set);
}

void DetailSupplier::unit_detail_set_unit(int32_t unit)
{
    if (MenuSet* s = menus())
        s->unit_detail.unit = unit;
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
