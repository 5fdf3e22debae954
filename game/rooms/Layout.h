// A room layout, as the items use it: items refer to theirs by number. The
// rooms subsystem fills the rest.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>
#include <vector>

class SceneSector;

class Layout
{
public:
    int32_t number = 0;
    int32_t floor = 0;                // the floor it lies on
    std::vector<SceneSector*> scenes; // its scene sectors
};

// Every layout, 1-based.
extern PtrArray layout_array;
