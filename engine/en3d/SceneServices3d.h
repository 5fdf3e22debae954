// The 3D engine's side of the scene services: what it makes real so far
// (the bone names); the rest keep the null answers.
#pragma once

#include "en/services/SceneServices_null.h"

class SceneServices3d : public NullSceneServices
{
public:
    // The bone-name table with its six fixed names, and emptied at stop.
    void bone_names_init() override;
    void bone_names_free() override;
};

// The one the shell installs.
extern SceneServices3d scene_services_3d;
