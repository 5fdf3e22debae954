/*
 * Gives storage to the effect services object declared extern in the header.
 */
#include "enfx/EffectServicesFx.h"

EffectServicesFx effect_services_fx;
