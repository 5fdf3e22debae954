// The land mode menu on the demo pack. Headless it finds the item list with
// its caption and detail box, and every path and pool button with its
// marked look, the two style menus apart. Through the whole program, a
// game started and the demo inn built: the inn's name box offers the inn
// kind's three names, and clicks through the tabs open the parks' item
// list with the garden's items, the path menu with the pointed path's costs
// and the pool menu with the four shapes of a pool, the inn kind's first
// firm slot takes the inn's picture and price, and the parks' first item,
// clicked, is placed on the inn's grounds; under a private X server on the
// gl device screenshots show the menus and the firm slot in their
// pictures' colours, the slot with its price. The bar's land button opens
// the free-plot list, whose rows stand in the list whole, in glyphs. The
// secret items' unlock list offers the garden's statue, in its class's and
// its own pictures.
#include "MenuShell.h"
#include "PackShots.h"

#include "build/CObjectItem.h"
#include "detail/i_infomenu.h"
#include "detail/i_infosubmenusecretitem.h"
#include "en/GameSys.h"
#include "en/KeyState.h"
#include "en2d/DialogText.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/ItemTables.h"
#include "menu/i_bottommenu.h"
#include "menu/i_buyland.h"
#include "menu/i_firmname.h"
#include "menu/i_landmode.h"
#include "menu/i_menuset.h"
#include "menu/i_unlockitemlist.h"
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
// menu, the inn kind's firm slots. At last a park item is chosen and placed
// on the inn's grounds. The clicks stand ten frames apart (the frame timer
// makes that at least 330 ms), so that no two fall within the 300 ms of a
// double press, which the world would take as its own.
constexpr int item_shot = 50, path_shot = 60, pool_shot = 90, firm_read = 110, item_placed = 120,
              last_frame = 124;

// What the drive saw; the screen places by control name.
struct Seen
{
    int32_t inn = 0;
    std::vector<std::string> names;
    bool item_menu = false, path_menu = false, path_costs = false, pool_menu = false;
    bool shapes = false, ground_shape = true;
    int32_t pool_type = -1, tool = -1;
    std::string path_cost, slot_picture, slot_price;
    // The parks list's items in their order, the tool the first one
    // started with its cursor's item, and what the grounds then hold.
    std::vector<std::string> parks;
    int32_t item_tool = -1;
    std::string cursor_item;
    int32_t grounds_items_before = -1, grounds_items_after = -1;
    std::string placed_item;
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

// The centre of the item list's button of that entry.
bool item_centre(int32_t index, int32_t& x, int32_t& y)
{
    const DialogObject* o = land_menu().item_list->button(index);
    if (!o)
        return false;
    x = (o->rect.x1 + o->rect.x2) / 2;
    y = (o->rect.y1 + o->rect.y2) / 2;
    return true;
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

std::string code_of(const Item* item)
{
    const ItemDef* d = item ? item_res.row(item->def_number) : nullptr;
    return d ? d->head.name : "";
}

// The cursor's item tried over the floor's cells until the floor takes it;
// the cell's item then, none when nothing fits.
const Item* place_on(CObjectItem& c, Floor& f)
{
    for (int32_t j = 0; j < f.height; ++j)
        for (int32_t i = 0; i < f.width; ++i) {
            float x = 0.0f, y = 0.0f;
            f.grid_to_world(static_cast<float>(i), static_cast<float>(j), x, y);
            c.move_to(x, y, f.position.z, 0);
            c.validate();
            if (const int32_t v = c.can_place()) {
                c.place(v);
                return f.get_item(f.item_count());
            }
        }
    return nullptr;
}

// The parks' first item chosen as a click on its button chooses it (the
// list's own clicks are the land menu's unit tests' part) and placed on
// the grounds.
void drive_park_item(int frame)
{
    if (frame == firm_read + 2) {
        land_menu().set_item_category(2);
        land_menu().choose_item_row(0);
    }
    if (frame == item_placed) {
        LandEdit* e = view_input.land_edit;
        seen.item_tool = e ? e->tool : -1;
        auto* c = e ? dynamic_cast<CObjectItem*>(e->cursor) : nullptr;
        Floor* f = c ? floor_list.get(c->floor) : nullptr;
        if (!c || !f)
            return;
        seen.cursor_item = code_of(c->ghost_item());
        seen.grounds_items_before = f->item_count();
        seen.placed_item = code_of(place_on(*c, *f));
        seen.grounds_items_after = f->item_count();
    }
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
    if (frame == 42)
        click("LandModeMenuParksMenuButton");
    if (frame == item_shot - 1) {
        seen.item_menu = shown(land_menu().item_menu) && land_menu().item_category == 2;
        note("LandItemMenuManyLineListUpButton");
        note("LandItemMenuManyLineListSlider");
        note("LandItemMenuManyLineListDownButton");
        const LandItemMenuManyLineList& list = *land_menu().item_list;
        for (int32_t i = 0; i < list.count; ++i) {
            if (item_centre(i, x, y))
                seen.at["item" + std::to_string(i)] = {x, y};
            const ItemDef* d = item_res.row(list.entry(i));
            seen.parks.emplace_back(d ? d->head.name : "?");
        }
    }
    if (frame == 52)
        click("LandModeMenuPathsMenuButton");
    if (frame == 54 && centre("LandModeMenuPathTypeRoadButton", x, y))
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
    if (frame == 62)
        click("LandModeMenuAddPoolButton");
    if (frame == 72)
        click("LandModeMenuSwimmingPoolMenuButton");
    if (frame == 82)
        click("LandModeMenuPoolTypePoolButton");
    // The pointer leaves the pool buttons for the shot.
    if (frame == 86)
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
    if (frame == 92)
        click("LandModeMenuAddFirmButton");
    if (frame == 102)
        click("LandModeMenuInnMenuButton");
    if (frame == 106)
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
    drive_park_item(frame);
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
    // The parks in their types' order: flower bed, fountain, hedge.
    EXPECT_EQ(s.parks,
              (std::vector<std::string>{"DEMO\\FLOWERBED01", "DEMO\\FOUNTAIN01", "DEMO\\HEDGE01"}));
    EXPECT_EQ(s.item_tool, LandEdit::tool_place_item);
    EXPECT_EQ(s.cursor_item, "DEMO\\FLOWERBED01");
    EXPECT_EQ(s.placed_item, "DEMO\\FLOWERBED01") << "the grounds took the flower bed";
    EXPECT_EQ(s.grounds_items_after, s.grounds_items_before + 1);
}

TEST_F(LandItemPack, HeadlessTheTabsOpenTheItemPathAndPoolMenusAndTheInnHasNames)
{
    seen = {};
    on_step = drive;
    ASSERT_EQ(run(), 0);
    EXPECT_GE(steps, last_frame);
    expect_menus(seen);
}

// The program on the gl device under the drive, a screenshot after each
// of the frames drawn; run()'s result.
class ShotRun : public MenuShell
{
protected:
    int run_drive(void (*drive_with)(int), std::vector<int> shots)
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        on_step = drive_with;
        pictured = shots;
        on_drawn = [shots](int frame) {
            if (std::find(shots.begin(), shots.end(), frame) != shots.end())
                game_sys.screenshot();
        };
        return run();
    }
    // The screen places the drive noted, by name, handed from the run's
    // process to the test's.
    using Places = std::map<std::string, std::pair<int32_t, int32_t>>;
    void save_places(const Places& at)
    {
        std::ofstream out(pack / "seen.txt");
        for (const auto& [name, xy] : at)
            out << name << ' ' << xy.first << ' ' << xy.second << '\n';
    }
    Places load_places()
    {
        Places at;
        std::ifstream in(pack / "seen.txt");
        for (std::string name; in >> name;)
            in >> at[name].first >> at[name].second;
        return at;
    }
};

class LandItemPackDeathTest : public ShotRun
{
protected:
    // The drive on the gl device with its four screenshots; 0 when the
    // run ended cleanly and saw what the headless run sees.
    int run_shot()
    {
        seen = {};
        const int result = run_drive(drive, {item_shot, path_shot, pool_shot, firm_read});
        std::fprintf(stderr,
                     "frames %d inn %d items %d paths %d costs %d pool %d type %d shapes %d "
                     "ground %d tool %d cursor %s placed %s\n",
                     steps, seen.inn, seen.item_menu, seen.path_menu, seen.path_costs,
                     seen.pool_menu, seen.pool_type, seen.shapes, seen.ground_shape, seen.item_tool,
                     seen.cursor_item.c_str(), seen.placed_item.c_str());
        std::fflush(stderr);
        save_places(seen.at);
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

    Places at = load_places();
    const Bmp shots[] = {
        read_bmp(pack / "ScreenShot/Tavrin-000.BMP"), read_bmp(pack / "ScreenShot/Tavrin-001.BMP"),
        read_bmp(pack / "ScreenShot/Tavrin-002.BMP"), read_bmp(pack / "ScreenShot/Tavrin-003.BMP")};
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
    // button in its pointed one; the slider's knob, as long as its track
    // while the rows need no scrolling.
    const Look looks[] = {
        {0, "LandItemMenuManyLineListUpButton", 0x78965A},
        {0, "LandItemMenuManyLineListSlider", 0xCDD2DC},
        {0, "LandItemMenuManyLineListDownButton", 0x5A9678},
        {1, "LandModeMenuPathTypeRoadButton", 0x50A0F0},
        {1, "LandModeMenuPathTypeGroundButton", 0x647896},
        {1, "LandModeMenuPathTypeSandButton", 0x50B43C},
        {1, "LandModeMenuPathTypeDeleteButton", 0xA07864},
        {2, "LandModeMenuPoolShapeStraightEdgesButton", 0xC8503C},
        {2, "LandModeMenuPoolShapeDiagonalsButton", 0xAA693C},
        {2, "LandModeMenuPoolShapeTigitCurvesButton", 0x8C823C},
        {2, "LandModeMenuPoolShapeLooseCurvesButton", 0x6E9B3C},
        {3, "LandFirmMenuFirmGroupButton", 0xC88C46},
    };
    for (const Look& l : looks) {
        ASSERT_TRUE(at.count(l.control)) << l.control;
        const auto [x, y] = at[l.control];
        const uint32_t got = shots[l.shot].at(x, y);
        EXPECT_TRUE(near_around(shots[l.shot], x, y, l.colour))
            << l.control << ": " << std::hex << got << " for " << l.colour;
    }
    // The parks' first row: each item button shows its item's picture above
    // its caption.
    const Look items[] = {
        {0, "item0", 0xE65A8C},
        {0, "item1", 0x50AADC},
        {0, "item2", 0x288232},
    };
    for (const Look& l : items) {
        ASSERT_TRUE(at.count(l.control)) << l.control;
        const auto [x, y] = at[l.control];
        const uint32_t got = shots[0].at(x - 12, y - 15);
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
    // The inn's first slot: its price under the picture, in white glyphs.
    ASSERT_TRUE(at.count("LandFirmMenuFirmGroupText"));
    const auto [fx, fy] = at["LandFirmMenuFirmGroupText"];
    int price = 0;
    for (int y = fy - 11; y < fy + 11; ++y)
        for (int x = fx - 48; x < fx + 48; ++x)
            price += near(shots[3].at(x, y), 0xFFFFFF, 40);
    EXPECT_GT(price, 20) << "glyphs of the slot's price";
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
    // The pointer on the first row: it takes its second look.
    if (frame == 36)
        if (const DialogObject* o = Menu::object_of(Menu::find_in(
                menu_manager.menu_set->buy_land_list.dialog, "BuyLandListPanelGroup")))
            move_to(o->rect.x1 + 100, o->rect.y1 + 12);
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

class BuyLandPackDeathTest : public ShotRun
{
protected:
    int run_shot()
    {
        plots_seen = {};
        const int result = run_drive(drive_plots, {plots_shot});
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
    // glyphs on it: white, and the pointed first row's in its second,
    // golden look rather than none.
    const int rows = std::min<int32_t>(plots, (y2 - y1) / 24);
    for (int r = 0; r < rows; ++r) {
        int ground = 0, white = 0, gold = 0;
        for (int y = y1 + r * 24 + 2; y < y1 + r * 24 + 22; ++y)
            for (int x = x1 + 2; x < x1 + 280; ++x) {
                ground += near(shot.at(x, y), 0x283C64, 4);
                white += near(shot.at(x, y), 0xFFFFFF, 60);
                gold += near(shot.at(x, y), 0xFFDC5A, 40);
            }
        EXPECT_GT(ground, 1000) << "row " << r << "'s picture";
        EXPECT_GT(r == 0 ? gold : white, 30) << "row " << r << "'s glyphs";
        EXPECT_LT(r == 0 ? white : gold, 10) << "row " << r << "'s look";
    }
}

// The secret items' unlock list in its first mode on a fresh profile: the
// garden's class stands in the class list for its statue, which needs a
// medal; clicked, the class opens list two with the statue, the class's
// only type that needs unlocking.
struct UnlockSeen
{
    bool shown = false;
    std::vector<std::string> classes, chosen_items;
    std::string chosen_class;
    std::map<std::string, std::pair<int32_t, int32_t>> at;
};

UnlockSeen unlock_seen;

constexpr int classes_shot = 40, list_two_shot = 50, unlock_last = 54;

UnlockItemList* unlock_list()
{
    Menu* m = nullptr;
    if (!menu_manager.get_menu(58, m))
        return nullptr;
    return static_cast<InfoSubMenuSecretItem*>(m)->unlock_list.get();
}

// The centre of a list's button of that entry; false without one.
template <class Lists> bool entry_centre(Lists* lists, int32_t index, int32_t& x, int32_t& y)
{
    const auto* l = lists ? lists->current_list() : nullptr;
    const DialogObject* o = l ? l->button(index) : nullptr;
    if (!o || !o->is_shown())
        return false;
    x = (o->rect.x1 + o->rect.x2) / 2;
    y = (o->rect.y1 + o->rect.y2) / 2;
    return true;
}

std::string class_code(int32_t c)
{
    const ItemClassRow* r = item_res.class_row(c);
    return r ? r->head.name : "?";
}

void drive_unlock(int frame)
{
    int32_t x = 0, y = 0;
    if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
        click_at(x, y);
    Menu* info = nullptr;
    if (frame == 30 && menu_manager.get_menu(51, info)) {
        menu_manager.show_menu(51);
        static_cast<InfoMenu*>(info)->select_tab(InfoMenu::tab_secret_item);
    }
    Menu* page = nullptr;
    if (frame == 32 && menu_manager.get_menu(58, page)) {
        auto* secret = static_cast<InfoSubMenuSecretItem*>(page);
        secret->select_page(1, true);
        secret->set_unlock_mode(1);
    }
    UnlockItemList* l = unlock_list();
    if (!l)
        return;
    if (frame == classes_shot - 1) {
        unlock_seen.shown = l->is_visible();
        for (int32_t i = 0; i < l->class_lists->current_count; ++i)
            unlock_seen.classes.push_back(class_code(l->class_lists->entry(i)));
        if (entry_centre(l->class_lists.get(), 0, x, y))
            unlock_seen.at["class0"] = {x, y};
    }
    // The pointer rests on the class a frame before the click.
    if (frame == classes_shot + 2 && entry_centre(l->class_lists.get(), 0, x, y))
        move_to(x, y);
    if (frame == classes_shot + 4 && entry_centre(l->class_lists.get(), 0, x, y)) {
        plat::set_cursor_pos(x, y);
        click_at(x, y);
    }
    if (frame == classes_shot + 6)
        move_to(900, 700);
    if (frame == list_two_shot - 1) {
        unlock_seen.chosen_class = class_code(l->chosen_class);
        for (int32_t i = 0; i < l->two_lists->current_count; ++i)
            if (const ItemDef* d = item_res.row(l->two_lists->entry(i)))
                unlock_seen.chosen_items.emplace_back(d->head.name);
        if (entry_centre(l->two_lists.get(), 0, x, y))
            unlock_seen.at["item0"] = {x, y};
    }
    if (frame == unlock_last)
        post_close_request();
}

void expect_unlock_lists(const UnlockSeen& s)
{
    EXPECT_TRUE(s.shown);
    EXPECT_EQ(s.classes, std::vector<std::string>{"GARDEN"});
    EXPECT_EQ(s.chosen_class, "GARDEN");
    EXPECT_EQ(s.chosen_items, std::vector<std::string>{"DEMO\\STATUE01"});
}

using UnlockListPack = menu_shell::MenuShell;

TEST_F(UnlockListPack, HeadlessTheUnlockListOffersTheGardensStatue)
{
    unlock_seen = {};
    on_step = drive_unlock;
    ASSERT_EQ(run(), 0);
    EXPECT_GE(steps, unlock_last);
    expect_unlock_lists(unlock_seen);
}

class UnlockListPackDeathTest : public ShotRun
{
protected:
    int run_shot()
    {
        unlock_seen = {};
        const int result = run_drive(drive_unlock, {classes_shot, list_two_shot});
        std::fprintf(stderr, "frames %d shown %d classes %zu class %s items %zu\n", steps,
                     unlock_seen.shown, unlock_seen.classes.size(),
                     unlock_seen.chosen_class.c_str(), unlock_seen.chosen_items.size());
        std::fflush(stderr);
        save_places(unlock_seen.at);
        const bool ok = result == 0 && steps >= unlock_last && unlock_seen.classes.size() == 1 &&
                        unlock_seen.chosen_items.size() == 1;
        return ok ? 0 : 1;
    }
};

TEST_F(UnlockListPackDeathTest, UnderAnXServerTheClassAndTheStatueShowTheirPictures)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_shot()), testing::ExitedWithCode(0), "frames");

    Places at = load_places();
    const Bmp shots[] = {read_bmp(pack / "ScreenShot/Tavrin-000.BMP"),
                         read_bmp(pack / "ScreenShot/Tavrin-001.BMP")};
    for (const Bmp& b : shots)
        ASSERT_EQ(b.width, 1024);
    // The class's button in the garden's class picture, then list two's in
    // the statue's picture.
    const struct
    {
        int shot;
        const char* entry;
        uint32_t colour;
    } looks[] = {{0, "class0", 0x6EBE50}, {1, "item0", 0xBE9632}};
    for (const auto& l : looks) {
        ASSERT_TRUE(at.count(l.entry)) << l.entry;
        const auto [x, y] = at[l.entry];
        int in_colour = 0;
        for (int dy = -16; dy <= 16; ++dy)
            for (int dx = -16; dx <= 16; ++dx)
                in_colour += near(shots[l.shot].at(x + dx, y + dy), l.colour);
        EXPECT_GT(in_colour, 100) << l.entry << " at " << x << ", " << y;
    }
}

} // namespace
