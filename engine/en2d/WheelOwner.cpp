/*
 * Defines the one shared flag, which starts at 0, unclaimed.
 */
#include "en2d/WheelOwner.h"

uint8_t wheel_owned_by_interface = 0;
