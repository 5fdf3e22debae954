// Planar reflections: the scene rendered a second time through a camera
// mirrored in one flat triangle of the plane, either into a render-target
// texture that the mirror material samples through the returned texture
// matrix, or straight into the frame where the stencil buffer shows the
// mirror. Every way out leaves the device's targets, viewport and
// transforms as they were, and gives back every surface reference taken.
#include "en3d/Plane.h"
#include "en3d/SavedTargets.h"

#include "d3dx9/D3DX9Math.h"
#include "en3d/Camera.h"
#include "en3d/Math3D.h"
#include "en3d/Scene.h"
#include "en3d/Sys3D.h"
#include "en3d/VShader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float half_pi = 1.57079632679f;

bool reflecting_format(int f)
{
    return f == 1 || f == 2 || f == 4 || f == 5 || f == 8 || f == 9;
}

template <class T> void release_com(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// a x b: a applies first.
D3DXMATRIX times(const D3DMATRIX& a, const D3DMATRIX& b)
{
    return D3DXMATRIX(a) * D3DXMATRIX(b);
}

// On the device and in the layer's copies that the draw state reads.
void set_view(const D3DMATRIX& m)
{
    sys3d.set_transform(D3DTS_VIEW, m);
    sys3d.view_matrix = m;
}

void set_projection(const D3DMATRIX& m)
{
    sys3d.set_transform(D3DTS_PROJECTION, m);
    sys3d.projection_matrix = m;
}

D3DVECTOR position_of(const Plane& p, int32_t vertex)
{
    int32_t stride = 0;
    const auto* base = static_cast<const uint8_t*>(p.get_vertex(&stride));
    D3DVECTOR v;
    std::memcpy(&v, base + static_cast<size_t>(vertex) * static_cast<size_t>(stride), sizeof v);
    return v;
}

// The mirror through three points with its reflection; false when the
// points span no plane.
bool make_mirror(const D3DVECTOR& p0, const D3DVECTOR& p1, const D3DVECTOR& p2, D3DXPLANE& mirror,
                 D3DXMATRIX& reflection)
{
    plane_from_points(mirror, p0, p1, p2);
    if (mirror.a == 0.0f && mirror.b == 0.0f && mirror.c == 0.0f) {
        return false;
    }
    D3DXMatrixReflect(&reflection, &mirror);
    return true;
}

// The main camera's look direction reflected, and the heading and pitch of
// a view along it.
D3DVECTOR reflected_look(Camera* camera, const D3DXMATRIX& reflection, float& yaw, float& pitch)
{
    const D3DMATRIX world = camera->get_world_matrix();
    D3DVECTOR at;
    matrix_get_at(at, world);
    D3DXVECTOR3 r(at);
    D3DXVec3TransformNormal(&r, &r, &reflection);
    D3DXVec3Normalize(&r, &r);
    yaw = std::atan2(r.y, r.x);
    const float s = -r.z;
    pitch = s <= -1.0f ? -half_pi : s >= 1.0f ? half_pi : std::asin(s);
    return r;
}

// Bit 4 of the render options of the camera's scene.
void set_option_bit4(Camera* camera, bool on)
{
    if (camera->scene) {
        camera->scene->set_option_bit4(on);
    }
}

// A camera set up as the main one, looking at the mirrored point along the
// reflected direction.
Camera* mirror_camera(Camera* main, const D3DXMATRIX& reflection, float yaw, float pitch,
                      bool stencil_mirror)
{
    Camera* mirrored = Camera::create();
    mirrored->copy_setup(*main, stencil_mirror);
    CameraView view = main->get_view();
    D3DXVECTOR3 point(view.focus);
    D3DXVec3TransformCoord(&point, &point, &reflection);
    view.focus = point;
    view.heading = yaw;
    view.pitch = pitch;
    view.roll = 0.0f;
    mirrored->copy_view(view);
    mirrored->update_matrices();
    return mirrored;
}

} // namespace

bool Plane::render_reflection(int m, Camera* camera, IDirect3DTexture9* target,
                              D3DMATRIX& texture_matrix)
{
    IDirect3DDevice9* dev = sys3d.device;
    if (!dev || !target || !reflecting_format(vertex_format) || m < 0 || m >= material_count ||
        !indices) {
        return false;
    }

    // The first triangle of the material's range.
    int32_t first = -1;
    int32_t end = primitive_count;
    if (material_count == 1) {
        first = 0;
    } else if (material_ends) {
        first = m == 0 ? 0 : material_ends[m - 1];
        end = material_ends[m];
    } else {
        for (int32_t i = 0; i < primitive_count && first < 0; ++i) {
            if (primitive_materials[i] == m) {
                first = i;
            }
        }
    }
    if (first < 0 || first >= end || first >= primitive_count) {
        return false;
    }
    const PlanePrimitive& tri = indices[first];
    if (tri.c == no_vertex || tri.a >= vertex_count || tri.b >= vertex_count ||
        tri.c >= vertex_count) {
        return false;
    }
    D3DVECTOR p[3] = {position_of(*this, tri.a), position_of(*this, tri.b),
                      position_of(*this, tri.c)};
    if (!world_space && frames) {
        frames[0].update(true);
        const D3DXMATRIX world(frames[0].world);
        for (D3DVECTOR& v : p) {
            D3DXVECTOR3 x(v);
            D3DXVec3TransformCoord(&x, &x, &world);
            v = x;
        }
    }
    // The mirror always lies flat.
    p[1].z = p[2].z = p[0].z;

    D3DXPLANE mirror;
    D3DXMATRIX reflection;
    if (!make_mirror(p[0], p[1], p[2], mirror, reflection)) {
        return false;
    }
    const D3DMATRIX camera_world = camera->get_world_matrix();
    D3DVECTOR eye;
    matrix_get_pos(eye, camera_world);
    if (plane_distance(mirror, eye) < 0.0f) {
        return false;
    }
    float yaw = 0.0f, pitch = 0.0f;
    const D3DVECTOR r = reflected_look(camera, reflection, yaw, pitch);

    // The shared reflection depth buffer grows to the target.
    D3DSURFACE_DESC desc{};
    if (FAILED(target->GetLevelDesc(0, &desc))) {
        return false;
    }
    const int32_t width = static_cast<int32_t>(desc.Width);
    const int32_t height = static_cast<int32_t>(desc.Height);
    RenderTarget<IDirect3DSurface9>& depth = sys3d.depth_buffer;
    if (depth.width < width || depth.height < height) {
        const int32_t w = std::max(depth.width, width);
        const int32_t h = std::max(depth.height, height);
        sys3d.release_depth_buffer();
        sys3d.create_depth_buffer(w, h);
    }
    if (!depth.object) {
        return false;
    }

    // The camera and the scene come first, so that a failing begin-scene
    // finds the device untouched.
    Camera* mirrored = mirror_camera(camera, reflection, yaw, pitch, false);
    if (FAILED(dev->BeginScene())) {
        mirrored->destroy();
        return false;
    }

    SavedTargets saved;
    saved.save(dev);
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(target->GetSurfaceLevel(0, &surface)) || !surface ||
        FAILED(dev->SetRenderTarget(0, surface)) ||
        FAILED(dev->SetDepthStencilSurface(depth.object))) {
        saved.restore(dev);
        release_com(surface);
        dev->EndScene();
        mirrored->destroy();
        return false;
    }

    const bool option_bit4 = camera->scene && camera->scene->get_option_bit4();
    set_option_bit4(camera, false);
    const bool fog = camera->is_fog_enabled();
    camera->set_fog_enabled(false);

    // The reflection's view and projection.
    const D3DXMATRIX main_view(camera->get_view_matrix());
    const D3DXMATRIX main_projection(camera->get_projection_matrix());
    D3DXMATRIX view = times(reflection, main_view);
    D3DXMATRIX projection = main_projection;
    const D3DXVECTOR3 normal(mirror.a, mirror.b, mirror.c);
    if (sys3d.user_clip_planes < 1) {
        const D3DXVECTOR3 rr(r);
        if (D3DXVec3Dot(&normal, &rr) > 0.0f) {
            // No clip plane: the mirror becomes the near plane of an
            // oblique projection in the main camera's view space.
            const D3DXVECTOR3 e1 = D3DXVECTOR3(p[1]) - D3DXVECTOR3(p[0]);
            const D3DXVECTOR3 e2 = D3DXVECTOR3(p[2]) - D3DXVECTOR3(p[0]);
            D3DXVECTOR3 n, at(p[0]);
            D3DXVec3Cross(&n, &e1, &e2);
            D3DXVec3Normalize(&n, &n);
            D3DXVec3TransformNormal(&n, &n, &main_view);
            D3DXVec3TransformCoord(&at, &at, &main_view);
            D3DXPLANE v;
            D3DXPlaneFromPointNormal(&v, &at, &n);
            D3DXMATRIX view_reflection;
            D3DXMatrixReflect(&view_reflection, &v);
            view = main_view * view_reflection;
            // A mirror seen edge on has no oblique near plane.
            const float near_distance = camera->projection_distance;
            const D3DXMATRIX& P = main_projection;
            if (v.c != 0.0f && P._11 != 0.0f && P._22 != 0.0f) {
                const float q = -v.d / v.c;
                const float a = v.a / v.c, b = v.b / v.c;
                const float denominator = near_distance + std::fabs(a) * near_distance / P._11 +
                                          std::fabs(b) * near_distance / P._22 - q;
                if (denominator != 0.0f) {
                    const float s = near_distance / denominator;
                    projection._13 = a * s;
                    projection._23 = b * s;
                    projection._33 = s;
                    projection._43 = -q * s;
                    projection._14 = 0.0f;
                    projection._24 = 0.0f;
                    projection._34 = 1.0f;
                    projection._44 = 0.0f;
                }
            }
        }
    } else {
        D3DXPLANE clip = mirror;
        clip.d += 0.0001f;
        const D3DXPLANE world = clip;
        D3DXPLANE shader = world;
        const D3DXMATRIX& P = main_projection;
        if (sys3d.vshader && P._11 != 0.0f && P._22 != 0.0f && P._43 != 0.0f) {
            // Shaders clip in clip space: the plane through the mirrored
            // view, then through the projection.
            D3DXVECTOR3 at = normal * -clip.d, n = normal;
            D3DXVec3TransformCoord(&at, &at, &view);
            D3DXVec3TransformNormal(&n, &n, &view);
            D3DXPLANE c;
            D3DXPlaneFromPointNormal(&c, &at, &n);
            shader = {c.a / P._11, c.b / P._22, c.d / P._43, c.c - (c.d / P._43) * P._33};
        }
        mirrored->set_device_clip_plane(0, true, world, shader);
    }
    set_view(view);
    set_projection(projection);
    vshader_mark_stale(0x40 | 0x80);

    uint32_t clear = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER;
    if (sys3d.stencil_bits > 0) {
        clear |= D3DCLEAR_STENCIL;
    }
    dev->Clear(0, nullptr, clear, 0xFF000000u, 1.0f, 0);
    mirrored->add_clip_plane(mirror);
    sys3d.set_reflection_pass(true);

    mirrored->set_level_limits(part_values[0], part_values[1]);
    if (mirrored->scene && mirrored->scene->is_ready()) {
        mirrored->set_level_filter(true);
        mirrored->set_reference_height(p[0].z);
        mirrored->scene->render(mirrored);
        mirrored->set_level_filter(false);
    }

    sys3d.set_reflection_pass(false);
    dev->EndScene();
    saved.restore(dev);
    set_view(main_view);
    set_projection(main_projection);
    vshader_mark_stale(0x40 | 0x80);
    release_com(surface);
    set_option_bit4(camera, option_bit4);
    camera->set_fog_enabled(fog);

    // Clip space to texels: x from -1..1 to 0..1, y from 1..-1 to 0..1.
    D3DXMATRIX to_texels;
    D3DXMatrixIdentity(&to_texels);
    to_texels._11 = 0.5f;
    to_texels._22 = -0.5f;
    to_texels._41 = 0.5f;
    to_texels._42 = 0.5f;
    texture_matrix = projection * to_texels;
    mirrored->destroy();
    return true;
}

void Plane::render_mirror(Camera* camera)
{
    IDirect3DDevice9* dev = sys3d.device;
    // Without a stencil buffer the mirrored scene would cover the frame.
    if (!dev || !indices || sys3d.stencil_bits < 1 || !reflecting_format(vertex_format)) {
        return;
    }
    int32_t m = -1;
    for (int32_t i = 0; i < material_count; ++i) {
        if (materials[i].blend_mode == 26) {
            m = i;
        }
    }
    if (m < 0) {
        return;
    }
    int32_t e = -1;
    if (material_count == 1) {
        e = 0;
    } else if (material_ends) {
        e = material_ends[m] - 1;
    } else {
        for (int32_t i = primitive_count - 1; i >= 0 && e < 0; --i) {
            if (primitive_materials[i] == m) {
                e = i;
            }
        }
    }
    // Mirror ranges are stored unindexed: triangle e is vertices 3e to 3e + 2.
    if (e < 0 || e >= primitive_count || 3 * static_cast<int64_t>(e) + 2 >= vertex_count) {
        return;
    }
    const D3DVECTOR p0 = position_of(*this, 3 * e);
    const D3DVECTOR p1 = position_of(*this, 3 * e + 1);
    const D3DVECTOR p2 = position_of(*this, 3 * e + 2);
    D3DXPLANE mirror;
    D3DXMATRIX reflection;
    if (!make_mirror(p0, p1, p2, mirror, reflection)) {
        return;
    }
    float yaw = 0.0f, pitch = 0.0f;
    reflected_look(camera, reflection, yaw, pitch);
    Camera* mirrored = mirror_camera(camera, reflection, yaw, pitch, true);
    // Before the stencil is touched, so that a failure changes nothing.
    if (FAILED(dev->BeginScene())) {
        mirrored->destroy();
        return;
    }

    // Where the mirror is visible the stencil becomes 1.
    dev->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0);
    sys3d.set_rs_stencilenable(1);
    dev->SetRenderState(D3DRS_STENCILREF, 1);
    dev->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
    dev->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    dev->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    dev->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
    if (sys3d.rs_cache[rs_colorwriteenable] != 0) {
        sys3d.set_rs_colorwriteenable(0);
    }
    draw(camera, 1);
    draw(camera, 2);
    sys3d.set_rs_colorwriteenable(0xF);
    dev->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    dev->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);

    // The mirrored scene inside the mark.
    const D3DXMATRIX main_view(camera->get_view_matrix());
    set_view(times(reflection, main_view));
    vshader_mark_stale(0x40);
    dev->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    mirrored->add_clip_plane(mirror);
    sys3d.set_rs(rs_cullmode, D3DCULL_CCW);
    mirrored->set_level_filter(true);
    mirrored->set_reference_height(p0.z);
    if (mirrored->scene) {
        mirrored->scene->render(mirrored);
    }
    sys3d.set_rs(rs_cullmode, D3DCULL_CW);

    set_view(main_view);
    vshader_mark_stale(0x40);
    sys3d.set_rs_stencilenable(0);
    dev->EndScene();
    mirrored->destroy();
}
