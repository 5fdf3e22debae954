// The information menu's hotel details on the pack's own description of the
// screen, with firms, layouts, rooms and packages made in the test: the page
// switch and the scenario's buttons, room status rows, boxes and series,
// the satisfaction weights, the facility list, the statement, the staff
// figures and steps, the campaign form and bar, the package list and the
// package editor.
#include "MenuFixture.h"

#include "detail/i_infosubmenuduzavdetails.h"
#include "en/GameClock.h"
#include "en2d/DialogText.h"
#include "firms/AdCampaign.h"
#include "firms/CustomerPackage.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "firms/Opinion.h"
#include "firms/Package.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "ilib/PtrArray.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomTables.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "support/TestParty.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"
#include "units/UnitGuest.h"
#include "world/WorldView.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

// The fixture runs the screen on the pack's own dialog and text files. Tests fill the global lists
// through firm() and layout(), then call open(), and only then read handles from screen(). Data
// changed afterwards reaches the controls when a frame runs, or when select_page() loads the page
// anew.
class InfoDetailsTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // world_view is global, so the floor in focus is kept and put back in TearDown(). Focus 0
        // means no floor, and the screen then finds no firm until firm() sets one.
        saved_focus_ = world_view.focus_floor;
        world_view.focus_floor = 0;
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("STD_Scroll_Space", {}, 0, 0, 900, 0);
        describe_popup();
        const std::string dir = std::string(TAVRIN_DEMO_PACK_DIR) + "/RESOURCE/interface/";
        // If a file fails to load, the fatal failure ends SetUp() and the test body is skipped,
        // but TearDown() still runs and has to cope with tables that were not filled.
        ASSERT_TRUE(dialog_res_sets.load_desc_file((dir + "infodetails.dlg").c_str()));
        ASSERT_TRUE(dialog_res_sets.texts.collection.load((dir + "infodetails.txt").c_str()));
        text("ISM_01", "All", "All");
        // Room kinds 1 to 14 get names that show their number and one common price range, 20 to
        // 500, which the price test uses as its bounds.
        for (int k = 1; k <= 14; ++k) {
            auto* r = reinterpret_cast<RoomRow*>(room_res.append(nullptr, 0, 0));
            std::snprintf(r->name, sizeof r->name, "Kind %d", k);
            r->min_price = 20;
            r->max_price = 500;
        }
        // The rows were appended by hand, not read from a file, so the table is marked as loaded
        // here.
        room_res.loaded = 1;
    }
    void TearDown() override
    {
        // The menus go first, because they hold numbers into the lists emptied below. The scenario
        // number is reset together with its table, so that it does not refer to a row that is
        // gone.
        menu_manager.release();
        OpinionList::clear();
        free_test_rooms();
        firm_list.clear();
        floor_list.free();
        clear_test_firm_rows();
        room_res.unload();
        pack_item_res.unload();
        scenario_res.unload();
        game.scenario = 0;
        world_view.focus_floor = saved_focus_;
        MenuTest::TearDown();
    }
    // A firm with a roster, campaigns and packages, on the floor the player looks at.
    int32_t firm(bool looked_at = true)
    {
        Firm* f = &add_test_firm();
        const int32_t number = f->number;
        f->staff_roster = std::make_unique<StaffRoster>();
        f->staff_roster->init(number);
        f->campaigns = std::make_unique<AdCampaignList>();
        f->packages = std::make_unique<PtrArray>(30, 0, PtrArray::kind_of<Package>());
        f->uniform_style = 1;
        f->uniform_variant = 1;
        Floor* floor = new Floor();
        floor->firm = number;
        // layout() puts its rooms on floor_, so after several calls of firm() they go to the floor
        // of the firm made last.
        floor_ = add_test_floor(floor);
        if (looked_at)
            world_view.focus_floor = floor_;
        return number;
    }
    // Makes a layout of the given room kind with so many rooms and ties both ends together: the
    // room knows its layout and the layout lists the room. Rooms stand four cells apart, the first
    // from 0 to 2, the second from 4 to 6.
    int32_t layout(int32_t firm_number, int32_t kind, const char* name, int rooms)
    {
        const int32_t n = layout_list.add_new(kind, firm_number);
        Layout& l = *layout_list.get(n);
        // Names must be shorter than the field, as strncpy adds no end mark to one that fills it.
        std::strncpy(l.name, name, sizeof l.name);
        firm_list.get(firm_number)->add_layout(n);
        for (int i = 0; i < rooms; ++i) {
            Room& r = add_test_room(floor_, i * 4, 0, i * 4 + 2, 2);
            r.layout = n;
            l.add_room_number(r.number);
        }
        return n;
    }
    static InfoSubMenuDuzavDetails& screen() { return set().info_sub_menu_duzav_details; }
    // May be called again after menu_manager.release(), which some tests do for each case. Passing
    // true to select_page() loads the page afresh even if it is the current one; tests use that
    // after changing the firm's data.
    void open(int8_t page = 0)
    {
        menu_manager.init();
        screen().show();
        if (page != 0)
            screen().select_page(page, true);
        frames.frame();
    }
    static std::string text_at(uint32_t handle)
    {
        DialogText* t = nullptr;
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
    // A text's active set tells its look: the tests expect 1 for amounts in brackets and for items
    // that cannot be used, 0 for plain amounts. A missing text gives 99, which matches neither.
    static uint32_t set_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        return dialog_manager.find_text(handle, t) ? t->get_active_set() : 99;
    }
    // False means hidden or not found at all, so a check that something is not shown also passes
    // for a handle of 0. Tests pair it with a check that the control does show in another state.
    static bool shown(uint32_t handle)
    {
        const DialogObject* o = Menu::object_of(handle);
        return o && o->is_shown();
    }
    static bool enabled(uint32_t handle)
    {
        const DialogObject* o = Menu::object_of(handle);
        return o && o->is_enabled();
    }
    // The cast is not checked: Row must be the record type which that list builds. Rows count from
    // 0, unlike the selection of a combo box, which starts at 1.
    template <class Row> static Row& row(ScrollList& list, int i)
    {
        ListRecord* r = nullptr;
        EXPECT_TRUE(list.get_row(i, r));
        return *static_cast<Row*>(r);
    }
    // Pointer onto the control's centre.
    void point_at(uint32_t handle)
    {
        const DialogObject* o = Menu::object_of(handle);
        // This leaves only point_at(); the caller still presses the button, wherever the pointer
        // was before.
        ASSERT_NE(o, nullptr);
        frames.move((o->rect.x1 + o->rect.x2) / 2, (o->rect.y1 + o->rect.y2) / 2);
    }
    // A click, and a frame more in which the page shows what it did (a frame
    // fills the page before it reads the input).
    void click(uint32_t handle)
    {
        point_at(handle);
        frames.press();
        frames.release();
        frames.frame(2);
    }
    // The button held down for n frames, then let go.
    void hold(uint32_t handle, int n)
    {
        point_at(handle);
        frames.press();
        frames.frame(n);
        frames.release();
        frames.frame();
    }
    int32_t floor_ = 0;
    int32_t saved_focus_ = 0;
};

using RoomRow0 = InfoSubMenuDuzavDetailsRoomStatusPanelGuestRoomLayoutListRecord;

TEST_F(InfoDetailsTest, ShowingTakesTheFloorsFirmAndShowsOnlyTheCurrentPagesPanel)
{
    const int32_t a = firm();
    open();
    EXPECT_EQ(screen().firm_number, a);
    for (int8_t p = 0; p < 7; ++p) {
        screen().select_page(p, false);
        // All seven panels are checked for each page, so a panel left over from the page before
        // fails the test as much as a missing one.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(shown(screen().panel_groups[i]), i == p) << int(p) << " " << i;
    }
    // A page outside the seven changes nothing.
    screen().select_page(9, true);
    // The loop ended on page 6, and the refused page 9 must leave that in place.
    EXPECT_EQ(screen().current_page, 6);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EXPECT_TRUE(screen().get_tab_rect(x1, y1, x2, y2, 4));
    EXPECT_LT(x1, x2);
    EXPECT_FALSE(screen().get_tab_rect(x1, y1, x2, y2, 7));
    EXPECT_FALSE(screen().get_tab_rect(x1, y1, x2, y2, -1));

    click(screen().page_buttons[2]);
    EXPECT_EQ(screen().current_page, 2);
    frames.key(0x01);
    frames.frame();
    EXPECT_FALSE(screen().is_visible());
    // The screen takes the key as well as acting on it; a key left in ev_char could be read again
    // by whatever looks at the input next.
    EXPECT_EQ(input.ev_char, 0);
}

TEST_F(InfoDetailsTest, WithoutAFloorNoFirmIsShownAndEveryPageStaysQuiet)
{
    firm(false);
    open();
    EXPECT_EQ(screen().firm_number, 0);
    // With firm number 0 every page must get through loading, a frame and drawing without a firm
    // to read from.
    for (int8_t p = 0; p < 7; ++p) {
        screen().select_page(p, true);
        frames.frame();
        screen().draw();
    }
    EXPECT_TRUE(screen().guest_room_layouts.empty());
    EXPECT_EQ(screen().weight_list.row_count(), 1) << "the total row alone";
}

TEST_F(InfoDetailsTest, TheScenarioDisablesTheStaffAdvertisingAndPackageButtonsInEveryFrame)
{
    firm();
    // Each button hangs on one bit: 0x10 for staff, 0x02 for advertising and 0x04 for packages.
    // The last case, 0x16, is all three together.
    struct Case
    {
        uint8_t permissions;
        bool staff, ads, packages;
    } cases[] = {{0x00, false, false, false},
                 {0x10, true, false, false},
                 {0x02, false, true, false},
                 {0x04, false, false, true},
                 {0x16, true, true, true}};
    for (const Case& c : cases) {
        scenario_with(c.permissions);
        open();
        // Several frames run because the page sets its buttons again as it goes, and the
        // scenario's ban has to hold after each of them.
        frames.frame(3);
        EXPECT_EQ(enabled(screen().page_buttons[4]), c.staff) << int(c.permissions);
        EXPECT_EQ(enabled(screen().page_buttons[5]), c.ads) << int(c.permissions);
        EXPECT_EQ(enabled(screen().page_buttons[6]), c.packages) << int(c.permissions);
        EXPECT_TRUE(enabled(screen().page_buttons[0]));
        menu_manager.release();
    }
}

TEST_F(InfoDetailsTest, AFirmWithoutGuestRoomsOffersAllAloneAndAGuestRoomLayoutIsOffered)
{
    const int32_t a = firm();
    // Kind 3 is not a guest room, so the layout appears neither in the list nor in the boxes. Kind
    // 1, added below, appears in both.
    layout(a, 3, "Diner", 1);
    open();
    EXPECT_EQ(screen().guest_room_layout_list.row_count(), 0);
    EXPECT_EQ(screen().past_room_box.item_count, 1);
    EXPECT_STREQ(row<ComboBoxRecord>(screen().past_room_box, 0).get_text(), "All");
    layout(a, 1, "Suite", 2);
    screen().select_page(0, true);
    EXPECT_EQ(screen().guest_room_layout_list.row_count(), 1);
    EXPECT_EQ(screen().future_room_box.item_count, 2);
    EXPECT_STREQ(row<ComboBoxRecord>(screen().future_room_box, 1).get_text(), "Suite");
    EXPECT_STREQ(row<ComboBoxRecord>(screen().future_days_box, 3).get_text(), "Next 100 days");
    // The selection counts from 1, so 1 is the first item, while the row read just above with
    // index 3 is the fourth.
    EXPECT_EQ(screen().future_days_box.selection, 1);
}

TEST_F(InfoDetailsTest, RoomStatusSharesFromTodaysBookings)
{
    // Reserved is what is booked beyond the occupied rooms. With 4 rooms, 2 occupied and 3 booked,
    // that is 3 - 2 = 1 room or 25%, and the one left is vacant. Fractions are dropped, so thirds
    // read 33% three times and do not add up to 100. Without rooms all shares are 0%.
    struct Case
    {
        int rooms, occupied, reserved;
        const char *occupied_text, *reserved_text, *vacant_text;
    } cases[] = {
        {0, 0, 0, "0%", "0%", "0%"},
        {4, 2, 3, "50%", "25%", "25%"},
        {4, 3, 1, "75%", "0%", "25%"}, // booked below occupied: none reserved
        {3, 1, 2, "33%", "33%", "33%"},
    };
    for (const Case& c : cases) {
        const int32_t a = firm();
        const int32_t n = layout(a, 1, "Suite", c.rooms);
        Layout& l = *layout_list.get(n);
        l.price = 100;
        for (int i = 1; i <= c.occupied; ++i)
            l.get_room(i)->occupied = 1;
        // Entry 0 is today; negative days lie in the past and positive ones ahead.
        l.day_entry(0).reserved = static_cast<int16_t>(c.reserved);
        open();
        RoomRow0& r = row<RoomRow0>(screen().guest_room_layout_list, 0);
        EXPECT_EQ(text_at(r.texts[0]), "Suite");
        EXPECT_EQ(text_at(r.texts[1]), std::to_string(c.rooms));
        EXPECT_EQ(text_at(r.texts[2]), c.occupied_text) << c.rooms << c.occupied << c.reserved;
        EXPECT_EQ(text_at(r.texts[3]), c.reserved_text) << c.rooms << c.occupied << c.reserved;
        EXPECT_EQ(text_at(r.texts[4]), c.vacant_text) << c.rooms << c.occupied << c.reserved;
        EXPECT_EQ(text_at(r.texts[5]), "100");
        // Each case starts with an empty world, so the lists are emptied here in the same order as
        // in TearDown().
        menu_manager.release();
        free_test_rooms();
        firm_list.clear();
        floor_list.free();
    }
}

TEST_F(InfoDetailsTest, PriceButtonsStepByTenWithinTheRoomKindsBounds)
{
    const int32_t a = firm();
    Layout& l = *layout_list.get(layout(a, 1, "Suite", 1));
    // 500 is the upper bound of every room kind in SetUp(), so the plus button starts disabled.
    l.price = 500;
    open();
    RoomRow0& r = row<RoomRow0>(screen().guest_room_layout_list, 0);
    frames.frame();
    EXPECT_FALSE(enabled(r.plus_button));
    EXPECT_TRUE(enabled(r.minus_button));
    click(r.minus_button);
    EXPECT_EQ(l.price, 490);
    EXPECT_EQ(text_at(r.texts[5]), "490");
    l.price = 25;
    // The price was changed behind the page's back; this frame lets the row and its buttons take
    // it in before the click.
    frames.frame();
    click(r.minus_button);
    // 25 - 10 would be 15, under the bound of 20, so the step is cut short.
    EXPECT_EQ(l.price, 20) << "five above the lower bound goes to the bound";
    frames.frame();
    EXPECT_FALSE(enabled(r.minus_button));
    EXPECT_TRUE(enabled(r.plus_button));
}

TEST_F(InfoDetailsTest, SeriesCoverTheChosenDaysAndTheWholeHotelOfAnotherGroupIsFlat)
{
    const int32_t a = firm();
    const int32_t n = layout(a, 1, "Suite", 2);
    Layout& l = *layout_list.get(n);
    // One of two rooms taken on each past day makes 50 percent, and two of two booked on each day
    // ahead makes 100.
    for (int d = -100; d < 0; ++d) {
        l.day_entry(d).rooms = 2;
        l.day_entry(d).occupied = 1;
    }
    for (int d = 1; d <= 100; ++d)
        l.day_entry(d).reserved = 2;
    open();
    // -1 is no possible share, so an entry that the computation leaves out shows up in the check.
    std::fill(std::begin(screen().past_occupancy), std::end(screen().past_occupancy), -1);
    // The fourth choice covers 100 days. That makes 101 values, from 100 days ago at index 0 to
    // today at index 100.
    screen().past_days_box.select(4);
    screen().compute_past_occupancy();
    for (int i = 0; i < 101; ++i)
        EXPECT_EQ(screen().past_occupancy[i], 0) << "no player group: the hotel's figures are 0";
    // Item 1 is All, so item 2 is the first layout, Suite.
    screen().past_room_box.select(2);
    screen().compute_past_occupancy();
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(screen().past_occupancy[i], 50) << i;
    EXPECT_EQ(screen().past_occupancy[100], 0) << "today: no room taken";

    std::fill(std::begin(screen().future_reservations), std::end(screen().future_reservations), -1);
    screen().future_room_box.select(2);
    screen().future_days_box.select(2);
    screen().compute_future_reservations();
    // Index 0 is today, for which nothing was booked, so the check begins with tomorrow.
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(screen().future_reservations[i], 100) << i;
    EXPECT_EQ(screen().future_reservations[31], -1) << "30 days make 31 values";
    // Another page and back: the boxes start again at their first item.
    screen().select_page(1, false);
    screen().select_page(0, false);
    EXPECT_EQ(screen().past_days_box.selection, 1);
    EXPECT_EQ(screen().future_room_box.selection, 1);
}

TEST_F(InfoDetailsTest, WeightSharesOfTheCountedCategoriesAndTheTotalRow)
{
    const int32_t a = firm();
    Firm& f = *firm_list.get(a);
    FirmTypeRow& t = *firm_res.firm_type->row(1);
    // weights[k - 1] belongs to room kind k. The share is taken of the stored weight_sum, not of a
    // sum made here: 10 of 200 is 5% and 30 of 200 is 15%. Kind 2 has weight 0 and gets no row.
    t.weights[0] = 10;
    t.weights[1] = 0;
    t.weights[2] = 30;
    t.weight_sum = 200;
    layout(a, 1, "Suite", 1);
    open(1);
    // 15, 16 and 18 are the lobby, the grounds and the reputation, which are listed whatever the
    // weights say. The room kinds stand between the lobby and the grounds, and the total is a row
    // of the list but not a category.
    EXPECT_EQ(screen().weight_categories, (std::vector<int32_t>{15, 1, 3, 16, 18}));
    using W = InfoSubMenuDuzavDetailsCustomerSatisfactionPanelWeightListRecord;
    ASSERT_EQ(screen().weight_list.row_count(), 6);
    EXPECT_EQ(text_at(row<W>(screen().weight_list, 0).texts[0]), "Lobby");
    EXPECT_EQ(text_at(row<W>(screen().weight_list, 1).texts[0]), "Kind 1");
    EXPECT_EQ(text_at(row<W>(screen().weight_list, 1).texts[2]), "5%");
    EXPECT_EQ(text_at(row<W>(screen().weight_list, 2).texts[0]), "Kind 3");
    EXPECT_EQ(text_at(row<W>(screen().weight_list, 2).texts[2]), "15%");
    EXPECT_EQ(text_at(row<W>(screen().weight_list, 3).texts[0]), "Grounds");
    EXPECT_EQ(text_at(row<W>(screen().weight_list, 4).texts[0]), "Reputation");
    EXPECT_EQ(text_at(row<W>(screen().weight_list, 5).texts[0]), "Overall");
    EXPECT_EQ(text_at(row<W>(screen().weight_list, 5).texts[2]), "100%");
    EXPECT_EQ(text_at(row<W>(screen().weight_list, 5).texts[1]),
              std::to_string(Misc::round(f.overall_rating)) + "%");
    EXPECT_EQ(screen().complaint_list.row_count(), 1);

    // A kind without weights: lobby, grounds, reputation and the total, sharing nothing.
    t.weights[0] = t.weights[2] = 0;
    // A sum of 0 must give shares of 0% and not a division by zero. The next frame alone has to
    // rebuild the list; the page is not loaded again.
    t.weight_sum = 0;
    frames.frame();
    EXPECT_EQ(screen().weight_categories, (std::vector<int32_t>{15, 16, 18}));
    EXPECT_EQ(text_at(row<W>(screen().weight_list, 0).texts[2]), "0%");
}

TEST_F(InfoDetailsTest, EachGuestRoomRowCountsTheComplaintsAndNeedsAboutItsLayout)
{
    const int32_t a = firm();
    const int32_t suite = layout(a, 1, "Suite", 1);
    const int32_t single = layout(a, 1, "Single", 1);
    const int32_t bar = layout(a, 3, "Bar", 1);
    int32_t code = 0;
    // Adds a complaint, 'C', or a need, 'N', about one layout. Every opinion gets a code of its
    // own, and the count of 2 for Suite rests on merge() keeping its two complaints apart. The
    // returned value is what remove() takes later.
    auto opinion = [&](int32_t category, int32_t about) {
        auto o = std::make_unique<Opinion>();
        o->type = 14, o->category = category;
        o->firm = a, o->layout = about, o->code = ++code;
        return OpinionList::merge(std::move(o));
    };
    const int32_t gone = opinion('C', suite);
    opinion('C', suite);
    opinion('N', suite);
    for (int i = 0; i < 3; ++i)
        opinion('N', single);
    // Neither this complaint about the bar, which is no guest room, nor the next one, which names
    // no layout, may turn up in a row.
    opinion('C', bar);
    opinion('C', 0);
    open(1);
    using C = InfoSubMenuDuzavDetailsCustomerSatisfactionPanelComplaintListRecord;
    ASSERT_EQ(screen().complaint_list.row_count(), 2);
    // Looks the row up by its name, so the test does not depend on the order of the two layouts.
    auto counts = [&](const std::string& name) {
        for (int32_t i = 0; i < 2; ++i) {
            C& r = row<C>(screen().complaint_list, i);
            if (text_at(r.texts[0]) == name)
                return text_at(r.texts[2]) + "/" + text_at(r.texts[3]);
        }
        return std::string("no row");
    };
    EXPECT_EQ(counts("Suite"), "2/1");
    EXPECT_EQ(counts("Single"), "0/3");
    OpinionList::remove(gone);
    frames.frame();
    EXPECT_EQ(counts("Suite"), "1/1") << "each frame counts anew";
}

TEST_F(InfoDetailsTest, FacilitiesListRoomedLayoutsByKindAndNameWithTheMonthsMoney)
{
    const int32_t a = firm();
    // The layouts are made in an order unlike the expected one: Suite comes last here but first in
    // the list, as its kind is lower, and "B" goes before the older "b". A layout without rooms is
    // left out.
    const int32_t empty = layout(a, 3, "Empty", 0);
    const int32_t lower = layout(a, 3, "b", 1);
    const int32_t upper = layout(a, 3, "B", 2);
    const int32_t suite = layout(a, 1, "Suite", 1);
    Layout& l = *layout_list.get(upper);
    // Income and costs are rounded first and then subtracted: 1250.6 gives 1251, 300.4 gives 300,
    // and the result is 951, although 950.2 would round to 950. The item value drops its fraction,
    // so 40.9 shows as $40.
    l.revenue_month = 1250.6f;
    l.costs_month = 300.4f;
    l.item_value = 40.9f;
    l.revenue_last_month = 10.0f;
    open(2);
    EXPECT_EQ(screen().facility_layouts, (std::vector<int32_t>{suite, upper, lower}));
    using F = InfoSubMenuDuzavDetailsRoomsAndFacilitiesPanelFacilityListRecord;
    F& r = row<F>(screen().facility_list, 1);
    EXPECT_EQ(text_at(r.texts[0]), "2 x B");
    EXPECT_EQ(text_at(r.texts[1]), "$1,251");
    EXPECT_EQ(set_of(r.texts[1]), 0u);
    EXPECT_EQ(text_at(r.texts[2]), "($300)");
    EXPECT_EQ(set_of(r.texts[2]), 1u);
    EXPECT_EQ(text_at(r.texts[3]), "$951");
    EXPECT_EQ(text_at(r.texts[4]), "$40");

    click(screen().month_button);
    EXPECT_EQ(screen().facility_month, 1);
    EXPECT_EQ(text_at(r.texts[1]), "$10");
    // Another page keeps last month; a new showing starts at this month again.
    screen().select_page(3, false);
    screen().select_page(2, false);
    EXPECT_EQ(screen().facility_month, 1);
    screen().toggle_facility_month();
    EXPECT_EQ(screen().facility_month, 0);
    screen().toggle_facility_month();
    screen().show();
    EXPECT_EQ(screen().facility_month, 0);

    // A room added to the empty layout lists it in the next frame.
    screen().select_page(2, true);
    const size_t before = screen().facility_layouts.size();
    Room& added = add_test_room(floor_, 40, 0, 42, 2);
    layout_list.get(empty)->add_room_number(added.number);
    frames.frame();
    EXPECT_EQ(screen().facility_layouts.size(), before + 1);
}

TEST_F(InfoDetailsTest, StatementRowsSignsAndAxes)
{
    const int32_t a = firm();
    Firm& f = *firm_list.get(a);
    const int32_t place = place_list.add_new();
    f.place = place;
    // Expenses are 1234.9 + 100 = 1334.9, shown as 1,335. The net is 5000.7 - 1334.9 = 3665.8,
    // shown as 3,666.
    f.this_month[0] = 5000.7f;
    f.this_month[2] = 1234.9f; // running costs
    f.this_month[1] = 100.0f;  // wages
    // The assets drop the fraction where the statement rounds: 300.5 reads $300, and $300.00 in
    // the last line.
    f.accounts[2] = 300.5f;
    open(3);
    // Amounts round half away from zero, as the top bar and the company's
    // statements show the same money.
    EXPECT_EQ(text_at(screen().statement[1][1]), "$5,001");
    EXPECT_EQ(text_at(screen().statement[2][1]), "($1,235)");
    EXPECT_EQ(set_of(screen().statement[2][1]), 1u);
    EXPECT_EQ(text_at(screen().statement[3][1]), "($100)");
    EXPECT_EQ(text_at(screen().statement[7][1]), "($1,335)");
    EXPECT_EQ(text_at(screen().statement[8][1]), "$3,666");
    EXPECT_EQ(set_of(screen().statement[8][1]), 0u);
    // The net is the amounts' own: a day of 155.87 in running costs is a
    // loss of 156, not of its rounded parts; a loss under a half shows $0.
    const struct
    {
        float income, running;
        const char *expenses, *net;
        uint32_t net_set;
    } nets[] = {
        {0.0f, 155.87f, "($156)", "($156)", 1u},
        {0.4f, 0.4f, "$0", "$0", 0u},
        {10.4f, 0.4f, "$0", "$10", 0u},
        {0.5f, 1.5f, "($2)", "($1)", 1u},
    };
    for (const auto& n : nets) {
        SCOPED_TRACE(n.running);
        f.this_month[0] = n.income;
        f.this_month[2] = n.running;
        // Wages are set to 0 so that the running costs are the whole of the expenses.
        f.this_month[1] = 0.0f;
        frames.frame();
        EXPECT_EQ(text_at(screen().statement[7][1]), n.expenses);
        EXPECT_EQ(text_at(screen().statement[8][1]), n.net);
        EXPECT_EQ(set_of(screen().statement[8][1]), n.net_set);
    }
    f.this_month[0] = 5000.7f, f.this_month[2] = 1234.9f, f.this_month[1] = 100.0f;
    EXPECT_EQ(text_at(screen().statement[0][1]), "This month");
    EXPECT_EQ(text_at(screen().statement[2][0]), "Running costs");
    // A place without land: the land counts 0.
    EXPECT_EQ(text_at(screen().assets[0][1]), "$0");
    EXPECT_EQ(text_at(screen().assets[1][1]), "$300");
    EXPECT_EQ(text_at(screen().assets[2][1]), "$300.00");

    // An axis ends on a round number away from zero with one leading digit: 12300 goes up to
    // 20,000 and -2500 down to -3,000, while 1000 and 800 stay. The revenue axis starts at 0.
    // Without any figures the top is 1, so the axis still has a height.
    struct Axis
    {
        std::vector<float> income, net;
        const char *revenue_top, *profit_bottom, *profit_top;
    } axes[] = {
        {{0, 12300, 9000}, {}, "$20,000", "$0", "$1"},
        {{1000}, {-2500, 800}, "$1,000", "($3,000)", "$800"},
        {{}, {}, "$1", "$0", "$1"},
    };
    for (const Axis& x : axes) {
        std::fill(std::begin(f.income_by_month), std::end(f.income_by_month), 0.0f);
        std::fill(std::begin(f.net_by_month), std::end(f.net_by_month), 0.0f);
        for (size_t i = 0; i < x.income.size(); ++i)
            f.income_by_month[i] = x.income[i];
        for (size_t i = 0; i < x.net.size(); ++i)
            f.net_by_month[i] = x.net[i];
        // The axis labels are written while drawing, so no frame is needed between the change and
        // the check.
        screen().draw();
        EXPECT_EQ(text_at(screen().graph_max[0]), x.revenue_top);
        EXPECT_EQ(text_at(screen().graph_min[0]), "$0");
        EXPECT_EQ(text_at(screen().graph_min[1]), x.profit_bottom);
        EXPECT_EQ(text_at(screen().graph_max[1]), x.profit_top);
    }
    // TearDown() does not empty place_list, so the test takes its place out itself.
    place_list.remove(place);
}

TEST_F(InfoDetailsTest, StaffFiguresWithoutStaffAndThePayAndTrainingSteps)
{
    const int32_t a = firm();
    StaffRoster& roster = *firm_list.get(a)->staff_roster;
    open(4);
    EXPECT_EQ(text_at(screen().info_values[0]), "0");
    EXPECT_EQ(text_at(screen().info_values[2]), "$0");
    // A roster without staff has level 0: five blank stars, and figures of 0 instead of a division
    // by the number of staff.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(shown(screen().blank_stars[i])) << i;
        EXPECT_FALSE(shown(screen().full_stars[i])) << i;
    }
    EXPECT_EQ(text_at(screen().info_labels[0]), "Staff");

    // 200 is the upper bound of the pay level, so plus does nothing there, while minus takes one
    // off.
    roster.pay_level = 200;
    click(screen().pay_plus);
    EXPECT_EQ(roster.pay_level, 200);
    click(screen().pay_minus);
    EXPECT_EQ(roster.pay_level, 199);
    EXPECT_EQ(text_at(screen().info_values[3]), "199%");

    // A step is 50, and 980 + 50 would pass the bound of 1000, so the amount stops there.
    roster.training_amount = 980;
    click(screen().training_plus);
    EXPECT_EQ(roster.training_amount, 1000);
    // Held down, the step repeats every frame once the hold counts as long.
    point_at(screen().training_minus);
    frames.press();
    int frames_stepping = 0;
    int32_t last = roster.training_amount;
    for (int i = 0; i < 80; ++i) {
        frames.frame();
        // The first click's step and the repeated ones are counted alike. Going from 1000 to 0 by
        // 50 takes 20 steps, each in a frame of its own, and the 80 frames leave room for the wait
        // before the hold counts as long. At 0 the amount stays put.
        if (roster.training_amount != last) {
            EXPECT_EQ(last - roster.training_amount, 50);
            ++frames_stepping;
        }
        last = roster.training_amount;
    }
    frames.release();
    frames.frame();
    EXPECT_EQ(roster.training_amount, 0);
    EXPECT_EQ(frames_stepping, 20);
}

TEST_F(InfoDetailsTest, StarsByLevel)
{
    firm();
    open(4);
    // A star stands for 20 points, and a rest of 10 or more adds a half: 79 is three stars and 19
    // over, so a half follows, while 9.9 shows nothing.
    struct Case
    {
        float level;
        int full, half;
    } cases[] = {{0, 0, 0}, {50, 2, 1}, {100, 5, 0}, {9.9f, 0, 0}, {10, 0, 1}, {79, 3, 1}};
    for (const Case& c : cases) {
        screen().show_service_stars(c.level);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(shown(screen().full_stars[i]), i < c.full) << c.level << " " << i;
            // Exactly one of the three pictures shows at each place: the full ones first, then at
            // most one half, then the blanks.
            EXPECT_EQ(shown(screen().half_stars[i]), i == c.full && c.half) << c.level;
            EXPECT_EQ(shown(screen().blank_stars[i]), i >= c.full + c.half) << c.level;
        }
    }
}

TEST_F(InfoDetailsTest, UniformChoicesWrapAndApplyOnlyAChange)
{
    const int32_t a = firm();
    Firm& f = *firm_list.get(a);
    open(4);
    click(screen().set_left);
    // There are three sets, and going left from 1 wraps to 3. The colours run from 1 to 4, so
    // going right from 4 wraps to 1.
    EXPECT_EQ(screen().uniform_set, 3);
    f.uniform_variant = 4;
    screen().select_page(4, true);
    EXPECT_EQ(screen().uniform_colour, 4) << "reloaded from the firm";
    click(screen().colour_right);
    EXPECT_EQ(screen().uniform_colour, 1);
    click(screen().apply_button);
    // The reload above dropped the chosen set 3 and went back to the firm's 1, so applying changes
    // only the colour, from 4 to 1.
    EXPECT_EQ(f.uniform_style, 1);
    EXPECT_EQ(f.uniform_variant, 1);
}

TEST_F(InfoDetailsTest, AddAtOnceStartsTheDefaultCampaignWithAnEmptyBar)
{
    const int32_t a = firm();
    Firm& f = *firm_list.get(a);
    game_clock.day = 100;
    open(5);
    EXPECT_TRUE(shown(screen().ad_list_view));
    click(screen().ad_add_button);
    // Mode 2 shows the form in place of the list, and mode 0 is the list again. Starting and
    // cancelling both lead back to 0.
    EXPECT_EQ(screen().page_mode, 2);
    EXPECT_TRUE(shown(screen().ad_form));
    EXPECT_FALSE(shown(screen().ad_list_view));
    click(screen().ad_start_button);
    EXPECT_EQ(screen().page_mode, 0);
    ASSERT_EQ(f.ad_campaign_count(), 1);
    const AdCampaign& c = *f.get_ad_campaign(1);
    EXPECT_EQ(c.style, 1);
    EXPECT_EQ(c.medium, 1);
    EXPECT_EQ(c.duration, 1);
    EXPECT_EQ(c.budget, 50000);
    EXPECT_EQ(c.start_day, 100);
    EXPECT_EQ(f.this_month[3], 50000.0f) << "charged as advertising";
    frames.frame();
    auto& r = row<IM_Duzav_Ad_List_panel>(screen().ad_campaign_list, 0);
    // w starts at -1, so a width of 0 proves that get_size() has filled it in.
    int32_t w = -1, h = 0;
    Menu::object_of(r.crop_group)->get_size(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(text_at(r.texts[2]), "$50,000");
    EXPECT_EQ(text_at(r.texts[3]), "1 month");

    // Three months begun 45 days ago: half the bar; long past the end: full, not more.
    f.get_ad_campaign(1)->duration = 3;
    // A month counts 30 days: 145 - 100 = 45 days of 3 * 30 = 90 is half the width, cut to whole
    // pixels.
    game_clock.day = 145;
    frames.frame();
    Menu::object_of(r.crop_group)->get_size(w, h);
    EXPECT_EQ(w, static_cast<int32_t>(r.full_width / 2));
    game_clock.day = 1000;
    frames.frame();
    Menu::object_of(r.crop_group)->get_size(w, h);
    EXPECT_EQ(w, static_cast<int32_t>(r.full_width));
    // Day 0 lies before the start on day 100. The negative time must give an empty bar, not a
    // negative width.
    game_clock.day = 0;
    frames.frame();
    Menu::object_of(r.crop_group)->get_size(w, h);
    EXPECT_EQ(w, 0);
}

TEST_F(InfoDetailsTest, TheHeldBudgetStopsAtItsBoundAndCancelStartsNothing)
{
    const int32_t a = firm();
    open(5);
    click(screen().ad_add_button);
    // Starting close below the bound of 100000 lets the held button reach it well within the 60
    // frames.
    screen().ad_budget = 95000;
    hold(screen().ad_budget_inc, 60);
    EXPECT_EQ(screen().ad_budget, 100000);
    // Gives the form a state other than its default, so the check after the next opening shows
    // that it was reset and not just left alone.
    screen().ad_focus = 3;
    click(screen().ad_cancel_button);
    EXPECT_EQ(screen().page_mode, 0);
    EXPECT_EQ(firm_list.get(a)->ad_campaign_count(), 0);
    click(screen().ad_add_button);
    EXPECT_EQ(screen().ad_focus, 1) << "a new form starts again";
    EXPECT_EQ(screen().ad_budget, 50000);
}

// Adds a table of package items to the details fixture. A test calls item() before package(),
// since a package's entry refers to an item by its number.
class InfoPackagesTest : public InfoDetailsTest
{
protected:
    void SetUp() override
    {
        InfoDetailsTest::SetUp();
        pack_item_res.open();
        pack_item_res.loaded = 1;
    }
    void TearDown() override
    {
        // Guests and their customers have to go while the firm they belong to still exists, since
        // the base class clears the firms. The base releases the menus once more, so releasing
        // them twice must do no harm.
        menu_manager.release();
        clear_town_customers();
        clear_test_units();
        InfoDetailsTest::TearDown();
    }
    // A package item of the class with its first value's bounds and the room kind it needs.
    static int32_t item(int16_t item_class, int8_t min1, int8_t max1, int8_t step1,
                        int8_t room_kind = 0)
    {
        auto* r = reinterpret_cast<PackItemRecord*>(pack_item_res.append(nullptr, 0, 0));
        r->item_class = item_class;
        r->min1 = min1;
        r->max1 = max1;
        r->step1 = step1;
        r->room_kind = room_kind;
        std::snprintf(r->head.name, sizeof r->head.name, "Item %d", pack_item_res.count);
        // The count after appending is the number of the new item, so the first is 1 and is named
        // "Item 1".
        return pack_item_res.count;
    }
    static int32_t package(Firm& f, const char* name, int32_t item_number = 1)
    {
        Package p;
        p.init(f.number);
        p.set_name(name);
        p.add_entry(item_number, f.number, 0, 0, 0);
        return f.add_package(p);
    }
    std::string number_text() { return text_at(screen().package_number_text); }
};

TEST_F(InfoPackagesTest, PreviousAndNextWrapRoundThePackages)
{
    const int32_t a = firm();
    Firm& f = *firm_list.get(a);
    item(1, 1, 5, 1);
    open(6);
    EXPECT_EQ(number_text(), "0 of 0");
    EXPECT_EQ(text_at(screen().package_title_text), "");
    click(screen().next_package_button);
    // Position 0 stands for no package, and it must stay so when there is nothing to move to.
    EXPECT_EQ(screen().package_position, 0);

    package(f, "One");
    // The package was added to the firm directly, so the page is loaded again to take up the new
    // count.
    screen().select_page(6, true);
    click(screen().next_package_button);
    EXPECT_EQ(number_text(), "1 of 1");
    click(screen().prev_package_button);
    EXPECT_EQ(number_text(), "1 of 1");

    package(f, "Two");
    package(f, "Three");
    screen().select_page(6, true);
    // The page stood at the first package; one back from there wraps to the third, and the click
    // on next below wraps to the first again.
    click(screen().prev_package_button);
    EXPECT_EQ(number_text(), "3 of 3");
    EXPECT_EQ(text_at(screen().package_title_text), "Three");
    click(screen().next_package_button);
    EXPECT_EQ(number_text(), "1 of 3");
}

TEST_F(InfoPackagesTest, DeletingTheFirstOfThreeShowsTheFormerThirdAsSecondOfTwo)
{
    const int32_t a = firm();
    Firm& f = *firm_list.get(a);
    item(1, 1, 5, 1);
    package(f, "One");
    package(f, "Two");
    package(f, "Three");
    open(6);
    EXPECT_TRUE(shown(screen().delete_package_button));
    click(screen().delete_package_button);
    // The button only asks. The package is deleted once the popup's yes button is clicked.
    ASSERT_TRUE(screen().popup.is_visible());
    click(screen().popup.yes_button);
    frames.frame();
    EXPECT_EQ(f.package_count(), 2);
    // Two and Three move down to places 1 and 2. The screen then shows place 2, not the package
    // that took the place of the deleted one.
    EXPECT_EQ(number_text(), "2 of 2");
    EXPECT_EQ(text_at(screen().package_title_text), "Three");
}

TEST_F(InfoPackagesTest, ANewPackageIsNamedAfterTheCountAndItsPriceStaysWithinBounds)
{
    const int32_t a = firm();
    Firm& f = *firm_list.get(a);
    item(1, 1, 5, 1);
    package(f, "One");
    package(f, "Two");
    open(6);
    click(screen().new_package_button);
    ASSERT_EQ(screen().page_mode, 2);
    ASSERT_NE(screen().edit_package, nullptr);
    // The number in the name is the count of stored packages plus one, here 2 + 1. The new package
    // is not yet one of the firm's, so package_count() is still 2 below.
    EXPECT_STREQ(screen().edit_package->name, "Package 3");
    EXPECT_EQ(text_at(screen().name_edit), "Package 3");
    EXPECT_EQ(text_at(screen().status_control), "Choose a group, then switch items on.");
    // The price runs from 0 to 50000, and a step that would pass a bound ends on it.
    screen().edit_package->price = 49995;
    click(screen().price_inc);
    EXPECT_EQ(screen().edit_package->price, 50000);
    screen().edit_package->price = 0;
    click(screen().price_dec);
    EXPECT_EQ(screen().edit_package->price, 0);

    // OK without entries: the notice, and the editor stays.
    click(screen().ok_button);
    EXPECT_EQ(screen().page_mode, 2);
    ASSERT_TRUE(screen().popup.is_visible());
    EXPECT_EQ(text_at(screen().popup.description_text), "Choose a group, then switch items on.");
    EXPECT_EQ(f.package_count(), 2);
}

TEST_F(InfoPackagesTest, AClassShowsTenOfItsItemsAndSwitchingOneOnChecksIt)
{
    const int32_t a = firm();
    Firm& f = *firm_list.get(a);
    // Twelve items of class 2 are two more than the ten places of the page. Only the first needs a
    // room, of kind 3, and the firm has no layout at all.
    for (int i = 0; i < 12; ++i)
        item(2, 1, 5, 2, static_cast<int8_t>(i == 0 ? 3 : 0));
    open(6);
    click(screen().new_package_button);
    click(screen().class_buttons[1]);
    EXPECT_EQ(screen().edit_class, 2);
    frames.frame();
    for (int n = 0; n < 10; ++n)
        EXPECT_TRUE(shown(screen().type_texts[n])) << n;
    EXPECT_EQ(text_at(screen().type_texts[9]), "Item 10");

    // The first needs a room kind the firm lacks.
    click(screen().type_buttons[0]);
    frames.frame();
    // An item that cannot be used may still be switched on and chosen. Its text changes to set 1
    // and the status line gives the reason.
    EXPECT_EQ(screen().edit_item, 1);
    EXPECT_EQ(set_of(screen().type_texts[0]), 1u);
    EXPECT_EQ(text_at(screen().status_control), "The hotel has no Kind 3.");

    // A value from 1 to 5 in steps of 2 goes 1, 3, 5, 5.
    click(screen().type_buttons[1]);
    EXPECT_EQ(screen().edit_item, 2);
    std::vector<int> seen;
    // find_entry() takes the item's number and gives the entry's place in the package, which
    // get_entry() needs.
    const int32_t e = screen().edit_package->find_entry(2);
    for (int i = 0; i < 4; ++i) {
        // The value is read before each click, so the first one noted is the minimum with which
        // the entry starts.
        seen.push_back(screen().edit_package->get_entry(e)->value1);
        click(screen().para_inc[0]);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 5, 5}));
    // Switching the chosen item off hides its details.
    click(screen().type_buttons[1]);
    frames.frame();
    EXPECT_EQ(screen().edit_item, 0);
    EXPECT_FALSE(shown(screen().detail_group));

    // OK with the failing entry: the invalid notice; nothing stored.
    click(screen().ok_button);
    // Item 1 is still switched on, and its missing room is what stops the package here.
    EXPECT_EQ(screen().page_mode, 2);
    EXPECT_EQ(text_at(screen().popup.description_text),
              "An item of this package cannot be used yet.");
    EXPECT_EQ(f.package_count(), 0);
}

TEST_F(InfoPackagesTest, OkStoresANewPackageUnderTheTypedNameAndMakesItCurrent)
{
    const int32_t a = firm();
    Firm& f = *firm_list.get(a);
    item(1, 1, 5, 1);
    package(f, "One");
    open(6);
    click(screen().new_package_button);
    click(screen().class_buttons[0]);
    click(screen().type_buttons[0]);
    // The name is put into the edit field only; the package takes it over when OK is clicked.
    Menu::set_control_text(screen().name_edit, "Sea week");
    click(screen().ok_button);
    ASSERT_EQ(screen().page_mode, 0);
    ASSERT_EQ(f.package_count(), 2);
    // package_number must name the new package once it is stored, and the page moves from the
    // first to it.
    EXPECT_STREQ(f.get_package(screen().package_number)->name, "Sea week");
    EXPECT_EQ(number_text(), "2 of 2");
}

} // namespace

namespace {

TEST_F(InfoPackagesTest, OkTakesTheTypedNameBeforeCheckingSoAnUnnamedCopyIsCheckedToo)
{
    const int32_t a = firm();
    Firm& f = *firm_list.get(a);
    item(1, 1, 5, 1, 3); // needs a room kind the firm lacks
    Package saved;
    saved.init(a);
    saved.add_entry(1, a, 0, 0, 0);
    // The package goes straight to the firm, past the editor's checks. That is how one with an
    // unusable item comes to be stored.
    const int32_t n = f.add_package(saved); // unnamed, as a save may hold it
    open(6);
    click(screen().edit_package_button);
    ASSERT_EQ(screen().page_mode, 2);
    Menu::set_control_text(screen().name_edit, "Lake days");
    click(screen().ok_button);
    EXPECT_EQ(screen().page_mode, 2) << "the failing entry is found";
    EXPECT_EQ(text_at(screen().popup.description_text),
              "An item of this package cannot be used yet.");
    // The typed name went to the editor's copy; as the check failed, the firm's own package must
    // not have it.
    EXPECT_STREQ(f.get_package(n)->name, "") << "nothing stored";

    // An emptied name field keeps the name the copy has.
    screen().popup.hide();
    click(screen().cancel_button);
    click(screen().new_package_button);
    click(screen().class_buttons[0]);
    click(screen().type_buttons[0]);
    Menu::set_control_text(screen().name_edit, "");
    click(screen().ok_button);
    // One package is stored, so the new one was named with 1 + 1, and the emptied field must not
    // wipe that out.
    EXPECT_STREQ(screen().edit_package->name, "Package 2");
    EXPECT_EQ(screen().page_mode, 2);
    EXPECT_EQ(f.package_count(), 1);
}

TEST_F(InfoDetailsTest, AmountsBeyondThirtyTwoBitsSaturate)
{
    const int32_t a = firm();
    Firm& f = *firm_list.get(a);
    const int32_t place = place_list.add_new();
    f.place = place;
    // Both amounts are far beyond the 32-bit range. Income stops at the largest value, 2147483647.
    // Expenses count as negative and stop at the smallest, whose figure is larger by one.
    f.this_month[0] = 1e12f;
    f.this_month[2] = 1e12f;
    f.income_by_month[0] = 1e30f;
    open(3);
    EXPECT_EQ(text_at(screen().statement[1][1]), "$2,147,483,647");
    EXPECT_EQ(text_at(screen().statement[2][1]), "($2,147,483,648)");
    // The graph's top for 1e30 is written while drawing and must stop at the same limit.
    screen().draw();
    EXPECT_EQ(text_at(screen().graph_max[0]), "$2,147,483,647");
    place_list.remove(place);
}

} // namespace

namespace {

TEST_F(InfoPackagesTest, TheBoughtShareCountsTheStayingGuestsHoldingThePackage)
{
    const int32_t a = firm();
    Firm& f = *firm_list.get(a);
    item(1, 1, 5, 1);
    const int32_t p = package(f, "One");
    // The customers are kept by town, so the firm has to be in town 1, from which they are fetched
    // below.
    f.town = 1;
    for (int i = 0; i < 4; ++i) {
        auto& g = dynamic_cast<UnitGuest&>(add_test_unit_of_class(1));
        g.home_firm = a;
        f.add_unit(g.unit_number);
        Customer* c = town_customer(1, give_test_customer(g));
        // Only the first of the four guests gets the package, and 1 of 4 is 25%.
        if (i == 0) {
            c->package = std::make_unique<CustomerPackage>();
            // The customer refers to the package by the number that add_package() gave out, and
            // booked_firm says whose package it is.
            c->package->package = static_cast<int16_t>(p);
            c->booked_firm = a;
        }
    }
    open(6);
    EXPECT_EQ(text_at(screen().package_bought_text), "Bought by 25% of the staying guests");
    EXPECT_FALSE(shown(screen().edit_package_button)) << "a held package is not edited";
    EXPECT_FALSE(shown(screen().delete_package_button));
}

} // namespace

namespace {

TEST_F(InfoDetailsTest, TheLargeLayoutsFindEveryControlUnderItsOtherName)
{
    const int32_t a = firm();
    layout(a, 3, "Diner", 1);
    const int saved_mode = display_modes.current().index;
    // The mode must be chosen before open(), because the menus look up their controls by the names
    // of the layout in force. It is global and is put back at the end, after the menus are
    // released.
    display_modes.select(3);
    ASSERT_TRUE(Menu::large_layout());
    open(2);
    InfoSubMenuDuzavDetails& s = screen();
    std::vector<uint32_t> handles(std::begin(s.page_buttons), std::end(s.page_buttons));
    handles.insert(handles.end(), std::begin(s.panel_groups), std::end(s.panel_groups));
    for (auto& r : s.statement)
        handles.insert(handles.end(), std::begin(r), std::end(r));
    for (const uint32_t* list : {s.full_stars, s.type_buttons, s.type_detail_texts})
        handles.insert(handles.end(), list, list + 5);
    handles.insert(handles.end(), {s.month_button, s.past_chart, s.future_chart, s.graph_area[1],
                                   s.ad_form, s.ad_budget_inc, s.name_edit, s.layout_next,
                                   s.uniform_pictures[4], s.available_button});
    // A handle of 0 means that the control was not found under its name; the index in the message
    // tells which one.
    for (size_t i = 0; i < handles.size(); ++i)
        EXPECT_NE(handles[i], 0u) << i;
    using F = InfoSubMenuDuzavDetailsRoomsAndFacilitiesPanelFacilityListRecord;
    EXPECT_NE(row<F>(s.facility_list, 0).alt_look_control, 0u) << "the row's \"_1280_BG\"";
    EXPECT_EQ(text_at(row<F>(s.facility_list, 0).texts[0]), "1 x Diner");
    menu_manager.release();
    display_modes.select(saved_mode);
}

} // namespace
