/*
 * Turns buffered mouse, keyboard and joystick input into timed events and answers the interface's
 * questions about clicks, held buttons and key repeat. After init, poll drains the device buffers,
 * updates the live pointer and modifier state and queues events in a ring. process then adds
 * joystick changes and takes events off the ring until one is worth reporting, filling the ev_
 * fields and the button records. The click tests read those, so they speak of the event process
 * last returned, while the point tests use the live pointer. Positions are relative to an origin
 * that push_origin and pop_origin move.
 */
#include "en/Input.h"

#include <cstdlib>
#include <cstring>

#include "dinput/DInput.h"
#include "en/DisplayModes.h"
#include "en/EngineDevice.h"
#include "en/GameSettings.h"
#include "en/KeyToChar.h"
#include "en/Mousecr.h"
#include "win32/Clock.h"

Input input;

namespace {

// A double click wants its second press sooner than the double-press count does.
constexpr uint32_t double_click_ms = 200;

// The time between a button's last two presses, for the one input object that
// last counted a press (the game has one; tests make theirs in turn); 0 when
// that object counted none, so that a count set by hand stands.
struct PressGaps
{
    const Input* owner = nullptr;
    uint32_t ms[2] = {};
} press_gaps;

void note_press_gap(const Input* in, int button, uint32_t ms)
{
    // Another object takes the record over with both gaps at zero, so one object's timing does not
    // leak into another's.
    if (press_gaps.owner != in)
        press_gaps = PressGaps{in, {}};
    press_gaps.ms[button] = ms;
}

uint32_t press_gap(const Input* in, int button)
{
    return press_gaps.owner == in ? press_gaps.ms[button] : 0;
}

int display_w()
{
    return display_modes.current().width;
}
int display_h()
{
    return display_modes.current().height;
}

bool in_rect(int px, int py, int l, int t, int r, int b)
{
    // All four edges belong to the rectangle: l = 0 and r = 9 cover ten pixels.
    return px >= l && px <= r && py >= t && py <= b;
}

// Relative movement scaled by the mouse sensitivity, never below one pixel.
int32_t scale_delta(int32_t d)
{
    float s = game_settings.cfg.mouse_value;
    // The cast cuts toward zero, so a move of 1 at sensitivity 0.5 becomes 0; the tests below
    // raise it to 1, or to -1 for a move the other way, and slow movement still registers.
    int32_t v = static_cast<int32_t>(static_cast<float>(d) * s);
    if (d < 0)
        return v > -1 ? -1 : v;
    if (d > 0)
        return v < 1 ? 1 : v;
    return 0;
}

} // namespace

Input::Input() = default;

Input::~Input()
{
    // Does nothing for an object that was never initialised, so it does not release devices it did
    // not acquire.
    free();
}

int32_t Input::client_to_screen(int32_t c, int32_t client_size, int32_t screen_size)
{
    // A side of one pixel has no span to scale, and client_size - 1 would be a zero divisor below.
    if (client_size <= 1 || screen_size <= 1)
        return 0;
    // A captured pointer reports points outside the client area; they stay
    // on its edge, and the client's last pixel is the screen's last, so the
    // view's edge panning fires in a window of any size.
    if (c < 0)
        c = 0;
    if (c > client_size - 1)
        c = client_size - 1;
    // Last pixel maps to last pixel: with 800 client and 1024 screen pixels, 799 gives 1023 and
    // 400 gives 512. The product is taken in 64 bits so it cannot overflow.
    return static_cast<int32_t>(int64_t(c) * (screen_size - 1) / (client_size - 1));
}

void Input::init()
{
    // The pointer's place on the screen. Where full screen held it, the
    // place is the game's own and only changes scale; where no window knows
    // it yet, the middle, so that nothing takes it for the screen's edge.
    int cx = 0, cy = 0, cw = 0, ch = 0;
    // Nonzero sizes are those hold_mouse stored for the earlier full-screen mode. display_modes
    // must already hold the new mode here, or the position is scaled to the wrong size.
    if (held_width > 0 && held_height > 0) {
        x = client_to_screen(x, held_width, display_w());
        y = client_to_screen(y, held_height, display_h());
    } else if (plat::dinput_cursor_client(cx, cy, cw, ch) && cw > 1 && ch > 1) {
        x = client_to_screen(cx, cw, display_w());
        y = client_to_screen(cy, ch, display_h());
    } else {
        x = display_w() / 2;
        y = display_h() / 2;
    }
    // The middle of the 0 to 100 range that reset_limits sets.
    z = 50;
    plat::dinput_acquire(plat::Device::mouse);
    plat::dinput_acquire(plat::Device::keyboard);
    read_lock_keys();
    enum_joysticks();
    // Both arrays get the link because process copies joy_state over joy_prev as a whole.
    for (int i = 0; i < 4; ++i) {
        joy_state[i].link = &joysticks[i];
        joy_prev[i].link = &joysticks[i];
    }
    // Has to follow the placing of x and y, since in full screen it also clamps them.
    reset_limits();
    origin_x = origin_y = 0;
    write_ = read_ = 0;
    wheel_granularity_ = plat::wheel_notch;
    suspended = false;
    initialised = true;
    // Comes last because it overwrites held_width and held_height, which the scaling above still
    // needed in their old values.
    hold_mouse();
}

void Input::hold_mouse()
{
    // Full screen moves by the mouse records' deltas with the pointer held
    // in the window, where the device puts its cursor at the position; a
    // window keeps absolute positions.
    const bool held = !engine_device.windowed();
    plat::dinput_hold_pointer(held);
    // Zero in a window, which sends the next init to the system cursor instead of the stored
    // position.
    held_width = held ? display_w() : 0;
    held_height = held ? display_h() : 0;
}

void Input::free()
{
    if (!initialised)
        return;
    // Cleared first, so a second call returns at once. held_width and held_height are left
    // standing, so a later init can still rescale the position.
    initialised = false;
    plat::dinput_hold_pointer(false);
    plat::dinput_close_joysticks();
    for (Joystick& j : joysticks)
        j.device = 0;
    plat::dinput_unacquire(plat::Device::keyboard);
    plat::dinput_unacquire(plat::Device::mouse);
}

void Input::unacquire()
{
    if (suspended)
        return;
    // Set even before init, and poll then returns without reading the devices.
    suspended = true;
    if (initialised) {
        plat::dinput_hold_pointer(false); // the pointer is the system's again
        plat::dinput_unacquire(plat::Device::mouse);
        plat::dinput_unacquire(plat::Device::keyboard);
    }
}

void Input::acquire()
{
    if (!suspended)
        return;
    suspended = false;
    if (initialised) {
        plat::dinput_acquire(plat::Device::mouse);
        plat::dinput_acquire(plat::Device::keyboard);
        // The lock keys may have changed while the devices were released, and no record tells of
        // it. The next poll reads them afresh before it handles new records.
        lock_keys_stale = true;
        hold_mouse();
    }
}

void Input::read_lock_keys()
{
    plat::LockKeys k = plat::dinput_lock_keys();
    // Starts over with 0x200 on and the shift, control and alt bits off. The bit 0x200 is not read
    // from the system; on_key flips it on scan code 0xD2.
    modifiers = 0x200;
    if (k.num)
        modifiers |= 0x40;
    if (k.caps)
        modifiers |= 0x80;
    if (k.scroll)
        modifiers |= 0x100;
    arrows = 0;
    std::memset(key_table, 0, sizeof key_table); // keys released while away stay up
}

namespace {
// Holds v to [lo, hi]; the diamond limit narrows the range by the other
// axis's distance from the middle of its own range.
void clamp_axis(int& v, int lo, int hi, int other, int other_lo, int other_hi, bool diamond)
{
    if (diamond) {
        // With both ranges 0 to 100 and the other axis at 80, h is 30 and this axis may run from
        // 30 to 70; at either end of the other axis just the middle, 50, is left.
        int h = std::abs(other - (other_lo + other_hi) / 2);
        lo += h;
        hi -= h;
    }
    if (v < lo)
        v = lo;
    if (v > hi)
        v = hi;
}
} // namespace

void Input::clamp_x()
{
    clamp_axis(x, x_min, x_max, y, y_min, y_max, clamp_mode == 1);
}

void Input::clamp_y()
{
    clamp_axis(y, y_min, y_max, x, x_min, x_max, clamp_mode == 1);
}

void Input::move_cursor()
{
    // x and y are relative to the origin, the cursor wants screen coordinates.
    mousecr.set_pos(x + origin_x, y + origin_y);
}

void Input::handle_mouse(uint32_t ofs, uint32_t data, uint32_t time)
{
    int32_t d = static_cast<int32_t>(data);
    // Meaningful for button records alone; for axes the data is a signed amount.
    bool pressed = (data & 0x80) != 0;
    if (ofs == plat::mouse_ofs_x || ofs == plat::mouse_ofs_y) {
        bool is_x = ofs == plat::mouse_ofs_x;
        int32_t& pos = is_x ? x : y;
        int32_t& delta = is_x ? dx : dy;
        int32_t& total = is_x ? total_dx : total_dy;
        if (engine_device.windowed()) {
            int cx = 0, cy = 0, cw = 0, ch = 0;
            // Without a known cursor position the record is dropped and the old position stands.
            if (!plat::dinput_cursor_client(cx, cy, cw, ch))
                return;
            int c = is_x ? cx : cy, size = is_x ? cw : ch, disp = is_x ? display_w() : display_h();
            int32_t now = client_to_screen(c, size, disp);
            // In a window the record just signals that something moved; its amount is ignored and
            // the absolute position decides. Further records of the same movement find no
            // difference and add nothing to the totals.
            if (now != pos) {
                delta = now - pos;
                total += delta;
                pos = now;
            }
            return;
        }
        d = scale_delta(d);
        // delta holds the last record's move while total adds them up. Both keep the full scaled
        // amount even when the clamp below stops the position at a limit.
        delta = d;
        total += d;
        pos += d;
        if (is_x)
            clamp_x();
        else
            clamp_y();
    } else if (ofs == plat::mouse_ofs_z) {
        // The wheel amount is used as it comes, without the mouse sensitivity, and z is then held
        // to its own limits.
        dz = d;
        total_dz += d;
        z += d;
        if (z < z_min)
            z = z_min;
        if (z > z_max)
            z = z_max;
    } else if (ofs == plat::mouse_ofs_button0) {
        // left, right and middle hold 1, 2 and 4 when down. The middle button keeps this live
        // state but queues no event.
        left = pressed ? 1 : 0;
        push_event(pressed ? input_left_press : input_left_release, time, 0);
        // Letting go of the left button ends the limits set by set_limits. The event is queued
        // first, so it carries the position as it was under them.
        if (!pressed)
            reset_limits();
    } else if (ofs == plat::mouse_ofs_button0 + 1) {
        right = pressed ? 2 : 0;
        push_event(pressed ? input_right_press : input_right_release, time, 0);
    } else if (ofs == plat::mouse_ofs_button0 + 2) {
        middle = pressed ? 4 : 0;
    }
}

bool Input::poll()
{
    if (!initialised || suspended)
        return false;
    // The ring cannot gain a full turn of events in one call, so a changed write_ means that
    // something was queued. Events dropped by a full ring do not count.
    int before = write_;
    int old_x = x, old_y = y;
    if (lock_keys_stale) {
        read_lock_keys();
        lock_keys_stale = false;
    }
    plat::DeviceRecord mouse[plat::mouse_buffer_size];
    plat::DeviceRecord keys[plat::keyboard_buffer_size];
    bool queued = false;
    // The second pass picks up records that arrived while the first was being handled.
    for (int pass = 0; pass < 2; ++pass) {
        int nm = plat::dinput_get_data(plat::Device::mouse, mouse, plat::mouse_buffer_size);
        int nk = plat::dinput_get_data(plat::Device::keyboard, keys, plat::keyboard_buffer_size);
        if (!nm && !nk)
            break;
        int im = 0, ik = 0;
        while (im < nm || ik < nk) {
            // Merges the two buffers by sequence number, since an event copies the modifiers and
            // position of its moment: a shift pressed before a click must be handled before it.
            // The signed difference survives wraparound: mouse 1 against key 0xFFFFFFFF gives 2,
            // so the key goes first. Equal numbers favour the mouse.
            bool take_mouse =
                ik >= nk ||
                (im < nm && static_cast<int32_t>(mouse[im].sequence - keys[ik].sequence) <= 0);
            if (take_mouse) {
                const plat::DeviceRecord& r = mouse[im++];
                handle_mouse(r.ofs, r.data, r.time);
            } else {
                const plat::DeviceRecord& r = keys[ik++];
                on_key(static_cast<int>(r.ofs), r.data, r.time);
            }
        }
        // Stamped only after a pass that had records.
        last_poll_time = plat::get_tick_count();
    }
    if (write_ != before)
        queued = true;
    // The cursor is moved once per call, however many movement records came in.
    if (x != old_x || y != old_y)
        move_cursor();
    return queued;
}

void Input::flush()
{
    // Keeps reading until a call queues nothing. Modifiers, held keys and position are still
    // brought up to date; the events themselves are thrown away.
    while (poll()) {
    }
    // The releases may be among the discarded events and would not reach process, so the buttons
    // are let go here.
    held[0] = held[1] = false;
    write_ = read_ = 0;
}

void Input::new_frame()
{
    // Saves the ending frame's movement before the deltas are zeroed for the next one.
    prev_dx = dx;
    prev_dy = dy;
    prev_dz = dz;
    dx = dy = dz = 0;
}

void Input::hide_cursor()
{
    mousecr.hidden = 1;
    move_cursor();
}

void Input::show_cursor()
{
    mousecr.hidden = 0;
    move_cursor();
}

void Input::set_limits(int nx_min, int ny_min, int nx_max, int ny_max, int mode)
{
    // A negative argument leaves its limit, or the mode, as it was. The upper limits are also cut
    // to the display's last pixel.
    if (nx_min >= 0)
        x_min = nx_min < 0 ? 0 : nx_min;
    if (ny_min >= 0)
        y_min = ny_min;
    if (nx_max >= 0)
        x_max = nx_max > display_w() - 1 ? display_w() - 1 : nx_max;
    if (ny_max >= 0)
        y_max = ny_max > display_h() - 1 ? display_h() - 1 : ny_max;
    if (mode >= 0)
        clamp_mode = mode;
    z_min = 0;
    z_max = 100;
    int old_x = x, old_y = y;
    if (clamp_mode == 1) {
        // Diamond case: u and v are twice the distance from the middle, in whole numbers. A point
        // is inside when |u|/w + |v|/h is at most 1, which is the same as both p and q lying
        // within -wh to wh.
        int64_t w = x_max - x_min, h = y_max - y_min;
        int64_t u = 2 * int64_t(x) - x_min - x_max, v = 2 * int64_t(y) - y_min - y_max;
        int64_t p = u * h + v * w, q = v * w - u * h, wh = w * h;
        p = p < -wh ? -wh : (p > wh ? wh : p);
        q = q < -wh ? -wh : (q > wh ? wh : q);
        // Undoes the change of axes: p - q is 2uh and p + q is 2vw. With limits 0 to 100 on both
        // axes, the point 100, 100 has p = 20000, cut to 10000, and q = 0, and lands on 75, 75. A
        // zero height or width would divide by zero, so that coordinate is left alone.
        if (h)
            x = static_cast<int32_t>(((x_min + x_max) + ((p - q) / h) / 2) / 2);
        if (w)
            y = static_cast<int32_t>(((y_min + y_max) + ((p + q) / w) / 2) / 2);
        z = (z_min + z_max) / 2;
    } else {
        clamp_x();
        clamp_y();
    }
    if (x != old_x || y != old_y)
        move_cursor();
}

void Input::reset_limits()
{
    x_min = y_min = 0;
    x_max = display_w() - 1;
    y_max = display_h() - 1;
    z_min = 0;
    z_max = 100;
    // In a window the ranges are widened, but position, z and clamp mode stay, as pointer movement
    // there follows the system cursor and is not clamped.
    if (!engine_device.windowed()) {
        clamp_mode = 0;
        clamp_x();
        clamp_y();
        if (z < z_min)
            z = z_min;
        if (z > z_max)
            z = z_max;
    }
}

void Input::shift_button_records(int sx, int sy)
{
    // Press and release points must move with the origin, or the click tests would compare them
    // with areas given in other coordinates.
    for (ButtonRecord& b : buttons) {
        b.press_x -= sx;
        b.press_y -= sy;
        b.release_x -= sx;
        b.release_y -= sy;
    }
}

void Input::push_origin(int nx, int ny, int saved[2])
{
    saved[0] = origin_x;
    saved[1] = origin_y;
    // The pointer's place on the screen does not change: with origin 0 and x = 300, a new origin
    // of 100 makes x 200. The caller keeps saved for the matching pop_origin, and nested pairs
    // must be undone in reverse order.
    int sx = nx - origin_x, sy = ny - origin_y;
    x -= sx;
    y -= sy;
    shift_button_records(sx, sy);
    origin_x = nx;
    origin_y = ny;
}

void Input::pop_origin(const int saved[2])
{
    // Measured from the current origin, so movement made in between is kept: x = 200 under origin
    // 100 becomes 300 again under 0, and 210 becomes 310.
    int sx = origin_x - saved[0], sy = origin_y - saved[1];
    x += sx;
    y += sy;
    shift_button_records(-sx, -sy);
    origin_x = saved[0];
    origin_y = saved[1];
}

void Input::on_key(int scan, uint32_t data, uint32_t time)
{
    bool pressed = (data & 0x80) != 0;
    // The held keys by scan code, for the world view's keyboard controls.
    if (scan >= 0 && scan < 256)
        key_table[scan] = pressed ? 0x80 : 0;
    auto hold = [&](uint16_t bit) {
        if (pressed)
            modifiers |= bit;
        else
            modifiers &= static_cast<uint16_t>(~bit);
    };
    auto arrow = [&](uint16_t bit) {
        if (pressed)
            arrows |= bit;
        else
            arrows &= static_cast<uint16_t>(~bit);
    };
    switch (scan) {
    // The held modifier keys return without an event; later events carry them in their modifiers.
    case 0x1D:
        hold(0x4);
        return;
    case 0x2A:
        hold(0x1);
        return;
    case 0x36:
        hold(0x2);
        return;
    case 0x38:
        hold(0x10);
        return;
    case 0x9D:
        hold(0x8);
        return;
    case 0xB8:
        hold(0x400);
        return;
    // The three lock keys flip their bit on the press and ignore the release, so the bits are
    // right only if read_lock_keys set the true starting state.
    case 0x3A:
        if (pressed)
            modifiers ^= 0x80;
        return;
    case 0x45:
        if (pressed)
            modifiers ^= 0x40;
        return;
    case 0x46:
        if (pressed)
            modifiers ^= 0x100;
        return;
    case 0xD2:
        // The bit flips before the event is queued, so the event already shows the new state. The
        // release queues nothing.
        if (pressed) {
            modifiers ^= 0x200;
            push_event(input_key_press, time, scan);
        }
        return;
    // Arrow keys keep a held bit and, unlike the modifiers, go on to queue an event.
    case 0xC8:
        arrow(0x4);
        break;
    case 0xCB:
        arrow(0x1);
        break;
    case 0xCD:
        arrow(0x2);
        break;
    case 0xD0:
        arrow(0x8);
        break;
    default:
        break;
    }
    push_event(pressed ? input_key_press : input_key_release, time, scan);
}

void Input::push_event(int kind, uint32_t time, int key)
{
    // One slot stays empty, so equal indices can only mean an empty ring. With the ring full the
    // new event is dropped and the queued ones are kept.
    if (write_ + 1 == read_ || (write_ == ring_size - 1 && read_ == 0))
        return; // full
    InputEvent& e = ring_[write_];
    e.kind = kind;
    e.time = time;
    // Position and modifiers are copied now, because by the time process takes the event the
    // pointer may be elsewhere.
    e.modifiers = modifiers;
    e.x = x;
    e.y = y;
    e.key = key;
    e.joystick = 0;
    e.control = 0;
    e.joy_state = joy_state[0];
    write_ = (write_ + 1) % ring_size;
}

void Input::push_joystick_on(int slot, int n, uint32_t time)
{
    int w = write_;
    push_event(input_joy_on, time, 0);
    // An unchanged write_ means the event was dropped, and the slot at w then holds no event to
    // fill in.
    if (w != write_) {
        ring_[w].joystick = static_cast<uint8_t>(slot);
        ring_[w].control = static_cast<uint8_t>(n);
        ring_[w].joy_state = joy_state[slot];
    }
}

void Input::push_joystick_off(int slot, int n, uint32_t time)
{
    int w = write_;
    push_event(input_joy_off, time, 0);
    if (w != write_) {
        ring_[w].joystick = static_cast<uint8_t>(slot);
        ring_[w].control = static_cast<uint8_t>(n);
        ring_[w].joy_state = joy_state[slot];
    }
}

void Input::enum_joysticks()
{
    int n = plat::dinput_open_joysticks(4);
    for (int i = 0; i < 4; ++i) {
        // Cleared first, so a slot without a joystick does not keep the previous one's setup.
        joysticks[i] = Joystick{};
        joysticks[i].slot = i;
        if (i >= n)
            continue;
        plat::JoyObject objects[plat::max_joy_objects];
        int count = plat::dinput_joystick_objects(i, objects, plat::max_joy_objects);
        // Numbered from 1 so that device 0 can mean an empty slot; poll_joysticks takes the 1 off
        // again.
        joysticks[i].setup(i + 1, objects, count);
    }
}

void Input::poll_joysticks()
{
    for (int i = 0; i < 4; ++i) {
        if (!joysticks[i].device)
            continue;
        plat::JoyState raw;
        // A failed read leaves the last state standing and queues neither an on nor an off.
        if (!plat::dinput_joystick_state(joysticks[i].device - 1, raw))
            continue;
        JoystickState old = joy_state[i];
        joysticks[i].read_state(raw, joy_state[i]);
        uint32_t now = plat::get_tick_count();
        // Compares the state before and after the read and queues just the changes. A control
        // pressed and let go between two calls leaves no trace.
        for (int n = 0; n < 14; ++n) {
            int was = Joystick::control_active(old, n),
                is = Joystick::control_active(joy_state[i], n);
            if (is && !was)
                push_joystick_on(i, n, now);
            else if (!is && was)
                push_joystick_off(i, n, now);
        }
    }
}

bool Input::process()
{
    // Must run before poll_joysticks, which overwrites joy_state.
    for (int i = 0; i < 4; ++i)
        joy_prev[i] = joy_state[i];
    poll_joysticks();
    while (read_ != write_) {
        // Copied out, because advancing read_ gives the slot back to push_event.
        const InputEvent r = ring_[read_];
        read_ = (read_ + 1) % ring_size;
        ev_modifiers = r.modifiers;
        ev_kind = r.kind;
        ev_joy_index = r.joystick;
        ev_joy_control = r.control;
        ev_joy_state = r.joy_state;
        switch (r.kind) {
        case input_left_press:
        case input_right_press: {
            int b = r.kind == input_left_press ? 0 : 1;
            ButtonRecord& br = buttons[b];
            // Pressing one button ends the other's run of clicks.
            buttons[1 - b].click_count = 0;
            // A run continues when the press comes within 300 ms and 5 pixels of the one before
            // it, not of the first. Presses at 1000, 1250 and 1500 on one spot count 1, 2 and 3.
            // The gaps of 250 satisfy the double-press tests but are too long for double_click.
            if (pressed_before[b] && r.time - br.press_time < 300 &&
                std::abs(r.x - br.press_x) < 5 && std::abs(r.y - br.press_y) < 5) {
                ++br.click_count;
                note_press_gap(this, b, r.time - br.press_time);
            } else {
                br.click_count = 1;
                note_press_gap(this, b, 0);
            }
            pressed_before[b] = true;
            // Written after the comparison above, which needs the previous press.
            br.press_time = r.time;
            br.press_x = r.x;
            br.press_y = r.y;
            ev_key = 0;
            ev_char = 0;
            ev_mouse = true;
            ev_joystick = false;
            held[b] = true;
            held_time[b] = r.time;
            return true;
        }
        case input_key_press:
            ev_key = r.key;
            // Uses the modifiers stored with the event, not the live ones, so a shift released
            // since then still counts.
            ev_char =
                key_to_char(r.key, r.modifiers, 0, key_translate | key_any_shift | key_any_pad);
            ev_mouse = ev_joystick = false;
            last_key = ev_key;
            last_char = ev_char;
            last_key_time = r.time;
            return true;
        case input_joy_on:
        case input_joy_off:
            ev_key = 0;
            ev_char = 0;
            ev_mouse = false;
            ev_joystick = true;
            return true;
        case input_left_release:
        case input_right_release: {
            int b = r.kind == input_left_release ? 0 : 1;
            // click_count is left alone, so quick_click can still ask whether this release ended a
            // first press.
            buttons[b].release_time = r.time;
            buttons[b].release_x = r.x;
            buttons[b].release_y = r.y;
            ev_key = 0;
            ev_char = 0;
            ev_mouse = true;
            ev_joystick = false;
            held[b] = false;
            held_targets[b] = nullptr;
            return true;
        }
        // Not reported to the caller: it stops the repeat count and the loop goes on to the next
        // event.
        case input_key_release:
            ev_joystick = false;
            last_key = 0;
            last_char = 0;
            break;
        default:
            break;
        }
    }
    // The ring is empty. ev_kind keeps its last value, which is why the click tests look at
    // ev_mouse first.
    ev_key = 0;
    ev_char = 0;
    ev_mouse = ev_joystick = false;
    return false;
}

void Input::clear_event_flags()
{
    // Marks the current mouse event as used: click and release tests fail from here on, and with
    // the counts at zero a button still down no longer passes held_in_rect. A quick next press
    // counts as 1, not 2.
    ev_mouse = false;
    buttons[0].click_count = buttons[1].click_count = 0;
    note_press_gap(this, 0, 0);
    note_press_gap(this, 1, 0);
}

bool Input::triangle_contains(int x1, int y1, int x2, int y2, int x3, int y3, int px, int py)
{
    auto edge = [&](int ax, int ay, int bx, int by) {
        // The sign tells on which side of the edge the point lies; zero, on the edge itself,
        // counts as inside. The corners must run clockwise on the screen, as in 0,0 then 10,0 then
        // 0,10, since the reverse order rejects the inside.
        return int64_t(ax - px) * (by - ay) - int64_t(ay - py) * (bx - ax) >= 0;
    };
    return edge(x1, y1, x2, y2) && edge(x2, y2, x3, y3) && edge(x3, y3, x1, y1);
}

bool Input::point_in_rect(int l, int t, int r, int b) const
{
    return in_rect(x, y, l, t, r, b);
}

bool Input::point_in_triangle(int x1, int y1, int x2, int y2, int x3, int y3) const
{
    return triangle_contains(x1, y1, x2, y2, x3, y3, x, y);
}

namespace {

// Area test over a button's press or release position.
struct Area
{
    bool rect;
    // A rectangle uses the first four numbers as left, top, right and bottom; a triangle uses all
    // six as three corners.
    int c[6];
    bool contains(int px, int py) const
    {
        if (rect)
            return in_rect(px, py, c[0], c[1], c[2], c[3]);
        return Input::triangle_contains(c[0], c[1], c[2], c[3], c[4], c[5], px, py);
    }
};

Area rect_area(int l, int t, int r, int b)
{
    return Area{true, {l, t, r, b, 0, 0}};
}
Area tri_area(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return Area{false, {x1, y1, x2, y2, x3, y3}};
}
const Area everywhere{true, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0}};

bool choice_has(int choice, int b)
{
    // 0 is the left button, 1 the right, 2 either.
    return choice == 2 || choice == b;
}

int click_test(const Input& in, const Area& a, int choice)
{
    if (!in.ev_mouse)
        return 0;
    for (int b = 0; b < 2; ++b) {
        // The event kind is compared with the button index itself, so the press kinds must be 0
        // for left and 1 for right.
        if (!choice_has(choice, b) || in.ev_kind != b)
            continue;
        const ButtonRecord& r = in.buttons[b];
        // Just the first press of a run is a click. The result is the button plus one, leaving 0
        // for no click.
        if (r.click_count == 1 && a.contains(r.press_x, r.press_y))
            return b + 1;
    }
    return 0;
}

int double_test(const Input& in, const Area& a, int choice)
{
    if (!in.ev_mouse)
        return 0;
    for (int b = 0; b < 2; ++b) {
        if (!choice_has(choice, b) || in.ev_kind != b)
            continue;
        const ButtonRecord& r = in.buttons[b];
        // A third press no longer matches. The answer is 1 for either button, unlike double_click,
        // which names the button.
        if (r.click_count == 2 && a.contains(r.press_x, r.press_y))
            return 1;
    }
    return 0;
}

int count_test(const Input& in, const Area& a, int choice)
{
    if (!in.ev_mouse)
        return 0;
    for (int b = 0; b < 2; ++b) {
        if (!choice_has(choice, b) || in.ev_kind != b)
            continue;
        const ButtonRecord& r = in.buttons[b];
        // Gives the length of the run so far, 1 for a single press.
        if (r.click_count > 0 && a.contains(r.press_x, r.press_y))
            return r.click_count;
    }
    return 0;
}

int up_test(const Input& in, const Area& a, int choice, bool quick)
{
    if (!in.ev_mouse)
        return 0;
    for (int b = 0; b < 2; ++b) {
        // Release kinds must lie 4 above their button index.
        if (!choice_has(choice, b) || in.ev_kind != b + 4)
            continue;
        // Tests where the button was let go; a press that began outside the area still counts.
        const ButtonRecord& r = in.buttons[b];
        if (!a.contains(r.release_x, r.release_y))
            continue;
        // A quick click lasts at most 200 ms and must be the first of its run.
        if (quick && (r.click_count != 1 || r.release_time - r.press_time > 200))
            continue;
        return b + 1;
    }
    return 0;
}

} // namespace

int Input::click_in_rect(int l, int t, int r, int b, int choice) const
{
    return click_test(*this, rect_area(l, t, r, b), choice);
}
int Input::click_in_triangle(int x1, int y1, int x2, int y2, int x3, int y3, int choice) const
{
    return click_test(*this, tri_area(x1, y1, x2, y2, x3, y3), choice);
}
int Input::double_press_in_rect(int l, int t, int r, int b, int choice) const
{
    return double_test(*this, rect_area(l, t, r, b), choice);
}
int Input::double_press_in_triangle(int x1, int y1, int x2, int y2, int x3, int y3,
                                    int choice) const
{
    return double_test(*this, tri_area(x1, y1, x2, y2, x3, y3), choice);
}
int Input::click_count_in_rect(int l, int t, int r, int b, int choice) const
{
    return count_test(*this, rect_area(l, t, r, b), choice);
}
int Input::click_count_in_triangle(int x1, int y1, int x2, int y2, int x3, int y3, int choice) const
{
    return count_test(*this, tri_area(x1, y1, x2, y2, x3, y3), choice);
}
int Input::click_count(int choice) const
{
    return count_test(*this, everywhere, choice);
}
int Input::double_click(int choice) const
{
    if (!ev_mouse)
        return 0;
    // Adds the tighter 200 ms limit to the run of two. A gap of 0, meaning none was recorded,
    // passes.
    for (int b = 0; b < 2; ++b)
        if (choice_has(choice, b) && ev_kind == b && buttons[b].click_count == 2 &&
            press_gap(this, b) <= double_click_ms)
            return b + 1;
    return 0;
}
int Input::button_up_in_rect(int l, int t, int r, int b, int choice) const
{
    return up_test(*this, rect_area(l, t, r, b), choice, false);
}
int Input::button_up_in_triangle(int x1, int y1, int x2, int y2, int x3, int y3, int choice) const
{
    return up_test(*this, tri_area(x1, y1, x2, y2, x3, y3), choice, false);
}
int Input::button_up(int choice) const
{
    return up_test(*this, everywhere, choice, false);
}
int Input::quick_click_in_rect(int l, int t, int r, int b, int choice) const
{
    return up_test(*this, rect_area(l, t, r, b), choice, true);
}
int Input::quick_click_in_triangle(int x1, int y1, int x2, int y2, int x3, int y3, int choice) const
{
    return up_test(*this, tri_area(x1, y1, x2, y2, x3, y3), choice, true);
}
int Input::quick_click(int choice) const
{
    return up_test(*this, everywhere, choice, true);
}

int Input::button_held_in_rect(int l, int t, int r, int b, int choice) const
{
    if (!point_in_rect(l, t, r, b))
        return 0;
    // Reads the live button state, which poll may already have changed ahead of the events process
    // has handed out. With both buttons down, the left one answers.
    if (left && (choice == 0 || choice == 2))
        return 1;
    if (right && (choice == 1 || choice == 2))
        return 2;
    return 0;
}

int Input::held_in_rect(int l, int t, int r, int b, int choice, uint32_t ms) const
{
    uint32_t now = plat::get_tick_count();
    for (int k = 0; k < 2; ++k) {
        if (!choice_has(choice, k) || !held[k])
            continue;
        const ButtonRecord& br = buttons[k];
        // Press point and present pointer must both be inside, so dragging in from elsewhere does
        // not count. The unsigned subtraction stays right when the tick counter wraps.
        if (br.click_count >= 1 && in_rect(br.press_x, br.press_y, l, t, r, b) &&
            point_in_rect(l, t, r, b) && now - br.press_time >= ms)
            return k + 1;
    }
    return 0;
}

int Input::button_down(int button) const
{
    // Follows the events process has handled, not the live state; another button number gives 0.
    return (button == 0 || button == 1) ? held[button] : 0;
}

void Input::set_held_target(int button, void* object)
{
    // The pointer is stored but not owned, so the object must outlive its use here or be replaced.
    if (button == 0 || button == 1)
        held_targets[button] = object;
}

void* Input::held_target(int button) const
{
    // held is checked because flush lets the buttons go without clearing their targets.
    if ((button == 0 || button == 1) && held[button])
        return held_targets[button];
    return nullptr;
}

int Input::key_repeat_count() const
{
    if (!last_key)
        return 0;
    uint32_t t = plat::get_tick_count() - last_key_time;
    if (t < repeat_delay)
        return 1;
    // With a delay of 500 and an interval of 50, for example, the count is 1 up to 499 ms, 2 at
    // 500 and 3 at 550. Callers act when it grows; repeat_interval must not be zero.
    return static_cast<int>((t - repeat_delay) / repeat_interval + 2);
}
