/*
 * Passes each call straight on to the mousecr and engine_device globals, keeping their headers out
 * of InputSeams.h.
 */
#include "en/InputSeams.h"

#include "en/EngineDevice.h"
#include "en/Mousecr.h"

namespace input_seams {

void move_cursor(int x, int y)
{
    mousecr.set_pos(x, y);
}

void set_cursor_hidden(bool hidden)
{
    mousecr.hidden = hidden ? 1 : 0;
}

bool device_windowed()
{
    return engine_device.windowed();
}

} // namespace input_seams
