// The style tests of a firm type over lent rows: the definition's and the
// set's "Style", a texture's class, firm types with each style flag, and
// numbers the tables do not hold.
#include "firms/FirmType.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "tables/FirmDefTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Numbers count from 1: type n is types[n - 1], so these follow the order in which SetUp fills the
// rows.
constexpr int32_t modern_type = 1, classic_type = 2, plain_type = 3;

// The vectors own the rows and the global tables only borrow pointers to them. The vectors must
// therefore not grow after SetUp, since that could move the rows.
class FirmStyleTest : public testing::Test
{
protected:
    std::vector<FirmTypeRow> types{3};
    FirmTypeRes type_table;
    std::vector<ItemDef> defs{6};
    std::vector<ItemSetRow> sets{6};

    void SetUp() override
    {
        // The flag 0x2 lets style 1 through and 0x4 lets style 2 through; 0x1 opens neither, as
        // the rows of the first test show.
        types[0].style_flags = 0x2;
        types[1].style_flags = 0x4;
        types[2].style_flags = 0x1;
        type_table.records = reinterpret_cast<uint8_t*>(types.data());
        type_table.count = static_cast<int32_t>(types.size());
        firm_res.firm_type = &type_table;
        // Definition and set n have style n - 1: 0 .. 5.
        for (size_t i = 0; i < defs.size(); ++i) {
            defs[i].style = static_cast<uint8_t>(i);
            sets[i].style = static_cast<uint8_t>(i);
        }
        item_res.records = reinterpret_cast<uint8_t*>(defs.data());
        item_res.count = static_cast<int32_t>(defs.size());
        item_set_res.records = reinterpret_cast<uint8_t*>(sets.data());
        item_set_res.count = static_cast<int32_t>(sets.size());
    }
    // The globals let go of the rows here, before the vectors are destroyed, so that no table
    // keeps a pointer to freed memory.
    void TearDown() override
    {
        firm_res.firm_type = nullptr;
        type_table.records = nullptr;
        type_table.count = 0;
        item_res.records = item_set_res.records = nullptr;
        item_res.count = item_set_res.count = 0;
    }
};

TEST_F(FirmStyleTest, ModernAndClassicNeedTheirFlagTheOthersAlwaysPass)
{
    // Styles 0, 3 and 4 pass for each firm type, even for number 0. Style 1 passes only for the
    // modern type, style 2 only for the classic one, and style 5 for none.
    const struct
    {
        int32_t firm_type;
        bool allowed[6]; // styles 0 .. 5
    } cases[] = {
        {modern_type, {true, true, false, true, true, false}},
        {classic_type, {true, false, true, true, true, false}},
        {plain_type, {true, false, false, true, true, false}},
        {0, {true, false, false, true, true, false}}, // no firm type
    };
    for (const auto& c : cases)
        for (int32_t style = 0; style < 6; ++style) {
            SCOPED_TRACE(testing::Message() << "firm type " << c.firm_type << " style " << style);
            // Items and sets are asked for by number, which is one more than their style: style 4
            // is row 5. The texture test takes the class itself, so it gets no + 1.
            EXPECT_EQ(firm_allows_item_style(c.firm_type, style + 1), c.allowed[style]);
            EXPECT_EQ(firm_allows_item_set_style(c.firm_type, style + 1), c.allowed[style]);
            EXPECT_EQ(firm_allows_texture_class(c.firm_type, style), c.allowed[style]);
        }
}

// The tables hold six rows, so 7 is the first number past the end. Class 259 would be 3 if cut to
// a byte, and 3 passes for the modern type, so the whole value has to be compared.
TEST_F(FirmStyleTest, NumbersOutsideTheTablesNeverPass)
{
    for (int32_t n : {0, -1, 7, 1000}) {
        EXPECT_FALSE(firm_allows_item_style(modern_type, n)) << n;
        EXPECT_FALSE(firm_allows_item_set_style(modern_type, n)) << n;
    }
    // A class past a byte is not the byte's class.
    EXPECT_FALSE(firm_allows_texture_class(modern_type, 256 + 3));
    EXPECT_FALSE(firm_allows_texture_class(modern_type, -1));
}

} // namespace
