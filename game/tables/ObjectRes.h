// Base of every definition table: an array of fixed-size records, each
// beginning with a 1-based 16-bit number and a name of at most 32
// characters, found by name without regard to case through a sorted index
// of record numbers, with up to three further sort indexes and a pool that
// keeps the records' variable parts until unload. The game reads its tables
// only from their binary caches (load_level); building a table from its
// sources and writing its cache is the build path (tablebuild).
//
// Records are read in place: record n lies at records + (n - 1) * record_size.
// The record images are written to the caches whole, so each record layout
// is a file format. Source errors end the program through report().
#pragma once

#include "ilib/StringBlocks.h"

#include <cstdint>
#include <string>
#include <vector>

class File;
class Filetxt;
class Dynarr;

#pragma pack(push, 1)
// The header every record starts with.
struct RecordHeader
{
    uint16_t number; // 0: 1-based, the record's position in the buffer + 1
    char name[33];   // 2: NUL-terminated, the key of the name index
};
static_assert(sizeof(RecordHeader) == 35, "records start with a 35-byte header");

// A record of a table whose own fields are not read here: the header and
// the rest of the image as bytes.
template <int Size> struct PlainRecord
{
    RecordHeader head;
    uint8_t fields[Size - sizeof(RecordHeader)];
};
template <> struct PlainRecord<35>
{
    RecordHeader head;
};
#pragma pack(pop)

// The allocations made for records' variable parts, freed together at unload.
class BlockPool
{
public:
    static constexpr int pointers_per_block = 128;

    struct Block
    {
        Block* next;
        void* pointers[pointers_per_block];
        int32_t used;
    };

    Block* head = nullptr;
    Block* current = nullptr;
    Block* first = nullptr;

    BlockPool() = default;
    ~BlockPool() { free_all(); }
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // n bytes (not cleared), their pointer in *where and in the pool.
    void* alloc(void** where, int32_t n);
    // Resizes the allocation *where holds when the pool has it, else alloc.
    void* alloc_or_resize(void** where, int32_t n);
    void free_all();
    // Allocations held.
    int32_t size() const;
};

class ObjectRes
{
public:
    static constexpr int max_indexes = 4;
    static constexpr int name_size = 32;
    static constexpr int levels = 3;
    // Index blocks hold 2 bytes per record in a signed 16-bit length.
    static constexpr int32_t max_cached_records = 16383;
    static constexpr int32_t max_string = 2047;
    static constexpr const char* cache_extension = ".bin";

    // Compare two records by their numbers (pointers to u16); below, equal to or above 0.
    using Compare = int (*)(const void* a, const void* b);
    // Compare a key with the record whose number the second pointer holds.
    using FindCompare = int (*)(const void* key, const void* number);

    struct Index
    {
        uint16_t* numbers = nullptr; // one entry per record, sorted by compare
        Compare compare = nullptr;
        FindCompare find_compare = nullptr;
    };

    int32_t count = 0;
    int32_t capacity = 0;
    uint8_t* records = nullptr;
    uint8_t indexes_ready = 0;
    uint16_t index_count = 0; // index 1 is the name index
    Index indexes[max_indexes];
    uint8_t loaded = 0;
    uint8_t cache_loaded = 0; // the cache was read once; unload keeps it
    BlockPool pool;
    // Name of the source text being parsed; error reports show it.
    char info_name[65] = {};

    ObjectRes() = default;
    virtual ~ObjectRes();
    ObjectRes(const ObjectRes&) = delete;
    ObjectRes& operator=(const ObjectRes&) = delete;

    // A table that owns sub-tables creates and registers them here.
    virtual void open() {}
    // Frees records, pool and indexes; nothing when not loaded.
    virtual void unload();
    // A new cleared record at the end; with parse it is parsed from the
    // context, linked and after-loaded; with reindex the indexes are rebuilt.
    virtual uint8_t* append(const void* context, int parse, int reindex);
    virtual const char* source_path() = 0;
    virtual const char* cache_path() = 0;
    virtual int32_t record_size() const = 0;
    virtual int32_t grow_step() const { return 4; }
    virtual bool cache_usable() = 0;
    // The cache exists and is not older than the source.
    virtual bool is_bin_fresh();
    virtual void before_load() = 0;
    // Tables add their extra indexes here.
    virtual int add_indexes() { return 1; }
    // The build path: records from the sources.
    virtual void load_source() = 0;
    virtual void free_records() = 0;
    virtual void parse_record(const void* context, uint8_t* record) = 0;
    virtual void link_pass1(uint8_t*) {}
    virtual void link_pass2(uint8_t*) {}
    // The cache's header block; true on success.
    virtual bool io_header(File&, bool) { return true; }
    // Whether a read header agrees with the records read after it (the
    // record numbers it names exist); a cache that fails is refused.
    virtual bool header_matches_records() const { return true; }
    // One record of the cache; true on success.
    virtual bool record_io(File& file, uint8_t* record, bool writing) = 0;
    virtual void after_load(uint8_t*) {}

    uint8_t* record(int32_t n) const
    {
        return n >= 1 && n <= count ? records + int64_t(n - 1) * record_size() : nullptr;
    }
    const char* record_name(int32_t n) const
    {
        const uint8_t* r = record(n);
        return r ? reinterpret_cast<const RecordHeader*>(r)->name : nullptr;
    }

    // Number of the record of that name without regard to case; 0 when none.
    int32_t find(const char* name) const;
    uint8_t* find_record(const char* name) const;
    // Number found through extra index 2..index_count; 0 otherwise.
    int32_t find_in_index(const void* key, int index) const;
    // From record n, steps of `step` places through the name index, with
    // wrap, to the first record that accept(number) takes; n when the walk
    // comes back to n first; 0 when n is not in the index.
    template <class Accept> int32_t step_in_name_order(int32_t n, int32_t step, Accept accept) const
    {
        if (index_count < 1 || !indexes[0].numbers)
            return 0;
        const uint16_t* names = indexes[0].numbers;
        int32_t start = 0;
        for (int32_t p = count; p >= 1 && !start; --p)
            if (names[p - 1] == n)
                start = p;
        if (!start)
            return 0;
        // A step that cycles without coming back to the start ends after as
        // many steps as there are records.
        int32_t p = start;
        for (int32_t walked = 0; walked < count; ++walked) {
            p += step;
            if (p > count)
                p = 1;
            else if (p < 1)
                p = count;
            if (p == start)
                break;
            if (accept(int32_t(names[p - 1])))
                return names[p - 1];
        }
        return n;
    }
    // The new index's number; 0 when four exist.
    int add_index(Compare compare, FindCompare find_compare);
    int add_name_index();

    void reserve(int32_t n);
    // As reserve, with every record cleared.
    void reserve_cleared(int32_t n);
    void free_buffer();
    void grow(int32_t n);
    void build_indexes(int32_t n);
    void rebuild_indexes();
    void alloc_indexes(int32_t indexes, int32_t n);
    void free_indexes();
    void sort_name_index();
    void sort_extra_indexes();

    void* alloc_block(void** where, int32_t n) { return pool.alloc(where, n); }
    void* alloc_block_keep(void** where, int32_t n) { return pool.alloc_or_resize(where, n); }
    void release_block(void*) {}

    // Copies kept until the registry is destroyed (intern_name2) or until the
    // end of the current load level or parsed append (intern_name).
    static const char* intern_name(const char* text);
    static const char* intern_name2(const char* text);
    static StringBlocks persistent_names;
    static StringBlocks transient_names;
    // The table whose records the index callbacks read.
    static const ObjectRes* current_table;
    static int name_compare(const void* a, const void* b);
    static int name_find_compare(const void* key, const void* number);

    // A source error: shows the source, the text being parsed and the
    // message, and ends the program.
    [[noreturn]] void report(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Field readers of text sources; malformed fields are reported.
    const char* next_token(Filetxt& txt);
    const char* read_text(Filetxt& txt) { return next_token(txt); }
    const char* token(Filetxt& txt) { return next_token(txt); }
    void expect(Filetxt& txt, const char* keyword);
    // At most limit characters into destination (limit + 1 bytes, cleared).
    void read_string(Filetxt& txt, char* destination, int limit);
    int32_t read_int_plain(Filetxt& txt);
    // Destinations may be fields of packed records: the readers store bytewise.
    void read_int(Filetxt& txt, int32_t* destination);
    void read_int_to(Filetxt& txt, int32_t* destination) { read_int(txt, destination); }
    void read_u8(Filetxt& txt, uint8_t* destination);
    void read_s8(Filetxt& txt, int8_t* destination);
    void read_u16(Filetxt& txt, uint16_t* destination);
    void read_s16(Filetxt& txt, int16_t* destination);
    float read_float_plain(Filetxt& txt);
    void read_float(Filetxt& txt, float* destination);
    // The keyword, then a count that is reported outside 0..limit.
    int32_t read_bounded_count(Filetxt& txt, const char* keyword, int32_t limit);

    // Registry of the three load levels.
    static void create_registry();
    static void destroy_registry();
    static bool registry_exists();
    static void register_table(ObjectRes* table, int level);
    static int32_t level_count(int level);
    static ObjectRes* level_get(int32_t n, int level);
    static void level_remove(ObjectRes* table, int level);
    // Opens, reads from the caches and after-loads every table of the level;
    // a missing or bad cache ends the program with a message naming it.
    static void load_level(int level);
    static void unload_level(int level);
    static void load_all();
    static void unload_all();

    // The cache reader; false on any failure (the file stays closed).
    bool load_bin();
    bool load_bin_records(File& file);
    // load_bin, fatal on failure.
    void load_cache_or_fail();
    // The cache writer; a failed write deletes the file.
    bool save_bin();
    bool save_bin_records(File& file);
    // The form a table without records is cached in: its header, N = 0, K
    // and K empty index blocks.
    bool save_bin_empty();
    // The build path: records from the sources, linked.
    void build_from_source();
    void for_each_link1();
    void for_each_link2();
    void for_each_after_load();

protected:
    // Sub-tables: created and registered at level 2 by the parent's open,
    // unloaded and deleted by the parent's unload.
    template <class T> static void open_sub(T*& sub)
    {
        if (sub)
            return;
        sub = new T;
        register_table(sub, 2);
    }
    template <class T> static void drop_sub(T*& sub)
    {
        if (!sub)
            return;
        sub->unload();
        level_remove(sub, 2);
        delete sub;
        sub = nullptr;
    }

private:
    static Dynarr* registry_[levels];
};

// Path texts of the kinds: folder + name + extension, at most 255 characters.
const char* table_path(char (&out)[256], const char* folder, const char* name,
                       const char* extension);

// The names in a folder matching a pattern: files, or subfolders without "." and "..".
std::vector<std::string> list_folder(const std::string& folder, const char* pattern, bool folders);
