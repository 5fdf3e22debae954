// The information menu's secret items on a dialog store, a profile and item
// tables made in the test: the delighted guests' list and counts, the medal
// account, the buttons that open the unlock browser or answer with a message,
// the unlock popup with its name and turning preview, the right double click
// back to the medals, and the tutorial's page button rectangle.
#include "MenuFixture.h"
#include "UnlockListTree.h"

#include "detail/i_detailsupplier.h"
#include "detail/i_infosubmenusecretitem.h"
#include "en2d/DialogText.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "flow/Profile.h"
#include "grounds/Town.h"
#include "ilib/Dynarr.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "services/DetailServices.h"
#include "support/NullSys3D.h"
#include "support/ProfileUnlocks.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

constexpr int scan_escape = 0x01;
// Every page control's name starts with this stem, so describe() and the lookups in the tests
// build the same strings by concatenation. A typing error on one side shows up as a control that
// is not found.
const std::string p = "InfoSubMenuSecretItem";

class InfoSecretItemTest : public MenuTest
{
protected:
    // The previews render into textures of the null device.
    NullSys3D device;

    // The tables, the profile and the lists are globals shared by all tests in the program, so
    // each test builds them up here and takes them down again. The base set-up runs first and its
    // counterpart last, and the object registry exists before the item table opens and outlives
    // its unload.
    void SetUp() override
    {
        MenuTest::SetUp();
        ObjectRes::create_registry();
        item_res.open();
        // The tests append their records by hand, so the tables are marked as loaded here and no
        // file is read for them.
        item_res.loaded = 1;
        item_set_res.loaded = 1;
        profile.init();
        // Zero stands for no player group. The first test checks the page in that state before it
        // adds a group, and TearDown puts the zero back.
        group_list.player_group_number = 0;
        // The services are a global hook. With the supplier in place, an unlock made through the
        // profile can reach the page, which the unlock popup test depends on.
        install_detail_services(&detail_supplier);
        describe();
    }
    void TearDown() override
    {
        // The hook is cleared first, before the menus and the tables go, so no later step of the
        // teardown runs with the supplier still installed.
        install_detail_services(nullptr);
        menu_manager.release();
        firm_list.clear();
        group_list.clear();
        group_list.player_group_number = 0;
        town_array.clear();
        profile.init();
        item_set_res.unload();
        item_res.unload();
        ObjectRes::destroy_registry();
        MenuTest::TearDown();
    }

    // Adds one dialog description and links its children by interned name, not by object. A parent
    // may therefore list children that are described only further down, as describe() does
    // throughout. The returned reference lets a caller set a field that has no parameter here, as
    // the slider does with size2.
    DialogDesc& node(int kind, const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h,
                     const std::vector<std::string>& children = {})
    {
        DialogDesc& d = add(kind, name.c_str(), x, y, w, h);
        for (const std::string& c : children)
            d.add_child(dialog_res_sets.intern(c.c_str()));
        return d;
    }
    // Builds the least dialog tree the page can be driven on: the full satisfaction half, the
    // unlock half with its list and two popups, and the texts they show. Kind 2 is used for
    // groups, 1 for buttons and picture areas, 3 for texts and 7 for the slider. A control the
    // tests click must be reachable from its group's child list and have a rectangle of its own.
    void describe()
    {
        group("MainDummy", {}, 0, 0, 1024, 768);
        node(2, p, 0, 60, 1024, 700,
             {p + "FullSatisfactionButton", p + "UnlockItemButton", p + "FullSatisfactionGroup",
              p + "UnlockItemGroup"});
        node(1, p + "FullSatisfactionButton", 10, 0, 120, 30);
        node(1, p + "UnlockItemButton", 140, 0, 120, 30);
        node(2, p + "FullSatisfactionGroup", 0, 40, 1024, 600, {p + "FullSatisfactionListGroup"});
        const std::string l = p + "FullSatisfactionList";
        node(2, l + "Group", 0, 0, 1000, 600,
             {l + "Window", l + "Slider", l + "ButtonUp", l + "ButtonDown",
              p + "FullSatisfactionLeftText01", p + "FullSatisfactionRightText01",
              p + "FullSatisfactionLeftText02", p + "FullSatisfactionRightText02",
              p + "FullSatisfactionCenterText01"});
        node(2, l + "Window", 0, 100, 900, 400, {"STD_Scroll_Space"});
        node(7, l + "Slider", 910, 120, 20, 360).size2 = {0, 0};
        node(1, l + "ButtonUp", 910, 100, 20, 20);
        node(1, l + "ButtonDown", 910, 480, 20, 20);
        // The five texts stand side by side: 150 wide at a step of 160, so at x = 0, 160, 320, 480
        // and 640 with a gap of 10.
        int32_t x = 0;
        for (const char* t :
             {"LeftText01", "RightText01", "LeftText02", "RightText02", "CenterText01"}) {
            node(3, p + "FullSatisfaction" + t, x, 0, 150, 24);
            x += 160;
        }
        node(2, l + "Record", 0, 0, 900, 30,
             {l + "Record_BG", l + "RecordText01", l + "RecordText02", l + "RecordText03"});
        node(1, l + "Record_BG", 0, 0, 900, 30);
        for (int i = 1; i <= 3; ++i)
            node(3, l + "RecordText0" + std::to_string(i), i * 200, 4, 190, 22);

        const std::string u = p + "UnlockItem";
        node(2, u + "Group", 0, 40, 1024, 600,
             {u + "InfoGroup", u + "ListGroup", u + "PopupGroup", u + "MessagePopupGroup"});
        // These names serve twice, as the group's child list and as the source of the layout
        // below, so the two can't drift apart. The order is three left and right pairs, the centre
        // text, then the four buttons.
        std::vector<std::string> info;
        for (int i = 1; i <= 3; ++i) {
            info.push_back(u + "InfoLeftText0" + std::to_string(i));
            info.push_back(u + "InfoRightText0" + std::to_string(i));
        }
        info.push_back(u + "InfoCenterText01");
        for (int i = 1; i <= 4; ++i)
            info.push_back(u + "InfoButton0" + std::to_string(i));
        node(2, u + "InfoGroup", 0, 0, 1024, 600, info);
        // Four controls to a row, in cells of 200 by 50 that leave a margin around each 180 by 40
        // control, so a click lands on one control only. The first button has index 7 and goes to
        // x = 3 * 200 = 600, y = 1 * 50 = 50. The kind follows from "Button" in the name, which
        // works because the stem itself doesn't contain that word.
        for (size_t i = 0; i < info.size(); ++i)
            node(info[i].find("Button") != std::string::npos ? 1 : 3, info[i],
                 static_cast<int32_t>(i % 4) * 200, static_cast<int32_t>(i / 4) * 50, 180, 40);
        node(2, u + "ListGroup", 0, 0, 1024, 600,
             {u + "ListTextDesc", u + "ListTextMedal", "UnlockItemList"});
        node(3, u + "ListTextDesc", 0, 560, 500, 24);
        node(3, u + "ListTextMedal", 520, 560, 300, 24);
        describe_unlock_list(store);
        node(2, u + "PopupGroup", 300, 100, 400, 400,
             {u + "UnlockPopupModelShow", u + "UnlockPopupText01", u + "UnlockPopupText02",
              u + "UnlockPopupButtonOk"});
        node(1, u + "UnlockPopupModelShow", 50, 20, 300, 260);
        node(3, u + "UnlockPopupText01", 20, 290, 360, 24);
        node(3, u + "UnlockPopupText02", 20, 320, 360, 24);
        node(1, u + "UnlockPopupButtonOk", 150, 350, 100, 30);
        node(2, u + "MessagePopupGroup", 300, 200, 400, 200,
             {u + "MessagePopupButtonText01", u + "MessagePopupButtonOk"});
        node(3, u + "MessagePopupButtonText01", 20, 20, 360, 60);
        node(1, u + "MessagePopupButtonOk", 150, 120, 100, 30);

        // The wordings all differ, so a comparison in a test also tells which key the page picked.
        // MedalCount is a format: with two medals left it gives "Medals left: 2".
        text("ISM_05_01", "TotalFullSat", "Delighted guests");
        text("ISM_05_01", "MedalsEarned", "Medals earned");
        text("ISM_05_01", "MedalDesc", "One medal per delighted guest");
        text("ISM_05_02", "MedalsUsed", "Medals used");
        text("ISM_05_02", "Balance", "Balance");
        text("ISM_05_02", "MedalUseDesc", "Spend medals");
        text("ISM_05_02", "MedalCount", "Medals left: %1d");
        text("ISM_05_02", "UnlockDesc", "Pick one to unlock");
        text("ISM_05_02", "UnlockShowDesc", "Unlocked so far");
        text("ISM_05_02", "NoMedals", "No medals left");
        text("ISM_05_02", "NoUnlockItem", "Nothing unlocked yet");
        text("ISM_05_02", "NoGRItem", "No guest-room item unlocked yet");
    }
    static InfoSubMenuSecretItem& page() { return set().info_sub_menu_secret_item; }
    // Page 0 lists the delighted guests and page 1 is the medal account. The frame at the end lets
    // the page fill its controls before a test reads them. Data changed after this call needs
    // another show() and frame, as in the first test.
    void open(int8_t page_number = 0)
    {
        menu_manager.init();
        page().show();
        page().select_page(page_number, false);
        frames.frame();
    }
    static std::string text_of(const std::string& name)
    {
        DialogObject* o = named(name.c_str());
        if (!o || o->kind != DialogText::kind_text)
            return "<none>";
        const char* s = static_cast<DialogText*>(o)->get_text();
        return s ? s : "";
    }
    // A missing control counts as inactive, so a false result alone doesn't prove that the control
    // is there. The tests also expect each name they check to be active at some other point.
    static bool active(const std::string& name)
    {
        const DialogObject* o = named(name.c_str());
        return o && o->is_active();
    }
    // Appends an item that needs unlocking and returns its number. Numbers count from 1, so the
    // table's count after the append is the new item's number. The shown name is kept beside the
    // record, apart from the code: the popup must show "Velvet sofa", not "SOFA".
    static int32_t item(const char* name, const char* shown_name)
    {
        auto& d = *reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        std::snprintf(d.head.name, sizeof d.head.name, "%s", name);
        d.need_unlock = 1;
        d.light_time_number = -1;
        d.box[3] = d.box[4] = d.box[5] = 64.0f;
        item_res.parts_for(item_res.count).display_name = shown_name;
        return item_res.count;
    }
    // Two presses and two releases take four frames in all.
    void right_double_click()
    {
        // The mouse device's presses, one a frame, 10 ms apart.
        for (int i = 0; i < 2; ++i) {
            // The event is pushed from a hook inside the frame, not straight away, so that it
            // carries the driver's time of the frame that reads it.
            frames.before_input = [] {
                input.push_event(input_right_press, FrameDriver::now(), 0);
            };
            frames.frame();
            frames.before_input = [] {
                input.push_event(input_right_release, FrameDriver::now(), 0);
            };
            frames.frame();
        }
        // Without this the last hook would stay installed and push one more release in every later
        // frame.
        frames.before_input = nullptr;
    }
};

TEST_F(InfoSecretItemTest, TheFullSatisfactionPageListsTheRecordsWithEmptyTextsForWhatIsGone)
{
    open();
    EXPECT_EQ(text_of(p + "FullSatisfactionRightText01"), "0");
    EXPECT_EQ(page().full_satisfaction.row_count(), 0);

    // The page was first opened with no group and no firm and showed zero. The data is added
    // afterwards, so the second show() must rebuild the list.
    const int32_t g = group_list.add_new("Player", "PL", 0.0f);
    group_list.player_group_number = g;
    Firm* f = new Firm();
    // The list hands out the firm's number, and the award below refers to the firm by it. No firm
    // has the number 99 of the other award.
    f->number = firm_list.append(f);
    std::snprintf(f->name, sizeof f->name, "Harbour Inn");
    Group* group = group_list.get(g);
    // As a saved game may hold them: the town and the second firm are gone.
    const GroupAward kept{5, 1, f->number, 1000}, lost{5, 2, 99, 1001};
    group->awards->add(&kept);
    group->awards->add(&lost);
    // The medal total includes the bonus: 2 + 1 gives the "3" expected below, while the guests'
    // count stays at the two awards.
    profile.medals = 2;
    profile.bonus_medals = 1;
    page().show();
    frames.frame();
    EXPECT_EQ(text_of(p + "FullSatisfactionLeftText01"), "Delighted guests");
    EXPECT_EQ(text_of(p + "FullSatisfactionRightText01"), "2");
    EXPECT_EQ(text_of(p + "FullSatisfactionRightText02"), "3");
    ASSERT_EQ(page().full_satisfaction.row_count(), 2);
    // The hotel names are collected and compared at the end, which also checks the row order: the
    // award with a firm first, then the one whose firm is gone and whose text is empty. No town
    // exists, so the town column is empty in both rows.
    std::vector<std::string> hotels;
    for (int i = 0; i < 2; ++i) {
        ListRecord* r = nullptr;
        ASSERT_TRUE(page().full_satisfaction.get_row(i, r));
        auto* row = static_cast<InfoSubMenuSecretItemFullSatisfactionListRecord*>(r);
        DialogText* t = nullptr;
        ASSERT_TRUE(dialog_manager.find_text(row->texts[1], t));
        hotels.emplace_back(t->get_text() ? t->get_text() : "");
        ASSERT_TRUE(dialog_manager.find_text(row->texts[2], t));
        EXPECT_STREQ(t->get_text() ? t->get_text() : "", "") << "the town is gone";
    }
    EXPECT_EQ(hotels, (std::vector<std::string>{"Harbour Inn", ""}));
}

// The profile is fresh, without medals or unlocks, so all four buttons must refuse. Buttons 1 and
// 3 fail for want of a medal, 2 and 4 for want of anything unlocked to show.
TEST_F(InfoSecretItemTest, ButtonsWhosePreconditionFailsAnswerWithTheirMessageAndOpenNothing)
{
    struct Case
    {
        int button;
        const char* message;
    };
    const Case cases[] = {{1, "No medals left"},
                          {2, "Nothing unlocked yet"},
                          {3, "No medals left"},
                          {4, "No guest-room item unlocked yet"}};
    open(1);
    EXPECT_EQ(text_of(p + "UnlockItemInfoRightText03"), "0");
    for (const Case& c : cases) {
        ASSERT_TRUE(frames.click((p + "UnlockItemInfoButton0" + std::to_string(c.button)).c_str()));
        frames.frame(2); // the popup shows at the next refresh
        SCOPED_TRACE(c.button);
        EXPECT_EQ(page().unlock_mode, 0);
        EXPECT_FALSE(active(p + "UnlockItemListGroup"));
        EXPECT_TRUE(active(p + "UnlockItemMessagePopupGroup"));
        EXPECT_EQ(text_of(p + "UnlockItemMessagePopupButtonText01"), c.message);
        // The message is closed before the next button is tried, otherwise the next round could
        // pass on the popup left over from this one.
        ASSERT_TRUE(frames.click((p + "UnlockItemMessagePopupButtonOk").c_str()));
        frames.frame(2);
        EXPECT_FALSE(active(p + "UnlockItemMessagePopupGroup"));
    }
}

TEST_F(InfoSecretItemTest, AMedalOpensTheBrowserAndARightDoubleClickReturnsToTheMedals)
{
    // The account shows 3 earned, 1 used and 3 - 1 = 2 left. The same 2 must appear in the
    // browser's medal text.
    profile.medals = 3;
    profile.medals_used = 1;
    open(1);
    EXPECT_EQ(text_of(p + "UnlockItemInfoRightText01"), "3");
    EXPECT_EQ(text_of(p + "UnlockItemInfoRightText02"), "1");
    EXPECT_EQ(text_of(p + "UnlockItemInfoRightText03"), "2");
    ASSERT_TRUE(frames.click((p + "UnlockItemInfoButton01").c_str()));
    frames.frame(2);
    EXPECT_EQ(page().unlock_mode, 1);
    EXPECT_FALSE(active(p + "UnlockItemInfoGroup"));
    EXPECT_TRUE(active(p + "UnlockItemListGroup"));
    ASSERT_NE(page().unlock_list, nullptr);
    EXPECT_TRUE(page().unlock_list->is_visible());
    // The page and its list each hold a mode, and the two have to agree once the browser is open.
    EXPECT_EQ(page().unlock_list->unlock_mode, 1);
    EXPECT_EQ(text_of(p + "UnlockItemListTextMedal"), "Medals left: 2");
    EXPECT_EQ(text_of(p + "UnlockItemListTextDesc"), "Pick one to unlock");

    right_double_click();
    EXPECT_EQ(page().unlock_mode, 0);
    EXPECT_TRUE(active(p + "UnlockItemInfoGroup"));
    EXPECT_FALSE(active(p + "UnlockItemListGroup"));
    // Going back only hides the list; the object is still there to be asked.
    EXPECT_FALSE(page().unlock_list->is_visible());
}

TEST_F(InfoSecretItemTest, AnUnlockNoteShowsItsNameAndTurningPreviewAndASecondNoteReplacesIt)
{
    const int32_t sofa = item("SOFA", "Velvet sofa");
    const int32_t lamp = item("LAMP", "Brass lamp");
    open(1);
    EXPECT_FALSE(active(p + "UnlockItemPopupGroup"));
    // As the profile tells it after a paid unlock.
    profile.medals = 1;
    // The unlock is paid for, which is why the profile was given a medal just before. The popup
    // must open from this call alone, as the test doesn't touch the page.
    ASSERT_TRUE(profile.unlock_item(sofa, true, false));
    frames.frame();
    EXPECT_TRUE(active(p + "UnlockItemPopupGroup"));
    EXPECT_EQ(text_of(p + "UnlockItemUnlockPopupText01"), "Velvet sofa");
    ASSERT_NE(page().item_preview, nullptr);
    EXPECT_EQ(page().item_preview->first_type, sofa);
    CameraView v{};
    ASSERT_TRUE(page().item_preview->get_camera_state(v));
    const float heading = v.heading;
    const auto saved_ms = game_sys.frame_real_time;
    // The frame time is set to one second for a single update and then restored, so the turn can
    // be checked exactly: 0.2617994 radians is 15 degrees, the preview's turn per second.
    game_sys.frame_real_time = 1000;
    page().update();
    game_sys.frame_real_time = saved_ms;
    page().item_preview->get_camera_state(v);
    EXPECT_NEAR(v.heading - heading, 0.2617994f, 1e-5f);

    // The supplier is called directly while the first popup is still open. Name and preview must
    // both change to the lamp, with no click on OK in between.
    detail_supplier.secret_item_note_unlocked_a(static_cast<uint16_t>(lamp));
    frames.frame();
    EXPECT_EQ(text_of(p + "UnlockItemUnlockPopupText01"), "Brass lamp");
    ASSERT_NE(page().item_preview, nullptr);
    EXPECT_EQ(page().item_preview->first_type, lamp);

    ASSERT_TRUE(frames.click((p + "UnlockItemUnlockPopupButtonOk").c_str()));
    frames.frame(2);
    EXPECT_EQ(page().unlock_popup_open, 0);
    EXPECT_FALSE(active(p + "UnlockItemPopupGroup"));
}

TEST_F(InfoSecretItemTest, TheTabRectAnswersOnlyForTheUnlockButtonAndEscapeCloses)
{
    open();
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Only index 1 has a rectangle; the neighbours on both sides are refused. The information
    // buttons are numbered 1 to 4, so 4 is the last one accepted.
    EXPECT_FALSE(page().get_tab_rect(x1, y1, x2, y2, 0));
    EXPECT_FALSE(page().get_tab_rect(x1, y1, x2, y2, 2));
    ASSERT_TRUE(page().get_tab_rect(x1, y1, x2, y2, 1));
    EXPECT_LT(x1, x2);
    EXPECT_TRUE(page().get_info_button_rect(x1, y1, x2, y2, 4));
    EXPECT_FALSE(page().get_info_button_rect(x1, y1, x2, y2, 5));
    frames.key(scan_escape);
    frames.frame();
    EXPECT_FALSE(page().is_visible());
    // The page uses up the key: after closing on it, no key event may be left for anything else to
    // act on.
    EXPECT_EQ(input.ev_key, 0);
}

} // namespace
