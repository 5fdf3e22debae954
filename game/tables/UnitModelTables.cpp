#include "tables/UnitModelTables.h"

BoneScaleRes bone_scale_res;
ModelTextureRes model_texture_res;
