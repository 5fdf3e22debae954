// The FLIC animation decoder (8-bit palette frames, FLI and FLC): a list of
// open animations, one frame decoded per call into a width x height frame
// buffer and a 768-byte palette (components 0..63), every failure reported
// as a text to the error callback. Decoding keeps to the data it is given:
// reads stay inside each chunk and sub-chunk, writes inside the frame, and
// data that ends early is a decoding error.
#pragma once

#include <cstdint>

class File;

using FlicPaletteCallback = void (*)(const uint8_t* palette);
using FlicErrorCallback = void (*)(const char* text);

struct FlicAnimation
{
    uint16_t source_kind = 0; // 0 a file of ours, 1 the caller's file, 2 memory
    File* file = nullptr;
    int32_t file_start = 0;
    const uint8_t* memory = nullptr;
    uint32_t memory_offset = 0;
    uint32_t memory_size = 0;
    uint16_t width = 0, height = 0, frame_count = 0, frame = 0;
    uint8_t user_buffers = 0;
    uint8_t* frame_buffer = nullptr;
    uint8_t* palette = nullptr;
    FlicAnimation* previous = nullptr;
    FlicAnimation* next = nullptr;
    uint8_t loop = 0;
    FlicPaletteCallback palette_callback = nullptr;
};

struct FlicInfo
{
    uint16_t width = 0, height = 0, frame_count = 0, frame = 0;
    uint8_t* frame_buffer = nullptr;
    uint8_t* palette = nullptr;
    uint8_t loop = 0;
};

// Sub-chunk types.
enum FlicChunk : uint16_t
{
    flic_color_256 = 4,
    flic_delta_flc = 7,
    flic_color_64 = 11,
    flic_delta_fli = 12,
    flic_black = 13,
    flic_byte_run = 15,
    flic_copy = 16,
    flic_frame = 0xF1FA
};

FlicAnimation* TFAnimation_NewFile(const char* path);
FlicAnimation* TFAnimation_NewHandle(File* file);
// The image must outlive the animation.
FlicAnimation* TFAnimation_NewMem(const void* image, uint32_t size);
void TFAnimation_DeleteAll();
bool TFBuffers_Alloc(FlicAnimation* a);
bool TFBuffers_Free(FlicAnimation* a);
bool TFFrame_Decode(FlicAnimation* a);
bool TFFrame_Seek(FlicAnimation* a, uint16_t frame);

struct FlicDecoder
{
    static void free_animation(FlicAnimation* a);
    static void get_info(const FlicAnimation* a, FlicInfo* info);
    static void set_loop(FlicAnimation* a, uint8_t on);
    static void set_palette_callback(FlicAnimation* a, FlicPaletteCallback callback);
    static void set_user_buffers(FlicAnimation* a, uint8_t* frame_buffer, uint8_t* palette);
    static bool rewind(FlicAnimation* a);
    static void set_error_callback(FlicErrorCallback callback);
    // The head of the list of open animations.
    static FlicAnimation* first();
};
