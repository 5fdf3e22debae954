// Per-bone scale, offset and rotation on a plane's own adjust frames, the
// bone upload to the skinning vertex shader, and the tangent space of
// vertex format 5.
#include "en3d/Plane.h"

#include "en3d/Math3D.h"
#include "en3d/Skin.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "en3d/VShader.h"
#include "en3d/VecMath.h"

#include <cmath>
#include <cstdio>
#include <vector>

using vecmath::cross_product;
using vecmath::dot_product;

namespace {

D3DVECTOR sub(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

D3DVECTOR scaled(const D3DVECTOR& a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}

void add_to(D3DVECTOR& a, const D3DVECTOR& b)
{
    a.x += b.x, a.y += b.y, a.z += b.z;
}

D3DVECTOR cross(const D3DVECTOR& a, const D3DVECTOR& b)
{
    D3DVECTOR r;
    return cross_product(r, a, b);
}

// Takes its argument by value because vector_normalize works in place; the caller's vector stays
// unchanged.
D3DVECTOR normalized(D3DVECTOR v)
{
    vecmath::vector_normalize(v);
    return v;
}

} // namespace

// The dirty mark is set before the callback, so a callback that looks at the frame already finds
// it changed. The callback is optional.
void Plane::frame_changed(Frame& f)
{
    f.dirty = 1;
    if (f.callback) {
        f.callback(f.user_data);
    }
}

// Writes only the three diagonal elements. The translation in row 4 stays, so an offset set
// earlier survives a new scale.
void Plane::set_frame_diagonal(Frame& f, float x, float y, float z)
{
    f.local._11 = x;
    f.local._22 = y;
    f.local._33 = z;
}

// Puts two extra frames around each bone, giving the chain parent, adjust, bone, compensation,
// former children. For a root A with child B the result is adjust A, A, compensation A, adjust B,
// B, whichever of the two comes first in the array. The flag makes it run once; a second pass
// would nest the frames again.
void Plane::link_adjust_frames()
{
    if (adjust_frames_linked || !frames || !adjust_frames || !compensation_frames) {
        return;
    }
    for (int i = 0; i < frame_count; ++i) {
        Frame& bone = frames[i];
        // The adjust frame takes over the bone's parent before the bone moves below it, as the
        // next line overwrites that parent.
        adjust_frames[i].set_parent(bone.parent);
        bone.set_parent(&adjust_frames[i]);
        // Each set_parent must take the child out of this list, which is what ends the loop. The
        // compensation frame joins the bone only afterwards, or it would be found here and made
        // its own parent.
        while (bone.first_child) {
            bone.first_child->set_parent(&compensation_frames[i]);
        }
        compensation_frames[i].set_parent(&bone);
    }
    adjust_frames_linked = 1;
}

// The scale goes on the adjust frame above the bone, and with compensate set the reciprocals go on
// the frame between the bone and its children. A factor of 2 thus meets 0.5 below the bone. The
// factors must not be 0 when compensating, since they are divisors.
void Plane::set_bone_scale(int bone, float sx, float sy, float sz, int compensate)
{
    if (bone < 0 || bone >= frame_count || !adjust_frames) {
        return;
    }
    link_adjust_frames();
    Frame& adjust = adjust_frames[bone];
    set_frame_diagonal(adjust, sx, sy, sz);
    frame_changed(adjust);
    Frame& comp = compensation_frames[bone];
    if (compensate) {
        set_frame_diagonal(comp, 1.0f / sx, 1.0f / sy, 1.0f / sz);
        comp.inherit_mode = 2;
    } else {
        set_frame_diagonal(comp, 1.0f, 1.0f, 1.0f);
        comp.inherit_mode = 0;
    }
    frame_changed(comp);
}

void Plane::set_bone_offset(int bone, float x, float y, float z)
{
    if (bone < 0 || bone >= frame_count || !adjust_frames) {
        return;
    }
    // The first use links the frames through a unit scale; any nonzero compensate value counts as
    // on. Once linked, this is skipped so that a scale set earlier is kept.
    if (!adjust_frames_linked) {
        set_bone_scale(bone, 1.0f, 1.0f, 1.0f, 2);
    }
    Frame& adjust = adjust_frames[bone];
    adjust.local._41 = x;
    adjust.local._42 = y;
    adjust.local._43 = z;
    frame_changed(adjust);
}

// The angles replace earlier ones and don't add to them, as the rotation is built from these three
// values alone.
void Plane::set_bone_angles(int bone, float a, float b, float c)
{
    if (bone < 0 || bone >= frame_count || !adjust_frames) {
        return;
    }
    if (!adjust_frames_linked) {
        set_bone_scale(bone, 1.0f, 1.0f, 1.0f, 2);
    }
    Frame& adjust = adjust_frames[bone];
    const float d1 = adjust.local._11, d2 = adjust.local._22, d3 = adjust.local._33;
    D3DMATRIX r;
    matrix_from_angles(r, a, b, c);
    matrix_copy_rotation(adjust.local, r);
    set_frame_diagonal(adjust, d1, d2, d3);
    frame_changed(adjust);
}

// Sends the world matrices as they stand, so they must be up to date before the call. Each bone
// takes three registers of four floats, so bone 5 starts at register 15, matching the bone x 3
// index in the vertices of format 7.
void Plane::upload_bones() const
{
    if (!frames) {
        return;
    }
    float rows[bone_batch * 12];
    for (int first = 0; first < frame_count; first += bone_batch) {
        const int n = frame_count - first < bone_batch ? frame_count - first : bone_batch;
        for (int i = 0; i < n; ++i) {
            D3DMATRIX t = frames[first + i].world;
            // Transposing moves the translation from row 4 into the fourth column, so three rows
            // carry the whole transform and the constant last one can be dropped. For the second
            // bone of a batch, its z translation lands at 12 + 2 * 4 + 3 = 23.
            vecmath::matrix_transpose(t);
            for (int r = 0; r < 3; ++r) {
                for (int k = 0; k < 4; ++k) {
                    rows[i * 12 + r * 4 + k] = t.m[r][k];
                }
            }
        }
        if (vshader_current()) {
            sys3d.vshader->set_constants(13, first * 3, n * 3, rows);
        }
    }
}

// Sums a tangent and a bitangent per triangle into its corners, then makes a perpendicular unit
// basis for each vertex. It returns 1 even if there was nothing to build, so callers must look at
// flag_tangents_built to know whether the basis exists.
int Plane::build_tangents()
{
    unshare();
    if (flags & flag_tangents_built) {
        return 1;
    }
    auto* v = static_cast<PlaneVertex5*>(vertex_array(5));
    if (vertex_format != 5 || !v) {
        return 1;
    }
    const D3DVECTOR zero{0.0f, 0.0f, 0.0f};
    std::vector<D3DVECTOR> tsum(static_cast<size_t>(vertex_count), zero);
    std::vector<D3DVECTOR> bsum(static_cast<size_t>(vertex_count), zero);
    for (int32_t i = 0; i < vertex_count; ++i) {
        v[i].tangent = v[i].normal2 = v[i].binormal = zero;
    }
    for (int32_t t = 0; t < primitive_count; ++t) {
        const PlanePrimitive& p = indices[t];
        // The 0xFFFF marker is at or above any vertex count up to 65535, so this test also keeps
        // the sums from being indexed out of range.
        if (p.a >= vertex_count || p.b >= vertex_count || p.c >= vertex_count) {
            continue; // lines, points
        }
        const PlaneVertex5 &a = v[p.a], &b = v[p.b], &c = v[p.c];
        const D3DVECTOR e1 = sub(b.pos, a.pos), e2 = sub(c.pos, a.pos);
        const float du1 = b.u - a.u, du2 = c.u - a.u, dv1 = b.v - a.v, dv2 = c.v - a.v;
        // Twice the signed area of the triangle in texture space, negative where the texture is
        // mirrored. With e1 = (1,0,0), e2 = (0,1,0) and texture steps (0.5,0) and (0,1), d is 0.5
        // and r is 2, giving the tangent (2,0,0) and bitangent (0,1,0). If all corners share one
        // texture coordinate, both vectors are zero and add nothing.
        const float d = du1 * dv2 - du2 * dv1;
        const float r = std::fabs(d) > 1e-30f ? 1.0f / d : 1e30f;
        D3DVECTOR tv = sub(scaled(e1, dv2), scaled(e2, dv1));
        D3DVECTOR bv = sub(scaled(e2, du1), scaled(e1, du2));
        tv = scaled(tv, r);
        bv = scaled(bv, r);
        for (uint16_t k : {p.a, p.b, p.c}) {
            add_to(tsum[k], tv);
            add_to(bsum[k], bv);
        }
    }
    for (int32_t i = 0; i < vertex_count; ++i) {
        const D3DVECTOR n = normalized(v[i].normal);
        D3DVECTOR t = tsum[static_cast<size_t>(i)];
        // Vertices without a usable triangle get an arbitrary start direction. With the normal
        // (0,0,1), the projection below turns it into (0.707, 0.707, 0).
        if (t.x == 0.0f && t.y == 0.0f && t.z == 0.0f) {
            t = {1.0f, 1.0f, 1.0f};
        }
        // Records on which side of normal and tangent the summed bitangent lies, so mirrored
        // texture parts get the other cross product order. The binormal chosen below points
        // against the summed bitangent, that is, against growing v.
        const float h =
            dot_product(cross(n, t), bsum[static_cast<size_t>(i)]) >= 0.0f ? 1.0f : -1.0f;
        const D3DVECTOR tp = normalized(sub(t, scaled(n, dot_product(n, t))));
        v[i].tangent = tp;
        v[i].normal2 = n;
        v[i].binormal = normalized(h > 0.0f ? cross(tp, n) : cross(n, tp));
    }
    flags |= flag_tangents_built;
    return 1;
}

// Needs build_tangents() to have run, and works once per plane because a second run would append
// the vertices again. It returns 0 when it adds nothing for these reasons.
int Plane::add_skin_tangents(Skin* skin)
{
    if (!skin || !(flags & flag_tangents_built) || vertex_format != 5 ||
        (flags & flag_skin_tangents)) {
        return 0;
    }
    const auto* v = static_cast<const PlaneVertex5*>(vertex_array(5));
    const int n = skin->vertex_count();
    const int first2 = skin->add_vertices_2(n);
    const int first3 = skin->add_vertices_3(n);
    const D3DVECTOR zero{0.0f, 0.0f, 0.0f};
    for (int i = 0; v && i < n && i < vertex_count; ++i) {
        const int k_n = skin->influence_count(i);
        for (int k = 0; k < k_n; ++k) {
            const int bone = skin->influence(i, k).bone;
            const float weight = skin->influence(i, k).weight;
            // Bones and weights repeat those of the skin vertex, so the basis follows the same
            // bones as the position. The offset is zero because a direction has no place of its
            // own.
            skin->add_bone_2(first2 + i, bone, zero, v[i].tangent, weight);
            skin->add_bone_3(first3 + i, bone, zero, v[i].binormal, weight);
        }
    }
    flags |= flag_skin_tangents;
    return 1;
}

// Gives the direction for corner a, using only that corner's normal, which must have unit length
// for the projection to flatten the edges fully. Negating both u steps on mirrored triangles keeps
// the result pointing against growing v. Edges (1,0,0) and (0,1,0) with u steps 1 and 0 and v
// steps 0 and 1 give (0,-1,0), and so does a u step of -1.
D3DVECTOR& Plane::triangle_tangent(D3DVECTOR& out, const PlaneVertex1& a, const PlaneVertex1& b,
                                   const PlaneVertex1& c)
{
    const D3DVECTOR& n = a.normal;
    D3DVECTOR e1 = sub(b.pos, a.pos), e2 = sub(c.pos, a.pos);
    e1 = sub(e1, scaled(n, dot_product(n, e1)));
    e2 = sub(e2, scaled(n, dot_product(n, e2)));
    float du1 = b.u - a.u, du2 = c.u - a.u;
    const float dv1 = b.v - a.v, dv2 = c.v - a.v;
    if (du1 * dv2 < du2 * dv1) {
        du1 = -du1;
        du2 = -du2;
    }
    out = normalized(sub(scaled(e1, du2), scaled(e2, du1)));
    return out;
}

// Replaces the first material's height texture by a bump map named after it, so "brick" becomes
// "brick-EB". A map already known under that name is reused. On failure the slot keeps its old
// texture and the result is false.
bool Plane::make_bump_map()
{
    if (material_count < 1 || !materials[0].textures[0]) {
        return false;
    }
    PlaneMaterial& m = materials[0];
    char name[Texture::name_size + 4];
    std::snprintf(name, sizeof name, "%s-EB", m.textures[0]->name);
    // The old height texture is kept by the manager while the slot changes.
    const int32_t keep = texture_mgr.keep;
    texture_mgr.keep = -5000;
    bool made = false;
    if (Texture* found = texture_mgr.find(name)) {
        m.set_texture(0, found);
        made = true;
    } else if (m.textures[0]->kind == Texture::kind_plain) {
        auto* heights = static_cast<TextureBasic*>(m.textures[0])->texture;
        IDirect3DTexture9* map = nullptr;
        TextureBump::make_bump_map(heights, &map, 1, false);
        if (map) {
            TextureBasic* t = texture_mgr.create_basic();
            t->adopt(map, Texture::kind_plain);
            map->Release();
            // The name is what lets a later call find this map instead of computing it again.
            t->set_name(name);
            m.set_texture(0, t);
            // Gives up the creator's hold only after the material has taken the texture.
            texture_mgr.release(t);
            made = true;
        }
    }
    // Every path after the change of keep must come through here, so an early return above would
    // leave the manager with the temporary value.
    texture_mgr.keep = keep;
    return made;
}
