// Firm rows that fixtures make without the firm tables' sources: a "firm"
// row of a firm type id (and the "firmtype" rows up to it, the last naming
// the room kind given as its main room type). clear_test_firm_rows takes
// them back.
#pragma once

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "tables/FirmDefTables.h"
#include "tables/ObjectRes.h"

#include <cstdint>
#include <initializer_list>

// The new row's number.
inline int32_t add_test_firm_row(int32_t type_id, int32_t main_room = 0)
{
    firm_res.open();
    firm_res.loaded = 1;
    FirmTypeRes& types = *firm_res.firm_type;
    types.loaded = 1;
    while (types.count < type_id)
        types.append(nullptr, 0, 0);
    if (type_id >= 1)
        types.row(type_id)->room = static_cast<uint16_t>(main_room);
    auto* r = reinterpret_cast<FirmDefRow*>(firm_res.append(nullptr, 0, 0));
    r->firm_type = static_cast<uint32_t>(type_id);
    return firm_res.count;
}

// The firm is of that firm type from now on.
inline void set_test_firm_type(Firm& f, int32_t type_id, int32_t main_room = 0)
{
    f.firm_row = add_test_firm_row(type_id, main_room);
}

// A firm of a new firm type 1 row in the firm list, numbered as its place
// there.
inline Firm& add_test_firm()
{
    Firm* f = new Firm();
    f->number = firm_list.append(f);
    f->firm_row = add_test_firm_row(1);
    return *f;
}

inline void clear_test_firm_rows()
{
    firm_res.unload();
}

// The firm's floor lists hold these floor numbers, in order.
inline void set_test_floors(Firm& f, std::initializer_list<int32_t> numbers)
{
    f.floors.reset();
    for (int32_t n : numbers)
        f.add_floor(n);
}
inline void set_test_outdoor_floors(Firm& f, std::initializer_list<int32_t> numbers)
{
    f.outdoor_floors.reset();
    for (int32_t n : numbers)
        f.add_outdoor_floor(n);
}
