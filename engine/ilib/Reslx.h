// Readers of the two archive kinds: the indexed archive that the tool
// writes (Reslx: 32-bit count, 38-byte entries) and the older one (Resx, in
// Resx.h: 16-bit count, 13-byte entries). Both are an entry count, N index
// entries and a sentinel whose offset ends the data, then the data back to
// back. A sorted copy of the index keeps the names in order; look-ups by
// name go through a hash of the stored names built at open, which answers
// what a binary search of the sorted copy would, in one probe.
//
// An archive whose count, index or offsets do not fit the file is refused
// at open with an error box, and the reader stays closed: no read ever
// leaves the file. Entry numbers are 1-based; numbers out of range give 0
// or null. A returned pointer belongs to the reader and lives until the
// next read or close.
#pragma once

#include "ilib/File.h"

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
// Index entry of the indexed archive.
struct ReslxEntry
{
    char name[33];  // 0: upper case, NUL-terminated, zero-filled
    uint8_t zero;   // 33
    int32_t offset; // 34: first byte of the data, from the start of the file
};
static_assert(sizeof(ReslxEntry) == 38, "indexed archive entries are 38 bytes");

// Index entry of the older archive.
struct ResxEntry
{
    char name[9];   // 0: at most 8 characters, NUL-terminated
    int32_t offset; // 9
};
static_assert(sizeof(ResxEntry) == 13, "older archive entries are 13 bytes");
#pragma pack(pop)

// What both archive readers share; the layout says where the fields lie.
class ResArchive : public File
{
public:
    struct Layout
    {
        int32_t entry_size; // bytes of one index entry
        int32_t name_size;  // bytes of its name field
        int32_t offset_at;  // place of the offset in the entry
        int32_t count_size; // bytes of the stored count: 2 or 4
    };

    // The application object's work buffer, which the shared-buffer mode
    // reads into; installed by the application at start-up. Without it the
    // shared-buffer flag is ignored and the reader grows a buffer of its own.
    // An entry larger than the work buffer reads as null.
    static inline uint8_t* work_buffer = nullptr;
    static inline uint32_t work_buffer_size = 0;
    static void set_work_buffer(void* buffer, uint32_t size)
    {
        work_buffer = static_cast<uint8_t*>(buffer);
        work_buffer_size = buffer ? size : 0;
    }

    uint8_t* index = nullptr;        // N + 1 entries as stored
    uint8_t* data = nullptr;         // preloaded data area, work buffer or grown buffer
    uint32_t data_capacity = 0;      // bytes of data
    uint8_t* sorted_index = nullptr; // N entries by name; offset = stored position
    uint8_t opened = 0;
    uint8_t preload = 0;
    uint8_t shared_buffer = 0;
    int32_t count = 0;         // N
    int32_t last_read = -1;    // 0-based entry held by data, -1 none
    uint8_t* target = nullptr; // caller's buffer for one read
    uint32_t target_size = 0;
    int32_t skip = 0; // bytes skipped at the entry's start into the target

    ~ResArchive() { close(); }
    ResArchive(const ResArchive&) = delete;
    ResArchive& operator=(const ResArchive&) = delete;

    // 1 when open; 0 when the archive was refused (error box shown). A
    // missing file ends the program in File::open. With preload the data
    // is read whole and the file closed.
    int open(const char* name, int preload_flag, int shared_flag);
    void close();

    // 1-based number of the entry of exactly that name, 0 when absent.
    int32_t find(const char* name) const;
    // The entry's bytes, or the target when one is set; null when the
    // entry does not fit the target or the number is out of range.
    uint8_t* read_entry(int32_t number);
    uint8_t* load(const char* name);
    // The entry less its first skip bytes into the caller's buffer; false
    // when absent or when the rest does not fit.
    bool load_into(const char* name, void* buffer, uint32_t size, int32_t skip_bytes);
    int32_t size_of(int32_t number) const;
    int32_t size_of_name(const char* name) const;
    // Puts the file at the entry's first byte and gives its size, so that it
    // can be read through the file; null when absent or preloaded.
    File* seek_name(const char* name, int32_t* size);
    File* seek_entry(int32_t number, int32_t* size);
    void set_target(void* buffer, uint32_t size, int32_t skip_bytes);
    void clear_target() { target = nullptr, target_size = 0; }

    void sort_index();
    // Byte-wise order of two entries' names as unsigned characters: -1, 0, 1.
    int compare_entries(const void* a, const void* b) const;

    // 0-based stored entry i (i = N is the sentinel): its name and offset.
    const char* name_at(int32_t i) const
    {
        return reinterpret_cast<const char*>(index + int64_t(i) * layout_.entry_size);
    }
    int32_t offset_at(int32_t i) const;

protected:
    explicit ResArchive(const Layout& layout) : layout_(layout) {}
    // The stored entry of a 1-based number, null outside 1..N.
    const uint8_t* entry_ptr(int32_t number) const;

private:
    // One slot of the name hash: the upper half of the name's hash and the
    // 1-based entry number that find answers for it; number 0 is empty.
    struct NameSlot
    {
        uint32_t tag;
        int32_t number;
    };

    int refuse(const char* why);
    int32_t sorted_position(int32_t i) const;
    // One slot per distinct name, its answer taken from the sorted index.
    void build_name_hash();

    Layout layout_;
    std::vector<NameSlot> name_slots_;
    uint32_t name_mask_ = 0;
};

// The indexed archive that the archive tool writes.
class Reslx : public ResArchive
{
public:
    static constexpr Layout layout{38, 33, 34, 4};

    Reslx() : ResArchive(layout) {}
    // The stored entry, null outside 1..N; walk 1..N to list an archive.
    const ReslxEntry* get_entry(int32_t number) const
    {
        return reinterpret_cast<const ReslxEntry*>(entry_ptr(number));
    }
};
