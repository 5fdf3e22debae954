// Firms made from rows written in the test: firm types 1..8 (weights as the
// test asks), floor rows of a storey, an outdoor floor and a land floor,
// item definitions of a lift body and door, a stair, a lobby door, base,
// top and entrance models, and firm rows parsed from their text. Units of
// the test's rows, layouts and rooms on the firm's floors, a player group,
// and every list taken back after each test.
#pragma once

#include "ItemListFixture.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "firms/AdCampaign.h"
#include "firms/Customer.h"
#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "firms/Group.h"
#include "firms/SavedImage.h"
#include "firms/Service.h"
#include "firms/Staff.h"
#include "firms/TimedRecord.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "floors/Lift.h"
#include "floors/Stair.h"
#include "flow/AwardList.h"
#include "flow/EconomyIndex.h"
#include "flow/FlowTables.h"
#include "grounds/Town.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomTables.h"
#include "tables/FirmDefTables.h"
#include "tables/ObjectRes.h"
#include "units/UnitArray.h"

#include "ilib/Filetxt.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace firm_test {

constexpr float quarter = 1.5707964f;

// Floor rows: 1..3 storeys of 32 x 32 cells (their names "F1".."F3"), 4 an
// outdoor floor "OUT", 5 a land floor "LAND".
struct FloorRows
{
    std::vector<FloorRow> rows;

    FloorRows()
    {
        const char* names[] = {"F1", "F2", "F3", "OUT", "LAND"};
        const int32_t kinds[] = {FloorRow::kind_floor, FloorRow::kind_floor, FloorRow::kind_floor,
                                 FloorRow::kind_outdoor, FloorRow::kind_land};
        for (int i = 0; i < 5; ++i) {
            FloorRow r{};
            r.head.number = static_cast<uint16_t>(i + 1);
            std::snprintf(r.head.name, sizeof r.head.name, "%s", names[i]);
            r.kind = kinds[i];
            r.width = r.height = 32;
            r.arrival_x1 = 2, r.arrival_y1 = 3, r.arrival_x2 = 5, r.arrival_y2 = 4;
            rows.push_back(r);
        }
        lend();
    }
    ~FloorRows()
    {
        floor_res.records = nullptr;
        floor_res.count = 0;
    }
    void lend()
    {
        floor_res.records = reinterpret_cast<uint8_t*>(rows.data());
        floor_res.count = static_cast<int32_t>(rows.size());
    }
    FloorRow& row(int32_t n) { return rows[static_cast<size_t>(n - 1)]; }
};

// The text of a firm row of the firm type code: the floors named, lifts of
// (first, last) floor, outdoor floors, entrances of item codes and the path.
struct FirmText
{
    std::string type = "HOTEL2";
    std::string base = "BASE";
    std::string top = "TOP";
    std::vector<std::string> floors = {"F1"};
    std::vector<std::pair<int, int>> lifts;
    std::vector<std::string> outdoors;
    std::vector<std::string> entrances;
    std::vector<std::array<int, 3>> path;
    int enter_index = 0;
    float daily_expense = 0.0f;
    int land_width = 2; // land cells
    int land_height = 2;

    // A firm of kind 7 on the one outdoor floor "OUT", without floors inside.
    static FirmText outdoor_grounds()
    {
        FirmText t;
        t.type = "KIND7";
        t.floors = {};
        t.outdoors = {"OUT"};
        return t;
    }

    std::string text(const std::string& code) const
    {
        std::string t = "FIRMVERSION 1\r\nCode " + code + "\r\nType " + type + "\r\nName " + code +
                        "\r\nSetupCost 1000 DailyExpense " + std::to_string(daily_expense) +
                        " LandWidth " + std::to_string(land_width) + " LandHeight " +
                        std::to_string(land_height) + "\r\nFirmMap NONE\r\nFirmBase " + base +
                        "\r\nFirmTop " + top + "\r\nFloorCount " + std::to_string(floors.size()) +
                        "\r\n";
        for (const std::string& f : floors)
            t += "Floor " + f + "\r\n";
        t += "LiftCount " + std::to_string(lifts.size()) + "\r\n";
        for (const auto& [first, last] : lifts)
            t += "LiftX1 10 LiftY1 10 LiftX2 11 LiftY2 11\r\n"
                 "LiftBodyX1 10 LiftBodyY1 12 LiftBodyX2 11 LiftBodyY2 12\r\n"
                 "LiftDegree 0\r\nLiftBody LIFTBODY\r\nLiftDoor LIFTDOOR\r\n"
                 "LiftStartFloor " +
                 std::to_string(first) + " LiftEndFloor " + std::to_string(last) + "\r\n";
        t += "OutDoorCount " + std::to_string(outdoors.size()) + "\r\n";
        for (const std::string& o : outdoors)
            t += "OutDoorFloor " + o + "\r\nOutDoorOffsetX 100 OutDoorOffsetY -50\r\n";
        t += "FirmEntranceCount " + std::to_string(entrances.size()) + "\r\n";
        for (const std::string& e : entrances)
            t += "FirmEntranceCode " + e +
                 "\r\nFirmEntranceOffsetX 10 FirmEntranceOffsetY 0 FirmEntranceOffsetZ 5\r\n"
                 "FirmEntranceDegree 90\r\n";
        t += "UnitPathPointCount " + std::to_string(path.size()) + "\r\n";
        for (const auto& p : path)
            t += "( " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " +
                 std::to_string(p[2]) + " )\r\n";
        if (!path.empty())
            t += "EnterFirmPathIndex " + std::to_string(enter_index) + "\r\n";
        return t;
    }
};

class FirmFixture : public ::testing::Test
{
public:
    item_test::ItemTables items;
    FloorRows floor_rows;
    // Item definitions.
    int32_t lift_body = 0, lift_door = 0, stair = 0, lobby_door = 0, base = 0, top = 0,
            entrance = 0, plain_door = 0;
    // Weights of the firm types, all 1 unless a test changes them.
    int32_t group = 0;

    void SetUp() override
    {
        game_clock.day = 100;
        game_clock.first_day = 1;
        game_clock.minute = 600.0f;
        game_clock.month_day = 10;
        game_clock.month_mod12 = 0;
        game_sys.total_game_time = 100000;
        economy_index.reset();
        award_list.free();
        // Six award types, for the awards the firms count.
        award_res.open();
        award_res.loaded = 1;
        for (int i = 0; i < 6; ++i)
            award_res.append(nullptr, 0, 0);
        award_list.init();
        lift_body = items.add_def("LIFTBODY").head.number;
        lift_door = items.add_def("LIFTDOOR", 24).head.number;
        stair = items.add_def("STAIR").head.number;
        lobby_door = items.add_def("LOBBYDOOR").head.number;
        base = items.add_def("BASE").head.number;
        top = items.add_def("TOP").head.number;
        entrance = items.add_def("ENTRANCE", 26).head.number;
        plain_door = items.add_def("PLAINDOOR").head.number;
        items.pad_types(1);
        firm_res.open();
        firm_res.loaded = 1;
        const char* types[] = {"SPA",    "HOTEL2", "HOTEL3", "HOTEL4",
                               "HOTEL5", "HOTEL6", "KIND7",  "PLAIN8"};
        for (int t = 0; t < 8; ++t) {
            auto& r = *reinterpret_cast<FirmTypeRow*>(firm_res.firm_type->append(nullptr, 0, 0));
            std::snprintf(r.head.name, sizeof r.head.name, "%s", types[t]);
            r.setup_value = 25;
            for (int i = 0; i < FirmTypeRow::categories; ++i)
                r.weights[i] = 1;
            r.weight_sum = 18;
        }
        firm_res.firm_type->loaded = 1;
        group = group_list.add_new("Test Group", "TG", 1000000.0f);
        group_list.player_group_number = group;
    }
    void TearDown() override
    {
        firm_list.clear();
        group_list.clear();
        group_list.player_group_number = 0;
        staff_list.clear();
        lift_list.free();
        stair_list.free();
        floor_list.free();
        free_test_rooms();
        clear_test_units();
        town_array.clear();
        items.take_back();
        firm_res.unload();
        service_res.unload();
        firm_name_res.unload();
        award_list.free();
        award_res.unload();
        ObjectRes::destroy_registry();
        saved_image::clear_refusal();
    }

    // A firm row parsed from the text; its record number.
    int32_t add_row(const FirmText& t, const char* code = "FIRM")
    {
        const std::string text = t.text(code);
        Filetxt f;
        f.open_memory(text.data(), static_cast<int32_t>(text.size()));
        firm_res.append_parsed(f, 1, 0);
        return firm_res.count;
    }
    // A firm of the row, listed and initialised, in the test's group and
    // town 1.
    Firm& make(int32_t row)
    {
        Firm& f = *firm_list.get(firm_list.add_new(row));
        f.group = group;
        f.town = 1;
        return f;
    }
    Firm& make(const FirmText& t) { return make(add_row(t)); }
    // A firm with no row: listed, not initialised.
    Firm& bare()
    {
        Firm& f = *firm_list.get(firm_list.append(new Firm()));
        f.group = group;
        f.town = 1;
        return f;
    }
    Group& player() { return *group_list.get(group); }

    // A layout of the room kind of the firm with n rooms of w x h cells on
    // floor f of the firm (rooms in a row from cell 1), the layout's quality
    // rating as the rooms' layout rating.
    Layout& layout(Firm& firm, int32_t kind, int32_t rooms, int32_t floor = 1, int32_t w = 4,
                   int32_t h = 4)
    {
        const int32_t n = layout_list.add_new(kind, firm.number);
        firm.add_layout(n);
        Layout& l = *layout_list.get(n);
        const Floor* f = firm.get_floor(floor);
        for (int32_t i = 0; i < rooms && f; ++i) {
            Room& r = add_test_room(f->number, 1 + i * w, 1, i * w + w, h);
            r.layout = n;
            l.add_room_number(r.number);
        }
        return l;
    }
    // Town 1's customers; the town is made bare on first use.
    CustomerList& customers()
    {
        if (!town_array.get(1))
            town_array.add_empty();
        return town_array.get(1)->customers;
    }
    // A customer of town 1; its number.
    int32_t customer(int32_t booked_firm, int32_t members = 0)
    {
        Customer c;
        c.town = 1;
        c.booked_firm = booked_firm;
        c.name[0] = 'A';
        const int32_t n = customers().add(c);
        for (int32_t i = 0; i < members; ++i) {
            Customer m;
            m.town = 1;
            m.leader = n;
            const int32_t k = customers().add(m);
            Customer& lead = *town_customer(1, n);
            if (!lead.party)
                lead.party = std::make_unique<CustomerParty>(CustomerParty{});
            lead.party->members[lead.party->count++] = {0, k};
        }
        return n;
    }
};

} // namespace firm_test
