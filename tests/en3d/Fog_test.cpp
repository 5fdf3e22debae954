// A camera's fog on the null device: what reaches the device through the
// render-state caches, and how two fog objects share the device's switch.
#include "NullSys3DFixture.h"

#include "en3d/Fog.h"

#include <bit>

namespace {

// The raster caps sit in a member rather than in adjust_caps itself, so a derived fixture can run
// the same tests on a poorer device. The tests drive Fog directly and compare its own flags with
// the state read back from the device.
class FogTest : public NullSys3DTest
{
protected:
    uint32_t raster_caps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_FOGRANGE;
    void adjust_caps(D3DCAPS9& caps) override
    {
        caps.RasterCaps = raster_caps;
        // No vertex shaders are reported, and supported_kinds() is expected to name the table kind
        // alone on this device.
        caps.VertexShaderVersion = 0;
    }
};

TEST_F(FogTest, InitSwitchesTheDeviceFogOff)
{
    // Switched on first, so the 0 read below can only come from init.
    sys3d.set_rs_fogenable(1);
    Fog fog;
    fog.init();
    EXPECT_EQ(rs(D3DRS_FOGENABLE), 0u);
    EXPECT_EQ(fog.on, 0);
    EXPECT_EQ(fog.changed, 1);
    EXPECT_EQ(fog.lookup1, nullptr);
    EXPECT_EQ(fog.lookup2, nullptr);
    EXPECT_EQ(fog.lookup1_width, 128);
    EXPECT_EQ(fog.lookup1_height, 1);
    EXPECT_EQ(fog.lookup2_width, 256);
}

TEST_F(FogTest, TableFogReachesTheDeviceOnceThroughTheCaches)
{
    Fog fog;
    fog.init();
    fog.set_colour_range(0xFF102030u, 10.0f, 500.0f);
    // Start and end go out at once, the colour waits for the apply.
    EXPECT_EQ(rs(D3DRS_FOGSTART), std::bit_cast<uint32_t>(10.0f));
    // Float render states travel as raw bits in a DWORD: 500.0f arrives as 0x43FA0000, not as the
    // integer 500.
    EXPECT_EQ(rs(D3DRS_FOGEND), std::bit_cast<uint32_t>(500.0f));
    EXPECT_NE(rs(D3DRS_FOGCOLOR), 0xFF102030u);

    fog.apply(Fog::kind_table, 0);
    EXPECT_EQ(fog.on, 1);
    EXPECT_EQ(fog.changed, 0);
    EXPECT_EQ(rs(D3DRS_FOGENABLE), 1u);
    EXPECT_EQ(rs(D3DRS_FOGCOLOR), 0xFF102030u);
    EXPECT_EQ(rs(D3DRS_FOGTABLEMODE), uint32_t{D3DFOG_LINEAR});
    EXPECT_EQ(rs(D3DRS_FOGVERTEXMODE), uint32_t{D3DFOG_NONE});
    EXPECT_EQ(rs(D3DRS_RANGEFOGENABLE), 1u);

    // The counters restart here, so only the repeated apply is measured; with nothing changed it
    // must send no state at all.
    reset_stats();
    fog.apply(Fog::kind_table, 0);
    EXPECT_EQ(state_sends(), 0u);
}

TEST_F(FogTest, ShadersOnTakeNoTableFog)
{
    Fog fog;
    fog.init();
    sys3d.applied.shaders_on = 1;
    fog.apply(Fog::kind_table, 0);
    EXPECT_EQ(rs(D3DRS_FOGTABLEMODE), uint32_t{D3DFOG_NONE});
    // sys3d outlives this fog, so the flag is put back by hand.
    sys3d.applied.shaders_on = 0;
}

TEST_F(FogTest, TheFogOffFlagSwitchesItOffUntilTheNextApply)
{
    Fog fog;
    fog.init();
    fog.apply(Fog::kind_table, 0);
    sys3d.applied.feature_flags = dff_fog_off;
    fog.apply(Fog::kind_table, 0);
    EXPECT_EQ(fog.on, 0);
    EXPECT_EQ(rs(D3DRS_FOGENABLE), 0u);
    // An assignment, not an OR: it also drops dff_fog_off, which lets the next apply switch the
    // fog on again.
    sys3d.applied.feature_flags = dff_fog_2;
    fog.apply(Fog::kind_table, 0);
    EXPECT_EQ(fog.on, 1);
    EXPECT_EQ(rs(D3DRS_FOGENABLE), 1u);
}

TEST_F(FogTest, OnlyTheFogThatSwitchedItOnSwitchesItOff)
{
    Fog first, second;
    first.init();
    second.init();
    first.apply(Fog::kind_table, 0);
    // second was never applied, so its own switch is 0 and disable leaves the device's fog to
    // first.
    second.disable();
    EXPECT_EQ(rs(D3DRS_FOGENABLE), 1u);
    second.refresh();
    EXPECT_EQ(rs(D3DRS_FOGENABLE), 0u); // refresh re-asserts its own switch
    EXPECT_EQ(second.changed, 1);
    // first still holds on = 1 although the device is off, so refresh restores the fog without
    // another apply.
    first.refresh();
    EXPECT_EQ(rs(D3DRS_FOGENABLE), 1u);
    first.disable();
    EXPECT_EQ(rs(D3DRS_FOGENABLE), 0u);
    EXPECT_EQ(first.on, 0);
}

TEST_F(FogTest, UnsupportedKindsChangeNoFogState)
{
    struct Case
    {
        int kind, stage;
        bool stage_disabled;
    };
    // A refused lookup kind must still disable the stage it was given, or that stage would go on
    // blending. Stage -1 means there is none to disable.
    const Case cases[] = {
        {Fog::kind_lookup1, 2, true}, {Fog::kind_lookup2, 3, true}, {Fog::kind_lookup1, -1, false}};
    EXPECT_EQ(Fog::supported_kinds(), Fog::kind_table);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Fog fog;
        fog.init();
        dev->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_MODULATE);
        dev->SetTextureStageState(3, D3DTSS_COLOROP, D3DTOP_MODULATE);
        // The two calls above went straight to the device, past the caches. Without this a cache
        // could still believe the stage is disabled and swallow the send the test waits for.
        sys3d.mark_states_unknown();
        fog.apply(c.kind, c.stage);
        EXPECT_EQ(fog.on, 0);
        EXPECT_EQ(rs(D3DRS_FOGENABLE), 0u);
        if (c.stage_disabled) {
            EXPECT_EQ(tss(c.stage, D3DTSS_COLOROP), uint32_t{D3DTOP_DISABLE});
            EXPECT_EQ(tss(c.stage, D3DTSS_ALPHAOP), uint32_t{D3DTOP_DISABLE});
        }
    }
}

class FogWithoutDither : public FogTest
{
protected:
    void adjust_caps(D3DCAPS9& caps) override
    {
        // Must come before the base call, which copies raster_caps into the caps.
        raster_caps = 0;
        FogTest::adjust_caps(caps);
    }
};

TEST_F(FogWithoutDither, TableFogIsIgnoredWithoutTheCapability)
{
    Fog fog;
    fog.init();
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    fog.apply(Fog::kind_table, 0);
    EXPECT_EQ(fog.on, 0);
    EXPECT_EQ(rs(D3DRS_FOGENABLE), 0u);
    // Unlike a refused lookup kind, refused table fog leaves its stage as it was.
    EXPECT_EQ(tss(0, D3DTSS_COLOROP), uint32_t{D3DTOP_MODULATE});
}

TEST_F(FogTest, HeightParamsKeepACloseRangeAndTakeAFarOne)
{
    Fog fog;
    fog.init();
    fog.set_height_params(1, 1.0f, 2.0f, 3.0f, D3DVECTOR{0, 0, 0}, D3DVECTOR{0, 0, 100});
    // The range comes from the z of the two points: 0 and 100 give min 0, max 100 and span 100.
    // The next call's 5 to 90 spans 85 and lies inside, so it changes nothing.
    EXPECT_FLOAT_EQ(fog.height_min, 0.0f);
    EXPECT_FLOAT_EQ(fog.height_max, 100.0f);
    EXPECT_FLOAT_EQ(fog.height_span, 100.0f);
    // Inside the kept range and of a similar span: kept.
    fog.set_height_params(1, 1.0f, 2.0f, 4.0f, D3DVECTOR{0, 0, 5}, D3DVECTOR{0, 0, 90});
    EXPECT_FLOAT_EQ(fog.height_min, 0.0f);
    EXPECT_FLOAT_EQ(fog.height_max, 100.0f);
    EXPECT_EQ(fog.lookup2_ready, 0);
    // Same parameters: nothing happens, even with other points.
    fog.set_height_params(1, 1.0f, 2.0f, 4.0f, D3DVECTOR{0, 0, 0}, D3DVECTOR{0, 0, 1000});
    EXPECT_FLOAT_EQ(fog.height_max, 100.0f);
    // A much larger span replaces the range.
    fog.set_height_params(2, 1.0f, 2.0f, 4.0f, D3DVECTOR{0, 0, 0}, D3DVECTOR{0, 0, 1000});
    // The first argument went from 1 to 2, so the call is no longer taken as a repeat, and the
    // span of 1000 against the kept 100 forces the new range.
    EXPECT_FLOAT_EQ(fog.height_max, 1000.0f);
    EXPECT_FLOAT_EQ(fog.height_span, 1000.0f);
}

} // namespace
