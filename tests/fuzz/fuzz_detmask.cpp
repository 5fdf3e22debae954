// A detection mask file's text read into a mask: the runs of every row
// must cover exactly its width, and tests outside the mask are false.
#include "FuzzSupport.h"

#include "en2d/DetMask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        DetMask m("fuzz.msk");
        m.load_text(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
        if (m.width < 0 || m.height < 0)
            __builtin_trap();
        for (int r = 0; r < m.height; ++r) {
            int32_t sum = 0;
            for (int j = 0; j < m.plane_count; ++j)
                sum += m.run_length(r, j);
            if (sum != m.width)
                __builtin_trap();
        }
        if (m.test(-1, 0) || m.test(0, -1) || m.test(m.width, 0) || m.test(0, m.height))
            __builtin_trap();
    });
    return 0;
}
