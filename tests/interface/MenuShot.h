// A screen over a new game on the demo pack, drawn on the gl device under a
// private X server and shot: Start in the main menu on frame 4, the test's
// actions on the frames it names, a screenshot on each shot frame, and the
// program closed five frames after the last shot.
#pragma once

#include "MenuShell.h"
#include "PackShots.h"

#include "en/GameSys.h"
#include "menu/i_menu.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace pack_shots {

class MenuShot : public menu_shell::MenuShell
{
protected:
    // What the run does on frame n; the game has started by frame 30.
    std::map<int, std::function<void()>> actions;
    // Frames drawn into ScreenShot/Tavrin-000.BMP, -001 ... in order.
    std::vector<int> shots = {40};
    // Asked on the frame before each shot: false fails the run, so that a
    // shot of a screen that never opened cannot pass on the game behind it.
    std::function<bool()> shown = [] { return true; };

    // In the child of EXPECT_EXIT: 0 when the run ended cleanly, every shot
    // taken with its screen shown.
    int run_shots()
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        int last = 0, up = 0;
        for (int s : shots)
            last = std::max(last, s);
        on_drawn = [this](int frame) {
            for (int s : shots)
                if (frame == s)
                    game_sys.screenshot();
        };
        on_step = [this, last, &up](int frame) {
            int32_t x = 0, y = 0;
            if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
                click_at(x, y);
            if (auto a = actions.find(frame); a != actions.end())
                a->second();
            for (int s : shots)
                if (frame == s - 1 && shown())
                    ++up;
            if (frame == last + 5)
                post_close_request();
        };
        const int result = run();
        std::fprintf(stderr, "frames %d shown %d of %d\n", steps, up, int(shots.size()));
        std::fflush(stderr);
        return result == 0 && steps >= last + 5 && up == int(shots.size()) ? 0 : 1;
    }

    // The run in a child process under its own X server, the shots read
    // back; false (the test skips) without Xvfb.
    bool shoot(std::vector<Bmp>& out)
    {
        Xvfb server;
        if (!server.ok())
            return false;
        pack.write("output_bmp.sys");
        EXPECT_EXIT(std::_Exit(run_shots()), testing::ExitedWithCode(0), "frames");
        for (size_t i = 0; i < shots.size(); ++i) {
            char name[48];
            std::snprintf(name, sizeof name, "ScreenShot/Tavrin-%03d.BMP", int(i));
            out.push_back(read_bmp(pack / name));
        }
        return true;
    }

    static bool menu_up(int n)
    {
        Menu* m = nullptr;
        return menu_manager.get_menu(n, m) && m->is_visible();
    }

    static void expect_spots(const Bmp& shot, std::initializer_list<Spot> spots)
    {
        ASSERT_EQ(shot.width, 1024);
        ASSERT_EQ(shot.height, 768);
        for (const Spot& s : spots)
            EXPECT_TRUE(near_around(shot, s.x, s.y, s.colour))
                << s.control << ": " << std::hex << shot.at(s.x, s.y) << " for " << s.colour;
    }
};

} // namespace pack_shots
