// One media file played without threads of its own: the caller calls update
// once a frame with the milliseconds since it started the stream, and the
// stream pulls what that time needs from the media runtime's reader, copies
// one video frame an update into a 16-bit R5G6B5 texture and queues the
// sound as small self-deleting buffers on the caller's source. Results of
// update: 0 nothing to do, 1 playing without a new picture, 2 a picture, 3
// ended without a picture, 4 ended after one.
#pragma once

#include "media/WmvCore.h"
#include "win32/Module.h"

#include <cstdint>

class SoundSource;
class TextureBasic;

class VideoStream
{
public:
    int32_t opened = 0; // 1 while a file is open and usable
    TextureBasic* picture = nullptr;
    SoundSource** sound_slot = nullptr;
    uint16_t video_stream = 0;
    uint16_t audio_stream = 0;
    int32_t width = 0, height = 0;
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    uint32_t start_tick = 0;
    wm::SyncReader* reader = nullptr;
    uint32_t last_video_ms = 0;
    uint32_t last_audio_ms = 0;
    uint8_t frame_read = 0; // a video sample was read since the start

    // The runtime is bound once a run; once missing it is not tried again.
    static inline bool runtime_missing = false;
    static inline plat::ModuleHandle runtime_module = nullptr;
    // The runtime's module name (tests name one that is not there).
    static inline const char* runtime_name = "wmvcore.dll";
    // Where readers come from when set (benchmarks and tests); else the runtime.
    static inline wm::CreateSyncReader reader_factory = nullptr;
    // The tick and the sleep the stream runs on; the system's when null.
    static inline uint32_t (*clock)() = nullptr;
    static inline void (*sleep)(uint32_t ms) = nullptr;

    VideoStream() = default;
    ~VideoStream() { close(); }
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    // Closes any open file; success shows in opened. slot may be null.
    void open(const char* name, SoundSource** slot);
    int32_t update(uint32_t t);
    void seek(int32_t ms);
    void close();
    bool has_video_stream() const { return opened && video_stream != 0; }
    bool has_audio_stream() const { return opened && audio_stream != 0; }
    bool has_picture() const { return opened && picture != nullptr; }
    bool has_sound_source() const { return opened && sound_slot && *sound_slot; }
    // -1 another stream, 0 nothing more, 1 video, 2 audio.
    int32_t read_sample(uint32_t ms, uint32_t* time_ms, bool decode);

private:
    bool take_video(uint16_t number);
    bool take_audio(uint16_t number, SoundSource** slot);
    bool negotiate(uint32_t output, uint32_t subtype, wm::MediaType* type);
    void copy_frame(const uint8_t* data, uint32_t length);
    void queue_sound(const uint8_t* data, uint32_t length);
    void prime_sound();
    static void rearm(SoundSource* source);
    static uint32_t now();
    static void pause_ms(uint32_t ms);
};

// The stream of the start-up videos and the recording gallery.
extern VideoStream video_stream;
