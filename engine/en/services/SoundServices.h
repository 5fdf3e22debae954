// What the lower libraries ask of sound, music and video of subsystem 8. The
// supplier derives from it and installs itself; until then the null one
// answers (none, 0, false).
#pragma once

#include <cstdint>

class SoundServices
{
public:
    virtual ~SoundServices() = default;
    // The music player's volume.
    virtual void music_change_volume(float volume) = 0;
    // The sound effects' volume.
    virtual void sound_fx_set_volume(float percent) = 0;
};

// The installed one; the null one by default.
SoundServices& sound_services();
// nullptr puts the null one back.
void install_sound_services(SoundServices* s);
