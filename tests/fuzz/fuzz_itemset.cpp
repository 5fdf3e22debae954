// The item set table: the input's first part is a set text, parsed as the
// cache build parses it (whole and cut short), cached and read back; the
// second part is read as a cache of its own. Every member of what was read
// is walked.
#include "FuzzSupport.h"
#include "FuzzTable.h"

#include "items/ItemSet.h"

#include <string>

namespace {

volatile uint64_t sink;

void walk(ItemSetRes& t)
{
    for (int32_t n = 1; n <= t.count; ++n) {
        const ItemSetRow& r = *t.row(n);
        for (const char* c = r.display_name; *c; ++c)
            sink = sink + uint8_t(*c);
        for (int32_t i = 0; i < r.members_held(); ++i) {
            const ItemSetMember& m = *r.member(i);
            sink = sink + uint32_t(m.x) + uint32_t(m.y) + uint32_t(m.z) + uint32_t(m.def);
        }
        sink = sink + uint32_t(t.width_for_dir(n, 1.5708f)) + uint32_t(t.height_for_dir(n, 0));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::source_and_cache<ItemSetRes>(data, size, "ITEM", "itemset.res", "SET.TXT", "itemset.bin",
                                       walk);
    return 0;
}
