// The unit list: the factory's kind for every class id, numbers that wait
// 300000 ms of game time before they name a new unit, removal and the floor's
// counters, the passes of every tick and frame, and the 16-bit limit.
#include "UnitFixture.h"

#include "flow/TutorUnit.h"
#include "ilib/File.h"
#include "savegame/GameSections.h"
#include "support/TempDir.h"
#include "support/TestRandom.h"
#include "units/UnitClass24.h"
#include "units/UnitClasses.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using unit_test::UnitTest;

class UnitArrayTest : public UnitTest
{
public:
    // Class id n of row n.
    void rows_of_every_class()
    {
        // Emptied first, because rows already in the table would shift the numbering. Row n then
        // holds class id n, which lets a test use one number for both.
        unit_res.unload();
        for (int32_t c = 1; c <= 27; ++c)
            add_test_unit_row("CLASS", c);
    }
};

TEST_F(UnitArrayTest, TheFactoryMakesTheKindOfTheClassId)
{
    rows_of_every_class();
    // The first cast that fits names the kind, so a class derived from another listed one has to
    // be asked for before its base. What fits none is a plain unit.
    auto name = [](const Unit* u) -> std::string {
        if (!u)
            return "none";
        if (dynamic_cast<const UnitGuest*>(u))
            return "guest";
        if (dynamic_cast<const TutorUnit*>(u))
            return "tutor";
        if (dynamic_cast<const UnitClass2*>(u))
            return "2";
        if (dynamic_cast<const UnitClass3*>(u))
            return "3";
        if (dynamic_cast<const UnitClass4*>(u))
            return "4";
        if (dynamic_cast<const UnitClass5*>(u))
            return "5";
        if (dynamic_cast<const UnitClass6*>(u))
            return "6";
        if (dynamic_cast<const UnitClass7*>(u))
            return "7";
        if (dynamic_cast<const UnitClass8*>(u))
            return "8";
        if (dynamic_cast<const UnitClass20*>(u))
            return "20";
        if (dynamic_cast<const UnitClass24*>(u))
            return "24";
        return "unit";
    };
    // Indexed by class id. Class 0 has no row here, while class 27 has a row but no kind; both
    // make no unit.
    const std::vector<std::string> want = {
        "none", "guest", "2",     "3",    "4",  "5",    "6",     "7",     "8",     "tutor",
        "unit", "tutor", "tutor", "5",    "5",  "5",    "tutor", "tutor", "tutor", "tutor",
        "20",   "unit",  "tutor", "unit", "24", "unit", "unit",  "none"};
    // Bytes per record by class id: 1855 for what units share, plus the kind's own block. Class 24
    // has 1882, a block of 27; 0 means no record.
    const std::vector<int32_t> sizes = {0,    2202, 1859, 1859, 1859, 1863, 1859, 1863, 1871, 1859,
                                        1855, 1859, 1859, 1863, 1863, 1863, 1859, 1859, 1859, 1859,
                                        1859, 1855, 1859, 1855, 1882, 1855, 1855, 0};
    for (int32_t c = 0; c <= 27; ++c) {
        SCOPED_TRACE(c);
        // create_unit takes a row and record_size_of_class a class id; c serves for both because
        // of rows_of_every_class. The unit is not in the list, so the unique_ptr frees it.
        std::unique_ptr<Unit> u(UnitArray::create_unit(c));
        EXPECT_EQ(name(u.get()), want[size_t(c)]);
        EXPECT_EQ(UnitArray::record_size_of_class(c), sizes[size_t(c)]);
        if (u) {
            EXPECT_EQ(1855 + u->block_size(), sizes[size_t(c)]);
        }
    }
    // A row outside the table makes none.
    EXPECT_EQ(UnitArray::create_unit(0), nullptr);
    EXPECT_EQ(UnitArray::create_unit(unit_res.count + 1), nullptr);
}

TEST_F(UnitArrayTest, AddingNumbersAndInitialisesTheUnit)
{
    UnitRow& r = add_test_unit_row("SCALED", 10);
    r.scale = 2.5f;
    // A new row goes at the end, so the count is its number. r is kept and changed below, so no
    // row is added in between.
    const int32_t row = unit_res.count;
    const int32_t n = unit_array.add_unit(row, 6);
    Unit* u = unit_array.get(n);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->unit_number, n);
    EXPECT_EQ(u->unit_type, row);
    EXPECT_EQ(u->sql_unit, 6);
    EXPECT_FLOAT_EQ(u->scale, 2.5f);
    EXPECT_NE(u->order_queue, nullptr);
    EXPECT_FLOAT_EQ(u->head_turn_rate, 0.01f);

    // A scale of 0 or below is 1.
    for (float bad : {0.0f, -3.0f}) {
        r.scale = bad;
        EXPECT_FLOAT_EQ(unit_array.get(unit_array.add_unit(row, 0))->scale, 1.0f) << bad;
    }
    // A row that makes no unit takes no number.
    const int32_t before = unit_array.count();
    EXPECT_EQ(unit_array.add_unit(999, 0), 0);
    EXPECT_EQ(unit_array.count(), before);
}

TEST_F(UnitArrayTest, AFreedNumberWaitsFiveMinutesOfGameTime)
{
    const int32_t a = add_test_unit(3).unit_number;
    const int32_t b = add_test_unit(3).unit_number;
    unit_array.remove_unit(a);
    EXPECT_EQ(unit_array.get(a), nullptr);
    game_sys.total_game_time += 299999;
    const int32_t c = add_test_unit(3).unit_number;
    EXPECT_GT(c, b) << "not yet: a new, higher number";
    game_sys.total_game_time += 1;
    EXPECT_EQ(add_test_unit(3).unit_number, a) << "after 300000 ms the old number comes back";
    unit_array.remove_unit(a);
    // Queued twice, the number would go to two units, and the two additions below would both get
    // a.
    unit_array.remove_unit(a); // a free slot is left alone
    game_sys.total_game_time += 300000;
    EXPECT_EQ(add_test_unit(3).unit_number, a);
    EXPECT_NE(add_test_unit(3).unit_number, a) << "queued once only";
}

TEST_F(UnitArrayTest, RemovingLeavesTheFloorsCountersOnlyForAShownUnit)
{
    Unit& shown = unit_on_cell(4, 4);
    Unit& hidden = unit_on_cell(6, 6);
    ASSERT_EQ(units_on(4, 4), 1);
    ASSERT_EQ(units_on(6, 6), 1);
    // Its cell was counted when it was placed. That count of 1 must survive both the hiding and
    // the removal.
    hidden.set_hidden(true);
    unit_array.remove_unit(shown.unit_number);
    unit_array.remove_unit(hidden.unit_number);
    EXPECT_EQ(units_on(4, 4), 0);
    EXPECT_EQ(units_on(6, 6), 1) << "a hidden unit touches no counters";
}

// A unit that notes its ticks and frames, and may remove another unit.
class CountingUnit : public Unit
{
public:
    // Shared by the whole class, so the record outlives a unit removed in the middle of a pass;
    // the test clears it first.
    static inline std::vector<int32_t> ticks;
    static inline std::vector<int32_t> frames;
    int32_t removes = 0;
    int periodic_check() override
    {
        ticks.push_back(unit_number);
        // Runs inside tick_all, so the pass has to cope with a slot that empties ahead of it.
        if (removes)
            unit_array.remove_unit(removes);
        return 0;
    }
    void update_held(void*) override { frames.push_back(unit_number); }
};

TEST_F(UnitArrayTest, PassesRunFromTheLastNumberDownAndStampTheTick)
{
    CountingUnit::ticks.clear();
    CountingUnit::frames.clear();
    std::vector<CountingUnit*> units;
    for (int i = 0; i < 4; ++i) {
        // Not deleted here: append hands them to the list, as numbers 1 to 4.
        auto* u = new CountingUnit;
        unit_array.append(u);
        units.push_back(u);
    }
    unit_array.add_blank(); // an empty slot is skipped
    // Unit 4 ticks first and takes 2 away before its turn. units[1] points to nothing valid from
    // then on, so the checks read only units[0] and units[3].
    units[3]->removes = units[1]->unit_number;
    game_sys.total_game_time = 5000;
    unit_array.tick_all();
    EXPECT_EQ(CountingUnit::ticks, (std::vector<int32_t>{4, 3, 1})) << "2 was removed by 4";
    EXPECT_EQ(units[0]->last_tick_time, 5000u);
    EXPECT_EQ(units[3]->last_tick_time, 5000u);
    unit_array.step_all(nullptr);
    EXPECT_EQ(CountingUnit::frames, (std::vector<int32_t>{4, 3, 1}));
    unit_array.free_all();
    EXPECT_EQ(unit_array.count(), 0);
}

// Every listed unit's number by its floor, lowest first, from a walk of the
// whole list.
std::map<int32_t, std::vector<int32_t>> scan_floors()
{
    // Built without the list's own record per floor, so the two can be compared. Walking upward
    // leaves each vector sorted, and the comparison depends on that order.
    std::map<int32_t, std::vector<int32_t>> out;
    for (int32_t n = 1; n <= unit_array.count(); ++n)
        if (Unit* u = unit_array.get(n); u && u->floor != 0)
            out[u->floor].push_back(n);
    return out;
}

TEST_F(UnitArrayTest, EachFloorsUnitsAreThoseAScanFindsThroughMovesFreesAndALoad)
{
    const std::vector<int32_t> floors = {floor->number, add_test_floor(), add_test_floor()};
    auto expect_kept = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto want = scan_floors();
        for (int32_t f : floors) {
            const auto it = want.find(f);
            EXPECT_EQ(unit_array.units_on_floor(f),
                      it == want.end() ? std::vector<int32_t>{} : it->second)
                << "floor " << f;
        }
        EXPECT_TRUE(unit_array.units_on_floor(0).empty()) << "no unit is kept as on no floor";
    };
    TestRandom rng(94);
    for (int i = 0; i < 40; ++i) {
        Unit& u = add_test_unit_of_class();
        if (rng.coin())
            u.set_floor_index(floors[rng.below(3)]);
    }
    expect_kept("made");
    for (int step = 0; step < 300; ++step) {
        const int32_t n = rng.range(1, unit_array.count());
        Unit* u = unit_array.get(n);
        // Of four equal chances one removes, one makes a unit and two move it; a move goes to no
        // floor one time in four.
        switch (rng.below(4)) {
        case 0:
            if (u)
                unit_array.remove_unit(n);
            break;
        case 1:
            game_sys.total_game_time += 300000; // freed numbers serve again
            // A reused low number must land in its place in the floor's ascending list, not at the
            // end.
            add_test_unit_of_class().set_floor_index(floors[rng.below(3)]);
            break;
        default:
            if (u)
                u->set_floor_index(rng.below(4) == 0 ? 0 : floors[rng.below(3)]);
        }
    }
    expect_kept("moved, freed and made again");

    TempDir dir;
    const std::string path = dir / "units.sav";
    const auto before = scan_floors();
    {
        // The braces end the File before the same path is opened for reading.
        File f;
        f.create(path.c_str(), 0, 1);
        ASSERT_TRUE(save_units(f));
    }
    // Emptied first, so what the scan finds after the load can only come from the file.
    unit_array.free_all();
    expect_kept("freed");
    {
        File f;
        f.open(path.c_str(), 0, 1);
        ASSERT_TRUE(load_units(f));
    }
    EXPECT_EQ(scan_floors(), before);
    expect_kept("loaded");
    // From the last number down, so units change floors in falling order and still have to be
    // listed in rising order.
    for (int32_t n = unit_array.count(); n >= 1; --n)
        if (Unit* u = unit_array.get(n))
            u->set_floor_index(floors[size_t(n) % floors.size()]);
    expect_kept("moved after the load");
}

TEST_F(UnitArrayTest, NoNumberAbove65535)
{
    // Blank slots 1 to 65534 leave one number below the limit. Blanks are not taken for freed
    // numbers, or the next unit would get one of them.
    for (int32_t n = 1; n < UnitArray::max_number; ++n)
        unit_array.add_blank();
    const int32_t last = add_test_unit(3).unit_number;
    EXPECT_EQ(last, 65535);
    EXPECT_EQ(unit_array.add_unit(3, 0), 0);
    EXPECT_EQ(unit_array.get(65536), nullptr);
    unit_array.remove_unit(last);
    game_sys.total_game_time += 300000;
    EXPECT_EQ(add_test_unit(3).unit_number, 65535) << "a freed number below the limit serves";
}

} // namespace
