// The steps that the plane draws share (Plane_draw.cpp, Plane_draw_variants.cpp):
// the pass test, the shadow-map rule, the world transform, the per-run
// material states, the projected overlay, the shader constants and the draw
// calls. Every state goes through the device layer's caches and pending
// records; only the buffer binding reports failures (fatally).
#pragma once

#include "en3d/Plane.h"

#include <cstdint>

// The full draw and its two close variants differ only in these choices.
struct Plane::DrawMode
{
    enum Kind : uint8_t
    {
        full,         // every run of the pass
        range,        // the run of one material
        shading_kind, // the runs of one shading kind
    };
    Kind kind = full;
    int32_t kind_filter = 0;                          // shading_kind
    int32_t material = 0;                             // range
    const PlaneMaterial* override_material = nullptr; // range
    bool set_transforms = true;                       // range
};

namespace plane_draw {

// Whether the material takes part in pass 1, 2 or 3.
bool in_pass(const PlaneMaterial& m, int pass);
// Whether a shading-kind filter filters at all, and whether a kind passes it.
bool filter_active(int32_t filter);
bool kind_matches(int32_t kind, int32_t filter);

// The shadow-map rule: false when the plane is not drawn in the camera's
// shadow-map pass; otherwise the scene's lights are suspended for that pass.
bool shadow_rule(const Plane& p, Camera* camera, bool& lights_suspended);
void restore_lights(Camera* camera, bool& lights_suspended);

// The vertex range of a material's primitives (all vertices when unknown).
void vertex_range(const Plane& p, int material, uint16_t& low, uint16_t& high);
// The run of material r as the range draws take it (from the end of
// material r - 1, by the run rules); false when there is nothing to draw.
bool material_run(const Plane& p, int material, Plane::Run& run);

// The world transform of the plane; with screen_projection a frame_mode 6
// plane also gets the 2D view's projection and view; with second_matrix a
// format-8 plane its second world matrix.
void set_world_transform(const Plane& p, Camera* camera, bool screen_projection,
                         bool second_matrix);
// The camera's own projection and view again (after a frame_mode 6 plane).
void restore_camera_matrices(Camera* camera);
// Render state 57 for the stencil mirror.
void set_stencil_mark(const Plane& p, Camera* camera);

void set_d3d_material(const PlaneMaterial& m);
// The five texture slots on stages 0 to 4, through the texture cache.
void set_stage_textures(const PlaneMaterial& m);
// The material's tint scaled by the plane's, while the plane's tint is on.
void request_tint(const Plane& p, const PlaneMaterial& m);

// The overlay stage of a run's material, or -1 when no overlay applies.
int overlay_stage(const Plane& p, const PlaneMaterial& m, int material);
void set_overlay(const Plane& p, int material, int stage);
void clear_overlay(int stage);

// Bones of a format-7 plane, frame matrices of a format-8 plane in a shadow pass.
void send_shader_constants(const Plane& p, Camera* camera);
// One run's draw calls (primitives s to e - 1, vertices low to high).
void draw_primitives(const Plane& p, int32_t s, int32_t e, uint16_t low, uint16_t high);

// The texture-effect step of one material, and the mirror's reflection point.
void step_texture_effect(const Plane& p, Camera* camera, PlaneMaterial& m, int32_t kind);

// The default material of a draw, made on first need and released at its end.
class DefaultMaterial
{
public:
    DefaultMaterial() = default;
    ~DefaultMaterial();
    DefaultMaterial(const DefaultMaterial&) = delete;
    DefaultMaterial& operator=(const DefaultMaterial&) = delete;
    PlaneMaterial& get();

private:
    // Made on first use only: nearly every draw needs none, so the storage
    // is not even cleared before.
    alignas(PlaneMaterial) unsigned char storage_[sizeof(PlaneMaterial)];
    PlaneMaterial* material_ = nullptr;
};

} // namespace plane_draw
