// What the shell asks of the sound system: the 3D sound, the game's music,
// the sound effects and their table, the video streams and the video capture.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false).
#pragma once

#include <cstdint>

class SoundServices
{
public:
    virtual ~SoundServices() = default;

    // Starts the sound device (reads the no-sound flag).
    virtual void sound3d_init() = 0;
    // Frees sources, buffers and listener.
    virtual void sound3d_shutdown() = 0;
    // A sound source for a video; 0 without a device.
    virtual uint32_t new_source() = 0;
    // Stops and deletes a source of new_source.
    virtual void delete_source(uint32_t source) = 0;
    virtual void music_init() = 0;
    virtual void music_shutdown() = 0;
    // Per frame.
    virtual void music_update() = 0;
    // A volume on the 0 to 100 scale.
    virtual void music_change_volume(float volume) = 0;
    // The effects' volume in percent.
    virtual void sound_fx_set_volume(float percent) = 0;
    // Per frame, against the listener.
    virtual void sound_fx_update() = 0;
    // Pauses every playing channel.
    virtual void sound_fx_pause_all() = 0;
    // The "SOUND" table of the game set.
    virtual void sound_table_load() = 0;
    virtual void sound_table_free() = 0;
    // Row number of the named sound in the sound table; 0 when none.
    virtual int16_t sound_find(const char* name) = 0;
    // True for a name that begins with "TS_", in any case.
    virtual bool sound_is_ts_name(const char* name) = 0;
    // Plays the named sound at the listener; its channel, 0 when nothing played.
    virtual int16_t sound_play(const char* name) = 0;
    // The one video being played; true when it opened.
    virtual bool video_open(const char* file, uint32_t source) = 0;
    virtual bool video_is_open() = 0;
    // Stops its sound and releases the reader.
    virtual void video_close() = 0;
    // Decodes to ms since the start: 0 none open, 1 or 2 playing, 3 or 4 ended.
    virtual int32_t video_update(uint32_t ms) = 0;
    virtual int32_t video_width() = 0;
    virtual int32_t video_height() = 0;
    // The texture the video decodes into.
    virtual void* video_texture() = 0;
    // Whether a recording is running and wants frames.
    virtual bool capture_on() = 0;
    // The recording's frame buffer with its row size and row count, for the
    // grab to fill bottom row first; null when nothing records.
    virtual uint8_t* capture_frame_buffer(int32_t* row_bytes, int32_t* rows) = 0;
    // Writes the frame buffer as the frame at that time (ms).
    virtual void capture_add_frame(int32_t time_stamp) = 0;
};

// The installed one; the null one by default.
SoundServices& sound_services();
// nullptr puts the null one back.
void install_sound_services(SoundServices* services);
