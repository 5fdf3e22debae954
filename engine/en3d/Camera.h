// The 3D camera: its view record, matrices, detail-level settings, fog
// switch, user clip planes and the scene it draws (its render list). The
// plane draws and reflections read and write these fields; the camera's
// own computations (view and projection, frustum, passes) fill the bodies
// that are neutral here. Kinds of camera (mirror, shadow) override the
// steps that act on the device.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

class Scene;

// A camera's view record: projection kind, the point it looks from,
// heading, pitch, roll and three further values.
struct CameraView
{
    int32_t kind;
    D3DVECTOR point;
    float yaw;
    float pitch;
    float roll;
    float further[3];
};

// A plane a x + b y + c z + d.
struct ClipPlane
{
    float a, b, c, d;
};

class Camera
{
public:
    static constexpr int max_clip_planes = 6;

    Camera();
    virtual ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // A camera with its frame and fog, for the mirror passes.
    static Camera* create();
    void destroy();

    // ---- fields the plane code reads and writes
    int16_t level_mode = 0; // 0 detail level by distance, 1 forced
    int16_t forced_level = 0;
    int32_t level_limits[2] = {0, 0};
    uint8_t level_filter = 0;
    float reference_height = 0.0f;
    uint8_t shadow_map = 0; // set while the camera renders the shadow map
    uint8_t second_shadow_mode = 0;
    uint8_t direct_matrix = 0;
    uint8_t reflect = 0; // reflections drawn for this camera
    float depth_scale = 0.0f;
    float projection_distance = 1.0f; // near distance of the oblique reflection projection
    D3DVECTOR position{0.0f, 0.0f, 0.0f};
    CameraView view{};
    uint32_t shading_flags = 0; // the camera's part of the draw feature flags
    int32_t counted_planes = 0;
    uint8_t fog_enabled = 0;
    Scene* scene = nullptr; // render list
    D3DMATRIX world_matrix;
    D3DMATRIX inverse_world_matrix;
    D3DMATRIX view_matrix;
    D3DMATRIX projection_matrix;

    struct ClipSlot
    {
        bool enabled;
        ClipPlane world;
        ClipPlane shader;
    };
    ClipSlot clip_slots[max_clip_planes] = {};
    ClipPlane added_clip_planes[max_clip_planes] = {};
    int32_t added_clip_plane_count = 0;

    // ---- operations
    void count_plane() { ++counted_planes; }
    uint32_t get_shading_flags() const { return shading_flags; }
    int32_t get_level_limit(int i) const { return level_limits[i & 1]; }
    // The matrices, brought up to date first.
    const D3DMATRIX& get_world_matrix() const { return world_matrix; }
    const D3DMATRIX& get_inverse_world_matrix() const { return inverse_world_matrix; }
    const D3DMATRIX& get_view_matrix() const { return view_matrix; }
    const D3DMATRIX& get_projection_matrix() const { return projection_matrix; }
    const D3DVECTOR& get_position() const { return position; }

    // The camera's fog with the device's fog value, or switched off; its
    // user clip planes set on the device.
    virtual void apply_fog(int32_t fog_value);
    virtual void disable_fog();
    virtual void apply_clip_planes();

    // The viewport, pass settings, render list, projection settings and
    // switch byte of main; the stencil mirror also takes its clip
    // distances and fog switch, colour and settings.
    void copy_setup(const Camera& main, bool stencil_mirror);
    const CameraView& get_view() const { return view; }
    void copy_view(const CameraView& v) { view = v; }
    void update_matrices();

    bool is_fog_enabled() const { return fog_enabled != 0; }
    void set_fog_enabled(bool on) { fog_enabled = on ? 1 : 0; }
    // User clip plane n, in world space and in shader space.
    void set_clip_plane(int slot, bool enabled, const ClipPlane& world, const ClipPlane& shader);
    // One more user clip plane (at most six).
    void add_clip_plane(const ClipPlane& plane);
    void set_level_limits(int32_t first, int32_t second);
    void set_level_filter(bool on) { level_filter = on ? 1 : 0; }
    void set_reference_height(float height) { reference_height = height; }
};
