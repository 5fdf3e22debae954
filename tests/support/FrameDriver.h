// Frames of the game's own steps for interface tests, without a window or a
// main loop: the tick count is overridden to 10 ms frames from 1,000,000 ms,
// and each frame runs GameSys's measure, process (the menus' update and the
// dialogs' draw), input (the dialogs' input pass, then the menus' process)
// and advance (the menus' tick) steps, as the main loop does. Pointer
// events and keys are queued for the next frame; click presses and
// releases on the centre of a dialog object found by name.
#pragma once

#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en/KeyState.h"
#include "en/KeyToChar.h"
#include "en2d/DialogObject.h"
#include "win32/Clock.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class FrameDriver
{
public:
    static constexpr uint32_t start_ms = 1000000;
    static constexpr uint32_t frame_ms = 10;

    FrameDriver()
    {
        clock() = start_ms;
        plat::set_tick_override([] { return clock(); });
        game_sys.last_frame_stamp = start_ms - frame_ms;
        game_sys.speed = 1.0f;
        game_sys.key_pause = 0;
        game_sys.fast_forward = 0;
        game_sys.screen = GameSys::screen_front_end;
        key_state.clear();
        input.flush();
        input.dz = 0;
    }
    ~FrameDriver()
    {
        key_state.clear();
        input.flush();
        input.modifiers = 0;
        input.dz = 0;
        plat::set_tick_override(nullptr);
    }
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    // The time the next frame runs at.
    static uint32_t now() { return clock(); }
    // The clock jumps (a stalled frame).
    void skip(uint32_t ms) { clock() += ms; }

    // Frames, each at 10 ms after the one before; queued events go into the first.
    void frame(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            one_frame();
    }

    // Pointer events of the next frame.
    void move(int32_t x, int32_t y)
    {
        x_ = x;
        y_ = y;
        pending_.push_back([x, y] { key_state.push_move(x, y, now()); });
    }
    void press(int button = 0)
    {
        pending_.push_back([button] { key_state.push_button(button, true, now()); });
    }
    void release(int button = 0)
    {
        pending_.push_back([button] { key_state.push_button(button, false, now()); });
    }
    // The frame's wheel value (positive away from the player).
    void wheel(int32_t amount) { wheel_ = amount; }
    // The centre of the named object (first found below the root, depth
    // first); false when there is none.
    bool centre_of(const char* name, int32_t& x, int32_t& y) const
    {
        const DialogObject* o = find(&dialog_manager.root, name);
        if (!o)
            return false;
        x = (o->rect.x1 + o->rect.x2) / 2;
        y = (o->rect.y1 + o->rect.y2) / 2;
        return true;
    }
    // A left click on the named object in the next frame.
    bool click(const char* name, int button = 0)
    {
        int32_t x = 0, y = 0;
        if (!centre_of(name, x, y))
            return false;
        move(x, y);
        press(button);
        release(button);
        return true;
    }
    // The pointer onto the object and its button down (released by release()).
    bool hold(const char* name)
    {
        int32_t x = 0, y = 0;
        if (!centre_of(name, x, y))
            return false;
        move(x, y);
        press(0);
        return true;
    }

    // A key press (scan code), in a frame of its own: the game takes one
    // key a frame.
    void key(int scan, bool shift = false) { keys_.push_back({scan, shift}); }
    // Each character as the key the game's layout types it with.
    void type(const std::string& text)
    {
        for (char c : text) {
            const Key k = key_for(static_cast<unsigned char>(c));
            if (k.scan >= 0)
                keys_.push_back(k);
        }
    }
    // Frames until every queued key was taken.
    void type_all()
    {
        while (!keys_.empty())
            frame();
    }
    // Runs before each frame's input step (after the menus' update).
    std::function<void()> before_input;

private:
    struct Key
    {
        int scan;
        bool shift;
    };

    static uint32_t& clock()
    {
        static uint32_t ms = start_ms;
        return ms;
    }

    static Key key_for(unsigned char c)
    {
        for (int shift = 0; shift < 2; ++shift)
            for (int scan = 1; scan < 0x80; ++scan)
                if (key_to_char(scan, shift ? 0x1 : 0, 0,
                                key_translate | key_any_shift | key_any_pad) == c)
                    return {scan, shift != 0};
        return {-1, false};
    }

    static const DialogObject* find(const DialogObject* o, const char* name)
    {
        if (o->name && std::strcmp(o->name, name) == 0)
            return o;
        if (o->kind != DialogGroup::kind_group)
            return nullptr;
        const auto* g = static_cast<const DialogGroup*>(o);
        for (uint32_t i = 0; i < g->member_count(); ++i)
            if (const DialogObject* m = g->member_at(i))
                if (const DialogObject* found = find(m, name))
                    return found;
        return nullptr;
    }

    void one_frame()
    {
        game_sys.measure_frame();
        game_sys.process();
        for (const auto& e : pending_)
            e();
        pending_.clear();
        if (!keys_.empty()) {
            const Key k = keys_.front();
            keys_.pop_front();
            input.modifiers = k.shift ? 0x1 : 0;
            input.push_event(input_key_press, now(), k.scan);
        }
        input.dz = wheel_;
        wheel_ = 0;
        if (before_input)
            before_input();
        game_sys.handle_frame_input();
        input.modifiers = 0;
        game_sys.input_step();
        game_sys.advance();
        clock() += frame_ms;
    }

    std::vector<std::function<void()>> pending_;
    std::deque<Key> keys_;
    int32_t x_ = 0, y_ = 0, wheel_ = 0;
};
