// The blend-mode switch: how a material's pixels meet the frame buffer and
// the fixed render states that go with each mode. Mode numbers are stored in
// model files; the table below is the engine's material vocabulary.
#include "en3d/Sys3D.h"

namespace {

// Lies outside the 0 and 1 that the switch fields hold, so a row can tell "turn off" from "leave
// alone"; a field with this value compiles to no step.
constexpr int8_t K = -1; // kept: the switch leaves the state alone

// Texture addressing per stage: the digits list the stages written, w wraps and c clamps, and U
// and V get the same mode. Stages not listed keep what they have.
enum Addressing : uint8_t
{
    addr_keep,
    addr_w0,
    addr_w01,
    addr_w012,
    addr_c0
};

// Separate bits tested with a mask, so one row may combine several.
enum RowExtra : uint8_t
{
    extra_none = 0,
    extra_stencil_off = 1,
    extra_blendop_max = 2,
    extra_depth_only = 4, // blend states only without colour-write control
};

// One mode in its hand-written form. Drawing doesn't read it directly: CompiledRows first turns
// each row into a list of steps.
struct BlendRow
{
    int8_t lighting, zenable, zwrite;
    Addressing addressing;
    int8_t alpha_blend;
    // Zero can mean kept because D3D9 numbers its blend factors from 1; D3DBLEND_ZERO is itself 1.
    uint8_t src, dest; // 0: kept
    int8_t alpha_test, local_viewer, specular;
    uint8_t extra;
};

constexpr uint8_t ZERO = D3DBLEND_ZERO, ONE = D3DBLEND_ONE, SC = D3DBLEND_SRCCOLOR,
                  ISC = D3DBLEND_INVSRCCOLOR, SA = D3DBLEND_SRCALPHA, ISA = D3DBLEND_INVSRCALPHA,
                  IDA = D3DBLEND_INVDESTALPHA, IDC = D3DBLEND_INVDESTCOLOR;

// Compiles to zero steps, so set_blend_row writes no state for mode 43 and the earlier values stay
// in force.
constexpr BlendRow row_none = {K, K, K, addr_keep, K, 0, 0, K, K, K, extra_none};

// Modes 0 to 50.
constexpr BlendRow blend_rows[51] = {
    /* 0 */ {1, 1, 1, addr_w01, 0, 0, 0, 0, 0, 0, extra_none},
    /* 1 */ {1, 1, 1, addr_w0, 0, 0, 0, 1, 0, 0, extra_none},
    /* 2 */ {0, 0, 0, addr_w0, 0, SA, ISA, 0, 0, 0, extra_none},
    /* 3 */ {0, 0, 0, addr_c0, 1, SA, ISA, 0, 0, 0, extra_none},
    /* 4 */ {0, K, K, addr_c0, 1, SA, ISA, 0, 0, 0, extra_none},
    /* 5 */ {0, 0, 0, addr_c0, 1, SA, ONE, 0, 0, 0, extra_none},
    /* 6 */ {0, 0, 0, addr_c0, 1, ONE, ONE, 0, 0, 0, extra_none},
    /* 7 */ {0, 0, 0, addr_c0, 1, ZERO, ISC, 0, 0, 0, extra_none},
    /* 8 */ {0, 0, 0, addr_c0, 1, IDC, ONE, 0, 0, 0, extra_none},
    /* 9 */ {0, 0, 0, addr_w0, 1, SA, ISA, 0, 0, 0, extra_none},
    /* 10 */ {1, 1, 1, addr_w0, 1, SA, ISA, 1, 0, 0, extra_none},
    /* 11 */ {1, 1, 1, addr_w0, 1, ONE, ONE, 1, 0, 0, extra_none},
    /* 12 */ {1, 1, 1, addr_w0, 1, ZERO, SC, 1, 0, 0, extra_none},
    /* 13 */ {1, 1, 1, addr_w0, 1, SA, ISA, 1, 0, 0, extra_none},
    /* 14 */ {0, 1, 1, addr_w01, 0, 0, 0, 0, 0, 0, extra_none},
    /* 15 */ {0, 1, 1, addr_w0, 1, SA, ISA, 1, 0, 0, extra_none},
    /* 16 */ {0, 1, 0, addr_w0, 1, SA, ISA, 1, 0, 0, extra_none},
    /* 17 */ {0, 1, 1, addr_w0, 1, SA, ONE, 1, 0, 0, extra_none},
    /* 18 */ {0, 1, 1, addr_w0, 1, SA, SC, 1, 0, 0, extra_none},
    /* 19 */ {0, 1, 1, addr_w0, 1, SA, ISA, 1, 0, 0, extra_none},
    /* 20 */ {1, 1, 1, addr_w012, 1, SA, ISA, 0, 0, 0, extra_stencil_off},
    /* 21 */ {1, 1, 1, addr_w012, 1, SA, ISA, 1, 0, 0, extra_stencil_off},
    /* 22 */ {1, 1, 1, addr_w01, 1, SA, ZERO, K, K, K, extra_none},
    /* 23 */ {0, 0, 0, addr_w0, 1, SA, ONE, 1, 0, 0, extra_none},
    /* 24 */ {0, 1, 0, addr_keep, 1, ZERO, ONE, 0, 0, 0, extra_depth_only},
    /* 25 */ {0, 0, 0, addr_keep, 1, SA, ISA, 0, 0, 0, extra_none},
    /* 26 */ {1, 1, 1, addr_w0, 1, SC, ZERO, 0, 0, 0, extra_none},
    /* 27 */ {0, 0, 0, addr_w0, 1, IDA, ONE, 0, 0, 0, extra_none},
    /* 28 */ {0, 0, 0, addr_w0, 1, SA, ONE, 1, 0, 0, extra_none},
    /* 29 */ {0, 1, 0, addr_w0, 1, SA, ISA, K, 0, 0, extra_none},
    /* 30 */ {1, 1, 1, addr_w0, 0, 0, 0, 0, 1, 1, extra_none},
    /* 31 */ {1, 1, 1, addr_w0, 1, SA, ISA, 1, 1, 1, extra_none},
    /* 32 */ {0, 0, 0, addr_keep, 1, ONE, ONE, 0, 0, 0, extra_none},
    /* 33 */ {0, 0, 0, addr_c0, 1, ONE, ONE, 0, 0, 0, extra_none},
    /* 34 */ {0, 1, 0, addr_w0, 1, SA, ISA, 0, 0, 0, extra_none},
    /* 35 */ {0, 0, 0, addr_c0, 0, 0, 0, 0, 0, 0, extra_none},
    /* 36 */ {0, 0, 0, addr_c0, 0, 0, 0, 0, 0, 0, extra_none},
    /* 37 */ {0, 0, 0, addr_keep, 0, 0, 0, 0, 0, 0, extra_none},
    /* 38 */ {0, 0, 0, addr_keep, 0, 0, 0, 0, 0, 0, extra_none},
    /* 39 */ {0, 0, 0, addr_keep, 0, 0, 0, 0, 0, 0, extra_none},
    /* 40 */ {0, 0, 0, addr_keep, 0, 0, 0, 0, 0, 0, extra_none},
    /* 41 */ {0, 1, 1, addr_w0, 0, 0, 0, 1, 0, 0, extra_none},
    /* 42 */ {0, 1, 1, addr_w0, 0, 0, 0, 1, 0, 0, extra_none},
    /* 43 */ row_none,
    /* 44 */ {0, 0, 0, addr_keep, 1, ONE, ONE, 0, 0, 0, extra_none},
    /* 45 */ {0, 0, 0, addr_keep, 0, 0, 0, 0, 0, 0, extra_none},
    /* 46 */ {0, 0, 0, addr_keep, 0, 0, 0, 0, 0, 0, extra_none},
    /* 47 */ {0, 0, 0, addr_keep, 1, SA, ONE, 0, 0, 0, extra_none},
    /* 48 */ {0, 0, 0, addr_keep, 1, ONE, ONE, 0, 0, 0, extra_blendop_max},
    /* 49 */ {1, 0, 0, addr_c0, 1, SA, ISA, 0, 0, 0, extra_none},
    /* 50 */ {0, 1, 1, addr_c0, 0, 0, 0, 0, 0, 0, extra_none},
};

// Picks the modes that receive the additive states while the override is 2. The caller rules out
// packed modes, 0x10000 and up, beforehand.
bool glow_block_mode(uint32_t mode)
{
    switch (mode) {
    case 0:
    case 1:
    case 10:
    case 11:
    case 12:
    case 14:
    case 15:
    case 19:
    case 20:
    case 21:
    case 43:
        return true;
    default:
        return false;
    }
}

} // namespace

// Packed codes share D3D9's own numbering, so code 5 comes back as D3DBLEND_SRCALPHA. The result
// lies between 1 and 13, which keeps the undefined factor 0 from reaching a render state.
uint32_t blend_factor(uint32_t code)
{
    // Codes 0 and 1, and 14 and 15 that have no entry, give ZERO.
    if (code >= 2 && code <= 13)
        return code;
    return D3DBLEND_ZERO;
}

namespace {

// A row as the cached sets it makes, in the row's order: a render-state
// slot (stage -1) or a stage-record slot, and the value.
struct BlendStep
{
    int8_t stage = 0;
    uint8_t slot = 0;
    uint32_t value = 0;
};
struct CompiledRow
{
    uint8_t count = 0;
    // A row can fill at most 17: three for lighting and depth, six for addressing, three for
    // blending, three for alpha test, viewer and specular, two for extras. A new kind of step must
    // fit in 18; the rows are built as a constant expression, so an overrun fails the build.
    BlendStep steps[18] = {};
};

// Rows of modes 0 to 50, with and without their blend states (a depth-only
// row leaves them out on devices with colour-write control).
struct CompiledRows
{
    // The first index is 1 when blend states are included for every row, 0 when depth-only rows
    // drop them. Mode 24 is the one row where the two differ.
    CompiledRow rows[2][51];

    constexpr CompiledRows() : rows()
    {
        for (int with_blend = 0; with_blend < 2; ++with_blend)
            for (int mode = 0; mode < 51; ++mode)
                compile(rows[with_blend][mode], blend_rows[mode], with_blend != 0);
    }

    // Appends one step per field that isn't kept. Mode 24 gives nine steps with blend states and
    // six without, as blend enable, source and destination drop out.
    static constexpr void compile(CompiledRow& out, const BlendRow& r, bool blend_states)
    {
        out.count = 0;
        // The slot is narrowed to eight bits, so slot numbers must stay below 256. Callers filter
        // out K first; otherwise -1 would be stored as 0xFFFFFFFF.
        auto rs = [&out](int slot, int32_t v) {
            out.steps[out.count++] = {-1, static_cast<uint8_t>(slot), static_cast<uint32_t>(v)};
        };
        auto address = [&out](int stage, uint32_t v) {
            out.steps[out.count++] = {static_cast<int8_t>(stage), ss_addressu, v};
            out.steps[out.count++] = {static_cast<int8_t>(stage), ss_addressv, v};
        };
        if (r.lighting != K)
            rs(rs_lighting, r.lighting);
        if (r.zenable != K)
            rs(rs_zenable, r.zenable);
        if (r.zwrite != K)
            rs(rs_zwriteenable, r.zwrite);
        // Number of stages to wrap, counted from stage 0. Both addr_keep and addr_c0 give 0, so
        // the loop below adds nothing for them.
        const int wrapped = r.addressing == addr_w0     ? 1
                            : r.addressing == addr_w01  ? 2
                            : r.addressing == addr_w012 ? 3
                                                        : 0;
        if (r.addressing == addr_c0)
            address(0, D3DTADDRESS_CLAMP);
        for (int s = 0; s < wrapped; ++s)
            address(s, D3DTADDRESS_WRAP);
        if (blend_states || !(r.extra & extra_depth_only)) {
            if (r.alpha_blend != K)
                rs(rs_alphablendenable, r.alpha_blend);
            if (r.src)
                rs(rs_srcblend, r.src);
            if (r.dest)
                rs(rs_destblend, r.dest);
        }
        if (r.alpha_test != K)
            rs(rs_alphatestenable, r.alpha_test);
        if (r.local_viewer != K)
            rs(rs_localviewer, r.local_viewer);
        if (r.specular != K)
            rs(rs_specularenable, r.specular);
        if (r.extra & extra_stencil_off)
            rs(rs_stencilenable, 0);
        // No row writes D3DBLENDOP_ADD, so the way back from this state is in apply_blend_mode.
        if (r.extra & extra_blendop_max)
            rs(rs_blendop, D3DBLENDOP_MAX);
    }
};

constexpr CompiledRows compiled_rows;

// The sets of row `to` that row `from` does not already make with the same
// value, in `to`'s order; the last few pairs are kept.
const CompiledRow& row_change(int from, int to, int variant)
{
    // The initial -1 keys match no real mode or variant, so an unused entry is filled on first
    // use.
    struct Kept
    {
        int16_t from = -1, to = -1;
        int8_t variant = -1;
        CompiledRow row;
    };
    static Kept kept[16];
    // Different pairs can share an entry: 3 to 5 and 0 to 12, both with variant 0, give 36 and
    // land on entry 4. The full key is therefore compared, and a mismatch rebuilds the entry.
    Kept& k = kept[(from * 7 + to * 3 + variant) & 15];
    if (k.from != from || k.to != to || k.variant != variant) {
        const CompiledRow& a = compiled_rows.rows[variant][from];
        const CompiledRow& b = compiled_rows.rows[variant][to];
        k.row.count = 0;
        // Going from mode 5 to 6 leaves one step, the source factor, out of eleven. Slots that
        // only the old row writes are not undone, just as when the new row is sent whole.
        for (int i = 0; i < b.count; ++i) {
            bool same = false;
            for (int j = 0; j < a.count && !same; ++j)
                same = a.steps[j].stage == b.steps[i].stage && a.steps[j].slot == b.steps[i].slot &&
                       a.steps[j].value == b.steps[i].value;
            if (!same)
                k.row.steps[k.row.count++] = b.steps[i];
        }
        k.from = static_cast<int16_t>(from);
        k.to = static_cast<int16_t>(to);
        k.variant = static_cast<int8_t>(variant);
    }
    // Refers to the shared entry, so the caller must finish with it before asking for another
    // pair.
    return k.row;
}

} // namespace

// Requires a mode from 0 to 50, since it indexes the tables without a check; apply_blend_mode
// tests the range before calling.
void Sys3D::set_blend_row(uint32_t mode)
{
    // With colour-write control, variant 0 is used and mode 24 leaves blending alone; without it,
    // variant 1 also sends ZERO and ONE, which keep the frame buffer's colour.
    const int variant = (caps.PrimitiveMiscCaps & D3DPMISCCAPS_COLORWRITEENABLE) ? 0 : 1;
    // While no cached state was written since the last row went out, the
    // caches hold that row's values: only the sets that differ can send.
    const bool held =
        blend_row_held >= 0 && blend_row_variant == variant && blend_row_writes == cache_writes;
    // The difference is valid only while the held row is still in the caches. If it isn't, the
    // whole row goes out; if the same mode is still held, there are no steps.
    const CompiledRow& r = held ? row_change(blend_row_held, static_cast<int>(mode), variant)
                                : compiled_rows.rows[variant][mode];
    for (int i = 0; i < r.count; ++i) {
        const BlendStep& st = r.steps[i];
        if (st.stage < 0)
            set_rs(st.slot, st.value);
        else
            set_tss(st.stage, st.slot, st.value);
    }
    // The full row counts as held even if only a difference was sent, because the skipped steps
    // already had the right values.
    blend_row_held = static_cast<int32_t>(mode);
    blend_row_variant = static_cast<int8_t>(variant);
    // Read after the loop so that writes made by this row don't count as a change the next time.
    blend_row_writes = cache_writes;
}

// Brings the device states in line with the pending mode. Leaving 48 restores the blend operation
// before the new states go out, so that applying 48 again under a changed override can set MAX
// last; this relies on that write advancing cache_writes, or row 48 would look held and send
// nothing.
void Sys3D::apply_blend_mode()
{
    const uint32_t mode = pending.blend_mode;
    if (mode == applied.blend_mode && blend_override_pending == blend_override_applied)
        return;
    // 48 is the only mode that changes the blend operation.
    if (applied.blend_mode == 48)
        set_rs_blendop(D3DBLENDOP_ADD);

    if (blend_override_pending == 2) {
        // The glow-mask pass draws glowing parts additively, everything else not at all.
        if (mode < 0x10000 && glow_block_mode(mode)) {
            // These sets bypass the row record. The held row is given up through cache_writes, so
            // the next table mode is sent whole if they changed it.
            set_rs_lighting(0);
            set_rs_zenable(1);
            set_rs_zwriteenable(0);
            set_samp_addressu(0, D3DTADDRESS_WRAP);
            set_samp_addressv(0, D3DTADDRESS_WRAP);
            set_rs_alphablendenable(1);
            // ONE and ONE add the source colour to the frame buffer unscaled, with no use of
            // source alpha.
            set_rs_srcblend(D3DBLEND_ONE);
            set_rs_destblend(D3DBLEND_ONE);
            set_rs_separatealphablendenable(0);
            set_rs_alphatestenable(0);
            set_rs_localviewer(0);
            set_rs_specularenable(0);
        }
    } else if (mode <= 50) {
        set_blend_row(mode);
    } else if (mode >= 0x10000 && mode <= 0x1FFFF) {
        // A packed mode carries only its two blend factors; the other states are fixed here, with
        // depth tested but not written. Texture addressing is left as it was.
        set_rs_lighting(0);
        set_rs_zenable(1);
        set_rs_zwriteenable(0);
        set_rs_alphablendenable(1);
        // The low four bits are the source and the next four the destination: 0x10065 gives
        // SRCALPHA and INVSRCALPHA, ordinary transparency. Bits 8 to 15 are ignored.
        set_rs_srcblend(blend_factor(mode & 0xF));
        set_rs_destblend(blend_factor((mode >> 4) & 0xF));
        set_rs_alphatestenable(0);
        set_rs_localviewer(0);
        set_rs_specularenable(0);
    }
    // Recorded on every path past the early return, even for a mode that matched no branch, such
    // as 51. Repeating it then returns early as long as the two override values agree.
    applied.blend_mode = mode;
}
