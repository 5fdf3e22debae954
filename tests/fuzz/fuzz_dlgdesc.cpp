// A description file read into a fresh dialog store, then a table image
// read as a bitmap and as a sound table. Every stored description is found
// again by its name, and its child list ends where its count says.
#include "FuzzSupport.h"

#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    fuzz::guarded([&] {
        DialogResSets sets;
        sets.init();
        sets.load_desc_memory(parts[0].data(), int32_t(parts[0].size()));
        for (uint32_t i = 0; i < sets.desc_count(); ++i) {
            const DialogDesc* d = sets.desc_at(i);
            DialogDesc* found = nullptr;
            if (!sets.find_desc(d->name, found) || found != d)
                __builtin_trap();
            if (d->kind < 1 || d->kind > DialogDesc::kind_count)
                __builtin_trap();
            if (d->children && d->children[d->child_count] != nullptr)
                __builtin_trap();
            for (int32_t c = 0; c < d->child_count; ++c) {
                if (!d->children[c] || sets.find_name(d->children[c]) != d->children[c])
                    __builtin_trap();
            }
        }
        sets.load_pack_bitmaps(parts[1].data(), int32_t(parts[1].size()));
        sets.sounds.load_table_memory(parts[1].data(), int32_t(parts[1].size()));
        sets.free();
    });
    return 0;
}
