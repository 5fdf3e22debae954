// The menu base, the manager and the set: look-up by number, group masks,
// hiding all menus, release rules, button pictures, and the set's create,
// release and pass orders with the parents each dialog gets.
#include "MenuFixture.h"

#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en2d/BitmapInfo.h"
#include "en2d/DialogObject.h"
#include "en3d/TextureMgr.h"
#include "support/Recording2D.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace {

using namespace menu_test;

// These tests get screens by registering group descriptions, running the manager's init and then
// reading the menus and dialog groups back. Descriptions have to be registered before init,
// because a menu whose description is absent ends up without a dialog. The helpers work with menu
// numbers 1 to 66 and return plain vectors in a fixed order, so one comparison checks both the
// membership and the order.
class MenuManagerTest : public MenuTest
{
protected:
    // A description for every screen (the popup's and the news boxes'
    // aside), the backdrop and the container, and the bottom bar's group.
    void every_description()
    {
        // A group may name a member that is described later: the bottom bar names its inner group
        // here, and that group's own description follows after the loop. What matters is that both
        // exist by the time init makes the dialogs.
        for (const auto& [n, name] : screen_descriptions()) {
            if (n == 18)
                group(name, {"BottomGroup"});
            else if (n == 33)
                group(name, {"LandFirmMenuOne", "LandFirmMenuTwo", "LandItemMenu", "LandPoolMenu",
                             "LandPathMenu"});
            else
                group(name);
        }
        group("BottomGroup", {}, 0, 0, 50, 50);
        // The land mode menu is made only with its five panels.
        for (const char* panel :
             {"LandFirmMenuOne", "LandFirmMenuTwo", "LandItemMenu", "LandPoolMenu", "LandPathMenu"})
            group(panel, {}, 0, 0, 50, 50);
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("ResortMenu", {}, 0, 0, 1024, 768);
    }
    // A number without a menu reads as not visible, the same answer as for a hidden menu. The &&
    // keeps the null pointer of a failed look-up from being used.
    static bool visible(int n)
    {
        Menu* m = nullptr;
        return menu_manager.get_menu(n, m) && m->is_visible();
    }
    // Every menu shown, as a test's starting point.
    static void show_all()
    {
        for (int n = 1; n <= 66; ++n) {
            Menu* m = nullptr;
            if (menu_manager.get_menu(n, m))
                m->Menu::show();
        }
    }
    // The numbers come out in ascending order, so the expected lists must be written in ascending
    // order too. Number 50 is left out because it has no menu and would otherwise turn up in every
    // result.
    static std::vector<int> hidden()
    {
        std::vector<int> out;
        for (int n = 1; n <= 66; ++n)
            if (n != 50 && !visible(n))
                out.push_back(n);
        return out;
    }
    // The names of a group's members in their order.
    static std::vector<std::string> members(const DialogGroup& g)
    {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < g.member_count(); ++i)
            if (const DialogObject* m = g.member_at(i))
                out.emplace_back(m->name ? m->name : "");
        return out;
    }
};

TEST_F(MenuManagerTest, EachNumberHasOneMenuForTheWholeRun)
{
    for (int n : {0, 50, 67, -1, 1000}) {
        SCOPED_TRACE(n);
        // The pointer starts as a non-null dummy, so the null found afterwards must have been
        // written by the failed look-up itself. The dialog look-up below is tested the same way.
        Menu* m = reinterpret_cast<Menu*>(1);
        EXPECT_FALSE(menu_manager.get_menu(n, m));
        EXPECT_EQ(m, nullptr);
        DialogObject* d = reinterpret_cast<DialogObject*>(1);
        EXPECT_FALSE(menu_manager.get_menu_dialog(n, d));
        EXPECT_EQ(d, nullptr);
    }
    Menu* popup = nullptr;
    ASSERT_TRUE(menu_manager.get_menu(64, popup)) << "the shared popup exists before any create";
    EXPECT_EQ(popup, &set().popup);

    every_description();
    // The addresses are taken before init and compared at the end, after a create, a release and
    // two display mode changes. A menu object therefore has to stay in place while its dialog
    // comes and goes, which is what lets callers hold a Menu pointer.
    std::map<int, Menu*> first;
    for (int n = 1; n <= 66; ++n) {
        if (n != 50) {
            // Indexing the map adds a null entry for n, and the look-up fills that entry through
            // its reference parameter.
            ASSERT_TRUE(menu_manager.get_menu(n, first[n]));
        }
    }
    menu_manager.init();
    menu_manager.release();
    game_sys.change_display_mode(4);
    game_sys.change_display_mode(2);
    for (int n = 1; n <= 66; ++n) {
        if (n == 50)
            continue;
        SCOPED_TRACE(n);
        Menu* m = nullptr;
        ASSERT_TRUE(menu_manager.get_menu(n, m));
        EXPECT_EQ(m, first[n]);
    }
}

TEST_F(MenuManagerTest, ShowingAMenuHidesTheMenusOfItsGroupsFirst)
{
    every_description();
    menu_manager.init();
    // Each case lists exactly what must be hidden once everything was visible and one menu was
    // then shown. An empty list means that showing the menu hides nothing: 16, 18 and 64 leave the
    // others alone, while 14 takes only 38 with it.
    const struct
    {
        int shown;
        std::vector<int> hidden;
    } cases[] = {
        // The information menu takes its sub-menus 52 to 58 with it.
        {30, {11, 15, 23, 25, 26, 27, 28, 29, 31, 32, 33, 34, 35, 36, 37, 38, 39,
              40, 41, 44, 45, 47, 48, 49, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60}},
        {14, {38}},
        {16, {}},
        {18, {}},
        {64, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Everything is shown again for each case, since the menus hidden by the case before would
        // otherwise appear in this one's result.
        show_all();
        menu_manager.show_menu(c.shown);
        EXPECT_EQ(hidden(), c.hidden);
        EXPECT_TRUE(visible(c.shown));
        DialogObject* d = nullptr;
        // The popup is left out here because init makes no dialog for it. For the others the
        // menu's own flag is not enough: the dialog behind it must carry the shown flag as well.
        if (c.shown != 64 && menu_manager.get_menu_dialog(c.shown, d)) {
            EXPECT_TRUE(d->has_flags(DialogObject::flag_shown));
        }
    }
    // Hiding all keeps the minimap, the overlay, the bars and the backdrop;
    // the news boxes go but their menu runs on whatever its flag.
    show_all();
    menu_manager.hide_all_menus();
    std::vector<int> kept;
    for (int n = 1; n <= 66; ++n)
        if (n != 50 && visible(n))
            kept.push_back(n);
    EXPECT_EQ(kept, (std::vector<int>{2, 3, 16, 18, 46, 66}));
}

TEST_F(MenuManagerTest, AReleasedMenuCountsAsVisibleAndLeavesADialogItDidNotMake)
{
    group("Panel");
    // This menu is a local one outside the set, so the manager's init and release play no part and
    // the base class's rules are tested alone.
    Menu m;
    m.dialog = dialog_manager.create_from_desc("Panel", 0);
    ASSERT_NE(m.dialog, 0u);
    m.hide();
    EXPECT_FALSE(m.is_visible());
    // The id is saved because release sets the menu's own copy to 0, and the dialog has to be
    // looked up afterwards to see whether it survived.
    const uint32_t borrowed = m.dialog;
    m.release();
    EXPECT_EQ(m.dialog, 0u);
    EXPECT_EQ(m.flags, Menu::flag_visible);
    DialogObject* o = nullptr;
    EXPECT_TRUE(dialog_manager.find(borrowed, o)) << "not the menu's own: it stays";

    // Its own dialog goes with the release; show and hide still set the flag.
    m.dialog = borrowed;
    // Ownership is this one flag. The same dialog that outlived the first release is handed back
    // with the flag set, and now the second release destroys it.
    m.flags |= Menu::flag_own_dialog;
    m.release();
    EXPECT_FALSE(dialog_manager.find(borrowed, o));
    // The menu has no dialog at this point, so hide and show have only the flag to act on, and
    // visibility follows it.
    m.hide();
    EXPECT_FALSE(m.is_visible());
    m.show();
    EXPECT_TRUE(m.is_visible());
}

TEST_F(MenuManagerTest, AfterInitOnlyTheBackdropTheContainerAndTheMinimapAreShown)
{
    every_description();
    ASSERT_TRUE(menu_manager.init());
    // Numbers 1 to 66 without 50 make 65, and the four named in the message count as visible,
    // which leaves 61. A new menu that starts shown, or a new number, changes this figure.
    EXPECT_EQ(hidden().size(), 61u)
        << "every number but 2, 46 (the news boxes keep their flag) and 66, and 64 never made";
    EXPECT_TRUE(visible(2));
    EXPECT_TRUE(visible(66));
    // The container is asked directly through the set, as it has no number that the helpers could
    // look up.
    EXPECT_TRUE(set().resort.is_visible());
    ASSERT_NE(menu_manager.main_dummy_dialog, nullptr);
    EXPECT_STREQ(menu_manager.main_dummy_dialog->name, "MainDummy");
    EXPECT_FALSE(menu_manager.main_dummy_dialog->has_flags(DialogObject::flag_sound));

    // A menu released after being shown counts as visible again.
    menu_manager.show_menu(12);
    // Menu 12 was hidden by init and shown just above. The release takes its dialog away, yet the
    // look-up by number still finds the menu and reports it visible, so visible does not imply
    // that a dialog exists.
    menu_manager.release();
    EXPECT_TRUE(visible(12));
    EXPECT_EQ(menu_manager.main_dummy_dialog, nullptr);
    EXPECT_EQ(dialog_manager.root.member_count(), 0u) << "every dialog went with its menu";
}

TEST_F(MenuManagerTest, WithoutTheBackdropNoClickReachesTheWorld)
{
    testing::internal::CaptureStderr();
    // No description was registered in this test, so no screen can make its dialog. Init must
    // still report success; a screen that cannot be made is no reason to stop.
    ASSERT_TRUE(menu_manager.init());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(menu_manager.main_dummy_dialog, nullptr);
    EXPECT_NE(said.find("MainDummy"), std::string::npos);
    // Every screen failed quietly: no box, no dialog, and the passes run.
    EXPECT_EQ(DialogStore::boxes(), 0);
    EXPECT_EQ(dialog_manager.object_count(), 0u);
    // The frame passes run over menus that have no dialogs at all, so each pass has to cope with a
    // dialog that cannot be found.
    frames.frame(3);
}

TEST_F(MenuManagerTest, DialogsAreMadeInTheCreateOrderUnderTheirParents)
{
    every_description();
    // The three lists that follow cover the container's children, the bottom group's children and
    // the root's children. A dialog made under the wrong parent shows up twice, missing from one
    // list and extra in another. A new screen has to be entered at its exact place in the create
    // order.
    menu_manager.init();
    DialogGroup* resort = nullptr;
    ASSERT_TRUE(dialog_manager.find_group(set().resort.dialog, resort));
    EXPECT_EQ(members(*resort),
              (std::vector<std::string>{"RoomDetail", "ItemDetail", "UnitDetail", "FirmDetail",
                                        "AllRoomList", "AllStaffList", "AllCustomerList",
                                        "FoodDetail", "FoodMenu", "PerformanceListMenu"}));
    // The minimap lives in the bottom bar's group.
    DialogGroup* bottom = nullptr;
    ASSERT_TRUE(dialog_manager.find_group(set().bottom_menu.bottom_group, bottom));
    EXPECT_EQ(members(*bottom), (std::vector<std::string>{"MinimapInterface"}));
    EXPECT_EQ(members(dialog_manager.root), (std::vector<std::string>{
                                                "MainDummy",
                                                "TopMenu",
                                                "BottomMenu",
                                                "ItemMenu",
                                                "HelpMessageMenu",
                                                "ResortMenu",
                                                "RoomTypeList",
                                                "ItemClassList",
                                                "ItemListEx",
                                                "TextureList",
                                                "BuyLandMenu",
                                                "BuyLandList",
                                                "LandModeMenu",
                                                "MainMenu",
                                                "CampaignMenu",
                                                "DuzavCampaignMenu",
                                                "SandBoxMenu",
                                                "RandomCampaignMenu",
                                                "RandomGameMenu",
                                                "OptionMenu",
                                                "CreditMenu",
                                                "CaptureVideoMenu",
                                                "Gallery",
                                                "InfoSubMenuDuzavList",
                                                "InfoSubMenuDuzavComparison",
                                                "InfoSubMenuDuzavDetails",
                                                "InfoSubMenuCompanyInfo",
                                                "InfoSubMenuScoreAndGoal",
                                                "InfoSubMenuMarketResearch",
                                                "InfoSubMenuSecretItem",
                                                "InfoMenu",
                                                "MessageLogMenu",
                                                "FirmNameMenu",
                                                "TipsBox",
                                                "Satisfaction100Dialog",
                                                "ChangeFloorMenu",
                                                "AwardBox",
                                                "RandomCampaignSettingMenu",
                                                "HallofFameMenu",
                                                "TutorialInterface",
                                                "SaveGameMenu",
                                                "LoadGameMenu",
                                                "SaveFirmMenu",
                                                "LoadFirmMenu",
                                                "SaveLayoutMenu",
                                                "LoadLayoutMenu",
                                                "GameMenu",
                                                "IntroMenu",
                                                "EndGameMenu",
                                                "FinalScoreMenu",
                                                "TimeAdvancedDialog",
                                                "HelpBoxDialog",
                                                "DemoInterface",
                                            }));
}

TEST_F(MenuManagerTest, AMinimapTheBarHoldsAlreadyIsUsedAndNotMadeAgain)
{
    // The bar's group already names the minimap as a member, so making the bar makes the minimap's
    // dialog too. The minimap menu must then find that one: a second one would appear as a second
    // name in the member list.
    group("BottomMenu", {"BottomGroup"});
    group("BottomGroup", {"MinimapInterface"});
    group("MinimapInterface");
    menu_manager.init();
    DialogGroup* bottom = nullptr;
    ASSERT_TRUE(dialog_manager.find_group(set().bottom_menu.bottom_group, bottom));
    EXPECT_EQ(members(*bottom), (std::vector<std::string>{"MinimapInterface"}));
    EXPECT_NE(set().minimap.dialog, 0u);
    // The menu has a dialog but not the own-dialog flag, so its release leaves the dialog to the
    // bar that made it.
    EXPECT_FALSE(set().minimap.flags & Menu::flag_own_dialog);
    menu_manager.release();
    DialogObject* o = nullptr;
    EXPECT_FALSE(dialog_manager.find(set().bottom_menu.dialog, o));
}

TEST_F(MenuManagerTest, ThePassesVisitEveryScreenOnceAndThePopupLast)
{
    const std::vector<int> update(std::begin(MenuSet::update_order),
                                  std::end(MenuSet::update_order));
    const std::vector<int> process(std::begin(MenuSet::process_order),
                                   std::end(MenuSet::process_order));
    const std::vector<int> release(std::begin(MenuSet::release_order),
                                   std::end(MenuSet::release_order));
    std::set<int> numbered;
    for (int n = 1; n <= 65; ++n)
        if (n != 50)
            numbered.insert(n);
    // The update pass: every screen but 1, 3 and 66, once, ending 17, 65, 64.
    std::set<int> expected = numbered;
    expected.erase(1);
    expected.erase(3);
    EXPECT_EQ(std::set<int>(update.begin(), update.end()), expected);
    EXPECT_EQ(update.size(), expected.size());
    EXPECT_EQ(std::vector<int>(update.end() - 3, update.end()), (std::vector<int>{17, 65, 64}));
    // The process pass: 1 first, the bars, the minimap and the help panel,
    // then the file screens before the windows; the popup last.
    expected.insert(1);
    EXPECT_EQ(std::set<int>(process.begin(), process.end()), expected);
    EXPECT_EQ(process.size(), expected.size());
    EXPECT_EQ(std::vector<int>(process.begin(), process.begin() + 13),
              (std::vector<int>{1, 16, 18, 19, 2, 20, 44, 45, 42, 43, 40, 41, 29}));
    EXPECT_EQ(process.back(), 64);
    // The release: every member once, windows before the container, the
    // minimap before the bar.
    expected = numbered;
    // Number 64 is in the set already, so inserting it again changes nothing; the backdrop and the
    // container are the real additions.
    expected.insert({64, 66, MenuSet::resort_member});
    EXPECT_EQ(std::set<int>(release.begin(), release.end()), expected);
    EXPECT_EQ(release.size(), expected.size());
    // This gives a number's position in the release order. A number that is absent gets the
    // position past the end, so it would count as later than everything else.
    auto at = [&](int n) { return std::find(release.begin(), release.end(), n) - release.begin(); };
    // These windows must be released while the container is still there, so the container has to
    // come after all of them. The order among the windows themselves is left open.
    for (int inside : {27, 28, 29, 30, 34, 35, 36, 37, 38, 39}) {
        SCOPED_TRACE(inside);
        EXPECT_LT(at(inside), at(MenuSet::resort_member));
    }
    EXPECT_LT(at(2), at(18));
}

// The button starts with two known pictures, so a refused call can be told from one that changed
// something. Go has all four pictures, Back only the first, and Missing has none, which gives the
// tests a complete, a partial and an absent name.
class ButtonPictures : public MenuManagerTest
{
protected:
    void SetUp() override
    {
        MenuManagerTest::SetUp();
        atlas = rec.texture("INTERFACE\\atlas", 4, 4);
        for (const char* n : {"Go_T", "Go_TO", "Go_TH", "Go_TD", "Back_T", "Old_T", "Old_TO"})
            dialog_res_sets.bitmaps.add_entry(dialog_res_sets.intern(n),
                                              dialog_res_sets.intern("atlas"), 0, 0, 4, 4);
        button.set_state_textures(0, "Old_T", "Old_TO", nullptr, nullptr);
    }
    // A slot without a picture is returned as a dash, which also keeps a null pointer from being
    // turned into a string.
    std::vector<std::string> pictures()
    {
        const char* names[4] = {};
        button.get_state_images(0, names);
        std::vector<std::string> out;
        for (const char* n : names)
            out.emplace_back(n ? n : "-");
        return out;
    }
    void TearDown() override
    {
        // The fixture's members are destroyed only after TearDown, so the button is emptied by
        // hand first and holds no pictures when their atlas is released.
        button.reset();
        texture_mgr.release(atlas);
        MenuManagerTest::TearDown();
    }
    Recording2D rec{2};
    Texture* atlas = nullptr;
    DialogObject button;
};

// The mask's bits 0 to 3 ask for the pictures ending in _T, _TO, _TH and _TD. The steps share one
// button, so each expected list builds on what the step before left.
TEST_F(ButtonPictures, TheNamedPicturesOrTheFallbackOrNothing)
{
    EXPECT_FALSE(set_button_textures(&button, 0, 0x8, "Go", nullptr)) << "bits 0 to 2 wanted";
    EXPECT_EQ(pictures(), (std::vector<std::string>{"Old_T", "Old_TO", "-", "-"}));
    // Mask 0x3 wants Back_T and Back_TO. Only Back_T exists and there is no fallback, so the call
    // fails as a whole and the button keeps both old pictures instead of taking half a set.
    EXPECT_FALSE(set_button_textures(&button, 0, 0x3, "Back", nullptr)) << "no Back_TO";
    EXPECT_EQ(pictures(), (std::vector<std::string>{"Old_T", "Old_TO", "-", "-"}));
    // Mask 0x1 needs only Back_T, which exists, so the fallback is not used. The second slot was
    // not asked for and keeps Old_TO.
    ASSERT_TRUE(set_button_textures(&button, 0, 0x1, "Back", "Go"));
    EXPECT_EQ(pictures(), (std::vector<std::string>{"Back_T", "Old_TO", "-", "-"}));
    // No picture exists for the first name, so both slots come from the fallback, and Go_TO
    // replaces the Old_TO that had lasted until now.
    ASSERT_TRUE(set_button_textures(&button, 0, 0x3, "Missing", "Go"));
    EXPECT_EQ(pictures(), (std::vector<std::string>{"Go_T", "Go_TO", "-", "-"}));
    ASSERT_TRUE(set_button_textures(&button, 0, 0xF, "Go", nullptr));
    EXPECT_EQ(pictures(), (std::vector<std::string>{"Go_T", "Go_TO", "Go_TH", "Go_TD"}));
    EXPECT_FALSE(set_button_textures(&button, 0, 0x1, "Missing", "AlsoMissing"));
    EXPECT_FALSE(set_button_textures(nullptr, 0, 0x1, "Go", nullptr));
    // A name too long for its picture names is cut, not overrun.
    const std::string long_name(400, 'x');
    EXPECT_FALSE(set_button_textures(&button, 0, 0x1, long_name.c_str(), nullptr));
    EXPECT_EQ(DialogStore::boxes(), 0);
}

} // namespace
