/*
 * Cuts fixed-width rows into advertising records. Displayed texts pass through mapped_copy(),
 * while class codes stay as read in both tables, so find() compares like with like.
 */
#include "tables/AdTables.h"

#include "ilib/Misc.h"
#include "ilib/Transl.h"

#include <cstring>

AdMediaRes ad_media_res;

namespace {

template <size_t N> void mapped_copy(char (&dst)[N], const char* row, int n)
{
    Misc::field_copy(dst, row, n);
    map_high_chars(dst, static_cast<int32_t>(std::strlen(dst)));
}

} // namespace

void AdClassRes::parse_row(const char* row, AdClassRow& r)
{
    Misc::field_copy(r.head.name, row, 8);
    mapped_copy(r.text, row + 8, 32);
}

void AdTypeRes::parse_row(const char* row, AdTypeRow& r)
{
    mapped_copy(r.head.name, row + 8, 32);
    char code[9];
    Misc::field_copy(code, row, 8);
    const AdClassRes* classes = ad_media_res.ad_class;
    // Looks in the global media table's classes; without them, or with an empty code, the type
    // gets 0.
    r.ad_class = static_cast<uint16_t>(classes && code[0] ? classes->find(code) : 0);
}

void AdMediaRes::open()
{
    if (loaded)
        return;
    open_sub(ad_class);
    open_sub(ad_type);
}

void AdMediaRes::unload()
{
    drop_sub(ad_class);
    drop_sub(ad_type);
    RecordTable::unload();
}

AdMediaRes::~AdMediaRes()
{
    AdMediaRes::unload();
}

void AdMediaRes::parse_row(const char* row, AdMediaRow& r)
{
    mapped_copy(r.head.name, row, 32);
}

// Slots do not follow code order: 4 gives 4, but 5 gives 3. 0x10005 also gives 3, and codes above
// 11 give 0.
uint16_t AdMediaRes::slot_for_medium(uint32_t medium)
{
    static const uint16_t slots[] = {0, 0, 1, 2, 4, 3, 5, 6, 7, 8, 9, 10};
    const uint32_t code = medium & 0xFFFF;
    return code < sizeof slots / sizeof slots[0] ? slots[code] : 0;
}
