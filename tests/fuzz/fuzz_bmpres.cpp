// A sprite table read into a bitmap resource; every sprite found again by
// its name.
#include "FuzzSupport.h"

#include "en2d/BmpRes.h"
#include "ilib/Db.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        Db db;
        if (!db.open_memory(data, static_cast<int32_t>(size), 0))
            return;
        BmpRes r;
        if (!r.read_rows(db))
            return;
        for (int32_t i = 1; i <= r.count; ++i)
            if (!r.find_sprite(r.get_sprite(i)->name))
                __builtin_trap();
    });
    return 0;
}
