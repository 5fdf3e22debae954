// The saved input mode: its 4-byte section read through File as a saved
// game is read, then a frame of the loaded mode's handler run without a
// world or a camera.
#include "FuzzSupport.h"

#include "ilib/File.h"
#include "world/ViewInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::string path = fuzz::put("user/MODE.SAV", data, size);
    fuzz::guarded([&] {
        ViewInput vi;
        File f;
        f.open(path.c_str(), 0, 0);
        if (!vi.load(f))
            return;
        if (vi.mode < 0 || vi.mode >= ViewInput::mode_count)
            __builtin_trap(); // a loaded mode always names a handler
        vi.update();
    });
    return 0;
}
