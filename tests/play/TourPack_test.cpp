// The screenshot tour's item windows whose settings tabs belong to the
// pack's lamp, painting, dyeable sofa, meeting room service desk and paid
// attraction: each item placed from the browser, its window opened by a
// double click and its tab worked by its buttons (TourLeg.h).
#include "PlayInput.h"
#include "Road.h"
#include "TourLeg.h"
#include "TourSteps.h"

#include "firms/Firm.h"
#include "firms/Service.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDecor.h"
#include "items/ItemDef.h"
#include "items/ItemLights.h"

#include <cstring>
#include <string>

namespace {

using namespace play;
using tour::an_inn_entered;
using tour::open_item_window;
using tour::shoot;

// The placed item of that code; none when there is none.
Item* placed(const char* code)
{
    for (int32_t n = item_array.count(); n >= 1; --n)
        if (Item* it = item_array.get(n); it && !it->ghost)
            if (const ItemDef* d = it->def(); d && std::strcmp(d->head.name, code) == 0)
                return it;
    return nullptr;
}

// The item window's tab for the item shown, in the place of the plain
// information group.
Script tab_shown(Player& p, const char* tab)
{
    PLAY(p.wait_for([tab] { return shown(tab) && !shown("ItemDetailNormalInfoTab"); }, 10,
                    std::string("the tab ") + tab + " without the plain information"));
}

// A double click on the middle of a placed item's box, where a painting
// hangs above its wall cell; the item window of it.
Script open_window_of(Player& p, const Item& it)
{
    const ItemDef* d = it.def();
    const D3DVECTOR at{it.position.x, it.position.y, it.position.z + (d ? d->box[5] / 2.0f : 0.0f)};
    int32_t x = 0, y = 0;
    PLAY_REQUIRE(screen_of(at, x, y), "the item on the screen");
    if (!shown("ItemMenu"))
        PLAY(p.click("ItemButton"));
    if (shown("ItemListExCloseButton"))
        PLAY(p.click("ItemListExCloseButton"));
    PLAY(p.click_world(x, y, 0, 2));
    PLAY(p.wait_for([] { return shown("ItemDetail"); }, 10, "the item window"));
}

// An item from the browser placed with its middle on the cell, its window
// opened by a double click and pictured with its tab.
Script item_tab(Player& p, const char* class_code, const char* type_code, const char* code,
                int32_t x, int32_t y, const char* tab, std::string picture)
{
    PLAY(road::place_item(p, class_code, type_code, code, x, y));
    PLAY(open_item_window(p, x, y));
    PLAY(tab_shown(p, tab));
    PLAY(shoot(p, "ItemDetail", picture));
}

Script close_item_window(Player& p)
{
    PLAY(p.click("ItemDetailCloseButton"));
    PLAY(p.wait_for([] { return !shown("ItemDetail"); }, 10, "the item window closed"));
}

// A lamp on the lobby floor: its brightness and reach sliders, without the
// wall height buttons of a wall lamp.
Script lamp_window(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(item_tab(p, "TBLLAMP", "TABLELAMP", "DEMO\\LAMP01", 6, 8, "ItemDetailLightTab",
                  "item-lamp"));
    PLAY_REQUIRE(!shown("ItemDetailLightVPosAddB") && !shown("ItemDetailLightVPosMinusB"),
                 "a standing lamp shows no wall height buttons");
    PLAY(close_item_window(p));
}

TOUR_LEG(LampWindow, lamp_window, 2000)

// A painting on the lobby's left wall, raised by its height button.
Script painting_window(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(road::place_item(p, "PAINTING", "PAINTING", "DEMO\\PAINTING01", 0, 15));
    auto* painting = dynamic_cast<ItemPainting*>(placed("DEMO\\PAINTING01"));
    PLAY_REQUIRE(painting, "the painting");
    PLAY(open_window_of(p, *painting));
    PLAY(tab_shown(p, "ItemDetailPaintingTab"));
    PLAY(shoot(p, "ItemDetail", "item-painting"));
    const float before = painting->vertical_offset;
    PLAY(p.click("ItemDetailPaintingVPosAddB"));
    PLAY_REQUIRE(painting->vertical_offset > before, "the painting hangs higher");
    PLAY(close_item_window(p));
}

TOUR_LEG(PaintingWindow, painting_window, 2000)

// A sofa dyed with the first dye from its dye box, the box's rows pictured open.
Script sofa_window(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(item_tab(p, "SOFA", "SOFA", "DEMO\\SOFA01", 6, 8, "ItemDetailDyeTab", "item-sofa"));
    PLAY(p.click("Std_ComboBoxStyle01Button"));
    PLAY(p.wait_for([] { return shown_named("ItemDetailDyeComboBoxRecord").size() > 1; }, 10,
                    "the dye rows"));
    PLAY(shoot(p, "ItemDetail", "item-sofa-dyes",
               tour::shows_marks_in("Std_ComboBoxStyle01Window")));
    // Row 1 is no dye, row 2 the table's first dye.
    PLAY(p.click_nth("ItemDetailDyeComboBoxRecord", 1));
    const Item* sofa = placed("DEMO\\SOFA01");
    PLAY(p.wait_for([sofa] { return sofa && sofa->itemdye_current() == 1; }, 10,
                    "the sofa dyed with the first dye"));
    PLAY(close_item_window(p));
}

TOUR_LEG(SofaWindow, sofa_window, 2000)

// A meeting room's service desk, whose boxes open the firm's office
// services: the postal service opened by its box.
Script service_desk_window(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(road::draw_room(p, "Meeting room", {12, 5, 20, 13}));
    PLAY(item_tab(p, "FACDESK", "SERVICEDESK", "DEMO\\SERVICEDESK01", 16, 9,
                  "ItemDetailReceptionDeskTab", "item-service-desk"));
    constexpr int32_t postal = 8;
    const Firm* inn = road::player_inn();
    const Service* s = inn ? inn->get_service(postal) : nullptr;
    PLAY_REQUIRE(s && !s->is_open(), "the postal service closed before");
    PLAY(p.click("ItemDetailReceptionDeskPostalBox"));
    PLAY(p.wait_for([s] { return s->is_open(); }, 10, "the postal service open"));
    PLAY(close_item_window(p));
}

TOUR_LEG(ServiceDeskWindow, service_desk_window, 2000)

// A paid attraction on the lobby floor: its fee raised on the information
// page, then its income page and back.
Script attraction_window(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(item_tab(p, "PAIDRIDE", "BOUNCYCASTLE", "DEMO\\BOUNCY01", 7, 9,
                  "ItemDetailOutdoorFacilityInfoTab", "item-attraction"));
    auto* ride = dynamic_cast<ItemClass84*>(placed("DEMO\\BOUNCY01"));
    PLAY_REQUIRE(ride, "the attraction");
    const int32_t fee = ride->price();
    PLAY(p.click("ItemDetailOutdoorFacilityInfoRateIncButton"));
    PLAY_REQUIRE(ride->price() == fee + 1, "the fee one higher, not " << ride->price());
    PLAY(p.click("ItemDetailOutdoorFacilityIncomeButton"));
    PLAY(tab_shown(p, "ItemDetailOutdoorFacilityIncomeTab"));
    PLAY_REQUIRE(!shown("ItemDetailOutdoorFacilityInfoTab"), "one page at a time");
    PLAY(shoot(p, "ItemDetail", "item-attraction-income"));
    PLAY(p.click("ItemDetailOutdoorFacilityInfoD1Button"));
    PLAY(tab_shown(p, "ItemDetailOutdoorFacilityInfoTab"));
    PLAY(close_item_window(p));
}

TOUR_LEG(AttractionWindow, attraction_window, 2000)

} // namespace
