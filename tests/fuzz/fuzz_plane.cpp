// Plane data of every static version, as a model file is read: loaded into a
// memory file, read at once and read stepwise (the file put back at the
// resume position between steps, which must take or refuse it alike), and a
// plane that was read written again.
#include "FuzzSupport.h"

#include "en3d/Plane.h"
#include "en3d/TextureMgr.h"
#include "ilib/File.h"
#include "ilib/Filemem.h"
#include "support/NullSys3D.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    // Writing makes the plane's device buffers first.
    static NullSys3D device;
    const std::string path = fuzz::put("RESOURCE/FUZZ.PLN", data, size);
    const std::string out = fuzz::root_dir() + "/user/OUT.PLN";
    int once = -1;
    fuzz::guarded([&] {
        Filemem f;
        f.load(path.c_str(), 0, 0);
        Plane p;
        once = p.read(f, 0);
        if (once) {
            File w;
            w.create(out.c_str(), 0, 0);
            p.write_v50(w);
        }
    });
    fuzz::guarded([&] {
        Filemem f;
        f.load(path.c_str(), 0, 0);
        Plane p;
        PlaneReadState state{};
        int r = -1;
        for (int calls = 0; r == -1 && calls < 1000; ++calls) {
            f.seek(state.resume_position, 0);
            r = p.read_step(f, state, 0);
        }
        Plane::free_read_buffers(state);
        // Both readers take or refuse the same data.
        if (r != -1 && once != -1 && r != once)
            std::abort();
    });
    texture_mgr.free();
    return 0;
}
