// A small game on the demo pack's tables, made through the owners' own
// factories: a town of the demo world with customers and a land, the demo
// inn (its floors, lift, rooms, passes and inbox), items of several classes
// and an item set, layouts with their areas, rooms of four kinds with
// areas, a pool room with its layout's pool, a pathway, units with a tutor and a guest, staff,
// opinions, awards, held messages and a performance. Every list keeps a gap with a freed number in
// its free list where the list has one.
#pragma once

#include "PackBuild.h"
#include "SaveFixture.h"

#include "../game/PackTables.h"
#include "activities/ActivityRecord.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "firms/Package.h"
#include "firms/Performance.h"
#include "firms/Staff.h"
#include "firms/TimedRecord.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/Lift.h"
#include "floors/Stair.h"
#include "flow/AwardList.h"
#include "flow/EconomyIndex.h"
#include "flow/FlowTables.h"
#include "flow/MessageCenter.h"
#include "flow/MessageInbox.h"
#include "flow/TutorUnit.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Pathways.h"
#include "grounds/Place.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"
#include "grounds/Town.h"
#include "ilib/Filetxt.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomKinds.h"
#include "support/TestInstall.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"
#include "tables/FirmDefTables.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"
#include "units/UnitTables.h"
#include "world/World.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace save_test {

// The pack's tables, read once for the program: the games of the tests
// are made and freed on them.
class PackTables
{
public:
    static void load()
    {
        if (loaded_)
            return;
        install_.emplace(TAVRIN_DEMO_PACK_DIR);
        saved_folder_ = std::filesystem::current_path().string();
        std::filesystem::current_path(install_->path());
        pack_tables::load();
        loaded_ = true;
    }
    static void free()
    {
        if (!loaded_)
            return;
        pack_tables::free();
        std::filesystem::current_path(saved_folder_);
        install_.reset();
        loaded_ = false;
    }

private:
    static inline bool loaded_ = false;
    static inline std::optional<TestInstall> install_;
    static inline std::string saved_folder_;
};

// What the small game holds, by number.
struct PackGame
{
    int32_t town = 0;
    int32_t world = 0;
    int32_t firm = 0;
    int32_t land = 0;
    int32_t floor = 0;
    int32_t guest_room = 0;
    int32_t restaurant = 0;
    int32_t bar = 0;
    int32_t area15 = 0;
    int32_t door = 0;
    int32_t desk = 0;
    int32_t gap_item = 0;
    int32_t set = 0;
    int32_t tutor = 0;
    int32_t guest = 0;
    int32_t performance = 0;
    int32_t pool_layout = 0;
    int32_t pool_room = 0;
    int32_t pool = 0;
    int32_t gap_pool = 0;
};

class PackSaveTest : public SaveTest
{
protected:
    static void SetUpTestSuite() { PackTables::load(); }
    static void TearDownTestSuite() { PackTables::free(); }

    ~PackSaveTest() override { game.free_systems(); }

    static int32_t row_of(ObjectRes& table, const char* code)
    {
        const int32_t n = table.find(code);
        EXPECT_NE(n, 0) << code;
        return n;
    }

    PackGame build_pack_game()
    {
        using pack_build::add_layout;
        using pack_build::add_room;
        PackGame g;
        start_game();
        game.souvenirs = 17;
        economy_index.index = 9.5f;

        // The player's group, with a freed number between two groups.
        group_list.add_new("Lakeside", "LAKE", 250000.0f);
        group_list.add_new("Gone", "GONE", 1.0f);
        group_list.add_new("Rival", "RIVAL", 5000.0f);
        group_list.array().remove(2);
        group_list.player_group_number = 1;

        // The demo town in the demo world, a land of its place, customers.
        g.world = world_array.add_new();
        world_array.get(g.world)->load(1, "DEMOW", "DEMOW");
        Town* t = town_array.add_empty();
        g.town = t->index;
        t->town_row = row_of(town_res, "Lakeport");
        t->world = g.world;
        t->population = 12000.0f;
        town_array.current = g.town;
        CustomerFields c{};
        t->customers.add(c);
        t->customers.add(c);
        t->customers.add(c);
        t->customers.remove(2);
        g.land = land_list.add_for_row(0, row_of(land_res, "DEMOLAND1"));

        // The inn: its floors, lift, passes and inbox from its row.
        g.firm = firm_list.add_new(row_of(firm_res, "DEMOINN"));
        Firm* f = firm_list.get(g.firm);
        f->group = 1;
        f->town = g.town;
        // It stands in its town's world, as a town's hotel does.
        f->set_world(world_array.get(g.world));
        t->append_duzav(g.firm);
        g.floor = f->floor_number(1);
        // A gap among the passes, two packages with one removed.
        delete f->passes[1];
        f->passes[1] = nullptr;
        Package weekend;
        std::snprintf(weekend.name, sizeof weekend.name, "%s", "Weekend");
        weekend.price = 300;
        f->add_package(weekend);
        f->add_package(weekend);
        f->remove_package(1);
        f->inbox->receive(std::make_unique<Message>(), true);
        {
            auto m = std::make_unique<Message>();
            m->set_text(1, "Hello");
            f->inbox->receive(std::move(m), false);
        }

        // Items of several classes on the floor, one freed between them.
        auto add_item = [&](const char* code) {
            const int32_t n = item_array.add_item(row_of(item_res, code));
            Item* it = item_array.get(n);
            it->firm = g.firm;
            it->floor = g.floor;
            it->position = {100.0f + 10.0f * n, 80.0f, 0.0f};
            Floor* fl = floor_list.get(g.floor);
            fl->items->add(&n);
            return n;
        };
        g.door = add_item("DEMO\\DOOR01");
        g.gap_item = add_item("DEMO\\PLANT01");
        g.desk = add_item("DEMO\\FDESK01");
        add_item("DEMO\\BED01");
        add_item("DEMO\\LOBBYDR01");
        item_array.remove_item(g.gap_item);
        g.set = item_set_array.add_set(pack_build::demo_set_row());
        item_set_array.add_set(pack_build::demo_set_row());
        item_set_array.remove_set(2);

        // Layouts and rooms of three kinds: a guest room, a restaurant with
        // some of its menu lists, a staffed bar; an area of kind 15.
        const int32_t guest_layout = add_layout(g.firm, 1, 15, 4, 3);
        const int32_t restaurant_layout = add_layout(g.firm, 2, 0, 5, 4);
        const int32_t bar_layout = add_layout(g.firm, 3, 0, 3, 3);
        g.guest_room = add_room(guest_layout, g.floor, 2, 2);
        g.restaurant = add_room(restaurant_layout, g.floor, 8, 2);
        g.bar = add_room(bar_layout, g.floor, 15, 2);
        g.area15 = room_list.get(g.guest_room)->area_number(1);

        // A pool room whose layout's pool of 2 x 2 tiles its room copies;
        // a pool freed after them leaves its number in the free list.
        g.gap_pool = pool_sys.add_pool(0, 0, 0);
        g.pool_layout = add_layout(g.firm, 10, 0, 16, 16);
        g.pool_room = add_room(g.pool_layout, g.floor, 2, 8);
        layout_list.get(g.pool_layout)->add_room_number(g.pool_room);
        layout_list.get(g.pool_layout)->add_pool_tiles(0, 2, 1, 0, 0, 15, 15);
        g.pool = layout_list.get(g.pool_layout)->pool;
        pool_sys.remove_pool(g.gap_pool);

        // Units: a plain one freed, a tutor, a guest with an activity record.
        const int32_t clerk_row = row_of(unit_res, "CLERK_M");
        const int32_t gone = unit_array.add_unit(clerk_row, 0);
        g.tutor = add_tutor_unit();
        unit_array.remove_unit(gone);
        g.guest = unit_array.add_unit(row_of(unit_res, "GUEST_M"), 0);

        // Staff, opinions, awards, messages, a performance.
        staff_list.add_new(3.0f, 'M');
        staff_list.add_new(2.0f, 'F');
        staff_list.remove(1);
        // The first opinion type that has a text on the pack.
        for (int32_t type = 1; type <= Opinion::type_count && OpinionList::count() == 0; ++type) {
            auto o = std::make_unique<Opinion>();
            o->set(type, g.firm, guest_layout, 0, row_of(item_res, "DEMO\\BED01"), 3);
            OpinionList::merge(std::move(o));
        }
        award_list.add(1);
        {
            auto m = std::make_unique<GameMessage>();
            m->set_text(1, "A held message");
            m->set_firm(g.firm);
            message_center.add(std::move(m));
        }
        g.performance = performance_list.add_new(perf_g_res.find("DUO"), g.firm);
        PerformanceG* p = performance_list.get(g.performance);
        p->set_times(600.0f, 720.0f);
        p->performers->add(&g.tutor);
        return g;
    }

    // A tutor (the pack has no unit row of class 9: the test adds one);
    // its number.
    static int32_t add_tutor_unit()
    {
        Unit& u = add_test_unit_of_class(9);
        if (auto* tu = dynamic_cast<TutorUnit*>(&u))
            tu->block.work_item = 7;
        return u.unit_number;
    }
};

} // namespace save_test
