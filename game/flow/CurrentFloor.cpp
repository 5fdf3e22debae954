/*
 * Defines the one shared number of the selected floor, initially none.
 */
#include "flow/CurrentFloor.h"

int32_t current_floor_number = 0;
