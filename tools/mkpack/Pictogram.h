// Pictograms drawn over an atlas's pictures: simple shapes and glyphs of
// a DejaVu face, so that a button says what it does without outside art.
// A shape is given in a box of 0..100 in each direction of the picture it
// is drawn on; widths and radii count against the picture's smaller side.
// Edges are smoothed by sampling each pixel 4 x 4 times; a shape on a
// clear ground brings its own cover.
//   box x0 y0 x1 y1              filled rectangle
//   frame x0 y0 x1 y1 width      rectangle outline
//   disc cx cy r                 filled circle
//   ring cx cy r width           circle outline
//   tri x0 y0 x1 y1 x2 y2        filled triangle
//   line x0 y0 x1 y1 width       a stroke with round ends
//   star cx cy r                 a filled five-pointed star
//   halfstar cx cy r             the star's left half
//   text cx cy height <text>     the text's glyphs, centred on (cx, cy)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkpack {

struct Canvas
{
    std::vector<uint32_t>& pixels; // ARGB, row 0 on top
    int width;
    int left, top, right, bottom; // the picture; right and bottom exclusive
};

// Draws one shape line ("box 10 10 90 90") in the colour; the face folder
// holds the DejaVu faces that text is rendered with. Fails with the reason
// on a malformed line.
void draw_pictogram(Canvas& canvas, uint32_t colour, const std::string& shape_line,
                    const std::string& face_folder);

} // namespace mkpack
