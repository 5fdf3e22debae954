// The kinds of the slots of pickable item groups (plates, glasses,
// cutlery), by name; the interaction scripts name them the same way.
#pragma once

#include <cstdint>

// The kind of a name without regard to case; 0 for none or an unknown name.
uint8_t pickable_kind_code(const char* name);
