#include "en/EngineDevice.h"

namespace {

bool no()
{
    return false;
}
void nothing() {}
void no_palette(const char*) {}
int no_buffers()
{
    return 0;
}
uint32_t no_count()
{
    return 0;
}
int device_fine()
{
    return 0;
}
bool no_mode(bool, int, bool)
{
    return false;
}
void no_set_mode(bool, int, bool) {}
void no_video(int32_t* w, int32_t* h, uint8_t* windowed)
{
    *w = *h = 0;
    *windowed = 0;
}
void no_size(int32_t, int32_t) {}
int no_display_mode(int32_t, int32_t)
{
    return -1;
}
bool no_save(const char*, bool)
{
    return false;
}
bool no_capture(uint8_t*, int32_t, int32_t)
{
    return false;
}

const EngineDevice defaults = {
    no,       nothing,         no_palette, no_buffers, nothing,     nothing,
    nothing,  nothing,         nothing,    no,         no,          no,
    no_count, nothing,         nothing,    nothing,    device_fine, nothing,
    no_mode,  no_set_mode,     nothing,    nothing,    nothing,     no_video,
    no_size,  no_display_mode, no_save,    no_capture};

} // namespace

EngineDevice engine_device = defaults;

void reset_engine_device()
{
    engine_device = defaults;
}
