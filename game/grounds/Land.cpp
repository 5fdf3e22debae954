#include "grounds/Land.h"

PtrArray land_array(8, 0, PtrArray::kind_of<Land>());
