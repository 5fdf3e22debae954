#include "en/services/EffectServices_null.h"

namespace {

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
