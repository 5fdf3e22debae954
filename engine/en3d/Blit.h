// Span routines writing straight into the memory of a locked surface: they
// get its first pixel and its pitch and write only inside the rectangle or
// image they are given (callers clip). Images start with two 16-bit words,
// width and height, then rows from the top. Pixel sizes come from the
// routine's name or from the selected pixel format.
#pragma once

#include <cstdint>

// Inclusive corners.
void blit_fill(void* bits, int32_t pitch, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
               uint32_t value);

// Indexed image through a translation table; index 255 is transparent.
void blit_keyed16(void* bits, int32_t pitch, int32_t x, int32_t y, const void* image,
                  const uint16_t* table);
void blit_keyed24(void* bits, int32_t pitch, int32_t x, int32_t y, const void* image,
                  const uint32_t* table);
void blit_keyed32(void* bits, int32_t pitch, int32_t x, int32_t y, const void* image,
                  const uint32_t* table);

// 1-bit mask, least significant bit first, rows not padded.
void blit_mask2_16(void* bits, int32_t pitch, int32_t x, int32_t y, const void* mask,
                   uint16_t set_value, uint16_t clear_value);

// Run-length images: 0x00-0xEE palette index, 0xEF-0xF7 shade code, 0xF8 n
// a run of n transparent pixels, 0xF9-0xFF a run of 256 - code. Runs carry
// over into the next rows.
//
// The code of pixel (x, y): index or shade code, 0xFF inside a run. The
// stream is read no further than `size` bytes after the header; a pixel
// past the stream's end reads as 0xFF.
uint32_t rle_pixel(const void* image, uint32_t size, int32_t x, int32_t y);
