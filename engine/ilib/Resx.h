// Reader of the older archive: a signed 16-bit count and 13-byte entries
// (8-character names). No program of ours writes it; it holds the set
// archives of record tables. It reads and checks exactly as Reslx does.
#pragma once

#include "ilib/Reslx.h"

class Resx : public ResArchive
{
public:
    static constexpr Layout layout{13, 9, 9, 2};

    Resx() : ResArchive(layout) {}
    // The stored entry, null outside 1..N.
    const ResxEntry* get_entry(int32_t number) const
    {
        return reinterpret_cast<const ResxEntry*>(entry_ptr(number));
    }
};
