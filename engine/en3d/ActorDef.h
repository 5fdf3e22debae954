// The shared, drawable definition behind actors: one model and, for
// animated models, the bone map that binds it to an animation definition.
// Loaded at once or a step per frame, or wrapped around a plane built in
// memory. It also queues the actors that share it and draws them back to
// back through one batch plane per detail level.
#pragma once

#include "d3d9/D3D9Types.h"
#include "ilib/CollectionS.h"

#include <cstdint>

class Actor;
class AnimDef;
class AsyncFile;
class Camera;
class Filemem;
class Frame;
class Model;
class Plane;
class StringPool;
class ActorDef;

// The renderer's list of definitions with queued actors.
struct PendingBatchList
{
    ActorDef* last = nullptr;
    ActorDef* first = nullptr;
};

class ActorDef
{
public:
    static constexpr int levels = 5;
    static constexpr int batch_size = 16;
    static constexpr int32_t no_bone = -999;

    enum : uint8_t
    {
        state_idle = 0,
        state_model = 11,
        state_bones = 12,
        state_textran = 13,
        state_finish = 14,
    };

    uint8_t loaded = 0;
    uint8_t load_state = 0;
    AsyncFile* bone_file = nullptr;
    AnimDef* anim = nullptr;
    Model* model = nullptr;
    int32_t* bone_map = nullptr; // per animation bone: the model bone, or no_bone
    int32_t bone_map_size = 0;   // entries of bone_map: the animation's bones
    int32_t batches_built = 0;
    // Batching state, per detail level.
    Plane* batch_plane[levels] = {};
    uint8_t batch_capacity[levels] = {};
    uint8_t batch_count[levels] = {};
    D3DMATRIX* batch_matrices = nullptr; // levels x batch_size
    Actor* batch_actors[levels][batch_size] = {};
    Frame* batch_frames_a[levels][batch_size] = {};
    Frame* batch_frames_b[levels][batch_size] = {};
    Frame* batch_frames_c[levels][batch_size] = {};
    PendingBatchList* pending_list = nullptr;
    ActorDef* pending_prev = nullptr;
    ActorDef* pending_next = nullptr;
    int32_t textran_index = 0; // 0 not looked up, -1 none

    ActorDef() = default;
    ~ActorDef();
    ActorDef(const ActorDef&) = delete;
    ActorDef& operator=(const ActorDef&) = delete;

    // kind_selector: none ".SMO", ".SPR" a sprite, any other ".AM1".
    ActorDef* load(const char* folder, const char* name, uint8_t hw_skinning,
                   const char* kind_selector, AnimDef* a, int32_t variant_flags);
    ActorDef* load_clone(const char* folder, const char* name, const char* kind_selector,
                         AnimDef* a, const Plane& source);
    void start_load(const char* folder, const char* name, uint8_t hw_skinning,
                    const char* kind_selector, AnimDef* a, int32_t variant_flags);
    void load_step();
    bool load_done() const { return load_state == state_idle; }
    void cancel_load();
    // sphere: centre x, y, z and radius, or none to compute it.
    void create_from_plane(Plane* plane, const float* sphere);
    void destroy();
    int attach_bones(const char* folder, const char* name, AnimDef* a);
    int attach_bones_from(Filemem* reader, AnimDef* a);
    void lookup_texture_transform();
    // The model kind (0 static, 1 animated, 2 sprite); 0 without a model.
    int kind() const;
    // Definitions of this kind never hide a light from the eye.
    static constexpr int kind_no_occluder = 8;

    // ---- batches by detail level
    void build_batches();
    // 1 queued (or nothing to draw in this pass); 0 the caller draws it.
    int batch_actor(Actor* actor, Camera* camera, int pass, PendingBatchList* list);
    // level -1: every level, and the definition leaves its list.
    void flush_batches(Camera* camera, int pass, int level);
    int draw_grouped(Actor* actor, Camera* camera, int pass, PendingBatchList* list)
    {
        return batch_actor(actor, camera, pass, list);
    }
    void flush_group(Camera* camera, int pass, int level) { flush_batches(camera, pass, level); }
    void unlink_pending();

private:
    int bind_bones(AnimDef* a);
    // The shared steps of load and load_clone around read(model, path, kind).
    template <class Read>
    ActorDef* load_with(const char* folder, const char* name, const char* kind_selector, AnimDef* a,
                        Read read);
};

// One loaded pair of model and animation shared by name.
struct DefEntry
{
    int32_t use_count = 0;
    const char* model_name = nullptr;
    const char* anim_name = nullptr;
    ActorDef* def = nullptr;
    AnimDef* anim = nullptr;

    DefEntry() = default;
    ~DefEntry() { release_all(); }
    DefEntry(const DefEntry&) = delete;
    DefEntry& operator=(const DefEntry&) = delete;

    void clear();
    void set_names(const char* model, const char* animation);
    void release_all();
    int32_t acquire();
    void release();
};

// Definition pairs by interned model and animation name.
class NamePairMap
{
public:
    NamePairMap() = default;
    ~NamePairMap() { free(); }
    NamePairMap(const NamePairMap&) = delete;
    NamePairMap& operator=(const NamePairMap&) = delete;

    void init(StringPool* pool);
    bool add(const char* model_name, const char* anim_name);
    bool find(const char* model_name, const char* anim_name, DefEntry** out) const;
    void free();
    uint32_t count() const { return entries_.count(); }
    // Order of two entries (pointers to DefEntry pointers).
    static int compare(const void* a, const void* b);

private:
    StringPool* pool_ = nullptr;
    CollectionS entries_;
    bool initialised_ = false;
};
