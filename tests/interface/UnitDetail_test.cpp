// The unit detail window on a dialog store, on the null device, with firms,
// staff, guests and their customers made in the test: stepping through a
// hotel's guests and a firm's staff, the follow button's modes, Esc, the
// tutorial's lock, the turning model, the staff page's stars and box, the
// roster's refresh, and the guest pages' buttons, offer, cards and log.
#include "MenuFixture.h"
#include "game/ItemListFixture.h"

#include "detail/i_detailsupplier.h"
#include "detail/i_unitdetail.h"
#include "en/GameClock.h"
#include "en/Input.h"
#include "en/UserFolder.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "ensound/Sound3d.h"
#include "ensound/SoundFx.h"
#include "ensound/SoundTable.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "floors/FloorGridCell.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"
#include "grounds/Town.h"
#include "ilib/ArchiveBytes.h"
#include "ilib/Dynarr.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "rooms/Layout.h"
#include "support/NullSys3D.h"
#include "support/SfxRow.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "support/TestParty.h"
#include "support/TestRandom.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"
#include "tables/PersonTables.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

// Describes just the controls the tests need and fills the small tables the window reads. The
// helpers make firms, guests and staff that are linked the way the window looks them up. Nearly
// all of it lives in globals, so TearDown empties each list again.
class UnitDetailTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        ASSERT_TRUE(device.ok());
        group("MainDummy", {}, 0, 0, 1024, 768);
        std::vector<std::string> top = {"UnitDetail_ModelShow",
                                        "UnitDetailCloseButton",
                                        "UnitDetailCenterButton",
                                        "UnitDetailFollowButton",
                                        "UnitDetailCenterButton_Staff",
                                        "UnitDetailFollowButton_Staff",
                                        "UnitDeatil_FollowStaffCameraModeText",
                                        "UnitDetailPrevButton",
                                        "UnitDetailNextButton",
                                        "UnitDeatil_ReplaceStaffButton",
                                        "UnitDetailInfoButton",
                                        "UnitDetailActivityLogButton",
                                        "UnitDetailFavouriteActivityButton",
                                        "UnitDetailRecommendationButton",
                                        "UnitDetailNextTaskButton",
                                        "UnitDetailCountTextButton",
                                        "UnitDetailGoRoomButton"};
        // The complaint and need buttons come in four looks, the plain name and 1 to 3. The window
        // shows one look of each at a time, by the count.
        for (const char* s : {"", "1", "2", "3"}) {
            top.push_back(std::string("UnitDetailComplaintButton") + s);
            top.push_back(std::string("UnitDetailNeedButton") + s);
        }
        // This description is filled further in the loop below, after others have been added, so
        // the store must leave it where it is.
        DialogDesc& d = group("UnitDetail",
                              {"UnitStaffDetail", "UnitGuestDetail", "UnitActivityLogDetail",
                               "UnitRecommendationDetail", "UnitGuestRoomUpgradeGroup"},
                              0, 100, 420, 500);
        group("UnitGuestRoomUpgradeGroup", {"UnitGuestRoomUpgradeAddB"}, 0, 450, 420, 50);
        add(1, "UnitGuestRoomUpgradeAddB", 0, 0, 40, 20);
        int x = 0;
        // Lays the controls out 22 pixels apart and starts a new line every 400. Control 18 stands
        // at x 396, y 10; control 19 has x 418, which gives 18 on the line at y 40. The places
        // have no meaning beyond keeping the controls apart.
        for (const std::string& n : top) {
            d.add_child(dialog_res_sets.intern(n.c_str()));
            add(n == "UnitDetailCountTextButton" ? 3 : 1, n.c_str(), x % 400, 10 + x / 400 * 30, 20,
                20);
            x += 22;
        }
        // The loop gave this name 20 by 20 pixels like the others; the model needs a real surface
        // to render on, so it is described again at 200 by 200.
        add(1, "UnitDetail_ModelShow", 10, 100, 200, 200);
        DialogDesc& s = group("UnitStaffDetail",
                              {"UnitStaffDetailNameText", "UnitStaffDetail_StaffAgeFieldRight",
                               "UnitStaffDetail_StaffSalaryField"},
                              0, 300, 420, 200);
        add(3, "UnitStaffDetailNameText", 0, 0, 100, 20);
        add(3, "UnitStaffDetail_StaffAgeFieldRight", 0, 20, 100, 20);
        add(3, "UnitStaffDetail_StaffSalaryField", 0, 40, 100, 20);
        x = 0;
        // Five stars in three looks, fifteen controls, whose names end in the star's number from
        // 01 to 05. The window turns on one look for each star.
        for (const char* k : {"Full", "Half", "blank"})
            for (int i = 1; i <= 5; ++i) {
                char name[80];
                std::snprintf(name, sizeof name, "UnitStaffDetail_StaffServiceQuality_%s%02d", k,
                              i);
                s.add_child(dialog_res_sets.intern(name));
                add(1, name, 200 + x, 0, 8, 8);
                x += 9;
            }
        group("UnitGuestDetail",
              {"UnitGuestDetailNameText", "UnitGuestDetailSatisfactionText",
               "UnitGuestDetailStayRoomText"},
              0, 300, 420, 200);
        add(3, "UnitGuestDetailNameText", 0, 0, 200, 20);
        add(3, "UnitGuestDetailSatisfactionText", 0, 20, 200, 20);
        add(3, "UnitGuestDetailStayRoomText", 0, 40, 200, 20);
        group("UnitActivityLogDetail", {"UnitDetailActivityLogScrollGroup"}, 0, 300, 420, 200);
        group("UnitDetailActivityLogScrollGroup", {"UnitDetailScrollWindow"}, 0, 0, 420, 200);
        group("UnitDetailScrollWindow", {}, 0, 0, 400, 200);
        group("UnitDetailActivityLogRecord",
              {"UnitDetailActivityLogRecordTextTime", "UnitDetailActivityLogRecordTextActivity"}, 0,
              0, 400, 20);
        add(3, "UnitDetailActivityLogRecordTextTime", 0, 0, 150, 20);
        add(3, "UnitDetailActivityLogRecordTextActivity", 150, 0, 250, 20);
        group(
            "UnitRecommendationDetail",
            {"UnitRecommendationDetailCheatCardGroup", "UnitRecommendationDetailCheatBuyCardGroup"},
            0, 300, 420, 200);
        group("UnitRecommendationDetailCheatCardGroup", {"UnitRecommendationDetailChooseButton"}, 0,
              0, 420, 100);
        add(1, "UnitRecommendationDetailChooseButton", 0, 0, 40, 20);
        group("UnitRecommendationDetailCheatBuyCardGroup",
              {"UnitRecommendationDetailCheatCardNumAddB",
               "UnitRecommendationDetailCheatCardBuyNumT"},
              0, 100, 420, 100);
        add(1, "UnitRecommendationDetailCheatCardNumAddB", 0, 0, 40, 20);
        add(3, "UnitRecommendationDetailCheatCardBuyNumT", 50, 0, 40, 20);
        text("UNITDETL", "RecordCount", "%1d / %2d");
        text("UNITDETL", "StaffType", "Job %1d");
        text("UNITDETL", "Now", "Now");
        text("UNITDETL", "ACTIVITYTIME", "%1s %2s %3s-%4s");
        floor_res.loaded = 1;
        // Floor row 1 gets kind 0 and row 2 kind 1. The follow button's test depends on this
        // order.
        for (int kind : {0, 1}) {
            auto* row = reinterpret_cast<FloorRow*>(floor_res.append(nullptr, 0, 0));
            row->kind = kind;
        }
        // Both permissions are granted here, so that only the test that takes them away meets the
        // tutorial's lock.
        tutorial.bytes.allow_unit_detail = tutorial.bytes.allow_unit_detail_close = 1;
        // Installed before the menus are made and taken out again first thing in TearDown.
        install_detail_services(&detail_supplier);
        world_view.reset();
        menu_manager.init();
    }
    // The menus are released before the units, staff and firms they show are cleared. What remains
    // is global state that would otherwise carry over to the next test, such as the followed unit
    // and the tutorial's step.
    void TearDown() override
    {
        install_detail_services(nullptr);
        menu_manager.release();
        game.scenario = 0;
        tutorial.step = 0;
        world_view.follow_unit = 0;
        world_view.focus_mode = 0;
        world_view.free_cameras();
        clear_town_customers();
        item_array.clear();
        free_test_rooms();
        staff_list.clear();
        clear_test_units();
        firm_list.clear();
        floor_list.free();
        floor_res.unload();
        clear_test_firm_rows();
        // The window leaves some keys in place, so a key that a test typed could still be waiting
        // for the next one.
        input.ev_char = 0;
        MenuTest::TearDown();
    }

    // As a member it is there before SetUp and outlives TearDown, so the window's preview is gone
    // before the device is.
    NullSys3D device; // the turning model renders on it
    UnitDetail& window() { return set().unit_detail; }
    // Returns the number, as the window and the other helpers look firms up by number. The roster
    // has to be made by hand before member() can hire.
    int32_t firm()
    {
        Firm* f = &add_test_firm();
        const int32_t number = f->number;
        f->staff_roster = std::make_unique<StaffRoster>();
        f->staff_roster->init(number);
        return number;
    }
    // A guest staying at the hotel, listed among its units.
    UnitGuest& guest(int32_t hotel)
    {
        auto& g = dynamic_cast<UnitGuest&>(add_test_unit_of_class(1));
        Customer* c = town_customer(1, give_test_customer(g));
        c->lodging_firm = hotel;
        g.firm = hotel;
        firm_list.get(hotel)->add_unit(g.unit_number);
        return g;
    }
    // A member of the job type hired by the firm's roster, with a unit.
    int32_t member(int32_t firm_number, int32_t job, float skill = 50.0f)
    {
        const int32_t s = firm_list.get(firm_number)->staff_roster->hire(job, 'M');
        Unit& u = add_test_unit_of_class(job);
        u.staff_record = s;
        u.firm = firm_number;
        staff_list.get(s)->unit = u.unit_number;
        staff_list.get(s)->skill = skill;
        return s;
    }
    // The unit is set before the window is shown, because a window without a valid unit hides
    // itself. The update then fills in the texts without waiting for a frame.
    void open(int32_t unit)
    {
        window().shown_unit = unit;
        menu_manager.show_menu(28);
        window().update();
    }
    static bool shown(const char* name)
    {
        const DialogObject* o = named(name);
        return o && o->is_shown();
    }
    // Gives "?" when the control is missing or is no text, so that an empty text can still be told
    // from a control that is not there.
    static std::string text_of(const char* name)
    {
        DialogText* t = nullptr;
        const DialogObject* o = named(name);
        return o && dialog_manager.find_text(o->id, t) ? t->get_text() : "?";
    }
    // Leaves the button looking released, as after a finished click, for the next process call to
    // read. Pair it with unclick(), or the following call sees the same click again.
    static void click(uint32_t control)
    {
        Menu::object_of(control)->buttons[0] = DialogObject::bits_released;
    }
    static void unclick(uint32_t control) { Menu::object_of(control)->buttons[0] = 0; }
};

// ---- the frame

TEST_F(UnitDetailTest, CommaAndPeriodStepThroughTheHotelsGuestsWrappingAndAreNotConsumed)
{
    // The other hotel's guest is made between a and b, so stepping by unit number alone would land
    // on it. The hotel's own list must give a, b, c.
    const int32_t hotel = firm();
    const int32_t other = firm();
    const int32_t a = guest(hotel).unit_number;
    guest(other); // listed nowhere near this hotel
    const int32_t b = guest(hotel).unit_number;
    // It is in the hotel's unit list all the same, so the "1 / 3" below proves that units without
    // a customer are skipped.
    Unit& visitor = add_test_unit_of_class(10); // no customer: not counted
    firm_list.get(hotel)->add_unit(visitor.unit_number);
    const int32_t c = guest(hotel).unit_number;
    open(a);
    EXPECT_EQ(text_of("UnitDetailCountTextButton"), "1 / 3");
    input.ev_char = ',';
    window().process();
    EXPECT_EQ(window().shown_unit, c) << "the first wraps to the last";
    EXPECT_EQ(input.ev_char, ',') << "the key stays for the world";
    input.ev_char = '.';
    window().process();
    EXPECT_EQ(window().shown_unit, a);
    // The key was not consumed, so the same period steps once more without being typed again: c to
    // a, then a to b.
    window().process();
    EXPECT_EQ(window().shown_unit, b);
    window().update();
    EXPECT_EQ(text_of("UnitDetailCountTextButton"), "2 / 3");
}

TEST_F(UnitDetailTest, ASingleGuestStepsNowhere)
{
    const int32_t hotel = firm();
    const int32_t a = guest(hotel).unit_number;
    open(a);
    // A return of 0 means there is nowhere to go. process() must then keep the unit shown and not
    // take the 0 for a unit number.
    EXPECT_EQ(window().step_unit(+1), 0);
    EXPECT_EQ(window().step_unit(-1), 0);
    input.ev_char = '.';
    window().process();
    EXPECT_EQ(window().shown_unit, a);
}

TEST_F(UnitDetailTest, FollowStepsTheModesAndThenStopsByTheFloorsKind)
{
    struct Case
    {
        int32_t floor_row; // kind 0 for row 1, kind 1 for row 2
        std::vector<int32_t> modes;
    };
    // On a floor of kind 0 the clicks go 1, 2 and back to 0; on kind 1 mode 2 is left out, so the
    // second click already stops.
    for (const Case& k : {Case{1, {1, 2, 0}}, Case{2, {1, 0}}}) {
        const int32_t hotel = firm();
        UnitGuest& g = guest(hotel);
        Floor* f = floor_list.get(add_test_floor());
        f->row = k.floor_row;
        g.floor = f->number;
        world_view.focus_mode = 0;
        world_view.follow_unit = 0;
        open(g.unit_number);
        std::vector<int32_t> seen;
        for (size_t i = 0; i < k.modes.size(); ++i) {
            // The bits are set for one process() call and cleared right after it, so that each
            // round of the loop counts as one click.
            click(window().frame.follow);
            window().process();
            unclick(window().frame.follow);
            seen.push_back(world_view.focus_mode);
            // A mode other than 0 has to follow the guest shown; with mode 0 the followed unit
            // must be cleared as well, which is checked after the loop.
            if (world_view.focus_mode != 0)
                EXPECT_EQ(world_view.follow_unit, g.unit_number);
        }
        EXPECT_EQ(seen, k.modes) << "floor row " << k.floor_row;
        EXPECT_EQ(world_view.follow_unit, 0) << "following stopped";
    }
}

TEST_F(UnitDetailTest, EscapeClosesAndIsConsumed)
{
    const int32_t hotel = firm();
    open(guest(hotel).unit_number);
    // Set by hand so that there is something to stop: closing the window has to end the following
    // too.
    world_view.follow_unit = window().shown_unit;
    input.ev_char = 27;
    window().process();
    // Unlike comma and period, the Esc that closes the window is set to 0, so nothing that runs
    // afterwards acts on it as well.
    EXPECT_EQ(input.ev_char, 0);
    EXPECT_FALSE(window().is_visible());
    EXPECT_EQ(window().shown_unit, 0);
    EXPECT_EQ(world_view.follow_unit, 0);
}

TEST_F(UnitDetailTest, AUnitNeitherGuestNorStaffShowsTheFrameOnPageOneWithNoGroup)
{
    Unit& u = add_test_unit_of_class(10);
    u.floor = add_test_floor();
    // The page is put on the log beforehand to show that opening on such a unit brings it back to
    // the info page. Neither a guest nor a member of staff has a group there.
    window().set_page(UnitDetail::page_activity_log);
    open(u.unit_number);
    EXPECT_TRUE(window().is_visible());
    EXPECT_EQ(window().page, UnitDetail::page_info);
    EXPECT_TRUE(shown("UnitDetailCloseButton"));
    // This unit gets the staff variant of the centre button, and the guests' variant has to stay
    // hidden.
    EXPECT_TRUE(shown("UnitDetailCenterButton_Staff"));
    EXPECT_FALSE(shown("UnitDetailCenterButton"));
    for (const char* g : {"UnitStaffDetail", "UnitGuestDetail", "UnitActivityLogDetail",
                          "UnitRecommendationDetail", "UnitDetailInfoButton"})
        EXPECT_FALSE(shown(g)) << g;
}

TEST_F(UnitDetailTest, AGoneUnitHidesTheWindowOnTheNextRefresh)
{
    Unit& u = add_test_unit_of_class(10);
    open(u.unit_number);
    // 999 is a number no unit has, which stands for a unit that left while its window was open.
    // The refresh looks the unit up again and hides the window.
    window().shown_unit = 999;
    window().update();
    EXPECT_FALSE(window().is_visible());
}

TEST_F(UnitDetailTest, ATutorialPageKeepsTheWindowShutWithoutItsPermission)
{
    Unit& u = add_test_unit_of_class(10);
    window().hide();
    game.scenario = 2;
    tutorial.step = 1;
    // Without an open tutorial page the permissions would not count, and the checks below would
    // not test the lock at all.
    ASSERT_TRUE(tutorial.page_open());
    tutorial.bytes.allow_unit_detail = 0;
    window().shown_unit = u.unit_number;
    window().show();
    EXPECT_FALSE(window().is_visible());
    tutorial.bytes.allow_unit_detail = 1;
    window().show();
    EXPECT_TRUE(window().is_visible());
    // Closing has its own permission: hide() is refused while the page is open, though showing is
    // allowed again.
    tutorial.bytes.allow_unit_detail_close = 0;
    window().hide();
    EXPECT_TRUE(window().is_visible()) << "nor may it close";
}

TEST_F(UnitDetailTest, TheModelStartsAtItsViewAndTurnsFifteenDegreesASecond)
{
    UnitGuest& u = guest(firm());
    // No time passes in the first frame, so the view read below is the starting one, not yet
    // turned.
    game_sys.frame_real_time = 0;
    open(u.unit_number);
    ASSERT_NE(window().preview, nullptr);
    CameraView v{};
    window().preview->get_camera_state(v);
    // The angles are radians: 2.3561945 is 135 degrees and 0.5235988 is 30.
    EXPECT_FLOAT_EQ(v.heading, 2.3561945f);
    EXPECT_FLOAT_EQ(v.pitch, 0.5235988f);
    EXPECT_FLOAT_EQ(v.distance, 150.0f);
    // The fourth value of the state is the height looked at; the field of
    // view stays the preview's own.
    EXPECT_FLOAT_EQ(v.focus.z, 40.0f);
    EXPECT_FLOAT_EQ(v.fov, 0.7f);
    // The frame time is in milliseconds. 1000 of them at 15 degrees a second turn the model by 15
    // degrees, 0.2617994 radians.
    game_sys.frame_real_time = 1000;
    window().update();
    window().preview->get_camera_state(v);
    EXPECT_NEAR(v.heading, 2.3561945f + 0.2617994f, 1e-5f);
    // The frame time is global, so it goes back to 0 before anything else updates.
    game_sys.frame_real_time = 0;
    // Any other page drops the model.
    window().set_page(UnitDetail::page_activity_log);
    window().update();
    EXPECT_EQ(window().preview, nullptr);
}

TEST_F(UnitDetailTest, AnchorsAreTheControlsRectanglesAndFalseOutsideTheSix)
{
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EXPECT_TRUE(window().get_anchor_rect(0, x1, y1, x2, y2));
    EXPECT_GT(x2, x1);
    // Anchors run from 0 to 5. Both neighbours of that range must give false instead of reading
    // past the controls.
    EXPECT_FALSE(window().get_anchor_rect(6, x1, y1, x2, y2));
    EXPECT_FALSE(window().get_anchor_rect(-1, x1, y1, x2, y2));
    int32_t f[4], n[4];
    // The third anchor spans a row of buttons: left, top and bottom come from this rectangle, the
    // right edge from the next button.
    ASSERT_TRUE(window().get_anchor_rect_d(f[0], f[1], f[2], f[3]));
    ASSERT_TRUE(Menu::screen_rect(window().frame.next, n[0], n[1], n[2], n[3]));
    ASSERT_TRUE(window().get_anchor_rect_c(x1, y1, x2, y2));
    EXPECT_EQ(std::vector<int32_t>({x1, y1, x2, y2}),
              std::vector<int32_t>({f[0], f[1], n[2], f[3]}));
}

// ---- staff

TEST_F(UnitDetailTest, ServiceStarsFromTheSkill)
{
    const int32_t f = firm();
    // Any member will do, since the window only has to stand on the staff page; the skills tested
    // are passed in directly.
    open(staff_list.get(member(f, 3))->unit);
    ASSERT_TRUE(shown("UnitStaffDetail"));
    struct Case
    {
        float skill;
        const char* stars;
    };
    // Ten points make half a star, and a part of ten is dropped. 50 gives five halves, two full
    // stars and a half one; 9.9 gives none, while 10.0 gives the first half.
    for (const Case& k : {Case{50.0f, "FFHBB"}, Case{100.0f, "FFFFF"}, Case{9.9f, "BBBBB"},
                          Case{10.0f, "HBBBB"}, Case{0.0f, "BBBBB"}}) {
        window().show_service_stars(k.skill);
        std::string out;
        for (int i = 0; i < 5; ++i) {
            const bool f = Menu::object_of(window().staff.full[i])->is_active();
            const bool h = Menu::object_of(window().staff.half[i])->is_active();
            const bool b = Menu::object_of(window().staff.blank[i])->is_active();
            // Just one of a star's three looks may be active. None or several give a "?", which
            // matches no expected row.
            out += f + h + b != 1 ? '?' : f ? 'F' : h ? 'H' : 'B';
        }
        EXPECT_EQ(out, k.stars) << k.skill;
    }
}

TEST_F(UnitDetailTest, StaffRunByJobKindAndTheBoxListsEachKindOnce)
{
    const int32_t f = firm();
    // The member of the highest kind is hired first, so that the order of the list shows sorting
    // by kind and not by hiring. Within a kind the earlier hire stays ahead.
    const int32_t five = member(f, 6);  // kind 5
    const int32_t two = member(f, 3);   // kind 2
    const int32_t two_b = member(f, 3); // kind 2
    // show_staff() takes a staff number, builds the sorted list and turns to that member. The
    // shown unit follows from its record.
    window().show_staff(f, five);
    ASSERT_EQ(window().staff_entries.size(), 3u);
    EXPECT_EQ(window().staff_entries[0].staff, two);
    EXPECT_EQ(window().staff_entries[1].staff, two_b);
    EXPECT_EQ(window().staff_entries[2].staff, five);
    EXPECT_EQ(window().staff_type_kinds, (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(window().staff_type_box.item_count, 2);
    // Position and selection count from 1: the member is third of three in the list, its kind
    // second of two in the box.
    EXPECT_EQ(window().staff_position, 3);
    EXPECT_EQ(window().staff_type_box.selection, 2);
    EXPECT_EQ(window().shown_unit, staff_list.get(five)->unit);
    // Stepping walks the list with the box, wrapping.
    EXPECT_EQ(window().step_unit(+1), staff_list.get(two)->unit);
    // From the last entry a step forward wraps to the first, of the other kind, and the box has to
    // move along with it.
    EXPECT_EQ(window().staff_type_box.selection, 1);
    EXPECT_EQ(window().step_unit(-1), staff_list.get(five)->unit);
    // A pick of the kind's row goes to its first member.
    window().staff_type_box.selection = 1;
    // A kind can have several members, so a pick leads to the first of them, though the list had
    // stood on another kind.
    window().staff_type_picked();
    EXPECT_EQ(window().current_staff_number(), two);
    EXPECT_EQ(window().shown_unit, staff_list.get(two)->unit);
}

TEST_F(UnitDetailTest, HiringKeepsTheShownMemberAndFiringTheLastHidesTheWindow)
{
    const int32_t f = firm();
    const int32_t a = member(f, 3);
    const int32_t b = member(f, 3);
    // The list has to be built for b first; open() then shows b's unit at its place in that list,
    // 2 of 2.
    window().show_staff(f, b);
    open(staff_list.get(b)->unit);
    ASSERT_TRUE(shown("UnitStaffDetail"));
    EXPECT_EQ(text_of("UnitDetailCountTextButton"), "2 / 2");
    // The new member sorts ahead of both, so b moves from place 2 to 3. The window has to keep
    // hold of the member, not the place, and does so without an update() from the test.
    member(f, 2); // kind 1 now comes first
    EXPECT_EQ(window().current_staff_number(), b);
    EXPECT_EQ(window().staff_position, 3);
    EXPECT_EQ(window().shown_unit, staff_list.get(b)->unit);

    StaffRoster& roster = *firm_list.get(f)->staff_roster;
    // The braces read both numbers before the first dismissal. Reading staff_entries[0] between
    // the two would meet a list already rebuilt.
    for (int32_t s : {window().staff_entries[0].staff, a})
        roster.dismiss(s);
    EXPECT_TRUE(window().is_visible());
    EXPECT_EQ(window().current_staff_number(), b);
    // Nobody is left to turn to, so the list empties, the shown unit goes to 0 and the window
    // closes.
    roster.dismiss(b);
    EXPECT_TRUE(window().staff_entries.empty());
    EXPECT_EQ(window().shown_unit, 0);
    EXPECT_FALSE(window().is_visible());
}

TEST_F(UnitDetailTest, AClerkAloneAtItsDeskKeepsItOutsideARoomAndMayGoInOne)
{
    // The item definitions live in this local, so the items made from them have to be cleared
    // before the test ends.
    item_test::ItemTables tables;
    const int32_t def = tables.add_def("DESK", 84).head.number;
    auto* desk = dynamic_cast<ItemGridBase*>(item_array.get(item_array.add_item(def)));
    ASSERT_NE(desk, nullptr);
    const int32_t f = firm();
    Floor* fl = floor_list.get(add_test_floor());
    set_test_floor_grid(*fl, 8, 8);
    Room& room = add_test_room(fl->number, 4, 4, 6, 6, 1);
    room.layout = layout_list.add_new(1, f);
    // Marks the cells from 4 to 6 both ways as lying in a room. Cell (5, 5) is then inside and (1,
    // 1) outside, the two places used below.
    for (int y = 4; y <= 6; ++y)
        for (int x = 4; x <= 6; ++x)
            fl->get_grid_cell(x, y)->put(FloorGridCell::in_room, 1);
    Unit& clerk = *unit_array.get(staff_list.get(member(f, 2))->unit);
    ASSERT_EQ(clerk.class_id(), 2);
    // Clerk and desk have to name each other, and the desk counts one member of staff, which makes
    // the clerk the only one at it.
    clerk.set_work_item(desk->number);
    clerk.floor = fl->number;
    desk->staff_count = 1;
    desk->staff[0].unit = clerk.unit_number;
    struct Case
    {
        int32_t x, y;
        bool busy;
        bool button;
    };
    // Each case changes one thing: outside a room there is no button, inside it appears, and
    // inside but busy it is gone again.
    for (const Case& k :
         {Case{1, 1, false, false}, Case{5, 5, false, true}, Case{5, 5, true, false}}) {
        clerk.cell_x = k.x;
        clerk.cell_y = k.y;
        // Any action kind other than 0 counts as busy; 1 is just such a value.
        clerk.action.kind = k.busy ? 1 : 0;
        open(clerk.unit_number);
        EXPECT_EQ(shown("UnitDeatil_ReplaceStaffButton"), k.button)
            << k.x << "," << k.y << (k.busy ? " busy" : " idle");
    }
    clerk.action.kind = 0;
    desk->staff_count = 0;
    item_array.clear(); // before its definition goes
}

TEST_F(UnitDetailTest, AFirmThatIsNotThereListsNoStaff)
{
    // Number 42 belongs to no firm. The list must come out empty, and staff and unit 0, without
    // touching a roster.
    window().show_staff(42, 1);
    EXPECT_TRUE(window().staff_entries.empty());
    EXPECT_EQ(window().current_staff_number(), 0);
    EXPECT_EQ(window().shown_unit, 0);
}

// ---- guests

// The guest's room line: its layout's name and the room's number, the
// floor's level in the hundreds; none for a guest without a room.
TEST_F(UnitDetailTest, TheGuestsRoomLineNamesItsLayoutAndRoomNumber)
{
    const int32_t hotel = firm();
    UnitGuest& g = guest(hotel);
    Floor* f = new Floor();
    // The floor is on level 2, so room 7 on it reads as 2 * 100 + 7 = 207.
    f->level = 2;
    const int32_t fn = add_test_floor(f);
    Room& r = add_test_room(fn, 0, 0, 5, 5);
    r.number_on_floor = 7;
    r.layout = layout_list.add_new(1, hotel);
    std::strncpy(layout_list.get(r.layout)->name, "Suite", Layout::name_size);
    open(g.unit_number);
    // Without a room the line is empty but there: a missing control would give "?".
    EXPECT_EQ(text_of("UnitGuestDetailStayRoomText"), "");
    g.block.room = r.number;
    window().update();
    EXPECT_EQ(text_of("UnitGuestDetailStayRoomText"), "Suite #207");
}

TEST_F(UnitDetailTest, ComplaintAndNeedButtonsTakeOneLookByCount)
{
    open(guest(firm()).unit_number);
    struct Case
    {
        int32_t count;
        int look;
    };
    // The counts sit at the edges of the looks: 0 is look 0, 1 to 3 look 1, 4 to 6 look 2, and
    // from 7 on look 3, however many there are.
    for (const Case& k :
         {Case{0, 0}, Case{1, 1}, Case{3, 1}, Case{4, 2}, Case{6, 2}, Case{7, 3}, Case{30, 3}}) {
        window().show_complaint_button(k.count);
        window().show_need_button(k.count);
        // Looks at all four buttons, so a look left on from the previous count fails as well.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Menu::object_of(window().frame.complaint_buttons[i])->is_shown(), i == k.look)
                << k.count << " complaint look " << i;
            EXPECT_EQ(Menu::object_of(window().frame.need_buttons[i])->is_shown(), i == k.look)
                << k.count << " need look " << i;
        }
    }
}

TEST_F(UnitDetailTest, TheGuestsOwnOpenWishLeadsTheNeedsAndOnlyOpenOnesCount)
{
    const int32_t hotel = firm();
    UnitGuest& g = guest(hotel);
    // A list of four-byte opinion numbers. The guest holds numbers only; the opinions themselves
    // are in the global OpinionList.
    g.opinions = std::make_unique<Dynarr>(4, UnitGuest::opinion_grow);
    // The list is shared by the whole program, so it is emptied before and after, or opinions of
    // other tests could join in.
    OpinionList::clear();
    struct Row
    {
        int32_t type, category, value;
        bool resolved;
    };
    // In list order: a need, another guest's wish, a complaint, the
    // guest's own wish, a remedied need.
    const Row rows[] = {{14, 'N', 0, false},
                        {18, 'N', 999, false},
                        {15, 'C', 0, false},
                        {18, 'N', g.unit_number, false},
                        {16, 'N', 0, true}};
    std::vector<int32_t> numbers;
    for (const Row& r : rows) {
        auto o = std::make_unique<Opinion>();
        o->type = r.type;
        o->category = r.category;
        o->firm = hotel;
        // The running number gives each opinion a code of its own, so no two of them are alike
        // when merge() takes them in.
        o->code = static_cast<int32_t>(numbers.size());
        o->value = r.value;
        // An expiry other than 0 marks an opinion as remedied, which must drop the last need from
        // the list and from the count.
        o->expiry = r.resolved ? 1 : 0;
        const int32_t n = OpinionList::merge(std::move(o));
        numbers.push_back(n);
        g.opinions->add(&n);
    }
    open(g.unit_number);
    // Of the four needs two are left: the other guest's wish and the remedied one are out. The
    // guest's own wish comes first although it was added after the plain need.
    ASSERT_EQ(window().needs.size(), 2u);
    EXPECT_EQ(window().needs[0].number, numbers[3]) << "the own wish first";
    EXPECT_EQ(window().needs[1].number, numbers[0]);
    ASSERT_EQ(window().complaints.size(), 1u);
    EXPECT_EQ(window().complaints[0].number, numbers[2]);
    EXPECT_TRUE(shown("UnitDetailNeedButton1"));
    EXPECT_TRUE(shown("UnitDetailComplaintButton1"));
    // A place past the two needs gives null, not an entry from beyond the list.
    EXPECT_EQ(window().need_at(3), nullptr);
    OpinionList::clear();
}

TEST_F(UnitDetailTest, AGrantedWishThanksByItsRowOrGivesASouvenir)
{
    describe_popup();
    group("PopupTextureDialog",
          {"PopupTextureDialogOkGroup", "PopupTextureDialogDescriptionText",
           "PopupTextureDialogDescriptionText2", "PopupTextureDialogTexture01"},
          300, 600, 400, 150);
    add(1, "PopupTextureDialogTexture01", 10, 90, 60, 60);
    group("PopupTextureDialogOkGroup", {"PopupTextureDialogOkButton"}, 0, 80, 400, 70);
    add(1, "PopupTextureDialogOkButton", 150, 10, 100, 40);
    add(3, "PopupTextureDialogDescriptionText", 10, 10, 380, 40);
    add(3, "PopupTextureDialogDescriptionText2", 10, 50, 380, 30);
    // Six texts that differ in one word or so, which lets the popup's text tell the branch taken:
    // with or without a rise in mood, paid or free, or a souvenir.
    text("UNITDETL", "AGrantNoSouveuirNoSatInc", "plain %1s %2d");
    text("UNITDETL", "AGrantNoSouveuirNoSatInc2", "free %1s %2d");
    text("UNITDETL", "AGrantNoSouveuir", "rose %1s %2d");
    text("UNITDETL", "AGrantNoSouveuir2", "rose free %1s %2d");
    text("UNITDETL", "AGrantSouveuir1", "souvenir %1s %2d");
    text("UNITDETL", "AGrantSouveuir2", "kept");
    // Wish rows: 1 of another mode, 2 of mode 2 and figure 0.
    std::vector<SOpinionRecord> wishes(2);
    wishes[0] = SOpinionRecord{};
    wishes[1] = SOpinionRecord{};
    wishes[1].price_mode = 2;
    // The tables point straight at this test's locals. They have to be unhooked again before the
    // test returns, as is done at the end.
    s_opinion_res.records = reinterpret_cast<uint8_t*>(wishes.data());
    s_opinion_res.count = 2;
    // One souvenir, on sale everywhere to every guest, with its picture.
    SouvenirRow mug{};
    std::strcpy(mug.text, "SV_MUG");
    std::fill(std::begin(mug.in_town), std::end(mug.in_town), uint8_t(1));
    souvenir_res.records = reinterpret_cast<uint8_t*>(&mug);
    souvenir_res.count = 1;
    // The bitmap has the same name as the souvenir's text, by which the popup finds its picture.
    dialog_res_sets.bitmaps.add_entry(dialog_res_sets.intern("SV_MUG"),
                                      dialog_res_sets.intern("atlas"), 0, 0, 8, 8);
    // SetUp made the menus before these popups were described, so they are made anew to pick the
    // descriptions up.
    menu_manager.release();
    menu_manager.init();
    // The effects archive with the souvenir's sound, heard at the ear.
    TempDir sounds;
    sounds.write("RESOURCE/SFX.RES", archive_bytes::reslx({{"SOUVENIR", sound_files::wav(100)}}));
    // The archive is opened by a path relative to the working directory. This guard keeps that
    // directory until the end of the test, past the sound's shutdown.
    ScopedChdir in_sounds(sounds.path());
    const uint8_t was_quiet = no_sound;
    // The fixture runs without sound, and a silent program would put nothing on a channel to
    // count.
    no_sound = 0;
    sound3d.init();
    ASSERT_NE(sound3d.listener, nullptr);
    sound_fx.init();
    load_sfx_row("SOUVENIR");
    const int16_t souvenir_sound = sound_table.find("SOUVENIR");
    ASSERT_NE(souvenir_sound, 0);
    // Counts the channels that hold the souvenir's sound, from 1 to channel_count. One channel
    // means it was started once.
    auto souvenir_sounds = [&] {
        int n = 0;
        for (int ch = 1; ch <= SoundFx::channel_count; ++ch)
            n += sound_fx.channel(ch).sound == souvenir_sound;
        return n;
    };

    UnitGuest& g = guest(firm());
    Customer& c = *g.get_customer();
    std::strcpy(c.name, "Ada");
    c.sex = 'F';
    // The draw that grant_wish makes, found ahead for each outcome.
    TestRandom seeds(79);
    uint32_t pleased = 0, delighted = 0;
    // Tries seeds until there is one for each outcome. 0 stands for not found yet, so a seed of 0
    // would simply be passed over.
    while (pleased == 0 || delighted == 0) {
        const uint32_t seed = seeds.next();
        misc.set_seed(seed);
        // The value is thrown away, but the draw is needed: grant_wish draws this first, and the
        // draw that decides, 30 or less for a souvenir, comes second.
        misc.random_frange(100.0f, 300.0f);
        (misc.random(100) <= 30 ? delighted : pleased) = seed;
    }
    struct Case
    {
        int32_t wish;
        uint32_t seed;
        bool hotel;           // the guest judges its hotel: its mood shows
        const char* popup;    // the thanks, or empty
        const char* souvenir; // the souvenir notice, or empty
    };
    // A guest at 50.3 whose mood rises by 1 to 3 with the wish ends at 50.7
    // to 51.5: a whole point more. Without a hotel its mood is not summed.
    for (const Case& k :
         {Case{1, pleased, false, "plain Ada 0", ""}, Case{2, pleased, false, "free Ada 0", ""},
          Case{1, pleased, true, "rose Ada 0", ""}, Case{2, pleased, true, "rose free Ada 0", ""},
          Case{1, delighted, false, "", "souvenir Ada 0"}}) {
        g.block.wish = k.wish;
        g.block.wish_state = 0;
        // With home_firm 0 the guest judges no hotel, so no rise in mood is reported and the
        // thanks stay without "rose".
        g.home_firm = k.hotel ? g.firm : 0;
        g.block.overall_rating = 50.3f;
        g.block.mood_sum = 0.0f;
        g.block.moods[0] = 0.0f;
        window().set_page(UnitDetail::page_needs);
        open(g.unit_number);
        UnitDetail& w = window();
        // Sets up the question popup as it stands once the player has asked to grant the wish, so
        // that one call of process_need_page() gives the answer.
        w.popup.mode = PopupDialog::mode_question;
        ASSERT_TRUE(w.popup.create(w.dialog));
        w.popup.show();
        // Seeded as late as possible: a random draw between here and the grant would shift the
        // outcome chosen above.
        misc.set_seed(k.seed);
        // Frees the channels, or the souvenir's sound from an earlier case could be counted again.
        sound_fx.stop_all();
        input.ev_char = 13; // Enter answers Yes
        w.process_need_page();
        input.ev_char = 0;
        EXPECT_EQ(+g.block.wish_state, 1);
        EXPECT_EQ(souvenir_sounds(), *k.souvenir ? 1 : 0) << "the souvenir's sound, once";
        DialogText* t = nullptr;
        // The text pointer is set only if the popup is visible, so the comparisons below read it
        // only when this holds.
        const bool thanks =
            w.popup.is_visible() && dialog_manager.find_text(w.popup.description_text, t);
        EXPECT_EQ(thanks ? std::string(t->get_text()) : "", k.popup) << k.wish;
        const bool gift = w.souvenir_popup.is_visible() &&
                          dialog_manager.find_text(w.souvenir_popup.description_text, t);
        EXPECT_EQ(gift ? std::string(t->get_text()) : "", k.souvenir) << k.wish;
        if (gift) {
            const DialogObject* picture = Menu::object_of(w.souvenir_popup.texture);
            ASSERT_NE(picture, nullptr);
            const char* names[4] = {};
            picture->get_state_images(0, names);
            EXPECT_STREQ(names[0], "SV_MUG") << "the souvenir's picture";
        }
        // Both popups go after each case, so that one left standing is not taken for the next
        // case's answer.
        w.popup.release();
        w.souvenir_popup.release();
    }
    // The records belong to this test's locals, which are about to go; the tables must not keep
    // pointing at them.
    s_opinion_res.records = nullptr, s_opinion_res.count = 0;
    souvenir_res.records = nullptr, souvenir_res.count = 0;
    // Shuts down in the reverse order of the setup, while the temporary archive is still there,
    // and then restores the quiet flag for the tests that follow.
    sound_fx.shutdown();
    sound_table.free();
    sound3d.shutdown();
    no_sound = was_quiet;
}

TEST_F(UnitDetailTest, TheActivityLogListsNowThenTheEntriesNewestFirst)
{
    const int32_t hotel = firm();
    UnitGuest& g = guest(hotel);
    g.activity_record = std::make_unique<ActivityRecord>();
    ActivityRecord& a = *g.activity_record;
    // Entry i starts at i o'clock on its own day and lasts half an hour, so its start time alone
    // tells which entry a row shows.
    for (int i = 1; i <= 5; ++i) {
        ActivityHistoryEntry e{};
        e.code = i;
        e.start_day = 2460000 + i;
        e.start_minute = 60.0f * static_cast<float>(i);
        e.end_minute = 60.0f * static_cast<float>(i) + 30.0f;
        a.history.push_back(e);
    }
    // The count is a field of its own beside the vector and has to agree with it.
    a.history_count = 5;
    window().set_page(UnitDetail::page_activity_log);
    open(g.unit_number);
    // One row for what the guest does now and five for the history.
    ASSERT_EQ(window().activity_log_list.row_count(), 6);
    std::vector<std::string> times;
    for (int i = 0; i < 6; ++i) {
        ListRecord* r = nullptr;
        ASSERT_TRUE(window().activity_log_list.get_row(i, r));
        DialogText* t = nullptr;
        ASSERT_TRUE(
            dialog_manager.find_text(static_cast<UnitDetailActivityLogRecord*>(r)->time_text, t));
        times.push_back(t->get_text());
    }
    EXPECT_EQ(times[0], "Now");
    // Newest first: the fifth entry starts at 5:00, the first at 1:00.
    EXPECT_NE(times[1].find("5:00"), std::string::npos) << times[1];
    EXPECT_NE(times[5].find("1:00"), std::string::npos) << times[5];
}

TEST_F(UnitDetailTest, TheOfferStepsByTenUpToTheHighestOfferAndThenPlusIsDisabled)
{
    // A guest in a bare room at 75 a night; the hotel's other layout, a
    // room with a bed at 100, scores higher and has a free room: 25 more.
    item_test::ItemTables tables;
    // The bed goes into the second layout only, which makes that one score higher than the bare
    // one the guest has booked.
    const int32_t bed = tables.add_def("BED", 7, 24).head.number;
    const int32_t hotel = firm();
    Floor* fl = floor_list.get(add_test_floor());
    set_test_floor_grid(*fl, 12, 8);
    Layout& now = *layout_list.get(layout_list.add_new(1, hotel));
    Layout& better = *layout_list.get(layout_list.add_new(1, hotel));
    now.price = 75;
    better.price = 100;
    better.add_item_number(item_array.add_item(bed));
    Room& booked = add_test_room(fl->number, 1, 1, 3, 3, 1);
    Room& free = add_test_room(fl->number, 6, 1, 8, 3, 1);
    // Ties each room to its layout both ways, and the layout to the hotel. The offer needs a free
    // room of the better layout, so a link left out would leave nothing to offer.
    for (auto [r, l] : {std::pair{&booked, &now}, std::pair{&free, &better}}) {
        r->layout = l->number;
        l->add_room_number(r->number);
        firm_list.get(hotel)->add_layout(l->number);
    }
    // Only the booked room's cells are marked, since the guest stands at (2, 2) and has to be
    // found in that room.
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x)
            fl->get_grid_cell(x, y)->put(FloorGridCell::in_room, 1);
    UnitGuest& g = guest(hotel);
    g.floor = fl->number;
    g.cell_x = g.cell_y = 2;
    g.home_firm = hotel;
    g.block.room = booked.number;
    Customer& c = *g.get_customer();
    // The stay begins today and lasts two nights, so it is still running when the change is
    // offered.
    c.first_day = game_clock.day;
    c.nights = 2;
    c.booked_layout = now.number;
    const float minute = game_clock.minute;
    // Sets the clock to 10:00, as 600 minutes after midnight. The clock is global, and its former
    // minute is put back at the end.
    game_clock.minute = 600.0f;
    // These three check the setup step by step, so that a failure points at the place, the layout
    // or the offer before the window comes in.
    ASSERT_EQ(g.room_at_position(), booked.number);
    ASSERT_EQ(g.check_move_layout(better.number), 1);
    ASSERT_EQ(g.can_offer_room_change(), 1);

    open(g.unit_number);
    UnitDetail& w = window();
    w.upgrade_open = 1;
    // The layouts have to be listed before the update, which works out the highest offer from
    // them: 100 - 75 = 25.
    w.fill_upgrade_layouts();
    w.update();
    EXPECT_EQ(w.highest_offer, 25);
    const DialogObject* add = Menu::object_of(w.guest.upgrade_add);
    ASSERT_NE(add, nullptr);
    std::vector<int32_t> offers;
    std::vector<bool> add_enabled;
    // Each click adds 10 and the highest offer cuts it off: 10, 20, then 25 in place of 30. The
    // fourth click changes nothing.
    for (int i = 0; i < 4; ++i) {
        click(w.guest.upgrade_add);
        w.process_guest_info();
        unclick(w.guest.upgrade_add);
        // The update after the click sets whether plus is enabled, so the flag read below goes
        // with the new offer: on at 10 and 20, off from 25.
        w.update();
        offers.push_back(w.offer);
        add_enabled.push_back((add->flags & DialogObject::flag_enabled) != 0);
    }
    EXPECT_EQ(offers, (std::vector<int32_t>{10, 20, 25, 25}));
    EXPECT_EQ(add_enabled, (std::vector<bool>{true, true, false, false}));
    game_clock.minute = minute;
    item_array.clear(); // before its definition goes
    layout_list.free();
}

TEST_F(UnitDetailTest, ChooseHidesWithoutCardsOrARecommendationAndCardsNeedTheMoney)
{
    const int32_t hotel = firm();
    UnitGuest& g = guest(hotel);
    g.activity_record = std::make_unique<ActivityRecord>();
    const int32_t saved = game.souvenirs;
    // With no cards and no recommendation pending there is nothing to choose, so the button must
    // be hidden.
    game.souvenirs = 0;
    window().set_page(UnitDetail::page_recommendation);
    open(g.unit_number);
    EXPECT_FALSE(shown("UnitRecommendationDetailChooseButton"));
    // A recommendation already made brings the button back even without cards, so that it can be
    // changed.
    g.activity_record->pending_code = 4;
    window().update();
    EXPECT_TRUE(shown("UnitRecommendationDetailChooseButton")) << "a set one may change";

    // Money below one card's price: the count stays 0.
    const int32_t group = group_list.player_group();
    Group* p = group_list.get(group);
    ASSERT_NE(p, nullptr);
    const float cash = p->cash;
    // The player group's cash is what the cards are paid from. This is just short of one card.
    p->cash = 99999.0f;
    window().buy_mode = 1;
    window().update();
    click(window().guest.buy_num_add);
    // The click is reported as handled although the count cannot rise, so the result does not tell
    // whether a card was added.
    EXPECT_TRUE(window().process_recommendation_buttons());
    unclick(window().guest.buy_num_add);
    EXPECT_EQ(window().cards_to_buy, 0);
    // Enough for two cards and not for three, so the third click of the loop has to leave the
    // count at 2.
    p->cash = 250000.0f;
    for (int i = 0; i < 3; ++i) {
        click(window().guest.buy_num_add);
        window().process_recommendation_buttons();
        unclick(window().guest.buy_num_add);
    }
    EXPECT_EQ(window().cards_to_buy, 2);
    // Cash and souvenirs belong to the game, not to the window, and are put back by hand because
    // TearDown does not do so.
    p->cash = cash;
    game.souvenirs = saved;
}

} // namespace
