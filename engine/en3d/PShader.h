// The pixel-shader manager: picks the shader file under "SHADER\" for a
// draw's vertex format, shading mode and feature flags, loads and creates it
// on first use, keeps it in a table and fills its constants for each draw.
// Made by Sys3D when the device has pixel shaders; the shaders are released
// at every reset and at some settings changes and load again lazily.
#pragma once

#include "d3d9/D3D9.h"
#include "d3dx9/D3DX9Shader.h"

#include <cstdint>
#include <string>
#include <vector>

class Camera;

// A named constant of a parameter table and its handle in the shader's
// constant table (none until bound).
struct ShaderParamItem
{
    char name[33];
    D3DXHANDLE handle;
};

// The constant handles of one HDR shader, cached by name at load.
class ShaderParams
{
public:
    ShaderParams() = default;
    virtual ~ShaderParams();
    ShaderParams(const ShaderParams&) = delete;
    ShaderParams& operator=(const ShaderParams&) = delete;

    ID3DXConstantTable* constants = nullptr; // owned
    ShaderParamItem* items = nullptr;        // owned
    int32_t item_count = 0;

    void allocate(int32_t n);
    void clear();
    // Allocates the class's items with their names and empty handles.
    virtual void define() = 0;
    ShaderParamItem* get(int32_t i);
    // Without regard to case; none when missing.
    ShaderParamItem* find(const char* name);

protected:
    void define_names(std::initializer_list<const char*> names);
};

class BrightPassParams final : public ShaderParams
{
public:
    void define() override;
};
class DownSampleParams final : public ShaderParams
{
public:
    void define() override;
};
class HBlurParams final : public ShaderParams
{
public:
    void define() override;
};
class VBlurParams final : public ShaderParams
{
public:
    void define() override;
};
class LumFirstParams final : public ShaderParams
{
public:
    void define() override;
};
class LumDownParams final : public ShaderParams
{
public:
    void define() override;
};
class LumAdaptParams final : public ShaderParams
{
public:
    void define() override;
};
class ToneMapParams final : public ShaderParams
{
public:
    void define() override;
};

// The parameter table of an HDR pass with a shader (2..5, 7..10), else none.
ShaderParams* make_hdr_params(int32_t pass);

struct PShaderEntry
{
    int32_t identity; // the entry's index in the manager's table
    IDirect3DPixelShader9* shader;
    int32_t mode = 0;                        // shading mode after the remapping
    int32_t category = 0;                    // 1..18
    ID3DXConstantTable* constants = nullptr; // none for HDR shaders
    ShaderParams* params = nullptr;          // HDR shaders only
};

class PShader
{
public:
    // Shader categories.
    enum : int32_t
    {
        cat_none = 0,
        cat_clip = 1,
        cat_glow_blur = 2,
        cat_glow_band = 3,
        cat_glow_clip = 4,
        cat_shadow_render = 6,
        cat_shadow_receiver = 7,
        cat_blend4 = 8,
        cat_hdr = 9,
        cat_dot3 = 10,
        cat_cube = 11,
        cat_cube_specular = 12,
        cat_object_glow = 14,
        cat_shadow_object = 15,
        cat_past_mood = 16,
        cat_black_white = 17,
        cat_cube_shadow = 18,
    };

    // What a draw asks for once its switches are read.
    struct Choice
    {
        int32_t mode;
        int32_t category;
    };

    PShader() = default;
    virtual ~PShader();
    PShader(const PShader&) = delete;
    PShader& operator=(const PShader&) = delete;

    std::vector<PShaderEntry*> entries;
    int32_t capacity = 0;
    int32_t count = 0;
    // The camera whose pass is being drawn; none between passes.
    Camera* camera = nullptr;
    // The configuration's glow strength for the glow-blur weights.
    float glow_strength = 1.0f;

    // The pixel shader for a draw, or none.
    virtual const PShaderEntry* get_shader(uint8_t vertex_format, uint32_t blend_mode,
                                           uint32_t shading_mode, uint32_t feature_flags);
    virtual void set_params(const PShaderEntry* entry, bool tint);
    // Drops every shader; they load again on their next use.
    virtual void release_all();
    void free_shaders() { release_all(); }

    void set_camera(Camera* c) { camera = c; }
    void set_glow_strength(float g) { glow_strength = g; }

    // The mode and category a draw gets (category none: no shader).
    Choice choose(uint8_t vertex_format, uint32_t shading_mode, uint32_t feature_flags) const;
    // The file for a choice under "SHADER\", or empty.
    std::string file_for(const Choice& c) const;
    // "shadowmf/" or "shadowmi/".
    const char* shadow_folder() const;
    // Files that could not be made into a shader, until release_all.
    const std::vector<std::string>& failed_files() const { return failed; }

private:
    std::vector<std::string> failed;

    PShaderEntry* find(const Choice& c) const;
    PShaderEntry* load(const Choice& c, const std::string& file);
    void bind_hdr_params(PShaderEntry& e, const uint32_t* tokens, uint32_t bytes);
    void set_hdr_params(const PShaderEntry& e);
    void set_receiver_params(const PShaderEntry& e, bool tint);
    void bind_shadow_textures(const PShaderEntry& e);
};

// The dot3 light's diffuse colour as x, y, z and w 1; 1, 0, 0, 1 without one.
void dot3_light_vector(float out[4]);
