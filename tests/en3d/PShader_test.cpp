// The pixel-shader manager on the null device: which file a draw gets and
// under which mode and category, loading once and reusing, what a missing
// or broken file leaves, the HDR passes' own entries, release and reload,
// and the parameter tables of the HDR shaders.
#include "NullSys3DFixture.h"

#include "d3d9/ShaderTokens.h"
#include "en/GameSettings.h"
#include "en3d/Camera.h"
#include "en3d/GlowFx.h"
#include "en3d/HdrFx.h"
#include "en3d/Light.h"
#include "en3d/PShader.h"
#include "en3d/SceneServices3d.h"
#include "en3d/VShader.h"
#include "support/TempDir.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace d3d9sh;

// "mov oC0, c0" as a whole ps_2_0 stream.
std::string tiny_program()
{
    // Five 32-bit tokens, 20 bytes in all. The 2 in the mov token counts the operand tokens that
    // follow it, and the end token closes the stream, so a copy that loses its last four bytes is
    // no longer a whole program.
    const uint32_t t[] = {version_token(Stage::pixel, 2, 0), instruction_token(op_mov, 2),
                          dst_token(reg_colorout, 0), src_token(reg_const, 0), end_token};
    // The size is passed because the tokens hold zero bytes. The ps_2_0 version token is
    // 0xFFFF0200, whose low byte comes first in memory, so a copy that stopped at a zero would be
    // empty.
    return std::string(reinterpret_cast<const char*>(t), sizeof t);
}

// Runs a PShader of its own against shader files in a temporary directory. The file names are
// relative, so the current directory decides which files are found. Settings, HDR pass and light
// map switches live in globals, which is why each test starts from values set here and hands the
// saved ones back.
class PShaderTest : public NullSys3DTest
{
protected:
    TempDir dir;
    // This and the two fields below are filled when the fixture is constructed, before SetUp
    // changes the directory, the settings and the pass, so they hold what TearDown must put back.
    std::filesystem::path cwd = std::filesystem::current_path();
    GameConfigRecord saved_cfg = game_settings.cfg;
    int32_t saved_pass = hdr_fx.pass;
    PShader ps;

    void adjust_caps(D3DCAPS9& caps) override
    {
        // The low word is the version, here 2.0. get_shader refuses 0.0 and accepts 1.0. Six clip
        // planes mean the device can clip by itself, which keeps the clip shader out of the other
        // choices.
        caps.PixelShaderVersion = 0xFFFF0200u;
        caps.MaxUserClipPlanes = 6;
    }

    void SetUp() override
    {
        // The base comes first because it makes the device and sets the start values of the draw
        // state that the lines below build on.
        NullSys3DTest::SetUp();
        std::filesystem::current_path(dir.path());
        for (uint8_t& f : game_settings.cfg.ps_features)
            f = 1;
        game_settings.cfg.shadow_mode = 1;
        sys3d.light_map_requested = sys3d.light_map_allowed = 0;
        // -1 stands for an HDR pass that has no entry yet. The indexes are global while the
        // entries belong to this test's ps, so an index left from another test would point into a
        // table that is gone.
        for (int32_t& i : hdr_fx.shader_index)
            i = -1;
        hdr_fx.pass = 0;
    }
    void TearDown() override
    {
        // The shaders were made on the device that the base TearDown drops, so they are released
        // while it still exists. The directory is restored before dir is destroyed, so the process
        // no longer stands in it.
        ps.release_all();
        std::filesystem::current_path(cwd);
        game_settings.cfg = saved_cfg;
        hdr_fx.pass = saved_pass;
        for (int32_t& i : hdr_fx.shader_index)
            i = -1;
        NullSys3DTest::TearDown();
    }

    // Writes a file under the name the manager asks for. By default it holds a program that loads,
    // which is enough where a test looks at entries and not at constants.
    void put(const std::string& file, const std::string& bytes = tiny_program())
    {
        // The manager's names use backslashes, which are ordinary characters in a file name
        // outside Windows. With slashes, SHADER\blend4.pso becomes the file blend4.pso in the
        // directory SHADER.
        std::string rel = file;
        for (char& c : rel)
            if (c == '\\')
                c = '/';
        dir.write(rel, bytes);
    }

    // Sets the first three feature bytes in the order per-pixel, specular, second dot3. A fourth
    // byte, used for the specular method of receivers, is left alone.
    void switches(int per_pixel, int specular, int second_dot3)
    {
        game_settings.cfg.ps_features[0] = static_cast<uint8_t>(per_pixel);
        game_settings.cfg.ps_features[1] = static_cast<uint8_t>(specular);
        game_settings.cfg.ps_features[2] = static_cast<uint8_t>(second_dot3);
    }
};

// One request and the answer expected for it. mode is what the draw asks for and stored_mode what
// the choice leaves after remapping; they differ when a switch takes a feature away, as when 50
// becomes 48.
struct ChoiceCase
{
    const char* what;
    uint8_t format;
    uint32_t mode;
    uint32_t flags;
    int per_pixel, specular, second_dot3;
    int shadow_mode;
    int light_maps;
    // An empty name does not imply category 0: receivers of unlisted modes keep category 7 and
    // still have no file.
    const char* file; // "" none
    int32_t stored_mode;
    int32_t category;
};

// Asks choose and file_for directly, so no shader file has to exist and nothing is loaded. The
// table covers both the remapping of modes and which flag wins when several are set.
TEST_F(PShaderTest, EachDrawGetsItsFileModeAndCategory)
{
    // For dot3, mode minus 47 acts as two bits, specular 1 and second dot3 2, and a feature
    // survives if it is both requested and switched on. 50 asks for 3; with specular alone that
    // leaves 1, so 48 and dot3-v2. 48 asks for 1; with the second dot3 alone nothing is left, so
    // 47 and dot3-v1. Among the flags, 0x2000 beats 0x4000 and 0x40000 beats 0x20000. Shadow mode
    // 4 moves receivers 14 and 15 from category 7 to 18, but dot3 receivers stay in 7.
    const ChoiceCase cases[] = {
        {"dot3 with only specular", 1, 50, 0, 1, 1, 0, 1, 0, "SHADER\\dot3-v2.pso", 48, 10},
        {"dot3 with both", 1, 50, 0, 1, 1, 1, 1, 0, "SHADER\\dot3-v4.pso", 50, 10},
        {"dot3 with the second only", 1, 50, 0, 1, 0, 1, 1, 0, "SHADER\\dot3-v3.pso", 49, 10},
        {"dot3 with neither", 1, 50, 0, 1, 0, 0, 1, 0, "SHADER\\dot3-v1.pso", 47, 10},
        {"48 without specular", 1, 48, 0, 1, 0, 1, 1, 0, "SHADER\\dot3-v1.pso", 47, 10},
        {"49 with the second dot3", 1, 49, 0, 1, 1, 1, 1, 0, "SHADER\\dot3-v3.pso", 49, 10},
        {"9 is dot3 47", 1, 9, 0, 1, 1, 1, 1, 0, "SHADER\\dot3-v1.pso", 47, 10},
        {"47 per-pixel off", 1, 47, 0, 0, 1, 1, 1, 0, "", 47, 0},
        {"receiver 14 per-pixel off", 1, 14, 0x4000, 0, 1, 1, 1, 0, "SHADER\\shadowmi/shmf2.pso", 1,
         7},
        {"receiver 14 per-pixel on", 1, 14, 0x4000, 1, 1, 1, 1, 0,
         "SHADER\\shadowmi/cubemap+shadow.pso", 14, 7},
        {"receiver 15 second set", 1, 15, 0x4000, 1, 1, 1, 4, 0,
         "SHADER\\shadowmi/cubemap+shadow+dye.pso", 15, 18},
        {"receiver 14 second set", 1, 14, 0x4000, 1, 0, 1, 4, 0,
         "SHADER\\shadowmi/cubemap+softshadow.pso", 14, 18},
        {"receiver dot3 keeps 7 in the second set", 1, 48, 0x4000, 1, 1, 1, 4, 0,
         "SHADER\\shadowmi/shmf11-2.pso", 48, 7},
        {"receiver of a plain mode", 1, 20, 0x4000, 1, 1, 1, 1, 0, "SHADER\\shadowmi/shmf4.pso", 20,
         7},
        {"receiver of a light map", 1, 12, 0x4000, 1, 1, 1, 1, 0,
         "SHADER\\shadowmi/lightmap+shadow.pso", 12, 7},
        {"receiver none.pso", 1, 2, 0x4000, 1, 1, 1, 1, 0, "SHADER\\shadowmi/none.pso", 2, 7},
        {"receiver of an unlisted mode", 1, 60, 0x4000, 1, 1, 1, 1, 0, "", 60, 7},
        {"receiver 0x10044", 1, 0x10044, 0x4000, 1, 1, 1, 1, 0, "SHADER\\shadowmi/none.pso",
         0x10044, 7},
        {"receiver 0x10045", 1, 0x10045, 0x4000, 1, 1, 1, 1, 0, "", 0x10045, 7},
        {"receiver 0x20000", 1, 0x20000, 0x4000, 1, 1, 1, 1, 0, "SHADER\\shadowmi/shmf3.pso",
         0x20000, 7},
        {"receiver 0x20010", 1, 0x20010, 0x4000, 1, 1, 1, 1, 0, "SHADER\\shadowmi/none.pso",
         0x20010, 7},
        {"receiver 0x20030", 1, 0x20030, 0x4000, 1, 1, 1, 1, 0, "", 0x20030, 7},
        {"receiver 0x20031", 1, 0x20031, 0x4000, 1, 1, 1, 1, 0, "", 0x20031, 7},
        {"receiver 0x20021", 1, 0x20021, 0x4000, 1, 1, 1, 1, 0, "SHADER\\shadowmi/none.pso",
         0x20021, 7},
        {"cube 17 without light maps", 1, 17, 0, 1, 0, 1, 1, 0, "SHADER\\cubemap.pso", 14, 11},
        {"cube 18 with light maps", 1, 18, 0, 1, 1, 1, 1, 1,
         "SHADER\\cubemap+self+lightmap+specular.pso", 18, 12},
        {"cube 18 without light maps", 1, 18, 0, 1, 1, 1, 1, 0, "SHADER\\cubemap+self+specular.pso",
         16, 12},
        {"cube 14 per-pixel off", 1, 14, 0, 0, 1, 1, 1, 0, "", 14, 0},
        {"12 has none", 1, 12, 0, 1, 1, 1, 1, 0, "", 12, 0},
        {"glow blur", 4, 0x3000101, 0, 1, 1, 1, 1, 0, "SHADER\\gloweff.pso", 0x3000101, 2},
        {"glow band", 4, 31, 0, 1, 1, 1, 1, 0, "SHADER\\glowbnd.pso", 31, 3},
        {"glow clip", 4, 32, 0, 1, 1, 1, 1, 0, "SHADER\\glowclip.pso", 32, 4},
        {"four-way blend", 1, 35, 0, 1, 1, 1, 1, 0, "SHADER\\blend4.pso", 35, 8},
        {"object glow h", 4, 58, 0, 1, 1, 1, 1, 0, "SHADER\\objglow-hblur.pso", 58, 14},
        {"object glow v", 4, 59, 0, 1, 1, 1, 1, 0, "SHADER\\objglow-vblur.pso", 59, 14},
        {"shadow-map object", 2, 61, 0, 1, 1, 1, 1, 0, "SHADER\\shadowso.pso", 61, 15},
        {"shadow-map render", 1, 20, 0x2000, 1, 1, 1, 1, 0, "SHADER\\shadowmi/shmfr.pso", 20, 6},
        {"projected shadow-map render", 1, 0x20000, 0x2000, 1, 1, 1, 1, 0,
         "SHADER\\shadowmi/shmfr3.pso", 0x20000, 6},
        {"render beats receiver", 1, 20, 0x6000, 1, 1, 1, 1, 0, "SHADER\\shadowmi/shmfr.pso", 20,
         6},
        {"past mood", 1, 20, 0x20000, 1, 1, 1, 1, 0, "SHADER\\pastmood.pso", 20, 16},
        {"black and white beats past mood", 1, 20, 0x60000, 1, 1, 1, 1, 0,
         "SHADER\\blacknwhite.pso", 20, 17},
        {"no clip planes in use", 1, 20, 0, 1, 1, 1, 1, 0, "", 20, 0},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row sets every switch it depends on, so no row inherits a value from the one before
        // and rows can be moved or added freely.
        switches(c.per_pixel, c.specular, c.second_dot3);
        game_settings.cfg.shadow_mode = static_cast<uint8_t>(c.shadow_mode);
        sys3d.light_map_requested = sys3d.light_map_allowed = static_cast<uint8_t>(c.light_maps);
        const PShader::Choice got = ps.choose(c.format, c.mode, c.flags);
        EXPECT_EQ(got.mode, c.stored_mode);
        EXPECT_EQ(got.category, c.category);
        EXPECT_EQ(ps.file_for(got), c.file);
    }
}

// The choice depends on the device's clip plane render state, the vertex format and the caps
// together, and is made afresh at each call.
TEST_F(PShaderTest, UserClipPlanesPickTheClipShaderOnlyWithoutDeviceClipping)
{
    dev->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
    // A device with clip planes clips by itself except for vertex format 7.
    EXPECT_EQ(ps.choose(1, 20, 0).category, PShader::cat_none);
    EXPECT_EQ(ps.choose(7, 20, 0).category, PShader::cat_clip);
    // Changes the manager's view of the caps after the device was made. Format 1, which got no
    // shader two checks earlier with six planes, now needs the clip shader.
    sys3d.caps.MaxUserClipPlanes = 0;
    EXPECT_EQ(ps.file_for(ps.choose(1, 20, 0)), "SHADER\\clip_at.pso");
    dev->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    EXPECT_EQ(ps.choose(1, 20, 0).category, PShader::cat_none);
}

// Either the camera's depth shadow mode or the G16R16 targets switch is enough to move from
// shadowmi to shadowmf. The two are turned on one at a time so that each is seen to work alone.
TEST_F(PShaderTest, TheShadowFolderFollowsTheCameraAndTheMapFormat)
{
    // The choice is built by hand because the folder is decided in file_for, not in choose. The
    // first check has no camera set, which must also give a name.
    const PShader::Choice render{20, PShader::cat_shadow_render};
    EXPECT_EQ(ps.file_for(render), "SHADER\\shadowmi/shmfr.pso");
    Camera camera;
    ps.set_camera(&camera);
    sys3d.g16r16_targets = 0;
    EXPECT_EQ(ps.file_for(render), "SHADER\\shadowmi/shmfr.pso");
    camera.depth_shadow_mode = 1;
    EXPECT_EQ(ps.file_for(render), "SHADER\\shadowmf/shmfr.pso");
    camera.depth_shadow_mode = 0;
    sys3d.g16r16_targets = 1;
    EXPECT_EQ(ps.file_for(render), "SHADER\\shadowmf/shmfr.pso");
    sys3d.g16r16_targets = 0;
    // ps is a fixture member and outlives the local camera, so its pointer is taken back before
    // the camera goes.
    ps.set_camera(nullptr);
}

// Entries are looked up by the mode left after remapping. If the requested mode were the key, 50
// and 48 would load the same file twice.
TEST_F(PShaderTest, AShaderLoadsOnceUnderItsRemappedModeAndIsReused)
{
    put("SHADER\\dot3-v2.pso");
    // With specular on and the second dot3 off, a request for 50 is reduced to 48, whose file is
    // the one written above.
    switches(1, 1, 0);
    const PShaderEntry* e = ps.get_shader(1, 0, 50, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e->shader, nullptr);
    // The identity is the entry's index in the table, so the first one loaded is 0.
    EXPECT_EQ(e->identity, 0);
    EXPECT_EQ(e->mode, 48);
    EXPECT_EQ(e->category, PShader::cat_dot3);
    EXPECT_EQ(e->params, nullptr);
    EXPECT_EQ(ps.count, 1);

    // The file may go: the stored entry answers both requests.
    std::filesystem::remove(dir / "SHADER/dot3-v2.pso");
    EXPECT_EQ(ps.get_shader(1, 0, 48, 0), e);
    EXPECT_EQ(ps.get_shader(1, 0, 50, 0), e);
    EXPECT_EQ(ps.count, 1);
}

// A refusal for the flag or the version is not recorded as a failed file. That is why the last
// request succeeds without a release in between.
TEST_F(PShaderTest, NoShaderBelowVersionOneOrForTheGlowMask)
{
    put("SHADER\\blend4.pso");
    // The file is there and the version is high enough, so the 0x10000 flag alone causes the
    // refusal.
    EXPECT_EQ(ps.get_shader(1, 0, 35, 0x10000), nullptr);
    // Version 0.0 in the low word, below the 1.0 that the last request shows to be enough.
    sys3d.caps.PixelShaderVersion = 0xFFFF0000u;
    EXPECT_EQ(ps.get_shader(1, 0, 35, 0), nullptr);
    EXPECT_EQ(ps.count, 0);
    sys3d.caps.PixelShaderVersion = 0xFFFF0100u;
    EXPECT_NE(ps.get_shader(1, 0, 35, 0), nullptr);
}

// A failure is remembered by file name, so a draw repeated each frame does not go back to the disk
// for a file that cannot be used. release_all forgets the names along with the entries.
TEST_F(PShaderTest, AFileThatFailedIsNotReadAgainUntilRelease)
{
    struct Bad
    {
        const char* what;
        std::string bytes; // empty: no file at all
    };
    const std::string whole = tiny_program();
    // Each kind fails differently. The whole program has 20 bytes; cut to 16 it lacks its end
    // token, and with one byte more its 21 bytes do not divide into 32-bit tokens. Sixteen bytes
    // of 0x11 do divide, but the first token is no shader version.
    const Bad bad[] = {
        {"missing", ""},
        {"truncated", whole.substr(0, whole.size() - 4)},
        {"odd size", whole + "x"},
        {"not a program", std::string(16, '\x11')},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        // The turn before ended with a good shader loaded from a good file. Both must go, or this
        // turn would be answered from the stored entry or the old file.
        ps.release_all();
        std::filesystem::remove(dir / "SHADER/blend4.pso");
        if (!b.bytes.empty())
            put("SHADER\\blend4.pso", b.bytes);
        EXPECT_EQ(ps.get_shader(1, 0, 35, 0), nullptr);
        ASSERT_EQ(ps.failed_files().size(), 1u);
        EXPECT_EQ(ps.failed_files()[0], "SHADER\\blend4.pso");
        // A good file now is not looked at before the release.
        put("SHADER\\blend4.pso");
        // Still null although the file is now good, and the name is not listed a second time.
        EXPECT_EQ(ps.get_shader(1, 0, 35, 0), nullptr);
        EXPECT_EQ(ps.failed_files().size(), 1u);
        EXPECT_EQ(ps.count, 0);
        ps.release_all();
        EXPECT_TRUE(ps.failed_files().empty());
        EXPECT_NE(ps.get_shader(1, 0, 35, 0), nullptr);
    }
}

// Passes 2 and 3 ask with the same format, mode and flags, so these cannot tell them apart. The
// pass in hdr_fx does, and shader_index keeps the entry's identity for each pass.
TEST_F(PShaderTest, HdrPassesWithOneModeKeepEntriesOfTheirOwn)
{
    put("SHADER\\hdr-brightpass-0.pso");
    put("SHADER\\hdr-brightpass-1.pso");
    // The pass is not an argument of get_shader, so it has to be set before the call.
    hdr_fx.pass = 2;
    const PShaderEntry* bright = ps.get_shader(4, 35, 40, 0x8000);
    ASSERT_NE(bright, nullptr);
    EXPECT_EQ(bright->category, PShader::cat_hdr);
    EXPECT_EQ(hdr_fx.shader_index[2], bright->identity);
    ASSERT_NE(bright->params, nullptr);
    // The lower-case name finds fBrightPassThreshold, since the parameter table ignores case.
    EXPECT_NE(bright->params->find("fbrightpassthreshold"), nullptr);

    hdr_fx.pass = 3;
    const PShaderEntry* down = ps.get_shader(4, 35, 40, 0x8000);
    ASSERT_NE(down, nullptr);
    EXPECT_NE(down, bright);
    EXPECT_EQ(hdr_fx.shader_index[3], down->identity);
    // Going back to pass 2 yields its first entry again, although pass 3 was served in between
    // with equal arguments.
    hdr_fx.pass = 2;
    EXPECT_EQ(ps.get_shader(4, 35, 40, 0x8000), bright);
    EXPECT_EQ(ps.count, 2);

    // Passes without a file of their own get none.
    for (int pass : {0, 1, 6}) {
        hdr_fx.pass = pass;
        EXPECT_EQ(ps.get_shader(4, 35, 40, 0x8000), nullptr) << pass;
    }
    EXPECT_EQ(ps.count, 2);
}

// Identities start again from 0 after a release, so pointers and indexes taken before it must not
// be used afterwards.
TEST_F(PShaderTest, ReleaseEmptiesTheTableAndTheNextDrawLoadsAgain)
{
    put("SHADER\\blend4.pso");
    put("SHADER\\glowclip.pso");
    ASSERT_NE(ps.get_shader(1, 0, 35, 0), nullptr);
    ASSERT_NE(ps.get_shader(1, 0, 32, 0), nullptr);
    EXPECT_EQ(ps.count, 2);
    EXPECT_GE(ps.capacity, 2);
    // Pretends that the second entry is the one applied, so that the reset to -1 can be seen.
    sys3d.ps_applied = 1;
    ps.release_all();
    EXPECT_EQ(ps.count, 0);
    EXPECT_EQ(ps.capacity, 0);
    EXPECT_TRUE(ps.entries.empty());
    // The device layer's applied index named an entry that is gone.
    EXPECT_EQ(sys3d.ps_applied, -1);
    const PShaderEntry* again = ps.get_shader(1, 0, 32, 0);
    ASSERT_NE(again, nullptr);
    // This shader was loaded second before the release and is the first now, so its identity is 0.
    EXPECT_EQ(again->identity, 0);
    EXPECT_EQ(ps.count, 1);
}

// Needs no device: the tables are built from the pass number alone, and the handles stay null
// until a loaded shader's constants are looked up.
TEST(ShaderParams, EachTableNamesItsConstantsAndFindsThemWithoutCase)
{
    struct Table
    {
        int pass;
        std::vector<std::string> names;
    };
    const Table tables[] = {
        {2, {"fBrightPassThreshold", "tcDownSampleOffsets"}},
        {3, {"tcDownSampleOffsets2"}},
        {4, {"HBloomWeights", "HBloomOffsets"}},
        {5, {"VBloomWeights", "VBloomOffsets"}},
        {7, {"tcLumOffsets"}},
        {8, {"tcDSOffsets"}},
        {9, {"g_fElapsedTime"}},
        {10, {"fExposure", "fGaussianScalar", "bEnableBloom"}},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.pass);
        // make_hdr_params hands over ownership, so the table is held by a unique_ptr.
        std::unique_ptr<ShaderParams> p(make_hdr_params(t.pass));
        ASSERT_NE(p, nullptr);
        // define fills in the names, and the count and lookups below are checked after it.
        p->define();
        ASSERT_EQ(p->item_count, static_cast<int32_t>(t.names.size()));
        for (size_t i = 0; i < t.names.size(); ++i) {
            const ShaderParamItem* item = p->get(static_cast<int32_t>(i));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(std::string(item->name), t.names[i]);
            EXPECT_EQ(item->handle, nullptr);
            // HBloomWeights, for instance, is searched as HBLOOMWEIGHTS and must give the very
            // same item, not an equal copy.
            std::string upper = t.names[i];
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_EQ(p->find(upper.c_str()), item);
        }
        // Indexes run from 0 to item_count - 1. Both neighbours of that range give null, and after
        // clear so does 0.
        EXPECT_EQ(p->get(-1), nullptr);
        EXPECT_EQ(p->get(p->item_count), nullptr);
        EXPECT_EQ(p->find("nothing"), nullptr);
        p->clear();
        EXPECT_EQ(p->item_count, 0);
        EXPECT_EQ(p->get(0), nullptr);
    }
    for (int pass : {0, 1, 6, 11})
        EXPECT_EQ(make_hdr_params(pass), nullptr) << pass;
}

} // namespace

namespace {

// The shipped programs from the demo pack: every category's constants as
// the null device keeps them.
class PShaderPackTest : public PShaderTest
{
protected:
    void SetUp() override
    {
        // The base SetUp moves into the empty temporary directory, so the change to the pack's
        // directory has to follow it. The inherited TearDown restores the starting directory.
        PShaderTest::SetUp();
        std::filesystem::current_path(TAVRIN_DEMO_PACK_DIR);
        sys3d.applied.texture_factor = 0x80402010u; // a 0x80, r 0x40, g 0x20, b 0x10
    }

    std::array<float, 4> c(int reg) const { return null_device_pixel_constants(dev)->floats[reg]; }

    // Compares with a small tolerance, since the expected values are computed here and may differ
    // from the manager's in the last bits.
    void expect_vector(int reg, std::array<float, 4> want)
    {
        const std::array<float, 4> got = c(reg);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[static_cast<size_t>(i)], want[static_cast<size_t>(i)], 1e-6f)
                << "c" << reg << " component " << i;
    }

    // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
    // Callers therefore check for null themselves before using the entry.
    const PShaderEntry* shader(uint8_t format, uint32_t mode, uint32_t flags)
    {
        const PShaderEntry* e = ps.get_shader(format, 0, mode, flags);
        EXPECT_NE(e, nullptr) << "mode " << mode;
        return e;
    }
};

// set_params writes to the device's pixel constants directly, so they can be read back after each
// call without drawing. Its second argument decides whether the clip shader gets the draw colour
// or plain ones.
TEST_F(PShaderPackTest, ClipAndGlowBlurWriteTheirRegisters)
{
    // Vertex format 7 needs the clip shader even though this device has clip planes, so enabling a
    // plane is enough to get it.
    dev->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
    const PShaderEntry* clip = shader(7, 20, 0);
    ASSERT_NE(clip, nullptr);
    ps.set_params(clip, true);
    expect_vector(0, {16.0f, 32.0f, 16.0f, 128.0f}); // bytes 0, 1, 0, 3 unscaled
    ps.set_params(clip, false);
    expect_vector(0, {1.0f, 1.0f, 1.0f, 1.0f});

    ps.set_glow_strength(0.9f);
    const PShaderEntry* blur = shader(4, 0x3000101, 0);
    ASSERT_NE(blur, nullptr);
    ps.set_params(blur, false);
    const float steps[4] = {8, 6, 4, 2};
    for (int r = 0; r < 4; ++r) {
        // The strength is shared out over four registers in the ratio 8, 6, 4, 2 over 36. With 0.9
        // that gives 0.2, 0.15, 0.1 and 0.05, each repeated in all four components.
        const float w = 0.9f * steps[r] / 36.0f;
        expect_vector(r, {w, w, w, w});
    }
}

// The settings' glow strength (the first shading value, 0.8 by default)
// reaches the glow blur through the scene's services.
TEST_F(PShaderPackTest, TheSettingsGlowStrengthWeighsTheGlowBlur)
{
    // Services and manager are put in place before apply_shading, which reaches the shader manager
    // through them. With another manager in sys3d.pshader, ps would not receive the strength.
    install_scene_services(&scene_services_3d);
    PShader* kept = sys3d.pshader;
    sys3d.pshader = &ps;
    const float saved = game_settings.cfg.shading_scale;
    // The two VShader values are static and would outlast the test, so they are kept here and put
    // back at the end.
    const float saved_scale = VShader::shading_scale, saved_value = VShader::shading_value;
    game_settings.cfg.shading_scale = 0.8f;
    game_settings.apply_shading(nullptr);
    const PShaderEntry* blur = shader(4, 0x3000101, 0);
    ASSERT_NE(blur, nullptr);
    ps.set_params(blur, false);
    const float steps[4] = {8, 6, 4, 2};
    for (int r = 0; r < 4; ++r) {
        // With 0.8 the first register gets 0.8 * 8 / 36, about 0.178.
        const float w = 0.8f * steps[r] / 36.0f;
        expect_vector(r, {w, w, w, w});
    }
    game_settings.cfg.shading_scale = saved;
    VShader::shading_scale = saved_scale;
    VShader::shading_value = saved_value;
    sys3d.pshader = kept;
    install_scene_services(nullptr);
}

// The light is found indirectly: sys3d.vshader names a slot in dot3_light, and that slot of
// sys3d.light_slots holds the light. It is looked up at each set_params, so emptying the slot
// changes the constants of a shader already loaded.
TEST_F(PShaderPackTest, Dot3LooksTakeTheDot3LightAndTheWhiteSpecularSwitch)
{
    VShader vs;
    Light light;
    // The alpha of 0.3 is there to be ignored; a copy of all four components would show up in w.
    light.d3d.Diffuse = {0.25f, 0.5f, 0.75f, 0.3f};
    sys3d.vshader = &vs;
    vs.dot3_light = 3;
    sys3d.light_slots[3] = &light;
    switches(1, 1, 0);
    const PShaderEntry* dot3 = shader(5, 50, 0); // dot3-v2, stored as 48
    ASSERT_NE(dot3, nullptr);
    ps.set_params(dot3, true);
    expect_vector(0, {0.25f, 0.5f, 0.75f, 1.0f}); // dot3LightDiffuse, w stays 1
    EXPECT_EQ(c(1)[0], 0.0f);                     // bHemiLighting
    EXPECT_EQ(c(2)[0], 1.0f);                     // bUseWhiteSpecular
    ps.set_params(dot3, false);
    EXPECT_EQ(c(2)[0], 0.0f);

    // Without a light in the slot: 1, 0, 0, 1.
    sys3d.light_slots[3] = nullptr;
    ps.set_params(dot3, false);
    expect_vector(0, {1.0f, 0.0f, 0.0f, 1.0f});

    // The receiving dot3 look takes the specular method too.
    Camera camera;
    ps.set_camera(&camera);
    sys3d.light_slots[3] = &light;
    // Read when the parameters are set, not when the shader is loaded: clearing it further down
    // changes c4 for the same entry.
    game_settings.cfg.ps_features[3] = 1;
    const PShaderEntry* receiver = shader(5, 48, 0x4000); // shmf11-2
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->category, PShader::cat_shadow_receiver);
    ps.set_params(receiver, true);
    // The light colour sits in c1 here, not in c0 as for the plain dot3 look, and the two switches
    // after it move up by one as well.
    expect_vector(1, {0.25f, 0.5f, 0.75f, 1.0f});
    EXPECT_EQ(c(2)[0], 0.0f); // bHemiLighting
    EXPECT_EQ(c(3)[0], 1.0f); // bUseWhiteSpecular
    EXPECT_EQ(c(4)[0], 1.0f); // specularMethod
    game_settings.cfg.ps_features[3] = 0;
    ps.set_params(receiver, true);
    EXPECT_EQ(c(4)[0], 0.0f);
    // Camera, light and vertex shader manager are locals, so the pointers to them are cleared
    // before they go out of scope.
    ps.set_camera(nullptr);
    sys3d.light_slots[3] = nullptr;
    sys3d.vshader = nullptr;
}

// Shaders differ in whether they heed the second argument of set_params: mode 14 and the plain
// receiver write ones when it is false, while the dye, light map and mirror looks take the colour
// regardless.
TEST_F(PShaderPackTest, CubeLooksAndReceiversTakeTheDrawColour)
{
    // The draw colour is packed as alpha, red, green, blue from the high byte down, and the
    // register wants red first and alpha last, each divided by 255.
    const std::array<float, 4> rgba = {0x40 / 255.0f, 0x20 / 255.0f, 0x10 / 255.0f, 0x80 / 255.0f};
    switches(1, 0, 1);
    const PShaderEntry* cube = shader(7, 14, 0);
    ASSERT_NE(cube, nullptr);
    ps.set_params(cube, true);
    expect_vector(0, rgba); // tFactorColor
    ps.set_params(cube, false);
    expect_vector(0, {1.0f, 1.0f, 1.0f, 1.0f});
    const PShaderEntry* dye = shader(7, 15, 0);
    ASSERT_NE(dye, nullptr);
    ps.set_params(dye, false);
    expect_vector(0, rgba); // dyeColor, whatever the flag
    // With light maps on, mode 17 stays 17; otherwise it would be turned into 14 and a different
    // shader would be tested.
    sys3d.light_map_requested = sys3d.light_map_allowed = 1;
    const PShaderEntry* lightmap = shader(7, 17, 0);
    ASSERT_NE(lightmap, nullptr);
    EXPECT_EQ(lightmap->mode, 17);
    ps.set_params(lightmap, false);
    expect_vector(0, rgba); // lightMapBlendColor

    // Receivers of plain modes get the colour in c0, scaled, with a camera.
    Camera camera;
    ps.set_camera(&camera);
    const PShaderEntry* plain = shader(1, 20, 0x4000);
    ASSERT_NE(plain, nullptr);
    ps.set_params(plain, true);
    // The bytes are taken in the order 0, 1, 0, 3 as for the clip shader, but here divided by 255.
    expect_vector(0, {0x10 / 255.0f, 0x20 / 255.0f, 0x10 / 255.0f, 0x80 / 255.0f});
    ps.set_params(plain, false);
    expect_vector(0, {1.0f, 1.0f, 1.0f, 1.0f});
    const PShaderEntry* mirror = shader(1, 54, 0x4000);
    ASSERT_NE(mirror, nullptr);
    ps.set_params(mirror, false);
    EXPECT_FLOAT_EQ(c(1)[0], 0x80 / 255.0f); // reflectivity
    ps.set_camera(nullptr);
}

TEST_F(PShaderPackTest, BlurShadersTakeTheirTables)
{
    for (int i = 0; i < 9; ++i) {
        // The weights run from 0.1 to 0.9 and the offsets from -4/256 to 4/256. No value repeats
        // within a table, so an entry written to the wrong register is noticed.
        glow_shared.h_weights[i] = 0.1f * static_cast<float>(i + 1);
        glow_shared.h_offsets[i] = static_cast<float>(i - 4) / 256.0f;
    }
    const PShaderEntry* h = shader(4, 58, 0);
    ASSERT_NE(h, nullptr);
    ps.set_params(h, false);
    for (int i = 0; i < 9; ++i) {
        // The weights take c0 to c8 and the offsets c9 to c17, one value to a register in its
        // first component.
        EXPECT_FLOAT_EQ(c(i)[0], glow_shared.h_weights[i]) << i;
        EXPECT_FLOAT_EQ(c(9 + i)[0], glow_shared.h_offsets[i]) << i;
    }
}

// Each pass is set before its shader is fetched and stays set while the parameters are written,
// because both steps work with the global chain state. The values are chosen to be told apart from
// one another.
TEST_F(PShaderPackTest, HdrPassesTakeTheChainsValues)
{
    HdrFx& h = hdr_fx;
    h.bright_pass_threshold = 0.7f;
    h.down_sample_offsets[2][0] = 0.125f;
    h.h_bloom_weights[3] = 0.5f;
    h.h_bloom_offsets[8] = 0.03125f;
    h.lum_offsets[4][8][1] = 0.0625f;
    h.exposure = 0.6f;
    h.gaussian_scalar = 0.4f;
    h.bloom_on = 1;

    h.pass = 2;
    const PShaderEntry* bright = shader(4, 40, 0x8000);
    ASSERT_NE(bright, nullptr);
    ps.set_params(bright, false);
    // The threshold takes c0, so the offsets begin at c1 and element 2 lands in c3.
    EXPECT_FLOAT_EQ(c(0)[0], 0.7f);
    EXPECT_FLOAT_EQ(c(3)[0], 0.125f); // tcDownSampleOffsets[2] in c1..c4

    h.pass = 4;
    const PShaderEntry* blur = shader(4, 42, 0x8000);
    ASSERT_NE(blur, nullptr);
    ps.set_params(blur, false);
    EXPECT_FLOAT_EQ(c(3)[0], 0.5f);
    // The nine weights come first, so offset 8 is in c17.
    EXPECT_FLOAT_EQ(c(17)[0], 0.03125f);

    h.pass = 8;
    // Selects the set of luminance offsets: with 4, element 8 of set 4 goes to c8 and its second
    // component is the one filled above.
    h.lum_step = 4;
    const PShaderEntry* down = shader(4, 44, 0x8000);
    ASSERT_NE(down, nullptr);
    ps.set_params(down, false);
    EXPECT_FLOAT_EQ(c(8)[1], 0.0625f); // the set of the source's offsets

    h.pass = 9;
    const PShaderEntry* adapt = shader(4, 44, 0x8000);
    ASSERT_NE(adapt, nullptr);
    // Passes 8 and 9 share mode 44 and still keep separate entries.
    EXPECT_NE(adapt, down);
    // The time is in milliseconds and the shader gets seconds, so 40 becomes 0.04. A frame time of
    // 0 is replaced by 0.2.
    game_sys.frame_real_time = 40;
    ps.set_params(adapt, false);
    EXPECT_FLOAT_EQ(c(0)[0], 0.04f);
    game_sys.frame_real_time = 0;
    ps.set_params(adapt, false);
    EXPECT_FLOAT_EQ(c(0)[0], 0.2f);

    h.pass = 10;
    const PShaderEntry* tone = shader(4, 45, 0x8000);
    ASSERT_NE(tone, nullptr);
    ps.set_params(tone, false);
    EXPECT_FLOAT_EQ(c(0)[0], 0.6f);
    EXPECT_FLOAT_EQ(c(1)[0], 0.4f);
    // The bloom switch arrives as a float, 1.0 for on.
    EXPECT_FLOAT_EQ(c(2)[0], 1.0f);
    // Every constant of the tone map found its item.
    for (int32_t i = 0; i < tone->params->item_count; ++i)
        EXPECT_NE(tone->params->get(i)->handle, nullptr) << tone->params->get(i)->name;

    // hdr_fx is global, so the step and pass changed here are put back too.
    h.lum_step = 0;
    h.pass = 0;
    h.init(); // back to the chain's defaults for the other tests
    h.state = 0;
}

// Checks the pack's files without the manager, so programs that no choice above asks for are
// covered as well.
TEST_F(PShaderPackTest, EveryShippedProgramLoads)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator("SHADER")) {
        if (e.path().extension() == ".pso")
            names.push_back(e.path().string());
    }
    // Without a lower bound the test would pass on a directory with no programs in it, since the
    // loop would have nothing to check.
    EXPECT_GE(names.size(), 79u);
    for (const std::string& n : names) {
        std::ifstream in(n, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Checked before the bytes are read as 32-bit tokens; a remainder would otherwise be
        // dropped by the division below.
        ASSERT_EQ(bytes.size() % 4, 0u) << n;
        const auto* tokens = reinterpret_cast<const uint32_t*>(bytes.data());
        std::string error;
        EXPECT_TRUE(d3d9sh::validate_shader(tokens, bytes.size() / 4, &error))
            << n << ": " << error;
        IDirect3DPixelShader9* s = nullptr;
        EXPECT_EQ(dev->CreatePixelShader(tokens, &s), D3D_OK) << n;
        // Creation is checked with EXPECT, so the loop goes on after a failure, and then there may
        // be no shader to release.
        if (s)
            s->Release();
    }
}

} // namespace
