// Sound table rows for tests that play an effect: the sound of a name is
// the member of the same name in "SFX.RES", its other fields blank.
#pragma once

#include "ensound/SoundTable.h"

#include <cstdint>
#include <string>

inline std::string sfx_row(const std::string& name)
{
    std::string row = name;
    row.resize(48, ' ');
    row += "SFX.RES";
    row.resize(64, ' ');
    row += name;
    row.resize(SoundTable::row_text_size, ' ');
    return row;
}

// The table of that one row.
inline void load_sfx_row(const std::string& name)
{
    const std::string row = sfx_row(name);
    const char* text = row.data();
    const int32_t size = static_cast<int32_t>(row.size());
    sound_table.load_rows(&text, &size, 1);
}
