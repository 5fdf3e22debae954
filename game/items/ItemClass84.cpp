// The paid staffed item: a price, a usage record and one staff member who
// moves with the guest.
#include "floors/Floor.h"
#include "ilib/File.h"
#include "items/ItemClasses.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include <cstring>

// Runs the price, the saved state and the staff member of a paid item. A new item gets the start
// price and a usage record set up with its own number, while a loaded one takes both back from a
// fixed block stored after the base data. The staff member hired here is found again through the
// staff list, so a guest's animation can be passed on to it.
void ItemClass84::init(int32_t def)
{
    ItemGridBase::init(def);
    price_value = start_price;
    usage.init(number);
}

void ItemClass84::add_staff()
{
    if (!floor_of()) {
        return;
    }
    if (const int32_t n = free_staff_place(staff_type)) {
        hire_staff_at(n, staff_class);
    }
}

void ItemClass84::on_use_anim(int32_t n, int32_t row, int32_t mode)
{
    if (n != 1) {
        return;
    }
    // Only the first entry at place 2 counts: the search ends there even when its unit no longer
    // resolves.
    for (int32_t i = 0; i < staff_count; ++i) {
        if (staff[i].place != 2) {
            continue;
        }
        if (Unit* u = unit_array.get_as<Unit>(staff[i].unit)) {
            u->set_state(row, 0, mode);
        }
        return;
    }
}

int32_t ItemClass84::set_price(int32_t value)
{
    price_value = value;
    return 1;
}

int ItemClass84::save(File& file)
{
    if (!ItemGridBase::save(file)) {
        return 0;
    }
    // The price takes bytes 0 to 3, which leaves 48 for the usage record; zeroing keeps unused
    // bytes defined.
    uint8_t block[block_size] = {};
    std::memcpy(block, &price_value, 4);
    std::memcpy(block + 4, &usage, sizeof usage);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemClass84::load(File& file)
{
    if (!ItemGridBase::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    std::memcpy(&price_value, block, 4);
    std::memcpy(&usage, block + 4, sizeof usage);
    return 1;
}
