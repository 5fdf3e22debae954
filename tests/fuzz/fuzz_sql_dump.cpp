// An SQL dump, the build path's one free-form text source: its lines, the
// quoted values of its rows and the rows' parser. Reports end the input.
#include "FuzzSupport.h"

#include "game/TestTables.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    TestSqlRes table;
    fuzz::guarded([&] {
        table.add_dump_rows(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
        for (int32_t n = 1; n <= table.count; n++)
            if (table.row(n)->head.number != n)
                std::abort();
    });
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* cursor = text.c_str();
    std::string value;
    while (ObjectResSql::scan_value(cursor, value)) {
    }
    ObjectResSql::row_terminated(text.c_str());
    return 0;
}
