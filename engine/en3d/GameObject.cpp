#include "en3d/GameObject.h"

#include "en/services/WorldServices.h"
#include "ilib/AngleF.h"

ObjectViewDistances object_view_distances;
bool kind7_shown = false;

int GameObject::category() const
{
    switch (kind) {
    case kind_unit:
    case kind_floor_sector:
    case kind_room_sector:
    case kind_area_sector:
        return 1;
    case kind_particles:
    case kind_cursor:
        return 3;
    default:
        return 2;
    }
}

void GameObject::set_position(float x, float y, float z)
{
    position = {x, y, z};
}

void GameObject::relocate(float x, float y, float z)
{
    position = {x, y, z};
}

int GameObject::view_distance(const Camera*, float& distance)
{
    const ObjectViewDistances& d = object_view_distances;
    distance = d.object;
    if (kind == kind_unit || kind == kind_first_person) {
        distance = d.unit_far_on ? d.unit_far : d.unit_near;
        return 1;
    }
    return kind == kind_switched ? 0 : 1;
}

bool GameObject::is_shown() const
{
    if (kind == kind_switched) {
        return kind7_shown;
    }
    if (kind == kind_first_person) {
        return world_services().current_view() == first_person_view;
    }
    return true;
}

namespace {

constexpr float pi = 3.14159265f;

// Angle of (du, dv) less the reference, wrapped into -pi..pi.
float relative_angle(float du, float dv, float reference)
{
    if (du == 0.0f && dv == 0.0f) {
        return 0.0f;
    }
    AngleF a;
    a.from_vector(du, dv);
    AngleF r;
    r.set_radians(reference);
    float d = a.sub(r).to_radians();
    if (d > pi) {
        d -= 2.0f * pi;
    } else if (d < -pi) {
        d += 2.0f * pi;
    }
    return d;
}

} // namespace

float GameObject::angle_to_xy(const D3DVECTOR& point, const D3DVECTOR* from,
                              const float* heading) const
{
    const D3DVECTOR p = from ? *from : get_position();
    const float h = heading ? *heading : get_direction();
    return relative_angle(point.x - p.x, point.y - p.y, h);
}

float GameObject::angle_to_xz(const D3DVECTOR& point, const D3DVECTOR* from,
                              const float* angle) const
{
    const D3DVECTOR p = from ? *from : get_position();
    const float h = angle ? *angle : get_angle2();
    return relative_angle(point.x - p.x, point.z - p.z, h);
}
