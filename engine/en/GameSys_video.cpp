// The probe of the video library (kept apart from the window layer's
// headers, which declare their own module handle).
#include "en/GameSys.h"

#include "win32/Module.h"

void GameSys::check_video_capture()
{
    if (video_library != 0)
        return;
    plat::ModuleHandle m = plat::load_module("wmvcore.dll");
    // The library stays loaded when it is there.
    video_library = m && plat::module_proc(m, "WMCreateWriter") &&
                            plat::module_proc(m, "WMCreateProfileManager") &&
                            plat::module_proc(m, "WMCreateSyncReader")
                        ? 1
                        : -1;
}

bool GameSys::video_capture_available()
{
    check_video_capture();
    return video_library > 0;
}
