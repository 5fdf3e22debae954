// The land mode menu on the demo pack. Headless it finds the item list with
// its caption and detail box, and every path and pool button with its
// marked look, the two style menus apart. Through the whole program, a
// game started and the demo inn built: the inn's name box offers the inn
// kind's three names, and clicks through the tabs open the item list, the
// path menu with the pointed path's costs and the pool menu with the four
// shapes of a pool, and the inn kind's first firm slot takes the inn's
// picture and price; under a private X server on the gl device screenshots
// show the menus in their pictures' colours. The bar's land button opens
// the free-plot list, whose rows stand in the list in glyphs.
#include "MenuShell.h"
#include "PackShots.h"

#include "en/GameSys.h"
#include "en/KeyState.h"
#include "en2d/DialogText.h"
#include "firms/FirmList.h"
#include "menu/i_bottommenu.h"
#include "menu/i_buyland.h"
#include "menu/i_firmname.h"
#include "menu/i_landmode.h"
#include "menu/i_menuset.h"
#include "support/DemoInn.h"
#include "support/Xvfb.h"
#include "win32/Clock.h"
#include "window/SystemCursor.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace menu_shell;
using namespace pack_shots;

using LandItemPack = menu_shell::MenuShell;

TEST_F(LandItemPack, HeadlessTheLandModeMenuFindsItsItemPathAndPoolControls)
{
    bool checked = false;
    on_step = [&](int frame) {
        if (frame == 2) {
            const LandModeMenu& m = menu_manager.menu_set->land_mode_menu;
            checked = true;
            EXPECT_NE(m.item_body, 0u);
            ASSERT_TRUE(m.item_list);
            EXPECT_NE(m.item_list->dialog, 0u);
            EXPECT_NE(m.item_list->caption, 0u);
            EXPECT_NE(m.item_detail, 0u);
            EXPECT_NE(m.item_model_show, 0u);
            EXPECT_NE(m.item_name_text, 0u);
            EXPECT_NE(m.item_cost_text, 0u);
            EXPECT_NE(m.path_costs_group, 0u);
            EXPECT_NE(m.path_cost_text, 0u);
            EXPECT_NE(m.path_maintenance_text, 0u);
            for (int i = 0; i < LandModeMenu::path_buttons; ++i) {
                EXPECT_NE(m.path_button_controls[i], 0u) << i;
                EXPECT_NE(m.path_selected[i], 0u) << i;
            }
            EXPECT_NE(m.pool_shape_menu, 0u);
            EXPECT_NE(m.pool_style_menu_a, 0u);
            EXPECT_NE(m.pool_style_menu_b, 0u);
            EXPECT_NE(m.pool_style_menu_a, m.pool_style_menu_b);
            EXPECT_NE(m.pool_costs_group, 0u);
            EXPECT_NE(m.pool_cost_text, 0u);
            EXPECT_NE(m.pool_maintenance_text, 0u);
            for (int i = 0; i < LandModeMenu::pool_button_count; ++i) {
                EXPECT_NE(m.pool_buttons[i], 0u) << i;
                EXPECT_NE(m.pool_selected[i], 0u) << i;
            }
        }
        if (frame == 3)
            post_close_request();
    };
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(checked);
}

constexpr int land_mode = 33;
// The frames whose drawing is shot: the item list, the path menu, the pool
// menu; the inn kind's firm slots are read after them.
constexpr int item_shot = 40, path_shot = 50, pool_shot = 68, firm_read = 78, last_frame = 82;

// What the drive saw; the screen places by control name.
struct Seen
{
    int32_t inn = 0;
    std::vector<std::string> names;
    bool item_menu = false, path_menu = false, path_costs = false, pool_menu = false;
    bool shapes = false, ground_shape = true;
    int32_t pool_type = -1, tool = -1;
    std::string path_cost, slot_picture, slot_price;
    std::map<std::string, std::pair<int32_t, int32_t>> at;
};

Seen seen;

LandModeMenu& land_menu()
{
    return menu_manager.menu_set->land_mode_menu;
}

std::string text_of(uint32_t handle)
{
    DialogText* t = nullptr;
    return dialog_manager.find_text(handle, t) && t->get_text() ? t->get_text() : "?";
}

bool shown(uint32_t control)
{
    const DialogObject* o = Menu::object_of(control);
    return o && o->is_shown();
}

// The land mode menu's controls the drive uses, by their names in the pack.
uint32_t control(const std::string& name)
{
    const LandModeMenu& m = land_menu();
    const uint32_t list = Menu::find_in(Menu::find_in(m.item_menu, "LandItemMenuItemList"),
                                        "LandItemMenuManyLineList");
    const std::map<std::string, uint32_t> named = {
        {"LandModeMenuAddFirmButton", m.tab_buttons[0]},
        {"LandModeMenuInnMenuButton", m.sub_menu_buttons[0][2]},
        {"LandFirmMenuFirmGroupButton", m.slots[0].button},
        {"LandFirmMenuFirmGroupText", m.slots[0].price},
        {"LandModeMenuAddItemButton", m.tab_buttons[2]},
        {"LandModeMenuPathsMenuButton", m.sub_menu_buttons[2][1]},
        {"LandModeMenuParksMenuButton", m.sub_menu_buttons[2][2]},
        {"LandModeMenuAddPoolButton", m.tab_buttons[3]},
        {"LandModeMenuSwimmingPoolMenuButton", m.sub_menu_buttons[3][0]},
        {"LandModeMenuPathTypeRoadButton", m.path_button_controls[0]},
        {"LandModeMenuPathTypeGroundButton", m.path_button_controls[1]},
        {"LandModeMenuPathTypeSandButton", m.path_button_controls[2]},
        {"LandModeMenuPathTypeDeleteButton", m.path_button_controls[3]},
        {"LandPathMenuCostsGroup", m.path_costs_group},
        {"LandModeMenuPoolTypePoolButton", m.pool_buttons[0]},
        {"LandModeMenuPoolShapeStraightEdgesButton", m.pool_buttons[3]},
        {"LandModeMenuPoolShapeDiagonalsButton", m.pool_buttons[4]},
        {"LandModeMenuPoolShapeTigitCurvesButton", m.pool_buttons[5]},
        {"LandModeMenuPoolShapeLooseCurvesButton", m.pool_buttons[6]},
        {"LandModeMenuPoolShapeGroundButton", m.pool_buttons[7]},
    };
    if (const auto i = named.find(name); i != named.end())
        return i->second;
    return Menu::find_in(list, name.c_str());
}

bool centre(const std::string& name, int32_t& x, int32_t& y)
{
    const DialogObject* o = Menu::object_of(control(name));
    if (!o)
        return false;
    x = (o->rect.x1 + o->rect.x2) / 2;
    y = (o->rect.y1 + o->rect.y2) / 2;
    return true;
}

// Notes a control's centre for the shot's reader.
void note(const char* name)
{
    int32_t x = 0, y = 0;
    if (centre(name, x, y))
        seen.at[name] = {x, y};
}

// Under an X server the window's own pointer is moved there first, so that
// its motion events cannot take the click elsewhere.
void move_to(int32_t x, int32_t y)
{
    plat::set_cursor_pos(x, y);
    key_state.push_move(x, y, plat::get_tick_count());
}

void click(const char* name)
{
    int32_t x = 0, y = 0;
    if (!centre(name, x, y))
        return;
    plat::set_cursor_pos(x, y);
    click_at(x, y);
}

void drive(int frame)
{
    int32_t x = 0, y = 0;
    if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
        click_at(x, y);
    if (frame == 30) {
        if (Group* g = demo_inn::player())
            g->cash = 1.0e6f;
        view_input.set_mode(ViewInput::mode_overview_map);
        if (view_input.land_edit)
            seen.inn = demo_inn::build(*view_input.land_edit);
        FirmNameMenu& names = menu_manager.menu_set->firm_name_menu;
        names.firm = seen.inn;
        for (const char* n : names.free_names())
            seen.names.emplace_back(n);
        names.firm = 0;
        // The inn's place selected, as the player would, keeps the bar from
        // closing the menu; it opens as the bar's building button opens it.
        world_view.selected_place = demo_inn::place_of_land("DEMOLAND1");
        land_menu().reset();
        menu_manager.show_menu(land_mode);
    }
    if (frame == 32)
        click("LandModeMenuAddItemButton");
    if (frame == 34)
        click("LandModeMenuParksMenuButton");
    if (frame == item_shot - 1) {
        seen.item_menu = shown(land_menu().item_menu) && land_menu().item_category == 2;
        note("LandItemMenuManyLineListUpButton");
        note("LandItemMenuManyLineListSlider");
        note("LandItemMenuManyLineListDownButton");
    }
    if (frame == 42)
        click("LandModeMenuPathsMenuButton");
    if (frame == 44 && centre("LandModeMenuPathTypeRoadButton", x, y))
        move_to(x, y);
    if (frame == path_shot - 1) {
        const LandModeMenu& m = land_menu();
        seen.path_menu = shown(m.path_menu) && m.path_menu_open == 1;
        seen.path_costs = shown(m.path_costs_group);
        seen.path_cost = text_of(m.path_cost_text);
        for (const char* n : {"LandModeMenuPathTypeRoadButton", "LandModeMenuPathTypeGroundButton",
                              "LandModeMenuPathTypeSandButton", "LandModeMenuPathTypeDeleteButton",
                              "LandPathMenuCostsGroup"})
            note(n);
    }
    if (frame == 52)
        click("LandModeMenuAddPoolButton");
    if (frame == 56)
        click("LandModeMenuSwimmingPoolMenuButton");
    if (frame == 60)
        click("LandModeMenuPoolTypePoolButton");
    // The pointer leaves the pool buttons for the shot.
    if (frame == 64)
        move_to(900, 100);
    if (frame == pool_shot - 1) {
        const LandModeMenu& m = land_menu();
        seen.pool_menu = shown(m.pool_menu) && m.pool_menu_open == 1;
        seen.shapes = shown(m.pool_shape_menu);
        seen.ground_shape = shown(m.pool_buttons[LandModeMenu::first_shape_button + 4]);
        seen.pool_type = m.pool_type;
        for (const char* n :
             {"LandModeMenuPoolTypePoolButton", "LandModeMenuPoolShapeStraightEdgesButton",
              "LandModeMenuPoolShapeDiagonalsButton", "LandModeMenuPoolShapeTigitCurvesButton",
              "LandModeMenuPoolShapeLooseCurvesButton", "LandModeMenuPoolShapeGroundButton"})
            note(n);
    }
    if (frame == 70)
        click("LandModeMenuAddFirmButton");
    if (frame == 72)
        click("LandModeMenuInnMenuButton");
    if (frame == 74)
        move_to(900, 100);
    if (frame == firm_read - 1) {
        const LandModeMenu& m = land_menu();
        if (const DialogObject* o = Menu::object_of(m.slots[0].button)) {
            const char* images[4] = {};
            o->get_state_images(0, images);
            seen.slot_picture = images[0] ? images[0] : "";
        }
        seen.slot_price = text_of(m.slots[0].price);
        note("LandFirmMenuFirmGroupButton");
        note("LandFirmMenuFirmGroupText");
    }
    if (frame == last_frame)
        post_close_request();
}

void expect_menus(const Seen& s)
{
    EXPECT_NE(s.inn, 0) << "the inn was built";
    std::vector<std::string> names = s.names;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Fisher's Rest", "The Lantern", "Willow Hearth"}));
    EXPECT_TRUE(s.item_menu) << "the parks button opened the item list";
    EXPECT_TRUE(s.path_menu);
    EXPECT_TRUE(s.path_costs) << "the road button pointed at shows its costs";
    EXPECT_EQ(s.path_cost, "Building cost: 200");
    EXPECT_TRUE(s.pool_menu);
    EXPECT_EQ(s.pool_type, 1);
    EXPECT_TRUE(s.shapes);
    EXPECT_FALSE(s.ground_shape) << "a pool has no ground shape";
    EXPECT_EQ(s.slot_picture, "Firm_DEMOINN_T") << "the inn kind's first slot";
    EXPECT_EQ(s.slot_price, "50,000");
}

TEST_F(LandItemPack, HeadlessTheTabsOpenTheItemPathAndPoolMenusAndTheInnHasNames)
{
    seen = {};
    on_step = drive;
    ASSERT_EQ(run(), 0);
    EXPECT_GE(steps, last_frame);
    expect_menus(seen);
}

class LandItemPackDeathTest : public MenuShell
{
protected:
    // The drive on the gl device with its three screenshots; 0 when the
    // run ended cleanly and saw what the headless run sees.
    int run_shot()
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        seen = {};
        on_step = drive;
        on_drawn = [](int frame) {
            if (frame == item_shot || frame == path_shot || frame == pool_shot)
                game_sys.screenshot();
        };
        const int result = run();
        std::fprintf(stderr,
                     "frames %d items %d paths %d costs %d pool %d type %d shapes %d ground %d\n",
                     steps, seen.item_menu, seen.path_menu, seen.path_costs, seen.pool_menu,
                     seen.pool_type, seen.shapes, seen.ground_shape);
        std::fflush(stderr);
        std::ofstream out(pack / "seen.txt");
        for (const auto& [name, xy] : seen.at)
            out << name << ' ' << xy.first << ' ' << xy.second << '\n';
        const bool ok = result == 0 && steps >= last_frame && seen.item_menu && seen.path_costs &&
                        seen.shapes && !seen.ground_shape && seen.slot_picture == "Firm_DEMOINN_T";
        return ok ? 0 : 1;
    }
};

TEST_F(LandItemPackDeathTest, UnderAnXServerTheItemPathAndPoolMenusShowTheirPictures)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_shot()), testing::ExitedWithCode(0), "frames");

    std::map<std::string, std::pair<int32_t, int32_t>> at;
    std::ifstream in(pack / "seen.txt");
    for (std::string name; in >> name;)
        in >> at[name].first >> at[name].second;
    const Bmp shots[] = {read_bmp(pack / "ScreenShot/Tavrin-000.BMP"),
                         read_bmp(pack / "ScreenShot/Tavrin-001.BMP"),
                         read_bmp(pack / "ScreenShot/Tavrin-002.BMP")};
    for (const Bmp& b : shots) {
        ASSERT_EQ(b.width, 1024);
        ASSERT_EQ(b.height, 768);
    }
    struct Look
    {
        int shot;
        const char* control;
        uint32_t colour;
    };
    // Each control in its normal picture's flat colour; the pointed road
    // button in its pointed one.
    const Look looks[] = {
        {0, "LandItemMenuManyLineListUpButton", 0x78965A},
        {0, "LandItemMenuManyLineListSlider", 0x5A6478},
        {0, "LandItemMenuManyLineListDownButton", 0x5A9678},
        {1, "LandModeMenuPathTypeRoadButton", 0x50A0F0},
        {1, "LandModeMenuPathTypeGroundButton", 0x647896},
        {1, "LandModeMenuPathTypeSandButton", 0x50B43C},
        {1, "LandModeMenuPathTypeDeleteButton", 0xA07864},
        {2, "LandModeMenuPoolShapeStraightEdgesButton", 0xC8503C},
        {2, "LandModeMenuPoolShapeDiagonalsButton", 0xAA693C},
        {2, "LandModeMenuPoolShapeTigitCurvesButton", 0x8C823C},
        {2, "LandModeMenuPoolShapeLooseCurvesButton", 0x6E9B3C},
    };
    for (const Look& l : looks) {
        ASSERT_TRUE(at.count(l.control)) << l.control;
        const auto [x, y] = at[l.control];
        const uint32_t got = shots[l.shot].at(x, y);
        EXPECT_TRUE(near(got, l.colour))
            << l.control << ": " << std::hex << got << " for " << l.colour;
    }
    // The chosen pool type carries its white mark along its foot.
    ASSERT_TRUE(at.count("LandModeMenuPoolTypePoolButton"));
    const auto [px, py] = at["LandModeMenuPoolTypePoolButton"];
    EXPECT_TRUE(near(shots[2].at(px, py + 20), 0xFAFAFA)) << std::hex << shots[2].at(px, py + 20);
    // No ground shape for a pool: its place shows no shape picture.
    ASSERT_TRUE(at.count("LandModeMenuPoolShapeGroundButton"));
    const auto [gx, gy] = at["LandModeMenuPoolShapeGroundButton"];
    EXPECT_FALSE(near(shots[2].at(gx, gy), 0x50B43C, 8)) << std::hex << shots[2].at(gx, gy);
    // The pointed road's cost lines, in white glyphs.
    ASSERT_TRUE(at.count("LandPathMenuCostsGroup"));
    const auto [cx, cy] = at["LandPathMenuCostsGroup"];
    int lit = 0;
    for (int y = cy - 30; y < cy + 30; ++y)
        for (int x = cx - 150; x < cx + 150; ++x)
            lit += near(shots[1].at(x, y), 0xFFFFFF, 40);
    EXPECT_GT(lit, 40) << "glyphs of the cost lines";
}

// The bar's land button opens the free-plot list over the town: its rows
// stand on the row picture with the land's name, size and price in white.
struct PlotsSeen
{
    int32_t plots = 0;
    bool shown = false;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0; // the list's rows panel
    // Each shown row's name, size and price texts that did not fit their
    // fields on one line, as "row field: text".
    std::vector<std::string> cut;
    int32_t texts_measured = 0;
};

PlotsSeen plots_seen;

constexpr int plots_shot = 40, plots_last = 44;

void drive_plots(int frame)
{
    int32_t x = 0, y = 0;
    if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
        click_at(x, y);
    if (frame == 30) {
        if (const DialogObject* o =
                Menu::object_of(menu_manager.menu_set->bottom_menu.buy_land_button)) {
            x = (o->rect.x1 + o->rect.x2) / 2;
            y = (o->rect.y1 + o->rect.y2) / 2;
            plat::set_cursor_pos(x, y);
            click_at(x, y);
        }
    }
    if (frame == 34)
        move_to(500, 300);
    if (frame == plots_shot - 1) {
        const BuyLandList& l = menu_manager.menu_set->buy_land_list;
        plots_seen.plots = l.plot_count;
        plots_seen.shown = l.is_visible();
        for (int32_t r = 0; r < l.list.row_count(); ++r) {
            ListRecord* row = nullptr;
            if (!l.list.get_row(r, row) || !row)
                continue;
            const auto* record = static_cast<const BuyLandListPanelRecord*>(row);
            for (int i = 0; i < 3; ++i) {
                DialogText* t = nullptr;
                if (!dialog_manager.find_text(record->texts[i], t) || !t->get_text() ||
                    !t->is_shown())
                    continue;
                ++plots_seen.texts_measured;
                // The whole text laid out without the field's bounds.
                const TextBlockPoint e = t->measure(4096, 4096);
                if (e.x > t->rect.x2 - t->rect.x1 || e.y > t->line_height())
                    plots_seen.cut.push_back(std::to_string(r) + " " + std::to_string(i) + ": " +
                                             t->get_text());
            }
        }
        if (const DialogObject* o =
                Menu::object_of(Menu::find_in(l.dialog, "BuyLandListPanelGroup"))) {
            plots_seen.x1 = o->rect.x1, plots_seen.y1 = o->rect.y1;
            plots_seen.x2 = o->rect.x2, plots_seen.y2 = o->rect.y2;
        }
    }
    if (frame == plots_last)
        post_close_request();
}

TEST_F(LandItemPack, HeadlessTheLandButtonListsTheTownsFreePlots)
{
    plots_seen = {};
    on_step = drive_plots;
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(plots_seen.shown);
    EXPECT_GT(plots_seen.plots, 0) << "the demo town has plots for sale";
    EXPECT_GT(plots_seen.x2, plots_seen.x1);
    // Every row's land name, size and price stand whole on one line.
    EXPECT_GE(plots_seen.texts_measured, 3);
    EXPECT_EQ(plots_seen.cut, std::vector<std::string>{});
}

class BuyLandPackDeathTest : public MenuShell
{
protected:
    int run_shot()
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        plots_seen = {};
        on_step = drive_plots;
        on_drawn = [](int frame) {
            if (frame == plots_shot)
                game_sys.screenshot();
        };
        const int result = run();
        std::fprintf(stderr, "frames %d plots %d\n", steps, plots_seen.plots);
        std::fflush(stderr);
        std::ofstream(pack / "seen.txt")
            << plots_seen.plots << ' ' << plots_seen.x1 << ' ' << plots_seen.y1 << ' '
            << plots_seen.x2 << ' ' << plots_seen.y2 << '\n';
        return result == 0 && steps >= plots_last && plots_seen.shown ? 0 : 1;
    }
};

TEST_F(BuyLandPackDeathTest, UnderAnXServerTheFreePlotRowsShowInGlyphs)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_shot()), testing::ExitedWithCode(0), "frames");
    int32_t plots = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::ifstream(pack / "seen.txt") >> plots >> x1 >> y1 >> x2 >> y2;
    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_GT(plots, 0);
    ASSERT_GT(x2, x1);
    // Row by row of 24 pixels: each listed row shows the row picture, and
    // white glyphs on it.
    const int rows = std::min<int32_t>(plots, (y2 - y1) / 24);
    for (int r = 0; r < rows; ++r) {
        int ground = 0, white = 0;
        for (int y = y1 + r * 24 + 2; y < y1 + r * 24 + 22; ++y)
            for (int x = x1 + 2; x < x1 + 280; ++x) {
                ground += near(shot.at(x, y), 0x283C64, 4);
                white += near(shot.at(x, y), 0xFFFFFF, 60);
            }
        EXPECT_GT(ground, 1000) << "row " << r << "'s picture";
        EXPECT_GT(white, 30) << "row " << r << "'s glyphs";
    }
}

} // namespace
