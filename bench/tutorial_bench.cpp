// One frame of a tutorial page on the null device: the input step and the
// drawing of its window, face, text and arrows. At most 0.1 ms a frame; the
// page's wrap and layout are made once when the page opens, not per frame.
#include "support/Recording2D.h"
#include "support/TutorialSprites.h"

#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/Layer2D.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_TutorialFrame(benchmark::State& state)
{
    Recording2D rec(2);
    Texture* t = rec.texture("TUTORTEX", 64, 64);
    tutorial_sprites::fill(bmp_res_tutorial, "TUTORTEX");
    tutorial.init();
    game.scenario = 1; // chapter 1's reading page with Next
    std::string text;
    for (int i = 0; i < 17; ++i)
        text += "Position: 100, 100 (50, 50)\nWidth: 420 (300)\nA page of the lesson with a "
                "few lines\nof text that the window shows.\n~end~\n";
    text += "~EOF~\n";
    parse_tutorial_text(text.data(), text.size(), tutorial.pages);
    tutorial.next_page();
    input.x = input.y = 2000;
    uint32_t ms = 0;
    for (auto _ : state) {
        game_sys.last_frame_stamp = ms += 16;
        rec.view.clear_layers();
        Layer2D::set_top();
        benchmark::DoNotOptimize(tutorial.process_input());
        tutorial.frame();
    }
    state.counters["vertices"] = rec.total_vertices();
    tutorial.init();
    game.scenario = 0;
    bmp_res_tutorial.free();
    texture_mgr.release(t);
}
BENCHMARK(BM_TutorialFrame)->Unit(benchmark::kMicrosecond);

} // namespace
