// 2,000 quads and sprites a frame spread over the ten layers, laid in and
// flushed on the null device: time a frame, with the vertices, and the draw
// calls and state changes the flush makes.
#include "d3d9/NullDevice.h"
#include "en2d/BmpRes.h"
#include "en2d/View2D.h"
#include "support/Recording2D.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

void Frame2D(benchmark::State& state)
{
    Recording2D rec;
    Texture* sheets[3] = {rec.texture("S0.TGA", 256, 256), rec.texture("S1.TGA", 256, 256),
                          rec.texture("S2.TGA", 256, 256)};
    SpriteRecord sprite{};
    std::strcpy(sprite.name, "ICON");
    std::strcpy(sprite.texture, "S0.TGA");
    sprite.left = 32;
    sprite.top = 32;
    sprite.right = 63;
    sprite.bottom = 63;
    const Color white{255, 255, 255, 255}, grey{128, 128, 128, 200};
    const int items = int(state.range(0));
    // 1: quads, sprites and three sheets interleaved in every layer (a new
    // material run nearly every item); 0: all sprites of one sheet.
    const bool mixed = state.range(1) != 0;
    uint64_t draws = 0, states = 0, vertices = 0;
    for (auto _ : state) {
        for (int i = 0; i < items; ++i) {
            const int layer = 1 + i % 10;
            const auto x = int16_t((i * 37) % 600), y = int16_t((i * 53) % 440);
            if (!mixed || i % 2)
                rec.view.draw_sprite_def(x, y, layer, &sprite, sheets[0], white, 3, 0, 2, 0, -1, -1,
                                         -1, -1, 0.0f);
            else if (i % 4 == 0)
                rec.view.draw_quad(x, y, int16_t(x + 20), int16_t(y + 12), layer, grey);
            else
                rec.view.draw_quad(x, y, int16_t(x + 31), int16_t(y + 31), layer, white,
                                   sheets[(i / 4) % 3], 3, 0, 2, 0, 0, 0, 31, 31);
        }
        vertices += uint64_t(rec.total_vertices());
        null_device_reset_stats(rec.device.dev);
        rec.view.prepare();
        const NullDeviceStats* st = null_device_stats(rec.device.dev);
        draws += st->draw_calls;
        states += uint64_t(st->render_state_sends) + st->stage_state_sends +
                  st->sampler_state_sends + st->texture_binds;
    }
    const auto frames = double(state.iterations());
    state.counters["draw_calls"] = double(draws) / frames;
    state.counters["state_changes"] = double(states) / frames;
    state.counters["vertices"] = double(vertices) / frames;
    for (Texture* t : sheets)
        texture_mgr.release(t);
}
BENCHMARK(Frame2D)->Args({2000, 1})->Args({2000, 0})->Unit(benchmark::kMicrosecond);

} // namespace
