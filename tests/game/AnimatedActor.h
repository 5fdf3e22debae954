// An actor with a stand-in model and named animations of given lengths, for
// the items that watch their animations run out. The item it is lent to
// must give it back (set its actor to null) before either goes.
#pragma once

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/AnimDef.h"
#include "en3d/Model.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace item_test {

class AnimatedActor
{
public:
    Model model;
    ActorDef def;
    AnimDef anims;
    Actor actor;

    // (name, length in ms), back to back on the key stream.
    explicit AnimatedActor(const std::vector<std::pair<const char*, float>>& list)
    {
        float at = 0.0f;
        for (const auto& [name, length] : list) {
            AnimRecord r{};
            std::snprintf(r.name, sizeof r.name, "%s", name);
            r.start = at;
            r.end = at + length;
            at += length;
            anims.records.push_back(r);
        }
        for (int32_t i = 0; i < static_cast<int32_t>(anims.records.size()); ++i) {
            anims.sorted.push_back(i);
        }
        std::sort(anims.sorted.begin(), anims.sorted.end(), [this](int32_t a, int32_t b) {
            return Misc::compare_nocase(anims.records[size_t(a)].name,
                                        anims.records[size_t(b)].name) < 0;
        });
        def.model = &model;
        def.anim = &anims;
        actor.def = &def;
    }
    ~AnimatedActor()
    {
        actor.def = nullptr;
        actor.anim = nullptr;
        def.model = nullptr;
        def.anim = nullptr;
    }
    AnimatedActor(const AnimatedActor&) = delete;
    AnimatedActor& operator=(const AnimatedActor&) = delete;

    // The actor plays the named animation of its list, looping or not.
    void play(const char* name, int32_t loop)
    {
        actor.anim = &anims;
        int32_t number = 0, linked = 0;
        anims.lookup(name, number, linked);
        actor.anim_index = number;
        actor.anim_linked = static_cast<int8_t>(linked);
        actor.anim_loop = static_cast<uint8_t>(loop);
    }

    // The name of the animation the actor plays; "" when none.
    const char* current() const
    {
        const AnimRecord* r =
            actor.anim ? actor.anim->anim_record(actor.anim_index, actor.anim_linked) : nullptr;
        return r ? r->name : "";
    }
};

} // namespace item_test
