// The screenshot tour's award box: a sauna big and varied enough to rate
// 100 is built and furnished in a new inn, the inn is opened, and the
// clock runs to the next day's close, which awards the perfect room; the
// box names the award, its button to the list opens the company
// information on its awards page, and its close button puts it away
// (TourLeg.h).
#include "LegSave.h"
#include "PlayShell.h"
#include "Road.h"
#include "RoadRestaurant.h"
#include "TourLeg.h"
#include "TourSteps.h"

#include "detail/i_infosubmenucompanyinfo.h"
#include "en/GameClock.h"
#include "floors/Floor.h"
#include "flow/AwardList.h"
#include "flow/FlowTables.h"
#include "menu/i_awardbox.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace play;
using tour::shoot;
namespace fs = std::filesystem;

// The sauna: 25 x 20 cells of the lobby, the space rating's full 500.
constexpr road::Cells sauna{8, 3, 32, 22};

using road::Piece;

// One of each piece of furniture a sauna takes (the desk and the reading
// table come in their sets), in rows three cells apart so that each keeps
// the cells its users stand on, and plants, whose quality lifts the room's
// (cells from the room's corner).
const Piece pieces[] = {
    {"ARMCHAIR", "ARMCHAIR", "DEMO\\ARMCHAIR01", 1, 11},
    {"SHELF", "BOOKSHELF", "DEMO\\BOOKSHELF01", 4, 11},
    {"DECOR", "BOOKSTAND", "DEMO\\BOOKSTAND01", 7, 11},
    {"CASHDESK", "CASHDESK", "DEMO\\CASHDESK01", 10, 11},
    {"CHAIR", "CHAIR", "DEMO\\CHAIR01", 13, 11},
    {"BED", "DOUBLEBED", "DEMO\\DBLBED01", 19, 11},
    {"DECOR", "DRINKSTRAY", "DEMO\\DRINKSTRAY01", 22, 11},
    {"DECOR", "DESK", "DEMO\\DESKSET01", 16, 17},
    {"SWITCH", "LIGHTSWITCH", "DEMO\\SWITCH01", 1, 14},
    {"RACK", "LUGGAGERACK", "DEMO\\RACK01", 4, 14},
    {"SHELF", "MAGAZINES", "DEMO\\MAGAZINES01", 7, 14},
    {"SHELF", "NEWSPAPERS", "DEMO\\NEWSPAPERS01", 10, 14},
    {"DECOR", "PHONE", "DEMO\\PHONE01", 13, 14},
    {"DECOR", "PUTAWAYTRAY", "DEMO\\TRAY01", 16, 14},
    {"OFFICE", "READTABLE", "DEMO\\READSET01", 19, 14},
    {"BED", "SINGLEBED", "DEMO\\BED01", 22, 14},
    {"DECOR", "SNACKBOWL", "DEMO\\SNACKBOWL01", 1, 17},
    {"VENDING", "VENDING", "DEMO\\VENDING01", 4, 17},
    {"DECOR", "WARDROBE", "DEMO\\WARDROBE01", 7, 17},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 13, 17},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 19, 17},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 22, 17},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 10, 17},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 23, 9},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 23, 11},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 23, 17},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 1, 18},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 3, 18},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 5, 18},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 7, 18},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 9, 18},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 20, 18},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 22, 18},
};

const Layout* sauna_layout()
{
    const Floor* f = viewed_floor();
    const Room* r = f ? road::room_at(*f, sauna.x1 + 1, sauna.y1 + 1) : nullptr;
    return r ? layout_list.get(r->layout) : nullptr;
}

// The sauna drawn and furnished: its door, the two sets of baths and of
// the rest garden that bring what a sauna does not list itself, each one
// click, then the pieces.
Script perfect_sauna(Player& p)
{
    PLAY(road::new_inn(p, "Award Inn"));
    PLAY(road::draw_room(p, "Sauna", sauna));
    const int32_t mx = (sauna.x1 + sauna.x2) / 2, my = (sauna.y1 + sauna.y2) / 2;
    PLAY(road::place_item_from(p, mx, my, "DOOR", "DOOR", "DEMO\\DOOR01", mx, sauna.y2));
    PLAY(road::place_set(p, mx, my, "SAUNA", "SAUNABENCH", "DEMO\\SAUNASET01", sauna.x1 + 11,
                         sauna.y1 + 2));
    PLAY(road::place_set(p, mx, my, "SAUNA", "SAUNABENCH", "DEMO\\SAUNASET02", sauna.x1 + 12,
                         sauna.y1 + 6));
    for (const Piece& s : pieces)
        PLAY(road::place_item(p, s.item_class, s.type, s.code, sauna.x1 + s.x, sauna.y1 + s.y));
    if (shown("ItemListEx"))
        PLAY(p.click("ItemListExCloseButton"));
    const Layout* l = sauna_layout();
    PLAY_REQUIRE(l, "the sauna's layout");
    p.note("sauna " + std::to_string(l->width) + " x " + std::to_string(l->height) + ", " +
           std::to_string(l->item_count()) + " items, rated " +
           std::to_string(l->quality_rating()));
    PLAY_REQUIRE(l->quality_rating() >= 100, "the sauna rated " << l->quality_rating());
}

// The inn with its perfect sauna opened and saved on its first morning.
class TourAwardRoom : public FrameClockShell
{};

TEST_F(TourAwardRoom, ThePerfectSaunaIsBuiltByClicksAndTheInnOpened)
{
    fs::remove(leg_save::kept("TourAwardRoom", "AWARDINN1.SAV"));
    Player& p = player();
    auto leg = [](Player& p) -> Script {
        PLAY(perfect_sauna(p));
        PLAY(road::open_hotel(p));
        PLAY(leg_save::save_and_keep(p, "AwardInn1", "TourAwardRoom", "AWARDINN1.SAV"));
    };
    EXPECT_EQ(run(leg(p), 2400), 0);
    EXPECT_TRUE(p.ok);
}

// The award box stays a minute of the frame clock: the legs read it at the
// shell's reading pace.
class AwardBoxLeg : public Tour
{
protected:
    void SetUp() override
    {
        Tour::SetUp();
        leg_save::take(user_dir(), "TourAwardRoom", "AWARDINN1.SAV");
    }
};

const AwardBox& award_box()
{
    return menu_manager.menu_set->award_box;
}

// The award the box was shown with, as the award table words it.
const AwardRow* boxed_award()
{
    return award_box().award ? award_res.row(award_box().award) : nullptr;
}

// The inn loaded and played to the close of its first day, which finds the
// sauna rated 100 and shows the award box with the award's words.
Script award_shown(Player& p)
{
    PLAY(road::load_game(p, "AwardInn1"));
    const int32_t first_day = game_clock.day;
    PLAY(road::run_until(
        p, [] { return shown("AwardBox"); }, 2, "the award box"));
    FrameClockShell::reading_pace();
    PLAY_REQUIRE(game_clock.day == first_day + 1,
                 "the box comes with the first day's close, not on day "
                     << game_clock.day - first_day + 1);
    PLAY_REQUIRE(award_list.count() == 1, award_list.count() << " awards won");
    const AwardRecord* won = award_list.get(1);
    PLAY_REQUIRE(won && won->type == award_box().award,
                 "the box shows award " << award_box().award << ", not the one won");
    // The perfect room draws one of the awards above the restaurant's.
    PLAY_REQUIRE(won->type >= 2 && won->type <= award_res.count, "award type " << won->type);
    const AwardRow* row = boxed_award();
    PLAY_REQUIRE(row, "the award's row");
    PLAY_REQUIRE(text_of("AwardBox_Top_Text") == row->text3,
                 "the box reads \"" << text_of("AwardBox_Top_Text") << "\", not \"" << row->text3
                                    << "\"");
    PLAY(shoot(p, "AwardBox", "award-box", tour::shows_marks_in("AwardBox_Top_Text")));
}

// Its button to the list: the information menu opens on the company
// information's awards page, whose one row names the award won.
Script award_to_list(Player& p)
{
    PLAY(award_shown(p));
    const std::string title = boxed_award()->text1;
    PLAY(p.click("AwardBoxGoToListButton"));
    PLAY(p.wait_for([] { return !shown("AwardBox") && shown("InfoMenu"); }, 10,
                    "the information menu instead of the box"));
    const InfoSubMenuCompanyInfo& info = menu_manager.menu_set->info_sub_menu_company_info;
    PLAY(p.wait_for([] { return shown("InfoSubMenuCompanyInfoAwardsPanelGroup"); }, 10,
                    "the awards page"));
    PLAY_REQUIRE(info.current_page == InfoSubMenuCompanyInfo::page_awards,
                 "page " << int(info.current_page));
    PLAY(p.wait_for(
        [&] {
            const auto names = shown_named("InfoSubMenuCompanyInfoAwardsListRecordText01");
            return names.size() == 1 &&
                   text_of("InfoSubMenuCompanyInfoAwardsListRecordText01") == title;
        },
        10, "one row naming \"" + title + "\""));
    PLAY(shoot(p, "InfoMenu", "award-list",
               tour::shows_marks_in("InfoSubMenuCompanyInfoAwardsListRecordText01")));
}

// Its close button: the box goes and nothing opens in its place.
Script award_closed(Player& p)
{
    PLAY(award_shown(p));
    PLAY(p.click("AwardBoxCloseButton"));
    PLAY(p.wait_for([] { return !shown("AwardBox"); }, 10, "the box closed"));
    co_await frames(5);
    PLAY_REQUIRE(!shown("InfoMenu"), "no information menu after the close button");
    PLAY_REQUIRE(award_list.count() == 1, "the award kept");
}

class TourAwardBox : public AwardBoxLeg
{};
class TourAwardBoxPictured : public AwardBoxLeg
{};
class TourAwardBoxClose : public AwardBoxLeg
{};
class TourAwardBoxClosePictured : public AwardBoxLeg
{};

TEST_F(TourAwardBox, ToListByControls)
{
    by_controls(award_to_list, 800);
}

TEST_F(TourAwardBoxPictured, ToListPictures)
{
    pictured(award_to_list, 800);
}

TEST_F(TourAwardBoxClose, CloseByControls)
{
    by_controls(award_closed, 800);
}

TEST_F(TourAwardBoxClosePictured, ClosePictures)
{
    pictured(award_closed, 800);
}

} // namespace
