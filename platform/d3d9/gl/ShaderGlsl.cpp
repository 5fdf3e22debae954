/*
 * Turns parsed D3D9 shader instructions into GLSL 3.30 source and caches the linked GL programs
 * built from it. glsl_translate runs a one-use Translator that scans the instructions for
 * constants, samplers and inputs, emits a body for main and for each subroutine, and only then
 * writes the declarations, because their sizes depend on what the bodies used. shader_draw_key
 * trims the fixed-function key to the state that can still change the generated source, and
 * ShaderProgramCache::get looks a program up by that key plus two shader serials. A stage without
 * a shader gets fixed-function source instead, so both kinds must agree on varying names. A failed
 * build is cached as a null program until forget or clear removes it.
 */
#include "d3d9/gl/ShaderGlsl.h"

#include "d3d9/D3D9.h"
#include "d3d9/gl/FixedFunction_gl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace d3d9gl {

using namespace d3d9sh;

namespace {

std::string num(uint32_t v)
{
    return std::to_string(v);
}

// Writes a float from its raw bits as a GLSL literal. Nine significant digits are enough to read
// back the same 32-bit float.
std::string float_text(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    if ((bits & 0x7F800000u) == 0x7F800000u) // inf and NaN keep their bits
        return "uintBitsToFloat(" + num(bits) + "u)";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(f));
    std::string s = buf;
    // "%.9g" prints 1.0f as "1", which GLSL would read as an int, so it becomes "1.0". Text such
    // as "0.5" or "1e+10" already counts as a float.
    if (s.find_first_of(".eE") == std::string::npos)
        s += ".0";
    return s;
}

const char* comp = "xyzw";

// Holds the state of one translation. The maps, maxima and flags only ever grow, so an object is
// good for a single run(). The program, key and info are held by reference and must outlive it.
class Translator
{
public:
    Translator(const ShaderProgram& p, const GlslStageKey& key, GlslStageInfo& info)
        : p_(p), key_(key), info_(info), vs_(p.stage == Stage::vertex)
    {}
    bool run(std::string& out);
    // Set by fail(), so it has meaning only after run() returned false.
    std::string error;

private:
    bool fail(const std::string& msg)
    {
        error = msg;
        return false;
    }
    std::string reg(RegType type, uint32_t n) const;
    // Returns a GLSL expression for source i with swizzle and modifier applied. Offset moves to a
    // following register, which the matrix opcodes use to walk their rows. It also records
    // constant use, so calling it affects the size of the uniform array.
    std::string src(const Instruction& ins, unsigned i, int offset = 0);
    // Scalar opcodes read the first component after the swizzle: c5.w arrives as swizzle wwww and
    // becomes "u_vs_c[5].wwww.x".
    std::string scalar(const Instruction& ins, unsigned i) { return src(ins, i) + ".x"; }
    bool emit(const Instruction& ins);
    void write(const Instruction& ins, const std::string& value);
    void line(const std::string& s) { body_ += std::string(indent_ * 4 + 4, ' ') + s + "\n"; }

    const ShaderProgram& p_;
    const GlslStageKey& key_;
    GlslStageInfo& info_;
    bool vs_;
    // Text of the function being emitted. run() moves it to main or to a subroutine at each label
    // and then starts it afresh.
    std::string body_;
    int indent_ = 0;
    std::map<uint32_t, std::string> defs_; // def'd float constants
    // Integer and boolean constants defined in the shader are pasted in at their point of use as
    // literals, so they don't raise the uniform counts below.
    std::map<uint32_t, std::string> defis_;
    std::map<uint32_t, bool> defbs_;
    // Set once a constant is indexed through a register. From then on no highest index is known,
    // so the whole constant file must be declared.
    bool relative_ = false;
    // Highest index used plus one, thus 0 when none is used. A shader whose highest plain constant
    // is c7 gives 8.
    uint32_t max_float_ = 0, max_int_ = 0, max_bool_ = 0;
    // Number of open loop blocks, which names the local that saves aL. Starting and ending a loop
    // must change it in step.
    int loop_depth_ = 0;
    // Never reset, so each loop gets a counter name of its own and nested loops don't hide one
    // another's.
    int rep_counter_ = 0;
    bool writes_fog_ = false, writes_psize_ = false, writes_depth_ = false;
    // One bit for each oC register written, bit 0 for oC0.
    uint8_t color_outputs_ = 0;
    bool in_function_ = false;
};

// Maps a register to the name of its GLSL variable. The names must match the globals that run()
// declares. Register types without a case read as zero.
std::string Translator::reg(RegType type, uint32_t n) const
{
    switch (type) {
    case reg_temp:
        return "r" + num(n);
    case reg_input:
        return vs_ ? "v" + num(n) : "pv" + num(n);
    // The same register type is the address register in a vertex shader and a texture coordinate
    // in a pixel shader. a0 is an ivec4, so it is converted for use in float expressions.
    case reg_addr:
        return vs_ ? "vec4(a0)" : "pt" + num(n);
    case reg_rastout:
        return n == 0 ? "oPos" : n == 1 ? "oFog" : "oPts";
    case reg_attrout:
        return "oD" + num(n);
    case reg_texcrdout:
        return "oT" + num(n);
    case reg_colorout:
        return "oC" + num(n);
    case reg_depthout:
        return "oDepth";
    default:
        return "vec4(0.0)";
    }
}

std::string Translator::src(const Instruction& ins, unsigned i, int offset)
{
    const SrcParam& s = ins.src[i];
    std::string e;
    if (s.type == reg_const) {
        const uint32_t n = s.num + uint32_t(offset);
        const uint32_t file = vs_ ? 256 : 32;
        if (s.relative) {
            // Must be set during emission: run() reads it afterwards to decide on the array size
            // and on whether to write cread().
            relative_ = true;
            std::string index =
                s.rel_type == reg_loop ? "aL" : std::string("a0.") + comp[s.rel_component];
            e = "cread(" + num(n) + " + " + index + ")";
        } else if (n >= file) {
            e = "vec4(0.0)";
        } else if (defs_.count(n)) {
            e = "k" + num(n);
        } else {
            max_float_ = std::max(max_float_, n + 1);
            e = std::string(vs_ ? "u_vs_c[" : "u_ps_c[") + num(n) + "]";
        }
    } else {
        e = reg(s.type, s.num + uint32_t(offset));
    }
    if (s.swizzle != swizzle_identity) {
        e += ".";
        for (unsigned c = 0; c < 4; ++c)
            e += comp[swizzle_component(s.swizzle, c)];
    }
    // The modifier goes outside the swizzle, and the negated forms are parenthesised so that
    // callers can append ".x" or ".xyz" to the result.
    switch (s.mod) {
    case srcmod_neg:
        return "(-" + e + ")";
    case srcmod_abs:
        return "abs(" + e + ")";
    case srcmod_absneg:
        return "(-abs(" + e + "))";
    default:
        return e;
    }
}

// Stores a value into the destination under its write mask. The value must be a vec4 expression,
// since the mask selects the same components on both sides: mask yw gives "r0.yw = (value).yw;".
void Translator::write(const Instruction& ins, const std::string& value)
{
    const DstParam& d = ins.dst;
    std::string v = value;
    if (d.result_mods & resmod_saturate)
        v = "clamp(" + v + ", 0.0, 1.0)";
    std::string mask;
    for (unsigned c = 0; c < 4; ++c)
        if (d.mask & (1u << c))
            mask += comp[c];
    if (vs_ && d.type == reg_addr) {
        // vs_1_1 mov truncates towards -inf; mova rounds to nearest.
        const std::string f = ins.opcode == op_mova ? "floor(t + 0.5)" : "floor(t)";
        line("{ vec4 t = " + v + "; a0." + mask + " = ivec4(" + f + ")." + mask + "; }");
        return;
    }
    if (d.type == reg_rastout && d.num == 1)
        writes_fog_ = true;
    if (d.type == reg_rastout && d.num == 2)
        writes_psize_ = true;
    if (d.type == reg_depthout)
        writes_depth_ = true;
    if (d.type == reg_colorout)
        color_outputs_ |= uint8_t(1u << d.num);
    // The parentheses make the mask apply to the whole expression, such as "a + b". One assignment
    // evaluates its right side in full first, so an instruction may read the register it writes.
    line(reg(d.type, d.num) + "." + mask + " = (" + v + ")." + mask + ";");
}

// Appends the GLSL for one instruction to body_. Returns false, with error set, for an unknown
// opcode or a texture read from an undeclared sampler.
bool Translator::emit(const Instruction& ins)
{
    auto s = [&](unsigned i) { return src(ins, i); };
    auto sx = [&](unsigned i) { return scalar(ins, i); };
    switch (ins.opcode) {
    // Definitions and declarations were already gathered by the first pass in run(), so they leave
    // nothing in the body.
    case op_nop:
    case op_dcl:
    case op_def:
    case op_defi:
    case op_defb:
        return true;
    case op_mov:
    case op_mova:
        write(ins, s(0));
        return true;
    case op_add:
        write(ins, s(0) + " + " + s(1));
        return true;
    case op_sub:
        write(ins, s(0) + " - " + s(1));
        return true;
    case op_mul:
        write(ins, s(0) + " * " + s(1));
        return true;
    case op_mad:
        write(ins, s(0) + " * " + s(1) + " + " + s(2));
        return true;
    case op_min:
        write(ins, "min(" + s(0) + ", " + s(1) + ")");
        return true;
    case op_max:
        write(ins, "max(" + s(0) + ", " + s(1) + ")");
        return true;
    case op_rcp:
        // The d3d_ helpers, written out by run(), settle inputs such as zero for which the plain
        // GLSL expression is undefined.
        write(ins, "vec4(d3d_rcp(" + sx(0) + "))");
        return true;
    case op_rsq:
        write(ins, "vec4(d3d_rsq(" + sx(0) + "))");
        return true;
    case op_log:
        write(ins, "vec4(d3d_log(" + sx(0) + "))");
        return true;
    case op_logp:
        // Version 1 returns separate partial results in the four components; later versions copy
        // the single result to all of them.
        if (p_.major == 1)
            write(ins, "d3d_logp(" + sx(0) + ")");
        else
            write(ins, "vec4(d3d_log(" + sx(0) + "))");
        return true;
    case op_exp:
        write(ins, "vec4(exp2(" + sx(0) + "))");
        return true;
    case op_expp:
        if (p_.major == 1)
            write(ins, "d3d_expp(" + sx(0) + ")");
        else
            write(ins, "vec4(exp2(" + sx(0) + "))");
        return true;
    case op_pow:
        write(ins, "vec4(d3d_pow(" + sx(0) + ", " + sx(1) + "))");
        return true;
    case op_dp3:
        write(ins, "vec4(dot(" + s(0) + ".xyz, " + s(1) + ".xyz))");
        return true;
    case op_dp4:
        write(ins, "vec4(dot(" + s(0) + ", " + s(1) + "))");
        return true;
    case op_slt:
        // The comparison gives a bvec4, and converting it to vec4 turns true into 1.0 and false
        // into 0.0.
        write(ins, "vec4(lessThan(" + s(0) + ", " + s(1) + "))");
        return true;
    case op_sge:
        write(ins, "vec4(greaterThanEqual(" + s(0) + ", " + s(1) + "))");
        return true;
    case op_frc:
        write(ins, "fract(" + s(0) + ")");
        return true;
    case op_lit:
        write(ins, "d3d_lit(" + s(0) + ")");
        return true;
    case op_dst:
        write(ins, "vec4(1.0, " + s(0) + ".y * " + s(1) + ".y, " + s(0) + ".z, " + s(1) + ".w)");
        return true;
    case op_lrp:
        // GLSL mix takes the weight last and the value for weight 0 first, hence the reversed
        // order: weight 1 selects source 1.
        write(ins, "mix(" + s(2) + ", " + s(1) + ", " + s(0) + ")");
        return true;
    case op_m4x4:
    case op_m4x3:
    case op_m3x4:
    case op_m3x3:
    case op_m3x2: {
        // The first digit of the name is the length of each dot product and the second the number
        // of rows. m4x3 makes three four-component products from three consecutive registers
        // starting at source 1.
        const bool four = ins.opcode == op_m4x4 || ins.opcode == op_m4x3;
        const int rows = ins.opcode == op_m4x4 || ins.opcode == op_m3x4   ? 4
                         : ins.opcode == op_m4x3 || ins.opcode == op_m3x3 ? 3
                                                                          : 2;
        std::string v = "vec4(";
        for (int r = 0; r < 4; ++r) {
            if (r)
                v += ", ";
            if (r >= rows) {
                // Pads the value to the vec4 that write() needs.
                v += "0.0";
                continue;
            }
            const std::string a = s(0), b = src(ins, 1, r);
            v += four ? "dot(" + a + ", " + b + ")" : "dot(" + a + ".xyz, " + b + ".xyz)";
        }
        write(ins, v + ")");
        return true;
    }
    case op_sgn:
        write(ins, "sign(" + s(0) + ")");
        return true;
    case op_abs:
        write(ins, "abs(" + s(0) + ")");
        return true;
    case op_nrm:
        write(ins, "d3d_nrm(" + s(0) + ")");
        return true;
    case op_crs:
        write(ins, "vec4(cross(" + s(0) + ".xyz, " + s(1) + ".xyz), 0.0)");
        return true;
    case op_sincos:
        write(ins, "vec4(cos(" + sx(0) + "), sin(" + sx(0) + "), 0.0, 0.0)");
        return true;
    case op_dp2add:
        write(ins, "vec4(dot(" + s(0) + ".xy, " + s(1) + ".xy) + " + sx(2) + ")");
        return true;
    case op_cmp:
        // Picks per component: source 1 where source 0 is at least zero, source 2 elsewhere.
        write(ins, "mix(" + s(2) + ", " + s(1) + ", greaterThanEqual(" + s(0) + ", vec4(0.0)))");
        return true;
    case op_tex: {
        const uint32_t unit = ins.src[1].num;
        const bool cube = (info_.cube_samplers >> unit) & 1;
        // The sampler's dcl decides between sampler2D and samplerCube, and run() declares a
        // uniform only for units marked here. Without that bit the generated source would name an
        // unknown variable.
        if (!((info_.samplers >> unit) & 1))
            return fail("texld from an undeclared sampler s" + num(unit));
        const std::string c = s(0);
        const std::string sampler = "u_s" + num(unit);
        std::string v;
        // Projection divides the coordinate by w before the lookup, while bias passes w as the
        // level-of-detail bias of texture().
        if (ins.controls == texld_project)
            v = cube ? "texture(" + sampler + ", " + c + ".xyz / " + c + ".w)"
                     : "texture(" + sampler + ", " + c + ".xy / " + c + ".w)";
        else if (ins.controls == texld_bias)
            v = "texture(" + sampler + ", " + c + (cube ? ".xyz" : ".xy") + ", " + c + ".w)";
        else
            v = "texture(" + sampler + ", " + c + (cube ? ".xyz" : ".xy") + ")";
        write(ins, v);
        return true;
    }
    case op_texkill: {
        // The register to test sits in the destination slot, and its mask names the components.
        // Mask xy yields "x < 0.0 || y < 0.0", so one negative component is enough to discard.
        std::string cond;
        for (unsigned c = 0; c < 4; ++c) {
            if (!(ins.dst.mask & (1u << c)))
                continue;
            if (!cond.empty())
                cond += " || ";
            cond += reg(ins.dst.type, ins.dst.num) + "." + comp[c] + " < 0.0";
        }
        line("if (" + cond + ") discard;");
        return true;
    }
    case op_if: {
        const uint32_t b = ins.src[0].num;
        // A boolean defined in the shader is known now and becomes a literal; otherwise the
        // application's uniform is tested at run time.
        if (defbs_.count(b))
            line(std::string("if (") + (defbs_[b] ? "true" : "false") + ") {");
        else {
            max_bool_ = std::max(max_bool_, b + 1);
            line("if (u_vs_b[" + num(b) + "] != 0) {");
        }
        ++indent_;
        return true;
    }
    case op_else:
        // Steps out for the brace line and back in for the branch. The indent affects only the
        // layout of the text.
        --indent_;
        line("} else {");
        ++indent_;
        return true;
    case op_endif:
    case op_endrep:
        --indent_;
        line("}");
        return true;
    case op_rep:
    case op_loop: {
        // The integer constant is source 1 for loop, whose source 0 is aL, and source 0 for rep.
        const unsigned which = ins.opcode == op_loop ? 1 : 0;
        const uint32_t i = ins.src[which].num;
        std::string iv;
        if (defis_.count(i))
            iv = defis_[i];
        else {
            max_int_ = std::max(max_int_, i + 1);
            iv = "u_vs_i[" + num(i) + "]";
        }
        const std::string k = "k_" + num(uint32_t(rep_counter_++));
        if (ins.opcode == op_rep) {
            // x is the iteration count, held to 0..255, so a negative count runs the body zero
            // times.
            line("for (int " + k + " = 0; " + k + " < clamp(" + iv + ".x, 0, 255); ++" + k + ") {");
        } else {
            // aL belongs to the innermost loop; the outer one's comes back after.
            line("{");
            ++indent_;
            line("int aL_" + num(uint32_t(loop_depth_)) + " = aL;");
            // y is the start of aL and z its step. With constant (3, 4, 2) the body runs three
            // times with aL at 4, 6 and 8.
            line("aL = " + iv + ".y;");
            line("for (int " + k + " = 0; " + k + " < clamp(" + iv + ".x, 0, 255); ++" + k +
                 ", aL += " + iv + ".z) {");
            ++loop_depth_;
        }
        ++indent_;
        return true;
    }
    case op_endloop:
        // Undoes op_loop in reverse: close the for, restore aL from the local saved at this depth,
        // then close the outer block. loop_depth_ must drop first, since the save used its value
        // before the increment.
        --indent_;
        line("}");
        --loop_depth_;
        line("aL = aL_" + num(uint32_t(loop_depth_)) + ";");
        --indent_;
        line("}");
        return true;
    case op_call:
        line("l_" + num(ins.src[0].num) + "();");
        return true;
    case op_callnz: {
        const uint32_t b = ins.src[1].num;
        max_bool_ = std::max(max_bool_, b + 1);
        line("if (u_vs_b[" + num(b) + "] != 0) l_" + num(ins.src[0].num) + "();");
        return true;
    }
    case op_ret: // ends main or the current subroutine
        // The body of main is placed in run_shader(), so this return does not skip the output code
        // that follows the call in main().
        line("return;");
        return true;
    case op_label:
        return true; // handled by run()
    default:
        return fail("opcode " + num(ins.opcode) + " not translated");
    }
}

// Builds the complete source for one stage. out is assigned only at the end, so a failure leaves
// it untouched.
bool Translator::run(std::string& out)
{
    // Declarations first: locals, samplers, inputs.
    std::set<uint32_t> inputs;
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> input_usage;
    uint32_t max_temp = 0;
    // This pass must finish before emission begins: src() needs to know which constants are
    // defined, and texld needs the sampler bits.
    for (const Instruction& ins : p_.instructions) {
        if (ins.opcode == op_def)
            defs_[ins.dst.num] = "vec4(" + float_text(ins.value[0]) + ", " +
                                 float_text(ins.value[1]) + ", " + float_text(ins.value[2]) + ", " +
                                 float_text(ins.value[3]) + ")";
        if (ins.opcode == op_defi)
            defis_[ins.dst.num] = "ivec4(" + std::to_string(int32_t(ins.value[0])) + ", " +
                                  std::to_string(int32_t(ins.value[1])) + ", " +
                                  std::to_string(int32_t(ins.value[2])) + ", " +
                                  std::to_string(int32_t(ins.value[3])) + ")";
        if (ins.opcode == op_defb)
            defbs_[ins.dst.num] = ins.value[0] != 0;
        if (ins.opcode == op_dcl) {
            if (ins.dst.type == reg_sampler) {
                // Checked before the shift, as the unit number becomes a bit in a 16-bit mask.
                if (ins.dst.num >= d3d9_max_texture_stages)
                    return fail("sampler s" + num(ins.dst.num) + " beyond the device's units");
                info_.samplers |= uint16_t(1u << ins.dst.num);
                if (ins.sampler_type == sampler_cube)
                    info_.cube_samplers |= uint16_t(1u << ins.dst.num);
            } else if (vs_ && ins.dst.type == reg_input) {
                input_usage[ins.dst.num] = {ins.usage, ins.usage_index};
            }
        }
        for (unsigned i = 0; i < ins.src_count; ++i)
            if (ins.src[i].type == reg_input)
                inputs.insert(ins.src[i].num);
            else if (ins.src[i].type == reg_temp)
                max_temp = std::max(max_temp, ins.src[i].num + 1);
        if (ins.has_dst && ins.dst.type == reg_temp)
            max_temp = std::max(max_temp, ins.dst.num + 1);
    }
    if (vs_)
        for (uint32_t v : inputs)
            if (!input_usage.count(v))
                return fail("input v" + num(v) + " read without a declaration");

    // Main, then each subroutine after its label.
    std::string main_body;
    std::map<uint32_t, std::string> functions;
    uint32_t current_label = 0;
    for (const Instruction& ins : p_.instructions) {
        // A label closes the text collected so far, which belongs to main for the first label and
        // to the preceding subroutine after that.
        if (ins.opcode == op_label) {
            if (in_function_)
                functions[current_label] = body_;
            else
                main_body = body_;
            body_.clear();
            indent_ = 0;
            in_function_ = true;
            current_label = ins.src[0].num;
            continue;
        }
        if (!emit(ins))
            return false;
    }
    // No label follows the last function, so its text is stored here.
    if (in_function_)
        functions[current_label] = body_;
    else
        main_body = body_;

    std::string s = "#version 330 core\n";
    const char* interp = key_.flat ? "flat " : "";
    const uint32_t file = vs_ ? 256 : 32;
    const std::string cname = vs_ ? "u_vs_c" : "u_ps_c";
    // GLSL has no zero-length arrays, so at least one element is declared. float_count still
    // reports 0 when no uniform constant is read.
    s += "uniform vec4 " + cname + "[" + num(relative_ ? file : std::max(max_float_, 1u)) + "];\n";
    info_.float_count = relative_ ? file : max_float_;
    if (vs_) {
        info_.int_count = max_int_;
        info_.bool_count = max_bool_;
        s += "uniform ivec4 u_vs_i[16];\nuniform int u_vs_b[16];\n";
    }
    // Zero gets a fixed answer in these helpers: rcp and rsq give infinity, log gives minus
    // infinity, pow(0, 0) gives 1, and nrm returns a zero vector unchanged. log, rsq and pow work
    // on the absolute value.
    s += "#define d3d_inf uintBitsToFloat(0x7F800000u)\n"
         "float d3d_rcp(float x) { return x == 0.0 ? d3d_inf : 1.0 / x; }\n"
         "float d3d_rsq(float x) { x = abs(x); return x == 0.0 ? d3d_inf : inversesqrt(x); }\n"
         "float d3d_log(float x) { x = abs(x); return x == 0.0 ? -d3d_inf : log2(x); }\n"
         "float d3d_pow(float x, float y) {\n"
         "    x = abs(x);\n"
         "    if (x == 0.0) return y == 0.0 ? 1.0 : (y > 0.0 ? 0.0 : d3d_inf);\n"
         "    return exp2(y * log2(x));\n"
         "}\n"
         "vec4 d3d_nrm(vec4 v) { float d = dot(v.xyz, v.xyz); return d == 0.0 ? v : v * "
         "inversesqrt(d); }\n";
    // expp(2.5) gives (4, 0.5, 5.657, 1), the power of the whole part, the fraction and the full
    // power. logp(10) gives (3, 1.25, 3.32, 1), the exponent, the mantissa and the full logarithm.
    if (vs_)
        s += "vec4 d3d_lit(vec4 s) {\n"
             "    vec4 r = vec4(1.0, 0.0, 0.0, 1.0);\n"
             "    float p = clamp(s.w, -127.9961, 127.9961);\n"
             "    if (s.x > 0.0) { r.y = s.x; if (s.y > 0.0) r.z = exp2(p * log2(s.y)); }\n"
             "    return r;\n"
             "}\n"
             "vec4 d3d_expp(float x) { float f = floor(x); return vec4(exp2(f), x - f, exp2(x), "
             "1.0); }\n"
             "vec4 d3d_logp(float x) {\n"
             "    x = abs(x);\n"
             "    if (x == 0.0) return vec4(-d3d_inf, 1.0, -d3d_inf, 1.0);\n"
             "    float e = floor(log2(x));\n"
             "    return vec4(e, x / exp2(e), log2(x), 1.0);\n"
             "}\n";
    for (const auto& [n, v] : defs_)
        if (n < file)
            s += "const vec4 k" + num(n) + " = " + v + ";\n";
    if (relative_) {
        // Looks a constant up by a run-time index. The index is held inside the file, so 305 in a
        // vertex shader reads 255, and defined constants are compared first because the uniform
        // array does not hold their values.
        s += "vec4 cread(int i) {\n    i = clamp(i, 0, " + num(file - 1) + ");\n";
        for (const auto& [n, v] : defs_)
            if (n < file)
                s += "    if (i == " + num(n) + ") return k" + num(n) + ";\n";
        s += "    return " + cname + "[i];\n}\n";
    }
    // Registers live outside main so subroutines reach them.
    for (uint32_t r = 0; r < max_temp; ++r)
        s += "vec4 r" + num(r) + " = vec4(0.0);\n";
    if (vs_) {
        s += "ivec4 a0 = ivec4(0);\nint aL = 0;\n";
        for (const auto& [v, u] : input_usage) {
            // An input whose usage has no attribute slot becomes a plain global with the value (0,
            // 0, 0, 1), so the shader still compiles.
            const int loc = glsl_attrib_location(u.first, u.second);
            if (loc >= 0)
                s += "layout(location = " + std::to_string(loc) + ") in vec4 v" + num(v) + ";\n";
            else
                s += "vec4 v" + num(v) + " = vec4(0.0, 0.0, 0.0, 1.0);\n";
        }
        // These starting values reach the pixel stage when the shader leaves an output unwritten:
        // opaque white diffuse, black specular and texture coordinates (0, 0, 0, 1).
        s += "vec4 oPos = vec4(0.0, 0.0, 0.0, 1.0);\nvec4 oFog = vec4(1.0);\nvec4 oPts = "
             "vec4(1.0);\n";
        s += "vec4 oD0 = vec4(1.0);\nvec4 oD1 = vec4(0.0);\n";
        for (int i = 0; i < 8; ++i)
            s += "vec4 oT" + std::to_string(i) + " = vec4(0.0, 0.0, 0.0, 1.0);\n";
        s += "uniform vec2 u_half_pixel;\nuniform vec4 u_clip_planes[6];\nuniform vec4 u_point;\n";
        // The flat qualifier is written on both the output and the input side from the same key
        // field, so the two stages agree. The eight coordinate sets are declared whether used or
        // not, which lets any vertex shader pair with any pixel shader here.
        s += std::string(interp) + "out vec4 v_diffuse;\n" + interp + "out vec4 v_specular;\n";
        s += "out float v_fog;\n";
        for (int i = 0; i < 8; ++i)
            s += "out vec4 v_tc" + std::to_string(i) + ";\n";
        if (key_.clip_mask)
            s += "out float gl_ClipDistance[6];\n";
        // Half a pixel in both directions, less 1/128 of a pixel in y. The pixel stage makes up
        // for that remainder with pixel_lag, so the two numbers must change together.
        s += "const vec2 pixel_shift = vec2(0.5, 0.5 - 1.0 / 128.0);\n";
    } else {
        s += std::string(interp) + "in vec4 v_diffuse;\n" + interp + "in vec4 v_specular;\n";
        s += "in float v_fog;\n";
        for (int i = 0; i < 8; ++i)
            s += "in vec4 v_tc" + std::to_string(i) + ";\n";
        for (uint32_t u = 0; u < 16; ++u)
            if ((info_.samplers >> u) & 1)
                s += std::string("uniform ") +
                     ((info_.cube_samplers >> u) & 1 ? "samplerCube" : "sampler2D") + " u_s" +
                     num(u) + ";\n";
        s += "uniform vec4 u_fog;\nuniform vec4 u_fog_color;\nuniform float u_alpha_ref;\n";
        s += "layout(location = 0) out vec4 o_color;\n";
        // Outputs 1 to 3 exist only if the shader writes them, while o_color is always present and
        // takes oC0.
        for (int i = 1; i < 4; ++i)
            if (color_outputs_ & (1u << i))
                s += "layout(location = " + std::to_string(i) + ") out vec4 o_color" +
                     std::to_string(i) + ";\n";
        for (int i = 0; i < 4; ++i)
            s += "vec4 oC" + std::to_string(i) + " = vec4(0.0);\n";
        s += "vec4 oDepth = vec4(0.0);\n";
        // Writable copies of the varyings, filled in main() before run_shader(). As globals they
        // are visible to subroutines too.
        s += "vec4 pv0, pv1, pt0, pt1, pt2, pt3, pt4, pt5, pt6, pt7;\n";
    }
    // Prototypes come before the bodies because GLSL needs a function declared before a call, and
    // one subroutine may call another that is defined later.
    for (const auto& f : functions)
        s += "void l_" + num(f.first) + "();\n";
    for (const auto& [n, body] : functions)
        s += "void l_" + num(n) + "()\n{\n" + body + "}\n";
    s += "void run_shader()\n{\n" + main_body + "}\n";
    s += "void main()\n{\n";
    if (vs_) {
        s += "    run_shader();\n";
        // Clip distances use the position as the shader wrote it, before the pixel shift below. A
        // plane that is off gets 1.0, which never clips; with no plane on, the array is not
        // written at all.
        s += "    vec4 clip = oPos;\n";
        for (int i = 0; i < 6 && key_.clip_mask; ++i)
            s += "    gl_ClipDistance[" + std::to_string(i) + "] = " +
                 ((key_.clip_mask >> i) & 1 ? "dot(u_clip_planes[" + std::to_string(i) + "], clip)"
                                            : std::string("1.0")) +
                 ";\n";
        // Multiplying by clip.w cancels the later perspective divide, so the shift is the same on
        // screen at any depth. The factor 2 * pixel_shift is (1, 0.984375).
        s += "    clip.xy += vec2(u_half_pixel.x, -u_half_pixel.y) * (2.0 * pixel_shift) * "
             "clip.w;\n"
             "    gl_Position = clip;\n"
             "    v_diffuse = clamp(oD0, 0.0, 1.0);\n"
             "    v_specular = clamp(oD1, 0.0, 1.0);\n";
        for (int i = 0; i < 8; ++i)
            s += "    v_tc" + std::to_string(i) + " = oT" + std::to_string(i) + ";\n";
        // With fog 1 the varying carries w as a distance and the pixel stage computes the factor.
        // Otherwise it carries the factor itself, and 1.0 means no fog.
        if (key_.fog == 1)
            s += "    v_fog = oPos.w;\n";
        else
            s += writes_fog_ ? "    v_fog = clamp(oFog.x, 0.0, 1.0);\n" : "    v_fog = 1.0;\n";
        // An oPts value from the shader replaces the size in u_point.x; both are held between
        // u_point.y and u_point.z.
        s += writes_psize_ ? "    gl_PointSize = clamp(oPts.x, u_point.y, u_point.z);\n"
                           : "    gl_PointSize = clamp(u_point.x, u_point.y, u_point.z);\n";
    } else {
        // Inputs at the true pixel centre, as the fixed-function stage reads them.
        s += "    const float pixel_lag = 1.0 / 128.0;\n";
        // Moves a varying back by pixel_lag along its vertical screen derivative. A flat value is
        // constant across the primitive and is copied as it is.
        const auto at_centre = [&](const std::string& to, const std::string& from, bool flat) {
            s += "    " + to + " = " + from;
            if (!flat)
                s += " - pixel_lag * dFdy(" + from + ")";
            s += ";\n";
        };
        at_centre("pv0", "v_diffuse", key_.flat);
        at_centre("pv1", "v_specular", key_.flat);
        for (int i = 0; i < 8; ++i)
            at_centre("pt" + std::to_string(i), "v_tc" + std::to_string(i), false);
        s += "    run_shader();\n    vec4 col = oC0;\n";
        if (key_.alpha_func) {
            // Indexed by the D3DCMP value, where 1 is never. Entry 0 stays unused because 0 means
            // that no alpha test is wanted.
            static const char* cmp[] = {"",
                                        "false",
                                        "a8 < u_alpha_ref",
                                        "a8 == u_alpha_ref",
                                        "a8 <= u_alpha_ref",
                                        "a8 > u_alpha_ref",
                                        "a8 != u_alpha_ref",
                                        "a8 >= u_alpha_ref"};
            // Rounds alpha to 8 bits before comparing, so u_alpha_ref is on the 0 to 255 scale. An
            // alpha of 0.5 becomes 128.
            s += "    float a8 = floor(clamp(col.a, 0.0, 1.0) * 255.0 + 0.5);\n";
            s += std::string("    if (!(") + cmp[key_.alpha_func & 7] + ")) discard;\n";
        }
        if (key_.fog == 1) {
            std::string f;
            if (key_.fog_mode == D3DFOG_EXP)
                f = "exp(-v_fog * u_fog.z)";
            else if (key_.fog_mode == D3DFOG_EXP2)
                f = "exp(-(v_fog * u_fog.z) * (v_fog * u_fog.z))";
            else
                f = "(u_fog.y - v_fog) / max(u_fog.y - u_fog.x, 1e-20)";
            s += "    col.rgb = mix(u_fog_color.rgb, col.rgb, clamp(" + f + ", 0.0, 1.0));\n";
        } else if (key_.fog) {
            s += "    col.rgb = mix(u_fog_color.rgb, col.rgb, clamp(v_fog, 0.0, 1.0));\n";
        }
        s += "    o_color = col;\n";
        for (int i = 1; i < 4; ++i)
            if (color_outputs_ & (1u << i))
                s += "    o_color" + std::to_string(i) + " = oC" + std::to_string(i) + ";\n";
        // Written only on demand, because assigning gl_FragDepth replaces the rasterised depth,
        // and oDepth starts at zero.
        if (writes_depth_)
            s += "    gl_FragDepth = clamp(oDepth.x, 0.0, 1.0);\n";
    }
    s += "}\n";
    out = std::move(s);
    return true;
}

} // namespace

// Maps a vertex declaration usage to its attribute slot, or -1 if it has none. Transformed and
// untransformed positions share one slot.
int glsl_attrib_location(uint32_t usage, uint32_t index)
{
    switch (usage) {
    case D3DDECLUSAGE_POSITION:
    case D3DDECLUSAGE_POSITIONT:
        return index == 0 ? int(attrib_position) : -1;
    case D3DDECLUSAGE_BLENDWEIGHT:
        return index == 0 ? int(attrib_weight) : -1;
    case D3DDECLUSAGE_NORMAL:
        return index == 0 ? int(attrib_normal) : -1;
    case D3DDECLUSAGE_PSIZE:
        return index == 0 ? int(attrib_psize) : -1;
    case D3DDECLUSAGE_COLOR:
        return index == 0 ? int(attrib_diffuse) : index == 1 ? int(attrib_specular) : -1;
    case D3DDECLUSAGE_TEXCOORD:
        return index < 8 ? int(attrib_texcoord0 + index) : -1;
    case D3DDECLUSAGE_BLENDINDICES:
        return index == 0 ? int(attrib_blend_indices) : -1;
    case D3DDECLUSAGE_TANGENT:
        return index == 0 ? int(attrib_tangent) : -1;
    default:
        return -1;
    }
}

// Returns the GLSL source, or an empty string on failure with the reason in error if the caller
// passed one.
std::string glsl_translate(const ShaderProgram& program, const GlslStageKey& key,
                           GlslStageInfo& info, std::string* error)
{
    info = GlslStageInfo{};
    Translator t(program, key, info);
    std::string out;
    if (t.run(out))
        return out;
    // run() may have set sampler bits before it failed, so they are cleared and the caller never
    // sees a half-filled info.
    info = GlslStageInfo{};
    if (error)
        *error = t.error;
    return {};
}

} // namespace d3d9gl

namespace d3d9gl {

// Rewrites k in place for a draw with at least one programmable stage. Fields that cannot affect
// the remaining fixed-function half are zeroed, so draws that differ only in those share one
// program. With both flags false the stages would still lose all but their coordinate fields.
void shader_draw_key(FfKey& k, bool vertex_shader, bool pixel_shader,
                     const uint32_t (*tss)[d3d9_stage_state_count])
{
    FfKey r{};
    // Both sides of the device's own fog, alpha test, clip planes and shading.
    r.fog = k.fog;
    r.fog_mode = k.fog_mode;
    r.alpha_func = k.alpha_func;
    r.clip_mask = k.clip_mask;
    r.flat = k.flat;
    if (!vertex_shader) {
        FfKey v = k;
        for (FfStageKey& st : v.stages) {
            // The vertex half needs only the coordinate fields of a stage. Clearing the rest keeps
            // texture-blending state, which the pixel shader replaces, out of the key.
            const FfStageKey keep = st;
            st = FfStageKey{};
            st.coord_set = keep.coord_set;
            st.texgen = keep.texgen;
            st.ttff_count = keep.ttff_count;
            st.projected = keep.projected;
        }
        // Every coordinate set reaches the pixel stage.
        for (uint32_t s = v.stage_count; s < 8; ++s) {
            FfStageKey& st = v.stages[s];
            const uint32_t tci = tss[s][D3DTSS_TEXCOORDINDEX];
            st.coord_set = uint8_t(std::min(tci & 0xFFFF, 7u));
            // The low 16 bits choose the coordinate set and the high ones the generation mode:
            // 0x00020001 means set 1 with mode 2. Pretransformed vertices get neither generation
            // nor a texture transform.
            const uint32_t gen = tci >> 16;
            st.texgen = uint8_t(gen <= 4 && !v.rhw ? gen : 0);
            st.ttff_count =
                v.rhw ? 0 : uint8_t(std::min(tss[s][D3DTSS_TEXTURETRANSFORMFLAGS] & 0xFF, 4u));
        }
        v.stage_count = 8;
        v.alpha_func = k.alpha_func;
        r = v;
    }
    if (!pixel_shader && vertex_shader) {
        r.specular_enable = k.specular_enable;
        r.point_sprite = k.point_sprite;
        r.stage_count = k.stage_count;
        for (uint32_t s = 0; s < 8; ++s) {
            r.stages[s] = k.stages[s];
            // The vertex shader supplies the coordinates, so their source makes no difference to
            // the pixel half and must not split the cache.
            r.stages[s].coord_set = 0;
            r.stages[s].texgen = 0;
        }
    }
    k = r;
}

// Returns the program for this pair of shaders and state, building it on first use, or null if
// that failed. The cache owns the program, so the pointer is good only until forget() or clear()
// removes it.
FfProgram* ShaderProgramCache::get(const ShaderStage& vs, const ShaderStage& ps, const FfKey& key)
{
    // The raw bytes of the key are compared, padding included, so equal states must be stored with
    // equal bytes to find the same program. Appending both serials keeps different shaders apart.
    std::string k(reinterpret_cast<const char*>(&key), sizeof key);
    k.append(reinterpret_cast<const char*>(&vs.serial), sizeof vs.serial);
    k.append(reinterpret_cast<const char*>(&ps.serial), sizeof ps.serial);
    auto it = programs_.find(k);
    if (it != programs_.end())
        return it->second.program.get();
    GlslStageKey sk;
    sk.fog = key.fog;
    sk.fog_mode = key.fog_mode;
    sk.alpha_func = key.alpha_func;
    sk.clip_mask = key.clip_mask;
    sk.flat = key.flat;
    GlslStageInfo vinfo, pinfo;
    std::string error;
    std::string vsrc =
        vs.program ? glsl_translate(*vs.program, sk, vinfo, &error) : ff_vertex_source(key);
    std::string fsrc;
    if (!vsrc.empty())
        fsrc =
            ps.program ? glsl_translate(*ps.program, sk, pinfo, &error) : ff_fragment_source(key);
    std::unique_ptr<FfProgram> prog;
    if (vsrc.empty() || fsrc.empty()) {
        std::fprintf(stderr, "d3d9 gl: shader not translated: %s\n", error.c_str());
    } else if (GLuint p = link_program(vsrc.c_str(), fsrc.c_str())) {
        prog = make_program(p);
        prog->vs_float_count = vinfo.float_count;
        prog->ps_float_count = pinfo.float_count;
        prog->ps_samplers = pinfo.samplers;
        prog->ps_cube_samplers = pinfo.cube_samplers;
    }
    // Taken before the move below, which leaves prog empty.
    FfProgram* raw = prog.get();
    // A null result is stored too, so a shader that cannot be built is neither translated nor
    // reported again on the next draw. The serials are kept for forget().
    programs_.emplace(std::move(k), Entry{vs.serial, ps.serial, std::move(prog)});
    return raw;
}

// Drops each program that uses this serial in either stage, along with its failed entries. One
// shader may sit in many entries, as it is paired with other shaders and states.
void ShaderProgramCache::forget(uint32_t serial)
{
    for (auto it = programs_.begin(); it != programs_.end();) {
        if (it->second.vs_serial == serial || it->second.ps_serial == serial) {
            // A cached failure has no program to delete, and the GL entry point may be null.
            if (it->second.program && gl.DeleteProgram)
                gl.DeleteProgram(it->second.program->program);
            it = programs_.erase(it);
        } else {
            ++it;
        }
    }
}

// Deletes the GL programs before dropping the entries. Pointers handed out by get() end here.
void ShaderProgramCache::clear()
{
    for (auto& [k, e] : programs_)
        if (e.program && gl.DeleteProgram)
            gl.DeleteProgram(e.program->program);
    programs_.clear();
}

} // namespace d3d9gl
