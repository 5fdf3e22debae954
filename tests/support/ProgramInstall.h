// The demo pack's install tree made ready for the program's own cycle run
// in-process: no opening video, the renderer modules beside the pack, the
// module folder and a user folder inside the tree. Undone by the second call.
#pragma once

#include "support/TestInstall.h"
#include "win32/Module.h"

#include <cstdlib>
#include <filesystem>
#include <string>

inline void install_program(const TestInstall& dir, const std::string& module_dir)
{
    dir.write("SKIPAVI.SYS");
    for (const char* m : {"R3U_87.DLL", "R3U_SSE.DLL", "R3U_K3D.DLL", "R3U_X87.DLL"}) {
        const std::string file = plat::module_file_name(m);
        dir.remove(file);
        std::filesystem::copy_file(module_dir + "/" + file, dir / file);
    }
    plat::set_module_folder(dir.path().c_str());
    ::setenv("TAVRIN_USER_DIR", (dir / "user").c_str(), 1);
}

inline void uninstall_program()
{
    plat::set_module_folder("");
    ::unsetenv("TAVRIN_USER_DIR");
}
