// Buffered keyboard, mouse and joystick data in the shape the input layer
// reads: key records carry scan codes (DIK_ values, by physical position),
// mouse records relative deltas and button bytes, each with a millisecond
// time stamp on plat::get_tick_count and one sequence number shared by all
// devices in arrival order. The window layer's pump hands every SDL event to
// dinput_feed; tests push records directly.
#pragma once

#include <cstdint>

union SDL_Event;
struct SDL_Window;

namespace plat {

struct DeviceRecord
{
    uint32_t ofs;      // scan code, or mouse object offset
    uint32_t data;     // 0x80 pressed for keys and buttons; signed delta for axes
    uint32_t time;     // ms
    uint32_t sequence; // shared by every device
};

// Mouse object offsets of the four-button mouse format.
constexpr uint32_t mouse_ofs_x = 0;
constexpr uint32_t mouse_ofs_y = 4;
constexpr uint32_t mouse_ofs_z = 8;
constexpr uint32_t mouse_ofs_button0 = 12; // left; 13 right, 14 middle, 15 fourth

constexpr int mouse_buffer_size = 200;
constexpr int keyboard_buffer_size = 16;
constexpr int wheel_notch = 120;

enum class Device
{
    mouse,
    keyboard
};

// Scan code for an SDL scancode; 0 for keys the keyboard format has none for.
uint8_t dik_from_sdl_scancode(int sdl_scancode);

// Hands one SDL event to the devices; events they do not take are ignored.
void dinput_feed(const SDL_Event& event);

// A device gathers records only while acquired (as a foreground device does).
void dinput_acquire(Device d);
void dinput_unacquire(Device d);
bool dinput_acquired(Device d);

// Takes up to max buffered records into out; the count taken. Records beyond
// the buffer size were dropped when they arrived.
int dinput_get_data(Device d, DeviceRecord* out, int max);
void dinput_clear(Device d);

// Appends a record stamped with the clock and the next sequence number.
void dinput_push(Device d, uint32_t ofs, uint32_t data);
// The same with a given time stamp, for tests.
void dinput_push_at(Device d, uint32_t ofs, uint32_t data, uint32_t time);

// Lock key toggles as the system reports them.
struct LockKeys
{
    bool num, caps, scroll;
};
LockKeys dinput_lock_keys();

// Cursor position in the window's client area and the client size; false
// without a window.
bool dinput_cursor_client(int& x, int& y, int& client_w, int& client_h);
// Headless, the one hidden window, which no system pointer enters: once a
// move reaches it, it takes the pointer's last position. None to forget it.
void dinput_set_headless_window(SDL_Window* window);

// The game's window, whose pointer full screen holds; none to forget it.
void dinput_set_window(SDL_Window* window);

// Full screen holds the pointer in the window, and the mouse records carry
// the moves between its positions, so that a pointer that reports where it
// is (a tablet, a remote desktop, a virtual machine, synthetic input) moves
// the game's cursor as a mouse that reports how far it went does. Off in a
// window, where the position follows the system pointer. False without a
// window.
bool dinput_hold_pointer(bool on);
bool dinput_pointer_held();

// Joysticks: the extended joystick state as the device reports it.
struct JoyState
{
    int32_t axes[6]; // X, Y, Z, Rx, Ry, Rz at offsets 0..20
    int32_t sliders[2];
    uint32_t pov[4];      // offset 32: hundredths of a degree, 0xFFFFFFFF centred
    uint8_t buttons[128]; // offset 48: 0x80 pressed
    int32_t rest[24];     // velocities, accelerations and forces: unused
};
static_assert(sizeof(JoyState) == 272);

// One object of a joystick as enumeration lists it.
struct JoyObject
{
    uint8_t type; // 1 relative axis, 2 absolute axis, 4 push button, 0x10 hat
    int instance;
    int kind;         // axes: 0 X, 1 Y, 2 Z, 3 Rx, 4 Ry, 5 Rz, 6 slider
    int32_t min, max; // axis range
};

constexpr int max_joy_objects = 64;

// Attached game controllers (at most max), opened for reading; their count.
int dinput_open_joysticks(int max);
void dinput_close_joysticks();
// Objects of joystick slot; their count.
int dinput_joystick_objects(int slot, JoyObject* out, int max);
bool dinput_joystick_state(int slot, JoyState& out);

// For tests: a stand-in controller in slot (0..3) with these objects and
// state, listed by dinput_open_joysticks ahead of real ones; count 0 removes it.
void dinput_test_joystick(int slot, const JoyObject* objects, int count, const JoyState* state);

// Hat bits (SDL's up 1, right 2, down 4, left 8) in hundredths of a degree,
// 0xFFFFFFFF centred.
uint32_t dinput_hat_angle(uint8_t hat_bits);

} // namespace plat
