// The rooms of a floor; the rooms subsystem fills it.
#include "floors/Floor.h"

void Floor::remove_all_rooms() {}
