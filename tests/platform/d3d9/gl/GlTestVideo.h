// The video set-up of the gl back end's tests: SDL's offscreen driver and
// Mesa's software renderer, windows that can hold an OpenGL context.
#pragma once

#include "d3d9/Backends.h"
#include "window/Window.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include <dlfcn.h>

// The driver libraries stay loaded so that the leak report can name them.
inline void keep_gl_driver_loaded()
{
    static const char* const libs[] = {"libEGL_mesa.so.0", "libGLX_mesa.so.0",
                                       "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                       "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"};
    for (const char* lib : libs)
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

inline void use_offscreen_gl_video()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("LP_NUM_THREADS", "1", 0); // tiny targets; tests run side by side
    keep_gl_driver_loaded();
    plat::set_window_opengl(true);
}

// A window that can hold an OpenGL context and the gl back end's Direct3D
// object; empty, or why a test must skip.
inline std::string open_gl_test_window(const char* title, int w, int h, plat::WindowHandle& hwnd,
                                       IDirect3D9*& d3d)
{
    use_offscreen_gl_video();
    hwnd = plat::create_window(title, w, h, nullptr);
    if (!hwnd)
        return "no SDL window with OpenGL";
    d3d = d3d9_create_gl();
    if (!d3d)
        return "the gl back end cannot start";
    return {};
}

// The device, the Direct3D object and the window of a test let go, each
// when it was made; the device's references left after its release (0
// without a device).
inline uint32_t close_gl_test_window(plat::WindowHandle hwnd, IDirect3D9* d3d,
                                     IDirect3DDevice9* dev)
{
    const uint32_t left = dev ? dev->Release() : 0;
    if (d3d)
        d3d->Release();
    if (hwnd)
        plat::destroy_window(hwnd);
    return left;
}
