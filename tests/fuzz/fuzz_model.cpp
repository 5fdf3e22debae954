// The model reader on a model and its companion files, read at once and
// stepwise as the frame loop drives it. The input is cut (fuzz::split) into
// a control part, whose first byte picks the kind (even static, odd
// skinned) and whose second the hardware-skinning permission, then the
// model file, its detail files #2 to #5, "#S" and "#V".
#include "FuzzModels.h"

#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/TextureMgr.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::start_model_loading({"MODEL"});
    const auto parts = fuzz::split(data, size, 8);
    const uint8_t control = parts[0].empty() ? 0 : uint8_t(parts[0][0]);
    const uint8_t hw = parts[0].size() > 1 ? uint8_t(parts[0][1]) & 1 : 0;
    const int16_t kind = (control & 1) ? Model::kind_skinned : Model::kind_static;
    const char* ext = kind == Model::kind_skinned ? ".AM1" : ".SMO";
    const std::string base = "MODEL/FUZZ";
    const std::string path = fuzz::put(base + ext, parts[1]);
    for (int l = 2; l <= 5; ++l)
        fuzz::put(base + "#" + std::to_string(l) + ext, parts[size_t(l)]);
    fuzz::put(base + "#S" + ext, parts[6]);
    fuzz::put(base + "#V.SMO", parts[7]);
    fuzz::guarded([&] {
        Model m;
        m.load(path.c_str(), kind, hw, 0x30F);
    });
    fuzz::guarded([&] {
        Model m;
        m.start_load(path.c_str(), kind, hw, 0x30F);
        for (int steps = 0; !m.is_ready() && steps < 100000; ++steps)
            m.load_step();
        // A finished load either holds its main plane or nothing.
        if (m.loaded != (m.plane != nullptr))
            std::abort();
    });
    texture_mgr.free();
    return 0;
}
