#include "en2d/Layer2D.h"

int Layer2D::find_free_layer()
{
    return 1;
}
