#include "en3d/Light.h"

#include <cstring>

Light::Light()
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    slot = -1;
}

Light::~Light()
{
    release();
}

void Light::set_type(uint32_t t)
{
    type = t;
}
void Light::on_frame_changed(void* light)
{
    static_cast<Light*>(light)->mark_dirty();
}
int Light::update()
{
    return 0;
}
bool Light::is_enabled() const
{
    return false;
}
void Light::turn_on() {}
void Light::turn_off() {}
Color Light::ambient_colour()
{
    return Color{0, 0, 0, 255};
}
int Light::ambient_count()
{
    return 0;
}
Light* Light::ambient_light(int)
{
    return nullptr;
}
void Light::copy(const Light&) {}
bool Light::same_settings(const Light&) const
{
    return false;
}
bool Light::shadow_skipped(const Camera*) const
{
    return true;
}
bool Light::create_shadow_map(int, int)
{
    return false;
}
bool Light::create_shadow_map2(int, int)
{
    return false;
}
void Light::release_shadow_map() {}
void Light::release_shadow_map2() {}
void Light::release() {}
