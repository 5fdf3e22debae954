// Item classes 28, 29, 33 and 89: an item one unit claims, an item usable
// while its first two pickable places are empty, a kept value and link,
// and a plain item; with the pickable places they ask about.
#include "ilib/File.h"
#include "items/ItemClasses.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include <cstring>

// ---- the first two pickable places

namespace {

constexpr int32_t place_slots[] = {1, 2};

} // namespace

// Asks whether something can be put down: a place must exist and hold code 0. An item without
// places answers false here but true in pickable_places_empty.
bool Item::has_free_pickable_place() const
{
    if (!pickables || pickable_count == 0) {
        return false;
    }
    for (int32_t i : place_slots) {
        if (itempick_get(i) && itempick_code(i) == 0) {
            return true;
        }
    }
    return false;
}

// Asks whether nothing is in the way, so an item without places counts as empty. Both places must
// hold 0.
bool Item::pickable_places_empty() const
{
    if (!pickables || pickable_count == 0) {
        return true;
    }
    return itempick_code(1) == 0 && itempick_code(2) == 0;
}

void Item::itempick_clear_first_two()
{
    if (!pickables || pickable_count == 0) {
        return;
    }
    for (int32_t i : place_slots) {
        itempick_set(i, 0);
    }
}

// ---- class 28

void ItemClass28::set_bound_unit(int32_t unit)
{
    if (unit == bound_unit) {
        return;
    }
    const int32_t old = bound_unit;
    // Stored first: the unit's call back here then finds nothing to do.
    bound_unit = unit;
    if (unit != 0) {
        return;
    }
    Unit* u = unit_array.get_as<Unit>(old);
    // The unit is changed only if it still names this item; it may have been bound elsewhere
    // since. An item numbered 0 is left out, as its number would equal the 0 of an unbound unit.
    if (u && number != 0 && u->bound_item == number) {
        u->set_bound_item(0);
    }
}

void ItemClass28::refresh_children()
{
    // Set directly and not through set_bound_unit, so no unit is called.
    bound_unit = 0;
    Item::refresh_children();
}

// One claim at a time: the item is offered again only after bound_unit has gone back to 0.
bool ItemClass28::is_available()
{
    return Item::is_available() && bound_unit == 0;
}

int ItemClass28::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    std::memcpy(block, &bound_unit, 4);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemClass28::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    // The number is restored as it was written, and the unit is not called from here.
    std::memcpy(&bound_unit, block, 4);
    return 1;
}

// ---- class 29

bool ItemClass29::is_available()
{
    // Something in either of the first two places makes the item unusable until it is taken away.
    return Item::is_available() && pickable_places_empty();
}

int ItemClass29::save(File& file)
{
    // The class's block follows the base data and is written only if that succeeded; load reads
    // them in the same order.
    return Item::save(file) && save_empty_block(file) ? 1 : 0;
}

int ItemClass29::load(File& file)
{
    return Item::load(file) && load_empty_block(file) ? 1 : 0;
}

// ---- class 33

int ItemClass33::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    std::memcpy(block, &value, 4);
    // The value takes bytes 0 to 3 and the link bytes 4 to 7, and load reads them back from there.
    std::memcpy(block + 4, &linked_item, 4);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemClass33::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    std::memcpy(&value, block, 4);
    std::memcpy(&linked_item, block + 4, 4);
    return 1;
}

// ---- class 89

int ItemClass89::save(File& file)
{
    // This class adds no data of its own to the file, but its block must be written and read all
    // the same to keep the following data in step.
    return Item::save(file) && save_empty_block(file) ? 1 : 0;
}

int ItemClass89::load(File& file)
{
    return Item::load(file) && load_empty_block(file) ? 1 : 0;
}
