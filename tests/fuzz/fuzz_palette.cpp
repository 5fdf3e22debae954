// The standard palette "RESOURCE\PAL_STD.RES" read into the display record
// as start-up reads it. A file too short for 256 colours asks to retry: the
// first box is answered Yes (the same file again), the next No, and then the
// palette must be the one from before.
#include "FuzzSupport.h"

#include "en3d/VgaBuf.h"
#include "win32/MsgBox.h"

#include <cstring>

namespace {

int boxes = 0;

int yes_then_no(const char*, const char*, uint32_t)
{
    return ++boxes == 1 ? plat::id_yes : plat::id_no;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::put("RESOURCE/PAL_STD.RES", data, size);
    plat::set_box_answer_hook(yes_then_no);
    boxes = 0;
    fuzz::guarded([&] {
        std::memset(vga_display.palette, 0x5A, sizeof vga_display.palette);
        const int32_t loaded = vga_display.load_palette("RESOURCE\\PAL_STD.RES");
        if (loaded != (size >= 776))
            __builtin_trap();
        for (int i = 0; i < 256; ++i) {
            const uint8_t* entry = vga_display.palette[i];
            const uint8_t* want = loaded ? data + 8 + 3 * i : nullptr;
            for (int c = 0; c < 3; ++c)
                if (entry[c] != (want ? want[c] : 0x5A))
                    __builtin_trap();
            if (entry[3] != 0x5A)
                __builtin_trap();
        }
    });
    plat::set_box_answer_hook(fuzz::quiet_answer);
    return 0;
}
