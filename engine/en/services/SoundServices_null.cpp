#include "en/services/SoundServices.h"

namespace {

class NullSoundServices final : public SoundServices
{
public:
    void sound3d_init() override {}
    void sound3d_shutdown() override {}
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
    bool video_open(const char*, uint32_t) override { return false; }
    bool video_is_open() override { return false; }
    void video_close() override {}
    int32_t video_update(uint32_t) override { return 0; }
    int32_t video_width() override { return 0; }
    int32_t video_height() override { return 0; }
    void* video_texture() override { return nullptr; }
    bool capture_on() override { return false; }
    void capture_add_frame(const uint8_t*, int32_t, int32_t, int32_t) override {}
};

NullSoundServices null_services;
SoundServices* installed = &null_services;

} // namespace

SoundServices& sound_services()
{
    return *installed;
}

void install_sound_services(SoundServices* services)
{
    installed = services ? services : &null_services;
}
