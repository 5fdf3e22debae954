// Misc: plain arrays of fixed-size elements.
#include "ilib/Misc.h"

#include <cstring>

// Removes, inserts and finds elements in plain arrays whose element size and order are known only
// to the caller. Counts are passed by value, so the caller updates its own after a removal or
// insertion. The searches need the array sorted ascending by the same compare function, and
// equal_range builds its result from binary_search.
void Misc::array_remove(void* array, int32_t n, int32_t s, int32_t i)
{
    if (!array || i < 1 || i > n || s <= 0)
        return;
    auto* base = static_cast<unsigned char*>(array);
    size_t size = static_cast<size_t>(s);
    std::memmove(base + (i - 1) * size, base + i * size, (n - i) * size);
}

// The array must have room for n + 1 elements.
void* Misc::array_insert(void* array, int32_t n, int32_t s, int32_t i, const void* element)
{
    if (!array || i < 1 || i > n + 1 || s <= 0)
        return nullptr;
    auto* base = static_cast<unsigned char*>(array);
    size_t size = static_cast<size_t>(s);
    unsigned char* at = base + (i - 1) * size;
    if (i <= n)
        std::memmove(at + size, at, (n - i + 1) * size);
    if (element)
        std::memcpy(at, element, size);
    else
        std::memset(at, 0, size);
    return at;
}

int32_t Misc::binary_search(const void* key, const void* array, int32_t n, int32_t s,
                            CompareFn compare, int32_t* position)
{
    auto* base = static_cast<const unsigned char*>(array);
    auto cmp = [&](int32_t i) { return compare(key, base + (i - 1) * static_cast<size_t>(s)); };

    if (n < 1 || cmp(1) < 0) {
        if (position)
            *position = 1;
        return 0;
    }
    if (cmp(n) > 0) {
        if (position)
            *position = n + 1;
        return 0;
    }
    // Finds the end of the equal run by moving lo up on equality. In 10 20 20 30, key 20 ends with
    // lo 3 and hi 4, so position is 4.
    if (position) {
        int32_t lo = 1, hi = n;
        while (hi - lo > 1) {
            int32_t m = lo + (hi - lo) / 2;
            if (cmp(m) < 0)
                hi = m;
            else
                lo = m;
        }
        *position = cmp(hi) == 0 ? hi + 1 : lo + 1;
    }
    // The same halving, but equality moves hi down, so the first of the equal elements is reached:
    // 2 in that example.
    int32_t lo = 1, hi = n;
    while (hi - lo > 1) {
        int32_t m = lo + (hi - lo) / 2;
        if (cmp(m) <= 0)
            hi = m;
        else
            lo = m;
    }
    if (cmp(lo) == 0)
        return lo;
    if (cmp(hi) == 0)
        return hi;
    return 0;
}

int32_t Misc::equal_range(const void* key, const void* array, int32_t n, int32_t s,
                          CompareFn compare, int32_t* last)
{
    int32_t position = 0;
    int32_t first = binary_search(key, array, n, s, compare, &position);
    // position lies just behind the run, so the last equal element is one before it.
    if (last)
        *last = first ? position - 1 : 0;
    return first;
}
