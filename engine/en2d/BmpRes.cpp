/*
 * Loads tables of named sprites out of the game set "INTERFAC" and finds them by name. load()
 * switches the global game set if needed, has read_rows() copy the table into an array of its own,
 * then puts the previous set back. read_rows() sorts the array with the same case-blind comparison
 * that find_sprite() searches with; the two must stay in step.
 */
#include "en2d/BmpRes.h"

#include "ilib/Db.h"
#include "ilib/Gameset.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cctype>
#include <cstring>

BmpRes bmp_res_tutorial;
BmpRes bmp_res_interface;
BmpRes bmp_res_flares;

namespace {

constexpr int32_t row_bytes = 65; // the columns up to the height's last byte

// Negative, zero or positive like strcmp, ignoring case. "Bar" against "BARN" ends at the fourth
// character with 0 - 'N', so the shorter name sorts first.
int compare_names(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const int ca = std::toupper(static_cast<unsigned char>(*a));
        const int cb = std::toupper(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

// A text column without its trailing blanks.
void copy_column(char* out, const char* src, int n)
{
    int len = 0;
    while (len < n && src[len])
        ++len;
    while (len > 0 && (src[len - 1] == ' ' || src[len - 1] == '\0'))
        --len;
    std::memcpy(out, src, static_cast<size_t>(len));
    out[len] = '\0';
}

int16_t number_column(const char* src, int n)
{
    return static_cast<int16_t>(misc.field_to_int(src, n));
}

} // namespace

bool BmpRes::load(const char* table)
{
    // The old sprites go first, so a failed load leaves the object empty.
    if (loaded)
        free();
    if (!table)
        return false;
    // Looked up once it exists; sets may be scanned after the first call.
    static int16_t interfac = 0;
    if (interfac <= 0)
        interfac = gameset.find_set("INTERFAC");
    // Without the set there is nothing to read: the open set stays as it is.
    if (interfac <= 0)
        return false;
    // 0 stands for no open set, in which case restore() only closes "INTERFAC" again.
    const int16_t previous = gameset.set_open ? gameset.current_set : 0;
    const bool switched = previous != interfac;
    auto restore = [&] {
        if (!switched)
            return;
        gameset.close_set();
        if (previous > 0)
            gameset.open_set(previous);
    };
    if (switched) {
        if (gameset.set_open)
            gameset.close_set();
        if (!gameset.open_set(interfac)) {
            restore();
            return false;
        }
    }
    if (gameset.archive.find(table) == 0) {
        restore();
        return false;
    }
    const bool ok = read_rows(*gameset.get_table(table));
    // The rows have been copied by now, so the table can be freed before its set is closed.
    gameset.table_db()->free();
    restore();
    return ok;
}

bool BmpRes::read_rows(Db& db)
{
    if (loaded)
        free();
    const int32_t n = db.row_count();
    // An empty table is a success with no sprites; the row length matters only when there are rows
    // to read.
    if (n < 0 || (n > 0 && db.row_size() < row_bytes))
        return false;
    sprites = n > 0 ? static_cast<SpriteRecord*>(mem.get_clear(
                          Mem::array_bytes(n, sizeof(SpriteRecord), __FILE__, __LINE__), __FILE__,
                          __LINE__))
                    : nullptr;
    int32_t kept = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const char* r = db.row(i);
        if (!r)
            continue;
        // Unreadable rows leave no gap: kept advances only for rows that were read, and it becomes
        // the count.
        SpriteRecord& s = sprites[kept++];
        // Column widths 8, 32, four of 4, 1, 4 and 4 add up to the 65 of row_bytes.
        copy_column(s.name, r, 8);
        copy_column(s.texture, r + 8, 32);
        s.left = number_column(r + 40, 4);
        s.top = number_column(r + 44, 4);
        s.right = number_column(r + 48, 4);
        s.bottom = number_column(r + 52, 4);
        s.flag = number_column(r + 56, 1);
        s.width = number_column(r + 57, 4);
        s.height = number_column(r + 61, 4);
    }
    count = kept;
    std::sort(sprites, sprites + count, [](const SpriteRecord& a, const SpriteRecord& b) {
        return compare_names(a.name, b.name) < 0;
    });
    loaded = 1;
    return true;
}

void BmpRes::free()
{
    mem_free(sprites);
    count = 0;
    loaded = 0;
}

const SpriteRecord* BmpRes::find_sprite(const char* name) const
{
    if (!name || !sprites)
        return nullptr;
    // The bounds are 1-based, hence the - 1 on each access. With five sprites the first probe is
    // number 3, then 1 or 4. If two names are equal, either may be returned.
    int32_t low = 1, high = count;
    while (low <= high) {
        const int32_t m = (low + high) / 2;
        const int c = compare_names(name, sprites[m - 1].name);
        if (c == 0)
            return &sprites[m - 1];
        if (c < 0)
            high = m - 1;
        else
            low = m + 1;
    }
    return nullptr;
}

const SpriteRecord* BmpRes::get_sprite(int32_t n) const
{
    return n >= 1 && n <= count ? &sprites[n - 1] : nullptr;
}
