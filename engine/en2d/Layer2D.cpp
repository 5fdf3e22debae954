/*
 * Keeps one shared current layer that only moves down as planes fill; without set_top at the start
 * of a pass, the search resumes where the last one ended.
 */
#include "en2d/Layer2D.h"

#include "en2d/View2D.h"
#include "en3d/Plane.h"

int Layer2D::current_layer = Layer2D::top_layer;

void Layer2D::set_top()
{
    current_layer = top_layer;
}

bool Layer2D::has_room(int layer)
{
    const Plane* plane = view2d.layer(layer);
    if (!plane)
        return true;
    return plane->vertex_count < max_vertices && plane->primitive_count <= max_triangles;
}

int Layer2D::find_free_layer()
{
    while (current_layer > 1 && !has_room(current_layer))
        --current_layer;
    if (current_layer < 1)
        current_layer = 1;
    return current_layer;
}
