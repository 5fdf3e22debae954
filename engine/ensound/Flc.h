// A FLIC player over the decoder: opens an animation from a file or memory
// with buffers of its own, steps it frame by frame and copies rectangles of
// the current frame out.
#pragma once

#include "ensound/FlicDecoder.h"

#include <cstdint>

class Flc
{
public:
    FlicAnimation* animation = nullptr;
    uint8_t* frame_buffer = nullptr;
    uint8_t* palette = nullptr;
    FlicInfo info{};
    int32_t open = 0;

    Flc() = default;
    ~Flc() { close(); }
    Flc(const Flc&) = delete;
    Flc& operator=(const Flc&) = delete;

    int open_file(const char* path);
    // The image must outlive the animation.
    int open_memory(const void* image, uint32_t size);
    void close();
    int next_frame();
    int rewind();
    // Rows y1..y2 of columns x1..x2 (either order, inclusive), appended to
    // dest; the rectangle is cut to the frame. The bytes written.
    int32_t copy_rect(uint8_t* dest, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    static void set_error_callback(FlicErrorCallback callback);

private:
    int take(FlicAnimation* a);
};
