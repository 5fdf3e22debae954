// The item a unit heads for, with what tables and counter seats make of it.
#include "units/Unit.h"

#include "items/ItemArray.h"
#include "items/ItemClasses.h"

void Unit::set_target_item(int32_t item)
{
    if (item == target_item) {
        return;
    }
    Item* next = item_array.get(item);
    auto* table = dynamic_cast<ItemDiningTable*>(next);
    auto* seat = dynamic_cast<ItemClass2*>(next);
    if ((table && table->is_laid()) || (seat && seat->taken != 0)) {
        return;
    }
    Item* old = item_array.get(target_item);
    if (auto* t = dynamic_cast<ItemDiningTable*>(old)) {
        t->finish_meal();
    } else if (auto* s = dynamic_cast<ItemClass2*>(old)) {
        s->taken = 0;
    }
    target_item = item;
    if (table) {
        table->lay();
    } else if (seat) {
        seat->taken = 1;
    }
}
