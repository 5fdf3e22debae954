// The do-nothing sound services (none, 0, false). A supplier that makes only
// some operations real derives from this.
#pragma once

#include "en/services/SoundServices.h"

// Base for partial suppliers as well as the default object. It keeps no state, so related
// operations agree only as long as they are overridden as a group, such as opening, updating and
// closing a video.
class NullSoundServices : public SoundServices
{
public:
    void sound3d_init() override {}
    void sound3d_shutdown() override {}
    // 0 is the interface's answer for no device, not a source to play on.
    uint32_t new_source() override { return 0; }
    void delete_source(uint32_t) override {}
    void music_init() override {}
    void music_shutdown() override {}
    void music_update() override {}
    void music_change_volume(float) override {}
    void sound_fx_set_volume(float) override {}
    void sound_fx_update() override {}
    void sound_fx_pause_all() override {}
    void sound_table_load() override {}
    void sound_table_free() override {}
    int16_t sound_find(const char*) override { return 0; }
    // False for every name, even one such as "TS_A" that does begin with the prefix.
    bool sound_is_ts_name(const char*) override { return false; }
    int16_t sound_play(const char*) override { return 0; }
    bool video_open(const char*, uint32_t) override { return false; }
    bool video_is_open() override { return false; }
    void video_close() override {}
    // 0 means no video is open, which matches the false from video_open() and video_is_open().
    int32_t video_update(uint32_t) override { return 0; }
    int32_t video_width() override { return 0; }
    int32_t video_height() override { return 0; }
    void* video_texture() override { return nullptr; }
    bool capture_on() override { return false; }
    // Does not write row_bytes or rows, so test the pointer before reading either.
    uint8_t* capture_frame_buffer(int32_t*, int32_t*) override { return nullptr; }
    void capture_add_frame(int32_t) override {}
};
