// Skinned plane data of every version (0, 50, 500, 501), read at once with
// and without skinning and stepwise, as a model's meshes are read, with a
// skin that takes the influences the reader hands over.
#include "FuzzSupport.h"

#include "en3d/Plane.h"
#include "en3d/Skin.h"
#include "en3d/TextureMgr.h"
#include "ilib/Filemem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::string path = fuzz::put("RESOURCE/FUZZ.SKN", data, size);
    Skin skin_object;
    Skin* skin = &skin_object;
    for (int skinning = 0; skinning < 2; ++skinning) {
        fuzz::guarded([&] {
            Filemem f;
            f.load(path.c_str(), 0, 0);
            Plane p;
            p.read_skinned(f, skin, skinning, 0);
        });
    }
    fuzz::guarded([&] {
        Filemem f;
        f.load(path.c_str(), 0, 0);
        Plane p;
        PlaneSkinnedReadState state;
        Plane::clear_skinned_read_state(state);
        int r = -1;
        for (int calls = 0; r == -1 && calls < 1000; ++calls) {
            f.seek(state.resume_position, 0);
            r = p.read_skinned_step(f, skin, state, 1, 0);
        }
        Plane::free_skinned_read_buffers(state);
    });
    texture_mgr.free();
    return 0;
}
