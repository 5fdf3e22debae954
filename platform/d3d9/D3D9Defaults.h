// The device defaults of every render, texture-stage and sampler state, as
// a freshly created or reset device holds them. Shared by the back ends.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>

// Fills d3d9_render_state_count entries; auto_depth: the present parameters
// ask for a depth buffer (the Z test is then on).
void d3d9_default_render_states(uint32_t* rs, bool auto_depth);
// Fills d3d9_stage_state_count entries of one stage.
void d3d9_default_stage_states(uint32_t stage, uint32_t* tss);
// Fills d3d9_sampler_state_count entries of one sampler.
void d3d9_default_sampler_states(uint32_t* samp);
