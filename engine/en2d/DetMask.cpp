/*
 * Turns the text of a mask file into run-length rows, answers hit tests from them, and keeps the
 * masks in one table sorted by name. acquire finds a name by binary search or inserts a new
 * DetMask there and calls load, which hands the file's text to load_text; test then walks the runs
 * of a single row. acquire and a successful find count a use that release or release_by_name takes
 * back, but a count of zero frees nothing: masks go when the table is cleared.
 */
#include "en2d/DetMask.h"

#include "ilib/Filetxt.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstring>
#include <vector>

DetMaskTable det_mask_table;

namespace {

// An optional sign and leading digits; anything else reads as 0.
int32_t token_int(const char* s)
{
    if (!s)
        return 0;
    bool negative = false;
    if (*s == '-' || *s == '+')
        negative = *s++ == '-';
    int64_t v = 0;
    while (*s >= '0' && *s <= '9') {
        v = v * 10 + (*s++ - '0');
        // Capped at every digit, so v * 10 + 9 fits in 64 bits however long the token is.
        if (v > INT32_MAX)
            v = int64_t(INT32_MAX) + 1; // only zero or non-zero matters past here
    }
    return int32_t(negative ? -std::min<int64_t>(v, INT32_MAX) : std::min<int64_t>(v, INT32_MAX));
}

} // namespace

DetMask::DetMask(const char* file_name)
{
    const size_t n = file_name ? std::strlen(file_name) : 0;
    // A null file_name becomes an empty string, so load can look at name[0] without a null check.
    name = mem_resize<char>(nullptr, int64_t(n) + 1);
    if (n)
        std::memcpy(name, file_name, n);
    name[n] = '\0';
}

DetMask::~DetMask()
{
    mem_free(runs);
    mem_free(name);
}

void DetMask::clear_runs()
{
    width = height = 0;
    plane_count = 0;
    mem_free(runs);
}

bool DetMask::test(int16_t x, int16_t y) const
{
    if (x < 0 || x >= width || y < 0 || y >= height)
        return false;
    if (!runs || plane_count == 0)
        return true;
    int32_t sum = 0;
    // Adds up run lengths until they pass x. With runs (0, 3) and (1, 2), x = 4 is past the sum 3
    // but below 5, so the value 1 decides. A row with fewer runs than planes has length 0 in the
    // rest, which adds nothing.
    for (int j = 0; j < plane_count; ++j) {
        sum += run_length(y, j);
        if (x < sum)
            return run_value(y, j) != 0;
    }
    return false;
}

bool DetMask::load()
{
    if (!name[0] || !Misc::file_exists(name))
        return false;
    Filetxt f;
    if (!f.open(name))
        return false;
    return load_text(f.text, f.length);
}

bool DetMask::load_text(const char* bytes, int32_t n)
{
    clear_runs();
    Filetxt f;
    if (!bytes || n < 0 || !f.open_memory(bytes, n))
        return false;
    const char* t = f.token(1);
    if (!t)
        return false;
    const int32_t w = token_int(t);
    t = f.token(1);
    if (!t)
        return false;
    const int32_t h = token_int(t);
    // Sizes beyond a 16-bit count, or none at all, give an empty mask that
    // tests false everywhere.
    if (w <= 0 || h <= 0 || w > INT16_MAX || h > INT16_MAX)
        return true;
    // The pixels the file gives; the ones it leaves out read as 0. A mask
    // is cut to the rows and columns the file reaches: past them every test
    // is false either way, and a few bytes cannot ask for a mask of a
    // thousand million pixels.
    std::vector<uint8_t> pixels;
    const int64_t asked = int64_t(w) * h;
    while (int64_t(pixels.size()) < asked && (t = f.token(1)) != nullptr)
        pixels.push_back(token_int(t) != 0);
    const int64_t given = int64_t(pixels.size());
    if (given == 0)
        return true;
    // With w = 4 and 6 pixels given, cols is 4 and rows is (6 + 3) / 4 = 2; with 3 given, one row
    // of 3 is kept. No more than w * h pixels were read, so rows cannot exceed h.
    const int32_t cols = int32_t(std::min<int64_t>(w, given));
    const int32_t rows = int32_t((given + cols - 1) / cols);
    width = int16_t(cols);
    height = int16_t(rows);
    plane_count = 1;
    const size_t plane_bytes = size_t(rows) * 2;
    runs = mem_resize<uint8_t>(nullptr, int64_t(plane_bytes));
    std::memset(runs, 0, plane_bytes);

    for (int r = 0; r < rows; ++r) {
        int j = 0;
        for (int32_t c = 0; c < cols;) {
            const int64_t at = int64_t(r) * cols + c;
            const uint8_t v = at < given ? pixels[size_t(at)] : 0;
            // The rest of the last row reads as 0 at once.
            int32_t same = at < given ? 1 : cols - c;
            while (same > 0) {
                const size_t p = pair(r, j);
                // A run of length 0 is unused and takes whatever value comes; a used one ends when
                // the value changes or it is full. 300 equal pixels become a run of 254 and one of
                // 46 in the next plane.
                if (runs[p + 1] && (runs[p] != v || runs[p + 1] >= max_run)) {
                    ++j;
                    if (plane_count < j + 1) {
                        plane_count = j + 1;
                        // The new plane goes behind the old ones, so their pair indexes stay
                        // valid. It is zeroed because rows that do not reach it must read length
                        // 0.
                        runs = mem_resize(runs, int64_t(plane_bytes) * plane_count);
                        std::memset(runs + plane_bytes * size_t(j), 0, plane_bytes);
                    }
                }
                const size_t q = pair(r, j);
                if (!runs[q + 1])
                    runs[q] = v;
                const int32_t take = std::min<int32_t>(same, max_run - runs[q + 1]);
                runs[q + 1] = uint8_t(runs[q + 1] + take);
                same -= take;
                c += take;
            }
        }
    }
    return true;
}

// Lower bound: the first name not below file_name, so on a miss an insert at the result keeps the
// order. With a and c stored, b gives 1 and found = false.
int32_t DetMaskTable::search(const char* file_name, bool& found) const
{
    int32_t lo = 0, hi = count;
    while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        if (Misc::compare_nocase(masks[mid]->name, file_name) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    found = lo < count && Misc::compare_nocase(masks[lo]->name, file_name) == 0;
    return lo;
}

DetMask* DetMaskTable::acquire(const char* file_name)
{
    if (!file_name || !*file_name)
        return nullptr;
    bool found = false;
    const int32_t at = search(file_name, found);
    if (found) {
        masks[at]->add_ref();
        return masks[at];
    }
    if (!Misc::file_exists(file_name))
        return nullptr;
    auto* m = new DetMask(file_name);
    if (count >= capacity) {
        capacity = count + 16;
        masks = mem_resize(masks, capacity);
    }
    std::memmove(masks + at + 1, masks + at, size_t(count - at) * sizeof *masks);
    masks[at] = m;
    ++count;
    // No add_ref is needed, as use_count starts at 1. A mask that gets no dimensions stays listed
    // and tests false everywhere.
    m->load();
    return m;
}

DetMask* DetMaskTable::find(const char* file_name)
{
    if (!file_name)
        return nullptr;
    bool found = false;
    const int32_t at = search(file_name, found);
    if (!found)
        return nullptr;
    masks[at]->add_ref();
    return masks[at];
}

void DetMaskTable::release(DetMask* mask)
{
    if (mask)
        mask->release_ref();
}

void DetMaskTable::release_by_name(const char* file_name)
{
    if (!file_name)
        return;
    bool found = false;
    const int32_t at = search(file_name, found);
    if (found)
        masks[at]->release_ref();
}

void DetMaskTable::clear()
{
    // Deletes masks whatever their use count, so pointers from acquire or find must not be used
    // afterwards.
    while (count > 0)
        delete masks[--count];
    mem_free(masks);
    capacity = 0;
}
