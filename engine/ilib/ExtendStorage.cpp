/*
 * Hands out blocks by handle, using the block chain in each file to find neighbours and free_index
 * to find space. Work on a block starts with a counted reference to its file's view, from map or
 * acquire, and ends with release; headers and data may be touched only in between. store_add takes
 * a fitting free block or starts a new file and indexes what is left over; store_remove joins a
 * freed block with its free neighbours before indexing it. A block's size must not change while it
 * is indexed, since the index is keyed by size.
 */
#include "ilib/ExtendStorage.h"

#include "ilib/ErrorHandler.h"

#include "win32/FileIo.h"
#include "win32/FileMapping.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using Header = ExtendStorage::Header;

// A free block has no locks, so lock and prev_unit hold the previous free handle, split as in
// handle_init: 0x00200003 is stored as lock 3 and prev_unit 0x20. 0 means the block heads its
// list.
uint32_t prev_free(const Header* b)
{
    return static_cast<uint32_t>(b->lock) | (static_cast<uint32_t>(b->prev_unit) << 16);
}

void set_prev_free(Header* b, uint32_t handle)
{
    b->lock = static_cast<uint16_t>(handle & 0xFFFF);
    b->prev_unit = static_cast<uint16_t>(handle >> 16);
}

int32_t file_of(uint32_t handle)
{
    return static_cast<int32_t>(handle & 0xFFFF);
}

uint32_t unit_of(uint32_t handle)
{
    return handle >> 16;
}

uint8_t* data_of(uint8_t* view, uint32_t unit)
{
    return view + (unit + 1) * ExtendStorage::unit_bytes;
}

// Overwrites the free-list links kept in the same fields, so the block must have left the index
// first. size and prev stay, as they hold the chain together.
void mark_used(Header* b, uint32_t length)
{
    b->magic = ExtendStorage::magic_used;
    b->length = length;
    b->lock = 0;
    b->prev_unit = 0;
}

void mark_free(Header* b)
{
    b->magic = ExtendStorage::magic_free;
    b->length = 0;
    b->lock = 0;
    b->prev_unit = 0;
}

} // namespace

ExtendStorage::ExtendStorage(const char* folder)
{
    if (folder)
        set_folder(folder);
}

// File names are built from the current folder, in free() too, so choose the folder while no
// storage file exists.
void ExtendStorage::set_folder(const char* folder)
{
    if (!folder)
        return;
    folder_ = folder;
    private_folder_ = false;
    path_.reserve(folder_.size() + 18);
}

// Drops the views whatever their counts, so pointers from lock are dead afterwards. The storage
// can be used again and starts over at file 0.
void ExtendStorage::free()
{
    for (size_t i = 0; i < files.size(); ++i) {
        unmap(static_cast<int32_t>(i));
        plat::file_close(files[i].handle);
        plat::file_delete(file_name(static_cast<int32_t>(i)));
    }
    files.clear();
    idle.clear();
    free_index.clear();
    if (private_folder_) {
        plat::remove_folder(folder_);
        folder_.clear();
        private_folder_ = false;
    }
}

// The text lives in path_ and lasts until the next call. File 26 gives exst001a.tmp.
const char* ExtendStorage::file_name(int32_t file)
{
    char name[16];
    std::snprintf(name, sizeof name, "exst%04x.tmp", static_cast<unsigned>(file & 0xFFFF));
    path_ = folder_ + name;
    return path_.c_str();
}

// The new file is neither mapped nor divided into blocks; store_add writes its first headers. The
// entry is added only once the file has its full size.
int32_t ExtendStorage::add_file()
{
    int32_t n = static_cast<int32_t>(files.size());
    if (folder_.empty()) {
        folder_ = plat::create_private_folder(plat::temp_folder(), "tavrin-exst-");
        private_folder_ = !folder_.empty();
        if (folder_.empty())
            error_handler.fatal("ExtendStorage::store_add cannot CreateFile %s",
                                plat::temp_folder().c_str());
    }
    const char* name = file_name(n);
    // A handle has 16 bits for the file number, so 65535 is the last one.
    if (n >= static_cast<int32_t>(file_units))
        error_handler.fatal("ExtendStorage::store_add cannot CreateFile %s", name);
    plat::FileHandle fd = plat::create_temp_file(name);
    if (fd == plat::invalid_file)
        error_handler.fatal("ExtendStorage::store_add cannot CreateFile %s", name);
    if (!plat::size_file_mapping(fd, file_bytes)) {
        plat::file_close(fd);
        plat::file_delete(name);
        error_handler.fatal("ExtendStorage::store_add cannot CreateFileMapping %s", name);
    }
    if (files.size() == files.capacity())
        files.reserve(files.size() + 4);
    files.push_back(FileEntry{fd, 1, 0, nullptr});
    return n;
}

uint8_t* ExtendStorage::map(int32_t file)
{
    FileEntry& e = files[static_cast<size_t>(file)];
    if (e.map_count == 0) {
        // A view without references may still be mapped. Taking it out of idle saves a new mapping
        // and keeps release from unmapping it while in use.
        auto it = std::find(idle.begin(), idle.end(), file);
        if (it != idle.end()) {
            idle.erase(it);
        } else {
            e.view = static_cast<uint8_t*>(plat::map_view(e.handle, file_bytes));
            if (!e.view)
                error_handler.fatal("ExtendStorage::store_add cannot MapViewOfFile");
        }
    }
    ++e.map_count;
    return e.view;
}

void ExtendStorage::unmap(int32_t file)
{
    FileEntry& e = files[static_cast<size_t>(file)];
    if (e.view)
        plat::unmap_view(e.view, file_bytes);
    e.view = nullptr;
}

void ExtendStorage::release(int32_t file)
{
    FileEntry& e = files[static_cast<size_t>(file)];
    if (e.map_count <= 0 || --e.map_count > 0)
        return;
    if (!keep_idle_views) {
        unmap(file);
        return;
    }
    // With four views idle, the one unused longest goes before this one is added.
    while (static_cast<int>(idle.size()) >= max_idle_views) {
        unmap(idle.front());
        idle.erase(idle.begin());
    }
    idle.push_back(file);
}

// A null result holds no reference. The magic test turns away blocks that were freed or merged
// away, as both lose magic_used.
ExtendStorage::Header* ExtendStorage::acquire(uint32_t handle)
{
    int32_t f = file_of(handle);
    uint32_t u = unit_of(handle);
    if (handle == 0 || f >= static_cast<int32_t>(files.size()))
        return nullptr;
    Header* b = header(map(f), u);
    // A stale or made-up handle must not reach past the file.
    if (b->magic != magic_used || u + b->size >= file_units ||
        b->length > static_cast<uint32_t>(b->size) * unit_bytes || (f == 0 && u == 0)) {
        release(f);
        return nullptr;
    }
    return b;
}

// Call it after the size at unit has changed, since the size locates the next block: unit 2 with
// size 4 is followed by unit 7.
uint16_t ExtendStorage::link_next(uint8_t* view, uint32_t unit)
{
    uint32_t next = unit + header(view, unit)->size + 1;
    if (next >= file_units)
        return no_unit;
    Header* n = header(view, next);
    uint16_t old = n->prev;
    n->prev = static_cast<uint16_t>(unit);
    return old;
}

bool ExtendStorage::check_chain(uint8_t* view, uint32_t unit)
{
    for (int i = 0; i < 3; ++i) {
        uint32_t next = unit + header(view, unit)->size + 1;
        if (next >= file_units)
            return true;
        if (header(view, next)->prev != unit)
            return false;
        unit = next;
    }
    return true;
}

// Makes the block the head of the list for its size. The caller must hold the file's view and have
// set the final size.
void ExtendStorage::index_add(int32_t file, uint32_t unit)
{
    Header* b = header(files[static_cast<size_t>(file)].view, unit);
    int32_t size = b->size;
    uint32_t h = handle_init(file, unit);
    auto it =
        std::lower_bound(free_index.begin(), free_index.end(), size,
                         [](const FreePair& p, int32_t s) { return compare_sizes(p.size, s) < 0; });
    set_prev_free(b, 0);
    if (it != free_index.end() && it->size == size) {
        uint32_t old = it->handle;
        b->length = old;
        int32_t of = file_of(old);
        // The old head may lie in another file, which is mapped just for this write; within the
        // same file the count nests.
        set_prev_free(header(map(of), unit_of(old)), h);
        release(of);
        it->handle = h;
        return;
    }
    b->length = 0;
    auto at = it - free_index.begin();
    if (free_index.size() == free_index.capacity())
        free_index.reserve(free_index.size() + 64);
    free_index.insert(free_index.begin() + at, FreePair{size, h});
}

// Works at any place in the list. It reads the links from the header, so it must run before the
// header is marked used or zeroed.
void ExtendStorage::index_remove(int32_t file, uint32_t unit)
{
    Header* b = header(files[static_cast<size_t>(file)].view, unit);
    int32_t size = b->size;
    auto it =
        std::lower_bound(free_index.begin(), free_index.end(), size,
                         [](const FreePair& p, int32_t s) { return compare_sizes(p.size, s) < 0; });
    if (it == free_index.end() || it->size != size)
        return;
    uint32_t next = b->length;
    uint32_t prev = prev_free(b);
    if (prev) {
        int32_t pf = file_of(prev);
        header(map(pf), unit_of(prev))->length = next;
        release(pf);
    } else {
        it->handle = next;
    }
    if (next) {
        int32_t nf = file_of(next);
        set_prev_free(header(map(nf), unit_of(next)), prev);
        release(nf);
    }
    // Handle 0 ends a list. A pair left with it would make store_add take the reserved block of
    // file 0 for a free one.
    if (it->handle == 0)
        free_index.erase(it);
    b->length = 0;
    set_prev_free(b, 0);
}

// The remainder gives one unit to its own header: size 10 cut to 4 leaves a free block of 5, its
// header at unit + 5.
void ExtendStorage::cut(int32_t file, uint32_t unit, uint32_t units)
{
    uint8_t* view = files[static_cast<size_t>(file)].view;
    Header* b = header(view, unit);
    uint32_t rest_unit = unit + units + 1;
    Header* rest = header(view, rest_unit);
    std::memset(rest, 0, sizeof *rest);
    // Uses the old size, so it must come before b->size is set.
    rest->size = static_cast<uint16_t>(b->size - units - 1);
    rest->prev = static_cast<uint16_t>(unit);
    mark_free(rest);
    b->size = static_cast<uint16_t>(units);
    link_next(view, rest_unit);
    index_add(file, rest_unit);
}

uint32_t ExtendStorage::store_add(uint32_t length, void** out)
{
    // In 32 bits a length near the maximum would wrap to a tiny block. 20 bytes need 2 units; 0
    // bytes need none, leaving just a header.
    uint64_t units = (static_cast<uint64_t>(length) + 15) / unit_bytes;
    auto it = std::lower_bound(
        free_index.begin(), free_index.end(), units,
        [](const FreePair& p, uint64_t s) { return static_cast<uint64_t>(p.size) < s; });
    int32_t f;
    uint32_t u;
    if (it != free_index.end()) {
        // Both parts are copied out because index_remove may erase the pair. The file is mapped
        // before index_remove, which reads the header through files.
        f = file_of(it->handle);
        u = unit_of(it->handle);
        uint8_t* view = map(f);
        index_remove(f, u);
        Header* b = header(view, u);
        mark_used(b, length);
        // A small surplus stays with the block: for a need of 4, a block of 6 is kept whole, while
        // one of 7 is cut into 4 and 2.
        if (b->size > units + 2)
            cut(f, u, static_cast<uint32_t>(units));
    } else {
        f = add_file();
        uint8_t* view = map(f);
        u = 0;
        uint16_t prev = no_unit;
        if (f == 0) {
            // No real block may have the handle 0.
            Header* reserved = header(view, 0);
            // Covers units 0 and 1 and stays in use, so the block at unit 2 is never merged into
            // it.
            std::memset(reserved, 0, sizeof *reserved);
            reserved->size = 1;
            reserved->prev = no_unit;
            mark_used(reserved, unit_bytes);
            u = 2;
            prev = 0;
        }
        // The header takes a unit too, so a block has at most 65533 data units in file 0 and 65535
        // in a later file.
        if (u + units > file_units - 1)
            error_handler.fatal("ExtendStorage::store_add too large");
        Header* b = header(view, u);
        std::memset(b, 0, sizeof *b);
        b->size = static_cast<uint16_t>(units);
        b->prev = prev;
        mark_used(b, length);
        uint32_t rest_unit = u + static_cast<uint32_t>(units) + 1;
        uint32_t rest = file_units - rest_unit;
        // A single unit left over joins the block. No header then stands at unit 65535, which as a
        // prev value means none.
        if (rest > 1) {
            Header* r = header(view, rest_unit);
            std::memset(r, 0, sizeof *r);
            r->size = static_cast<uint16_t>(rest - 1);
            r->prev = static_cast<uint16_t>(u);
            mark_free(r);
            index_add(f, rest_unit);
        } else {
            b->size = static_cast<uint16_t>(b->size + rest);
        }
    }
    uint32_t h = handle_init(f, u);
    if (out)
        *out = lock(h, nullptr);
    release(f);
    return h;
}

// The block at unit must not be indexed, as its size grows here. The swallowed header becomes
// data: sizes 4 and 5 make 10.
void ExtendStorage::merge_next(int32_t file, uint32_t unit)
{
    uint8_t* view = files[static_cast<size_t>(file)].view;
    Header* b = header(view, unit);
    uint32_t next = unit + b->size + 1;
    if (next >= file_units)
        return;
    Header* n = header(view, next);
    if (n->magic != magic_free)
        return;
    index_remove(file, next);
    b->size = static_cast<uint16_t>(b->size + n->size + 1);
    std::memset(n, 0, sizeof *n);
    link_next(view, unit);
}

void ExtendStorage::merge_into_prev(int32_t file, uint32_t unit, uint32_t prev_unit)
{
    uint8_t* view = files[static_cast<size_t>(file)].view;
    Header* b = header(view, unit);
    Header* p = header(view, prev_unit);
    // The previous block leaves the index under its old size and returns below under the new one.
    index_remove(file, prev_unit);
    p->size = static_cast<uint16_t>(p->size + b->size + 1);
    std::memset(b, 0, sizeof *b);
    link_next(view, prev_unit);
    index_add(file, prev_unit);
}

// Clears the handle on success; one that names no block in use is left as it is.
void ExtendStorage::store_remove(uint32_t& handle)
{
    Header* b = acquire(handle);
    if (!b)
        return;
    int32_t f = file_of(handle);
    uint32_t u = unit_of(handle);
    // The views that the block's locks held are given up with it.
    for (uint16_t i = 0; i < b->lock; ++i)
        release(f);
    mark_free(b);
    // The next block is joined first, while this one is still outside the index, so a free
    // previous block then takes in both at once.
    merge_next(f, u);
    uint8_t* view = files[static_cast<size_t>(f)].view;
    if (b->prev != no_unit && header(view, b->prev)->magic == magic_free)
        merge_into_prev(f, u, b->prev);
    else
        index_add(f, u);
    release(f);
    handle = 0;
}

// Shrinking lowers only the length and keeps the units. A handle that names no block in use gives
// 0 and is not changed.
uint32_t ExtendStorage::store_resize(uint32_t& handle, uint32_t length)
{
    if (handle == 0) {
        if (length > 0)
            handle = store_add(length, nullptr);
        return handle;
    }
    if (length == 0) {
        store_remove(handle);
        return handle;
    }
    Header* b = acquire(handle);
    if (!b)
        return 0;
    int32_t f = file_of(handle);
    uint32_t u = unit_of(handle);
    uint8_t* view = files[static_cast<size_t>(f)].view;
    uint32_t old_length = b->length;
    uint64_t units = (static_cast<uint64_t>(length) + 15) / unit_bytes;
    if (units > b->size) {
        uint32_t next = u + b->size + 1;
        Header* n = next < file_units ? header(view, next) : nullptr;
        // The neighbour's header counts as space too. Growing in place keeps the handle and any
        // locked pointer valid.
        if (n && n->magic == magic_free && b->size + n->size + 1u >= units) {
            index_remove(f, next);
            b->size = static_cast<uint16_t>(b->size + n->size + 1);
            std::memset(n, 0, sizeof *n);
            link_next(view, u);
            if (b->size > units + 2)
                cut(f, u, static_cast<uint32_t>(units));
        } else {
            // The reference to the old file is held across store_add, so view stays mapped for the
            // copy.
            uint32_t moved = store_add(length, nullptr);
            int32_t nf = file_of(moved);
            uint8_t* to = data_of(map(nf), unit_of(moved));
            std::memcpy(to, data_of(view, u), old_length);
            std::memset(to + old_length, 0, length - old_length);
            release(nf);
            release(f);
            // Locks do not move with the data: they are given up here, and pointers into the old
            // block are dead.
            store_remove(handle);
            handle = moved;
            return handle;
        }
    }
    // The units may hold older data: after shrinking from 40 bytes to 20, growing to 30 zeroes
    // bytes 20 to 29.
    if (length > old_length)
        std::memset(data_of(view, u) + old_length, 0, length - old_length);
    b->length = length;
    release(f);
    return handle;
}

uint32_t ExtendStorage::size_of(uint32_t handle)
{
    Header* b = acquire(handle);
    if (!b)
        return 0;
    uint32_t n = b->length;
    release(file_of(handle));
    return n;
}

// The reference from acquire covers the copy, so the block need not be locked.
uint32_t ExtendStorage::read(void* destination, uint32_t handle, uint32_t count)
{
    Header* b = acquire(handle);
    if (!b)
        return 0;
    uint32_t n = std::min(count, b->length);
    std::memcpy(destination, reinterpret_cast<uint8_t*>(b + 1), n);
    release(file_of(handle));
    return n;
}

// Never lengthens the block; use store_resize first for longer data.
uint32_t ExtendStorage::write(uint32_t handle, const void* source, uint32_t count)
{
    Header* b = acquire(handle);
    if (!b)
        return 0;
    uint32_t n = std::min(count, b->length);
    std::memcpy(reinterpret_cast<uint8_t*>(b + 1), source, n);
    release(file_of(handle));
    return n;
}

// Locks nest, and each needs its own unlock. While one is held, the file's count stays above 0 and
// its view cannot go idle.
void* ExtendStorage::lock(uint32_t handle, uint32_t* length)
{
    Header* b = acquire(handle);
    if (!b) {
        if (length)
            *length = 0;
        return nullptr;
    }
    // The reference taken by acquire is the one the lock holds.
    ++b->lock;
    if (length)
        *length = b->length;
    return b + 1;
}

void ExtendStorage::unlock(uint32_t handle)
{
    Header* b = acquire(handle);
    if (!b)
        return;
    int32_t f = file_of(handle);
    // Gives back the lock's reference; the release below gives back the one taken by acquire.
    // Without a lock only the latter happens, so other users' references stay intact.
    if (b->lock > 0) {
        --b->lock;
        release(f);
    }
    release(f);
}
