/*
 * Keeps a table's fixed-size records in one growable buffer, reads their fields from text tokens
 * and finds them through sorted arrays of record numbers. A new record goes through append, which
 * makes room for it and, when asked, parses, links and after-loads it. Lookups depend on order:
 * build_indexes allocates zeroed arrays, the sort methods fill them, and only then can find search
 * them. Sorts and searches hand the table to their callbacks through the shared static
 * current_table, so one must finish before another table's begins. Field readers send bad input to
 * report, which does not return.
 */
#include "tables/ObjectRes.h"

#include "ilib/ErrorHandler.h"
#include "ilib/Filetxt.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"
#include "win32/Dir.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

StringBlocks ObjectRes::persistent_names;
StringBlocks ObjectRes::transient_names;
const ObjectRes* ObjectRes::current_table = nullptr;

// Block pool.

void* BlockPool::alloc(void** where, int32_t n)
{
    // The first call and each full block lead here: with 128 pointers per block, the 129th
    // allocation opens a second block.
    if (!current || current->used == pointers_per_block) {
        // Cleared memory is what makes the new block start with used at 0.
        auto* b = static_cast<Block*>(MEM_GET_CLEAR(sizeof(Block)));
        b->next = head;
        if (!first)
            first = b;
        // New blocks go in front, so head and current name the newest block while first stays on
        // the oldest.
        head = current = b;
    }
    // A size of zero or less still allocates one byte.
    void* p = MEM_GET(static_cast<uint32_t>(std::max(n, 1)));
    current->pointers[current->used++] = p;
    *where = p;
    return p;
}

void* BlockPool::alloc_or_resize(void** where, int32_t n)
{
    // The search goes by address through the whole pool. A pointer the pool does not hold falls
    // through to alloc, which overwrites *where and does not free the old memory.
    if (*where) {
        for (Block* b = head; b; b = b->next) {
            for (int i = 0; i < b->used; i++) {
                if (b->pointers[i] != *where)
                    continue;
                // Resizing may move the memory, so the pool slot and *where both take the new
                // address; with a stale slot, free_all would free the wrong pointer.
                b->pointers[i] = MEM_RESIZE(b->pointers[i], static_cast<uint32_t>(std::max(n, 1)));
                *where = b->pointers[i];
                return *where;
            }
        }
    }
    return alloc(where, n);
}

void BlockPool::free_all()
{
    // Frees in reverse order of allocation: newest block first, and the last pointer of a block
    // first.
    for (Block* b = head; b;) {
        for (int i = b->used - 1; i >= 0; i--)
            MEM_DEL(b->pointers[i]);
        Block* next = b->next;
        MEM_DEL(b);
        b = next;
    }
    head = current = first = nullptr;
}

int32_t BlockPool::size() const
{
    int32_t n = 0;
    for (const Block* b = head; b; b = b->next)
        n += b->used;
    return n;
}

// Records and indexes.

ObjectRes::~ObjectRes()
{
    // A table gone leaves no entry behind in the levels.
    for (int level = 0; level < levels; level++)
        level_remove(this, level);
    // The kinds and classes have unloaded already; free what a refused
    // load or a build left behind.
    pool.free_all();
    free_buffer();
    free_indexes();
}

void ObjectRes::unload()
{
    if (!loaded)
        return;
    // free_records runs first, while the records and their pool allocations still exist for an
    // override to read.
    free_records();
    pool.free_all();
    free_buffer();
    free_indexes();
    loaded = 0;
}

uint8_t* ObjectRes::append(const void* context, int parse, int reindex)
{
    // Growing may move the buffer, so record pointers obtained before this call must not be used
    // after it.
    if (count >= capacity)
        grow(capacity + grow_step());
    // The count rises first because record() returns null for a number above it.
    count++;
    uint8_t* r = record(count);
    std::memset(r, 0, static_cast<size_t>(record_size()));
    reinterpret_cast<RecordHeader*>(r)->number = static_cast<uint16_t>(count);
    if (parse) {
        // The link passes and after_load may still use names interned by parse_record, so the
        // store is emptied again only after all of them have run.
        transient_names.free();
        parse_record(context, r);
        link_pass1(r);
        link_pass2(r);
        after_load(r);
        transient_names.free();
    }
    if (reindex) {
        // Rebuilding drops every index array and leaves zeroed ones, so both sorts must follow.
        // When adding many records, pass 0 for reindex and rebuild once at the end.
        rebuild_indexes();
        sort_name_index();
        sort_extra_indexes();
    }
    return r;
}

void ObjectRes::reserve(int32_t n)
{
    // Old records are dropped and count returns to 0; grow is the method that keeps them.
    free_buffer();
    capacity = std::max(n, 0);
    if (capacity > 0)
        records = static_cast<uint8_t*>(MEM_GET(
            Mem::array_bytes(capacity, static_cast<size_t>(record_size()), __FILE__, __LINE__)));
}

void ObjectRes::reserve_cleared(int32_t n)
{
    free_buffer();
    capacity = std::max(n, 0);
    if (capacity > 0)
        records = static_cast<uint8_t*>(MEM_GET_CLEAR(
            Mem::array_bytes(capacity, static_cast<size_t>(record_size()), __FILE__, __LINE__)));
}

void ObjectRes::free_buffer()
{
    if (records)
        MEM_DEL(records);
    records = nullptr;
    capacity = 0;
    count = 0;
}

// Keeps the existing records and can also shrink: with 10 records, grow(6) leaves the first 6 and
// sets count to 6. Added space is not cleared, and the index arrays keep their old length until
// they are rebuilt.
void ObjectRes::grow(int32_t n)
{
    if (n == capacity)
        return;
    const uint32_t bytes =
        Mem::array_bytes(n, static_cast<size_t>(record_size()), __FILE__, __LINE__);
    records = static_cast<uint8_t*>(records ? MEM_RESIZE(records, bytes) : MEM_GET(bytes));
    capacity = n;
    count = std::min(count, capacity);
}

// The returned number is one above the slot: the first call fills indexes[0] and returns 1.
int ObjectRes::add_index(Compare compare, FindCompare find_compare)
{
    if (index_count >= max_indexes)
        return 0;
    Index& x = indexes[index_count++];
    x.numbers = nullptr;
    x.compare = compare;
    x.find_compare = find_compare;
    return index_count;
}

int ObjectRes::add_name_index()
{
    return add_index(name_compare, name_find_compare);
}

void ObjectRes::free_indexes()
{
    for (Index& x : indexes) {
        if (x.numbers)
            MEM_DEL(x.numbers);
        // The callbacks are reset too, which is why build_indexes has to register each index
        // again.
        x = Index{};
    }
    index_count = 0;
    indexes_ready = 0;
}

void ObjectRes::alloc_indexes(int32_t n_indexes, int32_t n)
{
    if (n < 1 || n_indexes < 1)
        return;
    for (int i = 0; i < n_indexes && i < max_indexes; i++)
        indexes[i].numbers = static_cast<uint16_t*>(
            MEM_GET_CLEAR(Mem::array_bytes(n, sizeof(uint16_t), __FILE__, __LINE__)));
}

// The name index must be registered first, because find and sort_name_index take it to be slot 0.
// The new arrays hold zeros, which are no record numbers, until they are sorted.
void ObjectRes::build_indexes(int32_t n)
{
    free_indexes();
    add_name_index();
    add_indexes();
    alloc_indexes(index_count, n);
    indexes_ready = 1;
}

void ObjectRes::rebuild_indexes()
{
    // Sized by capacity rather than count, so the arrays have room for records added before the
    // next grow.
    build_indexes(capacity);
}

namespace {

void sort_index(const ObjectRes& table, const ObjectRes::Index& x)
{
    if (!x.numbers || !x.compare)
        return;
    ObjectRes::current_table = &table;
    // Numbers start in record order and the sort is stable, so records with equal keys stay in
    // ascending number order.
    for (int32_t i = 0; i < table.count; i++)
        x.numbers[i] = static_cast<uint16_t>(i + 1);
    std::stable_sort(x.numbers, x.numbers + table.count,
                     [&x](uint16_t a, uint16_t b) { return x.compare(&a, &b) < 0; });
}

// Binary search of an index: the record number of an equal entry, or 0.
int32_t search_index(const ObjectRes& table, const ObjectRes::Index& x, const void* key)
{
    ObjectRes::current_table = &table;
    int32_t low = 0, high = table.count - 1;
    // The key is the first argument, so a negative result means it sorts before mid. With 5
    // entries the first probe is position 2, and a greater key moves low to 3. Among equal entries
    // the first one probed wins, not necessarily the lowest number.
    while (low <= high) {
        const int32_t mid = low + (high - low) / 2;
        const int c = x.find_compare(key, &x.numbers[mid]);
        if (c == 0)
            return x.numbers[mid];
        if (c < 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return 0;
}

} // namespace

void ObjectRes::sort_name_index()
{
    if (index_count >= 1)
        sort_index(*this, indexes[0]);
}

void ObjectRes::sort_extra_indexes()
{
    for (int i = 1; i < index_count; i++)
        sort_index(*this, indexes[i]);
}

int ObjectRes::name_compare(const void* a, const void* b)
{
    const ObjectRes* t = current_table;
    return Misc::compare_nocase(t->record_name(*static_cast<const uint16_t*>(a)),
                                t->record_name(*static_cast<const uint16_t*>(b)));
}

int ObjectRes::name_find_compare(const void* key, const void* number)
{
    return Misc::compare_nocase(static_cast<const char*>(key),
                                current_table->record_name(*static_cast<const uint16_t*>(number)));
}

int32_t ObjectRes::find(const char* name) const
{
    if (!name || count < 1)
        return 0;
    if (index_count >= 1 && indexes[0].numbers)
        return search_index(*this, indexes[0], name);
    // Without an index array, records are tried in number order, so the lowest-numbered match is
    // returned.
    for (int32_t n = 1; n <= count; n++)
        if (Misc::compare_nocase(name, record_name(n)) == 0)
            return n;
    return 0;
}

uint8_t* ObjectRes::find_record(const char* name) const
{
    // No match gives 0, which record() turns into null.
    return record(find(name));
}

int32_t ObjectRes::find_in_index(const void* key, int index) const
{
    // Index 1 is refused here because find serves it; index 2 lies in indexes[1].
    if (index <= 1 || index > index_count || count < 1)
        return 0;
    const Index& x = indexes[index - 1];
    if (!x.numbers || !x.find_compare)
        return 0;
    return search_index(*this, x, key);
}

// Name stores.

const char* ObjectRes::intern_name(const char* text)
{
    return transient_names.store(text ? text : "");
}

const char* ObjectRes::intern_name2(const char* text)
{
    return persistent_names.store(text ? text : "");
}

// Source errors and field readers.

void ObjectRes::report(const char* format, ...)
{
    char message[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::string text = std::string("Resource File : ") + source_path() +
                       "\nInfo File : " + info_name + "\nError : " + message;
    // The message was already cut to 255 characters, and the whole text with paths is cut to 255
    // again.
    if (text.size() > 255)
        text.resize(255);
    // Passed as an argument, not as the format, so a percent sign in a path or token is printed as
    // it is.
    error_handler.fatal("%s", text.c_str());
}

const char* ObjectRes::next_token(Filetxt& txt)
{
    const char* t = txt.token(1);
    // Since report does not return, callers use the token without a null test.
    if (!t)
        report("Invalid end of file.");
    return t;
}

void ObjectRes::expect(Filetxt& txt, const char* keyword)
{
    if (Misc::compare_nocase(next_token(txt), keyword) != 0)
        report("Cannot find string \"%s\".", keyword);
}

void ObjectRes::read_string(Filetxt& txt, char* destination, int limit)
{
    const char* t = next_token(txt);
    const size_t n = std::strlen(t);
    // The limit leaves out the terminator: a limit of 32 accepts 32 characters and writes up to 33
    // bytes, which fits RecordHeader::name.
    if (n > static_cast<size_t>(limit))
        report("%s exceeds %d characters.", t, limit);
    std::memcpy(destination, t, n);
    destination[n] = 0;
}

namespace {

// Copies bytes because fields of packed records may be misaligned: the first field after the
// 35-byte header starts at an odd offset.
template <class T> void store(T* destination, T v)
{
    std::memcpy(destination, &v, sizeof v);
}

// The token's decimal value as the C library reads it, kept within 32 bits.
int64_t token_value(const char* t)
{
    errno = 0;
    // Clamping keeps the value printable with %d in range errors: 5000000000 becomes 2147483647.
    // Text without a leading number reads as 0.
    const long long v = std::strtoll(t, nullptr, 10);
    return std::clamp<long long>(v, std::numeric_limits<int32_t>::min(),
                                 std::numeric_limits<int32_t>::max());
}

} // namespace

// Values beyond 32 bits are held at the nearest limit, not reported.
int32_t ObjectRes::read_int_plain(Filetxt& txt)
{
    return static_cast<int32_t>(token_value(next_token(txt)));
}

void ObjectRes::read_u8(Filetxt& txt, uint8_t* destination)
{
    const int64_t v = token_value(next_token(txt));
    // Checked before narrowing, since 256 cast to uint8_t would be stored as 0.
    if (v < 0 || v > 255)
        report("%d is not in range between 0 and 255.", static_cast<int>(v));
    store(destination, static_cast<uint8_t>(v));
}

void ObjectRes::read_s8(Filetxt& txt, int8_t* destination)
{
    const int64_t v = token_value(next_token(txt));
    if (v < -128 || v > 127)
        report("%d is not in range between -128 and 127.", static_cast<int>(v));
    store(destination, static_cast<int8_t>(v));
}

void ObjectRes::read_u16(Filetxt& txt, uint16_t* destination)
{
    const int64_t v = token_value(next_token(txt));
    if (v < 0 || v > 65535)
        report("%d is not in range between 0 and 65535.", static_cast<int>(v));
    store(destination, static_cast<uint16_t>(v));
}

void ObjectRes::read_s16(Filetxt& txt, int16_t* destination)
{
    const int64_t v = token_value(next_token(txt));
    if (v < -32768 || v > 32767)
        report("%d is not in range between -32768 and 32767.", static_cast<int>(v));
    store(destination, static_cast<int16_t>(v));
}

void ObjectRes::read_int(Filetxt& txt, int32_t* destination)
{
    store(destination, read_int_plain(txt));
}

void ObjectRes::read_float(Filetxt& txt, float* destination)
{
    store(destination, read_float_plain(txt));
}

int32_t ObjectRes::read_bounded_count(Filetxt& txt, const char* keyword, int32_t limit)
{
    expect(txt, keyword);
    const int32_t n = read_int_plain(txt);
    // Both ends are allowed, so a count equal to limit passes.
    if (n < 0 || n > limit)
        report("%d is not in range between 0 and %d.", n, limit);
    return n;
}

float ObjectRes::read_float_plain(Filetxt& txt)
{
    return std::strtof(next_token(txt), nullptr);
}

const char* table_path(char (&out)[256], const char* folder, const char* name,
                       const char* extension)
{
    // Longer paths are cut to 255 characters. The result points into out and changes with the next
    // call on the same buffer.
    std::snprintf(out, sizeof out, "%s%s%s", folder, name, extension);
    return out;
}

bool ObjectRes::is_bin_fresh()
{
    plat::FileTime cache{}, source{};
    // If either time cannot be read, the cache counts as stale.
    if (!plat::file_last_write_time(cache_path(), &cache) ||
        !plat::file_last_write_time(source_path(), &source))
        return false;
    // Equal times count as fresh.
    return plat::compare_file_time(cache, source) >= 0;
}
