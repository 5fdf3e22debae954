// The steps the table fuzz targets share: a built table's cache written and
// read back, and cache bytes read on their own, each walked once read.
#pragma once

#include "FuzzSupport.h"

#include <string>

namespace fuzz {

// The table goes whole, whether or not its records were read.
template <class Table> void drop_table(Table& t)
{
    t.loaded = 1;
    t.unload();
}

// After a build: indexes, the cache written, the table dropped and the
// cache read back into it; what was read is walked.
template <class Table, class Walk> void cache_round_trip(Table& t, Walk walk)
{
    t.rebuild_indexes();
    t.sort_name_index();
    if (t.count > 0 ? t.save_bin() : t.save_bin_empty()) {
        drop_table(t);
        t.before_load();
        if (t.load_bin())
            walk(t);
    }
}

// The bytes put at `rel` as the table's cache, read and walked; the table is
// dropped after.
template <class Table, class Walk>
void read_cache(Table& t, const std::string& rel, const std::string& bytes, Walk walk)
{
    put(rel, bytes);
    guarded([&] {
        t.before_load();
        if (t.load_bin())
            walk(t);
    });
    drop_table(t);
}

} // namespace fuzz
