// The system mouse cursor's position, in client pixels of the window that
// has the mouse (or the keyboard). With no window the position is only
// remembered, so headless runs read back what they set.
#pragma once

namespace plat {

void set_cursor_pos(int x, int y);
void get_cursor_pos(int& x, int& y);

} // namespace plat
