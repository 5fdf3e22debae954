// The steps the table fuzz targets share: a built table's cache written and
// read back, and cache bytes read on their own, each walked once read.
#pragma once

#include "FuzzSupport.h"

#include "ilib/ArchiveBytes.h"

#include "tables/ObjectRes.h"

#include <filesystem>
#include <string>
#include <vector>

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

// The input's first part is the source entry `entry` of the archive at
// `archive` (below `folder`), built, walked and cached, whole and cut short;
// the second part is read as the cache at `bin` on its own.
template <class Table, class Walk>
void source_and_cache(const uint8_t* data, size_t size, const std::string& folder,
                      const std::string& archive, const std::string& entry, const std::string& bin,
                      Walk walk)
{
    std::filesystem::create_directories(root_dir() + "/" + folder);
    const std::vector<std::string> parts = split(data, size, 2);
    ObjectRes::create_registry();
    const auto build_and_read = [&](const std::string& text) {
        Table t;
        put(folder + "/" + archive, archive_bytes::reslx({{entry, text}}));
        guarded([&] {
            t.build_from_source();
            walk(t);
            cache_round_trip(t, walk);
        });
        drop_table(t);
    };
    build_and_read(parts[0]);
    // A text cut short must be refused, never read past its end.
    if (!parts[0].empty())
        build_and_read(parts[0].substr(0, parts[0].size() * (size % 7 + 1) / 8));
    {
        Table t;
        read_cache(t, folder + "/" + bin, parts[1], walk);
    }
    ObjectRes::destroy_registry();
}

} // namespace fuzz
