// The game object: the state of one game that belongs to no game system,
// and the operations that start a game, run it and end it. Its data is the
// game record that a saved game writes as one 7851-byte block (GameImage,
// whose layout is a file format).
#pragma once

#include <cstddef>
#include <cstdint>

class Firm;
struct ScenarioRow;

// One main or side goal.
struct GameGoal
{
    static constexpr int32_t text_size = 129;
    static constexpr int32_t title_size = 65;

    int32_t type;           // 1..51
    int8_t optional;        // 1: does not decide the end of the game
    int32_t param1;         // 0 whenever a goal is made
    int32_t target;         // target value
    int32_t param2;         // generated: 10 + random below (100 - difficulty)
    int8_t active;          // 1 once made
    int32_t points;         // 3..20; 0 for type 1
    char text[text_size];   // long text with the target filled in
    char title[title_size]; // short text with the target filled in
    char third_text[text_size];
};

#pragma pack(push, 1)

// The goal as the save file holds it.
struct GameGoalImage
{
    int32_t type;
    int8_t optional;
    int32_t param1;
    int32_t target;
    int32_t param2;
    int8_t active;
    int32_t points;
    char text[129];
    char title[65];
    char third_text[129];
};

// The game record as the save file holds it: one 7851-byte block.
struct GameImage
{
    char help_text[1025];
    char help_subtext[1025];
    int32_t floor_display_mode;
    int8_t finished;
    int8_t end_result;
    int32_t souvenirs;
    int32_t wishes_granted;
    int8_t room_unlocks[32];
    int32_t guests_moved;
    int32_t campaign_seed;
    int8_t campaign_chapter;
    int32_t scenario;
    int8_t sandbox_row;
    int8_t all_goals_required;
    int32_t main_goal_count;
    int32_t side_goal_count;
    GameGoalImage main_goals[8];
    GameGoalImage side_goals[8];
    int32_t goal_period;
    int32_t deadline;
    float rating_history[51];
};

#pragma pack(pop)

static_assert(sizeof(GameGoalImage) == 345, "a goal record is 345 bytes");
static_assert(offsetof(GameGoalImage, optional) == 4 && offsetof(GameGoalImage, param1) == 5 &&
              offsetof(GameGoalImage, target) == 9 && offsetof(GameGoalImage, param2) == 13 &&
              offsetof(GameGoalImage, active) == 17 && offsetof(GameGoalImage, points) == 18);
static_assert(offsetof(GameGoalImage, text) == 22 && offsetof(GameGoalImage, title) == 151 &&
              offsetof(GameGoalImage, third_text) == 216);
static_assert(sizeof(GameImage) == 7851, "the game record is saved as 7851 bytes");
static_assert(offsetof(GameImage, help_subtext) == 1025 &&
              offsetof(GameImage, floor_display_mode) == 2050);
static_assert(offsetof(GameImage, finished) == 2054 && offsetof(GameImage, end_result) == 2055);
static_assert(offsetof(GameImage, souvenirs) == 2056 &&
              offsetof(GameImage, wishes_granted) == 2060);
static_assert(offsetof(GameImage, room_unlocks) == 2064 &&
              offsetof(GameImage, guests_moved) == 2096);
static_assert(offsetof(GameImage, campaign_seed) == 2100 &&
              offsetof(GameImage, campaign_chapter) == 2104);
static_assert(offsetof(GameImage, scenario) == 2105 && offsetof(GameImage, sandbox_row) == 2109);
static_assert(offsetof(GameImage, all_goals_required) == 2110 &&
              offsetof(GameImage, main_goal_count) == 2111);
static_assert(offsetof(GameImage, side_goal_count) == 2115 &&
              offsetof(GameImage, main_goals) == 2119);
static_assert(offsetof(GameImage, side_goals) == 4879 && offsetof(GameImage, goal_period) == 7639);
static_assert(offsetof(GameImage, deadline) == 7643 && offsetof(GameImage, rating_history) == 7647);

class Game
{
public:
    static constexpr int32_t help_text_size = 1024;
    static constexpr int32_t max_goals = 8;
    static constexpr int32_t room_kinds = 32;
    static constexpr int32_t rating_weeks = 51;
    static constexpr int32_t start_souvenirs = 30;

    // The record, in file order.
    char help_text[help_text_size + 1];
    char help_subtext[help_text_size + 1];
    int32_t floor_display_mode;
    int8_t finished;
    int8_t end_result; // 0 running, 1 won, -1 lost
    int32_t souvenirs;
    int32_t wishes_granted;
    int8_t room_unlocks[room_kinds]; // byte n - 1: room kind n
    int32_t guests_moved;
    int32_t campaign_seed;
    int8_t campaign_chapter; // 0: no random campaign
    int32_t scenario;        // 0: a free game; also the tutorial chapter
    int8_t sandbox_row;
    int8_t all_goals_required;
    int32_t main_goal_count;
    int32_t side_goal_count;
    GameGoal main_goals[max_goals];
    GameGoal side_goals[max_goals];
    int32_t goal_period;                // months; 0 none given
    int32_t deadline;                   // day number; 0 none
    float rating_history[rating_weeks]; // oldest first

    // The company name and code the player chose for the game; the front
    // end sets them, empty until then. Not part of the record.
    static char company_name[31];
    static char company_code[9];
    // Rows of the animation table acquired by the data load.
    static int32_t animation_count;
    // The direction angles (256 steps a turn) of directions 0..3.
    static uint8_t direction_angles[4];

    // The cycle: data and every system behind the loading screen, the main
    // loop, and everything freed again.
    void init();
    void run();
    void deinit();
    void load_data();
    void init_systems();
    void free_systems();
    void free_data();
    // The data load's animation phase: every row of the animation table
    // acquired, the loading bar moved along.
    void acquire_animations();
    // The per-game fields cleared; the last step of init_systems.
    void reset();
    // Every system rebuilt and the saved game of that 1-based slot loaded;
    // false, changing nothing, for a slot the save list lacks.
    bool restart(int32_t slot);
    // Every system rebuilt and the file loaded; a refused load rebuilds them
    // again with the running game as it was before, shows the failure and
    // gives false.
    bool load_keeping_game(const char* path);
    // Every system rebuilt empty and the main menu shown.
    void return_to_main_menu();

    // The frame's step and tick, and the calendar hooks.
    void step();
    // The town of the top menu's arrows entered with its stored camera.
    void switch_town(int32_t town);
    // The town view's camera kept as the current town's start camera.
    void remember_town_camera();
    void tick();
    void check_end();
    // A learning chapter read to its last page and closed is won: it ends
    // as a won scenario ends, on to its pictures, score and hall of fame.
    void win_chapter();
    // The end of a game decided: 1 won, -1 lost; 0 changes nothing.
    void end_game(int32_t result);
    // Every floor's path finder, from the last floor, a new frame's budget.
    void new_path_frames();
    void on_noon();
    void on_new_day();
    void on_new_month();
    void on_new_year();

    // The help line; copies at most help_text_size characters (null empties
    // it) and always empties the second line.
    void set_help_text(const char* text);
    void set_help_subtext(const char* text);
    void mark_finished() { finished = 1; }
    // How the object may be placed and turned: kind 1 an item record, kind
    // 2 an item-set row; other kinds change nothing.
    void show_add_object_help(int32_t kind, int32_t number);
    // The in-use sentence of code 5..10 of section "HELPMESSAGE"; other
    // codes change nothing.
    void show_in_use_help(int32_t code);
    // An item's help of section "HELPMESSAGE": code 3 "DuplicatedItemType"
    // with the label of the room area's kind (the room's kind without an
    // area) and the item type's name, code 4 "NotFacingAnotherItem" with
    // the pair's two type names (types 113 and 114 only); other codes
    // change nothing.
    void show_item_help(int32_t code, int32_t item_def, int32_t room, int32_t room_area);
    // Souvenirs (100000 each) and this game's room-kind unlocks.
    static constexpr float souvenir_price = 100000.0f;
    void return_souvenir() { ++souvenirs; }
    void take_souvenir() { --souvenirs; }
    bool can_buy_souvenirs(int32_t n) const;
    // Nothing unless the player's money covers all n.
    void buy_souvenirs(int32_t n);
    bool is_room_type_locked(int32_t kind) const;
    bool can_afford_room_type(int32_t kind) const;
    // Nothing for a kind outside 1..32 or without an unlock price.
    void unlock_room_type(int32_t kind, int32_t pay);
    // The ambience sound of the view's surroundings, once a frame.
    void update_ambience();
    // No ambience sound playing.
    void reset_ambience();
    // The ambience of a room kind with that many guests inside (items of
    // the games class for kind 7); null for silence.
    static const char* room_ambience(int32_t room_kind, int32_t guests, int32_t games);
    // Stops every room ambience but that sound row (-1 all of them).
    void stop_ambiences(int32_t keep);

    // The starts. A free game (also a campaign chapter) places the
    // player's first hotel when a hotel type is chosen.
    void new_game();
    void new_game_in_town(int32_t town_row);
    // One firm of the row on plot 1 of the place; its number, 0 when the
    // place or the plot is not there.
    int32_t new_scenario_game(int32_t town_row, int32_t place, int32_t firm_row);
    // The scenario selected before (select_scenario), or a free start.
    void start_scenario();
    // A saved game as the start of a scenario or tutorial chapter; false
    // when it cannot be opened or is not loadable (the running game stays),
    // or when its load is refused (the running game is put back).
    bool load_saved(const char* path);
    // The save file of a sandbox row; false for row 0, a name that is not
    // a plain file name, or a file that does not load.
    bool start_sandbox(int32_t row);
    // A random "firm" row of the chosen hotel type, from the last; 0 none.
    int32_t random_duzav_type();
    // A random place of the current town and the fewest of its plots on
    // which a firm of the row fits; false when none. Plots hold at least
    // max_site_plots entries.
    static constexpr int32_t max_site_places = 20;
    static constexpr int32_t max_site_sets = 100;
    static constexpr int32_t max_site_plots = 20;
    bool find_duzav_site(int32_t firm_row, int32_t& place, int32_t* plots, int32_t& plot_count);
    // A free game's first hotel of the row on a site of the current town,
    // bought and built with the building allowance, the player's money then
    // made the start money of the level; the firm, none when no site held
    // it (the allowance taken back). The money moves as start money, never
    // as income.
    Firm* build_first_hotel(int32_t firm_row, int32_t level);
    // The deadline from the goal period: the start day plus the months; 0
    // when no period is given.
    void update_deadline();
    // The money the player starts with at a difficulty (clamped to 0..8).
    static float start_money(int32_t difficulty);

    // Goals (Game_goals.cpp). Level -1: random goals for the settings'
    // difficulty; else the current goals' types re-drawn for that level.
    void set_goals(int32_t level);
    void clear_goals() { main_goal_count = side_goal_count = 0; }
    // The scenario's goals in the main list (a side goal is an optional
    // one), its time limit the goal period; nothing without a record.
    void goals_from_scenario(const ScenarioRow* record);
    // The first goal's texts again once its target changed.
    void rewrite_first_goal();
    void random_main_goals(int32_t level);
    void random_side_goals(int32_t level);
    // A generated goal in the next free record; false, nothing written,
    // once all eight are taken.
    bool add_main_goal(int32_t type, int32_t optional, int32_t difficulty);
    bool add_side_goal(int32_t type, int32_t optional, int32_t difficulty);
    // Types 4 and 5 count as one among the main goals.
    bool has_main_goal_type(int32_t type) const;
    bool has_side_goal_type(int32_t type) const;
    bool goal_met(const GameGoal& goal) const;
    // 1 won, -1 lost, 0 running.
    int32_t evaluate_end() const;
    // Towns a free game chooses, by difficulty.
    static int32_t town_count;
    static int32_t town_count_of(int32_t level);

    // The random campaign (Game_campaign.cpp): ten chapters whose hotel
    // type and goals come from the campaign seed.
    static constexpr int32_t chapter_count = 10;
    static int32_t campaign_level;
    // Level -1 keeps the campaign level.
    void start_random_campaign(int32_t level);
    static int32_t campaign_chapter_count() { return chapter_count; }
    static int32_t chapter_difficulty(int32_t level, int32_t chapter);
    // The chapter's goals; the generator's state is given back.
    void setup_campaign_chapter(int32_t chapter);
    void next_campaign_chapter();
    // The hotel row of chapter count, drawn from the campaign seed: distinct
    // rows while there are enough, 0 without any.
    int32_t pick_distinct_randoms(int32_t count);
    // The scenario of that number current, its town count and goals set;
    // the generator's state is given back. A number without a record
    // changes nothing.
    void select_scenario(int32_t number);

    // The record as the save file holds it, and back; every byte is kept,
    // also those behind the texts' terminators.
    void save_image(GameImage& out) const;
    void load_image(const GameImage& in);
};

// The one game, zero-filled at program start.
extern Game game;

// The file part of a start from a saved game: the file peeked, loaded with
// the running game kept, the views, speed and town entered; false when it
// does not open, is not loadable or its load is refused.
bool load_game_file(const char* path);

// The floor build controller back in its plain mode with no floor lit,
// the land build controller without a tool or place.
void reset_build_tools();

// The combinations of k plot numbers (1-based, increasing) out of n, in
// lexicographic order; after the last the first comes again.
void combination_start(int32_t n, int32_t k);
uint64_t combination_count();
void combination_next();
int32_t combination_get(int32_t i);
void combination_copy(int32_t* out);

// The route smoother's shared object deleted (game free); kept apart
// since the path finder's cells and the sectors' cells share a name.
void free_route_smoother();

// Waits at most 5000 ms for the file loader's pending requests, then
// settles the textures.
void wait_for_async_loads();
