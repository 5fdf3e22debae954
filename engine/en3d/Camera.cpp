#include "en3d/Camera.h"

#include "en3d/Frame.h"
#include "en3d/Math3D.h"
#include "en3d/Reorder.h"
#include "en3d/Scene.h"
#include "en3d/Sys3D.h"
#include "r3u/R3u.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float pitch_limit = 1.5725416f;
constexpr float roll_limit = 0.0017453f;

const D3DXPLANE clip_space_planes[6] = {
    {0.0f, 0.0f, 0.0f, 0.0f},     {-0.99999f, 0.0f, 0.0f, 1.0f}, {0.0f, -0.99999f, 0.0f, 1.0f},
    {0.99999f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.99999f, 0.0f, 1.0f},  {0.0f, 0.0f, -1.0f, 1.0f},
};

[[maybe_unused]] D3DXPLANE plane_through(const D3DVECTOR& p0, const D3DVECTOR& p1,
                                         const D3DVECTOR& p2)
{
    D3DXPLANE p;
    const D3DXVECTOR3 a(p0), b(p1), c(p2);
    D3DXPlaneFromPoints(&p, &a, &b, &c);
    D3DXPlaneNormalize(&p, &p);
    return p;
}

} // namespace

CameraView CameraView::defaults()
{
    CameraView v{};
    v.distance = 100.0f;
    v.fov = 1.0f;
    v.ortho_scale = 1.0f;
    return v;
}

void CameraView::pan(float across, float back)
{
    const float c = std::cos(3.14159265f - heading), s = std::sin(3.14159265f - heading);
    focus.x += c * back + s * across;
    focus.y += c * across - s * back;
}

Camera::Camera()
    : inverse_world(matrix_identity()), projection(matrix_identity()),
      screen_matrix(matrix_identity()), device_view_projection(matrix_identity()),
      device_view(matrix_identity()), mirrored_world(matrix_identity()),
      device_projection(matrix_identity())
{}

Camera::~Camera()
{
    release();
}

Camera* Camera::create()
{
    Camera* c = new Camera;
    c->create_frame();
    return c;
}

void Camera::destroy()
{
    delete this;
}

void Camera::create_frame()
{
    if (!frame) {
        frame = new Frame(this, &Camera::on_frame_changed);
    }
    view = CameraView::defaults();
    previous_view = view;
    near = 1.0f;
    far_perspective = 8193.0f;
    far_orthographic = 16385.0f;
    far = far_perspective;
    fog_start = 0.0f;
    fog_end = 10000.0f;
    fog_density = 0.005f;
    clear_target = 1;
    clear_depth = 1;
    background = {0, 0, 0, 255};
    adaptive_distance_max = 65536.0f;
    shadow_map_size = 1024;
    depth_shadow_mode = 1;
    matrices_dirty = 1;
}

void Camera::release()
{
    delete reorder;
    reorder = nullptr;
    if (frame) {
        frame->detach();
        delete frame;
        frame = nullptr;
    }
}

void Camera::on_frame_changed(void* camera)
{
    static_cast<Camera*>(camera)->invalidate_matrices();
}

void Camera::set_viewport(IDirect3DSurface9* t, IDirect3DSurface9* d, int32_t l, int32_t tp,
                          int32_t r, int32_t b)
{
    if (t) {
        target = t;
    }
    if (d) {
        depth_target = d;
    }
    left = l;
    top = tp;
    right = r;
    bottom = b;
    width = r - l + 1;
    height = b - tp + 1;
    invalidate_matrices();
}

void Camera::set_clip(float n, float fp, float fo)
{
    if (n > 0.0f) {
        near = n;
    }
    if (fp > 0.0f) {
        far_perspective = fp;
    }
    if (fo > 0.0f) {
        far_orthographic = fo;
    }
    invalidate_matrices();
}

void Camera::set_pass(uint8_t clear_colour, uint8_t clear_z, const Color& colour)
{
    clear_target = clear_colour;
    clear_depth = clear_z;
    background = colour;
}

void Camera::copy_view(const CameraView& v)
{
    previous_view = view;
    view = v;
    invalidate_matrices();
}

void Camera::set_bounds(int32_t x_min, int32_t y_min, int32_t x_max, int32_t y_max, int32_t z_min,
                        int32_t z_max)
{
    const int32_t b[6] = {x_min, y_min, x_max, y_max, z_min, z_max};
    for (int i = 0; i < 6; ++i) {
        bounds[i] = static_cast<float>(b[i]);
    }
}

int Camera::clamp_view(CameraView*, bool) const
{
    return 0;
}

bool Camera::update_matrices()
{
    return false;
}

bool Camera::has_targets() const
{
    return frame && target && depth_target;
}

bool Camera::is_ready() const
{
    return false;
}

void Camera::copy_setup(const Camera& main, bool stencil_mirror)
{
    scene = main.scene;
    if (stencil_mirror) {
        fog_enabled = main.fog_enabled;
    }
}

const D3DMATRIX& Camera::frame_world()
{
    static const D3DMATRIX identity = matrix_identity();
    return frame ? frame->world : identity;
}

const D3DMATRIX& Camera::get_world_matrix()
{
    update_matrices();
    return frame_world();
}

const D3DMATRIX& Camera::get_inverse_world_matrix()
{
    update_matrices();
    return inverse_world;
}

const D3DMATRIX& Camera::get_view_matrix()
{
    update_matrices();
    return device_view;
}

const D3DMATRIX& Camera::get_projection_matrix()
{
    update_matrices();
    return device_projection;
}

const D3DMATRIX& Camera::get_camera_projection()
{
    update_matrices();
    return projection;
}

const D3DMATRIX& Camera::get_mirrored_world_matrix()
{
    update_matrices();
    return mirrored_world;
}

const D3DMATRIX& Camera::get_view_projection_matrix()
{
    update_matrices();
    return device_view_projection;
}

void Camera::add_clip_plane(const D3DXPLANE& plane)
{
    if (clip_plane_count < max_clip_planes) {
        clip_planes[clip_plane_count++] = plane;
    }
}

bool Camera::world_to_screen(const D3DVECTOR&, int32_t& x, int32_t& y, float* depth)
{
    x = y = 0;
    if (depth) {
        *depth = 0.0f;
    }
    return false;
}

bool Camera::screen_to_viewport(int32_t x, int32_t y, int32_t& vx, int32_t& vy) const
{
    vx = x - left;
    vy = y - top;
    return x >= left && x <= right && y >= top && y <= bottom;
}

bool Camera::viewport_to_screen(int32_t vx, int32_t vy, int32_t& x, int32_t& y) const
{
    x = vx + left;
    y = vy + top;
    return vx >= 0 && vx < width && vy >= 0 && vy < height;
}

D3DVECTOR* Camera::pick_ray(int32_t, int32_t, D3DVECTOR out[2])
{
    out[0] = out[1] = eye;
    return out;
}

int Camera::test_sphere(const D3DVECTOR&, float)
{
    return 2;
}

int Camera::test_sphere_margin(const Sphere3& sphere, float margin)
{
    return test_sphere(sphere.centre, sphere.radius + margin);
}

int Camera::test_box(const Box3&)
{
    return 2;
}

int Camera::test_box_sides(const Box3&)
{
    return 2;
}

bool Camera::test_polygon(int, const D3DVECTOR*)
{
    return true;
}

float Camera::frustum_outside_distance(float, float, float)
{
    return 0.0f;
}

bool Camera::sphere_within_cull_distance(const Sphere3&)
{
    return true;
}

bool Camera::box_within_cull_distance(const Box3&)
{
    return true;
}

bool Camera::build_occluder(SceneOccluder&)
{
    return false;
}

bool Camera::sphere_occluded(const Sphere3&, float) const
{
    return false;
}

bool Camera::box_occluded(const Box3&) const
{
    return false;
}

void Camera::set_fog_range(float start, float end)
{
    fog_start = start;
    fog_end = end;
}

void Camera::set_fog_params(float density, float high, float low)
{
    fog_density = density;
    fog_high = high;
    fog_low = low;
}

void Camera::set_fog_color(const Color& c)
{
    fog_color = (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
}

void Camera::apply_fog(int32_t) {}

void Camera::disable_fog() {}

uint32_t Camera::get_shading_flags() const
{
    uint32_t f = fog_enabled ? static_cast<uint32_t>(fog_mode) : 0u;
    if (reflections) {
        f |= 0x20;
    }
    if (alpha_override) {
        f |= 0x8000;
    }
    return f;
}

void Camera::set_device_clip_plane(int n, bool enable, const D3DXPLANE& world,
                                   const D3DXPLANE& shader)
{
    if (n < 0 || n >= max_clip_planes) {
        return;
    }
    if (enable) {
        device_clip_mask |= 1 << n;
        device_clip_world[n] = world;
        device_clip_shader[n] = shader;
    } else {
        device_clip_mask &= ~(1 << n);
    }
}

void Camera::set_frustum_device_clip_planes(bool enable)
{
    for (int n = 0; n < 6; ++n) {
        set_device_clip_plane(n, enable, frustum_planes[n], clip_space_planes[n]);
    }
}

void Camera::begin_scene_states() {}

void Camera::apply_clip_planes() {}

void Camera::end_scene_states() {}

void Camera::draw(int32_t) {}

HRESULT Camera::render(int32_t)
{
    return D3D_OK;
}

void Camera::render_with_shadows(int32_t) {}

void Camera::render_shadow_maps() {}

void Camera::render_shadow_map(Light*) {}

void Camera::render_scene_with_shadows(int32_t) {}

HRESULT Camera::render_late_pass()
{
    return D3D_OK;
}

void Camera::update_reflections() {}

bool Camera::reflections_due() const
{
    return false;
}

void Camera::draw_batched() {}

void Camera::set_batching(bool) {}

bool Camera::set_glow(uint8_t)
{
    return false;
}

void Camera::create_screen_grab() {}

void Camera::enable_screen_grab(bool) {}

void* Camera::get_screen_grab_texture() const
{
    return nullptr;
}

Camera* Camera::begin_screen_grab()
{
    return nullptr;
}

Camera* Camera::end_screen_grab()
{
    return nullptr;
}

void Camera::update_adaptive_distance() {}

bool Camera::light_casts_shadow(const Light*) const
{
    return false;
}

void Camera::set_level_limits(int32_t first, int32_t second)
{
    level_limits[0] = first;
    level_limits[1] = second;
}

void Camera::compute_frustum() {}

float segment_distance_sq(float a, float b, float c, float d, float px, float py)
{
    const float ux = c - a, uy = d - b, wx = px - a, wy = py - b;
    const float uu = ux * ux + uy * uy, uw = ux * wx + uy * wy;
    if (uu > 0.0f && uw >= 0.0f && uw <= uu) {
        const float cr = ux * wy - uy * wx;
        return cr * cr / uu;
    }
    const float ex = px - c, ey = py - d;
    const float to_end = ex * ex + ey * ey;
    if (uu == 0.0f) {
        return to_end;
    }
    return std::min(wx * wx + wy * wy, to_end);
}
