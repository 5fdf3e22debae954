/*
 * Checks which Direct3D render and sampler states a blend mode sets, which it leaves alone and how
 * many sends a switch costs. The main test fills the states with marker values, switches mode and
 * compares what can be read back with a table of expected results. Other tests reset the send
 * counters just before a switch, so that the count covers that switch alone. The engine object
 * keeps a pending and an applied mode and override, and the tests drive those fields directly
 * through one helper.
 */
#include "NullSys3DFixture.h"

#include <functional>

namespace {

constexpr int K = -1;         // kept: the state keeps what the previous draw left
constexpr uint32_t mark = 77; // a value no blend mode sets

// The expected texture addressing of samplers 0 to 2. The digits after w name the samplers that
// wrap, c0 clamps sampler 0, and samplers not named must keep their marker.
enum Addr
{
    keep,
    w0,
    w01,
    w012,
    c0
};

// Held as int rather than as the Direct3D enum type so that factors and the negative K can share
// the same columns.
constexpr int ZERO = D3DBLEND_ZERO, ONE = D3DBLEND_ONE, SC = D3DBLEND_SRCCOLOR,
              ISC = D3DBLEND_INVSRCCOLOR, SA = D3DBLEND_SRCALPHA, ISA = D3DBLEND_INVSRCALPHA,
              IDA = D3DBLEND_INVDESTALPHA, IDC = D3DBLEND_INVDESTCOLOR;

// The states expected after switching to a mode with no override. Flags are 0 or 1, and K means
// the mode must not touch that state.
struct Row
{
    // With bit 16 set, the mode carries its own blend factors: the lowest four bits give the
    // source and the next four the destination. 0x10065 has 5 (SRCALPHA) and 6 (INVSRCALPHA), and
    // 0x1FF92 has 2 (ONE) and 9 (DESTCOLOR), its higher FF having no effect. 0x20000 lacks the bit
    // and sets nothing.
    uint32_t mode;
    int lighting, zenable, zwrite;
    Addr addr;
    // The factors are independent of the blend flag: mode 2 sets both while blending is off.
    int blend, src, dest, alpha_test, local_viewer, specular;
};

// The engine's blend modes on a device with colour-write control.
const Row rows[] = {
    {0, 1, 1, 1, w01, 0, K, K, 0, 0, 0},
    {1, 1, 1, 1, w0, 0, K, K, 1, 0, 0},
    {2, 0, 0, 0, w0, 0, SA, ISA, 0, 0, 0},
    {3, 0, 0, 0, c0, 1, SA, ISA, 0, 0, 0},
    {4, 0, K, K, c0, 1, SA, ISA, 0, 0, 0},
    {5, 0, 0, 0, c0, 1, SA, ONE, 0, 0, 0},
    {6, 0, 0, 0, c0, 1, ONE, ONE, 0, 0, 0},
    {7, 0, 0, 0, c0, 1, ZERO, ISC, 0, 0, 0},
    {8, 0, 0, 0, c0, 1, IDC, ONE, 0, 0, 0},
    {9, 0, 0, 0, w0, 1, SA, ISA, 0, 0, 0},
    {10, 1, 1, 1, w0, 1, SA, ISA, 1, 0, 0},
    {11, 1, 1, 1, w0, 1, ONE, ONE, 1, 0, 0},
    {12, 1, 1, 1, w0, 1, ZERO, SC, 1, 0, 0},
    {13, 1, 1, 1, w0, 1, SA, ISA, 1, 0, 0},
    {14, 0, 1, 1, w01, 0, K, K, 0, 0, 0},
    {15, 0, 1, 1, w0, 1, SA, ISA, 1, 0, 0},
    {16, 0, 1, 0, w0, 1, SA, ISA, 1, 0, 0},
    {17, 0, 1, 1, w0, 1, SA, ONE, 1, 0, 0},
    {18, 0, 1, 1, w0, 1, SA, SC, 1, 0, 0},
    {19, 0, 1, 1, w0, 1, SA, ISA, 1, 0, 0},
    {20, 1, 1, 1, w012, 1, SA, ISA, 0, 0, 0},
    {21, 1, 1, 1, w012, 1, SA, ISA, 1, 0, 0},
    {22, 1, 1, 1, w01, 1, SA, ZERO, K, K, K},
    {23, 0, 0, 0, w0, 1, SA, ONE, 1, 0, 0},
    {24, 0, 1, 0, keep, K, K, K, 0, 0, 0},
    {25, 0, 0, 0, keep, 1, SA, ISA, 0, 0, 0},
    {26, 1, 1, 1, w0, 1, SC, ZERO, 0, 0, 0},
    {27, 0, 0, 0, w0, 1, IDA, ONE, 0, 0, 0},
    {28, 0, 0, 0, w0, 1, SA, ONE, 1, 0, 0},
    {29, 0, 1, 0, w0, 1, SA, ISA, K, 0, 0},
    {30, 1, 1, 1, w0, 0, K, K, 0, 1, 1},
    {31, 1, 1, 1, w0, 1, SA, ISA, 1, 1, 1},
    {32, 0, 0, 0, keep, 1, ONE, ONE, 0, 0, 0},
    {33, 0, 0, 0, c0, 1, ONE, ONE, 0, 0, 0},
    {34, 0, 1, 0, w0, 1, SA, ISA, 0, 0, 0},
    {35, 0, 0, 0, c0, 0, K, K, 0, 0, 0},
    {36, 0, 0, 0, c0, 0, K, K, 0, 0, 0},
    {37, 0, 0, 0, keep, 0, K, K, 0, 0, 0},
    {38, 0, 0, 0, keep, 0, K, K, 0, 0, 0},
    {39, 0, 0, 0, keep, 0, K, K, 0, 0, 0},
    {40, 0, 0, 0, keep, 0, K, K, 0, 0, 0},
    {41, 0, 1, 1, w0, 0, K, K, 1, 0, 0},
    {42, 0, 1, 1, w0, 0, K, K, 1, 0, 0},
    {43, K, K, K, keep, K, K, K, K, K, K},
    {44, 0, 0, 0, keep, 1, ONE, ONE, 0, 0, 0},
    {45, 0, 0, 0, keep, 0, K, K, 0, 0, 0},
    {46, 0, 0, 0, keep, 0, K, K, 0, 0, 0},
    {47, 0, 0, 0, keep, 1, SA, ONE, 0, 0, 0},
    {48, 0, 0, 0, keep, 1, ONE, ONE, 0, 0, 0},
    {49, 1, 0, 0, c0, 1, SA, ISA, 0, 0, 0},
    {50, 0, 1, 1, c0, 0, K, K, 0, 0, 0},
    {51, K, K, K, keep, K, K, K, K, K, K},
    {0xFFFF, K, K, K, keep, K, K, K, K, K, K},
    {0x20000, K, K, K, keep, K, K, K, K, K, K},
    {0x10065, 0, 1, 0, keep, 1, SA, ISA, 0, 0, 0},
    {0x10000, 0, 1, 0, keep, 1, ZERO, ZERO, 0, 0, 0},
    {0x1FF92, 0, 1, 0, keep, 1, ONE, D3DBLEND_DESTCOLOR, 0, 0, 0},
};

class BlendModes : public NullSys3DTest
{
protected:
    // Every state a blend mode may touch gets a mark, so that kept ones show.
    void mark_states()
    {
        sys3d.set_rs_lighting(mark);
        sys3d.set_rs_zenable(mark);
        sys3d.set_rs_zwriteenable(mark);
        sys3d.set_rs_alphablendenable(mark);
        sys3d.set_rs_srcblend(mark);
        sys3d.set_rs_destblend(mark);
        sys3d.set_rs_alphatestenable(mark);
        sys3d.set_rs_localviewer(mark);
        sys3d.set_rs_specularenable(mark);
        sys3d.set_rs_stencilenable(mark);
        sys3d.set_rs_separatealphablendenable(mark);
        // Addressing is marked with MIRROR, a valid value that none of the table's modes sets.
        for (int s = 0; s < 3; ++s) {
            sys3d.set_samp_addressu(s, D3DTADDRESS_MIRROR);
            sys3d.set_samp_addressv(s, D3DTADDRESS_MIRROR);
        }
    }

    // Requests a mode and override as a draw would, then applies them. The override is noted as
    // applied only after the call, because noting it earlier would make both override fields equal
    // and hide the change from apply_blend_mode().
    void switch_to(uint32_t mode, int32_t override_value = 0)
    {
        sys3d.pending.blend_mode = mode;
        sys3d.blend_override_pending = override_value;
        sys3d.apply_blend_mode();
        sys3d.blend_override_applied = override_value;
    }

    // Turns K into the marker, so a kept state must still read 77, while 0 or 1 must read back as
    // such.
    void expect_rs(D3DRENDERSTATETYPE state, int want, const char* name)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(rs(state), want == K ? mark : uint32_t(want));
    }

    // Checks both directions on all three samplers. For w01, samplers 0 and 1 must wrap and
    // sampler 2 must still mirror.
    void expect_addressing(Addr addr)
    {
        for (uint32_t s = 0; s < 3; ++s) {
            uint32_t want = D3DTADDRESS_MIRROR;
            if ((addr == w0 && s == 0) || (addr == w01 && s <= 1) || addr == w012)
                want = D3DTADDRESS_WRAP;
            if (addr == c0 && s == 0)
                want = D3DTADDRESS_CLAMP;
            SCOPED_TRACE(testing::Message() << "sampler " << s);
            EXPECT_EQ(samp(s, D3DSAMP_ADDRESSU), want);
            EXPECT_EQ(samp(s, D3DSAMP_ADDRESSV), want);
        }
    }
};

TEST_F(BlendModes, TableOfModes)
{
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << std::hex << r.mode);
        // Starting from 43, which sets no states here, makes the other rows a real change of mode.
        // The row for 43 itself asks for the mode already applied, and everything must stay
        // marked.
        sys3d.applied.blend_mode = 43;
        mark_states();
        switch_to(r.mode);
        // The mode is recorded as applied even when it sets no states, as for 51 or 0xFFFF.
        EXPECT_EQ(sys3d.applied.blend_mode, r.mode);
        expect_rs(D3DRS_LIGHTING, r.lighting, "LIGHTING");
        expect_rs(D3DRS_ZENABLE, r.zenable, "ZENABLE");
        expect_rs(D3DRS_ZWRITEENABLE, r.zwrite, "ZWRITEENABLE");
        expect_addressing(r.addr);
        expect_rs(D3DRS_ALPHABLENDENABLE, r.blend, "ALPHABLENDENABLE");
        expect_rs(D3DRS_SRCBLEND, r.src, "SRCBLEND");
        expect_rs(D3DRS_DESTBLEND, r.dest, "DESTBLEND");
        expect_rs(D3DRS_ALPHATESTENABLE, r.alpha_test, "ALPHATESTENABLE");
        expect_rs(D3DRS_LOCALVIEWER, r.local_viewer, "LOCALVIEWER");
        expect_rs(D3DRS_SPECULARENABLE, r.specular, "SPECULARENABLE");
        // Stencil has no column in the table because only modes 20 and 21 touch it, both switching
        // it off.
        expect_rs(D3DRS_STENCILENABLE, (r.mode == 20 || r.mode == 21) ? 0 : K, "STENCILENABLE");
        expect_rs(D3DRS_SEPARATEALPHABLENDENABLE, K, "SEPARATEALPHABLENDENABLE");
    }
}

TEST_F(BlendModes, SameModeAndOverrideSendNothing)
{
    switch_to(10);
    // The first switch may send states, so the counters are cleared before the repeat.
    reset_stats();
    switch_to(10);
    EXPECT_EQ(state_sends(), 0u);
    // Modes without states become applied too, so asking again sends nothing.
    switch_to(60);
    reset_stats();
    switch_to(60);
    EXPECT_EQ(state_sends(), 0u);
}

TEST_F(BlendModes, GlowMaskPassDrawsGlowingModesAdditively)
{
    // With override 2 these modes all get one common set of states, whatever their own row says.
    // Mode 43 is among them although it sets nothing without the override.
    const uint32_t glowing[] = {0, 1, 10, 11, 12, 14, 15, 19, 20, 21, 43};
    for (uint32_t mode : glowing) {
        SCOPED_TRACE(mode);
        // Mode 3 is not in the list, so each switch below is a change of mode as well as of
        // override.
        sys3d.applied.blend_mode = 3;
        mark_states();
        switch_to(mode, 2);
        EXPECT_EQ(rs(D3DRS_LIGHTING), 0u);
        EXPECT_EQ(rs(D3DRS_ZENABLE), 1u);
        EXPECT_EQ(rs(D3DRS_ZWRITEENABLE), 0u);
        EXPECT_EQ(rs(D3DRS_ALPHABLENDENABLE), 1u);
        EXPECT_EQ(rs(D3DRS_SRCBLEND), uint32_t(D3DBLEND_ONE));
        EXPECT_EQ(rs(D3DRS_DESTBLEND), uint32_t(D3DBLEND_ONE));
        EXPECT_EQ(rs(D3DRS_SEPARATEALPHABLENDENABLE), 0u);
        EXPECT_EQ(rs(D3DRS_ALPHATESTENABLE), 0u);
        EXPECT_EQ(rs(D3DRS_LOCALVIEWER), 0u);
        EXPECT_EQ(rs(D3DRS_SPECULARENABLE), 0u);
        EXPECT_EQ(samp(0, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_WRAP));
        // Only sampler 0 is set to wrap; sampler 1 keeps its marker.
        EXPECT_EQ(samp(1, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_MIRROR));
        switch_to(0, 0);
    }
    // Under the same override these modes send no states at all, yet still become the applied
    // mode.
    for (uint32_t mode : {2u, 3u, 24u, 48u, 0x10065u}) {
        SCOPED_TRACE(mode);
        switch_to(43, 0);
        reset_stats();
        switch_to(mode, 2);
        EXPECT_EQ(state_sends(), 0u);
        EXPECT_EQ(sys3d.applied.blend_mode, mode);
    }
}

// The mode is 0 throughout, so a comparison of modes alone would skip the second and third switch
// and leave the wrong states on the device.
TEST_F(BlendModes, OverrideChangeAloneRunsTheSwitchAgain)
{
    switch_to(0, 0);
    switch_to(0, 2);
    EXPECT_EQ(rs(D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(rs(D3DRS_LIGHTING), 0u);
    switch_to(0, 0);
    EXPECT_EQ(rs(D3DRS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(rs(D3DRS_LIGHTING), 1u);
    EXPECT_EQ(rs(D3DRS_ZWRITEENABLE), 1u);
}

TEST_F(BlendModes, LeavingMaximumRestoresAdd)
{
    switch_to(48);
    EXPECT_EQ(rs(D3DRS_BLENDOP), uint32_t(D3DBLENDOP_MAX));
    switch_to(60); // sets nothing else
    EXPECT_EQ(rs(D3DRS_BLENDOP), uint32_t(D3DBLENDOP_ADD));
    switch_to(48);
    switch_to(0, 2); // the glow-mask pass too
    EXPECT_EQ(rs(D3DRS_BLENDOP), uint32_t(D3DBLENDOP_ADD));
    // Mode 0 has already restored ADD, so leaving it must not send the blend operation again.
    reset_stats();
    switch_to(43, 0);
    EXPECT_EQ(stats().render_state_sets[D3DRS_BLENDOP], 0u);
}

TEST_F(BlendModes, ModeTakenAgainSendsWhatOthersChangedSinceItLeft)
{
    // Between leaving mode 0 for mode 1 and coming back, something else
    // touches the states mode 0 sets; coming back sets them right again.
    const struct
    {
        const char* what;
        std::function<void()> meanwhile;
        // The sends expected on return to mode 0. The alpha test always costs one, since mode 1
        // turned it on, and each disturbed state adds one. With everything unknown it is 11: seven
        // render states plus U and V addressing for samplers 0 and 1.
        uint32_t sends;
    } cases[] = {
        {"nothing: only the alpha test differs", [] {}, 1},
        {"the lighting switched off through the cache", [] { sys3d.set_rs_lighting(0); }, 2},
        {"a stage's addressing clamped", [] { sys3d.set_samp_addressu(1, D3DTADDRESS_CLAMP); }, 2},
        {"every cache entry unknown, as after a reset", [] { sys3d.mark_states_unknown(); }, 11},
        {"an entry written directly and marked unknown",
         [] {
             // This write bypasses the setters, so note_cache_written() has to follow it. The
             // state is then sent again even though the device still holds the right value.
             sys3d.rs_known[rs_zwriteenable] = 0;
             sys3d.note_cache_written();
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        switch_to(0);
        switch_to(1);
        c.meanwhile();
        reset_stats();
        switch_to(0);
        EXPECT_EQ(state_sends(), c.sends);
        EXPECT_EQ(rs(D3DRS_LIGHTING), 1u);
        EXPECT_EQ(rs(D3DRS_ZENABLE), 1u);
        EXPECT_EQ(rs(D3DRS_ZWRITEENABLE), 1u);
        EXPECT_EQ(rs(D3DRS_ALPHABLENDENABLE), 0u);
        EXPECT_EQ(rs(D3DRS_ALPHATESTENABLE), 0u);
        for (uint32_t st = 0; st < 2; ++st) {
            EXPECT_EQ(samp(st, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_WRAP));
            EXPECT_EQ(samp(st, D3DSAMP_ADDRESSV), uint32_t(D3DTADDRESS_WRAP));
        }
    }
}

class BlendModesNoColourWrite : public BlendModes
{
    // Clears the one capability bit that the table of modes relies on, so mode 24 must take its
    // other path.
    void adjust_caps(D3DCAPS9& caps) override
    {
        caps.PrimitiveMiscCaps &= ~D3DPMISCCAPS_COLORWRITEENABLE;
    }
};

TEST_F(BlendModesNoColourWrite, DepthOnlyModeBlendsZeroOne)
{
    mark_states();
    switch_to(24);
    // Source times zero plus destination times one leaves the colour target unchanged, which
    // stands in for masking colour writes. With the capability present, mode 24 keeps the blend
    // states instead.
    EXPECT_EQ(rs(D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(rs(D3DRS_SRCBLEND), uint32_t(D3DBLEND_ZERO));
    EXPECT_EQ(rs(D3DRS_DESTBLEND), uint32_t(D3DBLEND_ONE));
    EXPECT_EQ(rs(D3DRS_ZWRITEENABLE), 0u);
}

// Codes 2 to 13 are already the Direct3D values and pass through. D3DBLEND_ZERO is 1, so code 0,
// which is no valid factor, becomes 1, and 14 and 15 also fall back to it.
TEST(BlendFactor, CodesToBlendValues)
{
    EXPECT_EQ(blend_factor(0), uint32_t(D3DBLEND_ZERO));
    EXPECT_EQ(blend_factor(1), uint32_t(D3DBLEND_ZERO));
    for (uint32_t code = 2; code <= 13; ++code)
        EXPECT_EQ(blend_factor(code), code);
    EXPECT_EQ(blend_factor(14), uint32_t(D3DBLEND_ZERO));
    EXPECT_EQ(blend_factor(15), uint32_t(D3DBLEND_ZERO));
}

} // namespace
