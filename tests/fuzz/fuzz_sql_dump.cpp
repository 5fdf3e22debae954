// An SQL dump, the build path's one free-form text source: its lines, the
// quoted values of its rows and the rows' parser; cut in two, the dumps of
// the unit rows and of their animation rows, linked and looked up. Reports end
// the input.
#include "FuzzSupport.h"

#include "game/TestTables.h"
#include "units/UnitTables.h"

#include <string>
#include <vector>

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
    {
        SqlUnitRes units;
        units.open();
        // The unit rows' dump, then their animation rows'.
        const std::vector<std::string> dumps = fuzz::split(data, size, 2);
        fuzz::guarded([&] {
            units.add_dump_rows(dumps[0].c_str(), static_cast<int32_t>(dumps[0].size()));
            units.unit_anim->add_dump_rows(dumps[1].c_str(), static_cast<int32_t>(dumps[1].size()));
            units.for_each_link2();
            for (int32_t n = 1; n <= units.count; n++)
                for (int32_t i = 0; i < units.row(n)->anim_count; i++)
                    if (units.anim_row(n, i) == 0)
                        std::abort(); // a listed animation row outside its table
        });
        units.loaded = units.unit_anim->loaded = 1;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* cursor = text.c_str();
    std::string value;
    while (ObjectResSql::scan_value(cursor, value)) {
    }
    ObjectResSql::row_terminated(text.c_str());
    return 0;
}
