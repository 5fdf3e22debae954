// Puts an unlock into one of the profile's lists, as an unlock would,
// without the table row or the file write.
#pragma once

#include "flow/Profile.h"

#include <string>

inline void add_unlock(Dynarr& list, const std::string& code, uint8_t kind)
{
    const UnlockEntry e = UnlockEntry::make(code.c_str(), kind);
    list.add(&e);
}
