/*
 * Checks which texture-stage, sampler and render states the device holds after sys3d switches to a
 * shading mode. A test puts the mode, with its fog stage, tint stage and blend override, into the
 * pending fields through switch_to, and reads the device back through the fixture's tss, samp, rs
 * and transform. Device state carries over from one switch to the next within a test, so the order
 * of the switches is part of what is tested: many checks concern what a mode leaves behind or puts
 * back when it is left. The later tests feed a texture effect record and wave functions through
 * recording services and check the stages built from them.
 */
#include "NullSys3DFixture.h"
#include "support/RecordingServices.h"

#include <cmath>
#include <vector>

namespace {

// Short names for the stage arguments, which keep the rows of the mode table readable.
constexpr uint32_t TEX = D3DTA_TEXTURE, DIF = D3DTA_DIFFUSE, CUR = D3DTA_CURRENT,
                   TFA = D3DTA_TFACTOR, SPE = D3DTA_SPECULAR;

// One expected device value after a switch.
struct Want
{
    char kind; // 't' texture-stage state, 's' sampler state, 'r' render state
    uint32_t stage;
    uint32_t state;
    uint32_t value;
};

// Fixture with the one way to switch modes and small builders for lists of expected values. The
// builders only describe states; nothing reaches the device until switch_to runs.
class ShadingModes : public NullSys3DTest
{
protected:
    // Runs one switch as the engine would see it. A fog or tint stage of -1 means there is none.
    // The override is recorded as applied only after the call, so during the call the previous
    // value is still there to compare with; GlowMaskPass depends on this when it goes from
    // override 2 back to 0.
    void switch_to(uint32_t mode, int32_t fog = -1, int32_t tint = -1, int32_t override_value = 0)
    {
        sys3d.pending.shading_mode = mode;
        sys3d.fog_stage_pending = fog;
        sys3d.tint_stage_pending = tint;
        sys3d.blend_override_pending = override_value;
        sys3d.apply_shading_mode();
        sys3d.blend_override_applied = override_value;
    }

    // Reads the device value that a Want names. Render states have no stage, so their stage field
    // is ignored, and any kind other than 't' and 's' is read as a render state.
    uint32_t value(const Want& w)
    {
        if (w.kind == 't')
            return tss(w.stage, static_cast<D3DTEXTURESTAGESTATETYPE>(w.state));
        if (w.kind == 's')
            return samp(w.stage, static_cast<D3DSAMPLERSTATETYPE>(w.state));
        return rs(static_cast<D3DRENDERSTATETYPE>(w.state));
    }

    // Uses EXPECT rather than ASSERT, so a wrong mode reports all its wrong states at once; the
    // trace tells which stage and state each failure belongs to.
    void expect_all(const std::vector<Want>& wants)
    {
        for (const Want& w : wants) {
            SCOPED_TRACE(testing::Message()
                         << w.kind << " stage " << w.stage << " state " << w.state);
            EXPECT_EQ(value(w), w.value);
        }
    }

    // The colour and alpha set-up of one stage: op and both arguments.
    static std::vector<Want> stage(uint32_t s, uint32_t cop, uint32_t c1, uint32_t c2, uint32_t aop,
                                   uint32_t a1, uint32_t a2)
    {
        // The two operations are always expected, the arguments only when named.
        std::vector<Want> w = {{'t', s, D3DTSS_COLOROP, cop}, {'t', s, D3DTSS_ALPHAOP, aop}};
        // 99 is no argument value used in these tests and means "not checked". A stage with TEX,
        // 99 as colour arguments therefore yields an entry for the first argument and none for the
        // second.
        if (c1 != 99)
            w.push_back({'t', s, D3DTSS_COLORARG1, c1});
        if (c2 != 99)
            w.push_back({'t', s, D3DTSS_COLORARG2, c2});
        if (a1 != 99)
            w.push_back({'t', s, D3DTSS_ALPHAARG1, a1});
        if (a2 != 99)
            w.push_back({'t', s, D3DTSS_ALPHAARG2, a2});
        return w;
    }
    // Expects both operations disabled. Direct3D stops the cascade at a disabled colour operation
    // alone, so this is stricter than what the picture needs; mode 6, which leaves the alpha
    // operation as it was, has a test of its own.
    static std::vector<Want> off(uint32_t s)
    {
        return {{'t', s, D3DTSS_COLOROP, D3DTOP_DISABLE}, {'t', s, D3DTSS_ALPHAOP, D3DTOP_DISABLE}};
    }
    // The value may be a plain coordinate set or a set combined with a D3DTSS_TCI flag.
    static Want tci(uint32_t s, uint32_t v) { return {'t', s, D3DTSS_TEXCOORDINDEX, v}; }
    // Covers the U and V directions; W is not checked.
    static std::vector<Want> addr(uint32_t s, uint32_t mode)
    {
        return {{'s', s, D3DSAMP_ADDRESSU, mode}, {'s', s, D3DSAMP_ADDRESSV, mode}};
    }
};

// Puts the parts behind one another in the order given. Nothing is merged, so two parts that name
// the same state with different values can never both pass.
std::vector<Want> join(std::initializer_list<std::vector<Want>> parts)
{
    std::vector<Want> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Must stay equal to the 99 that stage() compares with, which is written out there separately.
constexpr uint32_t N = 99; // an argument the set-up does not name

// Walks through a table with one row for each mode it covers. A row lists states to be found after
// the switch, not necessarily everything the mode sets: the row of mode 8, for instance, says
// nothing of stage 0.
TEST_F(ShadingModes, TableOfModes)
{
    using S = ShadingModes;
    struct Case
    {
        uint32_t mode;
        std::vector<Want> wants;
    };
    // Rows are run from top to bottom on the same device. A state that a mode does not send still
    // holds an earlier value, so adding or moving a row can change what the rows after it find.
    const Case cases[] = {
        {0,
         join({S::stage(0, D3DTOP_SELECTARG2, TEX, DIF, D3DTOP_SELECTARG2, TEX, DIF), S::off(1)})},
        {1, join({S::stage(0, D3DTOP_MODULATE, TEX, DIF, D3DTOP_SELECTARG1, TEX, N), S::off(1)})},
        {3, join({S::stage(0, D3DTOP_MODULATE, TEX, DIF, D3DTOP_SELECTARG1, TEX, N),
                  S::stage(1, D3DTOP_BLENDTEXTUREALPHA, TEX, CUR, D3DTOP_ADDSMOOTH, TEX, CUR),
                  S::stage(2, D3DTOP_BLENDTEXTUREALPHA, TEX, CUR, D3DTOP_ADDSMOOTH, TEX, CUR),
                  S::off(3)})},
        {5, join({S::stage(0, D3DTOP_MODULATE, TEX, DIF, D3DTOP_SELECTARG1, DIF, N),
                  S::stage(1, D3DTOP_MODULATE, TEX, CUR, D3DTOP_SELECTARG1, DIF, N), S::off(2)})},
        {7, join({S::stage(0, D3DTOP_MODULATE2X, TEX, DIF, D3DTOP_SELECTARG1, DIF, N),
                  S::stage(1, D3DTOP_MODULATE4X, TEX, CUR, D3DTOP_SELECTARG1, CUR, N), S::off(2)})},
        {8, join({S::stage(1, D3DTOP_BLENDDIFFUSEALPHA, TEX, CUR, D3DTOP_SELECTARG1, TEX, N),
                  S::off(2)})},
        {10,
         {{'t', 0, D3DTSS_ALPHAARG2, DIF},
          {'t', 1, D3DTSS_COLOROP, D3DTOP_BUMPENVMAPLUMINANCE},
          {'t', 1, D3DTSS_BUMPENVMAT00, 0x3F800000u},
          {'t', 1, D3DTSS_BUMPENVMAT01, 0},
          {'t', 1, D3DTSS_BUMPENVLSCALE, 0x3F800000u},
          {'t', 2, D3DTSS_COLOROP, D3DTOP_MODULATE},
          {'t', 2, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR},
          {'t', 2, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3},
          {'t', 3, D3DTSS_COLOROP, D3DTOP_DISABLE}}}, // stage 3 kept: the start's
        {11, join({{S::tci(0, 0), S::tci(1, 1)},
                   S::stage(1, D3DTOP_SELECTARG2, TEX, CUR, D3DTOP_ADDSIGNED,
                            TEX | D3DTA_COMPLEMENT, CUR),
                   {{'r', 0, D3DRS_ALPHABLENDENABLE, 1},
                    {'r', 0, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                    {'r', 0, D3DRS_DESTBLEND, D3DBLEND_ZERO}}})},
        {19,
         join({S::stage(0, D3DTOP_MODULATE, DIF, TEX, D3DTOP_SELECTARG1, TEX, DIF), S::off(1)})},
        {20, join({{S::tci(1, 0)},
                   S::stage(1, D3DTOP_BLENDTEXTUREALPHA, CUR, TEX, D3DTOP_MODULATE, DIF, CUR),
                   S::off(2)})},
        {22, join({S::stage(0, D3DTOP_MODULATE, TEX, DIF, D3DTOP_SELECTARG1, SPE, N),
                   S::stage(1, D3DTOP_BLENDCURRENTALPHA, CUR, SPE, D3DTOP_SELECTARG1, DIF, N),
                   S::off(2)})},
        {23, join({S::stage(0, D3DTOP_MODULATE, TEX, SPE, D3DTOP_SELECTARG1, TEX, N),
                   S::stage(1, D3DTOP_ADD, CUR, SPE, D3DTOP_SELECTARG1, CUR, N), S::off(2)})},
        {25, join({S::stage(0, D3DTOP_MODULATE, TEX, DIF, D3DTOP_MODULATE, TEX, DIF),
                   S::addr(1, D3DTADDRESS_CLAMP),
                   S::stage(1, D3DTOP_MODULATE, CUR, TEX, D3DTOP_SELECTARG1, CUR, N), S::off(2)})},
        {26, join({{S::tci(1, 0), S::tci(2, 1)},
                   S::addr(2, D3DTADDRESS_CLAMP),
                   S::stage(2, D3DTOP_MODULATE, TEX, CUR, D3DTOP_SELECTARG1, CUR, N),
                   S::stage(3, D3DTOP_MODULATE, CUR, DIF, D3DTOP_SELECTARG1, CUR, CUR),
                   S::off(4)})},
        {29, join({S::stage(3, D3DTOP_MODULATE, CUR, DIF, D3DTOP_SELECTARG1, SPE, N),
                   S::stage(4, D3DTOP_BLENDCURRENTALPHA, CUR, SPE, D3DTOP_SELECTARG1, CUR, N),
                   S::off(5), S::addr(2, D3DTADDRESS_CLAMP)})},
        {33, join({S::stage(0, D3DTOP_MODULATE, TEX, SPE, D3DTOP_MODULATE, TEX, DIF), S::off(1)})},
        {38, join({S::stage(0, D3DTOP_MODULATE, TEX, TFA, D3DTOP_SELECTARG1, TEX, N),
                   S::stage(1, D3DTOP_BLENDCURRENTALPHA, CUR, TEX, D3DTOP_SELECTARG1, CUR, N),
                   S::stage(2, D3DTOP_MODULATE, CUR, DIF, D3DTOP_SELECTARG1, CUR, N), S::off(3)})},
        {39, join({S::stage(1, D3DTOP_BLENDCURRENTALPHA, CUR, TEX, D3DTOP_SELECTARG1, TEX, N),
                   S::off(2)})},
        {42, join({S::addr(0, D3DTADDRESS_CLAMP),
                   S::stage(0, D3DTOP_SELECTARG1, TEX, N, D3DTOP_SELECTARG1, TEX, N), S::off(1)})},
        {45, join({{S::tci(0, 0), S::tci(1, 1), S::tci(2, 2)},
                   S::addr(0, D3DTADDRESS_CLAMP),
                   S::addr(1, D3DTADDRESS_CLAMP),
                   S::addr(2, D3DTADDRESS_CLAMP),
                   S::stage(2, D3DTOP_SELECTARG1, TEX, N, D3DTOP_SELECTARG1, TEX, N),
                   S::off(3)})},
        {54, join({S::addr(0, D3DTADDRESS_WRAP), S::addr(1, D3DTADDRESS_CLAMP),
                   S::stage(0, D3DTOP_MODULATE, TEX, DIF, D3DTOP_SELECTARG1, TFA, N),
                   S::stage(1, D3DTOP_MODULATEALPHA_ADDCOLOR, CUR, TEX, D3DTOP_SELECTARG1, DIF, N),
                   S::off(2)})},
        {55, join({{{'r', 0, D3DRS_LOCALVIEWER, 1},
                    {'r', 0, D3DRS_NORMALIZENORMALS, 1},
                    {'t', 1, D3DTSS_TEXCOORDINDEX, 1 | D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR}},
                   S::stage(1, D3DTOP_MODULATEALPHA_ADDCOLOR, CUR, TEX, D3DTOP_SELECTARG1, DIF, N),
                   S::off(2)})},
        {57, join({S::addr(1, D3DTADDRESS_CLAMP),
                   S::stage(1, D3DTOP_BLENDCURRENTALPHA, TEX, TFA, D3DTOP_SELECTARG1, TFA, N),
                   S::off(2)})},
        {60, join({S::stage(1, D3DTOP_SELECTARG1, CUR, N, D3DTOP_MODULATE, CUR, TFA), S::off(2)})},
        {63, join({{{'r', 0, D3DRS_TEXTUREFACTOR, 0xFF0000FFu}, S::tci(1, 0), S::tci(2, 0)},
                   S::stage(2, D3DTOP_BLENDCURRENTALPHA, CUR, TEX, D3DTOP_SELECTARG1, TEX, N),
                   S::off(3)})},
        {0x10024,
         join({S::stage(0, D3DTOP_MODULATE4X, TEX, DIF, D3DTOP_SELECTARG1, TEX, N), S::off(1)})},
        {0x20011,
         join({S::stage(0, D3DTOP_SELECTARG2, N, DIF, D3DTOP_SELECTARG2, N, DIF), S::off(1)})},
        // Alpha code 3 of the 2-bit range sets nothing.
        {0x20032,
         join({{{'t', 0, D3DTSS_COLOROP, D3DTOP_SELECTARG1}, {'t', 0, D3DTSS_COLORARG1, TEX}},
               S::off(1)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << std::hex << c.mode);
        // Puts back the record of the applied mode and sends nothing itself. Each row is then
        // switched to as if from the start instead of from the row above.
        sys3d.applied.shading_mode = start_shading_mode;
        switch_to(c.mode);
        expect_all(c.wants);
        // The record has to follow the device, because the next switch decides from it whether
        // there is anything to do.
        EXPECT_EQ(sys3d.applied.shading_mode, c.mode);
    }
}

TEST_F(ShadingModes, SameModeSendsNothing)
{
    switch_to(3);
    reset_stats();
    switch_to(3);
    // With nothing changed, the second call must return before its first state is sent.
    EXPECT_EQ(state_sends(), 0u);
    // A new pixel-shader identity alone runs the whole switch again.
    sys3d.set_tss_colorop(3, D3DTOP_ADD);
    // The stray ADD put on stage 3 is the probe: mode 3 disables that stage, so the ADD can only
    // survive if the switch was skipped.
    switch_to(3);
    EXPECT_EQ(tss(3, D3DTSS_COLOROP), uint32_t(D3DTOP_ADD));
    // The 5 only has to differ from the identity applied so far.
    sys3d.ps_pending = 5;
    switch_to(3);
    // The full switch has run, so the stray ADD is gone.
    EXPECT_EQ(tss(3, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
}

TEST_F(ShadingModes, ArgumentsNotNamedAreLeftAlone)
{
    switch_to(1);
    // Plants a value that neither mode 0 nor mode 1 uses as the first colour argument, so it shows
    // whether mode 0 writes there.
    sys3d.set_tss_colorarg1(0, D3DTA_SPECULAR);
    switch_to(0);
    // Mode 0 selects the second argument, so the first has no effect on the picture and is not
    // sent.
    EXPECT_EQ(tss(0, D3DTSS_COLORARG1), D3DTA_SPECULAR);
    EXPECT_EQ(tss(0, D3DTSS_COLORARG2), D3DTA_DIFFUSE);
    // Mode 6 switches stage 2 off by its colour operation alone.
    sys3d.set_tss_alphaop(2, D3DTOP_ADD);
    switch_to(6);
    EXPECT_EQ(tss(2, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
    // The planted ADD stays. It does no harm, as a disabled colour operation already ends the
    // cascade at stage 2.
    EXPECT_EQ(tss(2, D3DTSS_ALPHAOP), uint32_t(D3DTOP_ADD));
}

TEST_F(ShadingModes, LeavingCubeReflectionRestoresCoordinates)
{
    // Mode 14 takes the coordinates of stage 1 from the camera-space reflection vector, a
    // direction of three components, hence the COUNT3 transform. The flag is or-ed onto set number
    // 1.
    switch_to(14);
    EXPECT_EQ(tss(1, D3DTSS_TEXCOORDINDEX), 1u | D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
    EXPECT_EQ(tss(1, D3DTSS_TEXTURETRANSFORMFLAGS), uint32_t(D3DTTFF_COUNT3));
    EXPECT_EQ(tss(2, D3DTSS_TEXCOORDINDEX), 0u);
    EXPECT_EQ(tss(4, D3DTSS_TEXCOORDINDEX), 0u);
    // The generated vector depends on the eye position and on unit normals, so both render states
    // have to be on with it.
    EXPECT_EQ(rs(D3DRS_LOCALVIEWER), 1u);
    EXPECT_EQ(rs(D3DRS_NORMALIZENORMALS), 1u);
    switch_to(0);
    for (uint32_t s = 0; s < 3; ++s)
        EXPECT_EQ(tss(s, D3DTSS_TEXCOORDINDEX), s);
    EXPECT_EQ(tss(4, D3DTSS_TEXCOORDINDEX), 0u); // 14 to 16 leave stage 4 on set 0
    // A transform left on would bend the coordinates of whatever mode comes next, so all eight
    // stages are looked at, not just the one that mode 14 is seen to use.
    for (uint32_t s = 0; s < 8; ++s)
        EXPECT_EQ(tss(s, D3DTSS_TEXTURETRANSFORMFLAGS), uint32_t(D3DTTFF_DISABLE));
    EXPECT_EQ(tss(0, D3DTSS_COLOROP), uint32_t(D3DTOP_SELECTARG2));
    EXPECT_EQ(tss(0, D3DTSS_COLORARG2), D3DTA_DIFFUSE);
    EXPECT_EQ(tss(1, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
}

TEST_F(ShadingModes, ReflectionTransformInvertsTheViewRotation)
{
    // A view turned 90 degrees about z, moved away from the origin.
    D3DMATRIX view{};
    // The rows send x to +y and y to -x and keep z. A rotation that is not its own transpose is
    // needed, as otherwise a missing inversion would go unnoticed.
    view._12 = 1.0f;
    view._21 = -1.0f;
    view._33 = 1.0f;
    view._44 = 1.0f;
    // These offsets must leave no trace in the result: a direction is only rotated, never moved.
    view._41 = 5.0f;
    view._42 = 6.0f;
    view._43 = 7.0f;
    // The view must be on the device before the switch, which builds the texture matrix from it.
    dev->SetTransform(D3DTS_VIEW, &view);
    switch_to(14);
    // The transposed rotation has the rows (0,-1,0), (1,0,0), (0,0,1). The axis change has the
    // rows (0,0,1), (-1,0,0), (0,1,0). Their product is (1,0,0), (0,0,1), (0,1,0), the upper left
    // part of the matrix expected below.
    D3DMATRIX m = transform(D3DTS_TEXTURE1);
    // transpose(rotation) x axis change, translation dropped.
    const float want[4][4] = {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(m.m[r][c], want[r][c]) << r << "," << c;
}

TEST_F(ShadingModes, AdvancedShadingOffGivesFixedStages)
{
    // With this off, modes 15 and 9 must fall back to plain fixed-function stages.
    sys3d.advanced_shading = 0;
    switch_to(15);
    // The plain set number without a TCI flag shows that no reflection vector is generated.
    EXPECT_EQ(tss(1, D3DTSS_TEXCOORDINDEX), 1u);
    EXPECT_EQ(tss(0, D3DTSS_COLOROP), uint32_t(D3DTOP_MODULATE));
    EXPECT_EQ(tss(0, D3DTSS_ALPHAOP), uint32_t(D3DTOP_MODULATE));
    EXPECT_EQ(tss(1, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
    switch_to(9);
    // Mode 9's fallback multiplies a second layer in on stage 1, with the diffuse colour as its
    // first argument.
    EXPECT_EQ(tss(1, D3DTSS_COLOROP), uint32_t(D3DTOP_MODULATE));
    EXPECT_EQ(tss(1, D3DTSS_COLORARG1), D3DTA_DIFFUSE);
    sys3d.advanced_shading = 1;
    // Cleared here so that the count below belongs to mode 46 alone.
    reset_stats();
    switch_to(46); // the pixel shader combines: only the switch's common steps
    EXPECT_EQ(stats().stage_state_sets[0][D3DTSS_COLOROP], 0u);
}

TEST_F(ShadingModes, PlanarReflectionNeedsPermission)
{
    // Without the permission mode 12 ends after stage 0.
    sys3d.pending.reflection = 0;
    switch_to(12);
    EXPECT_EQ(tss(1, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
    sys3d.pending.reflection = 1;
    switch_to(12); // the permission alone differs: the switch runs again
    // MULTIPLYADD computes arg0 + arg1 x arg2, so the reflection is scaled by the texture factor
    // and added to the current colour.
    EXPECT_EQ(tss(1, D3DTSS_COLOROP), uint32_t(D3DTOP_MULTIPLYADD));
    EXPECT_EQ(tss(1, D3DTSS_COLORARG0), D3DTA_CURRENT);
    EXPECT_EQ(tss(1, D3DTSS_COLORARG2), D3DTA_TFACTOR);
    EXPECT_EQ(tss(2, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
    switch_to(18);
    // Mode 18 does the same addition two stages later than mode 12, and so ends at stage 4 instead
    // of 2.
    EXPECT_EQ(tss(3, D3DTSS_COLOROP), uint32_t(D3DTOP_MULTIPLYADD));
    EXPECT_EQ(tss(2, D3DTSS_COLOROP), uint32_t(D3DTOP_SELECTARG1));
    EXPECT_EQ(tss(4, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
}

TEST_F(ShadingModes, FogStage)
{
    // Fog on stage 0 has no earlier stage to blend with, so it takes the place of mode 0's own
    // SELECTARG2 and multiplies instead.
    switch_to(0, 0);
    EXPECT_EQ(tss(0, D3DTSS_COLOROP), uint32_t(D3DTOP_MODULATE));
    EXPECT_EQ(tss(0, D3DTSS_COLORARG1), D3DTA_TEXTURE);
    EXPECT_EQ(tss(0, D3DTSS_ALPHAOP), uint32_t(D3DTOP_MODULATE));
    // Fog coordinates that run out of the texture must hold its edge value; wrapping would turn
    // the thickest fog into none or the reverse.
    EXPECT_EQ(samp(0, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_CLAMP));
    EXPECT_EQ(samp(0, D3DSAMP_MIPFILTER), uint32_t(D3DTEXF_NONE));
    EXPECT_EQ(tss(1, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));

    // On a later stage the fog is blended over the result by the texture's alpha, and the cascade
    // ends one stage after it.
    switch_to(2, 2);
    EXPECT_EQ(tss(2, D3DTSS_COLOROP), uint32_t(D3DTOP_BLENDTEXTUREALPHA));
    // SELECTARG1 passes a single alpha through, so the fog is not multiplied into it as on stage
    // 0.
    EXPECT_EQ(tss(2, D3DTSS_ALPHAOP), uint32_t(D3DTOP_SELECTARG1));
    EXPECT_EQ(samp(2, D3DSAMP_ADDRESSV), uint32_t(D3DTADDRESS_CLAMP));
    EXPECT_EQ(tss(3, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));

    switch_to(9, 1); // pixel-shader modes add the diffuse colour after the fog
    // The fog takes stage 1, which moves the diffuse addition to stage 2 and the end of the
    // cascade to stage 3.
    EXPECT_EQ(tss(1, D3DTSS_COLOROP), uint32_t(D3DTOP_BLENDTEXTUREALPHA));
    EXPECT_EQ(tss(2, D3DTSS_COLOROP), uint32_t(D3DTOP_ADDSMOOTH));
    EXPECT_EQ(tss(2, D3DTSS_COLORARG2), D3DTA_DIFFUSE);
    EXPECT_EQ(tss(3, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
    EXPECT_EQ(sys3d.fog_stage_applied, 1);
}

TEST_F(ShadingModes, TintStage)
{
    // Mode 1 uses stage 0 only, so the tint goes on stage 1 and multiplies the current result by
    // the texture factor.
    switch_to(1, -1, 1);
    EXPECT_EQ(tss(1, D3DTSS_COLOROP), uint32_t(D3DTOP_MODULATE));
    EXPECT_EQ(tss(1, D3DTSS_COLORARG1), D3DTA_TFACTOR);
    EXPECT_EQ(tss(1, D3DTSS_ALPHAARG2), D3DTA_CURRENT);
    EXPECT_EQ(tss(2, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
    EXPECT_EQ(sys3d.tint_stage_applied, 1);
    // On stage 0 there is no result yet, so the factor is multiplied with the diffuse colour
    // instead of the current one.
    switch_to(0, -1, 0);
    EXPECT_EQ(tss(0, D3DTSS_COLORARG1), D3DTA_TFACTOR);
    EXPECT_EQ(tss(0, D3DTSS_ALPHAARG2), D3DTA_DIFFUSE);
    switch_to(12, -1, 3); // brings the factor in itself
    EXPECT_EQ(tss(3, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
    switch_to(47, -1, 4); // and so do the pixel-shader modes but 9
    EXPECT_EQ(tss(4, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
    switch_to(9, -1, 4);
    // Mode 9 does get the tint on the stage asked for, and the stage after it is switched off to
    // end the cascade there.
    EXPECT_EQ(tss(4, D3DTSS_COLOROP), uint32_t(D3DTOP_MODULATE));
    EXPECT_EQ(tss(5, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
}

TEST_F(ShadingModes, CoordinateOnlyModesKeepTheOtherStages)
{
    // Mode 3 comes first to put blends on stages 1 and 2 that the following modes have to leave in
    // place.
    switch_to(3);
    switch_to(31);
    // Mode 31 moves stage 1 to coordinate set 0 and sends no operations, so both layers of mode 3
    // go on blending.
    EXPECT_EQ(tss(1, D3DTSS_TEXCOORDINDEX), 0u);
    EXPECT_EQ(tss(1, D3DTSS_COLOROP), uint32_t(D3DTOP_BLENDTEXTUREALPHA));
    EXPECT_EQ(tss(2, D3DTSS_COLOROP), uint32_t(D3DTOP_BLENDTEXTUREALPHA));
    switch_to(62);
    EXPECT_EQ(tss(1, D3DTSS_TEXCOORDINDEX), 1u); // 31 undone
    // Mode 62 does set stage 0, but the blend on stage 1 is still the one from mode 3.
    EXPECT_EQ(tss(0, D3DTSS_COLOROP), uint32_t(D3DTOP_SELECTARG1));
    EXPECT_EQ(tss(1, D3DTSS_COLOROP), uint32_t(D3DTOP_BLENDTEXTUREALPHA));
    // Leaving 63 restores nothing: stages 1 and 2 stay on set 0.
    switch_to(63);
    switch_to(1);
    // Any mode that follows 63 and needs other sets has to send them itself, as mode 45 does in
    // the table above.
    EXPECT_EQ(tss(1, D3DTSS_TEXCOORDINDEX), 0u);
    EXPECT_EQ(tss(2, D3DTSS_TEXCOORDINDEX), 0u);
}

TEST_F(ShadingModes, GlowMaskPass)
{
    // Starts from a mode with three active stages, so that a stage set-up would have something to
    // change.
    switch_to(3);
    reset_stats();
    switch_to(0, -1, -1, 2);
    // No stage set-up, but the transform reset and RESULTARG still run.
    EXPECT_EQ(stats().stage_state_sets[0][D3DTSS_COLOROP], 0u);
    // Stage results must go to the current register again, or an earlier redirection to the
    // temporary one would hide them from the next stage.
    EXPECT_EQ(tss(0, D3DTSS_RESULTARG), D3DTA_CURRENT);
    // The mode counts as applied although its stages were not set.
    EXPECT_EQ(sys3d.applied.shading_mode, 0u);
    // Unlike mode 0, mode 17 has stages of its own in the glow mask: alpha is added on stage 1 and
    // multiplied on stage 3, and stage 4 ends the cascade.
    switch_to(17, -1, -1, 2);
    EXPECT_EQ(tss(1, D3DTSS_ALPHAOP), uint32_t(D3DTOP_ADD));
    EXPECT_EQ(tss(3, D3DTSS_ALPHAOP), uint32_t(D3DTOP_MODULATE));
    EXPECT_EQ(tss(3, D3DTSS_TEXCOORDINDEX), 0u);
    EXPECT_EQ(tss(4, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
    // Back from a glow-mask set-up of 56, stages 1 to 3 get their own sets.
    switch_to(56, -1, -1, 2);
    EXPECT_EQ(tss(1, D3DTSS_TEXCOORDINDEX), 0u);
    // Coming back to override 0 is what puts the coordinate sets right. The switch can tell
    // because the helper recorded the 2 after the previous call.
    switch_to(1, -1, -1, 0);
    EXPECT_EQ(tss(1, D3DTSS_TEXCOORDINDEX), 1u);
    switch_to(48, -1, -1, 2);
    // COMPLEMENT reads one minus the texture's alpha, so texels that are opaque count as 0 and
    // transparent ones as 1.
    EXPECT_EQ(tss(0, D3DTSS_ALPHAARG1), D3DTA_TEXTURE | D3DTA_COMPLEMENT);
}

TEST_F(ShadingModes, CustomCombineWithoutColourCode)
{
    // Gives stage 0 a known colour operation first, which must still be there after the next
    // switch.
    switch_to(1);
    switch_to(0x1004F);
    EXPECT_EQ(tss(0, D3DTSS_COLOROP), uint32_t(D3DTOP_MODULATE)); // mode 1's, untouched
    // The alpha half of the set-up is applied although the colour half sets nothing, so the two
    // must be handled independently.
    EXPECT_EQ(tss(0, D3DTSS_ALPHAOP), uint32_t(D3DTOP_MODULATE4X));
    EXPECT_EQ(tss(0, D3DTSS_ALPHAARG1), D3DTA_TEXTURE);
    EXPECT_EQ(tss(0, D3DTSS_ALPHAARG2), D3DTA_DIFFUSE);
    EXPECT_EQ(tss(1, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
}

TEST_F(ShadingModes, ProjectedLayers)
{
    // Three layers take stages 0 to 2 and the fourth stage is switched off.
    switch_to(0x2000003);
    for (uint32_t s = 0; s < 3; ++s) {
        // Coordinates come from the vertex position in camera space instead of the mesh's own
        // sets, so the texture matrix of the stage decides where the layer falls.
        EXPECT_EQ(tss(s, D3DTSS_TEXCOORDINDEX), D3DTSS_TCI_CAMERASPACEPOSITION);
        EXPECT_EQ(tss(s, D3DTSS_TEXTURETRANSFORMFLAGS), uint32_t(D3DTTFF_COUNT3));
        EXPECT_EQ(samp(s, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_CLAMP));
    }
    // Alpha adds up over the layers instead of being replaced by the last one.
    EXPECT_EQ(tss(1, D3DTSS_ALPHAOP), uint32_t(D3DTOP_ADD));
    EXPECT_EQ(tss(3, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
    switch_to(0x2000000); // n = 0: stage 0 set up, then switched off
    EXPECT_EQ(tss(0, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
    EXPECT_EQ(samp(0, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_CLAMP));
    // Stages 1 and 2 belonged to the three layers before; leaving those gives stage 1 its own set
    // and wrapping back, even though the new mode is of the same kind.
    EXPECT_EQ(tss(1, D3DTSS_TEXCOORDINDEX), 1u);
    EXPECT_EQ(samp(1, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_WRAP));
}

// Four stages read the same coordinates, each shifted a step further in one direction. Directions
// 1 and 2 move along u, 3 and 4 along v, the even ones backwards.
TEST_F(ShadingModes, DirectionalTaps)
{
    struct Case
    {
        uint32_t direction;
        int row, column; // the translation entry that moves
        float sign;
    } cases[] = {{1, 2, 0, 1.0f}, {2, 2, 0, -1.0f}, {3, 2, 1, 1.0f}, {4, 2, 1, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        // With 4 in the second byte the step between taps is 0.25. The direction differs on each
        // pass, so the switch is never skipped as a repeat.
        switch_to(0x3000000 | (4u << 8) | c.direction);
        for (int j = 0; j < 4; ++j) {
            D3DMATRIX m =
                transform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + uint32_t(j)));
            // Tap 0 is not shifted. Direction 2 gives 0, -0.25, -0.5 and -0.75 in _31. With two
            // coordinates the third matrix row acts as the translation, hence row 2 counted from
            // 0.
            EXPECT_FLOAT_EQ(m.m[c.row][c.column], c.sign * 0.25f * float(j));
            EXPECT_FLOAT_EQ(m._11, 1.0f);
            EXPECT_EQ(tss(uint32_t(j), D3DTSS_TEXTURETRANSFORMFLAGS), uint32_t(D3DTTFF_COUNT2));
            EXPECT_EQ(tss(uint32_t(j), D3DTSS_TEXCOORDINDEX), 0u);
            EXPECT_EQ(samp(uint32_t(j), D3DSAMP_ADDRESSV), uint32_t(D3DTADDRESS_CLAMP));
        }
    }
    switch_to(1); // leaving taps: all eight stages back to their own sets and wrap
    for (uint32_t s = 0; s < 8; ++s) {
        EXPECT_EQ(tss(s, D3DTSS_TEXCOORDINDEX), s);
        EXPECT_EQ(samp(s, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_WRAP));
    }
    EXPECT_FLOAT_EQ(transform(D3DTS_TEXTURE0)._31, 0.0f);
}

// ---- Texture effects

uint32_t wave_time = 0;

// Stands in for a wave: keeps the time it was called with, so that a test can check it, and moves
// stage 1 only. The 1.25 exceeds one whole repeat on purpose of the wrap check.
float wave_u(uint32_t t, int, int stage)
{
    wave_time = t;
    return stage == 1 ? 1.25f : 0.0f;
}

// The low byte of 300 is 44, and together with the base alpha of 16 it makes 60.
int32_t wave_alpha(uint32_t, int, int)
{
    return 300; // wraps in the low byte
}

// Adds one effect record with two stages to the mode fixture, which the tests reach through mode
// 0x1020001.
class TextureEffects : public ShadingModes
{
protected:
    RecordingServices services;
    // A shorthand for a part of services, not a second object: what is set through it is what the
    // engine gets.
    RecordingEffectServices& effects = services.effect;

    void SetUp() override
    {
        ShadingModes::SetUp();
        // One effect and no more, so that another number finds none; MissingEffectSetsNothing
        // relies on it.
        effects.effects.resize(1);
        TextureEffect& e = effects.effects[0];
        // Variant 2 is the one filled in, so a test that picked another variant would not find
        // these stages.
        TextureEffectVariant& v = e.variants[2];
        v.stage_count = 2;
        v.base_alpha = 0x10;
        for (int i = 0; i < 2; ++i) {
            TextureEffectStage& st = v.stages[i];
            st.colorop = D3DTOP_ADD;
            st.colorarg1 = D3DTA_TEXTURE;
            st.colorarg2 = D3DTA_CURRENT;
            st.colorarg0 = D3DTA_DIFFUSE;
            st.alphaop = D3DTOP_SELECTARG1;
            st.alphaarg1 = D3DTA_TEXTURE;
            st.alphaarg2 = D3DTA_CURRENT;
            st.alphaarg0 = D3DTA_DIFFUSE;
            // Stage 0 writes to the temporary register and stage 1 to the current one. The two
            // differ so that a swapped or forgotten RESULTARG shows, and the last stage must end
            // in the current register, which is what gets drawn.
            st.result_arg = i == 0 ? D3DTA_TEMP : D3DTA_CURRENT;
            st.addressu = st.addressv = D3DTADDRESS_CLAMP;
            st.u_scale = st.v_scale = 1.0f;
        }
        // Stage 1 has both a reflection and a moved UV, two set-ups that want the same texture
        // matrix.
        v.stages[1].reflection = 1;
        v.stages[1].u_offset = 0.5f; // with the wave 1.25 + 0.5 gives 0.75
        effects.wave_u = wave_u;
        effects.wave_alpha = wave_alpha;
        // A period of 1000 and an offset of 250, used when a test selects this control record.
        effects.controls = {{1000, 250}};
    }
};

TEST_F(TextureEffects, StagesFromTheRecord)
{
    // Must be set before the switch, which hands the time to the waves.
    game_sys.total_real_time = 5000;
    switch_to(0x1020001);
    EXPECT_EQ(tss(0, D3DTSS_COLOROP), uint32_t(D3DTOP_ADD));
    EXPECT_EQ(tss(0, D3DTSS_COLORARG0), D3DTA_DIFFUSE);
    EXPECT_EQ(tss(0, D3DTSS_RESULTARG), D3DTA_TEMP);
    EXPECT_EQ(tss(1, D3DTSS_RESULTARG), D3DTA_CURRENT);
    EXPECT_EQ(tss(0, D3DTSS_TEXCOORDINDEX), 0u);
    EXPECT_EQ(samp(1, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_CLAMP));
    // The record has two stages, so the cascade ends at stage 2.
    EXPECT_EQ(tss(2, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
    EXPECT_EQ(rs(D3DRS_ALPHAREF), 4u);
    // No tint stage: white with the wave's alpha in the low byte.
    EXPECT_EQ(rs(D3DRS_TEXTUREFACTOR), 0x00FFFFFFu | (((0x10 + 300) & 0xFFu) << 24));
    // The alpha is 16 + 300 = 316, whose low byte is 60, so the factor is 0x3CFFFFFF. The record
    // must agree with the device, or a later change of the factor could be wrongly skipped.
    EXPECT_EQ(sys3d.applied.texture_factor, rs(D3DRS_TEXTUREFACTOR));
    // Without a control record the waves get the time unchanged.
    EXPECT_EQ(wave_time, 5000u);
    // The reflection stage with a moved UV ends with the UV matrix.
    EXPECT_EQ(tss(1, D3DTSS_TEXTURETRANSFORMFLAGS), uint32_t(D3DTTFF_COUNT2));
    // The reflection's render state stays on although its matrix has been replaced by the UV one.
    EXPECT_EQ(rs(D3DRS_LOCALVIEWER), 1u);
    D3DMATRIX m = transform(D3DTS_TEXTURE1);
    // 1.25 + 0.5 = 1.75 is cut to its fraction; whole repeats make no difference to a wrapped
    // texture. The scale in _11 stays 1.
    EXPECT_FLOAT_EQ(m._31, 0.75f);
    EXPECT_FLOAT_EQ(m._11, 1.0f);
    EXPECT_EQ(tss(0, D3DTSS_TEXTURETRANSFORMFLAGS), uint32_t(D3DTTFF_DISABLE)); // still UV
}

TEST_F(TextureEffects, ControlRecordFoldsTheTime)
{
    game_sys.total_real_time = 5100;
    // The control has to be chosen before the switch that reads it.
    sys3d.set_texture_control(1);
    switch_to(0x1020001, -1, 2);
    // 5100 + 250 = 5350, and the remainder by 1000 is 350, so the wave repeats every 1000 units of
    // time.
    EXPECT_EQ(wave_time, (5100u + 250u) % 1000u);
    EXPECT_EQ(rs(D3DRS_TEXTUREFACTOR), 0xFFFFFFFFu); // a tint stage keeps the factor
}

TEST_F(TextureEffects, LeavingRestoresWrapOnFourStages)
{
    switch_to(0x1020001);
    // Clamps the first stage beyond the four that are restored, to show where the restoring stops.
    sys3d.set_samp_addressu(4, D3DTADDRESS_CLAMP);
    switch_to(1);
    for (uint32_t s = 0; s < 4; ++s) {
        EXPECT_EQ(samp(s, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_WRAP));
        EXPECT_EQ(tss(s, D3DTSS_TEXCOORDINDEX), s);
    }
    // Still clamped, in contrast to leaving the directional taps, which puts all eight stages back
    // to wrapping.
    EXPECT_EQ(samp(4, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_CLAMP));
}

TEST_F(TextureEffects, MissingEffectSetsNothing)
{
    // Leaves a complete mode on the device, so there is something a half-done effect could
    // disturb.
    switch_to(1);
    reset_stats();
    switch_to(0x1000009);
    EXPECT_EQ(stats().stage_state_sets[0][D3DTSS_COLOROP], 0u);
    // The number is recorded even though no effect was found for it.
    EXPECT_EQ(sys3d.applied.shading_mode, 0x1000009u);
}

} // namespace
