// The records of the device layer's draw state: the pending and applied
// draw-state record, the cached texture-stage records, the filter table's
// entries and the shared render targets, with the slot numbers of the caches.
// Every cache entry is 32-bit with a mark of its own that says whether the
// device is known to hold it: an unknown entry (value `state_unknown`,
// mark clear) makes the next set send its value, 0xFFFFFFFF included.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>

constexpr uint32_t state_unknown = 0xFFFFFFFFu;

// Render states that go through the cache, in cache order.
enum RenderStateSlot : int
{
    rs_cullmode,
    rs_depthbias,
    rs_alpharef,
    rs_alphablendenable,
    rs_alphatestenable,
    rs_alphafunc,
    rs_lighting,
    rs_zenable,
    rs_zwriteenable,
    rs_stencilenable,
    rs_localviewer,
    rs_specularenable,
    rs_srcblend,
    rs_destblend,
    rs_ambientmaterialsource,
    rs_fogenable,
    rs_fogcolor,
    rs_fogvertexmode,
    rs_fogtablemode,
    rs_rangefogenable,
    rs_fogstart,
    rs_fogend,
    rs_clipplaneenable,
    rs_separatealphablendenable,
    rs_srcblendalpha,
    rs_destblendalpha,
    rs_texturefactor,
    rs_colorwriteenable,
    rs_blendop,
    rs_blendopalpha,
    rs_normalizenormals,
    rs_slot_count
};

// The device render state of each cache slot.
extern const D3DRENDERSTATETYPE render_state_of_slot[rs_slot_count];

// Entries of a texture-stage record, in record order (stage and sampler states).
enum StageSlot : int
{
    ss_texcoordindex,
    ss_texturetransformflags,
    ss_colorop,
    ss_colorarg1,
    ss_colorarg2,
    ss_colorarg0,
    ss_alphaop,
    ss_alphaarg1,
    ss_alphaarg2,
    ss_alphaarg0,
    ss_addressu,
    ss_addressv,
    ss_addressw,
    ss_resultarg,
    ss_bumpenvmat00,
    ss_bumpenvmat01,
    ss_bumpenvmat10,
    ss_bumpenvmat11,
    ss_bumpenvlscale,
    ss_bumpenvloffset,
    ss_magfilter,
    ss_minfilter,
    ss_mipfilter,
    ss_maxanisotropy,
    ss_slot_count
};

// Whether a record entry is a sampler state, and which state it is.
struct StageSlotState
{
    bool sampler;
    uint32_t state; // D3DTEXTURESTAGESTATETYPE or D3DSAMPLERSTATETYPE
};
extern const StageSlotState state_of_stage_slot[ss_slot_count];

struct StageRecord
{
    uint32_t v[ss_slot_count];
    uint8_t known[ss_slot_count]; // 1: the device holds v
};

// One row of the filter table.
struct FilterModes
{
    uint32_t mag, min, mip, max_anisotropy;

    bool operator==(const FilterModes&) const = default;
};

constexpr int filter_group_count = 7;
constexpr int draw_stage_count = 8;

// Draw feature flags (the plane's and the camera's bits).
enum DrawFeature : uint32_t
{
    dff_per_pixel = 0x1,
    dff_fog_2 = 0x2,
    dff_fog_4 = 0x4,
    dff_fog_8 = 0x8,
    dff_blend26 = 0x20,
    dff_special = 0x40,
    dff_tint = 0x80,
    dff_fog_off = 0x800,
    dff_shadow_render = 0x2000,
    dff_shadow_receiver = 0x4000
};

// Start values of the draw-state record: none of them is a real value.
constexpr uint8_t start_vertex_format = 255;
constexpr uint32_t start_blend_mode = 242;
constexpr uint32_t start_shading_mode = 0x3000002;
constexpr uint32_t start_filter_group = 8;
constexpr uint32_t start_feature_flags = 0xFF000000u;
constexpr uint32_t start_material_flags = 0xFFFFFFFFu;
constexpr int32_t start_reflection = -1;

// A draw-state record: what the device has (applied) or what the next draw
// asks for (pending; shaders_on is used in the applied copy only). Plain
// data: the device object is zero-filled when it is made.
struct DrawState
{
    uint8_t vertex_format;
    uint32_t blend_mode;
    uint32_t shading_mode;
    uint32_t filter_group;
    uint32_t feature_flags;
    uint32_t texture_factor; // A8R8G8B8
    uint32_t material_flags;
    uint32_t texture_control;
    int32_t reflection;
    uint8_t shaders_on;
};

// The start record (texture factor: the device's default).
constexpr DrawState draw_state_start = {start_vertex_format,  start_blend_mode,
                                        start_shading_mode,   start_filter_group,
                                        start_feature_flags,  0xFFFFFFFFu,
                                        start_material_flags, 0,
                                        start_reflection,     0};

// A shared render target or depth buffer; a null object has size 0.
template <class T> struct RenderTarget
{
    T* object;
    int32_t width;
    int32_t height;
};

// Whether a shared target existed before a reset, and its size.
struct NotedTarget
{
    uint8_t exists;
    int32_t width;
    int32_t height;
};

// The D3DBLEND value of a custom blend's 4-bit factor code.
uint32_t blend_factor(uint32_t code);

class TexTran;
class Light;
class VShader;
class PShader;
