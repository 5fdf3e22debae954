/*
 * Turns a kind name into its index in a fixed table, so the table's order is the numbering.
 */
#include "items/PickableKind.h"

#include "ilib/Misc.h"

uint8_t pickable_kind_code(const char* name)
{
    static const char* const kinds[] = {"None",  "Plate", "Drink", "Knife",  "Fork",  "Spoon",
                                        "Wine1", "Wine2", "Wine3", "Others", "Laptop"};
    // Null shares code 0 with "None".
    if (!name)
        return 0;
    for (uint8_t k = 0; k < sizeof kinds / sizeof kinds[0]; ++k)
        if (Misc::compare_nocase(name, kinds[k]) == 0)
            return k;
    return 0;
}
