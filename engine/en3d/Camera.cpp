/*
 * Places an eye around a focus point, turns that view into matrices and a world-space frustum, and
 * answers picking, visibility and occlusion queries from them. The view, viewport and clip setters
 * store values and mark the matrices dirty; update_matrices then rebuilds in one pass, from the
 * frame through the view, projection and screen matrices to compute_frustum. The matrix getters
 * and frustum tests call it first, so those setters may come in any order before a query. While
 * matrices_locked is set the rebuild is skipped and queries answer from the last one. The fog
 * setters work apart from this and pass their values straight to the fog object.
 */
#include "en3d/Camera.h"

#include "en3d/Fog.h"
#include "en3d/Frame.h"
#include "en3d/GlowFx.h"
#include "en3d/Math3D.h"
#include "en3d/Reorder.h"
#include "en3d/Scene.h"
#include "en3d/ScreenGrabFx.h"
#include "en3d/Sys3D.h"
#include "en3d/VecMath.h"
#include "r3u/R3u.h"

#include <algorithm>
#include <cmath>

namespace {

// Both limits are in radians: the pitch may reach about 90.1 degrees either way, the roll about
// 0.1 degree.
constexpr float pitch_limit = 1.5725416f;
constexpr float roll_limit = 0.0017453f;

// Coefficients for x, y, z and w in clip space, where a result of 0 or more is kept: the last
// entry gives w - z and so keeps z up to w. The factor 0.99999 puts the x and y planes slightly
// outside the exact edge.
const D3DXPLANE clip_space_planes[6] = {
    {0.0f, 0.0f, 0.0f, 0.0f},     {-0.99999f, 0.0f, 0.0f, 1.0f}, {0.0f, -0.99999f, 0.0f, 1.0f},
    {0.99999f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.99999f, 0.0f, 1.0f},  {0.0f, 0.0f, -1.0f, 1.0f},
};

// The order of the points decides which way the normal faces. The plane is normalized so that its
// distances are in world units and can be compared with a radius.
D3DXPLANE plane_through(const D3DVECTOR& p0, const D3DVECTOR& p1, const D3DVECTOR& p2)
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
    // The braces zero the focus and the angles and make the kind 0, perspective. The fov of 1
    // means atan(1), 45 degrees.
    CameraView v{};
    v.distance = 100.0f;
    v.fov = 1.0f;
    v.ortho_scale = 1.0f;
    return v;
}

void CameraView::pan(float across, float back)
{
    // At heading 0 the cosine is -1 and the sine about 0, so back = 10 lowers focus.x by 10 and
    // across = 10 lowers focus.y by 10.
    const float c = std::cos(3.14159265f - heading), s = std::sin(3.14159265f - heading);
    focus.x += c * back + s * across;
    focus.y += c * across - s * back;
}

// The matrices start as identity so that they hold usable values before the first rebuild. The
// frame and the fog come later, from create_frame.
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

// The caller owns the result and ends it with destroy.
Camera* Camera::create()
{
    Camera* c = new Camera;
    c->create_frame();
    return c;
}

// Valid only for a camera made with new, as create does; the pointer is dead afterwards.
void Camera::destroy()
{
    delete this;
}

// Can run again on a live camera: an existing frame and fog are kept, while the view and the
// settings below go back to their defaults.
void Camera::create_frame()
{
    if (!frame) {
        // The frame gets this camera's address for its callback, so that a change in the frame can
        // mark the matrices dirty.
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
    if (sys3d.device) {
        D3DMATERIAL9 m{};
        m.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        m.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
        sys3d.device->SetMaterial(&m);
        // The depth surface belongs to sys3d and is shared, so only the first camera to find it
        // absent creates it, with the 1024 set above as its width and height.
        if (!sys3d.shadow_depth_buffer.object) {
            sys3d.create_shadow_depth_buffer(shadow_map_size, shadow_map_size);
        }
    }
    if (!fog) {
        fog = new Fog;
        fog->init();
    }
}

// Every pointer is nulled after its delete, so a second call, such as the destructor's after an
// explicit release, does nothing more.
void Camera::release()
{
    delete reorder;
    reorder = nullptr;
    if (frame) {
        frame->detach();
        delete frame;
        frame = nullptr;
    }
    if (fog) {
        fog->release();
        delete fog;
        fog = nullptr;
    }
    delete grab; // its destructor gives back the textures, view and quad
    grab = nullptr;
    delete glow;
    glow = nullptr;
    grab_active = 0;
}

void Camera::on_frame_changed(void* camera)
{
    static_cast<Camera*>(camera)->invalidate_matrices();
}

// The surfaces are stored as plain pointers with no reference added, so they must outlive the
// camera's use of them.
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
    // Both edges belong to the rectangle: 0 to 799 is 800 pixels wide.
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
    // The outgoing view is kept for one step only; a second copy overwrites it.
    previous_view = view;
    view = v;
    invalidate_matrices();
}

void Camera::set_bounds(int32_t x_min, int32_t y_min, int32_t x_max, int32_t y_max, int32_t z_min,
                        int32_t z_max)
{
    // The z limits come last in the array, at 4 and 5, after the x and y pairs; clamp_view picks
    // them by these positions.
    const int32_t b[6] = {x_min, y_min, x_max, y_max, z_min, z_max};
    for (int i = 0; i < 6; ++i) {
        bounds[i] = static_cast<float>(b[i]);
    }
}

// Works on the caller's record and leaves the camera's own view alone. With x bounds of 0 to 1000,
// a focus x of 1200 becomes 1000 and the result is 2; without clamp it is refused with 0.
int Camera::clamp_view(CameraView* v, bool clamp) const
{
    if (v->kind != 0 && v->kind != 1) {
        return 0;
    }
    int result = 1;
    float* axes[3] = {&v->focus.x, &v->focus.y, &v->focus.z};
    const float low[3] = {bounds[0], bounds[1], bounds[4]};
    const float high[3] = {bounds[2], bounds[3], bounds[5]};
    for (int i = 0; i < 3; ++i) {
        float& a = *axes[i];
        if (a < low[i] || a > high[i]) {
            if (!clamp) {
                return 0;
            }
            a = a < low[i] ? low[i] : high[i];
            result = 2;
        }
    }
    // The angles are refused, never clamped. The focus may already have been moved into the bounds
    // by then, so after a 0 the record can differ from what was passed in.
    if (std::fabs(v->pitch) > pitch_limit || std::fabs(v->roll) > roll_limit) {
        return 0;
    }
    return result;
}

D3DVIEWPORT9 Camera::screen_viewport() const
{
    return {static_cast<uint32_t>(left),
            static_cast<uint32_t>(top),
            static_cast<uint32_t>(width),
            static_cast<uint32_t>(height),
            0.0f,
            1.0f};
}

bool Camera::update_matrices()
{
    if (matrices_locked) {
        return false;
    }
    // The frame is updated before the dirty flag is tested, so that a change it reports through
    // on_frame_changed is seen in this same call. The eye is refreshed even when nothing else
    // needs rebuilding.
    if (frame) {
        frame->update(true);
        matrix_get_pos(eye, frame->world);
    }
    if (!matrices_dirty) {
        return false;
    }
    // Set before the screen matrix below, which reads its depth range.
    device_viewport = screen_viewport();
    if (frame) {
        D3DMATRIX local;
        // The orbit is built around the origin and then shifted by the focus in row 4. It replaces
        // the frame's local matrix on each rebuild, so a local matrix written by other code does
        // not last.
        matrix_orbit_view(local, view.heading, view.pitch, view.roll, view.distance);
        local._41 += view.focus.x;
        local._42 += view.focus.y;
        local._43 += view.focus.z;
        frame->local = local;
        frame->dirty = 1;
        frame->update(true);
        matrix_get_pos(eye, frame->world);
    }
    const D3DMATRIX& world = frame_world();
    vecmath::matrix_inverse(inverse_world, world);
    // Negating the second row flips y in the device view: a point at y = 5 under inverse_world has
    // y = -5 under device_view.
    mirrored_world = world;
    mirrored_world._21 = -world._21;
    mirrored_world._22 = -world._22;
    mirrored_world._23 = -world._23;
    mirrored_world._24 = -world._24;
    {
        D3DXMATRIX inv;
        const D3DXMATRIX m(mirrored_world);
        D3DXMatrixInverse(&inv, nullptr, &m);
        device_view = inv;
    }
    D3DXMATRIX p;
    if (view.kind == 1) {
        far = far_orthographic;
        // The orthographic extent follows the viewport: 800 pixels at a scale of 2 show 1600 world
        // units.
        D3DXMatrixOrthoLH(&p, static_cast<float>(width) * view.ortho_scale,
                          static_cast<float>(height) * view.ortho_scale, near, far);
    } else {
        far = far_perspective;
        // A zero height takes the aspect 1 instead of dividing by zero.
        const float aspect =
            height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
        D3DXMatrixPerspectiveFovLH(&p, std::atan(view.fov), aspect, near, far);
    }
    projection = p;
    device_projection = projection;
    vecmath::matrix_multiply(screen_matrix, inverse_world, projection);
    vecmath::matrix_multiply(device_view_projection, device_view, device_projection);
    // Maps projected -1..1 to pixels: at width 800, x = 0 becomes 400. The y scale is positive
    // because inverse_world, unlike device_view, already has y growing down the screen. The
    // viewport's left and top are not added, so screen positions are relative to the viewport.
    D3DMATRIX vp = matrix_identity();
    vp._11 = static_cast<float>(width) / 2.0f;
    vp._22 = static_cast<float>(height) / 2.0f;
    vp._33 = device_viewport.MaxZ - device_viewport.MinZ;
    vp._41 = static_cast<float>(width) / 2.0f;
    vp._42 = static_cast<float>(height) / 2.0f;
    vp._43 = device_viewport.MinZ;
    vecmath::matrix_multiply(screen_matrix, vp);
    // Needs the projection, near, far and the frame's world matrix, all settled above.
    compute_frustum();
    // Cleared last, so that a frame callback during the rebuild does not leave the matrices marked
    // dirty.
    matrices_dirty = 0;
    return true;
}

bool Camera::has_targets() const
{
    return frame && target && depth_target;
}

// Stricter than has_targets: it also wants a scene, a rectangle inside the target and a working
// device. Since right is inclusive, a target 800 wide allows at most 799.
bool Camera::is_ready() const
{
    if (!frame || !scene || !target || !depth_target || left < 0 || top < 0) {
        return false;
    }
    D3DSURFACE_DESC desc{};
    if (FAILED(target->GetDesc(&desc)) || right >= static_cast<int32_t>(desc.Width) ||
        bottom >= static_cast<int32_t>(desc.Height)) {
        return false;
    }
    return sys3d.check_device() == 0;
}

void Camera::copy_setup(const Camera& main, bool stencil_mirror)
{
    scene = main.scene;
    if (stencil_mirror) {
        fog_enabled = main.fog_enabled;
    }
}

// Returns the matrix as it stands, without an update, and identity when there is no frame. The
// reference points into the frame, so it changes with the frame and ends with it.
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

// The plane must face the side to keep and have a unit normal, because test_sphere compares its
// distances directly with a radius.
void Camera::add_clip_plane(const D3DXPLANE& plane)
{
    if (clip_plane_count < max_clip_planes) {
        clip_planes[clip_plane_count++] = plane;
    }
}

// x and y are relative to the viewport; viewport_to_screen turns them into target pixels. They are
// written even when the result is false.
bool Camera::world_to_screen(const D3DVECTOR& p, int32_t& x, int32_t& y, float* depth)
{
    update_matrices();
    const D3DMATRIX& m = screen_matrix;
    const float w = p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44;
    const float qx = p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41;
    const float qy = p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42;
    const float qz = p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43;
    // A point in the eye plane has no screen position.
    if (w == 0.0f) {
        x = y = 0;
        if (depth) {
            *depth = 0.0f;
        }
        return false;
    }
    const float sx = qx / w, sy = qy / w, sz = qz / w;
    // Converting a float beyond the int32_t range is undefined, so values that are not finite or
    // reach 2.0e9 become 0.
    x = std::isfinite(sx) && std::fabs(sx) < 2.0e9f ? static_cast<int32_t>(sx) : 0;
    y = std::isfinite(sy) && std::fabs(sy) < 2.0e9f ? static_cast<int32_t>(sy) : 0;
    if (depth) {
        *depth = sz;
    }
    // The depth test drops points beyond the far plane and also those behind the eye in
    // perspective: there w is negative and the divided depth comes out above 1.
    return std::isfinite(sx) && std::isfinite(sy) && x >= 0 && y >= 0 && x < width && y < height &&
           sz < 1.0f;
}

// The outputs are written even for a point outside. With left = 100, x = 150 gives vx = 50.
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

// Takes viewport-relative pixels and needs a nonzero width and height. It undoes the projection at
// the near and far distances, then moves both points to world space.
D3DVECTOR* Camera::pick_ray(int32_t x, int32_t y, D3DVECTOR out[2])
{
    update_matrices();
    const float hw = static_cast<float>(width) / 2.0f, hh = static_cast<float>(height) / 2.0f;
    // From pixels to -1..1: at width 800, x = 600 gives u = 0.5.
    const float u = (static_cast<float>(x) - hw) / hw, v = (static_cast<float>(y) - hh) / hh;
    const D3DMATRIX& p = projection;
    // A perspective projection has a nonzero _34, and its x and y spread with depth. An
    // orthographic one has 0 there, so both points share the same x and y.
    if (p._34 != 0.0f) {
        const float cx = u * p._34 / p._11, cy = v * p._34 / p._22;
        out[0] = {cx * near, cy * near, near};
        out[1] = {cx * far, cy * far, far};
    } else {
        const float cx = u / p._11, cy = v / p._22;
        out[0] = {cx, cy, near};
        out[1] = {cx, cy, far};
    }
    if (frame) {
        // Repeated here because update_matrices returns before its frame update when the matrices
        // are locked.
        frame->update(true);
    }
    vecmath::point_transform(out[0], frame_world());
    vecmath::point_transform(out[1], frame_world());
    return out;
}

int Camera::test_sphere(const D3DVECTOR& centre, float radius)
{
    if (!matrices_locked) {
        update_matrices();
    }
    int result = 2;
    auto test = [&](const D3DXPLANE& plane) {
        // With radius 5, a distance of -6 is outside and ends the test, 3 is crossing and lowers
        // the result to 1, and 5 leaves it at 2.
        const float s = plane_distance(plane, centre);
        if (s < -radius) {
            return false;
        }
        if (s < radius) {
            result = 1;
        }
        return true;
    };
    for (int i = 0; i < clip_plane_count; ++i) {
        if (!test(clip_planes[i])) {
            return 0;
        }
    }
    for (const D3DXPLANE& plane : frustum_planes) {
        if (!test(plane)) {
            return 0;
        }
    }
    return result;
}

int Camera::test_sphere_margin(const Sphere3& sphere, float margin)
{
    return test_sphere(sphere.centre, sphere.radius + margin);
}

namespace {

// 0 wholly behind, 1 crossing, 2 in front.
int box_side(const D3DXPLANE& plane, const Box3& box)
{
    // A box reaching from -3 to 5 crosses. One that only touches the plane from behind, with high
    // at 0, also counts as crossing.
    float low = 0.0f, high = 0.0f;
    plane_box_distances(plane, box, low, high);
    return high < 0.0f ? 0 : low < 0.0f ? 1 : 2;
}

} // namespace

int Camera::test_box(const Box3& box)
{
    if (!matrices_locked) {
        update_matrices();
    }
    // A cheap rejection against the box around the frustum before the plane tests.
    if (!boxes_overlap(box, frustum_box)) {
        return 0;
    }
    int result = 2;
    for (int i = 0; i < clip_plane_count; ++i) {
        const int s = box_side(clip_planes[i], box);
        if (s == 0) {
            return 0;
        }
        // The minimum keeps the worst answer so far: one crossed plane makes the final result 1
        // even if the box is in front of all the others.
        result = std::min(result, s);
    }
    for (const D3DXPLANE& plane : frustum_planes) {
        const int s = box_side(plane, box);
        if (s == 0) {
            return 0;
        }
        result = std::min(result, s);
    }
    return result;
}

int Camera::test_box_sides(const Box3& box)
{
    // Forces a rebuild even when nothing was marked; locked matrices still stay as they are.
    matrices_dirty = 1;
    update_matrices();
    int result = 2;
    for (int i = 0; i < clip_plane_count; ++i) {
        const int s = box_side(clip_planes[i], box);
        if (s == 0) {
            return 0;
        }
        result = std::min(result, s);
    }
    // Starts at 1 to leave out the near plane, so a box between the eye and the near plane is not
    // rejected for that.
    for (int n = 1; n < 6; ++n) {
        const int s = box_side(frustum_planes[n], box);
        if (s == 0) {
            return 0;
        }
        result = std::min(result, s);
    }
    return result;
}

// Looks for a plane that separates the polygon from the frustum, first among the frustum's planes
// and then the polygon's own. True means only that none was found, so a polygon just outside a
// frustum corner may still pass.
bool Camera::test_polygon(int count, const D3DVECTOR* points)
{
    if (!matrices_locked) {
        update_matrices();
    }
    for (const D3DXPLANE& plane : frustum_planes) {
        bool all_out = true;
        for (int i = 0; i < count && all_out; ++i) {
            all_out = plane_distance(plane, points[i]) < 0.0f;
        }
        // With no points all_out stays true, so the count check keeps an empty polygon from being
        // rejected.
        if (all_out && count > 0) {
            return false;
        }
    }
    // The first three points stand for the whole polygon, which must therefore be flat. If all
    // eight frustum corners lie strictly on one side of it, it cannot cut the frustum.
    if (count >= 3) {
        D3DXPLANE p;
        plane_from_points(p, points[0], points[1], points[2]);
        int above = 0, below = 0;
        for (const D3DVECTOR& c : frustum_corners) {
            const float d = plane_distance(p, c);
            above += d > 0.0f;
            below += d < 0.0f;
        }
        if (above == 8 || below == 8) {
            return false;
        }
    }
    return true;
}

// Gives 0 inside, otherwise the largest distance behind a single plane. Near an edge this is less
// than the true distance: 3 behind one plane and 4 behind another at right angles gives 4, not 5.
float Camera::frustum_outside_distance(float x, float y, float z)
{
    if (!matrices_locked) {
        update_matrices();
    }
    const D3DVECTOR p{x, y, z};
    float worst = 0.0f;
    for (const D3DXPLANE& plane : frustum_planes) {
        worst = std::max(worst, -plane_distance(plane, p));
    }
    return worst;
}

bool Camera::sphere_within_cull_distance(const Sphere3& sphere)
{
    if (!matrices_locked) {
        update_matrices();
    }
    // Plane 0 is the near plane, so this measures depth along the view to the sphere's nearest
    // point: a centre 120 deep with radius 30 counts as 90.
    return plane_distance(frustum_planes[0], sphere.centre) - sphere.radius < cull_distance;
}

bool Camera::box_within_cull_distance(const Box3& box)
{
    Sphere3 s;
    box_center(box, s.centre);
    D3DVECTOR d;
    vector_subtract(d, box.max, box.min);
    // Half the diagonal, the radius of the sphere around the box: sides 6, 8 and 0 give 5.
    s.radius = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / 2.0f;
    return sphere_within_cull_distance(s);
}

// Fills the record with planes enclosing the space hidden behind a four-cornered face: the face
// itself plus a side through the eye and each edge. Points on the positive side of all of them are
// hidden, which is what sphere_occluded and box_occluded test.
bool Camera::build_occluder(SceneOccluder& record)
{
    if (frame) {
        frame->update(true);
        matrix_get_pos(eye, frame->world);
    }
    D3DVECTOR e = eye;
    const D3DVECTOR* c = record.corners;
    D3DXPLANE p;
    plane_from_points(p, c[0], c[1], c[2]);
    float s = plane_distance(p, e);
    // An eye in the face's own plane sees it edge-on, so it hides nothing; neither does a face out
    // of view.
    if (s == 0.0f || !test_polygon(4, c)) {
        return false;
    }
    int w = 1;
    // The face plane must point away from the eye. When it does not, swapping two corners turns it
    // round, and w = -1 walks the edges backwards so that the side planes still face inward.
    if (s > 0.0f) {
        plane_from_points(p, c[0], c[2], c[1]);
        w = -1;
        s = plane_distance(p, e);
    }
    // An eye very close to the face is moved back along the normal, so that the side planes do not
    // start from a point almost in the face.
    if (s > -1.0f) {
        D3DVECTOR n{p.a, p.b, p.c};
        vector_normalize_copy(n, n);
        vector_subtract_from(e, n);
    }
    record.planes[0] = p;
    record.plane_count = 1;
    for (int i = 0; i < 4; ++i) {
        // Adding 4 keeps the index from going negative: i = 0 with w = -1 gives 3.
        const int j = (i + w + 4) % 4;
        D3DXPLANE side;
        plane_from_points(side, e, c[i], c[j]);
        bool all_inside = true;
        for (const D3DVECTOR& corner : frustum_corners) {
            if (!(plane_distance(side, corner) > 0.0f)) {
                all_inside = false;
                break;
            }
        }
        // A side with the whole frustum strictly inside it cannot exclude anything in view, so it
        // is left out to save tests.
        if (!all_inside && record.plane_count < 5) {
            record.planes[record.plane_count++] = side;
        }
    }
    return true;
}

bool Camera::sphere_occluded(const Sphere3& sphere, float margin) const
{
    if (!scene) {
        return false;
    }
    for (int k = 0; k < scene->selected_occluders && k < scene->item_count(); ++k) {
        const SceneOccluder& r = scene->occluders[static_cast<size_t>(k)];
        // A record without planes hides nothing; without this start value the empty loop would
        // report everything as hidden.
        bool hidden = r.plane_count > 0;
        for (int i = 0; i < r.plane_count && hidden; ++i) {
            // The whole sphere, widened by the margin, must lie inside each plane of one occluder.
            // Two occluders that each cover half do not add up.
            hidden = plane_distance(r.planes[i], sphere.centre) >= sphere.radius + margin;
        }
        if (hidden) {
            return true;
        }
    }
    return false;
}

bool Camera::box_occluded(const Box3& box) const
{
    if (!scene) {
        return false;
    }
    for (int k = 0; k < scene->selected_occluders && k < scene->item_count(); ++k) {
        const SceneOccluder& r = scene->occluders[static_cast<size_t>(k)];
        bool hidden = r.plane_count > 0;
        for (int i = 0; i < r.plane_count && hidden; ++i) {
            float low = 0.0f, high = 0.0f;
            plane_box_distances(r.planes[i], box, low, high);
            // The box's lowest distance decides, so all of it must be on the hidden side; touching
            // the plane still counts as hidden.
            hidden = low >= 0.0f;
        }
        if (hidden) {
            return true;
        }
    }
    return false;
}

// Without a fog object the values are only stored.
void Camera::set_fog_range(float start, float end)
{
    fog_start = start;
    fog_end = end;
    if (fog) {
        fog->set_colour_range(fog_color, start, end);
    }
}

void Camera::set_fog_params(float density, float high, float low)
{
    fog_density = density;
    fog_high = high;
    fog_low = low;
    // The height fog needs the scene's bounds, so without a scene the values are only stored, and
    // a later call must pass them on.
    if (fog && scene) {
        const D3DVECTOR lo{scene->bounds[0], scene->bounds[1], scene->bounds[2]};
        const D3DVECTOR hi{scene->bounds[3], scene->bounds[4], scene->bounds[5]};
        // low goes before high here, the reverse of this method's own parameters.
        fog->set_height_params(fog_color, density, low, high, lo, hi);
    }
}

void Camera::set_fog_color(const Color& c)
{
    // Packed as alpha, red, green, blue from the top byte: 255, 128, 64, 0 gives 0xFF804000. It is
    // set first because both calls below read it to hand the new colour to the fog.
    fog_color = (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    set_fog_range(fog_start, fog_end);
    set_fog_params(fog_density, fog_high, fog_low);
}

uint32_t Camera::get_shading_flags() const
{
    // The fog mode counts only while fog is on, but extra_flags always goes in. Mode 2 with
    // reflections and the alpha override gives 0x8022, if extra_flags is 0.
    uint32_t f = (fog_enabled ? static_cast<uint32_t>(fog_mode) : 0u) | extra_flags;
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
        // Each plane has one bit: planes 0 and 2 together make the mask 5. Switching a plane off
        // clears its bit and leaves the stored planes in place.
        device_clip_mask |= 1 << n;
        device_clip_world[n] = world;
        device_clip_shader[n] = shader;
    } else {
        device_clip_mask &= ~(1 << n);
    }
}

// Takes the frustum planes as last computed, without bringing the matrices up to date.
void Camera::set_frustum_device_clip_planes(bool enable)
{
    for (int n = 0; n < 6; ++n) {
        set_device_clip_plane(n, enable, frustum_planes[n], clip_space_planes[n]);
    }
}

void Camera::set_level_limits(int32_t first, int32_t second)
{
    level_limits[0] = first;
    level_limits[1] = second;
}

// Builds the corners in camera space from the projection, moves them to world space and derives
// the box and planes from them. Runs inside update_matrices, so it must not call the getters that
// update first.
void Camera::compute_frustum()
{
    const D3DMATRIX& p = projection;
    float an, bn, af, bf;
    if (p._34 != 0.0f) {
        // Half the view's width and height at each distance. With the default fov _22 is about
        // 2.414, so the half height is about 0.414 at near 1 and 3394 at far 8193.
        an = near * p._34 / p._11;
        bn = near * p._34 / p._22;
        af = far * p._34 / p._11;
        bf = far * p._34 / p._22;
    } else {
        an = af = 1.0f / p._11;
        bn = bf = 1.0f / p._22;
    }
    D3DVECTOR* k = frustum_corners;
    // Corners 0 to 3 are near and 4 to 7 far, both going round in the same order, so k[i + 4] lies
    // behind k[i]; the planes below depend on this.
    k[0] = {-an, -bn, near};
    k[1] = {an, -bn, near};
    k[2] = {an, bn, near};
    k[3] = {-an, bn, near};
    k[4] = {-af, -bf, far};
    k[5] = {af, -bf, far};
    k[6] = {af, bf, far};
    k[7] = {-af, bf, far};
    const D3DMATRIX& world = frame_world();
    for (int i = 0; i < 8; ++i) {
        vecmath::point_transform(k[i], world);
    }
    box_set(frustum_box, k[0]);
    for (int i = 1; i < 8; ++i) {
        box_extend(frustum_box, k[i]);
    }
    // Near, far, then the four sides. The point orders make the normals face inward as long as the
    // world matrix does not mirror. The near plane must stay at 0, where the cull distance and
    // test_box_sides expect it.
    frustum_planes[0] = plane_through(k[0], k[1], k[2]);
    frustum_planes[1] = plane_through(k[4], k[7], k[6]);
    frustum_planes[2] = plane_through(k[1], k[0], k[4]);
    frustum_planes[3] = plane_through(k[2], k[1], k[5]);
    frustum_planes[4] = plane_through(k[3], k[2], k[6]);
    frustum_planes[5] = plane_through(k[0], k[3], k[7]);
}

float segment_distance_sq(float a, float b, float c, float d, float px, float py)
{
    const float ux = c - a, uy = d - b, wx = px - a, wy = py - b;
    const float uu = ux * ux + uy * uy, uw = ux * wx + uy * wy;
    // The point lies beside the segment when its projection falls between the ends, and the
    // squared cross product over the squared length gives the answer. For (0,0)-(10,0) and (3,4)
    // that is 40 * 40 / 100 = 16.
    if (uu > 0.0f && uw >= 0.0f && uw <= uu) {
        const float cr = ux * wy - uy * wx;
        return cr * cr / uu;
    }
    const float ex = px - c, ey = py - d;
    const float to_end = ex * ex + ey * ey;
    // A segment of no length is a single point, so either end gives the distance.
    if (uu == 0.0f) {
        return to_end;
    }
    // Past an end the nearer end counts: for (0,0)-(10,0) and (13,4) the smaller of 185 and 25.
    return std::min(wx * wx + wy * wy, to_end);
}
