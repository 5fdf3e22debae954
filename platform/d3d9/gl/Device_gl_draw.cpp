// Draws of the gl device: the state key, the uniforms of the generated
// programs, the GL pipeline state, and the draw calls themselves.
#include "d3d9/gl/DeviceGl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace d3d9gl {

namespace {

// Defined by value here, so the code does not depend on the GL headers having the name. It is used
// on sampler objects and only after anisotropy_ has been tested.
constexpr GLenum max_anisotropy_param = 0x84FE; // GL_TEXTURE_MAX_ANISOTROPY

// Device states are 32-bit words, and some of them carry a float's bit pattern: 0x3F800000 must
// come out as 1.0, not as 1065353216.0. The memcpy reinterprets the bits without breaking the
// aliasing rules.
float bits_float(uint32_t v)
{
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

// Unpacks a packed ARGB colour into the RGBA float order GL takes. 0x80FF0000 gives {1, 0, 0,
// 0.502}. The alpha shift needs no mask because the value is an unsigned 32-bit word.
void colour_vec(D3DCOLOR c, float* out)
{
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = (c >> 24) / 255.0f;
}

// a x b with row vectors, as the device multiplies.
D3DMATRIX mul(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
    return r;
}

// Transpose of the inverse of the upper 3 x 3: what normals go through.
D3DMATRIX normal_matrix(const D3DMATRIX& m)
{
    const float a = m._11, b = m._12, c = m._13, d = m._21, e = m._22, f = m._23, g = m._31,
                h = m._32, i = m._33;
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    D3DMATRIX r{};
    r._44 = 1.0f;
    // A singular matrix, such as a world scale of zero on one axis, has no inverse. The early
    // return leaves the 3 x 3 part all zero, so no infinities or NaNs reach the program.
    if (std::fabs(det) < 1e-30f)
        return r;
    // For a uniform scale of 2 the determinant is 8 and A is 4, so _11 becomes 4 / 8 = 0.5, the
    // reciprocal scale that keeps normals perpendicular to their surface.
    const float k = 1.0f / det;
    // Inverse = adjugate / det; its transpose holds the cofactors in place.
    r._11 = A * k;
    r._12 = B * k;
    r._13 = C * k;
    r._21 = -(b * i - c * h) * k;
    r._22 = (a * i - c * g) * k;
    r._23 = -(a * h - b * g) * k;
    r._31 = (b * f - c * e) * k;
    r._32 = -(a * f - c * d) * k;
    r._33 = (a * e - b * d) * k;
    return r;
}

// The alpha flag picks the factor for the alpha equation, where a factor named after a colour
// means that colour's alpha: D3DBLEND_SRCCOLOR becomes GL_SRC_ALPHA. Values outside the list fall
// back to GL_ONE.
GLenum blend_factor(uint32_t b, bool alpha)
{
    switch (b) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return alpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return alpha ? GL_DST_ALPHA : GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return alpha ? GL_ONE_MINUS_DST_ALPHA : GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR:
        return alpha ? GL_CONSTANT_ALPHA : GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR:
        return alpha ? GL_ONE_MINUS_CONSTANT_ALPHA : GL_ONE_MINUS_CONSTANT_COLOR;
    default:
        return GL_ONE;
    }
}

// Source and destination factors, with the two "both" forms resolved.
void blend_pair(uint32_t src, uint32_t dst, bool alpha, GLenum& s, GLenum& d)
{
    // The "both" forms are given in the source state alone and fix the two factors together, so
    // dst is ignored here. They have to be caught before blend_factor, which has no case for them.
    if (src == D3DBLEND_BOTHSRCALPHA) {
        s = GL_SRC_ALPHA;
        d = GL_ONE_MINUS_SRC_ALPHA;
        return;
    }
    if (src == D3DBLEND_BOTHINVSRCALPHA) {
        s = GL_ONE_MINUS_SRC_ALPHA;
        d = GL_SRC_ALPHA;
        return;
    }
    s = blend_factor(src, alpha);
    d = blend_factor(dst, alpha);
}

GLenum blend_equation(uint32_t op)
{
    switch (op) {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// D3DCMP_ALWAYS has no case of its own. It shares the default with out-of-range values, so an
// unset comparison of 0 passes everything.
GLenum compare(uint32_t f)
{
    switch (f) {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

GLenum stencil_op(uint32_t op)
{
    switch (op) {
    case D3DSTENCILOP_ZERO:
        return GL_ZERO;
    case D3DSTENCILOP_REPLACE:
        return GL_REPLACE;
    // The two APIs name these crosswise: plain GL_INCR and GL_DECR saturate, while the device's
    // plain INCR and DECR wrap and so need the _WRAP forms. Pairing them by name would swap the
    // behaviours.
    case D3DSTENCILOP_INCRSAT:
        return GL_INCR;
    case D3DSTENCILOP_DECRSAT:
        return GL_DECR;
    case D3DSTENCILOP_INVERT:
        return GL_INVERT;
    case D3DSTENCILOP_INCR:
        return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

GLint address_mode(uint32_t a)
{
    switch (a) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE:
        return GL_MIRROR_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

// Turns a primitive count into a vertex count and sets the GL mode. Five strip triangles need 5 +
// 2 = 7 vertices. A count of 0 still yields 1 or 2 for strips and fans, so callers must handle
// zero primitives themselves. An unknown type is reported through mode, not through the returned
// 0.
uint32_t vertex_count(D3DPRIMITIVETYPE type, uint32_t n, GLenum& mode)
{
    switch (type) {
    case D3DPT_POINTLIST:
        mode = GL_POINTS;
        return n;
    case D3DPT_LINELIST:
        mode = GL_LINES;
        return n * 2;
    case D3DPT_LINESTRIP:
        mode = GL_LINE_STRIP;
        return n + 1;
    case D3DPT_TRIANGLELIST:
        mode = GL_TRIANGLES;
        return n * 3;
    case D3DPT_TRIANGLESTRIP:
        mode = GL_TRIANGLE_STRIP;
        return n + 2;
    case D3DPT_TRIANGLEFAN:
        mode = GL_TRIANGLE_FAN;
        return n + 2;
    default:
        mode = GL_INVALID_ENUM; // GL_POINTS is 0
        return 0;
    }
}

// Returns the GL target and writes the GL name. A null texture, or one whose GL name is 0, gives
// target 0 and name 0, which the callers treat as no texture. GetType decides which class the
// pointer is cast to.
GLenum texture_target(IDirect3DBaseTexture9* t, GLuint& name)
{
    name = 0;
    if (!t)
        return 0;
    if (t->GetType() == D3DRTYPE_CUBETEXTURE) {
        name = static_cast<GlCubeTexture*>(t)->name;
        return name ? GL_TEXTURE_CUBE_MAP : 0;
    }
    name = static_cast<GlTexture*>(t)->name;
    return name ? GL_TEXTURE_2D : 0;
}

} // namespace

// Condenses the render, stage, light and layout state into the key that selects a generated
// program. It also refills active_lights_ and active_light_count_, which upload_uniforms reads
// later, so the key and the light slots have to come from the same call.
void GlDevice::build_key(FfKey& k)
{
    // Keys are compared with memcmp in prepare_draw, so padding and fields that do not apply must
    // hold a fixed value. Otherwise equal states could look different and cause needless program
    // lookups.
    std::memset(&k, 0, sizeof k);
    const VertexLayout& l = layout_;
    k.rhw = l.rhw;
    k.has_normal = l.has_normal;
    k.has_diffuse = l.has_diffuse;
    k.has_specular = l.has_specular;
    k.has_psize = l.has_psize;
    std::memcpy(k.tex_dims, l.tex_dims, sizeof k.tex_dims);
    // Pre-transformed vertices arrive in screen space, where lighting has no meaning. The same
    // l.rhw test also switches off clip planes, vertex fog, point scaling, texture generation and
    // texture transforms below.
    k.lighting = rs_[D3DRS_LIGHTING] && !l.rhw;
    active_light_count_ = 0;
    if (k.lighting) {
        for (const auto& [i, slot] : lights_) {
            // At most eight enabled lights are taken, in the order lights_ is walked, and packed
            // without gaps. If the lights at 2 and 9 are the enabled ones, they fill slots 0 and
            // 1. The program's n-th light type and the n-th uploaded light must stay the same
            // light.
            if (active_light_count_ == 8)
                break;
            if (slot.enabled) {
                k.light_types[active_light_count_] = uint8_t(slot.light.Type);
                active_lights_[active_light_count_++] = i;
            }
        }
        k.local_viewer = rs_[D3DRS_LOCALVIEWER] != 0;
        k.normalize_normals = rs_[D3DRS_NORMALIZENORMALS] != 0;
        if (rs_[D3DRS_COLORVERTEX]) {
            // Out-of-range sources become 0, the material colour. The same 0 stays from the memset
            // when D3DRS_COLORVERTEX is off, so both cases share a key.
            auto src = [](uint32_t v) { return uint8_t(v <= D3DMCS_COLOR2 ? v : 0); };
            k.diffuse_src = src(rs_[D3DRS_DIFFUSEMATERIALSOURCE]);
            k.specular_src = src(rs_[D3DRS_SPECULARMATERIALSOURCE]);
            k.ambient_src = src(rs_[D3DRS_AMBIENTMATERIALSOURCE]);
            k.emissive_src = src(rs_[D3DRS_EMISSIVEMATERIALSOURCE]);
        }
    }
    k.specular_enable = rs_[D3DRS_SPECULARENABLE] != 0;
    // Table fog wins over vertex fog when both are set. 1 stands for table fog, 2 for vertex fog
    // and 3 for fog that is enabled with no usable mode, which includes vertex fog on
    // pre-transformed vertices. 0 means fog is off.
    if (rs_[D3DRS_FOGENABLE]) {
        const uint32_t table = rs_[D3DRS_FOGTABLEMODE], vertex = rs_[D3DRS_FOGVERTEXMODE];
        if (table != D3DFOG_NONE && table <= D3DFOG_LINEAR) {
            k.fog = 1;
            k.fog_mode = uint8_t(table);
        } else if (vertex != D3DFOG_NONE && vertex <= D3DFOG_LINEAR && !l.rhw) {
            k.fog = 2;
            k.fog_mode = uint8_t(vertex);
            k.range_fog = rs_[D3DRS_RANGEFOGENABLE] != 0;
        } else {
            k.fog = 3;
        }
    }
    // D3DCMP_ALWAYS and invalid functions leave alpha_func at 0, the value it has with the test
    // off. A test that cannot reject a pixel therefore needs no separate program.
    if (rs_[D3DRS_ALPHATESTENABLE] && rs_[D3DRS_ALPHAFUNC] >= D3DCMP_NEVER &&
        rs_[D3DRS_ALPHAFUNC] < D3DCMP_ALWAYS)
        k.alpha_func = uint8_t(rs_[D3DRS_ALPHAFUNC]);
    k.clip_mask = l.rhw ? 0 : uint8_t(rs_[D3DRS_CLIPPLANEENABLE] & 0x3F);
    k.flat = rs_[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    k.point_sprite = rs_[D3DRS_POINTSPRITEENABLE] != 0;
    k.point_scale = rs_[D3DRS_POINTSCALEENABLE] && !l.rhw;
    for (uint32_t s = 0; s < d3d9_max_texture_stages; ++s) {
        const uint32_t* t = tss_[s];
        const uint32_t op = t[D3DTSS_COLOROP];
        // The first disabled stage ends the chain, even if later stages are set up. Taking in
        // values below D3DTOP_DISABLE and above D3DTOP_LERP treats an invalid operation as
        // disabled as well.
        if (op <= D3DTOP_DISABLE || op > D3DTOP_LERP)
            break;
        FfStageKey& st = k.stages[s];
        st.colorop = uint8_t(op);
        // The mask keeps the argument selector in the low four bits plus the complement (0x10) and
        // alpha-replicate (0x20) flags. Stray higher bits would otherwise be lost or would split
        // the key for no reason.
        st.carg0 = uint8_t(t[D3DTSS_COLORARG0] & 0x3F);
        st.carg1 = uint8_t(t[D3DTSS_COLORARG1] & 0x3F);
        st.carg2 = uint8_t(t[D3DTSS_COLORARG2] & 0x3F);
        const uint32_t aop = t[D3DTSS_ALPHAOP];
        st.alphaop = uint8_t(aop <= D3DTOP_LERP ? aop : D3DTOP_DISABLE);
        st.aarg0 = uint8_t(t[D3DTSS_ALPHAARG0] & 0x3F);
        st.aarg1 = uint8_t(t[D3DTSS_ALPHAARG1] & 0x3F);
        st.aarg2 = uint8_t(t[D3DTSS_ALPHAARG2] & 0x3F);
        st.result_temp = (t[D3DTSS_RESULTARG] & D3DTA_SELECTMASK) == D3DTA_TEMP;
        GLuint name = 0;
        const GLenum target = texture_target(textures_[s], name);
        st.tex_kind = target == GL_TEXTURE_CUBE_MAP ? tex_cube : target ? tex_2d : tex_none;
        // A stage whose first colour argument is a missing texture is off,
        // and ends the chain: untextured draws keep the diffuse colour.
        if (st.tex_kind == tex_none && (st.carg1 & D3DTA_SELECTMASK) == D3DTA_TEXTURE) {
            // The stage was partly filled, so it is zeroed again to keep the key canonical.
            // stage_count was not raised for it: with a texture in stage 0 and none in stage 1,
            // the count stays 1.
            st = FfStageKey{};
            break;
        }
        // The low half of this state is the coordinate set and the high half the generation mode.
        // 0x00020001 gives set 1 and mode 2, the camera-space position. Sets above 7 are clamped
        // to 7, and unknown modes become 0, which means no generation.
        const uint32_t tci = t[D3DTSS_TEXCOORDINDEX];
        st.coord_set = uint8_t(std::min(tci & 0xFFFF, 7u));
        const uint32_t gen = tci >> 16;
        st.texgen = uint8_t(gen <= 4 ? gen : 0);
        const uint32_t tt = t[D3DTSS_TEXTURETRANSFORMFLAGS];
        // The low byte is the number of coordinates and the projection flag is a separate bit
        // above it: 0x103 means three coordinates with projection.
        st.ttff_count = uint8_t(std::min(tt & 0xFF, 4u));
        st.projected = (tt & D3DTTFF_PROJECTED) != 0;
        if (l.rhw) { // pre-transformed vertices take no texture transforms
            st.texgen = 0;
            st.ttff_count = 0;
        }
        k.stage_count = uint8_t(s + 1);
    }
}

// Sends the uniform groups this program has not yet seen. Uniform values live in the program
// object, so each program keeps its own revision per group and catches up when it is next used.
// The program must already be current, because gl.Uniform* writes to the one in use. A location
// below 0 means the program has no such uniform.
void GlDevice::upload_uniforms(FfProgram& p)
{
    // Testing a group also marks it as sent, so each group may be asked about just once per call
    // and its uploads must follow. A setter that changes a value used in a group has to raise that
    // group's revision_, or programs keep the old value.
    auto due = [&](UniformGroup g) {
        if (!p.fresh && p.revision[g] == revision_[g])
            return false;
        p.revision[g] = revision_[g];
        return true;
    };
    if (due(ug_transform)) {
        // The order is world, then view, then projection, because vectors are rows on the left.
        // GL_FALSE is right for the uploads below: a row-major matrix for row vectors has the same
        // memory layout as GL's column-major matrix for column vectors.
        const D3DMATRIX wv = mul(world_[0], view_);
        const D3DMATRIX wvp = mul(wv, proj_);
        const D3DMATRIX nm = normal_matrix(wv);
        if (p.world >= 0)
            gl.UniformMatrix4fv(p.world, 1, GL_FALSE, &world_[0]._11);
        if (p.wv >= 0)
            gl.UniformMatrix4fv(p.wv, 1, GL_FALSE, &wv._11);
        if (p.wvp >= 0)
            gl.UniformMatrix4fv(p.wvp, 1, GL_FALSE, &wvp._11);
        if (p.normal_mat >= 0)
            gl.UniformMatrix4fv(p.normal_mat, 1, GL_FALSE, &nm._11);
        if (p.viewport >= 0)
            gl.Uniform4f(p.viewport, float(viewport_.X), float(viewport_.Y), float(viewport_.Width),
                         float(viewport_.Height));
        // Clip space spans 2 units across the viewport, so 1 / width is half a pixel: at width 640
        // a pixel is 2/640 and the offset 1/640. The viewport is part of this group for that
        // reason, so a new viewport must count as a transform change.
        if (p.half_pixel >= 0)
            gl.Uniform2f(p.half_pixel, 1.0f / float(viewport_.Width),
                         1.0f / float(viewport_.Height));
        if (p.clip_planes >= 0)
            gl.Uniform4fv(p.clip_planes, 6, &clip_planes_[0][0]);
    }
    if (due(ug_lights)) {
        // Zeroed so that slots beyond active_light_count_ upload as black lights, since all eight
        // slots are sent each time. The vec3 arrays hold 8 x 3 = 24 floats and the vec4 arrays 8 x
        // 4 = 32.
        float dif[32] = {}, spe[32] = {}, amb[32] = {}, att[32] = {}, spot[32] = {};
        float pos[24] = {}, dir[24] = {};
        for (uint32_t n = 0; n < active_light_count_; ++n) {
            // The indices were stored by build_key. at() throws if the light has since gone from
            // lights_, so removing one must cause the key to be rebuilt before the next upload.
            const D3DLIGHT9& L = lights_.at(active_lights_[n]).light;
            std::memcpy(dif + n * 4, &L.Diffuse, 16);
            std::memcpy(spe + n * 4, &L.Specular, 16);
            std::memcpy(amb + n * 4, &L.Ambient, 16);
            const D3DVECTOR& P = L.Position;
            const D3DVECTOR& D = L.Direction;
            const D3DMATRIX& v = view_;
            // Lights are moved into view space here, once, instead of per vertex. The position
            // takes the translation row (_41 to _43) and the direction below does not. This makes
            // the group depend on view_, so a view change has to raise ug_lights as well as
            // ug_transform.
            pos[n * 3] = P.x * v._11 + P.y * v._21 + P.z * v._31 + v._41;
            pos[n * 3 + 1] = P.x * v._12 + P.y * v._22 + P.z * v._32 + v._42;
            pos[n * 3 + 2] = P.x * v._13 + P.y * v._23 + P.z * v._33 + v._43;
            float dx = D.x * v._11 + D.y * v._21 + D.z * v._31;
            float dy = D.x * v._12 + D.y * v._22 + D.z * v._32;
            float dz = D.x * v._13 + D.y * v._23 + D.z * v._33;
            const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
            // A zero direction stays zero instead of being divided by zero. Normalizing is needed
            // even for unit input, because the view matrix may scale.
            if (len > 0) {
                dx /= len;
                dy /= len;
                dz /= len;
            }
            dir[n * 3] = dx;
            dir[n * 3 + 1] = dy;
            dir[n * 3 + 2] = dz;
            att[n * 4] = L.Attenuation0;
            att[n * 4 + 1] = L.Attenuation1;
            att[n * 4 + 2] = L.Attenuation2;
            att[n * 4 + 3] = L.Range;
            // Theta and Phi are full cone angles, while a spot test compares against the angle
            // from the axis, hence the halves. A Theta of 60 degrees gives cos 30 = 0.866. Storing
            // cosines lets a dot product be compared directly.
            spot[n * 4] = std::cos(L.Theta * 0.5f);
            spot[n * 4 + 1] = std::cos(L.Phi * 0.5f);
            spot[n * 4 + 2] = L.Falloff;
        }
        if (p.light_diffuse >= 0)
            gl.Uniform4fv(p.light_diffuse, 8, dif);
        if (p.light_specular >= 0)
            gl.Uniform4fv(p.light_specular, 8, spe);
        if (p.light_ambient >= 0)
            gl.Uniform4fv(p.light_ambient, 8, amb);
        if (p.light_pos >= 0)
            gl.Uniform3fv(p.light_pos, 8, pos);
        if (p.light_dir >= 0)
            gl.Uniform3fv(p.light_dir, 8, dir);
        if (p.light_atten >= 0)
            gl.Uniform4fv(p.light_atten, 8, att);
        if (p.light_spot >= 0)
            gl.Uniform4fv(p.light_spot, 8, spot);
        if (p.mat_diffuse >= 0)
            gl.Uniform4fv(p.mat_diffuse, 1, &material_.Diffuse.r);
        if (p.mat_ambient >= 0)
            gl.Uniform4fv(p.mat_ambient, 1, &material_.Ambient.r);
        if (p.mat_specular >= 0)
            gl.Uniform4fv(p.mat_specular, 1, &material_.Specular.r);
        if (p.mat_emissive >= 0)
            gl.Uniform4fv(p.mat_emissive, 1, &material_.Emissive.r);
        if (p.mat_power >= 0)
            gl.Uniform1f(p.mat_power, material_.Power);
        if (p.global_ambient >= 0) {
            float a[4];
            colour_vec(rs_[D3DRS_AMBIENT], a);
            gl.Uniform4fv(p.global_ambient, 1, a);
        }
    }
    if (due(ug_texture)) {
        if (p.tex_matrix >= 0)
            gl.UniformMatrix4fv(p.tex_matrix, 8, GL_FALSE, &texm_[0]._11);
        // Left uninitialized because the loop writes every element: eight stages with four, two
        // and four floats each. Changing the stage count means changing the array sizes and the
        // upload counts together.
        float bump[32], lum[16], konst[32];
        for (uint32_t s = 0; s < 8; ++s) {
            bump[s * 4] = bits_float(tss_[s][D3DTSS_BUMPENVMAT00]);
            bump[s * 4 + 1] = bits_float(tss_[s][D3DTSS_BUMPENVMAT01]);
            bump[s * 4 + 2] = bits_float(tss_[s][D3DTSS_BUMPENVMAT10]);
            bump[s * 4 + 3] = bits_float(tss_[s][D3DTSS_BUMPENVMAT11]);
            lum[s * 2] = bits_float(tss_[s][D3DTSS_BUMPENVLSCALE]);
            lum[s * 2 + 1] = bits_float(tss_[s][D3DTSS_BUMPENVLOFFSET]);
            colour_vec(tss_[s][D3DTSS_CONSTANT], konst + s * 4);
        }
        if (p.bump_mat >= 0)
            gl.Uniform4fv(p.bump_mat, 8, bump);
        if (p.bump_lum >= 0)
            gl.Uniform2fv(p.bump_lum, 8, lum);
        if (p.stage_const >= 0)
            gl.Uniform4fv(p.stage_const, 8, konst);
        if (p.tfactor >= 0) {
            float f[4];
            colour_vec(rs_[D3DRS_TEXTUREFACTOR], f);
            gl.Uniform4fv(p.tfactor, 1, f);
        }
    }
    if (due(ug_fog)) {
        if (p.fog >= 0)
            gl.Uniform4f(p.fog, bits_float(rs_[D3DRS_FOGSTART]), bits_float(rs_[D3DRS_FOGEND]),
                         bits_float(rs_[D3DRS_FOGDENSITY]), 0.0f);
        if (p.fog_color >= 0) {
            float f[4];
            colour_vec(rs_[D3DRS_FOGCOLOR], f);
            gl.Uniform4fv(p.fog_color, 1, f);
        }
        // The reference is sent on the 0 to 255 scale, not as a fraction: 128 arrives as 128.0.
        // This group also carries the point parameters, so those states have to raise ug_fog too.
        if (p.alpha_ref >= 0)
            gl.Uniform1f(p.alpha_ref, float(rs_[D3DRS_ALPHAREF] & 0xFF));
        if (p.point >= 0)
            gl.Uniform4f(p.point, bits_float(rs_[D3DRS_POINTSIZE]),
                         bits_float(rs_[D3DRS_POINTSIZE_MIN]),
                         std::min(bits_float(rs_[D3DRS_POINTSIZE_MAX]), caps_.MaxPointSize), 0);
        // The viewport height is included because the device's distance-scaled point size is
        // proportional to it. A change of height therefore concerns this group as well as the
        // transform group.
        if (p.point_scale >= 0)
            gl.Uniform4f(p.point_scale, bits_float(rs_[D3DRS_POINTSCALE_A]),
                         bits_float(rs_[D3DRS_POINTSCALE_B]), bits_float(rs_[D3DRS_POINTSCALE_C]),
                         float(viewport_.Height));
    }
    // Cleared last, because due() reads it for each group. Clearing it earlier would make the
    // remaining groups skip their first upload.
    p.fresh = false;
}

// Builds the wanted GL state in w, sends what differs from sent_, then stores w as the new sent_.
// Other code that changes one of these GL states must clear gl_state_known_, or the comparison
// will skip a call that is needed. It reads key_.clip_mask, so the key must be up to date first.
void GlDevice::apply_raster_state()
{
    GlRasterState w;
    w.blend = rs_[D3DRS_ALPHABLENDENABLE] != 0;
    blend_pair(rs_[D3DRS_SRCBLEND], rs_[D3DRS_DESTBLEND], false, w.src_rgb, w.dst_rgb);
    w.eq_rgb = blend_equation(rs_[D3DRS_BLENDOP]);
    if (rs_[D3DRS_SEPARATEALPHABLENDENABLE]) {
        blend_pair(rs_[D3DRS_SRCBLENDALPHA], rs_[D3DRS_DESTBLENDALPHA], true, w.src_a, w.dst_a);
        w.eq_a = blend_equation(rs_[D3DRS_BLENDOPALPHA]);
    } else {
        // Without separate alpha blending the colour states are reused but translated with alpha
        // set, so a D3DBLEND_SRCCOLOR source becomes GL_SRC_ALPHA in the alpha equation.
        blend_pair(rs_[D3DRS_SRCBLEND], rs_[D3DRS_DESTBLEND], true, w.src_a, w.dst_a);
        w.eq_a = w.eq_rgb;
    }
    w.blend_factor = rs_[D3DRS_BLENDFACTOR];
    // Any value but D3DZB_FALSE enables the test, so D3DZB_USEW counts as on. With GL_DEPTH_TEST
    // off GL writes no depth either, whatever depth_write says.
    w.depth_test = depth_ && rs_[D3DRS_ZENABLE] != D3DZB_FALSE;
    w.depth_write = rs_[D3DRS_ZWRITEENABLE] != 0;
    w.depth_func = compare(rs_[D3DRS_ZFUNC]);
    // Stencil testing is turned on just for the two depth formats listed here that carry stencil
    // bits. Supporting another such format means adding it to this test.
    const bool stencil_bits =
        depth_ && (depth_->desc.Format == D3DFMT_D24S8 || depth_->desc.Format == D3DFMT_D24X4S4);
    w.stencil = stencil_bits && rs_[D3DRS_STENCILENABLE] != 0;
    w.stencil_func = compare(rs_[D3DRS_STENCILFUNC]);
    w.stencil_ref = GLint(rs_[D3DRS_STENCILREF] & 0xFF);
    w.stencil_mask = rs_[D3DRS_STENCILMASK];
    w.stencil_write = rs_[D3DRS_STENCILWRITEMASK];
    w.sfail = stencil_op(rs_[D3DRS_STENCILFAIL]);
    w.zfail = stencil_op(rs_[D3DRS_STENCILZFAIL]);
    w.zpass = stencil_op(rs_[D3DRS_STENCILPASS]);
    w.colour_mask = rs_[D3DRS_COLORWRITEENABLE] & 0xF;
    // GL's front faces are counter-clockwise in its window space, which the
    // top-left origin makes the device's screen space.
    const uint32_t cull = rs_[D3DRS_CULLMODE];
    w.cull = cull == D3DCULL_CW || cull == D3DCULL_CCW;
    w.cull_face = cull == D3DCULL_CCW ? GL_FRONT : GL_BACK;
    w.polygon_mode = rs_[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                     : rs_[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                : GL_FILL;
    // The device's bias is a fraction of the 0 to 1 depth range, while GL counts in smallest depth
    // steps. A bias of 0.0001 becomes about 1678 units at 24 bits and about 6.6 at 16 bits. Every
    // format but D3DFMT_D16 is scaled as 24 bits.
    const float depth_units = depth_ && depth_->desc.Format == D3DFMT_D16 ? 65535.0f : 16777215.0f;
    w.bias_units = bits_float(rs_[D3DRS_DEPTHBIAS]) * depth_units;
    w.bias_slope = bits_float(rs_[D3DRS_SLOPESCALEDEPTHBIAS]);
    w.clip_mask = key_.clip_mask;

    // On the first call, or after the state was marked unknown, sent_ cannot be trusted as a
    // record, so every call below is made regardless of the comparison.
    const bool all = !gl_state_known_;
    GlRasterState& s = sent_;
    auto toggle = [](GLenum cap, bool on) { on ? gl.Enable(cap) : gl.Disable(cap); };
    if (all || w.blend != s.blend)
        toggle(GL_BLEND, w.blend);
    if (all || w.src_rgb != s.src_rgb || w.dst_rgb != s.dst_rgb || w.src_a != s.src_a ||
        w.dst_a != s.dst_a)
        gl.BlendFuncSeparate(w.src_rgb, w.dst_rgb, w.src_a, w.dst_a);
    if (all || w.eq_rgb != s.eq_rgb || w.eq_a != s.eq_a)
        gl.BlendEquationSeparate(w.eq_rgb, w.eq_a);
    if (all || w.blend_factor != s.blend_factor) {
        float f[4];
        colour_vec(w.blend_factor, f);
        gl.BlendColor(f[0], f[1], f[2], f[3]);
    }
    if (all || w.depth_test != s.depth_test)
        toggle(GL_DEPTH_TEST, w.depth_test);
    if (all || w.depth_write != s.depth_write)
        gl.DepthMask(w.depth_write ? GL_TRUE : GL_FALSE);
    if (all || w.depth_func != s.depth_func)
        gl.DepthFunc(w.depth_func);
    if (all || w.stencil != s.stencil)
        toggle(GL_STENCIL_TEST, w.stencil);
    if (all || w.stencil_func != s.stencil_func || w.stencil_ref != s.stencil_ref ||
        w.stencil_mask != s.stencil_mask)
        gl.StencilFunc(w.stencil_func, w.stencil_ref, w.stencil_mask);
    if (all || w.stencil_write != s.stencil_write)
        gl.StencilMask(w.stencil_write);
    if (all || w.sfail != s.sfail || w.zfail != s.zfail || w.zpass != s.zpass)
        gl.StencilOp(w.sfail, w.zfail, w.zpass);
    if (all || w.colour_mask != s.colour_mask)
        gl.ColorMask(w.colour_mask & 1, (w.colour_mask >> 1) & 1, (w.colour_mask >> 2) & 1,
                     (w.colour_mask >> 3) & 1);
    if (all || w.cull != s.cull)
        toggle(GL_CULL_FACE, w.cull);
    if (all || w.cull_face != s.cull_face)
        gl.CullFace(w.cull_face);
    // The winding never changes here; cull_face carries the whole culling choice. It needs sending
    // only when the GL state is unknown, and the same goes for the scissor test below.
    if (all)
        gl.FrontFace(GL_CCW);
    if (all || w.polygon_mode != s.polygon_mode)
        gl.PolygonMode(GL_FRONT_AND_BACK, w.polygon_mode);
    if (all || w.bias_units != s.bias_units || w.bias_slope != s.bias_slope) {
        // GL has a separate offset switch for filled, line and point polygons, so all three follow
        // the bias. Otherwise the bias would vanish when the fill mode changes.
        const bool on = w.bias_units != 0.0f || w.bias_slope != 0.0f;
        toggle(GL_POLYGON_OFFSET_FILL, on);
        toggle(GL_POLYGON_OFFSET_LINE, on);
        toggle(GL_POLYGON_OFFSET_POINT, on);
        gl.PolygonOffset(w.bias_slope, w.bias_units);
    }
    if (all)
        gl.Disable(GL_SCISSOR_TEST);
    if (all || w.clip_mask != s.clip_mask)
        for (uint32_t i = 0; i < d3d9_max_clip_planes; ++i)
            toggle(GL_CLIP_DISTANCE0 + i, (w.clip_mask >> i) & 1);
    s = w;
    gl_state_known_ = true;
    // The viewport has its own known flag, so it can be invalidated without resending the rest of
    // the state. MinZ and MaxZ are part of the comparison, so a change of depth range alone also
    // triggers both calls.
    if (!sent_viewport_known_ || std::memcmp(&sent_viewport_, &viewport_, sizeof viewport_) != 0) {
        gl.Viewport(GLint(viewport_.X), GLint(viewport_.Y), GLsizei(viewport_.Width),
                    GLsizei(viewport_.Height));
        gl.DepthRangef(viewport_.MinZ, viewport_.MaxZ);
        sent_viewport_ = viewport_;
        sent_viewport_known_ = true;
    }
}

// Rewrites all parameters of one stage's sampler object from samp_ and clears its dirty flag. The
// bind functions call it just for stages they use, so a dirty stage that is not sampled stays
// dirty until it is.
void GlDevice::update_sampler(uint32_t s)
{
    const uint32_t* v = samp_[s];
    const GLuint sm = samplers_[s];
    gl.SamplerParameteri(sm, GL_TEXTURE_WRAP_S, address_mode(v[D3DSAMP_ADDRESSU]));
    gl.SamplerParameteri(sm, GL_TEXTURE_WRAP_T, address_mode(v[D3DSAMP_ADDRESSV]));
    gl.SamplerParameteri(sm, GL_TEXTURE_WRAP_R, address_mode(v[D3DSAMP_ADDRESSW]));
    // Just D3DTEXF_POINT selects nearest filtering. Linear, anisotropic and all other values
    // become linear, as anisotropy is a separate sampler parameter in GL.
    const bool mag_point = v[D3DSAMP_MAGFILTER] == D3DTEXF_POINT;
    const bool min_point = v[D3DSAMP_MINFILTER] == D3DTEXF_POINT;
    gl.SamplerParameteri(sm, GL_TEXTURE_MAG_FILTER, mag_point ? GL_NEAREST : GL_LINEAR);
    GLint min;
    // GL packs the minification and mip filters into one enum, so each mip case chooses between
    // two values. A point min filter with a linear mip filter gives GL_NEAREST_MIPMAP_LINEAR.
    // D3DTEXF_NONE must use a form without MIPMAP, which samples the base level.
    switch (v[D3DSAMP_MIPFILTER]) {
    case D3DTEXF_POINT:
        min = min_point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
        break;
    case D3DTEXF_NONE:
        min = min_point ? GL_NEAREST : GL_LINEAR;
        break;
    default:
        min = min_point ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
        break;
    }
    gl.SamplerParameteri(sm, GL_TEXTURE_MIN_FILTER, min);
    float border[4];
    colour_vec(v[D3DSAMP_BORDERCOLOR], border);
    gl.SamplerParameterfv(sm, GL_TEXTURE_BORDER_COLOR, border);
    gl.SamplerParameterf(sm, GL_TEXTURE_LOD_BIAS, bits_float(v[D3DSAMP_MIPMAPLODBIAS]));
    // The names look opposed but agree: D3DSAMP_MAXMIPLEVEL is the index of the most detailed
    // level allowed, which is a lower bound on the LOD. A value of 2 keeps levels 0 and 1 from
    // being used.
    gl.SamplerParameterf(sm, GL_TEXTURE_MIN_LOD, float(v[D3DSAMP_MAXMIPLEVEL]));
    if (anisotropy_) {
        // Without smaller levels the software rasterizer filters the whole
        // footprint at the top level, thousands of texels a pixel where a
        // projected target is seen edge-on; a single level gets plain
        // linear filtering, as it nearly is on hardware.
        const bool aniso = level_chain_[s] && (v[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC ||
                                               v[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC);
        // The requested value is held to 1 to 16, so 0 becomes 1. 1.0 is also written when
        // anisotropy is not wanted, to undo an earlier setting. As the result depends on
        // level_chain_, a change there must mark the sampler dirty.
        const float a = aniso ? float(std::clamp(v[D3DSAMP_MAXANISOTROPY], 1u, 16u)) : 1.0f;
        gl.SamplerParameterf(sm, max_anisotropy_param, a);
    }
    sampler_dirty_[s] = false;
}

// Asks GL for the value in force instead of deriving it from samp_. A pending change is not
// visible until update_sampler has run for the stage, and 0 means anisotropy is unavailable.
float GlDevice::sampler_anisotropy(uint32_t stage) const
{
    if (!anisotropy_)
        return 0.0f;
    float a = 0.0f;
    gl.GetSamplerParameterfv(samplers_[stage], max_anisotropy_param, &a);
    return a;
}

// Binds the textures of the key's stages. The sampler is checked apart from the texture, since
// filter states can change while the same texture stays bound.
void GlDevice::bind_textures(const FfKey& key)
{
    for (uint32_t s = 0; s < key.stage_count; ++s) {
        if (key.stages[s].tex_kind == tex_none)
            continue;
        GLuint name = 0;
        const GLenum target = texture_target(textures_[s], name);
        if (bound_tex_[s] != name) {
            // BindTexture acts on the active unit, so the unit has to be selected first.
            // bound_tex_ records the name per unit to skip repeated binds, so code that binds
            // textures elsewhere must keep it in step.
            gl.ActiveTexture(GL_TEXTURE0 + s);
            gl.BindTexture(target, name);
            bound_tex_[s] = name;
        }
        if (sampler_dirty_[s])
            update_sampler(s);
    }
}

// Binds by the program's sampler masks instead of the key's stages. With ps_samplers 0b101 and
// ps_cube_samplers 0b100, unit 0 gets a 2D texture, unit 2 a cube map and unit 1 is skipped. It
// shares bound_tex_ with bind_textures, so a texture that function just bound is not bound twice.
void GlDevice::bind_shader_textures(const FfProgram& p)
{
    for (uint32_t s = 0; s < d3d9_max_texture_stages; ++s) {
        if (!((p.ps_samplers >> s) & 1))
            continue;
        const GLenum want = (p.ps_cube_samplers >> s) & 1 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        GLuint name = 0;
        // A texture of the other kind reads as none.
        if (texture_target(textures_[s], name) != want)
            name = 0;
        if (bound_tex_[s] != name) {
            gl.ActiveTexture(GL_TEXTURE0 + s);
            gl.BindTexture(want, name);
            bound_tex_[s] = name;
        }
        if (sampler_dirty_[s])
            update_sampler(s);
    }
}

// Brings GL in line with the device state before a draw: framebuffer, layout, key and program,
// uniforms, raster state, textures, then vertex attributes. With up set, the vertices come from
// that memory; otherwise they come from stream_. False means nothing may be drawn, though part of
// the GL state may already have changed.
bool GlDevice::prepare_draw(const uint8_t* up, uint32_t up_stride, uint32_t up_bytes)
{
    if (!target_)
        return false;
    bind_target_framebuffer();
    if (layout_dirty_) {
        layout_ = decl_ ? layout_from_declaration(decl_->elements) : layout_from_fvf(fvf_);
        // Returning before layout_dirty_ is cleared makes the next draw try the layout again.
        if (layout_.attribs.empty())
            return false;
        layout_dirty_ = false;
        key_dirty_ = true;
        // The attribute pointers depend on the layout as well as the buffer, so the record is
        // reset to force them to be set again even if the same buffer and offset are used.
        bound_vb_ = 0;
        bound_offset_ = ~0u;
    }
    if (key_dirty_) {
        FfKey k;
        build_key(k);
        // Serial 0 means no shader is set, so a real shader's serial must not be 0. If either
        // serial is set the program comes from shader_cache_, otherwise from cache_.
        const uint32_t vs = vs_ ? vs_->code.serial : 0, ps = ps_ ? ps_->code.serial : 0;
        if (vs || ps)
            shader_draw_key(k, vs != 0, ps != 0, tss_);
        // A dirty key often comes out the same, for instance after a state was set and put back.
        // The current program is then kept without a cache lookup. key_ is replaced only together
        // with program_, so the two always match.
        if (!program_ || std::memcmp(&k, &key_, sizeof k) != 0 || vs != program_vs_serial_ ||
            ps != program_ps_serial_) {
            key_ = k;
            program_ = vs || ps ? shader_cache_.get({vs_ ? &vs_->code.program : nullptr, vs},
                                                    {ps_ ? &ps_->code.program : nullptr, ps}, k)
                                : cache_.get(k);
            program_vs_serial_ = vs;
            program_ps_serial_ = ps;
            // The light slots of the new key may differ.
            ++revision_[ug_lights];
        }
        key_dirty_ = false;
    }
    if (!program_)
        return false;
    // Must precede upload_uniforms, which writes to the program in use. It stands outside the key
    // block because the wanted program can differ from the used one even when the key was clean.
    if (used_program_ != program_->program) {
        gl.UseProgram(program_->program);
        used_program_ = program_->program;
    }
    upload_uniforms(*program_);
    upload_shader_constants(*program_);
    apply_raster_state();
    bind_textures(key_);
    bind_shader_textures(*program_);
    GLuint vb;
    uint32_t offset, stride;
    if (up) {
        gl.BindBuffer(GL_ARRAY_BUFFER, up_buffer_);
        // BufferData copies the vertices, so the caller's memory is not needed after this. Giving
        // the buffer a new store each time also lets earlier draws still in flight keep the old
        // one.
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(up_bytes), up, GL_STREAM_DRAW);
        vb = up_buffer_;
        offset = 0;
        stride = up_stride;
        bound_vb_ = 0; // rebind: the store is new each time
    } else {
        if (!stream_ || !stream_stride_)
            return false;
        vb = stream_->name;
        offset = stream_offset_;
        stride = stream_stride_;
    }
    // VertexAttribPointer captures the buffer bound at the time of the call, so a new buffer,
    // offset or stride means setting every pointer again. A stream offset of 64 and an attribute
    // at byte 12 give 76.
    if (vb != bound_vb_ || offset != bound_offset_ || stride != bound_stride_) {
        gl.BindBuffer(GL_ARRAY_BUFFER, vb);
        uint32_t enabled = 0;
        for (const VertexAttrib& a : layout_.attribs) {
            gl.VertexAttribPointer(a.location, a.size, a.type, a.normalized, GLsizei(stride),
                                   reinterpret_cast<const void*>(uintptr_t(offset + a.offset)));
            enabled |= 1u << a.location;
        }
        // Only the arrays whose state differs are switched. Going from mask 0b0011 to 0b0101
        // enables array 2 and disables array 1. An array left on by an older layout would still
        // read through its old pointer.
        for (GLuint i = 0; i < attrib_count; ++i) {
            const uint32_t bit = 1u << i;
            if ((enabled & bit) && !(enabled_attribs_ & bit))
                gl.EnableVertexAttribArray(i);
            else if (!(enabled & bit) && (enabled_attribs_ & bit))
                gl.DisableVertexAttribArray(i);
        }
        enabled_attribs_ = enabled;
        // Memory draws are recorded as 0, so the next draw of either kind sets its pointers again.
        bound_vb_ = up ? 0 : vb;
        bound_offset_ = offset;
        bound_stride_ = stride;
    }
    return true;
}

// Checks the arguments and the vertex range before touching GL. A draw with no primitives succeeds
// even without a stream, but an unknown primitive type fails first.
HRESULT GlDevice::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t start_vertex, uint32_t count)
{
    GLenum mode;
    const uint32_t n = vertex_count(type, count, mode);
    if (mode == GL_INVALID_ENUM)
        return D3DERR_INVALIDCALL;
    if (count == 0)
        return D3D_OK;
    if (!stream_ || !stream_stride_)
        return D3DERR_INVALIDCALL;
    // Computed in 64 bits so that a large start vertex cannot wrap round and pass. Two list
    // triangles from vertex 4 with stride 32 and no offset end at (4 + 6) * 32 = 320 bytes. The
    // last vertex is counted at its full stride.
    const uint64_t end = uint64_t(stream_offset_) + (uint64_t(start_vertex) + n) * stream_stride_;
    if (end > stream_->bytes.size())
        return D3DERR_INVALIDCALL;
    if (!prepare_draw(nullptr, 0, 0))
        return D3DERR_INVALIDCALL;
    // The state has been applied by now. If target_drawn() returns false the GL call is left out
    // and the draw still reports success.
    if (target_drawn())
        gl.DrawArrays(mode, GLint(start_vertex), GLsizei(n));
    return D3D_OK;
}

HRESULT GlDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t base_vertex,
                                       uint32_t min_index, uint32_t num_vertices,
                                       uint32_t start_index, uint32_t count)
{
    GLenum mode;
    const uint32_t n = vertex_count(type, count, mode);
    if (mode == GL_INVALID_ENUM || !indices_)
        return D3DERR_INVALIDCALL;
    if (count == 0)
        return D3D_OK;
    const uint32_t size = indices_->desc.Format == D3DFMT_INDEX32 ? 4 : 2;
    // Checked before the index pointer is formed, since the loop below reads n indices from there.
    // Start 6 with 3 indices of 2 bytes needs 18 bytes.
    if ((uint64_t(start_index) + n) * size > indices_->bytes.size())
        return D3DERR_INVALIDCALL;
    // The named vertex range and every vertex an index reaches must lie in
    // the bound vertex buffer: GL would read past it.
    if (!stream_ || !stream_stride_ || stream_offset_ > stream_->bytes.size())
        return D3DERR_INVALIDCALL;
    // The number of whole vertices after the stream offset: (1000 - 40) / 32 = 30, so 0 to 29 are
    // valid. The offset test above keeps the unsigned subtraction from wrapping, and the stride
    // test prevents a division by zero.
    const int64_t have = int64_t((stream_->bytes.size() - stream_offset_) / stream_stride_);
    // base_vertex may be negative, so the sum is signed and 64 bits wide. A num_vertices of 0
    // skips this range test, but the indices themselves are still checked.
    const int64_t first = int64_t(base_vertex) + min_index;
    if (num_vertices != 0 && (first < 0 || first + num_vertices > have))
        return D3DERR_INVALIDCALL;
    const uint8_t* p = indices_->bytes.data() + size_t(start_index) * size;
    // Starting i at n skips the walk when all_within accepts the buffer for this base and vertex
    // count. Otherwise the indices this draw uses are read one by one, so a bad index outside the
    // drawn range does not fail the call.
    for (uint32_t i = indices_->all_within(base_vertex, have) ? n : 0; i < n; ++i, p += size) {
        // Zeroed first because a 16-bit index fills just two of the four bytes. With base -4 and
        // index 3 the vertex is -1, which is refused below.
        uint32_t idx = 0;
        std::memcpy(&idx, p, size);
        const int64_t v = int64_t(base_vertex) + idx;
        if (v < 0 || v >= have)
            return D3DERR_INVALIDCALL;
    }
    if (!prepare_draw(nullptr, 0, 0))
        return D3DERR_INVALIDCALL;
    // The index buffer is bound for every draw, as no record of it is kept. With it bound, the
    // pointer argument of the draw is a byte offset: start 6 with 16-bit indices gives 12.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_->name);
    if (target_drawn())
        gl.DrawElementsBaseVertex(mode, GLsizei(n), size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                  reinterpret_cast<const void*>(uintptr_t(start_index) * size),
                                  base_vertex);
    return D3D_OK;
}

HRESULT GlDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t count, const void* vertices,
                                  uint32_t stride)
{
    GLenum mode;
    const uint32_t n = vertex_count(type, count, mode);
    if (mode == GL_INVALID_ENUM || !vertices || stride == 0)
        return D3DERR_INVALIDCALL;
    if (count == 0)
        return D3D_OK;
    // The caller must supply at least n * stride readable bytes, as the size of the memory cannot
    // be checked here.
    const bool ok = prepare_draw(static_cast<const uint8_t*>(vertices), stride, n * stride);
    // As on the original device, stream 0 is unset after a draw from memory.
    stream_ = nullptr;
    // This happens before ok is tested, so a failed preparation also unsets the stream. Calls
    // refused earlier and draws of zero primitives have already returned and leave it set.
    stream_offset_ = stream_stride_ = 0;
    if (!ok)
        return D3DERR_INVALIDCALL;
    if (target_drawn())
        gl.DrawArrays(mode, 0, GLsizei(n));
    return D3D_OK;
}

} // namespace d3d9gl
