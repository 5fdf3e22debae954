// What the input layer asks of the mouse cursor and the 3D device: the
// cursor calls go to Mousecr, the device question to the device layer
// through engine_device (no device: not windowed).
#pragma once

namespace input_seams {

// Mousecr: moves the cursor's hot spot to a screen position.
void move_cursor(int x, int y);
// Mousecr: the cursor's hidden flag.
void set_cursor_hidden(bool hidden);
// Sys3D: the device runs in a window (the position then follows the system cursor).
bool device_windowed();

} // namespace input_seams
