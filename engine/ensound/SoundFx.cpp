/*
 * Plays sound-table rows on a fixed set of channels, and one spoken voice beside them. A play call
 * turns a name into a row number, gets the row's buffer, picks a channel and queues the buffer on
 * its source. A channel is free when its source has nothing queued, so update must run regularly
 * to empty the channels whose sound has ended. Row buffers belong to the table and are only
 * unqueued here, while the voice buffer is owned and deleted here. init needs sound3d running,
 * since it takes its sources from there.
 */
#include "ensound/SoundFx.h"

#include "ensound/Sound3d.h"
#include "ensound/SoundTable.h"

#include "en/GameSettings.h"
#include "ilib/Misc.h"

#include <cmath>

SoundFx sound_fx;

namespace {

float distance_sq(const D3DVECTOR& a, const D3DVECTOR& b)
{
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z;
}

// A finished sound still counts as busy until its buffer is unqueued, which is how update finds
// the channels to clear.
bool busy(const SoundChannel& c)
{
    return c.source && c.source->queued_count() >= 1;
}

// Reads through the listener without a check, so callers test sound3d.listener first.
const D3DVECTOR& ear()
{
    return sound3d.listener->position;
}

// Scales the direction to unit length first: direction {0, 3, 4} has length 5, so distance 10 adds
// {0, 6, 8}. A zero direction leaves the point at the ear.
D3DVECTOR offset_from_ear(const D3DVECTOR& direction, float distance)
{
    D3DVECTOR p = sound3d.listener ? ear() : D3DVECTOR{0, 0, 0};
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y +
                                direction.z * direction.z);
    if (len > 0.0f) {
        p.x += direction.x / len * distance;
        p.y += direction.y / len * distance;
        p.z += direction.z / len * distance;
    }
    return p;
}

} // namespace

// A source may come back null when none can be made, so later code tests each one before use. The
// volume is set last because it is also applied to the channels' sources.
void SoundFx::init()
{
    video_source = sound3d.new_source();
    if (spare_sources_enabled)
        for (SoundSource*& s : spare_sources)
            s = sound3d.new_source();
    voice_source = sound3d.new_source();
    for (SoundChannel& c : channels) {
        c.source = sound3d.new_source();
        c.sound = -1;
    }
    set_volume(game_settings.cfg.sound_volume);
    range = 1000.0f;
}

void SoundFx::shutdown()
{
    if (!sound3d.on()) {
        // The device took every source and buffer with it.
        video_source = voice_source = nullptr;
        spare_sources[0] = spare_sources[1] = spare_sources[2] = nullptr;
        voice_buffer = nullptr;
        for (SoundChannel& c : channels)
            c = SoundChannel{};
        return;
    }
    // Playback stops while the sources still exist, so that buffers are off their queues before
    // anything is deleted.
    stop_all();
    sound3d.delete_source(video_source);
    video_source = nullptr;
    for (SoundSource*& s : spare_sources) {
        sound3d.delete_source(s);
        s = nullptr;
    }
    sound3d.delete_source(voice_source);
    voice_source = nullptr;
    sound3d.delete_buffer(voice_buffer);
    voice_buffer = nullptr;
    for (SoundChannel& c : channels) {
        sound3d.delete_source(c.source);
        c = SoundChannel{};
    }
}

// Empties a source's queue so that its buffers can be deleted or the source reused. The stop comes
// first because it marks the queued buffers as processed, and OpenAL gives back only those.
void SoundFx::stop_and_unqueue(SoundSource* source)
{
    if (!source)
        return;
    source->stop();
    if (source->looping)
        source->set_looping(0); // a looping source gives nothing back
    source->unqueue_processed(source->queued_count());
}

void SoundFx::reset(SoundChannel& c)
{
    stop_and_unqueue(c.source);
    c.sound = -1;
}

int16_t SoundFx::play(const char* name)
{
    if (!sound3d.listener)
        return 0;
    return play_named(name, ear());
}

int16_t SoundFx::play_named(const char* name, const D3DVECTOR& position)
{
    return play_index(sound_table.find(name), position);
}

// Starts a row on the lowest free channel, or on one taken from another sound, and returns its
// number from 1 up. The buffer is fetched before a channel is chosen, so a row without a sample
// never cuts off a playing sound.
int16_t SoundFx::play_index(int16_t row_number, const D3DVECTOR& position)
{
    if (!sound3d.listener || row_number == 0)
        return 0;
    SoundRow* row = sound_table.row(row_number);
    if (!row)
        return 0;
    SoundBuffer* buffer = row->get_buffer();
    if (!buffer)
        return 0;
    int n = 0;
    for (int i = 0; i < channel_count && n == 0; ++i)
        if (channels[i].source && channels[i].source->queued_count() < 1)
            n = i + 1;
    if (n == 0) {
        // All busy: the farthest from the ear goes, the later one on a tie.
        float farthest = -1.0f;
        for (int i = 0; i < channel_count; ++i) {
            if (!channels[i].source)
                continue;
            const float d = distance_sq(channels[i].source->position, ear());
            if (d >= farthest) {
                farthest = d;
                n = i + 1;
            }
        }
        if (n == 0)
            return 0;
        // The old buffer must leave the queue, or it would stand ahead of the new one.
        reset(channels[n - 1]);
    }
    SoundChannel& c = channels[n - 1];
    SoundSource* s = c.source;
    s->queue_buffer(buffer);
    s->set_position(position);
    s->set_looping(row->loops() ? 1 : 0);
    // Master volume is a percentage: a row volume of 0.8 at master 50 gives a gain of 0.4.
    s->set_gain(row->volume * master_volume * 0.01f);
    // A row with both distances zero asks for model 0; the others get 2 or 0 by the game setting.
    // The model is held by sound3d, not by the channel, so it is switched only when it differs.
    const uint8_t wanted = row->reference_distance == 0.0f && row->max_distance == 0.0f
                               ? 0
                               : (game_settings.cfg.sound_fx ? 2 : 0);
    if (wanted != sound3d.distance_model)
        sound3d.set_distance_model(wanted);
    s->set_max_distance(row->max_distance);
    s->set_reference_distance(row->reference_distance);
    s->set_rolloff(row->rolloff);
    s->set_relative(0);
    s->set_velocity({0.0f, 0.0f, 0.0f});
    c.sound = row->id;
    // Clears what an earlier emitter left on this channel; play_emitter writes its own position
    // after this call returns.
    c.emitter_position = {0.0f, 0.0f, 0.0f};
    s->play();
    return static_cast<int16_t>(n);
}

int16_t SoundFx::play_at_offset(const char* name, const D3DVECTOR& direction, float distance)
{
    return play_index_at_offset(sound_table.find(name), direction, distance);
}

int16_t SoundFx::play_index_at_offset(int16_t row, const D3DVECTOR& direction, float distance)
{
    if (!sound3d.listener)
        return 0;
    return play_index(row, offset_from_ear(direction, distance));
}

// Starts a positioned sound unless it would be a duplicate or too far away. Only a duration of 0
// looks for a sound already at exactly this position; other durations start a new one each time.
// An audible_range of 0 means no limit.
int16_t SoundFx::play_emitter(int16_t row, const D3DVECTOR& position, float audible_range,
                              int32_t duration)
{
    if (!sound3d.listener)
        return 0;
    if (duration == 0) {
        for (const SoundChannel& c : channels)
            if (c.source && c.emitter_position.x == position.x &&
                c.emitter_position.y == position.y && c.emitter_position.z == position.z &&
                c.source->state() != SoundSource::stopped)
                return 1; // already plays there
    }
    // Squared distances spare the root: at distance 60 with range 50, 3600 > 2500 and nothing
    // starts.
    if (audible_range != 0.0f && distance_sq(ear(), position) > audible_range * audible_range)
        return 1; // out of hearing
    const int16_t n = play_index(row, position);
    if (n <= 0)
        return n;
    channels[n - 1].emitter_position = position;
    return n;
}

const SoundChannel& SoundFx::channel(int32_t n) const
{
    static const SoundChannel idle{};
    return n >= 1 && n <= channel_count ? channels[n - 1] : idle;
}

void SoundFx::stop_channel(int16_t n)
{
    if (n >= 1 && n <= channel_count)
        reset(channels[n - 1]);
}

// Stops only the first channel found with this row; further copies of the same sound play on.
void SoundFx::stop_key(int32_t row)
{
    if (row == 0)
        return;
    for (SoundChannel& c : channels)
        if (c.sound == row && c.source && c.source->state() != SoundSource::stopped) {
            reset(c);
            return;
        }
}

// A paused sound counts as playing, since only the stopped state is excluded.
bool SoundFx::key_playing(int32_t row) const
{
    if (row == 0)
        return false;
    for (const SoundChannel& c : channels)
        if (c.sound == row && c.source && c.source->state() != SoundSource::stopped)
            return true;
    return false;
}

bool SoundFx::name_playing(const char* name) const
{
    return key_playing(sound_table.find(name));
}

void SoundFx::set_volume(float percent)
{
    master_volume = percent;
    for (SoundChannel& c : channels)
        if (c.source)
            c.source->set_gain(percent * 0.01f);
}

void SoundFx::set_listener_volume(float percent)
{
    if (sound3d.listener)
        sound3d.listener->set_gain(percent * 0.01f);
}

// Frees channels whose sound has ended or, with range_culling on, moved out of range, and resumes
// paused ones. A looping source is left alone even when stopped.
void SoundFx::update()
{
    if (!sound3d.on())
        return;
    for (SoundChannel& c : channels) {
        if (!busy(c))
            continue;
        SoundSource* s = c.source;
        const D3DVECTOR& p = s->position;
        // A source at exactly the origin is exempt from culling.
        if (range_culling && !(p.x == 0.0f && p.y == 0.0f && p.z == 0.0f) && sound3d.listener &&
            distance_sq(p, ear()) > range * range) {
            reset(c);
            continue;
        }
        const uint8_t state = s->state();
        if (state == SoundSource::paused)
            s->play();
        else if (!s->looping && state == SoundSource::stopped)
            reset(c);
    }
    if (voice_source && voice_source->queued_count() >= 1 &&
        voice_source->state() == SoundSource::stopped)
        stop_voice();
}

// The pause lasts only until the next update, which starts paused channels again.
void SoundFx::pause_all()
{
    if (!sound3d.on())
        return;
    for (SoundChannel& c : channels)
        if (busy(c) && c.source->state() != SoundSource::paused)
            c.source->pause();
}

void SoundFx::stop_all()
{
    if (!sound3d.on())
        return;
    stop_and_unqueue(video_source);
    for (SoundSource* s : spare_sources)
        stop_and_unqueue(s);
    stop_voice();
    for (SoundChannel& c : channels)
        if (c.source)
            reset(c);
}

// Replaces the current voice: the old one is stopped and its buffer deleted before the new one
// loads, so a failed load leaves silence.
void SoundFx::play_voice(const char* archive, const char* entry, int kind)
{
    if (!voice_source)
        return;
    stop_voice();
    voice_buffer = sound3d.new_buffer();
    if (!voice_buffer)
        return;
    if (!voice_buffer->load(archive, entry, kind)) {
        // Nothing to say: the empty buffer goes at once.
        sound3d.delete_buffer(voice_buffer);
        voice_buffer = nullptr;
        return;
    }
    voice_source->queue_buffer(voice_buffer);
    voice_source->set_position({0.0f, 0.0f, 0.0f});
    // Relative to the listener at position zero, the voice stays at the ear wherever the listener
    // moves.
    voice_source->set_relative(1);
    sound3d.set_distance_model(0);
    voice_source->play();
}

void SoundFx::stop_voice()
{
    if (!voice_source)
        return;
    // Unqueued before the delete, because OpenAL refuses to delete a buffer that a source still
    // holds.
    stop_and_unqueue(voice_source);
    sound3d.delete_buffer(voice_buffer);
    voice_buffer = nullptr;
}

bool SoundFx::voice_playing() const
{
    return voice_source && voice_source->state() == SoundSource::playing;
}

// Tests for the prefix "TS_" in either case: "ts_door" passes, "tsx" does not. The tests run left
// to right, so a shorter name ends at its terminator and is not read past.
bool SoundFx::is_ts_name(const char* name)
{
    return name && (name[0] == 'T' || name[0] == 't') && (name[1] == 'S' || name[1] == 's') &&
           name[2] == '_';
}
