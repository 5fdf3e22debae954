// The land editor over a land in the world: the ground of the world's
// sector under the camera, a land of 2 x 1 plots at the origin under the
// floor, its help lines over the ground and over a building, the buy offer
// on a double click, and the delete tool on this place's items only.
#include "BuildFixture.h"
#include "LandKit.h"

#include "build/LandEdit.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogResSets.h"
#include "firms/Firm.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "items/ItemArray.h"
#include "support/RecordingServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using build_test::BuildFixture;

const char* const hint_texts[][2] = {{"LandHint", "Land"},
                                     {"LandHintNoLandBought", "Not bought"},
                                     {"LandHintSelectedLand", "Selected"},
                                     {"LandHintViewInterior", "Inside the %1s"},
                                     {"PlaceInn", "inn"}};

class LandViewTest : public BuildFixture
{
public:
    Land* land = nullptr;

    void SetUp() override
    {
        BuildFixture::SetUp();
        for (const auto& [key, text] : hint_texts)
            dialog_res_sets.texts.collection.add("HELPMESSAGE", key, text,
                                                 static_cast<int32_t>(std::strlen(text)));
        // The ground the land lies on, as the pick of a scene point meets it.
        const cam_test::Quad ground{{{-4096.0f, -4096.0f, 0.0f},
                                     {4096.0f, -4096.0f, 0.0f},
                                     {4096.0f, 4096.0f, 0.0f},
                                     {-4096.0f, 4096.0f, 0.0f}}};
        outdoor->set_plane(cam_test::make_quads({ground}, {0.0f, 0.0f, 2000.0f}, true),
                           {0.0f, 0.0f, 0.0f}, 0.0f);
        land = &land_test::make_land(2, 1, "1 2");
        firm->place = land->place;
        world_view.focus_floor = 0;
        dialog_manager.root.zones = 1; // the mouse over the game view
        game.set_help_text(nullptr);
        LandEdit::hint_shown = 0;
        game.scenario = 0;
        game.sandbox_row = 0;
    }
    void TearDown() override
    {
        dialog_manager.root.zones = 0;
        world_view.selected_place = 0;
        game.set_help_text(nullptr);
        BuildFixture::TearDown();
        land_test::clear_lands();
    }
    static std::string help() { return game.help_text; }
};

// Over the ground of a plot the line says whether a place is selected and
// whether the plot is bought; a double click on a plot not bought offers
// it, a click selects the land's place; a sandbox, or a scenario that
// does not let the player buy land, shows and offers nothing.
TEST_F(LandViewTest, GroundHintsAndTheBuyOffer)
{
    ServiceLog log;
    RecordingMenuServices menus(log, menu_services());
    install_menu_services(&menus);
    // Scenario 1 without land buying, 2 with it.
    std::vector<ScenarioRow> scenarios(2);
    for (size_t i = 0; i < scenarios.size(); ++i) {
        std::memset(&scenarios[i], 0, sizeof scenarios[i]);
        scenarios[i].head.number = static_cast<uint16_t>(i + 1);
    }
    scenarios[1].permissions = 0x80;
    scenario_res.records = reinterpret_cast<uint8_t*>(scenarios.data());
    scenario_res.count = 2;
    const struct
    {
        bool selected, bought, sandbox;
        int32_t scenario;
        const char* line;
    } cases[] = {
        {true, true, false, 0, "Selected"}, {true, false, false, 0, "Not bought\nSelected"},
        {false, true, false, 0, "Land"},    {false, false, false, 0, "Land Not bought"},
        {false, false, true, 0, ""},        {false, false, false, 1, ""},
        {true, false, false, 1, ""},        {false, false, false, 2, "Land Not bought"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.selected << k.bought << k.sandbox << k.scenario);
        LandEdit e;
        if (k.selected)
            e.select_place(land->place);
        land->get_plot(1)->bought = k.bought ? 1 : 0;
        game.sandbox_row = k.sandbox ? 1 : 0;
        game.scenario = k.scenario;
        game.set_help_text(nullptr);
        log.clear();
        mouse_at(100.0f, 100.0f);
        no_click();
        EXPECT_EQ(e.click(), 0);
        EXPECT_EQ(help(), k.line);
        double_click();
        EXPECT_EQ(e.click(), 1);
        const bool offered = log.position("menu.buy_land_set_land") < log.calls.size();
        EXPECT_EQ(offered, !k.bought && !k.sandbox && k.scenario != 1);
        if (offered) {
            const std::pair<std::string, std::string> set_land{
                "menu.buy_land_set_land", std::to_string(place_list.get(land->place)->land) + " 1"};
            EXPECT_NE(std::find(log.texts.begin(), log.texts.end(), set_land), log.texts.end());
            EXPECT_EQ(log.calls.back(), "menu.show");
        }
        quick_click();
        EXPECT_EQ(e.click(), 1);
        EXPECT_EQ(e.place, land->place);
        no_click();
    }
    game.sandbox_row = 0;
    game.scenario = 0;
    scenario_res.records = nullptr;
    scenario_res.count = 0;
    install_menu_services(nullptr);
}

// Over a piece of an inn the line asks to look inside, naming the kind,
// and the land below gives no hint of its own.
TEST_F(LandViewTest, OverAnInnTheLineAsksToLookInside)
{
    firm_defs[0].firm_type = 4;
    const int32_t wall = standing_def(5);
    Item& it = put(wall, 4, 4, 4, 4);
    it.firm = firm->number;
    make_pickable(it);
    LandEdit e;
    mouse_at(it.position.x, it.position.y, 10.0f);
    no_click();
    EXPECT_EQ(e.click(), 0);
    EXPECT_EQ(help(), "Inside the inn");
    EXPECT_EQ(e.hint_shown, 1);
    mouse_at(100.0f, 300.0f);
    game.set_help_text(nullptr);
    EXPECT_EQ(e.click(), 0);
    EXPECT_EQ(help(), "Land Not bought") << "off the inn the ground speaks again";
    firm_defs[0].firm_type = 1;
}

// The delete tool takes this place's items on a double click and spares
// those of other places.
TEST_F(LandViewTest, DeleteToolSparesOtherPlacesItems)
{
    const int32_t chair = standing_def(5);
    Item& it = put(chair, 4, 4, 4, 4);
    make_pickable(it, true);
    const int32_t number = it.number;
    land_test::make_land(1, 1, "1");
    LandEdit e;
    e.select_place(land->place + 1);
    e.set_tool(LandEdit::tool_delete_item);
    mouse_at(it.position.x, it.position.y, 10.0f);
    double_click();
    EXPECT_EQ(e.click(), 0);
    ASSERT_NE(item_array.get(number), nullptr) << "another place's item";
    e.select_place(land->place);
    e.set_tool(LandEdit::tool_delete_item);
    EXPECT_EQ(e.click(), 0);
    EXPECT_EQ(item_array.get(number), nullptr);
    EXPECT_EQ(floor->item_count(), 0);
}

} // namespace
