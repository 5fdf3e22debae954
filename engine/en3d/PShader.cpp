/*
 * Picks, loads and feeds the pixel shader of a draw. get_shader turns the draw's shading mode and
 * feature flags into a mode and category, looks for an entry with that pair and otherwise loads
 * the file that file_for names; a null result means the draw has no pixel shader here. set_params
 * then writes the entry's constants and, for the shadow categories, binds shadow textures. HDR
 * entries also depend on the global hdr_fx.pass, which must stay the same from the choice of the
 * shader to the setting of its constants.
 */
#include "en3d/PShader.h"

#include "d3d9/ShaderTokens.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en3d/Camera.h"
#include "en3d/Color.h"
#include "en3d/GlowFx.h"
#include "en3d/HdrFx.h"
#include "en3d/Light.h"
#include "en3d/Scene.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "en3d/VShader.h"
#include "ilib/Filemem.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstring>

// ---- parameter tables

ShaderParams::~ShaderParams()
{
    clear();
}

void ShaderParams::allocate(int32_t n)
{
    // The old items go first, so a table can be defined again. The new ones are value-initialised,
    // and a count of zero or less leaves the table empty with a null pointer.
    delete[] items;
    items = n > 0 ? new ShaderParamItem[static_cast<size_t>(n)]() : nullptr;
    item_count = n > 0 ? n : 0;
}

void ShaderParams::clear()
{
    delete[] items;
    items = nullptr;
    item_count = 0;
    // The table holds a reference to the D3DX constant table. Nulling the pointer after Release
    // lets the destructor run after an explicit clear without releasing twice.
    if (constants) {
        constants->Release();
        constants = nullptr;
    }
}

ShaderParamItem* ShaderParams::get(int32_t i)
{
    return i >= 0 && i < item_count ? &items[i] : nullptr;
}

ShaderParamItem* ShaderParams::find(const char* name)
{
    if (!name) {
        return nullptr;
    }
    // Linear and case-insensitive; the first match wins, and a name that is not in the table gives
    // null.
    for (int32_t i = 0; i < item_count; ++i) {
        if (Misc::compare_nocase(items[i].name, name) == 0) {
            return &items[i];
        }
    }
    return nullptr;
}

void ShaderParams::define_names(std::initializer_list<const char*> names)
{
    // These names are the keys by which bind_hdr_params stores handles and set_hdr_params finds
    // them again. A handle stays null until the loaded shader turns out to have a constant of that
    // name.
    allocate(static_cast<int32_t>(names.size()));
    int32_t i = 0;
    for (const char* n : names) {
        std::snprintf(items[i].name, sizeof items[i].name, "%s", n);
        items[i].handle = nullptr;
        ++i;
    }
}

void BrightPassParams::define()
{
    // The spelling has to agree, apart from case, with the names used in set_hdr_params and in the
    // shader itself. A mismatch is silent: the value is just not set.
    define_names({"fBrightPassThreshold", "tcDownSampleOffsets"});
}
void DownSampleParams::define()
{
    define_names({"tcDownSampleOffsets2"});
}
void HBlurParams::define()
{
    define_names({"HBloomWeights", "HBloomOffsets"});
}
void VBlurParams::define()
{
    define_names({"VBloomWeights", "VBloomOffsets"});
}
void LumFirstParams::define()
{
    define_names({"tcLumOffsets"});
}
void LumDownParams::define()
{
    define_names({"tcDSOffsets"});
}
void LumAdaptParams::define()
{
    define_names({"g_fElapsedTime"});
}
void ToneMapParams::define()
{
    define_names({"fExposure", "fGaussianScalar", "bEnableBloom"});
}

// The caller owns the result. The pass numbers are the same ones hdr_file knows, so a new pass
// needs a case in both, and one in set_hdr_params if it has constants.
ShaderParams* make_hdr_params(int32_t pass)
{
    switch (pass) {
    case 2:
        return new BrightPassParams;
    case 3:
        return new DownSampleParams;
    case 4:
        return new HBlurParams;
    case 5:
        return new VBlurParams;
    case 7:
        return new LumFirstParams;
    case 8:
        return new LumDownParams;
    case 9:
        return new LumAdaptParams;
    case 10:
        return new ToneMapParams;
    default:
        return nullptr;
    }
}

// ---- choice of the shader

namespace {

bool per_pixel_on()
{
    return game_settings.cfg.ps_features[0] != 0;
}
bool specular_on()
{
    return game_settings.cfg.ps_features[1] != 0;
}
bool second_dot3_on()
{
    return game_settings.cfg.ps_features[2] != 0;
}
bool specular_method_on()
{
    return game_settings.cfg.ps_features[3] != 0;
}

bool in(uint32_t v, uint32_t lo, uint32_t hi)
{
    // Both ends belong to the range.
    return v >= lo && v <= hi;
}

const char* hdr_file(int32_t pass)
{
    switch (pass) {
    case 2:
        return "hdr-brightpass-0.pso";
    case 3:
        return "hdr-brightpass-1.pso";
    case 4:
        return "hdr-brightpass-2.pso";
    case 5:
        return "hdr-brightpass-3.pso";
    case 7:
        return "hdr-luminance-1.pso";
    case 8:
        return "hdr-luminance-2.pso";
    case 9:
        return "hdr-luminance-3.pso";
    case 10:
        return "hdr-tonemapping.pso";
    default:
        return nullptr;
    }
}

// The shadow-receiver file of a mode, or none.
const char* receiver_file(int32_t mode)
{
    // As unsigned, a negative mode becomes a huge number that matches no case or range below and
    // ends as null.
    const uint32_t m = static_cast<uint32_t>(mode);
    switch (m) {
    case 1:
        return "shmf2.pso";
    case 9:
    case 46:
    case 47:
        return "shmf11-1.pso";
    case 48:
        return "shmf11-2.pso";
    case 49:
        return "shmf11-3.pso";
    case 50:
        return "shmf11-4.pso";
    case 12:
        return "lightmap+shadow.pso";
    case 13:
        return "lightmap+self+shadow.pso";
    case 20:
        return "shmf4.pso";
    case 21:
        return "shmf5.pso";
    case 22:
    case 28:
        return "shmf0.pso";
    case 24:
        return "shmf6.pso";
    case 27:
    case 29:
        return "shmf1.pso";
    case 36:
    case 37:
        return "shmf7.pso";
    case 54:
        return "shadow+plane_reflection_true.pso";
    case 55:
        return "shadow+plane_reflection_cubemap.pso";
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 11:
    case 19:
    case 23:
    case 25:
    case 26:
    case 30:
    case 31:
    case 32:
    case 33:
    case 35:
    case 64:
        // This is a real file name and is loaded like the others. Null, by contrast, makes
        // file_for return an empty string, and get_shader then gives no shader.
        return "none.pso";
    default:
        break;
    }
    if (in(m, 14, 18)) {
        if (!per_pixel_on()) {
            return "shmf2.pso";
        }
        // Only 15 and 17 have a file of their own; 14, 16 and 18 share the last one.
        return m == 15   ? "cubemap+shadow+dye.pso"
               : m == 17 ? "cubemap+shadow+lightmap.pso"
                         : "cubemap+shadow.pso";
    }
    if (in(m, 0x10000, 0x1FFFF)) {
        // The two low hex digits decide: 0x10023 has 3 and 0x20 and gets the file, while 0x10050
        // fails the second test and gets null.
        return (m & 0xF) <= 4 && (m & 0xF0) <= 0x40 ? "none.pso" : nullptr;
    }
    if (in(m, 0x20000, 0x2FFFF)) {
        // Bits 0-1 and bits 4-5 are tested apart. 0x20000 gives shmf3.pso, 0x20010 and 0x20021
        // give none.pso, and 0x20030 and 0x20003 give null.
        if ((m & 3) == 0) {
            if ((m & 0x30) == 0) {
                return "shmf3.pso";
            }
            return (m & 0x30) == 0x10 || (m & 0x30) == 0x20 ? "none.pso" : nullptr;
        }
        if ((m & 3) == 1 || (m & 3) == 2) {
            return (m & 0x30) <= 0x20 ? "none.pso" : nullptr;
        }
    }
    return nullptr;
}

const char* cube_file(int32_t mode, bool specular)
{
    static const char* const plain[5] = {"cubemap.pso", "cubemap+dye.pso", "cubemap+self.pso",
                                         "cubemap+lightmap.pso", "cubemap+self+lightmap.pso"};
    static const char* const with_specular[5] = {
        "cubemap+specular.pso", "cubemap+dye+specular.pso", "cubemap+self+specular.pso",
        "cubemap+lightmap+specular.pso", "cubemap+self+lightmap+specular.pso"};
    // The tables start at mode 14, so this check also guards the index. Mode 16 with specular
    // takes entry 2, "cubemap+self+specular.pso".
    if (mode < 14 || mode > 18) {
        return nullptr;
    }
    return (specular ? with_specular : plain)[mode - 14];
}

const char* cube_shadow_file(int32_t mode)
{
    switch (mode) {
    case 14:
        return "cubemap+softshadow.pso";
    case 15:
        return "cubemap+shadow+dye.pso";
    case 16:
    case 18:
        return "cubemap+shadow.pso";
    case 17:
        return "cubemap+shadow+lightmap.pso";
    default:
        return nullptr;
    }
}

bool shader_model_ok()
{
    // Pixel shader versions are encoded as 0xFFFF, major, minor, so this asks for at least 1.0.
    return sys3d.caps.PixelShaderVersion >= 0xFFFF0100u;
}

uint32_t device_clip_plane_enable()
{
    // Stays 0 without a device, so choose does not take the clip category then.
    uint32_t v = 0;
    if (sys3d.device) {
        sys3d.device->GetRenderState(D3DRS_CLIPPLANEENABLE, &v);
    }
    return v;
}

// The draw colour's bytes from the low one up.
void colour_bytes(uint8_t out[4])
{
    const uint32_t c = sys3d.applied.texture_factor;
    for (int i = 0; i < 4; ++i) {
        // For 0x80FF4020 the result is 0x20, 0x40, 0xFF, 0x80.
        out[i] = static_cast<uint8_t>(c >> (8 * i));
    }
}

void colour_rgba(float out[4])
{
    uint8_t b[4];
    colour_bytes(b);
    color_to_floats(b, out);
}

// Bytes 0, 1, 0 and 3 of the draw colour, each times scale.
void clip_colour(float out[4], bool tint, float scale)
{
    if (!tint) {
        std::fill(out, out + 4, 1.0f);
        return;
    }
    uint8_t b[4];
    colour_bytes(b);
    out[0] = b[0] * scale;
    out[1] = b[1] * scale;
    out[2] = b[0] * scale;
    out[3] = b[3] * scale;
}

void set_ps_vector(uint32_t reg, const float v[4])
{
    if (sys3d.device) {
        sys3d.device->SetPixelShaderConstantF(reg, v, 1);
    }
}

} // namespace

// Gives the diffuse colour of the light the current vertex shader names. Without a vertex shader,
// a valid slot number or a light in that slot, the preset (1, 0, 0, 1) stands. Only the first
// three parts are ever replaced, so the fourth is 1 in both cases.
void dot3_light_vector(float out[4])
{
    out[0] = 1.0f;
    out[1] = 0.0f;
    out[2] = 0.0f;
    out[3] = 1.0f;
    const VShader* vs = sys3d.vshader;
    if (!vs || vs->dot3_light < 0 || vs->dot3_light >= draw_stage_count) {
        return;
    }
    const Light* l = sys3d.light_slots[vs->dot3_light];
    if (l) {
        out[0] = l->d3d.Diffuse.r;
        out[1] = l->d3d.Diffuse.g;
        out[2] = l->d3d.Diffuse.b;
    }
}

PShader::~PShader()
{
    release_all();
}

const char* PShader::shadow_folder() const
{
    // Without a camera the answer is "shadowmi/" whatever the render targets are. The folder
    // becomes part of the path, so the two sets of files are told apart in the failed list too.
    return camera && (sys3d.g16r16_targets || camera->depth_shadow_mode) ? "shadowmf/"
                                                                         : "shadowmi/";
}

// Settles the pair that names a cached shader. The chain below gives a first category from the
// shading mode and may swap the mode for one the settings allow; the feature flags after it can
// then replace the category. Both halves matter later: find compares them, and file_for and
// set_params switch on them.
PShader::Choice PShader::choose(uint8_t vertex_format, uint32_t shading_mode,
                                uint32_t feature_flags) const
{
    int32_t mode = static_cast<int32_t>(shading_mode);
    int32_t cat = cat_none;
    const bool pp = per_pixel_on();
    const uint32_t m = shading_mode;
    if (in(m, 0x3000000, 0x3FFFFFF)) {
        cat = cat_glow_blur;
    } else if (m == 9) {
        if (pp) {
            cat = cat_dot3;
        }
        // Mode 9 becomes 47 with or without per-pixel lighting, so both modes share one entry.
        mode = 47;
    } else if (m == 12 || m == 13) {
        cat = cat_none;
    } else if (in(m, 14, 18)) {
        if (pp) {
            // Without per-pixel lighting the category stays cat_none. If the draw receives
            // shadows, mode 1 then leads to the plain receiver file instead of a cube one.
            cat = specular_on() ? cat_cube_specular : cat_cube;
        } else if (feature_flags & dff_shadow_receiver) {
            mode = 1;
        }
        // Without light maps, 17 and 18 fall back to 14 and 16, whose file names are the same but
        // for the light map part.
        const bool light_maps = sys3d.light_map_requested && sys3d.light_map_allowed;
        if (!light_maps && mode == 17) {
            mode = 14;
        } else if (!light_maps && mode == 18) {
            mode = 16;
        }
    } else if (m == 31) {
        cat = cat_glow_band;
    } else if (m == 32) {
        cat = cat_glow_clip;
    } else if (in(m, 34, 37)) {
        cat = cat_blend4;
    } else if (m == 47) {
        cat = pp ? cat_dot3 : cat_none;
    } else if (m == 48) {
        cat = pp ? cat_dot3 : cat_none;
        if (!specular_on()) {
            mode = 47;
        }
    } else if (m == 49) {
        cat = pp ? cat_dot3 : cat_none;
        if (!second_dot3_on()) {
            mode = 47;
        }
    } else if (m == 50) {
        cat = pp ? cat_dot3 : cat_none;
        const bool s = specular_on(), d = second_dot3_on();
        // Falls back by what is switched on: both features keep 50, second dot3 alone gives 49,
        // specular alone 48, neither 47.
        mode = s && d ? 50 : d ? 49 : s ? 48 : 47;
    } else if (m == 58 || m == 59) {
        cat = cat_object_glow;
    } else if (m == 61) {
        // Last in the chain, so only modes without a branch of their own get here. The device is
        // asked for its clip planes only after the first condition holds, which spares most draws
        // the query.
        cat = cat_shadow_object;
    } else if ((vertex_format == 7 || sys3d.caps.MaxUserClipPlanes == 0) &&
               device_clip_plane_enable() != 0) {
        cat = cat_clip;
    }

    // From here on the order sets the priority, since a later test can overwrite an earlier
    // result. Shadow rendering replaces every category of the chain, and the receiver test below
    // leaves it alone because cat_shadow_render is not in its list.
    if (feature_flags & dff_shadow_render) {
        cat = cat_shadow_render;
    }
    if ((cat == cat_none || cat == cat_dot3 || cat == cat_cube || cat == cat_cube_specular) &&
        (feature_flags & dff_shadow_receiver)) {
        // From shadow mode 4 on, cube categories get their own receiver files. Dot3, uncategorised
        // and, below mode 4, cube draws all use receiver_file.
        const bool second_set = game_settings.cfg.shadow_mode >= 4;
        cat = second_set && (cat == cat_cube || cat == cat_cube_specular) ? cat_cube_shadow
                                                                          : cat_shadow_receiver;
    }
    // Fills in only where nothing else was chosen, unlike the next two flags, which override
    // anything. With both of those set, 0x40000 wins because it is tested last.
    if ((feature_flags & 0x8000) && cat == cat_none) {
        cat = cat_hdr;
    }
    if (feature_flags & 0x20000) {
        cat = cat_past_mood;
    }
    if (feature_flags & 0x40000) {
        cat = cat_black_white;
    }
    return {mode, cat};
}

// An empty string means that the pair has no file. For cat_hdr the answer comes from the current
// hdr_fx.pass, not from the choice alone.
std::string PShader::file_for(const Choice& c) const
{
    const std::string root = "SHADER\\";
    const uint32_t m = static_cast<uint32_t>(c.mode);
    const char* name = nullptr;
    switch (c.category) {
    case cat_clip:
        name = "clip_at.pso";
        break;
    case cat_glow_blur:
        name = "gloweff.pso";
        break;
    case cat_glow_band:
        name = "glowbnd.pso";
        break;
    case cat_glow_clip:
        name = "glowclip.pso";
        break;
    case cat_shadow_render: {
        // The same test under which receiver_file returns shmf3.pso, so the rendering and
        // receiving shaders of these modes stay paired. 0x20000 passes, 0x20010 does not.
        const bool projected = in(m, 0x20000, 0x2FFFF) && (m & 3) == 0 && (m & 0x30) == 0;
        return root + shadow_folder() + (projected ? "shmfr3.pso" : "shmfr.pso");
    }
    case cat_shadow_receiver: {
        const char* f = receiver_file(c.mode);
        return f ? root + shadow_folder() + f : std::string();
    }
    case cat_blend4:
        name = "blend4.pso";
        break;
    case cat_hdr:
        name = hdr_file(hdr_fx.pass);
        break;
    case cat_dot3: {
        static const char* const dot3[5] = {"dot3-v0.pso", "dot3-v1.pso", "dot3-v2.pso",
                                            "dot3-v3.pso", "dot3-v4.pso"};
        // Mode 47 takes entry 1, "dot3-v1.pso", and mode 50 entry 4.
        name = in(m, 46, 50) ? dot3[m - 46] : nullptr;
        break;
    }
    case cat_cube:
        name = cube_file(c.mode, false);
        break;
    case cat_cube_specular:
        name = cube_file(c.mode, true);
        break;
    case cat_object_glow:
        name = m == 58 ? "objglow-hblur.pso" : m == 59 ? "objglow-vblur.pso" : nullptr;
        break;
    case cat_shadow_object:
        name = "shadowso.pso";
        break;
    case cat_past_mood:
        name = "pastmood.pso";
        break;
    case cat_black_white:
        name = "blacknwhite.pso";
        break;
    case cat_cube_shadow: {
        const char* f = cube_shadow_file(c.mode);
        return f ? root + shadow_folder() + f : std::string();
    }
    default:
        break;
    }
    return name ? root + name : std::string();
}

PShaderEntry* PShader::find(const Choice& c) const
{
    for (PShaderEntry* e : entries) {
        if (e->mode != c.mode || e->category != c.category) {
            continue;
        }
        // HDR entries can agree in mode and category and still belong to different passes. The
        // identity that load stored for the current pass tells them apart; without this check, one
        // pass could get another's shader.
        if (c.category == cat_hdr) {
            const int32_t pass = hdr_fx.pass;
            if (pass < 0 || pass >= HdrFx::pass_count || hdr_fx.shader_index[pass] != e->identity) {
                continue;
            }
        }
        return e;
    }
    return nullptr;
}

const PShaderEntry* PShader::get_shader(uint8_t vertex_format, uint32_t, uint32_t shading_mode,
                                        uint32_t feature_flags)
{
    // Flag 0x10000 switches pixel shaders off for the draw, whatever its mode.
    if (!shader_model_ok() || (feature_flags & 0x10000)) {
        return nullptr;
    }
    const Choice c = choose(vertex_format, shading_mode, feature_flags);
    if (c.category == cat_none) {
        return nullptr;
    }
    // Loading happens at the first draw that needs the pair; later draws end here.
    if (PShaderEntry* e = find(c)) {
        return e;
    }
    const std::string file = file_for(c);
    if (file.empty()) {
        return nullptr;
    }
    // A file that failed once is not read again at every draw.
    if (std::find(failed.begin(), failed.end(), file) != failed.end()) {
        return nullptr;
    }
    PShaderEntry* e = load(c, file);
    if (!e) {
        // Covers every way load can fail, from an absent file to a refused shader. release_all
        // empties the list, after which the file is tried again.
        failed.push_back(file);
    }
    return e;
}

// Returns null without adding an entry on any failure before the shader exists. Once it does, the
// entry is kept even if its constant table cannot be read; its named constants then go unset.
PShaderEntry* PShader::load(const Choice& c, const std::string& file)
{
    if (!sys3d.device || !Misc::file_exists(file.c_str())) {
        return nullptr;
    }
    Filemem mem;
    if (!mem.load(file.c_str(), 0, 0)) {
        return nullptr;
    }
    const int32_t bytes = mem.size();
    // Shader code is a row of 32-bit tokens, so a size that is no multiple of 4 cannot be valid.
    // The lower bound leaves room for two tokens.
    if (bytes < 8 || bytes % 4 != 0) {
        return nullptr;
    }
    std::vector<uint32_t> tokens(static_cast<size_t>(bytes) / 4);
    mem.read(tokens.data(), bytes);
    mem.close();
    // The device reads up to the end token: a stream that does not end
    // inside the file is refused before it gets there.
    if (d3d9sh::shader_size(tokens.data(), tokens.size()) == 0) {
        return nullptr;
    }
    IDirect3DPixelShader9* shader = nullptr;
    if (FAILED(sys3d.device->CreatePixelShader(tokens.data(), &shader)) || !shader) {
        return nullptr;
    }

    // count is both the identity and the index the entry gets in entries, as push_back and the
    // increment below go together. Entries must not be removed singly or reordered, or the two
    // part.
    auto* e = new PShaderEntry{count, shader};
    e->mode = c.mode;
    e->category = c.category;
    if (count >= capacity) {
        capacity += 2;
        entries.reserve(static_cast<size_t>(capacity));
    }
    // An HDR shader keeps its constant table inside params, the others in e->constants. set_params
    // relies on that split, and release_all frees both places.
    if (c.category == cat_hdr) {
        bind_hdr_params(*e, tokens.data(), static_cast<uint32_t>(bytes));
        if (hdr_fx.pass >= 0 && hdr_fx.pass < HdrFx::pass_count) {
            // This is what lets find recognise the entry on the next draw of the pass.
            hdr_fx.shader_index[hdr_fx.pass] = e->identity;
        }
    } else {
        ID3DXConstantTable* table = nullptr;
        if (SUCCEEDED(D3DXGetShaderConstantTableSized(tokens.data(), static_cast<uint32_t>(bytes),
                                                      &table))) {
            e->constants = table;
            // Writes the initial values compiled into the shader to the device; set_params later
            // overwrites those that change per draw.
            table->SetDefaults(sys3d.device);
        }
    }
    entries.push_back(e);
    ++count;
    return e;
}

void PShader::bind_hdr_params(PShaderEntry& e, const uint32_t* tokens, uint32_t bytes)
{
    ShaderParams* p = make_hdr_params(hdr_fx.pass);
    if (!p) {
        return;
    }
    // Handed to the entry before anything can fail, so release_all frees it even when the function
    // returns early. Its handles are then null and the setters skip them.
    e.params = p;
    p->define();
    if (FAILED(D3DXGetShaderConstantTableSized(tokens, bytes, &p->constants)) || !p->constants) {
        p->constants = nullptr;
        return;
    }
    p->constants->SetDefaults(sys3d.device);
    D3DXCONSTANTTABLE_DESC desc{};
    if (FAILED(p->constants->GetDesc(&desc))) {
        return;
    }
    for (uint32_t i = 0; i < desc.Constants; ++i) {
        D3DXHANDLE h = p->constants->GetConstant(nullptr, i);
        D3DXCONSTANT_DESC cd{};
        // GetConstantDesc takes the room available in n and returns the number of descriptions
        // there.
        uint32_t n = 1;
        if (!h || FAILED(p->constants->GetConstantDesc(h, &cd, &n)) || n < 1) {
            continue;
        }
        // Samplers get textures through stages, not values through handles.
        if (cd.RegisterSet == D3DXRS_SAMPLER) {
            continue;
        }
        // A constant the table does not name has no item to hold it.
        if (ShaderParamItem* item = p->find(cd.Name)) {
            item->handle = h;
        }
    }
}

void PShader::release_all()
{
    for (PShaderEntry* e : entries) {
        if (e->constants) {
            e->constants->Release();
        }
        // The destructor of the params releases the constant table they hold, which is why only
        // e->constants is released by hand.
        delete e->params;
        if (e->shader) {
            e->shader->Release();
        }
        delete e;
    }
    entries.clear();
    entries.shrink_to_fit();
    count = 0;
    capacity = 0;
    // Lets files that failed before be tried again by the next get_shader.
    failed.clear();
    // The device layer's applied index named an entry of this table.
    sys3d.ps_applied = -1;
    sys3d.ps_pending = -1;
}

// ---- constants of a draw

namespace {

// Like the three setters after it, does nothing when the name is unknown, the shader lacks the
// constant or the table could not be read. Callers can therefore set every value of a pass without
// checking first.
void set_item_float(ShaderParams& p, const char* name, float v)
{
    ShaderParamItem* item = p.find(name);
    if (item && item->handle && p.constants) {
        p.constants->SetFloat(sys3d.device, item->handle, v);
    }
}

void set_item_floats(ShaderParams& p, const char* name, const float* v, uint32_t n)
{
    ShaderParamItem* item = p.find(name);
    if (item && item->handle && p.constants) {
        p.constants->SetFloatArray(sys3d.device, item->handle, v, n);
    }
}

void set_item_vectors(ShaderParams& p, const char* name, const float* v, uint32_t n)
{
    ShaderParamItem* item = p.find(name);
    if (item && item->handle && p.constants) {
        p.constants->SetVectorArray(sys3d.device, item->handle, v, n);
    }
}

void set_item_bool(ShaderParams& p, const char* name, bool v)
{
    ShaderParamItem* item = p.find(name);
    if (item && item->handle && p.constants) {
        p.constants->SetBool(sys3d.device, item->handle, v ? 1 : 0);
    }
}

} // namespace

void PShader::set_hdr_params(const PShaderEntry& e)
{
    if (!e.params) {
        return;
    }
    ShaderParams& p = *e.params;
    const HdrFx& h = hdr_fx;
    // Selects by the current pass, not by anything stored in the entry, so the pass must still be
    // the one the entry was chosen for.
    switch (hdr_fx.pass) {
    case 2:
        set_item_float(p, "fBrightPassThreshold", h.bright_pass_threshold);
        set_item_vectors(p, "tcDownSampleOffsets", &h.down_sample_offsets[0][0], 4);
        break;
    case 3:
        set_item_vectors(p, "tcDownSampleOffsets2", &h.down_sample_offsets2[0][0], 16);
        break;
    case 4:
        set_item_floats(p, "HBloomWeights", h.h_bloom_weights, 9);
        set_item_floats(p, "HBloomOffsets", h.h_bloom_offsets, 9);
        break;
    case 5:
        set_item_floats(p, "VBloomWeights", h.v_bloom_weights, 9);
        set_item_floats(p, "VBloomOffsets", h.v_bloom_offsets, 9);
        break;
    case 7:
        set_item_vectors(p, "tcLumOffsets", &h.down_sample_offsets[0][0], 4);
        break;
    case 8: {
        // Keeps the step within lum_offsets, whatever lum_step holds.
        const int32_t s = std::clamp(h.lum_step, 0, HdrFx::lum_count - 1);
        set_item_vectors(p, "tcDSOffsets", &h.lum_offsets[s][0][0], 9);
        break;
    }
    case 9: {
        const uint32_t ms = game_sys.frame_real_time;
        // Milliseconds to seconds: 16 becomes 0.016. A frame time of 0 is replaced by 0.2 s, so
        // the shader does not see zero elapsed time.
        set_item_float(p, "g_fElapsedTime", ms ? static_cast<float>(ms) / 1000.0f : 0.2f);
        break;
    }
    case 10:
        set_item_float(p, "fExposure", h.exposure);
        set_item_float(p, "fGaussianScalar", h.gaussian_scalar);
        set_item_bool(p, "bEnableBloom", h.bloom_on != 0);
        break;
    default:
        break;
    }
}

// Call it after the vertex shader of the draw is settled, because the dot3 colour comes from the
// light that sys3d.vshader names. A null entry is accepted, so the result of get_shader can be
// passed straight in.
void PShader::set_params(const PShaderEntry* entry, bool tint)
{
    if (!entry) {
        return;
    }
    const PShaderEntry& e = *entry;
    IDirect3DDevice9* dev = sys3d.device;
    ID3DXConstantTable* t = e.constants;
    float v[4];
    switch (e.category) {
    case cat_clip:
        clip_colour(v, tint, 1.0f);
        set_ps_vector(0, v);
        break;
    case cat_glow_blur: {
        static const float steps[4] = {8.0f, 6.0f, 4.0f, 2.0f};
        for (uint32_t r = 0; r < 4; ++r) {
            // With a strength of 1, registers 0 to 3 get about 0.222, 0.167, 0.111 and 0.056, the
            // same value in all four parts.
            const float w = glow_strength * steps[r] / 36.0f;
            const float k[4] = {w, w, w, w};
            set_ps_vector(r, k);
        }
        break;
    }
    case cat_hdr:
        set_hdr_params(e);
        break;
    case cat_dot3:
        if (t) {
            t->SetBool(dev, "bHemiLighting", 0);
            // Only the specular modes take this switch; 47 and 49 go without it.
            if (e.mode == 48 || e.mode == 50) {
                t->SetBool(dev, "bUseWhiteSpecular", tint ? 1 : 0);
            }
            dot3_light_vector(v);
            t->SetVectorArray(dev, "dot3LightDiffuse", v, 1);
        }
        break;
    case cat_shadow_receiver:
    case cat_cube:
    case cat_cube_specular:
        if (!t) {
            break;
        }
        // Dot3 draws that receive shadows arrive under this category, so their light constants are
        // set here as well. The break leaves only the switch; the shadow textures and receiver
        // constants after it still follow.
        if (e.category == cat_shadow_receiver && (e.mode == 9 || (e.mode >= 46 && e.mode <= 50))) {
            t->SetBool(dev, "bHemiLighting", 0);
            dot3_light_vector(v);
            t->SetFloatArray(dev, "dot3LightDiffuse", v, 4);
            if (e.mode == 48 || e.mode == 50) {
                t->SetBool(dev, "bUseWhiteSpecular", tint ? 1 : 0);
                t->SetInt(dev, "specularMethod", specular_method_on() ? 1 : 0);
            }
            break;
        }
        // Each of these modes has one colour constant of its own name. Mode 16 and the remaining
        // receiver modes set none here.
        if (e.mode == 14) {
            if (tint) {
                colour_rgba(v);
            } else {
                std::fill(v, v + 4, 1.0f);
            }
            t->SetVector(dev, "tFactorColor", v);
        } else if (e.mode == 15) {
            colour_rgba(v);
            t->SetVector(dev, "dyeColor", v);
        } else if (e.mode == 17 || e.mode == 18) {
            colour_rgba(v);
            t->SetVector(dev, "lightMapBlendColor", v);
        }
        break;
    case cat_object_glow:
        // One pass per direction: 58 takes the horizontal weights and offsets, 59 the vertical
        // ones.
        if (t && e.mode == 58) {
            t->SetFloatArray(dev, "HBloomWeights", glow_shared.h_weights, 9);
            t->SetFloatArray(dev, "HBloomOffsets", glow_shared.h_offsets, 9);
        } else if (t && e.mode == 59) {
            t->SetFloatArray(dev, "VBloomWeights", glow_shared.v_weights, 9);
            t->SetFloatArray(dev, "VBloomOffsets", glow_shared.v_offsets, 9);
        }
        break;
    default:
        break;
    }
    bind_shadow_textures(e);
    // set_receiver_params uses camera without a check of its own, so this test must stay in front
    // of it.
    if (camera && (e.category == cat_shadow_receiver || e.category == cat_cube_shadow)) {
        set_receiver_params(e, tint);
    }
}

// Puts the shared shadow texture on stage 4 while shadows are rendered in shadow mode 3; in any
// other case the stage is left as it is.
void PShader::bind_shadow_textures(const PShaderEntry& e)
{
    if (!camera || e.category != cat_shadow_render || !camera->is_ready() || !camera->scene ||
        game_settings.cfg.shadow_mode != 3) {
        return;
    }
    Sys3D& s = sys3d;
    // Projected coordinates are divided by their last component before the lookup.
    s.set_tss_texturetransformflags(4, D3DTTFF_PROJECTED);
    if (s.device) {
        s.device->SetTexture(4, s.shadow_texture.object);
        // Kept in step with the device because bind in set_receiver_params skips a texture that is
        // already recorded here.
        s.stage_texture[4] = s.shadow_texture.object;
    }
    s.set_tss(4, ss_magfilter, D3DTEXF_POINT);
    s.set_tss(4, ss_minfilter, D3DTEXF_POINT);
    s.set_tss(4, ss_mipfilter, D3DTEXF_NONE);
    s.set_samp_addressu(4, D3DTADDRESS_CLAMP);
    s.set_samp_addressv(4, D3DTADDRESS_CLAMP);
}

void PShader::set_receiver_params(const PShaderEntry& e, bool tint)
{
    Sys3D& s = sys3d;
    float v[4];
    const int32_t mode = e.mode;
    // These modes leave register 0 alone; all others get the draw colour there, scaled from bytes
    // to the range 0 to 1.
    const bool lit_modes = mode == 9 || (mode >= 12 && mode <= 18) || (mode >= 46 && mode <= 50) ||
                           mode == 54 || mode == 55;
    if (!lit_modes) {
        clip_colour(v, tint, 1.0f / 255.0f);
        set_ps_vector(0, v);
    }
    if ((mode == 54 || mode == 55) && e.constants) {
        uint8_t b[4];
        colour_bytes(b);
        // The draw colour's top byte serves as reflectivity: 128 gives about 0.5.
        e.constants->SetFloat(s.device, "reflectivity", b[3] / 255.0f);
    }
    // Stands after the constants, so those are set even when there is no scene to take shadow maps
    // from.
    if (!camera->is_ready() || !camera->scene) {
        return;
    }
    // Calls the device only when the stage's recorded texture changes. A null texture unbinds the
    // stage.
    auto bind = [&](int stage, Texture* t) {
        IDirect3DBaseTexture9* base = t ? t->base : nullptr;
        if (s.stage_texture[stage] != base) {
            s.stage_texture[stage] = base;
            if (s.device) {
                s.device->SetTexture(static_cast<uint32_t>(stage), base);
            }
        }
    };
    // Does not stop at the first light that qualifies: with several, the last in the scene's list
    // ends up on the stages. If none does, both stages keep what they had.
    for (Light* l : camera->scene->lights) {
        if (!l || !l->is_enabled() || l->shadow_skipped(camera) || !l->shadow_map) {
            continue;
        }
        bind(5, l->shadow_map);
        s.set_samp_addressu(5, D3DTADDRESS_WRAP);
        s.set_samp_addressv(5, D3DTADDRESS_WRAP);
        s.set_tss(5, ss_magfilter, D3DTEXF_POINT);
        s.set_tss(5, ss_minfilter, D3DTEXF_POINT);
        s.set_tss(5, ss_mipfilter, D3DTEXF_NONE);
        // Modes 12 to 18 use only the map on stage 5 and leave stage 4 untouched.
        if (mode < 12 || mode > 18) {
            // A light without a second map gets its first on both stages, so stage 4 does not keep
            // a texture from an earlier draw. It is filtered linearly here, while stage 5 reads
            // single texels.
            bind(4, l->shadow_map2 ? l->shadow_map2 : l->shadow_map);
            s.set_samp_addressu(4, D3DTADDRESS_WRAP);
            s.set_samp_addressv(4, D3DTADDRESS_WRAP);
            s.set_tss(4, ss_magfilter, D3DTEXF_LINEAR);
            s.set_tss(4, ss_minfilter, D3DTEXF_LINEAR);
            s.set_tss(4, ss_mipfilter, D3DTEXF_NONE);
        }
    }
}
