// Unit rows and units that fixtures make without the unit tables' sources:
// "unit" rows of a code and a class id (the "unittype" rows up to it are
// added, one cell each, with no class), walking at 60 and running at 120,
// scale 1; and units of such rows in unit_array. clear_test_units empties
// the list and the tables again.
#pragma once

#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"

#include <cstdint>
#include <cstring>

inline UnitTypeRow& test_unit_type(int32_t class_id)
{
    unit_res.open();
    UnitTypeRes& types = *unit_res.unit_type;
    types.loaded = 1;
    while (types.count < class_id) {
        auto* t = reinterpret_cast<UnitTypeRow*>(types.append(nullptr, 0, 0));
        t->cells_x = t->cells_y = 1;
    }
    return *types.row(class_id);
}

// The new row's number is unit_res.count.
inline UnitRow& add_test_unit_row(const char* code, int32_t class_id)
{
    test_unit_type(class_id);
    unit_res.loaded = 1;
    auto* r = reinterpret_cast<UnitRow*>(unit_res.append(nullptr, 0, 0));
    std::strncpy(r->head.name, code, sizeof r->head.name - 1);
    r->unit_type = static_cast<int16_t>(class_id);
    r->walk_speed = 60.0f;
    r->run_speed = 120.0f;
    r->scale = 1.0f;
    return *r;
}

// A unit of the row, made, listed, numbered and initialised.
inline Unit& add_test_unit(int32_t row)
{
    return *unit_array.get(unit_array.add_unit(row, 0));
}

// A unit of a row of the class (a plain unit for the default), the row made
// by the first such unit.
inline Unit& add_test_unit_of_class(int32_t class_id = 10)
{
    for (int32_t n = unit_res.count; n >= 1; --n) {
        const UnitRow* r = unit_res.row(n);
        if (r->unit_type == class_id && std::strcmp(r->head.name, "TESTUNIT") == 0)
            return add_test_unit(n);
    }
    add_test_unit_row("TESTUNIT", class_id);
    return add_test_unit(unit_res.count);
}

inline void clear_test_units()
{
    unit_array.free_all();
    unit_res.unload();
}
