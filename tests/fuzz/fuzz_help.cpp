// A help file read into the help table; every named entry looked up again.
#include "FuzzSupport.h"

#include "en2d/Help.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        Help h;
        h.parse_image(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
        for (int i = 0; i < h.entry_count; ++i) {
            const HelpEntry& e = h.entries[i];
            if (e.name[0] && !h.find_named(e.name))
                __builtin_trap();
            volatile size_t n = e.text ? std::strlen(e.text) : 0;
            (void)n;
        }
        h.loaded = 1;
        h.free();
    });
    return 0;
}
