// Counts the heap allocations of every thread while switched on. Under the
// sanitizers their allocator reports each one to a hook; otherwise this
// program's malloc stands in front of the C library's. Include it in one
// source file of a program only.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// GCC names a sanitized build by macros, clang by features.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TAVRIN_ALLOC_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(TAVRIN_ALLOC_SANITIZED)
// The sanitizers' own interface (their header is not installed with g++).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*on_malloc)(const volatile void*,
                                                                           size_t),
                                                         void (*on_free)(const volatile void*));
#define TAVRIN_ALLOC_HOOKS 1
#else
#define TAVRIN_ALLOC_HOOKS 0
#endif

namespace alloc_count {

inline std::atomic<bool> counting{false};
inline std::atomic<int64_t> allocations{0};
inline std::atomic<size_t> largest{0}; // bytes of the largest one counted

inline void note(size_t n)
{
    if (!counting.load(std::memory_order_relaxed))
        return;
    allocations.fetch_add(1, std::memory_order_relaxed);
    size_t seen = largest.load(std::memory_order_relaxed);
    while (n > seen && !largest.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
    }
}

#if TAVRIN_ALLOC_HOOKS
inline void on_malloc(const volatile void*, size_t n)
{
    note(n);
}
inline void on_free(const volatile void*) {}
inline void install()
{
    [[maybe_unused]] static const int done =
        __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
}
#else
inline void install() {}
#endif

inline void start()
{
    install();
    allocations.store(0);
    largest.store(0);
    counting.store(true);
}

inline int64_t stop()
{
    counting.store(false);
    return allocations.load();
}

} // namespace alloc_count

#if !TAVRIN_ALLOC_HOOKS
extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t count, size_t n);
void* __libc_realloc(void* p, size_t n);
void __libc_free(void* p);

void* malloc(size_t n) noexcept
{
    alloc_count::note(n);
    return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) noexcept
{
    alloc_count::note(count * n);
    return __libc_calloc(count, n);
}
void* realloc(void* p, size_t n) noexcept
{
    alloc_count::note(n);
    return __libc_realloc(p, n);
}
void free(void* p) noexcept
{
    __libc_free(p);
}
}
#endif
