#include "en3d/Billboard.h"

#include "en3d/Plane.h"

Billboard::~Billboard()
{
    free_plane(false);
}

void Billboard::init(float, float, float, float, float, const char*, int16_t, uint32_t, uint32_t,
                     float, float, float, float, uint32_t, uint32_t, int32_t)
{}

void Billboard::free_plane(bool keep)
{
    if (!initialised) {
        return;
    }
    if (!keep) {
        delete plane;
    }
    plane = nullptr;
    initialised = 0;
}

void Billboard::set_position(float x, float y, float z, Camera*)
{
    position = {x, y, z};
}

bool Billboard::is_screen() const
{
    return false;
}

D3DVECTOR Billboard::camera_offset(Camera*) const
{
    return position;
}

void Billboard::draw(Camera*) {}

int Billboard::add_first_glyph(const Quad&)
{
    return -1;
}

void Billboard::add_glyph(const Quad&) {}

int Billboard::add_sprite(int32_t, int32_t, const char*, void*, uint32_t, int16_t, int16_t, int16_t,
                          int16_t, int16_t, int16_t, int32_t, int32_t)
{
    return 0;
}

void Billboard::orient(Camera*) {}

void Billboard::project(Camera*, const D3DVECTOR&, float& x, float& y, float& depth) const
{
    x = y = depth = 0.0f;
}

void Billboard::add_quad(const Quad&, int) {}
