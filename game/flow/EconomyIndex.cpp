#include "flow/EconomyIndex.h"

EconomyIndex economy_index;
