// Plane detail levels: up to four simpler planes that share the owner's
// frames and are drawn instead of it from a distance.
#include "en3d/Plane.h"

#include "en3d/Actor.h"
#include "en3d/Camera.h"

// Links simpler planes to an owner through numbered slots and chooses between them by distance. A
// link is kept on both sides, in the owner's slot and in the simpler plane's lod_owner, so
// attaching and releasing update both. select_lod only computes a wanted level; get_lod turns a
// level into a plane that exists. copy_header lets one plane use another's frames.
Plane* Plane::copy_as_lod(int level, Plane* plane)
{
    release_lod(level);
    if (!plane) {
        plane = lod_copy(*this);
    }
    plane->set_lod_owner(this, level);
    return plane;
}

int Plane::release_lod(int level)
{
    if (level < 1 || level > max_lod) {
        return level;
    }
    Plane* l = lod_planes[level - 1];
    if (l) {
        // Both ends of the link are cleared before the delete, so neither plane points at the
        // other while the destructor runs.
        lod_planes[level - 1] = nullptr;
        l->lod_owner = nullptr;
        delete l;
    }
    return level;
}

Plane* Plane::set_lod_owner(Plane* owner, int level)
{
    if (owner && owner == lod_owner) {
        return this;
    }
    if (lod_owner) {
        for (Plane*& slot : lod_owner->lod_planes) {
            if (slot == this) {
                slot = nullptr;
            }
        }
        lod_owner = nullptr;
        lod_index = 0;
    }
    if (owner && level >= 1 && level <= max_lod) {
        owner->lod_planes[level - 1] = this;
        lod_owner = owner;
        lod_index = static_cast<int8_t>(level);
    }
    return this;
}

void Plane::free_lods()
{
    for (int level = max_lod; level >= 1; --level) {
        release_lod(level);
    }
    lod_count = 0;
    lod_owner = nullptr;
}

// Clamps level and writes it back. If only level 1 exists, asking for 3 with step_down gives that
// plane and sets level to 1; without step_down the result is null and level stays 3.
Plane* Plane::get_lod(int& level, bool step_down) const
{
    if (level < 0) {
        level = 0;
    }
    if (level > max_lod) {
        level = max_lod;
    }
    while (level > 0) {
        if (lod_planes[level - 1]) {
            return lod_planes[level - 1];
        }
        if (!step_down) {
            return nullptr;
        }
        --level;
    }
    return nullptr;
}

int Plane::select_lod(const Camera* camera) const
{
    if (lod_count == 0) {
        return 0;
    }
    if ((camera ? camera->level_mode : 0) == 1) {
        return (camera ? camera->forced_level : 0);
    }
    D3DVECTOR point = centre;
    if (frame_mode == 4 && actor) {
        float radius = 0.0f;
        actor->get_bounding_sphere(point, radius, true);
    }
    const D3DVECTOR eye = (camera ? camera->get_position() : D3DVECTOR{0.0f, 0.0f, 0.0f});
    const float dx = eye.x - point.x, dy = eye.y - point.y, dz = eye.z - point.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    // Dividing the square by 4 halves the distance: with lod_radius 10 the limits are 80, 40, 20
    // and 10, so a distance of 45 gives level 3.
    float r2 = (8.0f * lod_radius) * (8.0f * lod_radius);
    for (int level = 4; level >= 1; --level) {
        if (d2 >= r2) {
            return level;
        }
        r2 /= 4.0f;
    }
    return 0;
}

Plane* Plane::copy_header(const Plane& other)
{
    free_frames();
    frames = other.frames;
    adjust_frames = other.adjust_frames;
    compensation_frames = other.compensation_frames;
    frame_count = other.frame_count;
    // The frames still belong to other, which must outlive their use here.
    owns_frames = 0;
    return this;
}
