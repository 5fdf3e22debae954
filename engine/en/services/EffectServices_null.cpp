#include "en/services/EffectServices.h"

namespace {

class NullEffectServices final : public EffectServices
{
public:
    void water_rebuild_all() override {}
};

NullEffectServices null_effect;
EffectServices* installed_effect = &null_effect;

} // namespace

EffectServices& effect_services()
{
    return *installed_effect;
}

void install_effect_services(EffectServices* s)
{
    installed_effect = s ? s : &null_effect;
}
