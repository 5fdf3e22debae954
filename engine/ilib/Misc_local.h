// Helpers shared by the parts of Misc (Misc.cpp, Misc_*.cpp); not for
// other callers.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace misc_local {

// Characters of src before its NUL, but never more than n.
inline int field_span(const char* src, int n)
{
    if (!src || n <= 0)
        return 0;
    const void* end = std::memchr(src, 0, static_cast<size_t>(n));
    return end ? static_cast<int>(static_cast<const char*>(end) - src) : n;
}

// Writes len characters of src and a NUL into dst, cut to dst_size.
inline void put_text(char* dst, size_t dst_size, const char* src, size_t len)
{
    if (!dst || dst_size == 0)
        return;
    if (len > dst_size - 1)
        len = dst_size - 1;
    std::memmove(dst, src, len);
    dst[len] = 0;
}

inline int64_t isqrt64(int64_t n)
{
    if (n <= 0)
        return 0;
    int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (r > 0 && r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

} // namespace misc_local
