// What the sound tests share: the device opened on OpenAL Soft's null
// output, generated 16-bit mono 22050 Hz tones as WAV images, and reads of
// the OpenAL state the layer sent.
#pragma once

#include "ensound/Sound3d.h"

#include "en/GameSettings.h"
#include "en/UserFolder.h"
#include "support/SoundFiles.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace sound_test {

using sound_files::wav;

inline float source_float(const SoundSource* s, ALenum what)
{
    float v = -1;
    alGetSourcef(s->name, what, &v);
    return v;
}

inline D3DVECTOR source_vector(const SoundSource* s, ALenum what)
{
    D3DVECTOR v{};
    alGetSource3f(s->name, what, &v.x, &v.y, &v.z);
    return v;
}

inline ALint distance_model()
{
    return alGetInteger(AL_DISTANCE_MODEL);
}

// The device on for each test, off after it.
class SoundOn : public testing::Test
{
protected:
    void SetUp() override
    {
        no_sound = 0;
        game_settings.cfg.sound_fx = 1;
        sound3d.init();
        ASSERT_TRUE(sound3d.on());
    }
    void TearDown() override
    {
        sound3d.shutdown();
        game_settings.cfg.sound_fx = 0;
    }
};

} // namespace sound_test
