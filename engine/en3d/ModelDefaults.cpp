/*
 * Zero-initialized, so the values stay zero until something sets them.
 */
#include "en3d/ModelDefaults.h"

ModelDefaults model_defaults{};
