// The effect services of the texture effects, texture controls, UV
// animations, flicker objects, lens flares and halos.
#include "enfx/EffectServicesFx.h"

#include "enfx/HaloSys.h"
#include "enfx/LFlare.h"
#include "enfx/TexEffect.h"
#include "enfx/TexTranRes.h"
#include "enfx/TextCtrl.h"

namespace {

// Checks only the layer index, which is about to index fixed arrays. The effect number is left to
// texture_effect_res.get, and its null is passed on, so one null test in the caller covers both.
const TextureEffectRecord* layer_record(int effect, int sub)
{
    if (sub < 0 || sub >= tex_effect_layers)
        return nullptr;
    return texture_effect_res.get(effect);
}

bool in_stage(int stage)
{
    return stage >= 0 && stage < tex_effect_stages;
}

} // namespace

void EffectServicesFx::tex_effects_init()
{
    texture_effect_res.init();
    text_ctrl_res.init();
    tex_tran_res.init();
}

// Frees in reverse order of init. current_effect goes back to 0, the value that stands for no
// effect, so the wave functions do not look up a number from the freed set.
void EffectServicesFx::tex_effects_free()
{
    tex_tran_res.free();
    text_ctrl_res.free();
    texture_effect_res.free();
    current_effect = 0;
}

void EffectServicesFx::process_flares_and_halos(Camera* camera)
{
    lflare_list.process();
    halo_sys.process(camera);
}

// Besides answering the view, this selects the effect that the three eval_wave_table functions
// use, so it has to be called before them. A failed lookup deselects the former effect. Numbers
// above INT32_MAX are refused first, as the cast would turn them negative.
const TextureEffect* EffectServicesFx::texture_effect(uint32_t number)
{
    const TextureEffect* v = number <= INT32_MAX
                                 ? texture_effect_res.device_view(static_cast<int32_t>(number))
                                 : nullptr;
    current_effect = v ? static_cast<int32_t>(number) : 0;
    return v;
}

// Evaluates for the effect chosen by the last texture_effect call, not for one named by the
// caller; with no such record the wave is 0.
float EffectServicesFx::eval_wave_table1(uint32_t t, int variant, int stage)
{
    const TextureEffectRecord* e = texture_effect_res.get(current_effect);
    return e ? texture_effect_res.eval_wave_table1(*e, t, variant, stage) : 0.0f;
}

float EffectServicesFx::eval_wave_table2(uint32_t t, int variant, int stage)
{
    const TextureEffectRecord* e = texture_effect_res.get(current_effect);
    return e ? texture_effect_res.eval_wave_table2(*e, t, variant, stage) : 0.0f;
}

int32_t EffectServicesFx::eval_wave_table3(uint32_t t, int variant, int stage)
{
    const TextureEffectRecord* e = texture_effect_res.get(current_effect);
    return e ? texture_effect_res.eval_wave_table3(*e, t, variant, stage) : 0;
}

// Two limits apply: layer_record keeps sub inside the array, and layer_count keeps it inside the
// layers this effect uses. With layer_count 2, sub 1 is answered from the record and sub 2 gives
// 0.
int EffectServicesFx::effect_stage_count(int effect, int sub)
{
    const TextureEffectRecord* e = layer_record(effect, sub);
    return e && sub < e->layer_count ? e->layer_stage_count[sub] : 0;
}

int32_t EffectServicesFx::effect_frame_count(int effect, int sub, int stage)
{
    const TextureEffectRecord* e = layer_record(effect, sub);
    return e && in_stage(stage) ? e->frame_count[sub][stage] : 0;
}

// An empty texture name is answered as null, so callers need only one test for a stage without a
// texture.
const char* EffectServicesFx::effect_base_name(int effect, int sub, int stage)
{
    const TextureEffectRecord* e = layer_record(effect, sub);
    return e && in_stage(stage) && e->texture[sub][stage][0] ? e->texture[sub][stage] : nullptr;
}

// Frames count from 1 while the vector counts from 0: with three times, frame 1 reads times[0] and
// frame 3 reads times[2], while frames 0 and 4 give 0. The lower bound is tested first, so a
// negative frame never reaches the unsigned cast.
float EffectServicesFx::effect_frame_duration(int effect, int sub, int stage, int frame)
{
    const TextureEffectRecord* e = layer_record(effect, sub);
    if (!e || !in_stage(stage))
        return 0.0f;
    const std::vector<float>& times = e->frame_times[sub][stage];
    return frame >= 1 && static_cast<size_t>(frame) <= times.size()
               ? times[static_cast<size_t>(frame - 1)]
               : 0.0f;
}

const TextureControl* EffectServicesFx::texture_control(uint32_t number)
{
    return number <= INT32_MAX ? text_ctrl_res.device_view(static_cast<int32_t>(number)) : nullptr;
}

// A missing control record is not refused: it is judged with cycle 0 and offset 0, and is_shown
// decides.
int EffectServicesFx::texture_control_is_shown(int record, int effect)
{
    const TextCtrlRecord* c = text_ctrl_res.get(record);
    return texture_effect_res.is_shown(c ? c->cycle : 0, c ? c->offset : 0, effect) ? 1 : 0;
}

int EffectServicesFx::uv_animation_find(const char* name, int flag)
{
    const UvAnim* a = tex_tran_res.find(name, flag, nullptr);
    return a ? a->number : 0;
}

int EffectServicesFx::uv_animation_row_count(int entry)
{
    const UvAnim* a = tex_tran_res.entry(entry);
    return a ? a->binding_count() : 0;
}

// Row counts from 0 here. The outputs are cleared before the checks, so a bad entry or row leaves
// 0, 0 and null instead of the caller's old values. The animation pointer is borrowed from the
// entry's channel and must not be deleted.
void EffectServicesFx::uv_animation_row(int entry, int row, int& material, int& stage,
                                        const TexTran*& animation)
{
    material = stage = 0;
    animation = nullptr;
    const UvAnim* a = tex_tran_res.entry(entry);
    if (!a || row < 0 || row >= a->binding_count())
        return;
    const size_t r = static_cast<size_t>(row);
    material = a->materials[r];
    stage = a->stages[r];
    animation = a->channels[r].get();
}

// Answers the number of the record found for the model name, with 0 for none.
int32_t EffectServicesFx::textran_find_record(const char* model_name)
{
    const TtiRecord* r = tex_tran_res.find_record(model_name);
    return r ? r->number : 0;
}

int32_t EffectServicesFx::textran_find_animation(int32_t record, int model_kind,
                                                 const char* anim_name)
{
    const UvAnim* a =
        tex_tran_res.find_in_record(tex_tran_res.record(record), model_kind, anim_name);
    return a ? a->number : 0;
}
