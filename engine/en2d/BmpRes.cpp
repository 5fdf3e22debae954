#include "en2d/BmpRes.h"

BmpRes bmp_res_tutorial;
BmpRes bmp_res_interface;
BmpRes bmp_res_flares;

bool BmpRes::load(const char*)
{
    return false;
}

void BmpRes::free() {}

const SpriteRecord* BmpRes::find_sprite(const char*) const
{
    return nullptr;
}

const SpriteRecord* BmpRes::get_sprite(int32_t) const
{
    return nullptr;
}
