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
};

NullEffectServices null_services;
EffectServices* installed = &null_services;

} // namespace

EffectServices& effect_services()
{
    return *installed;
}

void install_effect_services(EffectServices* services)
{
    installed = services ? services : &null_services;
}
