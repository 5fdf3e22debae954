/*
 * Opens an archive by reading its index, checking it against the file size, sorting a copy by name
 * and building a hash table over that copy. Look-ups by name go through find to an entry number,
 * and the number leads to offsets in the stored index. read_entry then delivers the bytes from the
 * preloaded area, the caller's target, the shared work buffer or a buffer of the reader's own. The
 * stored index stays in file order throughout, because an entry's size is the distance to its
 * neighbour's offset.
 */
#include "ilib/Reslx.h"

#include "ilib/ErrorHandler.h"
#include "ilib/Mem.h"

#include "win32/FileIo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

// Bytes of a name field before its terminator; n for a full field.
size_t key_length(const uint8_t* field, int n)
{
    const void* end = std::memchr(field, 0, static_cast<size_t>(n));
    return end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - field)
               : static_cast<size_t>(n);
}

// The hash of a name's bytes, eight at a time.
uint64_t name_hash(const uint8_t* p, size_t length)
{
    // The length goes into the seed because the last partial word is padded with zeros, which
    // would otherwise hide where the name ends.
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (length * 0xC2B2AE3D27D4EB4Full);
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    if (i < length) {
        uint64_t word = 0;
        std::memcpy(&word, p + i, length - i);
        h = (h ^ word) * 0xC4CEB9FE1A85EC53ull;
    }
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

int32_t get32(const uint8_t* p)
{
    // Entries are packed, so an offset may lie at an unaligned address; memcpy reads it from
    // anywhere.
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void put32(uint8_t* p, int32_t v)
{
    std::memcpy(p, &v, 4);
}

} // namespace

int32_t ResArchive::offset_at(int32_t i) const
{
    // With 38-byte entries and the offset at 34, entry 2 has its offset at byte 2 * 38 + 34 = 110
    // of the index.
    return get32(index + int64_t(i) * layout_.entry_size + layout_.offset_at);
}

const uint8_t* ResArchive::entry_ptr(int32_t number) const
{
    // opened is set only after the index has passed its checks, so a number accepted here has
    // valid offsets on both sides.
    if (!opened || number < 1 || number > count)
        return nullptr;
    return index + int64_t(number - 1) * layout_.entry_size;
}

int32_t ResArchive::sorted_position(int32_t i) const
{
    // In the sorted copy the offset field holds the entry's 0-based place in the stored index, not
    // a file offset.
    return get32(sorted_index + int64_t(i) * layout_.entry_size + layout_.offset_at);
}

int ResArchive::refuse(const char* why)
{
    error_handler.error_box("Damaged resource file %s: %s", path, why);
    close();
    File::close();
    return 0;
}

int ResArchive::open(const char* name, int preload_flag, int shared_flag)
{
    close();
    File::open(name, 1, 0);
    last_read = -1;

    // Everything the index says is checked against the file before use.
    const int64_t file_bytes = File::size();
    if (file_bytes < layout_.count_size)
        return refuse("the file is too short for an entry count");
    const int64_t n = layout_.count_size == 2 ? int64_t(read_short()) : int64_t(read_int());
    if (n < 0)
        return refuse("negative entry count");
    // The extra entry is the sentinel. Three entries of 38 bytes take 4 * 38 = 152 bytes, so after
    // a 4-byte count the data may start at 156 at the earliest.
    const int64_t index_bytes = int64_t(layout_.entry_size) * (n + 1);
    const int64_t index_end = layout_.count_size + index_bytes;
    if (index_end > file_bytes)
        return refuse("the index runs past the end of the file");

    count = static_cast<int32_t>(n);
    // Allocated only after the size was checked against the file, so a wild count cannot ask for a
    // huge block.
    index = static_cast<uint8_t*>(MEM_GET(static_cast<uint32_t>(index_bytes)));
    if (!File::read(index, static_cast<int32_t>(index_bytes)))
        return refuse("the index cannot be read");

    char why[96];
    if (offset_at(0) < index_end)
        return refuse("the first entry starts inside the index");
    // Offsets that never decrease, together with a first one behind the index and a last one
    // inside the file, place every entry within the file and give it a size of zero or more. The
    // last round compares the sentinel.
    for (int32_t i = 0; i < count; ++i) {
        if (offset_at(i + 1) < offset_at(i)) {
            std::snprintf(why, sizeof why, "the offset of entry %d lies before entry %d's", i + 2,
                          i + 1);
            return refuse(why);
        }
    }
    if (offset_at(count) > file_bytes)
        return refuse("the data runs past the end of the file");

    opened = 1;
    // The hash is built from the sorted copy, so the sort has to come first.
    sort_index();
    build_name_hash();

    if (preload_flag) {
        preload = 1;
        // The area starts at the first entry's offset rather than at the start of the file, which
        // is why read_entry subtracts offset_at(0).
        uint32_t area = static_cast<uint32_t>(offset_at(count) - offset_at(0));
        data = static_cast<uint8_t*>(MEM_GET(area ? area : 1));
        data_capacity = area;
        bool ok = seek(offset_at(0), plat::seek_begin) >= 0 &&
                  File::read(data, static_cast<int32_t>(area));
        File::close();
        // preload is already set here, so close frees the buffers without closing the file a
        // second time.
        if (!ok) {
            error_handler.error_box("Damaged resource file %s: the data cannot be read", path);
            close();
            return 0;
        }
    } else if (shared_flag && work_buffer) {
        shared_buffer = 1;
        data = work_buffer;
        data_capacity = work_buffer_size;
    }
    return 1;
}

void ResArchive::close()
{
    if (sorted_index)
        MEM_DEL(sorted_index);
    if (index)
        MEM_DEL(index);
    // The shared work buffer is the application's.
    if (data && !shared_buffer)
        MEM_DEL(data);
    sorted_index = index = data = nullptr;
    data_capacity = 0;
    name_slots_.clear();
    name_mask_ = 0;
    // A preloaded archive closed its file in open. The flags are reset only below, since this test
    // and the one on the shared buffer still need them.
    if (!preload)
        File::close();
    opened = preload = shared_buffer = 0;
    count = 0;
    last_read = -1;
}

void ResArchive::sort_index()
{
    if (sorted_index)
        MEM_DEL(sorted_index);
    sorted_index = nullptr;
    if (count <= 0)
        return;
    const int32_t size = layout_.entry_size;
    // Positions are sorted instead of the entries, which leaves the stored index untouched. Stored
    // names C, A, B give the order 1, 2, 0.
    std::vector<int32_t> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    if (count > 1) {
        std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            return compare_entries(index + int64_t(a) * size, index + int64_t(b) * size) < 0;
        });
    }
    sorted_index = static_cast<uint8_t*>(MEM_GET(static_cast<uint32_t>(int64_t(count) * size)));
    for (int32_t i = 0; i < count; ++i) {
        uint8_t* copy = sorted_index + int64_t(i) * size;
        std::memcpy(copy, index + int64_t(order[static_cast<size_t>(i)]) * size,
                    static_cast<size_t>(size));
        // Replaces the copied file offset with the stored position, the link from a sorted name
        // back to its entry.
        put32(copy + layout_.offset_at, order[static_cast<size_t>(i)]);
    }
}

int ResArchive::compare_entries(const void* a, const void* b) const
{
    // strncmp stops at the terminator, so bytes behind it do not matter, and a name that fills its
    // field needs none. key_length draws the same boundary for the hash.
    int r = std::strncmp(static_cast<const char*>(a), static_cast<const char*>(b),
                         static_cast<size_t>(layout_.name_size));
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

void ResArchive::build_name_hash()
{
    name_slots_.clear();
    name_mask_ = 0;
    if (count <= 0 || !sorted_index)
        return;
    size_t capacity = 16;
    // A power of two lets the mask replace a division, and at least twice the count leaves half
    // the slots empty, so every probe ends. 20 entries get 64 slots, because 32 is less than 40.
    while (capacity < 2 * static_cast<size_t>(count))
        capacity *= 2;
    name_slots_.assign(capacity, NameSlot{0, 0});
    name_mask_ = static_cast<uint32_t>(capacity - 1);

    const int32_t size = layout_.entry_size;
    const int n = layout_.name_size;
    auto at = [&](int32_t i) { return sorted_index + int64_t(i) * size; };
    for (int32_t first = 0; first < count;) {
        int32_t last = first;
        // Equal names are neighbours after the sort; the whole run gets a single slot.
        while (last + 1 < count && compare_entries(at(first), at(last + 1)) == 0)
            ++last;
        // Of equal names the search settled on the last, except at the end
        // of the index, where it met the one before the last first.
        const int32_t chosen = last == count - 1 && first < last ? last - 1 : last;
        const uint8_t* field = at(first);
        const uint64_t h = name_hash(field, key_length(field, n));
        uint32_t slot = static_cast<uint32_t>(h) & name_mask_;
        while (name_slots_[slot].number != 0)
            slot = (slot + 1) & name_mask_;
        // The low bits of the hash picked the slot and the upper half becomes the tag. The number
        // is stored 1-based because 0 marks an empty slot.
        name_slots_[slot] = {static_cast<uint32_t>(h >> 32), sorted_position(chosen) + 1};
        first = last + 1;
    }
}

int32_t ResArchive::find(const char* name) const
{
    if (!opened || count == 0 || !name || name_slots_.empty())
        return 0;
    const int n = layout_.name_size;
    // A name longer than the field matches no entry.
    const size_t length = strnlen(name, static_cast<size_t>(n) + 1);
    // With a 33-byte field, 33 characters can still match an unterminated name, and 34 cannot.
    // Letter case is not folded, so the name must be given as stored.
    if (length > static_cast<size_t>(n))
        return 0;
    const auto* sought = reinterpret_cast<const uint8_t*>(name);
    const uint64_t h = name_hash(sought, length);
    const uint32_t tag = static_cast<uint32_t>(h >> 32);
    for (uint32_t slot = static_cast<uint32_t>(h) & name_mask_;; slot = (slot + 1) & name_mask_) {
        const NameSlot& s = name_slots_[slot];
        // Slots are never removed singly, so an empty one proves that the name is absent.
        if (s.number == 0)
            return 0;
        if (s.tag != tag)
            continue;
        // The tag only filters; two names may share it, so the stored bytes decide.
        const uint8_t* field = index + int64_t(s.number - 1) * layout_.entry_size;
        // The terminator check keeps "AB" from matching a stored "ABC".
        if (std::memcmp(field, sought, length) == 0 &&
            (length == static_cast<size_t>(n) || field[length] == 0))
            return s.number;
    }
}

int32_t ResArchive::size_of(int32_t number) const
{
    if (!entry_ptr(number))
        return 0;
    // Entry 3 is stored at place 2, so its size is the offset at 3 less the offset at 2. For the
    // last entry the former is the sentinel's.
    return offset_at(number) - offset_at(number - 1);
}

int32_t ResArchive::size_of_name(const char* name) const
{
    int32_t number = find(name);
    // An absent name and an empty entry both give 0; find tells them apart.
    return number ? size_of(number) : 0;
}

uint8_t* ResArchive::read_entry(int32_t number)
{
    if (!entry_ptr(number))
        return nullptr;
    const int32_t i = number - 1;
    int32_t at = offset_at(i);
    int32_t size = offset_at(i + 1) - at;

    // Without a target the caller gets a pointer straight into the preloaded area, with no copy.
    if (preload) {
        uint8_t* p = data + (at - offset_at(0));
        if (!target)
            return p;
        // Into the caller's buffer as from the file: the same fit rule.
        if (skip > 0) {
            if (skip > size)
                return nullptr;
            p += skip;
            size -= skip;
        }
        if (static_cast<uint32_t>(size) > target_size)
            return nullptr;
        std::memcpy(target, p, static_cast<size_t>(size));
        return target;
    }

    // The entry is still in the buffer from the last read. A read into a target bypasses data, so
    // it neither uses nor disturbs this.
    if (!target && i == last_read)
        return data;

    // The skip is taken off before the fit test: an entry of 100 bytes with a skip of 20 needs a
    // target of only 80. A skip equal to the size reads nothing and still succeeds.
    if (target) {
        if (skip > 0) {
            if (skip > size)
                return nullptr;
            at += skip;
            size -= skip;
        }
        if (static_cast<uint32_t>(size) > target_size)
            return nullptr;
        if (!read_at(target, size, at))
            return nullptr;
        return target;
    }

    if (shared_buffer) {
        // The work buffer cannot grow: a larger entry is not read.
        if (static_cast<uint32_t>(size) > data_capacity)
            return nullptr;
    } else if (!data || static_cast<uint32_t>(size) > data_capacity) {
        // The old contents need not survive: no copy of them.
        if (data)
            MEM_DEL(data);
        // An empty entry still gets one byte, so that its result differs from the null of a failed
        // read.
        data = static_cast<uint8_t*>(MEM_GET(size > 0 ? static_cast<uint32_t>(size) : 1));
        data_capacity = static_cast<uint32_t>(size);
    }
    // Forgotten before the read, so that a failure halfway does not leave the old entry's number
    // on overwritten bytes.
    last_read = -1;
    // One positioned read an entry: no seek before it, no position asked.
    if (!read_at(data, size, at))
        return nullptr;
    last_read = i;
    return data;
}

uint8_t* ResArchive::load(const char* name)
{
    int32_t number = find(name);
    return number ? read_entry(number) : nullptr;
}

bool ResArchive::load_into(const char* name, void* buffer, uint32_t size, int32_t skip_bytes)
{
    int32_t number = find(name);
    if (!number)
        return false;
    set_target(buffer, size, skip_bytes);
    uint8_t* p = read_entry(number);
    // Cleared on failure too, or the next plain read_entry would write into this caller's buffer.
    clear_target();
    return p != nullptr;
}

void ResArchive::set_target(void* buffer, uint32_t size, int32_t skip_bytes)
{
    target = static_cast<uint8_t*>(buffer);
    target_size = size;
    skip = skip_bytes;
}

File* ResArchive::seek_entry(int32_t number, int32_t* size)
{
    // A preloaded archive has no open file and ends here.
    if (!entry_ptr(number) || !is_open())
        return nullptr;
    if (seek(offset_at(number - 1), plat::seek_begin) < 0)
        return nullptr;
    // The caller needs this size to stop in time, as the data of the next entry follows directly.
    if (size)
        *size = size_of(number);
    return this;
}

File* ResArchive::seek_name(const char* name, int32_t* size)
{
    int32_t number = find(name);
    return number ? seek_entry(number, size) : nullptr;
}
