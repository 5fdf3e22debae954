// The small cell bitmaps of the grounds' tile models: a 24-bit uncompressed
// BMP member of exactly side x side pixels, one cell kind per pixel, rows in
// the order the file stores them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tile_bitmap {

// The kind of a colour (red << 16 | green << 8 | blue).
using ColourKind = uint8_t (*)(uint32_t rgb);

// Fills side x side kinds from the member; on a refusal the reason names
// the member and nothing is written to kinds.
bool decode(const uint8_t* data, size_t size, int32_t side, ColourKind kind_of, uint8_t* kinds,
            const char* member, std::string& error);

} // namespace tile_bitmap
