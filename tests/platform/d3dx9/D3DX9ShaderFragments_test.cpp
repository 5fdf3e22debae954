/*
 * Feeds fragment source through D3DXGatherFragments into a fragment linker, links chosen fragments
 * by name and checks the tokens that come out. The fixture owns the linker and the include
 * handler; gather() adds fragments to that linker and link() reads from it, so a test must gather
 * before it links. Results are judged in two ways: listing() turns tokens back into text, and
 * register_of() asks the shader's constant table where a name ended up. Failing sources and links
 * are checked by their message and by the absence of a result.
 */
#include "d3d9/Backends.h"
#include "d3d9/D3D9.h"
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

// Takes over the caller's reference: the text is copied out first, then the buffer is released, so
// the pointer must not be used afterwards. A null buffer, as a call without messages leaves it,
// gives an empty string.
std::string buffer_text(ID3DXBuffer* b)
{
    if (!b)
        return {};
    std::string s(static_cast<const char*>(b->GetBufferPointer()), b->GetBufferSize());
    b->Release();
    // The buffer's size may count a terminator; without this trim the string would carry it as a
    // character.
    while (!s.empty() && s.back() == '\0')
        s.pop_back();
    return s;
}

// Copies the buffer into 32-bit words and releases it. Null gives an empty vector, which the tests
// read as "no shader was made".
std::vector<uint32_t> buffer_tokens(ID3DXBuffer* b)
{
    std::vector<uint32_t> t;
    if (!b)
        return t;
    // GetBufferSize counts bytes, the vector counts tokens of four bytes each.
    t.resize(b->GetBufferSize() / 4);
    std::memcpy(t.data(), b->GetBufferPointer(), t.size() * 4);
    b->Release();
    return t;
}

// Parses the tokens with the project's own reader and joins the disassembled instructions with ";
// ". A stream the reader rejects gives "refused: " and the reason, so a failed parse shows up in
// the string comparison itself.
std::string listing(const std::vector<uint32_t>& tokens)
{
    d3d9sh::ShaderProgram p;
    std::string error;
    if (!d3d9sh::read_shader(tokens.data(), tokens.size(), p, &error))
        return "refused: " + error;
    std::string s;
    for (const auto& ins : p.instructions)
        s += (s.empty() ? "" : "; ") + d3d9sh::disassemble(ins, p.stage);
    return s;
}

// Include handler that serves files from a map. Open hands out a pointer into the stored string
// instead of a copy, so an entry must stay unchanged while it is being read, and Close has nothing
// to free.
class Members : public ID3DXInclude
{
public:
    std::map<std::string, std::string> files;
    HRESULT Open(D3DXINCLUDE_TYPE, const char* name, const void*, const void** data,
                 uint32_t* bytes) override
    {
        // The lookup is exact, case included. A name that is not in the map fails with E_FAIL,
        // which the "MISSING" source further down depends on.
        auto it = files.find(name);
        if (it == files.end())
            return E_FAIL;
        *data = it->second.data();
        *bytes = static_cast<uint32_t>(it->second.size());
        return D3D_OK;
    }
    HRESULT Close(const void*) override { return D3D_OK; }
};

// A small archive in the fragment format: position, colour, skinning and
// a lighting loop that only vs_2_0 can hold.
const char* const test_archive = R"(
#include "COMMON"
fragment transform_and_write_position
in    pos position0
temp  obj_position
const float4x4 worldviewproj
out   oPos
code
    mov obj_position, pos
    m4x4 oPos, pos, worldviewproj
end

fragment write_diffuse_color
in    col color0
temp  obj_position
const float4 material_diffuse
out   oD0 oD1
code
    mul oD0, col, material_diffuse
    add oD1, obj_position, material_diffuse   ; reads the position fragment's temporary
end

fragment calculate_skin_vertex
in    weights blendweight0
in    bones texcoord2
temp  skinned
const float4 hardware_bone_matrix[MAX_BONE_COUNT * 3]
code
    mova a0.x, bones.x
    m4x3 skinned.xyz, weights, hardware_bone_matrix[a0.x + 3]
    mov oT1, skinned
end

fragment calculate_objectspace_normal
in    normal normal0
temp  obj_normal
code
    nrm obj_normal.xyz, normal
end

fragment add_point_light
const int   account_point_light
const float4 point_light_position[8]
def   zero 0, 0, 0, 1
temp  light_sum
code
    mov light_sum, zero
    loop aL, account_point_light
        add light_sum, light_sum, point_light_position[aL]
    endloop
    mov oT2, light_sum
end
)";

// Reached through the #include at the top of test_archive, so gathering the archive yields six
// fragments: its own five and this one.
const char* const common_member = R"(
fragment write_zero_fog
def   zero 0, 0, 0, 1
code
    mov oFog, zero.x
end
)";

// Gives each test a fresh linker on the null device, and an include handler that already knows
// "COMMON".
class FragmentTest : public NullDeviceTest
{
protected:
    void SetUp() override
    {
        NullDeviceTest::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so the failure has to be
        // asked for here before dev is used.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(D3DXCreateFragmentLinker(dev, 20480, &linker), D3D_OK);
        members.files["COMMON"] = common_member;
    }
    void TearDown() override
    {
        // The pointer is still null if SetUp stopped early. A count of 0 from Release shows that
        // nothing else kept a reference to the linker, and it is dropped before the base class
        // tears down.
        if (linker) {
            EXPECT_EQ(linker->Release(), 0u);
        }
        NullDeviceTest::TearDown();
    }
    // Compiles src with MAX_BONE_COUNT defined as the text in bones and, on success, adds the
    // fragments to linker. Calls accumulate: a second gather adds to, or replaces by name, what
    // the first one brought. On failure it checks that no fragment buffer was returned, and the
    // linker is left alone.
    HRESULT gather(const std::string& src, const char* bones, std::string* errors = nullptr)
    {
        // The pair of nulls ends the macro list; no count is passed.
        const D3DXMACRO defines[] = {{"MAX_BONE_COUNT", bones}, {nullptr, nullptr}};
        ID3DXBuffer* frags = nullptr;
        ID3DXBuffer* err = nullptr;
        HRESULT hr = D3DXGatherFragments(src.c_str(), static_cast<uint32_t>(src.size()), defines,
                                         &members, 0, &frags, &err);
        std::string text = buffer_text(err);
        if (errors)
            *errors = text;
        if (hr == D3D_OK) {
            EXPECT_EQ(frags != nullptr, true);
            EXPECT_EQ(linker->AddFragments(static_cast<const uint32_t*>(frags->GetBufferPointer())),
                      D3D_OK);
            frags->Release();
        } else {
            EXPECT_EQ(frags, nullptr);
        }
        return hr;
    }
    // Links the named fragments; tokens, or empty with the messages.
    std::vector<uint32_t> link(const std::vector<const char*>& names, const char* profile,
                               std::string* errors = nullptr)
    {
        // Handles keep the order of names, and that order becomes the order of the code in the
        // shader. An unknown name puts a null handle in the list.
        std::vector<D3DXHANDLE> handles;
        for (const char* n : names)
            handles.push_back(linker->GetFragmentHandleByName(n));
        ID3DXBuffer* shader = nullptr;
        ID3DXBuffer* err = nullptr;
        HRESULT hr = linker->LinkShader(profile, 0, handles.data(),
                                        static_cast<uint32_t>(handles.size()), &shader, &err);
        std::string text = buffer_text(err);
        if (errors)
            *errors = text;
        // Success and a shader buffer must come together: a shader on failure is as wrong as none
        // on success.
        EXPECT_EQ(hr == D3D_OK, shader != nullptr);
        return buffer_tokens(shader);
    }
    // Packs a constant's place into one number, first register in the low 16 bits and register
    // count in the high 16. Four registers from c4 would be 4 | 4 << 16, which is 0x00040004. The
    // shift binds tighter than the or, so the expected values need no brackets. 0xDEAD means the
    // tokens gave no constant table.
    uint32_t register_of(const std::vector<uint32_t>& tokens, const char* name)
    {
        ID3DXConstantTable* t = nullptr;
        if (D3DXGetShaderConstantTable(tokens.data(), &t) != D3D_OK)
            return 0xDEAD;
        D3DXCONSTANT_DESC d{};
        uint32_t n = 1;
        uint32_t reg = 0xFFFFFFFFu;
        // A name the table lacks fails here and leaves reg at 0xFFFFFFFF, which tests use to show
        // that a constant was not linked in.
        if (t->GetConstantDesc(t->GetConstantByName(nullptr, name), &d, &n) == D3D_OK)
            reg = d.RegisterIndex | d.RegisterCount << 16;
        t->Release();
        return reg;
    }

    // Owned by the fixture and released in TearDown. gather() and link() work on whatever it
    // points to at the time.
    ID3DXFragmentLinker* linker = nullptr;
    Members members;
};

// Both fragments name obj_position, so they share r0, which is how the second reads what the first
// wrote. Inputs are numbered as they are met, pos as v0 and col as v1. worldviewproj fills c0 to
// c3, which puts material_diffuse at c4.
TEST_F(FragmentTest, LinkGivesInputsTemporariesAndConstantsTheirRegisters)
{
    ASSERT_EQ(gather(test_archive, "40"), D3D_OK);
    EXPECT_EQ(linker->GetNumberOfFragments(), 6u);
    std::string errors;
    auto tokens = link({"transform_and_write_position", "write_diffuse_color"}, "vs_2_0", &errors);
    ASSERT_FALSE(tokens.empty()) << errors;
    EXPECT_EQ(tokens[0], D3DVS_VERSION(2, 0));
    EXPECT_EQ(listing(tokens), "dcl_position v0; dcl_color v1; mov r0, v0; m4x4 oPos, v0, c0; "
                               "mul oD0, v1, c4; add oD1, r0, c4");
    EXPECT_EQ(register_of(tokens, "worldviewproj"), 0u | 4u << 16);
    EXPECT_EQ(register_of(tokens, "material_diffuse"), 4u | 1u << 16);
    // The bone matrix belongs to a fragment that was gathered but is not in this link, so it takes
    // no registers and has no table entry.
    EXPECT_EQ(register_of(tokens, "hardware_bone_matrix"), 0xFFFFFFFFu);

    // The order of the list decides the order of first use.
    tokens =
        link({"write_diffuse_color", "calculate_skin_vertex", "write_zero_fog"}, "vs_2_0", &errors);
    ASSERT_FALSE(tokens.empty()) << errors;
    // material_diffuse takes c0 and the 40 * 3 = 120 bone registers take c1 to c120, so the
    // source's a0.x + 3 becomes a0.x + 4 and the literal lands in c121. obj_position is not named
    // after the first fragment, so skinned can have r0 again.
    EXPECT_EQ(listing(tokens),
              "dcl_color v0; dcl_blendweight v1; dcl_texcoord2 v2; def c121, 0.000000, 0.000000, "
              "0.000000, 1.000000; mul oD0, v0, c0; add oD1, r0, c0; mova a0.x, v2.x; m4x3 "
              "r0.xyz, v1, c[a0.x + 4]; mov oT1, r0; mov oFog, c121.x");
    EXPECT_EQ(register_of(tokens, "hardware_bone_matrix"), 1u | 120u << 16);
}

// Fragment b does not name keep, yet r0 must stay reserved while b runs because c still reads it.
TEST_F(FragmentTest, TemporariesLiveFromFirstToLastFragmentThatNamesThem)
{
    ASSERT_EQ(gather(R"(
fragment a
temp keep first
code
    mov keep, first
    mov oPos, first
end
fragment b
temp second
code
    mov second, second
    mov oD0, second
end
fragment c
temp keep
code
    mov oT0, keep
end)",
                     "40"),
              D3D_OK);
    std::string errors;
    auto tokens = link({"a", "b", "c"}, "vs_2_0", &errors);
    ASSERT_FALSE(tokens.empty()) << errors;
    // keep spans a..c; second takes first's register once first is dead.
    EXPECT_EQ(listing(tokens), "mov r0, r1; mov oPos, r1; mov r1, r1; mov oD0, r1; mov oT0, r0");

    // Thirteen live at once do not fit vs_2_0's twelve.
    std::string many = "fragment wide\ntemp";
    // Names t0 to t12, thirteen in all. Being declared in one fragment is enough to make them live
    // together, though the code uses just t12.
    for (int i = 0; i < 13; ++i)
        many += " t" + std::to_string(i);
    many += "\ncode\nmov oPos, t12\nend\n";
    ASSERT_EQ(gather(many, "40"), D3D_OK);
    tokens = link({"wide"}, "vs_2_0", &errors);
    EXPECT_TRUE(tokens.empty());
    EXPECT_NE(errors.find("more than 12 temporaries live at fragment \"wide\""), std::string::npos)
        << errors;
}

// The macro is expanded inside the array size: "10" gives 10 * 3 = 30 registers, where "40" gives
// 120.
TEST_F(FragmentTest, BoneCountMacroSizesTheBoneMatrices)
{
    ASSERT_EQ(gather(test_archive, "10"), D3D_OK);
    auto tokens = link({"calculate_skin_vertex"}, "vs_2_0");
    EXPECT_EQ(register_of(tokens, "hardware_bone_matrix"), 0u | 30u << 16);
    // Past the end of the constant is refused at gathering.
    std::string errors;
    // Valid indices of m are 0 to 9, so 10 is the first one past the end.
    EXPECT_EQ(gather("fragment x\nconst float4 m[MAX_BONE_COUNT]\ncode\nmov oPos, m[10]\nend\n",
                     "10", &errors),
              D3DERR_INVALIDCALL);
    EXPECT_NE(errors.find("index 10 past the end of \"m\""), std::string::npos) << errors;
}

// Links the same gathered fragments for different profiles, which shows that the limits of a
// shader version are applied by the link and not by gathering.
TEST_F(FragmentTest, VersionOneLinksTakeOnlyWhatVersionOneHolds)
{
    ASSERT_EQ(gather(test_archive, "40"), D3D_OK);
    std::string errors;
    // Loading a0 becomes mov; instructions carry no length.
    auto tokens = link({"calculate_skin_vertex"}, "vs_1_1", &errors);
    ASSERT_FALSE(tokens.empty()) << errors;
    EXPECT_EQ(tokens[0], D3DVS_VERSION(1, 1));
    // The bone matrix is the first constant here and starts at c0, so the source's offset of 3
    // stays as it was written.
    EXPECT_EQ(listing(tokens), "dcl_blendweight v0; dcl_texcoord2 v1; mov a0.x, v1.x; m4x3 "
                               "r0.xyz, v0, c[a0.x + 3]; mov oT1, r0");
    // Instructions, integer constants and loops it lacks fail the link with
    // the reason; vs_2_0 takes them.
    tokens = link({"calculate_objectspace_normal"}, "vs_1_1", &errors);
    EXPECT_TRUE(tokens.empty());
    EXPECT_NE(errors.find("\"nrm\" is not in vs_1_1"), std::string::npos) << errors;
    tokens = link({"write_zero_fog", "add_point_light"}, "vs_1_1", &errors);
    EXPECT_TRUE(tokens.empty());
    EXPECT_NE(errors.find("\"account_point_light\" does not fit"), std::string::npos) << errors;
    EXPECT_FALSE(link({"calculate_objectspace_normal"}, "vs_2_0").empty());
    tokens = link({"write_zero_fog", "add_point_light"}, "vs_2_0", &errors);
    ASSERT_FALSE(tokens.empty()) << errors;
    // Integer and float constants are numbered in separate register files, so account_point_light
    // and point_light_position can both start at 0. The eight light positions fill c0 to c7, which
    // leaves c8 for the literal.
    EXPECT_EQ(register_of(tokens, "account_point_light"), 0u | 1u << 16);
    EXPECT_EQ(register_of(tokens, "point_light_position"), 0u | 8u << 16);
    // The literal follows the named float constants.
    EXPECT_NE(listing(tokens).find("def c8, 0.000000"), std::string::npos) << listing(tokens);

    tokens = link({"write_zero_fog"}, "vs_3_0", &errors);
    EXPECT_TRUE(tokens.empty());
    EXPECT_NE(errors.find("unknown profile"), std::string::npos);
}

// A null handle in the list must fail the whole link, even with a good fragment before it. The
// message counts list entries from 0, so the second one is "fragment 1".
TEST_F(FragmentTest, UnknownFragmentFailsTheLinkAndMakesNoShader)
{
    ASSERT_EQ(gather(test_archive, "40"), D3D_OK);
    EXPECT_EQ(linker->GetFragmentHandleByName("no_such_fragment"), nullptr);
    EXPECT_EQ(linker->GetFragmentHandleByName("Write_Zero_Fog"), nullptr); // exact names
    D3DXHANDLE list[] = {linker->GetFragmentHandleByName("write_zero_fog"),
                         linker->GetFragmentHandleByName("no_such_fragment")};
    IDirect3DVertexShader9* vs = nullptr;
    ID3DXBuffer* errors = nullptr;
    EXPECT_EQ(linker->LinkVertexShader("vs_2_0", 0, list, 2, &vs, &errors), D3DERR_INVALIDCALL);
    EXPECT_EQ(vs, nullptr);
    EXPECT_NE(buffer_text(errors).find("fragment 1 of the list is unknown"), std::string::npos);
}

// Links straight to a device shader and reads its code back. The tokens must equal those of
// LinkShader for the same list, with the constant table still inside.
TEST_F(FragmentTest, LinkedShaderOnTheDeviceKeepsItsConstantTable)
{
    ASSERT_EQ(gather(test_archive, "40"), D3D_OK);
    D3DXHANDLE list[] = {linker->GetFragmentHandleByName("transform_and_write_position"),
                         linker->GetFragmentHandleByName("calculate_skin_vertex")};
    IDirect3DVertexShader9* vs = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(linker->LinkVertexShader("vs_2_0", 0, list, 2, &vs, &errors), D3D_OK);
    EXPECT_EQ(errors, nullptr);
    uint32_t size = 0;
    // With a null destination GetFunction reports the size in bytes; the second call then fills a
    // vector of that many bytes divided by four.
    ASSERT_EQ(vs->GetFunction(nullptr, &size), D3D_OK);
    std::vector<uint32_t> function(size / 4);
    ASSERT_EQ(vs->GetFunction(function.data(), &size), D3D_OK);
    EXPECT_EQ(function, link({"transform_and_write_position", "calculate_skin_vertex"}, "vs_2_0"));
    EXPECT_EQ(register_of(function, "worldviewproj"), 0u | 4u << 16);
    // Follows the four registers of worldviewproj, so the 120 bone registers run from c4 to c123.
    EXPECT_EQ(register_of(function, "hardware_bone_matrix"), 4u | 120u << 16);
    vs->Release();
}

// Writes the linker's fragments to one buffer, loads them into a second linker and expects the
// same link result from both. The rest checks replacing a fragment by name and refusing bad
// buffers, with the count of six as the sign that nothing was added.
TEST_F(FragmentTest, FragmentsSurviveTheRoundTripThroughTheirBuffer)
{
    ASSERT_EQ(gather(test_archive, "40"), D3D_OK);
    const auto before = link({"transform_and_write_position", "calculate_skin_vertex"}, "vs_2_0");
    ID3DXBuffer* all = nullptr;
    ASSERT_EQ(linker->GetAllFragments(&all), D3D_OK);
    ID3DXFragmentLinker* other = nullptr;
    ASSERT_EQ(D3DXCreateFragmentLinker(dev, 0, &other), D3D_OK);
    ASSERT_EQ(other->AddFragments(static_cast<const uint32_t*>(all->GetBufferPointer())), D3D_OK);
    all->Release();
    EXPECT_EQ(other->GetNumberOfFragments(), 6u);
    // link() works on the fixture's member, so the second linker is swapped in for one call. It
    // has to be swapped back before the Release below, or TearDown would be left with the wrong
    // linker.
    std::swap(linker, other);
    EXPECT_EQ(link({"transform_and_write_position", "calculate_skin_vertex"}, "vs_2_0"), before);
    std::swap(linker, other);
    EXPECT_EQ(other->Release(), 0u);

    // A later fragment of the same name replaces the first; its handle stays.
    D3DXHANDLE h = linker->GetFragmentHandleByName("write_zero_fog");
    // One bad name refuses the whole source, so neither the new write_zero_fog nor extra reaches
    // the linker.
    ASSERT_EQ(gather("fragment write_zero_fog\ncode\nmov oFog, fog_one.x\nend\n"
                     "fragment extra\ncode\nmov oPts, fog_one.x\nend\n",
                     "40"),
              D3DERR_INVALIDCALL); // fog_one is no name of theirs
    ASSERT_EQ(
        gather("fragment write_zero_fog\ndef one 1, 1, 1, 1\ncode\nmov oFog, one.x\nend\n", "40"),
        D3D_OK);
    EXPECT_EQ(linker->GetNumberOfFragments(), 6u);
    EXPECT_EQ(linker->GetFragmentHandleByName("write_zero_fog"), h);
    D3DXFRAGMENT_DESC desc{};
    ASSERT_EQ(linker->GetFragmentDesc(h, &desc), D3D_OK);
    EXPECT_STREQ(desc.Name, "write_zero_fog");
    // The listing shows the new body: the literal is now ones, and with no named constants in the
    // link it takes c0.
    EXPECT_EQ(listing(link({"write_zero_fog"}, "vs_2_0")),
              "def c0, 1.000000, 1.000000, 1.000000, 1.000000; mov oFog, c0.x");

    // Buffers that are not ours, or cut short, add nothing.
    const uint32_t junk[] = {0x47415246u, 100, 1, 4000, 0};
    // AddFragments gets a bare pointer and no length, so a refusal has to be decided from the
    // words in the buffer.
    EXPECT_EQ(linker->AddFragments(junk), D3DERR_INVALIDCALL);
    const uint32_t wrong[] = {0x12345678u, 3, 0};
    EXPECT_EQ(linker->AddFragments(wrong), D3DERR_INVALIDCALL);
    EXPECT_EQ(linker->AddFragments(nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(linker->GetNumberOfFragments(), 6u);
}

TEST_F(FragmentTest, SourcesThatDoNotCompileGiveMessagesAndNoFragments)
{
    struct Case
    {
        const char* source;
        // Searched for inside the full message text, so a row needs just the telling part. The
        // number in "fragments(1)" is the source line.
        const char* message;
    } cases[] = {
        {"mov oPos, r0", "fragments(1): expected \"fragment <name>\""},
        {"fragment 9lives\ncode\nend", "bad fragment name"},
        {"fragment a\nin p flubber0\ncode\nend", "expected \"in <name> <usage><index>\""},
        {"fragment a\nin p position0\ntemp p\ncode\nend", "\"p\" declared twice"},
        {"fragment a\nout oC0\ncode\nend", "\"oC0\" is no output register"},
        {"fragment a\nconst sampler2D s\ncode\nend", "no samplers in a vertex fragment"},
        {"fragment a\nconst float4 k[0]\ncode\nend", "bad element count"},
        {"fragment a\ncode\nmov oPos, r0\nend", "plain register \"r0\" here: name it"},
        {"fragment a\ncode\nmov oPos, c3\nend", "plain register \"c3\""},
        {"fragment a\ncode\nmov oPos, nothing\nend", "unknown name \"nothing\""},
        {"fragment a\ndef k 1, 2, three, 4\ncode\nend", "bad number"},
        {"fragment a\ncode\nmov oPos, oPos\n", "fragment \"a\" without end"},
        {"fragment a\nwhatever\ncode\nend", "unexpected \"whatever\""},
        {"fragment a\ncode\nend\nfragment a\ncode\nend", "\"a\" defined twice"},
        {"#include \"MISSING\"", "cannot open include \"MISSING\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::string errors;
        EXPECT_EQ(gather(c.source, "40", &errors), D3DERR_INVALIDCALL);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    }
    // This test's linker started empty, so any fragment let through by one of the bad sources
    // would show here.
    EXPECT_EQ(linker->GetNumberOfFragments(), 0u);
}

} // namespace
