// Animation sources with their bone files (two parts, see fuzz::split): read
// at once and header only, converted to relative keys, reduced, applied to
// a mesh at several times, and a read definition's cache written and read
// back.
#include "FuzzSupport.h"

#include "en3d/AnimDef.h"
#include "en3d/Plane.h"
#include "en3d/SceneServices3d.h"
#include "ilib/Filemem.h"

namespace {

void pose(AnimDef& d)
{
    Plane mesh(1, 0);
    mesh.init(3, 1, 2, 4);
    const AnimDef* owner = nullptr;
    int32_t cursors[4] = {-1, -1, -1, -1};
    const AnimKey blend[4] = {};
    for (float t : {-1.0f, 0.0f, 17.5f, 250.0f, 1e9f}) {
        for (int32_t number = 0; number <= 2; ++number) {
            d.apply(mesh, number, 0, t, true, nullptr, 0, blend, 100, &owner, cursors);
            d.apply(mesh, number, 0, t, false, nullptr, 0, nullptr, 0, nullptr, nullptr);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    // The names of one input do not pile up in the next.
    scene_services_3d.bone_names_init();
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    const std::string& bones = parts[0];
    const std::string& source = parts[1];
    const std::string cache = fuzz::root_dir() + "/user/FUZZ.AMT";
    fuzz::guarded([&] {
        AnimDef d;
        Filemem b, s;
        b.attach_memory(bones.data(), int32_t(bones.size()), 0, 0);
        s.attach_memory(source.data(), int32_t(source.size()), 0, 0);
        d.read_bones(b);
        if (!d.read_source(s)) {
            return;
        }
        d.level = 2;
        d.make_relative_all();
        d.reduce_all();
        pose(d);
        if (d.write_cache(cache.c_str())) {
            Filemem c;
            c.load(cache.c_str(), 0, 0);
            AnimDef again;
            again.read_cache(c);
        }
    });
    fuzz::guarded([&] {
        AnimDef d;
        Filemem s;
        s.attach_memory(source.data(), int32_t(source.size()), 0, 0);
        d.read_header(s, true);
    });
    return 0;
}
