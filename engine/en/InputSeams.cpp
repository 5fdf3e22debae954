#include "en/InputSeams.h"

namespace input_seams {

void move_cursor(int, int) {}
void set_cursor_hidden(bool) {}
bool device_windowed()
{
    return false;
}

} // namespace input_seams
