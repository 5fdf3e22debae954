#include "en3d/Actor.h"

void Actor::get_bounding_sphere(D3DVECTOR& centre, float& radius, bool) const
{
    centre = sphere_centre;
    radius = sphere_radius;
}
