#include "en3d/SceneServices3d.h"

#include "en3d/BoneTree.h"

SceneServices3d scene_services_3d;

void SceneServices3d::bone_names_init()
{
    bone_names.init(default_bone_names, 6);
}

void SceneServices3d::bone_names_free()
{
    bone_names.clear();
}
