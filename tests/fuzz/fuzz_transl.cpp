// The translation table "RESOURCE\TRANSLAT.RES", loaded as start-up loads it
// and asked for every source it holds and for texts it does not.
#include "FuzzSupport.h"

#include "ilib/Transl.h"

#include <algorithm>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::put("RESOURCE/TRANSLAT.RES", data, size);
    Transl table;
    fuzz::guarded([&] {
        table.load();
        std::vector<std::string> sources;
        for (int32_t i = 0; i < table.entry_count && i < 256; ++i)
            sources.emplace_back(table.entries[i].source);
        for (const std::string& s : sources) {
            table.translate(s.c_str());
            table.translate((s + "x").c_str());
        }
        table.translate("");
        table.translate("\xff");
        std::string high(reinterpret_cast<const char*>(data), std::min<size_t>(size, 64));
        map_high_chars(high.data(), static_cast<int32_t>(high.size()));
    });
    table.free();
    return 0;
}
