// Skinned plane data of every version (0, 50, 500, 501), read at once with
// and without skinning and stepwise, as a model's meshes are read, with a
// skin that takes the influences as the hooks hand them over.
#include "FuzzSupport.h"

#include "en3d/Plane.h"
#include "en3d/PlaneSeams.h"
#include "en3d/TextureMgr.h"
#include "ilib/Filemem.h"

#include <vector>

namespace {

// The influences the reader hands over, per vertex.
std::vector<std::vector<std::pair<int, float>>> g_skin;

void install_skin()
{
    g_skin.clear();
    plane_hooks.skin_clear = [](Skin*) { g_skin.clear(); };
    plane_hooks.skin_add_vertices = [](Skin*, int n) {
        const int first = int(g_skin.size());
        g_skin.resize(g_skin.size() + size_t(n));
        return first;
    };
    plane_hooks.skin_add_bone = [](Skin*, int v, int bone, const D3DVECTOR&, const D3DVECTOR&,
                                   float w) { g_skin.at(size_t(v)).emplace_back(bone, w); };
    plane_hooks.skin_influence_count = [](const Skin*, int v) {
        return int(g_skin.at(size_t(v)).size());
    };
    plane_hooks.skin_influence = [](const Skin*, int v, int k, int& bone, float& w) {
        bone = g_skin.at(size_t(v)).at(size_t(k)).first;
        w = g_skin.at(size_t(v)).at(size_t(k)).second;
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::string path = fuzz::put("RESOURCE/FUZZ.SKN", data, size);
    alignas(16) static char skin_storage[64];
    Skin* skin = reinterpret_cast<Skin*>(skin_storage);
    install_skin();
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
    plane_hooks.reset();
    return 0;
}
