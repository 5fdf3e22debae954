/*
 * Drives the device state code through requests and applies, then compares what the null device
 * holds and how many sends it counted. Requests gather in sys3d.pending, apply_states resolves
 * them into sys3d.applied, and the caches below hold back values the device already has. Tests
 * clear the counters with reset_stats just before the step they measure, so the order of set-up,
 * clearing and drawing matters. Derived fixtures change the device caps to reach rules that depend
 * on the hardware.
 */
#include "NullSys3DFixture.h"
#include "support/Recording3D.h"

#include <cstring>

namespace {

// Render states travel as 32-bit words, so a float state such as the depth bias arrives as its bit
// pattern. Copying the bytes gives the float back without breaking the aliasing rules.
float bits_to_float(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

class DrawState : public NullSys3DTest
{
protected:
    // One draw's requests, then the apply.
    void draw(uint32_t blend, uint32_t shading, uint32_t flags = 0, uint32_t group = 0,
              uint32_t material = 0, int format = 1)
    {
        // All six requests are made on each call, so an argument left out asks for its default and
        // does not carry over from the draw before. The texture factor and the mirrored switch are
        // not among them and do persist between draws.
        sys3d.set_shading_flags(flags);
        sys3d.set_blend_mode(blend);
        sys3d.set_shading_mode(shading);
        sys3d.set_filter_group(group);
        sys3d.set_material_flags(material);
        sys3d.request_vertex_format(format);
        sys3d.apply_states();
    }
};

// ---- Caches

TEST_F(DrawState, CachedRenderStateIsSentOnceAndUnknownAlways)
{
    sys3d.set_rs_lighting(0);
    sys3d.set_rs_lighting(0);
    EXPECT_EQ(stats().render_state_sets[D3DRS_LIGHTING], 1u);
    EXPECT_EQ(rs(D3DRS_LIGHTING), 0u);
    sys3d.set_rs_lighting(1);
    EXPECT_EQ(stats().render_state_sets[D3DRS_LIGHTING], 2u);

    // An unknown entry matches nothing, not even the all-ones value itself.
    sys3d.mark_states_unknown();
    // The device already holds 1 here, yet the value must go out again: after marking, the cache
    // no longer vouches for what the device has.
    sys3d.set_rs_lighting(1);
    EXPECT_EQ(stats().render_state_sets[D3DRS_LIGHTING], 3u);
    sys3d.mark_states_unknown();
    // All ones is the value most easily mistaken for the unknown mark, so this shows that an
    // unknown entry does not swallow it.
    sys3d.set_rs_texturefactor(0xFFFFFFFFu);
    EXPECT_EQ(stats().render_state_sets[D3DRS_TEXTUREFACTOR], 1u);
}

// All ones is a value like any other once the device holds it: white
// texture factor, white fog, a stage state of 0xFFFFFFFF. A reset sends the
// remembered values again, these included.
TEST_F(DrawState, CachedAllOnesValuesAreSentOnceAndAgainAfterAReset)
{
    struct Case
    {
        const char* what;
        // Plain function pointers suffice because the lambdas capture nothing.
        void (*set)();
        uint32_t (*sends)(const NullDeviceStats&);
    } cases[] = {
        {"texture factor", [] { sys3d.set_rs_texturefactor(0xFFFFFFFFu); },
         [](const NullDeviceStats& s) { return s.render_state_sets[D3DRS_TEXTUREFACTOR]; }},
        {"fog colour", [] { sys3d.set_rs_fogcolor(0xFFFFFFFFu); },
         [](const NullDeviceStats& s) { return s.render_state_sets[D3DRS_FOGCOLOR]; }},
        {"bump matrix", [] { sys3d.set_tss_bumpenvmat00(2, 0xFFFFFFFFu); },
         [](const NullDeviceStats& s) { return s.stage_state_sets[2][D3DTSS_BUMPENVMAT00]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Marking comes before the counters are cleared, so the first of the three calls has to
        // send and the other two must be held back by the cache.
        sys3d.mark_states_unknown();
        reset_stats();
        c.set();
        c.set();
        c.set();
        EXPECT_EQ(c.sends(stats()), 1u);
        reset_stats();
        sys3d.restore_draw_state();
        c.set();
        // The device said white already (texture factor), or the reset sent it.
        EXPECT_LE(c.sends(stats()), 1u);
    }
    // A fog colour of all ones goes out again after a reset.
    sys3d.set_rs_fogcolor(0xFFFFFFFFu);
    // This write goes straight to the device and bypasses the cache, which still remembers white.
    // The restore must therefore send the remembered value without trusting that the device still
    // has it.
    dev->SetRenderState(D3DRS_FOGCOLOR, 0); // what a reset leaves
    reset_stats();
    sys3d.restore_draw_state();
    EXPECT_EQ(stats().render_state_sets[D3DRS_FOGCOLOR], 1u);
    EXPECT_EQ(rs(D3DRS_FOGCOLOR), 0xFFFFFFFFu);
}

TEST_F(DrawState, CachedStageAndSamplerStatesAreSentOnce)
{
    sys3d.set_tss_colorop(3, D3DTOP_ADD);
    sys3d.set_tss_colorop(3, D3DTOP_ADD);
    sys3d.set_samp_addressu(3, D3DTADDRESS_CLAMP);
    sys3d.set_samp_addressu(3, D3DTADDRESS_CLAMP);
    EXPECT_EQ(stats().stage_state_sets[3][D3DTSS_COLOROP], 1u);
    EXPECT_EQ(stats().sampler_state_sets[3][D3DSAMP_ADDRESSU], 1u);
    EXPECT_EQ(tss(3, D3DTSS_COLOROP), uint32_t(D3DTOP_ADD));
    EXPECT_EQ(samp(3, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_CLAMP));
    // Stages outside 0..7 are ignored.
    sys3d.set_tss_colorop(8, D3DTOP_ADD);
    sys3d.set_tss_colorop(-1, D3DTOP_ADD);
    // The total is still the single COLOROP send made for stage 3, so neither out-of-range call
    // reached the device under some other stage or state.
    EXPECT_EQ(stats().stage_state_sends, 1u);
}

// Looks at the state straight after set-up, with no draw made. Entries the defaults have set hold
// real values, while those nobody has sent yet, such as lighting, still carry state_unknown.
TEST_F(DrawState, StartMarksAndDefaultStates)
{
    // Filters start as point with anisotropy 1, so the defaults' LINEAR goes out.
    EXPECT_EQ(sys3d.stage_state[7].v[ss_maxanisotropy], 1u);
    EXPECT_EQ(sys3d.stage_state[7].v[ss_magfilter], uint32_t(D3DTEXF_LINEAR));
    EXPECT_EQ(sys3d.stage_state[7].v[ss_colorop], state_unknown);
    EXPECT_EQ(sys3d.rs_cache[rs_lighting], state_unknown);
    EXPECT_EQ(sys3d.rs_cache[rs_cullmode], uint32_t(D3DCULL_CW));
    EXPECT_EQ(sys3d.rs_cache[rs_alpharef], 128u);
    EXPECT_EQ(sys3d.rs_cache[rs_alphafunc], uint32_t(D3DCMP_GREATEREQUAL));
    EXPECT_EQ(samp(0, D3DSAMP_MINFILTER), uint32_t(D3DTEXF_LINEAR));
    EXPECT_EQ(samp(7, D3DSAMP_MIPFILTER), uint32_t(D3DTEXF_LINEAR));
    EXPECT_EQ(sys3d.applied.blend_mode, start_blend_mode);
    EXPECT_EQ(sys3d.pending.shading_mode, start_shading_mode);
    EXPECT_EQ(sys3d.applied.texture_factor, 0xFFFFFFFFu); // the device's own value
}

// ---- Requests and apply_states

TEST_F(DrawState, RequestBackToAppliedLeavesFlagButSendsNothing)
{
    // Applies blend 5 first, so that asking for 6 and then 5 again ends where the device already
    // is. The detour raises state_changed, and returning to 5 does not lower it.
    draw(5, 1);
    ASSERT_EQ(sys3d.applied.blend_mode, 5u);
    sys3d.set_blend_mode(6);
    sys3d.set_blend_mode(5);
    EXPECT_EQ(sys3d.pending.blend_mode, 5u);
    EXPECT_EQ(sys3d.state_changed, 1);
    reset_stats();
    sys3d.apply_states();
    EXPECT_EQ(state_sends(), 0u);
    EXPECT_EQ(sys3d.state_changed, 1); // survives an apply that finds nothing different
}

TEST_F(DrawState, RepeatedDrawsSendNoStates)
{
    // The first draw settles everything and clears state_changed, so the repeats have nothing to
    // do.
    draw(10, 2, 0, 1, 0x0101);
    EXPECT_EQ(sys3d.state_changed, 0);
    reset_stats();
    for (int i = 0; i < 3; ++i)
        draw(10, 2, 0, 1, 0x0101);
    EXPECT_EQ(state_sends(), 0u);
    // A change of one request runs the switches, and only the differences go out.
    draw(11, 2, 0, 1, 0x0101);
    // Modes 10 and 11 differ in their blend factors only, hence two render state sends and none
    // for stages or samplers.
    EXPECT_EQ(rs(D3DRS_SRCBLEND), uint32_t(D3DBLEND_ONE));
    EXPECT_EQ(stats().render_state_sends, 2u); // SRCBLEND and DESTBLEND
    EXPECT_EQ(stats().stage_state_sends + stats().sampler_state_sends, 0u);
}

TEST_F(DrawState, NormalPathRewritesPerPixelModes)
{
    // Blend and shading are rewritten independently: 26/3 loses only its blend mode, 5/48 only its
    // shading mode, and 20/9 loses both and becomes 0/1.
    struct Case
    {
        uint32_t blend, shading, want_blend, want_shading;
    } cases[] = {{20, 9, 0, 1}, {21, 46, 10, 1}, {20, 50, 0, 1}, {26, 3, 0, 3}, {5, 48, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blend << "/" << c.shading);
        // The per-pixel flag alone does not choose the per-pixel path: with the default vertex
        // format 1 the draw goes the normal way, and the flag is gone from the applied set.
        draw(c.blend, c.shading, dff_per_pixel);
        EXPECT_EQ(sys3d.applied.blend_mode, c.want_blend);
        EXPECT_EQ(sys3d.applied.shading_mode, c.want_shading);
        EXPECT_EQ(sys3d.applied.feature_flags & dff_per_pixel, 0u);
    }
}

TEST_F(DrawState, FeatureFlagRules)
{
    // 0x40 lives only with its modes and then clears all but 0x80 and 0x4000.
    draw(0, 22, 0x40 | 0x4000 | 0x80 | 0x100 | 0x2);
    // 0x100 and 0x2 go because 0x40 stays. 0x80 was requested as well but is not in the applied
    // flags for mode 22.
    EXPECT_EQ(sys3d.applied.feature_flags, 0x40u | 0x4000u);
    // Mode 1 is not one of the modes for 0x40, so that flag is dropped and 0x100 survives.
    draw(0, 1, 0x40 | 0x100);
    EXPECT_EQ(sys3d.applied.feature_flags, 0x100u);
    // 0x20 keeps blend 26; without it 26 becomes 0.
    draw(26, 1, 0x20);
    EXPECT_EQ(sys3d.applied.blend_mode, 26u);
    draw(26, 1, 0);
    EXPECT_EQ(sys3d.applied.blend_mode, 0u);
    // Tint forced by modes 38, 39, 54, 55; dropped by texture effects.
    draw(0, 38, 0);
    EXPECT_EQ(sys3d.applied.feature_flags & dff_tint, dff_tint);
    // Calls the filter directly, with no draw: of the flags passed in, only 0x800 comes back.
    EXPECT_EQ(sys3d.filter_shading_flags(0x800 | 0xE | 0x20), 0x800u);
}

TEST_F(DrawState, FogAndTintStagesOnTheNormalPath)
{
    // A stage of -1 means that the effect has no stage in this draw. When a mode offers no stage,
    // the matching flags go too: mode 56 loses 0xC and keeps 0x80, mode 7 loses both. A lone 0x4
    // is different, as it gets no stage but stays in the flags.
    struct Case
    {
        uint32_t shading, blend, flags;
        int32_t fog, tint;
        uint32_t flags_after;
    } cases[] = {
        {1, 0, 0xC | 0x80, 1, 1, 0xC | 0x80},
        {1, 0, 0x4, -1, -1, 0x4}, // fog needs both kinds
        {2, 0, 0xC, 2, -1, 0xC},
        {4, 0, 0xC, 4, -1, 0xC},
        {14, 0, 0xC | 0x80, 2, 1, 0xC | 0x80},
        {56, 0, 0xC | 0x80, -1, 4, 0x80},
        {7, 0, 0xC | 0x80, -1, -1, 0},
        {61, 0, 0xC | 0x80, -1, -1, 0},
        {0x10011, 0, 0xC | 0x80, -1, 1, 0x80},
        {0x20011, 0, 0xC | 0x80, 1, 1, 0xC | 0x80},
        {0x40011, 3, 0xC | 0x80, -1, 1, 0x80}, // blend 3 picks (-1, 1)
    };
    // The rows run one after another on the same state, so each must also replace the stages left
    // by the row before, including setting them back to -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.shading);
        draw(c.blend, c.shading, c.flags);
        EXPECT_EQ(sys3d.fog_stage_applied, c.fog);
        EXPECT_EQ(sys3d.tint_stage_applied, c.tint);
        EXPECT_EQ(sys3d.applied.feature_flags, c.flags_after);
    }
}

TEST_F(DrawState, TintNeedsAdvancedShadingForReflectionModes)
{
    // With the switch off, mode 13 gets no tint stage and the tint flag is removed with it; with
    // it on, mode 12 tints in stage 3.
    sys3d.advanced_shading = 0;
    draw(0, 13, 0x80);
    EXPECT_EQ(sys3d.tint_stage_applied, -1);
    EXPECT_EQ(sys3d.applied.feature_flags & dff_tint, 0u);
    sys3d.advanced_shading = 1;
    draw(0, 12, 0x80);
    EXPECT_EQ(sys3d.tint_stage_applied, 3);
}

TEST_F(DrawState, SameRequestsAgainFollowWhatChangedAroundThem)
{
    // The requests repeat draw after draw; what they come to still follows
    // the switches and the stages kept from the draw before.
    draw(0, 13, 0x80);
    EXPECT_EQ(sys3d.tint_stage_applied, 3);
    // advanced_shading is written directly, without a request. The plain draw in between makes the
    // following mode 13 request differ from what is applied, so the stages are worked out again
    // under the new switch value.
    draw(0, 1, 0);
    sys3d.advanced_shading = 0;
    draw(0, 13, 0x80);
    EXPECT_EQ(sys3d.tint_stage_applied, -1);
    sys3d.advanced_shading = 1;
    draw(0, 1, 0);
    draw(0, 13, 0x80);
    EXPECT_EQ(sys3d.tint_stage_applied, 3);

    sys3d.per_pixel_lighting = 1;
    // The same arguments are used twice, and only per_pixel_lighting differs: on, blend 20 is
    // kept; off, the modes fall back to 0 and 1.
    draw(20, 9, dff_per_pixel | 0x4, 0, 0, 5);
    EXPECT_EQ(sys3d.applied.blend_mode, 20u);
    draw(0, 1, 0);
    sys3d.per_pixel_lighting = 0;
    draw(20, 9, dff_per_pixel | 0x4, 0, 0, 5);
    EXPECT_EQ(sys3d.applied.blend_mode, 0u);
    EXPECT_EQ(sys3d.applied.shading_mode, 1u);

    // A projected-layer mode keeps the fog and tint stages it finds.
    draw(0, 1, 0xC | 0x80);
    // Mode 1 had put fog and tint in stage 1 and mode 2 puts them in stage 2, so the same
    // projected-layer request ends with different stages depending on the draw before it.
    draw(0, 0x2000001, 0xC | 0x80);
    EXPECT_EQ(sys3d.fog_stage_applied, 1);
    draw(0, 2, 0xC | 0x80);
    draw(0, 0x2000001, 0xC | 0x80);
    EXPECT_EQ(sys3d.fog_stage_applied, 2);
    EXPECT_EQ(sys3d.tint_stage_applied, 2);
}

// With four textures the usable stages are 0 to 3. Mode 4 would put its fog in stage 4, just past
// the end, while mode 3 uses stage 3, the last one that fits.
class DrawStateFourTextures : public DrawState
{
    void adjust_caps(D3DCAPS9& caps) override
    {
        caps.MaxSimultaneousTextures = 4;
        caps.MaxTextureBlendStages = 4;
    }
};

TEST_F(DrawStateFourTextures, FogStagePastTheTexturesIsDropped)
{
    draw(0, 4, 0xC);
    EXPECT_EQ(sys3d.fog_stage_applied, -1);
    // Both fog flags are removed along with the stage, so the applied flags do not claim fog that
    // is not drawn.
    EXPECT_EQ(sys3d.applied.feature_flags & 0xCu, 0u);
    draw(0, 3, 0xC);
    EXPECT_EQ(sys3d.fog_stage_applied, 3);
}

TEST_F(DrawState, PerPixelPathKeepsItsModesAndPicksStageFour)
{
    // The per-pixel path is taken here with the switch on, the flag set and vertex format 5. On
    // it, modes 20 and 9 are kept and fog goes to stage 4.
    sys3d.per_pixel_lighting = 1;
    draw(20, 9, dff_per_pixel | 0x4, 0, 0, 5);
    EXPECT_EQ(sys3d.applied.blend_mode, 20u);
    EXPECT_EQ(sys3d.applied.shading_mode, 9u);
    EXPECT_EQ(sys3d.fog_stage_applied, 4); // one fog kind is enough here
    EXPECT_EQ(sys3d.tint_stage_applied, -1);
    EXPECT_EQ(sys3d.applied.feature_flags, dff_per_pixel | 0x4u);
    // Another vertex format takes the normal path.
    draw(20, 9, dff_per_pixel | 0x4, 0, 0, 1);
    // Only the format changed. Blend 20 falls back to 0, and fog is lost because the normal path
    // needs both kinds and 0x4 is only one.
    EXPECT_EQ(sys3d.applied.blend_mode, 0u);
    EXPECT_EQ(sys3d.fog_stage_applied, -1);
}

// ---- Material flags

TEST_F(DrawState, MaterialFlagsGiveCullBiasAlphaRefAndAmbientSource)
{
    // Each hex digit of the flags is a separate code. From the lowest they pick the cull mode, the
    // depth bias, the alpha reference and the ambient source. 0x1110 thus means cull code 0, bias
    // -1e-05, reference 4 and COLOR1. Mirroring swaps CW with CCW and leaves NONE alone.
    struct Case
    {
        uint32_t flags;
        int32_t mirrored;
        uint32_t cull;
        float bias;
        uint32_t alpha_ref, ambient;
    } cases[] = {
        {0x0000, 0, D3DCULL_CW, 0.0f, 128, D3DMCS_MATERIAL},
        {0x0001, 0, D3DCULL_CCW, 0.0f, 128, D3DMCS_MATERIAL},
        {0x0002, 0, D3DCULL_NONE, 0.0f, 128, D3DMCS_MATERIAL},
        {0x0000, 1, D3DCULL_CCW, 0.0f, 128, D3DMCS_MATERIAL},
        {0x0001, 1, D3DCULL_CW, 0.0f, 128, D3DMCS_MATERIAL},
        {0x0002, 1, D3DCULL_NONE, 0.0f, 128, D3DMCS_MATERIAL},
        {0x1110, 0, D3DCULL_CW, -1e-05f, 4, D3DMCS_COLOR1},
        {0x2080, 0, D3DCULL_CW, -8e-05f, 128, D3DMCS_COLOR2},
        {0x0030, 0, D3DCULL_CW, -3e-05f, 128, D3DMCS_MATERIAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " mirrored " << c.mirrored);
        // Mirroring is set before the draw, so the cull code is resolved with the row's own
        // setting.
        sys3d.set_mirrored(c.mirrored);
        draw(0, 1, 0, 0, c.flags);
        EXPECT_EQ(rs(D3DRS_CULLMODE), c.cull);
        EXPECT_EQ(bits_to_float(rs(D3DRS_DEPTHBIAS)), c.bias);
        EXPECT_EQ(rs(D3DRS_ALPHAREF), c.alpha_ref);
        EXPECT_EQ(rs(D3DRS_AMBIENTMATERIALSOURCE), c.ambient);
        draw(0, 1, 0, 0, 0xFFFF); // codes with no entry leave everything
        EXPECT_EQ(rs(D3DRS_CULLMODE), c.cull);
        EXPECT_EQ(rs(D3DRS_ALPHAREF), c.alpha_ref);
    }
}

TEST_F(DrawState, MirroringSwapsTheAppliedCullMode)
{
    // With no material applied there is no cull code to turn round, so the switch is only
    // remembered.
    sys3d.set_mirrored(1); // nothing applied yet: nothing sent
    EXPECT_EQ(stats().render_state_sets[D3DRS_CULLMODE], 0u);
    sys3d.set_mirrored(0);
    draw(0, 1, 0, 0, 0x0001);
    EXPECT_EQ(rs(D3DRS_CULLMODE), uint32_t(D3DCULL_CCW));
    // No draw follows the switch: once a material has been applied, the swapped cull mode goes to
    // the device at once.
    sys3d.set_mirrored(1);
    EXPECT_EQ(rs(D3DRS_CULLMODE), uint32_t(D3DCULL_CW));
    sys3d.set_mirrored(0);
    EXPECT_EQ(rs(D3DRS_CULLMODE), uint32_t(D3DCULL_CCW));
}

// ---- Filter groups

class FilterGroups : public DrawState
{
    // Allows anisotropic filtering and rules out the pyramidal and Gaussian kinds, so that both
    // the accepted and the replaced filters can be tested. Six simultaneous textures, fewer than
    // the eight stages in the table, make the limit on sending visible.
    void adjust_caps(D3DCAPS9& caps) override
    {
        caps.TextureFilterCaps |= D3DPTFILTERCAPS_MAGFANISOTROPIC | D3DPTFILTERCAPS_MINFANISOTROPIC;
        caps.TextureFilterCaps &=
            ~(D3DPTFILTERCAPS_MINFPYRAMIDALQUAD | D3DPTFILTERCAPS_MAGFPYRAMIDALQUAD |
              D3DPTFILTERCAPS_MINFGAUSSIANQUAD | D3DPTFILTERCAPS_MAGFGAUSSIANQUAD);
        caps.MaxSimultaneousTextures = 6;
    }
};

TEST_F(FilterGroups, TableFollowsTheFilterCaps)
{
    struct Row
    {
        int group;
        FilterModes modes;
    } rows[] = {
        {0, {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, 1}},
        {1, {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, 1}},
        {2, {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT, 1}},
        {3, {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, 1}},
        {4, {D3DTEXF_ANISOTROPIC, D3DTEXF_ANISOTROPIC, D3DTEXF_LINEAR, 6}},
        {5, {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, 1}},
        {6, {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, 1}},
    };
    // The table has a row for each of the eight stages, including stages 6 and 7, which the device
    // cannot use at the same time as the others.
    for (const Row& r : rows)
        for (int s = 0; s < 8; ++s) {
            SCOPED_TRACE(testing::Message() << "group " << r.group << " stage " << s);
            EXPECT_TRUE(sys3d.get_filter_modes(s, r.group) == r.modes);
        }
}

TEST_F(FilterGroups, ApplySendsTheGroupToTheSimultaneousStages)
{
    draw(0, 1, 0, 4);
    for (uint32_t s = 0; s < 6; ++s) {
        EXPECT_EQ(samp(s, D3DSAMP_MAGFILTER), uint32_t(D3DTEXF_ANISOTROPIC));
        EXPECT_EQ(samp(s, D3DSAMP_MAXANISOTROPY), 6u);
    }
    // Stages 0 to 5 received the group; stage 6 lies past the six simultaneous textures and gets
    // nothing.
    EXPECT_EQ(stats().sampler_state_sets[6][D3DSAMP_MAGFILTER], 0u);
    // Unsupported filters fall back to LINEAR; a changed row is sent again.
    reset_stats();
    sys3d.set_filter_modes(1, 4, D3DTEXF_PYRAMIDALQUAD, D3DTEXF_GAUSSIANQUAD, D3DTEXF_POINT, 2);
    EXPECT_TRUE(sys3d.get_filter_modes(1, 4) ==
                (FilterModes{D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_POINT, 2}));
    // Changing a row puts the applied group back to its start mark. Otherwise group 4 would look
    // as if it were already on the device and the new row would not be sent.
    EXPECT_EQ(sys3d.applied.filter_group, start_filter_group);
    // The draw repeats the same group request, so the flag is raised by hand to make the apply
    // compare the states.
    sys3d.state_changed = 1;
    draw(0, 1, 0, 4);
    EXPECT_EQ(samp(1, D3DSAMP_MAGFILTER), uint32_t(D3DTEXF_LINEAR));
    EXPECT_EQ(samp(1, D3DSAMP_MIPFILTER), uint32_t(D3DTEXF_POINT));
    EXPECT_EQ(samp(1, D3DSAMP_MAXANISOTROPY), 2u);
    // In stage 1 magnification and minification go from anisotropic to linear, mip from linear to
    // point and anisotropy from 6 to 2, which makes four sends. The other stages match their
    // cache.
    EXPECT_EQ(stats().sampler_state_sends, 4u); // only stage 1 changed
    // The same row again changes nothing.
    sys3d.set_filter_modes(1, 4, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_POINT, 2);
    // The applied group stays at 4, so an identical row does not cost a new pass over the
    // samplers.
    EXPECT_EQ(sys3d.applied.filter_group, 4u);
}

// ---- Shaders through the managers

PShaderEntry ps_entry = {7, nullptr};

TEST_F(DrawState, PixelShaderEntrySwitchesOnceAndSetsShadowStates)
{
    RecordingPShader pshader;
    pshader.entry = [] { return &ps_entry; };
    const std::vector<bool>& tints = pshader.tints;
    sys3d.pshader = &pshader;
    sys3d.colour_write_off = 1;
    draw(0, 1, dff_shadow_render | dff_tint | 0xC);
    EXPECT_EQ(sys3d.ps_applied, 7);
    // The entry is looked up on both shadow draws, as the two recorded tints show, but the shader
    // is switched once because the number 7 is already applied.
    EXPECT_EQ(sys3d.ps_switches, 1);
    ASSERT_EQ(tints.size(), 1u);
    EXPECT_TRUE(tints[0]);
    EXPECT_EQ(rs(D3DRS_ZENABLE), 1u);
    EXPECT_EQ(rs(D3DRS_ALPHABLENDENABLE), 0u);
    // colour_write_off takes effect for the shadow render draw; the receiver draw below has all
    // four channels on again with the switch still set.
    EXPECT_EQ(rs(D3DRS_COLORWRITEENABLE), 0u);
    draw(0, 1, dff_shadow_render | dff_tint | 0xC);
    EXPECT_EQ(sys3d.ps_switches, 1);
    EXPECT_EQ(tints.size(), 2u);
    draw(0, 1, dff_shadow_receiver);
    EXPECT_EQ(rs(D3DRS_COLORWRITEENABLE), 15u);
    sys3d.pshader = nullptr;
    draw(0, 1, 0);
    // With no manager there is no entry, and -1 stands for no pixel shader.
    EXPECT_EQ(sys3d.ps_applied, -1);
}

TEST_F(DrawState, VertexShaderEntryOrFixedFunction)
{
    static VShaderEntry entry = {3, nullptr, nullptr};
    RecordingVShader vshader;
    vshader.dirty = 0;
    // Only format 7 has a shader, so the vertex format alone decides between the shader and fixed
    // function in this test.
    vshader.entry = [](uint8_t format) { return format == 7 ? &entry : nullptr; };
    sys3d.vshader = &vshader;
    draw(0, 1, 0, 0, 0, 7);
    EXPECT_EQ(sys3d.vs_applied, 3);
    EXPECT_EQ(sys3d.applied.shaders_on, 1);
    EXPECT_EQ(sys3d.vs_switches, 1);
    // Switching shaders marks all constants stale, since the new shader cannot rely on what was
    // uploaded for another.
    EXPECT_EQ(vshader.dirty, ~0u);
    reset_stats();
    draw(0, 1, 0, 0, 0, 1);
    // Format 1 has no entry: the shader is taken off, and the device gets the format's FVF code,
    // which fixed function needs to read the vertices.
    EXPECT_EQ(sys3d.vs_applied, -1);
    EXPECT_EQ(sys3d.applied.shaders_on, 0);
    uint32_t fvf = 0;
    dev->GetFVF(&fvf);
    EXPECT_EQ(fvf, vertex_format_info(1).fvf);
}

class VertexBlending : public DrawState
{
    // One blend weight mixes two matrices, so this is the smallest limit that allows
    // D3DVBF_1WEIGHTS.
    void adjust_caps(D3DCAPS9& caps) override { caps.MaxVertexBlendMatrices = 2; }
};

TEST_F(VertexBlending, FormatEightTurnsBlendingOnAndOff)
{
    draw(0, 1, 0, 0, 0, 8);
    EXPECT_EQ(rs(D3DRS_VERTEXBLEND), uint32_t(D3DVBF_1WEIGHTS));
    draw(0, 1, 0, 0, 0, 1);
    EXPECT_EQ(rs(D3DRS_VERTEXBLEND), uint32_t(D3DVBF_DISABLE));
    // One send turned blending on and one turned it off; moving between two formats that do not
    // blend adds none.
    EXPECT_EQ(stats().render_state_sets[D3DRS_VERTEXBLEND], 2u);
    draw(0, 1, 0, 0, 0, 2); // neither side is format 8
    EXPECT_EQ(stats().render_state_sets[D3DRS_VERTEXBLEND], 2u);
}

// ---- Light slots, reset

TEST_F(DrawState, LightSlotsReuseFreedEntries)
{
    // Any non-null pointer marks a slot as taken. This one points to no real light and must not be
    // followed.
    Light* light = reinterpret_cast<Light*>(0x40);
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(sys3d.alloc_light_slot(), i);
        // The test stores the pointer itself before asking again, so each call goes on to the next
        // free index. With all eight taken the answer is -1.
        sys3d.light_slots[i] = light;
    }
    EXPECT_EQ(sys3d.alloc_light_slot(), -1);
    sys3d.light_slots[5] = nullptr;
    EXPECT_EQ(sys3d.alloc_light_slot(), 5);
}

TEST_F(DrawState, ResetSendsEveryRememberedStateAgain)
{
    draw(10, 2, 0, 2, 0x0001);
    sys3d.set_tss_colorarg0(2, D3DTA_TEXTURE);
    sys3d.set_rs_fogcolor(0x00123456);
    reset_stats();
    // A device reset puts the states back to the device's defaults while the caches keep their
    // values. The restore has to come after it, or what it sends would be lost.
    ASSERT_EQ(dev->Reset(&sys3d.present_params), D3D_OK);
    sys3d.restore_draw_state();
    EXPECT_EQ(tss(2, D3DTSS_COLORARG0), D3DTA_TEXTURE);
    EXPECT_EQ(rs(D3DRS_FOGCOLOR), 0x00123456u);
    EXPECT_EQ(rs(D3DRS_CULLMODE), uint32_t(D3DCULL_CCW));
    // The defaults come first; the filter group goes out again with the next apply.
    EXPECT_EQ(samp(0, D3DSAMP_MAGFILTER), uint32_t(D3DTEXF_LINEAR));
    // Nothing that was never known goes out.
    EXPECT_EQ(stats().render_state_sets[D3DRS_STENCILENABLE], 0u);
    // Unknown entries must be skipped, because sending the mark itself would put a meaningless
    // value on the device.
    EXPECT_EQ(stats().stage_state_sets[6][D3DTSS_BUMPENVMAT00], 0u);
    // The draw state is asked for again: the next draw runs the switches.
    EXPECT_EQ(sys3d.applied.blend_mode, start_blend_mode);
    // The applied copy holds the start mark while the pending one keeps the last request, so the
    // two differ and the next apply cannot skip the blend mode.
    EXPECT_EQ(sys3d.pending.blend_mode, 10u);
    EXPECT_EQ(sys3d.pending.filter_group, 2u);
    // The material flags stay applied, as the cull mode they chose has already been sent again
    // from the cache.
    EXPECT_EQ(sys3d.applied.material_flags, 0x0001u);
    EXPECT_EQ(sys3d.state_changed, 1);
    sys3d.apply_states();
    EXPECT_EQ(sys3d.applied.blend_mode, 10u);
    EXPECT_EQ(sys3d.applied.shading_mode, 2u);
    // Group 2 is the point-filter group, which until this apply was still covered by the linear
    // default.
    EXPECT_EQ(samp(0, D3DSAMP_MAGFILTER), uint32_t(D3DTEXF_POINT));
}

TEST_F(DrawState, TextureFactorRequestRule)
{
    // Cleared by hand so that the checks below see only what set_texture_factor does to the flag.
    sys3d.state_changed = 0;
    sys3d.set_texture_factor(0xFFFFFFFFu); // equal to both copies: nothing
    EXPECT_EQ(sys3d.state_changed, 0);
    sys3d.set_texture_factor(0x80FF0000u);
    EXPECT_EQ(sys3d.state_changed, 1);
    // Without a tint stage the request is dropped...
    draw(0, 7, 0);
    // Mode 7 has no tint stage, so the pending value is put back to the applied one and the
    // request does not wait for a later draw.
    EXPECT_EQ(sys3d.applied.texture_factor, 0xFFFFFFFFu);
    EXPECT_EQ(sys3d.pending.texture_factor, 0xFFFFFFFFu);
    // ...with one it is sent.
    sys3d.set_texture_factor(0x80FF0000u);
    // The factor had to be requested again, since the earlier request was dropped; mode 1 with the
    // tint flag has a stage that uses it.
    draw(0, 1, dff_tint);
    EXPECT_EQ(rs(D3DRS_TEXTUREFACTOR), 0x80FF0000u);
}

} // namespace
