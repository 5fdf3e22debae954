/*
 * Assembles shader text and checks it from several sides: the instructions as the token reader
 * lists them, the messages for bad programs, the preprocessor, and the constant table stored in
 * the stream. The device tests go on from there, setting constants through the table by name and
 * reading the registers back from the null device. Streams that are cut short or patched must
 * yield no table. The last test is separate and turns FVF codes into vertex declarations.
 */
#include "d3d9/Backends.h"
#include "d3d9/D3D9.h"
#include "d3d9/NullDevice.h"
#include "d3d9/ShaderTokens.h"
#include "d3dx9/D3DX9Shader.h"
#include "support/NullDeviceTest.h"
#include "support/PresentParams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Outcome of one assembly with the buffers already copied and released. hr starts as a failure, so
// an object that was never filled in cannot pass for a success.
struct Assembled
{
    HRESULT hr = E_FAIL;
    std::vector<uint32_t> tokens;
    std::string errors;
};

// Copies the text, then drops the caller's reference; null gives an empty string. The unnamed
// namespace keeps it apart from the helper of the same name in the fragment tests.
std::string buffer_text(ID3DXBuffer* b)
{
    if (!b)
        return {};
    std::string s(static_cast<const char*>(b->GetBufferPointer()), b->GetBufferSize());
    b->Release();
    while (!s.empty() && s.back() == '\0')
        s.pop_back();
    return s;
}

// Same ownership as buffer_text: the buffer is gone after the call. Bad programs rely on null
// becoming an empty vector.
std::vector<uint32_t> buffer_tokens(ID3DXBuffer* b)
{
    std::vector<uint32_t> t;
    if (!b)
        return t;
    t.resize(b->GetBufferSize() / 4);
    std::memcpy(t.data(), b->GetBufferPointer(), t.size() * 4);
    b->Release();
    return t;
}

// Both output buffers are taken over by the helpers, so callers have nothing to release. Messages
// are collected on success too, which lets an assertion print them whatever the result was.
Assembled assemble(const std::string& src, const D3DXMACRO* defines = nullptr,
                   ID3DXInclude* include = nullptr)
{
    Assembled a;
    ID3DXBuffer* shader = nullptr;
    ID3DXBuffer* errors = nullptr;
    a.hr = D3DXAssembleShader(src.c_str(), static_cast<uint32_t>(src.size()), defines, include, 0,
                              &shader, &errors);
    a.tokens = buffer_tokens(shader);
    a.errors = buffer_text(errors);
    return a;
}

// The instructions of a stream as our reader lists them, "; " between.
std::string listing(const std::vector<uint32_t>& tokens)
{
    d3d9sh::ShaderProgram p;
    std::string error;
    // A rejected stream returns its reason as the listing, so the comparison fails with the cause
    // in view.
    if (!d3d9sh::read_shader(tokens.data(), tokens.size(), p, &error))
        return "refused: " + error;
    std::string s;
    for (const auto& ins : p.instructions)
        s += (s.empty() ? "" : "; ") + d3d9sh::disassemble(ins, p.stage);
    return s;
}

// Members of an archive handed out through the include interface.
class MapInclude : public ID3DXInclude
{
public:
    std::map<std::string, std::string> files;
    // Successful opens minus closes. Zero after an assembly means that each file opened was also
    // closed.
    int open = 0;
    HRESULT Open(D3DXINCLUDE_TYPE, const char* name, const void*, const void** data,
                 uint32_t* bytes) override
    {
        // A failed lookup returns before the counter moves, because a file that was not opened is
        // owed no Close.
        auto it = files.find(name);
        if (it == files.end())
            return E_FAIL;
        *data = it->second.data();
        *bytes = static_cast<uint32_t>(it->second.size());
        ++open;
        return D3D_OK;
    }
    // The text belongs to the map, so closing just lowers the counter.
    HRESULT Close(const void*) override
    {
        --open;
        return D3D_OK;
    }
};

// Assembles small programs for the three versions and compares them with what the reader finds in
// the tokens, so writer and reader have to agree on the encoding.
TEST(D3DXAssemble, InstructionsReadBackThroughTheTokenReader)
{
    struct Case
    {
        const char* source;
        // The expected text is the reader's own spelling, not the source's: numbers get six
        // decimals, c4[a0.x] comes back as c[a0.x + 4], and c[aL + 2] as c[aL.x + 2].
        const char* listing;
    } cases[] = {
        {"ps_2_0\nmov oC0, c0", "mov oC0, c0"},
        {"ps_2_0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\nmov oC0, r0",
         "dcl t0.xy; dcl_2d s0; texld r0, t0, s0; mov oC0, r0"},
        {"ps_2_0\ndcl_cube s3\ndcl t1\ntexldp r1, t1, s3\nmov oC0, r1",
         "dcl_cube s3; dcl t1; texldp r1, t1, s3; mov oC0, r1"},
        {"ps_2_0\ndef c1, 0.5, -1, 0, 2\nmad_sat r0.xy, -c1.x, c1.wzyx, r1_abs\nmov oC0, r0",
         "def c1, 0.500000, -1.000000, 0.000000, 2.000000; mad_sat r0.xy, -c1.x, c1.wzyx, "
         "r1_abs; mov oC0, r0"},
        // Literals move ahead of the code, as the devices want them.
        {"ps_2_0\nmov r0, c1\ndef c1, 1, 1, 1, 1\nmov oC0, r0",
         "def c1, 1.000000, 1.000000, 1.000000, 1.000000; mov r0, c1; mov oC0, r0"},
        {"ps_2_0\ncmp r0, -r1, c0, c1\ndp2add r2.x, r0, c2, c3.w\ntexkill r0\nmov oC0, r2.x",
         "cmp r0, -r1, c0, c1; dp2add r2.x, r0, c2, c3.w; texkill r0; mov oC0, r2.x"},
        {"vs_2_0\ndcl_position v0\ndcl_texcoord3 v1\nm4x4 oPos, v0, c0\nmov oT3.xy, v1",
         "dcl_position v0; dcl_texcoord3 v1; m4x4 oPos, v0, c0; mov oT3.xy, v1"},
        {"vs_2_0\ndcl_blendweight v2\nmova a0.x, v2.x\nm4x3 r0.xyz, v2, c[a0.x + 10]\n"
         "mov oD0, c4[a0.x]",
         "dcl_blendweight v2; mova a0.x, v2.x; m4x3 r0.xyz, v2, c[a0.x + 10]; mov oD0, "
         "c[a0.x + 4]"},
        {"vs_2_0\ndefi i0, 3, 0, 1, 0\ndefb b1, true\nloop aL, i0\nadd r0, r0, c[aL + 2]\n"
         "endloop\nif b1\nrep i0\nnrm r1.xyz, r0\nendrep\nendif\nmov oFog, r0.x",
         "defi i0, 3, 0, 1, 0; defb b1, true; loop aL, i0; add r0, r0, c[aL.x + 2]; endloop; if "
         "b1; rep i0; nrm r1.xyz, r0; endrep; endif; mov oFog, r0.x"},
        {"vs_1_1\ndcl_normal v3\nmov a0.x, v3.x\nmul r0, v3, c[a0.x + 1]\nmov oPos, r0",
         "dcl_normal v3; mov a0.x, v3.x; mul r0, v3, c[a0.x + 1]; mov oPos, r0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Assembled a = assemble(c.source);
        // Must stop the test on failure, since the lines below read the first token, which an
        // empty vector does not have.
        ASSERT_EQ(a.hr, D3D_OK) << a.errors;
        EXPECT_EQ(listing(a.tokens), c.listing);
        // The size is in bytes and covers the whole stream, from the version token to the end
        // token.
        EXPECT_EQ(D3DXGetShaderSize(a.tokens.data()), a.tokens.size() * 4);
        EXPECT_EQ(D3DXGetShaderVersion(a.tokens.data()), a.tokens[0]);
    }
}

// Bits 24 to 27 of an instruction token hold the number of tokens that follow it, from version 2
// on. For mov with one destination and one source that is 2; in vs_1_1 the field stays 0.
TEST(D3DXAssemble, VersionOneInstructionsCarryNoLength)
{
    Assembled a = assemble("vs_1_1\nmov oPos, c0");
    ASSERT_EQ(a.hr, D3D_OK) << a.errors;
    d3d9sh::ShaderProgram p;
    ASSERT_TRUE(d3d9sh::read_shader(a.tokens.data(), a.tokens.size(), p));
    // The shift binds tighter than the mask, so this takes the four bits after moving them down.
    // offset is the instruction's index in the token vector, needed because other tokens come
    // before it.
    EXPECT_EQ(a.tokens[p.instructions[0].offset] >> 24 & 0xF, 0u);
    a = assemble("vs_2_0\nmov oPos, c0");
    ASSERT_TRUE(d3d9sh::read_shader(a.tokens.data(), a.tokens.size(), p));
    EXPECT_EQ(a.tokens[p.instructions[0].offset] >> 24 & 0xF, 2u);
}

// Each source has one fault and must give the error code, no tokens and a message that holds the
// expected text.
TEST(D3DXAssemble, BadProgramsGiveLineMessagesAndNoTokens)
{
    struct Case
    {
        const char* source;
        // A part of the message, found by search. The number in "shader(3)" is the source line,
        // counting the version line as 1. Range rows sit just past the limit: k[4] at c30 would
        // need c30 to c33 while ps_2_0 ends at c31, and index 2 is the first one outside k[2].
        const char* message;
    } cases[] = {
        {"", "no version line"},
        {"ps_3_0\nmov oC0, c0", "shader(1): expected vs_1_1"},
        {"ps_2_0\nfrob r0, r1", "shader(2): unknown instruction \"frob\""},
        {"ps_2_0\nmov r0", "takes 2 operand(s), not 1"},
        {"ps_2_0\nmov r0, r1\nmov r0.yx, r1", "shader(3): write mask out of order"},
        {"ps_2_0\nmov r0, q7", "unknown name \"q7\""},
        {"ps_2_0\nloop aL, i0", "\"loop\" is not in ps_2_0"},
        {"vs_1_1\nnrm r0, r1", "\"nrm\" is not in vs_1_1"},
        {"vs_1_1\nmov r0, c[aL + 1]", "vs_1_1 addresses through a0.x only"},
        {"vs_2_0\nmov r0, c[a0.x + 1 + a0.y]", "bad index"},
        {"ps_2_0\nmov_x4 r0, r1", "unknown modifier \"_x4\""},
        {"ps_2_0\nmov oC0, r99", "refused"},
        {"ps_2_0\nif b0\nmov oC0, r0", "\"if\" is not in ps_2_0"},
        {"vs_2_0\nif b0\nmov oPos, r0", "refused: flow control block left open"},
        {"ps_2_0\n#if 1\nmov oC0, r0", "#if without #endif"},
        {"ps_2_0\n#frob\nmov oC0, r0", "unknown directive #frob"},
        {"ps_2_0\n#include \"missing\"\nmov oC0, r0", "no include handler"},
        {"ps_2_0\nconst float4 k c31\nconst float4 k c2", "declared twice"},
        {"ps_2_0\nconst float4 k[4] c30", "runs past the register file"},
        {"ps_2_0\nconst int k s0", "needs a register i#"},
        {"vs_2_0\nconst bool k[2] b15", "runs past the register file"},
        {"ps_2_0\nconst half k c0", "unknown constant type"},
        {"ps_2_0\nconst float4 k[2] c0\nmov oC0, k[2]", "index 2 past the end of \"k\""},
        {"ps_2_0\ndef c0, 1, 2, x, 4", "bad number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Assembled a = assemble(c.source);
        EXPECT_EQ(a.hr, D3DERR_INVALIDCALL);
        EXPECT_TRUE(a.tokens.empty());
        EXPECT_NE(a.errors.find(c.message), std::string::npos) << a.errors;
    }
    // Every bad line is reported, not just the first.
    Assembled a = assemble("ps_2_0\nfrob r0\nmov oC0, r0\nfrab r1");
    EXPECT_NE(a.errors.find("shader(2)"), std::string::npos);
    EXPECT_NE(a.errors.find("shader(4)"), std::string::npos);
}

// Runs macros passed by the caller, macros defined in an include, both comment styles and nested
// conditions through one program, then an include that never ends.
TEST(D3DXAssemble, PreprocessorDefinesConditionsAndIncludes)
{
    MapInclude inc;
    // Depends on the caller's macro and also leaves one behind: the bones line appears because
    // MAX_BONE_COUNT is defined outside, and WHITE must still be known after the include returns.
    inc.files["common"] = "#define WHITE c7\n#ifdef MAX_BONE_COUNT\nmov r1, c1 // bones\n#endif\n";
    // Includes itself, so only a depth limit can end it.
    inc.files["loop"] = "#include \"loop\"\n";
    const D3DXMACRO defines[] = {{"MAX_BONE_COUNT", "40"}, {nullptr, nullptr}};
    Assembled a = assemble("ps_2_0 ; the version\n"
                           "#include \"common\"\n"
                           "/* a comment\n over lines */\n"
                           "#if MAX_BONE_COUNT * 3 == 120 && defined(WHITE)\n"
                           "mov r0, WHITE\n"
                           "#elif 1\n"
                           "mov r0, c2\n"
                           "#else\n"
                           "mov r0, c3\n"
                           "#endif\n"
                           "#ifndef WHITE\nmov r0, c4\n#endif\n"
                           "mov oC0, r0\n",
                           defines, &inc);
    ASSERT_EQ(a.hr, D3D_OK) << a.errors;
    // 40 * 3 is 120 and WHITE is defined, so the first branch is taken. The #elif 1 after it is
    // true as well, but must be skipped because a branch has already been used.
    EXPECT_EQ(listing(a.tokens), "mov r1, c1; mov r0, c7; mov oC0, r0");
    EXPECT_EQ(inc.open, 0);

    a = assemble("ps_2_0\n#include \"loop\"\n", nullptr, &inc);
    EXPECT_NE(a.errors.find("includes nested too deep"), std::string::npos) << a.errors;
    // Even when the nesting limit stops the assembly, the files opened on the way down have to be
    // closed again.
    EXPECT_EQ(inc.open, 0);
}

// Lets the tests look at the constant registers that the null device holds for each stage, so a
// setter is judged by what reached the device.
class D3DXShaderDeviceTest : public NullDeviceTest
{
protected:
    // Returns a reference into the device's state, so each check reads the register as the last
    // setter left it.
    const std::array<float, 4>& ps(uint32_t r)
    {
        return null_device_pixel_constants(dev)->floats[r];
    }
    const std::array<float, 4>& vs(uint32_t r)
    {
        return null_device_vertex_constants(dev)->floats[r];
    }
};

using Reg = std::array<float, 4>;

// Declares one constant of each kind and compares the table with the declarations, by index and by
// name, then tries lookups that must fail.
TEST_F(D3DXShaderDeviceTest, ConstantTableReadsBackWhatTheProgramDeclares)
{
    Assembled a = assemble("ps_2_0\n"
                           "const float fBrightPassThreshold c0\n"
                           "const float4 tcDownSampleOffsets[4] c1\n"
                           "const float HBloomWeights[9] c5\n"
                           "const float4x4 m c14\n"
                           "const bool bEnableBloom c20\n"
                           "const int specularMethod c21\n"
                           "const sampler2D base s3\n"
                           "mov oC0, c0\n");
    ASSERT_EQ(a.hr, D3D_OK) << a.errors;
    ID3DXConstantTable* t = nullptr;
    ASSERT_EQ(D3DXGetShaderConstantTable(a.tokens.data(), &t), D3D_OK);
    D3DXCONSTANTTABLE_DESC td{};
    ASSERT_EQ(t->GetDesc(&td), D3D_OK);
    EXPECT_EQ(td.Version, D3DPS_VERSION(2, 0));
    EXPECT_EQ(td.Constants, 7u);
    EXPECT_NE(td.Creator, nullptr);

    // Rows must stay in the order of the declarations above, because row i is compared with the
    // constant at index i.
    struct Case
    {
        const char* name;
        D3DXREGISTER_SET set;
        // First register and number of registers. A float array uses a whole register for each
        // element, so HBloomWeights[9] takes nine, and a float4x4 takes four.
        uint32_t reg, count;
        D3DXPARAMETER_CLASS cls;
        D3DXPARAMETER_TYPE type;
        uint32_t rows, columns, elements;
    } cases[] = {
        {"fBrightPassThreshold", D3DXRS_FLOAT4, 0, 1, D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 1},
        {"tcDownSampleOffsets", D3DXRS_FLOAT4, 1, 4, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 4},
        {"HBloomWeights", D3DXRS_FLOAT4, 5, 9, D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 9},
        {"m", D3DXRS_FLOAT4, 14, 4, D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 1},
        {"bEnableBloom", D3DXRS_FLOAT4, 20, 1, D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, 1},
        {"specularMethod", D3DXRS_FLOAT4, 21, 1, D3DXPC_SCALAR, D3DXPT_INT, 1, 1, 1},
        {"base", D3DXRS_SAMPLER, 3, 1, D3DXPC_OBJECT, D3DXPT_SAMPLER2D, 1, 1, 1},
    };
    for (uint32_t i = 0; i < td.Constants; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        D3DXHANDLE h = t->GetConstant(nullptr, i);
        ASSERT_NE(h, nullptr);
        // Looking up by name and by index must lead to the same handle, not merely to equal
        // descriptions.
        EXPECT_EQ(t->GetConstantByName(nullptr, c.name), h);
        D3DXCONSTANT_DESC d{};
        // Goes in as the number of descriptions there is room for and comes back as the number
        // written.
        uint32_t n = 1;
        ASSERT_EQ(t->GetConstantDesc(h, &d, &n), D3D_OK);
        EXPECT_EQ(n, 1u);
        EXPECT_STREQ(d.Name, c.name);
        EXPECT_EQ(d.RegisterSet, c.set);
        EXPECT_EQ(d.RegisterIndex, c.reg);
        EXPECT_EQ(d.RegisterCount, c.count);
        EXPECT_EQ(d.Class, c.cls);
        EXPECT_EQ(d.Type, c.type);
        EXPECT_EQ(d.Rows, c.rows);
        EXPECT_EQ(d.Columns, c.columns);
        EXPECT_EQ(d.Elements, c.elements);
    }
    // Constant names are found whatever their case, unlike fragment names in the linker.
    // HBloomWeights was declared third, so its index is 2.
    EXPECT_EQ(t->GetConstantByName(nullptr, "HBLOOMWEIGHTS"), t->GetConstant(nullptr, 2));
    EXPECT_EQ(t->GetConstantByName(nullptr, "nothing"), nullptr);
    EXPECT_EQ(t->GetConstant(nullptr, 7), nullptr);
    // Gives the sampler register, 3 from s3, and not the constant's index in the table. A constant
    // that is no sampler gives 0xFFFFFFFF.
    EXPECT_EQ(t->GetSamplerIndex("base"), 3u);
    EXPECT_EQ(t->GetSamplerIndex("m"), 0xFFFFFFFFu);
    // A name can stand in for a handle here. The array starts at c1, so element 2 is the single
    // register c3; the valid elements are 0 to 3.
    D3DXHANDLE el = t->GetConstantElement("tcDownSampleOffsets", 2);
    D3DXCONSTANT_DESC d{};
    uint32_t n = 1;
    ASSERT_EQ(t->GetConstantDesc(el, &d, &n), D3D_OK);
    EXPECT_EQ(d.RegisterIndex, 3u);
    EXPECT_EQ(d.RegisterCount, 1u);
    EXPECT_EQ(t->GetConstantElement("tcDownSampleOffsets", 4), nullptr);
    EXPECT_EQ(t->SetDefaults(dev), D3D_OK);
    EXPECT_EQ(t->Release(), 0u);
}

// Gives each constant its own range of registers, so a setter that writes too far shows up in its
// neighbour. The order of the calls matters, as later checks rely on registers that are still zero
// or still hold an earlier value.
TEST_F(D3DXShaderDeviceTest, SettersLayValuesIntoTheRegistersOfTheirStage)
{
    Assembled a = assemble("ps_2_0\n"
                           "const float f c0\n"
                           "const float4 v[2] c1\n"
                           "const float w[3] c3\n"
                           "const float4x4 m c6\n"
                           "const float4x3 m43 c10\n"
                           "const bool flag c14\n"
                           "const int count c15\n"
                           "const sampler2D s s0\n"
                           "mov oC0, c0\n");
    ASSERT_EQ(a.hr, D3D_OK) << a.errors;
    ID3DXConstantTable* t = nullptr;
    ASSERT_EQ(D3DXGetShaderConstantTable(a.tokens.data(), &t), D3D_OK);

    EXPECT_EQ(t->SetFloat(dev, "f", 2.5f), D3D_OK);
    // A scalar fills x and the other three components are written as zero.
    EXPECT_EQ(ps(0), (Reg{2.5f, 0, 0, 0}));

    const float four[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Four floats are one full register, so of v's two registers just c1 is written here; c2
    // follows with SetVectorArray.
    EXPECT_EQ(t->SetFloatArray(dev, t->GetConstantByName(nullptr, "v"), four, 4), D3D_OK);
    EXPECT_EQ(ps(1), (Reg{1, 2, 3, 4}));
    // A scalar array takes one value a register, and stops at its end.
    EXPECT_EQ(t->SetFloatArray(dev, "w", four, 9), D3D_OK);
    EXPECT_EQ(ps(3), (Reg{1, 0, 0, 0}));
    EXPECT_EQ(ps(5), (Reg{3, 0, 0, 0}));
    // c6 is the first register of m, which has not been set yet. Nine values were offered to w's
    // three registers, and a zero here shows that the rest were dropped.
    EXPECT_EQ(ps(6), (Reg{0, 0, 0, 0}));
    EXPECT_EQ(t->SetVectorArray(dev, "v", four, 2), D3D_OK);
    EXPECT_EQ(ps(2), (Reg{5, 6, 7, 8}));

    // Matrices are kept a column a register.
    float mat[16];
    // Gives the element in row r and column c the value 4 * r + c, so a register shows at a glance
    // whether it holds a row or a column.
    for (int i = 0; i < 16; ++i)
        mat[i] = float(i);
    EXPECT_EQ(t->SetMatrix(dev, "m", mat), D3D_OK);
    // Column 0 of the matrix: the first value of each row.
    EXPECT_EQ(ps(6), (Reg{0, 4, 8, 12}));
    EXPECT_EQ(ps(9), (Reg{3, 7, 11, 15}));
    EXPECT_EQ(t->SetMatrixTranspose(dev, "m", mat), D3D_OK);
    // The transposing setter puts row 0 into the first register instead.
    EXPECT_EQ(ps(6), (Reg{0, 1, 2, 3}));
    // A float4x3 has three columns and so takes c10 to c12. The last one is column 2, with 2, 6,
    // 10 and 14; column 3 of the source is not written.
    EXPECT_EQ(t->SetMatrix(dev, "m43", mat), D3D_OK);
    EXPECT_EQ(ps(10), (Reg{0, 4, 8, 12}));
    EXPECT_EQ(ps(12), (Reg{2, 6, 10, 14}));
    EXPECT_EQ(ps(13), (Reg{0, 0, 0, 0})); // not m43's

    // Pixel bools and ints live in float registers.
    EXPECT_EQ(t->SetBool(dev, "flag", 7), D3D_OK);
    // Any true value is stored as 1, so the 7 does not come through.
    EXPECT_EQ(ps(14), (Reg{1, 0, 0, 0}));
    EXPECT_EQ(t->SetInt(dev, "count", 5), D3D_OK);
    EXPECT_EQ(ps(15), (Reg{5, 0, 0, 0}));
    const float f = 3.0f;
    // The last argument is a size in bytes: 4 is one float.
    EXPECT_EQ(t->SetValue(dev, "f", &f, 4), D3D_OK);
    EXPECT_EQ(ps(0), (Reg{3, 0, 0, 0}));

    // Names that are no constant, and samplers, write nothing.
    EXPECT_EQ(t->SetFloat(dev, "nothing", 1.0f), D3DERR_INVALIDCALL);
    EXPECT_EQ(t->SetFloat(dev, "s", 1.0f), D3DERR_INVALIDCALL);
    EXPECT_EQ(t->SetFloat(dev, nullptr, 1.0f), D3DERR_INVALIDCALL);
    // Still holds the 3 from SetValue, so the refused calls above did not reach the device.
    EXPECT_EQ(ps(0), (Reg{3, 0, 0, 0}));
    // Has to come before t is used again for the vertex program's table, or the first table would
    // be leaked.
    EXPECT_EQ(t->Release(), 0u);

    // A vertex program's table writes vertex registers, bools and ints in
    // their own files.
    a = assemble("vs_2_0\nconst float4 eye c200\nconst bool flag b4\nconst int4 count i2\n"
                 "mov oPos, eye\n");
    ASSERT_EQ(a.hr, D3D_OK) << a.errors;
    ASSERT_EQ(D3DXGetShaderConstantTable(a.tokens.data(), &t), D3D_OK);
    const float e[] = {1, 2, 3, 1};
    EXPECT_EQ(t->SetVector(dev, "eye", e), D3D_OK);
    EXPECT_EQ(vs(200), (Reg{1, 2, 3, 1}));
    // Fetched once, before the setters run; the later checks see new values through the same
    // pointer.
    const NullShaderConstants* vc = null_device_vertex_constants(dev);
    EXPECT_EQ(t->SetBool(dev, "flag", 7), D3D_OK);
    EXPECT_EQ(vc->bools[4], 1);
    // The value is converted to the constant's type: a float setter on a bool constant writes the
    // bool register, and 0.0 becomes 0.
    EXPECT_EQ(t->SetFloat(dev, "flag", 0.0f), D3D_OK);
    EXPECT_EQ(vc->bools[4], 0);
    const int32_t counts[] = {3, 0, 1, 9};
    EXPECT_EQ(t->SetIntArray(dev, "count", counts, 4), D3D_OK);
    // An int4 takes its four values into one integer register, here i2, unchanged.
    EXPECT_EQ(vc->ints[2], (std::array<int32_t, 4>{3, 0, 1, 9}));
    EXPECT_EQ(t->Release(), 0u);
}

// Starts from one good program and damages it in different ways. Each attempt must fail and leave
// t null, so no half-built table reaches the caller.
TEST_F(D3DXShaderDeviceTest, TablesPastTheirStreamOrMalformedAreRefused)
{
    Assembled a = assemble("ps_2_0\nconst float4 k c1\nmov oC0, k\n");
    ASSERT_EQ(a.hr, D3D_OK) << a.errors;
    ID3DXConstantTable* t = nullptr;
    // Cut short: the reader refuses the stream, and so the table.
    for (size_t keep : {size_t(1), size_t(3), a.tokens.size() - 1}) {
        SCOPED_TRACE(keep);
        // The size is passed in bytes. The shortest cut leaves just the version token; the longest
        // loses nothing but the end token.
        EXPECT_EQ(D3DXGetShaderConstantTableSized(a.tokens.data(), uint32_t(keep * 4), &t),
                  D3DERR_INVALIDCALL);
        EXPECT_EQ(t, nullptr);
    }
    // Offsets inside the table that point past it.
    struct Patch
    {
        // A multiple of four in each row, so a patch replaces exactly one token.
        size_t byte; // from the table's header
        uint32_t value;
    } patches[] = {{4, 0xFFFF},  {12, 1000},       {16, 0xFFFFFF},
                   {28, 0xFFFF}, {40, 0x7FFFFFFF}, {44, 0xFFFF}};
    for (const Patch& p : patches) {
        SCOPED_TRACE(p.byte);
        // A fresh copy for each patch, so that a refusal is due to that one value and not to an
        // earlier patch.
        std::vector<uint32_t> bad = a.tokens;
        // Three tokens come before the header, so byte 12 of the header is token 3 + 12 / 4 = 6 of
        // the stream.
        bad[3 + p.byte / 4] = p.value; // version, comment, "CTAB", header
        EXPECT_EQ(D3DXGetShaderConstantTable(bad.data(), &t), D3DERR_INVALIDCALL);
        EXPECT_EQ(t, nullptr);
    }
    // A stream with no table at all.
    const uint32_t bare[] = {D3DPS_VERSION(2, 0), d3d9sh::end_token};
    // The stream itself is well formed, a version and an end token, so what is refused here is the
    // missing table.
    EXPECT_EQ(D3DXGetShaderConstantTable(bare, &t), D3DERR_INVALIDCALL);
}

// Checks offsets as well as types, since each element starts where the one before it ends:
// position and normal are three floats each, which puts the first texture coordinate at 12 + 12 =
// 24.
TEST(D3DXDeclarator, FvfCodesBecomeElementsInFvfOrder)
{
    struct Case
    {
        uint32_t fvf;
        // With XYZB3 and LASTBETA_UBYTE4 the last of three blend values holds four byte indices.
        // Two floats of weight remain at 12, the indices follow at 20 and the point size at 24.
        std::vector<std::array<int, 4>> elements; // offset, type, usage, index
    } cases[] = {
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
         {{0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0},
          {12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0},
          {24, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0}}},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR,
         {{0, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0},
          {16, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0},
          {20, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1}}},
        {D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_PSIZE,
         {{0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0},
          {12, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_BLENDWEIGHT, 0},
          {20, D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES, 0},
          {24, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0}}},
        {D3DFVF_XYZB1 | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(0) | D3DFVF_TEXCOORDSIZE1(1),
         {{0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0},
          {12, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_BLENDWEIGHT, 0},
          {16, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TEXCOORD, 0},
          {28, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_TEXCOORD, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fvf);
        D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
        ASSERT_EQ(D3DXDeclaratorFromFVF(c.fvf, decl), D3D_OK);
        // Declared outside the loop because its final value is needed afterwards.
        size_t i = 0;
        for (; i < c.elements.size(); ++i) {
            EXPECT_EQ(decl[i].Stream, 0);
            EXPECT_EQ(decl[i].Offset, c.elements[i][0]);
            EXPECT_EQ(decl[i].Type, c.elements[i][1]);
            EXPECT_EQ(decl[i].Usage, c.elements[i][2]);
            EXPECT_EQ(decl[i].UsageIndex, c.elements[i][3]);
        }
        // i now points just past the last expected element, where the end marker with stream 0xFF
        // must be. That also catches a declaration with too many elements.
        EXPECT_EQ(decl[i].Stream, 0xFF);
    }
    D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
    // A normal with no position is refused.
    EXPECT_EQ(D3DXDeclaratorFromFVF(D3DFVF_NORMAL, decl), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXDeclaratorFromFVF(D3DFVF_XYZ | 0x900, decl), D3DERR_INVALIDCALL);
}

} // namespace
