// Every definition table of the game, the table picked by the input's first
// byte (its place in the cache build's list): the next part is its source,
// a table of the standard set for the set tables and the source archive for
// the others, built, linked and cached as the cache build does and read
// back; the last part is read as the table's cache. Whatever was read is
// walked: every record looked up again by its name.
#include "FuzzEveryTable.h"
#include "FuzzSet.h"

#include "tables/ObjectResKinds.h"

#include <cctype>
#include <filesystem>
#include <string>

namespace {

std::string slashed(const char* path)
{
    std::string p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}

void walk(ObjectRes& t)
{
    for (int32_t n = 1; n <= t.count; ++n) {
        const char* name = t.record_name(n);
        if (!name)
            __builtin_trap();
        // A damaged cache may hold a name index out of order: the look-up
        // then misses, which is no fault of the reader.
        t.find(name);
    }
    t.for_each_after_load();
}

void put_source(ObjectRes& t, const std::string& bytes)
{
    if (auto* set = dynamic_cast<ObjectResSet*>(&t)) {
        std::string name = set->table_name();
        for (char& c : name)
            c = char(std::toupper(uint8_t(c)));
        fuzz::open_standard_set({{name, bytes}});
        return;
    }
    const std::string path = slashed(t.source_path());
    std::filesystem::create_directories(
        std::filesystem::path(fuzz::root_dir() + "/" + path).parent_path());
    fuzz::put(path, bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 1)
        return 0;
    const std::vector<std::string> parts = fuzz::split(data + 1, size - 1, 2);
    // The registry lives from one input to the next; each input leaves
    // every table empty.
    static const bool registered = [] {
        fuzz::open_every_table();
        return true;
    }();
    (void)registered;
    const std::vector<ObjectRes*> tables = fuzz::every_table();
    ObjectRes& t = *tables[data[0] % tables.size()];
    fuzz::guarded([&] {
        put_source(t, parts[0]);
        t.build_from_source();
        t.for_each_link1();
        t.for_each_link2();
        t.rebuild_indexes();
        t.sort_name_index();
        t.sort_extra_indexes();
        if (t.count > 0 ? t.save_bin() : t.save_bin_empty()) {
            t.loaded = 1;
            t.unload();
            t.open();
            t.before_load();
            if (t.load_bin())
                walk(t);
        }
    });
    t.loaded = 1;
    t.unload();
    t.open();
    fuzz::guarded([&] {
        const std::string cache = slashed(t.cache_path());
        std::filesystem::create_directories(
            std::filesystem::path(fuzz::root_dir() + "/" + cache).parent_path());
        fuzz::put(cache, parts[1]);
        t.before_load();
        if (t.load_bin())
            walk(t);
        else if (t.count != 0 || t.records)
            __builtin_trap(); // a refused cache left records behind
    });
    fuzz::empty_every_table();
    gameset.free();
    return 0;
}
