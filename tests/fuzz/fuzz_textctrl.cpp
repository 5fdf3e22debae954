// A texture-control member: read, found by its name, and its device view
// taken.
#include "FuzzSupport.h"

#include "enfx/EffectServicesFx.h"
#include "enfx/TextCtrl.h"

// Adds the input to the global texture-control table, then uses the number add returned to find
// the record by name and fetch its device view, emptying the table before and after.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        text_ctrl_res.free();
        const int32_t n = text_ctrl_res.add(reinterpret_cast<const char*>(data),
                                            static_cast<int32_t>(size), "fuzz");
        text_ctrl_res.find(text_ctrl_res.get(n)->name);
        EffectServicesFx fx;
        if (const TextureControl* c = fx.texture_control(static_cast<uint32_t>(n))) {
            // A period of zero would make the modulo divide by zero. With offset 0 and period 1000
            // the result is 345.
            if (c->period != 0)
                (void)((12345u + c->offset) % c->period);
        }
        fx.texture_control_is_shown(n, 1);
        text_ctrl_res.free();
    });
    return 0;
}
