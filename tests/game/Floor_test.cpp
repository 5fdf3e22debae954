// The floor: its factory and kinds, level heights, the point and room
// tests, its ratings, its daily costs, clearing, and its saved form with
// what a load refuses and what it resets.
#include "FloorFixture.h"

#include "firms/Performance.h"
#include "floors/FloorTables.h"
#include "floors/GameFloorServices.h"
#include "items/ItemLeisure.h"
#include "support/TempDir.h"
#include "support/TestRandom.h"
#include "tables/TextureRes.h"
#include "world/WorldView.h"

#include "ilib/Dynarr.h"
#include "ilib/File.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

using namespace floor_test;

// Rows lent to floor_res for the factory, and texture rows to texture_res.
class LentRows
{
public:
    std::vector<FloorRow> rows;
    std::vector<TextureRow> textures;
    LentRows()
    {
        // Room for 16 rows keeps the buffers from moving while a test adds rows, so a pointer
        // already taken into a table stays good up to that number.
        rows.reserve(16);
        textures.reserve(16);
    }
    ~LentRows()
    {
        // The tables only borrow the vectors' memory. This body runs before the vectors are
        // destroyed, so the tables never point at freed rows.
        floor_res.records = nullptr, floor_res.count = 0;
        texture_res.records = nullptr, texture_res.count = 0;
    }
    int32_t add(int32_t kind, int32_t w = 0, int32_t h = 0)
    {
        FloorRow r{};
        // Row numbers count from 1: the size is taken before the push, so the first row gets 1 and
        // the number matches its place in the table.
        r.head.number = static_cast<uint16_t>(rows.size() + 1);
        r.kind = kind, r.width = w, r.height = h;
        rows.push_back(r);
        // The pointer and the count are published again after each push, because a push can move
        // the buffer.
        floor_res.records = reinterpret_cast<uint8_t*>(rows.data());
        floor_res.count = static_cast<int32_t>(rows.size());
        return r.head.number;
    }
    int32_t texture(int32_t surface)
    {
        TextureRow t{};
        t.head.number = static_cast<uint16_t>(textures.size() + 1);
        // The surface decides where a load accepts the texture: the tests below use 0 for a floor,
        // 4 for a ceiling and 1 for an inner wall.
        t.surface = surface;
        textures.push_back(t);
        texture_res.records = reinterpret_cast<uint8_t*>(textures.data());
        texture_res.count = static_cast<int32_t>(textures.size());
        return t.head.number;
    }
};

class FloorTest : public FloorFixture
{
protected:
    // A member of the derived class is destroyed before the FloorFixture base, so the lent tables
    // are already empty when the base's destructor runs.
    LentRows lent;
};

TEST_F(FloorTest, TheFactoryMakesTheRowsKind)
{
    struct Case
    {
        int32_t kind;
        bool made, indoor, open_air, pathways, rooms, land;
    };
    // Kind 0 is the only one with rooms, and kind 2 the only one with pathways and land. Kind 3
    // has a valid row but makes nothing.
    const Case cases[] = {{0, true, true, false, false, true, false},
                          {1, true, false, true, false, false, false},
                          {2, true, false, true, true, false, true},
                          {3, false, false, false, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The caller owns what create returns, so each floor is freed at the end of its round.
        std::unique_ptr<Floor> f(Floor::create(lent.add(c.kind)));
        ASSERT_EQ(f != nullptr, c.made);
        if (!f)
            continue;
        EXPECT_EQ(f->is_indoor(), c.indoor);
        EXPECT_EQ(f->is_open_air(), c.open_air);
        EXPECT_EQ(f->allows_pathways(), c.pathways);
        EXPECT_EQ(f->allows_rooms(), c.rooms);
        EXPECT_EQ(f->is_land(), c.land);
        EXPECT_TRUE(f->allows_items());
        EXPECT_TRUE(f->allows_pool_tiles());
    }
    // A refused add must leave the list's count alone as well as return 0.
    const int32_t before = floor_list.count();
    EXPECT_EQ(floor_list.add_new(lent.add(3)), 0) << "kind 3 makes no floor";
    EXPECT_EQ(floor_list.count(), before);
    EXPECT_EQ(floor_list.add_new(99), 0) << "no row";
    // Forty cells need two sectors of 32, hence 2 tiles across.
    const int32_t n = floor_list.add_new(lent.add(0, 40, 30));
    ASSERT_NE(n, 0);
    EXPECT_EQ(floor_list.get(n)->number, n);
    EXPECT_EQ(floor_list.get(n)->level, 1);
    EXPECT_EQ(floor_list.get(n)->width, 40);
    EXPECT_EQ(floor_list.get(n)->tiles_across, 2);
    // Number 0 stands for no floor, and a number past the end gives null too instead of reading
    // outside the list.
    EXPECT_EQ(floor_list.get(0), nullptr);
    EXPECT_EQ(floor_list.get(n + 1), nullptr);
    floor_list.remove(n);
    EXPECT_EQ(floor_list.get(n), nullptr);
}

TEST_F(FloorTest, LevelsSetTheHeightAndSectorCountsCoverTheCells)
{
    const struct
    {
        int32_t level;
        float z;
    } cases[] = {{1, 18}, {2, 178}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) {
        // The height starts at 99 so that a result of 0 shows it was written. x must come through
        // unchanged, since a level sets only z.
        floor->position = {5, 6, 99};
        floor->set_level(c.level);
        EXPECT_FLOAT_EQ(floor->position.z, c.z) << c.level;
        EXPECT_FLOAT_EQ(floor->position.x, 5);
    }
    // The count is cells / 32 rounded up: 32 cells fit one sector, while the 33rd opens a second.
    EXPECT_EQ(Floor::sector_count_for(32), 1);
    EXPECT_EQ(Floor::sector_count_for(33), 2);
    EXPECT_EQ(Floor::sector_count_for(1), 1);
    EXPECT_EQ(Floor::sector_count_for(0), 0) << "no cells, no tiles";
}

TEST_F(FloorTest, PointsAndRoomsOfTheFloor)
{
    set_test_floor_grid(*floor, 5, 5);
    // The grid is centred on the position. Five cells of 32 units span 160, so the edges lie at 80
    // and -80 and still belong to the floor.
    floor->position = {0, 0, 0};
    for (float d : {80.0f, -80.0f}) {
        EXPECT_TRUE(floor->contains_point(d, 0));
        EXPECT_TRUE(floor->contains_point(0, d));
    }
    for (float d : {80.01f, -80.01f}) {
        EXPECT_FALSE(floor->contains_point(d, 0));
        EXPECT_FALSE(floor->contains_point(0, d));
    }
    auto room = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        return add_test_room(floor->number, x1, y1, x2, y2).number;
    };
    // Corners are inclusive: the first room covers columns and rows 0 to 3, the second 2 to 4, so
    // both hold (3, 3).
    const int32_t a = room(0, 0, 3, 3);
    const int32_t b = room(2, 2, 4, 4);
    const int32_t thin = room(0, 4, -1, 4); // width 0
    EXPECT_EQ(floor->room_at(1, 1), a);
    EXPECT_EQ(floor->room_at(3, 3), b) << "the last room of the list wins";
    EXPECT_EQ(floor->room_at(0, 4), thin) << "a room of width 0 holds its first column";
    // Row 4 is below the first room, column 1 is left of the second, and the thin room holds
    // column 0 alone.
    EXPECT_EQ(floor->room_at(1, 4), 0);
}

TEST_F(FloorTest, RatingsOfTheKinds)
{
    EXPECT_EQ(floor->rating(), 0) << "no items, no stages";
    type(97, 97, 'G');
    const int32_t stage = def(97);
    for (int32_t grade : {50, 50}) {
        // The cast is unchecked; it holds only while the definition made for type 97 produces an
        // ItemStage.
        auto& s = static_cast<ItemStage&>(put(stage, 5, 5, 5, 5));
        // The stage refers to its performance by number, so the performance must be in the global
        // list before the rating is asked for.
        s.performance_number = performance_list.add_new(0, 0);
        PerformanceG& p = *performance_list.get(s.performance_number);
        p.start = 0.0f, p.end = 480.0f; // eight hours at its quality
        p.quality = static_cast<float>(grade);
    }
    // Worked out, 50 x 0.9 is 45 and 75 x 0.2 is 15, which gives 60.
    EXPECT_EQ(floor->rating(), 60) << "quality 50 x 0.9 + (50 + 25) x 0.2";
    // The list is global, so it is emptied here to keep these performances out of later tests.
    performance_list.clear();

    OutdoorFloor yard;
    // This floor is built directly and not by the factory, so its lists have to be made before an
    // item can be added.
    yard.make_lists();
    type(2, 5, 'G');
    for (const auto& [cost, rating] : {std::pair{300000, 100}, std::pair{2857, 0}}) {
        // Both lists are emptied in each round: the yard's list holds item numbers, and one left
        // over would refer to an item that is gone. The rating then rests on a single item's cost.
        item_array.clear();
        yard.items->clear(0);
        const int32_t n = item_array.add_item(def(2, 32, 32, 40, cost));
        yard.items->add(&n);
        EXPECT_EQ(yard.rating(), rating) << cost;
    }
}

TEST_F(FloorTest, DailyCostsBookTheUpkeepWholeOnlyForAnOpenFirm)
{
    type(2, 5, 'G');
    const int32_t d = def(2);
    // Definition numbers count from 1 and the vector from 0.
    tables.defs[static_cast<size_t>(d - 1)].maintenance = 100;
    put(d, 1, 1, 1, 1);
    put(d, 2, 1, 2, 1);
    // Two items at 100 a month make 200, or about 6.67 a day.
    const float day = 200.0f / 30.0f;
    EXPECT_FLOAT_EQ(floor->daily_upkeep(), day);
    // State 2 is not the open state, so the call must book nothing to the firm or its group.
    firm->state = 2;
    floor->daily_costs();
    EXPECT_EQ(firm->this_month[2], 0);
    EXPECT_EQ(group->this_month[2], 0);
    firm->state = Firm::state_open;
    // A month of days books the month's upkeep, not 30 whole parts of it.
    for (int i = 0; i < 30; ++i)
        floor->daily_costs();
    // Thirty bookings of 6.67 add up to 200; dropping the fraction each day would give only 180.
    // The tolerance covers float rounding over the additions.
    EXPECT_NEAR(+firm->this_month[2], 200.0f, 1e-3f);
    EXPECT_NEAR(+group->this_month[2], 200.0f, 1e-3f);
    EXPECT_NEAR(static_cast<float>(group->accounts[0]), -200.0f, 1e-3f);
}

TEST_F(FloorTest, ClearingTwiceIsHarmless)
{
    type(2, 5, 'G');
    put(def(2), 1, 1, 1, 1);
    // The window and the path grid are made so that clear has something of each sort to release.
    floor->add_window();
    floor->create_path_grid();
    floor->clear();
    EXPECT_EQ(floor->cells, nullptr);
    EXPECT_EQ(floor->items, nullptr);
    EXPECT_EQ(floor->window_count, 0);
    EXPECT_EQ(floor->path_grid, nullptr);
    EXPECT_EQ(item_array.get(1), nullptr) << "its items left the item list";
    // The second call meets null pointers and zero counts, and the yard below is cleared without
    // ever having had lists.
    floor->clear();
    OutdoorFloor yard;
    yard.clear();
    yard.clear();
}

std::string bytes_of(const char* path)
{
    // Binary mode keeps line-end translation from changing the bytes that the tests compare and
    // patch by offset.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FloorSaveTest : public FloorTest
{
protected:
    TempDir dir;
    std::string path(const char* name) const { return dir.path() + "/" + name; }
    std::string save(Floor& f, const char* name)
    {
        File out;
        out.create(path(name).c_str(), 1, 0);
        EXPECT_TRUE(f.save(out));
        // The file is closed before it is read back, so that everything written has reached it.
        out.close();
        return bytes_of(path(name).c_str());
    }
    // Returns the floor's own result: 1 when the bytes were accepted, 0 when they were refused.
    int load(Floor& f, const std::string& bytes)
    {
        dir.write("in.sav", bytes);
        File in;
        in.open(path("in.sav").c_str(), 1, 0);
        return f.load(in);
    }
};

TEST_F(FloorSaveTest, ASavedFloorComesBackByteForByte)
{
    // A load checks the saved size against the row, so the row must have the grid's own 32 x 32.
    const int32_t row = lent.add(0, 32, 32);
    floor->row = row;
    type(2, 5, 'G');
    put(def(2), 3, 4, 3, 4);
    // 0x35 has its top bit clear, so the mask a load applies to this byte leaves it as it is.
    cell(7, 7).b[5] = 0x35;
    for (int i = 0; i < 9; ++i)
        floor->add_window();
    floor->windows[3].item = 77;
    floor->pool = 5, floor->own_item = 9, floor->sector_lights_dirty = 1;
    floor->floor_texture = lent.texture(0);
    floor->ceiling_texture = lent.texture(4);
    floor->inner_wall_texture = lent.texture(1);
    floor->build_cell_table();
    floor->create_path_grid();
    const std::string first = save(*floor, "a.sav");
    // The sum is 147 + 7168 + 36 + 64 + 384 = 7799 bytes. Window records are written for the whole
    // capacity of 16, not just for the nine in use.
    ASSERT_EQ(first.size(), 147 + 32 * 32 * 7 + (32 + 4) + 32 + 32 + 16 * 24u)
        << "record, cells, the three lists (one entry), 16 window records";
    Floor back;
    ASSERT_EQ(load(back, first), 1);
    const std::string second = save(back, "b.sav");
    ASSERT_EQ(second.size(), first.size());
    // Looking for the first difference makes a failure report an offset instead of printing two
    // long binary strings.
    size_t differ = 0;
    while (differ < first.size() && first[differ] == second[differ])
        ++differ;
    EXPECT_EQ(differ, first.size()) << "the first differing byte";
    EXPECT_EQ(back.item_count(), 1);
    EXPECT_EQ(back.window_capacity, 16);
    EXPECT_EQ(back.windows[3].item, 77);
    EXPECT_NE(back.path_grid, nullptr) << "made again";
    EXPECT_EQ(back.tiles_across, 1);
}

TEST_F(FloorSaveTest, LoadingResetsRunTimeWordsAndTexturesOfTheWrongSurface)
{
    floor->row = lent.add(0, 32, 32);
    floor->floor_texture = lent.texture(1); // a wall texture
    // Only two texture rows are lent here, so 50 names none.
    floor->ceiling_texture = 50;            // past the table
    floor->inner_wall_texture = lent.texture(1);
    floor->shown = 1, floor->highlighted = 1;
    cell(2, 2).b[5] = 0xFF, cell(2, 2).b[6] = 0xFF;
    // The floor is saved first and its bytes patched afterwards: each offset is one byte of a
    // four-byte word, and 0x11 there makes the word non-zero, so a load that kept it would leave a
    // pointer to nowhere.
    std::string bytes = save(*floor, "a.sav");
    // The light words, the sector and the tiles as a file could hold them.
    for (int at : {74, 78, 82, 86, 119, 123, 127, 131, 135, 139, 143})
        bytes[static_cast<size_t>(at)] = 0x11;
    Floor back;
    ASSERT_EQ(load(back, bytes), 1);
    EXPECT_EQ(back.floor_texture, 0);
    EXPECT_EQ(back.ceiling_texture, 0);
    EXPECT_EQ(back.inner_wall_texture, floor->inner_wall_texture);
    EXPECT_EQ(back.shown, 0);
    EXPECT_EQ(back.highlighted, 0);
    EXPECT_EQ(back.sector, nullptr);
    EXPECT_EQ(back.ambient_light, nullptr);
    EXPECT_EQ(back.directional_light, nullptr);
    EXPECT_EQ(back.reflection_texture, nullptr);
    EXPECT_EQ(back.world_sector, nullptr);
    EXPECT_EQ(back.reserved_words[0], 0);
    EXPECT_EQ(back.get_grid_cell(2, 2)->b[5], 0x7F) << "the always-0 bit is cleared";
    EXPECT_EQ(back.get_grid_cell(2, 2)->b[6], 0x07);
}

TEST_F(FloorSaveTest, ALoadedGridLosesOnlyTheBitsThatAreAlways0)
{
    // Grids of whole runs of eight cells and grids with cells left over.
    const std::pair<int32_t, int32_t> sizes[] = {{32, 32}, {13, 7}, {1, 1}, {3, 5}};
    // A fixed seed gives the same cell bytes on every run, so a failure can be repeated.
    TestRandom random(7);
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        set_test_floor_grid(*floor, w, h);
        floor->row = lent.add(0, w, h);
        for (int32_t i = 0; i < w * h; ++i)
            for (uint8_t& byte : floor->cells[i].b)
                byte = static_cast<uint8_t>(random.next());
        Floor back;
        ASSERT_EQ(load(back, save(*floor, "a.sav")), 1);
        int32_t wrong = 0;
        for (int32_t i = 0; i < w * h; ++i) {
            uint8_t want[7];
            std::memcpy(want, floor->cells[i].b, 7);
            want[5] &= 0x7F;
            want[6] &= 0x07;
            // The counter moves only on a mismatch. Every wrong cell is counted, but only the
            // first three are printed.
            if (std::memcmp(back.cells[i].b, want, 7) != 0 && ++wrong <= 3)
                ADD_FAILURE() << "cell " << i;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(FloorSaveTest, ARefusedLoadKeepsTheFloorAsItWas)
{
    floor->row = lent.add(0, 32, 32);
    floor->add_window();
    const std::string good = save(*floor, "a.sav");
    // Each case changes one four-byte word in a copy of the good file: width at 16, height at 20,
    // window count at 60, capacity at 64. Everything else stays valid, so that word alone causes
    // the refusal.
    auto with = [&](size_t at, int32_t v) {
        std::string b = good;
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    const struct
    {
        std::string bytes;
        const char* what;
    } cases[] = {
        {with(16, 31), "a width other than the row's"},
        {with(20, 4097), "a height past the largest grid"},
        {with(60, 9), "more windows than the capacity"},
        {with(64, 32 * 32 + 9), "a capacity past the cells"},
        {with(60, -1), "a negative window count"},
        {good.substr(0, good.size() - 1), "a cut file"},
        {good.substr(0, 100), "a cut record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Floor back;
        // The number 42 and the null pointers show that nothing was copied into the floor before
        // the whole file had been accepted, even when only the last byte is missing.
        back.number = 42;
        EXPECT_EQ(load(back, c.bytes), 0);
        EXPECT_EQ(back.number, 42);
        EXPECT_EQ(back.cells, nullptr);
        EXPECT_EQ(back.items, nullptr);
    }
    OutdoorFloor yard;
    // An outdoor floor expects a further block that an indoor floor's file lacks, so one kind's
    // file does not load as the other.
    EXPECT_EQ(load(yard, good), 0) << "no 8-byte block after the record";
}

} // namespace

namespace {

using namespace floor_test;

class FloorServicesTest : public FloorFixture
{};

TEST_F(FloorServicesTest, TheEngineReachesTheFocusFloorAndOwners)
{
    install_floor_services(&game_floor_services);
    // Focus 0 means that no floor is current.
    world_view.focus_floor = 0;
    EXPECT_FALSE(floor_services().has_current_floor());
    world_view.focus_floor = floor->number;
    EXPECT_TRUE(floor_services().has_current_floor());
    floor->sector_lights_dirty = 0;
    // The service takes no floor number; it acts on the focus floor, which is why the focus is set
    // first.
    floor_services().floor_mark_refresh();
    EXPECT_EQ(floor->sector_lights_dirty, 1);
    floor_services().floor_rebuild_light();
    EXPECT_EQ(floor_services().floor_owner(floor->number), firm->number);
    // A number with no floor has owner 0.
    EXPECT_EQ(floor_services().floor_owner(999), 0);
    // The focus and the installed services are global, so both are put back before the fixture's
    // floor goes away.
    world_view.focus_floor = 0;
    install_floor_services(nullptr);
}

} // namespace
