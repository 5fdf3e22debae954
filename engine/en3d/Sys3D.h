// The engine's one 3D device object: the device and its surfaces, present
// parameters and capabilities, the draw state and its caches, the dynamic
// buffers, the shared render targets, the gamma values and the restore list
// through which other parts survive a device reset.
//
// Device level: 0 nothing, 1 and 2 the device interface is ready, 3 the
// device exists (drawing and presenting allowed). Every other 3D part reaches
// the global `sys3d` directly; everything runs on the main thread.
#pragma once

#include "d3d9/D3D9.h"
#include "en3d/DrawState.h"
#include "en3d/VertexFormat.h"

#include <cstdint>

class Dynarr;
class VShader;
class PShader;
class Sys3D;

// A record in the device's restore list: phase 0 releases what lives in the
// default pool before a reset, phase 1 creates it again afterwards. Owned by
// the part it belongs to, usually embedded in that part's object.
struct DeviceRestorer
{
    using Callback = void (*)(void* user, int phase, int32_t value);

    Callback callback;
    void* user;
    int32_t value;
    Sys3D* owner; // null while not linked
    DeviceRestorer* next;
    DeviceRestorer* prev;

    // Stores the three and clears the owner; the links are left alone.
    void init(Callback cb, void* user_data, int32_t v);
    void clear_owner() { owner = nullptr; }
};

// The draw log: one entry per texture bind (kind 1) or draw (kind 2).
struct DrawLogEntry
{
    int32_t kind;
    char name[33];
    int32_t value;
};

class Sys3D
{
public:
    static constexpr int stage_count = 8;
    static constexpr int stat_count = 11;
    static constexpr uint32_t dynamic_vertex_count = 0x3000; // per format
    static constexpr uint32_t dynamic_index_count = 16384;

    Sys3D();
    ~Sys3D();
    Sys3D(const Sys3D&) = delete;
    Sys3D& operator=(const Sys3D&) = delete;

    // ---- 1. device level
    int32_t level;

    // ---- 2, 3. device interface, device, its back buffer and depth-stencil surface
    IDirect3D9* d3d;
    IDirect3DDevice9* device;
    IDirect3DSurface9* back_buffer;
    IDirect3DSurface9* depth_surface;

    // ---- 4. device type (HAL before every creation); vertex processing 0 soft, 1 mixed, 2 hard
    D3DDEVTYPE device_type;
    int32_t vertex_processing;

    // ---- 5, 6. present parameters and capabilities of the device
    D3DPRESENT_PARAMETERS present_params;
    D3DCAPS9 caps;

    // ---- 7. (the matrix stack that nothing used is not kept)

    // ---- 8. frames presented since the chain was at its first buffer
    uint32_t frame_count;

    // ---- 12. matrices kept for the draw code and the vertex-shader builder
    D3DMATRIX world_matrix;     // last set by the plane draw
    int32_t world_matrix_state; // 0 after start and reset; the plane draw keeps 1 or 2
    D3DMATRIX saved_world_matrix;
    D3DMATRIX view_matrix;
    D3DMATRIX projection_matrix;

    // ---- 13. shader managers (null without that shader version); plane-draw words
    VShader* vshader;
    PShader* pshader;
    int32_t plane_draw_words[2];

    // ---- 14. dynamic buffers and the last writes
    IDirect3DVertexBuffer9* vertex_buffers[vertex_format_count];
    uint32_t vertex_fill[vertex_format_count];
    IDirect3DIndexBuffer9* index_buffer;
    uint32_t index_fill;
    IDirect3DVertexBuffer9* last_vertex_buffer;
    int32_t last_vertex_format; // 127 after creation
    uint32_t last_base_vertex;
    uint32_t last_stride;
    uint32_t last_vertex_count;
    uint32_t last_first_index;
    uint32_t last_index_count;
    uint32_t vertex_buffer_usage;
    uint32_t index_buffer_usage;

    // ---- 15. capability flags (set at device creation)
    int32_t hw_shaders;
    int32_t per_pixel_lighting;
    int32_t hw_skinning;
    int32_t signed_add_2;
    int32_t bump_env_map;
    int32_t cube_maps;
    int32_t signed_add_4;
    uint8_t sm14_pair;
    uint8_t g16r16_targets;
    uint8_t d24x8_targets;
    uint8_t ps20;
    int32_t vs_major, vs_minor;
    int32_t ps_major, ps_minor;

    // ---- 16. frame statistics and draw logs
    uint32_t stats_frame[stat_count];
    uint32_t stats_last[stat_count];
    uint32_t stats_sum[stat_count];
    uint32_t stats_average[stat_count];
    uint32_t stats_frames;
    uint32_t stats_time; // clock of the last averaging
    Dynarr* draw_log_prev;
    Dynarr* draw_log_cur;

    // ---- 17. set when init completed, cleared by release_device
    int32_t engine_initialised;

    // ---- 18. the shadow volumes' two work buffers (freed on release)
    void* shadow_work[2];

    // ---- 20. depth-stencil format and stencil bits; usable user clip planes
    D3DFORMAT depth_format;
    int32_t stencil_bits;
    int32_t user_clip_planes;

    // ---- 22. bone limit of the vertex-shader builder; back-buffer count before CreateDevice
    int32_t max_bones;
    uint32_t requested_back_buffer_count;

    // ---- 23. desktop mode saved at creation or when a windowed device goes full screen
    D3DDISPLAYMODE desktop_mode;

    // ---- 25. HDR
    uint8_t hdr_supported;
    uint8_t hdr_on;

    // ---- 26. multisampling
    uint32_t ms_type_requested;
    uint32_t ms_type_applied;
    uint32_t ms_levels; // quality levels of the requested type
    uint32_t ms_quality_requested;
    uint32_t ms_quality_applied;

    // ---- 29. the restore list
    DeviceRestorer* restore_head;
    DeviceRestorer* restore_tail;

    // ---- draw state, caches, render targets, blend and shading modes ----
    // Draw state: what the device has and what the next draw asks for.
    DrawState applied;
    DrawState pending;
    int32_t blend_override_applied;
    int32_t blend_override_pending;
    uint8_t glow_support;
    int32_t state_changed;
    uint8_t planar_reflection; // the engine configuration's switch
    uint8_t plane_reflection;  // the plane and its material allow it
    int32_t fog_stage_applied; // -1 none
    int32_t fog_stage_pending;
    int32_t tint_stage_applied;
    int32_t tint_stage_pending;
    int32_t mirrored;         // mirrored geometry: cull codes 0 and 1 swap
    uint8_t colour_write_off; // the shadow-map pass suppresses colour writes
    int32_t vs_applied;       // shader identities, -1 none
    int32_t vs_pending;
    int32_t ps_applied;
    int32_t ps_pending;
    int32_t vs_switches; // read and cleared by the camera
    int32_t ps_switches;

    // Caches: a value goes to the device only when it differs.
    IDirect3DBaseTexture9* stage_texture[draw_stage_count];
    // Written only by the cached setters and the start and reset steps;
    // whoever writes an entry directly calls note_cache_written.
    StageRecord stage_state[draw_stage_count];
    uint32_t rs_cache[rs_slot_count];
    uint8_t rs_known[rs_slot_count]; // 1: the device holds rs_cache
    // Counts writes of the two caches above; the blend switch reads it.
    uint32_t cache_writes = 0;
    void note_cache_written() { ++cache_writes; }
    // The blend row that went out last (-1 none), its variant and the write
    // count right after it.
    int32_t blend_row_held = -1;
    int8_t blend_row_variant = -1;
    uint32_t blend_row_writes = 0;
    Light* light_slots[draw_stage_count];
    int32_t light_slots_used;
    uint32_t ttf_override[draw_stage_count]; // 0 none
    FilterModes filter_table[draw_stage_count][filter_group_count];
    const TexTran* anim_applied[draw_stage_count];
    const TexTran* anim_pending[draw_stage_count];
    // Bit s: anim_applied[s] / anim_pending[s] is set (most draws have none).
    uint32_t anim_applied_stages;
    uint32_t anim_pending_stages;
    uint32_t anim_start_time;

    // Shared render targets (sizes noted across a reset).
    RenderTarget<IDirect3DSurface9> depth_buffer;
    RenderTarget<IDirect3DTexture9> shadow_texture;
    RenderTarget<IDirect3DSurface9> shadow_depth_buffer;
    NotedTarget noted_targets[3];

    // Gamma: the player's values and per-channel offsets.
    float brightness;
    float contrast;
    float gamma;
    int32_t colour_offsets[3];

    // Requests for the next draw: each a compare and a store, inline since
    // every run of every plane makes them.
    void set_blend_mode(uint32_t mode) { request(pending.blend_mode, applied.blend_mode, mode); }
    void set_shading_mode(uint32_t mode)
    {
        request(pending.shading_mode, applied.shading_mode, mode);
    }
    void set_filter_group(uint32_t group)
    {
        request(pending.filter_group, applied.filter_group, group);
    }
    void set_shading_flags(uint32_t flags)
    {
        request(pending.feature_flags, applied.feature_flags, flags);
    }
    void set_material_flags(uint32_t flags)
    {
        request(pending.material_flags, applied.material_flags, flags);
    }
    void set_blend_override(int32_t value)
    {
        request(blend_override_pending, blend_override_applied, value);
    }
    void set_texture_factor(uint32_t colour)
    {
        if (applied.texture_factor == colour && pending.texture_factor == colour)
            return;
        pending.texture_factor = colour;
        state_changed = 1;
    }
    void set_texture_control(uint32_t number) { pending.texture_control = number; }
    void set_stage_animation(int stage, const TexTran* animation);
    // set_stage_animation (stage, none) for every stage, in one call.
    void clear_stage_animations()
    {
        if (anim_applied_stages != 0)
            state_changed = 1;
        if (anim_pending_stages != 0)
            drop_pending_animations();
    }
    // The vertex writes ask for their format with it.
    void request_vertex_format(int format)
    {
        pending.vertex_format = static_cast<uint8_t>(format);
        if (pending.vertex_format != applied.vertex_format)
            state_changed = 1;
    }

    uint32_t get_blend_mode() const { return applied.blend_mode; }
    uint32_t get_shading_mode() const { return applied.shading_mode; }
    uint32_t get_filter_group() const { return applied.filter_group; }
    uint32_t get_material_flags() const { return applied.material_flags; }
    int32_t get_blend_override() const { return blend_override_applied; }
    uint32_t get_texture_control() const { return pending.texture_control; }
    void get_texture_factor(uint32_t* out) const { *out = applied.texture_factor; }
    const TexTran* get_stage_animation(int stage) const;

    uint32_t filter_shading_flags(uint32_t flags) const
    {
        if (flags & dff_fog_off)
            flags &= ~(dff_fog_2 | dff_fog_4 | dff_fog_8);
        if ((flags & dff_blend26) && pending.blend_mode != 26)
            flags &= ~dff_blend26;
        return flags;
    }

    // Makes the device match the pending record; right before each draw.
    void apply_states();
    void apply_shaders();
    void apply_filter_group();
    void apply_material_flags();
    void apply_stage_animations();
    void remove_stage_animations();
    void apply_transform_flag_overrides();
    void disable_texture_transforms();
    void set_mirrored(int32_t flag);
    // A free light slot, or -1.
    int alloc_light_slot();

    // Cached setters. The check stays inline: most calls find the value
    // already there.
    void set_rs(int slot, uint32_t value)
    {
        if (slot >= 0 && slot < rs_slot_count && rs_known[slot] && rs_cache[slot] == value)
            return;
        store_rs(slot, value);
    }
    void set_tss(int stage, int slot, uint32_t value)
    {
        if (stage >= 0 && stage < draw_stage_count && slot >= 0 && slot < ss_slot_count &&
            stage_state[stage].known[slot] && stage_state[stage].v[slot] == value)
            return;
        store_tss(stage, slot, value);
    }
    void store_rs(int slot, uint32_t value);
    void store_tss(int stage, int slot, uint32_t value);
    void set_rs_alphablendenable(uint32_t v) { set_rs(rs_alphablendenable, v); }
    void set_rs_alphatestenable(uint32_t v) { set_rs(rs_alphatestenable, v); }
    void set_rs_alphafunc(uint32_t v) { set_rs(rs_alphafunc, v); }
    void set_rs_lighting(uint32_t v) { set_rs(rs_lighting, v); }
    void set_rs_zenable(uint32_t v) { set_rs(rs_zenable, v); }
    void set_rs_zwriteenable(uint32_t v) { set_rs(rs_zwriteenable, v); }
    void set_rs_stencilenable(uint32_t v) { set_rs(rs_stencilenable, v); }
    void set_rs_localviewer(uint32_t v) { set_rs(rs_localviewer, v); }
    void set_rs_specularenable(uint32_t v) { set_rs(rs_specularenable, v); }
    void set_rs_srcblend(uint32_t v) { set_rs(rs_srcblend, v); }
    void set_rs_destblend(uint32_t v) { set_rs(rs_destblend, v); }
    void set_rs_ambientmaterialsource(uint32_t v) { set_rs(rs_ambientmaterialsource, v); }
    void set_rs_fogenable(uint32_t v) { set_rs(rs_fogenable, v); }
    void set_rs_fogcolor(uint32_t v) { set_rs(rs_fogcolor, v); }
    void set_rs_fogvertexmode(uint32_t v) { set_rs(rs_fogvertexmode, v); }
    void set_rs_fogtablemode(uint32_t v) { set_rs(rs_fogtablemode, v); }
    void set_rs_rangefogenable(uint32_t v) { set_rs(rs_rangefogenable, v); }
    void set_rs_fogstart(uint32_t v) { set_rs(rs_fogstart, v); }
    void set_rs_fogend(uint32_t v) { set_rs(rs_fogend, v); }
    void set_rs_clipplaneenable(uint32_t v) { set_rs(rs_clipplaneenable, v); }
    void set_rs_separatealphablendenable(uint32_t v) { set_rs(rs_separatealphablendenable, v); }
    void set_rs_srcblendalpha(uint32_t v) { set_rs(rs_srcblendalpha, v); }
    void set_rs_destblendalpha(uint32_t v) { set_rs(rs_destblendalpha, v); }
    void set_rs_texturefactor(uint32_t v) { set_rs(rs_texturefactor, v); }
    void set_rs_colorwriteenable(uint32_t v) { set_rs(rs_colorwriteenable, v); }
    void set_rs_blendop(uint32_t v) { set_rs(rs_blendop, v); }
    void set_rs_blendopalpha(uint32_t v) { set_rs(rs_blendopalpha, v); }
    void set_rs_normalizenormals(uint32_t v) { set_rs(rs_normalizenormals, v); }
    void set_tss_texcoordindex(int s, uint32_t v) { set_tss(s, ss_texcoordindex, v); }
    void set_tss_texturetransformflags(int s, uint32_t v)
    {
        set_tss(s, ss_texturetransformflags, v);
    }
    void set_tss_colorop(int s, uint32_t v) { set_tss(s, ss_colorop, v); }
    void set_tss_colorarg1(int s, uint32_t v) { set_tss(s, ss_colorarg1, v); }
    void set_tss_colorarg2(int s, uint32_t v) { set_tss(s, ss_colorarg2, v); }
    void set_tss_colorarg0(int s, uint32_t v) { set_tss(s, ss_colorarg0, v); }
    void set_tss_alphaop(int s, uint32_t v) { set_tss(s, ss_alphaop, v); }
    void set_tss_alphaarg1(int s, uint32_t v) { set_tss(s, ss_alphaarg1, v); }
    void set_tss_alphaarg2(int s, uint32_t v) { set_tss(s, ss_alphaarg2, v); }
    void set_tss_alphaarg0(int s, uint32_t v) { set_tss(s, ss_alphaarg0, v); }
    void set_samp_addressu(int s, uint32_t v) { set_tss(s, ss_addressu, v); }
    void set_samp_addressv(int s, uint32_t v) { set_tss(s, ss_addressv, v); }
    void set_samp_addressw(int s, uint32_t v) { set_tss(s, ss_addressw, v); }
    void set_tss_resultarg(int s, uint32_t v) { set_tss(s, ss_resultarg, v); }
    void set_tss_bumpenvmat00(int s, uint32_t v) { set_tss(s, ss_bumpenvmat00, v); }
    void set_tss_bumpenvmat01(int s, uint32_t v) { set_tss(s, ss_bumpenvmat01, v); }
    void set_tss_bumpenvmat10(int s, uint32_t v) { set_tss(s, ss_bumpenvmat10, v); }
    void set_tss_bumpenvmat11(int s, uint32_t v) { set_tss(s, ss_bumpenvmat11, v); }
    void set_tss_bumpenvlscale(int s, uint32_t v) { set_tss(s, ss_bumpenvlscale, v); }
    void set_tss_bumpenvloffset(int s, uint32_t v) { set_tss(s, ss_bumpenvloffset, v); }
    void set_samp_mipfilter(int s, uint32_t v) { set_tss(s, ss_mipfilter, v); }
    void set_sampler_filters(int stage, const FilterModes& modes);
    void set_default_states();

    // Filter table.
    void init_filter_table();
    FilterModes get_filter_modes(int stage, int group) const;
    void set_filter_modes(int stage, int group, uint32_t mag, uint32_t min, uint32_t mip,
                          uint32_t max_anisotropy);

    // Start and reset of the draw state (the device layer's life calls them).
    void init_draw_state();
    // The draw-state fields and the planes' device switches back to their
    // start values (the device and its shader managers stay).
    void reset_draw_state();
    // Device creation: the first requests, and the device's texture factor.
    void start_draw_requests();
    void read_texture_factor();
    void mark_states_unknown();
    void restore_draw_state();

    // Shared render targets.
    void create_depth_buffer(int32_t width, int32_t height);
    void create_shadow_texture(int32_t width, int32_t height);
    void create_shadow_depth_buffer(int32_t width, int32_t height);
    void release_depth_buffer();
    void release_shadow_texture();
    void release_shadow_depth_buffer();
    void note_and_release_targets();
    void recreate_noted_targets();
    void release_all_targets();

    // Gamma ramp.
    void set_brightness(float value);
    void set_contrast(float value);
    void set_gamma(float value);
    void set_colour_offsets(int32_t red, int32_t green, int32_t blue);
    void compute_gamma_ramp(D3DGAMMARAMP* ramp) const;
    void apply_gamma_ramp();
    void reset_gamma_ramp();

    // Blend and shading modes.
    void apply_blend_mode();
    void apply_shading_mode();
    void setup_layer_stages(int n);

    void set_fog_tint_stages_normal();
    void send_stage_state(int stage, int slot, uint32_t value);
    void set_cull_code(uint32_t code);
    void set_transform(uint32_t state, const D3DMATRIX& m);
    void set_blend_row(uint32_t mode);
    void undo_shading_mode(uint32_t mode);
    void set_shading_table(uint32_t mode);
    void set_glow_mask_setup(uint32_t mode);
    void set_texture_effect(uint32_t mode);
    void set_projected_layers(uint32_t n);
    void set_directional_taps(uint32_t mode);
    void set_custom_combine(uint32_t mode);
    void set_reflection_transform(int stage, const D3DMATRIX& view, uint32_t coord_set);
    void set_reflection_from_device_view(int stage, uint32_t coord_set);
    void colour_op(int s, uint32_t op, uint32_t a1 = state_unknown, uint32_t a2 = state_unknown,
                   uint32_t a0 = state_unknown);
    void alpha_op(int s, uint32_t op, uint32_t a1 = state_unknown, uint32_t a2 = state_unknown,
                  uint32_t a0 = state_unknown);
    void stage_off(int s);
    void stage_address(int s, uint32_t mode);
    void stage_own_tci(int first, int last);

    // ---- end of draw state ----

    // ---- what the plane draws use ----
    // The world matrix of the plane being drawn, for the shaders.
    D3DMATRIX object_matrix = {};
    // Light-map switch: what the draw asks for, whether the layer allows it,
    // the effective value (asked AND allowed) and the value the device has.
    uint8_t light_map_requested = 0;
    uint8_t light_map_allowed = 0;
    uint8_t light_map = 0;
    uint8_t light_map_applied = 0;
    // A planar mirror's centre in camera space, y negated.
    D3DVECTOR reflection_point = {};
    // Device switches the planes read: reflection and specular maps read
    // with the planes, the tangent format allowed, bump mapping on, the
    // device mode word, the engine's blend override, the advanced-shading
    // option of the engine configuration (1 after construction).
    uint8_t reflections_on = 0;
    uint8_t specular_maps_on = 0;
    uint8_t tangent_format_allowed = 0;
    uint8_t bump_mapping = 0;
    int32_t device_mode = 0;
    int32_t blend_override_value = 0;
    uint8_t advanced_shading = 1;
    // The game time the pending stage animations count from.
    void set_stage_animation_start(uint32_t t) { anim_start_time = t; }
    // ---- end of what the plane draws use ----

    // ---- what the plane reflections use ----
    // A reflection render draws mirrored geometry: while it is on, the
    // mirrored-culling flag swaps the cull codes. No change when equal.
    void set_reflection_pass(bool on);
    // ---- end of what the plane reflections use ----

    // Life of the device.
    bool init();
    void release_device();
    bool init_direct3d();
    bool create_device();
    int check_device();
    void reset();
    bool set_display_mode(bool windowed, int mode);
    bool mode_differs(bool windowed, int mode, bool force) const;
    void set_hdr_on();
    void set_hdr_off();
    void empty_hook() {}

    // Presentation.
    void present();
    void present_to_first_buffer();
    void present_all_buffers();
    uint32_t swap_chain_length() const;

    // Restore list.
    void add_restorer(DeviceRestorer* record);
    void remove_restorer(DeviceRestorer* record);

    // Engine pixel-format numbers.
    static D3DFORMAT to_d3d_format(int engine_format);
    static int from_d3d_format(D3DFORMAT format);

    // Device creation and display configuration.
    static int find_display_mode(int width, int height);
    bool select_adapter_mode(uint32_t* adapter, uint32_t* mode_index, D3DFORMAT* adapter_format);
    bool find_adapter_mode(uint32_t* adapter, D3DFORMAT* adapter_format, uint32_t* mode_index,
                           D3DDISPLAYMODE* mode);
    bool mode_usable(uint32_t adapter, D3DFORMAT format, bool windowed);
    D3DFORMAT choose_back_buffer_format(uint32_t adapter, D3DFORMAT adapter_format, bool windowed);
    D3DFORMAT choose_depth_format(uint32_t adapter, D3DFORMAT adapter_format,
                                  D3DFORMAT target_format);
    void fill_present_parameters(uint32_t adapter, const D3DDISPLAYMODE& mode,
                                 const D3DDISPLAYMODE& desktop, bool windowed);
    void place_window(RECT client, RECT screen, bool windowed);
    // The style a window gets from its current one, and its outer
    // rectangle: windowed, fitted into 90 % of the screen and centred;
    // frame is the thickness the style adds on each side.
    static uint32_t window_style(uint32_t current, bool windowed);
    static RECT window_rect(RECT client, RECT screen, bool windowed, RECT frame);
    bool set_multisample(uint32_t quality, uint32_t type);
    uint32_t multisample_levels(uint32_t type);
    bool multisample_off() { return set_multisample(0, 0); }
    bool multisample_q0() { return set_multisample(0, 1); }
    bool multisample_q1() { return set_multisample(1, 1); }
    bool multisample_q2() { return set_multisample(2, 1); }
    bool multisample_q3() { return set_multisample(3, 1); }
    bool multisample_q4() { return set_multisample(4, 1); }
    bool has_glow_support() const;
    void set_hal_device() { device_type = D3DDEVTYPE_HAL; }
    static bool windowed_requested();

    // Dynamic buffers and draw calls.
    void create_dynamic_buffers();
    void release_dynamic_buffers();
    void* lock_vertices(int format, uint32_t n);
    uint32_t unlock_vertices();
    void* lock_indices(uint32_t n);
    uint32_t unlock_indices();
    uint32_t write_vertices(int format, const void* source, uint32_t n);
    uint32_t write_vertices_format0(const void* s, uint32_t n) { return write_vertices(0, s, n); }
    uint32_t write_vertices_format1(const void* s, uint32_t n) { return write_vertices(1, s, n); }
    uint32_t write_vertices_format2(const void* s, uint32_t n) { return write_vertices(2, s, n); }
    uint32_t write_vertices_format3(const void* s, uint32_t n) { return write_vertices(3, s, n); }
    uint32_t write_vertices_format4(const void* s, uint32_t n) { return write_vertices(4, s, n); }
    uint32_t write_vertices_format5(const void* s, uint32_t n) { return write_vertices(5, s, n); }
    uint32_t write_vertices_format6(const void* s, uint32_t n) { return write_vertices(6, s, n); }
    uint32_t write_vertices_format8(const void* s, uint32_t n) { return write_vertices(8, s, n); }
    uint32_t write_vertices_format9(const void* s, uint32_t n) { return write_vertices(9, s, n); }
    uint32_t write_indices(const uint16_t* source, uint32_t n, uint32_t base);
    void draw_primitives(int type, uint32_t start, uint32_t count);
    void draw_indexed(int type, uint32_t start, uint32_t count);

    // Frame statistics and the draw log.
    void init_frame_stats();
    void reset_frame_stats();
    void end_frame_stats();
    void log_set_texture(const char* name);
    void log_draw(int32_t value);
    void write_draw_log(const char* file_name);

private:
    // The common rule of the requests: a value equal to the pending one
    // changes nothing; a new one marks the state changed unless the device
    // has it already.
    template <class T> void request(T& pending_value, T applied_value, T value)
    {
        if (value == pending_value)
            return;
        pending_value = value;
        if (value != applied_value)
            state_changed = 1;
    }
    void drop_pending_animations();
    // The flag, mode and stage rules of apply_states on the pending record:
    // true on the per-pixel path. The first form keeps the outcomes of the
    // last few inputs.
    bool normalize_pending();
    bool normalize_pending_now();
    struct NormalInput
    {
        uint32_t feature_flags, shading_mode, blend_mode;
        int32_t fog_stage, tint_stage, per_pixel_lighting;
        uint32_t simultaneous_textures;
        uint8_t vertex_format, advanced_shading;
        bool operator==(const NormalInput&) const = default;
    };
    struct NormalMemo
    {
        NormalInput in;
        uint32_t feature_flags, shading_mode, blend_mode;
        int32_t fog_stage, tint_stage;
        bool per_pixel, used;
    };
    static constexpr int normal_memo_size = 4;
    NormalMemo normal_memo[normal_memo_size];
    uint32_t normal_memo_next;
    // The common tail of apply_states: stage animations, transform-flag
    // overrides, shaders.
    void tail_animations_overrides_shaders();

    void blank_chain();
    uint32_t choose_vertex_processing() const;
};

extern Sys3D sys3d;

// Available texture memory, read right after device creation.
extern uint32_t available_texture_mem;

// Bits of a 16- or 32-bit colour format, else 0.
int d3d_format_bits(D3DFORMAT format);
bool is_32bit_format(D3DFORMAT format);
// Bytes per pixel class of a format (0 for formats the engine does not size).
int d3d_format_bytes(D3DFORMAT format);
// The name of a result code, or its hexadecimal value; one static buffer.
const char* d3d_error_text(HRESULT hr);
