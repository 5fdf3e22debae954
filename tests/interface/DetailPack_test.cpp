// The detail windows through the whole program on the demo pack, on the gl
// device under a private X server: in a new game the room window opened on
// a lobby floor's view shows its back, its close button and its floor's
// name; the item window on the pack's front desk its name, the desk's
// model turning in its preview and the desk tab with its role box closed;
// the firm window the inn's building's preview.
#include "MenuShot.h"

#include "build/PreviewObject.h"
#include "detail/i_firmdetail.h"
#include "detail/i_itemdetail.h"
#include "detail/i_roomdetail.h"
#include "dialog/DialogManager.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "support/TestFloor.h"
#include "tables/FirmDefTables.h"

namespace {

using namespace pack_shots;

// The pack's flat colours (0xRRGGBB) of the detail pictures and of a
// combo box's row.
constexpr uint32_t back = 0x283046, tab = 0x37405C, model = 0x141824, close = 0xBE4646,
                   row = 0x283C64;

// Pixels of the rectangle near the colour, within the tolerance.
int count_near(const Bmp& shot, int x1, int y1, int x2, int y2, uint32_t colour, int tolerance)
{
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            n += near(shot.at(x, y), colour, tolerance);
    return n;
}

// White glyph pixels of a text box.
int lit(const Bmp& shot, int x1, int y1, int x2, int y2)
{
    return count_near(shot, x1, y1, x2, y2, 0xFFFFFF, 40);
}

// A closed combo box draws none of its rows: anywhere on the screen.
int rows_drawn(const Bmp& shot)
{
    return count_near(shot, 0, 0, shot.width, shot.height, row, 2);
}

// The model show gave its own picture up for the preview's texture: a
// tenth of its pixels at most in the frame's colour.
bool preview_shown(const Bmp& shot, int x1, int y1, int x2, int y2)
{
    return count_near(shot, x1, y1, x2, y2, model, 2) * 10 < (x2 - x1) * (y2 - y1);
}

// The desk's own warm colours in the model show: its model drawn into the
// preview and the preview's picture drawn whole, not a piece of it.
int warm(const Bmp& shot, int x1, int y1, int x2, int y2)
{
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            const uint32_t c = shot.at(x, y);
            n += int((c >> 16) & 0xFF) > int(c & 0xFF) + 60;
        }
    return n;
}

class DetailPackDeathTest : public MenuShot
{};

std::string text_of(uint32_t handle)
{
    DialogText* t = nullptr;
    return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
}

// Headless, the same window on the same desk: its texts in the pack's words,
// the purchase date with the month's name, and a preview made for the desk.
class DetailPack : public menu_shell::MenuShell
{};

TEST_F(DetailPack, HeadlessTheDesksWindowNamesItsPriceUpkeepAndPurchaseMonth)
{
    struct Seen
    {
        std::string name, price, upkeep, bought;
        int32_t previewed = 0;
    } seen;
    int32_t desk = 0;
    on_step = [&](int frame) {
        int32_t x = 0, y = 0;
        if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
            click_at(x, y);
        ItemDetail& w = menu_manager.menu_set->item_detail;
        if (frame == 30) {
            desk = item_res.find("DEMO\\FDESK01");
            const int32_t n = desk ? item_array.add_item(desk) : 0;
            if (Item* it = item_array.get(n))
                it->floor = add_test_floor();
            w.set_item(n);
            menu_manager.show_menu(27);
        }
        if (frame == 33) {
            seen = {text_of(w.name_text[0]), text_of(w.cost_text[0]),
                    text_of(w.maintenance_text[0]), text_of(w.date_text[0]),
                    w.item_preview ? w.item_preview->first_type : 0};
            post_close_request();
        }
    };
    ASSERT_EQ(run(), 0);
    ASSERT_NE(desk, 0);
    EXPECT_EQ(seen.name, "Front desk");
    EXPECT_EQ(seen.price, "$900");
    EXPECT_EQ(seen.upkeep, "$45");
    EXPECT_EQ(seen.bought, "1 January, 2009");
    EXPECT_EQ(seen.previewed, desk);
}

TEST_F(DetailPackDeathTest, UnderAnXServerTheFloorViewShowsItsWindow)
{
    actions[30] = [] {
        // A new game has no hotel yet: the window gets a lobby floor of its own.
        Floor* f = floor_list.get(add_test_floor());
        f->level = 1;
        menu_manager.show_menu(29);
        menu_manager.menu_set->room_detail.set_floor(f->number);
    };
    shown = [] { return menu_up(29); };
    std::vector<Bmp> shot;
    if (!shoot(shot))
        GTEST_SKIP() << "no Xvfb to open a window on";
    // The window at the top right: its back below the panels, its close
    // button in the corner.
    expect_spots(shot[0], {{"back", 506, 300, 0x242C42}, {"close", 1000, 24, 0xC83C3C}});
    // The floor's name in the lobby panel's name box.
    EXPECT_GT(lit(shot[0], 516, 88, 700, 106), 10);
}

// One run for both windows: a program start costs more than their frames.
TEST_F(DetailPackDeathTest, TheItemWindowShowsTheDeskAndTheFirmWindowTheInn)
{
    actions[30] = [] {
        const int32_t d = item_res.find("DEMO\\FDESK01");
        const int32_t n = d ? item_array.add_item(d) : 0;
        if (Item* it = item_array.get(n))
            it->floor = add_test_floor();
        menu_manager.menu_set->item_detail.set_item(n);
        menu_manager.show_menu(27);
    };
    actions[50] = [] {
        menu_manager.hide_menu(27);
        Firm* f = new Firm();
        f->firm_row = firm_res.find("DEMOINN");
        f->number = firm_list.append(f);
        menu_manager.menu_set->firm_detail.set_firm(f->number);
        menu_manager.show_menu(30);
    };
    shots = {40, 60};
    shown = [] { return menu_up(27) != menu_up(30); };
    std::vector<Bmp> shot;
    if (!shoot(shot))
        GTEST_SKIP() << "no Xvfb to open a window on";

    // The item window at the top right: its back, its close button, the
    // desk tab's picture below the information tab.
    expect_spots(shot[0], {{"item back", 700, 315, back},
                           {"item close", 989, 141, close},
                           {"desk tab", 680, 540, tab}});
    EXPECT_GT(lit(shot[0], 794, 324, 998, 346), 10) << "the desk's name";
    EXPECT_TRUE(preview_shown(shot[0], 669, 95, 959, 305)) << "the desk's preview";
    EXPECT_GT(warm(shot[0], 669, 95, 959, 305) * 40, 290 * 210) << "the desk's model";
    EXPECT_EQ(rows_drawn(shot[0]), 0) << "the closed role box";

    // The firm window in the middle: its back, its close button and the
    // building in its model window.
    expect_spots(shot[1], {{"firm back", 400, 515, back}, {"firm close", 647, 515, close}});
    EXPECT_TRUE(preview_shown(shot[1], 367, 249, 657, 489)) << "the inn's building";
    EXPECT_EQ(rows_drawn(shot[1]), 0) << "nothing left of the item window";
}

} // namespace
