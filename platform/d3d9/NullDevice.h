// Inspection of the null back end for tests: what the engine sent to the
// device (per-state counts, draws, clears, presents), the last lock of a
// buffer, and hooks that make the device look lost or change what the
// adapter reports. Every call is a no-op (or null) on another back end.
#pragma once

#include "d3d9/D3D9.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct NullLockRecord
{
    uint32_t offset;
    uint32_t size; // as asked; 0 means the rest of the buffer
    uint32_t flags;
};

struct NullClearRecord
{
    uint32_t count;
    uint32_t flags;
    D3DCOLOR color;
    float z;
    uint32_t stencil;
    // The targets bound at the clear, for comparison only (no reference).
    const IDirect3DSurface9* render_target;
    const IDirect3DSurface9* depth_stencil;
};

struct NullDrawRecord
{
    D3DPRIMITIVETYPE type;
    bool indexed;
    int32_t base_vertex; // indexed draws
    uint32_t start;      // first vertex, or first index when indexed
    uint32_t min_index;
    uint32_t num_vertices;
    uint32_t primitive_count;
    uint32_t fvf;
    uint32_t stride; // stream 0
    const IDirect3DVertexBuffer9* vertex_buffer;
    const IDirect3DIndexBuffer9* index_buffer;
};

// Every Set* call counts, whether or not the value changed: the engine's
// own caches are what keep repeated values from being sent.
struct NullDeviceStats
{
    uint32_t render_state_sets[d3d9_render_state_count];
    uint32_t stage_state_sets[d3d9_max_texture_stages][d3d9_stage_state_count];
    uint32_t sampler_state_sets[d3d9_max_samplers][d3d9_sampler_state_count];
    uint32_t texture_sets[d3d9_max_samplers];
    uint32_t render_state_sends; // totals of the four tables above
    uint32_t stage_state_sends;
    uint32_t sampler_state_sends;
    uint32_t texture_binds;
    uint32_t transform_sets;
    uint32_t fvf_sets;
    uint32_t stream_source_sets;
    uint32_t index_sets;
    uint32_t vertex_shader_sets;
    uint32_t pixel_shader_sets;
    uint32_t light_sets;
    uint32_t light_enables;
    uint32_t material_sets;
    uint32_t viewport_sets;
    uint32_t clip_plane_sets;
    uint32_t render_target_sets;
    uint32_t depth_stencil_sets;
    uint32_t buffers_created; // vertex and index buffers
    uint32_t draw_calls;      // accepted draws
    uint32_t primitives;
    // Draws refused: outside a scene, no buffer bound, a locked buffer, or
    // vertices or indices beyond the buffers.
    uint32_t draw_errors;
    uint32_t scenes;
    uint32_t clears;
    uint32_t presents;
    uint32_t stretch_rects;
    uint32_t resets;
    // At the last Reset: resources of the default pool still alive (the
    // device's own surfaces aside) and outside references to the device's
    // own surfaces. A real device refuses to reset unless both are 0.
    uint32_t reset_live_default_resources;
    uint32_t reset_held_own_surfaces;
    NullClearRecord last_clear;
    NullDrawRecord last_draw;
};

// An opt-in log of the calls whose order a test checks, one entry a call,
// made as the call comes in (refused calls too): "BeginScene",
// "EndScene", "Clear <flags>", "SetTransform <state>",
// "SetRenderState <state> <value>", "DrawPrimitive <first vertex>",
// "DrawIndexedPrimitive <first index>". A null log stops logging; the log
// is the caller's and must outlive the logging.
void null_device_log_calls(IDirect3DDevice9* dev, std::vector<std::string>* log);

// Whether null devices do pixel work: clears fill their targets and
// StretchRect copies texels. Off by default, so that a headless run pays
// only for the bookkeeping (the calls are checked and counted either way);
// a test that reads a null device's pixels turns it on. One switch for the
// process, read at each call.
void null_device_set_pixel_work(bool on);
bool null_device_pixel_work();

// The statistics of a null device, or null for another device.
NullDeviceStats* null_device_stats(IDirect3DDevice9* dev);
void null_device_reset_stats(IDirect3DDevice9* dev);
// The hardware cursor of a null device: the image surface it holds (no
// reference given), the hot spot, the last position and the visibility.
struct NullCursorRecord
{
    IDirect3DSurface9* image;
    uint32_t hot_x, hot_y;
    int32_t x, y;
    bool shown;
};
bool null_device_cursor(IDirect3DDevice9* dev, NullCursorRecord* out);
// What TestCooperativeLevel answers from now on: D3D_OK,
// D3DERR_DEVICELOST (Present and Reset fail too) or D3DERR_DEVICENOTRESET
// (a Reset then succeeds and the device is usable again).
void null_device_force_level(IDirect3DDevice9* dev, HRESULT level);
// Live resources of the default pool, the device's own surfaces aside.
uint32_t null_device_live_default_resources(IDirect3DDevice9* dev);
// The last Lock of a vertex or index buffer of a null device.
bool null_buffer_last_lock(IUnknown* buffer, NullLockRecord* out);
// The capabilities and desktop mode a null Direct3D object reports, for a
// test to change before it creates a device.
D3DCAPS9* null_d3d9_caps(IDirect3D9* d3d);
D3DDISPLAYMODE* null_d3d9_desktop_mode(IDirect3D9* d3d);

// The shader constants of one stage of a null device as last written: 256
// float registers for vertex shaders and 32 for pixel shaders, 16 integer
// and 16 boolean registers each (a boolean is kept as 0 or 1).
struct NullShaderConstants
{
    std::vector<std::array<float, 4>> floats;
    std::array<std::array<int32_t, 4>, 16> ints{};
    std::array<int32_t, 16> bools{};
};
// Null for another device.
const NullShaderConstants* null_device_vertex_constants(IDirect3DDevice9* dev);
const NullShaderConstants* null_device_pixel_constants(IDirect3DDevice9* dev);
