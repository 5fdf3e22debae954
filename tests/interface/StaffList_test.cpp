// The staff list on a dialog store, with a firm, its staff units, a floor
// with one room and its layout made in the test: who is listed and in
// which order, the row texts and stars, the title count, and Esc.
#include "MenuFixture.h"

#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "screens/i_allstafflist.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

// Each test adds firms, floors and members, then calls open(), which runs the frame that fills the
// list. After that it reads list().entries for the order and row() for what a row shows. A test
// that changes the data later must run another frame before looking again.
class StaffListTest : public MenuTest
{
protected:
    // Describes the dialogs the list screen is built from. A control is named twice, once as a
    // member of its group and once with its own description, so a new control needs both. All of
    // it is in place before open() calls menu_manager.init().
    void SetUp() override
    {
        MenuTest::SetUp();
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("AllStaffList",
              {"AllStaffListPanelGroup", "AllStaffListCloseButton", "AllStaffListTitleText"}, 100,
              100, 500, 400);
        group("AllStaffListPanelGroup",
              {"AllStaffListPanelGroupWindow", "AllStaffListPanelGroupUp",
               "AllStaffListPanelGroupDown", "AllStaffListPanelGroupSlider"},
              0, 40, 500, 360);
        group("AllStaffListPanelGroupWindow", {}, 0, 0, 470, 360);
        add(1, "AllStaffListPanelGroupUp", 475, 0, 20, 20);
        add(1, "AllStaffListPanelGroupDown", 475, 340, 20, 20);
        add(7, "AllStaffListPanelGroupSlider", 475, 22, 20, 316);
        add(1, "AllStaffListCloseButton", 470, 5, 25, 25);
        add(3, "AllStaffListTitleText", 5, 5, 400, 25);
        std::vector<std::string> names;
        // Gives fifteen names, from "..._Half01" to "..._Half05", then the same for Full and
        // Blank: three pictures for each of the five stars.
        for (const char* kind : {"Half", "Full", "Blank"})
            for (int i = 1; i <= 5; ++i) {
                char name[64];
                std::snprintf(name, sizeof name, "AllStaffList_StaffServiceQuality_%s%02d", kind,
                              i);
                names.push_back(name);
            }
        group("AllStaffListPanelRecord", {"AllStaffListPanelRecord_BG"}, 0, 0, 470, 30);
        DialogDesc& bg = group("AllStaffListPanelRecord_BG",
                               {"AllStaffListPanelRecordStaffNameText",
                                "AllStaffListPanelRecordStaffPositionText",
                                "AllStaffListPanelRecordStaffSalaryText"},
                               0, 0, 470, 30);
        int x = 300;
        // Places the pictures side by side from x 300 in steps of 9, so the last starts at 426 and
        // still fits the 470 wide row. The pictures of one star don't overlap here, which does no
        // harm because the tests read their active state and not their place.
        for (const std::string& n : names) {
            bg.add_child(dialog_res_sets.intern(n.c_str()));
            add(1, n.c_str(), x, 5, 8, 8);
            x += 9;
        }
        add(3, "AllStaffListPanelRecordStaffNameText", 0, 0, 100, 30);
        add(3, "AllStaffListPanelRecordStaffPositionText", 100, 0, 100, 30);
        add(3, "AllStaffListPanelRecordStaffSalaryText", 200, 0, 100, 30);
        // The formats are filled in by the screen: three members give "Staff: 3", a room's layout
        // name goes into "at %1s", and a salary of 1200 comes out as "$1,200". "Lobby" stands
        // alone for a member in no room.
        text("ALLSTAFF", "Title", "Staff: %1d");
        text("ALLSTAFF", "Location", "at %1s");
        text("ALLSTAFF", "Lobby", "Lobby");
        text("ALLSTAFF", "salary", "%1,2d");
    }
    // The menus are released first, while the staff, units, rooms and floors they list still
    // exist, and the base fixture's teardown runs last, the reverse of SetUp.
    void TearDown() override
    {
        menu_manager.release();
        staff_list.clear();
        clear_test_units();
        free_test_rooms();
        firm_list.clear();
        floor_list.free();
        clear_test_firm_rows();
        MenuTest::TearDown();
    }
    int32_t firm() { return add_test_firm().number; }
    // A member of the job (class id) with a skill and salary; on a floor
    // cell when floor is given.
    int32_t member(int32_t firm_number, int32_t job, float skill, int32_t salary, int32_t floor = 0,
                   int32_t x = 0, int32_t y = 0)
    {
        char code[16];
        std::snprintf(code, sizeof code, "JOB%d", job);
        // The type name and the unit row carry the same code, so job 7 reads "JOB7" in the row's
        // name text.
        std::strncpy(test_unit_type(job).head.name, code, sizeof code);
        add_test_unit_row(code, job);
        // The row just added is the last one, so the count taken after adding it picks that row.
        // Taking it earlier would pick another.
        Unit& u = add_test_unit(unit_res.count);
        auto* s = new Staff();
        s->firm = firm_number;
        s->unit = u.unit_number;
        s->skill = skill;
        s->salary = salary;
        // The staff record and the unit refer to each other: the record holds the unit number, and
        // the unit keeps what append() returned, which is needed to remove the member later.
        u.staff_record = staff_list.append(s);
        u.floor = floor;
        u.cell_x = x;
        u.cell_y = y;
        return u.unit_number;
    }
    AllStaffList& list() { return set().all_staff_list; }
    void open(int32_t firm_number)
    {
        menu_manager.init();
        menu_manager.show_menu(36);
        // The firm is set after the menu is shown and before the frame runs, so that this first
        // frame already lists its staff.
        list().listed_firm = firm_number;
        frames.frame();
    }
    // Gives "?" for a handle with no text control, so a missing control can't be mistaken for an
    // empty text.
    static std::string text_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
    // The index counts from 0 in the displayed order and must be below the list's row count. The
    // cast relies on this list's rows being AllStaffListPanelRecord.
    AllStaffListPanelRecord& row(int i)
    {
        ListRecord* r = nullptr;
        EXPECT_TRUE(list().list.get_row(i, r));
        return *static_cast<AllStaffListPanelRecord*>(r);
    }
    // F full, H half, B blank, ? when not exactly one picture shows.
    static std::string stars(const AllStaffListPanelRecord& r)
    {
        std::string out;
        for (int i = 0; i < 5; ++i) {
            const bool f = Menu::object_of(r.full_star[i])->is_active();
            const bool h = Menu::object_of(r.half_star[i])->is_active();
            const bool b = Menu::object_of(r.blank_star[i])->is_active();
            // The three bools add up as integers, so a star with no picture (0) and one with two
            // at once (2) both give '?'.
            out += f + h + b != 1 ? '?' : f ? 'F' : h ? 'H' : 'B';
        }
        return out;
    }
};

// The members are added in an order that differs from the expected one: job 5 before job 2 in the
// same room, and the lobby member last. Job 7 still comes first, because having no room outranks
// the job number.
TEST_F(StaffListTest, StaffInNoRoomComeFirstThenByRoomAndJobAndOtherFirmsAreLeftOut)
{
    const int32_t a = firm(), b = firm();
    Floor* fl = new Floor();
    const int32_t fn = add_test_floor(fl);
    set_test_floor_grid(*fl, 8, 8);
    fl->firm = a;
    Room& room = add_test_room(fn, 2, 2, 4, 4);
    // The room's corners are inclusive, so cells 2 to 4 are marked both ways. The mark is needed
    // as well as the room's rectangle for a member to count as inside.
    for (int y = 2; y <= 4; ++y)
        for (int x = 2; x <= 4; ++x)
            fl->get_grid_cell(x, y)->put(FloorGridCell::in_room, 1);
    // The position text takes the room's name from its layout, hence "at Green Room" below.
    const int32_t l = layout_list.add_new(1, a);
    std::strcpy(layout_list.get(l)->name, "Green Room");
    room.layout = l;

    const int32_t in_room_5 = member(a, 5, 50, 900, fn, 3, 3);
    const int32_t in_room_2 = member(a, 2, 50, 900, fn, 2, 2);
    member(b, 2, 50, 900);
    // Cell 6,6 is on the floor but outside the room, so this member reads "Lobby".
    const int32_t lobby_7 = member(a, 7, 50, 1200, fn, 6, 6);
    open(a);
    EXPECT_EQ(list().entries, (std::vector<int32_t>{lobby_7, in_room_2, in_room_5}));
    EXPECT_EQ(text_of(list().title_text), "Staff: 3");
    EXPECT_EQ(text_of(row(0).name_text), "JOB7");
    EXPECT_EQ(text_of(row(0).position_text), "Lobby");
    EXPECT_EQ(text_of(row(0).salary_text), "$1,200");
    EXPECT_EQ(text_of(row(1).position_text), "at Green Room");
    EXPECT_EQ(text_of(row(1).name_text), "JOB2");
}

// Where a member stands decides its place: the floor's later room over an
// earlier one it lies in, no room on a cell not marked as inside one, each
// floor's own rooms; equals keep the staff order.
TEST_F(StaffListTest, MembersOnTwoFloorsSortByTheRoomTheyStandInThenJobThenStaffOrder)
{
    const int32_t a = firm();
    // Adds an 8 by 8 floor of the firm, marks the given cells as inside a room and returns the
    // floor's number.
    auto floor = [&](std::initializer_list<std::pair<int, int>> inside) {
        Floor* fl = new Floor();
        const int32_t n = add_test_floor(fl);
        set_test_floor_grid(*fl, 8, 8);
        fl->firm = a;
        for (const auto& [x, y] : inside)
            fl->get_grid_cell(x, y)->put(FloorGridCell::in_room, 1);
        return n;
    };
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y <= 5; ++y)
        for (int x = 0; x <= 5; ++x)
            cells.emplace_back(x, y);
    // An initializer list can't be made from the vector of cells, so this floor starts unmarked
    // and its 36 cells are marked afterwards.
    const int32_t f1 = floor({});
    for (const auto& [x, y] : cells)
        floor_list.get(f1)->get_grid_cell(x, y)->put(FloorGridCell::in_room, 1);
    const int32_t f2 = floor({{0, 0}, {1, 1}, {2, 2}});
    const int32_t big = add_test_room(f1, 0, 0, 5, 5).number;
    const int32_t small = add_test_room(f1, 1, 1, 2, 2).number;
    const int32_t other = add_test_room(f2, 0, 0, 3, 3).number;
    // The expected order rests on the room numbers rising in this way, so the test stops here if
    // they don't.
    ASSERT_LT(big, small);
    ASSERT_LT(small, other);

    const int32_t m1 = member(a, 4, 50, 900, f2, 1, 1); // other, job 4
    const int32_t m2 = member(a, 3, 50, 900, f1, 1, 1); // small over big
    const int32_t m3 = member(a, 3, 50, 900, f1, 4, 4); // big
    const int32_t m4 = member(a, 3, 50, 900, f2, 2, 2); // other, job 3
    const int32_t m5 = member(a, 3, 50, 900, f2, 3, 3); // in the rect, not marked
    const int32_t m6 = member(a, 3, 50, 900, f1, 7, 7); // outside every room
    const int32_t m7 = member(a, 3, 50, 900, f2, 0, 0); // other, job 3, after m4
    open(a);
    // m5 and m6 have no room and the same job, so they keep staff order. m3 precedes m2, though
    // added later, because big has the lower number. In the last room job 3 (m4, m7) precedes job
    // 4 (m1).
    EXPECT_EQ(list().entries, (std::vector<int32_t>{m5, m6, m3, m2, m4, m7, m1}));
}

// A star stands for 20 points and its half shows from 10. Skill 59.9 fills two stars (40) and
// leaves 19.9, a half; at 60 the third is full.
TEST_F(StaffListTest, SkillStarsInFullHalfAndBlank)
{
    const int32_t a = firm();
    const struct
    {
        float skill;
        const char* stars;
    } cases[] = {{0, "BBBBB"},  {50, "FFHBB"},    {100, "FFFFF"}, {9.9f, "BBBBB"},
                 {10, "HBBBB"}, {59.9f, "FFHBB"}, {60, "FFFBB"}};
    // All share one job and have no room, so the rows keep the order added and row i matches
    // cases[i].
    for (const auto& c : cases)
        member(a, 3, c.skill, 100);
    open(a);
    ASSERT_EQ(list().list.row_count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(stars(row(i)), cases[i].stars) << cases[i].skill;
}

TEST_F(StaffListTest, ADismissedMemberDropsOutAndNoFirmListsNothing)
{
    const int32_t a = firm();
    member(a, 3, 20, 100);
    const int32_t gone = member(a, 3, 20, 100);
    open(a);
    ASSERT_EQ(list().list.row_count(), 2);
    staff_list.remove(unit_array.get(gone)->staff_record); // the unit goes with it
    frames.frame();
    EXPECT_EQ(list().list.row_count(), 1);

    // No firm here has number 99, so the next frame empties the list and the title still updates,
    // to zero.
    list().listed_firm = 99;
    frames.frame();
    EXPECT_TRUE(list().entries.empty());
    EXPECT_EQ(text_of(list().title_text), "Staff: 0");
}

// The list closes even with no staff in it. The cleared ev_char shows that the key press isn't
// left over for whatever reads input next.
TEST_F(StaffListTest, EscapeClosesTheListAndIsConsumed)
{
    const int32_t a = firm();
    open(a);
    frames.key(1);
    frames.frame();
    EXPECT_FALSE(list().is_visible());
    EXPECT_EQ(input.ev_char, 0u);
}

} // namespace
