// A text resource (".TXR") read from the install folder, then every text of
// every group fetched raw and filled with arguments.
#include "FuzzSupport.h"

#include "ilib/TxtRes.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::put("RESOURCE/FUZZ.TXR", data, size);
    TxtRes texts;
    fuzz::guarded([&] {
        texts.load("RESOURCE\\FUZZ.TXR");
        for (int32_t g = 0; g < texts.group_count && g < 64; ++g) {
            const std::string name = texts.groups[g].name;
            for (int32_t n = 0; n <= texts.groups[g].count + 1 && n < 64; ++n) {
                texts.get_raw(name.c_str(), n);
                texts.get(name.c_str(), n, 12, "word", 2.5);
            }
        }
        texts.get_raw("DATE", 1);
    });
    texts.free();
    return 0;
}
