// The item set table: the input's first part is a set text, parsed as the
// cache build parses it (whole and cut short), cached and read back; the
// second part is read as a cache of its own. Every member of what was read
// is walked.
#include "FuzzSupport.h"
#include "FuzzTable.h"

#include "ilib/ArchiveBytes.h"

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

void build_and_read(const std::string& text)
{
    ItemSetRes t;
    fuzz::put("ITEM/itemset.res", archive_bytes::reslx({{"SET.TXT", text}}));
    fuzz::guarded([&] {
        t.build_from_source();
        walk(t);
        fuzz::cache_round_trip(t, walk);
    });
    fuzz::drop_table(t);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static const bool made = [] {
        std::filesystem::create_directories(fuzz::root_dir() + "/ITEM");
        return true;
    }();
    (void)made;
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    ObjectRes::create_registry();
    build_and_read(parts[0]);
    // A text cut short must be refused, never read past its end.
    if (!parts[0].empty())
        build_and_read(parts[0].substr(0, parts[0].size() * (size % 7 + 1) / 8));
    {
        ItemSetRes t;
        fuzz::read_cache(t, "ITEM/itemset.bin", parts[1], walk);
    }
    ObjectRes::destroy_registry();
    return 0;
}
