// An animation parameter script: read, its attached model registered, then
// found by its code, and its model taken and given back stepwise without
// any file behind it.
#include "FuzzSupport.h"

#include "enfx/AnimRes.h"
#include "enfx/AnimScr.h"
#include "enfx/ModelRes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        anim_scr.free();
        const int32_t n = anim_scr.add(reinterpret_cast<const char*>(data), size, "fuzz");
        anim_scr.sort();
        if (AnimScript* s = anim_scr.get(n)) {
            anim_scr.find(s->code);
            s->emitter_file(0);
            s->emitter_file(1);
        }
        anim_scr.free();
        model_res.free();
    });
    return 0;
}
