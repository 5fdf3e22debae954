// A tiny bitmap font of our own for the few windows that draw their text
// themselves: printable ASCII (32 to 126) in cells of 6 x 8 pixels, glyphs
// of 5 x 8 with the base line on row 6 and descenders on row 7.
#pragma once

#include <cstdint>

namespace plat {

constexpr int font_cell_width = 6;
constexpr int font_cell_height = 8;
constexpr int font_glyph_width = 5;

// Row bits of a character's glyph (bit 4 is the left column); characters
// outside the table draw as '?'.
uint8_t font_row(char c, int row);

// Line breaking for a text shown in a box of chars_per_line columns: words
// wrap, "\n" breaks, a word longer than a line is cut. Each line is a
// start and a length in the text; the number of lines (at most max_lines).
struct TextLine
{
    int start;
    int length;
};
int wrap_text(const char* text, int chars_per_line, TextLine* lines, int max_lines);

} // namespace plat
