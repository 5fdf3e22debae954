#include "en3d/Fog.h"

#include <cstring>

Fog::Fog()
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}
Fog::~Fog()
{
    release();
}
void Fog::init() {}
void Fog::set_colour_range(uint32_t, float, float) {}
void Fog::set_height_params(uint32_t, float, float, float, const D3DVECTOR&, const D3DVECTOR&) {}
int Fog::supported_kinds()
{
    return 0;
}
void Fog::apply(int, int, const Camera*, const Camera*, float) {}
void Fog::disable() {}
void Fog::refresh() {}
void Fog::release() {}
