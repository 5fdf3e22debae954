// The shading-mode switch: how the texture stages combine a material's
// textures with the vertex colours, the specular colour and the texture
// factor. It first undoes what the previous mode changed, then sets the new
// one, the fog stage and the tint stage. Mode numbers are stored in model
// files and set by code; they are the engine's material vocabulary.
#include "en/GameSys.h"
#include "en/services/EffectServices.h"
#include "en3d/Math3D.h"
#include "en3d/PShader.h"
#include "en3d/Sys3D.h"
#include "en3d/VShader.h"
#include "en3d/VecMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

constexpr uint32_t TEX = D3DTA_TEXTURE, DIF = D3DTA_DIFFUSE, CUR = D3DTA_CURRENT,
                   TFA = D3DTA_TFACTOR, SPE = D3DTA_SPECULAR;
constexpr uint32_t NONE = state_unknown; // an argument left alone

uint32_t float_bits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

bool one_of(uint32_t v, std::initializer_list<uint32_t> set)
{
    for (uint32_t x : set)
        if (v == x)
            return true;
    return false;
}

bool pixel_shader_mode(uint32_t mode)
{
    return mode == 9 || (mode >= 46 && mode <= 50);
}

} // namespace

// ---- Stage helpers (the notation of the set-ups)

void Sys3D::colour_op(int s, uint32_t op, uint32_t a1, uint32_t a2, uint32_t a0)
{
    set_tss_colorop(s, op);
    if (a1 != NONE)
        set_tss_colorarg1(s, a1);
    if (a2 != NONE)
        set_tss_colorarg2(s, a2);
    if (a0 != NONE)
        set_tss_colorarg0(s, a0);
}

void Sys3D::alpha_op(int s, uint32_t op, uint32_t a1, uint32_t a2, uint32_t a0)
{
    set_tss_alphaop(s, op);
    if (a1 != NONE)
        set_tss_alphaarg1(s, a1);
    if (a2 != NONE)
        set_tss_alphaarg2(s, a2);
    if (a0 != NONE)
        set_tss_alphaarg0(s, a0);
}

void Sys3D::stage_off(int s)
{
    set_tss_colorop(s, D3DTOP_DISABLE);
    set_tss_alphaop(s, D3DTOP_DISABLE);
}

void Sys3D::stage_address(int s, uint32_t mode)
{
    set_samp_addressu(s, mode);
    set_samp_addressv(s, mode);
}

void Sys3D::stage_own_tci(int first, int last)
{
    for (int s = first; s <= last; ++s)
        set_tss_texcoordindex(s, static_cast<uint32_t>(s));
}

void Sys3D::set_transform(uint32_t state, const D3DMATRIX& m)
{
    if (device)
        device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(state), &m);
}

void Sys3D::set_reflection_transform(int stage, const D3DMATRIX& view, uint32_t coord_set)
{
    // The inverse of the view rotation, turned into the cube map's axes.
    static const D3DMATRIX axis_change = [] {
        D3DMATRIX m{};
        m._13 = 1.0f;
        m._21 = -1.0f;
        m._32 = 1.0f;
        m._44 = 1.0f;
        return m;
    }();
    D3DMATRIX m = view;
    m._41 = m._42 = m._43 = 0.0f;
    vecmath::matrix_transpose(m);
    vecmath::matrix_multiply(m, axis_change);
    set_transform(D3DTS_TEXTURE0 + static_cast<uint32_t>(stage), m);
    set_tss_texturetransformflags(stage, D3DTTFF_COUNT3);
    set_tss_texcoordindex(stage, coord_set | D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
}

void Sys3D::set_reflection_from_device_view(int stage, uint32_t coord_set)
{
    D3DMATRIX view = matrix_identity();
    if (device)
        device->GetTransform(D3DTS_VIEW, &view);
    set_reflection_transform(stage, view, coord_set);
}

void Sys3D::setup_layer_stages(int n)
{
    colour_op(0, D3DTOP_MODULATE, TEX, DIF);
    alpha_op(0, D3DTOP_SELECTARG1, TEX);
    for (int s = 1; s < n && s < draw_stage_count; ++s) {
        colour_op(s, D3DTOP_BLENDTEXTUREALPHA, TEX, CUR);
        alpha_op(s, D3DTOP_ADDSMOOTH, TEX, CUR);
    }
    if (static_cast<uint32_t>(n) < caps.MaxTextureBlendStages)
        stage_off(n);
}

// ---- The switch

void Sys3D::apply_shading_mode()
{
    // A texture factor asked for without a tint stage is dropped.
    if (tint_stage_pending == -1) {
        pending.texture_factor = applied.texture_factor;
    } else if (pending.texture_factor != applied.texture_factor) {
        set_rs_texturefactor(pending.texture_factor);
        applied.texture_factor = pending.texture_factor;
    }

    if (pending.shading_mode == applied.shading_mode && fog_stage_pending == fog_stage_applied &&
        tint_stage_pending == tint_stage_applied &&
        blend_override_pending == blend_override_applied && vs_pending == vs_applied &&
        ps_pending == ps_applied && pending.reflection == applied.reflection)
        return;

    for (int s = 0; s < draw_stage_count; ++s)
        set_tss_texturetransformflags(s, D3DTTFF_DISABLE);
    undo_shading_mode(applied.shading_mode);
    for (int s = 0; s < draw_stage_count; ++s)
        set_tss_resultarg(s, D3DTA_CURRENT);
    if (blend_override_applied == 2 && one_of(applied.shading_mode, {12, 13, 17, 18, 56}))
        stage_own_tci(1, 3);

    const uint32_t mode = pending.shading_mode;
    if (blend_override_pending == 2) {
        set_glow_mask_setup(mode);
    } else {
        switch (mode >> 24) {
        case 0:
            if (mode <= 63)
                set_shading_table(mode);
            else if (mode >= 0x10000 && mode <= 0x2FFFF)
                set_custom_combine(mode);
            break;
        case 1:
            set_texture_effect(mode);
            break;
        case 2:
            set_projected_layers(mode & 0xFF);
            break;
        case 3:
            set_directional_taps(mode);
            break;
        default:
            break;
        }
    }

    // The fog lookup texture is blended in after the mode's own stages.
    const int32_t c = fog_stage_pending;
    if (c != -1) {
        if (mode == 0) {
            colour_op(0, D3DTOP_MODULATE, TEX, DIF);
            alpha_op(0, D3DTOP_MODULATE, TEX, DIF);
            stage_address(0, D3DTADDRESS_CLAMP);
            set_samp_mipfilter(0, D3DTEXF_NONE);
        } else {
            colour_op(c, D3DTOP_BLENDTEXTUREALPHA, TEX, CUR);
            alpha_op(c, D3DTOP_SELECTARG1, TEX);
            stage_address(c, D3DTADDRESS_CLAMP);
            set_samp_mipfilter(c, D3DTEXF_NONE);
        }
        if (pixel_shader_mode(mode)) {
            colour_op(c + 1, D3DTOP_ADDSMOOTH, CUR, DIF);
            stage_off(c + 2);
        } else {
            stage_off(c + 1);
        }
    }
    applied.shading_mode = mode;
    fog_stage_applied = fog_stage_pending;
    applied.reflection = pending.reflection;

    const int32_t d = tint_stage_pending;
    if (d != -1) {
        if (mode == 0) {
            colour_op(0, D3DTOP_MODULATE, TFA, DIF);
            alpha_op(0, D3DTOP_MODULATE, TFA, DIF);
        } else if (one_of(mode, {12, 13, 17, 18, 38, 39, 56, 57}) || (mode >= 46 && mode <= 50)) {
            // these modes bring the factor in themselves
        } else {
            colour_op(d, D3DTOP_MODULATE, TFA, CUR);
            alpha_op(d, D3DTOP_MODULATE, TFA, CUR);
            stage_off(d + 1);
        }
    }
    tint_stage_applied = tint_stage_pending;
}

void Sys3D::undo_shading_mode(uint32_t mode)
{
    switch (mode >> 24) {
    case 0:
        break;
    case 1:
        for (int s = 0; s <= 3; ++s)
            stage_address(s, D3DTADDRESS_WRAP);
        stage_own_tci(0, 3);
        set_transform(D3DTS_TEXTURE0, matrix_identity());
        return;
    case 2: {
        int n = static_cast<int>(mode & 0xFF);
        if (n > draw_stage_count)
            n = draw_stage_count;
        for (int s = 0; s < n; ++s)
            stage_address(s, D3DTADDRESS_WRAP);
        stage_own_tci(0, n - 1);
        return;
    }
    case 3:
        for (int s = 0; s < draw_stage_count; ++s)
            stage_address(s, D3DTADDRESS_WRAP);
        stage_own_tci(0, draw_stage_count - 1);
        set_transform(D3DTS_TEXTURE0, matrix_identity());
        return;
    default:
        return;
    }
    switch (mode) {
    case 10:
        set_tss_texcoordindex(2, 2);
        break;
    case 11:
        stage_own_tci(0, 1);
        break;
    case 12:
    case 13:
    case 16:
    case 17:
    case 18:
        stage_own_tci(0, 3);
        break;
    case 14:
    case 15:
        stage_own_tci(0, 2);
        break;
    case 20:
    case 21:
    case 24:
    case 31:
    case 38:
    case 39:
    case 55:
        set_tss_texcoordindex(1, 1);
        break;
    case 25:
    case 28:
    case 30:
        stage_address(1, D3DTADDRESS_WRAP);
        break;
    case 26:
        set_tss_texcoordindex(1, 1);
        set_tss_texcoordindex(2, 2);
        stage_address(2, D3DTADDRESS_WRAP);
        break;
    case 29:
        stage_address(2, D3DTADDRESS_WRAP);
        break;
    case 32:
        set_tss_texcoordindex(0, 0);
        break;
    case 40:
    case 41:
    case 42:
    case 43:
    case 58:
    case 59:
        set_tss_texcoordindex(0, 0);
        stage_address(0, D3DTADDRESS_WRAP);
        break;
    case 44:
    case 54:
    case 57:
    case 60:
        stage_own_tci(0, 1);
        stage_address(0, D3DTADDRESS_WRAP);
        stage_address(1, D3DTADDRESS_WRAP);
        break;
    case 45:
        stage_own_tci(0, 2);
        for (int s = 0; s <= 2; ++s)
            stage_address(s, D3DTADDRESS_WRAP);
        break;
    default:
        break;
    }
}

namespace {

// One step of a shading set-up, in the notation of the stage helpers.
struct ShadingStep
{
    enum Kind : uint8_t
    {
        colour,          // colour_op(stage, a, b, c, d)
        alpha,           // alpha_op(stage, a, b, c, d)
        off,             // stage_off(stage)
        coords,          // texture coordinate set a
        address,         // address mode a on u and v
        layers,          // setup_layer_stages(a)
        layers_in_caps,  // as layers, at most the device's simultaneous textures
        bump_identity,   // bump matrix 1 0 0 1, luminance scale 1, offset 0
        cube_from_view,  // set_reflection_transform(stage, view, 0)
        device_view,     // local viewer, normalised normals, reflection on coordinate set a
        src_alpha_blend, // blending on, source alpha over zero
        texture_factor,  // the texture factor a
    } kind;
    uint8_t stage = 0;
    uint32_t a = NONE, b = NONE, c = NONE, d = NONE;
};

constexpr ShadingStep colour(int s, uint32_t op, uint32_t a1 = NONE, uint32_t a2 = NONE,
                             uint32_t a0 = NONE)
{
    return {ShadingStep::colour, uint8_t(s), op, a1, a2, a0};
}
constexpr ShadingStep alpha(int s, uint32_t op, uint32_t a1 = NONE, uint32_t a2 = NONE,
                            uint32_t a0 = NONE)
{
    return {ShadingStep::alpha, uint8_t(s), op, a1, a2, a0};
}
constexpr ShadingStep off(int s)
{
    return {ShadingStep::off, uint8_t(s)};
}
constexpr ShadingStep coords(int s, uint32_t set)
{
    return {ShadingStep::coords, uint8_t(s), set};
}
constexpr ShadingStep address(int s, uint32_t mode)
{
    return {ShadingStep::address, uint8_t(s), mode};
}
constexpr ShadingStep step(ShadingStep::Kind kind, int s = 0, uint32_t a = NONE)
{
    return {kind, uint8_t(s), a};
}

// What a row's set-up depends on besides the mode.
constexpr uint8_t option_on = 1; // advanced shading
constexpr uint8_t permitted = 2; // the plane may reflect
constexpr uint8_t shader_2 = 4;  // advanced shading with pixel shaders 2 or newer

constexpr uint64_t modes(std::initializer_list<uint32_t> list)
{
    uint64_t bits = 0;
    for (uint32_t m : list)
        bits |= uint64_t(1) << m;
    return bits;
}

// The set-ups of the table modes 0 to 63, in order: a mode takes every row
// that names it and whose conditions hold. 34 to 37, 51 to 53 and 61 (the
// shadow-map pass) set no stage state.
struct ShadingRow
{
    uint64_t modes;
    uint8_t need, refuse; // conditions the row needs and excludes
    std::initializer_list<ShadingStep> steps;
};

const ShadingRow shading_rows[] = {
    {modes({0}),
     0,
     0,
     {colour(0, D3DTOP_SELECTARG2, NONE, DIF), alpha(0, D3DTOP_SELECTARG2, NONE, DIF), off(1)}},
    {modes({1, 56}), 0, 0, {step(ShadingStep::layers, 0, 1)}},
    {modes({2}), 0, 0, {step(ShadingStep::layers_in_caps, 0, 2)}},
    {modes({3}), 0, 0, {step(ShadingStep::layers_in_caps, 0, 3)}},
    {modes({4}), 0, 0, {step(ShadingStep::layers_in_caps, 0, 4)}},
    {modes({5}),
     0,
     0,
     {colour(0, D3DTOP_MODULATE, TEX, DIF), alpha(0, D3DTOP_SELECTARG1, DIF),
      colour(1, D3DTOP_MODULATE, TEX, CUR), alpha(1, D3DTOP_SELECTARG1, DIF), off(2)}},
    {modes({6}),
     0,
     0,
     {colour(0, D3DTOP_MODULATE, TEX, DIF), alpha(0, D3DTOP_SELECTARG1, DIF),
      colour(1, D3DTOP_SELECTARG1, CUR), alpha(1, D3DTOP_MODULATE, TEX, DIF),
      colour(2, D3DTOP_DISABLE)}},
    {modes({7}),
     0,
     0,
     {colour(0, D3DTOP_MODULATE2X, TEX, DIF), alpha(0, D3DTOP_SELECTARG1, DIF),
      colour(1, D3DTOP_MODULATE4X, TEX, CUR), alpha(1, D3DTOP_SELECTARG1, CUR), off(2)}},
    {modes({8}),
     0,
     0,
     {colour(0, D3DTOP_MODULATE, TEX, DIF), alpha(0, D3DTOP_SELECTARG1, DIF),
      colour(1, D3DTOP_BLENDDIFFUSEALPHA, TEX, CUR), alpha(1, D3DTOP_SELECTARG1, TEX), off(2)}},
    // With advanced shading the pixel shader combines.
    {modes({9, 46, 47, 48, 49, 50}),
     0,
     option_on,
     {colour(0, D3DTOP_SELECTARG1, TEX), alpha(0, D3DTOP_SELECTARG1, TEX),
      colour(1, D3DTOP_MODULATE, DIF, CUR), alpha(1, D3DTOP_SELECTARG1, CUR), off(2)}},
    {modes({10}),
     0,
     0,
     {colour(0, D3DTOP_MODULATE, TEX, DIF), alpha(0, D3DTOP_SELECTARG1, TEX, DIF),
      colour(1, D3DTOP_BUMPENVMAPLUMINANCE, TEX, CUR), step(ShadingStep::bump_identity, 1),
      colour(2, D3DTOP_MODULATE, TEX, CUR), step(ShadingStep::cube_from_view, 2)}},
    {modes({11}),
     0,
     0,
     {coords(0, 0), colour(0, D3DTOP_MODULATE, TEX, DIF), alpha(0, D3DTOP_SELECTARG1, TEX),
      coords(1, 1), colour(1, D3DTOP_SELECTARG2, TEX, CUR),
      alpha(1, D3DTOP_ADDSIGNED, TEX | D3DTA_COMPLEMENT, CUR), step(ShadingStep::src_alpha_blend)}},
    {modes({12, 13}),
     0,
     0,
     {coords(0, 0), colour(0, D3DTOP_MODULATE, DIF, TEX), alpha(0, D3DTOP_SELECTARG1, TEX)}},
    {modes({12, 13}),
     permitted,
     0,
     {coords(1, 0), colour(1, D3DTOP_MULTIPLYADD, TEX, TFA, CUR),
      alpha(1, D3DTOP_MODULATE, CUR, DIF), off(2)}},
    {modes({12, 13}), 0, permitted, {off(1)}},
    {modes({14, 15, 16}),
     option_on,
     0,
     {step(ShadingStep::device_view, 1, 1), coords(0, 0), coords(2, 0), coords(4, 0)}},
    {modes({14, 15, 16}),
     0,
     option_on,
     {coords(0, 0), coords(2, 0), coords(4, 0), colour(0, D3DTOP_MODULATE, TEX, DIF),
      alpha(0, D3DTOP_MODULATE, TEX, DIF), off(1)}},
    {modes({17, 18}),
     shader_2,
     0,
     {step(ShadingStep::device_view, 1, 1), coords(2, 0), coords(3, 0)}},
    {modes({17, 18}),
     0,
     shader_2,
     {coords(0, 0), colour(0, D3DTOP_MODULATE, DIF, TEX), alpha(0, D3DTOP_SELECTARG1, TEX)}},
    {modes({17, 18}),
     permitted,
     shader_2,
     {colour(1, D3DTOP_SELECTARG1, CUR), alpha(1, D3DTOP_SELECTARG1, CUR),
      colour(2, D3DTOP_SELECTARG1, CUR), alpha(2, D3DTOP_SELECTARG1, CUR), coords(3, 0),
      colour(3, D3DTOP_MULTIPLYADD, TEX, TFA, CUR), alpha(3, D3DTOP_MODULATE, CUR, DIF), off(4)}},
    {modes({17, 18}), 0, shader_2 | permitted, {off(1)}},
    {modes({19}),
     0,
     0,
     {colour(0, D3DTOP_MODULATE, DIF, TEX), alpha(0, D3DTOP_SELECTARG1, TEX, DIF), off(1)}},
    {modes({20}),
     0,
     0,
     {colour(0, D3DTOP_MODULATE, TEX, DIF), alpha(0, D3DTOP_SELECTARG1, TEX), coords(1, 0),
      colour(1, D3DTOP_BLENDTEXTUREALPHA, CUR, TEX), alpha(1, D3DTOP_MODULATE, DIF, CUR), off(2)}},
    {modes({21}),
     0,
     0,
     {colour(0, D3DTOP_MODULATE2X, TEX, DIF), alpha(0, D3DTOP_SELECTARG1, TEX), off(1)}},
    {modes({22}),
     0,
     0,
     {colour(0, D3DTOP_MODULATE, TEX, DIF), alpha(0, D3DTOP_SELECTARG1, SPE),
      colour(1, D3DTOP_BLENDCURRENTALPHA, CUR, SPE), alpha(1, D3DTOP_SELECTARG1, DIF), off(2)}},
    {modes({23}),
     0,
     0,
     {colour(0, D3DTOP_MODULATE, TEX, SPE), alpha(0, D3DTOP_SELECTARG1, TEX),
      colour(1, D3DTOP_ADD, CUR, SPE), alpha(1, D3DTOP_SELECTARG1, CUR), off(2)}},
    {modes({24}),
     0,
     0,
     {colour(0, D3DTOP_SELECTARG1, TEX), alpha(0, D3DTOP_SELECTARG1, TEX), coords(1, 0),
      colour(1, D3DTOP_BLENDDIFFUSEALPHA, TEX, CUR), alpha(1, D3DTOP_SELECTARG1, TEX),
      colour(2, D3DTOP_MODULATE, CUR, DIF), alpha(2, D3DTOP_SELECTARG1, CUR), off(3)}},
    {modes({25}),
     0,
     0,
     {colour(0, D3DTOP_MODULATE, TEX, DIF), alpha(0, D3DTOP_MODULATE, TEX, DIF),
      address(1, D3DTADDRESS_CLAMP), colour(1, D3DTOP_MODULATE, CUR, TEX),
      alpha(1, D3DTOP_SELECTARG1, CUR), off(2)}},
    {modes({26}),
     0,
     0,
     {colour(0, D3DTOP_SELECTARG1, TEX), alpha(0, D3DTOP_SELECTARG1, TEX), coords(1, 0),
      colour(1, D3DTOP_BLENDDIFFUSEALPHA, TEX, CUR), alpha(1, D3DTOP_SELECTARG1, TEX), coords(2, 1),
      address(2, D3DTADDRESS_CLAMP), colour(2, D3DTOP_MODULATE, TEX, CUR),
      alpha(2, D3DTOP_SELECTARG1, CUR), colour(3, D3DTOP_MODULATE, CUR, DIF),
      alpha(3, D3DTOP_SELECTARG1, CUR, CUR), off(4)}},
    {modes({27}),
     0,
     0,
     {colour(0, D3DTOP_SELECTARG1, TEX), alpha(0, D3DTOP_SELECTARG1, TEX),
      colour(1, D3DTOP_BLENDDIFFUSEALPHA, TEX, CUR), alpha(1, D3DTOP_SELECTARG1, TEX),
      colour(2, D3DTOP_MODULATE, CUR, DIF), alpha(2, D3DTOP_SELECTARG1, SPE),
      colour(3, D3DTOP_BLENDCURRENTALPHA, CUR, SPE), alpha(3, D3DTOP_SELECTARG1, CUR), off(4)}},
    {modes({28}),
     0,
     0,
     {colour(0, D3DTOP_MODULATE, TEX, DIF), alpha(0, D3DTOP_SELECTARG1, TEX),
      address(1, D3DTADDRESS_CLAMP), colour(1, D3DTOP_MODULATE, CUR, TEX),
      alpha(1, D3DTOP_SELECTARG1, SPE), colour(2, D3DTOP_BLENDCURRENTALPHA, CUR, SPE),
      alpha(2, D3DTOP_SELECTARG1, DIF), off(3)}},
    {modes({29}),
     0,
     0,
     {colour(0, D3DTOP_SELECTARG1, TEX), alpha(0, D3DTOP_SELECTARG1, TEX),
      colour(1, D3DTOP_BLENDDIFFUSEALPHA, TEX, CUR), alpha(1, D3DTOP_SELECTARG1, TEX),
      address(2, D3DTADDRESS_CLAMP), colour(2, D3DTOP_MODULATE, TEX, CUR),
      alpha(2, D3DTOP_SELECTARG1, CUR), colour(3, D3DTOP_MODULATE, CUR, DIF),
      alpha(3, D3DTOP_SELECTARG1, SPE), colour(4, D3DTOP_BLENDCURRENTALPHA, CUR, SPE),
      alpha(4, D3DTOP_SELECTARG1, CUR), off(5)}},
    {modes({30}),
     0,
     0,
     {colour(0, D3DTOP_MODULATE, TEX, DIF), alpha(0, D3DTOP_SELECTARG1, TEX),
      address(1, D3DTADDRESS_CLAMP), colour(1, D3DTOP_MODULATE, TEX, CUR),
      alpha(1, D3DTOP_MODULATE, TEX, CUR), off(2)}},
    {modes({31}), 0, 0, {coords(1, 0)}},
    {modes({32}), 0, 0, {coords(0, 0), coords(1, 0)}},
    {modes({33}),
     0,
     0,
     {coords(0, 0), colour(0, D3DTOP_MODULATE, TEX, SPE), alpha(0, D3DTOP_MODULATE, TEX, DIF),
      off(1)}},
    {modes({38, 39}),
     0,
     0,
     {coords(0, 0), colour(0, D3DTOP_MODULATE, TEX, TFA), alpha(0, D3DTOP_SELECTARG1, TEX),
      coords(1, 0), colour(1, D3DTOP_BLENDCURRENTALPHA, CUR, TEX)}},
    {modes({38}),
     0,
     0,
     {alpha(1, D3DTOP_SELECTARG1, CUR), colour(2, D3DTOP_MODULATE, CUR, DIF),
      alpha(2, D3DTOP_SELECTARG1, CUR), off(3)}},
    {modes({39}), 0, 0, {alpha(1, D3DTOP_SELECTARG1, TEX), off(2)}},
    {modes({40, 41, 42, 43, 58, 59}),
     0,
     0,
     {coords(0, 0), address(0, D3DTADDRESS_CLAMP), colour(0, D3DTOP_SELECTARG1, TEX),
      alpha(0, D3DTOP_SELECTARG1, TEX), off(1)}},
    {modes({44}),
     0,
     0,
     {coords(0, 0), colour(0, D3DTOP_SELECTARG1, TEX), alpha(0, D3DTOP_SELECTARG1, TEX),
      coords(1, 1), colour(1, D3DTOP_SELECTARG1, TEX), alpha(1, D3DTOP_SELECTARG1, TEX), off(2)}},
    {modes({45}),
     0,
     0,
     {coords(0, 0), address(0, D3DTADDRESS_CLAMP), colour(0, D3DTOP_SELECTARG1, TEX),
      alpha(0, D3DTOP_SELECTARG1, TEX), coords(1, 1), address(1, D3DTADDRESS_CLAMP),
      colour(1, D3DTOP_SELECTARG1, TEX), alpha(1, D3DTOP_SELECTARG1, TEX), coords(2, 2),
      address(2, D3DTADDRESS_CLAMP), colour(2, D3DTOP_SELECTARG1, TEX),
      alpha(2, D3DTOP_SELECTARG1, TEX), off(3)}},
    {modes({54, 55}), 0, 0, {coords(0, 0)}},
    {modes({54}), 0, 0, {address(0, D3DTADDRESS_WRAP)}},
    {modes({54, 55}),
     0,
     0,
     {colour(0, D3DTOP_MODULATE, TEX, DIF), alpha(0, D3DTOP_SELECTARG1, TFA)}},
    {modes({54}), 0, 0, {address(1, D3DTADDRESS_CLAMP)}},
    {modes({54, 55}),
     0,
     0,
     {colour(1, D3DTOP_MODULATEALPHA_ADDCOLOR, CUR, TEX), alpha(1, D3DTOP_SELECTARG1, DIF)}},
    {modes({55}), 0, 0, {step(ShadingStep::device_view, 1, 1)}},
    {modes({54, 55}), 0, 0, {off(2)}},
    {modes({57}),
     0,
     0,
     {coords(0, 0), address(0, D3DTADDRESS_CLAMP), colour(0, D3DTOP_SELECTARG1, TEX),
      alpha(0, D3DTOP_SELECTARG1, TEX), coords(1, 0), address(1, D3DTADDRESS_CLAMP),
      colour(1, D3DTOP_BLENDCURRENTALPHA, TEX, TFA), alpha(1, D3DTOP_SELECTARG1, TFA), off(2)}},
    {modes({60}),
     0,
     0,
     {coords(0, 0), address(0, D3DTADDRESS_CLAMP), colour(0, D3DTOP_SELECTARG1, TEX),
      alpha(0, D3DTOP_SELECTARG1, TEX), colour(1, D3DTOP_SELECTARG1, CUR),
      alpha(1, D3DTOP_MODULATE, CUR, TFA), off(2)}},
    {modes({62}), 0, 0, {colour(0, D3DTOP_SELECTARG1, TEX), alpha(0, D3DTOP_SELECTARG1, TEX)}},
    {modes({63}),
     0,
     0,
     {step(ShadingStep::texture_factor, 0, 0xFF0000FFu), coords(0, 0),
      colour(0, D3DTOP_MODULATE, TEX, TFA), alpha(0, D3DTOP_SELECTARG1, TEX), coords(1, 0),
      colour(1, D3DTOP_SELECTARG1, CUR), alpha(1, D3DTOP_SELECTARG1, TEX), coords(2, 0),
      colour(2, D3DTOP_BLENDCURRENTALPHA, CUR, TEX), alpha(2, D3DTOP_SELECTARG1, TEX), off(3)}},
};

} // namespace

void Sys3D::set_shading_table(uint32_t mode)
{
    if (mode > 63)
        return;
    const uint8_t conditions = (advanced_shading != 0 ? option_on : 0) |
                               (pending.reflection > 0 ? permitted : 0) |
                               (advanced_shading != 0 && ps_major >= 2 ? shader_2 : 0);
    for (const ShadingRow& row : shading_rows) {
        if (!((row.modes >> mode) & 1) || (conditions & row.need) != row.need ||
            (conditions & row.refuse) != 0)
            continue;
        for (const ShadingStep& st : row.steps) {
            const int s = st.stage;
            switch (st.kind) {
            case ShadingStep::colour:
                colour_op(s, st.a, st.b, st.c, st.d);
                break;
            case ShadingStep::alpha:
                alpha_op(s, st.a, st.b, st.c, st.d);
                break;
            case ShadingStep::off:
                stage_off(s);
                break;
            case ShadingStep::coords:
                set_tss_texcoordindex(s, st.a);
                break;
            case ShadingStep::address:
                stage_address(s, st.a);
                break;
            case ShadingStep::layers:
                setup_layer_stages(static_cast<int>(st.a));
                break;
            case ShadingStep::layers_in_caps:
                setup_layer_stages(static_cast<int>(std::min(st.a, caps.MaxSimultaneousTextures)));
                break;
            case ShadingStep::bump_identity:
                set_tss_bumpenvmat00(s, float_bits(1.0f));
                set_tss_bumpenvmat01(s, float_bits(0.0f));
                set_tss_bumpenvmat10(s, float_bits(0.0f));
                set_tss_bumpenvmat11(s, float_bits(1.0f));
                set_tss_bumpenvlscale(s, float_bits(1.0f));
                set_tss_bumpenvloffset(s, float_bits(0.0f));
                break;
            case ShadingStep::cube_from_view:
                set_reflection_transform(s, view_matrix, 0);
                break;
            case ShadingStep::device_view:
                set_rs_localviewer(1);
                set_rs_normalizenormals(1);
                set_reflection_from_device_view(s, st.a);
                break;
            case ShadingStep::src_alpha_blend:
                set_rs_alphablendenable(1);
                set_rs_srcblend(D3DBLEND_SRCALPHA);
                set_rs_destblend(D3DBLEND_ZERO);
                break;
            case ShadingStep::texture_factor:
                set_rs_texturefactor(st.a);
                break;
            }
        }
    }
}

void Sys3D::set_glow_mask_setup(uint32_t mode)
{
    switch (mode) {
    case 12:
    case 13:
        set_tss_texcoordindex(0, 0);
        colour_op(0, D3DTOP_SELECTARG1, DIF);
        alpha_op(0, D3DTOP_SELECTARG1, TFA);
        set_tss_texcoordindex(1, 0);
        colour_op(1, D3DTOP_SELECTARG1, TEX);
        alpha_op(1, D3DTOP_MODULATE, TEX, CUR);
        stage_off(2);
        break;
    case 17:
    case 18:
        set_tss_texcoordindex(0, 0);
        colour_op(0, D3DTOP_SELECTARG1, DIF);
        alpha_op(0, D3DTOP_SELECTARG1, TFA);
        for (int s = 1; s <= 2; ++s) {
            set_tss_texcoordindex(s, 0);
            colour_op(s, D3DTOP_SELECTARG1, CUR);
            alpha_op(s, D3DTOP_ADD, CUR, TFA);
        }
        set_tss_texcoordindex(3, 0);
        colour_op(3, D3DTOP_SELECTARG1, TEX);
        alpha_op(3, D3DTOP_MODULATE, TEX, CUR);
        stage_off(4);
        break;
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
        colour_op(0, D3DTOP_SELECTARG1, TEX);
        alpha_op(0, D3DTOP_SELECTARG1, TEX | D3DTA_COMPLEMENT);
        stage_off(1);
        break;
    case 56:
        colour_op(0, D3DTOP_SELECTARG1, TEX);
        alpha_op(0, D3DTOP_SELECTARG1, TEX);
        set_tss_texcoordindex(1, 0);
        colour_op(1, D3DTOP_SELECTARG1, CUR);
        alpha_op(1, D3DTOP_MODULATE, CUR, TFA);
        stage_off(2);
        break;
    default:
        break;
    }
}

void Sys3D::set_custom_combine(uint32_t mode)
{
    auto half = [this](bool colour, uint32_t code) {
        uint32_t op, a1 = NONE, a2 = NONE;
        switch (code) {
        case 0:
            op = D3DTOP_MODULATE, a1 = TEX, a2 = DIF;
            break;
        case 1:
            op = D3DTOP_SELECTARG2, a2 = DIF;
            break;
        case 2:
            op = D3DTOP_SELECTARG1, a1 = TEX;
            break;
        case 3:
            op = D3DTOP_MODULATE2X, a1 = TEX, a2 = DIF;
            break;
        case 4:
            op = D3DTOP_MODULATE4X, a1 = TEX, a2 = DIF;
            break;
        default:
            return; // no entry: that half is left alone
        }
        if (colour)
            colour_op(0, op, a1, a2);
        else
            alpha_op(0, op, a1, a2);
    };
    if (mode < 0x20000) {
        half(true, mode & 0xF);
        half(false, (mode >> 4) & 0xF);
    } else {
        uint32_t c = mode & 0x3, a = (mode >> 4) & 0x3;
        if (c != 3)
            half(true, c);
        if (a != 3)
            half(false, a);
    }
    stage_off(1);
}

void Sys3D::set_texture_effect(uint32_t mode)
{
    const TextureEffect* effect = effect_services().texture_effect(mode & 0xFFFF);
    const uint32_t v = (mode >> 16) & 0xFF;
    // An effect that is not loaded, or a variant past the record, sets nothing.
    if (!effect || v >= texture_effect_variant_count)
        return;
    const TextureEffectVariant& variant = effect->variants[v];
    const int var = static_cast<int>(v);

    uint32_t t = game_sys.total_real_time;
    if (pending.texture_control != 0) {
        const TextureControl* control = effect_services().texture_control(pending.texture_control);
        if (control && control->period != 0)
            t = (t + control->offset) % control->period;
    }

    if (tint_stage_pending == -1) {
        uint32_t alpha = static_cast<uint32_t>(variant.base_alpha +
                                               effect_services().eval_wave_table3(t, var, 0)) &
                         0xFF;
        uint32_t factor = 0x00FFFFFFu | (alpha << 24);
        pending.texture_factor = applied.texture_factor = factor;
        set_rs_texturefactor(factor);
    }
    set_rs(rs_alpharef, 4);

    int count = variant.stage_count;
    if (count > texture_effect_stage_count)
        count = texture_effect_stage_count;
    for (int i = 0; i < count; ++i) {
        const TextureEffectStage& st = variant.stages[i];
        const uint32_t stage = static_cast<uint32_t>(i);
        if (st.bump) {
            for (int k = 0; k < 6; ++k)
                set_tss(i, ss_bumpenvmat00 + k, st.bump_env[k]);
        } else if (st.reflection) {
            set_rs_localviewer(1);
            set_reflection_transform(i, view_matrix, stage);
        } else if (st.projection) {
            set_tss_texturetransformflags(i, D3DTTFF_COUNT3 | D3DTTFF_PROJECTED);
            set_tss_texcoordindex(i, stage | D3DTSS_TCI_CAMERASPACEPOSITION);
        } else {
            set_tss_texcoordindex(i, 0);
        }
        set_tss_alphaop(i, st.alphaop);
        set_tss_alphaarg1(i, st.alphaarg1);
        set_tss_alphaarg2(i, st.alphaarg2);
        set_tss_alphaarg0(i, st.alphaarg0);
        set_tss_colorop(i, st.colorop);
        set_tss_colorarg1(i, st.colorarg1);
        set_tss_colorarg2(i, st.colorarg2);
        set_tss_colorarg0(i, st.colorarg0);
        if (st.result_arg == D3DTA_TEMP)
            set_tss_resultarg(i, D3DTA_TEMP);

        float u = effect_services().eval_wave_table1(t, var, i);
        float w = effect_services().eval_wave_table2(t, var, i);
        bool still = u == 0.0f && w == 0.0f && st.u_offset == 0.0f && st.v_offset == 0.0f &&
                     st.u_scale == 1.0f && st.v_scale == 1.0f;
        if (!still) {
            D3DMATRIX m = matrix_identity();
            m._11 = st.u_scale;
            m._22 = st.v_scale;
            float x = u + st.u_offset, y = w + st.v_offset;
            m._31 = x - std::floor(x);
            m._32 = y - std::floor(y);
            if (i <= 3)
                set_transform(D3DTS_TEXTURE0 + stage, m);
            set_tss_texturetransformflags(i, D3DTTFF_COUNT2);
        }
        set_samp_addressu(i, st.addressu);
        set_samp_addressv(i, st.addressv);
    }
    stage_off(count);
}

void Sys3D::set_projected_layers(uint32_t n)
{
    colour_op(0, D3DTOP_SELECTARG1, TEX);
    alpha_op(0, D3DTOP_SELECTARG1, TEX);
    stage_address(0, D3DTADDRESS_CLAMP);
    set_tss_texturetransformflags(0, D3DTTFF_COUNT3);
    set_tss_texcoordindex(0, D3DTSS_TCI_CAMERASPACEPOSITION);
    for (uint32_t s = 1; s < n && s < draw_stage_count; ++s) {
        int i = static_cast<int>(s);
        colour_op(i, D3DTOP_MODULATE, TEX, CUR);
        alpha_op(i, D3DTOP_ADD, TEX, CUR);
        stage_address(i, D3DTADDRESS_CLAMP);
        set_tss_texturetransformflags(i, D3DTTFF_COUNT3);
        set_tss_texcoordindex(i, D3DTSS_TCI_CAMERASPACEPOSITION);
    }
    if (n < draw_stage_count)
        stage_off(static_cast<int>(n));
}

void Sys3D::set_directional_taps(uint32_t mode)
{
    const uint32_t divisor = (mode >> 8) & 0xFFFF;
    const uint32_t direction = mode & 0xFF;
    // A divisor of 0 gives no step: every tap samples the centre.
    const float step = divisor ? 1.0f / static_cast<float>(divisor) : 0.0f;
    for (int j = 0; j < 4; ++j) {
        stage_address(j, D3DTADDRESS_CLAMP);
        set_tss_texturetransformflags(j, D3DTTFF_COUNT2);
        set_tss_texcoordindex(j, 0);
        D3DMATRIX m = matrix_identity();
        float offset = static_cast<float>(j) * step;
        switch (direction) {
        case 1:
            m._31 = offset;
            break;
        case 2:
            m._31 = -offset;
            break;
        case 3:
            m._32 = offset;
            break;
        case 4:
            m._32 = -offset;
            break;
        default:
            break;
        }
        set_transform(D3DTS_TEXTURE0 + static_cast<uint32_t>(j), m);
    }
}
