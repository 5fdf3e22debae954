// The developer panel on a dialog store with a device whose capabilities
// the test sets: its pages by tab, the speed steps and their bounds, the
// filter and anisotropy steps, the HDR rows that need both capability
// flags, the switch looks and the tangent switch the 3D code reads.
#include "MenuFixture.h"

#include "en/EngineDevice.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en2d/DialogText.h"
#include "en3d/HdrFx.h"
#include "menu/i_demointerface.h"
#include "menu/i_menusupplier.h"

#include <cmath>
#include <string>

namespace {

using namespace menu_test;

// What the fake device offers and what it was told.
struct FakeDevice
{
    // The defaults describe a device with HDR and an anisotropy limit of 16. SetUp assigns a fresh
    // FakeDevice, so a test only changes the fields it is about.
    bool hdr_caps = true;
    bool hdr_supported = true;
    int32_t max_anisotropy = 16;
    int set_hdr_calls = 0;
    bool hdr_on = false;
};
// The device callbacks capture nothing and reach this object by name, so a change made in the
// middle of a test takes effect at the next call.
FakeDevice fake;

// The order is the order down the page: SetUp puts entry i at y = 30 * i, so DebugField05, at
// index 4, lies at 120 within the page.
constexpr const char* row_names[] = {
    "DebugText01", "DebugField02", "DebugField03", "DebugField04", "DebugField05", "DebugText06",
    "DebugText07", "DebugField08", "DebugText09",  "DebugField10", "DebugField11", "DebugText12",
    "DebugText13", "DebugText14",  "DebugText15",  "DebugText16",  "DebugField17", "DebugField18",
    "DebugText19", "DebugField20", "DebugField21", "DebugField22", "DebugField23",
};

class DemoInterfaceTest : public MenuTest
{
protected:
    // The base fixture is set up first. The globals that the tests write are saved before any menu
    // exists, so that TearDown can put them back.
    void SetUp() override
    {
        MenuTest::SetUp();
        fake = FakeDevice{};
        // The record is cleared first, so fields not named here read as their defaults. The
        // anisotropy limit is read from the fake at each call, which lets a test change it between
        // two presses.
        engine_device.caps = [](DeviceCaps* out) {
            *out = DeviceCaps{};
            out->hdr = fake.hdr_caps;
            out->max_anisotropy = fake.max_anisotropy;
            out->aniso_min = out->aniso_mag = 1;
        };
        engine_device.hdr_supported = [] { return fake.hdr_supported; };
        // The count is kept besides the state, so that a test can tell one switch from several,
        // and a refused press from a call that sets the same state.
        engine_device.set_hdr = [](bool on) {
            ++fake.set_hdr_calls;
            fake.hdr_on = on;
        };
        saved_cfg_ = game_settings.cfg;
        saved_speed_ = game_sys.speed;
        saved_exposure_ = hdr_fx.exposure;
        saved_bloom_ = hdr_fx.bloom_on;
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("DemoInterface",
              {"DemoButton01", "DemoButton02", "DemoButton03", "CloseButton", "DebugInterface",
               "MiniMap", "DemoGroup03"},
              0, 0, 1024, 768);
        add(1, "DemoButton01", 0, 0, 40, 20);
        add(1, "DemoButton02", 50, 0, 40, 20);
        add(1, "DemoButton03", 100, 0, 40, 20);
        add(1, "CloseButton", 980, 0, 40, 20);
        // The page starts without members and gets each row in the loop below. The reference is
        // used between calls of add(), so it has to stay valid while more controls are made.
        DialogDesc& page = group("DebugInterface", {}, 0, 30, 1024, 700);
        // One row of 30 pixels each.
        int32_t y = 0;
        // Rows are 28 high in steps of 30, so neighbours never overlap and a click meets one row.
        // The 23rd ends at 22 * 30 + 28 = 688, within the page's height of 700.
        for (const char* n : row_names) {
            add(3, n, 0, y, 300, 28);
            page.add_child(dialog_res_sets.intern(n));
            y += 30;
        }
        group("MiniMap", {"MiniMap_Map"}, 0, 30, 400, 400);
        add(1, "MiniMap_Map", 0, 0, 100, 100);
        group("DemoGroup03", {}, 0, 30, 400, 400);
        // Short words for the filter modes 0, 1 and 2; the filter test expects them in
        // DebugField22.
        text("Debug", "Bilinear", "bi");
        text("Debug", "Trilinear", "tri");
        text("Debug", "Anisotropic", "aniso");
    }
    // The menus are released before the globals go back, and the base fixture is torn down last.
    // The tangent switch is cleared by hand, so a test that stops half way cannot hand it on
    // switched on.
    void TearDown() override
    {
        menu_manager.release();
        set().demo_interface.tangent_switch = 0;
        game_settings.cfg = saved_cfg_;
        game_sys.speed = saved_speed_;
        hdr_fx.exposure = saved_exposure_;
        hdr_fx.bloom_on = saved_bloom_;
        reset_engine_device();
        MenuTest::TearDown();
    }
    DemoInterface& panel() { return set().demo_interface; }
    void open()
    {
        menu_manager.init();
        menu_manager.show_menu(1);
    }
    // A left (button 0) or right (1) click on the row, and the frame.
    void press(const char* name, int button = 0)
    {
        // A failed assertion leaves only this helper, not the calling test: the frame is skipped
        // and the test runs on with the failure recorded.
        ASSERT_TRUE(frames.click(name, button)) << name;
        frames.frame();
    }
    static bool shown(const char* name)
    {
        const DialogObject* o = named(name);
        return o && o->is_shown();
    }
    // Gives "?" when the control or its text is missing, which keeps that case apart from a row
    // that exists and is blank.
    static std::string text_of(const char* name)
    {
        DialogText* t = nullptr;
        const DialogObject* o = named(name);
        return o && dialog_manager.find_text(o->id, t) ? t->get_text() : "?";
    }
    // 99 stands for a missing control or text. The tests compare with looks 0 and 1, so it fails
    // either comparison.
    static uint32_t look_of(const char* name)
    {
        DialogText* t = nullptr;
        const DialogObject* o = named(name);
        return o && dialog_manager.find_text(o->id, t) ? t->get_active_set() : 99;
    }

    GameConfigRecord saved_cfg_{};
    float saved_speed_ = 0.0f;
    float saved_exposure_ = 0.0f;
    uint8_t saved_bloom_ = 0;
};

TEST_F(DemoInterfaceTest, MadeHiddenWithTheMenusAndEachTabShowsItsOwnPage)
{
    menu_manager.init();
    EXPECT_FALSE(panel().is_visible()) << "nothing in the game opens it";
    menu_manager.show_menu(1);
    ASSERT_TRUE(panel().is_visible());
    EXPECT_NE(panel().minimap_map, 0u);
    const char* pages[] = {"DebugInterface", "MiniMap", "DemoGroup03"};
    const char* tabs[] = {"DemoButton01", "DemoButton02", "DemoButton03"};
    EXPECT_TRUE(shown("DebugInterface"));
    EXPECT_FALSE(shown("MiniMap"));
    EXPECT_FALSE(shown("DemoGroup03"));
    // The pages are visited out of order, and the last one is not the first page, because the
    // speed check after the loop needs the first page hidden.
    for (int t : {2, 1, 0, 2}) {
        SCOPED_TRACE(tabs[t]);
        press(tabs[t]);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(shown(pages[p]), p == t) << pages[p];
    }
    // The first page's rows react only while it is shown.
    game_sys.speed = 1.0f;
    // press() still requires the click itself to succeed, so the unchanged speed means that the
    // hidden row ignored it.
    press("DebugField05");
    EXPECT_FLOAT_EQ(game_sys.speed, 1.0f);
    press("CloseButton");
    EXPECT_FALSE(panel().is_visible());
}

TEST_F(DemoInterfaceTest, TheSpeedStepsByOneEachWayWithinTheGamesRange)
{
    open();
    // A left click adds 1 and a right click takes 1 away, held to 0 to 10: 9.5 goes to 10 and not
    // 10.5, and 0.5 goes down to 0 and not -0.5.
    const struct
    {
        float from;
        int button;
        float to;
    } cases[] = {{1.0f, 0, 2.0f}, {2.0f, 1, 1.0f}, {9.5f, 0, 10.0f}, {10.0f, 0, 10.0f},
                 {0.5f, 1, 0.0f}, {0.0f, 1, 0.0f}, {0.5f, 0, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " button " << c.button);
        game_sys.speed = c.from;
        press("DebugField05", c.button);
        EXPECT_FLOAT_EQ(game_sys.speed, c.to);
    }
    // The last case left the speed at 1.5. One more frame gives the row time to show it, with two
    // decimals.
    frames.frame();
    EXPECT_EQ(text_of("DebugField05"), "1.50");
}

TEST_F(DemoInterfaceTest, TheFilterCyclesAndTheAnisotropyDoublesOnlyInTheAnisotropicMode)
{
    open();
    GameConfigRecord& cfg = game_settings.cfg;
    cfg.filter_mode = 0;
    cfg.anisotropy = 4;
    const char* words[] = {"bi", "tri", "aniso", "bi"};
    // Four looks but three presses: the mode runs 0, 1, 2 and back to 0. Skipping the last press
    // leaves it at 0, which the check after the loop relies on.
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        frames.frame();
        EXPECT_EQ(text_of("DebugField22"), words[step]);
        EXPECT_EQ(cfg.filter_mode, step % 3);
        if (step < 3)
            press("DebugField22");
    }
    // Not in mode 2: the level stays.
    press("DebugField23");
    EXPECT_EQ(cfg.anisotropy, 4);
    cfg.filter_mode = 2;
    // The level doubles while the result fits the device's maximum and otherwise returns to 2.
    // With a maximum of 16, 8 becomes 16, but 16 would become 32 and so gives 2; a level of 0 also
    // gives 2.
    const struct
    {
        int from, max, to;
    } cases[] = {{4, 16, 8}, {8, 16, 16}, {16, 16, 2}, {0, 16, 2}, {4, 4, 2}, {2, 8, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " of " << c.max);
        fake.max_anisotropy = c.max;
        cfg.anisotropy = uint8_t(c.from);
        press("DebugField23");
        EXPECT_EQ(cfg.anisotropy, c.to);
        EXPECT_EQ(cfg.filter_mode, 2);
    }
    frames.frame();
    EXPECT_EQ(text_of("DebugField23"), "4");
}

TEST_F(DemoInterfaceTest, TheHdrRowsNeedBothCapabilityFlags)
{
    GameConfigRecord& cfg = game_settings.cfg;
    // The case with both flags comes last, since it is the one expected to call set_hdr; until
    // then fake.hdr_on keeps the false that SetUp gave it.
    const struct
    {
        bool caps, supported;
    } cases[] = {{false, true}, {true, false}, {false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caps << c.supported);
        fake.hdr_caps = c.caps;
        fake.hdr_supported = c.supported;
        fake.set_hdr_calls = 0;
        cfg.hdr = 0;
        cfg.hdr_values[0] = 1.5f;
        cfg.hdr_values[1] = 0.5f;
        hdr_fx.bloom_on = 0;
        open();
        // The four presses are the HDR switch, a left click that raises the first value by 0.1, a
        // right click that lowers the second by 0.1, and the bloom switch. Without both flags none
        // of them may change anything.
        press("DebugText06");
        press("DebugField08");
        press("DebugField10", 1);
        press("DebugText09");
        const bool both = c.caps && c.supported;
        EXPECT_EQ(cfg.hdr, both ? 1 : 0);
        EXPECT_EQ(fake.set_hdr_calls, both ? 1 : 0);
        EXPECT_EQ(fake.hdr_on, both);
        EXPECT_NEAR(cfg.hdr_values[0], both ? 1.6f : 1.5f, 1e-6);
        EXPECT_NEAR(cfg.hdr_values[1], both ? 0.4f : 0.5f, 1e-6);
        EXPECT_EQ(hdr_fx.bloom_on, both ? 1 : 0);
        if (both) {
            // The stepped values must reach the effect as well as the configuration, so both
            // copies are compared.
            EXPECT_FLOAT_EQ(hdr_fx.exposure, cfg.hdr_values[0]);
            EXPECT_FLOAT_EQ(hdr_fx.bright_pass_threshold, cfg.hdr_values[1]);
            frames.frame();
            EXPECT_EQ(look_of("DebugText06"), 0u) << "look 0 while on";
            // A second press has to switch the device off again, not just the configuration, and
            // turn the row to look 1.
            press("DebugText06");
            frames.frame();
            EXPECT_EQ(cfg.hdr, 0);
            EXPECT_FALSE(fake.hdr_on);
            EXPECT_EQ(look_of("DebugText06"), 1u);
        }
        menu_manager.release();
    }
}

TEST_F(DemoInterfaceTest, TheTangentRowSwitchesWhatThePlaneDrawingReads)
{
    game_settings.cfg.hdr = 0;
    open();
    EXPECT_FALSE(menu_supplier.debug_tangent_switch());
    press("DebugText07");
    EXPECT_TRUE(menu_supplier.debug_tangent_switch());
    EXPECT_FALSE(fake.hdr_on) << "HDR follows its own switch";
    frames.frame();
    EXPECT_EQ(look_of("DebugText07"), 0u);
    press("DebugText07");
    EXPECT_FALSE(menu_supplier.debug_tangent_switch());
    // Row 16 shows and switches the same mesh drawing's switch, also on a
    // device without HDR, where row 07 does nothing.
    fake.hdr_caps = false;
    press("DebugText07");
    EXPECT_FALSE(menu_supplier.debug_tangent_switch());
    press("DebugText16");
    EXPECT_TRUE(menu_supplier.debug_tangent_switch());
    frames.frame();
    EXPECT_EQ(look_of("DebugText16"), 0u);
    // Row 07 still shows the shared switch as on, although on this device a press on it changes
    // nothing.
    EXPECT_EQ(look_of("DebugText07"), 0u);
    press("DebugText16");
    EXPECT_FALSE(menu_supplier.debug_tangent_switch());
    frames.frame();
    EXPECT_EQ(look_of("DebugText16"), 1u) << "look 1 while off";
}

TEST_F(DemoInterfaceTest, TheFramesFiguresAreShownWhileTheFirstPageIsOpen)
{
    open();
    // At 10 ms a frame, DebugField03 shows 1000 / 10 = 100 and DebugField04 the 10 ms themselves.
    frames.frame(2); // frames of 10 ms
    EXPECT_EQ(text_of("DebugField03"), "100.00");
    EXPECT_EQ(text_of("DebugField04"), "10.00");
    game_sys.speed = 2.0f;
    frames.frame();
    EXPECT_EQ(text_of("DebugField05"), "2.00");
    // text_of() gives "?" for a missing row, so the empty text also proves that the row exists.
    EXPECT_EQ(text_of("DebugText01"), "") << "a row left blank";
}

} // namespace
