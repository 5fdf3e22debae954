// The effects' side of the effect services: what the shell and the 3D
// layer ask of model and animation resources, texture effects, lights,
// flares, halos and water.
#pragma once

#include "en/services/EffectServices_null.h"

class EffectServicesFx : public NullEffectServices
{
public:
    // models and animations
    void model_dirs_init() override;
    void model_dirs_free() override;
    void particles_models_anims_init() override;
    void particles_models_anims_free() override;
    void animation_res_init() override;
    void animation_res_free() override;
    int16_t model_find(const char* key) override;
    int16_t model_load(const char* folder, const char* name, const char* key) override;
    Model* model_acquire(int16_t slot) override;
    void model_release(int16_t slot) override;
    const ModelDirEntry* model_dir_find(const char* path) override;
    Reslx* model_dir_get_entry(int32_t archive) override;

    // texture effects, flares and halos

    // light system and water
};

// The one the shell installs.
extern EffectServicesFx effect_services_fx;
