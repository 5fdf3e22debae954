// The model and animation resources behind the effect services.
#include "enfx/EffectServicesFx.h"

#include "enfx/AnimRes.h"
#include "enfx/AnimScr.h"
#include "enfx/ModelDir.h"
#include "enfx/ModelRes.h"
#include "enfx/PEmiRes.h"

#include "en3d/ActorDef.h"

// Runs before any model lookup by path: model_dir is initialised, the four folders are added in
// the order listed, and the flags are reset only after the last folder is in.
void EffectServicesFx::model_dirs_init()
{
    model_dir.init();
    for (const char* folder : {"item", "unit", "anim", "model"}) {
        model_dir.add(folder, 1);
    }
    model_dir.reset_flags(true);
}

void EffectServicesFx::model_dirs_free()
{
    model_dir.free();
}

void EffectServicesFx::particles_models_anims_init()
{
    // Scripts register their attached models: the models come first.
    pemi_res.init();
    model_res.init();
    anim_scr.init();
}

// Takes the three resources down in the reverse of their init order, so scripts go while the
// templates and models they refer to still exist.
void EffectServicesFx::particles_models_anims_free()
{
    anim_scr.free();
    // Templates give their model slots back before the models go.
    pemi_res.free();
    model_res.free();
}

void EffectServicesFx::animation_res_init()
{
    anim_res.init();
}

void EffectServicesFx::animation_res_free()
{
    anim_res.free();
}

int16_t EffectServicesFx::model_find(const char* key)
{
    return static_cast<int16_t>(model_res.find_index(key));
}

// Registers the model and zeroes the slot's four info values. The third argument is ignored, and
// the slot number must fit 16 bits because it is narrowed on return.
int16_t EffectServicesFx::model_load(const char* folder, const char* name, const char*)
{
    const int32_t slot = model_res.register_model(folder, name, 0);
    model_res.set_slot_info(slot, 0, 0, 0, 0);
    return static_cast<int16_t>(slot);
}

// Null has two causes: acquire answered less than 1, or the slot has no definition or no model in
// it. Callers have to test for it.
Model* EffectServicesFx::model_acquire(int16_t slot)
{
    if (model_res.acquire(slot) < 1) {
        return nullptr;
    }
    const ModelSlot* s = model_res.get(slot);
    return s && s->def ? s->def->model : nullptr;
}

void EffectServicesFx::model_release(int16_t slot)
{
    model_res.release(slot);
}

const ModelDirEntry* EffectServicesFx::model_dir_find(const char* path)
{
    return model_dir.find(path);
}

Reslx* EffectServicesFx::model_dir_get_entry(int32_t archive)
{
    return model_dir.get_entry(archive);
}
