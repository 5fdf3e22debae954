// Streamed music: a MusicTrack is one file on its own source with a volume
// and a fade level that move one unit an update (gain = volume x fade x
// 0.0001); a MusicPlayer holds two track slots, so a new piece fades in on
// one while the old fades out on the other, restarts looping pieces and
// deletes pieces that have faded out. A file that does not open leaves its
// track without a stream, and its slot counts as free.
#pragma once

#include <cstdint>

class VideoStream;
class SoundSource;

class MusicTrack
{
public:
    char file_name[33] = {};
    VideoStream* stream = nullptr;
    SoundSource* source = nullptr;
    int32_t loop = 0;
    uint8_t fading = 0;
    float volume_target = 0;
    float volume = 0;
    float fade_target = 0;
    float fade = 0;
    uint32_t start_time = 0;
    uint32_t stop_time = 0; // 0 while not stopping

    // The milliseconds the tracks run on; tests put their own clock here.
    static inline uint32_t (*clock)() = nullptr;

    MusicTrack() = default;
    ~MusicTrack() { close(); }
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    void open(const char* name); // under "MUSIC\"
    void close();
    void play();    // from the start, fading in
    void restart(); // from the start at full fade
    void stop();    // fades out
    void update();
    bool is_active();
    bool stopping() const { return stop_time != 0; }
    void set_target_volume(float v);
    void change_volume(float delta);
    void set_volume(float v);
    void add_volume(float delta);
    void apply_volume();

private:
    void start_playing(float start_fade);
    static uint32_t now();
};

class MusicPlayer
{
public:
    uint8_t ready = 0;
    MusicTrack* tracks[2] = {};
    float volume = 0;

    MusicPlayer() = default;
    virtual ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    virtual void init();
    virtual void shutdown();
    virtual void start(const char* file, int slot, int32_t loop);
    virtual int pick_slot(const char* file, int32_t loop);
    virtual void play(int slot);
    virtual void stop(int slot, bool delete_track);
    virtual void stop_all(bool delete_tracks);
    virtual void update();

    void set_volume(float percent); // clamped to 0..100
    void change_volume(float delta);
    void set_track_volume(float v, int slot);
    void change_track_volume(float delta, int slot);
    // The first slot without an active track; -1 when both are busy.
    int free_slot();
};
