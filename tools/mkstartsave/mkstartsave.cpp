// mkstartsave: the start saves of the demo pack, made by the game itself.
// It runs the game in the install folder, headless on the null device and
// without sound; once the main menu stands it starts each game in the demo
// town and writes it through the game's own save, under the name its
// sandbox or scenario row gives: the sandbox's bare town, and for the
// tutorial chapters and the scenarios the inn furnished in the build mode as
// a player furnishes it (chapter 8 starts on unbought land); chapter 1's inn
// is saved once its first guest waits at its front desk. The clocks are held,
// and the frame clock moves only with the frames, so that every run writes
// the same bytes.
//
//   mkstartsave <install folder> <module folder>
#include "Entry.h"
#include "Services.h"

#include "build/CObjectItem.h"
#include "build/CObjectNewLayout.h"
#include "build/CObjectRoom.h"
#include "build/FloorEdit.h"

#include "en/GameSys.h"
#include "en/services/GameFlowServices.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "floors/Floor.h"
#include "flow/EndCon.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "ilib/AsyncFile.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "savegame/GameFile.h"
#include "savegame/GameFileList.h"
#include "tables/FirmDefTables.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"
#include "units/UnitTables.h"
#include "win32/Clock.h"
#include "win32/Module.h"
#include "window/Window.h"
#include "window/WindowMsg.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>

namespace {

constexpr const char* usage = "usage: mkstartsave <install folder> <module folder>\n";
constexpr const char* town = "Lakeport";
constexpr const char* hotel = "DEMOINN";

// Where the view of a start save stands: outside, or inside the inn on its
// lobby or its upper floor, as the chapter's first pages expect it.
enum class View : int8_t
{
    outside,
    lobby,
    upper,
};

struct StartSave
{
    const char* file;
    const char* name;
    int32_t scenario; // 0 for the sandbox
    bool with_hotel;
    View view = View::outside;
    // The upper floor's second room a second guest-room layout of two
    // rooms, in place of the restaurant: the rooms a chapter removes.
    bool second_guest_layout = false;
    // The game played on until this many of the inn's guests wait at its
    // front desk: the guests a chapter's pages ask to click. The desk then
    // stands in the lobby's far corner, where the chapter's view of the
    // lobby looks.
    int32_t lobby_guests = 0;
};

// Chapter 1 begins by entering the inn, where a guest waits to be clicked;
// chapters 2, 3 and 6 teach the lobby's lists, floors and details and
// chapters 4 and 5 the upper floor's restaurant and guest room, on pages
// that hold the floor buttons back.
constexpr StartSave start_saves[] = {
    {"DEMOSBX1.SAV", "Lakeport", 0, false},
    {"TUTOR1.SAV", "Tutorial 1", 1, true, View::outside, false, 1},
    {"TUTOR2.SAV", "Tutorial 2", 2, true, View::lobby, true},
    {"TUTOR3.SAV", "Tutorial 3", 3, true, View::lobby},
    {"TUTOR4.SAV", "Tutorial 4", 4, true, View::upper},
    {"TUTOR5.SAV", "Tutorial 5", 5, true, View::upper},
    {"TUTOR6.SAV", "Tutorial 6", 6, true, View::lobby},
    {"TUTOR7.SAV", "Tutorial 7", 7, true},
    {"TUTOR8.SAV", "Tutorial 8", 8, false},
    {"TUTOR9.SAV", "Tutorial 9", 9, true},
    {"SCN11.SAV", "The Lakeport Inn", 11, true},
    {"SCN12.SAV", "A Month to Prove It", 12, true},
};
constexpr int32_t start_save_count = static_cast<int32_t>(std::size(start_saves));

constexpr int32_t last_chapter = 9; // scenarios 1 to 9 are the tutorial's chapters
constexpr float quarter = 1.5707964f;
constexpr int32_t guest_room = 1;
constexpr int32_t restaurant = 2;

// The game's first hotel; none when it has none.
Firm* first_hotel()
{
    for (int32_t n = 1; n <= firm_list.count(); ++n)
        if (Firm* f = firm_list.get(n); f && FirmType::is_duzav_type(f->firm_row))
            return f;
    return nullptr;
}

// A room drawn with the build mode's room cursor, as a drag leaves its
// rectangle, at the first place of the floor that takes it; 0 for none.
int32_t draw_room(FloorEdit& fe, const Floor& floor, int32_t kind, int32_t w, int32_t h)
{
    fe.set_mode(FloorEdit::mode_new_layout);
    auto* c = dynamic_cast<CObjectNewLayout*>(fe.cursor);
    if (!c)
        return 0;
    c->room_type = kind;
    c->set_floor(floor.number);
    c->height = floor.position.z;
    for (int32_t y = 0; y + h <= floor.height; ++y)
        for (int32_t x = 0; x + w <= floor.width; ++x) {
            c->set_rect(x, y, x + w - 1, y + h - 1);
            if (const int32_t v = c->can_place()) {
                const int32_t room = c->place(v);
                fe.set_mode(FloorEdit::mode_select);
                return room;
            }
        }
    fe.set_mode(FloorEdit::mode_select);
    return 0;
}

// The cursor moved over the cells of the rectangle (at their corner, or
// their middle with offset 0.5) and turned a quarter at a time up to the
// turns given, placed where it first may be; false when nowhere.
bool place_at_first(FloorEdit& fe, CObject& c, const Floor& floor, int32_t x1, int32_t y1,
                    int32_t x2, int32_t y2, float offset, int32_t turns)
{
    for (int32_t q = 0; q < turns; ++q)
        for (int32_t y = y1; y <= y2; ++y)
            for (int32_t x = x1; x <= x2; ++x) {
                float wx = 0.0f, wy = 0.0f;
                floor.grid_to_world(static_cast<float>(x) + offset, static_cast<float>(y) + offset,
                                    wx, wy);
                c.set_angles(static_cast<float>(q) * quarter, 0.0f, 0.0f);
                c.move_to(wx, wy, floor.position.z, 0);
                c.validate();
                if (const int32_t v = c.can_place()) {
                    const bool placed = c.place(v) != 0;
                    fe.set_mode(FloorEdit::mode_select);
                    return placed;
                }
            }
    fe.set_mode(FloorEdit::mode_select);
    return false;
}

// Another room of the layout, placed with the build mode's room cursor as
// the room type list's layouts place it, at the first place of the floor
// that takes it; false when none does.
bool add_room(FloorEdit& fe, const Floor& floor, int32_t layout)
{
    fe.set_mode(FloorEdit::mode_add_room);
    auto* c = dynamic_cast<CObjectRoom*>(fe.cursor);
    if (!c)
        return false;
    c->set_layout(layout, 0);
    c->set_floor(floor.number);
    c->height = floor.position.z;
    return place_at_first(fe, *c, floor, 0, 0, floor.width - 1, floor.height - 1, 0.5f, 1);
}

// An item of the code placed with the build mode's item cursor, in the
// room given (0 for the open floor), on the first cell of the rectangle and
// quarter turn that the cursor allows; false when none does.
bool place_item(FloorEdit& fe, const Floor& floor, const char* code, const Room* room, int32_t x1,
                int32_t y1, int32_t x2, int32_t y2)
{
    fe.set_mode(FloorEdit::mode_select);
    fe.set_mode(FloorEdit::mode_place_item);
    auto* c = dynamic_cast<CObjectItem*>(fe.cursor);
    if (!c)
        return false;
    c->set_by_code(world_array.current, code);
    c->height = floor.position.z;
    c->layout = room ? room->layout : 0;
    c->set_area(0);
    c->set_floor(floor.number);
    c->set_tag(room ? room->number : 0);
    return place_at_first(fe, *c, floor, x1, y1, x2, y2, 0.0f, 4);
}

// A guest room of a new layout drawn on the floor, its door on its lower
// wall and its bed inside (and a double bed beside it, for couples); none
// when one of them finds no place.
const Room* furnished_guest_room(FloorEdit& fe, const Floor& floor, int32_t w, int32_t h,
                                 const char*& failed, bool double_bed = false)
{
    const Room* r = room_list.get(draw_room(fe, floor, guest_room, w, h));
    if (!r)
        failed = "its rooms";
    // The room stands against the outer wall: its door is on the far side.
    else if (!place_item(fe, floor, "DEMO\\DOOR01", r, r->x + 1, r->y + r->height - 1,
                         r->x + r->width - 2, r->y + r->height - 1))
        failed = "the guest room's door";
    else if (!place_item(fe, floor, "DEMO\\BED01", r, r->x + 1, r->y + 1, r->x + r->width - 2,
                         r->y + r->height - 2))
        failed = "the guest room's bed";
    else if (double_bed && !place_item(fe, floor, "DEMO\\DBLBED01", r, r->x + 1, r->y + 1,
                                       r->x + r->width - 2, r->y + r->height - 2))
        failed = "the guest room's double bed";
    return failed ? nullptr : r;
}

// The lesson's view of the lobby looks at this spot, or where the lobby
// comes nearest to it.
constexpr float lesson_spot_x = 20640.0f, lesson_spot_y = 15120.0f;

// The cells where a front desk stands in the lesson's view: a few cells
// in from the lobby's point nearest the spot, within the cells a desk may
// take.
void desk_cells_in_view(const Floor& lobby, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2)
{
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    lobby.grid_point_to_world(0.0f, 0.0f, ax, ay);
    lobby.grid_point_to_world(static_cast<float>(lobby.width), static_cast<float>(lobby.height), bx,
                              by);
    const float sx = std::clamp(lesson_spot_x, std::min(ax, bx), std::max(ax, bx));
    const float sy = std::clamp(lesson_spot_y, std::min(ay, by), std::max(ay, by));
    int32_t cx = 0, cy = 0;
    lobby.world_to_grid(sx, sy, cx, cy);
    // Inwards, towards the lobby's middle.
    const int32_t ix = cx > lobby.width / 2 ? -1 : 1, iy = cy > lobby.height / 2 ? -1 : 1;
    const int32_t lx = 2, ly = 2, hx = lobby.width - 4, hy = lobby.height - 3;
    const int32_t px = std::clamp(cx + 9 * ix, lx, hx), qx = std::clamp(cx + 6 * ix, lx, hx);
    const int32_t py = std::clamp(cy + 8 * iy, ly, hy), qy = std::clamp(cy + 5 * iy, ly, hy);
    x1 = std::min(px, qx), x2 = std::max(px, qx);
    y1 = std::min(py, qy), y2 = std::max(py, qy);
}

// A free game in the demo town with the inn built on the land the game
// picks, then furnished in the build mode as a player does it: on its upper
// floor a guest room with its door and bed and a restaurant (or two rooms
// of a second guest-room layout), on its lobby a front desk, a desk clerk
// hired and the inn opened; the view outside again. False with a message
// when one of them fails.
bool build_hotel(int32_t town_row, bool second_guest_layout, bool double_bed, bool desk_far)
{
    const int32_t kept_choice = duzav_type_choice;
    const int32_t kept_count = Game::town_count;
    duzav_type_choice = duzav_type_to_index(FirmType::id_of(firm_res.find(hotel)));
    Game::town_count = 1;
    game.new_game();
    duzav_type_choice = kept_choice;
    Game::town_count = kept_count;
    const Town* t = town_array.current_town();
    Firm* inn = first_hotel();
    Floor* lobby = inn ? inn->get_floor(1) : nullptr;
    Floor* upper = inn ? inn->get_floor(inn->floor_count()) : nullptr;
    FloorEdit* fe = view_input.floor_edit;
    if (!t || t->town_row != town_row || !lobby || !upper || !fe) {
        std::fprintf(stderr, "mkstartsave: no %s could be built in %s\n", hotel, town);
        return false;
    }
    const char* failed = nullptr;
    world_view.set_focus_floor(upper->number);
    fe->highlight_floor(upper->number);
    if (furnished_guest_room(*fe, *upper, 6, 5, failed, double_bed)) {
        if (!second_guest_layout) {
            if (!draw_room(*fe, *upper, restaurant, 8, 6))
                failed = "its restaurant";
        } else if (const Room* second = furnished_guest_room(*fe, *upper, 5, 5, failed)) {
            if (!add_room(*fe, *upper, second->layout))
                failed = "a second room of its second guest-room layout";
        }
    }
    if (!failed) {
        world_view.set_focus_floor(lobby->number);
        fe->highlight_floor(lobby->number);
        int32_t x1 = 2, y1 = 2, x2 = lobby->width - 4, y2 = lobby->height - 3;
        if (desk_far)
            desk_cells_in_view(*lobby, x1, y1, x2, y2);
        if (!place_item(*fe, *lobby, "DEMO\\FDESK01", nullptr, x1, y1, x2, y2))
            failed = "the front desk";
        else if (!inn->hire_staff(unit_res.find("CLERK_M")))
            failed = "its clerk";
    }
    // Open, as the bottom bar's open button opens it: its guests may come.
    if (!failed)
        inn->activate();
    fe->set_mode(FloorEdit::mode_select);
    fe->unhighlight_floor();
    world_view.set_focus_floor(0);
    if (failed) {
        std::fprintf(stderr, "mkstartsave: the %s has no room for %s: %s\n", hotel, failed,
                     game.help_text);
        return false;
    }
    return true;
}

// The view into the inn as the top bar's enter button and floor buttons
// take it.
void enter_hotel(View view)
{
    if (view == View::outside)
        return;
    Firm* inn = first_hotel();
    if (!inn)
        return;
    view_input.select_duzav(inn->number, true);
    if (view != View::upper)
        return;
    const int32_t top = inn->floor_count();
    inn->set_viewed_floor(top);
    if (const Floor* f = inn->get_floor(top))
        world_view.set_focus_floor(f->number);
}

uint64_t held_time()
{
    return 128752416000000000ull; // 2009-01-01 00:00 UTC, the game's start year
}

// The frame clock: each game step moves it two seconds on, more than the
// second a frame's game time is capped at, and each reading of the main
// thread a millisecond, so that the loop's waits for its next frame end.
// Every frame then measures the same time however long the machine takes
// for it; other threads read it as it stands.
std::atomic<uint32_t> clock_base{0};
std::atomic<uint32_t> clock_reads{0};
std::thread::id main_thread;

uint32_t frame_ticks()
{
    if (std::this_thread::get_id() == main_thread)
        return clock_base + ++clock_reads;
    return clock_base + clock_reads.load();
}

void next_frame_time()
{
    clock_base += 2000;
    clock_reads = 0;
}

// The inn's guests waiting at its front desk in its lobby, within three
// cells of the desk.
int32_t guests_at_desk()
{
    const Firm* inn = first_hotel();
    const Floor* lobby = inn ? inn->get_floor(1) : nullptr;
    if (!lobby)
        return 0;
    constexpr float near = 3.0f * 32.0f;
    int32_t n = 0;
    for (int32_t u = 1; u <= unit_array.count(); ++u) {
        const auto* g = dynamic_cast<const UnitGuest*>(unit_array.get(u));
        const Item* desk = g ? item_array.get(g->desk_item) : nullptr;
        n += g && desk && g->home_firm == inn->number && g->floor == lobby->number &&
             desk->floor == lobby->number && g->room_at_position() == 0 &&
             std::hypot(g->position.x - desk->position.x, g->position.y - desk->position.y) <= near;
    }
    return n;
}

constexpr float fastest = 10.0f;       // the top bar's fastest speed
constexpr int32_t guest_frames = 2000; // some five days at that speed

// The game's own flow, with the start and the save run from its frames.
class ScriptedFlow final : public GameFlowServices
{
public:
    explicit ScriptedFlow(GameFlowServices& inner) : inner_(inner) {}

    bool saved = false; // every start save written

    void game_init() override { inner_.game_init(); }
    void game_run() override { inner_.game_run(); }
    void game_deinit() override { inner_.game_deinit(); }
    void game_step() override
    {
        next_frame_time();
        inner_.game_step();
        if (done_)
            return;
        // The first frame has the main menu up; then each game is started
        // in one frame and saved two frames later, or once its guests
        // wait at the desk.
        const StartSave& s = start_saves[current_];
        const int32_t age = age_++;
        if (age == 0) {
            if (!start(s)) {
                saved = false;
                finish();
            } else if (s.lobby_guests > 0) {
                // The player's clock at its fastest until they come.
                kept_speed_ = game_sys.speed;
                game_sys.set_speed(fastest);
            }
            return;
        }
        if (age < 2)
            return;
        if (s.lobby_guests > 0 && guests_at_desk() < s.lobby_guests) {
            if (age < guest_frames)
                return;
            std::fprintf(stderr, "mkstartsave: %s: no %d guests at the desk after %d frames\n",
                         s.file, s.lobby_guests, guest_frames);
            saved = false;
            finish();
            return;
        }
        if (s.lobby_guests > 0)
            game_sys.set_speed(kept_speed_);
        // With no goals yet, all of them are met: the flag that a
        // scenario needs every goal is set only now, or a tick between
        // the start and the save would decide the game won.
        game.all_goals_required = s.scenario > last_chapter ? 1 : 0;
        GameFile e;
        e.set_path(s.file);
        e.set_name(s.name);
        saved = e.save();
        if (!saved)
            std::fprintf(stderr, "mkstartsave: %s: %s\n", s.file, game_file_list.last_error);
        age_ = 0;
        if (!saved || ++current_ == start_save_count)
            finish();
    }
    void game_tick() override { inner_.game_tick(); }
    void on_noon() override { inner_.on_noon(); }
    void on_new_day() override { inner_.on_new_day(); }
    void on_new_month() override { inner_.on_new_month(); }
    void on_new_year() override { inner_.on_new_year(); }
    bool tutorial_input() override { return inner_.tutorial_input(); }
    void shortcuts() override { inner_.shortcuts(); }
    void set_help_text(const char* text) override { inner_.set_help_text(text); }
    void check_end() override { inner_.check_end(); }
    bool profile_load(const char* name) override { return inner_.profile_load(name); }
    void profile_init_empty() override { inner_.profile_init_empty(); }
    void profile_free() override { inner_.profile_free(); }

private:
    static bool start(const StartSave& s)
    {
        const int32_t row = town_res.find(town);
        if (row == 0) {
            std::fprintf(stderr, "mkstartsave: the pack has no town %s\n", town);
            return false;
        }
        game.free_systems();
        game.init_systems();
        game_sys.set_screen(GameSys::screen_game);
        if (s.with_hotel) {
            // A scenario's inn is one couples can book too: its goals
            // are met by guests, where a chapter's pages are read.
            if (!build_hotel(row, s.second_guest_layout, s.scenario > last_chapter,
                             s.lobby_guests > 0))
                return false;
            enter_hotel(s.view);
        } else {
            game.new_game_in_town(row);
        }
        if (s.scenario != 0) {
            game.select_scenario(s.scenario);
            if (game.scenario != s.scenario) {
                std::fprintf(stderr, "mkstartsave: the pack has no scenario %d\n", s.scenario);
                return false;
            }
        }
        // The goals come from the scenario's row when the save loads; the
        // save says only whether all of them are needed (set as it is
        // written). A chapter has none to win by: it is won by reading it
        // to its last page; a scenario is won by meeting all its main
        // goals. No start inherits the goals the one before drew.
        game.clear_goals();
        game.all_goals_required = 0;
        return true;
    }

    void finish()
    {
        done_ = true;
        plat::post_message(game_sys.window, plat::wm_close, 0, 0);
    }

    GameFlowServices& inner_;
    int32_t current_ = 0; // the start save being made
    int32_t age_ = 0;     // frames since its game started
    float kept_speed_ = 1.0f;
    bool done_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs(usage, stderr);
        return 2;
    }
    std::error_code ec;
    std::filesystem::current_path(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "mkstartsave: cannot enter %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    // A build step shows nothing and keeps out of the builder's own files:
    // the user folder is a fresh one, removed afterwards.
    setenv("TAVRIN_HEADLESS", "1", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("TZ", "UTC", 1);
    tzset();
    std::filesystem::path user = std::filesystem::temp_directory_path(ec) / "mkstartsave-XXXXXX";
    std::string user_text = user.string();
    if (ec || !mkdtemp(user_text.data())) {
        std::fputs("mkstartsave: cannot make a user folder\n", stderr);
        return 1;
    }
    setenv("TAVRIN_USER_DIR", user_text.c_str(), 1);
    plat::set_module_folder(argv[2]);
    plat::set_file_time_override(held_time);
    main_thread = std::this_thread::get_id();
    plat::set_tick_override(frame_ticks);
    // Each read done as it is asked for, not when a loader thread gets to
    // it: what a frame finds loaded is the same in every run.
    async_io.mode = 0;

    for (const StartSave& s : start_saves)
        std::filesystem::remove(s.file, ec);
    install_services();
    ScriptedFlow flow(game_flow_services());
    install_game_flow_services(&flow);
    const char* const args[] = {"tavrin", "-sound", "0"};
    const int result = tavrin_entry(3, args);
    install_game_flow_services(nullptr);
    std::filesystem::remove_all(user_text, ec);
    if (result != 0 || !flow.saved) {
        std::fprintf(stderr, "mkstartsave: no start save written (the game ended with %d)\n",
                     result);
        for (const StartSave& s : start_saves)
            std::filesystem::remove(s.file, ec);
        return 1;
    }
    return 0;
}
