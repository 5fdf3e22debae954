#include "en3d/Portal.h"

#include "en3d/Camera.h"
#include "en3d/SceneSector.h"
#include "en3d/VecMath.h"

#include <cmath>

namespace {

// The point the view record looks from.
const D3DVECTOR& view_point(const Camera* camera)
{
    return camera->view.focus;
}

bool perspective(const Camera* camera)
{
    return camera->view.kind == 0;
}

float distance_f(const D3DXPLANE& p, const D3DVECTOR& v)
{
    return static_cast<float>(plane_distance(p, v));
}

D3DXPLANE negated(const D3DXPLANE& p)
{
    return D3DXPLANE(-p.a, -p.b, -p.c, -p.d);
}

} // namespace

void Portal::unlink()
{
    sector_a = nullptr;
    sector_b = nullptr;
}

void Portal::set_corners(const D3DVECTOR& p0, const D3DVECTOR& p1, const D3DVECTOR& p2,
                         const D3DVECTOR& p3)
{
    D3DVECTOR e0, e1, e2, n0, n1;
    vector_subtract(e0, p1, p0);
    vector_subtract(e1, p2, p1);
    vector_subtract(e2, p3, p2);
    vecmath::cross_product(n0, e0, e1);
    vecmath::cross_product(n1, e1, e2);
    const float d = vecmath::dot_product(n0, n1);
    corners[0] = p0;
    corners[1] = d < 0.0f ? p2 : p1;
    corners[2] = d < 0.0f ? p1 : p2;
    corners[3] = p3;
    plane_from_points(plane, corners[0], corners[1], corners[2]);
    box_set(box, corners[0]);
    for (int i = 1; i < 4; ++i) {
        box_extend(box, corners[i]);
    }
}

bool Portal::link(SceneSector* x, uint8_t enter_x, SceneSector* y, uint8_t enter_y)
{
    if (!x || !y) {
        return false;
    }
    x->add_portal(this);
    y->add_portal(this);
    D3DVECTOR centre;
    box_center(x->box, centre);
    if (distance_f(plane, centre) >= 0.0f) {
        sector_a = x;
        enter_a = enter_x;
        sector_b = y;
        enter_b = enter_y;
    } else {
        sector_a = y;
        enter_a = enter_y;
        sector_b = x;
        enter_b = enter_x;
    }
    return true;
}

SceneSector* Portal::other_sector(const SceneSector* s) const
{
    if (s == sector_a) {
        return sector_b;
    }
    if (s == sector_b) {
        return sector_a;
    }
    return nullptr;
}

bool Portal::faces(const SceneSector* s, Camera* camera) const
{
    const float t = distance_f(plane, view_point(camera));
    if (s == sector_a) {
        if (!enter_b || t <= 0.0f) {
            return false;
        }
    } else if (s == sector_b) {
        if (!enter_a || t >= 0.0f) {
            return false;
        }
    }
    return in_camera(camera);
}

bool Portal::in_camera(Camera* camera) const
{
    return camera->test_box(box) != 0;
}

bool Portal::all_in_front(const D3DXPLANE* planes, int n) const
{
    for (int i = 0; i < n; ++i) {
        float low = 0.0f, high = 0.0f;
        plane_box_distances(planes[i], box, low, high);
        if (high < 0.0f) {
            return false;
        }
    }
    return true;
}

bool Portal::clip_planes(const SceneSector* s, Camera* camera, const D3DXPLANE* in, int n_in,
                         D3DXPLANE* out, int& n_out) const
{
    // The keep marks have room for six input planes.
    if (n_in < 0 || n_in > max_in_planes) {
        return false;
    }
    if (!other_sector(s) || !faces(s, camera)) {
        return false;
    }
    uint32_t frustum_mask[4] = {}, input_mask[4] = {};
    for (int i = 0; i < 4; ++i) {
        for (int p = 1; p <= 5; ++p) {
            D3DXPLANE f;
            camera->get_frustum_plane(p, f);
            if (distance_f(f, corners[i]) < 0.0f) {
                frustum_mask[i] |= 1u << p;
            }
        }
        for (int k = 0; k < n_in; ++k) {
            if (distance_f(in[k], corners[i]) < 0.0f) {
                input_mask[i] |= 1u << k;
            }
        }
    }
    n_out = 0;
    bool keep[max_in_planes] = {};
    if (perspective(camera)) {
        const D3DVECTOR& eye = view_point(camera);
        D3DVECTOR centre{0.0f, 0.0f, 0.0f};
        for (const D3DVECTOR& c : corners) {
            vector_add_to(centre, c);
        }
        vector_scale_in_place(centre, 0.25f);
        D3DXPLANE q;
        plane_from_points(q, eye, corners[0], corners[1]);
        const bool flip = distance_f(q, centre) < 0.0f;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) & 3;
            const uint32_t common = input_mask[i] & input_mask[j];
            if (common) {
                for (int k = 0; k < n_in; ++k) {
                    if (common & (1u << k)) {
                        keep[k] = true;
                    }
                }
                continue;
            }
            if (frustum_mask[i] & frustum_mask[j]) {
                continue;
            }
            D3DXPLANE e;
            plane_from_points(e, eye, corners[i], corners[j]);
            out[n_out++] = flip ? negated(e) : e;
        }
    }
    for (int k = 0; k < n_in; ++k) {
        if (keep[k]) {
            out[n_out++] = in[k];
        }
    }
    return true;
}

bool Portal::pass(const SceneSector* s, Camera* camera, Camera* copy) const
{
    if (!other_sector(s) || !faces(s, camera)) {
        return false;
    }
    if (!copy->has_targets()) {
        copy->create_frame();
    }
    copy->copy_view(camera->view);
    copy->set_viewport(camera->target, camera->depth_target, camera->left, camera->top,
                       camera->right, camera->bottom);
    copy->set_clip(camera->near, camera->far_perspective, camera->far_orthographic);
    copy->set_pass(0, 0, camera->background);
    copy->set_render_list(camera->scene);
    const float* b = camera->bounds;
    copy->set_bounds(static_cast<int32_t>(b[0]), static_cast<int32_t>(b[1]),
                     static_cast<int32_t>(b[2]), static_cast<int32_t>(b[3]),
                     static_cast<int32_t>(b[4]), static_cast<int32_t>(b[5]));
    copy->set_fog_enabled(camera->is_fog_enabled());
    copy->set_fog_mode(camera->get_fog_mode());
    const uint32_t fc = camera->fog_color;
    copy->set_fog_color(Color{static_cast<uint8_t>(fc >> 16), static_cast<uint8_t>(fc >> 8),
                              static_cast<uint8_t>(fc), static_cast<uint8_t>(fc >> 24)});
    copy->set_fog_range(camera->fog_start, camera->fog_end);
    copy->set_fog_params(camera->fog_density, camera->fog_high, camera->fog_low);
    copy->update_matrices();
    copy->clear_clip_planes();
    if (!perspective(camera)) {
        return true;
    }
    const D3DVECTOR& eye = view_point(camera);
    D3DVECTOR centre{0.0f, 0.0f, 0.0f};
    for (const D3DVECTOR& c : corners) {
        vector_add_to(centre, c);
    }
    vector_scale_in_place(centre, 0.25f);
    D3DXPLANE q;
    plane_from_points(q, eye, corners[0], corners[1]);
    const bool flip = distance_f(q, centre) < 0.0f;
    for (int i = 0; i < 4; ++i) {
        D3DXPLANE e;
        plane_from_points(e, eye, corners[i], corners[(i + 1) & 3]);
        copy->add_clip_plane(flip ? negated(e) : e);
    }
    return true;
}
