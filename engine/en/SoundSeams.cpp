/*
 * Answers the sound, music and video calls without touching a device: the void functions at most
 * pass a label to seam_trace, and those that return a value give a fixed "nothing there" result.
 * No state is kept, so no call here depends on an earlier one. The video queries, video_close and
 * the capture calls skip seam_trace.
 */
#include "en/SoundSeams.h"

#include "en/SeamTrace.h"

namespace sound_seams {

void sound3d_init()
{
    seam_trace("sound3d.init");
}
void sound3d_shutdown()
{
    seam_trace("sound3d.shutdown");
}
void music_init()
{
    seam_trace("music.init");
}
void music_shutdown()
{
    seam_trace("music.shutdown");
}
void music_update()
{
    seam_trace("music.update");
}
void music_change_volume(float)
{
    seam_trace("music.change_volume");
}
void sound_fx_set_volume(float)
{
    seam_trace("sound_fx.set_volume");
}
void sound_fx_update()
{
    seam_trace("sound_fx.update");
}
void sound_fx_pause_all()
{
    seam_trace("sound_fx.pause_all");
}
void sound_table_load()
{
    seam_trace("sound_table.load");
}
void sound_table_free()
{
    seam_trace("sound_table.free");
}
uint32_t new_source()
{
    seam_trace("sound3d.new_source");
    return 0;
}
void delete_source(uint32_t)
{
    seam_trace("sound3d.delete_source");
}
bool video_open(const char*, uint32_t)
{
    seam_trace("video.open");
    return false;
}
bool video_is_open()
{
    return false;
}
void video_close() {}
int32_t video_update(uint32_t)
{
    return 0;
}
int32_t video_width()
{
    return 0;
}
int32_t video_height()
{
    return 0;
}
// Null goes with the zero sizes above, so a caller has to test before it draws or divides by a
// size.
void* video_texture()
{
    return nullptr;
}
bool capture_on()
{
    return false;
}
void capture_add_frame(const uint8_t*, int32_t, int32_t, int32_t) {}

} // namespace sound_seams
