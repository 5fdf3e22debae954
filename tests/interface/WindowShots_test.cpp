// The food windows, the capture panel, the performance list, the guest
// list and the photo album through the whole program on the demo pack, on
// the gl device under a private X server: each opened over a new game
// with what it shows made in the run, and its pixels read from the shot.
#include "MenuShot.h"

#include "detail/i_roomdetail.h"
#include "dialog/DialogManager.h"
#include "en2d/DialogText.h"
#include "ensound/Photos.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "screens/i_listwindow.h"
#include "screens/i_performancelistmenu.h"
#include "screens/i_photoalbum.h"
#include "support/TestFloor.h"
#include "support/TestParty.h"
#include "support/TestRoom.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"
#include "units/UnitTables.h"

namespace {

using namespace pack_shots;

// The pack's flat colours (0xRRGGBB) of the pictures the shots look for.
constexpr uint32_t list_back = 0x3C2864, row_back = 0x283C64, ok_up = 0x96D23C,
                   cancel_up = 0xD23C96, detail_back = 0x283046, detail_close = 0xBE4646,
                   detail_button = 0x46A05A, star_full = 0x96D23C, star_half = 0xD2963C,
                   star_blank = 0x5A3232;
// The town's sky, as the photo shows it.
constexpr uint32_t sky = 0x94B8E8;

class WindowShotsDeathTest : public MenuShot
{
protected:
    // A firm of the run's own, not the player's.
    static int32_t new_firm()
    {
        Firm* f = new Firm();
        f->number = firm_list.append(f);
        return f->number;
    }
};

// One run for them all, each shown on its own in turn: a program start
// costs more than all their frames.
TEST_F(WindowShotsDeathTest, EachWindowOpensOverTheGameWithItsPictures)
{
    // The dish window and the book over a restaurant on a floor of its
    // own, shown by the room window.
    actions[30] = [] {
        const int32_t firm = new_firm();
        Room& r = add_test_room(add_test_floor(), 0, 0, 3, 3, 2);
        r.layout = layout_list.add_new(2, firm);
        menu_manager.menu_set->room_detail.room = r.number;
        menu_manager.show_menu(29);
        menu_manager.show_menu(38);
    };
    actions[42] = [] {
        menu_manager.hide_menu(38);
        menu_manager.show_menu(39);
    };
    actions[52] = [] {
        menu_manager.hide_menu(39);
        menu_manager.hide_menu(29);
        menu_manager.show_menu(59);
    };
    // The performance list of the pack's stage, made in the run: "none"
    // and the lobby duo.
    actions[62] = [] {
        menu_manager.hide_menu(59);
        Menu* m = nullptr;
        const int32_t def = item_res.find("DEMO\\STAGE01");
        if (def == 0 || !menu_manager.get_menu(34, m))
            return;
        auto& list = static_cast<PerformanceListMenu&>(*m);
        list.stage_item = item_array.add_item(def);
        list.selected_type = 0;
        menu_manager.show_menu(34);
        list.fill_for_item();
    };
    // Two guests of a firm of their own in the guest list.
    actions[72] = [] {
        menu_manager.hide_menu(34);
        const int32_t firm = new_firm();
        const int32_t row = unit_res.find_row_of_type_and_gender(1, 'M');
        for (int i = 0; i < 2; ++i)
            if (auto* g = dynamic_cast<UnitGuest*>(unit_array.get(unit_array.add_unit(row, 0)))) {
                g->firm = firm;
                give_test_customer(*g);
                firm_list.get(firm)->add_unit(g->unit_number);
            }
        menu_manager.show_menu(37);
        Menu* m = nullptr;
        if (menu_manager.get_menu(37, m))
            static_cast<FirmListWindow*>(m)->listed_firm = firm;
    };
    // A snapshot of the game, then the album, which has no menu number,
    // made and shown by hand on it.
    actions[82] = [] { menu_manager.hide_menu(37); };
    actions[84] = [] { snapshots.take(1024, 768, 400, 300); };
    actions[86] = [] {
        PhotoAlbum& a = menu_manager.menu_set->photo_album;
        Photos::set_current(1);
        if (a.create(0))
            a.show();
    };
    for (int f = 87; f <= 96; ++f)
        actions[f] = [] { menu_manager.menu_set->photo_album.update(); };
    actions[96] = [] { menu_manager.menu_set->photo_album.release(); };
    shots = {40, 50, 60, 70, 80, 92};
    shown = [this] {
        if (steps >= 86)
            return menu_manager.menu_set->photo_album.is_visible();
        return menu_up(steps < 42 ? 38 : steps < 52 ? 39 : steps < 62 ? 59 : steps < 72 ? 34 : 37);
    };
    std::vector<Bmp> shot;
    if (!shoot(shot))
        GTEST_SKIP() << "no Xvfb to open a window on";
    // The dish window at the top, right of the middle: its back, a course
    // button not selected and the close button.
    expect_spots(shot[0], {{"dish back", 250, 490, detail_back},
                           {"appetizers", 330, 136, detail_button},
                           {"dish close", 559, 101, detail_close}});
    // The book in the middle: with no dish on the menu its arrows are
    // hidden, the back shows where the previous arrow sits.
    expect_spots(shot[1], {{"book close", 807, 185, detail_close},
                           {"title font", 222, 575, detail_button},
                           {"no previous arrow", 214, 379, detail_back}});
    // The capture panel at the bottom right, above the notice strip.
    expect_spots(shot[2], {{"panel", 798, 550, list_back},
                           {"record", 810, 538, ok_up},
                           {"stop", 860, 538, cancel_up}});
    // The stage's list: the "none" row, the duo's row with its 50 as two
    // full stars, a half and two blank, and nothing below.
    expect_spots(shot[3], {{"none row", 300, 114, row_back},
                           {"duo row", 300, 142, row_back},
                           {"no third row", 300, 170, list_back},
                           {"full star", 529, 142, star_full},
                           {"half star", 547, 142, star_half},
                           {"blank star", 583, 142, star_blank},
                           {"ok", 460, 475, ok_up},
                           {"cancel", 570, 475, cancel_up}});
    expect_spots(shot[4], {{"first guest", 560, 118, row_back},
                           {"second guest", 560, 146, row_back},
                           {"no third", 560, 174, list_back},
                           {"close", 609, 81, cancel_up}});
    // One photo: the game's sky in its top left corner, no arrows (the
    // back in their places), delete and close.
    expect_spots(shot[5], {{"photo", 200, 190, sky},
                           {"no previous", 208, 498, list_back},
                           {"no next", 548, 498, list_back},
                           {"delete", 652, 498, cancel_up},
                           {"close", 841, 173, cancel_up}});
}

} // namespace
