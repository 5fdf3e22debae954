/*
 * Gives callers named start, stop and frame steps that do nothing except pass a fixed label to
 * seam_trace, so a trace shows the order in which they are reached. No state is kept and the
 * camera is ignored. The model functions trace nothing: a find or load answers slot 0, which the
 * header's rule reads as no model.
 */
#include "en/FxSeams.h"

#include "en/SeamTrace.h"

namespace fx_seams {

void tex_effects_init()
{
    seam_trace("tex_effects.init");
}
void tex_effects_free()
{
    seam_trace("tex_effects.free");
}
void model_dirs_init()
{
    seam_trace("model_dirs.init");
}
void model_dirs_free()
{
    seam_trace("model_dirs.free");
}
void particles_models_anims_init()
{
    seam_trace("particles_models_anims.init");
}
void particles_models_anims_free()
{
    seam_trace("particles_models_anims.free");
}
void animation_res_init()
{
    seam_trace("animation_res.init");
}
void animation_res_free()
{
    seam_trace("animation_res.free");
}
void effects_lists_init()
{
    seam_trace("effects_lists.init");
}
void effects_lists_free()
{
    seam_trace("effects_lists.free");
}
void process_flares_and_halos(Camera*)
{
    seam_trace("flares_halos.process");
}
void update_lights(Camera*)
{
    seam_trace("lights.update");
}
void process_water_and_particles(Camera*)
{
    seam_trace("water_particles.process");
}
int16_t model_find(const char*)
{
    return 0;
}
int16_t model_load(const char*, const char*, const char*)
{
    return 0;
}
Model* model_acquire(int16_t)
{
    return nullptr;
}
void model_release(int16_t) {}

} // namespace fx_seams
