// The game screen's shortcuts over the recording services: which keys act on
// which screen, the speed and time-advance keys, the menu keys, the keys that
// want a focused floor, and the cheat keys that only cheat mode lets through.
#include "flow/Hotkeys.h"

#include "FirmFixture.h"
#include "LandKit.h"
#include "OpinionTypes.h"
#include "build/FloorEdit.h"
#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogResSets.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "flow/Game.h"
#include "flow/Profile.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomTables.h"
#include "support/RecordingDetailServices.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "support/TestFloor.h"
#include "support/TestUnits.h"
#include "tables/TextureRes.h"
#include "units/UnitGuest.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Modifier value press() receives for the cheat chords. The cheat test also sends M without it, to
// show that the plain key keeps its menu.
constexpr uint16_t ctrl = 0x4;
// Scan codes of the letters the cheats use.
constexpr int scan_c = 0x2e, scan_m = 0x32, scan_u = 0x16, scan_g = 0x22, scan_r = 0x13,
              scan_h = 0x23;

// Drives hotkey_dispatch() through the process-wide objects it works on and reads the outcome from
// the recorders. Those objects outlive a test, so SetUp gives them known values and TearDown
// undoes what a key may have left behind.
class HotkeysTest : public testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so menus marked visible or cheat mode
    // switched on here do not carry over.
    RecordingServices rec;

    // The baseline lets menu and speed keys act: game screen, no modal menu, no sandbox, scenario
    // 0. No floor is in focus, so a test of floor keys must set one itself.
    void SetUp() override
    {
        game_sys.screen = GameSys::screen_game;
        game_sys.modal_menus = 0;
        game_sys.speed = 1.0f;
        game_sys.key_pause = 0;
        game_sys.fast_forward = 0;
        game_sys.fast_forward_day = 0;
        // A fixed day lets the time-advance test name its target as a plain number: 40 + 7 = 47.
        game_clock.day = 40;
        world_view.focus_floor = 0;
        game.scenario = 0;
        game.sandbox_row = 0;
        profile.init();
    }
    void TearDown() override
    {
        game_sys.screen = GameSys::screen_shutdown;
        game_sys.fast_forward = 0;
        // The event fields are global; a key left here would still be pending when other code
        // looks at the input.
        input.ev_char = 0;
        input.ev_key = 0;
        input.ev_modifiers = 0;
        profile.init();
        group_list.clear();
        // Reset together with the list, so the number does not refer to a group that has been
        // removed.
        group_list.player_group_number = 0;
    }
    // The frame's key as a character, then one dispatch; the calls it made
    // to the menus.
    std::vector<std::string> press(int32_t key, int scan = 0, uint16_t modifiers = 0)
    {
        input.ev_char = static_cast<uint16_t>(key);
        input.ev_key = scan;
        input.ev_modifiers = modifiers;
        // Dropping earlier entries makes the returned list cover this one press.
        rec.log.clear();
        hotkey_dispatch();
        // Calls with a text come first, then the ones picked by name below, so the result does not
        // give the order in which the two sorts were made. An expected list must follow this
        // layout, as the one for H does.
        std::vector<std::string> out;
        for (const auto& [call, text] : rec.log.texts)
            out.push_back(call + " " + text);
        // Entries under other names are left out, so an empty result does not mean that nothing
        // was logged. A test interested in another call has to ask rec.log itself, as the land
        // mode test does.
        for (const std::string& c : rec.log.calls)
            if (c == "menu.bottom_bar_expand" || c == "menu.item_menu_key" ||
                c == "menu.open_options" || c == "menu.open_all_scenarios")
                out.push_back(c);
        return out;
    }
};

TEST_F(HotkeysTest, NothingActsOffTheGameScreenOrUnderAModalMenu)
{
    for (uint8_t screen : {GameSys::screen_front_end, GameSys::screen_own}) {
        game_sys.screen = screen;
        // The speed and time-advance keys are in the list so the two state checks have something
        // to catch: on the game screen 0 would make the speed 0 and 7 would set fast_forward.
        for (int32_t key :
             std::initializer_list<int32_t>{'0', '3', '7', 'g', 'l', 's', 'm', HotkeyCode::f1}) {
            SCOPED_TRACE(key);
            EXPECT_TRUE(press(key).empty());
            EXPECT_EQ(game_sys.speed, 1.0f);
            EXPECT_EQ(game_sys.fast_forward, 0);
        }
    }
    game_sys.screen = GameSys::screen_game;
    game_sys.modal_menus = 1;
    EXPECT_TRUE(press('l').empty());
    // The information menu opens the keys again under a modal menu.
    rec.menu.visible_menus = {51};
    // modal_menus is still 1 here; menu 51 being visible is what lets L through.
    EXPECT_EQ(press('l'), (std::vector<std::string>{"menu.open_file_screen 45"}));
}

TEST_F(HotkeysTest, SpeedAndTimeAdvanceKeys)
{
    // The pause column also decides the expected menu call: 3 sets key_pause and shows menu 17.
    // Key 0 stops the speed but leaves key_pause at 0.
    const struct
    {
        int32_t key;
        float speed;
        uint8_t pause;
    } cases[] = {{'0', 0.0f, 0}, {'1', 1.0f, 0}, {'2', 5.0f, 0}, {'3', 10.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared per row so that the flag checked below comes from this key and not from an
        // earlier one.
        game_sys.key_pause = 0;
        const auto calls = press(c.key);
        EXPECT_EQ(game_sys.speed, c.speed);
        EXPECT_EQ(game_sys.key_pause, c.pause);
        EXPECT_EQ(calls,
                  c.pause ? std::vector<std::string>{"menu.show 17"} : std::vector<std::string>{});
    }
    press('7');
    EXPECT_EQ(game_sys.fast_forward, 1);
    // Day 40 from SetUp plus a week.
    EXPECT_EQ(game_sys.fast_forward_day, 47);
}

TEST_F(HotkeysTest, MenuKeysOpenTheirMenusAndF1OpensTheInformationMenuOnce)
{
    using V = std::vector<std::string>;
    // Letters are sent in both cases across the tests: l and L open the same file screen.
    EXPECT_EQ(press('L'), V{"menu.open_file_screen 45"});
    EXPECT_EQ(press('s'), V{"menu.open_file_screen 44"});
    // M is a toggle: with menu 47 hidden it shows it, and the last check, with 47 visible, expects
    // it to be hidden.
    EXPECT_EQ(press('m'), V{"menu.show 47"});
    EXPECT_EQ(press('O'), V{"menu.open_options"});
    EXPECT_EQ(press(HotkeyCode::f11), V{"menu.open_file_screen 40"});
    EXPECT_EQ(press(HotkeyCode::f12), V{"menu.open_file_screen 41"});
    EXPECT_EQ(press('g'), V{"menu.bottom_bar_expand"});
    EXPECT_EQ(press(HotkeyCode::backspace), V{"menu.hide 46"});
    EXPECT_EQ(press(HotkeyCode::f1), V{"menu.show 51"});
    EXPECT_EQ(input.ev_char, 0); // the key goes no further
    // With menu 51 already up, F1 has nothing to open, so it leaves ev_char as it was instead of
    // clearing it as the first press did.
    rec.menu.visible_menus = {51, 47};
    EXPECT_EQ(press(HotkeyCode::f1), V{});
    EXPECT_EQ(input.ev_char, HotkeyCode::f1);
    EXPECT_EQ(press('m'), V{"menu.hide 47"});
}

TEST_F(HotkeysTest, FunctionKeysOpenTheInformationMenuOnTheirPagesAndSandboxesHaveNoScore)
{
    // Page openings are recorded here and not in rec.log, which is why the result of press() is
    // ignored in this test.
    RecordingDetailServices details;
    using V = std::vector<std::string>;
    struct Case
    {
        int32_t key;
        // Expected pages with sandbox_row 0 and with sandbox_row 1. An empty list means the key
        // opens no page there, as for F4 and F5 in a sandbox.
        V plain, sandbox;
    } cases[] = {
        {HotkeyCode::f4, {"score and goals"}, {}},
        {HotkeyCode::f5, {"score"}, {}},
        {HotkeyCode::f9, {"hotel details"}, {"hotel details"}},
        {HotkeyCode::f10, {"market research"}, {"market research"}},
    };
    for (const Case& c : cases) {
        for (int8_t sandbox : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.key << " sandbox " << int(sandbox));
            game.sandbox_row = sandbox;
            details.calls.clear();
            press(c.key);
            EXPECT_EQ(details.calls, sandbox ? c.sandbox : c.plain);
        }
    }
    // Under another modal window the keys stay shut, with the information menu they work.
    game.sandbox_row = 0;
    // sandbox_row had to go back to 0 first. The loop leaves it at 1, where F4 records nothing
    // anyway, and the modal check would then pass for the wrong reason.
    game_sys.modal_menus = 1;
    details.calls.clear();
    press(HotkeyCode::f4);
    EXPECT_EQ(details.calls, V{});
    rec.menu.visible_menus = {51};
    press(HotkeyCode::f4);
    EXPECT_EQ(details.calls, V{"score and goals"});
}

TEST_F(HotkeysTest, FloorKeysWantAFocusedFloorAndBuildListsStayShutInChapterOneAndSandboxes)
{
    for (int32_t key : std::initializer_list<int32_t>{
             'r', 'T', 'y', 'W', 'e', 'q', HotkeyCode::enter, HotkeyCode::tab, ' ', '`'}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(press(key).empty());
    }
    // The two passes set one condition each: scenario 1 with sandbox_row 0, then scenario 0 with
    // sandbox_row 2.
    for (int32_t scenario : {1, 0}) {
        game.scenario = scenario;
        game.sandbox_row = scenario ? 0 : 2;
        for (int32_t key : {' ', '`'})
            EXPECT_TRUE(press(key).empty()) << scenario;
    }
}

TEST_F(HotkeysTest, SpaceOpensTheLandModeOnABoughtLandOrAFocusedLandFloor)
{
    Land& land = land_test::make_land(2, 2, "1 1\r\n1 1");
    // Two floor kinds to choose between: row 1 is an indoor floor, row 2 a land.
    std::vector<FloorRow> rows(2);
    rows[0].head.number = 1, rows[0].kind = FloorRow::kind_floor;
    rows[1].head.number = 2, rows[1].kind = FloorRow::kind_land;
    // The table points straight into the vector, so rows must not be resized while it is in use,
    // and the pointer is cleared at the end before the vector goes away.
    floor_res.records = reinterpret_cast<uint8_t*>(rows.data());
    floor_res.count = 2;
    // The pointer is kept beside the floor number because the loop rewrites f->row, while the
    // dispatcher gets the floor through world_view.focus_floor.
    auto* f = new Floor;
    const int32_t floor = add_test_floor(f);
    // A selected land is judged first: row 2 in focus opens the mode by itself, yet the same floor
    // with an unbought land selected does not. Scenario 1 or a nonzero sandbox_row shuts the mode
    // even where the land or floor would allow it.
    const struct
    {
        const char* name;
        bool selected, bought;
        int32_t floor_row; // 0: no focused floor
        int32_t scenario, sandbox;
        bool opens;
    } cases[] = {
        {"a bought land selected", true, true, 0, 0, 0, true},
        {"a land not bought", true, false, 0, 0, 0, false},
        {"the selected land decides over the floor", true, false, 2, 0, 0, false},
        {"a land floor focused", false, false, 2, 0, 0, true},
        {"an indoor floor focused", false, false, 1, 0, 0, false},
        {"nothing selected or focused", false, true, 0, 0, 0, false},
        {"chapter one", true, true, 0, 1, 0, false},
        {"a sandbox", false, false, 2, 0, 3, false},
        {"another chapter", true, true, 0, 2, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world_view.selected_place = c.selected ? land.place : 0;
        // A nonzero firm number counts as bought. The 7 is just a mark; no such firm is created
        // here.
        land.firm = c.bought ? 7 : 0;
        f->row = c.floor_row;
        // Row 0 doubles as "no focus", so the floor is not in focus while it has no valid row.
        world_view.focus_floor = c.floor_row ? floor : 0;
        game.scenario = c.scenario;
        game.sandbox_row = c.sandbox;
        rec.log.clear();
        // The event is set by hand because the check below counts one call in the log, which
        // press() would not report by name.
        input.ev_char = ' ';
        hotkey_dispatch();
        EXPECT_EQ(rec.log.count("menu.open_land_mode"), c.opens ? 1 : 0);
    }
    world_view.selected_place = 0;
    // Both selections are dropped before the floor and land they refer to are freed.
    world_view.focus_floor = 0;
    input.ev_char = 0;
    floor_list.free();
    floor_res.records = nullptr, floor_res.count = 0;
    land_test::clear_lands();
}

TEST_F(HotkeysTest, ViewKeysLetGoOfTheFollowedUnitOnAFocusedFloor)
{
    world_view.reset();
    const int32_t floor = add_test_floor();
    const struct
    {
        const char* name;
        // F3 is written as F1 plus two steps of 0x100.
        int32_t key;
        bool focused;
        // 0 means the unit was let go, 9 that it is still followed.
        int32_t follows_after;
    } cases[] = {
        {"E", 'e', true, 0},
        {"Q", 'Q', true, 0},
        {"W", 'w', true, 0},
        {"F3", HotkeyCode::f1 + 0x200, true, 0},
        {"E without a focused floor", 'e', false, 9},
        {"Page Up that does not move", HotkeyCode::page_up, true, 9},
        {"a key that moves no view", 'g', true, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys from earlier rows may have changed the view, so each row starts again from the
        // overview. The Page Up row relies on this, as it expects no move and therefore no
        // release.
        world_view.set_view(WorldView::view_overview);
        world_view.focus_floor = c.focused ? floor : 0;
        // A marker number; no unit 9 is created.
        world_view.follow_unit = 9;
        press(c.key);
        EXPECT_EQ(world_view.follow_unit, c.follows_after);
    }
    // Cleared ahead of floor_list.free(), so the view does not keep the number of a freed floor.
    world_view.focus_floor = 0;
    world_view.free_cameras();
    view_input.free_tools();
    view_input.mode = 0;
    floor_list.free();
}

TEST_F(HotkeysTest, CheatKeysActOnlyInCheatMode)
{
    // The money cheat pays into the player group's accounts, so there must be one before any key
    // is sent.
    group_list.player_group_number = group_list.add_new("G", "G", 0.0f);
    Group& g = *group_list.get(group_list.player_group_number);
    // Remembered so the checks compare against the starting balance, whatever add_new() put there.
    const float cash = g.accounts[0], equity = g.accounts[5];
    press('c', scan_c, ctrl);
    press('m', scan_m, ctrl);
    EXPECT_EQ(g.accounts[0], cash);
    EXPECT_EQ(profile.medals, 0);

    // The presses above ran with this off and changed nothing; the same chords now take effect.
    rec.menu.cheat_mode = true;
    press('c', scan_c, ctrl);
    EXPECT_EQ(g.accounts[0], cash + 100000.0f);
    // The sum is booked twice, as cash in account 0 and as equity in account 5, so both rise by
    // 100000.
    EXPECT_EQ(g.accounts[5], equity + 100000.0f);
    // The plain key stays the message log's, not the cheat's.
    EXPECT_EQ(press('m', scan_m), (std::vector<std::string>{"menu.show 47"}));
    EXPECT_EQ(profile.medals, 0);
    EXPECT_TRUE(press('m', scan_m, ctrl).empty());
    // The empty list on the press before shows that the chord replaces the menu action: medals go
    // up by 10 and menu 47 is not shown.
    EXPECT_EQ(profile.medals, 10);
}

TEST_F(HotkeysTest, UnlockCheatsTellWhatTheyOpenedAndRoomKindsOpenForThisGame)
{
    std::vector<RoomRow> kinds(32);
    for (size_t i = 0; i < kinds.size(); ++i) {
        kinds[i].head.number = static_cast<int32_t>(i + 1);
        // A cost together with zeroed room_unlocks makes the kinds start out locked, which the
        // check before cheat mode confirms.
        kinds[i].unlock_cost = 1;
    }
    room_res.records = reinterpret_cast<uint8_t*>(kinds.data());
    room_res.count = static_cast<int32_t>(kinds.size());
    std::memset(game.room_unlocks, 0, sizeof game.room_unlocks);
    dialog_res_sets.init();
    // The notices are looked up by these keys and filled in with counts, so without the texts the
    // expected calls could not be matched. The stored length includes the closing zero byte.
    for (const auto& [key, text] : {std::pair{"UnlockItem", "items %d, sets %d"},
                                    {"UnlockGuestItem", "guest items %d, sets %d"},
                                    {"UnlockRoom", "rooms"},
                                    {"UnlockScenario", "scenarios"}})
        dialog_res_sets.texts.collection.add("Cheat", key, text,
                                             static_cast<int32_t>(std::strlen(text) + 1));
    // Stops at the first locked kind, so false means that at least one of the 32 is still shut.
    const auto all_kinds_open = [] {
        for (int32_t k = 1; k <= 32; ++k)
            if (game.is_room_type_locked(k))
                return false;
        return true;
    };
    using V = std::vector<std::string>;
    const struct
    {
        int32_t key, scan;
        V calls;
    } cases[] = {
        {'u', scan_u, {"menu.show_notice items 0, sets 0"}},
        {'g', scan_g, {"menu.show_notice guest items 0, sets 0"}},
        {'h', scan_h, {"menu.show_notice scenarios", "menu.open_all_scenarios"}},
        {'r', scan_r, {"menu.show_notice rooms"}},
    };
    // The whole table runs once without cheat mode first, so the later openings can be put down to
    // the cheats.
    for (const auto& c : cases)
        EXPECT_TRUE(press(c.key, c.scan, ctrl).empty()) << "no cheat mode: " << char(c.key);
    EXPECT_FALSE(all_kinds_open());

    rec.menu.cheat_mode = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(char(c.key));
        EXPECT_EQ(press(c.key, c.scan, ctrl), c.calls);
    }
    EXPECT_TRUE(all_kinds_open());

    // The unlocks sit in the global game object and would otherwise leave rooms open for later
    // tests.
    std::memset(game.room_unlocks, 0, sizeof game.room_unlocks);
    dialog_res_sets.free();
    room_res.records = nullptr;
    room_res.count = 0;
}

// The texture keys step the floor edit's selection: a room's layout, else
// the highlighted floor, through the rows of each surface with wrap, and
// the layout's texture set; U stores the layout's textures as its kind's
// defaults; without a focused floor nothing changes.
TEST_F(HotkeysTest, TextureKeysStepTheSelectionsSurfacesAndItsSet)
{
    // Rows 1 and 3 floors, 2 and 5 walls, 4 the one ceiling.
    std::vector<TextureRow> textures(5);
    // Surface 0 is a floor, 1 a wall and 4 a ceiling.
    const int32_t surfaces[] = {0, 1, 0, 4, 1};
    for (size_t i = 0; i < textures.size(); ++i) {
        textures[i].head.number = static_cast<uint16_t>(i + 1);
        textures[i].surface = surfaces[i];
    }
    // Set 1 is floor 1, wall 2, ceiling 4; set 2 is floor 3, wall 5 and the same ceiling.
    std::vector<SetTRow> sets(2);
    sets[0].ceiling_texture = 4, sets[0].wall_texture = 2, sets[0].floor_texture = 1;
    sets[1].ceiling_texture = 4, sets[1].wall_texture = 5, sets[1].floor_texture = 3;
    for (size_t i = 0; i < sets.size(); ++i)
        sets[i].head.number = static_cast<uint16_t>(i + 1);
    texture_res.records = reinterpret_cast<uint8_t*>(textures.data());
    texture_res.count = 5;
    set_t_res.records = reinterpret_cast<uint8_t*>(sets.data());
    set_t_res.count = 2;

    FloorEdit editor;
    // A plain pointer to a local object; it has to be set back to null before editor goes out of
    // scope.
    view_input.floor_edit = &editor;
    const int32_t floor = add_test_floor();
    auto* layout = new Layout;
    const int32_t l = layout_list.append(layout);
    // The layout starts out equal to set 1, which gives the set keys a known place to step from.
    layout->floor_texture = 1, layout->wall_texture = 2, layout->ceiling_texture = 4;
    const int32_t room = room_list.append(new Room);
    editor.selected_layout = l;
    editor.selected_room = room;

    world_view.focus_floor = 0;
    press('v');
    // The unary plus hands the macro a promoted copy of the value instead of the field itself.
    EXPECT_EQ(+layout->floor_texture, 1) << "no focused floor";
    world_view.focus_floor = floor;
    // The rows build on each other, since the layout is not reset between them. With two floors
    // and two walls, a step either way lands on the other row: V takes floor 3 to 1, and c takes 1
    // round to 3.
    const struct
    {
        char key;
        int32_t floor, wall, ceiling;
    } steps[] = {
        {'v', 3, 2, 4}, {'V', 1, 2, 4}, {'c', 3, 2, 4},                 // back from the first wraps
        {'c', 1, 2, 4}, {'x', 1, 5, 4}, {'Z', 1, 2, 4}, {'n', 1, 2, 4}, // the one ceiling stays
        {'F', 3, 5, 4}, // the next set: floor 3, wall 5
        {'d', 1, 2, 4}, // back to the first
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.key);
        press(st.key);
        EXPECT_EQ(+layout->floor_texture, st.floor);
        EXPECT_EQ(+layout->wall_texture, st.wall);
        EXPECT_EQ(+layout->ceiling_texture, st.ceiling);
    }

    // U makes the layout's three textures its kind's defaults.
    layout->kind = 2;
    dialog_res_sets.init();
    dialog_res_sets.texts.collection.add("Cheat", "DefaultTexture", "Default for %s", 15);
    // The defaults for kind 2 are found in row 3, one past the kind, in the order floor, wall,
    // ceiling.
    auto triple = [] {
        auto& g = game_settings.gs;
        return std::array<int32_t, 3>{+g.room_textures[3][0], +g.room_textures[3][1],
                                      +g.room_textures[3][2]};
    };
    // game_settings is shared, so the real defaults are saved here and put back after the check.
    const std::array<int32_t, 3> kept = triple();
    // Zeroed so that the 1, 2, 4 found afterwards must have been written by the key.
    for (int i = 0; i < 3; ++i)
        game_settings.gs.room_textures[3][i] = 0;
    // The text ends in a space because the name put in for %s comes out empty here.
    EXPECT_EQ(press('u'), std::vector<std::string>{"menu.show_notice Default for "});
    EXPECT_EQ(triple(), (std::array<int32_t, 3>{1, 2, 4}));
    for (int i = 0; i < 3; ++i)
        game_settings.gs.room_textures[3][i] = kept[size_t(i)];
    dialog_res_sets.free();

    // No room in hand: the highlighted floor's own surfaces.
    editor.selected_layout = editor.selected_room = 0;
    editor.highlighted_floor = floor;
    Floor& f = *floor_list.get(floor);
    press('v');
    // The floor's starting texture is not set here, so the first step may reach either floor row;
    // the second must then reach the other one.
    const int32_t first = f.texture_id(0);
    EXPECT_TRUE(first == 1 || first == 3) << first;
    press('v');
    EXPECT_EQ(f.texture_id(0), first == 1 ? 3 : 1);
    EXPECT_EQ(+layout->floor_texture, 1) << "the layout is left alone";

    view_input.floor_edit = nullptr;
    room_list.free();
    layout_list.free();
    floor_list.free();
    texture_res.records = nullptr, texture_res.count = 0;
    set_t_res.records = nullptr, set_t_res.count = 0;
}

// Comma and full stop show the hotel's last and first guest, staff passed
// over, and take the key; not with the unit window open or no floor in view.
TEST_F(HotkeysTest, CommaAndFullStopShowTheHotelsLastAndFirstGuest)
{
    RecordingDetailServices details;
    auto* firm = new Firm;
    const int32_t firm_n = firm_list.append(firm);
    firm->number = firm_n;
    auto* floor = new Floor;
    const int32_t floor_n = add_test_floor(floor);
    floor->firm = firm_n;
    // 0 marks staff. The guests stand in the middle, so the first guest is units[1] and the last
    // is units[2], and taking simply the first or last unit of the firm would fail.
    const int32_t customers[] = {0, 3, 5, 0};
    std::vector<int32_t> units;
    for (int32_t c : customers) {
        Unit& u = add_test_unit_of_class();
        u.customer = c;
        firm->add_unit(u.unit_number);
        units.push_back(u.unit_number);
    }
    const struct
    {
        int32_t key;
        int32_t focus;
        // Menu 28 is the unit window; with it visible the full stop shows nobody.
        std::vector<int> visible;
        int32_t shown; // 0 for none
    } cases[] = {
        {',', floor_n, {}, units[2]},
        {'.', floor_n, {}, units[1]},
        {'.', floor_n, {28}, 0},
        {',', 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << char(c.key) << " focus " << c.focus);
        world_view.focus_floor = c.focus;
        rec.menu.visible_menus = c.visible;
        details.calls.clear();
        const std::vector<std::string> calls = press(c.key);
        if (c.shown) {
            EXPECT_EQ(details.calls, std::vector<std::string>{"unit " + std::to_string(c.shown)});
            EXPECT_NE(std::find(calls.begin(), calls.end(), "menu.show 28"), calls.end());
            EXPECT_EQ(input.ev_char, 0) << "the key is taken";
        } else {
            EXPECT_TRUE(details.calls.empty());
            // A key that shows nobody is left in ev_char, so other code can still act on it.
            EXPECT_EQ(input.ev_char, c.key);
        }
    }
    rec.menu.visible_menus.clear();
    clear_test_units();
    floor_list.free();
    firm_list.clear();
}

// Key 7 runs the week of every firm before the time advance: the staff
// check puts a lodging guest back into its room, and the daily step of the
// indoor and outdoor floors lets go of what their items had bound.
class HotkeyWeekTest : public firm_test::FirmFixture
{
protected:
    RecordingServices rec;

    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the screen state is laid over it
        // and removed before it.
        FirmFixture::SetUp();
        game_sys.screen = GameSys::screen_game;
        game_sys.modal_menus = 0;
        game_sys.fast_forward = 0;
    }
    void TearDown() override
    {
        game_sys.screen = GameSys::screen_shutdown;
        game_sys.fast_forward = 0;
        input.ev_char = 0;
        FirmFixture::TearDown();
    }
    // Puts a new item on the floor with a made-up claim by unit 77, which the week is expected to
    // bring back to 0. The definition must be of class 28, or the reference cast throws
    // std::bad_cast.
    ItemClass28& claimable_on(Floor& f, int32_t def)
    {
        auto& it = dynamic_cast<ItemClass28&>(*item_array.get(item_array.add_item(def)));
        f.items->add(&it.number);
        it.bound_unit = 77;
        return it;
    }
};

TEST_F(HotkeyWeekTest, SevenRunsEveryFirmsWeekThenAdvancesSevenDays)
{
    firm_test::FirmText t;
    // Gives the firm an outdoor floor, so that the daily step can be checked outside as well as
    // indoors.
    t.outdoors = {"OUT"};
    Firm& firm = make(t);
    Floor& first = *firm.get_floor(1);
    first.alloc_grid();
    Layout& rooms = layout(firm, 1, 1, 1, 6, 6);
    const Room& room = *rooms.get_room(1);
    // The bounds are inclusive, hence the minus one: a room at x 2 with width 3 covers cells 2 to
    // 4.
    first.inc_in_room_count(room.x, room.y, room.x + room.width - 1, room.y + room.height - 1);
    add_test_unit_row("GUEST_M", 1);
    // The row just added is the last, so the table's count serves as its number.
    auto& guest = *dynamic_cast<UnitGuest*>(unit_array.get(firm.create_unit(unit_res.count)));
    guest.home_firm = firm.number;
    guest.block.room = room.number;
    // Far away from the room, so that finding the guest there later shows it was moved.
    guest.set_position(-500.0f, -500.0f, 0.0f);
    const int32_t claim_def = items.add_def("CLAIM", 28, 105).head.number;
    ItemClass28& inside = claimable_on(first, claim_def);
    // Stops the test here if the outdoor floor is missing, before the next line dereferences it.
    ASSERT_GE(firm.outdoor_floor_count(), 1);
    ItemClass28& outside = claimable_on(*firm.get_outdoor_floor(1), claim_def);

    // One complaint remedied, one standing; the opinions' log stays in a
    // folder of the test's own.
    TempDir dir;
    // Declared after dir and so destroyed before it: the working directory is restored before the
    // folder object goes.
    ScopedChdir in_dir{dir.path()};
    std::vector<OpinionRecord> types = opinion_test::complaint_types();
    opinion_res.records = reinterpret_cast<uint8_t*>(types.data());
    opinion_res.count = Opinion::type_count;
    OpinionList::clear();
    // Two missing services; opening the first remedies its complaint.
    int32_t opinions[2] = {};
    // The two complaints differ in the service they miss, 5 and 6, so opening service 5 resolves
    // the first and leaves the second standing.
    for (int32_t i = 0; i < 2; ++i) {
        auto o = std::make_unique<Opinion>();
        o->set(15, firm.number, 0, 0, 5 + i, 0);
        // The list takes over the opinion, so from here on it is reached by its number; 0 would
        // mean it has none.
        opinions[i] = OpinionList::merge(std::move(o));
        ASSERT_NE(opinions[i], 0);
    }
    OpinionList::service_opened(5);
    // Both states are pinned down before the key is sent, so the disappearance of the first can be
    // put down to the week.
    ASSERT_TRUE(OpinionList::get(opinions[0])->resolved());
    ASSERT_FALSE(OpinionList::get(opinions[1])->resolved());

    input.ev_char = '7';
    hotkey_dispatch();
    EXPECT_EQ(OpinionList::get(opinions[0]), nullptr) << "the remedied one purged";
    EXPECT_NE(OpinionList::get(opinions[1]), nullptr);
    OpinionList::clear();
    // The log is closed while the test's folder still exists; dir and in_dir end with the scope.
    OpinionList::close_log();
    opinion_res.records = nullptr;
    opinion_res.count = 0;
    EXPECT_EQ(guest.room_at_position(), room.number);
    EXPECT_EQ(inside.bound_unit, 0);
    EXPECT_EQ(outside.bound_unit, 0);
    EXPECT_EQ(game_sys.fast_forward, 1);
    // Measured from the current day, since this fixture's SetUp sets no day of its own.
    EXPECT_EQ(game_sys.fast_forward_day, game_clock.day + 7);
}

} // namespace
