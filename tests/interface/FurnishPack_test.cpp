// The furnishing menus on the demo pack through the whole program: a game
// started from the main menu, the demo inn built and its lobby made the place worked on,
// the item menu shown, its object button opening the item browser, the
// front desks' class chosen and the pointer held over the desk. Headless
// on the null device the menus find their descriptions, texts and
// pictures and the desk's preview is made; under a private X server on
// the gl device a screenshot shows the menus' pictures, and the model
// show has given its own picture up for the preview's texture.
#include "MenuShell.h"
#include "PackShots.h"

#include "build/FloorEdit.h"
#include "en/GameSys.h"
#include "en/KeyState.h"
#include "en2d/DialogText.h"
#include "floors/Floor.h"
#include "ilib/FormatText.h"
#include "items/ItemTables.h"
#include "menu/i_itemlistex.h"
#include "menu/i_itemlistex_lists.h"
#include "menu/i_itemlistex_preview.h"
#include "menu/i_itemmenu.h"
#include "menu/i_menuset.h"
#include "menu/i_roomtypelist.h"
#include "rooms/RoomTables.h"
#include "support/DemoInn.h"
#include "support/Xvfb.h"
#include "win32/Clock.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace menu_shell;
using namespace pack_shots;

constexpr int item_menu = 19;

// What the drive saw, read in the frame before the shot.
struct Seen
{
    int32_t inn = 0;
    bool item_menu_shown = false;
    std::string selected, satisfaction;
    bool browser_shown = false;
    std::vector<std::string> classes; // the class buttons' codes in order
    int32_t desk_class = 0;
    int32_t desk = 0; // the front desk's item record
    std::vector<int32_t> list_two;
    int32_t hovered = 0;
    std::string unit_cost;
    bool preview = false;
    // The unlock question as the pack words it for a kind and its price.
    std::string unlock_question;
    // The room kinds the inn's room type list offers at its top, and those
    // of them without their two help texts.
    int32_t top_kinds = 0;
    std::vector<std::string> kinds_without_help;
    // Screen rectangles of the class buttons shown.
    std::vector<std::array<int32_t, 4>> class_buttons;
    // Screen centres of the desk class's picture and of the model show.
    int32_t desk_x = 0, desk_y = 0;
    int32_t show_x1 = 0, show_y1 = 0, show_x2 = 0, show_y2 = 0;
};

Seen seen;

MenuSet& menus()
{
    return *menu_manager.menu_set;
}

std::string text_of(uint32_t handle)
{
    DialogText* t = nullptr;
    return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
}

bool centre_of(const DialogObject* o, int32_t& x, int32_t& y)
{
    if (!o)
        return false;
    x = (o->rect.x1 + o->rect.x2) / 2;
    y = (o->rect.y1 + o->rect.y2) / 2;
    return true;
}

// The frames of the drive; its last frame is 56.
void drive(int frame)
{
    int32_t x = 0, y = 0;
    ItemListEx& browser = menus().item_list_ex;
    if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
        click_at(x, y);
    if (frame == 30) {
        if (Group* g = demo_inn::player())
            g->cash = 1.0e6f;
        view_input.set_mode(ViewInput::mode_overview_map);
        if (!view_input.land_edit || !view_input.floor_edit)
            return;
        seen.inn = demo_inn::build(*view_input.land_edit);
        Firm* inn = firm_list.get(seen.inn);
        Floor* lobby = inn ? inn->get_floor(1) : nullptr;
        if (!lobby)
            return;
        // The lobby is the place worked on; the camera stays over the town,
        // which the software renderer draws in good time.
        world_view.focus_floor = lobby->number;
        view_input.floor_edit->highlight_floor(lobby->number);
    }
    if (frame == 32)
        menu_manager.show_menu(item_menu);
    if (frame == 36 && control_centre(item_menu, "ItemMenuObjectButton", x, y))
        click_at(x, y);
    if (frame == 40 && browser.class_lists) {
        seen.desk_class = item_res.item_class ? item_res.item_class->find("FRONTDSK") : 0;
        const int32_t i = browser.class_lists->index_of(seen.desk_class);
        if (i >= 0 && centre_of(browser.class_lists->button(i), x, y))
            click_at(x, y);
    }
    if (frame == 44 && browser.list_two) {
        seen.desk = item_res.find("DEMO\\FDESK01");
        const int32_t i = browser.list_two->index_of(seen.desk);
        if (i >= 0 && centre_of(browser.list_two->button(i), x, y))
            key_state.push_move(x, y, plat::get_tick_count());
    }
    if (frame == 52) {
        ItemMenu& im = menus().item_menu;
        seen.item_menu_shown = im.is_visible();
        seen.selected = text_of(im.texts[ItemMenu::selected_text]);
        seen.satisfaction = text_of(im.texts[ItemMenu::satisfaction_text]);
        seen.browser_shown = browser.is_visible();
        if (browser.class_lists) {
            auto& lists = *browser.class_lists;
            for (int32_t i = 0; i < lists.count(); ++i) {
                const ItemClassRow* r = item_res.class_row(lists.entry(i));
                seen.classes.push_back(r ? r->head.name : "?");
            }
            if (const int32_t i = lists.index_of(seen.desk_class); i >= 0)
                centre_of(lists.button(i), seen.desk_x, seen.desk_y);
            for (int32_t i = 0; i < lists.count(); ++i)
                if (const DialogObject* b = lists.button(i); b && b->is_shown())
                    seen.class_buttons.push_back({b->rect.x1, b->rect.y1, b->rect.x2, b->rect.y2});
        }
        if (browser.list_two)
            for (int32_t i = 0; i < browser.list_two->count(); ++i)
                seen.list_two.push_back(browser.list_two->entry(i));
        seen.hovered = browser.two_hover_item;
        if (const char* f = Menu::section_text("ROOMLIST", "UnLockRoom"))
            seen.unlock_question = format_text(f, "guest room", 1500);
        RoomTypeList& rooms = menus().room_type_list;
        rooms.firm = seen.inn;
        rooms.filter_kind = 0;
        rooms.fill();
        for (int32_t k : rooms.kinds)
            if (const RoomRow* r = room_res.row(k)) {
                ++seen.top_kinds;
                for (const char* end : {"_T", "_D"})
                    if (!Menu::section_text("HELP", (std::string(r->head.name) + end).c_str()))
                        seen.kinds_without_help.push_back(std::string(r->head.name) + end);
            }
        if (browser.menu_b) {
            seen.unit_cost = text_of(browser.menu_b->unit_cost_text);
            seen.preview = browser.menu_b->item_preview != nullptr;
            if (const DialogObject* o = Menu::object_of(browser.menu_b->model_show)) {
                seen.show_x1 = o->rect.x1, seen.show_y1 = o->rect.y1;
                seen.show_x2 = o->rect.x2, seen.show_y2 = o->rect.y2;
            }
        }
    }
    if (frame == 56)
        post_close_request();
}

// What every run must have seen of the menus.
void expect_menus(const Seen& s)
{
    EXPECT_NE(s.inn, 0) << "the inn was built";
    EXPECT_TRUE(s.item_menu_shown);
    EXPECT_EQ(s.selected, "Hotel floor");
    EXPECT_EQ(s.satisfaction.rfind("Guest satisfaction: ", 0), 0u) << s.satisfaction;
    EXPECT_TRUE(s.browser_shown) << "the object button opened the browser";
    // The lobby offers its furniture, the lights always, no bed (rooms only).
    auto has = [&s](const char* c) {
        for (const std::string& n : s.classes)
            if (n == c)
                return true;
        return false;
    };
    EXPECT_TRUE(has("FRONTDSK"));
    EXPECT_TRUE(has("LIGHTSET"));
    EXPECT_FALSE(has("BED"));
    EXPECT_NE(s.desk, 0);
    EXPECT_EQ(s.list_two, std::vector<int32_t>{s.desk})
        << "the desks' class has one type here: list two";
    EXPECT_EQ(s.hovered, s.desk);
    EXPECT_EQ(s.unit_cost, "$900");
    EXPECT_EQ(s.unlock_question, "Open up the guest room for $1,500?");
    EXPECT_GE(s.top_kinds, 6) << "the inn's room kinds";
    std::string missing;
    for (const std::string& k : s.kinds_without_help)
        missing += k + " ";
    EXPECT_TRUE(s.kinds_without_help.empty()) << "no help text: " << missing;
    EXPECT_EQ(s.class_buttons.size(), s.classes.size()) << "every class listed has its button";
}

class FurnishPack : public MenuShell
{};

TEST_F(FurnishPack, HeadlessTheLobbysItemMenuOpensTheBrowserOnTheDesks)
{
    seen = {};
    on_step = drive;
    ASSERT_EQ(run(), 0);
    EXPECT_GE(steps, 56);
    expect_menus(seen);
}

class FurnishPackDeathTest : public MenuShell
{
protected:
    // The drive on the gl device with a screenshot of its frame 54; 0 when
    // the run ended cleanly and saw what the headless run sees.
    int run_shot()
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        seen = {};
        on_step = drive;
        pictured = {54};
        on_drawn = [](int frame) {
            if (frame == 54)
                game_sys.screenshot();
        };
        const int result = run();
        std::fprintf(stderr, "frames %d desk %d %d show %d %d %d %d\n", steps, seen.desk_x,
                     seen.desk_y, seen.show_x1, seen.show_y1, seen.show_x2, seen.show_y2);
        std::fflush(stderr);
        // The parent reads the places back from the install folder.
        std::ofstream out(pack / "seen.txt");
        out << seen.desk_x << ' ' << seen.desk_y << ' ' << seen.show_x1 << ' ' << seen.show_y1
            << ' ' << seen.show_x2 << ' ' << seen.show_y2 << ' ' << seen.class_buttons.size();
        for (const auto& r : seen.class_buttons)
            out << ' ' << r[0] << ' ' << r[1] << ' ' << r[2] << ' ' << r[3];
        out << '\n';
        const bool ok = result == 0 && steps >= 56 && seen.browser_shown && seen.preview &&
                        seen.desk_x > 0 && seen.show_x2 > seen.show_x1;
        return ok ? 0 : 1;
    }
};

TEST_F(FurnishPackDeathTest, UnderAnXServerTheMenusShowTheirPicturesAndTheDeskTurns)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_shot()), testing::ExitedWithCode(0), "frames");

    // The death test ran in a child, which wrote down where things were.
    int32_t desk_x = 0, desk_y = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    size_t buttons = 0;
    std::ifstream in(pack / "seen.txt");
    in >> desk_x >> desk_y >> x1 >> y1 >> x2 >> y2 >> buttons;
    std::vector<std::array<int32_t, 4>> class_buttons(buttons);
    for (auto& r : class_buttons)
        in >> r[0] >> r[1] >> r[2] >> r[3];
    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    // The item menu over the bar's right end: its ground and the object
    // button; the browser's class panel and the list-two panel beside it.
    const Spot spots[] = {
        {"item menu", 786, 520, 0x342846},
        {"object button", 810, 492, 0x965A28},
        {"class panel", 2, 400, 0x1E3228},
        {"list-two panel", 172, 400, 0x284034},
    };
    // Beside a spot, not on it: captions and pictograms lie over the buttons.
    for (const Spot& s : spots)
        EXPECT_TRUE(near_around(shot, s.x, s.y, s.colour))
            << s.control << ": " << std::hex << shot.at(s.x, s.y) << " for " << s.colour;

    // The desks' class button shows its type's picture in the inn's style,
    // its own colour under the pictogram.
    ASSERT_GT(desk_x, 0);
    EXPECT_TRUE(near_around(shot, desk_x, desk_y, 0xD2A046)) << std::hex << shot.at(desk_x, desk_y);
    // Every class button shows something on the panel's ground: its
    // picture, or its name in glyphs where it has none.
    ASSERT_FALSE(class_buttons.empty());
    for (const auto& r : class_buttons) {
        int ground = 0, all = 0;
        for (int y = r[1] + 1; y < r[3] - 1; ++y)
            for (int x = r[0] + 1; x < r[2] - 1; ++x) {
                ground += near(shot.at(x, y), 0x1E3228);
                ++all;
            }
        EXPECT_LT(ground, all / 2) << "class button at " << r[0] << "," << r[1];
    }

    // The model show gave its own picture up for the preview's texture.
    ASSERT_GT(x2, x1);
    ASSERT_GT(y2, y1);
    int own = 0, all = 0;
    for (int y = y1 + 2; y < y2 - 2; y += 3)
        for (int x = x1 + 2; x < x2 - 2; x += 3) {
            own += near(shot.at(x, y), 0x101010);
            ++all;
        }
    EXPECT_LT(own, all / 10) << "the model show's own picture";
}

} // namespace
