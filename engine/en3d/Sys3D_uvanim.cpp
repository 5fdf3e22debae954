// The per-stage slots of the UV animations: the plane draw sets the pending
// ones, apply_states takes the applied ones off before the blend and shading
// switches and puts the pending ones on after them.
#include "en3d/Sys3D.h"
#include "en3d/TexTran.h"

void Sys3D::set_stage_animation(int stage, const TexTran* animation)
{
    if (stage < 0 || stage >= draw_stage_count)
        return;
    anim_pending[stage] = animation;
    if (animation)
        anim_pending_stages |= 1u << stage;
    else
        anim_pending_stages &= ~(1u << stage);
    if (animation != anim_applied[stage] || animation)
        state_changed = 1;
}

void Sys3D::drop_pending_animations()
{
    for (const TexTran*& t : anim_pending)
        t = nullptr;
    anim_pending_stages = 0;
}

const TexTran* Sys3D::get_stage_animation(int stage) const
{
    if (stage < 0 || stage >= draw_stage_count)
        return nullptr;
    return anim_applied[stage];
}

void Sys3D::apply_stage_animations()
{
    for (int s = 0; anim_pending_stages >> s; ++s) {
        if (!anim_pending[s])
            continue;
        anim_pending[s]->apply(s, anim_start_time);
        anim_applied[s] = anim_pending[s];
        anim_applied_stages |= 1u << s;
    }
    anim_start_time = 0;
}

void Sys3D::remove_stage_animations()
{
    for (int s = 0; anim_applied_stages >> s; ++s) {
        if (!anim_applied[s])
            continue;
        anim_applied[s]->remove(s);
        anim_applied[s] = nullptr;
    }
    anim_applied_stages = 0;
}
