// A world's sky as making the world current builds it: the sky name (the
// input's second part, as the light set gives it) chooses none or a sky,
// whose faces take their textures "SKY1" and "SKY11" to "SKY16" (the third
// part, as a ".TGA" or ".DDS" file) from the texture directory. The first
// byte of the control part picks the way: the model sky, one quad or six.
// The sky is then drawn for a camera of the scene.
#include "FuzzSupport.h"

#include "en3d/Camera.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "support/NullSys3D.h"
#include "world/World.h"

#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static NullSys3D device;
    static const bool ready = [] {
        std::filesystem::create_directories(fuzz::root_dir() + "/TEXTURES/SKY");
        tex_dir.init();
        tex_dir.add_extension(".TGA");
        tex_dir.add_extension(".DDS");
        tex_dir.add_folder("TEXTURES", true, nullptr, false);
        return true;
    }();
    (void)ready;
    const std::vector<std::string> parts = fuzz::split(data, size, 3);
    const uint8_t control = parts[0].empty() ? 0 : uint8_t(parts[0][0]);
    const char* ext = (control & 4) ? ".DDS" : ".TGA";
    std::error_code ec;
    std::filesystem::remove_all(fuzz::root_dir() + "/TEXTURES/SKY", ec);
    std::filesystem::create_directories(fuzz::root_dir() + "/TEXTURES/SKY");
    for (const char* face : {"SKY1", "SKY11", "SKY12", "SKY13", "SKY14", "SKY15", "SKY16"})
        fuzz::put(std::string("TEXTURES/SKY/") + face + ext, parts[2]);
    tex_dir.rescan(true);
    World::sky_model_flag = (control & 1) ? 1 : 0;
    World::single_sky_flag = (control & 2) ? 1 : 0;
    const std::string name = parts[1].substr(0, parts[1].find('\0'));
    fuzz::guarded([&] {
        World world;
        world.scene = new Scene();
        world.scene->reset();
        world.has_scene = 1;
        world.load_sky(name.c_str());
        Camera camera;
        camera.create_frame();
        camera.set_viewport(nullptr, nullptr, 0, 0, 639, 479);
        camera.set_render_list(world.scene);
        for (Plane* sky : {world.scene->sky_plane, world.scene->sky_plane_2})
            if (sky)
                world.scene->draw_sky_plane(&camera, sky);
        camera.release();
        world.clear();
    });
    World::sky_model_flag = 0;
    World::single_sky_flag = 0;
    texture_mgr.free();
    return 0;
}
