// A file of length-prefixed records, read by position as the game reads
// one: record after record from the start, and at every early position.
#include "FuzzSupport.h"

#include "ilib/Resdb.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::put("RESOURCE/FUZZ.RES", data, size);
    fuzz::guarded([] {
        for (int preload = 0; preload < 2; ++preload) {
            Resdb r;
            r.open("RESOURCE\\FUZZ.RES", preload);
            int32_t at = 0;
            for (int n = 0; n < 64; ++n) {
                if (!r.read_at(at))
                    break;
                at += 4 + r.buffer_size;
            }
            for (int32_t p = -4; p < 40; ++p)
                r.read_at(p);
            r.close();
        }
    });
    return 0;
}
