// The standard set of a fuzz target's install folder: "RESOURCE\STD.SET"
// with its HEADER table and the tables an input gives, opened as start-up
// opens it, so that the readers take their rows from the game sets.
#pragma once

#include "FuzzSupport.h"

#include "ilib/ArchiveBytes.h"
#include "ilib/Gameset.h"

#include <string>

namespace fuzz {

inline void open_standard_set(const archive_bytes::Entries& tables)
{
    std::string header_row = "STD";
    header_row.resize(68, ' ');
    archive_bytes::Entries entries = {
        {"HEADER", archive_bytes::db({{"NAME", 'C', 8, 0}, {"DESC", 'C', 60, 0}}, {header_row})}};
    entries.insert(entries.end(), tables.begin(), tables.end());
    put("RESOURCE/STD.SET", archive_bytes::resx(entries));
    gameset.free();
    gameset.init();
    gameset.open_set(gameset.find_set("STD"));
}

} // namespace fuzz
