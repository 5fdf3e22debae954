#include "enfx/LFlare.h"

LFlareList lflare_list;

int32_t parse_attenuation(const char*)
{
    return 0;
}

LFlareObj::~LFlareObj() = default;
void LFlareObj::reserved0() {}
void LFlareObj::deinit() {}
void LFlareObj::reserved2(int32_t) {}
void LFlareObj::set_range(float, float, float) {}
int32_t LFlareObj::add_light(Light*)
{
    return 0;
}
void LFlareObj::remove_light(Light*) {}
void LFlareObj::remove_light_at(int32_t) {}
Light* LFlareObj::get_light(int32_t) const
{
    return nullptr;
}
void LFlareObj::process() {}
void LFlareObj::process_linear() {}
void LFlareObj::process_random() {}
uint32_t LFlareObj::new_phase_length() const
{
    return 0;
}

LFlareList::~LFlareList()
{
    clear();
}
int32_t LFlareList::create()
{
    return 0;
}
void LFlareList::process() {}
void LFlareList::remove(int32_t) {}
void LFlareList::clear()
{
    objects.clear();
}
LFlareObj* LFlareList::get(int32_t) const
{
    return nullptr;
}

LFlareTable::~LFlareTable() = default;
void LFlareTable::init(int16_t, float, float, int16_t, int16_t) {}
void LFlareTable::add_element(uint32_t, int16_t, float, const char*) {}
void LFlareTable::free() {}
int32_t LFlareTable::draw(int32_t, int32_t, float)
{
    return 0;
}
float LFlareTable::visible_share(int32_t, int32_t, int32_t, int32_t) const
{
    return 0.0f;
}
