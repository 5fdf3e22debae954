// The guest list on a dialog store, with a firm, its guest units and their
// customers made in the test: staying guests before visitors in the firm's
// order, the room of the party's lead, the row texts, the double click,
// Esc, and F6 opening it for the current hotel.
#include "MenuFixture.h"

#include "detail/i_unitdetail.h"
#include "en2d/DialogText.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Hotkeys.h"
#include "grounds/Town.h"
#include "rooms/Room.h"
#include "screens/InterfaceScreenServices.h"
#include "screens/i_allcustomerlist.h"
#include "services/ScreenServices.h"
#include "support/TestFloor.h"
#include "support/TestParty.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"
#include "units/UnitGuest.h"
#include "world/WorldView.h"

#include <string>
#include <vector>

namespace {

using namespace menu_test;

// Supplies the list's dialogs, its texts and one firm. Tests add guests with guest(), show the
// list with open() and read its cells with row_text().
class GuestListTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        group("MainDummy", {}, 0, 0, 1024, 768);
        group(
            "AllCustomerList",
            {"AllCustomerListPanelGroup", "AllCustomerListCloseButton", "AllCustomerListTitleText"},
            100, 100, 600, 400);
        group("AllCustomerListPanelGroup",
              {"AllCustomerListPanelGroupWindow", "AllCustomerListPanelGroupUp",
               "AllCustomerListPanelGroupDown", "AllCustomerListPanelGroupSlider"},
              0, 40, 600, 360);
        // The window is 360 high and a record 30, so twelve rows fit. The tests list at most five
        // guests and never need to scroll.
        group("AllCustomerListPanelGroupWindow", {}, 0, 0, 570, 360);
        add(1, "AllCustomerListPanelGroupUp", 575, 0, 20, 20);
        add(1, "AllCustomerListPanelGroupDown", 575, 340, 20, 20);
        add(7, "AllCustomerListPanelGroupSlider", 575, 22, 20, 316);
        add(1, "AllCustomerListCloseButton", 570, 5, 25, 25);
        add(3, "AllCustomerListTitleText", 5, 5, 400, 25);
        group("AllCustomerListPanelRecord", {"AllCustomerListPanelRecord_BG"}, 0, 0, 570, 30);
        group("AllCustomerListPanelRecord_BG",
              {"AllCustomerListPanelRecordCustomerRoomText",
               "AllCustomerListPanelRecordCustomerSatisfactionText",
               "AllCustomerListPanelRecordCustomerComplaintNumText",
               "AllCustomerListPanelRecordCustomerNeedNumText",
               "AllCustomerListPanelRecordCustomerTaskText"},
              0, 0, 570, 30);
        // Five columns, each 100 wide and 110 apart: the last runs from 440 to 540, inside the
        // record's 570.
        int x = 0;
        for (const char* t : {"AllCustomerListPanelRecordCustomerRoomText",
                              "AllCustomerListPanelRecordCustomerSatisfactionText",
                              "AllCustomerListPanelRecordCustomerComplaintNumText",
                              "AllCustomerListPanelRecordCustomerNeedNumText",
                              "AllCustomerListPanelRecordCustomerTaskText"}) {
            add(3, t, x, 0, 100, 30);
            x += 110;
        }
        // The expected strings in the tests come from these formats: five guests give "Guests: 5",
        // and "%1d%%" with 50 gives "50%".
        text("ALLCUSTOMER", "Title", "Guests: %1d");
        text("ALLCUSTOMER", "RoomNum", "Room %1d");
        text("ALLCUSTOMER", "VisitingOnly", "Visitor");
        text("ALLCUSTOMER", "Satisfaction", "%1d%%");
        text("ALLCUSTOMER", "complaintNum", "%1d complaints");
        text("ALLCUSTOMER", "needNum", "%1d needs");
        text("ALLCUSTOMER", "OutofDuzav", "Out");
        Firm* f = new Firm();
        // The index returned by append becomes the firm's own number too, so guests, floors and
        // the list all refer to it by one value.
        firm = firm_list.append(f);
        f->number = firm;
    }
    // The menus are released first, while the units, customers and firm they show still exist. The
    // focused floor and the screen services are reset as well, because the F6 test changes them.
    void TearDown() override
    {
        menu_manager.release();
        clear_town_customers();
        clear_test_units();
        free_test_rooms();
        firm_list.clear();
        floor_list.free();
        world_view.focus_floor = 0;
        install_screen_services(nullptr);
        MenuTest::TearDown();
    }
    // A guest of the firm; visiting-only when asked.
    UnitGuest& guest(bool visitor, float satisfaction = 50.0f)
    {
        // The unit table gets its row with the first guest only; later guests share it.
        if (unit_res.count == 0)
            add_test_unit_row("GUEST_M", 1);
        // The cast is unchecked and relies on add_test_unit(1) making a UnitGuest.
        auto& g = static_cast<UnitGuest&>(add_test_unit(1));
        g.firm = firm;
        g.block.satisfaction = satisfaction;
        town_customer(1, give_test_customer(g))->visiting = visitor ? 1 : 0;
        // Guests join the firm in the order of the calls, and that is the order the list tests
        // expect.
        firm_list.get(firm)->add_unit(g.unit_number);
        return g;
    }
    AllCustomerList& list() { return set().all_customer_list; }
    // The firm is set after show_menu and before the frame, so the frame fills the rows from this
    // firm.
    void open()
    {
        menu_manager.init();
        menu_manager.show_menu(37);
        list().listed_firm = firm;
        frames.frame();
    }
    // The member pointer picks the column, so one helper reads any cell. A missing row or text
    // gives "?" and fails the comparison.
    std::string row_text(int i, uint32_t AllCustomerListPanelRecord::*control)
    {
        ListRecord* r = nullptr;
        if (!list().list.get_row(i, r))
            return "?";
        DialogText* t = nullptr;
        return dialog_manager.find_text(static_cast<AllCustomerListPanelRecord*>(r)->*control, t)
                   ? t->get_text()
                   : "?";
    }
    int32_t firm = 0;
};

// Created as v1, s1, s2, v2, s3 and listed as s1, s2, s3, v1, v2. Row 3 is therefore v1, the first
// visitor.
TEST_F(GuestListTest, StayingGuestsComeFirstThenVisitorsEachInTheFirmsOrder)
{
    const int32_t v1 = guest(true).unit_number;
    const int32_t s1 = guest(false).unit_number;
    const int32_t s2 = guest(false).unit_number;
    const int32_t v2 = guest(true).unit_number;
    const int32_t s3 = guest(false).unit_number;
    add_test_unit_of_class(10); // not a guest
    open();
    EXPECT_EQ(list().entries, (std::vector<int32_t>{s1, s2, s3, v1, v2}));
    DialogText* t = nullptr;
    ASSERT_TRUE(dialog_manager.find_text(list().title_text, t));
    EXPECT_EQ(std::string(t->get_text()), "Guests: 5");
    EXPECT_EQ(row_text(3, &AllCustomerListPanelRecord::room_text), "Visitor");
    EXPECT_EQ(row_text(0, &AllCustomerListPanelRecord::satisfaction_text), "50%");
    EXPECT_EQ(row_text(0, &AllCustomerListPanelRecord::complaint_text), "0 complaints");
}

// Only the lead is given a room, so the member's row can get its number only through the party.
// The floor's level 3 and the room's number 5 on that floor give 3 * 100 + 5 = 305.
TEST_F(GuestListTest, AMemberShowsTheRoomOfItsPartysLead)
{
    Floor* fl = new Floor();
    const int32_t fn = add_test_floor(fl);
    fl->level = 3;
    Room& room = add_test_room(fn, 2, 2, 4, 4);
    room.number_on_floor = 5;
    UnitGuest& lead = guest(false, 72.5f);
    UnitGuest& member = guest(false);
    lead.block.room = room.number;
    make_test_party(lead, {&member});
    open();
    EXPECT_EQ(row_text(0, &AllCustomerListPanelRecord::room_text), "Room 305");
    EXPECT_EQ(row_text(1, &AllCustomerListPanelRecord::room_text), "Room 305");
    // 72.5 is rounded up to 73; cutting off the fraction would give 72.
    EXPECT_EQ(row_text(0, &AllCustomerListPanelRecord::satisfaction_text), "73%");
}

TEST_F(GuestListTest, ADoubleClickOpensTheGuestsWindowAndEscapeClosesTheList)
{
    const int32_t g = guest(false).unit_number;
    open();
    int32_t x = 0, y = 0;
    // With a single guest there is one record, so this name can only mean that guest's row.
    ASSERT_TRUE(frames.centre_of("AllCustomerListPanelRecord_BG", x, y));
    // Each click gets its own frame, so the list sees two separate clicks rather than one.
    for (int i = 0; i < 2; ++i) {
        frames.move(x, y);
        frames.press();
        frames.release();
        frames.frame();
    }
    frames.frame();
    EXPECT_EQ(set().unit_detail.shown_unit, g);
    EXPECT_TRUE(set().unit_detail.is_visible());
    EXPECT_FALSE(list().is_visible()); // one group with the detail window

    // The double click closed the list, so it is shown again for the Esc part, with the firm set
    // anew as in open().
    menu_manager.show_menu(37);
    list().listed_firm = firm;
    frames.key(1);
    frames.frame();
    EXPECT_FALSE(list().is_visible());
    // The list uses up the Esc, leaving no character behind for another handler.
    EXPECT_EQ(input.ev_char, 0u);
}

TEST_F(GuestListTest, FSixListsTheFocusedHotelsGuests)
{
    // The hotkey reaches the list through the installed screen services, so they must be in place
    // before it is called.
    install_screen_services(&interface_screen_services);
    guest(false);
    Floor* fl = new Floor();
    world_view.focus_floor = add_test_floor(fl);
    fl->firm = firm;
    menu_manager.init();
    set().all_customer_list.hide();
    // Calls the handler directly, so the binding to the key is not covered. open() is not used
    // either: the firm in the list has to come from the focused floor.
    hotkey_customer_list();
    EXPECT_TRUE(list().is_visible());
    EXPECT_EQ(list().listed_firm, firm);
    frames.frame();
    EXPECT_EQ(list().list.row_count(), 1);
}

} // namespace
