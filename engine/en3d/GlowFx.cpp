#include "en3d/GlowFx.h"

void GlowFx::request_recreate(int) {}
