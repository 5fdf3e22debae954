/*
 * A shader token stream is decoded in one forward pass that also validates it, and single
 * instructions can be printed as text. The version token comes first, because it picks the opcode
 * set and register limits that later checks rely on. Each instruction is looked up in the opcode
 * table, its operands are read as the table entry demands, and it joins the program only after its
 * block nesting is checked. Call targets are resolved at the end token, as a label may follow its
 * call. The size, validation and constant table queries all run this full read and keep just the
 * part they need.
 */
#include "d3d9/ShaderTokens.h"

#include <cstring>
#include <utility>

namespace d3d9sh {

namespace {

constexpr uint32_t vs11 = version_token(Stage::vertex, 1, 1);
constexpr uint32_t vs20 = version_token(Stage::vertex, 2, 0);
constexpr uint32_t ps20 = version_token(Stage::pixel, 2, 0);

// Gathers the split type: bits 28-30 give its low three bits and bits 11-12 the upper two. For
// 0xA0000800 that is 2 | 8 = 10, a sampler.
RegType param_type(uint32_t t)
{
    return static_cast<RegType>(((t >> 28) & 7) | ((t >> 8) & 0x18));
}

// The number of registers of a type, with 0 meaning that the stage or version lacks the type
// altogether. Types without a case, such as the predicate, also end up at 0 and are thereby
// refused.
uint32_t file_size(const RegisterLimits& lim, Stage stage, RegType type)
{
    switch (type) {
    case reg_temp:
        return lim.temps;
    case reg_input:
        return lim.inputs;
    case reg_const:
        return lim.floats;
    // Address and texture registers share the value 3, so the stage alone tells them apart.
    case reg_addr: // reg_texture on the pixel stage
        return stage == Stage::vertex ? 1 : lim.textures;
    case reg_rastout:
        return stage == Stage::vertex ? 3 : 0;
    case reg_attrout:
        return stage == Stage::vertex ? lim.color_outputs : 0;
    case reg_texcrdout:
        return stage == Stage::vertex ? lim.tex_outputs : 0;
    case reg_constint:
        return lim.ints;
    case reg_colorout:
        return stage == Stage::pixel ? lim.color_outputs : 0;
    case reg_depthout:
        return stage == Stage::pixel ? 1 : 0;
    case reg_sampler:
        return lim.samplers;
    case reg_constbool:
        return lim.bools;
    // A label count above zero stands in for flow control here, so changing the label limits also
    // decides whether aL exists.
    case reg_loop:
        return lim.labels ? 1 : 0; // with flow control only
    case reg_label:
        return lim.labels;
    default:
        return 0;
    }
}

// Walks one stream; every refusal names the token where it happened.
class Reader
{
public:
    Reader(const uint32_t* tokens, size_t max_tokens, ShaderProgram& out)
        : t_(tokens), n_(max_tokens), out_(out)
    {}

    bool run();
    std::string error;

private:
    // Returns false so that a check can record its message and leave in one statement.
    bool fail(std::string msg)
    {
        error = std::move(msg) + " at token " + std::to_string(pos_);
        return false;
    }
    // Fetches the next operand token, bounded by the stream as well as by the stated length of the
    // current instruction. An operand can therefore never be taken from the instruction that
    // follows.
    bool take(uint32_t& tok)
    {
        if (pos_ >= n_ || pos_ >= end_)
            return fail("truncated instruction");
        tok = t_[pos_++];
        return true;
    }
    bool read_instruction(uint32_t tok);
    bool read_dst(Instruction& ins, bool for_dcl);
    bool read_src(Instruction& ins, SrcParam& src, unsigned index);
    bool check_register(RegType type, uint32_t num);
    bool source_type_allowed(const Instruction& ins, RegType type, unsigned index) const;
    bool dst_type_allowed(const Instruction& ins, RegType type) const;
    bool check_flow(const Instruction& ins);

    const uint32_t* t_;
    size_t n_;
    ShaderProgram& out_;
    size_t pos_ = 0;
    size_t end_ = 0; // end of the current instruction (SIZE_MAX while unknown)
    // The ver_* bit of the stream, tested against the versions of each opcode.
    uint8_t ver_ = 0;
    RegisterLimits lim_{};
    // Openers of the blocks still open, innermost last.
    std::vector<uint16_t> blocks_;
    std::vector<uint32_t> labels_defined_;
    std::vector<uint32_t> labels_called_;
    // Set by the first instruction that is neither a declaration nor a constant definition; from
    // then on definitions are refused.
    bool code_seen_ = false;
};

// For a relative source this covers the base number alone, as the value of the address register is
// not known here.
bool Reader::check_register(RegType type, uint32_t num)
{
    uint32_t size = file_size(lim_, out_.stage, type);
    if (size == 0)
        return fail("register type " + std::to_string(type) + " not in this version");
    if (num >= size)
        return fail("register " + std::to_string(num) + " of type " + std::to_string(type) +
                    " out of range");
    return true;
}

// Needs ins.info and the opcode set beforehand, since the permitted types depend on both.
bool Reader::dst_type_allowed(const Instruction& ins, RegType type) const
{
    if (ins.info->kind == OperandKind::def)
        return type == reg_const;
    if (ins.info->kind == OperandKind::defi)
        return type == reg_constint;
    if (ins.info->kind == OperandKind::defb)
        return type == reg_constbool;
    if (ins.info->kind == OperandKind::dcl) {
        if (out_.stage == Stage::vertex)
            return type == reg_input;
        return type == reg_input || type == reg_texture || type == reg_sampler;
    }
    if (out_.stage == Stage::vertex) {
        // The address register is written by mova, or by plain mov in vs_1_1, which has no mova.
        // The next check is the other half of the rule: mova may write nothing else.
        if (type == reg_addr)
            return ins.opcode == op_mova || (ver_ == ver_vs11 && ins.opcode == op_mov);
        if (ins.opcode == op_mova)
            return false;
        return type == reg_temp || type == reg_rastout || type == reg_attrout ||
               type == reg_texcrdout;
    }
    // texkill carries the register it tests in the destination slot, which is why a texture
    // coordinate is allowed there.
    if (ins.opcode == op_texkill)
        return type == reg_temp || type == reg_texture;
    return type == reg_temp || type == reg_colorout || type == reg_depthout;
}

// index is the position among the sources, because some opcodes want a different type in each.
// Integer and boolean constants, labels and samplers pass only through the cases below, never as
// ordinary operands.
bool Reader::source_type_allowed(const Instruction& ins, RegType type, unsigned index) const
{
    switch (ins.opcode) {
    case op_loop:
        return index == 0 ? type == reg_loop : type == reg_constint;
    case op_rep:
        return type == reg_constint;
    case op_if:
        return type == reg_constbool;
    case op_call:
    case op_label:
        return type == reg_label;
    case op_callnz:
        return index == 0 ? type == reg_label : type == reg_constbool;
    // Slot 1 names the sampler; the coordinate in slot 0 falls through to the general pixel rule.
    case op_tex:
        if (index == 1)
            return type == reg_sampler;
        break;
    default:
        break;
    }
    if (out_.stage == Stage::vertex)
        return type == reg_temp || type == reg_input || type == reg_const;
    return type == reg_temp || type == reg_input || type == reg_const || type == reg_texture;
}

// for_dcl lets an empty mask through, because the mask means nothing for a sampler; the dcl case
// checks it again for other registers.
bool Reader::read_dst(Instruction& ins, bool for_dcl)
{
    uint32_t tok;
    if (!take(tok))
        return false;
    if (!(tok & 0x80000000u))
        return fail("parameter token without its marker bit");
    DstParam& d = ins.dst;
    d.type = param_type(tok);
    d.num = tok & 0x7FF;
    d.mask = static_cast<uint8_t>((tok >> 16) & 0xF);
    d.result_mods = static_cast<uint8_t>((tok >> 20) & 0xF);
    // Sign-extends a four-bit value by moving it to the top of an int8_t and back: 0xF becomes
    // 0xF0, which is -16, then -1.
    d.shift = static_cast<int8_t>(static_cast<int8_t>((tok >> 24) & 0xF) << 4) >> 4;
    ins.has_dst = true;
    if (tok & relative_bit)
        return fail("relative destination");
    if (tok & 0x0000C000u)
        return fail("reserved destination bits");
    if (d.shift != 0)
        return fail("result shift");
    if (d.mask == 0 && !for_dcl)
        return fail("empty write mask");
    if (d.result_mods & ~(resmod_saturate | resmod_partial_precision | resmod_centroid))
        return fail("unknown result modifier");
    if (!dst_type_allowed(ins, d.type))
        return fail("destination register type " + std::to_string(d.type) + " not allowed");
    return check_register(d.type, d.num);
}

// Reads one source, plus the address token that follows a relative one in versions after vs_1_1.
// index selects the type rule for the slot.
bool Reader::read_src(Instruction& ins, SrcParam& s, unsigned index)
{
    uint32_t tok;
    if (!take(tok))
        return false;
    if (!(tok & 0x80000000u))
        return fail("parameter token without its marker bit");
    s.type = param_type(tok);
    s.num = tok & 0x7FF;
    s.swizzle = static_cast<uint8_t>((tok >> 16) & 0xFF);
    s.mod = static_cast<SrcMod>((tok >> 24) & 0xF);
    s.relative = (tok & relative_bit) != 0;
    if (tok & 0x0000C000u)
        return fail("reserved source bits");
    if (s.mod != srcmod_none && s.mod != srcmod_neg && s.mod != srcmod_abs &&
        s.mod != srcmod_absneg)
        return fail("source modifier " + std::to_string(s.mod) + " not in this version");
    if (!source_type_allowed(ins, s.type, index))
        return fail("source register type " + std::to_string(s.type) + " not allowed");
    if (!check_register(s.type, s.num))
        return false;
    if (!s.relative)
        return true;
    if (out_.stage == Stage::pixel)
        return fail("relative addressing on the pixel stage");
    if (s.type != reg_const)
        return fail("relative addressing of a register other than c#");
    // vs_1_1 has no separate address token, so a0.x is filled in; taking another token here would
    // swallow the next operand.
    if (ver_ == ver_vs11) {
        s.rel_type = reg_addr;
        s.rel_num = 0;
        s.rel_component = 0;
        return true;
    }
    uint32_t rel;
    if (!take(rel))
        return false;
    if (!(rel & 0x80000000u))
        return fail("address token without its marker bit");
    s.rel_type = param_type(rel);
    s.rel_num = rel & 0x7FF;
    // Only the two lowest swizzle bits count, as an address is a single component.
    s.rel_component = static_cast<uint8_t>((rel >> 16) & 3);
    if (s.rel_type != reg_addr && s.rel_type != reg_loop)
        return fail("relative addressing through a register other than a0 or aL");
    // a0 and aL are each the only register of their type. This token does not pass through
    // check_register, so the number is tested here.
    if (s.rel_num != 0)
        return fail("address register out of range");
    return true;
}

// Keeps the block stack and the label lists in step with the instruction. It reads src[0] for
// labels and calls, so it must run after the operands are decoded.
bool Reader::check_flow(const Instruction& ins)
{
    // Pops the innermost block only when it matches the closing instruction, so crossed blocks
    // such as loop, if, endloop are refused.
    auto close = [&](uint16_t opener, const char* what) {
        if (blocks_.empty() || blocks_.back() != opener)
            return fail(std::string(what) + " without its opening");
        blocks_.pop_back();
        return true;
    };
    switch (ins.opcode) {
    case op_if:
    case op_loop:
    case op_rep:
        if (blocks_.size() >= 24)
            return fail("flow control nested too deep");
        blocks_.push_back(ins.opcode);
        return true;
    case op_else:
        if (blocks_.empty() || blocks_.back() != op_if)
            return fail("else without if");
        // Replacing the opener makes a second else fail the test above, because the top is no
        // longer op_if.
        blocks_.back() = op_else;
        return true;
    case op_endif:
        // Turns an else branch back into its if, so one close handles both forms: if, else, endif
        // takes the top from op_if to op_else to op_if and then pops it.
        if (!blocks_.empty() && blocks_.back() == op_else)
            blocks_.back() = op_if;
        return close(op_if, "endif");
    case op_endloop:
        return close(op_loop, "endloop");
    case op_endrep:
        return close(op_rep, "endrep");
    case op_label:
        if (!blocks_.empty())
            return fail("label inside a block");
        for (uint32_t l : labels_defined_)
            if (l == ins.src[0].num)
                return fail("label defined twice");
        labels_defined_.push_back(ins.src[0].num);
        return true;
    case op_call:
    case op_callnz:
        // The target is only noted, since its label may come later in the stream; run() looks it
        // up at the end token.
        labels_called_.push_back(ins.src[0].num);
        return true;
    default:
        return true;
    }
}

// tok has already been consumed, so pos_ stands on the first operand. The instruction is appended
// only when everything about it has been accepted.
bool Reader::read_instruction(uint32_t tok)
{
    Instruction ins;
    ins.offset = static_cast<uint32_t>(pos_ - 1);
    ins.opcode = static_cast<uint16_t>(tok & 0xFFFF);
    ins.controls = static_cast<uint8_t>((tok >> 16) & 0xFF);
    ins.predicated = (tok & (1u << 28)) != 0;
    ins.length = (tok >> 24) & 0xF;
    if (tok & 0xE0000000u)
        return fail("reserved instruction bits");
    // Controls must match exactly, so stray control bits on an opcode without variants are refused
    // as unknown.
    ins.info = find_opcode(ins.opcode, ins.controls);
    if (!ins.info)
        return fail("unknown opcode " + std::to_string(ins.opcode) + " controls " +
                    std::to_string(ins.controls));
    if (!(ins.info->versions & ver_))
        return fail("opcode " + std::string(ins.info->mnemonic) + " not in this version");
    if (ins.predicated)
        return fail("predicated instruction");
    // A vs_1_1 instruction may leave its length at zero, in which case the operand counts of the
    // table decide where it ends. For the other versions zero really means no operands.
    bool sized = ver_ != ver_vs11 || ins.length != 0;
    end_ = sized ? pos_ + ins.length : SIZE_MAX;
    if (sized && end_ > n_)
        return fail("instruction runs past the end");

    switch (ins.info->kind) {
    case OperandKind::dcl: {
        uint32_t d;
        if (!take(d))
            return false;
        if (!(d & 0x80000000u))
            return fail("dcl token without its marker bit");
        if (!read_dst(ins, true))
            return false;
        if (ins.dst.result_mods & resmod_saturate)
            return fail("saturated declaration");
        // The register type decides how the dcl token is read: bits 27-30 hold a texture kind for
        // a sampler, while the low bits and bits 16-19 hold usage and index otherwise.
        if (ins.dst.type == reg_sampler) {
            ins.sampler_type = static_cast<SamplerType>((d >> 27) & 0xF);
            if (ins.sampler_type != sampler_2d && ins.sampler_type != sampler_cube)
                return fail("sampler kind " + std::to_string(ins.sampler_type) + " not supported");
        } else {
            ins.usage = d & 0x1F;
            ins.usage_index = (d >> 16) & 0xF;
            // Usages 0 to 13 are the ones disassemble() has names for.
            if (out_.stage == Stage::vertex && ins.usage > 13)
                return fail("unknown usage " + std::to_string(ins.usage));
            if (ins.dst.mask == 0)
                return fail("empty write mask");
        }
        break;
    }
    case OperandKind::def:
    case OperandKind::defi:
    case OperandKind::defb: {
        if (!read_dst(ins, false))
            return false;
        if (ins.dst.result_mods != 0 || ins.dst.mask != mask_all)
            return fail("constant definition with a modifier or mask");
        // Values are kept as raw 32-bit words; the opcode tells later whether they are floats,
        // integers or a boolean.
        unsigned count = ins.info->kind == OperandKind::defb ? 1 : 4;
        for (unsigned i = 0; i < count; ++i)
            if (!take(ins.value[i]))
                return false;
        break;
    }
    case OperandKind::plain:
        if (ins.info->dsts && !read_dst(ins, false))
            return false;
        for (unsigned i = 0; i < ins.info->srcs; ++i)
            if (!read_src(ins, ins.src[i], i))
                return false;
        ins.src_count = ins.info->srcs;
        // read_dst() accepts centroid because declarations share it, so ordinary instructions have
        // to refuse it here.
        if (ins.has_dst && (ins.dst.result_mods & resmod_centroid))
            return fail("centroid outside a declaration");
        break;
    }
    // Constants are defined ahead of the code that reads them.
    const bool definition = ins.info->kind == OperandKind::def ||
                            ins.info->kind == OperandKind::defi ||
                            ins.info->kind == OperandKind::defb;
    if (definition && code_seen_)
        return fail("constant defined after the first instruction");
    // Declarations leave the flag alone, so constants may still be defined after them. Even a nop
    // counts as code.
    if (!definition && ins.info->kind != OperandKind::dcl)
        code_seen_ = true;
    // take() already stops reads beyond the stated length, so this catches leftovers: a mov of
    // length 3 uses two tokens and is refused.
    if (sized && pos_ != end_)
        return fail("instruction length " + std::to_string(ins.length) + " does not match");
    // Derives the length that was not stated. A mov at token 1 has operands at 2 and 3, so pos_ is
    // 4 and the length is 4 - 1 - 1 = 2.
    if (!sized)
        ins.length = static_cast<uint32_t>(pos_ - ins.offset - 1);
    end_ = SIZE_MAX;
    if (!check_flow(ins))
        return false;
    out_.instructions.push_back(ins);
    return true;
}

// Sets the version, limits and stage before the first instruction, as the register and opcode
// checks depend on them. Success comes only from reaching the end token, never from running out of
// input.
bool Reader::run()
{
    if (!t_ || n_ == 0)
        return fail("empty stream");
    uint32_t version = t_[0];
    ver_ = version_bit(version);
    if (!ver_)
        return fail("shader version refused");
    lim_ = register_limits(version);
    out_.version = version;
    out_.stage = (version >> 16) == 0xFFFE ? Stage::vertex : Stage::pixel;
    out_.major = (version >> 8) & 0xFF;
    out_.minor = version & 0xFF;
    pos_ = 1;
    end_ = SIZE_MAX;
    while (pos_ < n_) {
        uint32_t tok = t_[pos_++];
        // The whole token is compared. One with 0xFFFF in the low half and other bits set goes on
        // to read_instruction() and fails there as an unknown opcode.
        if (tok == end_token) {
            if (!blocks_.empty())
                return fail("flow control block left open");
            for (uint32_t called : labels_called_) {
                bool found = false;
                for (uint32_t l : labels_defined_)
                    found = found || l == called;
                if (!found)
                    return fail("call to an undefined label");
            }
            // pos_ is already past the end token, so the count includes it.
            out_.token_count = static_cast<uint32_t>(pos_);
            return true;
        }
        if ((tok & 0xFFFF) == op_comment) {
            if (tok & 0x80000000u)
                return fail("reserved comment bit");
            size_t size = (tok >> 16) & 0x7FFF;
            // Comparing with what remains, instead of adding size to pos_, keeps the sum from
            // overflowing.
            if (size > n_ - pos_)
                return fail("comment runs past the end");
            // The size test comes first so that an empty comment does not make t_[pos_] read the
            // token after it. Only the first matching comment is recorded, and its byte count
            // includes the fourcc: 10 tokens give 40 bytes.
            if (size >= 1 && t_[pos_] == ctab_fourcc && out_.ctab_bytes == 0) {
                out_.ctab_offset = static_cast<uint32_t>(pos_);
                out_.ctab_bytes = static_cast<uint32_t>(size * 4);
            }
            pos_ += size;
            continue;
        }
        if (!read_instruction(tok))
            return false;
    }
    return fail("stream without an end token");
}

const char* register_prefix(RegType type, Stage stage)
{
    switch (type) {
    case reg_temp:
        return "r";
    case reg_input:
        return "v";
    case reg_const:
        return "c";
    case reg_addr:
        return stage == Stage::vertex ? "a" : "t";
    case reg_attrout:
        return "oD";
    case reg_texcrdout:
        return "oT";
    case reg_constint:
        return "i";
    case reg_colorout:
        return "oC";
    case reg_sampler:
        return "s";
    case reg_constbool:
        return "b";
    case reg_label:
        return "l";
    case reg_predicate:
        return "p";
    default:
        return "?";
    }
}

// Position, fog, point size, depth and the loop counter have names of their own and must be
// handled before the prefix and number form.
std::string register_name(RegType type, uint32_t num, Stage stage)
{
    if (type == reg_rastout) {
        static const char* const names[] = {"oPos", "oFog", "oPts"};
        return num < 3 ? names[num] : "oRast" + std::to_string(num);
    }
    if (type == reg_depthout)
        return "oDepth";
    if (type == reg_loop)
        return "aL";
    return register_prefix(type, stage) + std::to_string(num);
}

// A full mask prints nothing; otherwise the written components follow in xyzw order, so 5 gives
// ".xz".
std::string mask_text(uint8_t mask)
{
    if (mask == mask_all)
        return {};
    std::string s = ".";
    for (unsigned i = 0; i < 4; ++i)
        if (mask & (1u << i))
            s += "xyzw"[i];
    return s;
}

std::string swizzle_text(uint8_t swz)
{
    if (swz == swizzle_identity)
        return {};
    std::string s = ".";
    for (unsigned i = 0; i < 4; ++i)
        s += "xyzw"[swizzle_component(swz, i)];
    // A replicated component prints once (".x" for ".xxxx").
    if (s[1] == s[2] && s[2] == s[3] && s[3] == s[4])
        s.resize(2);
    return s;
}

} // namespace

// Several entries can share an opcode, as the three texld forms do, so controls are part of the
// key. The result points into the static table and stays valid after the read that stored it.
const OpcodeInfo* find_opcode(uint16_t opcode, uint8_t controls)
{
    for (const OpcodeInfo& info : opcode_table)
        if (info.opcode == opcode && info.controls == controls)
            return &info;
    return nullptr;
}

// Matches the whole name with its case, so a modifier such as "_sat" has to be cut off before the
// call.
const OpcodeInfo* find_mnemonic(std::string_view mnemonic)
{
    for (const OpcodeInfo& info : opcode_table)
        if (info.mnemonic == mnemonic)
            return &info;
    return nullptr;
}

uint8_t version_bit(uint32_t version)
{
    switch (version) {
    case vs11:
        return ver_vs11;
    case vs20:
        return ver_vs20;
    case ps20:
        return ver_ps20;
    default:
        return 0;
    }
}

// The values are positional and follow the field order of RegisterLimits, so inserting or moving a
// field there means changing each row here.
RegisterLimits register_limits(uint32_t version)
{
    switch (version) {
    case vs11:
        return {12, 16, 256, 0, 0, 0, 0, 8, 2, 0};
    case vs20:
        return {12, 16, 256, 16, 16, 0, 0, 8, 2, 16};
    case ps20:
        return {12, 2, 32, 0, 0, 8, 16, 0, 4, 0};
    default:
        return {};
    }
}

// The reader fills out as it goes, so a failure partway would leave a partial program; clearing it
// again keeps the promise of an empty result. error is left untouched on success.
bool read_shader(const uint32_t* tokens, size_t max_tokens, ShaderProgram& out, std::string* error)
{
    out = ShaderProgram{};
    Reader reader(tokens, max_tokens, out);
    if (reader.run())
        return true;
    out = ShaderProgram{};
    if (error)
        *error = reader.error;
    return false;
}

bool validate_shader(const uint32_t* tokens, size_t max_tokens, std::string* error)
{
    ShaderProgram program;
    return read_shader(tokens, max_tokens, program, error);
}

size_t shader_size(const uint32_t* tokens, size_t max_tokens)
{
    ShaderProgram program;
    return read_shader(tokens, max_tokens, program) ? program.token_count : 0;
}

// offset and bytes keep their old values when the result is false.
bool find_constant_table(const uint32_t* tokens, size_t max_tokens, uint32_t& offset,
                         uint32_t& bytes)
{
    ShaderProgram program;
    if (!read_shader(tokens, max_tokens, program) || program.ctab_bytes == 0)
        return false;
    offset = program.ctab_offset;
    bytes = program.ctab_bytes;
    return true;
}

// Builds the text in the order mnemonic, suffixes, destination, sources, constant values. It also
// takes instructions without a table entry, which print as "op" and their number.
std::string disassemble(const Instruction& ins, Stage stage)
{
    std::string s = ins.info ? std::string(ins.info->mnemonic) : "op" + std::to_string(ins.opcode);
    if (ins.opcode == op_dcl) {
        if (ins.dst.type == reg_sampler)
            s += ins.sampler_type == sampler_cube ? "_cube" : "_2d";
        else if (stage == Stage::vertex) {
            static const char* const usages[] = {
                "position", "blendweight", "blendindices", "normal", "psize", "texcoord", "tangent",
                "binormal", "tessfactor",  "positiont",    "color",  "fog",   "depth",    "sample"};
            // The range test keeps the index inside the name table when the instruction did not
            // come from the reader; such usages print as "position". An index of zero is left out,
            // so usage 5 with index 1 gives "_texcoord1".
            s += std::string("_") + usages[ins.usage < 14 ? ins.usage : 0];
            if (ins.usage_index)
                s += std::to_string(ins.usage_index);
        }
    }
    if (ins.has_dst && (ins.dst.result_mods & resmod_saturate))
        s += "_sat";
    if (ins.has_dst && (ins.dst.result_mods & resmod_partial_precision))
        s += "_pp";
    bool first = true;
    // Puts a space before the first operand and a comma before later ones, whichever kind comes
    // first.
    auto sep = [&] {
        s += first ? " " : ", ";
        first = false;
    };
    if (ins.has_dst) {
        sep();
        s += register_name(ins.dst.type, ins.dst.num, stage) + mask_text(ins.dst.mask);
    }
    for (unsigned i = 0; i < ins.src_count; ++i) {
        const SrcParam& p = ins.src[i];
        sep();
        std::string reg;
        if (p.relative)
            reg = "c[" + register_name(p.rel_type, p.rel_num, stage) + "." +
                  "xyzw"[p.rel_component] + " + " + std::to_string(p.num) + "]";
        else
            reg = register_name(p.type, p.num, stage);
        reg += swizzle_text(p.swizzle);
        // The two modifier tests overlap on purpose: absneg passes both and prints as "-c3_abs",
        // the negation applying to the absolute value.
        if (p.mod == srcmod_abs || p.mod == srcmod_absneg)
            reg += "_abs";
        if (p.mod == srcmod_neg || p.mod == srcmod_absneg)
            reg = "-" + reg;
        s += reg;
    }
    // Definitions have no sources, so their number of values comes from the opcode.
    unsigned values = ins.opcode == op_defb                             ? 1
                      : (ins.opcode == op_def || ins.opcode == op_defi) ? 4
                                                                        : 0;
    for (unsigned i = 0; i < values; ++i) {
        sep();
        if (ins.opcode == op_def) {
            float f;
            // Copies the bits into a float; a plain conversion would print the integer value of
            // the pattern, 1065353216 for 1.0.
            std::memcpy(&f, &ins.value[i], sizeof f);
            s += std::to_string(f);
        } else if (ins.opcode == op_defb)
            s += ins.value[i] ? "true" : "false";
        else
            s += std::to_string(static_cast<int32_t>(ins.value[i]));
    }
    return s;
}

} // namespace d3d9sh
