// Fonts for the 2D text tests: one built in memory (no texture, glyph
// widths chosen per code) and the files of a font on disk (".FIN" rows, a
// font texture, extension blocks and archives).
#pragma once

#include "en2d/Font2D.h"
#include "ilib/Mem.h"
#include "support/ImageFiles.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace font_fixture {

// Codes 32..127: width 5, space 4, line height 10; codes in `wide` get
// width 9. No texture: drawing adds nothing, measuring works.
inline void make_memory_font(Font2D& f, int16_t spacing = 1, const std::string& wide = "")
{
    f.release();
    f.first_code = 32;
    f.last_code = 127;
    const int n = 96;
    f.glyphs = static_cast<FontGlyph*>(MEM_GET_CLEAR(sizeof(FontGlyph) * n));
    for (int i = 0; i < n; ++i) {
        FontGlyph& g = f.glyphs[i];
        g.code = 32 + i;
        g.width = wide.find(char(32 + i)) != std::string::npos ? 9 : 5;
        g.height = 8;
        g.top = 1;
        g.x0 = int16_t(i * 10);
        g.x1 = int16_t(g.x0 + g.width - 1);
        g.y1 = 7;
    }
    f.glyph_count = int16_t(n);
    f.max_glyph_width = 9;
    f.max_glyph_height = 10;
    f.line_height = 10;
    f.cell_height = 9;
    f.space_width = 4;
    f.char_spacing = spacing;
    f.loaded = 1;
}

inline std::string le16(int v)
{
    std::string s(2, 0);
    s[0] = char(v & 0xFF);
    s[1] = char((v >> 8) & 0xFF);
    return s;
}

inline std::string le32(uint32_t v)
{
    return le16(int(v & 0xFFFF)) + le16(int(v >> 16));
}

struct Row
{
    int top, x0, y0, x1, y1, width, height;
};

// A ".FIN" image: header, then the rows given (which may be fewer than the
// range says, to make a short file).
inline std::string fin(const std::string& stored_name, int first, int last, int max_w, int max_h,
                       int cell_h, int space, const std::vector<Row>& rows)
{
    std::string s(32, 0);
    std::memcpy(s.data(), stored_name.data(), stored_name.size() < 31 ? stored_name.size() : 31);
    s +=
        le16(first) + le16(last) + le16(max_w) + le16(max_h) + le16(cell_h) + le16(space) + le32(0);
    for (const Row& r : rows)
        s += le16(r.top) + le16(r.x0) + le16(r.y0) + le16(r.x1) + le16(r.y1) + le16(r.width) +
             le16(r.height);
    return s;
}

// A 1-bit glyph bitmap: w x h bits from the rows' '#' marks.
inline std::string glyph_bitmap(const std::vector<std::string>& rows)
{
    const int h = int(rows.size()), w = h ? int(rows[0].size()) : 0;
    std::string bits(size_t((w * h + 7) / 8), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[size_t(y)][size_t(x)] == '#') {
                const int b = y * w + x;
                bits[size_t(b >> 3)] = char(bits[size_t(b >> 3)] | (1 << (b & 7)));
            }
    return le16(w) + le16(h) + bits;
}

struct ExtEntry
{
    int top, width, height;
    uint32_t offset;
};

// An extension block: header, entries, pixel area.
inline std::string ext_block(int cell_w, int cell_h, int first, int last,
                             const std::vector<ExtEntry>& entries, const std::string& pixels)
{
    std::string s = le16(cell_w) + le16(cell_h) + le16(0) + le16(first) + le16(last);
    for (const ExtEntry& e : entries)
        s += std::string(1, char(e.top)) + std::string(1, char(e.width)) +
             std::string(1, char(e.height)) + le32(e.offset);
    return s + pixels;
}

// An older archive of the members in order.
inline std::string older_archive(const std::vector<std::pair<std::string, std::string>>& members)
{
    uint32_t offset = uint32_t(2 + 13 * (members.size() + 1));
    std::string index, data;
    auto entry = [&](const std::string& name) {
        std::string e(9, 0);
        std::memcpy(e.data(), name.data(), name.size());
        index += e + le32(offset);
    };
    for (const auto& [name, bytes] : members) {
        entry(name);
        data += bytes;
        offset += uint32_t(bytes.size());
    }
    entry("");
    return le16(int(members.size())) + index + data;
}

} // namespace font_fixture
