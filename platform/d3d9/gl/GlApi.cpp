/*
 * Defines the process's one function table and fills it row by row through SDL, stopping at the
 * first name that does not resolve, so a GL context must be current before load_gl_api runs.
 */
#include "d3d9/gl/GlApi.h"

#include <SDL.h>

namespace d3d9gl {

GlApi gl;

bool load_gl_api(const char** missing)
{
// On failure the rows already loaded stay set.
#define D3D9GL_LOAD(type, name)                                                                    \
    gl.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                           \
    if (!gl.name) {                                                                                \
        if (missing)                                                                               \
            *missing = "gl" #name;                                                                 \
        return false;                                                                              \
    }
    D3D9GL_FUNCTIONS(D3D9GL_LOAD)
#undef D3D9GL_LOAD
    return true;
}

} // namespace d3d9gl
