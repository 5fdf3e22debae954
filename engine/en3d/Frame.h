// The transform node of the engine: a local matrix, the world matrix made
// from it and the parent's, links into a tree of frames, an inherit mode that
// chooses how the parent's transform is combined, a dirty flag and a change
// callback. Plain records: owners embed or allocate them, change `local`
// directly, then set `dirty` to 1. Cycles are the caller's to avoid.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

class Frame
{
public:
    using Callback = void (*)(void* user_data);

    // Inherit modes.
    static constexpr int32_t inherit_world = 0;   // world = local x parent world
    static constexpr int32_t inherit_follow = 1;  // world = parent world; hands a matrix down
    static constexpr int32_t inherit_carried = 2; // as 0, but keeps the parent's carried matrix

    D3DMATRIX local;
    Frame* parent;
    Frame* previous_sibling;
    Frame* next_sibling;
    Frame* first_child;
    Frame* last_child;
    int32_t inherit_mode;
    uint32_t dirty; // 1: world must be recomputed
    D3DMATRIX world;
    D3DMATRIX carried; // handed down to the children of a mode-1 frame
    Callback callback; // after each recomputation of world; may be null
    void* user_data;

    Frame(void* user_data = nullptr, Callback callback = nullptr);

    // Back to the constructed state, without callback; frames that still
    // point here are not touched.
    void reset();
    // Unlinks from the old parent and appends to the new one's children;
    // does not mark the frame dirty. The same parent changes nothing.
    void set_parent(Frame* p);
    void detach() { set_parent(nullptr); }
    void set_callback(void* data, Callback cb);
    // Recomputes world when dirty (after updating the parent chain first
    // when check_parents); true when it did.
    bool update(bool check_parents);
    // update(false) here, then on every child in order; true when any frame
    // of the subtree was recomputed.
    bool update_tree();
};
