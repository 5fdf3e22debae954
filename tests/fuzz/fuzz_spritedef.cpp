// Sprite definitions read from a text file as the sprite table reads them,
// one "sprite" block after another, then every animation asked for its
// frames in every direction and the frames built into a plane.
#include "FuzzSupport.h"

#include "en3d/Plane.h"
#include "en3d/SpriteDef.h"
#include "en3d/TextureMgr.h"
#include "ilib/Filetxt.h"

#include <memory>

namespace {

void use(SpriteDef& s)
{
    s.finish();
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    for (int a = -1; a <= int(s.animations.size()) && a < 32; ++a) {
        for (int dir = 0; dir <= SpriteAnimation::directions; ++dir) {
            for (uint32_t time : {0u, 999u, 123456u}) {
                uint8_t mirrored = 0;
                int16_t count = 0;
                const int first = s.get_frame(a, dir, time, &mirrored, &count);
                if (first < 0)
                    continue;
                Plane p;
                s.build_plane_plain(&p, first, count, &m, mirrored, 1.0f);
            }
        }
    }
    s.animation_number("walk");
    s.texture_at(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::put("RESOURCE/FUZZ.SPR", data, size);
    fuzz::guarded([] {
        Filetxt text;
        text.open("RESOURCE\\FUZZ.SPR");
        for (int n = 0; n < 16; ++n) {
            std::unique_ptr<SpriteDef> s(SpriteDef::read_sprite(text));
            if (!s)
                break;
            use(*s);
        }
    });
    texture_mgr.free();
    return 0;
}
