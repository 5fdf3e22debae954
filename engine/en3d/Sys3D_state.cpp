// The draw-state requests, apply_states with its shader selection, the
// material-flag states, the filter groups and the state caches of Sys3D.
#include "en/services/EffectServices.h"
#include "en3d/PShader.h"
#include "en3d/Sys3D.h"
#include "en3d/VShader.h"

#include <cstring>

// Turns the draw state requested in the pending record into Direct3D 9 calls and keeps the applied
// record in step with it. apply_states first normalizes the request, which settles the fog and
// tint stages and replaces modes that cannot run, then asks the shader managers for shaders and
// runs the blend, shading, filter and material steps if something differs. Stage animations,
// transform-flag overrides and the final shader binding close each pass. Render, stage and sampler
// values are remembered in caches, where store_rs and store_tss drop a value already known.
// init_draw_state and restore_draw_state mark those caches unknown, so that later values reach the
// device again.
const D3DRENDERSTATETYPE render_state_of_slot[rs_slot_count] = {
    D3DRS_CULLMODE,         D3DRS_DEPTHBIAS,       D3DRS_ALPHAREF,
    D3DRS_ALPHABLENDENABLE, D3DRS_ALPHATESTENABLE, D3DRS_ALPHAFUNC,
    D3DRS_LIGHTING,         D3DRS_ZENABLE,         D3DRS_ZWRITEENABLE,
    D3DRS_STENCILENABLE,    D3DRS_LOCALVIEWER,     D3DRS_SPECULARENABLE,
    D3DRS_SRCBLEND,         D3DRS_DESTBLEND,       D3DRS_AMBIENTMATERIALSOURCE,
    D3DRS_FOGENABLE,        D3DRS_FOGCOLOR,        D3DRS_FOGVERTEXMODE,
    D3DRS_FOGTABLEMODE,     D3DRS_RANGEFOGENABLE,  D3DRS_FOGSTART,
    D3DRS_FOGEND,           D3DRS_CLIPPLANEENABLE, D3DRS_SEPARATEALPHABLENDENABLE,
    D3DRS_SRCBLENDALPHA,    D3DRS_DESTBLENDALPHA,  D3DRS_TEXTUREFACTOR,
    D3DRS_COLORWRITEENABLE, D3DRS_BLENDOP,         D3DRS_BLENDOPALPHA,
    D3DRS_NORMALIZENORMALS,
};

// Indexed by stage slot, so the order must follow the ss_ constants. The bool is true for sampler
// states, which send_stage_state sends by a different call. The four filter slots come last, and
// restore_draw_state relies on that.
const StageSlotState state_of_stage_slot[ss_slot_count] = {
    {false, D3DTSS_TEXCOORDINDEX}, {false, D3DTSS_TEXTURETRANSFORMFLAGS},
    {false, D3DTSS_COLOROP},       {false, D3DTSS_COLORARG1},
    {false, D3DTSS_COLORARG2},     {false, D3DTSS_COLORARG0},
    {false, D3DTSS_ALPHAOP},       {false, D3DTSS_ALPHAARG1},
    {false, D3DTSS_ALPHAARG2},     {false, D3DTSS_ALPHAARG0},
    {true, D3DSAMP_ADDRESSU},      {true, D3DSAMP_ADDRESSV},
    {true, D3DSAMP_ADDRESSW},      {false, D3DTSS_RESULTARG},
    {false, D3DTSS_BUMPENVMAT00},  {false, D3DTSS_BUMPENVMAT01},
    {false, D3DTSS_BUMPENVMAT10},  {false, D3DTSS_BUMPENVMAT11},
    {false, D3DTSS_BUMPENVLSCALE}, {false, D3DTSS_BUMPENVLOFFSET},
    {true, D3DSAMP_MAGFILTER},     {true, D3DSAMP_MINFILTER},
    {true, D3DSAMP_MIPFILTER},     {true, D3DSAMP_MAXANISOTROPY},
};

namespace {

// Whether v is among the numbers, all below 64: one mask test, as every
// state apply asks several of these.
template <uint32_t... set> bool is_one_of(uint32_t v)
{
    // A shift by 64 or more is undefined, so the set is checked here and v is checked before the
    // shift. For the set 1, 21 the mask is 0x200002, and v = 21 finds its bit.
    static_assert(((set < 64) && ...));
    constexpr uint64_t mask = ((uint64_t{1} << set) | ...);
    return v < 64 && ((mask >> v) & 1) != 0;
}

// These modes run only on the per-pixel path. normalize_pending_now turns them into mode 1
// everywhere else.
bool is_pixel_shader_mode(uint32_t mode)
{
    return mode == 9 || (mode >= 46 && mode <= 50);
}

// Fog and tint stage of shading modes 0..60.
void table_fog_tint(uint32_t mode, int32_t& fog, int32_t& tint)
{
    if (mode == 0) {
        fog = tint = 0;
    } else if (is_one_of<1, 21>(mode)) {
        fog = tint = 1;
    } else if (is_one_of<2, 5, 6, 8, 19, 20, 23, 38, 39, 54, 55>(mode)) {
        fog = tint = 2;
    } else if (is_one_of<3, 12, 13, 17, 18>(mode)) {
        fog = tint = 3;
    } else if (mode == 4) {
        fog = tint = 4;
    } else if (is_one_of<14, 15, 16>(mode)) {
        // The one group where tint comes before fog: tint at stage 1, fog at stage 2.
        fog = 2;
        tint = 1;
    } else if (is_one_of<56, 57, 60>(mode)) {
        fog = -1;
        tint = 4;
    } else {
        // -1 means no stage. set_fog_tint_stages_normal then clears the matching feature flags
        // too.
        fog = tint = -1;
    }
}

// The normal path wants both of these bits for fog, while the per-pixel path is content with
// either one.
constexpr uint32_t fog_4_8 = dff_fog_4 | dff_fog_8;
constexpr uint32_t fog_all = dff_fog_2 | dff_fog_4 | dff_fog_8;

} // namespace

// ---- apply_states

void Sys3D::apply_states()
{
    // With no new request the blend, shading, filter and material steps are skipped, but
    // animations, overrides and shaders still run for the draw.
    if (!state_changed) {
        tail_animations_overrides_shaders();
        return;
    }
    // Must run after normalize_pending, because the managers are asked with the normalized modes
    // and flags. An identity of -1 stands for no shader.
    auto select_shaders = [this]() {
        // Step S: the shaders the managers pick for the pending record.
        const VShaderEntry* vs =
            vshader ? vshader->get_shader(pending.vertex_format, pending.blend_mode,
                                          pending.shading_mode, pending.material_flags,
                                          pending.feature_flags, stage_state)
                    : nullptr;
        vs_pending = vs ? vs->identity : -1;
        const PShaderEntry* ps =
            pshader ? pshader->get_shader(pending.vertex_format, pending.blend_mode,
                                          pending.shading_mode, pending.feature_flags)
                    : nullptr;
        ps_pending = ps ? ps->identity : -1;
    };
    // The shader identities are compared as well as the record, because the vertex shader also
    // depends on stage_state, which can change while the request stays the same.
    auto compare_and_switch = [this]() {
        bool same = pending.vertex_format == applied.vertex_format &&
                    pending.shading_mode == applied.shading_mode &&
                    pending.blend_mode == applied.blend_mode &&
                    pending.feature_flags == applied.feature_flags &&
                    fog_stage_pending == fog_stage_applied &&
                    tint_stage_pending == tint_stage_applied &&
                    pending.texture_factor == applied.texture_factor &&
                    pending.material_flags == applied.material_flags &&
                    pending.filter_group == applied.filter_group &&
                    blend_override_pending == blend_override_applied && vs_pending == vs_applied &&
                    ps_pending == ps_applied && pending.reflection == applied.reflection;
        if (same)
            return;
        apply_blend_mode();
        apply_shading_mode();
        apply_filter_group();
        apply_material_flags();
        // Cleared only after a real switch. When everything compares equal the lambda returns
        // earlier and the mark stays set.
        state_changed = 0;
        blend_override_applied = blend_override_pending;
    };

    // True means the per-pixel path. There the transform-flag overrides go before the stage
    // animations, while the shared tail runs them the other way round; where both write the same
    // state, the later one wins.
    if (normalize_pending()) {
        select_shaders();
        if (anim_applied_stages != 0)
            remove_stage_animations();
        compare_and_switch();
        apply_transform_flag_overrides();
        if (anim_pending_stages != 0)
            apply_stage_animations();
        // Reset after the animations have run, so a start time serves one apply.
        anim_start_time = 0;
        apply_shaders();
        return;
    }
    // Old animations come off before the shaders are chosen and the new modes are set, because
    // stage_state is an input to the choice.
    if (anim_applied_stages != 0)
        remove_stage_animations();
    select_shaders();
    compare_and_switch();
    tail_animations_overrides_shaders();
}

// Wraps normalize_pending_now with a small memo. The key must hold every input that function
// reads: an input added there but not to NormalInput would bring back outcomes that no longer fit.
// The fog and tint stages are part of the key because some shading modes leave them as they were.
bool Sys3D::normalize_pending()
{
    // A texture effect's stages come from its record, which may change.
    if ((pending.shading_mode >> 24) == 0x01)
        return normalize_pending_now();
    // The same requests come back run after run: their outcome is kept.
    const NormalInput in = {pending.feature_flags,
                            pending.shading_mode,
                            pending.blend_mode,
                            fog_stage_pending,
                            tint_stage_pending,
                            per_pixel_lighting,
                            caps.MaxSimultaneousTextures,
                            pending.vertex_format,
                            advanced_shading};
    // A hit writes back the same five fields that normalize_pending_now would have changed, so
    // callers cannot tell the two routes apart.
    for (const NormalMemo& m : normal_memo) {
        if (m.used && m.in == in) {
            pending.feature_flags = m.feature_flags;
            pending.shading_mode = m.shading_mode;
            pending.blend_mode = m.blend_mode;
            fog_stage_pending = m.fog_stage;
            tint_stage_pending = m.tint_stage;
            return m.per_pixel;
        }
    }
    const bool per_pixel = normalize_pending_now();
    // Entries are replaced in turn, so the oldest outcome goes first once the table is full.
    NormalMemo& m = normal_memo[normal_memo_next++ % normal_memo_size];
    // The key was copied before the call above rewrote the pending record. Building it here would
    // store the outcome as its own input.
    m = {in,
         pending.feature_flags,
         pending.shading_mode,
         pending.blend_mode,
         fog_stage_pending,
         tint_stage_pending,
         per_pixel,
         true};
    return per_pixel;
}

// Rewrites the pending record in place and returns true if per-pixel lighting can be used. The
// steps depend on their order: flags are cut down first, the per-pixel test reads the result, and
// the fallback modes are set before the fog and tint stages are derived from them.
bool Sys3D::normalize_pending_now()
{
    uint32_t& flags = pending.feature_flags;
    // A copy of the requested mode: the tests below keep using it, while pending.shading_mode may
    // become 1 near the end.
    const uint32_t shading = pending.shading_mode;
    const uint32_t simultaneous = caps.MaxSimultaneousTextures;

    if (!is_one_of<22, 29, 28, 27, 23, 36, 37, 33>(shading))
        flags &= ~dff_special;
    if (is_one_of<23, 22, 33>(shading))
        flags &= ~fog_all;
    // The special flag pushes out all others except shadow receiver and tint. Special with fog and
    // tint, for example, leaves special and tint. Per-pixel lighting goes as well, so such a draw
    // always takes the normal path.
    if (flags & dff_special) {
        uint32_t kept =
            (flags & dff_shadow_receiver) ? (dff_special | dff_shadow_receiver) : dff_special;
        if (flags & dff_tint)
            kept |= dff_tint;
        flags = kept;
    }
    // Blend mode 26 needs its own flag. The test follows the special cut, which does not keep that
    // flag, so a special draw falls back to blend mode 0.
    if (pending.blend_mode == 26 && !(flags & dff_blend26))
        pending.blend_mode = 0;
    // These modes carry tint whether or not it was asked for, so the flag is added after the cuts
    // above.
    if (is_one_of<38, 39, 54, 55>(shading))
        flags |= dff_tint;
    // Texture effects take no tint. Without the flag, set_fog_tint_stages_normal also resets the
    // tint stage it first sets to the effect's stage count.
    if ((shading >> 24) == 0x01)
        flags &= ~dff_tint;

    const bool per_pixel =
        per_pixel_lighting && pending.vertex_format == 5 && (flags & dff_per_pixel) &&
        (pending.blend_mode == 20 || pending.blend_mode == 21) && is_pixel_shader_mode(shading);
    if (per_pixel) {
        // Stage 4 is the fifth stage, so the device must offer at least five simultaneous
        // textures. With four, fog loses both its flags and its stage.
        if ((flags & fog_4_8) && simultaneous > 4) {
            fog_stage_pending = 4;
        } else {
            flags &= ~fog_4_8;
            fog_stage_pending = -1;
        }
        if ((flags & dff_tint) && simultaneous > 4) {
            tint_stage_pending = 4;
        } else {
            flags &= ~dff_tint;
            tint_stage_pending = -1;
        }
        return true;
    }

    // Without per-pixel lighting its modes get plain counterparts: blend mode 21 with shading mode
    // 47 becomes blend mode 10 with shading mode 1.
    if (pending.blend_mode == 20)
        pending.blend_mode = 0;
    else if (pending.blend_mode == 21)
        pending.blend_mode = 10;
    if (is_pixel_shader_mode(pending.shading_mode))
        pending.shading_mode = 1;
    flags &= ~dff_per_pixel;
    // Must come last, as it reads the rewritten shading mode. Mode 47 has become 1 by now, which
    // puts fog and tint at stage 1 if their flags are set.
    set_fog_tint_stages_normal();
    return false;
}

// Shared end of the unchanged and normal routes. apply_shaders comes last because its vertex
// shader choice reads the stage states that the two earlier steps may have altered.
void Sys3D::tail_animations_overrides_shaders()
{
    // Most draws have no animation: the stage bits tell without a pass.
    if (anim_pending_stages != 0)
        apply_stage_animations();
    anim_start_time = 0;
    apply_transform_flag_overrides();
    apply_shaders();
}

// Steps 2 to 6 of the normal path: fog and tint stage by the shading mode.
void Sys3D::set_fog_tint_stages_normal()
{
    uint32_t& flags = pending.feature_flags;
    const uint32_t mode = pending.shading_mode;
    const uint32_t top = mode >> 24;
    if (top == 0x01) {
        const TextureEffect* effect = effect_services().texture_effect(mode & 0xFFFF);
        // The mode packs the effect in its low 16 bits and the variant in the next 8: 0x01020005
        // is effect 5, variant 2. The stage count serves as the fog stage, the first one after the
        // effect's own.
        uint32_t variant = (mode >> 16) & 0xFF;
        // An effect that is not loaded has no stages.
        int32_t count = (effect && variant < texture_effect_variant_count)
                            ? effect->variants[variant].stage_count
                            : -1;
        fog_stage_pending = tint_stage_pending = count;
    } else if (top != 0) {
        // both keep their values
    } else if (mode >= 0x10000) {
        // Bit 16 is tested first and wins over bit 17. The listed blend modes also rule out fog.
        // With neither bit nor such a blend mode, both stages keep their earlier values.
        if ((mode & 0x10000) || is_one_of<3, 5, 6, 7, 8, 49>(pending.blend_mode)) {
            fog_stage_pending = -1;
            tint_stage_pending = 1;
        } else if (mode & 0x20000) {
            fog_stage_pending = 1;
            tint_stage_pending = 1;
        }
    } else if (mode <= 60) {
        table_fog_tint(mode, fog_stage_pending, tint_stage_pending);
    } else {
        fog_stage_pending = tint_stage_pending = -1;
    }

    // For these modes tint depends on advanced_shading. Mode 14 without it keeps fog at stage 2
    // and loses tint.
    if (mode >= 12 && mode <= 18 && !advanced_shading)
        tint_stage_pending = -1;
    // From here on stage and flags are brought into agreement. With only one of the two fog bits
    // set the stage becomes -1, but that single bit stays in the flags.
    if (fog_stage_pending == -1)
        flags &= ~fog_4_8;
    else if ((flags & fog_4_8) != fog_4_8)
        fog_stage_pending = -1;
    if (tint_stage_pending == -1)
        flags &= ~dff_tint;
    else if (!(flags & dff_tint))
        tint_stage_pending = -1;
    // The widening keeps -1 signed, so a missing stage gives 0 and always passes. Fog at stage 3
    // needs four simultaneous textures.
    if (static_cast<int64_t>(fog_stage_pending) + 1 >
        static_cast<int64_t>(caps.MaxSimultaneousTextures)) {
        fog_stage_pending = -1;
        flags &= ~fog_4_8;
    }
}

void Sys3D::apply_shaders()
{
    // Saved before the overwrite, because the vertex blend step further down acts on the change of
    // format.
    uint8_t old_format = applied.vertex_format;
    applied.vertex_format = pending.vertex_format;
    applied.feature_flags = pending.feature_flags;

    // The choice is made again from the applied record, since animations and overrides may have
    // changed stage_state after select_shaders ran.
    const VShaderEntry* vs =
        vshader
            ? vshader->get_shader(applied.vertex_format, applied.blend_mode, applied.shading_mode,
                                  applied.material_flags, applied.feature_flags, stage_state)
            : nullptr;
    if (vs) {
        if (vs->identity != vs_applied) {
            vs_applied = vs->identity;
            if (device) {
                device->SetVertexShader(vs->shader);
                device->SetVertexDeclaration(vs->declaration);
            }
            vs_switches++;
            vshader->set_current(-1);
        }
        // Sent on each pass, even when the shader itself did not change.
        vshader->set_light_constants(vs);
        applied.shaders_on = 1;
    } else {
        // With -1 remembered, the next real shader counts as a switch and is bound again. Until
        // then the device runs fixed-function with the format's FVF code.
        vs_applied = -1;
        if (device) {
            device->SetVertexShader(nullptr);
            device->SetFVF(vertex_format_info(pending.vertex_format).fvf);
        }
        applied.shaders_on = 0;
    }

    // Only format 8 blends vertices between two matrices, so the state changes just on entering or
    // leaving it. It has no cache slot; the format change is the only guard against repeated
    // calls.
    if (old_format != applied.vertex_format && caps.MaxVertexBlendMatrices >= 2 && device) {
        if (applied.vertex_format == 8)
            device->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_1WEIGHTS);
        else if (old_format == 8)
            device->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    }

    const PShaderEntry* ps = pshader
                                 ? pshader->get_shader(applied.vertex_format, applied.blend_mode,
                                                       applied.shading_mode, applied.feature_flags)
                                 : nullptr;
    if (!ps) {
        ps_applied = -1;
        if (device)
            device->SetPixelShader(nullptr);
        // The shadow states below are therefore set only when a pixel shader is in use.
        return;
    }
    if (ps->identity != ps_applied) {
        ps_switches++;
        ps_applied = ps->identity;
        if (device)
            device->SetPixelShader(ps->shader);
    }
    pshader->set_params(ps, (applied.feature_flags & dff_tint) != 0);
    // Set after the blend and material steps so that these values win for the shadow pass: depth
    // test and write on, blending and alpha test off.
    if (applied.feature_flags & dff_shadow_render) {
        set_rs_zenable(1);
        set_rs_zwriteenable(1);
        set_rs_alphablendenable(0);
        set_rs_alphatestenable(0);
        if (colour_write_off)
            set_rs_colorwriteenable(0);
    } else if (applied.feature_flags & dff_shadow_receiver) {
        // 15 enables all four colour channels, which undoes the 0 that a shadow pass may have
        // left.
        set_rs_colorwriteenable(15);
    }
}

void Sys3D::apply_filter_group()
{
    if (pending.filter_group == applied.filter_group)
        return;
    // At least two stages are served, even if the device reports fewer, and never more than the
    // filter table has.
    uint32_t stages = caps.MaxSimultaneousTextures < 2 ? 2 : caps.MaxSimultaneousTextures;
    if (stages > draw_stage_count)
        stages = draw_stage_count;
    // Groups outside the table (the start value 8) send nothing.
    if (pending.filter_group < filter_group_count)
        for (uint32_t s = 0; s < stages; ++s)
            set_sampler_filters(static_cast<int>(s), filter_table[s][pending.filter_group]);
    // Recorded even for a group outside the table, so the same group is not looked at again.
    applied.filter_group = pending.filter_group;
}

// Mirroring reverses the winding of triangles, so codes 0 and 1 swap directions. Code 2 culls
// nothing, and other codes leave the state alone.
void Sys3D::set_cull_code(uint32_t code)
{
    if (code == 0)
        set_rs(rs_cullmode, mirrored ? D3DCULL_CCW : D3DCULL_CW);
    else if (code == 1)
        set_rs(rs_cullmode, mirrored ? D3DCULL_CW : D3DCULL_CCW);
    else if (code == 2)
        set_rs(rs_cullmode, D3DCULL_NONE);
}

void Sys3D::apply_material_flags()
{
    if (pending.material_flags == applied.material_flags)
        return;
    // Four bits per field, from the lowest: cull code, depth bias level, alpha reference, ambient
    // source. 0x2131 means cull code 1, bias level 3 (-0.00003), alpha reference 4 and ambient
    // from the second vertex colour.
    uint32_t f = pending.material_flags;
    set_cull_code(f & 0xF);

    uint32_t level = (f >> 4) & 0xF;
    // Levels 9 to 15 have no value: they leave the bias.
    if (level <= 8) {
        // Level 0 has its own case because the product would be -0.0, whose bits differ from those
        // of 0.0 and would look like a new value to the cache.
        float bias = level == 0 ? 0.0f : static_cast<float>(-static_cast<double>(level) * 0.00001);
        uint32_t bits;
        // Render states take a 32-bit integer, so the float's bits are copied rather than its
        // value converted.
        std::memcpy(&bits, &bias, sizeof bits);
        set_rs(rs_depthbias, bits);
    }

    uint32_t alpha_ref = (f >> 8) & 0xF;
    if (alpha_ref == 0)
        set_rs(rs_alpharef, 128);
    else if (alpha_ref == 1)
        set_rs(rs_alpharef, 4);

    uint32_t ambient = (f >> 12) & 0xF;
    if (ambient == 0)
        set_rs_ambientmaterialsource(D3DMCS_MATERIAL);
    else if (ambient == 1)
        set_rs_ambientmaterialsource(D3DMCS_COLOR1);
    else if (ambient == 2)
        set_rs_ambientmaterialsource(D3DMCS_COLOR2);

    applied.material_flags = pending.material_flags;
}

void Sys3D::set_mirrored(int32_t flag)
{
    if (flag == mirrored)
        return;
    mirrored = flag;
    // The cull state is sent at once, as apply_material_flags would return early on unchanged
    // flags. At the start value no material has been applied yet, so there is nothing to redo.
    if (applied.material_flags != start_material_flags)
        set_cull_code(applied.material_flags & 0xF);
}

// Reuses the lowest empty slot before growing the used range: with three in use and slot 1 empty
// it returns 1. It does not mark the slot as taken; that happens when the caller fills it. -1
// means all are occupied.
int Sys3D::alloc_light_slot()
{
    for (int i = 0; i < light_slots_used; ++i)
        if (!light_slots[i])
            return i;
    if (light_slots_used < draw_stage_count)
        return light_slots_used++;
    return -1;
}

void Sys3D::apply_transform_flag_overrides()
{
    // Most draws have none: one pass of ORs tells (read in place, not
    // copied out as wider words, whose reads would wait on the copy).
    uint32_t any = 0;
    for (uint32_t v : ttf_override)
        any |= v;
    if (any == 0)
        return;
    for (int s = 0; s < draw_stage_count; ++s)
        if (ttf_override[s] != 0)
            set_tss_texturetransformflags(s, ttf_override[s]);
}

void Sys3D::disable_texture_transforms()
{
    // D3DTTFF_DISABLE is 0, so stages whose transform is already off are skipped.
    for (int s = 0; s < draw_stage_count; ++s)
        if (stage_state[s].v[ss_texturetransformflags] != 0)
            set_tss_texturetransformflags(s, D3DTTFF_DISABLE);
}

// ---- Caches

void Sys3D::store_rs(int slot, uint32_t value)
{
    if (slot < 0 || slot >= rs_slot_count)
        return;
    // An unknown entry never matches, whatever value comes.
    if (rs_known[slot] && rs_cache[slot] == value)
        return;
    // The cache is updated without a device too; only the call is left out.
    rs_cache[slot] = value;
    rs_known[slot] = 1;
    ++cache_writes;
    if (device)
        device->SetRenderState(render_state_of_slot[slot], value);
}

void Sys3D::store_tss(int stage, int slot, uint32_t value)
{
    if (stage < 0 || stage >= draw_stage_count || slot < 0 || slot >= ss_slot_count)
        return;
    StageRecord& r = stage_state[stage];
    if (r.known[slot] && r.v[slot] == value)
        return;
    r.v[slot] = value;
    r.known[slot] = 1;
    ++cache_writes;
    send_stage_state(stage, slot, value);
}

void Sys3D::send_stage_state(int stage, int slot, uint32_t value)
{
    if (!device)
        return;
    // Direct3D 9 keeps filters and address modes as sampler states, apart from the texture stage
    // states, so the table decides the call. The slot is not checked here; store_tss has done
    // that.
    const StageSlotState& st = state_of_stage_slot[slot];
    if (st.sampler)
        device->SetSamplerState(static_cast<uint32_t>(stage),
                                static_cast<D3DSAMPLERSTATETYPE>(st.state), value);
    else
        device->SetTextureStageState(static_cast<uint32_t>(stage),
                                     static_cast<D3DTEXTURESTAGESTATETYPE>(st.state), value);
}

void Sys3D::set_sampler_filters(int stage, const FilterModes& modes)
{
    set_tss(stage, ss_magfilter, modes.mag);
    set_tss(stage, ss_minfilter, modes.min);
    set_tss(stage, ss_mipfilter, modes.mip);
    set_tss(stage, ss_maxanisotropy, modes.max_anisotropy);
}

void Sys3D::set_default_states()
{
    set_rs(rs_cullmode, D3DCULL_CW);
    uint32_t stages = caps.MaxSimultaneousTextures;
    if (stages > draw_stage_count)
        stages = draw_stage_count;
    for (uint32_t s = 0; s < stages; ++s) {
        set_tss(static_cast<int>(s), ss_magfilter, D3DTEXF_LINEAR);
        set_tss(static_cast<int>(s), ss_minfilter, D3DTEXF_LINEAR);
        set_tss(static_cast<int>(s), ss_mipfilter, D3DTEXF_LINEAR);
    }
    // With greater-or-equal as the comparison, alpha 128 to 255 passes whenever the alpha test is
    // on. Material flags with alpha reference 0 set the same value.
    set_rs(rs_alpharef, 128);
    set_rs_alphafunc(D3DCMP_GREATEREQUAL);
}

// ---- Filter table

void Sys3D::init_filter_table()
{
    const uint32_t fc = caps.TextureFilterCaps;
    // Reads the device caps, so they must be filled in before this runs. A filter without its cap
    // bit becomes linear.
    auto pick = [fc](uint32_t bit, uint32_t filter) {
        return (fc & bit) ? filter : static_cast<uint32_t>(D3DTEXF_LINEAR);
    };
    const FilterModes linear = {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, 1};
    const FilterModes rows[filter_group_count] = {
        linear,
        linear,
        {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT, 1},
        linear,
        // Group 4 takes the simultaneous-texture count as its anisotropy.
        {pick(D3DPTFILTERCAPS_MAGFANISOTROPIC, D3DTEXF_ANISOTROPIC),
         pick(D3DPTFILTERCAPS_MINFANISOTROPIC, D3DTEXF_ANISOTROPIC), D3DTEXF_LINEAR,
         caps.MaxSimultaneousTextures},
        {pick(D3DPTFILTERCAPS_MAGFPYRAMIDALQUAD, D3DTEXF_PYRAMIDALQUAD),
         pick(D3DPTFILTERCAPS_MINFPYRAMIDALQUAD, D3DTEXF_PYRAMIDALQUAD), D3DTEXF_LINEAR, 1},
        {pick(D3DPTFILTERCAPS_MAGFGAUSSIANQUAD, D3DTEXF_GAUSSIANQUAD),
         pick(D3DPTFILTERCAPS_MINFGAUSSIANQUAD, D3DTEXF_GAUSSIANQUAD), D3DTEXF_LINEAR, 1},
    };
    // Every stage starts with the same rows; set_filter_modes can make them differ later.
    for (auto& stage : filter_table)
        for (int g = 0; g < filter_group_count; ++g)
            stage[g] = rows[g];
}

FilterModes Sys3D::get_filter_modes(int stage, int group) const
{
    if (stage < 0 || stage >= draw_stage_count || group < 0 || group >= filter_group_count)
        return FilterModes{};
    return filter_table[stage][group];
}

void Sys3D::set_filter_modes(int stage, int group, uint32_t mag, uint32_t min, uint32_t mip,
                             uint32_t max_anisotropy)
{
    if (stage < 0 || stage >= draw_stage_count || group < 0 || group >= filter_group_count)
        return;
    const uint32_t fc = caps.TextureFilterCaps;
    auto supported = [fc](uint32_t filter, uint32_t aniso_bit, uint32_t pyramid_bit,
                          uint32_t gauss_bit) {
        // Same fallback to linear as in init_filter_table. It covers mag and min; the mip filter
        // and the anisotropy are taken as given.
        if ((filter == D3DTEXF_ANISOTROPIC && !(fc & aniso_bit)) ||
            (filter == D3DTEXF_PYRAMIDALQUAD && !(fc & pyramid_bit)) ||
            (filter == D3DTEXF_GAUSSIANQUAD && !(fc & gauss_bit)))
            return static_cast<uint32_t>(D3DTEXF_LINEAR);
        return filter;
    };
    FilterModes modes = {
        supported(mag, D3DPTFILTERCAPS_MAGFANISOTROPIC, D3DPTFILTERCAPS_MAGFPYRAMIDALQUAD,
                  D3DPTFILTERCAPS_MAGFGAUSSIANQUAD),
        supported(min, D3DPTFILTERCAPS_MINFANISOTROPIC, D3DPTFILTERCAPS_MINFPYRAMIDALQUAD,
                  D3DPTFILTERCAPS_MINFGAUSSIANQUAD),
        mip, max_anisotropy};
    // Compared after the fallback: asking for an unsupported anisotropic filter where linear
    // already stands changes nothing. The start group lies outside the table, so it differs from
    // any real group.
    if (!(modes == filter_table[stage][group]))
        applied.filter_group = start_filter_group; // the next apply sends them again
    filter_table[stage][group] = modes;
}

// ---- Start and reset

namespace {

void mark_unknown(StageRecord& r)
{
    for (int slot = 0; slot < ss_slot_count; ++slot) {
        r.v[slot] = state_unknown;
        r.known[slot] = 0;
    }
    // Filters count as point filtering, anisotropy 1.
    for (int slot : {ss_magfilter, ss_minfilter, ss_mipfilter, ss_maxanisotropy}) {
        // The filters stay known, so a request for the value 1 matches at once and sends nothing,
        // while the linear filters of set_default_states differ and go out.
        r.v[slot] = 1;
        r.known[slot] = 1;
    }
}

} // namespace

void Sys3D::mark_states_unknown()
{
    ++cache_writes;
    for (int slot = 0; slot < rs_slot_count; ++slot) {
        rs_cache[slot] = state_unknown;
        rs_known[slot] = 0;
    }
    for (StageRecord& r : stage_state)
        mark_unknown(r);
}

// The caches are marked unknown before the defaults are set; otherwise a default equal to a
// remembered value would never reach the device.
void Sys3D::init_draw_state()
{
    vs_applied = vs_pending = ps_applied = ps_pending = -1;
    light_slots_used = 0;
    applied = draw_state_start;
    pending = draw_state_start;
    // Stays all ones when there is no device to ask.
    uint32_t factor = 0xFFFFFFFFu;
    if (device)
        device->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
    applied.texture_factor = pending.texture_factor = factor;
    for (auto& t : stage_texture)
        t = nullptr;
    mark_states_unknown();
    set_default_states();
}

// Sends the remembered state to the device again. Each setting is saved, put back to its start
// value in both records, then requested anew, so that the request counts as a change. Most of
// these wait for the next apply_states; the material flags, stage states and render states go out
// here.
void Sys3D::restore_draw_state()
{
    ++cache_writes;
    light_slots_used = 0;
    set_default_states();

    // Ask for the draw state again from the start values.
    uint32_t blend = applied.blend_mode;
    applied.blend_mode = pending.blend_mode = start_blend_mode;
    set_blend_mode(blend);
    uint32_t shading = applied.shading_mode;
    applied.shading_mode = pending.shading_mode = start_shading_mode;
    set_shading_mode(shading);
    uint32_t group = applied.filter_group;
    applied.filter_group = pending.filter_group = start_filter_group;
    set_filter_group(group);
    uint32_t material = applied.material_flags;
    applied.material_flags = pending.material_flags = start_material_flags;
    set_material_flags(material);
    apply_material_flags();
    uint8_t format = applied.vertex_format;
    applied.vertex_format = pending.vertex_format = start_vertex_format;
    // The format is requested by hand, so state_changed must be set here as well.
    pending.vertex_format = format;
    if (format != start_vertex_format)
        state_changed = 1;
    uint32_t flags = applied.feature_flags;
    applied.feature_flags = pending.feature_flags = start_feature_flags;
    set_shading_flags(flags);
    applied.reflection = pending.reflection = start_reflection;

    // Stage records: everything remembered goes out again, filters last.
    for (int s = 0; s < draw_stage_count; ++s) {
        stage_texture[s] = nullptr;
        // The copy is needed because the record has to be marked unknown: store_tss would drop
        // values that still match. Slots that were never known are not sent.
        StageRecord kept = stage_state[s];
        mark_unknown(stage_state[s]);
        for (int slot = 0; slot < ss_magfilter; ++slot)
            if (kept.known[slot])
                set_tss(s, slot, kept.v[slot]);
        set_sampler_filters(s, {kept.v[ss_magfilter], kept.v[ss_minfilter], kept.v[ss_mipfilter],
                                kept.v[ss_maxanisotropy]});
    }

    // Render states: the device's texture factor first, then the rest.
    uint32_t kept_rs[rs_slot_count];
    uint8_t kept_known[rs_slot_count];
    // Saved for the same reason before the cache is cleared; the loop at the end sends only
    // entries that were known.
    std::memcpy(kept_rs, rs_cache, sizeof kept_rs);
    std::memcpy(kept_known, rs_known, sizeof kept_known);
    for (int slot = 0; slot < rs_slot_count; ++slot) {
        rs_cache[slot] = state_unknown;
        rs_known[slot] = 0;
    }
    read_texture_factor();
    for (int slot = 0; slot < rs_slot_count; ++slot)
        if (kept_known[slot])
            set_rs(slot, kept_rs[slot]);
}

void Sys3D::start_draw_requests()
{
    // Only the applied side goes back to the start value. The request that follows then stands
    // against it as a difference, as with filter group 0 against the start value 8.
    applied.blend_mode = start_blend_mode;
    set_blend_mode(0);
    applied.shading_mode = start_shading_mode;
    set_shading_mode(1);
    set_texture_control(0);
    applied.filter_group = start_filter_group;
    set_filter_group(0);
    set_shading_flags(0);
}

void Sys3D::read_texture_factor()
{
    uint32_t factor = 0xFFFFFFFFu;
    if (device)
        device->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
    // Written straight into the cache, not through store_rs, since the device already holds this
    // value and needs no call.
    rs_cache[rs_texturefactor] = factor;
    rs_known[rs_texturefactor] = 1;
    ++cache_writes;
    applied.texture_factor = factor;
}
