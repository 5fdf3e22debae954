// What the lower libraries ask of the 3D effects of subsystem 6. The
// supplier derives from it and installs itself; until then the null one
// answers (none, 0, false).
#pragma once

#include <cstdint>

class EffectServices
{
public:
    virtual ~EffectServices() = default;
    // Every water object rebuilt for the current quality.
    virtual void water_rebuild_all() = 0;
};

// The installed one; the null one by default.
EffectServices& effect_services();
// nullptr puts the null one back.
void install_effect_services(EffectServices* s);
