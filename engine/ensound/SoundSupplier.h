// The sound system's side of the sound services: the device, the effects
// and their table, the game's music, the shared video stream and the video
// capture.
#pragma once

#include "en/services/SoundServices.h"

class SoundSource;

class SoundSupplier final : public SoundServices
{
public:
    void sound3d_init() override;
    void sound3d_shutdown() override;
    uint32_t new_source() override;
    void delete_source(uint32_t source) override;
    void music_init() override;
    void music_shutdown() override;
    void music_update() override;
    void music_change_volume(float volume) override;
    void sound_fx_set_volume(float percent) override;
    void sound_fx_update() override;
    void sound_fx_pause_all() override;
    void sound_table_load() override;
    void sound_table_free() override;
    int16_t sound_find(const char* name) override;
    bool sound_is_ts_name(const char* name) override;
    int16_t sound_play(const char* name) override;
    bool video_open(const char* file, uint32_t source) override;
    bool video_is_open() override;
    void video_close() override;
    int32_t video_update(uint32_t ms) override;
    int32_t video_width() override;
    int32_t video_height() override;
    void* video_texture() override;
    bool capture_on() override;
    uint8_t* capture_frame_buffer(int32_t* row_bytes, int32_t* rows) override;
    void capture_add_frame(int32_t time_stamp) override;

private:
    // The source the start-up videos lend the shared stream.
    SoundSource* video_source_ = nullptr;
};

extern SoundSupplier sound_supplier;
