#include "tables/CacheBuild.h"

#include "tables/ObjectRes.h"

#include "ilib/ErrorHandler.h"
#include "win32/Dir.h"

#include <string>

void make_folders_for(const char* path)
{
    const std::string p(path);
    for (size_t at = p.find_first_of("\\/"); at != std::string::npos;
         at = p.find_first_of("\\/", at + 1))
        if (at > 0)
            plat::create_folder(p.substr(0, at).c_str());
}

int build_level_caches(int level, const std::vector<ObjectRes*>& extra)
{
    ObjectRes::transient_names.free();
    // Read the count again each time: an open may register sub-tables.
    for (int32_t n = 1; n <= ObjectRes::level_count(level); n++)
        ObjectRes::level_get(n, level)->open();
    std::vector<ObjectRes*> tables;
    for (int32_t n = 1; n <= ObjectRes::level_count(level); n++)
        tables.push_back(ObjectRes::level_get(n, level));
    tables.insert(tables.end(), extra.begin(), extra.end());

    for (ObjectRes* t : tables)
        t->build_from_source();
    // Links reach tables built later in the order.
    for (ObjectRes* t : tables)
        t->for_each_link1();
    for (ObjectRes* t : tables)
        t->for_each_link2();
    int written = 0;
    for (ObjectRes* t : tables) {
        t->rebuild_indexes();
        t->sort_name_index();
        t->sort_extra_indexes();
        make_folders_for(t->cache_path());
        // The writer refuses a table without records (it has no index
        // arrays); such a table is cached in the form the reader accepts.
        const bool ok = t->count > 0 ? t->save_bin() : t->save_bin_empty();
        if (!ok)
            error_handler.fatal("Error writing the table file %s.", t->cache_path());
        t->loaded = 1;
        written++;
    }
    ObjectRes::transient_names.free();
    return written;
}
