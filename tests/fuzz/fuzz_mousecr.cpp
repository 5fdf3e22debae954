// The cursor files: the shape table "RESOURCE\CURSOR.RES", the images
// "RESOURCE\I_CURSOR.RES" and the palette "RESOURCE\PAL_STD.RES", laid out
// one after the other in the input (see fuzz::split), read by the cursor's
// start-up and every shape drawn.
#include "FuzzSupport.h"

#include "en/Mousecr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const auto parts = fuzz::split(data, size, 3);
    fuzz::put("RESOURCE/CURSOR.RES", parts[0]);
    fuzz::put("RESOURCE/I_CURSOR.RES", parts[1]);
    fuzz::put("RESOURCE/PAL_STD.RES", parts[2]);
    Mousecr cursor;
    fuzz::guarded([&] {
        if (!cursor.init(1))
            return;
        for (int n = -1; n <= cursor.shape_count + 1 && n < 64; ++n) {
            cursor.set_shape(n);
            cursor.set_pos(5, 7);
        }
    });
    cursor.free();
    return 0;
}
