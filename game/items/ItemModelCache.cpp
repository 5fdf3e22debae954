// The model cache of the item definitions: each level's model and animation
// are loaded with its first user and released after its last, at once or a
// poll step at a time; the last use of a definition waits in the ring of
// item_res until 128 later last uses push it out.
#include "items/ItemTables.h"

#include "enfx/AnimRes.h"
#include "enfx/ModelRes.h"
#include "enfx/PEmiRes.h"
#include "enfx/ResWait.h"

#include "en3d/ActorDef.h"
#include "en3d/Model.h"

#include <cstdio>
#include <string>

namespace {

constexpr int32_t level_count = ItemDef::max_levels + 1;

// Levels outside 0..4 have no counters of their own: they use the main one.
int32_t level_of(int32_t level)
{
    return ItemDef::level_index(level);
}

// Load states of a level.
enum : uint8_t
{
    level_idle = 0,
    level_requested = 1,
    level_anim_loading = 2,
    level_model_ready = 5,
    level_model_loading = 6,
};

// Load states of the effects.
enum : uint8_t
{
    effects_idle = 0,
    effects_requested = 1,
    effects_found = 2,
};

} // namespace

int32_t ItemDef::model_entry(int32_t level) const
{
    const int32_t n = level_of(level);
    const char* file = n > 0 && n <= model_levels ? parts().level_models[n - 1] : nullptr;
    if (!file || !file[0]) {
        return main_model;
    }
    std::string folder = item_number < user_item_number ? "ITEM\\" : "USERDATA\\";
    const std::string code = head.name;
    if (const size_t slash = code.find_last_of('\\'); slash != std::string::npos) {
        folder += code.substr(0, slash) + "\\";
    }
    return model_res.register_model(folder.c_str(), file, 0);
}

bool ItemDef::model_loaded(int32_t level) const
{
    const ModelSlot* s = model_res.get(model_entry(level));
    return s && s->def && s->def->model && s->def->model->loaded;
}

int32_t ItemDef::level_anim_entry(int32_t level)
{
    const int32_t n = level_of(level);
    const int32_t m = model_entry(n);
    const ModelSlot* s = model_res.get(m);
    if (!s || s->kind != 'A') {
        return 0;
    }
    if (level_anim_entries[n] == 0) {
        // Levels showing the same model share its animation.
        for (int32_t k = 0; k < level_count; ++k) {
            if (k != n && level_anim_entries[k] != 0 && model_entry(k) == m) {
                level_anim_entries[n] = level_anim_entries[k];
                break;
            }
        }
    }
    if (level_anim_entries[n] == 0) {
        const std::string folder =
            item_number < user_item_number ? s->folder + "ANIM\\" : s->folder;
        const char* given = n > 0 && n <= model_levels ? parts().level_anims[n - 1] : nullptr;
        const std::string name = given && given[0] ? given : s->file;
        int32_t entry = anim_res.find(folder.c_str(), name.c_str());
        if (entry == 0) {
            entry = anim_res.add();
            if (AnimEntry* e = anim_res.get_slot(entry)) {
                e->init(folder.c_str(), name.c_str());
            }
        }
        level_anim_entries[n] = entry;
    }
    return level_anim_entries[n];
}

void ItemDef::prepare_model(int32_t level, int32_t entry)
{
    const int32_t anim = level_anim_entries[level_of(level)];
    const bool animated = anim != 0 && model_res.get(entry) && model_res.get(entry)->kind == 'A';
    model_res.set_slot_info(entry, 0, animated ? 1 : 0, static_cast<int16_t>(animated ? anim : 0),
                            static_cast<int32_t>(lod_mask));
}

void ItemDef::find_emitters()
{
    for (int i = 0; i < emitters; ++i) {
        const char* name = parts().emitter_names[i];
        if (emitter_handles[i] == 0 && name && name[0]) {
            const std::string script = std::string(name) + ".TXT";
            emitter_handles[i] = pemi_res.find(script.c_str(), true);
        }
    }
}

void ItemDef::report_unloaded(int32_t level) const
{
    // Items of the definition go without an actor; one line per load.
    if (!model_loaded(level)) {
        std::fprintf(stderr, "Item %s: the model of level %d did not load; no actor is shown\n",
                     head.name, level_of(level));
    }
}

int32_t ItemDef::load_model(int32_t level)
{
    const int32_t n = level_of(level);
    const std::string what = std::string(head.name) + " (item model)";
    // A load that never ends is given up after the wait's cap; the use is
    // counted all the same and the pending load goes on being polled.
    res_wait::until_idle([&] { return model_ready(n); }, [&] { poll_models(); }, what.c_str());
    if (++level_uses[n] == 1) {
        const int32_t m = model_entry(n);
        if (const int32_t anim = level_anim_entry(n)) {
            anim_res.acquire(anim);
        }
        prepare_model(n, m);
        model_res.acquire(m);
        report_unloaded(n);
    }
    if (++effects_uses == 1) {
        find_emitters();
    }
    return level_uses[n];
}

int32_t ItemDef::request_model(int32_t level)
{
    const int32_t n = level_of(level);
    if (++level_uses[n] == 1) {
        level_states[n] = level_requested;
    }
    if (++effects_uses == 1) {
        effects_state = effects_requested;
    }
    return level_uses[n];
}

void ItemDef::poll_models()
{
    // Every level, not only the extra ones the definition names: an item
    // may ask for a variant the definition does not have (it shows the
    // main model), and its wait must end.
    for (int32_t n = 0; n < level_count; ++n) {
        switch (level_states[n]) {
        case level_requested: {
            const int32_t anim = level_anim_entry(n);
            if (anim != 0) {
                anim_res.add_ref(anim);
                level_states[n] = level_anim_loading;
            } else {
                level_states[n] = level_model_ready;
            }
            break;
        }
        case level_anim_loading:
            anim_res.load_step(level_anim_entries[n]);
            if (anim_res.is_idle(level_anim_entries[n])) {
                level_states[n] = level_model_ready;
            }
            break;
        case level_model_ready: {
            const int32_t m = model_entry(n);
            prepare_model(n, m);
            model_res.add_ref(m);
            level_states[n] = level_model_loading;
            break;
        }
        case level_model_loading: {
            const int32_t m = model_entry(n);
            model_res.load_step(m);
            if (model_res.is_idle(m)) {
                level_states[n] = level_idle;
                report_unloaded(n);
            }
            break;
        }
        default:
            break;
        }
    }
    if (effects_state == effects_requested) {
        find_emitters();
        effects_state = effects_found;
    } else if (effects_state == effects_found) {
        effects_state = effects_idle;
    }
}

bool ItemDef::model_ready(int32_t level) const
{
    return level_states[level_of(level)] == level_idle && effects_state == effects_idle;
}

void ItemDef::drop_model_state(int32_t level)
{
    const int32_t n = level_of(level);
    if (effects_state != effects_idle && effects_uses == 0) {
        effects_state = effects_idle;
    }
    if (level_states[n] != level_idle && level_uses[n] == 0) {
        if (level_states[n] > level_requested && level_anim_entries[n] != 0) {
            anim_res.release(level_anim_entries[n]);
        }
        if (level_states[n] > level_model_ready) {
            model_res.release(model_entry(n));
        }
        level_states[n] = level_idle;
    }
}

int32_t ItemDef::release_model(int32_t level)
{
    const int32_t n = level_of(level);
    if (level_uses[n] <= 0) {
        return 0; // nothing held: a second release gives nothing back
    }
    if (effects_uses > 0 && --effects_uses == 0 && effects_state != effects_idle) {
        drop_model_state(n);
    }
    if (--level_uses[n] == 0) {
        if (level_states[n] == level_idle) {
            model_res.release(model_entry(n));
            if (level_anim_entries[n] != 0) {
                anim_res.release(level_anim_entries[n]);
            }
        } else {
            drop_model_state(n);
        }
    }
    return level_uses[n];
}

void ItemRes::after_load_row(ItemDef& r)
{
    const ItemDefParts& p = r.parts();
    r.main_model =
        p.model_file && p.model_file[0]
            ? static_cast<int16_t>(model_res.register_model(p.model_folder, p.model_file, 0))
            : int16_t(0);
}

int32_t ItemRes::release_model(int32_t definition, int32_t level)
{
    ItemDef* d = row(definition);
    if (!d) {
        return 0;
    }
    if (d->effects_uses == 1) {
        return keep_model(definition, level);
    }
    return d->release_model(level);
}

int32_t ItemRes::keep_model(int32_t definition, int32_t level)
{
    Keep& k = keep_ring[keep_next];
    if (ItemDef* old = row(k.definition)) {
        old->release_model(k.level);
    }
    k.definition = definition;
    k.level = level;
    keep_next = (keep_next + 1) % keep_size;
    return 1;
}

void ItemRes::release_kept_models()
{
    for (Keep& k : keep_ring) {
        if (ItemDef* d = row(k.definition)) {
            d->release_model(k.level);
        }
        k = Keep{};
    }
    keep_next = 0;
}
