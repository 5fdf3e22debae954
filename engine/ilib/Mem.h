// The one allocator for memory of variable size. Every block carries a
// header that links it into one list of live blocks, oldest first; new
// memory is filled with 0xEE, freed memory with 0xFF. Lack of memory never
// reaches the caller: it ends the program through the error handler.
//
// The manager is constant-initialised, so any other global may allocate
// during start-up. One mutex guards it: the loader and worker threads may
// allocate too.
#pragma once

#include <cstdint>
#include <cstring>
#include <mutex>

class Mem
{
public:
    static constexpr uint32_t magic_live = 0x12345678;

    struct alignas(16) Block
    {
        Block* next; // next newer block, null for the newest
        Block* prev; // next older block, null for the oldest
        uint32_t size;
        uint32_t magic;
    };
    static_assert(sizeof(Block) == 32, "block header keeps data 16-byte aligned");

    constexpr Mem() = default;
    ~Mem() {} // blocks still live at exit are neither reported nor freed

    // A new block of size bytes filled with 0xEE.
    void* get(uint32_t size, const char* file, int line);
    // A new block of size bytes filled with 0.
    void* get_clear(uint32_t size, const char* file, int line);
    // A block of the new size holding the old contents; grown bytes are not filled.
    void* resize(void* block, uint32_t size, const char* file, int line);
    // As resize, but keeps exactly old_size bytes of the caller's.
    void* resize_copy(void* block, uint32_t old_size, uint32_t size, const char* file, int line);
    void del(void* block, const char* file, int line);
    uint32_t get_mem_size(const void* block);
    // Bytes of count elements of elem_size; a count below 0 or beyond what a
    // block can hold is fatal, with the caller's place.
    static uint32_t array_bytes(int64_t count, size_t elem_size, const char* file, int line);

    int32_t block_count() const { return count_; }
    const Block* first_block() const { return first_; }
    const Block* last_block() const { return last_; }
    uint32_t owner_thread() const { return owner_thread_; }

    static Block* header_of(const void* data)
    {
        return reinterpret_cast<Block*>(static_cast<char*>(const_cast<void*>(data)) -
                                        sizeof(Block));
    }

private:
    Block* take(uint32_t size);
    void release(Block* b);
    void link_newest(Block* b);
    void unlink(Block* b);
    void replace(Block* old, Block* b);

    int32_t count_ = 0;
    Block* first_ = nullptr;
    Block* last_ = nullptr;
    uint32_t owner_thread_ = 0;
    std::mutex mutex_;
};

extern Mem mem;

#define MEM_GET(size) mem.get((size), __FILE__, __LINE__)
#define MEM_GET_CLEAR(size) mem.get_clear((size), __FILE__, __LINE__)
#define MEM_RESIZE(block, size) mem.resize((block), (size), __FILE__, __LINE__)
#define MEM_DEL(block) mem.del((block), __FILE__, __LINE__)

// Typed blocks of count elements of T, reporting the caller's place.
// (The caller's place comes from the compiler's built-ins: clang 14 has no
// std::source_location with this standard library.)
template <class T>
T* mem_resize(T* p, int64_t count, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    return static_cast<T*>(
        mem.resize(p, Mem::array_bytes(count, sizeof(T), file, line), file, line));
}

// A new block of alloc elements holding the first count of p.
template <class T>
T* mem_copy(const T* p, int64_t count, int64_t alloc, const char* file = __builtin_FILE(),
            int line = __builtin_LINE())
{
    T* out = static_cast<T*>(mem.get(Mem::array_bytes(alloc, sizeof(T), file, line), file, line));
    if (count > 0)
        std::memcpy(out, p, static_cast<size_t>(count < alloc ? count : alloc) * sizeof(T));
    return out;
}

template <class T>
void mem_free(T*& p, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (p) {
        mem.del(p, file, line);
        p = nullptr;
    }
}
