// The effects' side of the effect services: what the shell and the 3D
// layer ask of model and animation resources, texture effects, lights,
// flares, halos and water.
#pragma once

#include "en/services/EffectServices.h"

class EffectServicesFx : public EffectServices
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
    void tex_effects_init() override;
    void tex_effects_free() override;
    void process_flares_and_halos(Camera* camera) override;
    const TextureEffect* texture_effect(uint32_t number) override;
    // The waves of the effect that texture_effect gave last.
    float eval_wave_table1(uint32_t t, int variant, int stage) override;
    float eval_wave_table2(uint32_t t, int variant, int stage) override;
    int32_t eval_wave_table3(uint32_t t, int variant, int stage) override;
    int effect_stage_count(int effect, int sub) override;
    int32_t effect_frame_count(int effect, int sub, int stage) override;
    const char* effect_base_name(int effect, int sub, int stage) override;
    float effect_frame_duration(int effect, int sub, int stage, int frame) override;
    const TextureControl* texture_control(uint32_t number) override;
    int texture_control_is_shown(int record, int effect) override;
    int uv_animation_find(const char* name, int flag) override;
    int uv_animation_row_count(int entry) override;
    void uv_animation_row(int entry, int row, int& material, int& stage,
                          const TexTran*& animation) override;
    int32_t textran_find_record(const char* model_name) override;
    int32_t textran_find_animation(int32_t record, int model_kind, const char* anim_name) override;
    int32_t current_effect = 0;

    // light system and water
    // The water slots, the emitter list, then the lens flares and halos.
    void effects_lists_init() override;
    void effects_lists_free() override;
    void update_lights(Camera* camera) override;
    void process_water_and_particles(Camera* camera) override;
    void light_new_day() override;
    void water_rebuild_all() override;
};

// The one the shell installs.
extern EffectServicesFx effect_services_fx;
