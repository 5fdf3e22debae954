// Seam: sound, music and video (the 3D sound, the game's music, the sound
// effects and their table, the video streams and the video capture). Empty
// until the sound subsystem is built: no sound device, no video opens,
// capture is off.
#pragma once

#include <cstdint>

namespace sound_seams {

void sound3d_init();
void sound3d_shutdown();
void music_init();
void music_shutdown();
void music_update();
void music_change_volume(float volume);
void sound_fx_set_volume(float percent);
void sound_fx_update();
void sound_fx_pause_all();
void sound_table_load();
void sound_table_free();

// A sound source for a video (0: none) and its deletion.
uint32_t new_source();
void delete_source(uint32_t source);

// The one video being played: true when it opened.
bool video_open(const char* file, uint32_t source);
bool video_is_open();
void video_close();
// Milliseconds since the start; 0 none open, 1 or 2 playing, 3 or 4 ended.
int32_t video_update(uint32_t ms);
int32_t video_width();
int32_t video_height();
void* video_texture();

// Video capture: whether it is on, and the frame hand-over.
bool capture_on();
void capture_add_frame(const uint8_t* rows, int32_t row_bytes, int32_t rows_count,
                       int32_t time_stamp);

} // namespace sound_seams
