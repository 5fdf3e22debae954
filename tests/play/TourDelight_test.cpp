// The screenshot tour's full-satisfaction notice: an inn with one big guest
// room, lit, furnished with leather recliners a guest rests in and plants
// that lift the room's and the lobby's ratings, and a cashier's desk where
// guests pay and leave, is built by clicks in a new game and opened; the
// clock runs until a guest is delighted. The notice names the guest, tells
// its sex and age and its room, and its button to look opens the unit
// window on that guest (TourLeg.h).
#include "CheckOut.h"
#include "LegSave.h"
#include "PlayShell.h"
#include "Road.h"
#include "RoadRestaurant.h"
#include "TourLeg.h"
#include "TourSteps.h"

#include "activities/ActivityTypes.h"
#include "en/GameClock.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "menu/i_satisfaction100dialog.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "ilib/Dynarr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace {

using namespace play;
using tour::shoot;
namespace fs = std::filesystem;

// The guest room: 25 x 24 cells of the lobby, its door in the wall towards
// the lobby's desk.
constexpr road::Cells suite{2, 4, 26, 27};
constexpr int32_t door_y = 14;
// Its sleeping area, in the corner by the lobby door.
constexpr road::Cells sleeping{3, 5, 6, 9};
// A cell of the room that stays free, outside the area.
constexpr int32_t pick_x = 22, pick_y = 21;

using road::Piece;

// The room's furniture, in rows three cells apart so that each piece keeps
// the cells its users stand on: beds, seven leather recliners a guest
// resting in its room sits in, each rest pleasing it, the floor lamps that
// light the whole room, a light switch by the door, a few more kinds of
// furniture, and plants (cells from the room's corner).
const Piece in_suite[] = {
    {"BED", "DOUBLEBED", "DEMO\\DBLBED01", 3, 20},
    {"BED", "SINGLEBED", "DEMO\\BED01", 8, 20},
    {"DECOR", "WARDROBE", "DEMO\\WARDROBE01", 12, 21},
    {"RACK", "LUGGAGERACK", "DEMO\\RACK01", 16, 21},
    {"DECOR", "BOOKSTAND", "DEMO\\BOOKSTAND01", 19, 21},
    {"DECOR", "PHONE", "DEMO\\PHONE01", 22, 21},
    {"ARMCHAIR", "RECLINER", "DEMO\\RECLINER02", 5, 14},
    {"ARMCHAIR", "RECLINER", "DEMO\\RECLINER02", 11, 14},
    {"ARMCHAIR", "RECLINER", "DEMO\\RECLINER02", 17, 14},
    {"ARMCHAIR", "RECLINER", "DEMO\\RECLINER02", 2, 17},
    {"ARMCHAIR", "RECLINER", "DEMO\\RECLINER02", 8, 17},
    {"ARMCHAIR", "RECLINER", "DEMO\\RECLINER02", 14, 17},
    {"ARMCHAIR", "RECLINER", "DEMO\\RECLINER02", 19, 17},
    {"TBLLAMP", "FLOORLAMP", "DEMO\\FLOORLAMP01", 4, 8},
    {"TBLLAMP", "FLOORLAMP", "DEMO\\FLOORLAMP01", 12, 8},
    {"TBLLAMP", "FLOORLAMP", "DEMO\\FLOORLAMP01", 20, 8},
    {"SWITCH", "LIGHTSWITCH", "DEMO\\SWITCH01", 9, 2},
    {"DECOR", "SNACKBOWL", "DEMO\\SNACKBOWL01", 3, 11},
    {"DECOR", "DRINKSTRAY", "DEMO\\DRINKSTRAY01", 8, 11},
    {"DECOR", "PUTAWAYTRAY", "DEMO\\TRAY01", 14, 11},
    {"SHELF", "BOOKSHELF", "DEMO\\BOOKSHELF01", 19, 11},
    {"SHELF", "MAGAZINES", "DEMO\\MAGAZINES01", 6, 5},
    {"CHAIR", "CHAIR", "DEMO\\CHAIR01", 14, 5},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 22, 5},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 22, 17},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 8, 8},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 16, 8},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 1, 9},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 20, 2},
};

// The lobby's: table lamps, so that no guest finds it dark, and plants
// along the walls (cells of the floor).
const Piece in_lobby[] = {
    {"TBLLAMP", "TABLELAMP", "DEMO\\LAMP01", 29, 3},
    {"TBLLAMP", "TABLELAMP", "DEMO\\LAMP01", 36, 12},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 38, 3},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 38, 6},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 38, 9},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 28, 12},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 28, 15},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 28, 18},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 28, 21},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 30, 27},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 32, 27},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 38, 15},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 38, 18},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 38, 21},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 28, 24},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 28, 27},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 33, 17},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 35, 17},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 37, 17},
};

constexpr int32_t desk_x = 31, desk_y = 8;

const Room* suite_room()
{
    const Floor* f = viewed_floor();
    return f ? road::room_at(*f, suite.x1 + 1, suite.y1 + 1) : nullptr;
}

// The four recliners of the row nearest the beds: a smaller inn goes
// without them and without the cashier.
constexpr size_t extra_first = 9, extra_end = 13;

// The inn built and furnished: the room drawn, its door, its pieces; then
// the lobby's desks, the reception and beside it the cashier, where guests
// check out so that fresh ones come, its lamps and plants. The plain inn
// has three recliners and no cashier, so that its first guests stay.
Script delight_inn(Player& p, bool full = true)
{
    PLAY(road::new_inn(p, "Delight Inn"));
    PLAY(road::draw_room(p, "Guest room", suite));
    // Drawn while the whole room is in view.
    PLAY(road::draw_area(p, "Sleeping area", sleeping));
    PLAY(road::place_item_from(p, suite.x2 - 6, door_y, "DOOR", "DOOR", "DEMO\\DOOR01", suite.x2,
                               door_y));
    // A click on the room outside the area: the browser offers the room's
    // furniture.
    for (size_t k = 0; k < std::size(in_suite); ++k) {
        const Piece& s = in_suite[k];
        if (full || k < extra_first || k >= extra_end)
            PLAY(road::place_item_from(p, pick_x, pick_y, s.item_class, s.type, s.code,
                                       suite.x1 + s.x, suite.y1 + s.y));
    }
    PLAY(road::front_desk(p, desk_x, desk_y));
    if (full)
        PLAY(checkout::desk_in_role(p, desk_x + 3, desk_y, 2));
    for (const Piece& s : in_lobby)
        PLAY(road::place_item(p, s.item_class, s.type, s.code, s.x, s.y));
    if (shown("ItemListEx"))
        PLAY(p.click("ItemListExCloseButton"));
    const Room* r = suite_room();
    const Layout* l = r ? layout_list.get(r->layout) : nullptr;
    Floor* f = viewed_floor();
    PLAY_REQUIRE(l && f, "the room's layout and the lobby");
    p.note("room " + std::to_string(l->width) + " x " + std::to_string(l->height) + ", " +
           std::to_string(l->item_count()) + " items, rated " +
           std::to_string(l->quality_rating()) + ", light " + std::to_string(l->light_amount()) +
           "; lobby rated " + std::to_string(f->rating()) + ", lit " +
           std::to_string(f->lit_area()) + " of " + std::to_string(f->count_free_cells()) +
           " free cells");
}

// The suite's layout name and its number, as the notice and the unit window
// give them: the floor's level in the hundreds.
struct SuiteName
{
    std::string layout;
    int32_t number = 0;
};

SuiteName suite_name()
{
    const Room* r = suite_room();
    const Layout* l = r ? layout_list.get(r->layout) : nullptr;
    const Floor* f = r ? floor_list.get(r->floor) : nullptr;
    if (!l || !f)
        return {};
    return {l->name_text(), f->level * 100 + r->number_on_floor};
}

class TourDelightInn : public FrameClockShell
{};

// The inn opened and saved before its first guests come.
TEST_F(TourDelightInn, TheInnWithItsSuiteIsBuiltByClicksAndOpened)
{
    fs::remove(leg_save::kept("TourDelightInn", "DELIGHTINN1.SAV"));
    Player& p = player();
    auto leg = [](Player& p) -> Script {
        PLAY(delight_inn(p));
        PLAY(road::open_hotel(p));
        PLAY(leg_save::save_and_keep(p, "DelightInn1", "TourDelightInn", "DELIGHTINN1.SAV"));
    };
    EXPECT_EQ(run(leg(p), 2400), 0);
    EXPECT_TRUE(p.ok);
}

// The plain inn opened and saved before its first guests, a party of two
// among them, come.
class TourPartyInn : public FrameClockShell
{};

TEST_F(TourPartyInn, ThePlainInnIsBuiltByClicksAndOpened)
{
    fs::remove(leg_save::kept("TourPartyInn", "PARTYINN1.SAV"));
    Player& p = player();
    auto leg = [](Player& p) -> Script {
        PLAY(delight_inn(p, false));
        PLAY(road::open_hotel(p));
        PLAY(leg_save::save_and_keep(p, "PartyInn1", "TourPartyInn", "PARTYINN1.SAV"));
    };
    EXPECT_EQ(run(leg(p), 2400), 0);
    EXPECT_TRUE(p.ok);
}

// The guest of that unit number, or none.
const UnitGuest* guest(int32_t unit)
{
    return dynamic_cast<const UnitGuest*>(unit_array.get(unit));
}

const Satisfaction100Dialog& notice()
{
    return menu_manager.menu_set->satisfaction100_dialog;
}

// A guest's figures for the log: its ratings of its room and the building,
// overall, its mood sum and satisfaction, and its open opinions by type.
std::string guest_figures(const UnitGuest& g)
{
    std::string open;
    const int32_t n = g.opinions ? g.opinions->count() : 0;
    for (int32_t k = 1; k <= n; ++k)
        if (const Opinion* o = g.linked_record(k); o && !o->resolved())
            open += (open.empty() ? "" : ",") + std::to_string(o->type);
    const Customer* c = g.get_customer();
    return "guest " + std::to_string(g.unit_number) + (c && c->visiting ? " on a visit" : "") +
           ": room " + std::to_string(int(g.block.ratings[0])) + ", building " +
           std::to_string(int(g.block.ratings[14])) + ", overall " +
           std::to_string(int(g.block.overall_rating)) + ", moods " +
           std::to_string(int(g.block.mood_sum)) + ", satisfaction " +
           std::to_string(g.block.satisfaction) + (open.empty() ? "" : ", open " + open);
}

void note_guests(Player& p)
{
    for (int32_t n = 1; n <= unit_array.count(); ++n)
        if (const UnitGuest* g = guest(n); g && g->block.room != 0)
            p.note(guest_figures(*g));
}

// The inn loaded and played until a guest is delighted; the notice shows
// that guest's name, sex and age and room.
Script notice_shown(Player& p)
{
    PLAY(road::load_game(p, "DelightInn1"));
    int32_t day = game_clock.day;
    PLAY(road::run_until(
        p,
        [&] {
            if (game_clock.day != day) {
                day = game_clock.day;
                note_guests(p);
            }
            return shown("Satisfaction100Dialog");
        },
        8, "the full-satisfaction notice"));
    FrameClockShell::reading_pace();
    const int32_t unit = notice().front();
    const UnitGuest* g = guest(unit);
    PLAY_REQUIRE(g, "the notice's guest " << unit);
    p.note(guest_figures(*g));
    PLAY_REQUIRE(g->block.satisfied && g->block.satisfaction >= 99.5f,
                 "guest " << unit << " at " << g->block.satisfaction);
    const Customer* c = g->get_customer();
    PLAY_REQUIRE(c, "the guest's customer");
    PLAY_REQUIRE(text_of("Satisfaction100Dialog_Customer_Name_Text") == c->name,
                 "the notice names \"" << text_of("Satisfaction100Dialog_Customer_Name_Text")
                                       << "\", not \"" << c->name << "\"");
    const std::string detail = text_of("Satisfaction100Dialog_Customer_Detail_Text");
    const std::string sex = c->sex == 'M' ? "A man" : "A woman";
    PLAY_REQUIRE(detail.find(sex) == 0 &&
                     detail.find(std::to_string(c->age) + " years") != std::string::npos,
                 "the notice tells \"" << detail << "\" of " << sex << " aged " << c->age);
    const Room* r = suite_room();
    PLAY_REQUIRE(r && g->block.room == r->number, "the guest lodged in the suite");
    const SuiteName suite = suite_name();
    const std::string room = text_of("Satisfaction100Dialog_Room_Text");
    PLAY_REQUIRE(!suite.layout.empty() && room.find(suite.layout) != std::string::npos &&
                     room.find("room " + std::to_string(suite.number)) != std::string::npos,
                 "the notice places the guest in \"" << room << "\", not " << suite.layout
                                                     << ", room " << suite.number);
    PLAY(shoot(p, "Satisfaction100Dialog", "satisfaction-notice",
               tour::shows_marks_in("Satisfaction100Dialog_Customer_Name_Text")));
}

// Its button to look: the notice goes and the unit window shows the guest.
Script notice_viewed(Player& p)
{
    PLAY(notice_shown(p));
    const int32_t unit = notice().front();
    PLAY(p.click("Satisfaction100Dialog_ViewButton"));
    PLAY(p.wait_for([] { return !shown("Satisfaction100Dialog") && shown("UnitDetail"); }, 10,
                    "the unit window instead of the notice"));
    PLAY_REQUIRE(road::unit_detail_unit() == unit, "the unit window shows unit "
                                                       << road::unit_detail_unit() << ", not guest "
                                                       << unit);
    // Its guest page: the name, and the room as the window words it.
    const UnitGuest* g = guest(unit);
    const Customer* c = g ? g->get_customer() : nullptr;
    PLAY_REQUIRE(c, "the guest's customer");
    const std::string name = c->name;
    const SuiteName suite = suite_name();
    const std::string stay = suite.layout + " #" + std::to_string(suite.number);
    PLAY(p.wait_for(
        [&] {
            return text_of("UnitGuestDetailNameText") == name &&
                   text_of("UnitGuestDetailStayRoomText") == stay;
        },
        10, "the unit window naming " + name + " in " + stay));
    PLAY(shoot(p, "UnitDetail", "satisfaction-guest"));
}

class DelightLeg : public Tour
{
protected:
    void SetUp() override
    {
        Tour::SetUp();
        leg_save::take(user_dir(), "TourDelightInn", "DELIGHTINN1.SAV");
    }
};

class TourDelight : public DelightLeg
{};
class TourDelightPictured : public DelightLeg
{};

// A party of two lodged in the suite: its leader talks with its companion
// face to face, and afterwards both go on with their stay, each using the
// room's things again.
struct PartyWatch
{
    int32_t leader = 0, companion = 0;
    bool talked = false;
    bool went_on = false;
};

void watch_party(Player& p, PartyWatch& w)
{
    if (!w.leader)
        for (int32_t n = 1; n <= unit_array.count(); ++n) {
            const UnitGuest* g = guest(n);
            const UnitGuest* c =
                g && g->block.room != 0 && g->is_leader() ? g->party_member(0) : nullptr;
            if (c && c != g) {
                w.leader = g->unit_number;
                w.companion = c->unit_number;
                p.note("the party of guests " + std::to_string(w.leader) + " and " +
                       std::to_string(w.companion));
            }
        }
    const UnitGuest* l = guest(w.leader);
    const UnitGuest* c = guest(w.companion);
    if (!l || !c)
        return;
    // The talk's script runs in the leader's script slot, bound to the companion.
    if (!w.talked && l->action.kind == ACT_TALK && l->hands[0].is_busy() &&
        l->hands[0].partner == c->unit_number && c->has_action(ACT_TALK)) {
        w.talked = true;
        p.note("guest " + std::to_string(w.leader) + " talks with guest " +
               std::to_string(w.companion));
    }
    // The item in a hand: what it carries, or the seat it holds.
    const auto held = [](const UnitGuest& g) {
        return g.hands[1].is_busy() ? g.hands[1].item : g.hands[2].item;
    };
    if (w.talked && !l->has_action(ACT_TALK) && !c->has_action(ACT_TALK) && held(*l) != 0 &&
        held(*c) != 0) {
        w.went_on = true;
        p.note("afterwards guest " + std::to_string(w.leader) + " does activity " +
               std::to_string(l->action.kind) + " with item " + std::to_string(held(*l)) +
               ", guest " + std::to_string(w.companion) + " activity " +
               std::to_string(c->action.kind) + " with item " + std::to_string(held(*c)));
    }
}

Script party_talks(Player& p)
{
    PLAY(road::load_game(p, "PartyInn1"));
    PartyWatch w;
    PLAY(road::run_until(
        p,
        [&] {
            watch_party(p, w);
            return w.went_on;
        },
        2, "the party's talk and what its guests do next"));
    PLAY_REQUIRE(w.talked && w.went_on, "the party talked and went on");
}

class TourPartyTalk : public Tour
{
protected:
    void SetUp() override
    {
        Tour::SetUp();
        leg_save::take(user_dir(), "TourPartyInn", "PARTYINN1.SAV");
    }
};

TEST_F(TourPartyTalk, ThePartyTalksAndGoesOnWithItsStay)
{
    by_controls(party_talks, 4000);
}

TEST_F(TourDelight, ViewByControls)
{
    by_controls(notice_viewed, 4000);
}

TEST_F(TourDelightPictured, ViewPictures)
{
    pictured(notice_viewed, 4000);
}

} // namespace
