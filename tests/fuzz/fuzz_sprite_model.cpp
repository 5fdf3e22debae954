// A sprite model (".SPR"): the sprite text read as the model reader reads
// it, at once and stepwise as the frame loop drives it, its first frame
// built into the model's plane; then the sprite asked for every animation
// in every direction.
#include "FuzzModels.h"

#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/SpriteDef.h"
#include "en3d/TextureMgr.h"

#include <cstdlib>

namespace {

void use(const Model& m)
{
    if (m.loaded && m.kind == Model::kind_sprite && !m.plane)
        std::abort(); // a sprite model that loaded has its plane
    SpriteDef* s = m.sprite;
    if (!s)
        return;
    for (int a = -1; a <= int(s->animations.size()) && a < 32; ++a) {
        for (int dir = 0; dir <= SpriteAnimation::directions; ++dir) {
            uint8_t mirrored = 0;
            int16_t count = 0;
            s->get_frame(a, dir, 12345, &mirrored, &count);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::start_model_loading({"MODEL"});
    const std::string path = fuzz::put("MODEL/FUZZ.SPR", data, size);
    fuzz::guarded([&] {
        Model m;
        m.load(path.c_str(), Model::kind_sprite, 0, 0);
        use(m);
    });
    fuzz::guarded([&] {
        Model m;
        m.start_load(path.c_str(), Model::kind_sprite, 0, 0);
        for (int steps = 0; !m.is_ready() && steps < 100000; ++steps)
            m.load_step();
        if (m.loaded != (m.plane != nullptr))
            std::abort();
        use(m);
    });
    texture_mgr.free();
    return 0;
}
