// The fixed-function pipeline as generated GLSL: the device boils its draw
// state down to a compact key, and each distinct key gets one vertex and
// fragment program, built on first use and kept for the device's life.
// Numbers inside the key are the device's own state values.
#pragma once

#include "d3d9/D3D9.h"
#include "d3d9/gl/GlApi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace d3d9gl {

// Vertex attribute locations of the generated programs.
enum AttribLocation : GLuint
{
    attrib_position = 0,
    attrib_weight = 1,
    attrib_normal = 2,
    attrib_psize = 3,
    attrib_diffuse = 4,
    attrib_specular = 5,
    attrib_texcoord0 = 6,      // to 13
    attrib_blend_indices = 14, // vertex shaders only
    attrib_tangent = 15,
    attrib_count = 16,
};

enum TexKind : uint8_t
{
    tex_none = 0,
    tex_2d = 1,
    tex_cube = 2,
};

struct FfStageKey
{
    uint8_t colorop, carg0, carg1, carg2;
    uint8_t alphaop, aarg0, aarg1, aarg2;
    uint8_t result_temp;
    uint8_t tex_kind;
    uint8_t coord_set; // texture-coordinate set read (passthru)
    uint8_t texgen;    // D3DTSS_TCI_* >> 16
    uint8_t ttff_count;
    uint8_t projected;
};

struct FfKey
{
    uint8_t rhw;
    uint8_t has_normal, has_diffuse, has_specular, has_psize;
    uint8_t tex_dims[8]; // floats per coordinate set in the vertex, 0 absent
    uint8_t lighting;
    uint8_t light_types[8]; // 0 off, else D3DLIGHTTYPE
    uint8_t specular_enable, local_viewer, normalize_normals;
    uint8_t diffuse_src, specular_src, ambient_src, emissive_src; // after COLORVERTEX
    uint8_t fog;      // 0 none, 1 table (per pixel), 2 vertex, 3 from specular alpha
    uint8_t fog_mode; // D3DFOG_* of the chosen fog
    uint8_t range_fog;
    uint8_t alpha_func; // 0 test off
    uint8_t clip_mask;
    uint8_t flat;
    uint8_t point_sprite, point_scale;
    uint8_t stage_count; // stages before the first disabled colour op
    FfStageKey stages[8];
};
// Bytes only, so that the whole record is the cache key.
static_assert(sizeof(FfKey) == 38 + 8 * sizeof(FfStageKey));

// Uniform groups: each is sent again when the device's revision of it moves.
enum UniformGroup
{
    ug_transform, // matrices, viewport, clip planes
    ug_lights,    // lights, material, ambient
    ug_texture,   // texture matrices, bump values, texture factor
    ug_fog,       // fog, alpha reference, point sizes
    ug_count,
};

struct FfProgram
{
    GLuint program = 0;
    uint32_t revision[ug_count] = {};
    bool fresh = true;
    // Uniform locations (-1 when the program does not use one).
    GLint world, wv, wvp, normal_mat, viewport, half_pixel, clip_planes;
    GLint light_diffuse, light_specular, light_ambient, light_pos, light_dir, light_atten,
        light_spot;
    GLint mat_diffuse, mat_ambient, mat_specular, mat_emissive, mat_power, global_ambient;
    GLint tex_matrix, bump_mat, bump_lum, tfactor, stage_const;
    GLint fog, fog_color, alpha_ref, point, point_scale;
    // Constants of translated stages (-1 for a generated stage).
    GLint vs_c = -1, vs_i = -1, vs_b = -1, ps_c = -1;
    uint32_t vs_float_count = 0, ps_float_count = 0;
    uint32_t constant_revision = 0;
    uint16_t ps_samplers = 0, ps_cube_samplers = 0; // s# a translated pixel stage reads
};

// Program text for a key (exposed for tests and failure logs).
std::string ff_vertex_source(const FfKey& key);
std::string ff_fragment_source(const FfKey& key);

class FfCache
{
public:
    ~FfCache() { clear(); }
    // The program of key, built when new; null when GLSL refused it.
    FfProgram* get(const FfKey& key);
    void clear();
    size_t size() const { return programs_.size(); }

private:
    std::unordered_map<std::string, std::unique_ptr<FfProgram>> programs_;
};

// Compiles and links a vertex and a fragment program; 0 on failure (the
// log goes to standard error).
GLuint link_program(const char* vs, const char* fs);
// A record of linked program p with its uniforms located and its texture
// units assigned.
std::unique_ptr<FfProgram> make_program(GLuint p);

} // namespace d3d9gl
