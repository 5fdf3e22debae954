/*
 * Looks names up with pickable_kind_code and compares the codes: case must not matter, and "None",
 * a strange name such as "Cup" and null give 0.
 */
#include "items/PickableKind.h"

#include <gtest/gtest.h>

TEST(PickableKind, NamesAreFoundWithoutCaseAndUnknownOnesAreNone)
{
    const struct
    {
        const char* name;
        uint8_t kind;
    } cases[] = {{"Plate", 1}, {"drink", 2}, {"SPOON", 5}, {"Wine3", 8}, {"Laptop", 10},
                 {"None", 0},  {"Cup", 0},   {"", 0},      {nullptr, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(pickable_kind_code(c.name), c.kind) << (c.name ? c.name : "(null)");
}
