// The town of the firm benchmarks: the clock on day 100 at 10:00, the
// generator at the seed, a rich player group, an empty town and hotels of
// one firm row (kind 2), open, each on a floor of its own. Everything is
// taken back at the end, the item table's records and types too.
#pragma once

#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "support/TestRoom.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "firms/DuzavFirm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Town.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"

#include "ilib/Misc.h"

#include <cstdint>

struct HotelBenchTown
{
    int32_t group = 0;
    int32_t firm_row = 0;
    ItemTypeRes types;
    Town* town = nullptr;

    HotelBenchTown(uint32_t seed, bool fast_forward)
    {
        game_clock.day = 100;
        game_clock.first_day = 1;
        game_clock.minute = 600.0f;
        game_sys.fast_forward = fast_forward;
        misc.set_seed(seed);
        group = group_list.add_new("Bench", "B", 1.0e7f);
        group_list.player_group_number = group;
        town = town_array.add_empty();
        firm_row = add_test_firm_row(2);
    }
    ~HotelBenchTown()
    {
        town_array.clear();
        firm_list.clear();
        group_list.clear();
        group_list.player_group_number = 0;
        free_test_rooms();
        floor_list.free();
        item_array.clear();
        item_res.records = nullptr;
        item_res.count = 0;
        item_res.item_type = nullptr;
        clear_test_firm_rows();
        game_sys.fast_forward = false;
    }
    HotelBenchTown(const HotelBenchTown&) = delete;
    HotelBenchTown& operator=(const HotelBenchTown&) = delete;

    // The item table reads these definitions, with empty types.
    void lend_items(ItemDef* defs, int32_t count)
    {
        item_res.records = reinterpret_cast<uint8_t*>(defs);
        item_res.count = count;
        item_res.item_type = &types;
    }
    struct Hotel
    {
        DuzavFirm& firm;
        Floor& floor;
    };
    // A new open hotel of the town with its first floor.
    Hotel add_hotel()
    {
        auto* f = new DuzavFirm();
        firm_list.append(f);
        f->firm_row = firm_row;
        f->group = group;
        f->town = town->index;
        f->state = Firm::state_open;
        town->append_duzav(f->number);
        Floor& floor = *floor_list.get(add_test_floor());
        floor.firm = f->number;
        f->add_floor(floor.number);
        return {*f, floor};
    }
};
