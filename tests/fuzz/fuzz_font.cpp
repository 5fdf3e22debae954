// A font from the install folder: its ".FIN" file, its extension glyph
// archive and its ".fnt" glyph table (the input cut in three), loaded over
// a fixed 64 x 64 font texture; then every glyph found, cached and laid out.
// The first part is also merged again as one raw extension block.
#include "FuzzFont.h"

#include "en2d/Font2D.h"
#include "en3d/TextureMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::start_font_texture();
    static Font2D font;
    const std::vector<std::string> parts = fuzz::split(data, size, 3);
    fuzz::put("FONT/FUZZ.FIN", parts[0]);
    fuzz::put("RESOURCE/FZX.RES", parts[1]);
    fuzz::put("RESOURCE/FUZZ.fnt", parts[2]);
    fuzz::guarded([&] {
        if (!font.load("FUZZ", parts[1].empty() ? nullptr : "FZX", 1, 1, 0))
            return;
        font.add_extension_block(reinterpret_cast<const uint8_t*>(parts[0].data()),
                                 int32_t(parts[0].size()));
        for (uint32_t code = 0; code < 0x10000; code += code < 0x200 ? 1 : 97)
            if (FontGlyph* g = font.find_glyph(uint16_t(code)))
                font.touch_glyph(g);
        if (font.ext_low <= font.ext_high)
            for (uint32_t code = font.ext_low; code <= font.ext_high && code < font.ext_low + 600u;
                 ++code)
                font.find_glyph(uint16_t(code));
        font.measure("Text to measure, twice over.", -1, 40, 1, 1.0f, nullptr, 0, nullptr, nullptr,
                     0);
        font.draw_formatted(0, 0, 60, 200, 10, "#CFF0000red ##words _^3span_", 0xFFFFFFFF, 1, 0, 0,
                            1, 2, 0, 1.0f, 1.0f, 2, -1, nullptr, 0);
    });
    font.release();
    texture_mgr.purge(0);
    return 0;
}
