// What the sound tests share: the device opened on OpenAL Soft's null
// output, generated 16-bit mono 22050 Hz tones as WAV images, and reads of
// the OpenAL state the layer sent.
#pragma once

#include "ensound/Sound3d.h"

#include "en/GameSettings.h"
#include "en/UserFolder.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace sound_test {

inline void put(std::string& s, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A RIFF WAVE image; format, channels and bits as given, ms of a 440 Hz tone.
inline std::string wav(int ms = 100, int format = 1, int channels = 1, int bits = 16,
                       int rate = 22050)
{
    std::string pcm;
    const int frames = rate * ms / 1000;
    for (int i = 0; i < frames; ++i) {
        const double v = std::sin(2.0 * 3.14159265 * 440.0 * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 16)
                put(pcm, static_cast<uint16_t>(static_cast<int16_t>(v * 12000)), 2);
            else
                put(pcm, static_cast<uint8_t>(128 + v * 100), 1);
        }
    }
    std::string s = "RIFF";
    put(s, uint32_t(36 + pcm.size()), 4);
    s += "WAVEfmt ";
    put(s, 16, 4);
    put(s, uint32_t(format), 2);
    put(s, uint32_t(channels), 2);
    put(s, uint32_t(rate), 4);
    put(s, uint32_t(rate * channels * bits / 8), 4);
    put(s, uint32_t(channels * bits / 8), 2);
    put(s, uint32_t(bits), 2);
    s += "data";
    put(s, uint32_t(pcm.size()), 4);
    return s + pcm;
}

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
