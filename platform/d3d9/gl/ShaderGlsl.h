// Translation of vs_1_1, vs_2_0 and ps_2_0 token streams into GLSL stages
// that share the generated fixed-function stages' interface: attributes at
// the fixed-function locations (by usage), the varyings v_diffuse (oD0/v0),
// v_specular (oD1/v1), v_tc0..7 (oT#/t#) and v_fog, and the device's own
// half-pixel shift, clip planes, fog and alpha test. Arithmetic keeps the
// shader model's rules: rsq, log and pow of |x|, rcp/rsq of 0 give +inf,
// log of 0 gives -inf, relative addressing is clamped to the register file.
#pragma once

#include "d3d9/D3D9.h"
#include "d3d9/ShaderTokens.h"
#include "d3d9/gl/FixedFunction_gl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace d3d9gl {

// What a translated stage needs from the rest of the draw state.
struct GlslStageKey
{
    uint8_t fog = 0;        // as FfKey::fog: 0 none, 1 table, 2 vertex, 3 specular alpha
    uint8_t fog_mode = 0;   // D3DFOG_* (pixel stage, table fog)
    uint8_t alpha_func = 0; // 0 test off, else D3DCMP_* (pixel stage)
    uint8_t clip_mask = 0;  // enabled clip planes (vertex stage)
    uint8_t flat = 0;       // flat shading of the colour varyings
};

// What the device must send to a translated stage.
struct GlslStageInfo
{
    uint32_t float_count = 0; // c0..float_count-1 read (the whole file when relative)
    uint32_t int_count = 0;
    uint32_t bool_count = 0;
    uint16_t samplers = 0;      // s# bits read (pixel stage)
    uint16_t cube_samplers = 0; // of those, declared cube
};

// GLSL text of a decoded stream; empty with a reason in error when the
// stream uses something the translation does not take.
std::string glsl_translate(const d3d9sh::ShaderProgram& program, const GlslStageKey& key,
                           GlslStageInfo& info, std::string* error = nullptr);

// Attribute location of a vertex input by usage, or -1 for one the device
// does not feed.
int glsl_attrib_location(uint32_t usage, uint32_t index);

// A stage of a shader program: a translated stream (with the serial of its
// shader object) or, when program is null, the generated stage of the key.
struct ShaderStage
{
    const d3d9sh::ShaderProgram* program = nullptr;
    uint32_t serial = 0;
};

// One linked program per pair of stages and the parts of the draw key the
// pair reads; a pair GLSL refused is remembered as refused.
class ShaderProgramCache
{
public:
    ~ShaderProgramCache() { clear(); }
    FfProgram* get(const ShaderStage& vs, const ShaderStage& ps, const FfKey& key);
    // Drops every program of a shader object that goes away.
    void forget(uint32_t serial);
    void clear();
    size_t size() const { return programs_.size(); }

private:
    struct Entry
    {
        uint32_t vs_serial, ps_serial;
        std::unique_ptr<FfProgram> program; // null when refused
    };
    std::unordered_map<std::string, Entry> programs_;
};

// The key of a draw with shader stages: what a translated stage does not
// read is cleared, so that one pair shares one program across draw states.
// A generated vertex stage before a translated pixel stage feeds every
// texture coordinate (stage states from tss).
void shader_draw_key(FfKey& key, bool vertex_shader, bool pixel_shader,
                     const uint32_t (*tss)[d3d9_stage_state_count]);

} // namespace d3d9gl
