/*
 * Selects the sound services in force; the default object plays nothing and reports no open video.
 */
#include "en/services/SoundServices_null.h"

namespace {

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
