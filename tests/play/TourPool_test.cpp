// The screenshot tour's outdoor pool: a new game's plot bought, a pool laid
// on it from the land mode menu's pool menu by a drag, and the pool's
// window opened by a double click on one of its tiles, where its admission
// fee is raised and its income page shown (TourLeg.h).
#include "PlayInput.h"
#include "Road.h"
#include "TourLeg.h"
#include "TourSteps.h"

#include "build/LandEdit.h"
#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemOutdoorFacility.h"
#include "world/ViewInput.h"

#include <string>

namespace {

using namespace play;
using tour::shoot;

// The floor of the land the player bought, where outdoor things stand.
Floor* land_floor()
{
    D3DVECTOR middle{};
    const Land* land = road::bought_land(middle);
    const Firm* owner = land ? firm_list.get(land->owner_firm()) : nullptr;
    return owner ? owner->get_outdoor_floor(1) : nullptr;
}

Pool* land_pool()
{
    const Floor* f = land_floor();
    return f ? pool_sys.get(f->pool) : nullptr;
}

// The facility item of the first laid tile of the land's pool; none before
// a tile is laid.
ItemOutdoorFacility* pool_facility()
{
    const Pool* pool = land_pool();
    if (!pool || pool->tile_count == 0)
        return nullptr;
    for (int32_t i = 0; i < pool->slots(); ++i)
        if (const PoolTileModel* t = pool->object_at(i); t && pool->tiles[size_t(i)] != 0)
            if (auto* f = dynamic_cast<ItemOutdoorFacility*>(item_array.get(t->item)))
                return f;
    return nullptr;
}

int32_t land_tool()
{
    return view_input.land_edit ? view_input.land_edit->tool : -1;
}

// The pool menu of the land mode menu, a pool type and shape chosen, with
// the style buttons of that shape up.
Script pool_menu_open(Player& p)
{
    PLAY(p.click("CreateBuildingButton"));
    PLAY(p.wait_for([] { return shown("LandModeMenu"); }, 10, "the land mode menu"));
    PLAY(p.click("LandModeMenuAddPoolButton"));
    PLAY(p.click("LandModeMenuSwimmingPoolMenuButton"));
    PLAY(p.wait_for([] { return shown("LandPoolMenu"); }, 10, "the pool menu"));
    PLAY(p.click("LandModeMenuPoolTypePoolButton"));
    PLAY(p.wait_for([] { return shown("LandPoolShapeMenu"); }, 10, "the pool shapes"));
    PLAY_REQUIRE(!shown("LandModeMenuPoolShapeGroundButton"), "no ground shape for a pool");
    PLAY(p.click("LandModeMenuPoolShapeStraightEdgesButton"));
    PLAY(p.wait_for([] { return shown("LandModeMenuPoolStyleButton1"); }, 10,
                    "the styles of the straight pool"));
}

// Two tiles by two dragged over the middle of the player's plot with the
// pool tool; the tool put down by a right click.
Script pool_laid(Player& p)
{
    const Group* g = group_list.get(group_list.player_group_number);
    PLAY_REQUIRE(g, "the player's company");
    const float cash = g->cash;
    PLAY(p.click("LandModeMenuPoolStyleButton1"));
    PLAY(p.wait_for([] { return land_tool() == LandEdit::tool_add_pool_tiles; }, 10,
                    "the pool tool in hand"));
    D3DVECTOR middle{};
    PLAY_REQUIRE(road::bought_land(middle), "the player's plot");
    // A tile is 8 cells of 32 world units: the drag ends a tile further on
    // both axes.
    const D3DVECTOR end{middle.x + 256.0f, middle.y + 256.0f, middle.z};
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    PLAY_REQUIRE(screen_of(middle, ax, ay) && screen_of(end, bx, by), "the plot on the screen");
    PLAY(p.hover_world(ax, ay));
    PLAY(p.drag_world(ax, ay, bx, by));
    PLAY(p.wait_for([] { return land_pool() && land_pool()->tile_count == 4; }, 10,
                    "four pool tiles laid"));
    PLAY_REQUIRE(g->cash < cash, "the tiles paid");
    p.note("a pool of four tiles laid for " + std::to_string(int64_t(cash - g->cash)));
    PLAY(p.click_world(bx, by, 1));
    PLAY(p.wait_for([] { return land_tool() == LandEdit::tool_none; }, 10,
                    "the pool tool put down"));
    PLAY_REQUIRE(land_pool()->tile_count == 4, "the right click laid nothing more");
}

// The pool's window by a double click on the middle of one of its tiles,
// the water the tile's model shows below the ground.
Script pool_window_opened(Player& p)
{
    const ItemOutdoorFacility* f = pool_facility();
    PLAY_REQUIRE(f, "a pool tile's facility");
    const D3DVECTOR at{f->position.x, f->position.y, f->position.z - 42.0f};
    int32_t x = 0, y = 0;
    PLAY_REQUIRE(screen_of(at, x, y), "the tile on the screen");
    PLAY(p.hover_world(x, y));
    PLAY(p.click_world(x, y, 0, 2));
    PLAY(p.wait_for([] { return shown("ItemDetail"); }, 10, "the pool's window"));
}

Script outdoor_pool(Player& p)
{
    PLAY(road::start_a_game(p));
    PLAY(road::stop_time(p));
    PLAY(road::buy_plot(p));
    PLAY(pool_menu_open(p));
    PLAY(shoot(p, "LandModeMenu", "land-pool-menu"));
    PLAY(pool_laid(p));
    PLAY(pool_window_opened(p));

    // The facility's page, with the pool's picture in the place of a model.
    PLAY(p.wait_for(
        [] {
            return shown("ItemDetailOutdoorFacilityInfoTab") && !shown("ItemDetailNormalInfoTab");
        },
        10, "the pool's information page without the plain information"));
    PLAY_REQUIRE(shown("ItemDetailSpecialInfoTab"), "the facility's information group");
    PLAY_REQUIRE(shown("ItemDetail_Pool_Icon") && !shown("ItemDetail_ModelShow"),
                 "the pool's picture, not a model");
    PLAY_REQUIRE(text_of("ItemDetailSpecialInfoNameText") == "Swimming pool",
                 "the pool's name, not \"" << text_of("ItemDetailSpecialInfoNameText") << "\"");
    Pool* pool = land_pool();
    const int32_t fee = pool->price;
    PLAY_REQUIRE(fee == 15, "the pool's fee the indoor pool's default, not " << fee);
    const std::string rate = text_of("ItemDetailOutdoorFacilityInfoRateValueText");
    PLAY_REQUIRE(rate.find("15") != std::string::npos, "the fee shown, not \"" << rate << "\"");
    PLAY_REQUIRE(text_of("ItemDetailSpecialInfoMCostValueText") ==
                     "$" + std::to_string(pool->upkeep),
                 "the pool's upkeep " << pool->upkeep << " shown, not \""
                                      << text_of("ItemDetailSpecialInfoMCostValueText") << "\"");
    PLAY(shoot(p, "ItemDetail", "item-pool"));

    // A pool's fee moves in tens within the pool room's limits.
    PLAY(p.click("ItemDetailOutdoorFacilityInfoRateIncButton"));
    PLAY_REQUIRE(pool->price == 25, "the fee ten higher, not " << pool->price);
    PLAY(p.wait_for(
        [] {
            return text_of("ItemDetailOutdoorFacilityInfoRateValueText").find("25") !=
                   std::string::npos;
        },
        10, "the raised fee shown"));
    for (int i = 0; i < 3; ++i)
        PLAY(p.click("ItemDetailOutdoorFacilityInfoRateDecButton"));
    PLAY_REQUIRE(pool->price == 0, "the fee down to the lowest, not " << pool->price);
    PLAY(p.wait_for(
        [] {
            const DialogObject* b = shown_control("ItemDetailOutdoorFacilityInfoRateDecButton");
            return b && !unclickable(*b).empty();
        },
        10, "the lower button off at the lowest fee"));

    PLAY(p.click("ItemDetailOutdoorFacilityIncomeButton"));
    PLAY(p.wait_for([] { return shown("ItemDetailOutdoorFacilityIncomeTab"); }, 10,
                    "the pool's income page"));
    PLAY_REQUIRE(!shown("ItemDetailOutdoorFacilityInfoTab"), "one page at a time");
    for (const char* figure : {"ItemDetailOutdoorFacilityIncomeRevenueValueText",
                               "ItemDetailOutdoorFacilityIncomeExpenseValueText",
                               "ItemDetailOutdoorFacilityIncomeProfitValueText"})
        PLAY_REQUIRE(!text_of(figure).empty(), figure << " shows the pool's figure");
    PLAY(shoot(p, "ItemDetail", "item-pool-income"));
    PLAY(p.click("ItemDetailOutdoorFacilityInfoD1Button"));
    PLAY(p.wait_for([] { return shown("ItemDetailOutdoorFacilityInfoTab"); }, 10,
                    "the information page again"));
    PLAY(p.click("ItemDetailCloseButton"));
    PLAY(p.wait_for([] { return !shown("ItemDetail"); }, 10, "the pool's window closed"));
}

TOUR_LEG(OutdoorPool, outdoor_pool, 2000)

} // namespace
