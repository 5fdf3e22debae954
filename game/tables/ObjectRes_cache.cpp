// The registry of load levels and the binary caches.
#include "tables/ObjectRes.h"
#include "tables/SaveBlock.h"

#include "ilib/Dynarr.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstring>

Dynarr* ObjectRes::registry_[levels] = {};

namespace {

constexpr int32_t registry_grow_step = 30;
constexpr uint32_t cache_read_ahead = 64 * 1024;

bool valid_level(int level)
{
    return level >= 0 && level < ObjectRes::levels;
}

} // namespace

void ObjectRes::create_registry()
{
    // Levels that already have a list are skipped, so tables entered earlier through
    // register_table stay registered.
    for (Dynarr*& list : registry_)
        if (!list)
            list = new Dynarr(sizeof(ObjectRes*), registry_grow_step);
    persistent_names.free();
}

void ObjectRes::destroy_registry()
{
    // Unloading has to come first, as it walks the lists that the loop below deletes. The lists
    // hold pointers to tables, so deleting them does not destroy the tables.
    unload_all();
    for (Dynarr*& list : registry_) {
        delete list;
        list = nullptr;
    }
    persistent_names.free();
    transient_names.free();
}

bool ObjectRes::registry_exists()
{
    return registry_[0] != nullptr;
}

void ObjectRes::register_table(ObjectRes* table, int level)
{
    if (!table || !valid_level(level))
        return;
    if (!registry_[level])
        registry_[level] = new Dynarr(sizeof(ObjectRes*), registry_grow_step);
    // The list stores the pointer itself, which is why level_get dereferences the element once.
    // Nothing checks for duplicates: a table registered twice is opened and loaded twice by
    // load_level.
    registry_[level]->add(&table);
}

int32_t ObjectRes::level_count(int level)
{
    return valid_level(level) && registry_[level] ? registry_[level]->count() : 0;
}

ObjectRes* ObjectRes::level_get(int32_t n, int level)
{
    if (n < 1 || n > level_count(level))
        return nullptr;
    return *static_cast<ObjectRes**>(registry_[level]->element(n));
}

void ObjectRes::level_remove(ObjectRes* table, int level)
{
    // Searches from the end and removes one entry per call, so a table listed twice keeps its
    // earlier entry.
    for (int32_t n = level_count(level); n >= 1; n--) {
        if (level_get(n, level) == table) {
            registry_[level]->remove(n);
            return;
        }
    }
}

void ObjectRes::load_level(int level)
{
    transient_names.free();
    // Read the count again each time: an open may register sub-tables.
    for (int32_t n = 1; n <= level_count(level); n++)
        level_get(n, level)->open();
    // The count is fixed once every table is open. From here the work goes in whole passes, so an
    // after_load hook finds the records of all tables of this level in place, and "loaded" is set
    // only when all the hooks have run.
    const int32_t tables = level_count(level);
    for (int32_t n = 1; n <= tables; n++) {
        ObjectRes* t = level_get(n, level);
        t->load_cache_or_fail();
        if (!t->cache_loaded)
            error_handler.fatal("The bin files are out dated!");
    }
    for (int32_t n = 1; n <= tables; n++)
        level_get(n, level)->for_each_after_load();
    for (int32_t n = 1; n <= tables; n++)
        level_get(n, level)->loaded = 1;
    transient_names.free();
}

void ObjectRes::unload_level(int level)
{
    // Unloading a table may take others off the list, so the next position is held to the new
    // count. With 5 tables, if unloading number 5 also removes two others, 2 remain after its own
    // removal and the loop goes on at min(4, 2) = 2.
    for (int32_t n = level_count(level); n >= 1; n = std::min(n - 1, level_count(level))) {
        ObjectRes* t = level_get(n, level);
        t->unload();
        level_remove(t, level);
    }
}

void ObjectRes::load_all()
{
    // Level 2 comes first, so its records are there when the hooks of levels 1 and 0 run.
    // unload_all uses the same order, so those records are already gone when the lower levels
    // unload.
    load_level(2);
    load_level(1);
    load_level(0);
}

void ObjectRes::unload_all()
{
    unload_level(2);
    unload_level(1);
    unload_level(0);
}

void ObjectRes::for_each_after_load()
{
    for (int32_t n = 1; n <= count; n++)
        after_load(record(n));
}

void ObjectRes::for_each_link1()
{
    for (int32_t n = 1; n <= count; n++)
        link_pass1(record(n));
}

void ObjectRes::for_each_link2()
{
    for (int32_t n = 1; n <= count; n++)
        link_pass2(record(n));
}

void ObjectRes::build_from_source()
{
    // Resets what a table gathers during a load. NameRes, for one, counts rows into its runs, and
    // a second build would add to the old counts.
    before_load();
    load_source();
}

// Cache reading. Nothing of a refused cache stays in the table: a short
// file, a record block of another length, a count out of range or an index
// entry outside 1..N fails the whole read.

void ObjectRes::load_cache_or_fail()
{
    before_load();
    if (!load_bin())
        error_handler.fatal("Error reading the table file %s.", cache_path());
}

bool ObjectRes::load_bin()
{
    const char* path = cache_path();
    File file;
    if (!file.try_open(path, 0))
        return false;
    // One pass over the file in large reads, not one read per block.
    file.read_ahead(cache_read_ahead);
    // The order is that of the file, and the last check needs both header and records in memory. A
    // failed step skips the rest.
    bool ok = io_header(file, false) && load_bin_records(file) && header_matches_records();
    file.close();
    if (!ok) {
        // free_records goes before the pool is released, while the records still exist.
        free_records();
        pool.free_all();
        free_buffer();
        free_indexes();
        // The header's own state and the lists into the freed pool go too.
        before_load();
        return false;
    }
    cache_loaded = 1;
    return true;
}

bool ObjectRes::load_bin_records(File& file)
{
    int16_t n = 0, stored_indexes = 0;
    if (!SaveBlock::read_length(file, &n) || !SaveBlock::read_length(file, &stored_indexes))
        return false;
    if (n < 0 || n > max_cached_records)
        return false;
    reserve_cleared(n);
    build_indexes(n);
    // The table's own index count rules, whatever the file says.
    for (int i = 0; i < index_count; i++) {
        // Each index is preceded by its length in bytes, two per entry: 3 records need exactly 6.
        // An empty table still stores a zero length for each index, so the length is read before
        // the skip below.
        int16_t length;
        if (!SaveBlock::read_length(file, &length) || length != 2 * n)
            return false;
        if (n == 0)
            continue;
        if (!file.read(indexes[i].numbers, length))
            return false;
        for (int32_t k = 0; k < n; k++)
            if (indexes[i].numbers[k] < 1 || indexes[i].numbers[k] > n)
                return false;
    }
    for (int32_t k = 1; k <= n; k++) {
        // The count grows with the reading. If record 4 of 10 fails, it stands at 4 when load_bin
        // cleans up.
        count = k;
        uint8_t* r = record(k);
        if (!record_io(file, r, false))
            return false;
        const auto* head = reinterpret_cast<const RecordHeader*>(r);
        // A record must carry its own position as its number, and its name must end inside the
        // field, or string calls would read past it.
        if (head->number != k || !std::memchr(head->name, 0, sizeof head->name))
            return false;
    }
    return true;
}

bool ObjectRes::save_bin()
{
    const char* path = cache_path();
    File file;
    file.create(path, 0, 0);
    bool ok = io_header(file, true) && save_bin_records(file);
    file.close();
    // A partly written cache is removed so that no later load finds it.
    if (!ok)
        File::remove(path);
    return ok;
}

bool ObjectRes::save_bin_records(File& file)
{
    if (!file.write_short(static_cast<int16_t>(count)) ||
        !file.write_short(static_cast<int16_t>(index_count)))
        return false;
    for (int i = 0; i < index_count; i++)
        if (!indexes[i].numbers || !SaveBlock::write(file, indexes[i].numbers, 2 * count))
            return false;
    for (int32_t k = 1; k <= count; k++)
        if (!record_io(file, record(k), true))
            return false;
    return true;
}

bool ObjectRes::save_bin_empty()
{
    if (count != 0)
        return false;
    if (!indexes_ready)
        build_indexes(0);
    const char* path = cache_path();
    File file;
    file.create(path, 0, 0);
    bool ok = io_header(file, true) && file.write_short(0) &&
              file.write_short(static_cast<int16_t>(index_count));
    // With two indexes the shorts after the header are 0, 2, 0, 0, which load_bin_records accepts
    // as an empty table. No index array is touched, whereas save_bin_records fails on a null one.
    for (int i = 0; ok && i < index_count; i++)
        ok = file.write_short(0);
    file.close();
    if (!ok)
        File::remove(path);
    return ok;
}
