// Saved games played as a person plays them: the main road's inn saved
// from the system menu, the game quit and the save loaded from the main
// menu's load screen, where the hotel, its rooms, staff, money and date are
// back and the game in the load's own frame holds the very bytes of the
// save; the loaded game plays on. One seed and the same clicks save the
// same bytes twice. A damaged save picked in the load screen is refused
// with the load's text and leaves the game, or the main menu, exactly as
// it was.
#include "PlayShell.h"
#include "Road.h"

#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en2d/DialogObject.h"
#include "en3d/SceneSector.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "grounds/Town.h"
#include "savegame/GameFile.h"
#include "win32/MsgBox.h"
#include "world/World.h"
#include "world/WorldView.h"

#include "support/RecordingScreenServices.h"
#include "support/SaveBytes.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <spawn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace play;
namespace fs = std::filesystem;

// The texts of the message boxes the player was shown, each answered with
// its default button as the player's click.
std::vector<std::string>& boxes()
{
    static std::vector<std::string> b;
    return b;
}

int box_seen(const char* text, const char*, uint32_t style)
{
    boxes().emplace_back(text ? text : "");
    return plat::default_answer(style);
}

// What the player finds of the game and the inn: the date, the company's
// money, the inn standing in its town's world with its outside in the
// scene and the camera on it, the enter button, the inn's floors, rooms,
// staff and units, and the town's customers.
struct Seen
{
    int32_t day = 0, minute = 0;
    int64_t cash = 0;
    std::string inn;
    bool in_world = false, outside_in_scene = false, at_camera = false, enter_shown = false;
    int32_t floors = 0, floors_in_world = 0, rooms = 0, layouts = 0, staff = 0, units = 0;
    std::string customers;
    bool operator==(const Seen&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Seen& s)
    {
        return o << "day " << s.day << " minute " << s.minute << ", cash " << s.cash << ", inn \""
                 << s.inn << "\": in its world " << s.in_world << ", outside in the scene "
                 << s.outside_in_scene << ", at the camera " << s.at_camera << ", enter button "
                 << s.enter_shown << ", floors " << s.floors << " (" << s.floors_in_world
                 << " in the world), rooms " << s.rooms << ", layouts " << s.layouts << ", staff "
                 << s.staff << ", units " << s.units << "; " << s.customers;
    }
};

Seen seen()
{
    Seen s;
    s.day = game_clock.day;
    s.minute = static_cast<int32_t>(game_clock.minute);
    if (const Group* g = group_list.get(group_list.player_group_number))
        s.cash = static_cast<int64_t>(g->cash);
    s.customers = road::day_figures();
    const Firm* f = road::player_inn();
    const Town* t = town_array.current_town();
    if (!f || !t)
        return s;
    const World* w = world_array.get(t->world);
    s.inn = f->name;
    s.in_world = w && f->world == w;
    s.outside_in_scene =
        w && w->scene && f->exterior_sector && f->exterior_sector->scene == w->scene;
    s.at_camera = world_view.duzav_at_camera() == f->number;
    const DialogObject* enter = shown_control("TopMenuEnterFirmButton");
    s.enter_shown = enter && unclickable(*enter).empty();
    s.floors = f->floor_count();
    for (int32_t n = 1; n <= f->floor_count(); ++n)
        if (const Floor* fl = f->get_floor(n)) {
            s.floors_in_world += fl->world_sector != nullptr;
            s.rooms += fl->room_count();
        }
    s.layouts = f->layout_count();
    s.staff = f->staff_record_count();
    s.units = f->unit_count();
    return s;
}

// The running game as a save would write it, taken aside without a file.
std::vector<uint8_t> game_image()
{
    GameFile image;
    std::vector<uint8_t> out;
    return image.save_image(out) ? out : std::vector<uint8_t>();
}

// Every shown dialog object with its place, from the outermost in: what
// the screen offers.
std::vector<std::string> shown_screen()
{
    std::vector<std::string> out;
    std::function<void(const DialogObject*, int)> walk = [&](const DialogObject* o, int depth) {
        if (!o || !o->is_shown())
            return;
        out.push_back(std::string(size_t(depth), ' ') + (o->name ? o->name : "-") + " " +
                      std::to_string(o->rect.x1) + "," + std::to_string(o->rect.y1) +
                      (o->is_enabled() ? "" : " disabled"));
        if (o->kind != DialogGroup::kind_group)
            return;
        const auto* g = static_cast<const DialogGroup*>(o);
        for (uint32_t i = 0; i < g->member_count(); ++i)
            walk(g->member_at(i), depth + 1);
    };
    for (uint32_t i = 0; i < dialog_manager.root.member_count(); ++i)
        walk(dialog_manager.root.member_at(i), 0);
    return out;
}

// A save file's bytes with its header naming another save.
std::vector<uint8_t> renamed(std::vector<uint8_t> bytes, const std::string& name)
{
    // The name block: its 16-bit length at byte 56, its 128 bytes behind.
    constexpr size_t at = 58;
    if (bytes.size() >= at + GameFile::name_size) {
        std::memset(bytes.data() + at, 0, GameFile::name_size);
        std::memcpy(bytes.data() + at, name.data(), std::min<size_t>(name.size(), 127));
    }
    return bytes;
}

// The running game as the loading screen opens and closes: at the start
// of a load, and at its end (the loaded game, or the one a refused file
// left standing), in the frame of the load.
struct LoadMoment
{
    std::vector<uint8_t> before, after;
    bool ended = false;
};
std::vector<LoadMoment>& load_moments()
{
    static std::vector<LoadMoment> m;
    return m;
}

// The loads of saved games open the loading screen with kind 2.
void note_load_moment(const std::string& call)
{
    std::vector<LoadMoment>& m = load_moments();
    if (call == "begin 2")
        m.push_back({game_image(), {}, false});
    else if (call == "end" && !m.empty() && !m.back().ended) {
        m.back().after = game_image();
        m.back().ended = true;
    }
}

class SaveReload : public PlayShell
{
protected:
    void SetUp() override
    {
        PlayShell::SetUp();
        boxes().clear();
        load_moments().clear();
        plat::set_box_answer_hook(box_seen);
        screens_.emplace();
        screens_->on_call = note_load_moment;
    }
    void TearDown() override
    {
        screens_.reset();
        plat::set_box_answer_hook(nullptr);
        PlayShell::TearDown();
    }
    // The save folder of the run, in the unix form.
    std::string save_folder() const { return user_dir() + "/SAVE/GAME"; }

private:
    std::optional<PassingScreenServices> screens_;
};

// The body of a save, behind its header: what the sections hold.
std::vector<uint8_t> body_of(const std::vector<uint8_t>& save)
{
    if (save.size() <= save_bytes::header_size)
        return {};
    return {save.begin() + long(save_bytes::header_size), save.end()};
}

// The main road's inn: built, its lobby given a guest room, opened; the
// view outside again and the clock stopped.
Script the_roads_inn(Player& p)
{
    PLAY(road::start_a_game(p));
    PLAY(road::buy_plot(p));
    PLAY(road::build_inn(p, "Lantern Inn"));
    PLAY(road::enter_inn(p));
    PLAY(road::draw_room(p, "Guest room", {12, 5, 20, 13}));
    PLAY(road::open_hotel(p));
    PLAY(p.click("TopMenuQuitFirmButton"));
    PLAY(p.wait_for([] { return viewed_floor() == nullptr; }, 30, "the inn seen from outside"));
}

// The load screen shown, the row of the save picked and loaded; over a
// running game the question answered yes. The load's box, when it shows
// one, is read and answered.
Script try_load(Player& p, std::string name, bool in_game)
{
    if (in_game) {
        PLAY(p.press(SDL_SCANCODE_ESCAPE));
        PLAY(p.click("GameMenuLoadGameButton"));
    } else {
        PLAY(p.click("MainMenuLoadGameButton"));
    }
    PLAY(road::pick_save(p, name));
    PLAY(p.click("LoadGameMenuLoadButton"));
    if (in_game)
        PLAY(p.click("PopupDialogYesButton"));
}

// A save that must be refused: tried, its box read, the load screen and
// the system menu closed again; the box's text.
Script refused_load(Player& p, std::string name, bool in_game, std::string& box)
{
    const size_t shown_before = boxes().size();
    box.clear();
    PLAY(try_load(p, name, in_game));
    PLAY(p.wait_for([&] { return boxes().size() > shown_before; }, 30, "the refusal's box"));
    box = boxes().back();
    PLAY(p.click("LoadGameMenuExitButton"));
    PLAY(p.wait_for([] { return !shown("LoadGameMenu"); }, 10, "the load screen closed"));
    // Over a game the system menu may still stand behind.
    if (in_game && shown_control("GameMenu"))
        PLAY(p.click("GameMenuContinueButton"));
    p.note("\"" + name + "\" refused: " + box);
}

std::string output_folder(const std::string& test)
{
    return std::string(TAVRIN_TEST_OUTPUT_DIR) + "/" + test;
}
// The first save of the inn, kept for the play-through that plays it on.
const char* const kept_inn_save = "LANTERN1.SAV";

struct Reload
{
    Seen saved, loaded, entered;
    std::vector<uint8_t> first, at_load;
    LoadMoment refusal;
    std::string box;
    bool inside = false;
};

Script save_quit_load(Player& p, const std::string& folder, Reload& r)
{
    PLAY(the_roads_inn(p));
    PLAY(road::stop_time(p));
    r.saved = seen();
    std::string file;
    PLAY(road::save_game(p, "Lantern1", file));
    PLAY_REQUIRE(!file.empty(), "the save's file");
    r.first = save_bytes::of_file(file);
    // The same save cut in half, under a name of its own, lies beside it.
    std::vector<uint8_t> cut = renamed(r.first, "Lantern cut");
    cut.resize(cut.size() / 2);
    save_bytes::to_file(folder + "/CUT.SAV", cut);
    PLAY(road::quit_to_main_menu(p));
    const size_t loads = load_moments().size();
    PLAY(road::load_game(p, "Lantern1"));
    PLAY_REQUIRE(load_moments().size() == loads + 1 && load_moments().back().ended,
                 "the load opened and closed the loading screen");
    r.at_load = load_moments().back().after;
    r.loaded = seen();
    // A refused load over the loaded game.
    PLAY(refused_load(p, "Lantern cut", true, r.box));
    PLAY_REQUIRE(load_moments().size() == loads + 2, "the refused load was tried");
    r.refusal = load_moments().back();
    PLAY(road::enter_inn(p));
    r.entered = seen();
    r.inside = viewed_floor() != nullptr;
}

TEST_F(SaveReload, TheInnComesBackFromTheLoadScreenWithItsBytes)
{
    fs::remove(output_folder("SaveReload") + "/" + kept_inn_save);
    Player& p = player();
    Reload r;
    EXPECT_EQ(run(save_quit_load(p, save_folder(), r), 2000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(r.saved.in_world && r.saved.outside_in_scene && r.saved.at_camera &&
                r.saved.enter_shown)
        << r.saved;
    EXPECT_GE(r.saved.rooms, 1) << r.saved;
    // The hotel's view, the enter button, the rooms, staff, money and date.
    EXPECT_EQ(r.loaded, r.saved);
    // The game as the load left it, in the load's own frame, is the save:
    // every section, byte for byte.
    ASSERT_FALSE(r.first.empty());
    EXPECT_EQ(save_bytes::first_difference(body_of(r.first), body_of(r.at_load)), "");
    // The refused file leaves the loaded game exactly as it stood.
    EXPECT_EQ(r.box, "Error loading file.");
    ASSERT_TRUE(r.refusal.ended);
    EXPECT_EQ(save_bytes::first_difference(r.refusal.before, r.refusal.after), "");
    // Inside again: the lobby with its guest room.
    EXPECT_EQ(r.entered.rooms, r.saved.rooms);
    EXPECT_TRUE(r.inside);
    // The save is played on by the next play-through.
    save_bytes::to_file(output_folder("SaveReload") + "/" + kept_inn_save, r.first);
}

// The inn's save of the play-through above, loaded from the main menu and
// played three days on in two legs, each its own play-through: two days,
// then saved from the system menu again; that save loaded and a third day
// played.
// The town's customers turned away, each as its number and the first day
// of the stay it chose.
std::vector<std::pair<int32_t, int32_t>> customers_refused()
{
    std::vector<std::pair<int32_t, int32_t>> out;
    if (const Town* t = town_array.current_town())
        for (int32_t i = 1; i <= t->customers.count(); ++i)
            if (const Customer* c = t->customers.get(i); c && !c->leader && c->has_refusal())
                out.emplace_back(i, c->first_day);
    return out;
}

struct Leg
{
    const char* from;      // the play-through whose save it loads
    const char* file;      // that save's file
    const char* save_name; // its name in the load screen
    int days;              // days played
    const char* next_file; // the file it keeps for the next leg, or none
};

struct LegSeen
{
    Seen loaded, after;
    std::vector<uint8_t> at_load, saved;
    std::vector<std::pair<int32_t, int32_t>> refused_at_load, refused_after;
};

Script play_leg(Player& p, const Leg& leg, LegSeen& r)
{
    PLAY(p.wait_for([] { return shown("MainMenuLoadGameButton"); }, 100, "the main menu"));
    PLAY(road::load_game(p, leg.save_name));
    PLAY_REQUIRE(!load_moments().empty() && load_moments().back().ended,
                 "the load opened and closed the loading screen");
    r.at_load = load_moments().back().after;
    r.loaded = seen();
    r.refused_at_load = customers_refused();
    PLAY(road::run_days(p, leg.days));
    PLAY(road::stop_time(p));
    r.after = seen();
    r.refused_after = customers_refused();
    if (leg.next_file) {
        std::string file;
        PLAY(road::save_game(p, "Lantern2", file));
        r.saved = save_bytes::of_file(file);
    }
}

class PlayedLeg : public SaveReload
{
protected:
    void play_leg_test(const Leg& leg, const std::string& test);
};

void PlayedLeg::play_leg_test(const Leg& leg, const std::string& test)
{
    const std::string folder = save_folder();
    if (leg.next_file)
        fs::remove(output_folder(test) + "/" + leg.next_file);
    const std::vector<uint8_t> kept = save_bytes::of_file(output_folder(leg.from) + "/" + leg.file);
    ASSERT_FALSE(kept.empty()) << "the inn's save of " << leg.from;
    save_bytes::to_file(folder + "/" + leg.file, kept);
    Player& p = player();
    LegSeen r;
    EXPECT_EQ(run(play_leg(p, leg, r), 2000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(save_bytes::first_difference(body_of(kept), body_of(r.at_load)), "");
    EXPECT_EQ(r.loaded.inn, "Lantern Inn");
    EXPECT_TRUE(r.loaded.in_world && r.loaded.enter_shown) << r.loaded;
    EXPECT_GE(r.after.day, r.loaded.day + leg.days);
    EXPECT_TRUE(r.after.in_world && r.after.outside_in_scene) << r.after;
    EXPECT_EQ(r.after.rooms, r.loaded.rooms);
    // The town's customers go on choosing their stays: the inn has no bed
    // yet, so every choice turns it down, and customers turned away since
    // the load are among them.
    size_t new_refusals = 0;
    for (const auto& c : r.refused_after)
        new_refusals += std::find(r.refused_at_load.begin(), r.refused_at_load.end(), c) ==
                        r.refused_at_load.end();
    EXPECT_GT(new_refusals, 0u) << r.refused_after.size() << " turned away, "
                                << r.refused_at_load.size() << " at the load";
    if (leg.next_file) {
        ASSERT_FALSE(r.saved.empty());
        save_bytes::to_file(output_folder(test) + "/" + leg.next_file, r.saved);
    }
}

class SaveReloadPlaysOn : public PlayedLeg
{};

TEST_F(SaveReloadPlaysOn, TheLoadedInnPlaysTwoDaysAndIsSavedAgain)
{
    play_leg_test({"SaveReload", kept_inn_save, "Lantern1", 2, "LANTERN2.SAV"},
                  "SaveReloadPlaysOn");
}

class SaveReloadPlaysFurther : public PlayedLeg
{};

TEST_F(SaveReloadPlaysFurther, TheInnSavedTwoDaysOnLoadsAndPlaysAThirdDay)
{
    play_leg_test({"SaveReloadPlaysOn", "LANTERN2.SAV", "Lantern2", 1, nullptr},
                  "SaveReloadPlaysFurther");
}

} // namespace

namespace {

// A save of the pack (the sandbox's start, which the game wrote) and the
// damage done to it: cut in half, or one byte of a section flipped where
// the file names the size of what follows, the section's first count or
// block length. A flipped byte elsewhere may well load: the file holds no
// check of its values.
struct Damage
{
    std::string what;
    int32_t section = 0; // 0: cut in half, -1: cut in the header
    size_t offset = 0;   // the flipped byte, from the section's start
};

std::vector<Damage> damages()
{
    std::vector<Damage> out = {{"cut in half", 0, 0}, {"cut in its header", -1, 0}};
    for (int32_t s = 1; s <= 31; ++s) {
        // The sections that open with a block: the high byte of its
        // length. The others open with plain counts: the top byte of the
        // first that counts slots (the worlds' after their counter and the
        // current world).
        const bool block = s <= 4 || s == 28 || s >= 30;
        const size_t offset = block ? 1 : s == 5 ? 11 : 3;
        out.push_back(
            {"section " + std::to_string(s) + " byte " + std::to_string(offset), s, offset});
    }
    return out;
}

std::vector<uint8_t> damaged(const std::vector<uint8_t>& save, const Damage& d)
{
    std::vector<uint8_t> b = renamed(save, "Damaged");
    if (d.section <= 0) {
        b.resize(d.section == 0 ? b.size() / 2 : save_bytes::header_size / 2);
        return b;
    }
    const std::vector<size_t> starts = save_bytes::section_starts(b);
    if (starts.size() == 31)
        b[starts[size_t(d.section - 1)] + d.offset] ^= 0x80;
    return b;
}

constexpr int32_t damage_groups = 6;

struct Refusal
{
    std::string what, box;
    bool game_kept = false, screen_kept = false;
};

Script refuse_damaged(Player& p, bool in_game, int32_t group, const std::string& folder,
                      const std::vector<uint8_t>& save, std::vector<Refusal>& out)
{
    if (in_game)
        PLAY(road::start_a_game(p));
    else
        PLAY(p.wait_for([] { return shown("MainMenuLoadGameButton"); }, 100, "the main menu"));
    co_await frames(5); // the menus take their state
    const std::vector<Damage> all = damages();
    const size_t per_group = (all.size() + damage_groups - 1) / damage_groups;
    for (size_t i = per_group * size_t(group); i < per_group * size_t(group + 1) && i < all.size();
         ++i) {
        save_bytes::to_file(folder + "/DAMAGED.SAV", damaged(save, all[i]));
        const std::vector<std::string> screen = shown_screen();
        const size_t loads = load_moments().size();
        Refusal r;
        r.what = all[i].what;
        PLAY(refused_load(p, "Damaged", in_game, r.box));
        co_await frames(2);
        PLAY_REQUIRE(load_moments().size() == loads + 1 && load_moments().back().ended,
                     "the load of the damaged save was tried");
        const LoadMoment& m = load_moments().back();
        r.game_kept = !m.before.empty() && m.before == m.after;
        r.screen_kept = shown_screen() == screen;
        if (!r.screen_kept) {
            std::string d;
            for (const std::string& l : shown_screen())
                if (std::find(screen.begin(), screen.end(), l) == screen.end())
                    d += " +[" + l + "]";
            for (const std::string& l : screen) {
                const std::vector<std::string> now = shown_screen();
                if (std::find(now.begin(), now.end(), l) == now.end())
                    d += " -[" + l + "]";
            }
            p.note("screen changed:" + d);
        }
        if (!r.game_kept)
            p.note("after the refusal: " + save_bytes::first_difference(m.before, m.after));
        out.push_back(r);
    }
}

class DamagedSave : public SaveReload, public testing::WithParamInterface<int32_t>
{
protected:
    void check(bool in_game)
    {
        const std::vector<uint8_t> save = save_bytes::of_file(pack / "DEMOSBX1.SAV");
        ASSERT_FALSE(save.empty()) << "the pack's sandbox save";
        // Listed in the load screen from the start, whole.
        save_bytes::to_file(save_folder() + "/DAMAGED.SAV", renamed(save, "Damaged"));
        Player& p = player();
        std::vector<Refusal> seen;
        EXPECT_EQ(run(refuse_damaged(p, in_game, GetParam(), save_folder(), save, seen), 2500), 0);
        ASSERT_TRUE(p.ok);
        EXPECT_FALSE(seen.empty());
        for (const Refusal& r : seen) {
            SCOPED_TRACE(r.what);
            EXPECT_EQ(r.box, "Error loading file.");
            EXPECT_TRUE(r.game_kept);
            EXPECT_TRUE(r.screen_kept);
        }
    }
};

TEST_P(DamagedSave, IsRefusedAtTheMainMenu)
{
    check(false);
}

TEST_P(DamagedSave, IsRefusedOverAGame)
{
    check(true);
}

INSTANTIATE_TEST_SUITE_P(Sections, DamagedSave, testing::Range(0, damage_groups));

} // namespace

namespace {

// The two runs of the same clicks, in legs handed on through saves: each
// leg starts the test program twice, one side a process, and compares the
// two sides' saves.
class SameClicks : public SaveReload
{
protected:
    // The variables that make a run of this test one of the two sides: the
    // file its save goes to, and the save of the leg before it loads.
    static constexpr const char* side_save = "TAVRIN_SAME_CLICKS_SAVE";
    static constexpr const char* side_from = "TAVRIN_SAME_CLICKS_FROM";

    // The test program started again for one side, in a process of its own
    // (a new process, not a fork: the forked copies would share the wake
    // handles of the parent's threads), its save written to the file.
    static pid_t start_side(const std::string& suite, const std::string& save,
                            const std::string& from)
    {
        const std::string filter = "--gtest_filter=" + suite + ".*";
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, side_save, std::strlen(side_save)) != 0 &&
                std::strncmp(*e, side_from, std::strlen(side_from)) != 0)
                env.emplace_back(*e);
        env.push_back(std::string(side_save) + "=" + save);
        if (!from.empty())
            env.push_back(std::string(side_from) + "=" + from);
        std::vector<char*> envp, argv;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = "/proc/self/exe";
        argv = {self.data(), const_cast<char*>(filter.c_str()), nullptr};
        std::fflush(stdout);
        std::fflush(stderr);
        pid_t child = 0;
        if (::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
            return 0;
        return child;
    }

    // The parties lodged at the player's inn or booked there.
    static int32_t inn_parties()
    {
        int32_t n = 0;
        const Firm* inn = road::player_inn();
        const Town* t = town_array.current_town();
        for (int32_t i = 1; inn && t && i <= t->customers.count(); ++i) {
            const Customer* c = t->customers.get(i);
            n += c && !c->leader &&
                 (c->lodging_firm == inn->number || c->booked_firm == inn->number);
        }
        return n;
    }

    static std::string save_name(int leg) { return "Twin" + std::to_string(leg); }
    static std::string save_file(int leg) { return "TWIN" + std::to_string(leg) + ".SAV"; }

    // Leg 1 builds the inn; a later leg loads the save of the one before.
    // Either plays its days and saves.
    static Script leg_then_saved(Player& p, int leg, int days, std::vector<uint8_t>& save,
                                 int32_t& parties)
    {
        if (leg == 1) {
            PLAY(road::new_inn(p, "Twin Inn"));
            PLAY(road::guest_room(p, {2, 8, 10, 16}, false));
            PLAY(road::front_desk(p, 18, 8));
            PLAY(road::open_hotel(p));
            // Out of the inn, whose build menus would take the Esc of the save.
            PLAY(p.click("TopMenuQuitFirmButton"));
            PLAY(p.wait_for([] { return viewed_floor() == nullptr; }, 30,
                            "the inn seen from outside"));
        } else {
            PLAY(p.wait_for([] { return shown("MainMenuLoadGameButton"); }, 100, "the main menu"));
            PLAY(road::load_game(p, save_name(leg - 1)));
        }
        PLAY(road::run_days(p, days));
        PLAY(road::stop_time(p));
        p.note(road::day_figures());
        parties = inn_parties();
        std::string file;
        PLAY(road::save_game(p, save_name(leg), file));
        save = save_bytes::of_file(file);
    }

    // Leg n of the two runs, from the saves the leg before kept.
    void play_leg(int leg, int days, const char* before)
    {
        const std::string suite =
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
        if (const char* to = std::getenv(side_save)) {
            // One side: the clock counts frames, not the machine's time.
            frame_clock = true;
            if (const char* from = std::getenv(side_from)) {
                const std::vector<uint8_t> kept = save_bytes::of_file(from);
                ASSERT_FALSE(kept.empty()) << "the save " << from;
                fs::create_directories(save_folder());
                save_bytes::to_file(save_folder() + "/" + save_file(leg - 1), kept);
            }
            Player& p = player();
            std::vector<uint8_t> save;
            int32_t parties = 0;
            EXPECT_EQ(run(leg_then_saved(p, leg, days, save, parties),
                          days * 500 + (leg == 1 ? 1500 : 600)),
                      0);
            EXPECT_TRUE(p.ok);
            // The same bytes must hold with the inn's guests in the game.
            EXPECT_GT(parties, 0);
            save_bytes::to_file(to, p.ok && parties > 0 ? save : std::vector<uint8_t>());
            return;
        }
        // The two sides side by side; their saves kept for the next leg.
        const std::string out = output_folder(suite);
        fs::create_directories(out);
        const std::string a = out + "/run-a.sav", b = out + "/run-b.sav";
        fs::remove(a);
        fs::remove(b);
        const std::string from_a = before ? output_folder(before) + "/run-a.sav" : "";
        const std::string from_b = before ? output_folder(before) + "/run-b.sav" : "";
        const pid_t first = start_side(suite, a, from_a);
        ASSERT_GT(first, 0);
        const pid_t second = start_side(suite, b, from_b);
        int status_a = 0, status_b = 0;
        ASSERT_EQ(::waitpid(first, &status_a, 0), first);
        ASSERT_GT(second, 0);
        ASSERT_EQ(::waitpid(second, &status_b, 0), second);
        EXPECT_TRUE(WIFEXITED(status_a) && WEXITSTATUS(status_a) == 0);
        EXPECT_TRUE(WIFEXITED(status_b) && WEXITSTATUS(status_b) == 0);
        const std::vector<uint8_t> save_a = save_bytes::of_file(a), save_b = save_bytes::of_file(b);
        ASSERT_FALSE(save_a.empty());
        ASSERT_FALSE(save_b.empty());
        EXPECT_EQ(save_bytes::first_difference(save_a, save_b), "");
    }
};

class SameClicksDays4 : public SameClicks
{};
class SameClicksDays6 : public SameClicks
{};
class SameClicksDays8 : public SameClicks
{};
class SameClicksDays10 : public SameClicks
{};

TEST_F(SameClicks, SaveTheSameBytesTwoDaysOn)
{
    play_leg(1, 2, nullptr);
}

TEST_F(SameClicksDays4, LoadedAndPlayedOnSaveTheSameBytesOnTheFourthDay)
{
    play_leg(2, 2, "SameClicks");
}

TEST_F(SameClicksDays6, LoadedAndPlayedOnSaveTheSameBytesOnTheSixthDay)
{
    play_leg(3, 2, "SameClicksDays4");
}

TEST_F(SameClicksDays8, LoadedAndPlayedOnSaveTheSameBytesOnTheEighthDay)
{
    play_leg(4, 2, "SameClicksDays6");
}

TEST_F(SameClicksDays10, LoadedAndPlayedOnSaveTheSameBytesTenDaysOn)
{
    play_leg(5, 2, "SameClicksDays8");
}

} // namespace

namespace {

// The sandbox's start save, cut: the sandbox screen's start refuses it
// with the load's text and gives the main menu back as it stood.
class DamagedStartSave : public SaveReload
{};

struct SandboxRefusal
{
    std::string box;
    bool screen_kept = false;
};

Script start_refused_sandbox(Player& p, SandboxRefusal& r)
{
    PLAY(p.wait_for([] { return shown("SandBox_Button"); }, 100, "the main menu"));
    co_await frames(5); // the menus take their state
    const std::vector<std::string> screen = shown_screen();
    const size_t shown_before = boxes().size();
    PLAY(p.click("SandBox_Button"));
    PLAY(p.click("SandBoxStartButton"));
    PLAY(p.wait_for([&] { return boxes().size() > shown_before; }, 60, "the refusal's box"));
    r.box = boxes().back();
    PLAY(p.click("SandBoxCancelButton"));
    PLAY(p.wait_for([] { return !shown("SandBoxStartButton"); }, 10, "the sandbox screen closed"));
    co_await frames(5);
    r.screen_kept = shown_screen() == screen;
}

TEST_F(DamagedStartSave, TheSandboxRefusesItsCutSave)
{
    std::vector<uint8_t> save = save_bytes::of_file(pack / "DEMOSBX1.SAV");
    ASSERT_FALSE(save.empty());
    save.resize(save.size() / 2);
    // The install's file is a link to the pack's: it is replaced, not
    // written through.
    pack.write("DEMOSBX1.SAV", std::string(save.begin(), save.end()));
    Player& p = player();
    SandboxRefusal r;
    EXPECT_EQ(run(start_refused_sandbox(p, r), 600), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(r.box, "Error loading file.");
    EXPECT_TRUE(r.screen_kept);
}

} // namespace
