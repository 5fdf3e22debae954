// A skin for a model made in memory: each vertex of its plane follows the
// plane's first bone alone from where it lies, so that the model's actors
// share vertices that the software deform poses for one actor at a time.
#pragma once

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/Skin.h"

#include <cstdint>
#include <cstring>

// The model takes the skin and frees it with itself.
inline Skin* skin_by_one_bone(Model& model)
{
    auto* skin = new Skin();
    const Plane* p = model.plane;
    int32_t stride = 0;
    const auto* bytes = p ? static_cast<const uint8_t*>(p->get_vertex(&stride)) : nullptr;
    const int32_t n = bytes ? p->vertex_count : 0;
    skin->add_vertices(n);
    for (int32_t i = 0; i < n; ++i) {
        D3DVECTOR at{};
        std::memcpy(&at, bytes + static_cast<size_t>(i) * stride, sizeof at);
        skin->add_bone(i, 0, at, D3DVECTOR{1, 0, 0}, 1.0f);
    }
    model.skin = skin;
    return skin;
}

// An actor of the skinned definition far off, for which the vertices its
// actors share are posed, as a draw that drew it last leaves them.
struct PosedFarOff
{
    Actor actor;
    explicit PosedFarOff(ActorDef& def)
    {
        actor.def = &def;
        actor.build_parts();
        actor.set_position({0, 5000, 0});
        if (def.model && def.model->skin)
            def.model->skin->deform(actor.main_plane);
    }
    ~PosedFarOff() { actor.deinit(); }
    PosedFarOff(const PosedFarOff&) = delete;
    PosedFarOff& operator=(const PosedFarOff&) = delete;
    bool posed() const { return actor.def->model->skin->posed_for(actor.main_plane); }
};
