// A model: the loaded form of one model file (static ".SMO", skinned ".AM1"
// or sprite ".SPR"), with the planes of its detail-level files
// (name#2 .. name#5), the alternate plane ("#S") and the shadow volume
// ("#V"), its bounding sphere and, once bound to an animation, its bone
// tree. It loads at once (load) or a step per frame from the background
// reader (start_load, load_step). A model whose main file does not read
// stays empty: not loaded, no plane.
#pragma once

#include <cstdint>

class AsyncFile;
class BoneTree;
class Filemem;
class Plane;
class Skin;
class SpriteDef;
struct PlaneReadState;
struct PlaneSkinnedReadState;

class Model
{
public:
    enum : int16_t
    {
        kind_static = 0,
        kind_skinned = 1,
        kind_sprite = 2,
    };
    // Variant flags: bits 0 to 3 ask for detail levels 1 to 4.
    enum : int16_t
    {
        variant_levels = 0x0F,
        variant_alternate = 0x100,
        variant_shadow = 0x200,
    };
    static constexpr int name_size = 33;
    static constexpr int path_size = 260;
    static constexpr int level_files = 5;

    uint8_t loaded = 0;
    uint8_t loading_state = 0; // 0: no stepwise load runs
    int16_t kind = 0;
    char name[name_size] = {};
    Plane* plane = nullptr;
    Skin* skin = nullptr;
    SpriteDef* sprite = nullptr;
    int32_t sphere_from_vertices = 0;
    float sphere[4] = {}; // centre x, y, z and radius
    float box[6] = {};    // minimum and maximum; sprites only
    BoneTree* bone_tree = nullptr;
    int32_t bones_linked = 0;
    // A stepwise load's files and what it builds.
    char path[path_size] = {};
    AsyncFile* files[level_files] = {};
    AsyncFile* alternate_file = nullptr;
    AsyncFile* shadow_file = nullptr;
    Plane* building_plane = nullptr;
    Skin* building_skin = nullptr;
    PlaneReadState* static_state = nullptr;
    PlaneSkinnedReadState* skinned_state = nullptr;
    int16_t variants = 0;
    uint8_t hw_skinning = 0; // the skinned reader may choose vertex format 7

    Model() = default;
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Finishes a running stepwise load first; then, when not loaded, reads
    // the files at once. A "#n" in the file name makes n the base level and
    // is cut from the name.
    void load(const char* model_path, int16_t model_kind, uint8_t hw, int16_t variant_flags);
    // When not loaded: starts a stepwise load (a missing main file is fatal).
    void start_load(const char* model_path, int16_t model_kind, uint8_t hw, int16_t variant_flags);
    // One step of a running stepwise load: at most one read slice or one
    // buffer creation.
    void load_step();
    // No stepwise load runs; a finished one with loaded 0 has failed.
    bool is_ready() const { return loading_state == 0; }
    void load_clone(const char* model_path, int16_t model_kind, const Plane& source);
    // When not loaded: the plane becomes the main plane of a static model
    // (sphere given or computed); returns it.
    Plane* create_from_plane(Plane* from, const float* given_sphere);
    void cancel_load();

    // 0 when there is no such bone file (on disk or in the model directory)
    // or it was refused (the model then has no bone tree).
    int read_bone_tree_file(const char* bone_path);
    int read_bone_tree(Filemem& file);
    // 1 when the tree has as many bones as the main plane has frames.
    int copy_bone_tree(const BoneTree& tree);
    // Once: each bone's frame gets its parent bone's frame as parent.
    int link_bones();
    // The geometry's source plane of a clone, else the main plane.
    Plane* source_plane() const;

private:
    void finish_load();
    void free_loaded();
    void sphere_from_plane();
    void sphere_from_skin();
    void sphere_from_sprite();
    bool read_sprite_text(const uint8_t* data, int32_t size);
    // Stepwise: the states of one detail level and of the companions.
    void step_level(int level, int step);
    void step_level_read(int level, bool first);
    void step_main_done();
    void step_alternate();
    void step_shadow();
    void end_load(bool ok);
    void open_level_file(int level);
    Plane* level_plane(int level) const;
    const char* level_path(int level, char* out, int size) const;
};
