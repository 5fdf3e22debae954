// A text collection of the dialogs, loaded from the install folder into a
// pool, then every entry found again by section and key.
#include "FuzzSupport.h"

#include "ilib/StringPool.h"
#include "ilib/TextCollection.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::put("RESOURCE/FUZZ.TXT", data, size);
    StringPool pool;
    TextCollection texts;
    fuzz::guarded([&] {
        pool.init();
        texts.init(&pool);
        texts.load("RESOURCE\\FUZZ.TXT");
        for (uint32_t i = 0; i < texts.count() && i < 256; ++i) {
            TextCollection::Entry* e = nullptr;
            if (!texts.get_at(i, &e))
                continue;
            TextCollection::Entry* found = nullptr;
            texts.find(e->section, e->key, &found);
        }
        texts.add_unnamed("again", 5);
    });
    texts.free();
    pool.free();
    return 0;
}
