// The saved form of a global list with stable numbers: a plain slot count,
// per slot a marker (0 for an empty slot) and the object's record, then for
// most lists the free list with its release times.
#pragma once

#include "ilib/Dynarrb.h"
#include "ilib/File.h"

#include <cstdint>
#include <vector>

namespace save_lists {

constexpr int32_t max_slots = 1 << 20;

// Bytes the file holds past its present position.
inline int64_t bytes_left(File& file)
{
    const int32_t pos = file.tell();
    const int32_t end = file.size();
    return pos < 0 || end < pos ? 0 : int64_t(end) - pos;
}

// A plain int or short that the file must hold whole.
inline bool read_int(File& file, int32_t& out)
{
    if (bytes_left(file) < 4)
        return false;
    out = file.read_int();
    return true;
}
inline bool read_short(File& file, int32_t& out)
{
    if (bytes_left(file) < 2)
        return false;
    out = file.read_short();
    return true;
}

// A count of slots of at least per_slot bytes each, that the file can hold.
inline bool read_count(File& file, int32_t& n, int32_t per_slot)
{
    return read_int(file, n) && n >= 0 && n <= max_slots && n <= bytes_left(file) / per_slot;
}

// get(n): the object or none; marker(o): its non-zero marker (0 saves it as
// an empty slot); save(o): its record.
template <class Get, class Marker, class Save>
bool save_slots(File& file, int32_t count, bool short_markers, Get get, Marker marker, Save save)
{
    if (!file.write_int(count))
        return false;
    for (int32_t n = 1; n <= count; ++n) {
        auto* o = get(n);
        const int32_t m = o ? marker(*o) : 0;
        if (!(short_markers ? file.write_short(static_cast<int16_t>(m)) : file.write_int(m)))
            return false;
        if (m != 0 && !save(*o))
            return false;
    }
    return true;
}

// blank(): appends an empty slot; make(marker): appends the object the
// marker names and reads its record, false when refused.
template <class Blank, class Make>
bool load_slots(File& file, bool short_markers, Blank blank, Make make)
{
    int32_t count = 0;
    if (!read_count(file, count, short_markers ? 2 : 4))
        return false;
    for (int32_t n = 1; n <= count; ++n) {
        int32_t m = 0;
        if (!(short_markers ? read_short(file, m) : read_int(file, m)))
            return false;
        if (m == 0)
            blank();
        else if (!make(m))
            return false;
    }
    return true;
}

// The free list read back; refused when an entry names a slot outside the
// list or one that holds an object (used(n)).
template <class Used> bool load_free_list(File& file, Dynarrb& list, Used used)
{
    const int32_t pos = file.tell();
    int32_t n = 0;
    if (!read_count(file, n, sizeof(DynarrbFreeEntry)))
        return false;
    std::vector<DynarrbFreeEntry> entries(static_cast<size_t>(n));
    if (n > 0 && !file.read(entries.data(), n * int32_t(sizeof(DynarrbFreeEntry))))
        return false;
    for (const DynarrbFreeEntry& e : entries)
        if (e.index < 1 || e.index > list.count() || used(e.index))
            return false;
    return file.seek(pos, 0) == pos && list.load_free_list(file);
}

// A list without objects: no slots and an empty free list.
inline bool save_empty(File& file)
{
    return file.write_int(0) && file.write_int(0);
}
// Read back; anything but the empty form is refused, as nothing could hold it.
inline bool load_empty(File& file)
{
    int32_t slots = 0, free_entries = 0;
    return read_int(file, slots) && slots == 0 && read_int(file, free_entries) && free_entries == 0;
}

} // namespace save_lists
