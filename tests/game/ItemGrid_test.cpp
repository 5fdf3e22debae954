// The use grids from grid texts written here, through their cache: cells
// land where the top-row-first source puts them, reads outside a grid
// answer 3, malformed grids and cut caches are refused.
#include "TableBuild.h"

#include "items/ItemGrid.h"

#include "ilib/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class ItemGridTest : public test_tables::InstallFolderTest
{
protected:
    void write_grids(const std::vector<std::string>& texts)
    {
        archive_bytes::Entries members;
        // The member names are only numbered. The tests look a grid up by the code in its text.
        for (size_t i = 0; i < texts.size(); ++i)
            members.push_back({"G" + std::to_string(i) + ".TXT", texts[i]});
        dir.write("ITEM/itemgrid.res", archive_bytes::reslx(members));
    }
    void TearDown() override
    {
        InstallFolderTest::TearDown();
        item_grid_res.unload();
    }
};

using ItemGridDeathTest = ItemGridTest;

std::string grid(const std::string& code, int w, int h, const std::string& cells)
{
    // Sizes and cells are written as given, without a check, so the tests can also make texts that
    // contradict themselves.
    return "Code " + code + "\r\nGridWidth " + std::to_string(w) + "\r\nGridHeight " +
           std::to_string(h) + "\r\n" + cells + "\r\n";
}

// A full 32 x 32 grid: the source's k-th value is k % 5.
std::string largest_grid()
{
    // The values run through 0 to 4, the codes a source may use, with a line break after each 32.
    std::string cells;
    for (int k = 0; k < 1024; ++k)
        cells += std::to_string(k % 5) + ((k % 32) == 31 ? "\r\n" : " ");
    return grid("LARGEST", 32, 32, cells);
}

TEST_F(ItemGridTest, CellsComeBackTopRowFirstAndOutsideAnswersThree)
{
    // The middle grid has width 0 and so no cells at all, though its height is 5. The first is
    // written as "Chair" and found as "CHAIR".
    write_grids({grid("Chair", 3, 2, "1 2 3\r\n4 0 0"), grid("NONE", 0, 5, ""), largest_grid()});
    build_and_reload({&item_grid_res});
    ASSERT_EQ(item_grid_res.count, 3);

    const ItemGridDef& chair = *item_grid_res.row(item_grid_res.find("CHAIR"));
    EXPECT_EQ(+chair.width, 3);
    EXPECT_EQ(+chair.height, 2);
    EXPECT_EQ(+chair.cell_count, 6);
    EXPECT_EQ(+chair.cells, 0u);
    // The source row "1 2 3" comes first and lands at y = 1, the top of a grid 2 high. The row "4
    // 0 0" lands at y = 0.
    const struct
    {
        int32_t x, y;
        uint8_t code;
    } cases[] = {
        {0, 1, 1},
        {1, 1, 2},
        {2, 1, 3},
        {0, 0, 4},
        {1, 0, 0},
        {2, 0, 0},
        // Outside the rectangle, on every side.
        {-1, 0, 3},
        {3, 0, 3},
        {0, -1, 3},
        {0, 2, 3},
        {3, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(chair.cell(c.x, c.y), c.code);
    }
    EXPECT_EQ(chair.cell_at_index(0), 4);
    // Indexes count from the row y = 0, so 5 is 1 * 3 + 2, the cell 2,1, which really holds 3. The
    // 3 for indexes 6 and -1 is the answer for outside.
    EXPECT_EQ(chair.cell_at_index(5), 3);
    EXPECT_EQ(chair.cell_at_index(6), 3);
    EXPECT_EQ(chair.cell_at_index(-1), 3);

    const ItemGridDef& none = *item_grid_res.row(item_grid_res.find("NONE"));
    EXPECT_EQ(+none.width, 0);
    EXPECT_EQ(+none.height, 5);
    EXPECT_EQ(+none.cell_count, 0);
    EXPECT_EQ(item_grid_res.cells(none.head.number), nullptr);
    EXPECT_EQ(none.cell(0, 0), 3);

    // 1024 cells are allowed; the last source row is y = 0.
    const ItemGridDef& big = *item_grid_res.row(item_grid_res.find("LARGEST"));
    EXPECT_EQ(+big.cell_count, 1024);
    EXPECT_EQ(big.cell(0, 31), 0);
    EXPECT_EQ(big.cell(1, 31), 1);
    // The cell 31,0 is the last value of the source, 1023 % 5 = 3, and 0,0 starts the last row
    // with 992 % 5 = 2.
    EXPECT_EQ(big.cell(31, 0), 1023 % 5);
    EXPECT_EQ(big.cell(0, 0), (31 * 32) % 5);

    // Grid numbers run from 1 to the count, so with three grids 0 and 4 are just outside at either
    // end.
    EXPECT_EQ(item_grid_res.cells(0), nullptr);
    EXPECT_EQ(item_grid_res.cells(4), nullptr);
}

TEST_F(ItemGridDeathTest, AMalformedGridIsRefused)
{
    // 33 x 32 is 1056 cells, over the limit of 1024, and is refused for its area although the text
    // has no cells. 256 x 1 would fit the area, so there the width itself is refused.
    const struct
    {
        std::string text;
        const char* message;
    } cases[] = {
        {grid("G", 2, 1, "4 5"), "Grid '5' is not a defined grid\\."},
        {grid("G", 33, 32, ""), "The total grid area is larger than 1024\\."},
        {grid("G", 256, 1, ""), "256 is not in range between 0 and 255\\."},
        {grid("G", 1, 1, "-1"), "-1 is not in range between 0 and 255\\."},
        {"Code G\r\nWidth 2\r\n", "Cannot find string \"GridWidth\"\\."},
        {grid("G", 2, 2, "1 1 1"), "Invalid end of file\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        write_grids({c.text});
        // The build ends the process with code 254, so it runs in a child process and the test
        // program carries on with the next case.
        EXPECT_EXIT(build_and_reload({&item_grid_res}), testing::ExitedWithCode(254), c.message);
    }
}

// The cache's record image with a cell count that is not width x height
// would let the cell readers run past the cells.
TEST_F(ItemGridDeathTest, ACacheWhoseRectangleDisagreesWithItsCellsIsRefused)
{
    write_grids({grid("ODD", 2, 2, "1 2\r\n3 4")});
    build_and_reload({&item_grid_res});
    // The table is taken out of memory, so that the load below has to read the changed cache.
    ObjectRes::destroy_registry();
    item_grid_res.unload();

    const std::string path = "ITEM/itemgrid.bin";
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The length is given because a plain string would end before the zero, and the zero makes
    // sure the whole name matches.
    const size_t name = bytes.find(std::string("ODD\0", 4));
    ASSERT_NE(name, std::string::npos);
    // The name starts two bytes into its record.
    const size_t record = name - 2;
    bytes[record + 35] = 3; // 3 wide with the 4 cells of a 2 x 2 grid
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    ObjectRes::create_registry();
    ObjectRes::register_table(&item_grid_res, 2);
    // 3 x 2 asks for 6 cells where the record counts 4, and the load stops with a message that
    // names the table.
    EXPECT_EXIT(ObjectRes::load_level(2), testing::ExitedWithCode(254), "itemgrid");
}

} // namespace
