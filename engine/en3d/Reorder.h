// The draw-batching object: lists of batches keyed by vertex format,
// feature flags, material and primitive type, into which planes queue
// their ranges instead of drawing them. The batcher's own code fills the
// neutral bodies; a first vertex at or above the end vertex asks the batch
// to compute the range from the indices.
#pragma once

#include <cstdint>

class Frame;
class IDirect3DIndexBuffer9;
class IDirect3DVertexBuffer9;
struct PlaneMaterial;

class Reorder
{
public:
    // The key of the current batch, filled by the plane before a look-up
    // (primitive type 4 triangles, 2 lines, 1 points).
    struct BatchKey
    {
        uint8_t vertex_format;
        uint32_t feature_flags;
        int32_t material; // handle in the batching material list
        uint32_t primitive_type;
    };

    Reorder() = default;
    virtual ~Reorder() = default;
    Reorder(const Reorder&) = delete;
    Reorder& operator=(const Reorder&) = delete;

    // Selects list n, growing the list table as needed; clears the current batch.
    virtual void select_list(int list);
    BatchKey& batch_key() { return key; }
    // The handle of an equal material, the given handle tried first; else a
    // copy is appended.
    virtual int32_t find_or_add_material(int32_t handle, const PlaneMaterial& material);
    // Finds or inserts the batch of the current key and makes it current.
    virtual void find_or_add_batch(int flags);
    virtual void add_indexed_range(IDirect3DVertexBuffer9* vertices, int32_t vertex_count,
                                   int32_t first_vertex, int32_t end_vertex,
                                   IDirect3DIndexBuffer9* indices, int32_t first_index,
                                   int32_t end_index, int32_t primitives, Frame* frames,
                                   int32_t frame_count);
    virtual void add_triangle_range(const void* vertices, int32_t vertex_count,
                                    int32_t first_vertex, int32_t end_vertex,
                                    const uint16_t* indices, int32_t first_index, int32_t end_index,
                                    int32_t primitives, Frame* frames, int32_t frame_count);
    virtual void add_vertex_range(const void* vertices, int32_t vertex_count, int32_t first_vertex,
                                  int32_t end_vertex, int32_t count, Frame* frames,
                                  int32_t frame_count);

protected:
    BatchKey key{};
};
