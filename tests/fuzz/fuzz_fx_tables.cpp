// The effect layer's tables of the game sets as start-up reads them: the
// sound table "SOUND", the model table "MODEL" with the morph targets of
// "MORPH", and the animation groups of "ANIMATE" with their member tables.
// The input is cut (fuzz::split) into "ANIMATE", one member table (the set
// calls it "A_GROUP"), "MODEL", "MORPH" and "SOUND". Every name read is found
// again, and models are registered beside the table's.
#include "FuzzSet.h"

#include "en/services/SoundServices.h"
#include "enfx/AnimGrp.h"
#include "enfx/AnimRes.h"
#include "enfx/ModelRes.h"
#include "ensound/SoundSupplier.h"
#include "ensound/SoundTable.h"

#include <string>

namespace {

void walk()
{
    for (int16_t i = 0; i < sound_table.count; ++i) {
        const SoundRow& r = sound_table.rows[i];
        if (r.id != i + 1 || sound_table.find(r.name) < 1)
            __builtin_trap();
    }
    for (int32_t n = 1; n <= model_res.count(); ++n) {
        const ModelSlot* s = model_res.get(n);
        if (!s)
            __builtin_trap();
        model_res.find_index(s->name.c_str());
        model_res.find_file(s->kind, s->file.c_str(), s->folder.c_str());
    }
    for (int32_t g = 1; g <= anim_res.group_count(); ++g) {
        const AnimGrp* group = anim_res.group(g);
        if (!group || anim_res.find_name(group->name) < 1)
            __builtin_trap();
        for (const AnimMember& m : group->members)
            if (m.entry && !anim_res.get_slot(m.entry))
                __builtin_trap();
    }
    for (int32_t e = 1; e <= anim_res.count(); ++e) {
        const AnimEntry* entry = anim_res.get_slot(e);
        if (anim_res.find(entry->folder, entry->name) < 1)
            __builtin_trap();
    }
    if (model_res.count() + 2 > ModelRes::max_slots)
        return;
    const int32_t a = model_res.register_model("MODEL\\", "FUZZ.SMO", 0);
    const int32_t b = model_res.register_model(nullptr, "fuzz", 1);
    if (a < 1 || b < 1 || model_res.register_model("MODEL\\", "FUZZ.SMO", 0) != a)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    // The groups find their sounds in the sound table.
    install_sound_services(&sound_supplier);
    const std::vector<std::string> parts = fuzz::split(data, size, 5);
    fuzz::guarded([&] {
        fuzz::open_standard_set({{"ANIMATE", parts[0]},
                                 {"A_GROUP", parts[1]},
                                 {"MODEL", parts[2]},
                                 {"MORPH", parts[3]},
                                 {"SOUND", parts[4]}});
        sound_table.load();
        model_res.init();
        anim_res.init();
        walk();
    });
    anim_res.free();
    model_res.free();
    sound_table.free();
    gameset.free();
    install_sound_services(nullptr);
    return 0;
}
