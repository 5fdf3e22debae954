// Seam: the 3D effects (texture effects, text controls, texture
// transitions, model directories and resource, particles, animation,
// water, lens flares, halos, light sets), which the engine resources start
// and stop and the frame update runs. Empty until the effects are built.
#pragma once

#include <cstdint>

class Camera;
class Model;

namespace fx_seams {

void tex_effects_init(); // texture effects, text controls, texture transitions
void tex_effects_free();
// Model directories with "item", "unit", "anim" and "model".
void model_dirs_init();
void model_dirs_free();
void particles_models_anims_init(); // emitter resource, model resource, animation scripts
void particles_models_anims_free();
void animation_res_init();
void animation_res_free();
void effects_lists_init(); // water slots, emitter list, lens flares, halos
void effects_lists_free();

// The frame update's steps.
void process_flares_and_halos(Camera* camera);
void update_lights(Camera* camera);
void process_water_and_particles(Camera* camera);

// The model resource: the slot of a key (below 1: none), a model read into
// a new slot, the users of a slot.
int16_t model_find(const char* key);
int16_t model_load(const char* folder, const char* name, const char* key);
Model* model_acquire(int16_t slot);
void model_release(int16_t slot);

} // namespace fx_seams
