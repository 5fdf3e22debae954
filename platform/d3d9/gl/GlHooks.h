// Test hooks of the gl back end (no GL headers: tests include this).
#pragma once

#include "d3d9/D3D9.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Makes TestCooperativeLevel of a gl device answer hr until its next Reset
// (0 restores normal answers). Does nothing for other back ends.
void d3d9_gl_force_cooperative_level(IDirect3DDevice9* device, HRESULT hr);

// What Present would show in the window (gamma ramp applied), as 0xRRGGBB
// rows top-down; false for other back ends or a window with no area.
bool d3d9_gl_read_window(IDirect3DDevice9* device, std::vector<uint32_t>* pixels, int* width,
                         int* height);

// Fixed-function programs the device has built so far (one per state key).
size_t d3d9_gl_program_count(IDirect3DDevice9* device);

// The maximum anisotropy the gl device last gave a stage's sampler (1 when
// off); 0 for other back ends or without anisotropic filtering.
float d3d9_gl_sampler_anisotropy(IDirect3DDevice9* device, uint32_t stage);

// Leaves the error of a bad call pending in a gl device's context, as a
// draw into a lost window does.
void d3d9_gl_leave_pending_error(IDirect3DDevice9* device);

// Makes every gl device leave out the draws and clears of its back buffer
// and its presents (false), or make them again (true, as it starts). Each
// draw still makes its checks, state and programs, and draws into textures
// go on: a test that pictures a few frames of a long run spares the
// renderer the frames nobody reads.
void d3d9_gl_draw_back_buffer(bool on);
