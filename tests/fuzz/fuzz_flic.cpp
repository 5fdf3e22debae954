// FLIC animations from memory and from a file: every frame decoded, with
// and without looping, seeks back and forth, and rectangles copied out.
#include "FuzzSupport.h"

#include "ensound/Flc.h"

namespace {

void play(Flc& flc)
{
    uint8_t rect[64 * 64];
    for (int i = 0; i < 64 && flc.next_frame(); ++i)
        flc.copy_rect(rect, 0, 0, 63, 63);
    FlicDecoder::set_loop(flc.animation, 1);
    for (int i = 0; i < 8; ++i)
        flc.next_frame();
    TFFrame_Seek(flc.animation, 3);
    TFFrame_Seek(flc.animation, 1);
    flc.rewind();
    flc.next_frame();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    // A frame is width x height bytes as the header says; frames of more
    // than 4 M pixels only measure the allocator.
    if (size >= 12 &&
        uint32_t(data[8] | data[9] << 8) * uint32_t(data[10] | data[11] << 8) > (4u << 20))
        return 0;
    fuzz::guarded([&] {
        Flc flc;
        if (flc.open_memory(data, uint32_t(size)))
            play(flc);
        fuzz::put("FUZZ.FLC", data, size);
        if (flc.open_file("FUZZ.FLC"))
            play(flc);
        flc.close();
        TFAnimation_DeleteAll();
    });
    return 0;
}
