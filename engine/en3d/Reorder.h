// The draw batcher: it collects the opaque draws of a whole frame, groups
// them by a 20-byte key (light set, vertex format, shading flags, material,
// primitive kind) in per-kind lists kept sorted by key, and issues them
// with as few state changes as possible. Lights, light sets and materials
// are cached in slots that stay stable while they are used every few
// frames; ranges come from two pools shared by every batcher.
#pragma once

#include "en3d/PlaneMaterial.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Camera;
class Frame;
class IDirect3DIndexBuffer9;
class IDirect3DVertexBuffer9;
class Light;
class Scene;
class SceneSector;

class Reorder
{
public:
    static constexpr int max_set_lights = 32;
    static constexpr int pool_limit = 40;

    // The key of the next batch, compared byte by byte in memory order
    // (primitive kind 4 triangles, 2 lines, 1 points).
    struct BatchKey
    {
        int32_t light_set;
        uint8_t vertex_format;
        uint8_t zero[3];
        uint32_t feature_flags;
        int32_t material; // slot in the material cache
        uint32_t primitive_type;
    };
    static_assert(sizeof(BatchKey) == 20);

    // Vertices first..end - 1, from memory or from a device buffer.
    struct PlainRange
    {
        int32_t vertex_count;
        int32_t first_vertex;
        const void* vertices;
        IDirect3DVertexBuffer9* vertex_buffer;
        int32_t primitives;
        Frame* frames;
        int32_t bone_count;
        PlainRange* next;
    };
    struct IndexedRange
    {
        int32_t vertex_count;
        int32_t low_vertex;
        const void* vertices;
        IDirect3DVertexBuffer9* vertex_buffer;
        int32_t index_count;
        int32_t first_index;
        const uint16_t* indices;
        IDirect3DIndexBuffer9* index_buffer;
        int32_t primitives;
        Frame* frames;
        int32_t bone_count;
        IndexedRange* next;
    };
    struct Batch
    {
        BatchKey key;
        int32_t last_used;
        PlainRange* first_plain;
        PlainRange* current_plain;
        IndexedRange* first_indexed;
        IndexedRange* current_indexed;
    };
    struct List
    {
        std::vector<Batch> batches;
        int32_t cursor = 0;
    };
    struct CachedLight
    {
        int32_t slot;
        int32_t last_used;
        Light* light; // owned copy
    };
    struct CachedLightSet
    {
        int32_t slot;
        int32_t last_used;
        int32_t count;
        int32_t lights[max_set_lights];
        uint8_t ignores_scene_lights;
    };
    struct CachedMaterial
    {
        int32_t slot;
        int32_t last_used;
        PlaneMaterial material; // owned copy with its texture references
    };

    Reorder();
    virtual ~Reorder();
    Reorder(const Reorder&) = delete;
    Reorder& operator=(const Reorder&) = delete;

    // One more user of the shared range pools; the new number of users.
    int acquire_pools();
    void init() { acquire_pools(); }
    // Frees the batches, lists and caches and leaves the pools.
    void release();
    void clear() { release(); }
    void begin_frame();
    void end_frame();

    // Cache slots (1-based), the hint tried first, then from the last down.
    int32_t find_or_add_light(int32_t hint, const Light& light);
    int32_t find_or_add_light_set(int32_t hint, const SceneSector& sector);
    virtual int32_t find_or_add_material(int32_t hint, const PlaneMaterial& material);

    BatchKey& batch_key() { return key; }
    // List n (below 0 counts as 0), made when missing; no current batch.
    virtual void select_list(int list);
    // The batch of the key in the current list, inserted in order when
    // missing or when forced; it becomes current.
    virtual void find_or_add_batch(int force_new);
    virtual void add_vertex_range(const void* vertices, int32_t vertex_count, int32_t first_vertex,
                                  int32_t end_vertex, int32_t primitives, Frame* frames,
                                  int32_t bone_count);
    void add_buffer_range(IDirect3DVertexBuffer9* vertices, int32_t vertex_count,
                          int32_t first_vertex, int32_t end_vertex, int32_t primitives,
                          Frame* frames, int32_t bone_count);
    // A high below low asks for the range from the indices.
    virtual void add_triangle_range(const void* vertices, int32_t vertex_count, int32_t low,
                                    int32_t high, const uint16_t* indices, int32_t start,
                                    int32_t end, int32_t primitives, Frame* frames,
                                    int32_t bone_count);
    virtual void add_indexed_range(IDirect3DVertexBuffer9* vertices, int32_t vertex_count,
                                   int32_t low, int32_t high, IDirect3DIndexBuffer9* indices,
                                   int32_t start, int32_t end, int32_t primitives, Frame* frames,
                                   int32_t bone_count);
    // Issues the frame's batches of the pass.
    void flush(Scene* scene, Camera* camera, int pass);

    // ---- read by tests and benchmarks
    int list_count() const { return static_cast<int>(lists.size()); }
    const List& list(int n) const { return lists[static_cast<std::size_t>(n)]; }
    int current_list() const { return current; }
    const Batch* current_batch() const;
    const std::vector<CachedMaterial>& materials() const { return material_cache; }
    const std::vector<CachedLightSet>& light_sets() const { return light_set_cache; }
    const std::vector<CachedLight>& cached_lights() const { return light_cache; }
    static int pool_users();
    static int pooled_plain_ranges();
    static int pooled_indexed_ranges();
    // What the last flush issued: batches drawn, state changes of lights,
    // shading flags and materials.
    struct FlushStats
    {
        int32_t batches;
        int32_t light_set_changes;
        int32_t flag_changes;
        int32_t material_changes;
        int32_t draws;
    };
    const FlushStats& last_flush() const { return stats; }

protected:
    BatchKey key{};

private:
    std::vector<CachedLight> light_cache;
    std::vector<CachedLightSet> light_set_cache;
    std::vector<CachedMaterial> material_cache;
    std::vector<List> lists;
    int32_t current = 0;
    int32_t current_batch_index = -1;
    bool pooled = false;
    FlushStats stats{};
};
