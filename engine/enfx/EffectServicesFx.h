// The effects' side of the effect services: what the shell and the 3D
// layer ask of model and animation resources, texture effects, lights,
// flares, halos and water.
#pragma once

#include "en/services/EffectServices_null.h"

class EffectServicesFx : public NullEffectServices
{
public:
    // models and animations

    // texture effects, flares and halos

    // light system and water
};

// The one the shell installs.
extern EffectServicesFx effect_services_fx;
