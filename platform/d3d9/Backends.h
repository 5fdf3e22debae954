// The back ends of the device interface, for Direct3DCreate9 and tests.
#pragma once

#include "d3d9/D3D9.h"

// The OpenGL back end; null when it cannot start (no display, no context).
IDirect3D9* d3d9_create_gl();
// The back end that draws nothing and keeps every state.
IDirect3D9* d3d9_create_null();
