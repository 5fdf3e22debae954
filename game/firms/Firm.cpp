#include "firms/Firm.h"

#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"

#include <algorithm>

PtrArray firm_array(20, 0, PtrArray::kind_of<Firm>());

int32_t Firm::hire_staff(int32_t type_row)
{
    const char* name = unit_res.record_name(type_row);
    const int32_t n = name ? unit_array.add_unit(type_row, sql_unit_res.find(name)) : 0;
    Unit* u = unit_array.get(n);
    if (!u) {
        return 0;
    }
    u->kind = GameObject::kind_unit;
    u->staff_record = ++last_staff_key;
    staff.push_back({u->staff_record, n});
    return n;
}

void Firm::dismiss_staff(int32_t key)
{
    auto it = std::find_if(staff.begin(), staff.end(),
                           [key](const StaffRecord& r) { return r.key == key; });
    if (it != staff.end()) {
        staff.erase(it);
    }
}

bool Firm::has_staff_unit(int32_t unit) const
{
    return std::any_of(staff.begin(), staff.end(),
                       [unit](const StaffRecord& r) { return r.unit == unit; });
}
