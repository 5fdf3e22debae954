// The skeletal animations of one model family: named time ranges of one
// shared key stream per bone, the bone tree the keys refer to, optional
// colour and alpha animation of the mesh materials, and up to 25 linked
// definitions that add further animations. Read from the exporter's source
// (".AM2", absolute keys, converted to parent-relative ones with the bone
// file ".AM3") or from a cache (".AMT") that holds the converted keys; at
// once, or as a job advanced in slices of about 3 ms from the frame loop
// while the loader thread reads the files.
//
// Every count in a file is checked against its data: a damaged source
// leaves the definition empty, a damaged cache counts as absent.
#pragma once

#include "en3d/AnimKey.h"

#include <cstdint>
#include <vector>

class AsyncFile;
class BoneTree;
class Filemem;
class Plane;

struct AnimRecord
{
    char name[51];
    uint8_t flag; // the owner's, not stored in files
    int32_t value;
    float start, end; // ms in the shared key stream
    uint8_t from_source;
};

struct AnimAttachment
{
    uint8_t carried[4];
    int32_t bone; // -999 none
    char name[50];
    uint8_t spare;
    uint8_t carried_last;
};

// One set for the whole program; the converter changes the reduction.
struct AnimSettings
{
    bool use_cache = true;
    bool write_cache = false;
    bool reduce_keys = false;
    float reduction_window = 250.1f; // ms
    float rotation_tolerance = 0.003f;
    float translation_tolerance = 0.03f;
};
extern AnimSettings anim_settings;

class AnimDef
{
public:
    static constexpr int max_linked = 25;
    static constexpr int folder_size = 257;
    static constexpr int name_size = 33;
    // A missing bone or link.
    static constexpr int32_t none = -999;
    // The slice of one load step, ms.
    static constexpr uint32_t slice_ms = 3;

    // The job's steps.
    enum : uint8_t
    {
        step_idle = 0,
        step_start = 1,
        step_source_wait = 3,
        step_source_tracks = 4,
        step_source_materials = 5,
        step_bones_wait = 6,
        step_relative = 7,
        step_finish = 9,
        step_cache_wait = 13,
        step_cache_tracks = 14,
        step_cache_materials = 15,
        step_cache_bones = 19,
    };

    uint8_t level = 0; // 0 nothing, 1 header and records, 2 full
    uint8_t step = step_idle;
    uint16_t tag = 0; // the owner's; copied into linked definitions
    char folder[folder_size] = {};
    char name[name_size] = {};
    int32_t track_count = 0;
    int32_t anim_count = 0;
    int32_t header_values[2] = {};
    std::vector<AnimRecord> records;
    std::vector<int32_t> sorted; // record numbers (0-based) by name
    std::vector<AnimTrack> tracks;
    BoneTree* bones = nullptr;
    int32_t relative = 0;
    int16_t linked_count = 0;
    uint8_t linked = 0;
    int32_t material_count = 0;
    std::vector<ColourTrack> colour_tracks; // empty, or material_count of them
    std::vector<AlphaTrack> alpha_tracks;
    std::vector<AnimAttachment> attachments;
    AnimDef* linked_defs[max_linked] = {};
    AsyncFile* source_reader = nullptr;
    AsyncFile* cache_reader = nullptr;
    AsyncFile* bone_reader = nullptr;
    int32_t file_position = 0;
    int32_t track_cursor = 0;
    int32_t track_keys = 0, keys_read = 0, key_base = 0;
    std::vector<int32_t> bone_order;
    int32_t order_position = 0;
    int32_t key_cursor = 0, parent_cursor = 0;

    // The millisecond clock of the slices (the platform's; tests put theirs in).
    static uint32_t (*clock)();

    AnimDef() = default;
    ~AnimDef();
    AnimDef(const AnimDef&) = delete;
    AnimDef& operator=(const AnimDef&) = delete;

    // ---- files
    // Source, cache or header only; a missing source is fatal.
    void load(const char* folder_name, const char* file_name, bool header_only);
    // The same from readers a caller opened (either may be null); their
    // paths decide whether a cache on the disk is newer.
    void load_from_readers(Filemem* source, int32_t source_size, Filemem* bone_file,
                           int32_t bone_size, const char* folder_name, const char* file_name,
                           bool header_only);
    void unload(bool keep_header);
    // The cache layout of the loaded definition; false (nothing written)
    // below level 2.
    bool write_cache(const char* path) const;

    // ---- asynchronous loading
    void set_source(const char* folder_name, const char* file_name);
    void load_step();
    bool is_idle() const { return step == step_idle; }
    void cancel_load();

    // ---- look-up
    // Here, then in the linked definitions; number 0 when absent.
    void lookup(const char* anim_name, int32_t& number, int32_t& linked_position) const;
    int32_t lookup_index(const char* anim_name) const;
    // This definition's 1-based record number, or 0.
    int32_t find_index(const char* anim_name) const;
    const AnimRecord* anim_record(int32_t number, int32_t linked_position) const;
    void set_anim_value_by_name(const char* anim_name, int32_t value, uint8_t flag);
    void set_anim_value(int32_t number, int32_t value, uint8_t flag);
    void set_all_anim_values(int32_t value, uint8_t flag);
    // The new linked count; the 26th is refused.
    int32_t add_linked(const char* folder_name, const char* file_name, bool header_only);
    bool remove_linked(int32_t number);
    AnimDef* linked_def(int32_t number) const;
    int64_t key_bytes() const;

    // ---- keys and evaluation
    void reduce_all();
    // One bone's keys to parent-relative form; in incremental mode it stops
    // after about 3 ms and answers whether the bone is done.
    bool make_relative(int32_t bone, bool incremental, uint32_t began = 0);
    void make_relative_all();
    void collect_order(int32_t bone);
    // Poses the mesh's bone frames (and material colours) with animation
    // number (1-based) at t ms. bone_map, of bone_map_size entries, gives
    // each track its bone of the mesh; a track beyond the map has none and is
    // skipped. blend_keys and cursors are per bone of the mesh; cursor_owner,
    // when given, says whose cursors those are.
    void apply(Plane& mesh, int32_t number, int32_t linked_position, float t, bool loop,
               const int32_t* bone_map, int32_t bone_map_size, const AnimKey* blend_keys,
               float blend_time, const AnimDef** cursor_owner, int32_t* cursors);

    // ---- readers of the file layouts (false: the data does not fit)
    bool read_source(Filemem& file);
    bool read_header(Filemem& file, bool header_only);
    // One track, or in incremental mode until the slice is over: 1 done,
    // -1 to be continued, 0 refused.
    int read_track(Filemem& file, int32_t track, bool incremental, uint32_t began);
    bool read_material_block(Filemem& file);
    bool read_cache(Filemem& file);
    bool read_cache_header(Filemem& file);
    bool read_cache_track(Filemem& file, int32_t track);
    // The bone tree from a bone file; no tree when it is refused.
    void read_bones(Filemem& file);

private:
    void store_names(const char* folder_name, const char* file_name);
    void build_sorted_index();
    void free_tracks();
    void free_materials();
    void close_readers();
    void finish_source_load(bool have_bones);
    void start_source_job(const char* source, const char* bone_file);
    void collect_subtree(int32_t bone);
};
