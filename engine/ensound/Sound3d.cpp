/*
 * Wraps OpenAL in objects that keep their own copy of the settings sent to it. init opens the
 * device and creates the listener; new_buffer and new_source then make objects that sit in two
 * pointer pools sorted by OpenAL name. Queueing a buffer on a source raises its use count, and
 * unqueueing looks the buffer up by name in the global's pool, lowers the count and may delete it.
 * That link makes teardown order matter: sources go before buffers, and the device token goes
 * last, because creation, lookup and deletion do nothing without it.
 */
#include "ensound/Sound3d.h"

#include "en/GameSettings.h"
#include "en/UserFolder.h"
#include "en3d/Camera.h"
#include "ilib/Degrees.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Mem.h"
#include "win32/MsgBox.h"

#include <AL/alut.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Sources reach the buffer pool through this global when they give buffers back. Its destructor
// runs shutdown at normal program exit.
Sound3d sound3d;

namespace {

constexpr int pool_step = 32;
constexpr const char* product_title = "Tavrin";
constexpr float degrees_per_radian = 1.0f / radians_per_degree;

float view_distance(const CameraView& view)
{
    return view.distance;
}

CameraView default_view()
{
    return CameraView::defaults();
}

// Position of name in a pool sorted by OpenAL name (unsigned compare).
template <class T> int32_t lower_bound(T** pool, int16_t count, uint32_t name)
{
    T** at = std::lower_bound(pool, pool + count, name,
                              [](const T* object, uint32_t n) { return object->name < n; });
    return static_cast<int32_t>(at - pool);
}

template <class T> void pool_insert(T**& pool, int16_t& count, int16_t& capacity, T* object)
{
    // Capacity moves in steps of 32: the first insert allocates 32 slots, the 33rd object makes it
    // 64.
    if (count >= capacity) {
        const int16_t grown = static_cast<int16_t>(capacity + pool_step);
        const uint32_t bytes = uint32_t(sizeof(T*)) * uint32_t(grown);
        pool = static_cast<T**>(pool ? MEM_RESIZE(pool, bytes) : MEM_GET(bytes));
        capacity = grown;
    }
    const int32_t at = lower_bound(pool, count, object->name);
    // Opens a gap at the insertion point. The ranges overlap, hence memmove; at the end of the
    // pool it moves nothing.
    std::memmove(pool + at + 1, pool + at, sizeof(T*) * size_t(count - at));
    pool[at] = object;
    ++count;
}

template <class T> bool pool_remove(T**& pool, int16_t& count, int16_t& capacity, const T* object)
{
    const int32_t at = lower_bound(pool, count, object->name);
    // Compares the pointer as well as the place, so an object that is not in the pool leaves it
    // untouched.
    if (at >= count || pool[at] != object)
        return false;
    std::memmove(pool + at, pool + at + 1, sizeof(T*) * size_t(count - at - 1));
    --count;
    // Gives back one step once 32 slots are free. With capacity 64, the removal that leaves 32
    // objects shrinks the pool to 32; the one that leaves none frees it and resets the pointer, so
    // the next insert allocates afresh.
    if (capacity - count >= pool_step) {
        capacity = static_cast<int16_t>(capacity - pool_step);
        if (capacity > 0) {
            pool = static_cast<T**>(MEM_RESIZE(pool, uint32_t(sizeof(T*)) * uint32_t(capacity)));
        } else {
            MEM_DEL(pool);
            pool = nullptr;
            capacity = 0;
        }
    }
    return true;
}

template <class T> T* pool_find(T** pool, int16_t count, uint32_t name)
{
    const int32_t at = lower_bound(pool, count, name);
    return at < count && pool[at]->name == name ? pool[at] : nullptr;
}

} // namespace

// Sound3d

void Sound3d::init()
{
    if (device || no_sound)
        return; // the no-sound switch keeps sound off for the run
    // The token must exist before the distance and Doppler setters below, which return at once
    // without it.
    device = MEM_GET_CLEAR(16);
    // ALUT's own answer and the error state both count.
    const bool opened = alutInit(nullptr, nullptr) == AL_TRUE;
    ++al_calls;
    const bool failed = !opened || alGetError() != AL_NO_ERROR;
    if (failed) {
        if (opened)
            alutExit();
        MEM_DEL(device);
        device = nullptr;
        const int answer = plat::message_box(
            error_handler.main_window(), "Do you want to continue without sound effects?",
            product_title, plat::mb_yesno | plat::mb_iconinformation);
        // _Exit skips static destructors, so the global's shutdown does not run on this path.
        if (answer != plat::id_yes)
            std::_Exit(no_sound_exit_code);
        return;
    }
    listener = new SoundListener;
    listener->set_gain(1.0f);
    listener->set_from_camera(default_view());
    // Model 0 turns distance attenuation off altogether; 2 fades with distance.
    set_distance_model(game_settings.cfg.sound_fx ? 2 : 0);
    // A factor of 0 disables the Doppler shift, whatever velocities are set.
    set_doppler_factor(0.0f);
    set_doppler_velocity(343.0f);
}

void Sound3d::shutdown()
{
    if (!device)
        return;
    delete listener;
    listener = nullptr;
    // Sources first: releasing them unqueues their buffers, and OpenAL refuses to delete a buffer
    // still attached to a source. Auto-delete buffers may vanish during this loop; the next one
    // takes those that remain. Working from the end means no pointers need shifting.
    while (source_count > 0)
        delete_source(sources[source_count - 1]);
    while (buffer_count > 0)
        delete_buffer(buffers[buffer_count - 1]);
    alutExit();
    ++al_calls;
    // Freed last because delete_source, delete_buffer and find_buffer all test it. A second
    // shutdown, such as the destructor's after an explicit call, then returns at its first test.
    MEM_DEL(device);
    device = nullptr;
}

void Sound3d::set_distance_model(uint8_t model)
{
    if (!device)
        return;
    distance_model = model;
    static constexpr ALenum models[] = {AL_NONE, AL_INVERSE_DISTANCE, AL_INVERSE_DISTANCE_CLAMPED};
    if (model < 3) {
        alDistanceModel(models[model]);
        ++al_calls;
    }
}

void Sound3d::set_doppler_factor(float v)
{
    if (!device)
        return;
    doppler_factor = v;
    alDopplerFactor(v);
    ++al_calls;
}

void Sound3d::set_doppler_velocity(float v)
{
    if (!device)
        return;
    doppler_velocity = v;
    alDopplerVelocity(v);
    ++al_calls;
}

SoundBuffer* Sound3d::new_buffer()
{
    if (!device)
        return nullptr;
    ALuint name = 0;
    alGenBuffers(1, &name);
    // Counts the generate call and the check below together, so a failed creation is counted too.
    al_calls += 2;
    if (!alIsBuffer(name))
        return nullptr;
    auto* buffer = new SoundBuffer;
    buffer->name = name;
    pool_insert(buffers, buffer_count, buffer_capacity, buffer);
    return buffer;
}

SoundBuffer* Sound3d::find_buffer(uint32_t name) const
{
    return device ? pool_find(buffers, buffer_count, name) : nullptr;
}

void Sound3d::delete_buffer(SoundBuffer* buffer)
{
    if (!device || !buffer)
        return;
    pool_remove(buffers, buffer_count, buffer_capacity, buffer);
    // The name is copied out because the object is gone by the time OpenAL is told.
    ALuint name = buffer->name;
    delete buffer;
    alDeleteBuffers(1, &name);
    ++al_calls;
}

SoundSource* Sound3d::new_source()
{
    if (!device)
        return nullptr;
    ALuint name = 0;
    alGenSources(1, &name);
    al_calls += 2;
    // A failed generate leaves name at 0, which is never a valid source.
    if (!alIsSource(name))
        return nullptr;
    auto* source = new SoundSource;
    source->name = name;
    source->set_defaults();
    pool_insert(sources, source_count, source_capacity, source);
    return source;
}

SoundSource* Sound3d::find_source(uint32_t name) const
{
    return device ? pool_find(sources, source_count, name) : nullptr;
}

void Sound3d::delete_source(SoundSource* source)
{
    if (!device || !source)
        return;
    // Must run while the source still exists in OpenAL, so that its buffers come back and their
    // use counts drop.
    source->release();
    pool_remove(sources, source_count, source_capacity, source);
    ALuint name = source->name;
    delete source;
    alDeleteSources(1, &name);
    ++al_calls;
}

// SoundSource

void SoundSource::set_defaults()
{
    // Going through the setters brings the fields, which start at 0, and OpenAL into step. Muting,
    // looping, position and direction are not touched here.
    set_pitch(1.0f);
    set_gain(1.0f);
    set_min_gain(0.0f);
    set_max_gain(1.0f);
    set_cone_outer_gain(1.0f);
    // A full turn in radians, sent as 360 degrees: the cone covers all directions, so the outer
    // gain has no effect.
    set_cone_inner_angle(6.2831855f);
    set_cone_outer_angle(6.2831855f);
    set_max_distance(10000000.0f);
    // Under the clamped inverse model, sound is at full gain up to this distance. With rolloff 1,
    // a source 3000 away plays at 1000 / (1000 + 2000), a third of its gain.
    set_reference_distance(1000.0f);
    set_rolloff(1.0f);
    set_velocity({0.0f, 0.0f, 0.0f});
}

void SoundSource::play()
{
    alSourcePlay(name);
    ++Sound3d::al_calls;
}

void SoundSource::pause()
{
    alSourcePause(name);
    ++Sound3d::al_calls;
}

void SoundSource::stop()
{
    alSourceStop(name);
    ++Sound3d::al_calls;
}

void SoundSource::rewind()
{
    alSourceRewind(name);
    ++Sound3d::al_calls;
}

namespace {
void send(uint32_t source, ALenum what, float v)
{
    alSourcef(source, what, v);
    ++Sound3d::al_calls;
}
void send(uint32_t source, ALenum what, const D3DVECTOR& v)
{
    alSource3f(source, what, v.x, v.y, v.z);
    ++Sound3d::al_calls;
}
// Chosen for uint8_t flags by exact match. A plain int or bool argument would be ambiguous between
// this overload and the float one.
void send(uint32_t source, ALenum what, uint8_t on)
{
    alSourcei(source, what, on ? AL_TRUE : AL_FALSE);
    ++Sound3d::al_calls;
}
} // namespace

void SoundSource::set_pitch(float v)
{
    pitch = v;
    send(name, AL_PITCH, v);
}

void SoundSource::set_gain(float v)
{
    gain = v;
    // While muted the wish is only stored: setting 0.7 sends 0, and set_muted(0) later sends the
    // 0.7.
    send(name, AL_GAIN, muted ? 0.0f : v);
}

void SoundSource::set_min_gain(float v)
{
    min_gain = v;
    send(name, AL_MIN_GAIN, v);
}

void SoundSource::set_max_gain(float v)
{
    max_gain = v;
    send(name, AL_MAX_GAIN, v);
}

void SoundSource::set_cone_outer_gain(float v)
{
    cone_outer_gain = v;
    send(name, AL_CONE_OUTER_GAIN, v);
}

void SoundSource::set_cone_inner_angle(float radians)
{
    cone_inner_angle = radians;
    // Fields hold radians, but OpenAL takes cone angles in degrees.
    send(name, AL_CONE_INNER_ANGLE, radians * degrees_per_radian);
}

void SoundSource::set_cone_outer_angle(float radians)
{
    cone_outer_angle = radians;
    send(name, AL_CONE_OUTER_ANGLE, radians * degrees_per_radian);
}

void SoundSource::set_max_distance(float v)
{
    max_distance = v;
    send(name, AL_MAX_DISTANCE, v);
}

void SoundSource::set_reference_distance(float v)
{
    reference_distance = v;
    send(name, AL_REFERENCE_DISTANCE, v);
}

void SoundSource::set_rolloff(float v)
{
    rolloff = v;
    send(name, AL_ROLLOFF_FACTOR, v);
}

void SoundSource::set_muted(uint8_t on)
{
    muted = on;
    send(name, AL_GAIN, on ? 0.0f : gain);
}

void SoundSource::set_looping(uint8_t on)
{
    // release reads this copy rather than asking OpenAL, so looping should be changed through this
    // setter.
    looping = on ? 1 : 0;
    send(name, AL_LOOPING, on);
}

void SoundSource::set_relative(uint8_t on)
{
    relative = on ? 1 : 0;
    send(name, AL_SOURCE_RELATIVE, on);
}

void SoundSource::set_position(const D3DVECTOR& v)
{
    position = v;
    send(name, AL_POSITION, v);
}

void SoundSource::set_velocity(const D3DVECTOR& v)
{
    velocity = v;
    send(name, AL_VELOCITY, v);
}

void SoundSource::set_direction(const D3DVECTOR& v)
{
    direction = v;
    send(name, AL_DIRECTION, v);
}

uint8_t SoundSource::state() const
{
    ALint s = 0;
    alGetSourcei(name, AL_SOURCE_STATE, &s);
    ++Sound3d::al_calls;
    switch (s) {
    case AL_INITIAL:
        return initial;
    case AL_PLAYING:
        return playing;
    case AL_PAUSED:
        return paused;
    case AL_STOPPED:
        return stopped;
    default:
        return 0;
    }
}

int32_t SoundSource::processed_count() const
{
    // Starts at 0 so that a query OpenAL rejects reads as no buffers.
    ALint n = 0;
    alGetSourcei(name, AL_BUFFERS_PROCESSED, &n);
    ++Sound3d::al_calls;
    return n;
}

int32_t SoundSource::queued_count() const
{
    ALint n = 0;
    alGetSourcei(name, AL_BUFFERS_QUEUED, &n);
    ++Sound3d::al_calls;
    return n;
}

void SoundSource::queue_buffer(SoundBuffer* buffer)
{
    if (!buffer)
        return;
    ALuint b = buffer->name;
    alSourceQueueBuffers(name, 1, &b);
    ++Sound3d::al_calls;
    // Counts queue entries, not sources: a buffer queued twice holds 2 and must come back twice
    // before auto-delete can act.
    ++buffer->use_count;
}

void SoundSource::unqueue_processed(int32_t n)
{
    while (n > 0) {
        // Works in batches to fit the fixed array: 150 buffers go as 64, 64 and 22.
        const int32_t k = std::min<int32_t>(n, 64);
        ALuint names[64];
        alSourceUnqueueBuffers(name, k, names);
        ++Sound3d::al_calls;
        for (int32_t i = 0; i < k; ++i) {
            SoundBuffer* buffer = sound3d.find_buffer(names[i]);
            if (!buffer)
                continue; // not ours
            // The test keeps the unsigned count from wrapping to 65535.
            if (buffer->use_count > 0)
                --buffer->use_count;
            if (buffer->use_count == 0 && buffer->auto_delete)
                sound3d.delete_buffer(buffer);
        }
        n -= k;
    }
}

void SoundSource::release()
{
    stop();
    // A looping source gives nothing back.
    if (looping)
        set_looping(0);
    // OpenAL marks the buffers of a source that never played as processed
    // only once it has played and stopped.
    if (state() == initial) {
        play();
        stop();
    }
    // Once stopped, every queued buffer counts as processed, so the whole queue can be taken back.
    unqueue_processed(queued_count());
}

// SoundListener

void SoundListener::set_gain(float v)
{
    gain = v;
    alListenerf(AL_GAIN, muted ? 0.0f : v);
    ++Sound3d::al_calls;
}

void SoundListener::set_muted(uint8_t on)
{
    muted = on;
    alListenerf(AL_GAIN, on ? 0.0f : gain);
    ++Sound3d::al_calls;
}

void SoundListener::set_position(const D3DVECTOR& v)
{
    position = v;
    alListener3f(AL_POSITION, v.x, v.y, v.z);
    ++Sound3d::al_calls;
}

void SoundListener::set_velocity(const D3DVECTOR& v)
{
    velocity = v;
    alListener3f(AL_VELOCITY, v.x, v.y, v.z);
    ++Sound3d::al_calls;
}

void SoundListener::set_orientation(const D3DVECTOR& forward, const D3DVECTOR& up)
{
    const float o[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    std::memcpy(orientation, o, sizeof o);
    alListenerfv(AL_ORIENTATION, o);
    ++Sound3d::al_calls;
}

void SoundListener::set_from_camera(const CameraView& view)
{
    const float a = view.heading, b = view.pitch, d = view_distance(view);
    // Heading turns about the z axis and positive pitch looks down. Both at 0 give forward (1, 0,
    // 0) and up (0, 0, 1); a pitch of 90 degrees gives forward (0, 0, -1) and up (1, 0, 0). The
    // two stay unit length and at right angles.
    const D3DVECTOR forward{std::cos(b) * std::cos(a), std::cos(b) * std::sin(a), -std::sin(b)};
    const D3DVECTOR up{std::sin(b) * std::cos(a), std::sin(b) * std::sin(a), std::cos(b)};
    set_orientation(forward, up);
    // Steps back from the focus along the view direction: focus at the origin, distance 10 and
    // zero angles put the ear at (-10, 0, 0).
    set_position(
        {view.focus.x - d * forward.x, view.focus.y - d * forward.y, view.focus.z - d * forward.z});
}
