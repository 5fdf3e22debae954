// The pool tile's item: its places and their pairs, the pool it belongs to
// with that pool's price and usage, the claimed cells it gives back when it
// goes, its tile number on the model, and its saved block.
#include "ItemPlaceFixture.h"
#include "ItemSaveFile.h"
#include "TableBuild.h"

#include "items/ItemOutdoorFacility.h"

#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "en3d/TextureMgr.h"
#include "grounds/Pool.h"
#include "ilib/ArchiveBytes.h"
#include "tables/TmChangeRes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using item_place_test::cell_at;
using item_place_test::ItemPlaceFixture;
using item_place_test::Spot;

// Places pool tiles on the test floor and links them to pools by number. Tests write masks, cell
// bytes and pool numbers straight into the shared objects, then read the outcome back through the
// item's own methods. Pools sit in pool_sys, outside this class, so TearDown has to empty them for
// the next test.
class PoolTileTest : public ItemPlaceFixture
{
protected:
    void TearDown() override
    {
        // The base goes first, so whatever it does to the placed items still finds the pools and
        // the tile list in place.
        ItemPlaceFixture::TearDown();
        pool_sys.free();
        pool_tile_list.clear();
    }

    // A pool tile at cell (10, 10) whose places 1..n stand on the cells
    // (10 + k, 12), k = 0..n-1, place k + 1 in group `groups[k]`.
    ItemOutdoorFacility& tile(const std::vector<int32_t>& groups, Room* room = nullptr)
    {
        std::vector<Spot> spots;
        for (size_t k = 0; k < groups.size(); ++k) {
            // The offset is counted from the tile's own cell: with k = 0 and 2 rows down, place 1
            // of a tile at (10, 10) stands on (10, 12).
            spots.push_back(cell_at(static_cast<int32_t>(k), 2, 0.0f, groups[k]));
        }
        // 66 and 209 are the class and type that make an ItemOutdoorFacility. A cast to a
        // reference throws when place_at built another class, so a wrong pair ends the test here
        // instead of handing out a bad object.
        return dynamic_cast<ItemOutdoorFacility&>(
            place_at(add_def(66, 209, spots), 10, 10, 0.0f, room));
    }
    Pool& add_pool(int32_t price = 0)
    {
        // The reference is to the stored pool itself, so a price set through it is the one a tile
        // reads later.
        Pool& p = *pool_sys.get(pool_sys.add_pool(floor->number, 0, 0));
        p.price = price;
        return p;
    }
};

TEST_F(PoolTileTest, PlacesFollowTheirBits)
{
    ItemOutdoorFacility& t = tile({1, 2});
    EXPECT_FALSE(t.type_flag());
    for (int32_t n = 1; n <= 32; ++n) {
        EXPECT_TRUE(t.is_place_free(n)) << n; // nothing takes a place in a new game
    }

    // The masks a saved game brings back.
    const struct
    {
        int32_t place;
        uint32_t bit;
    } cases[] = {{1, 1u}, {2, 2u}, {17, 1u << 16}, {32, 1u << 31}};
    // Place n owns bit n - 1. Starting from a full mask shows that freeing clears that one bit and
    // no other: place 17 must leave 0xFFFEFFFF.
    for (const auto& c : cases) {
        t.place_mask = 0xFFFFFFFFu;
        EXPECT_TRUE(t.is_place_taken(c.place)) << c.place;
        t.free_place(c.place);
        EXPECT_EQ(t.place_mask, ~c.bit) << c.place;
        EXPECT_TRUE(t.is_place_free(c.place)) << c.place;
        EXPECT_FALSE(t.is_place_taken(c.place)) << c.place;
    }

    // Numbers that name no place are neither free nor taken, and free nothing.
    t.place_mask = 0xFFFFFFFFu;
    for (int32_t n : {0, -1, 33}) {
        EXPECT_FALSE(t.is_place_free(n)) << n;
        EXPECT_FALSE(t.is_place_taken(n)) << n;
        t.free_place(n);
    }
    // With the full mask above, a "not free" answer could come from a set bit. With an empty mask
    // it can come only from the check on the number itself.
    t.place_mask = 0;
    for (int32_t n : {0, 33}) {
        EXPECT_FALSE(t.is_place_free(n)) << n;
    }
    EXPECT_EQ(t.place_mask, 0u);
}

TEST_F(PoolTileTest, PairsNeedBothFirstCellsFreeOfItems)
{
    // Four places in four different groups, so the pairs tested here follow the place numbers, 1
    // with 2 and 3 with 4, and not the groups.
    ItemOutdoorFacility& t = tile({1, 2, 3, 4});
    struct Case
    {
        int32_t blocked_place; // 0: none
        uint8_t byte1;
        bool free[4]; // pair_free (1) .. (4)
    };
    // Taken together the rows show that the low five bits of byte 1 block a place, and that one
    // blocked place makes both members of its pair unavailable.
    const Case cases[] = {
        {0, 0x00, {true, true, true, true}},
        {1, 0x01, {false, false, true, true}}, // an item counter in bits 0 to 2
        {2, 0x04, {false, false, true, true}},
        {4, 0x08, {true, true, false, false}}, // bits 3 and 4
        {3, 0x10, {true, true, false, false}},
        {3, 0xE0, {true, true, true, true}}, // the bits above leave it free
    };
    for (const Case& c : cases) {
        for (int32_t k = 0; k < 4; ++k) {
            // The floor is shared by the cases, so the cells are cleared first; otherwise the 0x01
            // left under place 1 would still block its pair in the later rows.
            floor->get_grid_cell(10 + k, 12)->b[1] = 0;
        }
        if (c.blocked_place) {
            // Place 1 is at x = 10, hence the - 1: place 4 lands on cell (13, 12).
            floor->get_grid_cell(10 + c.blocked_place - 1, 12)->b[1] = c.byte1;
        }
        for (int32_t n = 1; n <= 4; ++n) {
            EXPECT_EQ(t.pair_free(n), c.free[n - 1])
                << "place " << n << ", blocked " << c.blocked_place << " with " << int(c.byte1);
        }
    }

    // Units standing on the cells do not block the pair.
    for (int32_t k = 0; k < 4; ++k) {
        floor->get_grid_cell(10 + k, 12)->b[1] = 0;
        // Byte 4 holds units in its low half and claims in its high half, so 0x31 is one unit and
        // three claims; pair_free must look at neither.
        floor->get_grid_cell(10 + k, 12)->b[4] = 0x31;
    }
    EXPECT_TRUE(t.pair_free(3));
}

TEST_F(PoolTileTest, PairsWithoutAPlaceOrAFloorAreNotFree)
{
    ItemOutdoorFacility& t = tile({1, 2, 3}); // place 3's partner has no position
    EXPECT_TRUE(t.pair_free(1));
    EXPECT_FALSE(t.pair_free(3));
    EXPECT_FALSE(t.pair_free(4));
    EXPECT_FALSE(t.pair_free(0));
    EXPECT_FALSE(t.pair_free(33));

    // A place whose first cell lies off the grid.
    ItemOutdoorFacility& edge = dynamic_cast<ItemOutdoorFacility&>(place_at(
        add_def(66, 209, {cell_at(0, 0, 0.0f, 1), cell_at(0, 1, 0.0f, 2)}), grid - 1, grid - 2));
    EXPECT_TRUE(edge.pair_free(1));
    // The places were in rows grid - 2 and grid - 1; two cells further they are in rows grid and
    // grid + 1, past the last one. The answer changes at once because it is worked out from the
    // current position.
    edge.position.y += 2 * Floor::cell_size;
    EXPECT_FALSE(edge.pair_free(1));

    // No floor has this number, so there are no cells to look at and the pair counts as not free.
    t.floor = floor_number + 1;
    EXPECT_FALSE(t.pair_free(1));
}

TEST_F(PoolTileTest, PriceAndUsageGoThroughThePool)
{
    Pool& room_pool = add_pool(40);
    Pool& floor_pool = add_pool(25);
    struct Case
    {
        const char* where;
        bool in_room;
        int32_t room_pool, floor_pool;
        int32_t pool, price;
    };
    // The last row uses number 9, which add_pool did not hand out: pool_number() still reports it,
    // while the price falls back to 0 and there is no linked object.
    const Case cases[] = {
        {"room with a pool", true, room_pool.number, floor_pool.number, room_pool.number, 40},
        {"room without one", true, 0, floor_pool.number, 0, 0}, // the room decides
        {"floor with a pool", false, room_pool.number, floor_pool.number, floor_pool.number, 25},
        {"neither", false, 0, 0, 0, 0},
        {"a pool gone", false, 0, 9, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The room is made in the floor cases too, with its pool number set, but the tile is not
        // given it. What counts is the tile's own link to a room.
        Room& r = add_room(0, 0, 30, 30);
        r.pool = c.room_pool;
        floor->pool = c.floor_pool;
        ItemOutdoorFacility& t = tile({1, 2}, c.in_room ? &r : nullptr);
        EXPECT_EQ(t.pool_number(), c.pool);
        EXPECT_EQ(t.price(), c.price);
        Pool* p = pool_sys.get(c.pool);
        EXPECT_EQ(t.linked_object(), p ? p->usage.get() : nullptr);
        if (p) {
            // Guards the comparison above: an existing pool must own a usage object, or two nulls
            // would pass as equal.
            EXPECT_NE(t.linked_object(), nullptr);
        }
    }
}

TEST_F(PoolTileTest, TilesOfOnePoolShareItsPrice)
{
    Pool& p = add_pool(10);
    floor->pool = p.number;
    ItemOutdoorFacility& a = tile({1, 2});
    ItemOutdoorFacility& b = tile({1, 2});
    // set_price returns 1 when a pool took the price. It is stored in the pool, so the second tile
    // sees 75 without being touched.
    EXPECT_EQ(a.set_price(75), 1);
    EXPECT_EQ(p.price, 75);
    EXPECT_EQ(b.price(), 75);
    EXPECT_EQ(b.linked_object(), a.linked_object());

    // Without a pool the call returns 0 and the old pool keeps 75. The tile holds no copy of the
    // price, so it now reads 0.
    floor->pool = 0;
    EXPECT_EQ(a.set_price(5), 0);
    EXPECT_EQ(p.price, 75);
    EXPECT_EQ(a.price(), 0);
}

TEST_F(PoolTileTest, DeinitGivesBackTheClaimedCells)
{
    // Places 1 and 2 in group 1, the last two in group 2.
    ItemOutdoorFacility& t = tile({1, 1, 2, 2});
    // Copied now because t must not be used once the item has been removed.
    const int32_t number = t.number;
    for (int32_t k = 0; k < 5; ++k) {
        floor->get_grid_cell(10 + k, 12)->b[4] = 0x21; // two claims, one unit
    }
    // Group g is bit g - 1, so this claims group 2, which is cells x = 12 and 13. There one claim
    // goes, 0x21 to 0x11, and the unit in the low half stays. The fifth cell belongs to no place
    // and must not change.
    t.claimed_groups = 1u << 1;
    t.deinit();
    // The cleared mask is what makes a second deinit harmless; with the bit still set, the removal
    // below would take 0x11 down to 0x01.
    EXPECT_EQ(t.claimed_groups, 0u);
    const uint8_t after[5] = {0x21, 0x21, 0x11, 0x11, 0x21};
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(floor->get_grid_cell(10 + k, 12)->b[4], after[k]) << k;
    }

    // Run again as the item leaves the list: nothing more is given back.
    item_array.remove_item_now(number);
    EXPECT_EQ(item_array.get(number), nullptr);
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(floor->get_grid_cell(10 + k, 12)->b[4], after[k]) << k;
    }

    // A claim on a floor that has gone is simply dropped.
    ItemOutdoorFacility& gone = tile({1, 2});
    gone.claimed_groups = 0x3;
    gone.floor = floor_number + 1;
    gone.deinit();
    EXPECT_EQ(gone.claimed_groups, 0u);
}

TEST_F(PoolTileTest, ReleasedCellsStopAtZeroAndAtTheGrid)
{
    const struct
    {
        uint8_t before, after;
    } cases[] = {{0x10, 0x00}, {0x35, 0x25}, {0x0F, 0x0F}, {0x00, 0x00}, {0xF0, 0xE0}};
    // Releasing takes 0x10 off a cell only while its high half is above zero. For 0x0F a plain
    // subtraction would wrap round to 0xFF and invent claims.
    for (const auto& c : cases) {
        for (int32_t x = grid - 2; x < grid; ++x) {
            floor->get_grid_cell(x, 0)->b[4] = c.before;
        }
        // The corners are inclusive and cut to the grid: of columns grid - 2 to grid + 4 and rows
        // -3 to 0, two cells in row 0 remain.
        floor->release_cells(grid - 2, -3, grid + 4, 0);
        for (int32_t x = grid - 2; x < grid; ++x) {
            EXPECT_EQ(floor->get_grid_cell(x, 0)->b[4], c.after) << int(c.before);
        }
    }
    floor->get_grid_cell(5, 5)->b[4] = 0x10;
    // Cell (5, 5) is one of the corners given, so it would lose its claim if reversed corners were
    // swapped into order.
    floor->release_cells(6, 6, 5, 5); // an empty rectangle
    EXPECT_EQ(floor->get_grid_cell(5, 5)->b[4], 0x10);
}

// ---- the tile number on the model

class PoolTileTextureTest : public test_tables::InstallFolderTest
{
protected:
    std::vector<TextureBasic*> textures;
    Plane plane;
    Actor actor;

    void SetUp() override
    {
        InstallFolderTest::SetUp();
        // Two changes, one per material, each with a texture for codes 7 and 12. Material 2 with
        // code 12 shows the texture named "2_12".
        std::string text = "Code TILE\r\n";
        for (const char* m : {"1", "2"}) {
            text += std::string("ChangeNumber ") + m + " MaterialID " + m + "\r\n";
            for (const char* k : {"7", "12"}) {
                text += std::string("ChangeCode ") + k + " TextureType Bitmap TextureName " + m +
                        "_" + k + " ChangeCodeEnd\r\n";
            }
            text += "ChangeNumberEnd\r\n";
        }
        text += "End\r\n";
        dir.write("RESOURCE/tmchange.res", archive_bytes::reslx({{"TILE.TXT", text}}));
        // The table has to be loaded before the definition below can look up TILE in it.
        build_and_reload({&tm_change_res});
        for (const char* name : {"1_7", "2_7", "1_12", "2_12"}) {
            TextureBasic* t = texture_mgr.create_basic();
            t->set_name(name);
            textures.push_back(t);
        }
        item_res.loaded = 1;
        auto* d = reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        d->class_id = 66;
        d->type_id = 209;
        d->texture_change = tm_change_res.find("TILE");
        plane.init(0, 0, 3, 1);
    }
    void TearDown() override
    {
        // The plane lets go of its materials before the textures they may show are released.
        plane.release();
        for (TextureBasic* t : textures) {
            texture_mgr.release(t);
        }
        item_res.unload();
        InstallFolderTest::TearDown();
    }
    std::vector<std::string> shown() const
    {
        std::vector<std::string> out;
        // Material 1 of the table is index 0 here. Index 2 has no change in the table, so it stays
        // "-" and shows that nothing else is touched.
        for (int m = 0; m < 3; ++m) {
            const Texture* t = plane.materials[m].textures[0];
            out.push_back(t ? t->name : "-");
        }
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(PoolTileTextureTest, BothChangesShowTheTileNumber)
{
    ItemOutdoorFacility t;
    // Rows are numbered from 1, so the count is the number of the row SetUp appended last.
    t.def_number = item_res.count;
    t.set_number(7, true); // no actor yet: only the number is kept
    EXPECT_EQ(t.tile_number, 7);

    actor.main_plane = &plane;
    t.actor = &actor;
    t.set_number(7, true);
    EXPECT_EQ(shown(), (Names{"1_7", "2_7", "-"}));
    // With false the number is stored but the model keeps the old textures until
    // refresh_appearance applies it.
    t.set_number(12, false);
    EXPECT_EQ(shown(), (Names{"1_7", "2_7", "-"}));
    t.refresh_appearance();
    EXPECT_EQ(shown(), (Names{"1_12", "2_12", "-"}));
    // Unlinked so that t is destroyed without a pointer to the fixture's actor.
    t.actor = nullptr;
}

// ---- saved block

class PoolTileSaveTest : public PoolTileTest, public ItemSaveFile
{
public:
    PoolTileSaveTest() : ItemSaveFile("tile.sav") {}
};

TEST_F(PoolTileSaveTest, BlockRoundTrips)
{
    ItemOutdoorFacility t;
    // Places 1, 3 and 32; the claims below are groups 2 and 17. High bits are set in both masks so
    // that a shortened value would show.
    t.place_mask = 0x80000005u;
    t.claimed_groups = 0x00010002u;
    t.tile_number = 200;
    write(t);
    // The plain item's block comes first, then the tile's 9 bytes: two masks of four bytes and one
    // byte for the tile number. 200 fits that byte only when it is unsigned.
    EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 9}));
    ItemOutdoorFacility back;
    ASSERT_EQ(read(back), 1);
    EXPECT_EQ(back.place_mask, 0x80000005u);
    EXPECT_EQ(back.claimed_groups, 0x00010002u);
    EXPECT_EQ(back.tile_number, 200);
}

TEST_F(PoolTileSaveTest, MissingBlockFailsAndKeepsTheFields)
{
    Item plain;
    // A plain Item writes no tile block, so the tile's read finds its own part missing and returns
    // 0.
    write(plain);
    ItemOutdoorFacility t;
    // Values other than the defaults, so that a read which reset the fields before failing would
    // be noticed.
    t.place_mask = 6;
    t.tile_number = 3;
    EXPECT_EQ(read(t), 0);
    EXPECT_EQ(t.place_mask, 6u);
    EXPECT_EQ(t.claimed_groups, 0u);
    EXPECT_EQ(t.tile_number, 3);
}

} // namespace
