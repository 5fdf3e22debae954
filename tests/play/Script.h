// A play-through's script as a coroutine run on the game's own thread: the
// program calls back once a frame (its game step), and the script goes on
// from where it waited. A script waits for frames (`co_await frames(n)`)
// or for another script to end (`co_await other()`); it never blocks the
// frame it runs in.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace play {

class Script
{
public:
    struct promise_type
    {
        std::coroutine_handle<> continuation;

        Script get_return_object()
        {
            return Script(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept
            {
                const std::coroutine_handle<> c = h.promise().continuation;
                return c ? c : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        // A script that throws ends the test program: nothing would resume it.
        void unhandled_exception() { std::terminate(); }
    };

    Script() = default;
    explicit Script(std::coroutine_handle<promise_type> h) : h_(h) {}
    Script(Script&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Script& operator=(Script&& o) noexcept
    {
        if (this != &o) {
            if (h_)
                h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
    ~Script()
    {
        if (h_)
            h_.destroy();
    }

    bool done() const { return !h_ || h_.done(); }
    // Runs the script up to its first wait (the root script only).
    void start() { h_.resume(); }

    // Awaiting a script runs it to its end before the awaiting one goes on.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept
    {
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    std::coroutine_handle<promise_type> h_;
};

// The one script waiting for frames, and how many are left: the frame hook
// resumes it when they have passed.
struct FrameWait
{
    std::coroutine_handle<> waiting;
    int left = 0;

    // Called once a frame; true when a script was resumed.
    bool frame()
    {
        if (!waiting || --left > 0)
            return false;
        std::coroutine_handle<> h = std::exchange(waiting, {});
        h.resume();
        return true;
    }
};

FrameWait& frame_wait();

// Waits for n frames (at least one).
struct Frames
{
    int n = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept
    {
        frame_wait().waiting = h;
        frame_wait().left = n < 1 ? 1 : n;
    }
    void await_resume() const noexcept {}
};

inline Frames frames(int n = 1)
{
    return Frames{n};
}

} // namespace play
