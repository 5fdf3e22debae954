// Shader token streams of the 3D interface: the opcode table (mnemonic,
// opcode, operand counts, which versions take it), builders for every token
// kind, and the reader that decodes and validates a stream. Both back ends
// and the assembler use this one reader, so a stream the assembler writes is
// exactly a stream the devices accept. Accepted versions: vs_1_1, vs_2_0 and
// ps_2_0; any other version, an opcode outside a version's set, a register
// out of its file, a truncated stream or a comment running past the end is
// refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace d3d9sh {

enum class Stage : uint8_t
{
    vertex,
    pixel,
};

// Instruction opcodes (the low 16 bits of an instruction token).
enum Opcode : uint16_t
{
    op_nop = 0,
    op_mov = 1,
    op_add = 2,
    op_sub = 3,
    op_mad = 4,
    op_mul = 5,
    op_rcp = 6,
    op_rsq = 7,
    op_dp3 = 8,
    op_dp4 = 9,
    op_min = 10,
    op_max = 11,
    op_slt = 12,
    op_sge = 13,
    op_exp = 14,
    op_log = 15,
    op_lit = 16,
    op_dst = 17,
    op_lrp = 18,
    op_frc = 19,
    op_m4x4 = 20,
    op_m4x3 = 21,
    op_m3x4 = 22,
    op_m3x3 = 23,
    op_m3x2 = 24,
    op_call = 25,
    op_callnz = 26,
    op_loop = 27,
    op_ret = 28,
    op_endloop = 29,
    op_label = 30,
    op_dcl = 31,
    op_pow = 32,
    op_crs = 33,
    op_sgn = 34,
    op_abs = 35,
    op_nrm = 36,
    op_sincos = 37,
    op_rep = 38,
    op_endrep = 39,
    op_if = 40,
    op_ifc = 41,
    op_else = 42,
    op_endif = 43,
    op_break = 44,
    op_breakc = 45,
    op_mova = 46,
    op_defb = 47,
    op_defi = 48,
    op_texkill = 65,
    op_tex = 66, // texld, texldp, texldb (controls select)
    op_expp = 78,
    op_logp = 79,
    op_def = 81,
    op_cmp = 88,
    op_dp2add = 90,
    op_comment = 0xFFFE,
    op_end = 0xFFFF,
};

// Register types (split over bits 28-30 and 11-12 of a parameter token).
enum RegType : uint8_t
{
    reg_temp = 0,       // r#
    reg_input = 1,      // v#
    reg_const = 2,      // c#
    reg_addr = 3,       // a0 (vertex)
    reg_texture = 3,    // t# (pixel)
    reg_rastout = 4,    // oPos, oFog, oPts
    reg_attrout = 5,    // oD#
    reg_texcrdout = 6,  // oT#
    reg_constint = 7,   // i#
    reg_colorout = 8,   // oC#
    reg_depthout = 9,   // oDepth
    reg_sampler = 10,   // s#
    reg_constbool = 14, // b#
    reg_loop = 15,      // aL
    reg_label = 18,     // l#
    reg_predicate = 19, // p0
};

// oPos, oFog, oPts: the numbers of reg_rastout.
enum RastOut : uint8_t
{
    rastout_position = 0,
    rastout_fog = 1,
    rastout_point_size = 2,
};

// Source modifiers (bits 24-27 of a source token).
enum SrcMod : uint8_t
{
    srcmod_none = 0,
    srcmod_neg = 1,
    srcmod_bias = 2,
    srcmod_biasneg = 3,
    srcmod_sign = 4,
    srcmod_signneg = 5,
    srcmod_comp = 6,
    srcmod_x2 = 7,
    srcmod_x2neg = 8,
    srcmod_dz = 9,
    srcmod_dw = 10,
    srcmod_abs = 11,
    srcmod_absneg = 12,
    srcmod_not = 13,
};

// Result modifiers (bits 20-23 of a destination token).
constexpr uint8_t resmod_saturate = 1;
constexpr uint8_t resmod_partial_precision = 2;
constexpr uint8_t resmod_centroid = 4;

// Instruction controls (bits 16-23): comparisons of ifc/breakc, texld forms.
enum Compare : uint8_t
{
    compare_gt = 1,
    compare_eq = 2,
    compare_ge = 3,
    compare_lt = 4,
    compare_ne = 5,
    compare_le = 6,
};
constexpr uint8_t texld_project = 1; // texldp
constexpr uint8_t texld_bias = 2;    // texldb

// Texture kinds of a sampler declaration (bits 27-30 of its dcl token).
enum SamplerType : uint8_t
{
    sampler_unknown = 0,
    sampler_2d = 2,
    sampler_cube = 3,
    sampler_volume = 4,
};

// Write masks and swizzles.
constexpr uint8_t mask_x = 1, mask_y = 2, mask_z = 4, mask_w = 8, mask_all = 0xF;
constexpr uint8_t swizzle(unsigned x, unsigned y, unsigned z, unsigned w)
{
    return static_cast<uint8_t>((x & 3) | (y & 3) << 2 | (z & 3) << 4 | (w & 3) << 6);
}
constexpr uint8_t swizzle_identity = 0xE4; // xyzw
// The component a swizzle reads for output component i (0-3).
constexpr unsigned swizzle_component(uint8_t swz, unsigned i)
{
    return (swz >> (2 * i)) & 3;
}

// Versions each opcode is taken in (OpcodeInfo::versions).
constexpr uint8_t ver_vs11 = 1, ver_vs20 = 2, ver_ps20 = 4;

// What one opcode (or one texld form) carries.
enum class OperandKind : uint8_t
{
    plain, // dsts destinations then srcs sources
    dcl,   // a dcl token then a destination
    def,   // a destination then four floats
    defi,  // a destination then four integers
    defb,  // a destination then one boolean
};

struct OpcodeInfo
{
    std::string_view mnemonic;
    uint16_t opcode;
    uint8_t controls; // texld forms; 0 otherwise
    uint8_t dsts;     // 0 or 1
    uint8_t srcs;     // sources (labels, loop counters and samplers included)
    uint8_t versions; // ver_* bits
    OperandKind kind;
};

// Every opcode the reader accepts, with the versions that take it.
inline constexpr OpcodeInfo opcode_table[] = {
    {"nop", op_nop, 0, 0, 0, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"mov", op_mov, 0, 1, 1, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"add", op_add, 0, 1, 2, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"sub", op_sub, 0, 1, 2, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"mad", op_mad, 0, 1, 3, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"mul", op_mul, 0, 1, 2, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"rcp", op_rcp, 0, 1, 1, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"rsq", op_rsq, 0, 1, 1, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"dp3", op_dp3, 0, 1, 2, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"dp4", op_dp4, 0, 1, 2, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"min", op_min, 0, 1, 2, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"max", op_max, 0, 1, 2, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"slt", op_slt, 0, 1, 2, ver_vs11 | ver_vs20, OperandKind::plain},
    {"sge", op_sge, 0, 1, 2, ver_vs11 | ver_vs20, OperandKind::plain},
    {"exp", op_exp, 0, 1, 1, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"log", op_log, 0, 1, 1, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"lit", op_lit, 0, 1, 1, ver_vs11 | ver_vs20, OperandKind::plain},
    {"dst", op_dst, 0, 1, 2, ver_vs11 | ver_vs20, OperandKind::plain},
    {"lrp", op_lrp, 0, 1, 3, ver_vs20 | ver_ps20, OperandKind::plain},
    {"frc", op_frc, 0, 1, 1, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"m4x4", op_m4x4, 0, 1, 2, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"m4x3", op_m4x3, 0, 1, 2, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"m3x4", op_m3x4, 0, 1, 2, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"m3x3", op_m3x3, 0, 1, 2, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"m3x2", op_m3x2, 0, 1, 2, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::plain},
    {"call", op_call, 0, 0, 1, ver_vs20, OperandKind::plain},
    {"callnz", op_callnz, 0, 0, 2, ver_vs20, OperandKind::plain},
    {"loop", op_loop, 0, 0, 2, ver_vs20, OperandKind::plain},
    {"ret", op_ret, 0, 0, 0, ver_vs20, OperandKind::plain},
    {"endloop", op_endloop, 0, 0, 0, ver_vs20, OperandKind::plain},
    {"label", op_label, 0, 0, 1, ver_vs20, OperandKind::plain},
    {"dcl", op_dcl, 0, 1, 0, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::dcl},
    {"pow", op_pow, 0, 1, 2, ver_vs20 | ver_ps20, OperandKind::plain},
    {"crs", op_crs, 0, 1, 2, ver_vs20 | ver_ps20, OperandKind::plain},
    {"sgn", op_sgn, 0, 1, 3, ver_vs20, OperandKind::plain},
    {"abs", op_abs, 0, 1, 1, ver_vs20 | ver_ps20, OperandKind::plain},
    {"nrm", op_nrm, 0, 1, 1, ver_vs20 | ver_ps20, OperandKind::plain},
    {"sincos", op_sincos, 0, 1, 3, ver_vs20 | ver_ps20, OperandKind::plain},
    {"rep", op_rep, 0, 0, 1, ver_vs20, OperandKind::plain},
    {"endrep", op_endrep, 0, 0, 0, ver_vs20, OperandKind::plain},
    {"if", op_if, 0, 0, 1, ver_vs20, OperandKind::plain},
    {"else", op_else, 0, 0, 0, ver_vs20, OperandKind::plain},
    {"endif", op_endif, 0, 0, 0, ver_vs20, OperandKind::plain},
    {"mova", op_mova, 0, 1, 1, ver_vs20, OperandKind::plain},
    {"defb", op_defb, 0, 1, 0, ver_vs20, OperandKind::defb},
    {"defi", op_defi, 0, 1, 0, ver_vs20, OperandKind::defi},
    {"texkill", op_texkill, 0, 1, 0, ver_ps20, OperandKind::plain},
    {"texld", op_tex, 0, 1, 2, ver_ps20, OperandKind::plain},
    {"texldp", op_tex, texld_project, 1, 2, ver_ps20, OperandKind::plain},
    {"texldb", op_tex, texld_bias, 1, 2, ver_ps20, OperandKind::plain},
    {"expp", op_expp, 0, 1, 1, ver_vs11 | ver_vs20, OperandKind::plain},
    {"logp", op_logp, 0, 1, 1, ver_vs11 | ver_vs20, OperandKind::plain},
    {"def", op_def, 0, 1, 0, ver_vs11 | ver_vs20 | ver_ps20, OperandKind::def},
    {"cmp", op_cmp, 0, 1, 3, ver_ps20, OperandKind::plain},
    {"dp2add", op_dp2add, 0, 1, 3, ver_ps20, OperandKind::plain},
};

// The entry of an opcode and its controls (texld forms), or null.
const OpcodeInfo* find_opcode(uint16_t opcode, uint8_t controls = 0);
// The entry of a mnemonic (lower case, without modifiers), or null.
const OpcodeInfo* find_mnemonic(std::string_view mnemonic);

// The ver_* bit of a version token, or 0 for a version the reader refuses.
uint8_t version_bit(uint32_t version_token);

// Token builders, for the assembler and for tests.
constexpr uint32_t version_token(Stage stage, uint32_t major, uint32_t minor)
{
    return (stage == Stage::vertex ? 0xFFFE0000u : 0xFFFF0000u) | (major & 0xFF) << 8 |
           (minor & 0xFF);
}
constexpr uint32_t end_token = 0x0000FFFFu;
// An instruction token; length counts the tokens that follow it.
constexpr uint32_t instruction_token(uint16_t opcode, uint32_t length, uint8_t controls = 0,
                                     bool predicated = false)
{
    return opcode | uint32_t(controls) << 16 | (length & 0xF) << 24 | (predicated ? 1u << 28 : 0u);
}
// A comment of size tokens (its text follows).
constexpr uint32_t comment_token(uint32_t size)
{
    return op_comment | (size & 0x7FFF) << 16;
}
constexpr uint32_t register_bits(RegType type, uint32_t num)
{
    return 0x80000000u | (num & 0x7FF) | (uint32_t(type) & 7) << 28 | (uint32_t(type) & 0x18) << 8;
}
constexpr uint32_t relative_bit = 1u << 13;
constexpr uint32_t dst_token(RegType type, uint32_t num, uint8_t mask = mask_all,
                             uint8_t result_mods = 0, int shift = 0)
{
    return register_bits(type, num) | uint32_t(mask & 0xF) << 16 |
           uint32_t(result_mods & 0xF) << 20 | (uint32_t(shift) & 0xF) << 24;
}
constexpr uint32_t src_token(RegType type, uint32_t num, uint8_t swz = swizzle_identity,
                             SrcMod mod = srcmod_none, bool relative = false)
{
    return register_bits(type, num) | uint32_t(swz) << 16 | uint32_t(mod & 0xF) << 24 |
           (relative ? relative_bit : 0u);
}
// The dcl token of an input or output: usage (D3DDECLUSAGE) and its index.
constexpr uint32_t dcl_usage_token(uint32_t usage, uint32_t index)
{
    return 0x80000000u | (usage & 0x1F) | (index & 0xF) << 16;
}
constexpr uint32_t dcl_sampler_token(SamplerType type)
{
    return 0x80000000u | (uint32_t(type) & 0xF) << 27;
}
// "CTAB", the first token of the constant table's comment.
constexpr uint32_t ctab_fourcc = 0x42415443u;

// Register files of the accepted versions.
struct RegisterLimits
{
    uint32_t temps;         // r#
    uint32_t inputs;        // v#
    uint32_t floats;        // c#
    uint32_t ints;          // i#
    uint32_t bools;         // b#
    uint32_t textures;      // t# (pixel)
    uint32_t samplers;      // s#
    uint32_t tex_outputs;   // oT#
    uint32_t color_outputs; // oD# (vertex), oC# (pixel)
    uint32_t labels;        // l#
};
// The files of a version token (all zero for a refused one). Vertex float
// constants are the device's 256.
RegisterLimits register_limits(uint32_t version_token);

// A decoded destination.
struct DstParam
{
    RegType type = reg_temp;
    uint32_t num = 0;
    uint8_t mask = mask_all;
    uint8_t result_mods = 0; // resmod_* bits
    int8_t shift = 0;        // -8..7 (pixel 1.x only; refused here unless 0)
};

// A decoded source. A relative source reads register num + the component
// rel_component of rel_type/rel_num (a0 or aL); vs_1_1 implies a0.x.
struct SrcParam
{
    RegType type = reg_temp;
    uint32_t num = 0;
    uint8_t swizzle = swizzle_identity;
    SrcMod mod = srcmod_none;
    bool relative = false;
    RegType rel_type = reg_addr;
    uint32_t rel_num = 0;
    uint8_t rel_component = 0;
};

// One decoded instruction.
struct Instruction
{
    uint16_t opcode = op_nop;
    uint8_t controls = 0;
    bool predicated = false;
    uint32_t offset = 0; // token index of the instruction token
    uint32_t length = 0; // tokens after it
    const OpcodeInfo* info = nullptr;
    bool has_dst = false;
    DstParam dst;
    uint8_t src_count = 0;
    SrcParam src[4];
    SrcParam predicate; // when predicated
    // dcl: usage and index of an input/output, or the sampler's texture kind.
    uint32_t usage = 0;
    uint32_t usage_index = 0;
    SamplerType sampler_type = sampler_unknown;
    // def (floats as bits), defi (integers), defb (value[0]).
    uint32_t value[4] = {0, 0, 0, 0};
};

// A whole decoded stream.
struct ShaderProgram
{
    Stage stage = Stage::vertex;
    uint32_t version = 0; // the version token
    uint32_t major = 0;
    uint32_t minor = 0;
    std::vector<Instruction> instructions; // comments are left out
    uint32_t token_count = 0;              // up to and including the end token
    // The constant table: the token index of its "CTAB" fourcc and its size
    // in bytes from there (0 when the stream has none).
    uint32_t ctab_offset = 0;
    uint32_t ctab_bytes = 0;
};

// Upper bound for a stream given without its length (CreateXShader).
constexpr size_t max_stream_tokens = 1u << 20;

// Decodes and validates tokens[0..max_tokens). True with out filled; false
// with a message in error (when given) and out left empty.
bool read_shader(const uint32_t* tokens, size_t max_tokens, ShaderProgram& out,
                 std::string* error = nullptr);
// True when read_shader accepts the stream.
bool validate_shader(const uint32_t* tokens, size_t max_tokens, std::string* error = nullptr);
// Tokens of a valid stream up to and including its end token; 0 for an
// invalid one.
size_t shader_size(const uint32_t* tokens, size_t max_tokens);
// Locates the constant table's comment: true with the token index of its
// "CTAB" fourcc and its size in bytes, false when the stream has none or is
// invalid.
bool find_constant_table(const uint32_t* tokens, size_t max_tokens, uint32_t& offset,
                         uint32_t& bytes);

// A readable listing of one instruction ("mad_sat r0.xy, -c3.x, v0, r1"),
// for error messages and tests.
std::string disassemble(const Instruction& ins, Stage stage);

} // namespace d3d9sh
