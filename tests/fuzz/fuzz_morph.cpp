// Morph files: read with and without a transform, appended to themselves,
// and written into a mesh after switching, blending and weighting.
#include "FuzzSupport.h"

#include "en/GameSys.h"
#include "en3d/Morph.h"
#include "en3d/Plane.h"
#include "ilib/Filemem.h"

// Reads the input into a Morph through a matrix, appends the same bytes without one, and applies
// the result to one small mesh before and after blends are started. A copy with its source
// appended is applied last. No result is compared, and a file the first read refuses ends the
// input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        D3DMATRIX m{};
        m._11 = m._22 = m._33 = m._44 = 1.0f;
        // Identity but for this entry: in Direct3D's row-vector order a point (1, 1, 1) becomes
        // (1, 1, 3).
        m._43 = 2.0f;
        Morph morph;
        Filemem f;
        f.attach_memory(data, int32_t(size), 0, 0);
        if (!morph.read(f, &m)) {
            return;
        }
        Filemem again;
        again.attach_memory(data, int32_t(size), 0, 0);
        morph.append_read(again, nullptr);
        Plane mesh(1, 0);
        mesh.init(8, 2, 1, 1);
        std::vector<float> weights(size_t(morph.target_count()), 0.5f);
        game_sys.total_game_time = 10;
        morph.apply(mesh, nullptr);
        // targets.back() needs at least one target.
        if (morph.target_count() > 0) {
            morph.blend_to_target(morph.targets.back().name, 20);
            game_sys.total_game_time = 20;
            morph.apply(mesh, nullptr);
            morph.blend_to_weights(weights.data(), 15, 30);
            game_sys.total_game_time = 60;
            morph.apply(mesh, nullptr);
            morph.set_weights(weights.data());
        }
        Morph copy;
        copy.copy_from(morph, &m);
        copy.append(morph, nullptr);
        game_sys.total_game_time = 70;
        copy.apply(mesh, nullptr);
    });
    return 0;
}
