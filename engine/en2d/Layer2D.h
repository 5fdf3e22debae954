// The dialogs' choice of 2D layer: each draw pass starts at layer 10 and
// moves downward past layers that are full, never back up within the pass.
#pragma once

class Layer2D
{
public:
    static constexpr int top_layer = 10;
    // A layer is full at 6144 vertices or beyond 2730 triangles.
    static constexpr int max_vertices = 6144;
    static constexpr int max_triangles = 2730;

    static void set_top();
    static bool has_room(int layer);
    // From the current layer down, the first with room; layer 1 at the last.
    static int find_free_layer();
    static int current() { return current_layer; }

private:
    static int current_layer;
};
