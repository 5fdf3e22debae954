// Morph animations read against the morph they drive (two parts, see
// fuzz::split: the morph file, then the animation), played looping and
// held, and copied.
#include "FuzzSupport.h"

#include "en/GameSys.h"
#include "en3d/Morph.h"
#include "en3d/Plane.h"
#include "ilib/Filemem.h"

// The first part has to load as a morph before the second is read as its animation, since that
// read takes the morph as an argument. The animation is then applied directly at chosen times, and
// afterwards through the morph's own apply, on the original and on a copy. No pose is compared.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    fuzz::guarded([&] {
        Morph morph;
        Filemem f;
        f.attach_memory(parts[0].data(), int32_t(parts[0].size()), 0, 0);
        if (!morph.read(f, nullptr)) {
            return;
        }
        auto* anim = new MorphAnim;
        morph.animation = anim;
        Filemem a;
        a.attach_memory(parts[1].data(), int32_t(parts[1].size()), 0, 0);
        if (!anim->read(a, morph)) {
            return;
        }
        // Start, ordinary and fractional times, one very far on and one negative.
        for (float t : {0.0f, 1.0f, 499.5f, 1e7f, -3.0f}) {
            // Reset before both calls, so the looping and the held one start from the same
            // last_update.
            morph.last_update = 0;
            anim->apply(morph, t, true);
            morph.last_update = 0;
            anim->apply(morph, t, false);
        }
        morph.animated = 1;
        Plane mesh(1, 0);
        mesh.init(8, 2, 1, 1);
        game_sys.total_game_time = 123;
        morph.apply(mesh, nullptr);
        Morph copy;
        copy.copy_from(morph, nullptr);
        game_sys.total_game_time = 124;
        copy.apply(mesh, nullptr);
    });
    return 0;
}
