// The tutorial window's sprite set as fixtures make it: every name the
// window draws, each an 8 x 8 cell of one 64 x 64 texture (cell k at column
// k % 8, row k / 8), so that a drawn quad's texture corner tells its sprite.
#pragma once

#include "en2d/BmpRes.h"
#include "ilib/Mem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace tutorial_sprites {

constexpr int cell = 8;
constexpr int texture_size = 64;

inline std::vector<std::string> names()
{
    std::vector<std::string> out;
    for (int i = 1; i <= 9; ++i)
        out.push_back("bg_" + std::to_string(i));
    for (const char* n : {"line_l", "line_m", "line_r", "next", "min", "rest_d", "rest_o", "rest_u",
                          "ar_tl_1", "ar_tr_1", "ar_bl_1", "ar_br_1"})
        out.push_back(n);
    for (int i = 1; i <= 9; ++i)
        for (const char* s : {"di", "d", "o", "u"})
            out.push_back("rect_" + std::to_string(i) + s);
    return out;
}

// Fills the set (sorted as the binary search wants) over the texture.
inline void fill(BmpRes& res, const char* texture)
{
    std::vector<std::string> n = names();
    res.free();
    res.count = int32_t(n.size());
    res.sprites = static_cast<SpriteRecord*>(MEM_GET_CLEAR(sizeof(SpriteRecord) * n.size()));
    for (size_t k = 0; k < n.size(); ++k) {
        SpriteRecord& s = res.sprites[k];
        std::snprintf(s.name, sizeof s.name, "%s", n[k].c_str());
        std::snprintf(s.texture, sizeof s.texture, "%s", texture);
        s.left = int16_t(int(k) % 8 * cell);
        s.top = int16_t(int(k) / 8 * cell);
        s.right = int16_t(s.left + cell - 1);
        s.bottom = int16_t(s.top + cell - 1);
        s.width = s.height = cell;
    }
    const auto upper = [](const SpriteRecord& a, const SpriteRecord& b) {
        for (int i = 0;; ++i) {
            const int ca = std::toupper(static_cast<unsigned char>(a.name[i]));
            const int cb = std::toupper(static_cast<unsigned char>(b.name[i]));
            if (ca != cb || ca == 0)
                return ca < cb;
        }
    };
    std::sort(res.sprites, res.sprites + res.count, upper);
    res.loaded = 1;
}

// The name of the sprite whose cell starts at texture pixel (x, y).
inline std::string at_cell(int x, int y)
{
    const std::vector<std::string> n = names();
    const size_t k = size_t(y / cell * 8 + x / cell);
    return k < n.size() ? n[k] : std::string();
}

} // namespace tutorial_sprites
