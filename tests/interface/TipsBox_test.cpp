// The tips box on a dialog store and tips tables made in the test: the tip
// it opens on, the previous and next buttons at a type's ends, and the
// settings' shown flag of every tip the player leaves.
#include "MenuFixture.h"

#include "en/GameSettings.h"
#include "en2d/DialogText.h"
#include "flow/Game.h"
#include "screens/i_tipsbox.h"
#include "tables/TipsRes.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <utility>

namespace {

using namespace menu_test;

constexpr int scan_esc = 0x01;

// Builds the box from dialog descriptions and tips tables of its own, in place of the game's. The
// settings, the tips table and the menus are globals, so TearDown has to put back or empty what
// SetUp changed.
class TipsBoxTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        saved_gs_ = game_settings.gs;
        // With all flags at 0, tip 1 of type 1 is the first unseen one, which the tests take as
        // their starting point.
        std::memset(&game_settings.gs.tips_shown[0][0], 0, sizeof(GameSettingsRecord::tips_shown));
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("STD_Scroll_Space", {}, 0, 0, 200, 0);
        group("TipsBox",
              {"TipsBoxPrevButton", "TipsBoxNextButton", "TipsBoxCloseButton", "TipsBoxTipsIDText",
               "TipsBoxLevelText", "TipsBoxDetailText", "TipsBoxTypeComboBoxGroup"},
              200, 100, 600, 500);
        add(1, "TipsBoxPrevButton", 10, 450, 100, 30);
        add(1, "TipsBoxNextButton", 120, 450, 100, 30);
        add(1, "TipsBoxCloseButton", 480, 450, 100, 30);
        add(3, "TipsBoxTipsIDText", 10, 200, 300, 20);
        add(3, "TipsBoxLevelText", 10, 230, 300, 20);
        add(3, "TipsBoxDetailText", 10, 260, 500, 20);
        describe_drop_down("TipsBoxTypeComboBoxGroup", "Std_ComboBoxStyle01Size05", 10, 10, 150);
        group("TipsBoxTypeComboBoxR", {"TipsBoxTypeComboBoxRTexture", "TipsBoxTypeComboBoxRText"},
              0, 0, 200, 10);
        add(1, "TipsBoxTypeComboBoxRTexture", 0, 0, 200, 10);
        store.add(3, "TipsBoxTypeComboBoxRText", 0, 0, 200, 10, 0x062002F6);
        // The digits in the formats number the arguments: the type's title, then the tip's number,
        // giving "Type 1 #2".
        text("TIPS", "TipsID", "%1s #%2d");
        text("TIPS", "level", "level %1d");
        text("TIPS", "Details", "%1s");

        // Types 1 and 2 with three tips each, the rest without tips.
        for (int32_t t = 1; t <= TipsRes::types; ++t) {
            auto& r = *reinterpret_cast<TipsTypeRow*>(types.append(nullptr, 0, 0));
            std::snprintf(r.title, sizeof r.title, "Type %d", t);
            r.tip_count = t <= 2 ? 3 : 0;
        }
        types.loaded = 1;
        tips_res.tips_type = &types;
        // Rows are added type by type, so a tip's row is 3 * (type - 1) + number: tip 1 of type 2
        // is row 4.
        for (int32_t t = 1; t <= 2; ++t)
            for (int32_t n = 1; n <= 3; ++n) {
                auto& r = *reinterpret_cast<TipRow*>(tips_res.append(nullptr, 0, 0));
                r.type = t;
                r.tip_number = n;
                r.value_a = n;
                std::snprintf(r.text, sizeof r.text, "tip %d.%d", t, n);
            }
        tips_res.loaded = 1;
        box().tip = 0; // the box keeps its tip over a release
        menu_manager.init();
    }
    void TearDown() override
    {
        // The menus go first, while the tables they read are still filled.
        menu_manager.release();
        game.scenario = 0;
        tips_res.tips_type = nullptr; // the test's own: not the table's to drop
        tips_res.unload();
        types.unload();
        game_settings.gs = saved_gs_;
        MenuTest::TearDown();
    }
    TipsBox& box() { return set().tips_box; }
    // box().tip is a row number of the tips table, so this is meant for use after open() has
    // chosen a tip.
    const TipRow& current() { return *tips_res.row(box().tip); }
    bool shown(uint32_t control) { return Menu::object_of(control)->is_shown(); }
    static bool flag(int32_t type, int32_t number) { return tip_shown(type, number); }
    void open()
    {
        box().show();
        frames.frame();
    }

    TipsTypeRes types;

private:
    GameSettingsRecord saved_gs_{};
};

TEST_F(TipsBoxTest, OpensOnTheFirstUnseenTipAndShowsIt)
{
    // The first index is the type less one, the second the tip's number as it is.
    game_settings.gs.tips_shown[0][1] = 1; // type 1, tip 1
    open();
    // The unary plus makes a copy of the packed field, which EXPECT_EQ could not bind by
    // reference.
    EXPECT_EQ(+current().type, 1);
    EXPECT_EQ(+current().tip_number, 2);
    DialogText* id = nullptr;
    ASSERT_TRUE(dialog_manager.find_text(box().id_text, id));
    EXPECT_STREQ(id->get_text(), "Type 1 #2");
}

TEST_F(TipsBoxTest, AfterEveryTipWasSeenTheLastTipOfTypeOneShows)
{
    // Sets the flags through a flat pointer with 30 bytes to a type: tip 3 of type 2 is byte 33.
    // With no unseen tip left, the box falls back to the last tip of type 1.
    for (int32_t t = 1; t <= 2; ++t)
        for (int32_t n = 1; n <= 3; ++n)
            reinterpret_cast<uint8_t*>(&game_settings.gs.tips_shown[0][0])[30 * (t - 1) + n] = 1;
    open();
    EXPECT_EQ(+current().type, 1);
    EXPECT_EQ(+current().tip_number, 3);
}

TEST_F(TipsBoxTest, PrevAndNextStopAtTheTypesEndsAndMarkTheTipLeft)
{
    open();
    EXPECT_FALSE(shown(box().prev_button));
    EXPECT_TRUE(shown(box().next_button));
    ASSERT_TRUE(frames.click("TipsBoxNextButton"));
    frames.frame(2);
    EXPECT_EQ(+current().tip_number, 2);
    // A tip is marked when the player leaves it, not when it appears; so tip 3, still on show at
    // the end, has no flag.
    EXPECT_TRUE(flag(1, 1));
    ASSERT_TRUE(frames.click("TipsBoxNextButton"));
    frames.frame(2);
    EXPECT_EQ(+current().tip_number, 3);
    EXPECT_FALSE(shown(box().next_button));
    EXPECT_TRUE(shown(box().prev_button));
    EXPECT_FALSE(flag(1, 3));
}

TEST_F(TipsBoxTest, EscAndCloseMarkTheCurrentTip)
{
    open();
    frames.key(scan_esc);
    frames.frame();
    EXPECT_FALSE(box().is_visible());
    EXPECT_TRUE(flag(1, 1));
    EXPECT_FALSE(flag(1, 2));
    // Esc has marked tip 1, so the box now opens on the next unseen one, tip 2.
    open();
    EXPECT_EQ(+current().tip_number, 2);
    ASSERT_TRUE(frames.click("TipsBoxCloseButton"));
    frames.frame();
    EXPECT_FALSE(box().is_visible());
    EXPECT_TRUE(flag(1, 2));
}

TEST_F(TipsBoxTest, AScenarioWithoutATypesRoomTypeMakesItsRowInactive)
{
    // Only type 2 is given a room type, so under the scenario its row alone has to turn inactive.
    types.row(2)->room_type = 7;
    game.scenario = 5; // no scenario row allows room type 7
    open();
    EXPECT_FALSE(box().type_row_inactive(1));
    EXPECT_TRUE(box().type_row_inactive(2));
    // Its pick does nothing.
    ASSERT_TRUE(frames.click("Std_ComboBoxStyle01Size05Button"));
    frames.frame(2);
    ListRecord* row = nullptr;
    // get_row() counts from 0 and type_row_inactive() from 1, so row 1 here is type 2, the
    // inactive one.
    ASSERT_TRUE(box().type_box.get_row(1, row));
    const DialogObject* o = Menu::object_of(static_cast<ComboBoxRecord*>(row)->texture_control);
    ASSERT_NE(o, nullptr);
    // The list's rows are built from one record description and share its control names, so the
    // row is hit by its place on the screen instead of by name.
    frames.move((o->rect.x1 + o->rect.x2) / 2, (o->rect.y1 + o->rect.y2) / 2);
    frames.press();
    frames.release();
    frames.frame(2);
    EXPECT_EQ(+current().type, 1);
    // The pick was refused, so tip 1 was not left and has no mark either.
    EXPECT_FALSE(flag(1, 1));
}

TEST_F(TipsBoxTest, ATipOutsideTheFlagsIsNeverMarked)
{
    const uint8_t before[sizeof(GameSettingsRecord::tips_shown)] = {};
    // One step past each end: types 0 and 15, numbers 0 and 31. Type 14 with number 30 passes both
    // ranges, but at 30 bytes a type it would be byte 30 * 13 + 30 = 420, which counts as outside.
    for (auto [type, number] : {std::pair{0, 1}, std::pair{15, 1}, std::pair{1, 0},
                                std::pair{1, 31}, std::pair{14, 30}}) {
        // Names the failing pair in the output: 1430 is type 14, number 30.
        SCOPED_TRACE(type * 100 + number);
        TipRow& r = *tips_res.row(1);
        r.type = type;
        r.tip_number = number;
        // mark_shown() takes the table's row, not the tip's number, so row 1 is rewritten for each
        // pair and marked again.
        TipsBox::mark_shown(1);
        EXPECT_EQ(std::memcmp(&game_settings.gs.tips_shown[0][0], before, sizeof before), 0);
    }
}

} // namespace
