// The room detail window on the room fixture's firm and floor, with a
// window description made here: the panel of each room type and area kind,
// Esc and the tabs, the floor views, a room deleted while shown, the
// stepping through layouts, rooms and areas, the room-type combo box, the
// guest room's rate, the bathroom's amenities, the income lines and the
// complaint and need levels.
#include "game/RoomFixture.h"

#include "detail/i_fooddetail.h"
#include "detail/i_roomdetail.h"
#include "dialog/DialogManager.h"
#include "en/Input.h"
#include "en2d/DialogText.h"
#include "firms/Opinion.h"
#include "firms/Service.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"
#include "menu/i_combobox.h"
#include "menu/i_menuset.h"
#include "menu/i_menusupplier.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomKinds.h"
#include "support/DialogStore.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"
#include "tables/FoodTables.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"
#include "win32/Clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The fixture builds a room detail window from control descriptions made here, on the room
// fixture's firm and floor, and drives it without a running program. Tests make layouts, rooms and
// areas, call open(), then use process() to take input and update() to refresh panels, buttons and
// texts, so a check on a control needs an update() after the change it looks for. A click is a bit
// set on a control around one process(). The window holds numbers of a room, an area and a floor
// and looks them up anew, which lets tests change the lists behind it. Some tests also use the
// game's own menu set, the tutorial and the scenario; these are global and are put back.
constexpr uint32_t flags = 0x062002F6 | 0x1000;

class RoomDetailTest : public room_test::RoomFixture
{
public:
    // Optional, so that the store's life can be set by hand: it begins after the base fixture is
    // up and ends in TearDown after the window is gone.
    std::optional<DialogStore> store;
    std::unique_ptr<RoomDetail> window;
    // Owns the control names put together at run time. A deque leaves its earlier elements where
    // they are when one is added at the end, so the pointers keep() gives out stay valid; a
    // growing vector would move the strings.
    std::deque<std::string> names;

    // The window is created last, because create() builds its controls from the descriptions, and
    // the room rows' names and the firm's floor should be there before it looks for them. The
    // typed character is cleared so that no Esc from before reaches the first process().
    void SetUp() override
    {
        RoomFixture::SetUp();
        store.emplace(2);
        describe();
        texts();
        for (int32_t n = 1; n <= 32; ++n) {
            RoomRow& r = kind(n);
            std::snprintf(r.name, sizeof r.name, "Combo %d", n);
            std::snprintf(r.title, sizeof r.title, "Kind %d", n);
        }
        firm->add_floor(floor->number);
        window = std::make_unique<RoomDetail>();
        ASSERT_TRUE(window->create(0));
        input.ev_char = 0;
    }
    // The window goes before the store its controls were described in. The tutorial step and
    // scenario are cleared here as well as in the tests, since a failed ASSERT skips a test's own
    // last lines.
    void TearDown() override
    {
        window.reset();
        OpinionList::clear();
        store.reset();
        input.ev_char = 0;
        tutorial.step = 0;
        game.scenario = 0;
        RoomFixture::TearDown();
    }

    const char* keep(const std::string& s) { return names.emplace_back(s).c_str(); }
    // The kinds used in this fixture are 1 for buttons and pictures, 2 for groups, 3 for texts and
    // 7 for sliders. Position and size are the same for each box, as the tests work on a control's
    // state and not on where it lies.
    void box(const char* name, int kind = 1, std::initializer_list<const char*> children = {})
    {
        store->add(kind, name, 0, 0, 40, 20, flags, children);
    }
    // A scrolling list group of the window, slider and arrows.
    void list(const char* name, const char* window_name, const char* slider, const char* up,
              const char* down)
    {
        store->add(2, name, 0, 0, 300, 200, flags, {window_name, slider, up, down});
        store->add(2, window_name, 0, 0, 260, 200, flags, {"STD_Scroll_Space"});
        store->add(7, slider, 270, 20, 20, 160, flags).size2 = {0, 0};
        box(up);
        box(down);
    }
    // A parent refers to a child by the handle interned from its name, so a group can list
    // children that are described further down. A name that is interned but never described would
    // leave the window without that control.
    void describe()
    {
        std::vector<const char*> children;
        for (int32_t p = 0; p < RoomDetail::panel_count; ++p)
            children.push_back(RoomDetail::panel_name(p));
        for (const char* c :
             {"RoomDetailCloseButton", "RoomDetailGoRoomButton", "RoomDetailInfoButton",
              "RoomDetailIncomeButton", "RoomDetailRoomTypeText", "RoomDetailRoomTypeComboBoxGroup",
              "RoomDetailComplaintButton", "RoomDetailComplaintButton1",
              "RoomDetailComplaintButton2", "RoomDetailComplaintButton3", "RoomDetailNeedButton",
              "RoomDetailNeedButton1", "RoomDetailNeedButton2", "RoomDetailNeedButton3"})
            children.push_back(c);
        DialogDesc& w = store->add(2, "RoomDetail", 0, 0, 600, 500, flags);
        for (const char* c : children)
            w.add_child(dialog_res_sets.intern(c));
        for (const char* c :
             {"RoomDetailCloseButton", "RoomDetailGoRoomButton", "RoomDetailInfoButton",
              "RoomDetailIncomeButton", "RoomDetailComplaintButton", "RoomDetailComplaintButton1",
              "RoomDetailComplaintButton2", "RoomDetailComplaintButton3", "RoomDetailNeedButton",
              "RoomDetailNeedButton1", "RoomDetailNeedButton2", "RoomDetailNeedButton3"})
            box(c);
        box("RoomDetailRoomTypeText", 3);
        store->add(2, "RoomDetailRoomTypeComboBoxGroup", 0, 0, 200, 200, flags,
                   {"Std_ComboBoxStyle01Size06ComboBoxList", "Std_ComboBoxStyle01Size06Button",
                    "Std_ComboBoxStyle01Size06ButtonText"});
        box("Std_ComboBoxStyle01Size06Button");
        box("Std_ComboBoxStyle01Size06ButtonText", 3);
        list("Std_ComboBoxStyle01Size06ComboBoxList", "Std_ComboBoxStyle01Size06Window",
             "Std_ComboBoxStyle01Size06Slider", "Std_ComboBoxStyle01Size06ButtonUp",
             "Std_ComboBoxStyle01Size06ButtonDown");
        store->add(2, "STD_Scroll_Space", 0, 0, 260, 0, flags);
        // No group above lists this one as a child: it describes a row of the combo box, not a
        // fixed control of the window.
        store->add(2, "RoomDetailRoomTypeComboBoxR", 0, 0, 200, 20, flags,
                   {"RoomDetailRoomTypeComboBoxRTexture", "RoomDetailRoomTypeComboBoxRText"});
        box("RoomDetailRoomTypeComboBoxRTexture");
        box("RoomDetailRoomTypeComboBoxRText", 3);

        // Every panel exists; those the tests read have their controls.
        for (int32_t p = 0; p < RoomDetail::panel_count; ++p)
            store->add(2, RoomDetail::panel_name(p), 0, 0, 500, 400, flags);
        // The loop above has already added this name as a bare group; it is added again here with
        // its children, as the helpers below do for the other panels the tests read.
        DialogDesc& common = store->add(2, "RoomCommonDetail", 0, 0, 500, 400, flags);
        for (const char* c : {"RoomCommonDetailLayoutGroup", "RoomCommonDetailRoomGroup",
                              "RoomCommonDetailInfoTab_Box01", "RoomCommonDetailInfoTab_Box02",
                              "RoomCommonDetailLayoutNameText", "RoomCommonDetailRoomNameText"})
            common.add_child(dialog_res_sets.intern(c));
        store->add(2, "RoomCommonDetailLayoutGroup", 0, 0, 100, 20, flags,
                   {"RoomCommonDetailPrevLayoutButton", "RoomCommonDetailNextLayoutButton"});
        store->add(2, "RoomCommonDetailRoomGroup", 0, 0, 100, 20, flags,
                   {"RoomCommonDetailPrevRoomButton", "RoomCommonDetailNextRoomButton"});
        for (const char* c :
             {"RoomCommonDetailPrevLayoutButton", "RoomCommonDetailNextLayoutButton",
              "RoomCommonDetailPrevRoomButton", "RoomCommonDetailNextRoomButton",
              "RoomCommonDetailInfoTab_Box01", "RoomCommonDetailInfoTab_Box02"})
            box(c);
        box("RoomCommonDetailLayoutNameText", 3);
        box("RoomCommonDetailRoomNameText", 3);

        add_panel("RoomLobbyDetail", {},
                  {"RoomLobbyDetailSatisfactionText", "RoomLobbyDetailNameText"});
        add_panel("RoomGuestDetail",
                  {"RoomGuestDetailInfoTabRateIncButton", "RoomGuestDetailInfoTabRateDecButton"},
                  {"RoomGuestDetailInfoTabStatusText", "RoomGuestDetailInfoTabUnitText",
                   "RoomGuestDetailInfoTabSatisfactionText", "RoomGuestDetailInfoTabOccupancyText",
                   "RoomGuestDetailInfoTabSizeText", "RoomGuestDetailInfoTabGradeText",
                   "RoomGuestDetailInfoTabRateValueText"});
        DialogDesc& income =
            add_panel("RoomIncomeDetail", {"RoomFinanceDetail_ViewButton"},
                      {"RoomFinanceDetail_RevenueVText", "RoomFinanceDetail_CostOfGoodsSoldVText",
                       "RoomFinanceDetail_ExpenseVText", "RoomFinanceDetail_ProfitVText"});
        // The detail lines sit in a group of their own inside the income panel, so they can be
        // shown and hidden together by the view button.
        income.add_child(dialog_res_sets.intern("RoomFinanceDetail_DetailGroup"));
        add_panel(
            "RoomFinanceDetail_DetailGroup", {},
            {"RoomFinanceDetail_DetailRevenueValueT", "RoomFinanceDetail_DetailCostofGoodsValueT",
             "RoomFinanceDetail_DetailGrossProfitValueT", "RoomFinanceDetail_DetailSalaryValueT",
             "RoomFinanceDetail_DetailOverheadValueT", "RoomFinanceDetail_DetailTrainingValueT",
             "RoomFinanceDetail_DetailWriteOffValueT", "RoomFinanceDetail_DetailOExpensesValueT",
             "RoomFinanceDetail_DetailOProfitValueT"});
        // One amenity of the bathroom: soap.
        children_of("RoomGuestBathroomDetail", {"RoomGuestBathroomSoapAmenityQualityGroup"});
        store->add(2, "RoomGuestBathroomSoapAmenityQualityGroup", 0, 0, 200, 40, flags,
                   {"RoomGuestBathroomRadioButtonSet"});
        add_panel("RoomGuestBathroomRadioButtonSet",
                  {"RoomGuestBathroomRadioButtonSetButtonOne",
                   "RoomGuestBathroomRadioButtonSetButtonTwo",
                   "RoomGuestBathroomRadioButtonSetButtonThree",
                   "RoomGuestBathroomRadioButtonSetButtonFour"},
                  {"RoomGuestBathroomRadioButtonSetSelectedText"});

        add_panel("RoomShopDetail", {"RoomShopDetailDiscountDecB", "RoomShopDetailDiscountIncB"},
                  {"RoomShopDetailDiscountValueText"});
        children_of("RoomHealthClubSubRoomDetail",
                    {"RoomHealthClubSubRoomDetailSatisfactionGroup"});
        store->add(2, "RoomHealthClubSubRoomDetailSatisfactionGroup", 0, 0, 500, 400, flags,
                   {"RoomDetailRoomTypeThreeAdmissionFeeGroup"});
        add_panel("RoomDetailRoomTypeThreeAdmissionFeeGroup",
                  {"RoomDetailAdmissionFeeDecB", "RoomDetailAdmissionFeeIncB"},
                  {"RoomDetailAdmissionFeeText"});
        add_panel("RoomComputerRoomDetail",
                  {"InternetConnection01Box", "InternetConnection02Box", "InternetConnection03Box",
                   "InternetConnection04Box", "InternetConnection05Box"},
                  {"InternetConnectionServiceName"});
        // The meeting room and the executive club panels name the same box and text, so either
        // panel can be the one that shows the wireless service.
        add_panel("RoomMeetingRoomDetail", {"WirelessBroadbandBox"}, {"WirelessBroadbandName"});
        add_panel("RoomExeClubDetail", {"WirelessBroadbandBox"}, {"WirelessBroadbandName"});
        add_panel("RoomRestaurantDetail",
                  {"RoomRestaurantDetailNumCaptainDecB", "RoomRestaurantDetailNumCaptainIncB",
                   "RoomRestaurantDetailNumServerDecB", "RoomRestaurantDetailNumServerIncB",
                   "RoomRestaurantDetailQualityDecB", "RoomRestaurantDetailQualityIncB",
                   "RoomRestaurantDetailFoodB", "RoomRestaurantDetailMenuB"},
                  {"RoomRestaurantDetailQualityValueText"})
            .add_child(dialog_res_sets.intern("RoomRestaurantDetailCuisineComboBoxGroup"));
        store->add(2, "RoomRestaurantDetailCuisineComboBoxGroup", 0, 0, 200, 200, flags,
                   {"RoomRestaurantDetailCuisineComboBox", "RoomRestaurantDetailCuisineComboBoxB",
                    "RoomRestaurantDetailCuisineComboBoxBText"});
        box("RoomRestaurantDetailCuisineComboBoxB");
        box("RoomRestaurantDetailCuisineComboBoxBText", 3);
        list("RoomRestaurantDetailCuisineComboBox", "RoomRestaurantDetailCuisineComboBoxWindow",
             "CuisineSlider", "CuisineUp", "CuisineDown");
        store->add(2, "RoomRestaurantDetailCuisineComboBoxR", 0, 0, 200, 20, flags,
                   {"RoomRestaurantDetailCuisineComboBoxRTexture",
                    "RoomRestaurantDetailCuisineComboBoxRText"});
        box("RoomRestaurantDetailCuisineComboBoxRTexture");
        box("RoomRestaurantDetailCuisineComboBoxRText", 3);
        add_panel("RoomBarDetail", {"RoomBarDetailNumServerDecB", "RoomBarDetailNumServerIncB"},
                  {"RoomBarDetailNumServerValueText"});
        children_of("RoomComplaintDetail", {"RoomComplaintDetail_ComplaintList"});
        list("RoomComplaintDetail_ComplaintList", "ComplaintList_window", "ComplaintList_slider",
             "ComplaintList_slider_up", "ComplaintList_slider_down");
        children_of("RoomNeedDetail", {"RoomNeedDetail_NeedList"});
        list("RoomNeedDetail_NeedList", "NeedList_window", "NeedList_slider", "NeedList_slider_up",
             "NeedList_slider_down");
        // Each list has a row description whose text control is the row's name with Text at the
        // end. These names are built at run time, so keep() has to hold them.
        for (const char* row : {"ComplaintList_panel", "NeedList_panel"}) {
            const std::string n = row;
            store->add(2, row, 0, 0, 260, 20, flags, {keep(n + "Text")});
            box(keep(n + "Text"), 3);
        }
    }
    // Children for a panel the store holds already.
    void children_of(const char* name, std::initializer_list<const char*> children)
    {
        DialogDesc& d = store->add(2, name, 0, 0, 500, 400, flags);
        for (const char* c : children)
            d.add_child(dialog_res_sets.intern(c));
    }
    // Describes the panel and, in the same pass, each button and text it lists. The description is
    // returned so that a caller can add a child that needs more than a plain box, such as the
    // cuisine combo box's group.
    DialogDesc& add_panel(const char* name, std::initializer_list<const char*> buttons,
                          std::initializer_list<const char*> texts_of)
    {
        // This reference is used again after box() has added more descriptions, so it relies on
        // the store leaving earlier ones in place as it grows.
        DialogDesc& d = store->add(2, name, 0, 0, 500, 400, flags);
        for (const char* b : buttons) {
            d.add_child(dialog_res_sets.intern(b));
            box(b);
        }
        for (const char* t : texts_of) {
            d.add_child(dialog_res_sets.intern(t));
            box(t, 3);
        }
        return d;
    }
    static void text(const char* key, const char* value)
    {
        dialog_res_sets.texts.collection.add("ROOMDETL", key, value,
                                             static_cast<int32_t>(std::strlen(value)));
    }
    // Most formats carry a word besides the value, so that a test sees which text was chosen as
    // well as the number: a rating of 72 must come out as Satisfaction 72.
    static void texts()
    {
        text("RoomNo", "Room %1d");
        text("Status", "Status %1d");
        text("RoomUnit", "%1d of %2d");
        text("Satisfaction", "Satisfaction %1d");
        text("Occupancy", "%1d%%");
        text("Size", "Size %1f");
        text("Grade", "Grade %1d");
        text("RateValue", "$%1d");
        text("Lobby", "Lobby");
        text("NthFloor", "Floor %1d");
        text("QualityNone", "none");
        text("QualityLow", "low");
        text("QualityMedium", "medium");
        text("QualityHigh", "high");
        text("AdmissionFee", "Admission %1d");
        text("HourlyFee", "Hourly %1d");
    }

    // A layout of the firm with rooms on the floor.
    Layout& firm_layout(int32_t k)
    {
        Layout& l = layout(k, 4, 4);
        firm->add_layout(l.number);
        return l;
    }
    // Links room and layout both ways: the room holds the layout's number and the layout lists the
    // room. Both are needed, since the window goes from a room to its layout and from a layout to
    // its rooms. A floor of 0 means the fixture's own. The rooms lie on the same cells, so several
    // on one floor overlap, and a number on the floor must fit in 8 bits.
    Room& room_of(Layout& l, int32_t number_on_floor, int32_t on_floor = 0)
    {
        Room& r = add_test_room(on_floor ? on_floor : floor->number, 0, 0, 3, 3, l.kind);
        r.layout = l.number;
        r.number_on_floor = static_cast<uint8_t>(number_on_floor);
        l.add_room_number(r.number);
        return r;
    }
    // A business centre of the firm, which offers services 1 to 13, with a
    // computer room (area kind 31) and a meeting room (30).
    struct Offices
    {
        Room& room;
        RoomArea& computer;
        RoomArea& meeting;
    };
    Offices offices()
    {
        // The tests below use 9 to 12 as the internet lines and 13 as the wireless service.
        for (int32_t n = 1; n <= 13; ++n)
            firm->add_service(n);
        Layout& l = firm_layout(6);
        Room& r = room_of(l, 1);
        // The computer room is made first and its reference kept while the meeting room is made,
        // so the area list must not move its entries as it grows.
        RoomArea& computer = area_of(r, l, 31);
        return {r, computer, area_of(r, l, 30)};
    }
    RoomArea& area_of(Room& r, Layout& l, int32_t area_kind)
    {
        // The layout gives each of its rooms an area of the new layout area.
        LayoutArea& la = area_in(l, area_kind, 0, 0, 1, 1);
        // Making the layout area may already have given the room its area, and a second one for
        // the same layout area would be a duplicate; the helper adds one just when none is found.
        RoomArea* a = r.find_area(la.number);
        return a ? *a : add_test_area(r, la.number, 0, 0, 1, 1, area_kind);
    }
    // Sets what the window is about but doesn't refresh it: a test calls update() before it reads
    // panels or texts. An area of 0 stands for the room as a whole, and a room of 0 for a floor
    // view.
    void open(int32_t room, int32_t area = 0)
    {
        window->show();
        window->set_room(room);
        window->set_area(area);
        window->fill_room_type_combo();
    }

    uint32_t panel(int32_t p) const { return window->panels[p].dialog; }
    // A handle without an object counts as not shown, so a false answer can also mean that there
    // is no such control.
    static bool shown(uint32_t control)
    {
        const DialogObject* o = Menu::object_of(control);
        return o && o->is_shown();
    }
    static bool enabled(uint32_t control)
    {
        const DialogObject* o = Menu::object_of(control);
        return o && o->is_enabled();
    }
    // A missing control or a null text gives a question mark, which keeps it apart from a text
    // that is there but empty.
    static std::string text_of(uint32_t control)
    {
        DialogText* t = nullptr;
        return dialog_manager.find_text(control, t) && t->get_text() ? t->get_text() : "?";
    }
    // A button acts on the release, so a click is that bit alone. No input code runs here to clear
    // it; without unclick() the next process() would take the same click a second time.
    static void click(uint32_t control)
    {
        if (DialogObject* o = Menu::object_of(control))
            o->buttons[0] = DialogObject::bits_released;
    }
    static void unclick(uint32_t control)
    {
        if (DialogObject* o = Menu::object_of(control))
            o->buttons[0] = 0;
    }
    void click_and_process(uint32_t control)
    {
        click(control);
        window->process();
        unclick(control);
    }
    // The panels the last refresh showed.
    std::vector<int32_t> shown_panels() const
    {
        std::vector<int32_t> out;
        for (int32_t p = 0; p < RoomDetail::panel_count; ++p)
            if (shown(panel(p)))
                out.push_back(p);
        return out;
    }
};

using P = RoomDetail::PanelIndex;

TEST_F(RoomDetailTest, EachTypeAndKindShowsExactlyItsPanel)
{
    struct Case
    {
        int32_t room_type, area_kind, panel;
    };
    // A chosen area decides before the room's type does: type 6 alone shows the business centre,
    // but with area kind 15 it shows the bathroom. The value -1 stands for no panel beside the
    // common one. Types 11 and 14 share the shop panel, and the two ends of the range 22 to 29 are
    // tried both as room types and as area kinds.
    const Case cases[] = {
        {1, 0, P::panel_guest},
        {2, 0, P::panel_restaurant},
        {3, 0, P::panel_coffee},
        {4, 0, P::panel_bar},
        {5, 0, P::panel_health_club},
        {6, 0, P::panel_business_centre},
        {7, 0, P::panel_game_room},
        {8, 0, P::panel_billiard},
        {9, 0, P::panel_pool},
        {10, 0, P::panel_library},
        {11, 0, P::panel_shop},
        {14, 0, P::panel_shop},
        {15, 0, -1},
        {21, 0, -1},
        {22, 0, P::panel_health_centre_room},
        {29, 0, P::panel_health_centre_room},
        {6, 15, P::panel_bathroom},
        {6, 16, -1},
        {6, 21, -1},
        {5, 22, P::panel_health_sub_room},
        {5, 29, P::panel_health_sub_room},
        {6, 30, P::panel_meeting},
        {6, 31, P::panel_computer},
        {6, 32, P::panel_exe_club},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.room_type << " area " << c.area_kind);
        // Each case adds a layout and a room and leaves the earlier ones in place, so the panel
        // must follow the room that is open and not what else the firm has.
        Layout& l = firm_layout(c.room_type);
        Room& r = room_of(l, 1);
        const int32_t a = c.area_kind ? area_of(r, l, c.area_kind).number : 0;
        open(r.number, a);
        window->update();
        std::vector<int32_t> expected{P::panel_common};
        if (c.panel >= 0)
            expected.push_back(c.panel);
        // The common panel is put in first here, but shown_panels() lists by index, so both sides
        // need the same order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown_panels(), expected);
    }
}

TEST_F(RoomDetailTest, EscClosesAndIsConsumedBesideAClick)
{
    Room& r = room_of(firm_layout(1), 1);
    open(r.number);
    window->floor = floor->number;
    window->page = RoomDetail::page_complaints;
    // 27 is the Esc character. Esc and a click on the income tab fall into the same process(): Esc
    // wins, the page stays, and the character is set back to 0 so that nothing else reading the
    // input takes the same key. The room is dropped with the closing while the floor is kept.
    input.ev_char = 27;
    click(window->buttons[RoomDetail::button_income]);
    window->process();
    EXPECT_FALSE(window->is_visible());
    EXPECT_EQ(input.ev_char, 0);
    EXPECT_EQ(window->room, 0);
    EXPECT_EQ(window->page, RoomDetail::page_complaints) << "the click was not taken";
    EXPECT_EQ(window->floor, floor->number) << "the floor stays";
}

TEST_F(RoomDetailTest, AnAreaLeavesTheIncomePageAndDisablesItsTab)
{
    Layout& l = firm_layout(6);
    Room& r = room_of(l, 1);
    RoomArea& a = area_of(r, l, 30);
    open(r.number);
    click_and_process(window->buttons[RoomDetail::button_income]);
    EXPECT_EQ(window->page, RoomDetail::page_income);
    window->update();
    EXPECT_TRUE(enabled(window->buttons[RoomDetail::button_income]));
    EXPECT_TRUE(shown(panel(P::panel_income)));
    // The page goes back to info inside set_area() itself, before any update(); the tab is then
    // disabled by the refresh that follows. An area has no income page, so staying on it would
    // leave a page without figures.
    window->set_area(a.number);
    EXPECT_EQ(window->page, RoomDetail::page_info);
    window->update();
    EXPECT_FALSE(enabled(window->buttons[RoomDetail::button_income]));
    EXPECT_FALSE(window->is_restaurant_shown());
}

TEST_F(RoomDetailTest, FloorViewsKeepOrHideTheTabs)
{
    open(0);
    window->floor = floor->number;
    // 71.5 is expected as 72: the rating is rounded for the text, not cut.
    firm->overall_rating = 71.5f;
    // Level 1 is the lobby. It keeps both tabs visible, with the income tab disabled, and shows
    // the firm's rating; a room's own controls, such as the type combo box and the go-to-room
    // button, are hidden because no room is open.
    floor->level = 1;
    window->update();
    EXPECT_TRUE(shown(window->buttons[RoomDetail::button_info]));
    EXPECT_TRUE(shown(window->buttons[RoomDetail::button_income]));
    EXPECT_FALSE(enabled(window->buttons[RoomDetail::button_income]));
    EXPECT_FALSE(shown(window->buttons[RoomDetail::button_go_room]));
    EXPECT_FALSE(shown(window->groups[RoomDetail::group_room_type]));
    EXPECT_TRUE(shown(panel(P::panel_lobby)));
    EXPECT_EQ(text_of(window->panel_text(P::panel_lobby, 2)), "Lobby");
    EXPECT_EQ(text_of(window->panel_text(P::panel_lobby, 1)), "Satisfaction 72");

    // On another floor the tabs go altogether. The satisfaction text must turn empty, or the 72
    // from the lobby would stay on the panel.
    floor->level = 3;
    window->update();
    EXPECT_FALSE(shown(window->buttons[RoomDetail::button_info]));
    EXPECT_FALSE(shown(window->buttons[RoomDetail::button_income]));
    EXPECT_EQ(text_of(window->panel_text(P::panel_lobby, 2)), "Floor 3");
    EXPECT_EQ(text_of(window->panel_text(P::panel_lobby, 1)), "");
}

TEST_F(RoomDetailTest, ARoomDeletedMeanwhileGivesTheFloorViewOrHides)
{
    Room& r = room_of(firm_layout(1), 1);
    const int32_t n = r.number;
    open(n);
    window->floor = floor->number;
    window->update();
    ASSERT_TRUE(shown(panel(P::panel_guest)));
    // The window still holds the number of the removed room. The next update() finds no room under
    // it and falls back to the floor it was given; once that is 0 as well, nothing is left to show
    // and the window hides.
    room_list.remove(n);
    window->update();
    EXPECT_TRUE(window->is_visible());
    EXPECT_TRUE(shown(panel(P::panel_lobby)));
    EXPECT_FALSE(shown(panel(P::panel_guest)));
    window->floor = 0;
    window->update();
    EXPECT_FALSE(window->is_visible());
}

TEST_F(RoomDetailTest, TheTutorialCanKeepTheWindowShutOrOpen)
{
    Room& r = room_of(firm_layout(1), 1);
    open(r.number);
    // Both values count: the scenario and the tutorial step must be other than 0 for the
    // tutorial's permissions to apply.
    game.scenario = 1;
    tutorial.step = 1;
    tutorial.bytes.allow_room_detail_close = 0;
    window->hide();
    EXPECT_TRUE(window->is_visible()) << "closing forbidden while a page runs";
    tutorial.bytes.allow_room_detail_close = 1;
    window->hide();
    EXPECT_FALSE(window->is_visible());
    tutorial.bytes.allow_room_detail = 0;
    window->show();
    EXPECT_FALSE(window->is_visible()) << "opening forbidden";
    // TearDown clears the step and the scenario but not the permission flags, so the flag is set
    // back here.
    tutorial.bytes.allow_room_detail = 1;
    game.scenario = 0;
}

TEST_F(RoomDetailTest, GuestRoomsAlternateAndEqualKeysTakeTheLastListed)
{
    Layout& l = firm_layout(1);
    Room& a = room_of(l, 1);
    Room& b = room_of(l, 2);
    open(a.number);
    // With two rooms the walk wraps round at either end, so both directions lead to the other one.
    EXPECT_EQ(window->next_room(+1), b.number);
    EXPECT_EQ(window->next_room(-1), b.number);
    window->set_room(b.number);
    EXPECT_EQ(window->next_room(+1), a.number);
    // A third room with the second's key: the one listed last wins.
    Room& c = room_of(l, 2);
    // The key is the number on the floor: 1 for the first room, 2 for both others. From the first
    // room the two are equally near, and the one listed last is taken, in either direction.
    window->set_room(a.number);
    EXPECT_EQ(window->next_room(+1), c.number);
    // Floors from level 100 on step as well.
    floor->level = 150;
    EXPECT_EQ(window->next_room(+1), c.number);
    EXPECT_EQ(window->next_room(-1), c.number);
    window->set_room(c.number);
    // From the last room the second has an equal key, which counts neither as above nor below, so
    // the step wraps to the first. The second room can't be reached by stepping while the keys are
    // equal.
    EXPECT_EQ(window->next_room(+1), a.number) << "b's equal key is not above c's";
}

TEST_F(RoomDetailTest, AreasCycleRoomFirstSecondRoom)
{
    Layout& l = firm_layout(6);
    Room& r = room_of(l, 1);
    RoomArea& a1 = area_of(r, l, 30);
    RoomArea& a2 = area_of(r, l, 31);
    open(r.number);
    // The room itself is one stop of the ring, written as area 0: 0, first area, second area, and
    // 0 again. Going back from 0 gives the last area.
    EXPECT_EQ(window->next_area(+1), a1.number);
    window->set_area(a1.number);
    EXPECT_EQ(window->next_area(+1), a2.number);
    window->set_area(a2.number);
    EXPECT_EQ(window->next_area(+1), 0);
    window->set_area(0);
    EXPECT_EQ(window->next_area(-1), a2.number);
}

TEST_F(RoomDetailTest, TheLayoutGroupShowsWithASecondLayoutOfTheKind)
{
    Layout& l = firm_layout(1);
    Room& r = room_of(l, 1);
    firm_layout(2);
    // Relies on layouts getting consecutive numbers: the layout of kind 2 made just before has the
    // number after the first one's.
    room_of(*layout_list.get(l.number + 1), 1);
    open(r.number);
    window->update();
    // Group 0 steps through layouts and group 1 through rooms. The firm has two layouts by now,
    // but of different kinds, so there is nothing to step to.
    EXPECT_FALSE(shown(window->panels[P::panel_common].groups[0]));
    EXPECT_FALSE(shown(window->panels[P::panel_common].groups[1])) << "one room";
    Layout& second = firm_layout(1);
    Room& s = room_of(second, 5);
    window->update();
    EXPECT_TRUE(shown(window->panels[P::panel_common].groups[0]));
    EXPECT_EQ(window->next_layout(+1), second.number);
    // Stepping to a layout opens a room of it, so the window ends on the second layout's room and
    // not on a layout alone.
    click_and_process(window->panels[P::panel_common].buttons[1]);
    EXPECT_EQ(window->room, s.number);
}

TEST_F(RoomDetailTest, TheRoomTypeComboFollowsTheFirmsFilter)
{
    // Kinds with parents (15, 16, 26, 27, 30) are sub-rooms: left out.
    Layout& l = firm_layout(1);
    Room& r = room_of(l, 1);
    open(r.number);
    // 32 kinds less the five sub-rooms make 27 rows.
    EXPECT_EQ(window->room_type_combo.item_count, 27);
    EXPECT_EQ(window->room_type_row_position(), 1);
    // Rows and types run together up to 14; 15 and 16 are left out, so row 15 is type 17. Code
    // that took the row for the type would go wrong from here on.
    EXPECT_EQ(window->room_type_of_row(15), 17);
    EXPECT_TRUE(window->room_type_row_disabled(2)) << "no layout of kind 2 with a room";
    EXPECT_FALSE(window->room_type_row_disabled(1));
    // A type the filter drops selects no row.
    kind(1).firm_types[0] = 2;
    window->fill_room_type_combo();
    EXPECT_EQ(window->room_type_combo.item_count, 26);
    EXPECT_EQ(window->room_type_row_position(), 27);
    // A room on a floor without a firm: types 1 to 14.
    kind(1).firm_types[0] = 1;
    floor->firm = 0;
    window->fill_room_type_combo();
    EXPECT_EQ(window->room_type_combo.item_count, 14);
    EXPECT_EQ(window->room_type_row_position(), 1);
}

TEST_F(RoomDetailTest, AVacantGuestRoomAndItsRate)
{
    Layout& l = firm_layout(1);
    l.width = 10, l.height = 7;
    l.price = 190;
    Room& r = room_of(l, 4);
    floor->level = 2;
    open(r.number);
    window->update();
    const auto t = [&](int slot) { return text_of(window->panel_text(P::panel_guest, slot)); };
    EXPECT_EQ(t(1), "Status 2");
    EXPECT_EQ(t(2), "");
    EXPECT_EQ(t(5), "Size 17.50") << "10 x 7 cells";
    // The door number is the level times 100 plus the number on the floor: 2 * 100 + 4 = 204.
    EXPECT_EQ(text_of(window->panel_text(P::panel_common, 2)), "Room 204");
    const uint32_t inc = window->panel_button(P::panel_guest, 1);
    const uint32_t dec = window->panel_button(P::panel_guest, 2);
    // One step is 10, so 190 goes to 200, the most this kind may cost, and the increase button is
    // disabled at the next refresh.
    click_and_process(inc);
    EXPECT_EQ(l.price, 200) << "clamped to the row's maximum";
    window->update();
    EXPECT_FALSE(enabled(inc));
    EXPECT_TRUE(enabled(dec));
    // Held past 230 ms, the decrease steps every frame.
    DialogObject* d = Menu::object_of(dec);
    d->buttons[0] = DialogObject::bits_held;
    d->press_time[0] = plat::get_tick_count() - 300;
    window->process();
    window->process();
    d->buttons[0] = 0;
    EXPECT_EQ(l.price, 180);
}

TEST_F(RoomDetailTest, PressingTheCheckedAmenityLevelStoresItAgain)
{
    Layout& l = firm_layout(1);
    Room& r = room_of(l, 1);
    RoomArea& a = area_of(r, l, 15);
    LayoutArea& la = *layout_area_list.get(a.layout_area);
    // The stored level runs from 0 for none to 3 for high, and the button slot is one above it
    // plus the slot's own count from 1: level 2 has slot 3 checked, and pressing slot 4 stores 3.
    la.options[0] = 2;
    open(r.number, a.number);
    window->update();
    EXPECT_EQ(text_of(window->panel_text(P::panel_bathroom, 1)), "medium");
    EXPECT_TRUE(Menu::object_of(window->panel_button(P::panel_bathroom, 3))->state_bit());
    DialogObject* high = Menu::object_of(window->panel_button(P::panel_bathroom, 4));
    // The level buttons act on the press and not on the release, so the helper for clicks does not
    // serve here.
    high->buttons[0] = DialogObject::bits_pressed;
    window->process();
    high->buttons[0] = 0;
    EXPECT_EQ(la.options[0], 3);
    EXPECT_FALSE(Menu::object_of(window->panel_button(P::panel_bathroom, 3))->state_bit());
    la.options[0] = 9; // what a second press must put back
    // The button is already checked at this point. A handler that acted just on a change of the
    // checked button would leave the 9 in place.
    high->buttons[0] = DialogObject::bits_pressed;
    window->process();
    high->buttons[0] = 0;
    EXPECT_EQ(la.options[0], 3);
}

TEST_F(RoomDetailTest, AShopDiscountStopsAtItsBoundsWithoutWrapping)
{
    kind(11).min_price = 0, kind(11).max_price = 300;
    Layout& l = firm_layout(11);
    Room& r = room_of(l, 1);
    l.price = 15;
    open(r.number);
    window->update();
    EXPECT_EQ(text_of(window->panel_text(P::panel_shop, 3)), "15%");
    const uint32_t dec = window->panel_button(P::panel_shop, 1);
    l.price = 0;
    // The refresh is what disables the button. The click after it still reaches process(), which
    // must refuse the step by itself and leave 0.
    window->update();
    EXPECT_FALSE(enabled(dec)) << "0 - 1 is below the minimum, not 255";
    click_and_process(dec);
    EXPECT_EQ(l.price, 0);
    // A single step of 1 down to the minimum has to go through, which shows that the bound itself
    // is allowed.
    l.price = 1;
    window->update();
    click_and_process(dec);
    EXPECT_EQ(l.price, 0);
}

TEST_F(RoomDetailTest, SubRoomFeesNameTheirKindAndStopAtTheMinimum)
{
    for (int32_t k = 22; k <= 29; ++k)
        kind(k).min_price = 20, kind(k).max_price = 60;
    Layout& l = firm_layout(5);
    Room& r = room_of(l, 1);
    for (int32_t k = 22; k <= 29; ++k) {
        SCOPED_TRACE(k);
        RoomArea& a = area_of(r, l, k);
        LayoutArea& la = *layout_area_list.get(a.layout_area);
        la.price = 20;
        open(r.number, a.number);
        window->update();
        const std::string fee = text_of(window->panel_text(P::panel_health_sub_room, 3));
        // Kinds 24 and 25 charge admission and the other six by the hour, so the label depends on
        // the area's kind, though all eight share one panel.
        EXPECT_EQ(fee, k == 24 || k == 25 ? "Admission 20" : "Hourly 20");
        const uint32_t dec = window->panel_button(P::panel_health_sub_room, 1);
        EXPECT_FALSE(enabled(dec));
        // The price stands at its minimum of 20, so this click changes nothing; the next one, on
        // the increase button, adds 10 and gives 30.
        click_and_process(dec);
        EXPECT_EQ(la.price, 20);
        click_and_process(window->panel_button(P::panel_health_sub_room, 2));
        EXPECT_EQ(la.price, 30);
    }
}

TEST_F(RoomDetailTest, ClosingClosesTheFoodWindowsAndAnAreaHidesTheRestaurant)
{
    Layout& l = firm_layout(2);
    Room& r = room_of(l, 1);
    RoomArea& a = area_of(r, l, 30);
    open(r.number);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EXPECT_TRUE(window->is_restaurant_shown());
    // The two rectangles are there for windows placed beside the restaurant panel. Once an area
    // takes that panel's place both calls return false, and a caller must not use the coordinates.
    EXPECT_TRUE(window->get_anchor_rect_a(x1, y1, x2, y2));
    EXPECT_LT(x1, x2);
    window->set_area(a.number);
    EXPECT_FALSE(window->is_restaurant_shown());
    EXPECT_FALSE(window->get_anchor_rect_a(x1, y1, x2, y2));
    EXPECT_FALSE(window->get_anchor_rect_b(x1, y1, x2, y2));

    Menu* food = nullptr;
    Menu* card = nullptr;
    ASSERT_TRUE(menu_manager.get_menu(38, food));
    ASSERT_TRUE(menu_manager.get_menu(39, card));
    // Just the visible flag is set, since the test creates neither of these windows; the flag is
    // enough to see whether closing the room window closes them too.
    food->flags |= Menu::flag_visible;
    card->flags |= Menu::flag_visible;
    game.scenario = 1;
    tutorial.step = 1;
    tutorial.bytes.allow_room_detail_close = 0;
    // hide() is refused while a tutorial page forbids closing. The food windows must then stay as
    // well, or they would vanish while the window they belong to is still open.
    window->hide();
    EXPECT_TRUE(food->is_visible()) << "the tutorial keeps the window and its food windows";
    tutorial.bytes.allow_room_detail_close = 1;
    tutorial.step = 0;
    game.scenario = 0;
    window->hide();
    EXPECT_FALSE(food->is_visible());
    EXPECT_FALSE(card->is_visible());
    EXPECT_FALSE(window->is_visible());
    food->flags = card->flags = Menu::flag_visible; // as a released menu is
}

TEST_F(RoomDetailTest, ACuisineChangeReopensOrClosesTheOpenFoodWindow)
{
    std::vector<CuisineRow> cuisines(5, CuisineRow{});
    for (size_t i = 0; i < cuisines.size(); ++i)
        std::snprintf(cuisines[i].head.name, sizeof cuisines[i].head.name, "C%zu", i + 1);
    // The table borrows this vector's memory, so it is set back to null and 0 before the test
    // ends.
    cuisine_res.records = reinterpret_cast<uint8_t*>(cuisines.data());
    cuisine_res.count = 5;
    Layout& l = firm_layout(2);
    auto& r = static_cast<RoomKind2&>(room_of(l, 1));
    r.cuisine = 2;
    // The food windows read their restaurant from the menu set's room window.
    MenuSet& set = *menu_manager.menu_set;
    // This is the menu set's own room window, a different object from the fixture's. Both have to
    // name the same restaurant, or the food window would show the cuisine of another.
    set.room_detail.room = r.number;
    Menu* card = nullptr;
    ASSERT_TRUE(menu_manager.get_menu(39, card));
    FoodDetail& food = set.food_detail;
    open(r.number);
    window->update();
    ASSERT_EQ(window->cuisine_combo.item_count, 5);
    // The list dropped by its button, then a row of it chosen; its rows
    // show only while it is dropped.
    const auto pick = [this](int32_t cuisine) {
        ListRecord* row = nullptr;
        // Rows count from 0 and cuisines from 1, so cuisine 3 is row 2.
        ASSERT_TRUE(window->cuisine_combo.get_row(cuisine - 1, row));
        EXPECT_FALSE(shown(row->dialog)) << "a row of the shut list";
        click_and_process(window->buttons[RoomDetail::button_cuisine_open]);
        window->update();
        EXPECT_TRUE(shown(row->dialog)) << "a row of the dropped list";
        click_and_process(static_cast<ComboBoxRecord*>(row)->texture_control);
        window->update();
        EXPECT_FALSE(shown(row->dialog)) << "a row of the list shut by the choice";
    };
    food.flags |= Menu::flag_visible;
    card->flags &= ~Menu::flag_visible;
    // 0 is no cuisine of the table, so it works as a mark: if the window is shown again, it takes
    // over the restaurant's cuisine and the 0 is gone.
    food.cuisine = 0; // what it showed before
    pick(2);
    EXPECT_EQ(food.cuisine, 0) << "the same cuisine reopens nothing";
    pick(3);
    EXPECT_EQ(r.cuisine, 3);
    EXPECT_TRUE(food.is_visible());
    EXPECT_EQ(food.cuisine, 3) << "shown again on the new cuisine";
    const uint32_t food_button = window->panel_button(P::panel_restaurant, 9);
    const uint32_t menu_button = window->panel_button(P::panel_restaurant, 10);
    EXPECT_TRUE(shown(food_button));
    // Cuisine 5 has no dish window, so choosing it closes the open one and hides both buttons. The
    // click sent to a hidden button further down checks that hiding is not the sole guard.
    pick(5);
    EXPECT_EQ(r.cuisine, 5);
    EXPECT_FALSE(food.is_visible()) << "no dish window above cuisine 4";
    EXPECT_FALSE(shown(food_button));
    EXPECT_FALSE(shown(menu_button));
    click_and_process(food_button);
    EXPECT_FALSE(food.is_visible()) << "a click that reached the hidden button";
    // The tutorial's restaurant page holds the buttons back, not the cuisine.
    game.scenario = 4;
    tutorial.step = 3;
    pick(1);
    EXPECT_EQ(r.cuisine, 1);
    tutorial.step = 0;
    game.scenario = 0;

    set.room_detail.room = 0;
    food.flags = card->flags = Menu::flag_visible; // as a released menu is
    cuisine_res.records = nullptr;
    cuisine_res.count = 0;
}

TEST_F(RoomDetailTest, InternetBoxesChooseOneServiceAndWirelessFollowsItsService)
{
    auto [r, computer, meeting] = offices();
    auto open_flags = [this] {
        std::vector<int> out;
        for (int32_t n = 9; n <= 12; ++n)
            out.push_back(firm->get_service(n)->is_open() ? 1 : 0);
        return out;
    };
    // Box n is slot 2 + n of the panel. Box 1 means no line, and box n above that opens service 7
    // + n, so box 2 opens 9 and box 3 opens 10.
    auto box = [this](int n) { return window->panel_button(P::panel_computer, 2 + n); };
    auto checked = [](uint32_t b) { return Menu::object_of(b)->state_bit(); };
    open(r.number, computer.number);
    window->update();
    EXPECT_TRUE(checked(box(1))) << "no line open";
    click_and_process(box(1));
    EXPECT_EQ(open_flags(), (std::vector<int>{0, 0, 0, 0}));
    click_and_process(box(2));
    EXPECT_EQ(open_flags(), (std::vector<int>{1, 0, 0, 0}));
    // The lines exclude one another: opening 10 must also close 9. The boxes themselves are read
    // after an update(), which sets them from the services.
    click_and_process(box(3));
    EXPECT_EQ(open_flags(), (std::vector<int>{0, 1, 0, 0}));
    window->update();
    EXPECT_FALSE(checked(box(1)));
    EXPECT_FALSE(checked(box(2)));
    EXPECT_TRUE(checked(box(3)));

    window->set_area(meeting.number);
    const uint32_t wireless = window->panel_button(P::panel_meeting, 3);
    // The service is opened behind the window's back, so the box can be ticked just by the refresh
    // reading the service. The clicks after it switch the service off and on again.
    firm->get_service(13)->open();
    window->update();
    EXPECT_TRUE(checked(wireless)) << "opened elsewhere";
    click_and_process(wireless);
    EXPECT_FALSE(firm->get_service(13)->is_open());
    click_and_process(wireless);
    EXPECT_TRUE(firm->get_service(13)->is_open());
}

TEST_F(RoomDetailTest, TheTutorialRunsTheComputerAndMeetingRoomInputsOnTheGamesWindow)
{
    auto [r, computer, meeting] = offices();
    // The tutorial's actions work on the menu set's window and not on the fixture's, so this one
    // is created here. The name hides the fixture's helper of the same name within the test.
    RoomDetail& shown = menu_manager.menu_set->room_detail;
    ASSERT_TRUE(shown.create(0));
    // The click has to be set before menu_act(), which takes the input here in place of process(),
    // and is taken back after it. The update() comes first so that the panel of the new area is
    // the one in use.
    const auto tutorial_step = [&shown](int32_t area, int slot, int panel, MenuAct act) {
        shown.set_area(area);
        shown.update();
        const uint32_t b = shown.panel_button(panel, slot);
        click(b);
        MenuSupplier().menu_act(act, 0);
        unclick(b);
    };
    shown.show();
    shown.set_room(r.number);
    tutorial_step(computer.number, 4, P::panel_computer, MenuAct::room_detail_step_fee);
    EXPECT_TRUE(firm->get_service(9)->is_open()) << "the second line chosen";
    tutorial_step(meeting.number, 3, P::panel_meeting, MenuAct::room_detail_step_rate);
    EXPECT_TRUE(firm->get_service(13)->is_open()) << "the wireless box ticked";
    // The menu set outlives this test, so its window is released by hand; the fixture's own is
    // destroyed in TearDown.
    shown.release();
}

TEST_F(RoomDetailTest, StaffButtonsStopAtTheirCountsAndTheTutorialHoldsThem)
{
    Layout& l = firm_layout(2);
    auto& r = static_cast<RoomKind2&>(room_of(l, 1));
    // The counts are written straight in, without units behind them, which is enough for the
    // increase buttons. They are set back to 0 below, before anything could look for the missing
    // staff.
    r.staff_count_a = RoomKind2::max_staff_a;
    r.staff_count_b = RoomKind2::max_staff_b;
    r.service_level = 5;
    open(r.number);
    window->update();
    EXPECT_FALSE(enabled(window->panel_button(P::panel_restaurant, 2))) << "2 captains";
    EXPECT_FALSE(enabled(window->panel_button(P::panel_restaurant, 4))) << "6 servers";
    const uint32_t quality_inc = window->panel_button(P::panel_restaurant, 8);
    click_and_process(quality_inc);
    EXPECT_EQ(r.service_level, 6);
    game.scenario = 4;
    // The same click that raised the quality to 6 a moment ago must now do nothing, although the
    // button was left enabled by the last refresh.
    tutorial.step = 3;
    click_and_process(quality_inc);
    EXPECT_EQ(r.service_level, 6) << "chapter 4, page 3";
    tutorial.step = 0;
    game.scenario = 0;
    r.staff_count_a = r.staff_count_b = 0;

    Layout& bar = firm_layout(4);
    auto& b = static_cast<RoomStaffedKind&>(room_of(bar, 2));
    b.staff_count = 1;
    open(b.number);
    window->update();
    const uint32_t server_dec = window->panel_button(P::panel_bar, 1);
    EXPECT_FALSE(enabled(server_dec)) << "one server stays";
    EXPECT_TRUE(enabled(window->panel_button(P::panel_bar, 2)));
    // Two servers: the last one can go while idle, not while busy, and a
    // click on the disabled button dismisses nobody.
    add_test_unit_row("SERVER", 10);
    // The row just added is the last of the unit table, so the table's count is its number.
    const int32_t idle = unit_array.add_unit(unit_res.count, 0);
    const int32_t busy = unit_array.add_unit(unit_res.count, 0);
    // The order matters: the last entry is the one to be dismissed. The busy unit stands there, so
    // the button depends on its action, while the idle one in front of it makes no difference.
    b.staff[0] = idle, b.staff[1] = busy, b.staff_count = 2;
    window->update();
    EXPECT_TRUE(enabled(server_dec));
    unit_array.get(busy)->action.kind = 2;
    window->update();
    EXPECT_FALSE(enabled(server_dec)) << "the last server is busy";
    click_and_process(server_dec);
    EXPECT_EQ(b.staff_count, 2);
    EXPECT_EQ(b.staff[1], busy);
    // The room must let go of its staff before the units are cleared, or it would hold numbers of
    // units that no longer exist.
    b.staff_count = 0;
    clear_test_units();
}

TEST_F(RoomDetailTest, IncomeLinesAndTheirLooks)
{
    Room& r = room_of(firm_layout(1), 1);
    // The first figure is revenue, the second cost of goods, and the last four are expenses: 100 +
    // 50 + 25 + 25 = 200. That leaves a profit of 1000 - 300 - 200 = 500.
    const float stats[6] = {1000, 300, 100, 50, 25, 25};
    std::memcpy(r.month_stats, stats, sizeof stats);
    open(r.number);
    window->page = RoomDetail::page_income;
    window->update();
    const auto line = [&](int slot) { return text_of(window->panel_text(P::panel_income, slot)); };
    EXPECT_EQ(line(1), "$1,000");
    EXPECT_EQ(line(2), "($300)");
    EXPECT_EQ(line(3), "($200)");
    EXPECT_EQ(line(4), "$500");
    DialogText* cost = nullptr;
    ASSERT_TRUE(dialog_manager.find_text(window->panel_text(P::panel_income, 2), cost));
    // An amount in parentheses uses text set 1. The same line at zero, for a room without figures,
    // goes back to set 0 at the end of the test, so the look follows the value and not the line.
    EXPECT_EQ(cost->get_active_set(), 1u);
    EXPECT_FALSE(shown(window->panels[P::panel_income].groups[0]));
    click_and_process(window->panel_button(P::panel_income, 1));
    window->update();
    EXPECT_TRUE(shown(window->panels[P::panel_income].groups[0]));
    // Gross profit is taken before the expenses: 1000 - 300 = 700. The operating profit on slot 13
    // then agrees with the summary line's 500.
    EXPECT_EQ(line(7), "$700") << "gross profit";
    EXPECT_EQ(line(13), "$500");
    // The detail stays open across pages and rooms.
    window->page = RoomDetail::page_info;
    window->update();
    Room& other = room_of(*layout_list.get(r.layout), 2);
    window->set_room(other.number);
    window->page = RoomDetail::page_income;
    window->update();
    EXPECT_TRUE(shown(window->panels[P::panel_income].groups[0]));
    EXPECT_EQ(line(1), "$0");
    DialogText* zero = nullptr;
    ASSERT_TRUE(dialog_manager.find_text(window->panel_text(P::panel_income, 2), zero));
    EXPECT_EQ(zero->get_active_set(), 0u);
}

TEST_F(RoomDetailTest, ComplaintAndNeedLevelsAndLists)
{
    // The second argument is the width of a step. With 3, a count of 1 to 3 is level 1, 4 to 6 is
    // level 2, and 7 or more is level 3; 0 has a level of its own, so one opinion already shows.
    EXPECT_EQ(RoomDetail::opinion_level(0, 3), 0);
    EXPECT_EQ(RoomDetail::opinion_level(1, 3), 1);
    EXPECT_EQ(RoomDetail::opinion_level(3, 3), 1);
    EXPECT_EQ(RoomDetail::opinion_level(4, 3), 2);
    EXPECT_EQ(RoomDetail::opinion_level(6, 3), 2);
    EXPECT_EQ(RoomDetail::opinion_level(7, 3), 3);

    Layout& l = firm_layout(1);
    Room& r = room_of(l, 1);
    RoomArea& a = area_of(r, l, 15);
    kind(1).grade_a = 1, kind(1).grade_b = 5;
    int32_t code = 0;
    auto opinion = [&](int32_t type, int32_t category, int32_t layout, int32_t area) {
        auto o = std::make_unique<Opinion>();
        o->type = type, o->category = category;
        o->firm = firm->number, o->layout = layout, o->area = area;
        // A fresh code for each opinion keeps merge() from joining those that are otherwise alike;
        // the 300 equal ones at the end must count as 300.
        o->code = ++code;
        return OpinionList::merge(std::move(o));
    };
    opinion(30, 'C', l.number, 0);
    const int32_t second = opinion(30, 'C', l.number, 0);
    opinion(30, 'C', l.number, a.layout_area);
    opinion(17, 'N', l.number, 0);
    opinion(18, 'N', l.number, 0);
    opinion(30, 'N', l.number, 0);
    opinion(30, 'C', 0, 0);
    open(r.number);
    window->update();
    // Two of the four complaints count for the room. The one about the bathroom's layout area and
    // the one about no layout belong to other views.
    EXPECT_EQ(window->complaint_count, 2);
    EXPECT_EQ(window->need_count, 1) << "types 17 and 18 are left out";
    EXPECT_TRUE(shown(window->complaint_buttons[2])) << "2 above a threshold of 1";
    EXPECT_FALSE(shown(window->complaint_buttons[0]));
    EXPECT_TRUE(shown(window->need_buttons[1]));
    // A resolved opinion goes in the next frame.
    OpinionList::get(second)->expiry = 1;
    window->update();
    EXPECT_EQ(window->complaint_count, 1);
    // An area lists its own layout area's opinions only.
    window->set_area(a.number);
    window->update();
    EXPECT_EQ(window->complaint_count, 1);
    EXPECT_EQ(window->need_count, 0);
    EXPECT_TRUE(shown(window->need_buttons[0]));
    // The floor view: the firm's opinions about no layout.
    window->set_room(0);
    window->set_area(0);
    window->floor = floor->number;
    window->update();
    // Without a room the window lists the one complaint that names no layout; those about the
    // guest room's layout are left to the room's own view.
    EXPECT_EQ(window->complaint_count, 1);
    click_and_process(window->complaint_buttons[1]);
    EXPECT_EQ(window->page, RoomDetail::page_complaints);

    // More than the list holds: 256 listed, every one counted.
    for (int32_t i = 0; i < 300; ++i)
        opinion(30, 'C', 0, 0);
    window->update();
    // One complaint from before and 300 new ones. The count behind the level button must not stop
    // where the list runs out of slots.
    EXPECT_EQ(window->complaint_count, 301);
    EXPECT_EQ(window->complaint_list.item_count, combo_box_slots);
    EXPECT_TRUE(shown(window->complaint_buttons[3]));
}

} // namespace
