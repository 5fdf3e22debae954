// Animation caches: read at once as a fresh definition and over the header
// of a header-only one, then applied to a mesh.
#include "FuzzSupport.h"

#include "en3d/AnimDef.h"
#include "en3d/Plane.h"
#include "ilib/Filemem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        AnimDef d;
        Filemem f;
        f.attach_memory(data, int32_t(size), 0, 0);
        if (!d.read_cache(f)) {
            return;
        }
        d.level = 2;
        Plane mesh(1, 0);
        mesh.init(3, 1, 2, 3);
        for (float t : {0.0f, 40.0f, 1e6f})
            for (int32_t number = 1; number <= 2; ++number)
                d.apply(mesh, number, 0, t, true, nullptr, 0, nullptr, 0, nullptr, nullptr);
        // The same bytes as the cache of a definition whose header is known.
        const int32_t tracks = d.track_count, anims = d.anim_count;
        AnimDef header;
        header.level = 1;
        header.track_count = tracks;
        header.anim_count = anims;
        header.records = d.records;
        header.tracks.resize(size_t(tracks));
        Filemem again;
        again.attach_memory(data, int32_t(size), 0, 0);
        header.read_cache(again);
    });
    return 0;
}
