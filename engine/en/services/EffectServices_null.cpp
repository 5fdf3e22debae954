#include "en/services/EffectServices.h"

namespace {

class NullEffectServices final : public EffectServices
{
public:
    const TextureEffect* texture_effect(uint32_t) override { return nullptr; }
    float eval_wave_table1(uint32_t, int, int) override { return 0.0f; }
    float eval_wave_table2(uint32_t, int, int) override { return 0.0f; }
    int32_t eval_wave_table3(uint32_t, int, int) override { return 0; }
    int effect_stage_count(int, int) override { return 0; }
    int32_t effect_frame_count(int, int, int) override { return 0; }
    const char* effect_base_name(int, int, int) override { return nullptr; }
    float effect_frame_duration(int, int, int, int) override { return 0.0f; }
    const TextureControl* texture_control(uint32_t) override { return nullptr; }
    int texture_control_is_shown(int, int) override { return 1; }
    int uv_animation_find(const char*, int) override { return 0; }
    int uv_animation_row_count(int) override { return 0; }
    void uv_animation_row(int, int, int& material, int& stage, int32_t& value) override
    {
        material = stage = value = 0;
    }
};

NullEffectServices null_effect_services;
EffectServices* installed = &null_effect_services;

} // namespace

EffectServices& effect_services()
{
    return *installed;
}

void install_effect_services(EffectServices* s)
{
    installed = s ? s : &null_effect_services;
}
