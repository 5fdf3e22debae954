// The sound system's side of the sound services: the device, the effects
// and their table, and the game's music. The video and capture operations
// keep their null answers here.
#pragma once

#include "en/services/SoundServices_null.h"

class SoundSupplier final : public NullSoundServices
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
};

extern SoundSupplier sound_supplier;
