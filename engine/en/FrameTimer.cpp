/*
 * Paces frames from tick values the caller passes in. time_left measures from last_frame_time,
 * which end_frame sets to now and end_pause moves forward. count_frame fills the window that
 * end_frame turns into measured_fps.
 */
#include "en/FrameTimer.h"

#include <cstring>

FrameTimer frame_timer;

namespace {
// Whole milliseconds, rounded down: 60 frames a second give 16, and rates above 1000 give 0.
int32_t ms_of(int32_t fps)
{
    // A rate of 0 or less would divide by zero; such a timer has no wait.
    return fps > 0 ? 1000 / fps : 0;
}
} // namespace

void FrameTimer::start(int32_t fps, int32_t second_fps, int32_t allowance, uint32_t now)
{
    late_allowance = allowance;
    set_rate(fps);
    set_second_rate(second_fps);
    second_rate_on = 0;
    last_frame_time = now;
    window_start = now;
    overrun = 0;
    hold_count = 0;
    frames_first_rate = 0;
    frames_on_time = 0;
    late = 0;
    paused = 0;
    window_frames = 0;
    measured_fps = 0.0f;
    history_count = 0;
}

uint32_t FrameTimer::time_left(uint32_t now) const
{
    if (hold_count > 0)
        return 0;
    const uint32_t f = static_cast<uint32_t>(current_frame_ms());
    const uint32_t elapsed = now - last_frame_time;
    // With a frame time of 16 ms, 10 ms elapsed leave 6, and 20 leave 0; the test keeps the
    // unsigned subtraction from wrapping.
    return elapsed <= f ? f - elapsed : 0;
}

void FrameTimer::end_frame(uint32_t now)
{
    // The overrun is booked and cleared at once: no frame is ever late.
    overrun = 0;
    late = 0;
    last_frame_time = now;
    const uint32_t passed = now - window_start;
    if (passed >= 1000) {
        // Divides by the time really passed, as the window can overrun a second: 61 frames in 1016
        // ms give about 60.
        measured_fps = static_cast<float>(window_frames) / static_cast<float>(passed) * 1000.0f;
        window_start = now;
        window_frames = 0;
    }
}

void FrameTimer::count_frame()
{
    const int32_t f = current_frame_ms();
    if (!second_rate_on)
        ++frames_first_rate;
    if (!late)
        ++frames_on_time;
    if (late) {
        ++hold_count;
        overrun -= f;
        if (overrun > f)
            overrun = f;
    } else {
        hold_count = 0;
    }
    ++window_frames;
}

void FrameTimer::set_rate(int32_t fps)
{
    rate = fps;
    frame_ms = ms_of(fps);
}

void FrameTimer::set_second_rate(int32_t fps)
{
    second_rate = fps;
    second_frame_ms = ms_of(fps);
}

void FrameTimer::begin_pause(uint32_t now)
{
    // A repeated call keeps the first start time.
    if (!paused) {
        pause_start = now;
        paused = 1;
    }
}

void FrameTimer::end_pause(uint32_t now)
{
    if (paused) {
        // A pause of 500 ms moves the frame start 500 ms on, so paused time does not count as
        // elapsed.
        last_frame_time += now - pause_start;
        paused = 0;
    }
}

void FrameTimer::push_history(const FrameTimerRecord& record)
{
    if (history_count >= history_size) {
        // When full, the oldest record drops out and the rest move down, keeping the history in
        // order.
        std::memmove(&history[0], &history[1], sizeof(FrameTimerRecord) * (history_size - 1));
        history_count = history_size - 1;
    }
    history[history_count++] = record;
}
