#include "en3d/Actor.h"

void Actor::build_parts() {}

void Actor::deinit() {}

bool Actor::is_ready() const
{
    return false;
}

void Actor::set_position(const D3DVECTOR&) {}

void Actor::get_position(D3DVECTOR&) const {}

void Actor::get_rotation_matrix(D3DMATRIX&) const {}

void Actor::set_angle_1(float) {}

void Actor::set_angle_2(float) {}

void Actor::set_angle_3(float) {}

void Actor::set_angles(float, float, float) {}

void Actor::get_angles(float&, float&, float&) const {}

void Actor::set_scale(float) {}

void Actor::get_bounding_sphere(D3DVECTOR& c, float& r, bool) const
{
    c = centre;
    r = radius;
}

void Actor::get_world_matrix(D3DMATRIX&) const {}

void Actor::set_rotation_matrix(const D3DMATRIX&) {}

D3DVECTOR* Actor::get_bounding_box(D3DVECTOR*, bool, const Camera*) const
{
    return nullptr;
}

void Actor::set_sector(SceneSector*) {}

void Actor::set_scene_direct(Scene*) {}

int Actor::get_bone_count() const
{
    return bone_count;
}

uint32_t Actor::clock_now() const
{
    return 0;
}

int Actor::test_visible(Camera*, int)
{
    return 0;
}

bool Actor::is_drawable() const
{
    return false;
}

bool Actor::has_glow(const Camera*) const
{
    return false;
}

bool Actor::passes_level_filter(const Camera*) const
{
    return false;
}

void Actor::render(Camera*, int) {}

void Actor::queue_batches(Reorder*, Camera*, int) {}

void Actor::collect(Camera*, int, Plane**&, int&, Frame*&) {}

void Actor::collect_planes(Camera*, int, Plane**&, int&, Frame*&) {}

void Actor::collect_alternate(Plane*&, Frame*&) {}

void Actor::draw_parts_grouped(Camera*, int, Plane**, int) {}

void Actor::apply_shadow_level(const Camera*, Plane*) const {}

void Actor::choose_lights() {}

void Actor::set_alpha(uint8_t, int) {}

void Actor::restore_opaque() {}

void Actor::set_translucent(uint8_t, uint32_t) {}

void Actor::fade_step() {}

void Actor::set_texture_effect(int32_t, int) {}

void Actor::set_texture_control(int32_t) {}

void Actor::set_marked_shading(uint8_t) {}

void Actor::set_alt_shading(uint8_t) {}

void Actor::set_cel_shading(uint8_t) {}

void Actor::set_part_tint_shading(uint8_t, int) {}

void Actor::set_part_tint(uint8_t, uint8_t, uint8_t, uint8_t, int) {}

void Actor::switch_group_a(uint8_t, int) {}

int Actor::group_a_state(int) const
{
    return 0;
}

void Actor::set_group_a_alpha(uint8_t) {}

void Actor::switch_group_b(uint8_t) {}

int Actor::group_b_state() const
{
    return 0;
}

void Actor::set_group_b_level(uint8_t) {}

void Actor::set_reflection_texture(const char*, bool) {}

void Actor::set_uv_animation(int32_t, int) {}

int32_t Actor::get_uv_animation(int) const
{
    return 0;
}

void Actor::set_uv_animation_by_name(const char*) {}

void Actor::reset_uv_animation() {}

void Actor::set_part_value(int, int32_t, bool) {}

void Actor::set_part(int, ActorDef*) {}

void Actor::remove_part(int) {}

void Actor::resize_part_overrides(int, int) {}

void Actor::set_part_override(int, int, uint32_t) {}

void Actor::set_bone_scale(int, float, float, float, int) {}

void Actor::set_bone_offset(int, float, float, float) {}

void Actor::set_bone_angles(int, float, float, float) {}

void Actor::attach_anim(AnimDef*, const char*, uint32_t, uint8_t, uint8_t, uint32_t) {}

void Actor::set_anim_index(int32_t, uint32_t, uint8_t) {}

void Actor::set_part_anim_index(int32_t, int, uint32_t, uint8_t) {}

void Actor::advance_anim_time(uint32_t) {}

Morph* Actor::add_morph(const char*, const char*, const char*, const D3DMATRIX*)
{
    return nullptr;
}

Morph* Actor::find_morph(const char*) const
{
    return nullptr;
}

void Actor::attach_morph_anim(const char*, const char*, const char*) {}

Morph* Actor::add_morph_copy(const Morph&, const D3DMATRIX*)
{
    return nullptr;
}

void Actor::set_morph_target(const char*, const char*) {}

void Actor::blend_morph_to_target(const char*, const char*, uint32_t) {}

void Actor::blend_morph_to_target_at(const char*, const char*, uint32_t, uint32_t) {}

void actor_switch_set(int, int) {}
int actor_switch_get(int)
{
    return 1;
}
