// The 3D camera: a frame that places the eye, a small view record turned
// into view and projection matrices, the viewport, the frustum with its
// corners and box, extra clip planes for culling and user clip planes for
// the device, the fog settings of the view, and the render driver that
// draws its scene. Row vectors, translation in row 4; world right-handed
// with z up; the device gets the inverse of the world matrix with its
// second row negated and left-handed projections with depth 0 to 1.
#pragma once

#include "d3d9/D3D9.h"
#include "d3dx9/D3DX9Math.h"
#include "en3d/Color.h"
#include "en3d/Math3D.h"

#include <cstddef>
#include <cstdint>

class Actor;
class Fog;
class Frame;
class GlowFx;
class IDirect3DSurface9;
class Light;
class Reorder;
class Scene;
class SceneSector;
class ScreenGrabFx;
struct SceneOccluder;

// The value record of a view; copied whole.
struct CameraView
{
    int32_t kind; // 0 perspective, 1 orthographic
    D3DVECTOR focus;
    float heading;
    float pitch;
    float roll;
    float distance;    // of the eye behind the focus
    float fov;         // vertical field of view atan(fov)
    float ortho_scale; // world units per viewport pixel

    // The defaults: perspective, distance 100, fov 1, scale 1.
    static CameraView defaults();
    // Moves the focus across and back relative to the heading, in the ground plane.
    void pan(float across, float back);
};

class Camera
{
public:
    static constexpr int max_clip_planes = 6;
    static constexpr uint32_t clip_state_pending = 0x10000;
    static constexpr uint32_t clip_state_fixed = 0x10001;
    static constexpr uint32_t clip_state_shader = 0x10002;

    using Callback = void (*)(Camera* camera);
    using FogColorCallback = void (*)(Camera* camera, Color* colour);
    using ShadowViewCallback = void (*)(Camera* camera, Camera* shadow_camera, CameraView* view);
    using ShadowGate = bool (*)(Camera* camera);
    using SectorPassCallback = void (*)(int pass, Camera* camera, Actor** actors, int count);

    Camera();
    virtual ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // A camera with its frame and fog, for the mirror passes; destroy frees it.
    static Camera* create();
    void destroy();

    // ---- set-up
    // The frame, the view and field defaults, the device material, the fog,
    // and the shared shadow depth surface when the device has none.
    void create_frame();
    // Deletes the batcher, the frame, the fog, the glow and the grab.
    void release();
    static void on_frame_changed(void* camera);
    // Null surfaces keep the ones set; right and bottom inclusive.
    void set_viewport(IDirect3DSurface9* target, IDirect3DSurface9* depth_target, int32_t left,
                      int32_t top, int32_t right, int32_t bottom);
    // Each value is taken only when above 0.
    void set_clip(float near_distance, float far_persp, float far_ortho);
    void set_render_list(Scene* s) { scene = s; }
    void set_pass(uint8_t clear_colour, uint8_t clear_z, const Color& colour);
    void set_adaptive_distance_max(float d) { adaptive_distance_max = d; }
    void copy_view(const CameraView& v);
    const CameraView& get_view() const { return view; }
    void set_bounds(int32_t x_min, int32_t y_min, int32_t x_max, int32_t y_max, int32_t z_min,
                    int32_t z_max);
    // 0 refused, 1 accepted as it is, 2 accepted after clamping.
    int clamp_view(CameraView* v, bool clamp) const;
    void invalidate_matrices() { matrices_dirty = 1; }
    // False when locked or nothing was dirty.
    bool update_matrices();
    // The device viewport of the camera's rectangle, depths 0 to 1.
    D3DVIEWPORT9 screen_viewport() const;
    bool has_targets() const;
    bool is_ready() const;

    // The viewport, pass settings, render list, projection settings and
    // switch byte of main; the stencil mirror also takes its clip
    // distances and fog switch, colour and settings.
    void copy_setup(const Camera& main, bool stencil_mirror);

    // ---- queries; each brings the matrices up to date first
    Frame* get_frame() { return frame; }
    const D3DMATRIX& get_world_matrix();
    const D3DMATRIX& get_inverse_world_matrix();
    const D3DMATRIX& get_view_matrix();
    const D3DMATRIX& get_projection_matrix();
    const D3DMATRIX& get_camera_projection();
    const D3DMATRIX& get_mirrored_world_matrix();
    const D3DMATRIX& get_view_projection_matrix();
    // The eye's world position as of the last matrix update.
    const D3DVECTOR& get_position() const { return eye; }

    // ---- plain accessors
    void get_frustum_plane(int n, D3DXPLANE& out) const { out = frustum_planes[n]; }
    void get_clip_plane(int n, D3DXPLANE& out) const { out = clip_planes[n]; }
    int get_clip_plane_count() const { return clip_plane_count; }
    void get_frustum_corner(int n, D3DVECTOR& out) const { out = frustum_corners[n]; }
    void clear_clip_planes() { clip_plane_count = 0; }
    // One more clip plane for culling; beyond six it is dropped.
    void add_clip_plane(const D3DXPLANE& plane);
    void set_reflections(int32_t on) { reflections = on; }
    int32_t get_reflections() const { return reflections; }
    void set_alpha_override(uint8_t on) { alpha_override = on; }
    uint8_t get_alpha_override() const { return alpha_override; }
    void set_distance_cull(uint8_t on) { distance_cull = on; }

    // ---- projection and picking
    bool world_to_screen(const D3DVECTOR& p, int32_t& x, int32_t& y, float* depth = nullptr);
    bool screen_to_viewport(int32_t x, int32_t y, int32_t& vx, int32_t& vy) const;
    bool viewport_to_screen(int32_t vx, int32_t vy, int32_t& x, int32_t& y) const;
    // The ray's points on the near and on the far plane, world space.
    D3DVECTOR* pick_ray(int32_t x, int32_t y, D3DVECTOR out[2]);

    // ---- visibility: 0 outside, 1 crossing, 2 inside
    int test_sphere(const D3DVECTOR& centre, float radius);
    int test_sphere_margin(const Sphere3& sphere, float margin);
    int test_box(const Box3& box);
    int test_box_sides(const Box3& box);
    bool test_polygon(int count, const D3DVECTOR* points);
    float frustum_outside_distance(float x, float y, float z);
    bool sphere_within_cull_distance(const Sphere3& sphere);
    bool box_within_cull_distance(const Box3& box);
    bool build_occluder(SceneOccluder& record);
    bool sphere_occluded(const Sphere3& sphere, float margin) const;
    bool box_occluded(const Box3& box) const;

    // ---- fog
    void set_fog_enabled(bool on) { fog_enabled = on ? 1 : 0; }
    bool is_fog_enabled() const { return fog_enabled != 0; }
    void set_fog_mode(int32_t mode) { fog_mode = mode; }
    int32_t get_fog_mode() const { return fog_mode; }
    void set_fog_range(float start, float end);
    void set_fog_params(float density, float high, float low);
    void set_fog_color(const Color& c);
    // The fog of the fog mode for a stage, or the fog switched off.
    virtual void apply_fog(int32_t stage);
    virtual void disable_fog();

    // Fog mode when fog is on, 0x20 with reflections, 0x8000 with the alpha override.
    uint32_t get_shading_flags() const;

    // ---- device clip planes
    void set_device_clip_plane(int n, bool enable, const D3DXPLANE& world, const D3DXPLANE& shader);
    void set_frustum_device_clip_planes(bool enable);
    void begin_scene_states();
    // Sets the masked planes on the device before a draw.
    virtual void apply_clip_planes();
    void end_scene_states();

    // ---- render driver
    // Through the camera's glow when it has one, else draw_scene.
    void draw(int32_t with_billboards);
    // The shadowed path at shading levels 1 to 4, else render.
    void draw_scene(int32_t with_billboards);
    HRESULT render(int32_t with_billboards);
    void render_with_shadows(int32_t with_billboards);
    void render_shadow_maps();
    // One light's shadow map (and its filtered copy), drawn from the light
    // with an orthographic camera of its own.
    void render_shadow_map(Light* light);
    void render_scene_with_shadows(int32_t with_billboards);
    HRESULT render_late_pass();
    void update_reflections();
    bool reflections_due() const;
    void draw_batched();
    void set_batching(bool on);
    bool set_glow(uint8_t on);
    // The HDR switch: every draw of the camera carries feature flag 0x8000.
    void set_hdr(uint8_t on) { alpha_override = on; }
    void create_screen_grab();
    void enable_screen_grab(bool on);
    void* get_screen_grab_texture() const;
    Camera* begin_screen_grab();
    Camera* end_screen_grab();
    void update_adaptive_distance();
    // True when the light casts a shadow map for this camera.
    bool light_casts_shadow(const Light* light) const;
    void set_reflection_callback(Callback cb) { on_before_reflections = cb; }
    void set_fog_color_callback(FogColorCallback cb) { on_fog_color = cb; }
    void set_shadow_view_callback(ShadowViewCallback cb) { on_shadow_view = cb; }
    void set_shadow_gate(ShadowGate gate) { shadow_gate = gate; }
    void set_sector_callback(SectorPassCallback cb) { on_sector_pass = cb; }

    // ---- what the plane code reads and writes
    void count_plane() { ++counted_planes; }
    int32_t get_level_limit(int i) const { return level_limits[i & 1]; }
    void set_level_limits(int32_t first, int32_t second);
    void set_level_filter(bool on) { level_filter = on ? 1 : 0; }
    void set_reference_height(float height) { reference_height = height; }

    // ---- fields
    Frame* frame = nullptr;
    Scene* scene = nullptr;
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* depth_target = nullptr;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t width = 0, height = 0;
    float bounds[6] = {}; // x min, y min, x max, y max, z min, z max
    float near = 0.0f;
    float far = 0.0f;
    float far_perspective = 0.0f;
    float far_orthographic = 0.0f;
    Fog* fog = nullptr;
    int32_t fog_mode = 0;
    int32_t fog_enabled = 0;
    float fog_start = 0.0f, fog_end = 0.0f;
    float fog_density = 0.0f;
    float fog_low = 0.0f, fog_high = 0.0f;
    uint32_t fog_color = 0;
    CameraView previous_view{};
    CameraView view{};
    D3DVECTOR eye{0.0f, 0.0f, 0.0f};
    float cull_distance = 0.0f;
    uint8_t distance_cull = 0;
    uint8_t clear_target = 0, clear_depth = 0;
    Color background{0, 0, 0, 0};
    int32_t reflections = 0;
    float adaptive_distance_max = 0.0f;
    float adaptive_distance = 0.0f;
    int32_t drawn_counted = 0;
    int32_t counted_target = 0;
    uint8_t adaptive_on = 0;
    Reorder* reorder = nullptr;
    uint8_t portal_mode = 0;
    SceneSector* current_sector = nullptr;
    uint8_t no_shadows = 0;
    uint8_t in_shadow_pass = 0;
    uint8_t floor_pass = 0; // items off the pass floor are left out
    uint8_t shadow_receiving = 0;
    int32_t shadow_map_size = 0;
    int32_t shadow_caster_range = 0;
    uint8_t depth_shadow_mode = 0;
    uint32_t pass_count = 0;
    uint8_t alpha_override = 0;
    uint8_t grab_active = 0;
    ScreenGrabFx* grab = nullptr;
    // ORed into every draw of the camera; a screen grab keeps its switch here.
    uint32_t extra_flags = 0;
    Callback on_before_reflections = nullptr;
    FogColorCallback on_fog_color = nullptr;
    ShadowViewCallback on_shadow_view = nullptr;
    ShadowGate shadow_gate = nullptr;
    SectorPassCallback on_sector_pass = nullptr;
    uint8_t matrices_locked = 0;
    uint8_t matrices_dirty = 0;
    D3DMATRIX inverse_world;
    D3DMATRIX projection;
    D3DMATRIX screen_matrix;
    D3DMATRIX device_view_projection;
    D3DMATRIX device_view;
    D3DMATRIX mirrored_world;
    D3DMATRIX device_projection;
    D3DVIEWPORT9 device_viewport{};
    D3DVECTOR frustum_corners[8] = {};
    D3DXPLANE frustum_planes[6] = {};
    Box3 frustum_box{};
    D3DXPLANE clip_planes[max_clip_planes] = {};
    int32_t clip_plane_count = 0;
    D3DXPLANE device_clip_world[max_clip_planes] = {};
    D3DXPLANE device_clip_shader[max_clip_planes] = {};
    int32_t device_clip_mask = 0;
    uint32_t device_clip_state = 0;
    GlowFx* glow = nullptr;

    // The room and water shadow switches of the settings.
    uint8_t room_shadow = 0;
    uint8_t water_shadow = 0;

    // Plane drawing: detail level by distance (0) or forced (1), limits,
    // filter and the reference height of the level choice.
    int16_t level_mode = 0;
    int16_t forced_level = 0;
    int32_t level_limits[2] = {0, 0};
    uint8_t level_filter = 0;
    float reference_height = 0.0f;
    uint8_t direct_matrix = 0;
    float depth_scale = 0.0f;
    float projection_distance = 1.0f; // near distance of the oblique reflection projection
    int32_t counted_planes = 0;
    // Actors: definition batches count actors drawn only for the glow, and
    // an owner's view distance takes this bias.
    int32_t glow_count = 0;
    float distance_bias = 0.0f;

private:
    void compute_frustum();
    const D3DMATRIX& frame_world();
};

// The squared distance of (px, py) from the segment (a, b)-(c, d).
float segment_distance_sq(float a, float b, float c, float d, float px, float py);
