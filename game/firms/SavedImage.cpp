/*
 * Reads and checks saved records on behalf of the firm classes. Each failure goes through refuse,
 * which returns false, so callers can test and report in one expression. The one shared buffer
 * holds just the latest refusal, until the next one or clear_refusal.
 */
#include "firms/SavedImage.h"

#include "ilib/Dynarr.h"
#include "ilib/File.h"

#include <cstdio>

namespace saved_image {

namespace {

char refusal[160] = {};

} // namespace

const char* last_refusal()
{
    return refusal;
}

void clear_refusal()
{
    refusal[0] = '\0';
}

bool refuse(const char* image, const char* reason)
{
    std::snprintf(refusal, sizeof refusal, "%s image refused: %s", image, reason);
    return false;
}

bool read(File& file, void* buffer, int32_t n, const char* image)
{
    return file.read(buffer, n) != 0 || refuse(image, "short");
}

bool check(int64_t v, int64_t lo, int64_t hi, const char* image, const char* value)
{
    return (v >= lo && v <= hi) || refuse(image, value);
}

int save_list(File& file, Dynarr& list)
{
    if (list.count() > 0)
        list.find_bytes(list.element(1));
    else
        list.clear(0);
    return list.save(file);
}

// With a grow step of 30 and 4 entries, a capacity above 4 + 60 = 64 is cut to 4.
bool read_list(File& file, Dynarr& list, uint32_t element_size, int32_t limit, const char* image)
{
    if (!list.load(file) || list.element_size() != element_size)
        return refuse(image, "list");
    if (limit > 0 && list.count() > limit)
        return refuse(image, "list count");
    // A list read keeps no more room than it may grow into.
    if (list.capacity() > list.count() + 2 * list.grow_step())
        list.set_capacity(list.count());
    return true;
}

} // namespace saved_image
