/*
 * Turns SDL events into buffered mouse and keyboard records that a reader drains in order, and
 * answers direct queries for lock keys, cursor position and joysticks. Events enter through
 * dinput_feed, which translates them and pushes records into a per-device buffer, and
 * dinput_get_data takes them out oldest first. Joystick slots are filled by dinput_open_joysticks
 * and polled rather than buffered, with test joysticks standing in front of real ones. The state
 * is file-wide and has no locking, so the callers must keep their calls from overlapping.
 */
#include "dinput/DInput.h"

#include <SDL.h>

#include <array>
#include <cstring>

#include "win32/Clock.h"

namespace plat {

namespace {
// Not owned here; null until dinput_set_window supplies a window, and pointer holding is refused
// until then.
SDL_Window* game_window = nullptr;
bool pointer_held = false;
SDL_Window* headless_window = nullptr;
// Until a move reaches it the pointer is nowhere in the window, which the
// input reads as its middle rather than a corner at its edge.
bool headless_pointer_in = false;
} // namespace

namespace {

// Pending records sit in rec[0] to rec[size - 1], oldest first. Both devices use the mouse's array
// length, so keyboard_buffer_size must not exceed mouse_buffer_size: the push checks only
// capacity.
struct Buffer
{
    std::array<DeviceRecord, mouse_buffer_size> rec{};
    int size = 0;
    int capacity = 0;
    bool acquired = true;
};

Buffer mouse_buf{{}, 0, mouse_buffer_size, true};
Buffer key_buf{{}, 0, keyboard_buffer_size, true};
// One counter serves both devices, so a reader can merge the two buffers in arrival order even
// when timestamps are equal. A key, a mouse move and another key get 1, 2 and 3.
uint32_t next_sequence = 1;

Buffer& buf(Device d)
{
    return d == Device::mouse ? mouse_buf : key_buf;
}

// SDL scancodes (USB usage order) to keyboard scan codes, by position.
uint8_t dik_table(int sc)
{
    // Zero means the key has no code here, and dinput_feed then drops the event.
    switch (sc) {
    case SDL_SCANCODE_ESCAPE:
        return 0x01;
    case SDL_SCANCODE_1:
        return 0x02;
    case SDL_SCANCODE_2:
        return 0x03;
    case SDL_SCANCODE_3:
        return 0x04;
    case SDL_SCANCODE_4:
        return 0x05;
    case SDL_SCANCODE_5:
        return 0x06;
    case SDL_SCANCODE_6:
        return 0x07;
    case SDL_SCANCODE_7:
        return 0x08;
    case SDL_SCANCODE_8:
        return 0x09;
    case SDL_SCANCODE_9:
        return 0x0A;
    case SDL_SCANCODE_0:
        return 0x0B;
    case SDL_SCANCODE_MINUS:
        return 0x0C;
    case SDL_SCANCODE_EQUALS:
        return 0x0D;
    case SDL_SCANCODE_BACKSPACE:
        return 0x0E;
    case SDL_SCANCODE_TAB:
        return 0x0F;
    case SDL_SCANCODE_Q:
        return 0x10;
    case SDL_SCANCODE_W:
        return 0x11;
    case SDL_SCANCODE_E:
        return 0x12;
    case SDL_SCANCODE_R:
        return 0x13;
    case SDL_SCANCODE_T:
        return 0x14;
    case SDL_SCANCODE_Y:
        return 0x15;
    case SDL_SCANCODE_U:
        return 0x16;
    case SDL_SCANCODE_I:
        return 0x17;
    case SDL_SCANCODE_O:
        return 0x18;
    case SDL_SCANCODE_P:
        return 0x19;
    case SDL_SCANCODE_LEFTBRACKET:
        return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET:
        return 0x1B;
    case SDL_SCANCODE_RETURN:
        return 0x1C;
    case SDL_SCANCODE_LCTRL:
        return 0x1D;
    case SDL_SCANCODE_A:
        return 0x1E;
    case SDL_SCANCODE_S:
        return 0x1F;
    case SDL_SCANCODE_D:
        return 0x20;
    case SDL_SCANCODE_F:
        return 0x21;
    case SDL_SCANCODE_G:
        return 0x22;
    case SDL_SCANCODE_H:
        return 0x23;
    case SDL_SCANCODE_J:
        return 0x24;
    case SDL_SCANCODE_K:
        return 0x25;
    case SDL_SCANCODE_L:
        return 0x26;
    case SDL_SCANCODE_SEMICOLON:
        return 0x27;
    case SDL_SCANCODE_APOSTROPHE:
        return 0x28;
    case SDL_SCANCODE_GRAVE:
        return 0x29;
    case SDL_SCANCODE_LSHIFT:
        return 0x2A;
    case SDL_SCANCODE_BACKSLASH:
        return 0x2B;
    // Shares 0x2B with the backslash key, so a reader cannot tell the two apart.
    case SDL_SCANCODE_NONUSHASH:
        return 0x2B;
    case SDL_SCANCODE_Z:
        return 0x2C;
    case SDL_SCANCODE_X:
        return 0x2D;
    case SDL_SCANCODE_C:
        return 0x2E;
    case SDL_SCANCODE_V:
        return 0x2F;
    case SDL_SCANCODE_B:
        return 0x30;
    case SDL_SCANCODE_N:
        return 0x31;
    case SDL_SCANCODE_M:
        return 0x32;
    case SDL_SCANCODE_COMMA:
        return 0x33;
    case SDL_SCANCODE_PERIOD:
        return 0x34;
    case SDL_SCANCODE_SLASH:
        return 0x35;
    case SDL_SCANCODE_RSHIFT:
        return 0x36;
    case SDL_SCANCODE_KP_MULTIPLY:
        return 0x37;
    case SDL_SCANCODE_LALT:
        return 0x38;
    case SDL_SCANCODE_SPACE:
        return 0x39;
    case SDL_SCANCODE_CAPSLOCK:
        return 0x3A;
    case SDL_SCANCODE_F1:
        return 0x3B;
    case SDL_SCANCODE_F2:
        return 0x3C;
    case SDL_SCANCODE_F3:
        return 0x3D;
    case SDL_SCANCODE_F4:
        return 0x3E;
    case SDL_SCANCODE_F5:
        return 0x3F;
    case SDL_SCANCODE_F6:
        return 0x40;
    case SDL_SCANCODE_F7:
        return 0x41;
    case SDL_SCANCODE_F8:
        return 0x42;
    case SDL_SCANCODE_F9:
        return 0x43;
    case SDL_SCANCODE_F10:
        return 0x44;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return 0x45;
    case SDL_SCANCODE_SCROLLLOCK:
        return 0x46;
    case SDL_SCANCODE_KP_7:
        return 0x47;
    case SDL_SCANCODE_KP_8:
        return 0x48;
    case SDL_SCANCODE_KP_9:
        return 0x49;
    case SDL_SCANCODE_KP_MINUS:
        return 0x4A;
    case SDL_SCANCODE_KP_4:
        return 0x4B;
    case SDL_SCANCODE_KP_5:
        return 0x4C;
    case SDL_SCANCODE_KP_6:
        return 0x4D;
    case SDL_SCANCODE_KP_PLUS:
        return 0x4E;
    case SDL_SCANCODE_KP_1:
        return 0x4F;
    case SDL_SCANCODE_KP_2:
        return 0x50;
    case SDL_SCANCODE_KP_3:
        return 0x51;
    case SDL_SCANCODE_KP_0:
        return 0x52;
    case SDL_SCANCODE_KP_PERIOD:
        return 0x53;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return 0x56;
    case SDL_SCANCODE_F11:
        return 0x57;
    case SDL_SCANCODE_F12:
        return 0x58;
    case SDL_SCANCODE_KP_EQUALS:
        return 0x8D;
    // Keypad Enter is the main Enter's 0x1C with the high bit set, as right Ctrl (0x9D) is left
    // Ctrl's 0x1D. The arrows relate to the keypad digits the same way: Up is 0xC8, keypad 8 is
    // 0x48.
    case SDL_SCANCODE_KP_ENTER:
        return 0x9C;
    case SDL_SCANCODE_RCTRL:
        return 0x9D;
    case SDL_SCANCODE_KP_COMMA:
        return 0xB3;
    case SDL_SCANCODE_KP_DIVIDE:
        return 0xB5;
    case SDL_SCANCODE_PRINTSCREEN:
        return 0xB7;
    case SDL_SCANCODE_RALT:
        return 0xB8;
    case SDL_SCANCODE_PAUSE:
        return 0xC5;
    case SDL_SCANCODE_HOME:
        return 0xC7;
    case SDL_SCANCODE_UP:
        return 0xC8;
    case SDL_SCANCODE_PAGEUP:
        return 0xC9;
    case SDL_SCANCODE_LEFT:
        return 0xCB;
    case SDL_SCANCODE_RIGHT:
        return 0xCD;
    case SDL_SCANCODE_END:
        return 0xCF;
    case SDL_SCANCODE_DOWN:
        return 0xD0;
    case SDL_SCANCODE_PAGEDOWN:
        return 0xD1;
    case SDL_SCANCODE_INSERT:
        return 0xD2;
    case SDL_SCANCODE_DELETE:
        return 0xD3;
    case SDL_SCANCODE_LGUI:
        return 0xDB;
    case SDL_SCANCODE_RGUI:
        return 0xDC;
    case SDL_SCANCODE_APPLICATION:
        return 0xDD;
    default:
        return 0;
    }
}

// Open handles owned by this file, indexed by slot. Null marks a slot that is empty or taken by a
// test joystick.
SDL_Joystick* joysticks[4] = {};

// A count of 0 marks the slot as unused.
struct FakeJoystick
{
    JoyObject objects[max_joy_objects];
    int count = 0;
    JoyState state{};
};
FakeJoystick fakes[4];
int fake_count = 0; // fakes in slots 0..fake_count-1 take the first slots

} // namespace

uint8_t dik_from_sdl_scancode(int sdl_scancode)
{
    return dik_table(sdl_scancode);
}

void dinput_acquire(Device d)
{
    buf(d).acquired = true;
}

// Pending records are discarded too, so input from before the release does not turn up after the
// next acquire.
void dinput_unacquire(Device d)
{
    Buffer& b = buf(d);
    b.acquired = false;
    b.size = 0;
}

bool dinput_acquired(Device d)
{
    return buf(d).acquired;
}

// Appends one record with a caller-supplied time; nothing tells the caller whether it was kept.
void dinput_push_at(Device d, uint32_t ofs, uint32_t data, uint32_t time)
{
    Buffer& b = buf(d);
    // Taken before the check below, so a dropped record still uses up a number and leaves a gap in
    // the sequence.
    uint32_t seq = next_sequence++;
    if (!b.acquired || b.size >= b.capacity)
        return; // overflow: silently lost
    b.rec[b.size++] = DeviceRecord{ofs, data, time, seq};
}

void dinput_push(Device d, uint32_t ofs, uint32_t data)
{
    dinput_push_at(d, ofs, data, get_tick_count());
}

// Moves up to max of the oldest records to out and returns how many. With 5 pending and max 3, the
// first 3 are copied, the other 2 slide to the front and size becomes 2.
int dinput_get_data(Device d, DeviceRecord* out, int max)
{
    Buffer& b = buf(d);
    int n = b.size < max ? b.size : max;
    // Also catches a negative max, which would otherwise become a huge byte count in the copies
    // below.
    if (n <= 0)
        return 0;
    std::memcpy(out, b.rec.data(), sizeof(DeviceRecord) * n);
    // Source and destination overlap when more records remain than were taken, hence memmove.
    std::memmove(b.rec.data(), b.rec.data() + n, sizeof(DeviceRecord) * (b.size - n));
    b.size -= n;
    return n;
}

// Unlike dinput_unacquire, this leaves the device acquired, so new records keep coming in.
void dinput_clear(Device d)
{
    buf(d).size = 0;
}

// Translates one SDL event into zero, one or two records; event types not listed are ignored.
// Buttons and keys carry 0x80 when pressed and 0 when released.
void dinput_feed(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat)
            return; // the device reports no auto-repeat
        uint8_t dik = dik_table(e.key.keysym.scancode);
        if (dik)
            dinput_push(Device::keyboard, dik, e.type == SDL_KEYDOWN ? 0x80 : 0);
        break;
    }
    case SDL_MOUSEMOTION:
        // Latches on the first motion in the headless window and stays set until
        // dinput_set_headless_window resets it. The ID check keeps motion in another window from
        // counting.
        if (headless_window && e.motion.windowID == SDL_GetWindowID(headless_window))
            headless_pointer_in = true;
        // Each axis that moved gets its own record, so a diagonal move makes two. Negative steps
        // travel as two's complement: -3 is stored as 0xFFFFFFFD and must be read back as signed.
        if (e.motion.xrel)
            dinput_push(Device::mouse, mouse_ofs_x, static_cast<uint32_t>(e.motion.xrel));
        if (e.motion.yrel)
            dinput_push(Device::mouse, mouse_ofs_y, static_cast<uint32_t>(e.motion.yrel));
        break;
    case SDL_MOUSEWHEEL: {
        int y = e.wheel.y;
        // SDL reports reversed values for a flipped wheel; negating them restores the usual sign.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            y = -y;
        if (y)
            dinput_push(Device::mouse, mouse_ofs_z, static_cast<uint32_t>(y * wheel_notch));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        uint32_t ofs;
        switch (e.button.button) {
        case SDL_BUTTON_LEFT:
            ofs = mouse_ofs_button0;
            break;
        case SDL_BUTTON_RIGHT:
            ofs = mouse_ofs_button0 + 1;
            break;
        case SDL_BUTTON_MIDDLE:
            ofs = mouse_ofs_button0 + 2;
            break;
        case SDL_BUTTON_X1:
            ofs = mouse_ofs_button0 + 3;
            break;
        // Further buttons have no offset here, so the event ends without a record.
        default:
            return;
        }
        dinput_push(Device::mouse, ofs, e.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0);
        break;
    }
    default:
        break;
    }
}

// Reads SDL's modifier state, not the key buffer, so it works while the keyboard is unacquired.
// With SDL before 2.0.18 scroll stays false.
LockKeys dinput_lock_keys()
{
    SDL_Keymod m = SDL_GetModState();
    LockKeys k{};
    k.num = (m & KMOD_NUM) != 0;
    k.caps = (m & KMOD_CAPS) != 0;
#if SDL_VERSION_ATLEAST(2, 0, 18)
    k.scroll = (m & KMOD_SCROLL) != 0;
#endif
    return k;
}

void dinput_set_headless_window(SDL_Window* window)
{
    headless_window = window;
    // Motion seen in a previous window says nothing about this one, so the pointer counts as
    // outside until the next move.
    headless_pointer_in = false;
}

// Gives the pointer position and the size of the window it is in. On false the four outputs are
// left untouched, so callers must test the result first.
bool dinput_cursor_client(int& x, int& y, int& client_w, int& client_h)
{
    // Only the window the pointer is in knows where it is.
    SDL_Window* w = SDL_GetMouseFocus();
    // A headless window may never get mouse focus, so a motion event fed for it counts as the
    // pointer being inside.
    if (!w && headless_pointer_in)
        w = headless_window;
    if (!w)
        return false;
    SDL_GetMouseState(&x, &y);
    SDL_GetWindowSize(w, &client_w, &client_h);
    return true;
}

// Angles are in hundredths of a degree, clockwise from up: right-down is 135 degrees, so 13500. A
// centred hat, or a combination not listed, gives 0xFFFFFFFF, because 0 already means up.
uint32_t dinput_hat_angle(uint8_t hat)
{
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return 0xFFFFFFFFu;
    }
}

// Installs a test joystick in a slot, or removes it when count is 0 or less. The objects are
// copied, and a null state keeps the one stored earlier.
void dinput_test_joystick(int slot, const JoyObject* objects, int count, const JoyState* state)
{
    if (slot < 0 || slot >= 4)
        return;
    FakeJoystick& f = fakes[slot];
    f.count = count < 0 ? 0 : (count > max_joy_objects ? max_joy_objects : count);
    // With no objects the pointer is not read, so it may be null when removing a joystick.
    if (f.count)
        std::memcpy(f.objects, objects, sizeof(JoyObject) * f.count);
    if (state)
        f.state = *state;
    // Counts only the unbroken run from slot 0. With slots 0 and 2 filled the result is 1 and slot
    // 2 stays out of use; filling slot 1 raises it to 3.
    fake_count = 0;
    while (fake_count < 4 && fakes[fake_count].count)
        ++fake_count;
}

// Rebuilds the slot table from scratch and returns how many slots are in use, test joysticks
// included. One test joystick, two working controllers and a max of 4 put the controllers in slots
// 1 and 2 and return 3.
int dinput_open_joysticks(int max)
{
    dinput_close_joysticks();
    if (max > 4)
        max = 4;
    int count = fake_count < max ? fake_count : max;
    // Joysticks come up with the window layer's SDL; without it there are none.
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) {
        // The joystick subsystem is started only once video is up. If that is not the case, or
        // starting fails, the test joysticks still count.
        if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
            return count;
    }
    int n = SDL_NumJoysticks();
    // i is SDL's device index and count the slot; they drift apart when test joysticks come first
    // or a controller fails to open.
    for (int i = 0; i < n && count < max; ++i) {
        SDL_Joystick* j = SDL_JoystickOpen(i);
        if (j)
            joysticks[count++] = j; // a controller that fails to open is skipped
    }
    return count;
}

void dinput_close_joysticks()
{
    // Iterates by reference so that the slot itself is cleared, which makes a repeated call
    // harmless.
    for (SDL_Joystick*& j : joysticks) {
        if (j)
            SDL_JoystickClose(j);
        j = nullptr;
    }
}

// Lists a joystick's controls as axes, then hats, then buttons, and returns the number written.
// The list is cut at max: 2 axes, 1 hat and 10 buttons with a max of 8 lose the last 5 buttons.
int dinput_joystick_objects(int slot, JoyObject* out, int max)
{
    // Test joysticks are checked first and hide a real one in the same slot, as in
    // dinput_joystick_state.
    if (slot >= 0 && slot < fake_count) {
        int n = fakes[slot].count < max ? fakes[slot].count : max;
        std::memcpy(out, fakes[slot].objects, sizeof(JoyObject) * n);
        return n;
    }
    if (slot < 0 || slot >= 4 || !joysticks[slot])
        return 0;
    SDL_Joystick* j = joysticks[slot];
    int n = 0;
    int axes = SDL_JoystickNumAxes(j);
    // The first six SDL axes stand for X, Y, Z, Rx, Ry, Rz; the next two for sliders.
    for (int a = 0; a < axes && a < 8 && n < max; ++a)
        out[n++] = JoyObject{2, a, a < 6 ? a : 6, -32768, 32767};
    int hats = SDL_JoystickNumHats(j);
    for (int h = 0; h < hats && h < 4 && n < max; ++h)
        out[n++] = JoyObject{0x10, h, 0, 0, 0};
    int buttons = SDL_JoystickNumButtons(j);
    for (int b = 0; b < buttons && b < 128 && n < max; ++b)
        out[n++] = JoyObject{4, b, 0, 0, 0};
    return n;
}

// Takes a snapshot of one joystick, using the same axis, hat and button limits as
// dinput_joystick_objects so that the indices agree. False means an empty slot or an unplugged
// controller, with out left untouched.
bool dinput_joystick_state(int slot, JoyState& out)
{
    if (slot >= 0 && slot < fake_count) {
        out = fakes[slot].state;
        return true;
    }
    if (slot < 0 || slot >= 4 || !joysticks[slot])
        return false;
    SDL_Joystick* j = joysticks[slot];
    if (!SDL_JoystickGetAttached(j))
        return false;
    // Refreshes SDL's cached values, so polling does not depend on events having been pumped just
    // before.
    SDL_JoystickUpdate();
    // Controls the device lacks then read as centred axes and released buttons.
    std::memset(&out, 0, sizeof out);
    int axes = SDL_JoystickNumAxes(j);
    for (int a = 0; a < axes && a < 8; ++a) {
        // SDL axes 0 to 5 go to axes[0] to axes[5], while 6 and 7 become sliders[0] and
        // sliders[1].
        int32_t v = SDL_JoystickGetAxis(j, a);
        if (a < 6)
            out.axes[a] = v;
        else
            out.sliders[a - 6] = v;
    }
    // The zeroing above would read as a hat pushed up, so hats start as centred and only those
    // present are overwritten.
    for (uint32_t& p : out.pov)
        p = 0xFFFFFFFFu;
    int hats = SDL_JoystickNumHats(j);
    for (int h = 0; h < hats && h < 4; ++h)
        out.pov[h] = dinput_hat_angle(SDL_JoystickGetHat(j, h));
    int buttons = SDL_JoystickNumButtons(j);
    for (int b = 0; b < buttons && b < 128; ++b)
        out.buttons[b] = SDL_JoystickGetButton(j, b) ? 0x80 : 0;
    return true;
}

} // namespace plat

namespace plat {

void dinput_set_window(SDL_Window* window)
{
    // The held flag describes the previous window, so a change of window drops it; setting the
    // same window again keeps it.
    if (window != game_window)
        pointer_held = false;
    game_window = window;
}

// Confines the pointer to the game window, or lets it go. True means the request was passed to
// SDL, for a release as well; false means there is no video or no window.
bool dinput_hold_pointer(bool on)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !game_window) {
        pointer_held = false;
        return false;
    }
    // Relative mode is not used: it reads the devices' raw values, which an
    // absolute pointer gives as places on its surface, not as moves.
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_SetWindowGrab(game_window, on ? SDL_TRUE : SDL_FALSE);
    pointer_held = on;
    return true;
}

// Checks the window and video again, so a flag left over from before video shut down does not
// count as held.
bool dinput_pointer_held()
{
    return pointer_held && game_window && SDL_WasInit(SDL_INIT_VIDEO);
}

} // namespace plat
