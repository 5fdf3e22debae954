// The unit kinds of the factory besides the guest: the staff kinds
// (UnitStaff.h) and the town walker (UnitClass24.h), each with the fields it
// adds after the base record (saved as one block).
#pragma once

#include "units/UnitClass24.h"
#include "units/UnitStaff.h"
