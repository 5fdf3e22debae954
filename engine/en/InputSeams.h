// What the input layer asks of the mouse cursor and the 3D device. The
// cursor calls go to Mousecr; the device is built elsewhere, so its question
// stays empty until it lands.
#pragma once

namespace input_seams {

// Mousecr: moves the cursor's hot spot to a screen position.
void move_cursor(int x, int y);
// Mousecr: the cursor's hidden flag.
void set_cursor_hidden(bool hidden);
// Sys3D: the device runs in a window (the position then follows the system cursor).
bool device_windowed();

} // namespace input_seams
