// A room layout, as the items use it: items refer to theirs by number. The
// rooms subsystem fills the rest.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>

class Layout
{
public:
    int32_t number = 0;
};

// Every layout, 1-based.
extern PtrArray layout_array;
