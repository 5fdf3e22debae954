// A growable array of fixed-size elements at 1-based indexes (0 = none),
// with a current element that most operations set or use. The block comes
// from the memory manager and grows and shrinks one grow step at a time, so
// resizing stays rare; lack of memory ends the program.
//
// Saved form: a 32-byte header {capacity, grow step, current, count, element
// size, key offset, key type, data slot}, all int32 little-endian (the data
// slot is written as 0), then elements 1..count. Each is one File::write.
#pragma once

#include <cstdint>
#include <vector>

class File;

#pragma pack(push, 1)
// Element of a Dynarr file list.
struct DynarrFileEntry
{
    char name[261];           // without its folder, zero-terminated
    uint32_t size;            // low 32 bits of the file size
    uint32_t write_time_low;  // last write as a Windows file time
    uint32_t write_time_high; //
};
static_assert(sizeof(DynarrFileEntry) == 273, "file list entries are 273 bytes");

// Header of a saved Dynarr.
struct DynarrSavedHeader
{
    int32_t capacity;
    int32_t grow_step;
    int32_t current;
    int32_t count;
    int32_t element_size;
    int32_t key_offset;
    int32_t key_type;
    int32_t data_slot; // a pointer once; 0 in our files, ignored on load
};
static_assert(sizeof(DynarrSavedHeader) == 32, "saved array header is 32 bytes");
#pragma pack(pop)

class Dynarr
{
public:
    // Returns negative, zero or positive, as qsort's comparison does.
    using Compare = int (*)(const void* a, const void* b);
    using FileEntry = DynarrFileEntry;
    using SavedHeader = DynarrSavedHeader;

    // List kinds of list_files.
    static constexpr int list_files_only = 0;
    static constexpr int list_folders_only = 1;
    static constexpr int list_both = 2;

    Dynarr(uint32_t element_size, int32_t grow_step, int32_t initial_capacity = 0);
    ~Dynarr();
    Dynarr(const Dynarr&) = delete;
    Dynarr& operator=(const Dynarr&) = delete;

    int32_t capacity() const { return capacity_; }
    int32_t grow_step() const { return grow_step_; }
    int32_t current() const { return current_; }
    int32_t count() const { return count_; }
    uint32_t element_size() const { return element_size_; }
    int32_t key_offset() const { return key_offset_; }
    int32_t key_type() const { return key_type_; }
    void* data() const { return data_; }
    // Element n, or null when n is not in 1..count.
    void* element(int32_t n) const;

    // Resizes the block to n elements, keeping what fits; elements beyond a
    // smaller capacity are dropped from the count.
    void set_capacity(int32_t n);
    // Count and current to 0; with shrink the block goes back to one grow step.
    void clear(int shrink);

    // Appends a copy of element (zeros for null); it becomes current. Returns its index.
    int32_t add(const void* element);
    // As add, unless an element with equal bytes exists: that one becomes current and 0 is
    // returned.
    int32_t add_unique(const void* element);
    // Appends n zeroed elements; the first becomes current and is returned (0 for n < 1).
    int32_t add_blank(int32_t n);
    // Inserts before the current element (appends when empty); returns its index.
    int32_t insert_current(const void* element);
    // Inserts at index, moving the later elements up; appends past count. Returns the index.
    int32_t insert_at(int32_t index, const void* element);
    // compare(element, existing): returns the new index, or 0 when an equal element exists.
    int32_t insert_sorted(const void* element, Compare compare);
    // Index -1 means current. Later elements move down.
    void remove(int32_t index);
    // Index -1 means current; null zeroes the element. Indexes outside 1..count do nothing.
    void set(const void* element, int32_t index);
    // Copies the current element to out; nothing when out is null or there is no current.
    void get_current(void* out) const;

    // First element equal in all bytes: it becomes current and its index is returned; 0 (and
    // current count + 1) when none.
    int32_t find_bytes(const void* element);
    // First element whose field at offset equals key. type: 'C' string in the element, 'P'
    // pointer to a string, 'c' one character, 'd' double, 'i' int32. Strings match when they
    // are the same address or the element's string starts with key followed by its end or a
    // blank. The found element becomes current unless keep_current is set.
    int32_t find_field(const void* key, int32_t offset, char type, int keep_current);
    void sort(Compare compare);
    // offsets = {n, offset 1, ..., offset n}: frees the memory blocks those pointer fields of
    // every element hold, then empties the array down to one grow step.
    void free_pointer_fields(const int32_t* offsets);
    void set_key(int32_t offset, int32_t type);

    // 1 on success, 0 when a read or write failed. load refuses (0, array untouched) a header
    // of another element size, a negative count, a capacity below the count, a block that
    // would not fit in 32 bits, elements the file does not hold, or a capacity more than two
    // grow steps past the count that the rest of the file could not fill. A saved grow step
    // is clamped to 1..(one megabyte of elements).
    int save(File& file) const;
    int load(File& file);

    // Makes the array an empty list of FileEntry, grow step 20.
    void init_file_list();
    // Appends the entries matching pattern (wild cards allowed) of a kind (list_files_only,
    // list_folders_only, list_both), never "." or "..", sorted by name without regard to
    // case when sort is set. Returns the count.
    int32_t list_files(const char* pattern, int sort, int kind);

protected:
    char* at(int32_t n) const { return data_ + int64_t(n - 1) * element_size_; }
    // element itself, or a copy in keep when it lies in our own block.
    const void* kept_apart(const void* element, std::vector<char>& keep) const;
    // The grow step as used for resizing: never below 1.
    int32_t step() const { return grow_step_ > 0 ? grow_step_ : 1; }
    // Makes room for count + extra elements, growing by grow steps.
    void reserve_more(int32_t extra);
    // Reads a saved header and element block; 1 on success.
    int load_array(File& file);

    int32_t capacity_ = 0;
    int32_t grow_step_ = 0;
    int32_t current_ = 0;
    int32_t count_ = 0;
    uint32_t element_size_ = 0;
    int32_t key_offset_ = -1;
    int32_t key_type_ = 0;
    char* data_ = nullptr;
};
