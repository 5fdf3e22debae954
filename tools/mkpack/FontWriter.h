// The game's own fonts rendered from TrueType faces with FreeType, at build
// time only: the ".FIN" metrics and the font texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkpack {

// A 32-bit top-left TGA of white pixels with the given alpha.
std::string font_texture_tga(const std::vector<uint8_t>& alpha, int w, int h);

// Codes first..last (CP1252) of the face at that pixel size.
void render_font(const std::string& face_path, int pixel_size, int first, int last,
                 const std::string& name, const std::string& fin_out, const std::string& tga_out);

} // namespace mkpack

// mkpack font <font list> <install folder> <face folder>
int font_command(int argc, char** argv);
