#include "en/Sysen.h"

#include "ilib/Mem.h"
#include "ilib/Reslx.h"

Sysen::Sysen()
{
    work_buffer = static_cast<uint8_t*>(MEM_GET(work_buffer_size));
    // The archive readers' shared-buffer mode reads entries into it.
    ResArchive::set_work_buffer(work_buffer, work_buffer_size);
}

Sysen::~Sysen()
{
    if (work_buffer) {
        ResArchive::set_work_buffer(nullptr, 0);
        MEM_DEL(work_buffer);
    }
    work_buffer = nullptr;
}

// The system object's operations come with the window, the main loop and
// the engine resources; until then they pass to the base class.

void Sysen::shutdown()
{
    AppWindow::shutdown();
}

plat::LResult Sysen::window_proc(plat::WindowHandle hwnd, uint32_t msg, plat::WParam wparam,
                                 plat::LParam lparam)
{
    return AppWindow::window_proc(hwnd, msg, wparam, lparam);
}

void Sysen::deactivate()
{
    AppWindow::deactivate();
}

void Sysen::activate()
{
    AppWindow::activate();
}

int Sysen::on_init()
{
    reserved = 0;
    free_running = 1;
    return 1;
}

void Sysen::compact_textures() {}

int Sysen::reset_device()
{
    return 0;
}

void Sysen::frame_update() {}

int Sysen::change_mode(int)
{
    return 0;
}

void Sysen::handle_frame_input() {}
