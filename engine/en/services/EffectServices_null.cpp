/*
 * Keeps one pointer to the effect services in use and a null object that it points at by default.
 * Callers reach the services through effect_services() and need no null check on the result,
 * because the pointer is never null. The null object does nothing and answers "none", except that
 * texture controls count as shown.
 */
#include "en/services/EffectServices.h"

namespace {

class NullEffectServices final : public EffectServices
{
public:
    void tex_effects_init() override {}
    void tex_effects_free() override {}
    void model_dirs_init() override {}
    void model_dirs_free() override {}
    void particles_models_anims_init() override {}
    void particles_models_anims_free() override {}
    void animation_res_init() override {}
    void animation_res_free() override {}
    void effects_lists_init() override {}
    void effects_lists_free() override {}
    void process_flares_and_halos(Camera*) override {}
    void update_lights(Camera*) override {}
    void process_water_and_particles(Camera*) override {}
    void light_new_day() override {}
    int16_t model_find(const char*) override { return 0; }
    int16_t model_load(const char*, const char*, const char*) override { return 0; }
    Model* model_acquire(int16_t) override { return nullptr; }
    void model_release(int16_t) override {}
    const ModelDirEntry* model_dir_find(const char*) override { return nullptr; }
    Reslx* model_dir_get_entry(int32_t) override { return nullptr; }

    const TextureEffect* texture_effect(uint32_t) override { return nullptr; }
    float eval_wave_table1(uint32_t, int, int) override { return 0.0f; }
    float eval_wave_table2(uint32_t, int, int) override { return 0.0f; }
    int32_t eval_wave_table3(uint32_t, int, int) override { return 0; }
    int effect_stage_count(int, int) override { return 0; }
    int32_t effect_frame_count(int, int, int) override { return 0; }
    const char* effect_base_name(int, int, int) override { return nullptr; }
    float effect_frame_duration(int, int, int, int) override { return 0.0f; }
    const TextureControl* texture_control(uint32_t) override { return nullptr; }
    // Not 0, unlike the other queries: 0 means the record's timing hides the effect, and without
    // records there is no timing to hide it.
    int texture_control_is_shown(int, int) override { return 1; }
    int uv_animation_find(const char*, int) override { return 0; }
    int uv_animation_row_count(int) override { return 0; }
    // The outputs are written even though there is no row, so a caller that reads them finds 0, 0
    // and nullptr, not leftover values.
    void uv_animation_row(int, int, int& material, int& stage, const TexTran*& animation) override
    {
        material = stage = 0;
        animation = nullptr;
    }
    int32_t textran_find_record(const char*) override { return 0; }
    int32_t textran_find_animation(int32_t, int, const char*) override { return 0; }
    void water_rebuild_all() override {}
};

// Starts at the address of a static object, so a call during another file's static initialisation
// already finds a valid pointer.
NullEffectServices null_services;
EffectServices* installed = &null_services;

} // namespace

EffectServices& effect_services()
{
    return *installed;
}

// Only the pointer is stored: the caller keeps ownership, and the object must outlive its time as
// the installed one. A reference taken earlier from effect_services() still names the previous
// object.
void install_effect_services(EffectServices* services)
{
    installed = services ? services : &null_services;
}
