// The main road's inn pictured on the gl device, in two play-throughs:
// the first, headless, builds and opens the inn as the player builds it,
// plays until guests stand in the lobby and one at the front desk, stops
// the clock and saves the game; the second loads that save on the gl
// device, takes a screenshot with the Print key, lets the clock run until
// the guests have walked on and takes another. The pictures, kept in the
// build folder, differ where each guest's figure stood and are alike on
// the bare floor around them.
#include "GuestsInView.h"
#include "PlayShell.h"
#include "Road.h"
#include "ViewPicture.h"

#include "en/GameSys.h"
#include "floors/Floor.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "support/SaveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace play;

// A screen point and the unit whose figure was pictured there (0 for a
// bare point of the lobby's floor).
struct Spot
{
    int32_t unit = 0, x = 0, y = 0;
    bool at_desk = false;
};

// Pixels of the 5 x 5 box around the point that differ between the two
// pictures by more than the light's drift in any channel.
int changed_around(const pack_shots::Bmp& a, const pack_shots::Bmp& b, const Spot& s)
{
    int n = 0;
    for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -2; dx <= 2; ++dx) {
            const int32_t x = s.x + dx, y = s.y + dy;
            if (x >= 0 && y >= 0 && x < a.width && y < a.height && x < b.width && y < b.height)
                n += !pack_shots::near(a.at(x, y), b.at(x, y), 24);
        }
    return n;
}

// No figure over the 9 x 9 box around the point.
bool bare(int32_t x, int32_t y)
{
    for (int32_t dy = -4; dy <= 4; dy += 4)
        for (int32_t dx = -4; dx <= 4; dx += 4)
            if (guests::figure_over(x + dx, y + dy))
                return false;
    return true;
}

// The lobby's cells four cells around the guest, on the screen, clear of
// the windows and of every figure: their screen points.
std::vector<Spot> bare_cells_near(const guests::InView& g)
{
    std::vector<Spot> out;
    const Floor* f = viewed_floor();
    if (!f)
        return out;
    int32_t cx = 0, cy = 0;
    f->world_to_grid(g.guest->position.x, g.guest->position.y, cx, cy);
    for (const auto& [dx, dy] :
         {std::pair{4, 0}, {-4, 0}, {0, 4}, {0, -4}, {4, 4}, {-4, 4}, {4, -4}, {-4, -4}}) {
        const int32_t x = cx + dx, y = cy + dy;
        Spot s;
        if (x >= 1 && y >= 1 && x < f->width - 1 && y < f->height - 1 && !road::room_at(*f, x, y) &&
            screen_of_cell(*f, float(x) + 0.5f, float(y) + 0.5f, s.x, s.y) &&
            !road::covered(s.x, s.y) && bare(s.x, s.y))
            out.push_back(s);
    }
    return out;
}

// Guests in the lobby whose figures show in front of the others, at two
// points of the screen at least, one of them at the desk.
bool lobby_pictured(const std::vector<guests::InView>& seen)
{
    std::set<std::pair<int32_t, int32_t>> at;
    bool desk = false;
    for (const guests::InView& g : seen)
        if (g.in_lobby && g.in_front) {
            at.emplace(g.x, g.y);
            desk = desk || g.at_desk;
        }
    return desk && at.size() >= 2;
}

// The inn's guests have begun to check in.
bool checking_in()
{
    for (int32_t n = 1; n <= unit_array.count(); ++n)
        if (const auto* g = dynamic_cast<const UnitGuest*>(unit_array.get(n)); g && g->desk_item)
            return true;
    return false;
}

// The clock runs at the normal speed until the lobby shows guests and one
// at the desk, then stops; the figures are read again once it stands, as
// guests seen walking may have walked on.
Script stop_with_lobby_pictured(Player& p)
{
    for (int look = 0; look < 8; ++look) {
        if (game_sys.speed != 1.0f)
            PLAY(p.click("TopMenuNormalSpeedButton"));
        PLAY(p.wait_for([] { return lobby_pictured(guests::in_view()); }, 300,
                        "guests in the lobby and one at the desk"));
        PLAY(road::stop_time(p));
        if (lobby_pictured(guests::in_view()))
            co_return;
    }
    PLAY_REQUIRE(lobby_pictured(guests::in_view()),
                 "guests in the lobby and one at the desk with the clock stopped");
}

const char* const kept_save = "LOBBY1.SAV";

std::string output_folder(const std::string& test)
{
    return std::string(TAVRIN_TEST_OUTPUT_DIR) + "/" + test;
}

Script build_until_lobby(Player& p, std::string& file)
{
    PLAY(road::new_inn(p, "The Lakeside"));
    PLAY(road::furnish_hotel(p));
    PLAY(road::open_hotel(p));
    // The item browser put away: it lies over the lobby and takes the
    // system menu's key.
    PLAY(p.click("ItemListExCloseButton"));
    PLAY(p.wait_for([] { return !shown_control("ItemListExCloseButton"); }, 10,
                    "the item browser put away"));
    // The fastest speed until the first guest goes to the desk.
    PLAY(road::run_until(p, checking_in, 1, "a guest checking in"));
    PLAY(stop_with_lobby_pictured(p));
    PLAY(road::save_game(p, "Lobby1", file));
}

class MainRoadLobby : public PlayShell
{};

// Saved for the picture below: the road's inn on its first day, its clock
// stopped while guests stand in the lobby and one at the desk.
TEST_F(MainRoadLobby, TheInnIsSavedWhileGuestsStandInTheLobbyAndAtTheDesk)
{
    std::filesystem::remove(output_folder("MainRoadLobby") + "/" + kept_save);
    Player& p = player();
    std::string file;
    EXPECT_EQ(run(build_until_lobby(p, file), 2000), 0);
    ASSERT_TRUE(p.ok);
    const std::vector<uint8_t> save = save_bytes::of_file(file);
    ASSERT_FALSE(save.empty()) << file;
    save_bytes::to_file(output_folder("MainRoadLobby") + "/" + kept_save, save);
}

// The lobby pictured with its guests, then again once the clock has run
// until none of them stands where they were: each guest's figure made the
// difference where its unit stood, and the bare floor around them is the
// same in both pictures.
Script picture_lobby(Player& p)
{
    PLAY(load_lobby_view(p, "Lobby1"));
    if (game_sys.speed != 0.0f || !lobby_pictured(guests::in_view()))
        PLAY(stop_with_lobby_pictured(p));
    std::vector<Spot> guests_at, floor_at;
    for (const guests::InView& g : guests::in_view())
        if (g.in_lobby && g.in_front) {
            guests_at.push_back({g.unit, g.x, g.y, g.at_desk});
            for (const Spot& s : bare_cells_near(g))
                floor_at.push_back(s);
        }
    pack_shots::Bmp with_guests, without;
    PLAY(picture_view(p, with_guests, "main-road-lobby.png"));
    // The clock runs until no figure shows where the guests stood.
    auto all_gone = [&] {
        return std::none_of(guests_at.begin(), guests_at.end(),
                            [](const Spot& s) { return guests::figure_over(s.x, s.y); });
    };
    for (int look = 0; look < 8 && !(game_sys.speed == 0.0f && all_gone()); ++look) {
        PLAY(p.click("TopMenuNormalSpeedButton"));
        PLAY(p.wait_for(all_gone, 300, "the guests gone from where they stood"));
        PLAY(road::stop_time(p));
    }
    PLAY_REQUIRE(all_gone(), "the guests gone from where they stood with the clock stopped");
    PLAY(picture_view(p, without, "main-road-lobby-later.png"));
    int drawn = 0, at_desk = 0, desk_drawn = 0, plain = 0, still_bare = 0;
    for (const Spot& g : guests_at) {
        const int n = changed_around(with_guests, without, g);
        drawn += n >= 8;
        at_desk += g.at_desk;
        desk_drawn += g.at_desk && n >= 8;
        p.note("guest " + std::to_string(g.unit) + (g.at_desk ? " at the desk" : "") + " at " +
               std::to_string(g.x) + ", " + std::to_string(g.y) + ": " + std::to_string(n) +
               " of 25 pixels changed once it had gone");
    }
    for (const Spot& s : floor_at)
        if (bare(s.x, s.y)) {
            ++still_bare;
            plain += changed_around(with_guests, without, s) <= 2;
        }
    p.note(std::to_string(plain) + " of " + std::to_string(still_bare) +
           " bare points of the floor alike in both pictures");
    PLAY_REQUIRE(drawn == int(guests_at.size()),
                 drawn << " of " << guests_at.size() << " guests in the lobby drawn there");
    PLAY_REQUIRE(desk_drawn > 0 && desk_drawn == at_desk,
                 desk_drawn << " of " << at_desk << " guests at the desk drawn there");
    PLAY_REQUIRE(still_bare > 0 && plain == still_bare,
                 plain << " of " << still_bare
                       << " bare points of the floor alike in both pictures");
}

class MainRoadPictured : public PlayShell
{};

// The save above loaded on the gl device and pictured.
TEST_F(MainRoadPictured, GuestsInTheLobbyAndAtTheDeskAreDrawnWhereTheyStand)
{
    const std::vector<uint8_t> kept =
        save_bytes::of_file(output_folder("MainRoadLobby") + "/" + kept_save);
    ASSERT_FALSE(kept.empty()) << "the inn's save of MainRoadLobby";
    save_bytes::to_file(user_dir() + "/SAVE/GAME/" + kept_save, kept);
    bool skipped = false;
    const bool done = run_on_gl(picture_lobby(player()), 3000, skipped);
    if (skipped)
        GTEST_SKIP() << "no Xvfb";
    EXPECT_TRUE(done);
}

} // namespace
