#include "en/services/SoundServices.h"

namespace {

class NullSoundServices final : public SoundServices
{
public:
    void music_change_volume(float) override {}
    void sound_fx_set_volume(float) override {}
};

NullSoundServices null_sound;
SoundServices* installed_sound = &null_sound;

} // namespace

SoundServices& sound_services()
{
    return *installed_sound;
}

void install_sound_services(SoundServices* s)
{
    installed_sound = s ? s : &null_sound;
}
