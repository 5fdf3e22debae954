/*
 * Builds a table from numbered controls to axis slots or buttons out of the objects a device
 * lists, then answers questions about a state through that table. setup() has to run before
 * read_state(), which copies raw values from the offsets noted there. The static queries reach the
 * table through the state's link, which read_state() does not set; with a null link they report
 * zero, no range or centred.
 */
#include "en/Joystick.h"

#include <cstring>

#include "dinput/DInput.h"

namespace {
// Buttons in the order the device lists them take these controls.
constexpr int8_t button_controls[12] = {6, 7, 8, 9, 10, 11, 14, 15, 13, 12, 16, 17};
} // namespace

void Joystick::setup(int device_id, const plat::JoyObject* objects, int count)
{
    device = device_id;
    axis_count = 0;
    button_count = 0;
    // Zero means no control. An entry left from a former device could name a slot the new one
    // never fills.
    std::memset(control_map, 0, sizeof control_map);
    for (int i = 0; i < count; ++i)
        on_object(objects[i]);
}

void Joystick::on_object(const plat::JoyObject& o)
{
    if (o.type == 1 || o.type == 2) {
        if (axis_count >= 10)
            return;
        // Slots count from 1 so that 0 can mean none in control_map; the arrays count from 0. The
        // third axis gets s = 3 and index 2.
        int s = ++axis_count;
        axis_ofs[s - 1] = o.instance * 4;
        // An empty or reversed range becomes -1 to 1, so axis_min stays below axis_max.
        if (o.min < o.max) {
            axis_min[s - 1] = o.min;
            axis_max[s - 1] = o.max;
        } else {
            axis_min[s - 1] = -1;
            axis_max[s - 1] = 1;
        }
        switch (o.kind) {
        case 0:
            control_map[0] = static_cast<int8_t>(s);
            break;
        case 1:
            control_map[1] = static_cast<int8_t>(s);
            break;
        case 2:
            control_map[3] = static_cast<int8_t>(s);
            break;
        case 5:
            control_map[2] = static_cast<int8_t>(s);
            break;
        default:
            break; // Rx, Ry and sliders get no control
        }
    } else if (o.type == 0x10) {
        // Hats share the ten slots with the axes. A further hat still takes a slot and is read,
        // but only instance 0 gets controls, both from the same slot.
        if (axis_count >= 10)
            return;
        int s = ++axis_count;
        axis_ofs[s - 1] = o.instance * 4 + 32;
        axis_min[s - 1] = 0x7FFFFFFF;
        axis_max[s - 1] = 36000;
        if (o.instance == 0) {
            control_map[4] = static_cast<int8_t>(s);
            control_map[5] = static_cast<int8_t>(s);
        }
    } else if (o.type == 4 || o.type == 8) {
        if (button_count >= 12)
            return;
        // Buttons are stored negated to tell them from axis slots: the first puts -1 in control 6,
        // the ninth -9 in control 13.
        int b = ++button_count;
        button_ofs[b - 1] = o.instance + 48;
        control_map[button_controls[b - 1]] = static_cast<int8_t>(-b);
    }
}

void Joystick::read_state(const plat::JoyState& raw, JoystickState& state) const
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&raw);
    for (int s = 0; s < axis_count; ++s) {
        int ofs = axis_ofs[s];
        // An offset outside the raw state is skipped, and the slot keeps the value it had.
        if (ofs < 0 || ofs + 4 > static_cast<int>(sizeof raw))
            continue;
        std::memcpy(&state.axes[s], bytes + ofs, 4);
    }
    for (int b = 0; b < button_count; ++b) {
        int ofs = button_ofs[b];
        if (ofs < 0 || ofs >= static_cast<int>(sizeof raw))
            continue;
        state.buttons[b] = (bytes[ofs] & 0x80) ? 1 : 0;
    }
}

int Joystick::control_value(const JoystickState& s, int control)
{
    if (!s.link || control < 0 || control >= control_count)
        return 0;
    int m = s.link->control_map[control];
    if (m > 0) {
        int32_t v = s.axes[m - 1];
        // Only the eight exact angles count, so any other value reads as centred. 9000 gives 127
        // here and 0 for control 5; 4500 gives 127 here and -127 there.
        if (control == 4) {
            if (v == 4500 || v == 9000 || v == 13500)
                return 127;
            if (v == 22500 || v == 27000 || v == 31500)
                return -127;
            return 0;
        }
        if (control == 5) {
            if (v == 0 || v == 4500 || v == 31500 || v == 36000)
                return -127;
            if (v == 13500 || v == 18000 || v == 22500)
                return 127;
            return 0;
        }
        return v;
    }
    if (m < 0)
        return s.buttons[-m - 1];
    return 0;
}

// On false, min and max are left untouched. Hat controls report the -127 to 127 of
// control_value(), not the limits stored for their slot.
bool Joystick::control_range(const JoystickState& s, int control, int& min, int& max)
{
    if (!s.link || control < 0 || control >= control_count)
        return false;
    int m = s.link->control_map[control];
    if (m == 0)
        return false;
    if (m < 0) {
        min = 0;
        max = 1;
    } else if (control == 4 || control == 5) {
        min = -127;
        max = 127;
    } else {
        min = s.link->axis_min[m - 1];
        max = s.link->axis_max[m - 1];
    }
    return true;
}

int Joystick::control_active(const JoystickState& s, int n)
{
    int control = 6 + n;
    if (!s.link || control >= control_count)
        return 0;
    int m = s.link->control_map[control];
    if (m > 0) {
        int64_t v = s.axes[m - 1];
        // An axis is active above the middle of its range. Doubling the value instead of halving
        // the sum avoids rounding, and 64 bits avoid overflow.
        return 2 * v > int64_t(s.link->axis_min[m - 1]) + s.link->axis_max[m - 1];
    }
    if (m < 0)
        return s.buttons[-m - 1] != 0;
    return 0;
}

int Joystick::direction(const JoystickState& s, int control)
{
    int min = 0, max = 0;
    if (!control_range(s, control, min, max))
        return 0;
    // The dead zone is 13 percent of the way from the middle to each end. For 0 to 65535 the
    // middle is 32767, and values from 28508 to 37026 count as centred.
    int64_t mid = (int64_t(min) + max) / 2;
    int64_t low = mid + (min - mid) * 13 / 100;
    int64_t high = mid + (max - mid) * 13 / 100;
    int64_t v = control_value(s, control);
    if (v < low)
        return -1;
    if (v > high)
        return 1;
    return 0;
}

int Joystick::direction_code(const JoystickState& s)
{
    int x = direction(s, 0), y = direction(s, 1);
    // The hat is asked only when the stick is centred both ways, so the two never mix.
    if (x == 0 && y == 0) {
        x = direction(s, 4);
        y = direction(s, 5);
    }
    // X picks the row: x = -1, y = 0 gives 28, x = 1, y = -1 gives 11, and centred gives 0.
    static const int codes[3][3] = {{10, 28, 12}, {37, 0, 20}, {11, 34, 13}}; // [x+1][y+1]
    return codes[x + 1][y + 1];
}
