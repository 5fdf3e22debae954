// The firm files, as the floors use them: which item classes a firm file
// saves. The firms subsystem fills the rest.
#pragma once

#include <cstdint>

class FirmFile
{
public:
    // Whether the firm file saves items of the class; none until firm files exist.
    static bool item_class_saved(int32_t) { return false; }
};
