// The one sound-effect player: 12 channels of sound-table rows, a voice
// source for spoken texts and a source lent to recorded videos. Callers keep
// the channel number (1..12, 0 = nothing played) and the row number, and
// compare the channel's current row with theirs to learn whether their sound
// still plays. With every channel busy the one farthest from the listener
// is taken.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

class SoundBuffer;
class SoundSource;

struct SoundChannel
{
    SoundSource* source = nullptr;
    int32_t sound = -1; // row number playing here, -1 free
    D3DVECTOR emitter_position{};
};

class SoundFx
{
public:
    static constexpr int channel_count = 12;

    float master_volume = 0;
    SoundSource* video_source = nullptr;
    SoundSource* spare_sources[3] = {};
    SoundSource* voice_source = nullptr;
    SoundBuffer* voice_buffer = nullptr;
    SoundChannel channels[channel_count];
    uint8_t spare_sources_enabled = 0;
    uint8_t range_culling = 0;
    float range = 0;

    SoundFx() = default;
    ~SoundFx() { shutdown(); }
    SoundFx(const SoundFx&) = delete;
    SoundFx& operator=(const SoundFx&) = delete;

    void init();
    void shutdown();
    // Plays the named sound at the listener; the channel, 0 when nothing played.
    int16_t play(const char* name);
    int16_t play_named(const char* name, const D3DVECTOR& position);
    int16_t play_index(int16_t row, const D3DVECTOR& position);
    int16_t play_at_offset(const char* name, const D3DVECTOR& direction, float distance);
    int16_t play_index_at_offset(int16_t row, const D3DVECTOR& direction, float distance);
    // A timed trigger's sound at its position: the channel; 1 when it
    // already plays there or is out of hearing; 0 when nothing played.
    int16_t play_emitter(int16_t row, const D3DVECTOR& position, float audible_range,
                         int32_t duration);
    // Channel n's record; an idle record for numbers outside 1..12.
    const SoundChannel& channel(int32_t n) const;
    void stop_channel(int16_t n);
    void stop_key(int32_t row);
    bool key_playing(int32_t row) const;
    bool name_playing(const char* name) const;
    void set_volume(float percent);
    void set_listener_volume(float percent);
    void update();
    void pause_all();
    void stop_all();
    void play_voice(const char* archive, const char* entry, int kind);
    void stop_voice();
    bool voice_playing() const;
    static bool is_ts_name(const char* name);

private:
    void reset(SoundChannel& c);
    static void stop_and_unqueue(SoundSource* source);
};

extern SoundFx sound_fx;
