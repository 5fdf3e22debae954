// Opinion types 1..34 for tests: complaints, each with a default text
// "D<type> %1", so that every opinion offered to the list has a text.
#pragma once

#include "firms/FirmTables.h"
#include "firms/Opinion.h"

#include <cstdio>
#include <vector>

namespace opinion_test {

inline std::vector<OpinionRecord> complaint_types()
{
    std::vector<OpinionRecord> types(Opinion::type_count);
    for (int32_t t = 1; t <= Opinion::type_count; ++t) {
        OpinionRecord& r = types[static_cast<size_t>(t - 1)];
        r = OpinionRecord{};
        r.head.number = static_cast<uint16_t>(t);
        std::snprintf(r.head.name, sizeof r.head.name, "OP%d", t);
        std::snprintf(r.text, sizeof r.text, "D%d %%1d", t);
        r.letter = 'C';
    }
    return types;
}

} // namespace opinion_test
