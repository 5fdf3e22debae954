// The fixed 64 x 64 font texture "INT8X6\FUZZ.tga" that the font targets'
// fonts draw over, found through the texture directory, with the folder
// their ".FIN" files go into. Once per process.
#pragma once

#include "FuzzSupport.h"

#include "en3d/TexDir.h"
#include "support/ImageFiles.h"
#include "support/NullSys3D.h"

#include <filesystem>

namespace fuzz {

inline void start_font_texture()
{
    static NullSys3D device;
    static bool started = false;
    if (started)
        return;
    started = true;
    std::filesystem::create_directories(root_dir() + "/FONT");
    std::filesystem::create_directories(root_dir() + "/INT8X6");
    put("INT8X6/FUZZ.tga", image_files::tga(64, 64, 32, 0));
    tex_dir.init();
    tex_dir.add_extension(".TGA");
    tex_dir.add_folder("INT8X6", true, nullptr, false);
    tex_dir.rescan(true);
}

} // namespace fuzz
