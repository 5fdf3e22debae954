/*
 * Opens an animation through the decoder but makes it draw into buffers that Flc allocates and
 * frees. Both open calls close the previous animation first, even when the new one then fails, and
 * end in take. next_frame decodes straight into frame_buffer, from which copy_rect reads.
 */
#include "ensound/Flc.h"

#include <algorithm>
#include <cstring>
#include <utility>

int Flc::take(FlicAnimation* a)
{
    if (!a)
        return 0;
    animation = a;
    FlicDecoder::get_info(a, &info);
    frame_buffer = new uint8_t[size_t(info.width) * size_t(info.height) + 1]();
    palette = new uint8_t[768]();
    FlicDecoder::set_user_buffers(a, frame_buffer, palette);
    // Asked a second time so that info also holds the pointers of the buffers just handed over.
    FlicDecoder::get_info(a, &info);
    open = 1;
    return 1;
}

int Flc::open_file(const char* path)
{
    close();
    return take(TFAnimation_NewFile(path));
}

int Flc::open_memory(const void* image, uint32_t size)
{
    close();
    return take(TFAnimation_NewMem(image, size));
}

void Flc::close()
{
    if (!open)
        return;
    // The decoder does not delete buffers marked as the user's, so they are deleted here after it
    // has let go of them.
    FlicDecoder::free_animation(animation);
    animation = nullptr;
    delete[] frame_buffer;
    delete[] palette;
    frame_buffer = nullptr;
    palette = nullptr;
    info = FlicInfo{};
    open = 0;
}

int Flc::next_frame()
{
    return open && TFFrame_Decode(animation) ? 1 : 0;
}

int Flc::rewind()
{
    return open && FlicDecoder::rewind(animation) ? 1 : 0;
}

int32_t Flc::copy_rect(uint8_t* dest, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    if (!open || !dest || info.width == 0 || info.height == 0)
        return 0;
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min<int32_t>(x2, info.width - 1);
    y2 = std::min<int32_t>(y2, info.height - 1);
    if (x1 > x2 || y1 > y2)
        return 0;
    // Rows are packed without gaps: in a frame 320 wide, columns 310 to 330 give n = 10, and two
    // rows write 20 bytes.
    const size_t n = size_t(x2 - x1 + 1);
    int32_t written = 0;
    for (int32_t y = y1; y <= y2; ++y) {
        std::memcpy(dest + written, frame_buffer + size_t(y) * info.width + size_t(x1), n);
        written += int32_t(n);
    }
    return written;
}

void Flc::set_error_callback(FlicErrorCallback callback)
{
    FlicDecoder::set_error_callback(callback);
}
