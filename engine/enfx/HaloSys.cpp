#include "enfx/HaloSys.h"

#include "en3d/Billboard.h"

HaloSys halo_sys;

Halo::~Halo() = default;

float Halo::target_for_distance(float)
{
    return 0.0f;
}

bool Halo::update(Camera*, bool)
{
    return false;
}

bool Halo::line_of_sight(Camera*) const
{
    return false;
}

HaloSys::~HaloSys()
{
    clear();
}

int32_t HaloSys::add(int32_t, float, float, float, int32_t, int32_t, int32_t, float, const char*)
{
    return 0;
}

void HaloSys::remove(int32_t) {}

void HaloSys::clear()
{
    halos.clear();
}

void HaloSys::process(Camera*) {}

void HaloSys::draw(Camera*) {}

Halo* HaloSys::get(int32_t number) const
{
    return number >= 1 && number <= count() ? halos[static_cast<size_t>(number - 1)].get()
                                            : nullptr;
}
