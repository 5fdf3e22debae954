// Game controllers: a device's axes, first hat and buttons mapped to the
// numbered controls (0 X, 1 Y, 2 Rz, 3 Z, 4/5 hat left-right/up-down, 6..17
// buttons) that the input ring reports.
#pragma once

#include <cstdint>

namespace plat {
struct JoyObject;
struct JoyState;
} // namespace plat

struct Joystick;

struct JoystickState
{
    Joystick* link;
    int32_t axes[10];    // axis slots 1..10
    uint8_t buttons[13]; // 1 pressed; the first 12 used
};

struct Joystick
{
    int32_t device; // platform slot + 1; 0 = free slot
    int32_t slot;
    uint8_t axis_count;
    uint8_t button_count;
    int32_t axis_ofs[10];
    int32_t button_ofs[12];
    int32_t axis_min[10];
    int32_t axis_max[10];
    int8_t control_map[20]; // >0 axis slot, <0 button number, 0 none

    static constexpr int control_count = 20;

    // Keeps the device and maps the objects it lists.
    void setup(int device_id, const plat::JoyObject* objects, int count);
    void on_object(const plat::JoyObject& o);
    // Fills state from the device's raw state.
    void read_state(const plat::JoyState& raw, JoystickState& state) const;

    static int control_active(const JoystickState& s, int n);
    static int control_value(const JoystickState& s, int control);
    static bool control_range(const JoystickState& s, int control, int& min, int& max);
    static int direction(const JoystickState& s, int control);
    static int direction_code(const JoystickState& s);
};
