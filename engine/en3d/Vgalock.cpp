/*
 * Hands the screen over to a message box and takes it back afterwards. install() hooks the two
 * guard functions into ScreenGuard; each push builds a VgaLock, whose constructor releases the
 * screen, and the matching pop destroys it, whose destructor restores the screen.
 */
#include "en3d/Vgalock.h"

#include "en/Input.h"
#include "en/Mousecr.h"
#include "en3d/Sys3D.h"
#include "en3d/VgaBuf.h"
#include "ilib/ErrorHandler.h"
#include "win32/MsgBox.h"
#include "window/SystemCursor.h"

#include <new>

void VgaLock::unlock_screen()
{
    plat::set_cursor_pos(input.x, input.y);
    cursor_was_visible = mousecr.hidden ? 0 : 1;
    if (!cursor_was_visible)
        input.show_cursor();
    if (sys3d.level >= 2)
        sys3d.present_to_first_buffer();
    if (sys3d.level >= 3 && screen_buf.surface)
        screen_buf.push_unlocked();
    plat::show_system_cursor(true);
}

int32_t VgaLock::lock_screen()
{
    int x, y;
    plat::get_cursor_pos(x, y);
    input.x = x;
    input.y = y;
    plat::show_system_cursor(false);
    if (sys3d.level >= 2)
        sys3d.present_all_buffers();
    // Restores the state saved by push_unlocked, so the level and surface tests must come out the
    // same in both methods.
    if (sys3d.level >= 3 && screen_buf.surface)
        screen_buf.pop_unlocked();
    if (!cursor_was_visible)
        input.hide_cursor();
    input.process();
    return input.process() ? 1 : 0;
}

namespace {

// Boxes nest (a question inside an error report); deeper than this the
// guard is skipped rather than overrun.
constexpr int max_depth = 16;
VgaLock* guards[max_depth];
alignas(VgaLock) unsigned char guard_store[max_depth][sizeof(VgaLock)];
int depth = 0;

void push_guard()
{
    if (depth < max_depth)
        guards[depth] = new (guard_store[depth]) VgaLock;
    depth++;
}

void pop_guard()
{
    if (depth == 0)
        return;
    // depth also counts skipped boxes: the seventeenth push builds nothing, and its pop goes from
    // 17 to 16 and destroys nothing.
    depth--;
    if (depth < max_depth)
        guards[depth]->~VgaLock();
}

} // namespace

void VgaLock::install()
{
    ScreenGuard::unlock_screen = push_guard;
    ScreenGuard::lock_screen = pop_guard;
}
