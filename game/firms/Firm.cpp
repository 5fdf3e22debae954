#include "firms/Firm.h"

#include "units/Unit.h"

#include <algorithm>

PtrArray firm_array(20, 0, PtrArray::kind_of<Firm>());

int32_t Firm::hire_staff(int32_t type_row)
{
    if (!unit_type_info(type_row)) {
        return 0;
    }
    const int32_t n = unit_array.add_new();
    Unit* u = unit_array.get_as<Unit>(n);
    if (!u) {
        return 0;
    }
    u->kind = GameObject::kind_unit;
    u->type_row = type_row;
    u->staff_key = ++last_staff_key;
    staff.push_back({u->staff_key, n});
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
