// The game screen's shortcuts over the recording services: which keys act on
// which screen, the speed and time-advance keys, the menu keys, the keys that
// want a focused floor, and the cheat keys that only cheat mode lets through.
#include "flow/Hotkeys.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "firms/Group.h"
#include "flow/Game.h"
#include "flow/Profile.h"
#include "support/RecordingDetailServices.h"
#include "support/RecordingServices.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr uint16_t ctrl = 0x4;
// Scan codes of the letters the cheats use.
constexpr int scan_c = 0x2e, scan_m = 0x32;

class HotkeysTest : public testing::Test
{
protected:
    RecordingServices rec;

    void SetUp() override
    {
        game_sys.screen = GameSys::screen_game;
        game_sys.modal_menus = 0;
        game_sys.speed = 1.0f;
        game_sys.key_pause = 0;
        game_sys.fast_forward = 0;
        game_sys.fast_forward_day = 0;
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
        input.ev_char = 0;
        input.ev_key = 0;
        input.ev_modifiers = 0;
        profile.init();
        group_list.clear();
        group_list.player_group_number = 0;
    }
    // The frame's key as a character, then one dispatch; the calls it made
    // to the menus.
    std::vector<std::string> press(int32_t key, int scan = 0, uint16_t modifiers = 0)
    {
        input.ev_char = static_cast<uint16_t>(key);
        input.ev_key = scan;
        input.ev_modifiers = modifiers;
        rec.log.clear();
        hotkey_dispatch();
        std::vector<std::string> out;
        for (const auto& [call, text] : rec.log.texts)
            out.push_back(call + " " + text);
        for (const std::string& c : rec.log.calls)
            if (c == "menu.bottom_bar_expand" || c == "menu.item_menu_key" ||
                c == "menu.open_options")
                out.push_back(c);
        return out;
    }
};

TEST_F(HotkeysTest, NothingActsOffTheGameScreenOrUnderAModalMenu)
{
    for (uint8_t screen : {GameSys::screen_front_end, GameSys::screen_own}) {
        game_sys.screen = screen;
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
    EXPECT_EQ(press('l'), (std::vector<std::string>{"menu.open_file_screen 45"}));
}

TEST_F(HotkeysTest, SpeedAndTimeAdvanceKeys)
{
    const struct
    {
        int32_t key;
        float speed;
        uint8_t pause;
    } cases[] = {{'0', 0.0f, 0}, {'1', 1.0f, 0}, {'2', 5.0f, 0}, {'3', 10.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        game_sys.key_pause = 0;
        const auto calls = press(c.key);
        EXPECT_EQ(game_sys.speed, c.speed);
        EXPECT_EQ(game_sys.key_pause, c.pause);
        EXPECT_EQ(calls,
                  c.pause ? std::vector<std::string>{"menu.show 17"} : std::vector<std::string>{});
    }
    press('7');
    EXPECT_EQ(game_sys.fast_forward, 1);
    EXPECT_EQ(game_sys.fast_forward_day, 47);
}

TEST_F(HotkeysTest, MenuKeysOpenTheirMenusAndF1OpensTheInformationMenuOnce)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(press('L'), V{"menu.open_file_screen 45"});
    EXPECT_EQ(press('s'), V{"menu.open_file_screen 44"});
    EXPECT_EQ(press('m'), V{"menu.show 47"});
    EXPECT_EQ(press('O'), V{"menu.open_options"});
    EXPECT_EQ(press('g'), V{"menu.bottom_bar_expand"});
    EXPECT_EQ(press(HotkeyCode::backspace), V{"menu.hide 46"});
    EXPECT_EQ(press(HotkeyCode::f1), V{"menu.show 51"});
    EXPECT_EQ(input.ev_char, 0); // the key goes no further
    rec.menu.visible_menus = {51, 47};
    EXPECT_EQ(press(HotkeyCode::f1), V{});
    EXPECT_EQ(input.ev_char, HotkeyCode::f1);
    EXPECT_EQ(press('m'), V{"menu.hide 47"});
}

TEST_F(HotkeysTest, FunctionKeysOpenTheInformationMenuOnTheirPagesAndSandboxesHaveNoScore)
{
    RecordingDetailServices details;
    using V = std::vector<std::string>;
    struct Case
    {
        int32_t key;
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
    for (int32_t scenario : {1, 0}) {
        game.scenario = scenario;
        game.sandbox_row = scenario ? 0 : 2;
        for (int32_t key : {' ', '`'})
            EXPECT_TRUE(press(key).empty()) << scenario;
    }
}

TEST_F(HotkeysTest, CheatKeysActOnlyInCheatMode)
{
    group_list.player_group_number = group_list.add_new("G", "G", 0.0f);
    Group& g = *group_list.get(group_list.player_group_number);
    const float cash = g.accounts[0], equity = g.accounts[5];
    press('c', scan_c, ctrl);
    press('m', scan_m, ctrl);
    EXPECT_EQ(g.accounts[0], cash);
    EXPECT_EQ(profile.medals, 0);

    rec.menu.cheat_mode = true;
    press('c', scan_c, ctrl);
    EXPECT_EQ(g.accounts[0], cash + 100000.0f);
    EXPECT_EQ(g.accounts[5], equity + 100000.0f);
    // The plain key stays the message log's, not the cheat's.
    EXPECT_EQ(press('m', scan_m), (std::vector<std::string>{"menu.show 47"}));
    EXPECT_EQ(profile.medals, 0);
    EXPECT_TRUE(press('m', scan_m, ctrl).empty());
    EXPECT_EQ(profile.medals, 10);
}

} // namespace
