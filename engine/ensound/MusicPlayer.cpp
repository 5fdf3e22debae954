#include "ensound/MusicPlayer.h"

#include "ensound/Sound3d.h"
#include "ensound/VideoStream.h"

#include "ilib/Misc.h"
#include "win32/Clock.h"

#include <cstdio>

// MusicTrack

uint32_t MusicTrack::now()
{
    return clock ? clock() : plat::get_tick_count();
}

void MusicTrack::open(const char* name)
{
    Misc::copy_trim_right(file_name, name ? name : "");
    char path[64];
    std::snprintf(path, sizeof path, "MUSIC\\%s", file_name);
    if (!stream)
        stream = new VideoStream;
    if (!source)
        source = sound3d.new_source();
    stream->open(path, &source);
    if (stream->opened) {
        fade = 100.0f;
        fading = 1;
        return;
    }
    close();
}

void MusicTrack::close()
{
    delete stream;
    stream = nullptr;
    if (source && sound3d.on())
        sound3d.delete_source(source);
    source = nullptr;
    fade = 100.0f;
}

void MusicTrack::start_playing(float start_fade)
{
    if (!stream || !source)
        return;
    stream->seek(0);
    stream->update(0); // the first blocks, so the source has something to play
    source->set_position({0.0f, 0.0f, 0.0f});
    source->set_relative(1);
    source->play();
    start_time = now();
    stop_time = 0;
    fade = start_fade;
    fade_target = 100.0f;
    apply_volume();
}

void MusicTrack::play()
{
    start_playing(0.0f);
}

void MusicTrack::restart()
{
    start_playing(100.0f);
}

void MusicTrack::stop()
{
    stop_time = now();
    if (stop_time == 0)
        stop_time = 1; // 0 means not stopping
    fade_target = 0.0f;
}

void MusicTrack::update()
{
    if (!stream)
        return;
    stream->update(now() - start_time);
    apply_volume();
    if (source && stopping() && fade <= 0.0f)
        source->stop();
}

bool MusicTrack::is_active()
{
    if (!stream || (stopping() && fade <= 0.0f))
        return false;
    const int32_t r = stream->update(now() - start_time);
    return r == 1 || r == 2;
}

void MusicTrack::set_target_volume(float v)
{
    fade_target = v;
    apply_volume();
}

void MusicTrack::change_volume(float delta)
{
    fade_target = fade + delta;
    apply_volume();
}

void MusicTrack::set_volume(float v)
{
    volume_target = v;
    apply_volume();
}

void MusicTrack::add_volume(float delta)
{
    volume_target = volume + delta;
    apply_volume();
}

namespace {
// One step of value towards target; true when it changed.
bool step(float& value, float target, bool fading)
{
    if (!fading) {
        if (value == target)
            return false;
        value = target;
        return true;
    }
    const float before = value;
    if (target > value)
        value += 1.0f;
    else if (target < value)
        value -= 1.0f;
    if ((target - value) * (target - value) < 0.01f)
        value = target;
    return value != before;
}
} // namespace

void MusicTrack::apply_volume()
{
    const bool a = step(fade, fade_target, fading != 0);
    const bool b = step(volume, volume_target, fading != 0);
    if ((a || b) && source)
        source->set_gain(volume * 0.0001f * fade);
}

// MusicPlayer

MusicPlayer::~MusicPlayer()
{
    MusicPlayer::shutdown();
}

void MusicPlayer::init()
{
    if (ready == 0)
        ready = 1;
}

void MusicPlayer::shutdown()
{
    if (ready != 1)
        return;
    for (MusicTrack*& t : tracks) {
        if (!t)
            continue;
        t->stop();
        delete t; // closes it
        t = nullptr;
    }
    ready = 0;
}

void MusicPlayer::start(const char* file, int slot, int32_t loop)
{
    if (slot < 0 || slot > 1)
        return;
    MusicTrack*& t = tracks[slot];
    if (!t)
        t = new MusicTrack;
    t->stop();
    t->close();
    t->open(file);
    t->loop = loop;
    t->set_volume(volume);
    t->play();
}

int MusicPlayer::pick_slot(const char* file, int32_t loop)
{
    int slot = free_slot();
    if (slot == -1) {
        auto cut = [this](int s) {
            tracks[s]->fading = 0;
            tracks[s]->stop();
            return s;
        };
        for (int s = 0; s < 2 && slot == -1; ++s)
            if (tracks[s]->stopping())
                slot = cut(s);
        for (int s = 0; s < 2; ++s)
            if (tracks[s]->stopping() && tracks[s]->fade <= 0.0f) {
                slot = cut(s);
                break;
            }
        if (slot == -1)
            slot = cut(0);
    }
    start(file, slot, loop);
    return slot;
}

void MusicPlayer::play(int slot)
{
    if (slot >= 0 && slot <= 1 && tracks[slot])
        tracks[slot]->restart();
}

void MusicPlayer::stop(int slot, bool delete_track)
{
    if (slot < 0 || slot > 1 || !tracks[slot])
        return;
    if (!delete_track) {
        tracks[slot]->stop();
        return;
    }
    delete tracks[slot];
    tracks[slot] = nullptr;
}

void MusicPlayer::stop_all(bool delete_tracks)
{
    stop(0, delete_tracks);
    stop(1, delete_tracks);
}

void MusicPlayer::update()
{
    for (int s = 0; s < 2; ++s) {
        MusicTrack* t = tracks[s];
        if (!t || !t->stream)
            continue;
        t->update();
        if (t->is_active())
            continue;
        if (t->loop && !t->stopping())
            play(s);
        else if (t->stopping() && t->fade <= 0.0f)
            stop(s, true);
        else if (!t->stopping())
            stop(s, false);
    }
}

void MusicPlayer::set_volume(float percent)
{
    volume = percent <= 0.0f ? 0.0f : (percent >= 100.0f ? 100.0f : percent);
    for (MusicTrack* t : tracks)
        if (t)
            t->set_volume(volume);
}

void MusicPlayer::change_volume(float delta)
{
    set_volume(volume + delta);
}

void MusicPlayer::set_track_volume(float v, int slot)
{
    if (slot >= 0 && slot <= 1 && tracks[slot])
        tracks[slot]->set_target_volume(v);
}

void MusicPlayer::change_track_volume(float delta, int slot)
{
    if (slot >= 0 && slot <= 1 && tracks[slot])
        tracks[slot]->change_volume(delta);
}

int MusicPlayer::free_slot()
{
    for (int s = 0; s < 2; ++s)
        if (!tracks[s] || !tracks[s]->is_active())
            return s;
    return -1;
}
