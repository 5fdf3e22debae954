// The thin layer over OpenAL: one global Sound3d opens the device through
// ALUT and owns every buffer and source the program makes, and the one
// listener. Nothing above it creates or deletes OpenAL objects itself.
// While sound is off (the no-sound switch, or a refused device) there is no
// device token and no listener, and every creation yields none.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

struct CameraView;

class SoundBuffer
{
public:
    uint32_t name = 0;
    uint16_t use_count = 0; // source queues holding it now
    uint32_t format = 0;    // 0x1100 mono 8, 0x1101 mono 16, 0x1102 stereo 8, 0x1103 stereo 16
    uint32_t size = 0;
    uint32_t frequency = 0;
    uint8_t auto_delete = 0; // deletes itself when its last queue gives it back

    // A WAV file; false when it cannot be read or is not usable PCM.
    bool load_file(const char* path);
    // An entry of an archive: kind 1 indexed, 0 older. False when the
    // archive has no such entry or it is not usable PCM.
    bool load(const char* archive, const char* entry, int kind);
    // A WAV image in memory.
    bool load_memory(const void* image, uint32_t size);
    // Raw PCM of 1 or 2 channels of 8 or 16 bits.
    bool set_data(const void* data, int32_t size, int32_t channels, int32_t frequency,
                  int32_t bits);
    void set_auto_delete(uint8_t on) { auto_delete = on; }
};

class SoundSource
{
public:
    uint32_t name = 0;
    float pitch = 0;
    float gain = 0; // asked for; 0 is sent while muted
    float min_gain = 0;
    float max_gain = 0;
    float cone_outer_gain = 0;
    float cone_inner_angle = 0; // radians
    float cone_outer_angle = 0;
    float max_distance = 0;
    float reference_distance = 0;
    float rolloff = 0;
    uint8_t muted = 0;
    uint8_t looping = 0;
    uint8_t relative = 0;
    D3DVECTOR position{};
    D3DVECTOR velocity{};
    D3DVECTOR direction{};

    // States of state().
    static constexpr uint8_t initial = 1, playing = 2, paused = 3, stopped = 4;

    void play();
    void pause();
    void stop();
    void rewind();
    void set_pitch(float v);
    void set_gain(float v);
    void set_min_gain(float v);
    void set_max_gain(float v);
    void set_cone_outer_gain(float v);
    void set_cone_inner_angle(float radians);
    void set_cone_outer_angle(float radians);
    void set_max_distance(float v);
    void set_reference_distance(float v);
    void set_rolloff(float v);
    void set_muted(uint8_t on);
    void set_looping(uint8_t on);
    void set_relative(uint8_t on);
    void set_position(const D3DVECTOR& v);
    void set_velocity(const D3DVECTOR& v);
    void set_direction(const D3DVECTOR& v);
    // 1 initial, 2 playing, 3 paused, 4 stopped, 0 anything else.
    uint8_t state() const;
    int32_t processed_count() const;
    int32_t queued_count() const;
    void queue_buffer(SoundBuffer* buffer);
    // Gives back n processed buffers, in calls of at most 64.
    void unqueue_processed(int32_t n);
    // Stops and gives back every queued buffer, even before a first play.
    void release();
    // The defaults every new source gets.
    void set_defaults();
};

class SoundListener
{
public:
    float gain = 0;
    uint8_t muted = 0;
    D3DVECTOR position{};
    D3DVECTOR velocity{};
    float orientation[6] = {}; // forward, then up

    void set_gain(float v);
    void set_muted(uint8_t on);
    void set_position(const D3DVECTOR& v);
    void set_velocity(const D3DVECTOR& v);
    void set_orientation(const D3DVECTOR& forward, const D3DVECTOR& up);
    // The ear at the view's eye point, facing its target.
    void set_from_camera(const CameraView& view);
};

class Sound3d
{
public:
    uint8_t distance_model = 0; // 0 none, 1 inverse, 2 inverse clamped
    float doppler_factor = 0;
    float doppler_velocity = 0;
    void* device = nullptr; // exists exactly while sound is on
    SoundBuffer** buffers = nullptr;
    int16_t buffer_count = 0;
    int16_t buffer_capacity = 0;
    SoundSource** sources = nullptr;
    int16_t source_count = 0;
    int16_t source_capacity = 0;
    SoundListener* listener = nullptr;

    // OpenAL calls made through this layer; read by the benchmarks.
    static inline uint64_t al_calls = 0;

    Sound3d() = default;
    ~Sound3d() { shutdown(); }
    Sound3d(const Sound3d&) = delete;
    Sound3d& operator=(const Sound3d&) = delete;

    // Opens the device; asks whether to go on without sound when it fails,
    // and ends the program with -3 on No.
    void init();
    void shutdown();
    bool on() const { return device != nullptr; }
    void set_distance_model(uint8_t model);
    void set_doppler_factor(float v);
    void set_doppler_velocity(float v);
    SoundBuffer* new_buffer();
    SoundBuffer* find_buffer(uint32_t name) const;
    void delete_buffer(SoundBuffer* buffer);
    SoundSource* new_source();
    SoundSource* find_source(uint32_t name) const;
    void delete_source(SoundSource* source);
};

extern Sound3d sound3d;

// The exit code of a run that would not go on without sound.
constexpr int no_sound_exit_code = -3;
