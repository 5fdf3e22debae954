// What the targets that load models share: the null device whose buffers
// the planes make, the file loader reading at once and the model defaults,
// with the folders the targets write their files into. Once per process.
#pragma once

#include "FuzzSupport.h"

#include "en3d/ModelDefaults.h"
#include "ilib/AsyncFile.h"
#include "support/NullSys3D.h"

#include <filesystem>
#include <initializer_list>

namespace fuzz {

inline void start_model_loading(std::initializer_list<const char*> folders)
{
    static NullSys3D device;
    static bool started = false;
    if (started)
        return;
    started = true;
    for (const char* folder : folders)
        std::filesystem::create_directories(root_dir() + "/" + folder);
    async_io.mode = 0;
    async_io.init();
    model_defaults = {1000.0f, 4000, 1};
}

} // namespace fuzz
