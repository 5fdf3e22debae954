// Text of the 2D layer on the null device: 10,000 characters of wrapped,
// formatted text laid out and drawn into the layer planes each frame, and
// 500 extension glyphs rendered into a font texture's cache.
#include "../tests/en2d/FontFixture.h"
#include "en2d/Font2D.h"
#include "en2d/View2D.h"
#include "en3d/Plane.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "support/ImageFiles.h"
#include "support/Recording2D.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace font_fixture;

// Cycles through the eleven pieces, 65 characters a round, until the string is long enough, then
// cuts it to the exact length. For 10,000 characters, 153 rounds give 9,945 and nine more pieces
// 9,999; the next "the " overshoots to 10,003, and the cut leaves only its "t".
std::string sample_text(size_t chars)
{
    const std::string words[] = {"The ",   "#Rguests ",  "#Nof ", "the ", "lakeside ", "inn ",
                                 "enjoy ", "breakfast ", "by ",   "the ", "water. "};
    std::string s;
    for (size_t i = 0; s.size() < chars; ++i)
        s += words[i % 11];
    s.resize(chars);
    return s;
}

void BM_WrappedTextFrame(benchmark::State& state)
{
    Recording2D rec(2);
    Font2D font;
    make_memory_font(font, 1, "W");
    font.line_height = 1; // every line fits the box
    const std::string text = sample_text(10000);
    int vertices = 0;
    for (auto _ : state) {
        // The layers are emptied inside the timed loop, so each pass pays for a whole frame and
        // the vertex count read below covers one drawing of the text. A layer number without a
        // plane is skipped.
        for (int l = 1; l <= 10; ++l)
            if (Plane* p = view2d.layer(l))
                p->clear();
        font.draw_formatted(0, 0, 1023, 767, 5, text.c_str(), 0xFFFFFFFF, 0, 1, 1, 1, 2, 0, 1.f,
                            1.f, 2, -1, nullptr, 0);
        vertices = rec.vertex_count(5);
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = vertices;
    state.counters["lines"] = font_results.lines;
    font.release();
}
BENCHMARK(BM_WrappedTextFrame)->Unit(benchmark::kMicrosecond);

void BM_CacheExtensionGlyphs(benchmark::State& state)
{
    NullSys3D device;
    TempDir tmp;
    ScopedChdir here(tmp.path());
    tex_dir.init();
    tex_dir.add_extension(".TGA");
    // The font and texture files must be on disk before the rescan, and the rescan must come
    // before the load that needs them.
    tmp.write("FONT/bench.FIN", fin("bench", 'A', 'A', 8, 10, 10, 4, {{0, 0, 0, 7, 9, 8, 10}}));
    tmp.write("INT8X6/bench.tga", image_files::tga(512, 512, 32, 0));
    tex_dir.add_folder("INT8X6", true, nullptr, false);
    tex_dir.rescan(true);
    Font2D font;
    font.load("bench", nullptr, 0, 1, 0);
    std::vector<std::string> rows(12, std::string(12, '.'));
    for (int i = 0; i < 12; ++i)
        rows[size_t(i)][size_t(i)] = rows[size_t(i)][size_t(11 - i)] = '#';
    const std::string bits = glyph_bitmap(rows);
    // All 500 entries are identical and one bitmap is passed for them all, so each code costs the
    // same to render.
    std::vector<ExtEntry> entries(500, ExtEntry{0, 12, 12, 0});
    const std::string block = ext_block(12, 12, 0x8140, 0x8140 + 499, entries, bits);
    font.add_extension_block(reinterpret_cast<const uint8_t*>(block.data()), int32_t(block.size()));
    const int16_t statics = font.glyph_count;
    const int16_t start_y = font.cache_y;
    for (auto _ : state) {
        // Puts the cache back to its state after the block was added. Without this, passes after
        // the first would find glyphs already cached and measure a look-up, not the rendering.
        font.glyph_count = statics;
        font.cache_x = 0;
        font.cache_y = start_y;
        font.cache_newest = font.cache_oldest = nullptr;
        for (uint16_t c = 0x8140; c < 0x8140 + 500; ++c)
            benchmark::DoNotOptimize(font.find_glyph(c));
    }
    // The count starts from statics in each pass, so this is what the last pass added, not a
    // total.
    state.counters["cached"] = font.glyph_count - statics;
    font.release();
    texture_mgr.free();
    tex_dir.free();
}
BENCHMARK(BM_CacheExtensionGlyphs)->Unit(benchmark::kMicrosecond);

} // namespace
