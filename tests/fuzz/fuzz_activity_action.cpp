// A guest's saved action stack as a saved unit carries it: the input's
// first byte puts the party's lead in the lobby or in its own room, the
// second is the count of suspended actions, then come the current action
// and the five suspended ones as their 29-byte records. A stack the unit
// loader would refuse (a count past 5, a kind past 79) is refused here too.
// The lead and its companion then run 50 ticks in a small hotel: a lobby
// with a check-in and a billing desk, a guest room behind a type-68 door
// with a double bed, a light switch, a wardrobe, seats, a telephone, a
// book stand, a snack bowl, drinks, a tray, a television, a switched
// device, a desk set with its chair, a game, a shelf, equipment and a
// kind-15 area with its item, so that every script of the guest room and
// the desk meets what it looks for. Beside the room lie a facility with an
// area of each facility kind, a desk and lockers, and a service room with
// the items of its four classes; on the floor stand an attraction, two
// kinds of bench and a type-306 item, so that the away scripts find them,
// and the floor's pathway runs along them (y 28..31) and up between the
// facility and the hall (x 32..35), for the strolls and the attraction.
// Further east lie a hall with a meeting table and its chairs, a lectern
// and its screen, a working area and a lounge with its sofa set, a
// television and a shelf; and a bar with a reception, a counter with its
// stools, a table with its chairs and a class-91 item. North of the lobby
// lie a restaurant with a reception, a kitchen area with its serving item
// and a station, a table with its chairs, a cash desk and a self-service
// counter; and a billiard room with a pool table, a snooker table and a
// cue rack. West of the guest room a lift (its car on cells 1..3 x 5..7,
// its doors at (2, 4)) and a stair (its items at (2, 9)) lead to level 2,
// an empty floor above; the lifts and stairs step with the units.
#include "FuzzSupport.h"

#include "activities/GuestActivityTable.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/Lift.h"
#include "floors/Stair.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "items/ItemCounters.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "support/TestParty.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"
#include "tables/InteractionScriptRes.h"
#include "tables/TaskRes.h"
#include "units/UnitAction.h"
#include "units/UnitGuest.h"
#include "units/UnitTables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr float cell = Floor::cell_size;
constexpr int32_t stack_bytes = 2 + 6 * static_cast<int32_t>(sizeof(UnitActionRecord));

float at(int32_t c)
{
    return (static_cast<float>(c) + 0.5f) * cell;
}

// The tables every input shares, made once: motion types, the scripts the
// items and the guests play, the task rows, the guest's unit row.
struct Tables
{
    std::vector<ItemDef> defs;
    std::vector<std::vector<ItemInteract>> spots;
    ItemTypeRes types;
    int32_t use_script = 0;

    Tables()
    {
        m_type_res.loaded = 1;
        const char* motions[] = {"MT1",  "Stand", "MT3",  "MT4",  "MT5",  "MT6",
                                 "MT7",  "MT8",   "MT9",  "MT10", "MT11", "MT12",
                                 "Walk", "Run",   "MT15", "MT16", "Sit",  "Lie"};
        for (const char* m : motions) {
            auto* r = reinterpret_cast<MTypeRecord*>(m_type_res.append(nullptr, 0, 0));
            std::snprintf(r->head.name, sizeof r->head.name, "%s", m);
        }
        m_type_res.rebuild_indexes();
        m_type_res.sort_name_index();
        interaction_script_res.loaded = 1;
        use_script = script("Code Use InteractionStageBegin InteractionFlag Durational "
                            "UnitAnimation Stand InteractionStageEnd");
        for (const char* s :
             {"Code ChangeClothes InteractionStageBegin UnitAnimation Stand UnitClothes Next "
              "InteractionStageEnd",
              "Code PressLiftButton InteractionStageBegin UnitAnimation Stand "
              "InteractionStageEnd",
              "Code MobilePhone InteractionStageBegin UnitAnimation Stand InteractionStageEnd",
              "Code ReadBook InteractionStageBegin UnitAnimation Stand InteractionStageEnd",
              "Code TakeRest InteractionStageBegin UnitAnimation Sit InteractionStageEnd",
              "Code Talk InteractionStageBegin UnitAnimation Stand InteractionStageEnd",
              "Code Hug InteractionStageBegin UnitAnimation Stand InteractionStageEnd"})
            script(s);
        task_res.loaded = 1;
        for (int32_t n = 1; n <= UnitAction::max_kind; ++n) {
            auto* r = reinterpret_cast<TaskRow*>(task_res.append(nullptr, 0, 0));
            r->max_uses = n == 9 ? 0 : 9999;
            r->min_duration = 1;
            r->max_duration = 3;
        }
        // Task group 2: the facility uses 47 to 55, equally likely.
        TaskGroup& group = task_res.summary[1];
        for (int32_t n = 47; n <= 55; ++n) {
            task_res.row(n)->weight = 10;
            task_res.row(n)->group = 2;
            group.rows[group.count++] = n;
            group.weight_sum += 10;
        }
        add_test_unit_row("GUEST", 1);
        defs.reserve(96);
        spots.reserve(96);
        // The lent definitions go back before the tables let go of theirs.
        std::atexit([] {
            item_array.clear();
            item_res.before_load();
            item_res.records = nullptr;
            item_res.count = 0;
            item_res.item_type = nullptr;
        });
    }
    static int32_t script(const std::string& text)
    {
        Filetxt t;
        t.open_memory(text.data(), static_cast<int32_t>(text.size()));
        interaction_script_res.append(&t, 1, 1);
        return interaction_script_res.count;
    }
    // Definition of the class and type with positions of types 1 to 3 on
    // three sides and one more of type 1; the doors' four in their order.
    int32_t def(int32_t class_id, int32_t type_id)
    {
        for (const ItemDef& d : defs)
            if (d.class_id == class_id && d.type_id == type_id)
                return d.head.number;
        ItemDef d{};
        d.head.number = static_cast<uint16_t>(defs.size() + 1);
        d.class_id = static_cast<int16_t>(class_id);
        d.type_id = static_cast<int16_t>(type_id);
        d.light_time_number = -1;
        const float sides[4][3] = {{0, -1, 90}, {0, 1, 270}, {-1, 0, 0}, {1, 0, 180}};
        const int32_t kinds[4] = {1, 2, 3, 1};
        std::vector<ItemInteract> list;
        for (int i = 0; i < 4; ++i) {
            ItemInteract p{};
            const float k = class_id == 17 && i >= 2 ? 2.0f : 1.0f;
            const float dx = class_id == 17 ? 0.0f : sides[i][0];
            const float dy = class_id == 17 ? (i % 2 == 0 ? k : -k) : sides[i][1];
            p.x1 = dx * cell - cell / 2, p.y1 = dy * cell - cell / 2;
            p.x2 = p.x1 + cell, p.y2 = p.y1 + cell;
            p.direction = sides[i][2] * 0.017453292f;
            p.group = i + 1;
            p.type = class_id == 17 ? 1 : kinds[i];
            p.script = use_script;
            list.push_back(p);
        }
        d.interact_count = 4;
        d.group_mask = 0xF;
        defs.push_back(d);
        spots.push_back(std::move(list));
        lend();
        return d.head.number;
    }
    void lend()
    {
        item_res.records = reinterpret_cast<uint8_t*>(defs.data());
        item_res.count = static_cast<int32_t>(defs.size());
        item_res.item_type = &types;
        for (size_t i = 0; i < defs.size(); ++i)
            item_res.parts_for(static_cast<int32_t>(i + 1)).interacts = spots[i].data();
    }
};

Tables& tables()
{
    static Tables t;
    return t;
}

// The hotel of one input: its floor, its desks and its furnished room.
struct Hotel
{
    Floor* floor = nullptr;
    Firm* firm = nullptr;
    Room* room = nullptr;
    std::vector<UnitGuest*> party;

    Hotel()
    {
        misc.set_seed(4321);
        game_sys.total_game_time = 100000;
        game_sys.frame_game_time = 100;
        game_sys.speed = 1.0f;
        game_clock.day = 5;
        game_clock.minute = 600.0f;
        firm = firm_list.get(firm_list.append(new Firm()));
        firm->state = Firm::state_open;
        floor = floor_list.get(add_test_floor());
        floor->level = 1;
        floor->firm = firm->number;
        floor->position.z = 40.0f;
        set_test_floor_grid(*floor, 48, 32);
        floor->create_path_grid();
        set_test_floors(*firm, {floor->number});
        for (const auto& [x, mode] : {std::pair{10, 1}, std::pair{20, 2}}) {
            Item* d = place(20, 26, x, 3);
            static_cast<ItemFrontDesk*>(d)->desk_mode = mode;
        }
        room = &add_test_room(floor->number, 4, 10, 19, 25, 1);
        floor->inc_in_room_count(4, 10, 19, 25);
        RoomArea& area = add_test_area(*room, 1, 14, 20, 18, 24, 15);
        floor->inc_area_cover_count(14, 20, 18, 24);
        in_room(place(17, 68, 6, 10));
        const int32_t furniture[][4] = {
            {7, 21, 6, 13},    {22, 86, 8, 11},   {106, 155, 11, 11}, {43, 8, 8, 14},
            {11, 9, 10, 14},   {106, 59, 12, 14}, {106, 90, 6, 17},   {106, 93, 8, 17},
            {106, 91, 10, 17}, {106, 88, 12, 17}, {106, 156, 6, 19},  {15, 61, 8, 21},
            {15, 55, 10, 21},  {106, 92, 6, 23},  {106, 154, 8, 23},  {106, 35, 10, 23},
            {23, 40, 12, 23},  {61, 200, 6, 25},  {62, 201, 8, 25}};
        for (const auto& f : furniture)
            in_room(place(f[0], f[1], f[2], f[3]));
        // The desk set: the desk and its chair; the kind-15 area's items.
        Item* desk = in_room(place(106, 167, 12, 19));
        Item* chair = in_room(place(11, 9, 12, 20));
        const int32_t s = item_set_array.add_set_plain();
        item_set_array.get(s)->set_item(0, desk->number);
        item_set_array.get(s)->set_item(1, chair->number);
        desk->item_set = chair->item_set = s;
        for (const auto& [type, x] : {std::pair{148, 15}, std::pair{207, 16}, std::pair{216, 17}}) {
            Item* it = in_room(place(106, type, x, 22));
            it->room_area = area.layout_area;
        }
        add_away_rooms();
        add_area_rooms();
        add_meal_rooms();
        add_pathway();
        add_upper_level();
        for (int32_t cx : {15, 16}) {
            auto& g = dynamic_cast<UnitGuest&>(add_test_unit(unit_res.count));
            g.set_position(at(cx), at(8), floor->position.z);
            g.set_floor_index(floor->number);
            g.firm = g.home_firm = firm->number;
            g.block.room = room->number;
            g.block.admitted = 1;
            g.release_order(2);
            party.push_back(&g);
        }
        make_test_party(*party[0], {party[1]});
    }
    ~Hotel()
    {
        lift_list.free();
        stair_list.free();
        clear_town_customers();
        clear_test_units_only();
        pathways.free();
        path_tile_list.clear();
        floor->pathway = 0;
        item_set_array.clear();
        item_array.clear();
        free_test_rooms();
        floor_list.free();
        firm_list.clear();
        OpinionList::clear();
    }
    static void clear_test_units_only()
    {
        for (int32_t n = unit_array.count(); n >= 1; --n)
            if (unit_array.get(n))
                unit_array.remove_unit(n);
    }
    // A room of meeting, working and lounge areas, and a bar with a
    // counter and a table.
    void add_area_rooms()
    {
        Room& hall = add_test_room(floor->number, 37, 10, 46, 25, 6);
        floor->inc_in_room_count(37, 10, 46, 25);
        hall.layout = layout_list.add_new(6, firm->number);
        const int32_t kinds[3][3] = {{30, 11, 15}, {31, 16, 19}, {32, 20, 24}};
        RoomArea* areas[3] = {};
        for (int i = 0; i < 3; ++i) {
            auto* la = new LayoutArea;
            la->kind = kinds[i][0];
            la->layout = hall.layout;
            la->price = 20;
            const int32_t n = layout_area_list.add(la);
            areas[i] = &add_test_area(hall, n, 38, kinds[i][1], 45, kinds[i][2], kinds[i][0]);
            floor->inc_area_cover_count(38, kinds[i][1], 45, kinds[i][2]);
        }
        in(hall, place(40, 70, 39, 11), nullptr);
        Item* table = in(hall, place(31, 112, 41, 13), areas[0]);
        Item* chairs[2] = {in(hall, place(11, 30, 40, 13), areas[0]),
                           in(hall, place(11, 30, 42, 13), areas[0])};
        into_set({table, chairs[0], chairs[1]});
        in(hall, place(30, 114, 44, 12), areas[0]);
        in(hall, place(30, 113, 44, 14), areas[0]);
        in(hall, place(20, 110, 39, 14), areas[0]);
        in(hall, place(20, 156, 40, 17), areas[1]);
        Item* sofa = in(hall, place(43, 397, 40, 22), areas[2]);
        Item* low = in(hall, place(20, 402, 41, 22), areas[2]);
        into_set({sofa, low});
        in(hall, place(50, 61, 44, 22), areas[2]);
        in(hall, place(95, 95, 43, 23), areas[2]);

        Room& bar = add_test_room(floor->number, 37, 26, 46, 31, 4);
        floor->inc_in_room_count(37, 26, 46, 31);
        bar.layout = layout_list.add_new(4, firm->number);
        in(bar, place(39, 71, 38, 27), nullptr);
        Item* counter = in(bar, place(1, 40, 41, 28), nullptr);
        into_set({counter, in(bar, place(2, 41, 41, 29), nullptr),
                  in(bar, place(2, 41, 42, 29), nullptr)});
        into_set({in(bar, place(14, 47, 44, 28), nullptr), in(bar, place(11, 30, 44, 29), nullptr),
                  in(bar, place(11, 30, 45, 28), nullptr)});
        in(bar, place(91, 91, 45, 30), nullptr);
    }
    // The restaurant (x 24..34, y 1..8) and the billiard room (x 36..46).
    void add_meal_rooms()
    {
        Room& meal = add_test_room(floor->number, 24, 1, 34, 8, 2);
        floor->inc_in_room_count(24, 1, 34, 8);
        meal.layout = layout_list.add_new(2, firm->number);
        auto* la = new LayoutArea;
        la->kind = 17;
        la->layout = meal.layout;
        RoomArea& kitchen = add_test_area(meal, layout_area_list.add(la), 31, 5, 33, 7, 17);
        floor->inc_area_cover_count(31, 5, 33, 7);
        in(meal, place(39, 71, 25, 2), nullptr);
        in(meal, place(30, 70, 32, 6), &kitchen);
        in(meal, place(30, 82, 33, 7), &kitchen);
        into_set({in(meal, place(14, 46, 28, 4), nullptr), in(meal, place(11, 30, 27, 4), nullptr),
                  in(meal, place(11, 30, 29, 4), nullptr)});
        in(meal, place(10, 90, 25, 7), nullptr);
        in(meal, place(30, 270, 28, 7), nullptr);

        Room& games = add_test_room(floor->number, 36, 1, 46, 8, 8);
        floor->inc_in_room_count(36, 1, 46, 8);
        games.layout = layout_list.add_new(8, firm->number);
        in(games, place(36, 122, 39, 4), nullptr);
        in(games, place(36, 123, 43, 4), nullptr);
        in(games, place(36, 121, 37, 7), nullptr);
    }
    static void into_set(std::initializer_list<Item*> members)
    {
        const int32_t s = item_set_array.add_set_plain();
        int32_t i = 0;
        for (Item* m : members) {
            item_set_array.get(s)->set_item(i++, m->number);
            m->item_set = s;
        }
    }
    static Item* in(Room& r, Item* it, const RoomArea* area)
    {
        it->room = r.number;
        it->room_area = area ? area->layout_area : 0;
        add_test_room_item(r, it->number);
        return it;
    }
    // On the lobby's floor unless another is given.
    Item* place(int32_t class_id, int32_t type_id, int32_t x, int32_t y, Floor* on = nullptr)
    {
        Floor& f = on ? *on : *floor;
        Item* it = item_array.get(item_array.add_item(tables().def(class_id, type_id)));
        it->floor = f.number;
        it->position = {at(x), at(y), f.position.z};
        it->set_rect_fields(x, y, x, y);
        f.items->add(&it->number);
        return it;
    }
    // Level 2, with the lift and the stair up to it.
    void add_upper_level()
    {
        Floor& up = *floor_list.get(add_test_floor());
        up.level = 2;
        up.firm = firm->number;
        up.position.z = 340.0f;
        set_test_floor_grid(up, 48, 32);
        up.create_path_grid();
        firm->add_floor(up.number);
        Lift& lift = *lift_list.get(lift_list.add_new(2));
        lift.firm = firm->number;
        lift.set_floors(1, 2);
        lift.current_floor = 1;
        firm->add_lift(lift.number);
        Item* car = item_array.get(item_array.add_item(tables().def(9, 9)));
        car->floor = floor->number;
        car->position = {at(2), at(6), floor->position.z};
        car->set_rect_fields(1, 5, 3, 7);
        lift.car_item = car->number;
        Stair& stair = *stair_list.get(stair_list.add_new());
        stair.floor = floor->number;
        for (Floor* f : {floor, &up}) {
            lift.set_door_item(f->level, place(16, 9, 2, 4, f)->number);
            (f == floor ? stair.lower_item : stair.upper_item) = place(12, 50, 2, 9, f)->number;
        }
    }
    Item* in_room(Item* it, Room* r = nullptr)
    {
        Room& owner = r ? *r : *room;
        it->room = owner.number;
        add_test_room_item(owner, it->number);
        return it;
    }
    void add_pathway()
    {
        floor->pathway = pathways.add_pathway(floor->number, 0, 0);
        Pathway* p = pathways.get(floor->pathway);
        p->add_tiles(2, 1, p->origin_x, p->origin_y + 28, p->origin_x + 19, p->origin_y + 31);
        p->add_tiles(2, 1, p->origin_x + 32, p->origin_y + 8, p->origin_x + 35, p->origin_y + 31);
    }
    // The facility (x 21..30, y 10..20), the service room (y 22..30) and
    // the floor's own items along y 28.
    void add_away_rooms()
    {
        Room& fac = add_test_room(floor->number, 21, 10, 30, 20, 5);
        floor->inc_in_room_count(21, 10, 30, 20);
        const int32_t kinds[] = {18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
        const int32_t types[] = {171, 172, 0, 0, 0, 107, 205, 279, 6, 285, 229, 233};
        for (int32_t i = 0; i < 12; ++i) {
            const int32_t x = 21 + (i % 4) * 2 + (i >= 8 ? 1 : 0), y = 11 + (i / 4) * 3;
            RoomArea& a = add_test_area(fac, i + 2, x, y, x + 1, y + 1, kinds[i]);
            floor->inc_area_cover_count(x, y, x + 1, y + 1);
            Item* it = in_room(place(kinds[i] == 20 || kinds[i] == 21 ? 17 : 106,
                                     types[i] != 0 ? types[i] : 145, x, y),
                               &fac);
            it->room_area = a.layout_area;
        }
        in_room(place(40, 400, 29, 19), &fac);
        Room& service = add_test_room(floor->number, 21, 22, 30, 30, 11);
        floor->inc_in_room_count(21, 22, 30, 30);
        for (int32_t c = 99; c <= 102; ++c)
            in_room(place(c, 400 + c, 22 + (c - 99) * 2, 24), &service);
        in_room(place(10, 410, 22, 28), &service);
        for (const auto& [type, x] :
             {std::pair{314, 3}, std::pair{225, 7}, std::pair{327, 11}, std::pair{306, 15}})
            place(106, type, x, 28);
    }
};

void check(const UnitGuest& g)
{
    if (g.suspended_count < 0 || g.suspended_count > 5 || g.action.kind < 0 ||
        g.action.kind > UnitAction::max_kind)
        __builtin_trap();
    for (int32_t i = 0; i < g.suspended_count; ++i)
        if (g.suspended_actions[i].kind < 0 || g.suspended_actions[i].kind > UnitAction::max_kind)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    tables();
    if (size < static_cast<size_t>(stack_bytes))
        return 0;
    const bool in_room = data[0] & 1;
    const int32_t count = data[1];
    UnitActionRecord records[6];
    std::memcpy(records, data + 2, sizeof records);
    if (count > 5)
        return 0;
    for (const UnitActionRecord& r : records)
        if (r.kind < 0 || r.kind > UnitAction::max_kind)
            return 0;
    fuzz::guarded([&] {
        Hotel hotel;
        UnitGuest& lead = *hotel.party[0];
        if (in_room)
            lead.set_position(at(7), at(15), hotel.floor->position.z);
        from_record(records[0], lead.action);
        for (int32_t i = 0; i < 5; ++i)
            from_record(records[i + 1], lead.suspended_actions[i]);
        lead.suspended_count = count;
        for (int32_t t = 0; t < 50; ++t) {
            game_sys.total_game_time += 100;
            game_clock.minute += 0.04f;
            lift_list.step_all();
            stair_list.step_all();
            for (auto it = hotel.party.rbegin(); it != hotel.party.rend(); ++it) {
                (*it)->tick();
                check(**it);
            }
        }
    });
    return 0;
}
