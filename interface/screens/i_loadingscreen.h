// The loading screen: the full-screen picture with its progress bar while
// the game loads its data, starts, loads or restarts a game, and frees its
// systems. It is no menu: the game flow and the world loader drive it from
// inside their long synchronous calls, so each change of the percentage
// draws and presents the frame at once. Loaders split their share of the
// bar into nested sub-ranges (three are recorded).
#pragma once

#include <cstdint>

class Texture;

class LoadingScreen
{
public:
    static constexpr int8_t kind_none = 0;
    static constexpr int8_t kind_start = 1;      // program start
    static constexpr int8_t kind_game_start = 2; // a game started, loaded or restarted
    static constexpr int8_t kind_exit = 3;       // systems being freed
    static constexpr int picture_count = 7;
    static constexpr int range_count = 3;

    int8_t kind = kind_none;
    uint8_t active = 0; // nothing is drawn while clear
    int32_t percent = 0;
    int32_t depth = 0; // open sub-ranges; may leave 0..3, only 0..2 record
    int32_t range_start[range_count] = {};
    int32_t range_end[range_count] = {};
    // Counted references of the texture manager; null when not loaded.
    // 0..2 the 1024 x 768 background, full and empty bar; 3..6 the
    // 1280 x 1024 left and right background, full and empty bar.
    Texture* pictures[picture_count] = {};
    // The music volume while the loading screen silences it, kept as the
    // setting's float so that a volume like 37.6 comes back as it was.
    float saved_music_volume = 0.0f;

    LoadingScreen() = default;
    ~LoadingScreen() { free_pictures(); }
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    // No pictures, kind 0, percent 0, depth 0; the active flag stays.
    void reset();
    // Enters the loading state: pictures of the kind, busy pointer, bar at
    // 0 and the music silenced. Nothing at all for a kind outside 0..3.
    void begin(int32_t kind_value);
    // Normal pointer and music back; the pictures stay loaded.
    void end();
    // False for a kind outside 0..3; else the kind and its pictures.
    bool set_kind(int32_t kind_value);
    // Ignored outside 0..100; else stored and drawn, three times with
    // repeat set.
    void set_percent(int32_t value, int32_t repeat);
    // Two percent more, without an upper bound, and drawn.
    void step();
    void push_range(int32_t end_percent);
    // The innermost recorded sub-range; false, and the percent for both,
    // when none is recorded at this depth.
    bool get_range(int32_t& lo, int32_t& hi) const;
    void pop_range();
    // Background and bar, then present, while the drawing rule allows.
    void draw();
    // The background of the display mode, queued on the 2D view.
    void draw_background();
    void draw_bar();
    void present();
    void load_pictures();
    void free_pictures();
    // Drops the queued 2D pictures undrawn.
    void clear();

    // The file name of a slot for a kind 1..3, none otherwise.
    static const char* picture_name(int slot, int kind_value);

private:
    bool may_draw() const;
};

extern LoadingScreen loading_screen;
