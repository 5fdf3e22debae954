// The dialogs' choice of 2D layer: from the current layer downward, the
// first with room.
#pragma once

class Layer2D
{
public:
    static int find_free_layer();
};
