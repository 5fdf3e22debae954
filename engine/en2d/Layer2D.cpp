#include "en2d/Layer2D.h"

int Layer2D::current_layer = Layer2D::top_layer;

void Layer2D::set_top()
{
    current_layer = top_layer;
}

bool Layer2D::has_room(int)
{
    return true;
}

int Layer2D::find_free_layer()
{
    return current_layer;
}
