// The vertex-shader builder: it links a vertex shader from named fragments
// for every distinct draw state that needs one, keeps the built shaders in a
// table searched by draw state, and fills their named constants from the
// device state before each draw. One object, made by Sys3D when the device
// has vertex shaders; a draw it gives no shader to goes fixed-function.
#pragma once

#include "d3d9/D3D9.h"
#include "en3d/DrawState.h"

#include <cstdint>

class Camera;
class ID3DXFragmentLinker;
class Light;
struct VertexFormatInfo;

// What the device layer binds: a number that changes with every build (so
// a record rebuilt in place is bound again), the shader and its declaration.
struct VShaderEntry
{
    int32_t identity;
    IDirect3DVertexShader9* shader;
    IDirect3DVertexDeclaration9* declaration;
};

// Register sets of the constant kinds.
enum VShaderRegisterSet : uint8_t
{
    vs_set_bool = 1,
    vs_set_int = 2,
    vs_set_float = 3
};

struct VShaderConstantKind
{
    int32_t id;
    const char* name; // as the fragments name the constant
    uint8_t set;
    uint16_t count; // registers
};

constexpr int vshader_kind_count = 66;

// Kinds by id; the ones the engine writes by number.
enum VShaderKindId : int
{
    vk_constant_values = 0,
    vk_worldviewproj = 1,
    vk_worldviewproj_light = 2,
    vk_world = 3,
    vk_model_to_world = 4,
    vk_eye = 5,
    vk_material_ambient = 6,
    vk_material_diffuse = 7,
    vk_worldview = 8,
    vk_worldviewit = 9,
    vk_material_specular = 10,
    vk_material_emissive = 11,
    vk_material_specular_power = 12,
    vk_hardware_bone_matrix = 13,
    vk_vertex_blend_matrix_0 = 14,
    vk_vertex_blend_matrix_1 = 15,
    vk_account_point_light = 16,
    vk_account_directional_light = 17,
    vk_account_spot_light = 18,
    vk_fog_constant = 19,
    vk_ambient_light_color = 20,
    vk_point_light_position = 21,
    vk_point_light_attenuation = 22,
    vk_point_light_ambient = 23,
    vk_point_light_diffuse = 24,
    vk_point_light_specular = 25,
    vk_directional_light_direction = 26,
    vk_directional_light_ambient = 27,
    vk_directional_light_diffuse = 28,
    vk_directional_light_specular = 29,
    vk_spot_light_position = 30,
    vk_spot_light_falloff = 36,
    vk_dot3_light_direction = 37,
    vk_dot3_light_diffuse = 38,
    vk_shadow_light_diffuse = 39,
    vk_shadow_light_specular = 40,
    vk_shadow_light_direction = 41,
    vk_sun_direction = 42,
    vk_sun_color = 43,
    vk_f_hg = 44,
    vk_beta1_plus_beta2 = 45,
    vk_one_over_beta1_plus_beta2 = 46,
    vk_beta_dash_1 = 47,
    vk_beta_dash_2 = 48,
    vk_terrain_reflectance = 49,
    vk_term_multipliers = 50,
    vk_texture_transform_0 = 53,
    vk_clip_plane = 61,
    vk_scattering_fog_constant = 62,
    vk_cube_mapping_transform = 63,
    vk_constant_values2 = 64,
    vk_shadow_slope_bias = 65
};

// The kinds' table. A device of vertex shaders 1.x narrows the bone and
// light kinds when its builder is made; a 2.x builder puts them back.
extern VShaderConstantKind vshader_kinds[vshader_kind_count];

// Atmospheric scattering values, copied whole (100 bytes); the light system
// fills them by the time of day and keeps the sun angle in element 24.
struct ScatterParams
{
    float v[25];

    // Elements 0 to 23 to their defaults; 24 is left alone.
    void init();
    void reset() { init(); }
};
static_assert(sizeof(ScatterParams) == 100);

// One built shader, also the search key of a draw state.
struct VShaderRecord : VShaderEntry
{
    const VertexFormatInfo* format;
    uint32_t features;
    int32_t fog_stage;
    int32_t registers[vshader_kind_count]; // first register of each kind, -1 unused
    uint8_t lit;
    uint8_t has_point;
    uint8_t has_directional;
    uint8_t has_spot;
    uint8_t specular;
    uint32_t shading_mode;
    uint32_t material_options; // bits 0xf000 take part
    int32_t position;          // index in the table
    uint32_t tex_index[draw_stage_count];
    uint32_t tex_transform[draw_stage_count];
};

class VShader
{
public:
    // Dirty bits: constant groups that must be sent again.
    static constexpr uint32_t stale_scatter = 0x1;
    static constexpr uint32_t stale_ambient = 0x2;
    static constexpr uint32_t stale_directional = 0x4;
    static constexpr uint32_t stale_spot = 0x8;
    static constexpr uint32_t stale_point = 0x10;
    static constexpr uint32_t stale_view = 0x40;
    static constexpr uint32_t stale_projection = 0x80;
    static constexpr uint32_t stale_world = 0x100;
    static constexpr uint32_t stale_fog = 0x200;

    static constexpr int list_room = 256;     // fragment handles of one build
    static constexpr int cache_bytes = 20480; // the linker's shader cache

    // Reads the device layer's shader version and constant count.
    VShader();
    virtual ~VShader();
    VShader(const VShader&) = delete;
    VShader& operator=(const VShader&) = delete;

    Camera* camera = nullptr; // set by the camera's draw
    VShaderRecord** shaders = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    uint32_t dirty = 0;
    VShaderRecord* current = nullptr; // not owned
    int32_t dot3_light = -1;          // device light slot, -1 none
    ID3DXFragmentLinker* linker = nullptr;
    ScatterParams scatter{};
    int32_t bone_count = 40;
    int32_t major = 0; // the device's vertex-shader version
    // The settings' values kept for the shaders, with or without a device:
    // the vertex shading switch and its light model, the two shading values,
    // the detail-shading flag, and the special-lighting switch that picks
    // the "special" light fragments for scattering-fog draws.
    static inline uint8_t shading_on = 0;
    static inline int32_t light_model = 0;
    static inline float shading_scale = 1.0f;
    static inline float shading_value = 0.0f;
    static inline uint8_t detail_flag = 0;
    static inline uint8_t special_lighting = 1;
    // Shaders built so far, for the benchmarks and tests.
    uint32_t builds = 0;

    // ---- what the device layer calls
    // The built shader of a draw state, or none (fixed-function).
    virtual const VShaderEntry* get_shader(uint8_t vertex_format, uint32_t blend_mode,
                                           uint32_t shading_mode, uint32_t material_flags,
                                           uint32_t feature_flags,
                                           const StageRecord stages[draw_stage_count]);
    // The per-draw constants of the entry get_shader returned.
    virtual void set_light_constants(const VShaderEntry* entry);
    // Writes registers of one kind (4 values each) for the current shader;
    // cut to the kind's count, nothing when the shader does not use it.
    virtual void set_constants(int kind, int first, int count, const float* data);
    // Drops every shader and the linker; they are built again on demand.
    virtual void destroy();
    // The device release: the same, through free_shaders.
    void free_shaders();
    // -1: the device has another shader, so every constant is due.
    void set_current(int32_t shader);

    bool has_current() const { return current != nullptr; }
    void mark_stale(uint32_t bits) { dirty |= bits; }
    // The plane draws' per-material extinction scale (element 23, not dirty).
    void set_material_scale(float scale) { scatter.v[23] = scale; }
    void set_scatter_params(const ScatterParams& source);

    // ---- the builder's steps
    static bool needs_shader(uint8_t format, uint32_t features);
    // Fills the key's light fields; k + 1 reuse record k, -(k + 1) rebuild it, 0 none.
    int find_shader(VShaderRecord& key);
    // 1-based index of the new record, 0 on failure.
    int create_shader(const VShaderRecord& key, int replace);
    void create_linker();
    IDirect3DVertexDeclaration9* create_declaration(const VertexFormatInfo& format);
    // The fragment names of a record, in link order; returns their number.
    int build_names(const VShaderRecord& record, const char* names[list_room],
                    char built[draw_stage_count * 2][128]) const;
    void fetch_registers(VShaderRecord& record);
    void update_constants(VShaderRecord& record);

private:
    void release_records();
    void upload_transforms(VShaderRecord& r);
    void upload_shadow(VShaderRecord& r);
    void upload_lights(VShaderRecord& r);
    void upload_scatter(const VShaderRecord& r);
    void write(const VShaderRecord& r, int kind, int first, int n, const void* data);
    void write_matrix(const VShaderRecord& r, int kind, const D3DMATRIX& m);

    int32_t next_identity = 1;
};

// Through the device's builder (sys3d.vshader); nothing without one: dirty
// bits, and whether it has a current shader.
void vshader_mark_stale(uint32_t bits);
bool vshader_current();
