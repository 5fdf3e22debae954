// The events of a particle sequence and the particle record they change.
// Each event sets one property (size, colour, a colour channel, velocity, a
// velocity component or the particle's event clock) when the particle's
// event clock reaches the event's time, and may start a linear fade of that
// property towards the next later "fade so" event of its kind. A fade target
// sets nothing itself; it only starts the fade after it from the value
// reached.
#pragma once

#include "enfx/ParticleScript.h"

#include <cstdint>

class Actor;
class EventSequence;

// One slot of a sequence's particle pool; a plain record kept in a Dynarrb.
struct Particle
{
    int32_t alive;
    int32_t used; // the pool slot is taken
    float lifetime;
    float age;
    float head_start; // added to the first time step, then cleared
    float event_clock;
    Actor* model_actor;
    float size;
    float size_rate;
    uint8_t color[4]; // red, green, blue, alpha
    float color_rate[4];
    float rotation_angle; // radians
    float rotation_speed; // turns per second
    float self_rotation_angle;
    float self_rotation_speed;
    D3DVECTOR local_position; // relative to the emitter
    D3DVECTOR world_position;
    D3DVECTOR velocity;
    D3DVECTOR velocity_rate;
    int16_t event_cursor; // 1-based, the next event to run
    float texture_time;
    int16_t texture_frame;

    // A fresh particle: all zero but alive 1, lifetime 1, size 1, colour
    // white and opaque; used is kept.
    void reset();

    // Run time (ParticleEmitter_run.cpp). One step: whether it still lives.
    bool update(float dt, const D3DVECTOR& position, const D3DVECTOR& movement, int follow_mode,
                const D3DMATRIX& rz);
    // Deletes the model actor; alive 0.
    void release();
};

class ParticleTrack
{
public:
    enum Kind : int32_t
    {
        kind_size = 0,
        kind_color = 1,
        kind_color_red = 2,
        kind_color_green = 3,
        kind_color_blue = 4,
        kind_color_alpha = 5,
        kind_velocity = 6,
        kind_velocity_x = 7,
        kind_velocity_y = 8,
        kind_velocity_z = 9,
        kind_event_timer = 10,
    };
    static constexpr int32_t kind_count = 11;

    virtual ~ParticleTrack() = default;
    ParticleTrack(const ParticleTrack&) = delete;
    ParticleTrack& operator=(const ParticleTrack&) = delete;

    // Sets the particle's property (unless a fade target) and its fade rate.
    virtual void apply(Particle& p) const = 0;
    virtual bool can_fade() const = 0;
    // The keyword, "=" and the value, from the cursor on.
    virtual bool read(ParticleScript& script) = 0;

    // The name of the kind in messages ("Size", "VelocityZ" ...).
    const char* name() const;

    int32_t kind = -1;
    uint8_t fade = 0; // a fade target
    FloatRange time_range{};
    float time = 0.0f; // drawn from time_range when the sequence is finished
    EventSequence* owner = nullptr;
    int16_t next_fade = 0; // 1-based in the owner's sorted events, 0 none

protected:
    explicit ParticleTrack(int32_t k) : kind(k) {}
    // The event this one fades towards, or none.
    const ParticleTrack* fade_target() const;
    // The fade's duration: 1 for a target at the same time.
    float fade_span(const ParticleTrack& target) const;
    // Keyword and "=" of this kind.
    bool read_head(ParticleScript& script) const;
};

// Size, a colour channel, a velocity component or the event clock.
class ScalarTrack : public ParticleTrack
{
public:
    bool can_fade() const override { return true; }
    bool read(ParticleScript& script) override;

    FloatRange value{};

protected:
    explicit ScalarTrack(int32_t k) : ParticleTrack(k) {}
};

class SizeTrack : public ScalarTrack
{
public:
    SizeTrack() : ScalarTrack(kind_size) {}
    void apply(Particle& p) const override;
};

// Red, green, blue or alpha: channel 0 to 3. The drawn value is cut to an
// integer and then to its low byte.
class ColorChannelTrack : public ScalarTrack
{
public:
    explicit ColorChannelTrack(int32_t channel) : ScalarTrack(kind_color_red + channel) {}
    void apply(Particle& p) const override;
    int32_t channel() const { return kind - kind_color_red; }
};

class ColorRedTrack : public ColorChannelTrack
{
public:
    ColorRedTrack() : ColorChannelTrack(0) {}
};
class ColorGreenTrack : public ColorChannelTrack
{
public:
    ColorGreenTrack() : ColorChannelTrack(1) {}
};
class ColorBlueTrack : public ColorChannelTrack
{
public:
    ColorBlueTrack() : ColorChannelTrack(2) {}
};
class ColorAlphaTrack : public ColorChannelTrack
{
public:
    ColorAlphaTrack() : ColorChannelTrack(3) {}
};

// x, y or z: axis 0 to 2.
class VelocityAxisTrack : public ScalarTrack
{
public:
    explicit VelocityAxisTrack(int32_t axis) : ScalarTrack(kind_velocity_x + axis) {}
    void apply(Particle& p) const override;
    int32_t axis() const { return kind - kind_velocity_x; }
};

class VelocityXTrack : public VelocityAxisTrack
{
public:
    VelocityXTrack() : VelocityAxisTrack(0) {}
};
class VelocityYTrack : public VelocityAxisTrack
{
public:
    VelocityYTrack() : VelocityAxisTrack(1) {}
};
class VelocityZTrack : public VelocityAxisTrack
{
public:
    VelocityZTrack() : VelocityAxisTrack(2) {}
};

// Sets the event clock; never fades.
class EventTimerTrack : public ScalarTrack
{
public:
    EventTimerTrack() : ScalarTrack(kind_event_timer) {}
    void apply(Particle& p) const override;
    bool can_fade() const override { return false; }
};

// A colour on the line between the range's two colours, alpha apart.
class ColorTrack : public ParticleTrack
{
public:
    ColorTrack() : ParticleTrack(kind_color) {}
    void apply(Particle& p) const override;
    bool can_fade() const override { return true; }
    bool read(ParticleScript& script) override;

    ColorRange value{};
};

class VelocityTrack : public ParticleTrack
{
public:
    VelocityTrack() : ParticleTrack(kind_velocity) {}
    void apply(Particle& p) const override;
    bool can_fade() const override { return true; }
    bool read(ParticleScript& script) override;

    VectorRange value{};
};
