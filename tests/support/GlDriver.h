// Tests that start the gl back end keep Mesa's drivers loaded for the whole
// run: unloading them between tests hides their allocations from the leak
// check, which then reports them as lost.
#pragma once

#include <dlfcn.h>

inline void keep_gl_driver_loaded()
{
    static const char* const libs[] = {"libEGL_mesa.so.0", "libGLX_mesa.so.0",
                                       "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                       "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"};
    for (const char* lib : libs)
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}
