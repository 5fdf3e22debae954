#include "ViewPicture.h"

#include "PlayInput.h"
#include "Road.h"

#include "d3d9/gl/GlHooks.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

namespace play {

namespace {

// Set in a gl run's process, where the frames outside pictures go undrawn.
bool pictures_only = false;
int drawn_frames = 0;

} // namespace

DrawnFrames::DrawnFrames()
{
    if (pictures_only && drawn_frames++ == 0)
        d3d9_gl_draw_back_buffer(true);
}

DrawnFrames::~DrawnFrames()
{
    if (pictures_only && --drawn_frames == 0)
        d3d9_gl_draw_back_buffer(false);
}

void DrawnFrames::leave_undrawn()
{
    pictures_only = true;
    drawn_frames = 0;
    d3d9_gl_draw_back_buffer(false);
}

Script load_lobby_view(Player& p, std::string save_name)
{
    PLAY(p.wait_for([] { return shown("MainMenuLoadGameButton"); }, 100, "the main menu"));
    PLAY(road::load_game(p, save_name));
    if (!viewed_floor())
        PLAY(road::enter_inn(p));
    else
        PLAY(p.click("FloorOnlyButton"));
}

Script picture_view(Player& p, pack_shots::Bmp& shot, std::string kept_as)
{
    const DrawnFrames drawn;
    // The pointer away from the view and the bars' figures, where it raises
    // no help box.
    pointer_to(330, 30);
    co_await frames(3);
    const std::filesystem::path folder = "ScreenShot";
    char name[32];
    for (int taken = 0;; ++taken) {
        std::snprintf(name, sizeof name, "Tavrin-%03d.BMP", taken);
        if (!std::filesystem::exists(folder / name))
            break;
    }
    PLAY(p.press(SDL_SCANCODE_PRINTSCREEN));
    const std::filesystem::path file = folder / name;
    PLAY(p.wait_for([&] { return std::filesystem::exists(file); }, 10, "the picture"));
    co_await frames(2); // written whole
    shot = pack_shots::read_bmp(file.string());
    PLAY_REQUIRE(shot.width > 0, "the picture " << file << " reads back");
    pack_shots::keep_png(shot, kept_as);
}

} // namespace play
