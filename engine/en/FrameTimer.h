// The application's frame pacer: the frame time of the rate in force, the
// time left until the next frame, the frame counts and the measured rate.
// Times are milliseconds of the one tick counter, compared unsigned so the
// counter's wrap does no harm. The late-frame bookkeeping is kept, but
// end_frame clears the late flag, so every due frame is on time.
#pragma once

#include <cstdint>

struct FrameTimerRecord
{
    int32_t values[3];
};

class FrameTimer
{
public:
    static constexpr int history_size = 8;

    int32_t late_allowance = 0;
    int32_t rate = 0;
    int32_t frame_ms = 0;
    int32_t second_rate = 0;
    int32_t second_frame_ms = 0;
    int32_t second_rate_on = 0;
    uint32_t last_frame_time = 0;
    int32_t overrun = 0;
    int32_t hold_count = 0;
    int32_t frames_first_rate = 0;
    int32_t frames_on_time = 0;
    int32_t late = 0;
    int32_t paused = 0;
    uint32_t pause_start = 0;
    uint32_t window_start = 0;
    int32_t window_frames = 0;
    float measured_fps = 0.0f;
    int32_t history_count = 0;
    FrameTimerRecord history[history_size] = {};

    void start(int32_t fps, int32_t second_fps, int32_t allowance, uint32_t now);
    uint32_t time_left(uint32_t now) const;
    void end_frame(uint32_t now);
    void count_frame();
    bool normal_rate() const { return second_rate_on == 0; }
    bool on_time() const { return late == 0; }
    // The frame time in force.
    int32_t current_frame_ms() const { return second_rate_on ? second_frame_ms : frame_ms; }

    void set_rate(int32_t fps);
    void set_second_rate(int32_t fps);
    void use_second_rate() { second_rate_on = 1; }
    void use_first_rate() { second_rate_on = 0; }
    void begin_pause(uint32_t now);
    void end_pause(uint32_t now);
    void push_history(const FrameTimerRecord& record);
};

extern FrameTimer frame_timer;
