/*
 * Loads a definition's model, bone tree and texture transform, and shares the finished definitions
 * by name. The blocking loads run through load_with; start_load instead sets load_state, and
 * repeated load_step calls carry it through model, bones and texture lookup until loaded is set.
 * Both routes meet in bind_bones, which ties the model to an animation the definition points to
 * but does not delete. DefEntry counts the users of one model and animation pair, loading at the
 * first and freeing at the last, while NamePairMap keeps the entries sorted by the addresses of
 * their pooled names.
 */
#include "en3d/ActorDef.h"

#include "en/services/EffectServices.h"
#include "en3d/AnimDef.h"
#include "en3d/BoneTree.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "ilib/AsyncFile.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filemem.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"
#include "ilib/StringPool.h"
#include "win32/Sync.h"

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// The file and kind a kind selector picks.
const char* extension_of(const char* selector, int16_t& kind)
{
    if (!selector) {
        kind = Model::kind_static;
        return ".SMO";
    }
    // Five characters take in the terminator, so only the exact text ".SPR" picks a sprite;
    // ".SPRX", like an animation name, falls through to ".AM1".
    if (std::strncmp(selector, ".SPR", 5) == 0) {
        kind = Model::kind_sprite;
        return ".SPR";
    }
    kind = Model::kind_skinned;
    return ".AM1";
}

// The check to pass before *a->bones is dereferenced: a null, unloaded or boneless animation gives
// false.
bool anim_loaded(const AnimDef* a)
{
    return a && a->level > 0 && a->bones;
}

} // namespace

ActorDef::~ActorDef()
{
    destroy();
}

int ActorDef::kind() const
{
    return model ? model->kind : 0;
}

// Finishes any stepped load first, so that two loads never fill model at once. If that load
// succeeded its result is kept and the new arguments are ignored; if it failed, loaded is still 0
// and a fresh load starts here.
template <class Read>
ActorDef* ActorDef::load_with(const char* folder, const char* name, const char* kind_selector,
                              AnimDef* a, Read read)
{
    while (!load_done()) {
        plat::sleep_ex(5, true);
        load_step();
    }
    if (loaded) {
        return this;
    }
    int16_t k = 0;
    const char* ext = extension_of(kind_selector, k);
    char path[Model::path_size];
    std::snprintf(path, sizeof path, "%s%s%s", folder, name, ext);
    model = new Model;
    read(*model, path, k);
    if (kind_selector) {
        anim = a;
        // The result is not checked: a model that gets no bone tree still counts as loaded.
        attach_bones(folder, name, a);
    }
    batches_built = 0;
    lookup_texture_transform();
    loaded = 1;
    return this;
}

ActorDef* ActorDef::load(const char* folder, const char* name, uint8_t hw_skinning,
                         const char* kind_selector, AnimDef* a, int32_t variant_flags)
{
    // The lambda may capture by reference because load_with calls it before returning and does not
    // keep it.
    return load_with(folder, name, kind_selector, a, [&](Model& m, const char* path, int16_t k) {
        m.load(path, k, hw_skinning, static_cast<int16_t>(variant_flags));
    });
}

ActorDef* ActorDef::load_clone(const char* folder, const char* name, const char* kind_selector,
                               AnimDef* a, const Plane& source)
{
    return load_with(folder, name, kind_selector, a,
                     [&](Model& m, const char* path, int16_t k) { m.load_clone(path, k, source); });
}

// Does nothing when the definition is loaded or a load is under way. Otherwise the caller must
// keep calling load_step until load_done, then test loaded, since a failed load ends in state_idle
// too.
void ActorDef::start_load(const char* folder, const char* name, uint8_t hw_skinning,
                          const char* kind_selector, AnimDef* a, int32_t variant_flags)
{
    if (loaded || !load_done()) {
        return;
    }
    int16_t k = 0;
    const char* ext = extension_of(kind_selector, k);
    char path[Model::path_size];
    std::snprintf(path, sizeof path, "%s%s%s", folder, name, ext);
    model = new Model;
    model->start_load(path, k, hw_skinning, static_cast<int16_t>(variant_flags));
    if (kind_selector) {
        anim = a;
        char bones_path[Model::path_size];
        std::snprintf(bones_path, sizeof bones_path, "%s%s.AM3", folder, name);
        bone_file = new AsyncFile;
        bool opened = false;
        // An archive entry wins over a loose file of the same path.
        const ModelDirEntry* e = effect_services().model_dir_find(bones_path);
        Reslx* archive = e ? effect_services().model_dir_get_entry(e->archive[3]) : nullptr;
        if (archive) {
            opened = bone_file->file_open_from_res_index(archive, e->member[3]);
        } else if (Misc::file_exists(bones_path)) {
            opened = bone_file->open(bones_path, 1);
        }
        if (!opened) {
            // No bone file: the tree comes from the animation.
            delete bone_file;
            bone_file = nullptr;
        }
    }
    load_state = state_model;
    batches_built = 0;
}

// Handles at most one state per call, so even with everything ready a load takes four calls:
// model, bones, texture transform, finish. A state whose data has not arrived returns unchanged
// and is tried again at the next call.
void ActorDef::load_step()
{
    switch (load_state) {
    case state_model:
        model->load_step();
        if (!model->is_ready()) {
            return;
        }
        // Ready but not loaded means the model failed. Everything is dropped and the state goes
        // idle with loaded at 0, so a later load can start again.
        if (!model->loaded) {
            error_handler.error_box("Error loading 3D Model : %1s", model->name);
            delete model;
            model = nullptr;
            delete bone_file;
            bone_file = nullptr;
            load_state = state_idle;
            return;
        }
        // The bone read starts only once the model is in, because attaching the bones needs the
        // model. With no destination given, the bytes are picked up from bone_file->buffer in the
        // next state.
        if (bone_file) {
            bone_file->read(nullptr, 0, -1, nullptr, nullptr);
        }
        load_state = state_bones;
        return;
    case state_bones:
        if (bone_file) {
            if (!bone_file->done.load()) {
                return;
            }
            // A failed read is treated like a missing file: the tree is copied from the animation,
            // if that is loaded.
            if (bone_file->error != AsyncFile::error_none) {
                attach_bones_from(nullptr, anim);
            } else {
                // The reader works on bone_file's own buffer, so bone_file has to outlive it; it
                // is deleted only in state_finish.
                Filemem reader;
                reader.attach_memory(bone_file->buffer, bone_file->bytes_read, 0, 0);
                attach_bones_from(&reader, anim);
                reader.close();
            }
        } else if (anim) {
            attach_bones_from(nullptr, anim);
        }
        load_state = state_textran;
        return;
    case state_textran:
        lookup_texture_transform();
        load_state = state_finish;
        return;
    case state_finish:
        delete bone_file;
        bone_file = nullptr;
        load_state = state_idle;
        loaded = 1;
        return;
    default:
        return;
    }
}

// Drops a stepped load at whatever state it reached. A finished definition is idle and is left
// untouched.
void ActorDef::cancel_load()
{
    if (load_state == state_idle) {
        return;
    }
    if (bone_file) {
        bone_file->close();
        delete bone_file;
        bone_file = nullptr;
    }
    if (model) {
        model->cancel_load();
        delete model;
        model = nullptr;
    }
    load_state = state_idle;
}

void ActorDef::create_from_plane(Plane* plane, const float* sphere)
{
    if (loaded) {
        return;
    }
    model = new Model;
    model->create_from_plane(plane, sphere);
    batches_built = 0;
    loaded = 1;
}

// May be called twice, as DefEntry does by calling it before delete: the second pass finds loaded
// at 0 and a null model. Unlinking comes before the early return so that the pending list never
// keeps a pointer to a definition that goes. The animation is left to its owner.
void ActorDef::destroy()
{
    cancel_load();
    unlink_pending();
    if (!loaded) {
        // A load that a fatal report cut short (the fuzz targets go on after
        // one) leaves its model here.
        delete model;
        model = nullptr;
        return;
    }
    for (int l = 0; l < levels; ++l) {
        delete batch_plane[l];
        batch_plane[l] = nullptr;
        batch_capacity[l] = 0;
        batch_count[l] = 0;
    }
    if (batch_matrices) {
        MEM_DEL(batch_matrices);
        batch_matrices = nullptr;
    }
    batches_built = 0;
    if (bone_map) {
        MEM_DEL(bone_map);
        bone_map = nullptr;
    }
    bone_map_size = 0;
    delete model;
    model = nullptr;
    loaded = 0;
}

// Builds bone_map only when the model's tree says it needs one for this animation. The map has one
// entry per animation bone, so 40 animation bones give 40 entries however many the model has.
// Returns 1 with or without a map; the callers have already checked model.
int ActorDef::bind_bones(AnimDef* a)
{
    if (anim_loaded(a)) {
        model->link_bones();
    }
    if (model->bone_tree && a && a->bones && model->bone_tree->needs_map(*a->bones)) {
        const int32_t n = a->bones->count;
        if (bone_map) {
            MEM_DEL(bone_map);
        }
        bone_map = static_cast<int32_t*>(
            MEM_GET(Mem::array_bytes(n, sizeof(int32_t), __FILE__, __LINE__)));
        bone_map_size = n;
        model->bone_tree->build_map(bone_map, *a->bones);
    }
    return 1;
}

int ActorDef::attach_bones(const char* folder, const char* name, AnimDef* a)
{
    if (!a || !model) {
        return 0;
    }
    char path[Model::path_size];
    std::snprintf(path, sizeof path, "%s%s.AM3", folder, name);
    // The bone file is preferred, loose or listed in the model directory, and the animation's tree
    // is used only when neither exists. A file that is found but cannot be read returns 0 without
    // that fallback.
    if (Misc::file_exists(path) || effect_services().model_dir_find(path)) {
        if (!model->read_bone_tree_file(path)) {
            return 0;
        }
    } else if (anim_loaded(a)) {
        if (!model->copy_bone_tree(*a->bones)) {
            return 0;
        }
    } else {
        return 0;
    }
    return bind_bones(a);
}

int ActorDef::attach_bones_from(Filemem* reader, AnimDef* a)
{
    if (!a || !model) {
        return 0;
    }
    if (reader) {
        if (!model->read_bone_tree(*reader)) {
            return 0;
        }
    } else if (anim_loaded(a)) {
        if (!model->copy_bone_tree(*a->bones)) {
            return 0;
        }
    } else {
        return 0;
    }
    return bind_bones(a);
}

void ActorDef::lookup_texture_transform()
{
    if (textran_index != 0 || !model) {
        return;
    }
    // A result of 0 or less is stored as -1, because 0 means not looked up yet and would repeat
    // the search: record 3 is kept as 3, record 0 becomes -1.
    const int32_t record = effect_services().textran_find_record(model->name);
    textran_index = record > 0 ? record : -1;
}

// ---- the shared-definition table

void DefEntry::clear()
{
    // Forgets the pointers without freeing them, so release_all deletes def and anim first.
    use_count = 0;
    model_name = anim_name = nullptr;
    def = nullptr;
    anim = nullptr;
}

void DefEntry::set_names(const char* model, const char* animation)
{
    // Whatever the entry held under its old names is freed first, whatever its use count.
    release_all();
    model_name = model;
    anim_name = animation;
}

void DefEntry::release_all()
{
    if (def) {
        def->destroy();
        delete def;
    }
    if (anim) {
        anim->unload(false);
        delete anim;
    }
    clear();
}

// Only the step from 0 to 1 loads, and it blocks until done; a second call just returns 2. The
// animation is loaded before the definition because attaching bones may copy its tree. Its name
// also serves as the kind selector. An entry without a model name is counted but loads nothing.
int32_t DefEntry::acquire()
{
    if (use_count == 0 && model_name && *model_name) {
        if (anim_name && *anim_name) {
            anim = new AnimDef;
            anim->load("ANIM\\", anim_name, false);
            def = new ActorDef;
            def->load("MODEL\\", model_name, 0, anim_name, anim, 0);
        } else {
            def = new ActorDef;
            def->load("MODEL\\", model_name, 0, nullptr, nullptr, 0);
        }
    }
    return ++use_count;
}

void DefEntry::release()
{
    // Surplus releases are ignored, so the count never goes below 0. At 0 the names stay, and the
    // next acquire loads the pair again.
    if (use_count <= 0) {
        return;
    }
    if (--use_count == 0) {
        if (def) {
            def->destroy();
            delete def;
            def = nullptr;
        }
        if (anim) {
            anim->unload(false);
            delete anim;
            anim = nullptr;
        }
    }
}

namespace {

// Interned names compare by address: a three-way order that a pointer
// difference cut to int cannot give on 64-bit.
int compare_ptr(const char* a, const char* b)
{
    // The lower address gives 1, so entries run from high addresses to low, not alphabetically.
    // Searching and inserting must share this order.
    if (std::less<const char*>()(a, b)) {
        return 1;
    }
    if (std::less<const char*>()(b, a)) {
        return -1;
    }
    return 0;
}

} // namespace

int NamePairMap::compare(const void* a, const void* b)
{
    // The collection stores pointers, so each argument is the address of a DefEntry pointer. The
    // animation name decides only when the model names are equal.
    const DefEntry* x = *static_cast<DefEntry* const*>(a);
    const DefEntry* y = *static_cast<DefEntry* const*>(b);
    const int m = compare_ptr(x->model_name, y->model_name);
    return m ? m : compare_ptr(x->anim_name, y->anim_name);
}

void NamePairMap::init(StringPool* pool)
{
    free();
    pool_ = pool;
    entries_.init(sizeof(DefEntry*), 1, &NamePairMap::compare);
    initialised_ = true;
}

bool NamePairMap::add(const char* model_name, const char* anim_name)
{
    if (!initialised_ || !pool_) {
        return false;
    }
    // The entry is built before the search because it is also the search key. When the pair is
    // new, pos is the place that keeps the order; a duplicate is deleted and gives false. Nothing
    // is loaded until acquire.
    auto* e = new DefEntry;
    e->set_names(pool_->intern(model_name ? model_name : ""),
                 pool_->intern(anim_name ? anim_name : ""));
    uint32_t pos = 0;
    if (entries_.find(&e, &pos)) {
        delete e;
        return false;
    }
    entries_.insert_at(&e, pos);
    return true;
}

bool NamePairMap::find(const char* model_name, const char* anim_name, DefEntry** out) const
{
    *out = nullptr;
    if (!initialised_ || !pool_) {
        return false;
    }
    // An empty name interns as none; any other name must be in the pool.
    const bool model_empty = !model_name || !*model_name;
    const bool anim_empty = !anim_name || !*anim_name;
    DefEntry key;
    // Looks names up without interning them, so a failed search does not grow the pool.
    key.model_name = model_empty ? nullptr : pool_->find(model_name);
    key.anim_name = anim_empty ? nullptr : pool_->find(anim_name);
    // Tells an unknown name from an empty one, as both leave a null in the key. Without this, a
    // known model with an unknown animation name would search for the model with no animation.
    const bool known = (model_empty || key.model_name) && (anim_empty || key.anim_name);
    DefEntry* k = &key;
    uint32_t pos = 0;
    const bool found = known && entries_.find(&k, &pos);
    key.clear();
    if (!found) {
        return false;
    }
    entries_.get_at(pos, out);
    return true;
}

void NamePairMap::free()
{
    if (!initialised_) {
        return;
    }
    for (uint32_t i = 0; i < entries_.count(); ++i) {
        DefEntry* e = nullptr;
        entries_.get_at(i, &e);
        delete e; // its destructor releases everything
    }
    // The collection holds only pointers, so the entries are deleted before it is freed. The pool
    // belongs to the caller and is left alone.
    entries_.free();
    initialised_ = false;
}
