#include "en3d/GameObject.h"

int GameObject::category() const
{
    switch (kind) {
    case 8:
    case 13:
    case 15:
    case 17:
        return 1;
    case 2:
    case 19:
        return 3;
    default:
        return 2;
    }
}

void GameObject::set_position(float x, float y, float z)
{
    position = {x, y, z};
}

void GameObject::relocate(float x, float y, float z)
{
    position = {x, y, z};
}

int GameObject::view_distance(const Camera*, float& distance)
{
    // The camera's object and unit distances come with the game objects'
    // own code; until then the root culls nothing by distance.
    distance = 0.0f;
    return 0;
}
