// What the back ends share of a device and its adapter: the defaults of
// every render, texture-stage and sampler state as a freshly created or
// reset device holds them, the capabilities of a fixed-function device
// without shaders, and the synthetic mode list.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>
#include <span>

// Fills d3d9_render_state_count entries; auto_depth: the present parameters
// ask for a depth buffer (the Z test is then on).
void d3d9_default_render_states(uint32_t* rs, bool auto_depth);
// Fills d3d9_stage_state_count entries of one stage.
void d3d9_default_stage_states(uint32_t stage, uint32_t* tss);
// Fills d3d9_sampler_state_count entries of one sampler.
void d3d9_default_sampler_states(uint32_t* samp);
// The capabilities both back ends report; each sets TextureOpCaps and
// MaxStreams itself.
void d3d9_fixed_function_caps(D3DCAPS9& caps, uint32_t max_texture_size);

// One size of an adapter's mode list; every mode runs at 60 Hz.
struct D3D9ModeSize
{
    uint32_t width, height;
};
constexpr uint32_t d3d9_mode_rate = 60;
// Mode `mode` of a list in format fmt; count: the modes the adapter lists
// in that format (0 when it takes no such format).
HRESULT d3d9_enum_mode(std::span<const D3D9ModeSize> sizes, uint32_t count, uint32_t mode,
                       D3DFORMAT fmt, D3DDISPLAYMODE* out);
