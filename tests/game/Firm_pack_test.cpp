// The demo pack's firms through the game's own path: the eight firm types
// in record order, the inn on its 2 x 2 land cells made with its floors,
// lift and doors, the grounds firm with its land floor, the hotels' names
// and the three services.
#include "PackTablesTest.h"
#include "firms/FirmKinds.h"
#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "firms/Group.h"
#include "firms/Service.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "floors/Lift.h"
#include "floors/Stair.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/RoomTables.h"
#include "tables/FirmDefTables.h"
#include "tables/ObjectRes.h"
#include "tables/TextureRes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <typeinfo>

namespace {

class FirmPackTest : public pack_tables::PackLevelsTest
{
protected:
    void SetUp() override
    {
        load({}, {&texture_res, &room_res, &item_res, &floor_res, &firm_res, &firm_name_res,
                  &service_res});
    }
    void TearDown() override
    {
        firm_list.clear();
        group_list.clear();
        staff_list.clear();
        item_array.clear();
        lift_list.free();
        stair_list.free();
        floor_list.free();
        PackLevelsTest::TearDown();
    }
};

TEST_F(FirmPackTest, TheEightFirmTypesAreInRecordOrder)
{
    const FirmTypeRes& types = *firm_res.firm_type;
    ASSERT_EQ(types.count, 8);
    const char* codes[] = {"SPA",   "MODERNHOTEL", "CLASSICHOTEL", "INN",
                           "MOTEL", "RESORT",      "GROUNDS",      "PLAIN"};
    for (int32_t n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const FirmTypeRow& t = *types.row(n);
        EXPECT_STREQ(t.head.name, codes[n - 1]);
        EXPECT_GT(+t.reference, 0u);
        if (n >= 2 && n <= 6) {
            EXPECT_GT(+t.weights[0], 0u) << "guest rooms";
            EXPECT_GT(+t.weights[14], 0u) << "the ground floor";
        }
    }
}

TEST_F(FirmPackTest, TheInnIsMadeWithItsFloorsLiftAndEntrance)
{
    const int32_t row = firm_res.find("DEMOINN");
    ASSERT_NE(row, 0);
    const FirmDefRow& r = *firm_res.row(row);
    EXPECT_EQ(+r.firm_type, 4u);
    EXPECT_EQ(+r.land_width, 2);
    EXPECT_EQ(+r.land_height, 2);
    const int32_t n = firm_list.add_new(row);
    Firm& inn = *firm_list.get(n);
    EXPECT_EQ(typeid(inn), typeid(DuzavFirm));
    ASSERT_EQ(inn.floor_count(), 2);
    EXPECT_EQ(inn.get_floor(1)->row, floor_res.find("INNLOBBY"));
    EXPECT_EQ(inn.outdoor_floor_count(), 1);
    EXPECT_EQ(inn.service_count(), service_res.count);
    inn.build_structure();
    ASSERT_EQ(inn.lift_count(), 1);
    const Lift& lift = *inn.get_lift(1);
    EXPECT_NE(item_array.get(lift.car_item), nullptr);
    for (int32_t level = 1; level <= 2; ++level)
        EXPECT_NE(item_array.get(lift.door_items[level - 1]), nullptr) << level;
}

// What the town sees of the inn: the step of its base, its roof and each
// storey's outer walls are items of the pack, and the entrance door stands
// on the lobby's front wall where the lobby's own door is.
TEST_F(FirmPackTest, TheInnShowsItsBaseStoreysRoofAndEntranceFromOutside)
{
    const FirmDefRow& r = *firm_res.row(firm_res.find("DEMOINN"));
    const struct
    {
        const char* part;
        uint32_t def;
        const char* code;
    } parts[] = {{"base", r.base, "DEMO\\SHELLBASE"}, {"top", r.top, "DEMO\\SHELLTOP"}};
    for (const auto& p : parts) {
        SCOPED_TRACE(p.part);
        ASSERT_NE(p.def, 0u);
        EXPECT_EQ(p.def, static_cast<uint32_t>(item_res.find(p.code)));
    }
    Firm& inn = *firm_list.get(firm_list.add_new(firm_res.find("DEMOINN")));
    for (int32_t level = 1; level <= inn.floor_count(); ++level) {
        const FloorRow* f = inn.get_floor(level)->row_record();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(+f->outside_item, item_res.find("DEMO\\STOREY01")) << level;
    }
    // The shell of a storey is as large as its floor's 40 x 30 cells.
    const ItemDef& storey = *item_res.row(item_res.find("DEMO\\STOREY01"));
    const Floor& lobby = *inn.get_floor(1);
    float box[6]; // lower x, y, z, upper x, y, z
    std::memcpy(box, storey.box, sizeof box);
    EXPECT_FLOAT_EQ(box[3] - box[0], float(lobby.width) * 32.0f);
    EXPECT_FLOAT_EQ(box[4] - box[1], float(lobby.height) * 32.0f);
    EXPECT_FLOAT_EQ(box[5], 160.0f);
    // The entrance: a lobby door on the street side, in line with the
    // lobby's door cells.
    ASSERT_EQ(+r.entrance_count, 1);
    const FirmEntrance& e = inn.row_parts()->entrances[0];
    EXPECT_EQ(e.item, static_cast<uint32_t>(item_res.find("DEMO\\LOBBYDR01")));
    const FloorRow& lr = *lobby.row_record();
    EXPECT_FLOAT_EQ(e.x, float(+lr.lobby_door_x2 + 1 + lr.lobby_door_x1 - lobby.width) * 16.0f)
        << "the middle of the door's cells";
    EXPECT_LE(e.y, -float(lobby.height) * 16.0f) << "outside the front wall";
    EXPECT_GE(e.y, -float(lobby.height) * 16.0f - 16.0f) << "against it";
}

TEST_F(FirmPackTest, TheGroundsFirmHasOneLandFloorOnDemoland1sCells)
{
    const int32_t row = firm_res.find("FIRMLAND");
    ASSERT_NE(row, 0);
    const FirmDefRow& r = *firm_res.row(row);
    EXPECT_EQ(+r.firm_type, 7u);
    EXPECT_EQ(+r.land_width, 4);
    EXPECT_EQ(+r.land_height, 4);
    Firm& grounds = *firm_list.get(firm_list.add_new(row));
    EXPECT_EQ(typeid(grounds), typeid(FirmKind7));
    EXPECT_EQ(grounds.floor_count(), 0);
    ASSERT_EQ(grounds.outdoor_floor_count(), 1);
    EXPECT_EQ(grounds.get_outdoor_floor(1)->row_kind(), FloorRow::kind_land);
}

TEST_F(FirmPackTest, HotelNamesLinkTheirTypesAndTheServicesTheirModes)
{
    ASSERT_GE(firm_name_res.count, 5);
    bool per_type[9] = {};
    for (int32_t n = 1; n <= firm_name_res.count; ++n) {
        const FirmNameRow& f = *firm_name_res.row(n);
        ASSERT_GE(+f.firm_type, 2) << f.head.name;
        ASSERT_LE(+f.firm_type, 6) << f.head.name;
        per_type[f.firm_type] = true;
    }
    for (int32_t t = 2; t <= 6; ++t)
        EXPECT_TRUE(per_type[t]) << t;
    // Service n is what the televisions (1..4), the meeting rooms' desks
    // (5..8), the internet levels (9..12) and the wireless network (13) ask
    // for by number.
    ASSERT_EQ(service_res.count, 13);
    const ServiceRow& cable = *service_res.row(1);
    EXPECT_STREQ(cable.head.name, "Cable TV");
    EXPECT_EQ(+cable.cost_mode, Service::per_day);
    EXPECT_EQ(+cable.running_cost, 100);
    EXPECT_EQ(+cable.price, -1) << "no price of its own";
    const ServiceRow& games = *service_res.row(3);
    EXPECT_EQ(+games.cost_mode, Service::per_use);
    EXPECT_EQ(+games.price_mode, Service::per_use);
    EXPECT_EQ(+games.price, 5);
    EXPECT_STREQ(service_res.row(8)->head.name, "Postal");
    EXPECT_STREQ(service_res.row(13)->head.name, "Wireless internet");
    // A firm of the pack gives each a name drawn from its type's rows.
    Firm& inn = *firm_list.get(firm_list.add_new(firm_res.find("DEMOINN")));
    inn.set_name("DEMOINN");
    inn.random_name();
    EXPECT_STRNE(inn.name, "DEMOINN");
}

} // namespace
