// The other ways the scene and the actors draw a plane: one material range
// with an optional override material, the materials of one shading kind,
// and three reduced draws for extra passes over geometry that a draw before
// has bound, which set only some of a material's states.
#include "en3d/Plane_draw.h"

#include "en3d/Camera.h"
#include "en3d/Sys3D.h"

#include <algorithm>

using namespace plane_draw;

void Plane::draw_range(Camera* camera, int pass, int material,
                       const PlaneMaterial* override_material, bool set_transforms)
{
    DrawMode mode;
    mode.kind = DrawMode::range;
    mode.material = material;
    mode.override_material = override_material;
    mode.set_transforms = set_transforms;
    draw_with(camera, pass, nullptr, mode);
}

void Plane::draw_shading_kind(Camera* camera, int pass, int32_t kind, PlaneMaterial* given)
{
    DrawMode mode;
    mode.kind = DrawMode::shading_kind;
    mode.kind_filter = kind;
    draw_with(camera, pass, given, mode);
}

namespace {

// What every reduced draw does first and last: the pass-2 and shadow-map
// tests, the buffers, and a sharing plane's borrowed fields.
class ReducedDraw
{
public:
    ReducedDraw(Plane& p, Camera* camera, int pass, bool count) : p_(p), camera_(camera)
    {
        if (pass == 2 && p.opaque == 1) {
            return;
        }
        if (count && (p.flags2 & 0x01)) {
            camera->count_plane();
        }
        if (!shadow_rule(p, camera, suspended_)) {
            return;
        }
        p.create_buffers();
        p.borrow_source_fields();
        active_ = true;
    }
    ~ReducedDraw()
    {
        if (active_) {
            p_.return_source_fields();
        }
        restore_lights(camera_, suspended_);
    }
    ReducedDraw(const ReducedDraw&) = delete;
    ReducedDraw& operator=(const ReducedDraw&) = delete;

    bool active() const { return active_; }

    // The world transform of the first two reduced draws: none for
    // skinned planes, no screen projection and no second world matrix.
    void set_transform() const
    {
        if (p_.vertex_format != 7) {
            set_world_transform(p_, camera_, false, false);
        }
    }

    // Clip planes, the state apply, the shader constants and the draw.
    void finish(const Plane::Run& run, bool apply) const
    {
        camera_->apply_clip_planes();
        if (apply) {
            sys3d.apply_states();
            send_shader_constants(p_, camera_);
        }
        draw_primitives(p_, run.start, run.end, run.low, run.high);
    }

private:
    Plane& p_;
    Camera* camera_;
    bool suspended_ = false;
    bool active_ = false;
};

} // namespace

// The device layer's state apply reads the texture effect from the pending
// shading mode; the effect number is kept for the callers' sake.
void Plane::draw_first_material(Camera* camera, int pass, int /*effect*/)
{
    ReducedDraw d(*this, camera, pass, false);
    if (!d.active() || primitive_count <= 0) {
        return;
    }
    d.set_transform();
    // All primitives, with the vertex range of primitive 0's material.
    Run run = run_at(0);
    run.start = 0;
    run.end = primitive_count;
    DefaultMaterial fallback;
    const PlaneMaterial& m =
        run.material < material_count ? materials[run.material] : fallback.get();
    if (in_pass(m, pass)) {
        d.finish(run, true);
    }
}

void Plane::draw_material_quick(Camera* camera, int pass, int material,
                                const PlaneMaterial* override_material, int /*effect*/)
{
    ReducedDraw d(*this, camera, pass, false);
    Run run{};
    if (!d.active() || !material_run(*this, material, run)) {
        return;
    }
    d.set_transform();
    const PlaneMaterial& m = override_material ? *override_material : materials[material];
    if (!in_pass(m, pass)) {
        return;
    }
    set_d3d_material(m);
    request_tint(*this, m);
    d.finish(run, true);
}

void Plane::draw_material_textures(Camera* camera, int pass, int material, bool bind)
{
    ReducedDraw d(*this, camera, pass, true);
    if (!d.active() || material < 0 || material >= material_count || primitive_count <= 0 ||
        (material != 0 && !material_ends)) {
        return;
    }
    // From the end of material r - 1 to the end of r, without the run rules.
    Run run{};
    run.material = material;
    run.start = material == 0 ? 0 : material_ends[material - 1];
    run.end = material_count < 2 || !material_ends ? primitive_count : material_ends[material];
    run.end = std::min(run.end, primitive_count);
    vertex_range(*this, material, run.low, run.high);
    set_stage_textures(materials[material]);
    if (bind) {
        bind_buffers();
    }
    d.finish(run, false);
}
