// The bytes of a sprite table as the bitmap resources read it: its nine
// columns, and rows of a name, a texture and the numbers as written.
#pragma once

#include "ilib/ArchiveBytes.h"

#include <string>
#include <vector>

namespace sprite_table_bytes {

inline const std::vector<archive_bytes::Field>& fields()
{
    static const std::vector<archive_bytes::Field> f = {
        {"NAME", 'C', 8, 0}, {"TEXTURE", 'C', 32, 0}, {"LEFT", 'N', 4, 0},
        {"TOP", 'N', 4, 0},  {"RIGHT", 'N', 4, 0},    {"BOTTOM", 'N', 4, 0},
        {"FLAG", 'C', 1, 0}, {"WIDTH", 'N', 4, 0},    {"HEIGHT", 'N', 4, 0}};
    return f;
}

// nums: left, top, right and bottom, the flag, width and height, each
// already in its column's width.
inline std::string row(const std::string& name, const std::string& texture, const std::string& nums)
{
    std::string r = name;
    r.resize(8, ' ');
    std::string t = texture;
    t.resize(32, ' ');
    return r + t + nums;
}

inline std::string table(const std::vector<std::string>& rows)
{
    return archive_bytes::db(fields(), rows);
}

} // namespace sprite_table_bytes
