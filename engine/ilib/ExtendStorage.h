// Variable-size blocks kept outside the heap, in temporary files of 1 MiB
// mapped into memory on demand. A block is named by a 32-bit handle (low
// 16 bits the file number, high 16 bits the unit of its header; 0 = none)
// that stays valid while the block lives. Each file is a chain of blocks,
// a 16-byte header followed by 16-byte data units; free blocks of one size
// are chained through their headers and found by best fit in an index
// sorted by size. At most four unused views stay mapped. One thread only.
//
// The files are created exclusively with owner-only rights, by default in
// a private folder made below the user's temporary folder, and deleted
// when the storage is freed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ExtendStorage
{
public:
    static constexpr uint32_t unit_bytes = 16;
    static constexpr uint32_t file_units = 65536;
    static constexpr uint32_t file_bytes = file_units * unit_bytes;
    static constexpr uint16_t magic_used = 0x55FD;
    static constexpr uint16_t magic_free = 0x47DD;
    static constexpr uint16_t no_unit = 65535;
    static constexpr int max_idle_views = 4;

    // The block header as stored in the file, little-endian.
    struct Header
    {
        uint16_t size;  // data units behind the header
        uint16_t prev;  // unit of the previous block's header, no_unit for the first
        uint16_t magic; // magic_used or magic_free
        uint16_t unused;
        uint32_t length;    // in use: the byte length; free: next free handle of this size
        uint16_t lock;      // in use: lock count; free: file of the previous free block
        uint16_t prev_unit; // free: unit of the previous free block
    };
    static_assert(sizeof(Header) == 16, "a block header is one unit");

    struct FileEntry
    {
        int32_t handle;    // the open file
        int32_t mapping;   // 1 once sized for its view
        int32_t map_count; // references to the view
        uint8_t* view;     // null when not mapped
    };

    struct FreePair
    {
        int32_t size;    // units
        uint32_t handle; // first free block of that size
    };

    std::vector<FileEntry> files;
    int32_t keep_idle_views = 1;
    std::vector<int32_t> idle; // unused mapped views, oldest first
    std::vector<FreePair> free_index;

    // folder: where the files go, ending in a separator; null for a
    // private folder in the user's temporary folder.
    explicit ExtendStorage(const char* folder = nullptr);
    ~ExtendStorage() { free(); }
    ExtendStorage(const ExtendStorage&) = delete;
    ExtendStorage& operator=(const ExtendStorage&) = delete;

    void set_folder(const char* folder);
    // Unmaps, closes and deletes every storage file.
    void free();

    // A new block of length bytes (contents not set); with out, also locked
    // and its data pointer returned.
    uint32_t store_add(uint32_t length, void** out = nullptr);
    void store_remove(uint32_t& handle);
    // New bytes read as zero; the handle changes when the block moved.
    uint32_t store_resize(uint32_t& handle, uint32_t length);
    uint32_t size_of(uint32_t handle);
    // Copy min(count, byte length) bytes; the bytes copied.
    uint32_t read(void* destination, uint32_t handle, uint32_t count);
    uint32_t write(uint32_t handle, const void* source, uint32_t count);
    // The block's data, mapped until unlock; null for no block in use.
    void* lock(uint32_t handle, uint32_t* length = nullptr);
    void unlock(uint32_t handle);

    const char* file_name(int32_t file);
    int32_t add_file();
    // The file's view, mapped when needed; counts a reference.
    uint8_t* map(int32_t file);
    void release(int32_t file);

    void index_add(int32_t file, uint32_t unit);
    void index_remove(int32_t file, uint32_t unit);
    void merge_next(int32_t file, uint32_t unit);
    void merge_into_prev(int32_t file, uint32_t unit, uint32_t prev_unit);
    // Points the following block back at unit; its old value, or no_unit
    // when no block follows.
    static uint16_t link_next(uint8_t* view, uint32_t unit);
    // False when one of the next three blocks does not point back.
    static bool check_chain(uint8_t* view, uint32_t unit);

    static uint32_t handle_init(int32_t file, uint32_t unit)
    {
        return static_cast<uint32_t>(file) | (unit << 16);
    }
    static bool handle_equals(uint32_t a, uint32_t b) { return a == b; }
    static bool handle_differs(uint32_t a, uint32_t b) { return a != b; }
    static int32_t compare_sizes(int32_t a, int32_t b) { return a - b; }
    static Header* header(uint8_t* view, uint32_t unit)
    {
        return reinterpret_cast<Header*>(view + unit * unit_bytes);
    }

private:
    // The header of a block in use, its file mapped (release it); null
    // for anything else.
    Header* acquire(uint32_t handle);
    void cut(int32_t file, uint32_t unit, uint32_t units);
    void unmap(int32_t file);

    std::string folder_;
    std::string path_;
    bool private_folder_ = false;
};
