// What a firm type's code says: codes 1 to 6 are hotels, 7 and 8 the two
// kinds of outdoor firms.
#pragma once

#include <cstdint>

struct FirmType
{
    static bool is_duzav_kind(int32_t code) { return code >= 1 && code <= 6; }
    static bool is_type7(int32_t code) { return code == 7; }
    static bool is_type7_or_8(int32_t code) { return code == 7 || code == 8; }
};
