#include "firms/Firm.h"

PtrArray firm_array(20, 0, PtrArray::kind_of<Firm>());
