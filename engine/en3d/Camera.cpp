#include "en3d/Camera.h"

#include "en3d/Math3D.h"
#include "en3d/Scene.h"

Camera::Camera()
    : world_matrix(matrix_identity()), inverse_world_matrix(matrix_identity()),
      view_matrix(matrix_identity()), projection_matrix(matrix_identity())
{}

Camera::~Camera() = default;

Camera* Camera::create()
{
    return new Camera;
}

void Camera::destroy()
{
    delete this;
}

void Camera::apply_fog(int32_t) {}

void Camera::disable_fog() {}

void Camera::apply_clip_planes() {}

void Camera::copy_setup(const Camera& main, bool stencil_mirror)
{
    scene = main.scene;
    if (stencil_mirror) {
        fog_enabled = main.fog_enabled;
    }
}

void Camera::update_matrices() {}

void Camera::set_clip_plane(int slot, bool enabled, const ClipPlane& world, const ClipPlane& shader)
{
    if (slot < 0 || slot >= max_clip_planes) {
        return;
    }
    clip_slots[slot] = {enabled, world, shader};
}

void Camera::add_clip_plane(const ClipPlane& plane)
{
    if (added_clip_plane_count < max_clip_planes) {
        added_clip_planes[added_clip_plane_count++] = plane;
    }
}

void Camera::set_level_limits(int32_t first, int32_t second)
{
    level_limits[0] = first;
    level_limits[1] = second;
}
