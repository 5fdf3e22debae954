// The item detail window on the build fixture's floor, on the null device:
// the tab each item class opens, the figures of the information tabs, the
// pool's icon, Escape, the tutorial's gate, the preview distances, the
// picture and decoration cycles; the firm window's gate and layout; the
// unit window's combo-row callbacks.
#include "ReleaseOver.h"
#include "game/BuildFixture.h"

#include "detail/i_detailsupplier.h"
#include "detail/i_firmdetail.h"
#include "detail/i_itemdetail.h"
#include "detail/i_unitdetail.h"
#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogText.h"
#include "firms/FirmList.h"
#include "firms/Performance.h"
#include "firms/Service.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"
#include "ilib/Filetxt.h"
#include "items/ItemCounters.h"
#include "items/ItemDecor.h"
#include "items/ItemDoors.h"
#include "items/ItemLeisure.h"
#include "items/ItemLights.h"
#include "items/ItemSet.h"
#include "menu/i_combobox.h"
#include "menu/i_menuset.h"
#include "menu/i_menusupplier.h"
#include "screens/i_performancelistmenu.h"
#include "support/DialogStore.h"
#include "support/NullSys3D.h"
#include "support/TestFirm.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"
#include "tables/DyeTables.h"
#include "tables/TmChangeRes.h"
#include "win32/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t flags = 0x062002F6 | 0x1000;

class ItemDetailTest : public build_test::BuildFixture
{
public:
    std::optional<DialogStore> store;
    // The fixture's own window, separate from the item_detail of the menu set. Tests that go
    // through the menu set or the stage's list reach that other one instead.
    ItemDetail window;

    // Describes every control the tests touch, then creates the window from these descriptions.
    // Parent and child are tied only by name, so a name in a child list must match the name of its
    // own description exactly. A new control has to be described before the create call at the
    // end.
    void SetUp() override
    {
        BuildFixture::SetUp();
        store.emplace(2);
        store->add(2, "ItemDetail", 0, 100, 400, 500, flags,
                   {"ItemDetail_ModelShow", "ItemDetail_Pool_Icon", "ItemDetailCenterButton",
                    "ItemDetailCloseButton", "ItemDetailNormalInfoTab", "ItemDetailSpecialInfoTab",
                    "ItemDetailPaintingTab", "ItemDetailLightTab", "ItemDetailDyeTab",
                    "ItemDetailFrontDeskTab", "ItemDetailPerformanceTab",
                    "ItemDetailOutdoorFacilityInfoTab", "ItemDetailOutdoorFacilityIncomeTab",
                    "ItemDetailReceptionDeskTab", "ItemDetailLobbyDoorTab"});
        store->add(2, "ItemDetailReceptionDeskTab", 0, 400, 400, 100, flags,
                   {"ItemDetailReceptionDeskCourierBox", "ItemDetailReceptionDeskPostalBox"});
        store->add(1, "ItemDetailReceptionDeskCourierBox", 0, 0, 40, 40, flags);
        store->add(1, "ItemDetailReceptionDeskPostalBox", 50, 0, 40, 40, flags);
        store->add(1, "ItemDetail_ModelShow", 10, 10, 200, 200, flags);
        store->add(1, "ItemDetail_Pool_Icon", 10, 10, 200, 200, flags);
        store->add(1, "ItemDetailCenterButton", 220, 10, 40, 40, flags);
        store->add(1, "ItemDetailCloseButton", 270, 10, 40, 40, flags);
        info_tab("ItemDetailNormalInfoTab", "ItemDetail");
        info_tab("ItemDetailSpecialInfoTab", "ItemDetailSpecialInfo");
        store->add(2, "ItemDetailPaintingTab", 0, 400, 400, 100, flags,
                   {"ItemDetailPaintingTexturePrevB", "ItemDetailPaintingTextureNextB",
                    "ItemDetailPaintingVPosMinusB", "ItemDetailPaintingVPosAddB"});
        store->add(1, "ItemDetailPaintingTexturePrevB", 0, 0, 40, 40, flags);
        store->add(1, "ItemDetailPaintingTextureNextB", 50, 0, 40, 40, flags);
        store->add(1, "ItemDetailPaintingVPosMinusB", 100, 0, 40, 40, flags);
        store->add(1, "ItemDetailPaintingVPosAddB", 150, 0, 40, 40, flags);
        store->add(2, "ItemDetailLobbyDoorTab", 0, 400, 400, 100, flags,
                   {"ItemDetailLobbyDoorTexturePrevB", "ItemDetailLobbyDoorTextureNextB"});
        store->add(1, "ItemDetailLobbyDoorTexturePrevB", 0, 0, 40, 40, flags);
        store->add(1, "ItemDetailLobbyDoorTextureNextB", 50, 0, 40, 40, flags);
        store->add(2, "ItemDetailLightTab", 0, 400, 400, 100, flags,
                   {"ItemDetailLightVPosMinusB", "ItemDetailLightVPosAddB",
                    "ItemDetailLightVPosText", "ItemDetailLightRadiusSliderGroup"});
        store->add(2, "ItemDetailLightRadiusSliderGroup", 0, 50, 300, 40, flags,
                   {"ItemDetailLigthRadiusCropGroup", "ItemDetailLightRadiusSlider"});
        store->add(2, "ItemDetailLigthRadiusCropGroup", 0, 0, 300, 20, flags);
        store->add(7, "ItemDetailLightRadiusSlider", 0, 20, 200, 20, flags);
        store->add(1, "ItemDetailLightVPosMinusB", 0, 0, 40, 40, flags);
        store->add(1, "ItemDetailLightVPosAddB", 50, 0, 40, 40, flags);
        store->add(3, "ItemDetailLightVPosText", 100, 0, 40, 40, flags);
        store->add(2, "ItemDetailDyeTab", 0, 400, 400, 100, flags,
                   {"ItemDetailDyeComboBoxGroup", "ItemDetailDyeApplyToAllButton"});
        store->add(2, "ItemDetailDyeComboBoxGroup", 0, 0, 200, 140, flags,
                   {"Std_ComboBoxStyle01ComboBoxList", "Std_ComboBoxStyle01Button",
                    "Std_ComboBoxStyle01ButtonTexture"});
        store->add(1, "Std_ComboBoxStyle01Button", 180, 0, 20, 20, flags);
        store->add(3, "Std_ComboBoxStyle01ButtonTexture", 0, 0, 170, 20, flags);
        store->add(2, "Std_ComboBoxStyle01ComboBoxList", 0, 20, 200, 120, flags,
                   {"Std_ComboBoxStyle01Window", "Std_ComboBoxStyle01Slider",
                    "Std_ComboBoxStyle01ButtonUp", "Std_ComboBoxStyle01ButtonDown"});
        store->add(7, "Std_ComboBoxStyle01Slider", 180, 20, 20, 80, flags).size2 = {0, 0};
        store->add(1, "Std_ComboBoxStyle01ButtonUp", 180, 0, 20, 20, flags);
        store->add(1, "Std_ComboBoxStyle01ButtonDown", 180, 100, 20, 20, flags);
        store->add(2, "Std_ComboBoxStyle01Window", 0, 0, 200, 120, flags, {"STD_Scroll_Space"});
        store->add(2, "STD_Scroll_Space", 0, 0, 200, 0, flags);
        store->add(2, "ItemDetailDyeComboBoxRecord", 0, 0, 200, 20, flags,
                   {"ItemDetailDyeComboBoxRecordTexture", "ItemDetailDyeComboBoxRecordText"});
        store->add(1, "ItemDetailDyeComboBoxRecordTexture", 0, 0, 200, 20, flags);
        store->add(3, "ItemDetailDyeComboBoxRecordText", 0, 0, 200, 20, flags);
        store->add(1, "ItemDetailDyeApplyToAllButton", 250, 0, 40, 40, flags);
        store->add(2, "ItemDetailOutdoorFacilityInfoTab", 0, 400, 400, 100, flags,
                   {"ItemDetailOutdoorFacilityIncomeButton",
                    "ItemDetailOutdoorFacilityInfoRateIncButton",
                    "ItemDetailOutdoorFacilityInfoRateDecButton"});
        for (const char* b :
             {"ItemDetailOutdoorFacilityIncomeButton", "ItemDetailOutdoorFacilityInfoRateIncButton",
              "ItemDetailOutdoorFacilityInfoRateDecButton"})
            store->add(1, b, 0, 0, 40, 40, flags);
        store->add(2, "ItemDetailOutdoorFacilityIncomeTab", 0, 400, 400, 100, flags,
                   {"ItemDetailOutdoorFacilityInfoD1Button"});
        store->add(1, "ItemDetailOutdoorFacilityInfoD1Button", 0, 0, 40, 40, flags);
        // Fifteen star names: Full01 to Full05, then Half01 to Half05, then Blank01 to Blank05.
        // Each of the five stars has three controls, of which the window is to show one.
        std::vector<std::string> names;
        for (const char* form : {"Full", "Half", "Blank"})
            for (int i = 1; i <= 5; ++i)
                names.push_back(std::string("ItemDetailPerformanceTab_SverageServiceQuality_") +
                                form + "0" + std::to_string(i));
        int32_t x = 0;
        // x grows before it is used, so the first control stands at 12 and the fifteenth at 180,
        // which still fits the row of 300.
        for (const std::string& n : names)
            store->add(1, n.c_str(), x += 12, 0, 10, 10, flags);
        DialogDesc& row = store->add(2, "ItemDetailPerformanceTab_Text02", 0, 0, 300, 30, flags);
        // The names are computed, so they cannot go into the child list of the add call; they are
        // interned and attached one by one.
        for (const std::string& n : names)
            row.add_child(dialog_res_sets.intern(n.c_str()));
        store->add(2, "ItemDetailPerformanceTab", 0, 400, 400, 100, flags,
                   {"ItemDetailPerformanceTab_Text02", "ItemDetailPerformanceStartTimeValueT",
                    "ItemDetailPerformanceStartTimeIncB", "ItemDetailPerformanceDurationDecB",
                    "ItemDetailPerformanceChangeB"});
        store->add(3, "ItemDetailPerformanceStartTimeValueT", 0, 40, 100, 20, flags);
        store->add(1, "ItemDetailPerformanceChangeB", 60, 60, 20, 20, flags);
        store->add(1, "ItemDetailPerformanceStartTimeIncB", 0, 60, 20, 20, flags);
        store->add(1, "ItemDetailPerformanceDurationDecB", 30, 60, 20, 20, flags);
        store->add(2, "ItemDetailFrontDeskTab", 0, 400, 400, 100, flags,
                   {"ItemDetailFrontDeskFComboBoxGroup", "ItemDetailFrontDeskClerkNumValueText",
                    "ItemDetailFrontDeskMinusClerkButton"});
        store->add(3, "ItemDetailFrontDeskClerkNumValueText", 300, 0, 40, 20, flags);
        store->add(1, "ItemDetailFrontDeskMinusClerkButton", 350, 0, 20, 20, flags);
        store->add(2, "ItemDetailFrontDeskFComboBoxGroup", 0, 0, 200, 100, flags,
                   {"ItemDetailFrontDeskFComboBoxB", "ItemDetailFrontDeskFComboBoxBText",
                    "ItemDetailFrontDeskFComboBox"});
        store->add(1, "ItemDetailFrontDeskFComboBoxB", 180, 0, 20, 20, flags);
        store->add(3, "ItemDetailFrontDeskFComboBoxBText", 0, 0, 170, 20, flags);
        store->add(2, "ItemDetailFrontDeskFComboBox", 0, 20, 200, 80, flags,
                   {"ItemDetailFrontDeskFComboBoxWindow"});
        store->add(2, "ItemDetailFrontDeskFComboBoxWindow", 0, 0, 200, 80, flags);
        store->add(2, "ItemDetailFrontDeskFComboBoxR", 0, 0, 200, 20, flags,
                   {"ItemDetailFrontDeskFComboBoxRTexture", "ItemDetailFrontDeskFComboBoxRText"});
        store->add(1, "ItemDetailFrontDeskFComboBoxRTexture", 0, 0, 200, 20, flags);
        store->add(3, "ItemDetailFrontDeskFComboBoxRText", 0, 0, 200, 20, flags);
        // Each key is entered as its own text, with its length given without the closing null.
        for (const char* key : {"Reception", "Cashier", "Information", "Concierge"})
            dialog_res_sets.texts.collection.add("ITEMDETL", key, key,
                                                 static_cast<int32_t>(std::strlen(key)));
        dialog_res_sets.texts.collection.add("ITEMDETL", "NoDye", "Plain", 5);
        // The scenario and the tutorial are globals that can keep the window from opening. They
        // are cleared before the window is created, and again in TearDown for the tests that
        // follow.
        game.scenario = 0;
        tutorial.step = 0;
        tutorial.bytes = TutorialBytes{};
        ASSERT_TRUE(window.create(0));
    }
    void TearDown() override
    {
        // The window goes before the descriptions it was created from. The texture-change table is
        // global too, so records added by pictures() are unloaded here and the next test counts
        // from an empty table.
        window.release();
        tm_change_res.unload();
        store.reset();
        game.scenario = 0;
        tutorial.step = 0;
        tutorial.bytes = TutorialBytes{};
        input.ev_char = 0;
        clear_test_units();
        BuildFixture::TearDown();
    }
    // One information tab with its name, cost, maintenance and date texts, named by the prefix:
    // "ItemDetail" gives "ItemDetailCostValueText". The four texts start at 0, 35, 70 and 105 and
    // are 30 high, so the last ends at 135 inside the tab's 150.
    void info_tab(const char* tab, const char* prefix)
    {
        const std::string p = prefix;
        const std::string n[4] = {p + "NameText", p + "CostValueText", p + "MCostValueText",
                                  p + "PDateValueText"};
        store->add(2, tab, 0, 220, 400, 150, flags,
                   {n[0].c_str(), n[1].c_str(), n[2].c_str(), n[3].c_str()});
        int32_t y = 0;
        for (const std::string& s : n) {
            store->add(3, s.c_str(), 0, y, 300, 30, flags);
            y += 35;
        }
    }
    // False also when the control does not exist. A false result alone therefore does not prove
    // that a control was hidden, only that nothing is showing.
    static bool shown(uint32_t control)
    {
        const DialogObject* o = Menu::object_of(control);
        return o && o->is_shown();
    }
    // A missing text reads "?", so it cannot be mistaken for an empty one.
    static std::string text_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
    // A placed item of a new type of the class; the type gets the id.
    Item& item_of(int32_t class_id, int32_t type_id, int32_t x = 1, int32_t y = 1)
    {
        // Definition and type numbers start at one, hence the minus one on both tables. The class
        // is written to both rows before put, so the item is made with its class already settled;
        // tests that cast the result to a derived item type rely on that.
        const int32_t d = standing_def(type_id);
        tables.defs[static_cast<size_t>(d - 1)].class_id = static_cast<int16_t>(class_id);
        tables.types[static_cast<size_t>(type_id - 1)].class_id = static_cast<int16_t>(class_id);
        return put(d, x, y, x, y);
    }
    // The definition is shared by every item put from it, so a change made through one item shows
    // in its likes as well.
    ItemDef& def_of(const Item& it) { return tables.defs[static_cast<size_t>(it.def_number - 1)]; }
    // A texture-change record whose first change has n pictures; its number.
    static int32_t pictures(const char* code, int n)
    {
        // Writes the record as table text and lets the table's own parser read it, so the test
        // uses the same path as a loaded row. With n = 3 the record holds the pictures P0, P1 and
        // P2 under one change.
        std::string s = std::string("Code ") + code + "\r\nChangeNumber 1 MaterialID 1\r\n";
        for (int i = 0; i < n; ++i)
            s += "ChangeCode P" + std::to_string(i) + " TextureType Bitmap TextureName pic" +
                 std::to_string(i) + " ChangeCodeEnd\r\n";
        s += "ChangeNumberEnd\r\nEnd\r\n";
        Filetxt t;
        t.open_memory(s.data(), static_cast<int32_t>(s.size()));
        auto* r = reinterpret_cast<TmChangeRec*>(tm_change_res.append(nullptr, 0, 0));
        tm_change_res.parse_row(t, *r);
        // Record numbers start at one, so after the append the count is also the number of the new
        // record.
        return tm_change_res.count;
    }
    // One frame's input with the button released over.
    void click(uint32_t button)
    {
        release_over(button, [this] { window.process(); });
    }
    // The item is set before the window is shown, because show itself may refuse: in the tutorial
    // it looks at the class of the item already chosen.
    void open_on(const Item& it)
    {
        window.set_item(it.number);
        window.show();
    }
    // The groups shown by the window's update, by tab.
    std::vector<int> shown_tabs() const
    {
        std::vector<int> out;
        // Tabs are collected in index order, so an expected list has to name them in that order
        // too. A tab without a handle is passed over.
        for (int t = 0; t < ItemDetail::tab_count; ++t)
            if (window.tabs[t] && shown(window.tabs[t]))
                out.push_back(t);
        return out;
    }
};

TEST_F(ItemDetailTest, EachClassOpensItsTabAndAFailedConditionTheNormalOne)
{
    struct Case
    {
        int32_t class_id, type_id;
        bool dye;
        ItemDetail::Kind kind;
    };
    // Pairs of one class with two types show where the type decides. Classes 13 and 15 open their
    // tab for one type and fall back for the other. Type 171 of class 49 has a dye and still gets
    // the normal tab, while type 170 gets the dye tab; class 3 turns on the dye flag here. The
    // character '*' serves as the number 42.
    const Case cases[] = {
        {3, 6, true, ItemDetail::kind_dye},
        {3, 7, false, ItemDetail::kind_normal},
        {49, 170, true, ItemDetail::kind_dye},
        {49, 171, true, ItemDetail::kind_normal},
        {13, '*', false, ItemDetail::kind_painting},
        {13, 44, false, ItemDetail::kind_normal},
        {14, 12, false, ItemDetail::kind_dining},
        {15, 51, false, ItemDetail::kind_tv},
        {15, 52, false, ItemDetail::kind_normal},
        {20, 30, false, ItemDetail::kind_front_desk},
        {26, 31, false, ItemDetail::kind_lobby_door},
        {84, 32, false, ItemDetail::kind_outdoor},
        {97, 33, false, ItemDetail::kind_performance},
        {2, 34, false, ItemDetail::kind_normal},
        {120, 35, false, ItemDetail::kind_normal},
        {16, 36, false, ItemDetail::kind_normal}, // lift doors keep the normal tab
    };
    int32_t x = 0;
    for (const Case& c : cases) {
        // Class and type in one number: class 49 with type 170 is traced as 49170.
        SCOPED_TRACE(c.class_id * 1000 + c.type_id);
        // Gives every case a cell of its own, ten to a row: the eleventh case, x = 10, goes to
        // cell (0, 1).
        Item& it = item_of(c.class_id, c.type_id, x % 10, x / 10);
        ++x;
        if (c.dye)
            def_of(it).flags |= ItemDef::has_dye;
        EXPECT_EQ(ItemDetail::tab_for(it, false), c.kind);
    }
}

TEST_F(ItemDetailTest, TheReceptionDeskTabNeedsAnOfficeOnlyForTheDisplay)
{
    Item& desk = item_of(40, 144);
    // Outside a room of kind 6 the display falls back, the input does not.
    EXPECT_EQ(ItemDetail::tab_for(desk, false), ItemDetail::kind_normal);
    EXPECT_EQ(ItemDetail::tab_for(desk, true), ItemDetail::kind_reception);
}

TEST_F(ItemDetailTest, TheTutorialRunsTheReceptionDesksInputOnTheGamesWindowOnly)
{
    // Services 1 to 8 must exist before the test, as it asks for numbers 5 and 8 and uses the
    // results without a null check.
    for (int32_t n = 1; n <= 8; ++n)
        firm->add_service(n);
    Item& desk = item_of(40, 144);
    Item& lamp = item_of(25, 99, 3, 3);
    // This local hides the fixture's shown() inside the test, so the helper cannot be called here
    // by its plain name.
    ItemDetail& shown = menu_manager.menu_set->item_detail;
    ASSERT_TRUE(shown.create(0));
    // Boxes are counted from zero and services from one, so box 4 belongs to service 5.
    const uint32_t courier = shown.service_boxes[4];
    // The action goes through the menu supplier and not through the window's process. The release
    // bit is cleared afterwards, or the next step would find the same release still waiting.
    const auto tutorial_step = [&] {
        Menu::object_of(courier)->buttons[0] = DialogObject::bits_released;
        MenuSupplier().menu_act(MenuAct::item_detail_table_items, 0);
        Menu::object_of(courier)->buttons[0] = 0;
    };
    shown.set_item(desk.number);
    // The box works as a switch: the first step opens the service and the second closes it again.
    tutorial_step();
    EXPECT_TRUE(firm->get_service(5)->is_open()) << "the courier box ticked";
    tutorial_step();
    EXPECT_FALSE(firm->get_service(5)->is_open());
    // Another item's window keeps the office services as they are.
    shown.set_item(lamp.number);
    tutorial_step();
    EXPECT_FALSE(firm->get_service(5)->is_open());
    EXPECT_FALSE(firm->get_service(8)->is_open());
    // This window belongs to the menu set and outlives the test, so it is released before TearDown
    // drops the descriptions it was created from.
    shown.release();
}

TEST_F(ItemDetailTest, ALampThatIsNoLightShowsNoGroupAtAll)
{
    Item& lamp = item_of(25, 235);
    // No tab at all is a result of its own and differs from the normal tab. The window itself
    // stays open, only without a group.
    EXPECT_EQ(ItemDetail::tab_for(lamp, false), ItemDetail::kind_none);
    open_on(lamp);
    window.update();
    EXPECT_TRUE(shown_tabs().empty());
    EXPECT_TRUE(window.is_visible());
}

TEST_F(ItemDetailTest, PriceAndMaintenanceAreWholeDollarsWithNegativesInParentheses)
{
    Item& plain = item_of(2, 40);
    // A cost of 1250 must read "$1,250" with its thousands mark. A maintenance of -50 must read
    // "$(50)", with the parentheses inside the dollar sign and no minus.
    def_of(plain).cost = 1250;
    def_of(plain).maintenance = -50;
    open_on(plain);
    window.update();
    EXPECT_EQ(text_of(window.cost_text[0]), "$1,250");
    EXPECT_EQ(text_of(window.maintenance_text[0]), "$(50)");
    EXPECT_EQ(shown_tabs(), (std::vector<int>{ItemDetail::tab_normal}));

    // A pathway tile costs 40 a month whatever its row says.
    Item& tile = item_of(116, 41, 3, 3);
    // The row's 7 must not reach the screen. Both copies of the text are checked, as one update
    // fills the texts of the normal and the special tab alike.
    def_of(tile).maintenance = 7;
    open_on(tile);
    window.update();
    EXPECT_EQ(text_of(window.maintenance_text[0]), "$40");
    EXPECT_EQ(text_of(window.maintenance_text[1]), "$40");
}

TEST_F(ItemDetailTest, AGoneItemHidesTheWindowAndEscapeClosesAndIsConsumed)
{
    Item& it = item_of(2, 40);
    open_on(it);
    window.update();
    ASSERT_TRUE(window.is_visible());
    // 27 is the character code of Escape. The window sets it back to 0, so nothing handled later
    // in the frame takes the same key again, and it also forgets its item.
    input.ev_char = 27;
    window.process();
    EXPECT_FALSE(window.is_visible());
    EXPECT_EQ(input.ev_char, 0);
    EXPECT_EQ(window.item, 0);

    // Shown again on an item that is then deleted: the next frame hides it.
    open_on(it);
    ASSERT_TRUE(window.is_visible());
    // The window holds the item's number and not the item, so it can look the number up on the
    // next update and find nothing. The reference "it" must not be used from here on.
    floor->remove_item(it);
    window.update();
    EXPECT_FALSE(window.is_visible());
}

TEST_F(ItemDetailTest, APoolShowsItsIconAndAnItemSetBringsTheModelBack)
{
    Item& pool = item_of(66, 209);
    open_on(pool);
    window.update();
    // The icon and the model share one place in the window, so just one of them may show at a
    // time.
    EXPECT_FALSE(shown(window.model_show));
    EXPECT_TRUE(shown(window.pool_icon));
    // Without a pool record the maintenance is nought.
    EXPECT_EQ(text_of(window.maintenance_text[1]), "$0");

    const int32_t d = standing_def(43);
    // The set needs a row to describe it and a placed item to stand for it; here that item is the
    // pool itself. So the model comes back because a set was chosen, even though its first item is
    // a pool.
    lend_pair_set(d);
    const int32_t s = item_set_array.add_set(1);
    item_set_array.get(s)->items[0] = pool.number;
    window.set_item_object(s);
    window.update();
    EXPECT_TRUE(shown(window.model_show));
    EXPECT_FALSE(shown(window.pool_icon));
    // The two previews exclude each other: once the set has one, the item's is gone.
    EXPECT_NE(window.set_preview, nullptr);
    EXPECT_EQ(window.item_preview, nullptr);
}

TEST_F(ItemDetailTest, TheTutorialOpensOnlyTheClassOfItsPageAndNeverASet)
{
    Item& desk = item_of(20, 30);
    Item& other = item_of(2, 40, 3, 3);
    game.scenario = 3;
    tutorial.step = 3;
    // Hidden first, so that a window which stays closed shows that show refused, and a visible one
    // that show opened it.
    window.hide();
    open_on(other);
    EXPECT_FALSE(window.is_visible());
    open_on(desk);
    EXPECT_TRUE(window.is_visible());

    window.hide();
    const int32_t d = standing_def(43);
    lend_pair_set(d);
    const int32_t s = item_set_array.add_set(1);
    // The set holds the very desk that the page allows on its own, so the refusal comes from its
    // being a set and not from the class of its item.
    item_set_array.get(s)->items[0] = desk.number;
    window.set_item_object(s);
    window.show();
    EXPECT_FALSE(window.is_visible());

    // The item-window switch opens every item.
    tutorial.bytes.allow_item_detail = 1;
    open_on(other);
    EXPECT_TRUE(window.is_visible());
}

TEST_F(ItemDetailTest, ASetIsSeenFromNineTenthsOfItsClampedDistanceAnItemFromAllOfIt)
{
    // A single cell of 32 by 32 comes to a distance of 100, and the pair of two cells to 200. The
    // set then takes nine tenths of that, which is 180.
    const int32_t d = standing_def(43, 32.0f, 32.0f);
    tables.defs[static_cast<size_t>(d - 1)].box[5] = 40.0f;
    lend_pair_set(d);
    // 2 x 1 cells: 200, within the clamp.
    EXPECT_FLOAT_EQ(ItemDetail::set_distance(1), 0.9f * 200.0f);
    // One cell: 100 clamps up to 150.
    EXPECT_FLOAT_EQ(ItemDetail::item_distance(d), 150.0f);
    // A zoom given by the definition replaces the distance worked out from the box: 420 comes back
    // as it is instead of 150.
    tables.defs[static_cast<size_t>(d - 1)].camera_zoom = 420.0f;
    EXPECT_FLOAT_EQ(ItemDetail::item_distance(d), 420.0f);
}

TEST_F(ItemDetailTest, PicturesCycleWithinTheirRecordAndWithoutOneStayPut)
{
    Item& painting = item_of(13, '*');
    // No texture-change record: the buttons leave the picture.
    EXPECT_EQ(ItemDetail::texture_step(painting, 0, -1), 0);
    EXPECT_EQ(ItemDetail::texture_step(painting, 0, 1), 0);
}

// The window's own buttons on a painting and a lobby door whose types have
// a record of three and two pictures: the picture the item and its preview
// show after each click, wrapping at both ends; the height buttons with and
// without a record; a record whose first change counts nothing.
TEST_F(ItemDetailTest, ThePictureButtonsStepThroughTheRecordAndThePreviewFollows)
{
    // The cast holds because item_of gives the item class 13, whose items the test takes to be
    // paintings; the plain one below relies on the same.
    auto& painting = static_cast<ItemPainting&>(item_of(13, '*'));
    def_of(painting).texture_change = static_cast<uint16_t>(pictures("PAINTINGS", 3));
    open_on(painting);
    window.update();
    // The lambda below follows this pointer without a check, so the test stops here if there is no
    // preview.
    ASSERT_NE(window.item_preview, nullptr);
    // The preview follows the item on an update, so one is run before reading. -1 means that the
    // preview shows no painting; no step expects that number.
    const auto shown_picture = [&] {
        window.update();
        const auto* p = dynamic_cast<const ItemPainting*>(window.item_preview->shown);
        return p ? int32_t(p->texture_number) : -1;
    };
    // Three pictures numbered 0 to 2, starting at 0. Previous wraps to 2 and then gives 1; next
    // gives 2, wraps to 0 and then gives 1. Both ends are crossed once.
    const struct
    {
        bool next;
        int32_t picture;
    } steps[] = {{false, 2}, {false, 1}, {true, 2}, {true, 0}, {true, 1}};
    for (const auto& s : steps) {
        click(s.next ? window.painting_next : window.painting_prev);
        EXPECT_EQ(painting.texture_number, s.picture) << (s.next ? "next" : "previous");
        EXPECT_EQ(shown_picture(), s.picture) << "the preview shows the item's picture";
    }
    // One click moves the picture by one unit, starting from a height of 0.
    click(window.painting_vpos_add);
    EXPECT_EQ(painting.vertical_offset, 1.0f);

    auto& plain = static_cast<ItemPainting&>(item_of(13, '-', 3, 3));
    open_on(plain);
    window.update();
    // Without a record there is no count to step within, so the picture must stay at 0 instead of
    // wrapping.
    click(window.painting_next);
    EXPECT_EQ(plain.texture_number, 0) << "no record";
    click(window.painting_vpos_minus);
    EXPECT_EQ(plain.vertical_offset, -1.0f) << "the height buttons work without a record";

    auto& door = static_cast<ItemLobbyDoor&>(item_of(26, 31, 5, 5));
    def_of(door).texture_change = static_cast<uint16_t>(pictures("DOORS", 2));
    open_on(door);
    window.update();
    // With two pictures next runs 1, 0, 1, and the previous click after it returns to 0.
    for (int32_t expected : {1, 0, 1}) {
        click(window.lobby_door_next);
        EXPECT_EQ(door.texture_number, expected);
    }
    click(window.lobby_door_prev);
    EXPECT_EQ(door.texture_number, 0);
    window.update();
    const auto* shown_door = dynamic_cast<const ItemLobbyDoor*>(window.item_preview->shown);
    ASSERT_NE(shown_door, nullptr);
    EXPECT_EQ(shown_door->texture_number, 0);

    // A first change that counts no pictures leaves the door as it is.
    const TmChangeRec* r = tm_change_res.row(def_of(door).texture_change);
    // The entry is only readable through the table, so the const is cast away to set up the case.
    // Previous from picture 0 would go to the last picture, and with a count of nought there is
    // none to go to.
    const_cast<TmChangeEntry*>(tm_change_res.entry(*r, 0))->count = 0;
    click(window.lobby_door_prev);
    EXPECT_EQ(door.texture_number, 0);
}

TEST_F(ItemDetailTest, ANonWallLightHidesItsHeightControls)
{
    Item& lamp = item_of(25, 99);
    ASSERT_EQ(ItemDetail::tab_for(lamp, false), ItemDetail::kind_light);
    open_on(lamp);
    window.update();
    EXPECT_EQ(shown_tabs(), (std::vector<int>{ItemDetail::tab_special, ItemDetail::tab_light}));
    EXPECT_FALSE(shown(window.light_vpos_minus));
    EXPECT_FALSE(shown(window.light_vpos_text));
    // The light's height is read before the click, so the test does not depend on the height a new
    // light starts with.
    auto& light = static_cast<ItemLight&>(lamp);
    const float before = light.vertical_offset;
    // The release is written straight onto the button, so the test asks whether the window itself
    // ignores it for a light that does not hang on a wall.
    Menu::object_of(window.light_vpos_add)->buttons[0] = DialogObject::bits_released;
    window.process();
    EXPECT_EQ(light.vertical_offset, before);
}

TEST_F(ItemDetailTest, ALightsRadiusRunsToItsTypesLimit)
{
    // Type 100 reaches 300 and type 99 reaches 500. Starting from half the limit, 150 and 250,
    // both must set the slider to 0.5, so the fraction is measured against the type's own limit.
    const std::pair<int32_t, float> cases[] = {{100, 300.0f}, {99, 500.0f}};
    for (auto [type_id, limit] : cases) {
        SCOPED_TRACE(type_id);
        auto& light = static_cast<ItemLight&>(item_of(25, type_id));
        light.set_radius(limit / 2.0f);
        open_on(light);
        // Checked before any update. Opening reads the light's radius into the slider, while an
        // update writes the slider back to the light, so the slider must be right first or the
        // light would lose its radius.
        EXPECT_FLOAT_EQ(window.radius_slider.get_fraction(), 0.5f) << "shown at its fraction";
        window.radius_slider.set_fraction(1.0f);
        window.update();
        EXPECT_FLOAT_EQ(light.get_radius(), limit);
        window.radius_slider.set_fraction(0.0f);
        window.update();
        // The lower end is a radius of 0, with no smallest size kept.
        EXPECT_FLOAT_EQ(light.get_radius(), 0.0f);
    }
}

TEST_F(ItemDetailTest, AHeldPlusRaisesAWallLightEachFrameUntil20)
{
    auto& light = static_cast<ItemLight&>(item_of(25, 101));
    // Index 100 is type 101, the type of this light. The placement 'W' makes it a wall light,
    // which is what brings the height controls up.
    tables.types[100].placement = 'W';
    open_on(light);
    window.update();
    EXPECT_TRUE(shown(window.light_vpos_add));
    DialogObject* plus = Menu::object_of(window.light_vpos_add);
    plus->buttons[0] = DialogObject::bits_held;
    // Dates the press 300 milliseconds back, so the button counts as held down from the first
    // frame on and not as just pressed.
    plus->press_time[0] = plat::get_tick_count() - 300;
    std::vector<float> offsets;
    // Two frames more than the 20 needed: frame 20 reaches the limit, and frames 21 and 22 must
    // leave it there.
    for (int frame = 0; frame < 22; ++frame) {
        window.process();
        offsets.push_back(light.vertical_offset);
    }
    plus->buttons[0] = 0;
    EXPECT_EQ(offsets[0], 1.0f);
    EXPECT_EQ(offsets[9], 10.0f) << "one a frame";
    EXPECT_EQ(offsets[19], 20.0f);
    EXPECT_EQ(offsets[21], 20.0f) << "and no further";
}

TEST_F(ItemDetailTest, TheDyeBoxShowsTheItemsDyeAndItsFirstRowRemovesIt)
{
    std::vector<DyeColorRow> dyes(3, DyeColorRow{});
    dyes[1].red = 200;
    // The table borrows a local vector, so it is cleared at the end of the test before the rows
    // go.
    dye_color_res.records = reinterpret_cast<uint8_t*>(dyes.data());
    dye_color_res.count = 3;
    Item& chair = item_of(61, 50);
    def_of(chair).flags |= ItemDef::has_dye;
    chair.itemdye_apply(2);
    open_on(chair);
    window.update();
    // The first row stands for no dye, so dye n is on row n + 1: dye 2 is row 3, and dye 3 is row
    // 4.
    ASSERT_EQ(window.dye_box.item_count, 4) << "none and the three dyes";
    EXPECT_EQ(window.dye_box.selection, 3) << "dye 2 on row 3";
    // Opened by its button, then a row clicked.
    const auto pick = [this](int32_t row) {
        DialogObject* open = Menu::object_of(window.dye_box.open_button);
        ASSERT_NE(open, nullptr);
        open->buttons[0] = DialogObject::bits_released;
        window.process();
        // The opening click is taken back before the row is clicked, so that the second process
        // call sees the row's release alone and not the button's again.
        open->buttons[0] = 0;
        window.update();
        ListRecord* r = nullptr;
        ASSERT_TRUE(window.dye_box.get_row(row - 1, r));
        DialogObject* o = Menu::object_of(static_cast<ComboBoxRecord*>(r)->texture_control);
        ASSERT_NE(o, nullptr);
        o->buttons[0] = DialogObject::bits_released;
        window.process();
        o->buttons[0] = 0;
    };
    pick(4);
    // Row 4 gives dye 3, and row 1 below gives dye 0, which stands for none.
    EXPECT_EQ(chair.itemdye_current(), 3);
    pick(1);
    EXPECT_EQ(chair.itemdye_current(), 0) << "no dye";
    // The box takes the new selection on an update, not at the click, so one is run before it is
    // read.
    window.update();
    EXPECT_EQ(window.dye_box.selection, 1);
    dye_color_res.records = nullptr;
    dye_color_res.count = 0;
}

TEST_F(ItemDetailTest, TheDyeSwitchOffLeavesOnlyTheSpecialInformation)
{
    Item& chair = item_of(61, 50);
    def_of(chair).flags |= ItemDef::has_dye;
    open_on(chair);
    window.update();
    EXPECT_EQ(shown_tabs(), (std::vector<int>{ItemDetail::tab_special, ItemDetail::tab_dye}));
    // Outside a room apply-to-all is off.
    EXPECT_FALSE(Menu::object_of(window.dye_apply_all)->is_enabled());
    // The switch removes the dye tab although the chair still has its dye flag. No other tab takes
    // its place beside the special information.
    window.dye_switch = 0;
    window.update();
    EXPECT_EQ(shown_tabs(), (std::vector<int>{ItemDetail::tab_special}));
}

TEST_F(ItemDetailTest, AFacilityFeeStepsWithinItsClassLimits)
{
    Item& stand = item_of(84, 60);
    int32_t lo = 0, hi = 0, step = 0;
    ItemDetail::fee_limits(stand, lo, hi, step);
    // Lowest fee, highest fee and step together: this class runs from 0 to 100 by 1. Comparing
    // three values as one vector shows them all when the test fails.
    EXPECT_EQ((std::vector<int32_t>{lo, hi, step}), (std::vector<int32_t>{0, 100, 1}));
    // A pool takes its limits from the price range of room kind 9, here 20 to 90, and moves by 10
    // instead of 1.
    kind(9).min_price = 20;
    kind(9).max_price = 90;
    Item& pool = item_of(66, 61, 3, 3);
    ItemDetail::fee_limits(pool, lo, hi, step);
    EXPECT_EQ((std::vector<int32_t>{lo, hi, step}), (std::vector<int32_t>{20, 90, 10}));
}

TEST_F(ItemDetailTest, TheFeeButtonsStepTheFeeAndStopAtItsLimits)
{
    Item& stand = item_of(84, 60);
    open_on(stand);
    window.update();
    EXPECT_EQ(shown_tabs(),
              (std::vector<int>{ItemDetail::tab_special, ItemDetail::tab_outdoor_info}));
    const int32_t start = stand.price();
    // One click with an update after it, as the buttons are switched on and off by the update. The
    // release is cleared in between so that it counts once.
    const auto press = [&](uint32_t control) {
        Menu::object_of(control)->buttons[0] = DialogObject::bits_released;
        window.process();
        Menu::object_of(control)->buttons[0] = 0;
        window.update();
    };
    press(window.outdoor_rate_inc);
    EXPECT_EQ(stand.price(), start + 1);
    // The fee is set behind the window's back, so the update alone has to notice that 100 is the
    // upper limit and switch the button off.
    stand.set_price(100);
    window.update();
    EXPECT_FALSE(Menu::object_of(window.outdoor_rate_inc)->is_enabled());
    EXPECT_TRUE(Menu::object_of(window.outdoor_rate_dec)->is_enabled());
    stand.set_price(0);
    // No update has run since the fee was 100, so the minus button is still switched on from then.
    // The fee staying at 0 is therefore the work of the limit check and not of a disabled button.
    press(window.outdoor_rate_dec);
    EXPECT_EQ(stand.price(), 0);
    EXPECT_FALSE(Menu::object_of(window.outdoor_rate_dec)->is_enabled());
    // The income sub-tab and back; the sub-tab outlives the item.
    press(window.outdoor_income_button);
    EXPECT_EQ(shown_tabs(),
              (std::vector<int>{ItemDetail::tab_special, ItemDetail::tab_outdoor_income}));
    press(window.outdoor_back_button);
    EXPECT_EQ(window.outdoor_tab, 0);
    // The value is put right by the update itself, which stores 0 in place of the 7.
    window.outdoor_tab = 7; // any other value counts as the information
    window.update();
    EXPECT_EQ(window.outdoor_tab, 0);
}

// A stage's tab: the stars of its booked group's quality and its times
// moved by the hour within the performance's time rule.
TEST_F(ItemDetailTest, AStageShowsItsStarsAndMovesItsTimesByTheHour)
{
    std::vector<PerfGRecord> groups(3, PerfGRecord{});
    // Each star stands for 20 points of quality. 50 makes two and a half stars, 100 makes five,
    // and 9 stays under the 10 that a half star needs.
    const float qualities[3] = {50.0f, 100.0f, 9.0f};
    for (int i = 0; i < 3; ++i) {
        groups[static_cast<size_t>(i)].head.number = static_cast<uint16_t>(i + 1);
        groups[static_cast<size_t>(i)].quality = qualities[i];
    }
    // The performance table borrows the local rows, so it is cleared at the end before they go.
    perf_g_res.records = reinterpret_cast<uint8_t*>(groups.data());
    perf_g_res.count = 3;
    Item& stage_item = item_of(97, 70);
    auto& stage = static_cast<ItemStage&>(stage_item);
    // full, half and empty of each star, as "F", "H", "E" or "-" for none.
    const auto looks = [&] {
        std::string out;
        for (int i = 0; i < 5; ++i) {
            const bool f = shown(window.stars_full[i]), h = shown(window.stars_half[i]),
                       e = shown(window.stars_empty[i]);
            // Exactly one of the three looks must show for each star. None or several at once
            // gives '?', which matches no expected string and so fails the comparison.
            out += f + h + e != 1 ? '?' : f ? 'F' : h ? 'H' : 'E';
        }
        return out;
    };
    const std::pair<int32_t, const char*> cases[] = {{1, "FFHEE"}, {2, "FFFFF"}, {3, "EEEEE"}};
    for (auto [group, expected] : cases) {
        SCOPED_TRACE(group);
        // The stage refers to its performance by number, so a new booking is simply put in place
        // of the last. The earlier ones stay in the list until it is cleared below.
        stage.performance_number = performance_list.add_new(group, firm->number);
        open_on(stage_item);
        window.update();
        EXPECT_EQ(looks(), expected);
    }
    // The booked times 18:00 to 21:00: an hour later starts at 19:00.
    PerformanceG* p = stage.performance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(text_of(window.perf_start_text), "18:00");
    Menu::object_of(window.perf_start_inc)->buttons[0] = DialogObject::bits_released;
    window.process();
    Menu::object_of(window.perf_start_inc)->buttons[0] = 0;
    window.update();
    EXPECT_EQ(text_of(window.perf_start_text), "19:00");
    // Moving the start moves the end with it: 180 minutes is still the three hours from 18:00 to
    // 21:00.
    EXPECT_EQ(window.pending.end - window.pending.start, 180.0f);
    // Shortening a one-hour show leaves it an hour long.
    window.pending.start = 600.0f, window.pending.end = 660.0f;
    Menu::object_of(window.perf_duration_dec)->buttons[0] = DialogObject::bits_released;
    window.process();
    EXPECT_EQ(window.pending.end - window.pending.start, 60.0f);
    window.update();
    EXPECT_EQ(text_of(window.perf_start_text), "10:00");
    // Minutes past the hour keep their two digits.
    window.pending.start = 605.0f, window.pending.end = 665.0f;
    window.update();
    EXPECT_EQ(text_of(window.perf_start_text), "10:05");
    // The booked record is untouched until confirmed.
    EXPECT_EQ(p->start, 1080.0f);
    // The list is cleared and the stage's number set to 0 with it, as the number would otherwise
    // name a performance that is gone.
    performance_list.clear();
    stage.performance_number = 0;
    perf_g_res.records = nullptr;
    perf_g_res.count = 0;
}

TEST_F(ItemDetailTest, AnIdleDeskTakesTheRoleOfTheRowClicked)
{
    Item& it = item_of(20, 30);
    auto& desk = static_cast<ItemFrontDesk&>(it);
    open_on(it);
    window.update();
    EXPECT_EQ(window.role_box.selection, 1);
    EXPECT_EQ(text_of(window.clerk_text), "0");
    // Rows are counted from one, as are the desk's modes, so clicking row 3 gives mode 3. The
    // ASSERT macros end only this lambda, not the test.
    const auto click_row = [&](int32_t n) {
        ListRecord* r = nullptr;
        ASSERT_TRUE(window.role_box.get_row(n - 1, r));
        auto* row = static_cast<ComboBoxRecord*>(r);
        DialogObject* o = Menu::object_of(row->texture_control);
        ASSERT_NE(o, nullptr);
        // Opens the box by its field instead of by its button, then updates it so that its rows
        // are in place before one is clicked.
        window.role_box.open = 1;
        window.role_box.update();
        o->buttons[0] = DialogObject::bits_released;
        window.process();
        o->buttons[0] = 0;
        window.update();
    };
    click_row(3);
    // The desk itself changes at the click; the box shows it after the update that click_row runs
    // last.
    EXPECT_EQ(desk.desk_mode, 3);
    EXPECT_EQ(window.role_box.selection, 3);
    click_row(1);
    EXPECT_EQ(desk.desk_mode, 1);
    EXPECT_EQ(text_of(window.clerk_text), "0");
}

TEST_F(ItemDetailTest, DecorationsCycleThroughNoneAtBothEnds)
{
    // No decoration types: none stays none both ways.
    EXPECT_EQ(window.next_decoration(1), 0);
    EXPECT_EQ(window.next_decoration(-1), 0);
    // One is a standing definition and the other is not; both belong to the decoration type, so
    // both must be found.
    const int32_t a = standing_def(ItemDetail::decoration_type);
    const int32_t b = def(ItemDetail::decoration_type);
    int32_t types[ItemDetail::max_decorations];
    int32_t count = 0;
    ItemDetail::decoration_types(types, count);
    ASSERT_EQ(count, 2);
    window.pending_decoration = 0;
    // The cycle is none, first, second and round again. Asking for a neighbour leaves the pending
    // one alone, so both directions can be tried from the same place: from none, next is the first
    // and previous the second.
    EXPECT_EQ(window.next_decoration(1), types[0]);
    EXPECT_EQ(window.next_decoration(-1), types[1]);
    window.pending_decoration = types[1];
    EXPECT_EQ(window.next_decoration(1), 0);
    window.pending_decoration = types[0];
    EXPECT_EQ(window.next_decoration(-1), 0);
    EXPECT_EQ(window.next_decoration(1), types[1]);
    // The order in which the two are found is left open; only that both are there, each once, is
    // fixed.
    EXPECT_TRUE((types[0] == a && types[1] == b) || (types[0] == b && types[1] == a));
}

TEST_F(ItemDetailTest, AConfirmedDecorationGoesToTheTableItsLikesOrTheRoomsTables)
{
    const int32_t plate = standing_def(ItemDetail::decoration_type);
    Room& room = add_test_room(floor->number, 0, 0, 9, 9, 2);
    // Each table differs from the clicked one in a single way that counts: the like in nothing but
    // its place, the other in its definition, the outside one in its room, the ghost in its flag.
    Item& table = item_of(14, 47, 1, 1);
    Item& like = put(table.def_number, 3, 1, 3, 1);
    Item& other = item_of(14, 48, 5, 1);
    Item& outside = put(table.def_number, 7, 1, 7, 1);
    // A build cursor's ghost of the same table standing in the room.
    Item& ghost = put(table.def_number, 3, 5, 3, 5);
    ghost.ghost = 1;
    Item* const tables[] = {&table, &like, &other, &outside, &ghost};
    for (Item* t : tables) {
        // Each table gets one place that can hold a decoration. Code 1 read below is this entry 0,
        // as the codes are counted from one.
        t->pickable_count = 1;
        t->pickables = std::make_unique<PickableEntry[]>(1);
        Item::itempick_entry_init(t->pickables[0], 0);
        // Membership of the room comes from this field, set by hand, and not from the cell the
        // table stands on. The ghost gets the room's number too, so only its flag can keep the
        // decoration off it.
        t->room = t == &outside ? 0 : room.number;
    }
    // One letter for each table in the order of the array: table, like, other, outside, ghost.
    // "PP---" means the table and its like are decorated.
    const auto decorated = [&tables, plate] {
        std::string out;
        for (const Item* t : tables)
            out += t->itempick_code(1) == plate ? 'P' : '-';
        return out;
    };
    // The window needs no open item here, as the table is handed to apply_decoration directly;
    // only the chosen decoration and the option are read from the window.
    const auto apply = [this](Item& on, int32_t decoration, uint8_t option) {
        window.pending_decoration = decoration;
        window.apply_option = option;
        window.apply_decoration(on);
    };
    // Each option reaches further than the last: 0 the table alone, 1 also those of the same
    // definition in its room, 2 every real table in the room.
    const std::pair<uint8_t, const char*> cases[] = {{0, "P----"}, {1, "PP---"}, {2, "PPP--"}};
    for (auto [option, expected] : cases) {
        SCOPED_TRACE(option);
        apply(table, 0, 2); // the room's tables cleared
        apply(table, plate, option);
        EXPECT_EQ(decorated(), expected);
    }
    // Outside a room only the table itself can take it.
    apply(table, 0, 2);
    // Option 2 asks for the whole room, but this table has none, so even the table itself stays
    // bare. Option 0 below does not look at the room and decorates it.
    apply(outside, plate, 2);
    EXPECT_EQ(decorated(), "-----");
    apply(outside, plate, 0);
    EXPECT_EQ(decorated(), "---P-");
}

// ---- the firm detail window

class FirmDetailTest : public testing::Test
{
public:
    std::optional<DialogStore> store;
    FirmDetail window;

    void SetUp() override
    {
        // The tutorial can keep this window closed, so each test starts and ends with it off.
        game.scenario = 0;
        tutorial.step = 0;
        tutorial.bytes = TutorialBytes{};
    }
    void TearDown() override
    {
        // The window goes before the descriptions it was created from.
        window.release();
        store.reset();
        game.scenario = 0;
        tutorial.step = 0;
        tutorial.bytes = TutorialBytes{};
    }
    // The suffix goes on the window and on both controls: mode 4 with "_1280" gives
    // "FirmDetail_CloseButton_1280", while mode 2 uses the plain names. Only the set with the
    // given suffix exists, so a window looking for the other names would find nothing.
    void describe(int mode, const char* suffix)
    {
        store.emplace(mode);
        const std::string w = std::string("FirmDetail") + suffix;
        const std::string m = std::string("FirmDetail_ModelShow") + suffix;
        const std::string c = std::string("FirmDetail_CloseButton") + suffix;
        store->add(2, w.c_str(), 100, 100, 300, 300, flags, {m.c_str(), c.c_str()});
        store->add(1, m.c_str(), 10, 10, 200, 200, flags);
        store->add(1, c.c_str(), 250, 10, 40, 40, flags);
    }
};

TEST_F(FirmDetailTest, TheLargeModesTakeTheSuffixedDescription)
{
    describe(4, "_1280");
    ASSERT_TRUE(window.create(0));
    // Both handles are set only if the window asked for the names with the suffix.
    EXPECT_NE(window.model_show, 0u);
    EXPECT_NE(window.close_button, 0u);
}

TEST_F(FirmDetailTest, TheTutorialsSwitchOffKeepsItClosedAndNoFirmDrawsNothing)
{
    describe(2, "");
    ASSERT_TRUE(window.create(0));
    // Hidden first, so that the check after show tells whether show opened it.
    window.hide();
    game.scenario = 2;
    tutorial.step = 1;
    // No firm 5 exists in this test, so the same number serves both the gate and the empty window
    // below.
    window.set_firm(5);
    window.show();
    EXPECT_FALSE(window.is_visible());
    tutorial.bytes.allow_firm_detail = 1;
    window.show();
    EXPECT_TRUE(window.is_visible());
    // A firm that does not resolve leaves the window open and empty.
    window.update();
    EXPECT_TRUE(window.is_visible());
    EXPECT_EQ(window.preview, nullptr);
    Menu::object_of(window.close_button)->buttons[0] = DialogObject::bits_released;
    window.process();
    EXPECT_FALSE(window.is_visible());
    // Closing by the button keeps the firm's number, unlike the item window, which goes back to
    // item 0 on Escape.
    EXPECT_EQ(window.firm, 5);
}

TEST_F(FirmDetailTest, AFirmOfTheSameTypeKeepsTheTurnedModelAndAnotherTypeReplacesIt)
{
    // Declared first, so it is destroyed last and is still there while the preview is released.
    NullSys3D device; // the preview draws into a texture of its own
    describe(2, "");
    ASSERT_TRUE(window.create(0));
    const int32_t inn = add_test_firm_row(1), tower = add_test_firm_row(2);
    // The rows carry their own numbers, so that a firm's row and the type shown by the preview can
    // be compared directly.
    firm_res.row(inn)->head.number = static_cast<uint16_t>(inn);
    firm_res.row(tower)->head.number = static_cast<uint16_t>(tower);
    // Makes a firm of the given row, enters it in the global list and returns its number there.
    // The test does not delete the firms itself; it empties the list at the end.
    const auto firm_of = [](int32_t row) {
        Firm* f = new Firm();
        f->firm_row = row;
        f->number = firm_list.append(f);
        return f->number;
    };
    const int32_t first = firm_of(inn), second = firm_of(inn), other = firm_of(tower);
    // Reads how far the model has turned. It follows the preview without a check, so it may be
    // called only once an update has made one.
    const auto heading = [this] {
        CameraView v{};
        window.preview->get_camera_state(v);
        return v.heading;
    };
    window.set_firm(first);
    window.show();
    // One update stands for one second, 1000 milliseconds, which is a turn of 15 degrees or
    // 0.2617994 radians.
    game_sys.frame_real_time = 1000;
    window.update();
    ASSERT_NE(window.preview, nullptr);
    EXPECT_EQ(window.preview->firm_type, inn);
    window.update();
    const float turned = heading();
    // Two updates have run since the model was made, and the one that made it already turned it,
    // so the heading is two steps past the start.
    EXPECT_NEAR(turned, FirmDetail::yaw + 2.0f * 0.2617994f, 1e-4f) << "15 degrees a second";
    window.set_firm(second);
    window.update();
    // The firm is another but its type is the same, so the model stays and makes its third step
    // without a jump back.
    EXPECT_EQ(window.preview->firm_type, inn);
    EXPECT_NEAR(heading(), turned + 0.2617994f, 1e-4f) << "the same model turning on";
    window.set_firm(other);
    window.update();
    EXPECT_EQ(window.preview->firm_type, tower);
    // A new type starts again from the first heading, and the update that makes it turns it one
    // step.
    EXPECT_NEAR(heading(), FirmDetail::yaw + 0.2617994f, 1e-4f) << "a new model";
    game_sys.frame_real_time = 0;
    // The window is released while the firms and their rows still exist; only then are the two
    // lists emptied.
    window.release();
    firm_list.clear();
    clear_test_firm_rows();
}

// ---- the unit detail window's rows

TEST(UnitDetailRows, WithoutAUnitEveryRecommendationIsDisabledAndClicksSelect)
{
    // Never created or shown: the callbacks work on the window's fields alone and need no
    // controls.
    UnitDetail w;
    w.recommendations = {3, 7};
    // Rows are counted from one, so row 2 is the second entry, 7. Row 0 and the row past the end
    // both give 0 instead of reading outside the list.
    EXPECT_EQ(w.recommendation_at(2), 7);
    EXPECT_EQ(w.recommendation_at(3), 0);
    EXPECT_EQ(w.recommendation_at(0), 0);
    // Row 3 has no recommendation behind it and counts as disabled as well.
    for (int32_t n : {1, 2, 3})
        EXPECT_TRUE(UnitDetail::activity_row_disabled(&w, n)) << n;
    struct Row
    {
        // The callbacks get their window as a bare pointer, and each must change its own box.
        // Pairing the callback with a member pointer lets one loop check that none of them writes
        // to a neighbour's box.
        void (*click)(void*, int32_t);
        ComboBox UnitDetail::*box;
    };
    for (const Row& r : {Row{UnitDetail::staff_type_selected, &UnitDetail::staff_type_box},
                         Row{UnitDetail::recommendation_selected, &UnitDetail::recommendation_box},
                         Row{UnitDetail::next_task_selected, &UnitDetail::next_task_box},
                         Row{UnitDetail::room_upgrade_selected, &UnitDetail::room_upgrade_box}}) {
        ComboBox& box = w.*r.box;
        box.selection = 2;
        // The current row clicked again is chosen again.
        r.click(&w, 2);
        EXPECT_EQ(box.selection, 2);
        // The box reports the chosen row here even when the selection stays the same, so whoever
        // reads it can act on the same row twice.
        EXPECT_EQ(box.changed, 2);
        r.click(&w, 1);
        EXPECT_EQ(box.selection, 1);
    }
    // Each factory's row carries its box's callbacks.
    std::unique_ptr<ListRecord> row(UnitDetail::make_recommendation_row(w));
    auto* c = static_cast<ComboBoxRecord*>(row.get());
    EXPECT_EQ(c->on_click, &UnitDetail::recommendation_selected);
    EXPECT_EQ(c->is_selected, &UnitDetail::activity_row_disabled);
    std::unique_ptr<ListRecord> task(UnitDetail::make_next_task_row(w));
    // The next task row has no such callback, so none of its rows is drawn as disabled through it.
    EXPECT_EQ(static_cast<ComboBoxRecord*>(task.get())->is_selected, nullptr);
}

} // namespace

namespace {

// What the world view's picks reach: the windows of the one menu set.
TEST(DetailSupplier, PicksReachTheMenuSetsWindows)
{
    // The supplier works on the menu set shared by all tests, so the choices made here are put
    // back to 0 at the end.
    MenuSet& s = *menu_manager.menu_set;
    detail_supplier.item_detail_set_item(7);
    EXPECT_EQ(s.item_detail.item, 7);
    detail_supplier.item_detail_set_item_object(3);
    EXPECT_EQ(s.item_detail.item_set, 3);
    // An item and a set exclude each other: choosing a set clears the item, and choosing an item
    // clears the set below.
    EXPECT_EQ(s.item_detail.item, 0);
    detail_supplier.item_detail_set_item(2);
    EXPECT_EQ(s.item_detail.item_set, 0);
    detail_supplier.firm_detail_set_firm(4);
    EXPECT_EQ(s.firm_detail.firm, 4);
    detail_supplier.unit_detail_set_unit(9);
    EXPECT_EQ(s.unit_detail.shown_unit, 9);
    s.item_detail.set_item(0);
    s.firm_detail.set_firm(0);
    s.unit_detail.shown_unit = 0;
}

// ---- the performance list

// A stage's Change opens the list on it: the kinds that fit its size and
// that no other stage plays, its own among them; a switch keeps the old
// show's times, the row for none removes the show, and every way out
// returns to the stage's window.
TEST_F(ItemDetailTest, TheStagesListOffersWhatFitsAndAChoiceKeepsTheTimes)
{
    // Kinds 1..5 for stages of sizes 364, 365, 366, 364, 364.
    std::vector<PerfGRecord> groups(5, PerfGRecord{});
    // The size a kind needs is compared with the stage's type number, so the stage of type 366
    // takes all five kinds and the one of type 364 only those of 364.
    const uint16_t sizes[5] = {364, 365, 366, 364, 364};
    for (size_t i = 0; i < groups.size(); ++i) {
        groups[i].head.number = static_cast<uint16_t>(i + 1);
        groups[i].stage_type = sizes[i];
        groups[i].quality = 50.0f;
    }
    perf_g_res.records = reinterpret_cast<uint8_t*>(groups.data());
    perf_g_res.count = 5;
    auto& big = static_cast<ItemStage&>(item_of(97, 366));
    auto& small = static_cast<ItemStage&>(item_of(97, 364, 4, 4));
    // Kind 4 is taken by the small stage and kind 5 by the big one, so each has one kind that the
    // other may not offer.
    small.start_show(performance_list.add_new(4, firm->number));
    big.start_show(performance_list.add_new(5, firm->number));
    ASSERT_NE(big.performance(), nullptr);
    // Times other than the usual 18:00 to 21:00: 600 to 780 is 10:00 to 13:00. Only so can the
    // test tell kept times from newly booked ones.
    big.performance()->set_times(600.0f, 780.0f);

    // The list belongs to the menu set, and the click in the fixture's own window must reach it
    // there.
    PerformanceListMenu& list = menu_manager.menu_set->performance_list_menu;
    open_on(big);
    window.update();
    Menu::object_of(window.perf_change)->buttons[0] = DialogObject::bits_released;
    window.process();
    Menu::object_of(window.perf_change)->buttons[0] = 0;
    EXPECT_TRUE(list.is_visible());
    EXPECT_EQ(list.stage_item, big.number);
    EXPECT_EQ(list.selected_type, 5);
    // Of the five kinds only 4 is left out, because the small stage plays it. Kind 5 stays in,
    // although it is booked, because the booking is this stage's own.
    EXPECT_EQ(list.entries, (std::vector<int32_t>{1, 2, 3, 5}));
    // The list is turned to the other stage by hand and filled again. Kinds 2 and 3 are too large
    // for it and 5 is played by the big stage, which leaves 1 and its own 4.
    list.stage_item = small.number;
    list.fill_for_item();
    EXPECT_EQ(list.entries, (std::vector<int32_t>{1, 4}));

    list.stage_item = big.number;
    list.selected_type = 2;
    list.apply();
    ASSERT_NE(big.performance(), nullptr);
    EXPECT_EQ(big.performance()->group, 2);
    EXPECT_EQ(big.performance()->start, 600.0f);
    EXPECT_EQ(big.performance()->end, 780.0f);
    // The old show is gone from the list and not just replaced on the stage, so kind 5 is free for
    // others again.
    EXPECT_EQ(performance_list.find(5), 0);
    list.apply(); // the same kind again changes nothing
    EXPECT_EQ(big.performance()->group, 2);

    list.selected_type = 0;
    list.apply();
    EXPECT_EQ(big.performance(), nullptr);
    EXPECT_EQ(performance_list.find(2), 0);
    // Removing the big stage's show leaves the small stage's booking alone.
    EXPECT_NE(small.performance(), nullptr);

    ItemDetail& detail = menu_manager.menu_set->item_detail;
    // Hidden first, so that its being visible afterwards is the work of leave().
    detail.hide();
    list.leave();
    EXPECT_FALSE(list.is_visible());
    EXPECT_TRUE(detail.is_visible());
    EXPECT_EQ(detail.item, big.number);

    // Both shows are stopped before the list is cleared, as the big stage's was removed above. The
    // windows released after it belong to the menu set and outlive the test.
    small.stop_show();
    performance_list.clear();
    list.release();
    detail.release();
    perf_g_res.records = nullptr;
    perf_g_res.count = 0;
}

TEST_F(ItemDetailTest, TheStagesOwnKindIsListedAfterNoneAndAloneHighlighted)
{
    // The list's own controls are described only in the tests that need its rows or buttons. The
    // test before this one checks its entries without creating it.
    store->add(2, "PerformanceListMenu", 0, 100, 600, 400, flags, {"PerformanceListPanelGroup"});
    store->add(2, "PerformanceListPanelGroup", 0, 40, 600, 300, flags,
               {"PerformanceListPanelGroupWindow"});
    store->add(2, "PerformanceListPanelGroupWindow", 0, 0, 580, 300, flags, {"STD_Scroll_Space"});
    store->add(2, "STD_Scroll_Space", 0, 0, 580, 300, flags);
    store->add(2, "PerformanceListPanelRecord", 0, 0, 580, 28, flags,
               {"PerformanceListPanelRecord_BG"});
    store->add(1, "PerformanceListPanelRecord_BG", 0, 0, 580, 28, flags);
    // Kinds 1 and 2 fit the stage; the stage plays kind 2.
    std::vector<PerfGRecord> groups(2, PerfGRecord{});
    for (size_t i = 0; i < groups.size(); ++i) {
        groups[i].head.number = static_cast<uint16_t>(i + 1);
        groups[i].stage_type = 366;
    }
    perf_g_res.records = reinterpret_cast<uint8_t*>(groups.data());
    perf_g_res.count = 2;
    auto& stage = static_cast<ItemStage&>(item_of(97, 366));
    stage.start_show(performance_list.add_new(2, firm->number));
    PerformanceListMenu& list = menu_manager.menu_set->performance_list_menu;
    ASSERT_TRUE(list.create(0));
    list.stage_item = stage.number;
    list.selected_type = 2;
    list.show();
    list.fill_for_item();
    EXPECT_EQ(list.entries, (std::vector<int32_t>{1, 2}));
    // The row for none is not among the entries, so row i shows entry i - 1.
    ASSERT_EQ(list.list.row_count(), 3) << "none, then the two kinds";
    std::vector<bool> lit;
    for (int i = 0; i < 3; ++i) {
        ListRecord* r = nullptr;
        ASSERT_TRUE(list.list.get_row(i, r));
        const DialogObject* bg =
            Menu::object_of(static_cast<PerformanceListPanelRecord*>(r)->background);
        ASSERT_NE(bg, nullptr);
        lit.push_back(bg->state_bit());
    }
    // Kind 2 is the second entry and thus row 2. The row for none and the kind that merely fits
    // stay dark.
    EXPECT_EQ(lit, (std::vector<bool>{false, false, true}));
    stage.stop_show();
    performance_list.clear();
    list.release();
    perf_g_res.records = nullptr;
    perf_g_res.count = 0;
}

TEST_F(ItemDetailTest, CloseCancelAndOkEachLeaveTheStagesListForTheStagesWindow)
{
    store->add(
        2, "PerformanceListMenu", 0, 100, 600, 400, flags,
        {"PerformanceListCloseButton", "PerformanceListOKButton", "PerformanceListCancelButton"});
    store->add(1, "PerformanceListCloseButton", 560, 0, 30, 30, flags);
    store->add(1, "PerformanceListOKButton", 400, 360, 90, 30, flags);
    store->add(1, "PerformanceListCancelButton", 500, 360, 90, 30, flags);
    PerformanceListMenu& list = menu_manager.menu_set->performance_list_menu;
    ASSERT_TRUE(list.create(0));
    ItemDetail& detail = menu_manager.menu_set->item_detail;
    auto& stage = static_cast<ItemStage&>(item_of(97, 366));
    // All three ways out must behave alike, so the same steps run for each button, and the handle
    // in the message tells which one failed.
    for (uint32_t button : {list.close_button, list.cancel_button, list.ok_button}) {
        // Hidden anew for each button, or the window opened by the last one would make the check
        // pass.
        detail.hide();
        list.stage_item = stage.number;
        list.show();
        Menu::object_of(button)->buttons[0] = DialogObject::bits_released;
        list.process();
        // Cleared so that the release does not close the list again for the next button.
        Menu::object_of(button)->buttons[0] = 0;
        EXPECT_FALSE(list.is_visible()) << button;
        EXPECT_TRUE(detail.is_visible()) << button;
        EXPECT_EQ(detail.item, stage.number) << button;
    }
    // A stage gone meanwhile: the list closes and no window opens on it.
    detail.hide();
    // A number no item has, as if the stage had been removed while the list was open. The list
    // must still close, but there is nothing to open the detail window on.
    list.stage_item = 9999;
    list.show();
    Menu::object_of(list.close_button)->buttons[0] = DialogObject::bits_released;
    list.process();
    EXPECT_FALSE(list.is_visible());
    EXPECT_FALSE(detail.is_visible());
    list.release();
    detail.release();
}

TEST(PerformanceStars, RatingsInFullHalfAndBlankAndNoneForZero)
{
    const struct
    {
        // A half star needs 10 points: 10 gives one half, while 9.9 gives five blanks. Only a
        // rating of nought shows no stars at all.
        float rating;
        const char* stars; // F full, H half, B blank, - none
    } cases[] = {
        {0.0f, "-----"}, {10.0f, "HBBBB"}, {100.0f, "FFFFF"}, {50.0f, "FFHBB"}, {9.9f, "BBBBB"}};
    for (const auto& c : cases) {
        std::string out;
        for (int i = 0; i < 5; ++i)
            out += "-BHF"[performance_star(c.rating, i) + 1];
        EXPECT_EQ(out, c.stars) << c.rating;
    }
}

} // namespace
