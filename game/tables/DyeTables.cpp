#include "tables/DyeTables.h"

DyeColorRes dye_color_res;
LightTimeRes light_time_res;
