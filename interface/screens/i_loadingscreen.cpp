/*
 * Shows one of three kinds of loading picture with a bar that follows a shared percentage. The
 * kind picks the file names and the bar style, while the display mode's index picks the picture
 * slots and the screen coordinates. begin loads the pictures, raises the active flag and draws the
 * bar at 0; set_percent and step then redraw through draw, which queues background and bar on the
 * 2D view and presents them; end restores pointer and music. Pictures are chosen when the kind is
 * set, so after a change of display mode they must be loaded again before anything shows.
 */
#include "screens/i_loadingscreen.h"

#include "en/DisplayModes.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/Mousecr.h"
#include "en2d/View2D.h"
#include "en3d/Color.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

LoadingScreen loading_screen;

namespace {

// These are compared with DisplayMode::index. Pictures and coordinates exist for these two modes;
// in another mode load_pictures loads nothing and both drawing methods queue nothing.
constexpr int mode_1024 = 2;
constexpr int mode_1280 = 4;
constexpr int layer = 1;
constexpr Color white{255, 255, 255, 255};

// Slot by kind 1..3; the texture directory ignores the extensions.
constexpr const char* names[LoadingScreen::picture_count][3] = {
    {"1024x768_Start game background.dds", "1024X768.tga", "Exit-game-1024.dds"},
    {"Exit&Start_Game_1024_Full_Bar.tga", "Scenario_1024_Full_Bar.tga",
     "Exit&Start_Game_1024_Full_Bar.tga"},
    {"Exit&Start_Game_1024_Empty_Bar.tga", "Scenario_1024_Empty_Bar.tga",
     "Exit&Start_Game_1024_Empty_Bar.tga"},
    {"1280x1024[1]_Start game background.dds", "1280x1024[1].tga", "Exit-game-1280[1].dds"},
    {"1280x1024[2]_Start game background.dds", "1280x1024[2].tga", "Exit-game-1280[2].dds"},
    {"Exit&Start_Game_1280_Full_Bar.tga", "Scenario_1280_Full_Bar.tga",
     "Exit&Start_Game_1280_Full_Bar.tga"},
    {"Exit&Start_Game_1280_Empty_Bar.tga", "Scenario_1280_Empty_Bar.tga",
     "Exit&Start_Game_1280_Empty_Bar.tga"},
};

int16_t i16(int32_t v)
{
    return static_cast<int16_t>(v);
}

// Columns sx0..sx1 of a picture at (x, y), over its full height, at their
// own size.
void draw_columns(Texture* t, int32_t x, int32_t y, int32_t sx0, int32_t sx1)
{
    // Slots stay null for kind 0 and for the other display mode, so the drawing helpers accept
    // null and draw nothing.
    if (!t)
        return;
    view2d.draw_texture(i16(x), i16(y), layer, t, white, 0, 0, 0, i16(sx0), -1, i16(sx1), -1, 0.0f);
}

// Columns sx0..sx1 stretched into (x0, y0)-(x1, y1). A cap that reads past
// a narrow picture takes its last column instead.
void draw_stretched(Texture* t, int32_t sx0, int32_t sx1, int32_t x0, int32_t y0, int32_t x1,
                    int32_t y1)
{
    if (!t)
        return;
    const int32_t last = t->width > 0 ? t->width - 1 : 0;
    sx0 = std::min(sx0, last);
    sx1 = std::min(sx1, last);
    view2d.draw_texture(i16(x0), i16(y0), layer, t, white, 0, 0, 0, i16(sx0), -1, i16(sx1), -1,
                        0.0f, i16(x1), i16(y1));
}

// The three-piece bar of the start and exit kinds: left cap, middle, right
// cap, the middle as wide as the share of the span.
void draw_capped(Texture* t, int32_t x, int32_t y, int32_t bottom, int32_t cap, int32_t span,
                 int32_t right_cap_from)
{
    // The percentage comes from the global screen, and step can push it past 100, so the width is
    // held to the span. At 50 percent with a span of 424 the middle is 212 wide.
    const float w =
        std::min(static_cast<float>(loading_screen.percent) * float(span) / 100.0f, float(span));
    draw_stretched(t, 0, cap, x, y, x + cap, bottom);
    // With x 555, cap 10 and width 212, end is 777: the left cap fills 555 to 565, the middle 566
    // to 777 and the right cap 778 to 787.
    const int32_t end = static_cast<int32_t>(std::trunc(float(x + cap) + w));
    // At 0 percent end equals x + cap, the middle would have no column, and the two caps stand
    // side by side.
    if (end >= x + cap + 1)
        draw_stretched(t, cap, static_cast<int32_t>(std::trunc(float(cap) + w)), x + cap + 1, y,
                       end, bottom);
    draw_stretched(t, right_cap_from, right_cap_from + cap, end + 1, y, end + cap, bottom);
}

} // namespace

const char* LoadingScreen::picture_name(int slot, int kind_value)
{
    // Kind 0 has no column in the table, so it gives null like a slot out of range.
    if (slot < 0 || slot >= picture_count || kind_value < 1 || kind_value > 3)
        return nullptr;
    return names[slot][kind_value - 1];
}

void LoadingScreen::reset()
{
    // Setting kind 0 before the percentage keeps the set_percent call below from drawing, even
    // when the active flag is still up.
    free_pictures();
    set_kind(kind_none);
    set_percent(0, 0);
    depth = 0;
}

void LoadingScreen::begin(int32_t kind_value)
{
    // A refused kind returns before the flag, the pointer or the music is touched.
    if (!set_kind(kind_value))
        return;
    // The flag must be up before set_percent, or the first frame with the empty bar would not be
    // drawn.
    active = 1;
    mousecr.set_shape(Mousecr::shape_busy);
    set_percent(0, 0);
    // The volume is saved before it is zeroed, and end writes this value back, so each begin needs
    // its end before the next begin.
    saved_music_volume = game_settings.cfg.music_volume;
    game_settings.cfg.music_volume = 0.0f;
    game_settings.apply_sound();
}

void LoadingScreen::end()
{
    active = 0;
    mousecr.set_shape(Mousecr::shape_pointer);
    game_settings.cfg.music_volume = saved_music_volume;
    game_settings.apply_sound();
}

bool LoadingScreen::set_kind(int32_t kind_value)
{
    if (kind_value < kind_none || kind_value > kind_exit)
        return false;
    kind = static_cast<int8_t>(kind_value);
    // The pictures of the former kind are released and the new ones loaded even if the kind is the
    // same.
    load_pictures();
    return true;
}

void LoadingScreen::set_percent(int32_t value, int32_t repeat)
{
    if (value < 0 || value > 100)
        return;
    percent = value;
    draw();
    if (repeat) {
        draw();
        draw();
    }
}

void LoadingScreen::step()
{
    percent += 2;
    draw();
}

void LoadingScreen::push_range(int32_t end_percent)
{
    // Beyond the recorded levels the depth still counts, so that pushes and pops stay paired. A
    // push to 60 at 20 percent records 20 to 60; a fourth nested push records nothing, and
    // get_range then answers false until it is popped.
    if (depth >= 0 && depth < range_count) {
        range_start[depth] = percent;
        range_end[depth] = end_percent;
    }
    ++depth;
}

bool LoadingScreen::get_range(int32_t& lo, int32_t& hi) const
{
    // The depth counts open ranges, so the innermost one sits at depth - 1.
    if (depth >= 1 && depth <= range_count) {
        lo = range_start[depth - 1];
        hi = range_end[depth - 1];
        return true;
    }
    lo = hi = percent;
    return false;
}

void LoadingScreen::pop_range()
{
    // The recorded values stay in the arrays; the lower depth alone makes the enclosing range
    // current again.
    --depth;
}

bool LoadingScreen::may_draw() const
{
    if (!active)
        return false;
    if (kind == kind_game_start || kind == kind_exit)
        return true;
    // The start kind shows only before the front end's first frame: on a
    // later pass the last presented frame stays.
    return kind == kind_start && game_sys.screen == GameSys::screen_shutdown;
}

void LoadingScreen::draw()
{
    if (!may_draw())
        return;
    draw_background();
    draw_bar();
    present();
}

void LoadingScreen::draw_background()
{
    const DisplayMode& mode = display_modes.current();
    if (mode.index == mode_1024) {
        // Its 1024 x 768 corner over the whole screen, never past the
        // picture's last column and row.
        if (Texture* t = pictures[0])
            view2d.draw_texture(
                0, 0, layer, t, white, 0, 0, 0, 0, 0, i16(std::min(1024, t->width - 1)),
                i16(std::min(768, t->height - 1)), 0.0f, i16(mode.width), i16(mode.height));
    } else if (mode.index == mode_1280) {
        draw_columns(pictures[3], 0, 0, -1, -1);
        // Beside the left part, however wide it is.
        draw_columns(pictures[4], pictures[3] ? pictures[3]->width : 0, 0, -1, -1);
    }
}

void LoadingScreen::draw_bar()
{
    const int index = display_modes.current().index;
    if (index == mode_1024) {
        draw_stretched(pictures[2], 0, pictures[2] ? pictures[2]->width - 1 : 0, 555, 734, 998,
                       759);
        // The game start kind uncovers the full bar at its own size from the left: 50 percent
        // shows columns 0 to 222. The other kinds build the bar from stretched pieces.
        if (kind == kind_game_start)
            draw_columns(pictures[1], 555, 734, 0, std::min(percent * 444 / 100, 444));
        else
            draw_capped(pictures[1], 555, 734, 760, 10, 424, 502);
    } else if (index == mode_1280) {
        draw_stretched(pictures[6], 0, pictures[6] ? pictures[6]->width - 1 : 0, 706, 983, 1209,
                       1008);
        if (kind == kind_game_start)
            draw_columns(pictures[5], 706, 983, 0, std::min(percent * 504 / 100, 504));
        else
            draw_capped(pictures[5], 706, 983, 1009, 20, 464, 1004);
    }
}

void LoadingScreen::present()
{
    view2d.prepare();
    game_sys.redraw();
}

void LoadingScreen::load_pictures()
{
    // Each loaded picture holds a reference, so the old ones go back before the slots are
    // overwritten.
    free_pictures();
    if (kind == kind_none)
        return;
    const int index = display_modes.current().index;
    // This empty range makes the loop below do nothing in a mode without pictures.
    int first = 0, last = -1;
    if (index == mode_1024) {
        first = 0;
        last = 2;
    } else if (index == mode_1280) {
        first = 3;
        last = 6;
    }
    // One level: the pictures are drawn at their own size.
    const int32_t kept_levels = texture_mgr.get_mip_levels();
    texture_mgr.set_mip_levels(1);
    for (int slot = first; slot <= last; ++slot) {
        const std::string name = std::string("INTERFACE\\") + picture_name(slot, kind);
        pictures[slot] = texture_mgr.load(name.c_str(), TextureMgr::load_plain, 0, 0);
    }
    texture_mgr.set_mip_levels(kept_levels);
}

void LoadingScreen::free_pictures()
{
    for (Texture*& t : pictures) {
        if (t)
            texture_mgr.release(t);
        // The slot is cleared so that a second call, or the destructor, does not release the same
        // reference again.
        t = nullptr;
    }
}

void LoadingScreen::clear()
{
    view2d.clear_layers();
}
