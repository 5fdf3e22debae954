// Texture recipes (data/images/*.img) to 32-bit uncompressed TGA files with
// a top-left origin. A recipe holds one or more images:
//   image <name> <install folder> <width> <height>
// (a name of up to 64 characters, in double quotes when it holds spaces)
// followed by one kind line, colours as "r g b a" (0..255):
//   solid <colour>
//   frame <border colour> <border pixels> <inside colour>
//   checker <cell pixels> <colour> <colour>
//   gradient <top colour> <bottom colour>
//   noise <seed> <colour> <colour>        (each pixel one of the two)
//   atlas <background colour>
// An atlas then lists its named rectangles (right and bottom exclusive),
// each a flat colour, and its bitmap rows go to the rows file:
//   rect <bitmap name> <left> <top> <right> <bottom> <colour>
// and, after them, the pictograms drawn over a picture and its state
// pictures ("<name>_T", "_TO", "_TH", "_TD"; faded on the disabled one),
// one shape a line (Pictogram.h):
//   draw <picture> <colour> <shape> <values...>
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkpack {

// 32-bit TGA bytes of ARGB pixels, row 0 on top.
std::string tga_image(const std::vector<uint32_t>& argb, int width, int height);

} // namespace mkpack

// mkpack image <recipe> <install folder> [<bitmap rows file>] [--faces
// <folder>]: the TGA files under the install folder; an atlas's rows are
// added to the rows file as "name|texture|left|top|right|bottom" lines; the
// faces folder holds the DejaVu faces of text pictograms.
int image_command(int argc, char** argv);
