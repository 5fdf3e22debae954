// The same money the same everywhere, through the whole program on the demo
// pack: a game started from the main menu, the inn built and opened with
// guest rooms on its lobby, a day of its costs booked and a last cost that
// leaves a fraction above a half; the top bar's profit, the company's
// income statement and the hotel's finance page then show the same loss.
#include "MenuShell.h"
#include "PackShots.h"

#include "detail/i_infosubmenucompanyinfo.h"
#include "detail/i_infosubmenuduzavdetails.h"
#include "en/GameClock.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "flow/Game.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "menu/i_menuset.h"
#include "menu/i_topmenu.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "support/DemoInn.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace menu_shell;
using namespace pack_shots;

// A step callback keyed to the frame number plays a whole game and leaves what it reads in the
// variables below; the test body runs the program first and compares them afterwards. Control goes
// from the start button to a built and opened inn, a forced change of day and a topped-up expense,
// then to the two windows whose texts are copied. The stages stand some frames apart, so that the
// program can carry out a click, a new day or a page switch before the next one reads its result.
// A stage that never ran leaves its variable at zero or empty, and the test then fails.
std::string text_of(uint32_t handle)
{
    DialogText* t = nullptr;
    return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
}

int32_t inn = 0;
int32_t day0 = 0;
int32_t days = 0;
float loss = 0.0f, hotel_loss = 0.0f; // the group's and the inn's
std::string top, statement, hotel;

// The floor, cell rectangle, world position and angle are filled in before the check, which gets
// no other word of where the item stands. The unique_ptr destroys this item on return, so the
// caller gets a number, or 0 when the check refuses the place.
int32_t place(Floor& f, const Room& r, const char* code, int32_t x, int32_t y, float dir)
{
    const int32_t d = item_res.find(code);
    std::unique_ptr<Item> t(ItemArray::create_item(d));
    t->init(d);
    t->floor = f.number;
    t->set_rect_fields(x, y, x, y);
    f.grid_to_world(static_cast<float>(x), static_cast<float>(y), t->position.x, t->position.y);
    t->position.z = f.position.z;
    t->angle1 = dir;
    if (!f.check_item_with_room(*t, r.layout, 0, false, false))
        return 0;
    return f.place_item_checked(*t, r.number);
}

void drive(int frame)
{
    int32_t x = 0, y = 0;
    if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
        click_at(x, y);
    if (frame == 30) {
        view_input.set_mode(ViewInput::mode_overview_map);
        if (view_input.land_edit)
            inn = demo_inn::build(*view_input.land_edit);
        Firm* f = firm_list.get(inn);
        if (!f)
            return;
        Floor& lobby = *f->get_floor(1);
        for (int k = 0; k < 4; ++k) {
            Layout& l = *layout_list.get(f->new_layout(1));
            l.width = 6, l.height = 5;
            int32_t room = 0;
            // The first spot that passes the check wins: !room in both conditions ends the search
            // once a room has a number.
            for (int32_t yy = 2; yy < lobby.height && !room; ++yy)
                for (int32_t xx = 2; xx < lobby.width && !room; ++xx)
                    if (lobby.check_new_room(xx, yy, 0.0f, l.number))
                        room = lobby.add_room_from_layout(xx, yy, 0.0f, l.number);
            if (Room* r = room_list.get(room)) {
                place(lobby, *r, "DEMO\\DOOR01", r->x + 2, r->y, 1.5707964f);
                place(lobby, *r, "DEMO\\BED01", r->x + 2, r->y + 2, 0.0f);
            }
        }
        f->state = Firm::state_open;
        world_view.focus_floor = lobby.number;
        day0 = game_clock.day;
        // A day has 1440 minutes, so a hundredth of a minute is left and the day turns within the
        // next frames; day0 is read before that.
        game_clock.minute = 1439.99f;
    }
    if (frame == 34) {
        // A last running cost that leaves the day's costs at n + 0.7.
        Group* g = demo_inn::player();
        Firm* f = firm_list.get(inn);
        if (g && f) {
            const float e = g->expense_30_days();
            // Up to the next whole number, then 0.7 more: a total of 180.25 gets 0.75 + 0.7 = 1.45
            // and ends at 181.7. The same sum goes to the firm and to the group, so that their
            // losses can still agree.
            const float extra = std::ceil(e) - e + 0.7f;
            f->add_expense(2, extra);
            g->remove_money(2, extra);
        }
    }
    if (frame == 36) {
        const Group* g = demo_inn::player();
        const Firm* f = firm_list.get(inn);
        if (g && f) {
            loss = g->expense_30_days() - g->income_30_days();
            hotel_loss = f->month_expense() - f->month_income();
            days = game_clock.day - day0;
        }
        top = text_of(menu_manager.menu_set->top_menu.profit_text);
        menu_manager.show_menu(51);
    }
    Menu* m = nullptr;
    if (frame == 40 && menu_manager.get_menu(55, m)) {
        // The cast is unchecked and rests on number 55 being the company window, as 54 is the
        // hotel's below.
        auto* c = static_cast<InfoSubMenuCompanyInfo*>(m);
        c->select_page(2, true);
    }
    if (frame == 44 && menu_manager.get_menu(55, m)) {
        auto* c = static_cast<InfoSubMenuCompanyInfo*>(m);
        statement = text_of(c->income_values[0][9]);
        menu_manager.show_menu(54);
    }
    if (frame == 48 && menu_manager.get_menu(54, m))
        static_cast<InfoSubMenuDuzavDetails*>(m)->select_page(3, true);
    if (frame == 54 && menu_manager.get_menu(54, m)) {
        auto* d = static_cast<InfoSubMenuDuzavDetails*>(m);
        hotel = text_of(d->statement[8][1]);
    }
    if (frame == 58)
        post_close_request();
}

class ProfitPack : public MenuShell
{};

TEST_F(ProfitPack, TheTopBarTheCompanyAndTheHotelShowTheSameLoss)
{
    on_step = drive;
    ASSERT_EQ(run(), 0);
    ASSERT_NE(inn, 0) << "the inn was built";
    ASSERT_EQ(days, 1) << "a day of the inn's costs";
    EXPECT_FLOAT_EQ(hotel_loss, loss) << "the inn's costs are all of the group's";
    ASSERT_GT(loss, 150.0f) << "its daily expense at least";
    EXPECT_NEAR(loss - std::floor(loss), 0.7f, 0.01f);
    // For 181.7 this gives 182, so a display that cut the fraction would show 181 and fail.
    const int32_t whole = static_cast<int32_t>(std::floor(loss)) + 1; // a half and more rounds up
    EXPECT_EQ(top, "-$" + std::to_string(whole));
    EXPECT_EQ(statement, "($" + std::to_string(whole) + ")");
    EXPECT_EQ(hotel, "($" + std::to_string(whole) + ")");
}

} // namespace
