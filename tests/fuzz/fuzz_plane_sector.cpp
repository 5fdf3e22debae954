// The plane layout of world-sector files: read, and a plane that was read
// written again and read back to the same counts.
#include "FuzzSupport.h"

#include "en3d/Plane.h"
#include "en3d/TextureMgr.h"
#include "ilib/File.h"
#include "ilib/Filemem.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::string out = fuzz::root_dir() + "/user/SECTOR.PLN";
    fuzz::guarded([&] {
        Filemem f;
        f.attach_memory(data, int32_t(size), 0, 0);
        Plane p;
        if (!p.read_from_file(f, 0)) {
            if (p.vertex_count || p.primitive_count || p.material_count)
                std::abort();
            return;
        }
        {
            File w;
            w.create(out.c_str(), 0, 0);
            if (!p.write(w))
                std::abort();
        }
        Filemem back;
        back.load(out.c_str(), 0, 0);
        Plane q;
        if (!q.read_from_file(back, 0) || q.vertex_count != p.vertex_count ||
            q.primitive_count != p.primitive_count || q.material_count != p.material_count ||
            q.strip_index_count != p.strip_index_count)
            std::abort();
    });
    texture_mgr.free();
    return 0;
}
