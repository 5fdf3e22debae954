// The land cursors and the land build controller on lands made here: the
// land rectangle, the firm's span and help lines, the plot cursor's
// bounding rectangle, and the controller's place and tool rules.
#include "FirmFixture.h"
#include "LandKit.h"

#include "build/CObjectAddFirm.h"
#include "build/CObjectAddPlace.h"
#include "build/CObjectItem.h"
#include "build/LandEdit.h"
#include "dialog/DialogManager.h"
#include "en2d/DialogResSets.h"
#include "en3d/Actor.h"
#include "en3d/Scene.h"
#include "firms/Group.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "grounds/Town.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

// The tests build small lands from grid text, put a firm cursor, a plot cursor or a land
// controller on them, and read the results from the object's fields and from the global help line.
// The cursors get their position from a land rectangle or a mouse point, work out the cells they
// cover and then choose a state with its text. Lands, places, help texts, mouse buttons and the
// help line are globals shared by all tests, so the fixture fills them before each test and
// empties them afterwards.
const char* const land_keys[] = {"AddFirmTooSmallLand", "AddFirmNoCash",        "AddFirmOccupied",
                                 "AddFirmNotAvailable", "AddFirmNotFaceStreet", "AddFirmOK"};
// Texts without a place of their own.
const char* const plain_texts[][2] = {
    {"AddFirmGeneral", "General"}, {"PlaceInn", "Inn"}, {"PlaceBuilding", "Building"}};

class LandEditTest : public FirmFixture
{
protected:
    void SetUp() override
    {
        FirmFixture::SetUp();
        dialog_res_sets.init();
        for (const char* key : land_keys) {
            // The text holds its own key and a slot for the firm kind, so a result such as
            // "AddFirmNoCash|Inn" proves both which text was picked and which name went into it.
            const std::string text = std::string(key) + "|%1s";
            dialog_res_sets.texts.collection.add("HELPMESSAGE", key, text.c_str(),
                                                 static_cast<int32_t>(text.size()));
        }
        for (const auto& [key, text] : plain_texts)
            dialog_res_sets.texts.collection.add("HELPMESSAGE", key, text,
                                                 static_cast<int32_t>(std::strlen(text)));
        // Start with an empty help line and no mouse button, because validate() takes another path
        // while a button is held.
        game.set_help_text(nullptr);
        dialog_manager.root.buttons[0] = 0;
    }
    void TearDown() override
    {
        // The lands go before the base fixture is torn down; clear_lands() then unloads the grid
        // and land rows and empties the place list, so the next test's first place is number 1
        // again.
        land_list.clear();
        FirmFixture::TearDown();
        land_test::clear_lands();
        dialog_res_sets.free();
        game.set_help_text(nullptr);
        world_view.selected_place = 0;
        dialog_manager.root.buttons[0] = 0;
    }

    Land& land(int w, int h, const std::string& rows) { return land_test::make_land(w, h, rows); }
    static std::string help() { return game.help_text; }
};

// rect keeps the corners in the order given, while norm_rect sorts each axis: x 5 and 2 become
// 2..5, y 7 and 3 become 3..7.
TEST_F(LandEditTest, LandRectangleKeepsBothForms)
{
    CObjectAddPlace c;
    c.set_land_rect(5, 7, 2, 3);
    EXPECT_EQ((std::array<int32_t, 4>{c.rect[0], c.rect[1], c.rect[2], c.rect[3]}),
              (std::array<int32_t, 4>{5, 7, 2, 3}));
    EXPECT_EQ(
        (std::array<int32_t, 4>{c.norm_rect[0], c.norm_rect[1], c.norm_rect[2], c.norm_rect[3]}),
        (std::array<int32_t, 4>{2, 3, 5, 7}));
}

// The cells a firm covers around the cell under the mouse, by direction.
TEST_F(LandEditTest, FirmSpansTurnWithTheBuilding)
{
    // An odd side reaches equally far both ways and an even side has its extra cell on the high
    // side: around cell 5, width 3 covers 4..6 and depth 2 covers 5..6. Directions 64 and 192 swap
    // the two sides; 32 lies between the quarter turns and is refused.
    const struct
    {
        int32_t w, d;
        uint8_t dir;
        bool ok;
        int32_t x1, y1, x2, y2;
    } cases[] = {{3, 2, 0, true, 4, 5, 6, 6},  {3, 2, 128, true, 4, 5, 6, 6},
                 {3, 2, 64, true, 5, 4, 6, 6}, {3, 2, 192, true, 5, 4, 6, 6},
                 {1, 1, 0, true, 5, 5, 5, 5},  {3, 2, 32, false, 0, 0, 0, 0}};
    for (const auto& k : cases) {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        EXPECT_EQ(CObjectAddFirm::span(5, 5, k.w, k.d, k.dir, x1, y1, x2, y2), k.ok);
        if (!k.ok)
            continue;
        EXPECT_EQ((std::array<int32_t, 4>{x1, y1, x2, y2}),
                  (std::array<int32_t, 4>{k.x1, k.y1, k.x2, k.y2}))
            << int(k.dir);
        EXPECT_EQ(x2 - x1 + 1, k.dir == 64 || k.dir == 192 ? k.d : k.w);
    }
}

// The general line, with the state's text below it; the too-small text
// alone; the firm kind named in the state's text.
TEST_F(LandEditTest, FirmHelpLinesByState)
{
    FirmText t;
    t.type = "HOTEL4";
    const int32_t inn = add_row(t, "INN");
    CObjectAddFirm c;
    const struct
    {
        int32_t state;
        std::string text;
    } cases[] = {{1, "General"},
                 {2, "AddFirmTooSmallLand|Inn"},
                 {3, "General\nAddFirmNoCash|Inn"},
                 {6, "General\nAddFirmNotFaceStreet|Inn"},
                 {7, "General\nAddFirmOK|Inn"}};
    for (const auto& k : cases) {
        // Cleared for each case, so a text left by the case before cannot make this one pass.
        game.set_help_text(nullptr);
        c.state = k.state;
        c.place_help_text(inn);
        EXPECT_EQ(help(), k.text) << k.state;
    }
    game.set_help_text("kept");
    c.state = 9;
    c.place_help_text(inn);
    EXPECT_EQ(help(), "kept") << "an unknown state changes nothing";
    c.state = 3;
    // Row 0 names no firm, so the kind falls back to the general word "Building".
    c.place_help_text(0);
    EXPECT_EQ(help(), "General\nAddFirmNoCash|Building");
}

// A firm of even width or depth is centred on a land cell corner: the
// mouse point is shifted by half a cell first; a held button shows only the
// general line.
TEST_F(LandEditTest, EvenSidesShiftByHalfACellAndADragShowsTheGeneralLine)
{
    land(6, 6,
         "1 1 1 1 1 1\r\n1 1 1 1 1 1\r\n1 1 1 1 1 1\r\n1 1 1 1 1 1\r\n1 1 1 1 1 1\r\n1 1 1 1 1 1");
    const struct
    {
        int32_t w, d;
        // A land cell is 1024 units, so the mouse at 2048 is at the start of cell 2. An even side
        // is moved back by 512 to 1536, in cell 1, and covers 1..2; an odd side stays at cell 2
        // and covers 1..3. Each axis is shifted by itself, as the 2 x 3 case shows.
        std::array<int32_t, 4> rect;
    } cases[] = {{2, 2, {1, 1, 2, 2}}, {3, 3, {1, 1, 3, 3}}, {2, 3, {1, 1, 2, 3}}};
    for (const auto& k : cases) {
        FirmText t;
        t.type = "HOTEL4";
        t.land_width = k.w, t.land_height = k.d;
        const int32_t row = add_row(t, "INN");
        CObjectAddFirm c;
        c.setup(1, row, nullptr);
        c.set_angles(0.0f, 0.0f, 0.0f);
        // The corner between land cells 1 and 2 each way.
        c.move_to(2048.0f, 2048.0f, 0.0f, 0);
        c.validate();
        EXPECT_EQ((std::array<int32_t, 4>{c.norm_rect[0], c.norm_rect[1], c.norm_rect[2],
                                          c.norm_rect[3]}),
                  k.rect)
            << k.w << " x " << k.d;
    }
    FirmText t;
    t.type = "HOTEL4";
    CObjectAddFirm c;
    c.setup(1, add_row(t, "INN"), nullptr);
    // Set to another state first, so that the general state checked at the end must come from
    // validate().
    c.state = CObjectAddFirm::state_fits;
    game.set_help_text(nullptr);
    dialog_manager.root.buttons[0] = DialogObject::bits_held;
    c.validate();
    EXPECT_EQ(help(), "General");
    EXPECT_EQ(c.state, CObjectAddFirm::state_general);
}

// can_place() does more than answer: it also sets the cursor's state and writes the help line. No
// plot is bought here, yet the reported reason is the lack of cash.
TEST_F(LandEditTest, NegativeBalanceRefusesAFirmWithItsText)
{
    Land& l = land(4, 4, "1 1 1 1\r\n1 1 1 1\r\n1 1 1 1\r\n1 1 1 1");
    (void)l;
    FirmText t;
    t.type = "HOTEL4";
    const int32_t inn = add_row(t, "INN");
    CObjectAddFirm c;
    c.setup(1, inn, nullptr);
    c.set_land_rect(0, 0, 1, 1);
    group_list.get(group)->cash = -1.0f;
    EXPECT_EQ(c.can_place(), 0);
    EXPECT_EQ(c.state, CObjectAddFirm::state_no_cash);
    EXPECT_EQ(help(), "General\nAddFirmNoCash|Inn");
}

// An L-shaped plot shows as its bounding rectangle; a click on the view
// buys nothing.
TEST_F(LandEditTest, PlotCursorShowsTheBoundingRectangleAndNeverBuysByClick)
{
    // Plot 1 has three cells within columns 0..1 and rows 0..1; the fourth cell of that rectangle
    // belongs to plot 2, so the rectangle shown is larger than the plot.
    Land& l = land(3, 2, "1 2 2\r\n1 1 2");
    CObjectAddPlace c;
    c.setup(1, 1);
    c.validate();
    EXPECT_EQ(
        (std::array<int32_t, 4>{c.norm_rect[0], c.norm_rect[1], c.norm_rect[2], c.norm_rect[3]}),
        (std::array<int32_t, 4>{0, 0, 1, 1}));
    dialog_manager.root.buttons[0] = DialogObject::bits_quick;
    EXPECT_EQ(c.refresh(), 0);
    EXPECT_EQ(l.get_plot(1)->bought, 0);

    CObjectAddPlace none;
    // The land has plots 1 and 2 only. For plot 7 the rectangle is marked by -1 and placing is
    // refused.
    none.setup(1, 7);
    none.validate();
    EXPECT_EQ(none.rect[0], -1) << "a plot without cells";
    EXPECT_EQ(none.can_place(), 0);
}

// The selected place shows its plot marker in its world's scene; another
// selection, or none, takes it away again.
TEST_F(LandEditTest, OnlyTheSelectedPlaceShowsItsMarker)
{
    Scene scene;
    World world;
    world.scene = &scene;
    world.has_scene = 1;
    land(2, 2, "1 1\r\n1 1");
    land(1, 1, "1");
    Place& a = *place_list.get(1);
    Place& b = *place_list.get(2);
    // Both places share one world, so the marker has to be taken away by the change of selection
    // and not by a change of world.
    a.world = b.world = &world;
    LandEdit e;
    e.select_place(1);
    // These two stop the test on failure, since the next check reads through the actor.
    ASSERT_NE(a.actor, nullptr);
    ASSERT_NE(a.sector, nullptr);
    EXPECT_EQ(a.actor->sector, a.sector);
    EXPECT_EQ(b.actor, nullptr);
    e.select_place(2);
    EXPECT_EQ(a.actor, nullptr);
    EXPECT_EQ(a.sector, nullptr);
    EXPECT_NE(b.actor, nullptr);
    e.clear_place();
    EXPECT_EQ(b.actor, nullptr);
    EXPECT_EQ(b.sector, nullptr);
    // The scene and world are locals, but the places live on in the global list until TearDown, so
    // the pointers are cleared before they would dangle.
    a.world = b.world = nullptr;
    world.scene = nullptr;
    world.has_scene = 0;
}

// select_place() returns the number of a newly selected place and 0 when it is already selected.
// Only a real change drops the tool and its cursor.
TEST_F(LandEditTest, SelectingPlacesAndTools)
{
    land(2, 2, "1 1\r\n1 1");
    land(2, 2, "1 1\r\n1 1");
    LandEdit e;
    EXPECT_TRUE(e.tool_valid(0));
    EXPECT_FALSE(e.tool_valid(2)) << "tools need a place";
    // tool_valid() accepts 12 even without a place, but set_tool(12) below leaves the tool at 0,
    // so a true answer here does not mean that the tool can be set.
    EXPECT_TRUE(e.tool_valid(12));
    EXPECT_EQ(e.select_place(1), 1);
    EXPECT_TRUE(e.tool_valid(2));
    e.set_tool(LandEdit::tool_add_firm);
    ASSERT_NE(dynamic_cast<CObjectAddFirm*>(e.cursor), nullptr);
    // The global points to the controller's own cursor and must become null together with it, as
    // the firm fitting code reports its state through this pointer.
    EXPECT_EQ(add_firm_cursor, e.cursor);
    e.set_mouse_mode(1);
    EXPECT_EQ(e.select_place(1), 0) << "the same place again";
    EXPECT_EQ(e.tool, LandEdit::tool_add_firm);
    EXPECT_EQ(e.select_place(2), 2);
    EXPECT_EQ(e.tool, 0);
    EXPECT_EQ(e.move_mode, 0);
    EXPECT_EQ(e.cursor, nullptr);
    EXPECT_EQ(add_firm_cursor, nullptr);
    for (int32_t bad : {-1, 12}) {
        e.set_tool(bad);
        EXPECT_EQ(e.tool, 0);
    }
    e.set_tool(LandEdit::tool_place_item);
    EXPECT_NE(dynamic_cast<CObjectItem*>(e.cursor), nullptr);
    // Deleting works without a cursor object, so the item cursor of the tool before has to be
    // gone.
    e.set_tool(LandEdit::tool_delete_item);
    EXPECT_EQ(e.cursor, nullptr);
}

TEST_F(LandEditTest, LandBuyingFollowsTheGameRules)
{
    // The game's values are saved and put back at the end. The checks are EXPECTs, which go on
    // after a failure, so the restoring lines are still reached.
    const int8_t sandbox = game.sandbox_row;
    const int32_t scenario = game.scenario;
    game.scenario = 0;
    game.sandbox_row = 0;
    EXPECT_TRUE(LandEdit::land_buying_allowed());
    game.sandbox_row = 1;
    EXPECT_FALSE(LandEdit::land_buying_allowed());
    // The sandbox row goes back to 0 so that the next refusal can come only from the scenario and
    // tutorial values.
    game.sandbox_row = 0;
    game.scenario = 1, tutorial.step = 1, tutorial.bytes.hide_land_hint = 1;
    EXPECT_FALSE(LandEdit::land_buying_allowed());
    game.scenario = 0, tutorial.step = 0, tutorial.bytes.hide_land_hint = 0;
    game.sandbox_row = sandbox;
    game.scenario = scenario;
}

} // namespace
