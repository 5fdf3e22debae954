// The room list on a dialog store, with a firm, its layouts and rooms made
// in the test: which layouts are listed and in which order, guest rooms
// with their count and occupancy, other layouts with their profit.
#include "MenuFixture.h"

#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/FloorList.h"
#include "screens/i_allroomlist.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "support/TestRoom.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

// Describes the dialogs the room list needs, then opens the real menu over a firm made in the test
// and reads back texts, looks and visibility. firm() comes first, because it also makes the floor
// that layout() puts its rooms on; open() comes after both and runs one frame, which fills the
// list. A test that changes the firm's layouts later runs another frame before it checks. The
// firms, rooms and floors live in global lists, so TearDown empties them once the menu is
// released.
class RoomListTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("AllRoomList",
              {"AllRoomListPanelGroup", "AllRoomListCloseButton", "AllRoomListTitleText"}, 100, 100,
              500, 400);
        group("AllRoomListPanelGroup",
              {"AllRoomListPanelGroupWindow", "AllRoomListPanelGroupUp",
               "AllRoomListPanelGroupDown", "AllRoomListPanelGroupSlider"},
              0, 40, 500, 360);
        group("AllRoomListPanelGroupWindow", {}, 0, 0, 470, 360);
        add(1, "AllRoomListPanelGroupUp", 475, 0, 20, 20);
        add(1, "AllRoomListPanelGroupDown", 475, 340, 20, 20);
        add(7, "AllRoomListPanelGroupSlider", 475, 22, 20, 316);
        add(1, "AllRoomListCloseButton", 470, 5, 25, 25);
        add(3, "AllRoomListTitleText", 5, 5, 400, 25);
        group("AllRoomListPanelRecord", {"AllRoomListPanelRecord_BG"}, 0, 0, 470, 30);
        group("AllRoomListPanelRecord_BG",
              {"AllRoomListPanelRecordRoomNameText", "AllRoomListPanelRecordSatisfactionText",
               "AllRoomListPanelRecordOccupancyText", "AllRoomListPanelRecordProfitText",
               "AllRoomListPanelRecordProfitValueText"},
              0, 0, 470, 30);
        add(3, "AllRoomListPanelRecordRoomNameText", 0, 0, 150, 30);
        add(3, "AllRoomListPanelRecordSatisfactionText", 150, 0, 80, 30);
        add(3, "AllRoomListPanelRecordOccupancyText", 230, 0, 80, 30);
        add(3, "AllRoomListPanelRecordProfitText", 310, 0, 60, 30);
        add(3, "AllRoomListPanelRecordProfitValueText", 370, 0, 100, 30);
        // These are patterns: %1s and %2d take the first and second value and %% prints one per
        // cent sign, so "%1s (%2d)" with Suite and 2 gives "Suite (2)".
        text("ALLROOM", "title", "Rooms: %1d");
        text("ALLROOM", "RoomName", "%1s (%2d)");
        text("ALLROOM", "Satisfaction", "%1d%%");
        text("ALLROOM", "Occupancy", "%1d%% taken");
    }
    void TearDown() override
    {
        menu_manager.release();
        free_test_rooms();
        firm_list.clear();
        floor_list.free();
        clear_test_firm_rows();
        MenuTest::TearDown();
    }
    // Also replaces floor_, so it must run before layout() adds a room, and a second call would
    // send later rooms to a new floor.
    int32_t firm()
    {
        const int32_t number = add_test_firm().number;
        floor_ = add_test_floor();
        return number;
    }
    // A layout of the kind with n rooms; its number.
    int32_t layout(int32_t firm_number, int32_t kind, const char* name, int rooms, float rating = 0)
    {
        const int32_t n = layout_list.add_new(kind, firm_number);
        Layout& l = *layout_list.get(n);
        std::strncpy(l.name, name, sizeof l.name);
        l.total_rating = rating;
        firm_list.get(firm_number)->add_layout(n);
        for (int i = 0; i < rooms; ++i) {
            // Rooms of one layout start four cells apart, at 0, 4 and so on; another layout starts
            // again at 0.
            Room& r = add_test_room(floor_, i * 4, 0, i * 4 + 2, 2);
            r.layout = n;
            l.add_room_number(r.number);
        }
        return n;
    }
    AllRoomList& list() { return set().all_room_list; }
    void open(int32_t firm_number)
    {
        menu_manager.init();
        menu_manager.show_menu(35);
        // Set after the menu is shown and before the frame that fills the list for this firm.
        list().listed_firm = firm_number;
        frames.frame();
    }
    static std::string text_of(uint32_t handle)
    {
        // An unknown handle gives "?", which no test expects, so a missing control fails the
        // comparison instead of crashing.
        DialogText* t = nullptr;
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
    static uint32_t look_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        return dialog_manager.find_text(handle, t) ? t->get_active_set() : 99;
    }
    static bool shown(uint32_t handle)
    {
        const DialogObject* o = Menu::object_of(handle);
        return o && o->is_shown();
    }
    AllRoomListPanelRecord& row(int i)
    {
        ListRecord* r = nullptr;
        // The index must be that of an existing row: a failed EXPECT does not leave the function,
        // and r is dereferenced next.
        EXPECT_TRUE(list().list.get_row(i, r));
        return *static_cast<AllRoomListPanelRecord*>(r);
    }
    int32_t floor_ = 0;
};

TEST_F(RoomListTest, LayoutsWithRoomsByKindGuestRoomsWithCountAndOthersWithProfit)
{
    const int32_t a = firm();
    const int32_t diner = layout(a, 3, "Diner", 1, 62.5f);
    // Has no room, so it must not be listed. The suite below is made after the diner yet comes
    // first, which shows an order by kind, 1 before 3, and not by creation.
    layout(a, 1, "Empty Suite", 0);
    const int32_t suite = layout(a, 1, "Suite", 2, 80.0f);
    Room& kitchen = *layout_list.get(diner)->get_room(1);
    kitchen.month_stats[Room::stat_income] = 100.0f;
    // The loop leaves the income at 100, so the result is 100 - 150 = -50, shown in brackets as
    // ($50).
    for (int i = 1; i < Room::stat_count; ++i)
        kitchen.month_stats[i] = 30.0f; // 150 of costs
    open(a);
    EXPECT_EQ(list().entries, (std::vector<int32_t>{suite, diner}));
    // The title counts the two listed layouts, not their three rooms.
    EXPECT_EQ(text_of(list().title_text), "Rooms: 2");

    AllRoomListPanelRecord& guest = row(0);
    EXPECT_EQ(text_of(guest.name_text), "Suite (2)");
    EXPECT_EQ(look_of(guest.name_text), 1u);
    EXPECT_EQ(text_of(guest.satisfaction_text), "80%");
    EXPECT_TRUE(shown(guest.occupancy_text));
    EXPECT_EQ(text_of(guest.occupancy_text), "0% taken");
    EXPECT_FALSE(shown(guest.profit_text));
    EXPECT_FALSE(shown(guest.profit_label));

    AllRoomListPanelRecord& other = row(1);
    EXPECT_EQ(text_of(other.name_text), "Diner");
    EXPECT_EQ(look_of(other.name_text), 0u);
    // 62.5 rounded to the even neighbour would be 62, so 63 tells the two rules apart.
    EXPECT_EQ(text_of(other.satisfaction_text), "63%") << "halves away from zero";
    EXPECT_FALSE(shown(other.occupancy_text));
    EXPECT_TRUE(shown(other.profit_label));
    EXPECT_EQ(text_of(other.profit_text), "($50)");
    EXPECT_EQ(look_of(other.profit_text), 1u) << "a loss in the second look";
}

TEST_F(RoomListTest, ARemovedLayoutDropsOutAndAFirmThatIsGoneListsNothing)
{
    const int32_t a = firm();
    layout(a, 1, "Suite", 1);
    const int32_t bar = layout(a, 4, "Bar", 1);
    open(a);
    ASSERT_EQ(list().list.row_count(), 2);
    // Nothing refreshes the list by hand; the next frame has to notice the change.
    firm_list.get(a)->drop_layout(bar);
    frames.frame();
    EXPECT_EQ(list().list.row_count(), 1);
    list().listed_firm = 42;
    frames.frame();
    EXPECT_TRUE(list().entries.empty());
    EXPECT_EQ(text_of(list().title_text), "Rooms: 0");
}

} // namespace
