#include "units/Unit.h"

PtrArray unit_array(100, 0, PtrArray::kind_of<Unit>());
