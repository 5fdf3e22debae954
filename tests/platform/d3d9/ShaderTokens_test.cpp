// The shader token reader: what it decodes from streams of each accepted
// version, and every kind of stream it refuses (with the program left empty).
#include "d3d9/D3D9.h"
#include "d3d9/ShaderTokens.h"
#include "platform/d3d9/ShaderStream.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace shs;

namespace {

// ps_2_0 with a constant table, a sampler, a texture input and modifiers.
std::vector<uint32_t> pixel_program()
{
    // The reader test indexes this program by position, so inserting or reordering instructions
    // shifts its expectations: def is 0, the t0 and s2 declarations are 1 and 2, texld is 3, mad
    // is 4 and mov is 5. The constant table is a comment and takes no index. Register c31 is the
    // highest constant read here; the refusal test uses c32.
    return Stream(ps20)
        .raw_words(constant_table(ps20, {}))
        .def(3, 0.5f, -1.0f, 2.0f, 0.0f)
        .dcl(0x80000000u, D(reg_texture, 0, mask_x | mask_y))
        .dcl(dcl_sampler_token(sampler_2d), D(reg_sampler, 2))
        .op(op_tex, {D(reg_temp, 0), S(reg_texture, 0), S(reg_sampler, 2)}, texld_project)
        .op(op_mad,
            {D(reg_temp, 1, mask_x | mask_w, resmod_saturate), S(reg_temp, 0, rep(1), srcmod_neg),
             S(reg_const, 3, swizzle(3, 2, 1, 0), srcmod_abs), S(reg_const, 31)})
        .op(op_mov, {D(reg_colorout, 0), S(reg_temp, 1)})
        .done();
}

// vs_2_0 with a declaration, a loop over aL, relative addressing and a bool if.
std::vector<uint32_t> vertex_program()
{
    // Positions matter here too: dcl 0, defi 1, mova 2, loop 3, add 4, endloop 5, if 6, mov 7,
    // endif 8, mov 9. The integer constant gives the loop 4 passes with aL starting at 1 and
    // stepping by 2, so c[aL + 10] reads c11, c13, c15 and c17. The table names c0 to c255 as one
    // array, which covers these relative reads. Each relative source is followed by its own
    // address token, aL in the add and a0.x in the mov.
    return Stream(vs20)
        .raw_words(constant_table(vs20, {{"c", 0, 256}}))
        .dcl(dcl_usage_token(D3DDECLUSAGE_TEXCOORD, 3), D(reg_input, 4))
        .defi(0, 4, 1, 2, 0)
        .op(op_mova, {D(reg_addr, 0, mask_x), S(reg_input, 4, rep(0))})
        .op(op_loop, {S(reg_loop, 0), S(reg_constint, 0)})
        .op(op_add, {D(reg_temp, 0), S(reg_temp, 0),
                     src_token(reg_const, 10, swizzle_identity, srcmod_none, true),
                     src_token(reg_loop, 0, rep(0))})
        .op(op_endloop, {})
        .op(op_if, {S(reg_constbool, 15)})
        .op(op_mov, {D(reg_texcrdout, 7), src_token(reg_const, 2, rep(2), srcmod_none, true),
                     src_token(reg_addr, 0, rep(0))})
        .op(op_endif, {})
        .op(op_mov, {D(reg_rastout, rastout_position), S(reg_temp, 0)})
        .done();
}

// Checks one decoded field at a time against the values the builder was given, then the text form,
// which ties several of them together.
TEST(ShaderTokens, DecodesEveryPartOfAPixelProgram)
{
    // Kept in a named vector because the reader takes only a pointer and a count, and the same
    // tokens are parsed again at the end.
    const std::vector<uint32_t> t = pixel_program();
    ShaderProgram p;
    std::string error;
    ASSERT_TRUE(read_shader(t.data(), t.size(), p, &error)) << error;
    EXPECT_EQ(p.stage, Stage::pixel);
    EXPECT_EQ(p.major, 2u);
    EXPECT_EQ(p.minor, 0u);
    // The count covers the whole stream, including the version token, the comment and the end
    // token.
    EXPECT_EQ(p.token_count, t.size());
    EXPECT_EQ(p.ctab_offset, 2u); // the fourcc after the comment token
    // The size counts the fourcc but not the comment token, hence the minus one. With no arrays
    // the table is a 28-byte header and one creator byte, padded to 32 bytes; the fourcc brings it
    // to 36, which is 4 * (10 - 1).
    EXPECT_EQ(p.ctab_bytes, 4u * uint32_t(constant_table(ps20, {}).size() - 1));
    ASSERT_EQ(p.instructions.size(), 6u); // the comment is left out

    const Instruction& def = p.instructions[0];
    EXPECT_EQ(def.opcode, op_def);
    // Values keep the raw bits of the stream, so the float is compared by its bit pattern; index 1
    // is the y component.
    EXPECT_EQ(def.value[1], fbits(-1.0f));

    const Instruction& sampler = p.instructions[2];
    EXPECT_EQ(sampler.dst.type, reg_sampler);
    EXPECT_EQ(sampler.dst.num, 2u);
    EXPECT_EQ(sampler.sampler_type, sampler_2d);

    const Instruction& tex = p.instructions[3];
    // The projecting form shares its opcode with plain texld; the control bits of the instruction
    // token select this table row.
    EXPECT_EQ(tex.info->mnemonic, "texldp");
    // Length counts the parameter tokens after the instruction token: one destination and two
    // sources.
    EXPECT_EQ(tex.length, 3u);

    const Instruction& mad = p.instructions[4];
    EXPECT_EQ(mad.dst.mask, mask_x | mask_w);
    EXPECT_EQ(mad.dst.result_mods, resmod_saturate);
    ASSERT_EQ(mad.src_count, 3u);
    EXPECT_EQ(mad.src[0].mod, srcmod_neg);
    EXPECT_EQ(mad.src[0].swizzle, rep(1));
    EXPECT_EQ(mad.src[1].mod, srcmod_abs);
    EXPECT_EQ(mad.src[2].num, 31u);
    // The swizzle (3, 2, 1, 0) prints as .wzyx and a replicated one as a single letter, while an
    // identity swizzle and a full mask print nothing.
    EXPECT_EQ(disassemble(mad, p.stage), "mad_sat r1.xw, -r0.y, c3.wzyx_abs, c31");
    // A second parser reads the same tokens, so a mistake shared by the stream builder and the
    // reader can still show up.
    EXPECT_EQ(mojoshader_check(t), "");
}

// Covers both address registers: aL inside the loop and a0 inside the if block.
TEST(ShaderTokens, DecodesFlowControlAndRelativeAddressing)
{
    const std::vector<uint32_t> t = vertex_program();
    ShaderProgram p;
    std::string error;
    ASSERT_TRUE(read_shader(t.data(), t.size(), p, &error)) << error;
    EXPECT_EQ(p.stage, Stage::vertex);
    ASSERT_EQ(p.instructions.size(), 10u);
    EXPECT_EQ(p.instructions[0].usage, uint32_t(D3DDECLUSAGE_TEXCOORD));
    EXPECT_EQ(p.instructions[0].usage_index, 3u);
    // The first component of the integer constant, which is the loop's pass count.
    EXPECT_EQ(p.instructions[1].value[0], 4u);
    const SrcParam& through_loop = p.instructions[4].src[1];
    EXPECT_TRUE(through_loop.relative);
    EXPECT_EQ(through_loop.rel_type, reg_loop);
    // Four tokens are the destination, r0, the relative c10 and the aL token that follows it. A
    // reader that left out the address token would start the next instruction one token early.
    EXPECT_EQ(p.instructions[4].length, 4u); // the address token counts
    const SrcParam& through_a0 = p.instructions[7].src[0];
    EXPECT_TRUE(through_a0.relative);
    EXPECT_EQ(through_a0.rel_type, reg_addr);
    // The base index 2 and the address register come from two separate tokens, and the .z belongs
    // to the constant, not to a0.
    EXPECT_EQ(disassemble(p.instructions[7], p.stage), "mov oT7, c[a0.x + 2].z");
    EXPECT_EQ(mojoshader_check(t), "");
}

TEST(ShaderTokens, Vs11TakesInstructionsWithoutLengths)
{
    // vs_1_1 may leave the length field 0; relative reads imply a0.x.
    const std::vector<uint32_t> t =
        Stream(vs11)
            .raw_words(constant_table(vs11, {{"c", 0, 96}}))
            .op(op_dcl, {dcl_usage_token(D3DDECLUSAGE_POSITION, 0), D(reg_input, 0)}, 0, false)
            .op(op_mov, {D(reg_addr, 0, mask_x), S(reg_input, 0, rep(0))}, 0, false)
            .op(op_m4x4, {D(reg_rastout, 0), S(reg_input, 0), S(reg_const, 0)}, 0, false)
            .op(op_mov,
                {D(reg_attrout, 0), src_token(reg_const, 4, swizzle_identity, srcmod_none, true)},
                0, false)
            .done();
    ShaderProgram p;
    std::string error;
    ASSERT_TRUE(read_shader(t.data(), t.size(), p, &error)) << error;
    ASSERT_EQ(p.instructions.size(), 4u);
    // The token says 0, so this length has to come from the opcode: m4x4 takes a destination and
    // two sources.
    EXPECT_EQ(p.instructions[2].length, 3u);
    // Still 2 although the source is relative, because in this version no address token follows
    // it. In vs_2_0 the same mov would have length 3.
    EXPECT_EQ(p.instructions[3].length, 2u);
    EXPECT_TRUE(p.instructions[3].src[0].relative);
    // The size scan must also step over instructions whose length field is 0, or it would lose its
    // place before the end token.
    EXPECT_EQ(shader_size(t.data(), t.size()), t.size());
}

TEST(ShaderTokens, EveryTruncationIsRefused)
{
    // Every prefix is tried, from no tokens at all up to the stream without its end token, so cuts
    // fall inside the table, between instructions and between parameters.
    for (const std::vector<uint32_t>& t : {pixel_program(), vertex_program()}) {
        for (size_t n = 0; n < t.size(); ++n) {
            SCOPED_TRACE(n);
            ShaderProgram p;
            // A nonzero start value shows that a failed read resets the program rather than
            // leaving old contents in place.
            p.token_count = 99;
            EXPECT_FALSE(read_shader(t.data(), n, p));
            EXPECT_TRUE(p.instructions.empty());
            EXPECT_EQ(p.token_count, 0u);
        }
        // Tokens after the end token are not the program's.
        std::vector<uint32_t> longer = t;
        longer.push_back(0xDEADBEEF);
        EXPECT_EQ(shader_size(longer.data(), longer.size()), t.size());
    }
}

// One stream that must be refused, with the label that identifies it in a failure message.
struct Refused
{
    const char* what;
    std::vector<uint32_t> tokens;
};

TEST(ShaderTokens, RefusesWhatTheDevicesDoNotRun)
{
    // A well-formed mov head announcing two parameters. The raw cases put a bad parameter token
    // after it, so the refusal comes from the parameter and not from the instruction token.
    const uint32_t mov_r0 = instruction_token(op_mov, 2);
    // Several cases sit one past an index that the programs above use successfully, such as c32
    // after c31 in a pixel program and oT8 after oT7. The two length cases contradict the opcode:
    // add is given 2 parameters where it takes 3, and mov 3 where it takes 2.
    const std::vector<Refused> cases = {
        {"vs_3_0", Stream(version_token(Stage::vertex, 3, 0)).done()},
        {"ps_1_4", Stream(version_token(Stage::pixel, 1, 4)).done()},
        {"ps_3_0", Stream(version_token(Stage::pixel, 3, 0)).done()},
        {"no version", Stream(0).done()},
        {"comment past the end", Stream(ps20).raw(comment_token(5)).raw(ctab_fourcc).done()},
        {"unknown opcode", Stream(vs20).op(200, {D(reg_temp, 0), S(reg_temp, 1)}).done()},
        {"texld in a vertex program",
         Stream(vs20).op(op_tex, {D(reg_temp, 0), S(reg_temp, 0), S(reg_sampler, 0)}).done()},
        {"slt in a pixel program", Stream(ps20).op(op_slt, {D(reg_temp, 0), S(reg_temp, 0), S(reg_temp, 1)}).done()},
        {"loop in vs_1_1", Stream(vs11).op(op_rep, {S(reg_constint, 0)}).op(op_endrep, {}).done()},
        {"r12", Stream(vs20).op(op_mov, {D(reg_temp, 12), S(reg_temp, 0)}).done()},
        {"c256", Stream(vs20).op(op_mov, {D(reg_temp, 0), S(reg_const, 256)}).done()},
        {"c32 in a pixel program", Stream(ps20).op(op_mov, {D(reg_temp, 0), S(reg_const, 32)}).done()},
        {"v2 in a pixel program", Stream(ps20).op(op_mov, {D(reg_temp, 0), S(reg_input, 2)}).done()},
        {"t8", Stream(ps20).op(op_mov, {D(reg_temp, 0), S(reg_texture, 8)}).done()},
        {"oT8", Stream(vs20).op(op_mov, {D(reg_texcrdout, 8), S(reg_temp, 0)}).done()},
        {"i16", Stream(vs20).op(op_rep, {S(reg_constint, 16)}).op(op_endrep, {}).done()},
        {"s16", Stream(ps20).dcl(dcl_sampler_token(sampler_2d), D(reg_sampler, 16)).done()},
        {"volume sampler", Stream(ps20).dcl(dcl_sampler_token(sampler_volume), D(reg_sampler, 0)).done()},
        {"relative read in a pixel program",
         Stream(ps20).op(op_mov, {D(reg_temp, 0), src_token(reg_const, 0, swizzle_identity, srcmod_none, true)}).done()},
        {"relative read of a temporary",
         Stream(vs20).op(op_mov, {D(reg_temp, 0), src_token(reg_temp, 0, swizzle_identity, srcmod_none, true),
                                  S(reg_addr, 0)}).done()},
        {"length too short", Stream(vs20).raw(instruction_token(op_add, 2)).raw(D(reg_temp, 0)).raw(S(reg_temp, 0)).raw(S(reg_temp, 0)).done()},
        {"length too long", Stream(vs20).raw(instruction_token(op_mov, 3)).raw(D(reg_temp, 0)).raw(S(reg_temp, 0)).raw(S(reg_temp, 0)).done()},
        {"parameter without its marker", Stream(vs20).raw(mov_r0).raw(D(reg_temp, 0)).raw(S(reg_temp, 0) & 0x7FFFFFFF).done()},
        {"predicated", Stream(vs20).raw(instruction_token(op_mov, 3, 0, true)).raw(D(reg_temp, 0)).raw(S(reg_predicate, 0)).raw(S(reg_temp, 0)).done()},
        {"result shift", Stream(ps20).raw(mov_r0).raw(dst_token(reg_temp, 0, mask_all, 0, 1)).raw(S(reg_temp, 0)).done()},
        {"empty write mask", Stream(vs20).op(op_mov, {D(reg_temp, 0, 0), S(reg_temp, 0)}).done()},
        {"pixel-1.x modifier", Stream(ps20).op(op_mov, {D(reg_temp, 0), S(reg_temp, 0, swizzle_identity, srcmod_bias)}).done()},
        {"writing a constant", Stream(vs20).op(op_mov, {D(reg_const, 0), S(reg_temp, 0)}).done()},
        {"reading an output", Stream(vs20).op(op_mov, {D(reg_temp, 0), S(reg_texcrdout, 0)}).done()},
        {"def after code", Stream(vs20).op(op_mov, {D(reg_rastout, 0), S(reg_const, 0)}).def(1, 0, 0, 0, 0).done()},
        {"endif without if", Stream(vs20).op(op_endif, {}).done()},
        {"else outside if", Stream(vs20).op(op_rep, {S(reg_constint, 0)}).op(op_else, {}).op(op_endrep, {}).done()},
        {"loop left open", Stream(vs20).op(op_loop, {S(reg_loop, 0), S(reg_constint, 0)}).done()},
        {"call to no label", Stream(vs20).op(op_call, {S(reg_label, 3)}).op(op_ret, {}).done()},
        {"no end token", [] {
             // The builder adds the end token in done(), so it has to be removed again to get a
             // stream that just stops.
             std::vector<uint32_t> t = Stream(vs20).op(op_nop, {}).done();
             t.pop_back();
             return t;
         }()},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        ShaderProgram p;
        std::string error;
        EXPECT_FALSE(read_shader(c.tokens.data(), c.tokens.size(), p, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(p.instructions.empty());
        // The size function must agree with the reader and reports a refused stream as 0.
        EXPECT_EQ(shader_size(c.tokens.data(), c.tokens.size()), 0u);
    }
    ShaderProgram p;
    // A null pointer is refused even with a nonzero count, and the error argument can be left out.
    EXPECT_FALSE(read_shader(nullptr, 10, p));
}

// Checks that lookup by name and lookup by opcode with controls both lead back to the same row, so
// no row hides another.
TEST(ShaderTokens, OpcodeTableNamesEachFormOnce)
{
    std::set<std::string_view> names;
    // Iterating by reference matters: the lookups are compared by address, and a copied row would
    // never match.
    for (const OpcodeInfo& info : opcode_table) {
        SCOPED_TRACE(std::string(info.mnemonic));
        EXPECT_TRUE(names.insert(info.mnemonic).second);
        EXPECT_EQ(find_mnemonic(info.mnemonic), &info);
        EXPECT_EQ(find_opcode(info.opcode, info.controls), &info);
        EXPECT_NE(info.versions, 0);
    }
    EXPECT_EQ(find_mnemonic("texm3x3"), nullptr);
    // Controls are part of the key, so a known opcode with a control value that has no row finds
    // nothing.
    EXPECT_EQ(find_opcode(op_tex, 3), nullptr);
    EXPECT_EQ(version_bit(version_token(Stage::vertex, 1, 1)), ver_vs11);
    EXPECT_EQ(version_bit(version_token(Stage::pixel, 1, 1)), 0);
}

TEST(ShaderTokens, FindsTheConstantTableAmongComments)
{
    // A comment of another kind first, then the table.
    const std::vector<uint32_t> t = Stream(vs20)
                                        .comment({0x12345678, 1})
                                        .comment({ctab_fourcc, 1, 2, 3, 4})
                                        .op(op_mov, {D(reg_rastout, 0), S(reg_const, 0)})
                                        .done();
    uint32_t offset = 0, bytes = 0;
    ASSERT_TRUE(find_constant_table(t.data(), t.size(), offset, bytes));
    // Token 0 is the version, 1 to 3 are the first comment with its two words, 4 is the second
    // comment token and 5 its fourcc.
    EXPECT_EQ(offset, 5u);
    EXPECT_EQ(t[offset], ctab_fourcc);
    // Five words of 4 bytes, the fourcc included.
    EXPECT_EQ(bytes, 20u);
    // A comment that does not start with the table's fourcc is not taken for one.
    const std::vector<uint32_t> none = Stream(vs20).comment({0x12345678}).done();
    EXPECT_FALSE(find_constant_table(none.data(), none.size(), offset, bytes));
}

} // namespace
