// What the shell asks of the 3D effects: texture effects and controls,
// model directories and the model resource, particles, animation, water,
// lens flares, halos and the light sets.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false).
#pragma once

#include <cstdint>

class Camera;
class Model;

class EffectServices
{
public:
    virtual ~EffectServices() = default;

    // Texture effects, texture controls, texture transitions.
    virtual void tex_effects_init() = 0;
    virtual void tex_effects_free() = 0;
    // Model directories with "item", "unit", "anim" and "model".
    virtual void model_dirs_init() = 0;
    virtual void model_dirs_free() = 0;
    // Emitter resource, model resource, animation scripts.
    virtual void particles_models_anims_init() = 0;
    virtual void particles_models_anims_free() = 0;
    virtual void animation_res_init() = 0;
    virtual void animation_res_free() = 0;
    // Water slots, emitter list, lens flares, halos.
    virtual void effects_lists_init() = 0;
    virtual void effects_lists_free() = 0;
    // Per frame.
    virtual void process_flares_and_halos(Camera* camera) = 0;
    // Per frame, by the time of day.
    virtual void update_lights(Camera* camera) = 0;
    // Per frame.
    virtual void process_water_and_particles(Camera* camera) = 0;
    // The light set's new-day hook.
    virtual void light_new_day() = 0;
    // The model slot of a key; below 1 none.
    virtual int16_t model_find(const char* key) = 0;
    // Reads a model into a new slot; below 1 none.
    virtual int16_t model_load(const char* folder, const char* name, const char* key) = 0;
    // Takes a reference, loading the model.
    virtual Model* model_acquire(int16_t slot) = 0;
    // Drops a reference.
    virtual void model_release(int16_t slot) = 0;
};

// The installed one; the null one by default.
EffectServices& effect_services();
// nullptr puts the null one back.
void install_effect_services(EffectServices* services);
