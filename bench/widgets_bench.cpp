// The widgets' per-frame cost on the null device: 200 press-mode buttons
// fed one mouse event and drawn each frame (a frame, with the draw calls
// it lays in), and hit tests on a 256 x 256 detection mask of many runs.
#include "en/Input.h"
#include "en2d/BmpRes.h"
#include "en2d/Button2D.h"
#include "en2d/DetMask.h"
#include "en2d/View2D.h"
#include "ilib/Mem.h"
#include "support/Recording2D.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each frame moves the cursor, feeds one event through the global input, then lets each button
// handle the mouse and draw into the view's layers. The layers are counted and cleared but not
// flushed.
void ButtonsFrame(benchmark::State& state)
{
    Recording2D rec;
    Texture* sheet = rec.texture("SHEET.TGA", 256, 256);
    BmpRes res;
    res.sprites = mem_resize<SpriteRecord>(nullptr, 3);
    res.count = 3;
    const char* names[3] = {"DOWN", "HOVER", "UP"}; // sorted
    for (int i = 0; i < 3; ++i) {
        SpriteRecord& s = res.sprites[i];
        // The records come from a raw allocation, so each is reset before its fields are set.
        s = SpriteRecord{};
        std::strcpy(s.name, names[i]);
        std::strcpy(s.texture, "SHEET.TGA");
        // The right edge is inclusive: sprite 1 covers columns 40 to 79, 40 pixels.
        s.left = int16_t(i * 40);
        s.right = int16_t(i * 40 + 39);
        s.bottom = 19;
        s.width = 40;
        s.height = 20;
    }
    res.loaded = 1;
    const int n = int(state.range(0));
    std::vector<std::unique_ptr<Button2D>> buttons;
    for (int i = 0; i < n; ++i) {
        auto b = std::make_unique<Button2D>();
        // Fifteen buttons fill a row, so button 199 sits at (168, 286). The wrap at 460 would
        // first matter at button 315.
        b->setup(int16_t((i % 15) * 42), int16_t((i / 15) * 22 % 460), &res, "UP", "DOWN", "HOVER",
                 nullptr, 1, 0, 0, 1, 1, 0);
        buttons.push_back(std::move(b));
    }
    uint32_t time = 1000;
    int64_t frames = 0, vertices = 0;
    for (auto _ : state) {
        time += 500;
        input.x = int((frames * 37) % 630);
        input.y = int((frames * 53) % 470);
        // Even frames press and odd frames release, with the cursor moved in between.
        input.push_event(frames % 2 ? input_left_release : input_left_press, time, 0);
        input.process();
        int clicks = 0;
        for (auto& b : buttons) {
            clicks += b->handle_mouse(0, 0, -1, 0, 0, 0, 0);
            b->draw(3, 1);
        }
        benchmark::DoNotOptimize(clicks);
        // Count before clearing; without the clear, each frame would add to the last one's
        // vertices.
        vertices += rec.total_vertices();
        rec.view.clear_layers();
        ++frames;
    }
    state.counters["quads_a_frame"] = double(vertices) / 4.0 / double(frames ? frames : 1);
    buttons.clear();
    texture_mgr.release(sheet);
}
BENCHMARK(ButtonsFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

void MaskTest(benchmark::State& state)
{
    // Stripes of 1 to 8 pixels: rows of about 60 runs.
    std::string text = "256 256";
    // The stripe width changes with each row and every 32 columns: at x = 40, y = 0 it is 2, and
    // 40 / 2 is even, so the pixel is 0.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            text += ((x / (1 + (y + x / 32) % 8)) % 2) ? " 1" : " 0";
    DetMask m("bench.msk");
    m.load_text(text.data(), int32_t(text.size()));
    int16_t x = 0, y = 0;
    int hits = 0;
    for (auto _ : state) {
        hits += m.test(x, y);
        // Both steps are odd, so each coordinate passes through all 256 values before it repeats,
        // and the mask keeps it inside 0 to 255.
        x = int16_t((x + 97) & 255);
        y = int16_t((y + 41) & 255);
    }
    benchmark::DoNotOptimize(hits);
    state.counters["planes"] = m.plane_count;
}
BENCHMARK(MaskTest);

} // namespace
