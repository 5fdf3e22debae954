// animconv: converts animation sources into caches ahead of time (see
// AnimConverter.h for the command line).
#include "en3d/AnimConverter.h"
#include "en3d/SceneServices3d.h"

int main(int argc, char** argv)
{
    scene_services_3d.bone_names_init();
    const int code = AnimConverter::main(argc, argv);
    scene_services_3d.bone_names_free();
    return code;
}
