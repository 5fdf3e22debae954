// An item's model as the game loads it: a definition showing a model of
// "ITEM\DEMO\" (static ".SMO" or animated ".AM1", with its bones and its
// animation under "ANIM\"), loaded through the definition's model levels
// and the model table, by the item's job and at once, then its animations
// played and the models given back. The input is cut (fuzz::split) into a
// control part, the model, its bones (".AM3"), the animation (".AM2") and
// the animation's bones. Control bits: 1 animated, 2 a second level showing
// the same model.
#include "FuzzModels.h"

#include "en/GameSys.h"
#include "en3d/SceneServices3d.h"
#include "en3d/TextureMgr.h"
#include "enfx/AnimRes.h"
#include "enfx/ModelRes.h"
#include "enfx/ResWait.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

void run_job(Item& it)
{
    for (int i = 0; i < 100000 && !it.model_idle(); ++i)
        it.model_step();
}

int32_t add_def(const char* model, bool second_level)
{
    auto* d = reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
    std::snprintf(d->head.name, sizeof d->head.name, "DEMO\\FUZZ");
    d->item_number = 1;
    d->lod_mask = ItemDef::lod_all;
    d->model_levels = second_level ? 1 : 0;
    const int32_t n = d->head.number;
    ItemDefParts& p = item_res.parts_for(n);
    p.model_folder = "ITEM\\DEMO\\";
    p.model_file = model;
    if (second_level) {
        p.level_models[0] = model;
        p.level_anims[0] = "Wave";
    }
    item_res.after_load_row(*d);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::start_model_loading({"ITEM/DEMO/ANIM"});
    const std::vector<std::string> parts = fuzz::split(data, size, 5);
    const uint8_t control = parts[0].empty() ? 0 : uint8_t(parts[0][0]);
    const bool animated = (control & 1) != 0;
    const char* model = animated ? "FUZZ.AM1" : "FUZZ.SMO";
    fuzz::put(std::string("ITEM/DEMO/") + model, parts[1]);
    fuzz::put("ITEM/DEMO/FUZZ.AM3", parts[2]);
    fuzz::put("ITEM/DEMO/ANIM/FUZZ.AM2", parts[3]);
    fuzz::put("ITEM/DEMO/ANIM/FUZZ.AM3", parts[4]);
    scene_services_3d.bone_names_init();
    ObjectRes::create_registry();
    item_res.open();
    item_res.loaded = 1;
    item_res.item_type->loaded = 1;
    item_ml_res.loaded = 1;
    game_sys.total_game_time = 100000;
    fuzz::guarded([&] {
        const int32_t d = add_def(model, (control & 2) != 0);
        auto job = std::make_unique<Item>();
        job->init(d);
        auto now = std::make_unique<Item>();
        now->init(d);
        job->request_model();
        now->load_model();
        run_job(*job);
        for (Item* it : {job.get(), now.get()}) {
            for (const char* anim : {"default", "Wave", "none"}) {
                it->play_anim(anim, 1, true);
                game_sys.total_game_time += 700;
            }
        }
        job->unload_model();
        job->request_model();
        run_job(*job);
    });
    item_array.clear();
    item_res.unload();
    item_ml_res.unload();
    ObjectRes::destroy_registry();
    anim_res.free();
    model_res.free();
    scene_services_3d.bone_names_free();
    texture_mgr.free();
    return 0;
}
