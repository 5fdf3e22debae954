// The writer side of the media runtime: one recording at a time of the 3D
// view into a WMV file. start binds the runtime, sets the writer up from
// the profile "320x240.prx" in the current folder and allocates the one
// sample every frame is written into (bottom row first); add_frame stamps
// and writes it. A start that cannot finish leaves no file open and
// captures nothing.
#pragma once

#include "media/WmvCore.h"
#include "win32/Module.h"

#include <cstdint>

class VideoCap
{
public:
    int32_t capturing = 0; // set once a writer was ready; stop leaves it
    int32_t bytes_per_pixel = 0;
    int32_t frame_width = 0, frame_height = 0;
    uint8_t* frame_data = nullptr; // the sample's bytes
    int32_t video_input = -1;
    plat::ModuleHandle module = nullptr;
    wm::Writer* writer = nullptr;
    wm::Buffer* sample = nullptr;

    // The capture screen's recording flag: frames are grabbed while it is set.
    static inline uint8_t recording = 0;

    VideoCap() = default;
    ~VideoCap() { stop(); }
    VideoCap(const VideoCap&) = delete;
    VideoCap& operator=(const VideoCap&) = delete;

    // fps is not used: frames carry their own stamps.
    void start(const char* file, int32_t fps, int engine_format, int32_t width, int32_t height);
    // frame null or frame_data: the sample already holds the frame.
    void add_frame(const void* frame, int32_t time_ms);
    void stop();
    bool active() const { return capturing && writer; }
    // The writer input subtype for an engine pixel format; none when unknown.
    static uint32_t subtype_of(int engine_format);
    // Milliseconds of frame n at a steady 30 a second.
    static int32_t stamp_of(int32_t n) { return n * 100 / 3; }

private:
    bool set_up_profile(wm::ProfileManager* manager);
    bool set_up(const char* file, int engine_format, int32_t width, int32_t height);
};

extern VideoCap video_cap;
