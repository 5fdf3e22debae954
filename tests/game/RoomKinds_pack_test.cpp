// The demo pack's room kinds with the furniture their guests' activities
// look for: for every kind, a room of it made from a layout on the inn's
// lobby, with the room area the activity uses, takes each of those items
// through the floor's own checks, and the room's own look-ups then find
// them by the class or type the activity asks for. A guest sent to the
// games and club rooms, the four service rooms, a meeting room's hourly
// area, a lounge and a gym runs its activity there through the unit tick,
// through the rooms' and areas' doorways, and pays where the stay is
// paid. The spa's firm row makes a spa, whose rooms are the spa's kinds and
// whose guests pay its fee on entering.
#include "PackTablesTest.h"
#include "UnitPaths.h"

#include "activities/ActivityTypes.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "firms/Customer.h"
#include "flow/TriggerList.h"
#include "support/TestClock.h"

#include "firms/Firm.h"
#include "firms/FirmKinds.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "flow/Game.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"
#include "support/TestParty.h"
#include "support/TestRoom.h"
#include "tables/FirmDefTables.h"
#include "units/OrderQueue.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"
#include "units/UnitTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// An item the activity asks the room for: its definition, and the class
// or the type it is asked by (0 for the other).
struct Need
{
    const char* code;
    int32_t item_class;
    int32_t item_type;
};

struct KindCase
{
    const char* what; // the activity that looks
    int32_t kind;     // the room kind
    int32_t area;     // the room area kind the items stand in, 0 = the room itself
    std::vector<Need> needs;
    const char* set = nullptr; // an item set the activity seats guests at
};

// Classes and types as the activities of the guests name them.
const std::vector<KindCase>& cases()
{
    static const std::vector<KindCase> all = {
        {"bar visit and its table games",
         4,
         0,
         {{"DEMO\\GAMETABLE01", 0, 35},
          {"DEMO\\JUKEBOX01", 91, 0},
          {"DEMO\\POOLTABLE01", 0, 122},
          {"DEMO\\CUERACK01", 0, 121}}},
        {"facility visit: the desk and the gym's machines",
         5,
         0,
         {{"DEMO\\FACDESK01", 40, 0}, {"DEMO\\TREADMILL01", 62, 0}, {"DEMO\\WEIGHTS01", 61, 0}}},
        {"men's sauna area",
         5,
         18,
         {{"DEMO\\SAUNAM01", 0, 171},
          {"DEMO\\STEAMROOM01", 0, 172},
          {"DEMO\\COOLBATH01", 0, 148},
          {"DEMO\\TRAY01", 0, 156}}},
        {"women's sauna area", 5, 19, {{"DEMO\\SAUNAM01", 0, 171}, {"DEMO\\COOLBATH01", 0, 148}}},
        {"men's changing area", 5, 20, {{"DEMO\\SHOWER01", 0, 145}}},
        {"women's changing area", 5, 21, {{"DEMO\\SHOWER01", 0, 145}}},
        {"solarium", 5, 22, {{"DEMO\\SUNBED01", 6, 20}}},
        {"steam bath", 5, 23, {{"DEMO\\STEAMBATH01", 0, 107}}},
        {"gym circuit",
         5,
         24,
         {{"DEMO\\ROWER01", 0, 205}, {"DEMO\\BIKE01", 0, 199}, {"DEMO\\TREADMILL01", 62, 0}}},
        {"plunge and shower", 5, 25, {{"DEMO\\COLDPLUNGE01", 0, 279}, {"DEMO\\SHOWER01", 0, 145}}},
        {"hot tub", 5, 26, {{"DEMO\\HOTTUB01", 3, 6}}},
        {"tanning", 5, 27, {{"DEMO\\TANNING01", 0, 285}}},
        {"massage chair", 5, 28, {{"DEMO\\MASSAGECHAIR01", 15, 229}}},
        {"whirlpool", 5, 29, {{"DEMO\\WHIRLPOOL01", 0, 233}}},
        {"meeting",
         6,
         30,
         {{"DEMO\\MEETTABLE01", 31, 112},
          {"DEMO\\LECTERN01", 31, 114},
          {"DEMO\\PROJSCREEN01", 0, 113},
          {"DEMO\\FLIPCHART01", 0, 110},
          {"DEMO\\WHITEBOARD01", 0, 111},
          {"DEMO\\PROJECTOR01", 0, 381},
          {"DEMO\\COPIER01", 0, 57},
          {"DEMO\\PHONE01", 0, 59},
          {"DEMO\\TRAY01", 0, 156},
          {"DEMO\\VENDING01", 52, 52}},
         "DEMO\\MEETSET01"},
        {"hourly area stay",
         6,
         31,
         {{"DEMO\\PRINTER01", 0, 62}, {"DEMO\\TRAY01", 0, 156}, {"DEMO\\VENDING01", 52, 0}}},
        {"lounge stay",
         32,
         32,
         {{"DEMO\\LOUNGETABLE01", 0, 402},
          {"DEMO\\LOUNGECHAIR01", 43, 397},
          {"DEMO\\MAGAZINES01", 23, 95},
          {"DEMO\\NEWSPAPERS01", 23, 96},
          {"DEMO\\TV01", 0, 61},
          {"DEMO\\TRAY01", 0, 156},
          {"DEMO\\VENDING01", 52, 0}},
         "DEMO\\LOUNGESET01"},
        {"games room stay",
         7,
         0,
         {{"DEMO\\CHAIR01", 11, 0},
          {"DEMO\\ARMCHAIR01", 43, 0},
          {"DEMO\\GAMETABLE01", 0, 35},
          {"DEMO\\JUKEBOX01", 91, 351},
          {"DEMO\\DARTBOARD01", 0, 118},
          {"DEMO\\VENDING01", 52, 0},
          {"DEMO\\CONSOLE01", 53, 0}}},
        {"club room visit and its table games",
         8,
         0,
         {{"DEMO\\CHAIR01", 11, 0},
          {"DEMO\\ARMCHAIR01", 43, 0},
          {"DEMO\\JUKEBOX01", 91, 0},
          {"DEMO\\VENDING01", 52, 0},
          {"DEMO\\POOLTABLE01", 0, 122},
          {"DEMO\\SNOOKER01", 0, 123},
          {"DEMO\\CUERACK01", 0, 121}}},
        {"swim in a room",
         9,
         0,
         {{"DEMO\\POOLCHAIR01", 11, 223},
          {"DEMO\\DECKCHAIR01", 11, 224},
          {"DEMO\\POOLSTEPS01", 81, 297},
          {"DEMO\\POOLLADDER01", 81, 304},
          {"DEMO\\POOLEXIT01", 81, 299}}},
        {"pool room stay: reading and seats",
         10,
         0,
         {{"DEMO\\BOOKSHELF01", 23, 94},
          {"DEMO\\MAGAZINES01", 23, 95},
          {"DEMO\\NEWSPAPERS01", 23, 96},
          {"DEMO\\CHAIR01", 11, 0},
          {"DEMO\\ARMCHAIR01", 43, 0},
          {"DEMO\\HOTTUB01", 3, 6}},
         "DEMO\\READSET01"},
        {"spa visit", 11, 0, {{"DEMO\\SPABATH01", 99, 0}, {"DEMO\\CASHDESK01", 10, 0}}},
        {"beauty salon visit", 12, 0, {{"DEMO\\SALON01", 100, 0}, {"DEMO\\CASHDESK01", 10, 0}}},
        {"massage visit", 13, 0, {{"DEMO\\MASSAGE01", 101, 0}, {"DEMO\\CASHDESK01", 10, 0}}},
        {"sauna visit", 14, 0, {{"DEMO\\SAUNA01", 102, 0}, {"DEMO\\CASHDESK01", 10, 0}}},
        {"equipment use", 24, 0, {{"DEMO\\WEIGHTS01", 61, 0}, {"DEMO\\TREADMILL01", 62, 0}}},
        {"hot tub visit", 26, 0, {{"DEMO\\HOTTUB01", 3, 6}}},
        {"restaurant's buffet", 2, 0, {{"DEMO\\BUFFET01", 71, 270}}},
    };
    return all;
}

struct Rect
{
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class RoomKindsPackTest : public pack_tables::PackTablesTest
{
protected:
    Firm* inn = nullptr;

    void SetUp() override
    {
        PackTablesTest::SetUp();
        start_test_clock(2718, 600.0f);
        group_list.get(group_list.add_new("", "", 0.0f))->cash = 1.0e7f;
        new_inn();
    }
    // Another open inn of the group, with its own empty floors.
    void new_inn()
    {
        const int32_t group = inn ? inn->group : group_list.count();
        inn = firm_list.get(firm_list.append(new Firm()));
        inn->group = group;
        inn->init(firm_res.find("DEMOINN"));
        inn->state = Firm::state_open;
    }
    void TearDown() override
    {
        trigger_list.free_all();
        clear_town_customers();
        unit_test::free_unit_paths();
        free_test_rooms();
        unit_array.free_all();
        item_set_array.clear();
        item_array.clear();
        floor_list.free();
        firm_list.clear();
        group_list.clear();
        OpinionList::clear();
        PackTablesTest::TearDown();
    }

    // A room of the kind, w x h cells, at the first place of the floor that
    // the whole check allows; none when there is none.
    Room* room_on(Floor& f, int32_t kind, int32_t w, int32_t h)
    {
        Layout& l = *layout_list.get(inn->new_layout(kind));
        l.width = w, l.height = h;
        for (int32_t y = 1; y < f.height; ++y)
            for (int32_t x = 1; x < f.width; ++x)
                if (f.check_new_room(x, y, 0.0f, l.number))
                    return room_list.get(f.add_room_from_layout(x, y, 0.0f, l.number));
        return nullptr;
    }

    // The item of that definition put down where the floor's checks first
    // allow it inside the room (in its area of that layout area, or outside
    // areas with 0), as the item cursor puts it; the room's copy, none when
    // no cell takes it.
    static Item* place(Floor& f, Room& r, int32_t def, int32_t area, std::string& why)
    {
        const ItemDef* d = item_res.row(def);
        if (!d)
            return nullptr;
        float box[6];
        std::memcpy(box, d->box, sizeof box);
        const int32_t w = std::max(1, static_cast<int32_t>(box[3]) / 32);
        const int32_t h = std::max(1, static_cast<int32_t>(box[4]) / 32);
        for (int32_t y = r.y + 1; y + h <= r.y + r.height - 1; ++y)
            for (int32_t x = r.x + 1; x + w <= r.x + r.width - 1; ++x) {
                std::unique_ptr<Item> t(ItemArray::create_item(def));
                t->init(def);
                t->floor = f.number;
                t->room_area = area;
                t->set_rect_fields(x, y, x + w - 1, y + h - 1);
                f.grid_point_to_world(static_cast<float>(x) + static_cast<float>(w) / 2.0f,
                                      static_cast<float>(y) + static_cast<float>(h) / 2.0f,
                                      t->position.x, t->position.y);
                t->position.z = f.position.z;
                if (!f.check_item_with_room(*t, r.layout, area, false, false)) {
                    why = game.help_text;
                    continue;
                }
                // Guests must reach every place of it from inside the room,
                // and from inside its area (off every area's cells for an
                // item of none): an area's wall ring is no floor to stand on.
                // No other item's place nor this one's stands on another.
                bool free = true;
                const auto meets = [](const Rect& a, const Rect& b) {
                    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
                };
                const auto reachable = [&](const Rect& p) {
                    if (p.x1 <= r.x || p.y1 <= r.y || p.x2 >= r.x + r.width - 1 ||
                        p.y2 >= r.y + r.height - 1)
                        return false;
                    for (int32_t k = 1; k <= r.area_count(); ++k) {
                        const RoomArea* a = r.get_area(k);
                        if (!a)
                            continue;
                        if (area != 0 && a->layout_area == area) {
                            if (p.x1 <= a->x1 || p.y1 <= a->y1 || p.x2 >= a->x2 || p.y2 >= a->y2)
                                return false;
                        } else if (meets(p, {a->x1, a->y1, a->x2, a->y2})) {
                            return false;
                        }
                    }
                    return true;
                };
                std::vector<Rect> mine{{x, y, x + w - 1, y + h - 1}};
                for (int32_t n = 1; n <= t->interact_count() && free; ++n) {
                    Rect p;
                    t->interact_rect(n, f.number, p.x1, p.y1, p.x2, p.y2);
                    free = reachable(p);
                    mine.push_back(p);
                }
                for (int32_t i = r.item_count(); i >= 1 && free; --i) {
                    Item* other = item_array.get(r.item_number(i));
                    if (!other)
                        continue;
                    std::vector<Rect> theirs{
                        {other->rect_x1, other->rect_y1, other->rect_x2, other->rect_y2}};
                    for (int32_t n = 1; n <= other->interact_count(); ++n) {
                        Rect p;
                        other->interact_rect(n, f.number, p.x1, p.y1, p.x2, p.y2);
                        theirs.push_back(p);
                    }
                    for (size_t a = 0; a < mine.size() && free; ++a)
                        for (size_t b = 0; b < theirs.size() && free; ++b)
                            free = (a == 0 && b == 0) || !meets(mine[a], theirs[b]);
                }
                if (!free) {
                    why = "no place of it free inside the room";
                    continue;
                }
                if (f.place_item_checked(*t, r.number) != 1)
                    continue;
                for (int32_t i = r.item_count(); i >= 1; --i)
                    if (Item* it = item_array.get(r.item_number(i)); it && it->def_number == def)
                        return it;
            }
        return nullptr;
    }

    // The pack's item set put down where the floor's checks first allow it
    // inside the room's area of that layout area (or outside areas with 0).
    static bool place_set(Floor& f, Room& r, int32_t row, int32_t area, std::string& why)
    {
        const ItemSetRow* s = item_set_res.row(row);
        if (!s)
            return false;
        const int32_t w = s->width, h = s->height;
        // In an area, off its wall ring and a cell more, so that the seats'
        // places before and behind them lie inside it.
        const int32_t y0 = area != 0 ? r.y + 3 : r.y + 1, x0 = area != 0 ? r.x + 2 : r.x + 1;
        for (int32_t y = y0; y + h <= r.y + r.height - 1; ++y)
            for (int32_t x = x0; x + w <= r.x + r.width - 1; ++x) {
                ItemSet templ;
                templ.init(row);
                for (int32_t i = 0; i < s->members_held(); ++i) {
                    templ.set_item(i, item_array.add_item(s->members[i].def));
                    item_array.get(templ.items[i])->room_area = area;
                }
                templ.set_floor_all(f.number);
                float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
                f.grid_point_to_world(static_cast<float>(x), static_cast<float>(y), ax, ay);
                f.grid_point_to_world(static_cast<float>(x + w), static_cast<float>(y + h), bx, by);
                templ.set_position((ax + bx) / 2.0f, (ay + by) / 2.0f, f.position.z);
                templ.set_rect(x, y, x + w - 1, y + h - 1);
                const bool ok = f.check_item_set_with_room(&templ, r.layout, area) != 0 &&
                                f.add_item_set_in_room(templ, r.number) == 1;
                if (!ok)
                    why = game.help_text;
                for (int32_t i = 0; i < s->members_held(); ++i)
                    item_array.remove_item(templ.items[i]);
                if (ok)
                    return true;
            }
        return false;
    }
};

TEST_F(RoomKindsPackTest, EachKindsRoomTakesTheItemsItsActivitiesLookFor)
{
    for (const KindCase& c : cases()) {
        SCOPED_TRACE(c.what);
        // A floor of its own for each kind, so that each room finds room.
        Floor& f = *floor_list.get(floor_list.add_new(floor_res.find("INNLOBBY")));
        f.firm = inn->number;
        const RoomRow* row = room_res.row(c.kind);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->allows_firm_type(inn->type_id())) << "an inn may have it";
        Room* r = room_on(f, c.kind, 14, 11);
        ASSERT_NE(r, nullptr) << "the lobby takes a room of kind " << c.kind;
        EXPECT_EQ(r->type_code, c.kind);
        int32_t area = 0;
        if (c.area != 0) {
            ASSERT_TRUE(room_res.row(c.area)->allowed_in(c.kind)) << c.area;
            const int32_t x1 = r->x + 1, y1 = r->y + 1;
            const int32_t x2 = r->x + r->width - 2, y2 = r->y + r->height - 2;
            ASSERT_EQ(f.check_new_room_area(c.area, x1, y1, x2, y2, r->layout), r->number)
                << game.help_text;
            ASSERT_GE(f.add_room_area_in_room(c.area, x1, y1, x2, y2, r->number), 1);
            const RoomArea* a = r->find_area_of_kind(c.area);
            ASSERT_NE(a, nullptr);
            area = a->layout_area;
        }
        for (const Need& n : c.needs) {
            SCOPED_TRACE(n.code);
            const int32_t def = item_res.find(n.code);
            ASSERT_NE(def, 0) << "an item of the pack";
            const ItemDef& d = *item_res.row(def);
            if (n.item_class != 0)
                EXPECT_EQ(+d.class_id, n.item_class);
            if (n.item_type != 0)
                EXPECT_EQ(+d.type_id, n.item_type);
            const ItemTypeRow* t = item_res.type_row(d.type_id);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(item_type_allows_room(*t, c.area != 0 ? c.area : c.kind));
            std::string why;
            const Item* it = place(f, *r, def, area, why);
            ASSERT_NE(it, nullptr) << "no cell of the room takes it: " << why;
            EXPECT_EQ(it->room_of(), r);
            // What the activity asks the room for now finds an item.
            if (n.item_class != 0)
                EXPECT_NE(r->choose_item_of_class(n.item_class, area != 0 ? 1 : 0), 0)
                    << "class " << n.item_class;
            if (n.item_type != 0)
                EXPECT_NE(r->count_usable_items_of_type(n.item_type), 0) << "type " << n.item_type;
        }
        if (c.set) {
            SCOPED_TRACE(c.set);
            const int32_t row = item_set_res.find(c.set);
            ASSERT_NE(row, 0);
            std::string why;
            EXPECT_TRUE(place_set(f, *r, row, area, why)) << why;
            const int32_t set_class = item_set_res.row(row)->class_id;
            if (c.kind == 32)
                EXPECT_EQ(set_class, 111) << "the lounge's seating groups";
            if (c.kind == 10)
                EXPECT_NE(r->choose_free_seat(), 0) << "a reader's seat at the table";
        }
    }
}

// The spa's row makes a spa firm on its one floor, with the building the
// town sees; a room of a spa kind fits on its floor, a guest room does not
// belong there, and a guest entering pays the spa's fee to it.
TEST_F(RoomKindsPackTest, TheSpaRowMakesASpaWhoseGuestsPayItsFee)
{
    const int32_t row = firm_res.find("DEMOSPA");
    ASSERT_NE(row, 0);
    const FirmDefRow& r = *firm_res.row(row);
    EXPECT_EQ(+r.firm_type, 1u) << "the spa centre";
    EXPECT_NE(+r.base, 0u);
    EXPECT_NE(+r.top, 0u);
    ASSERT_EQ(+r.entrance_count, 1);
    Firm& spa = *firm_list.get(firm_list.add_new(row));
    EXPECT_EQ(typeid(spa), typeid(SpaFirm));
    EXPECT_TRUE(FirmType::is_spa(spa.firm_row));
    ASSERT_EQ(spa.floor_count(), 1);
    Floor& f = *spa.get_floor(1);
    EXPECT_EQ(f.row, floor_res.find("SPALOBBY"));
    EXPECT_NE(f.row_record()->outside_item, 0) << "its storey, seen from the town";
    EXPECT_EQ(spa.entry_price, static_cast<int32_t>(+firm_res.firm_type->row(1)->setup_value))
        << "the spa type's fee";
    EXPECT_GT(spa.entry_price, 0);
    spa.group = inn->group;
    spa.state = Firm::state_open;
    for (int32_t kind : {5, 9, 10, 11, 12, 13, 14})
        EXPECT_TRUE(room_res.row(kind)->allows_firm_type(spa.type_id())) << kind;
    EXPECT_FALSE(room_res.row(1)->allows_firm_type(spa.type_id())) << "no guest rooms";
    Layout& l = *layout_list.get(spa.new_layout(11));
    l.width = 8, l.height = 6;
    int32_t room = 0;
    for (int32_t y = 1; y < f.height && !room; ++y)
        for (int32_t x = 1; x < f.width && !room; ++x)
            if (f.check_new_room(x, y, 0.0f, l.number))
                room = f.add_room_from_layout(x, y, 0.0f, l.number);
    EXPECT_NE(room, 0) << "the spa's floor takes a spa room";

    auto* g =
        dynamic_cast<UnitGuest*>(unit_array.get(unit_array.add_unit(unit_res.find("GUEST_F"), 0)));
    ASSERT_NE(g, nullptr);
    give_test_customer(*g);
    g->firm = spa.number;
    const float before = spa.this_month[0];
    EXPECT_EQ(spa.admit_guest(g->unit_number), 1);
    EXPECT_FLOAT_EQ(spa.this_month[0] - before, static_cast<float>(spa.entry_price));
}

// A guest of the inn sent to a room of each kind that its day plan sends it
// to walks in through the room's door, uses the furniture there through
// the real unit tick, pays the firm and leaves the activity.
TEST_F(RoomKindsPackTest, AGuestRunsEachRoomKindsActivityOnItsFurniture)
{
    const struct
    {
        const char* what;
        int32_t activity;
        int32_t kind;
        std::vector<const char*> items;        // in the room
        int32_t area = 0;                      // the room area the activity claims
        std::vector<const char*> area_items{}; // in that area
        const char* set = nullptr;             // a seating group in that area
        bool pays = true;
    } runs[] = {
        {"games room stay",
         ACT_ROOM7_STAY,
         7,
         {"DEMO\\CHAIR01", "DEMO\\ARMCHAIR01", "DEMO\\GAMETABLE01", "DEMO\\JUKEBOX01",
          "DEMO\\DARTBOARD01", "DEMO\\VENDING01", "DEMO\\CONSOLE01"}},
        {"club room visit",
         ACT_ROOM8_VISIT,
         8,
         {"DEMO\\CHAIR01", "DEMO\\ARMCHAIR01", "DEMO\\JUKEBOX01", "DEMO\\VENDING01"}},
        {"spa", ACT_SERVICE_ROOM_99, 11, {"DEMO\\SPABATH01", "DEMO\\CASHDESK01"}},
        {"beauty salon", ACT_SERVICE_ROOM_99 + 1, 12, {"DEMO\\SALON01", "DEMO\\CASHDESK01"}},
        {"massage room", ACT_SERVICE_ROOM_99 + 2, 13, {"DEMO\\MASSAGE01", "DEMO\\CASHDESK01"}},
        {"sauna", ACT_SERVICE_ROOM_99 + 3, 14, {"DEMO\\SAUNA01", "DEMO\\CASHDESK01"}},
        {"hourly area stay",
         ACT_HOURLY_AREA_STAY,
         6,
         {"DEMO\\FACDESK01"},
         31,
         {"DEMO\\PRINTER01", "DEMO\\TRAY01", "DEMO\\VENDING01"}},
        {"lounge stay",
         ACT_LOUNGE_STAY,
         32,
         {},
         32,
         {"DEMO\\MAGAZINES01", "DEMO\\NEWSPAPERS01", "DEMO\\TRAY01"},
         "DEMO\\LOUNGESET01"},
        {"equipment use",
         ACT_EQUIPMENT_USE,
         24,
         {"DEMO\\WEIGHTS01", "DEMO\\TREADMILL01"},
         0,
         {},
         nullptr,
         false},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        // The lobby of an inn of its own, whose ways the guests walk.
        new_inn();
        Floor& f = *inn->get_floor(1);
        Room* r = room_on(f, run.kind, 10, 10);
        ASSERT_NE(r, nullptr);
        // The way in: a door in the bottom wall, facing into the room; an
        // open room is walked into anywhere.
        const int32_t door_x = r->x + 4, door_y = r->y + r->height - 1;
        if (layout_list.get(r->layout)->enclosure != RoomRow::open) {
            const int32_t d = item_res.find("DEMO\\DOOR01");
            std::unique_ptr<Item> door(ItemArray::create_item(d));
            door->init(d);
            door->floor = f.number;
            door->set_rect_fields(door_x, door_y, door_x, door_y);
            f.grid_to_world(static_cast<float>(door_x), static_cast<float>(door_y),
                            door->position.x, door->position.y);
            door->position.z = f.position.z;
            // As the cursor turns it: along its wall, away from the open side.
            ASSERT_TRUE(f.wall_facing_open_side(door_x, door_y, door->angle1));
            ASSERT_TRUE(f.check_item_with_room(*door, r->layout, 0, false, false))
                << game.help_text;
            ASSERT_EQ(f.place_item_checked(*door, r->number), 1);
        }
        std::vector<Item*> furniture;
        if (run.area != 0) {
            // The area in the room's upper rows, the way in below it free.
            const int32_t x1 = r->x + 1, y1 = r->y + 1;
            const int32_t x2 = r->x + r->width - 2, y2 = r->y + 5;
            ASSERT_EQ(f.check_new_room_area(run.area, x1, y1, x2, y2, r->layout), r->number)
                << game.help_text;
            ASSERT_GE(f.add_room_area_in_room(run.area, x1, y1, x2, y2, r->number), 1);
            const int32_t area = r->find_area_of_kind(run.area)->layout_area;
            // Its doorway in its bottom wall, as an area is walked into.
            const int32_t d = item_res.find("DEMO\\KITCHENDR01");
            std::unique_ptr<Item> way(ItemArray::create_item(d));
            way->init(d);
            way->floor = f.number;
            way->room_area = area;
            way->set_rect_fields(door_x, y2, door_x, y2);
            f.grid_to_world(static_cast<float>(door_x), static_cast<float>(y2), way->position.x,
                            way->position.y);
            way->position.z = f.position.z;
            way->angle1 = 4.712389f;
            ASSERT_TRUE(f.check_item_with_room(*way, r->layout, area, false, false))
                << game.help_text;
            ASSERT_EQ(f.place_item_checked(*way, r->number), 1);
            if (run.set) {
                std::string why;
                ASSERT_TRUE(place_set(f, *r, item_set_res.find(run.set), area, why)) << why;
                for (int32_t i = r->item_count(); i >= 1; --i)
                    if (Item* it = item_array.get(r->item_number(i)); it && it->item_set != 0) {
                        furniture.push_back(it);
                    }
            }
            for (const char* code : run.area_items) {
                std::string why;
                Item* it = place(f, *r, item_res.find(code), area, why);
                ASSERT_NE(it, nullptr) << code << ": " << why;
                furniture.push_back(it);
            }
        }
        for (const char* code : run.items) {
            std::string why;
            Item* it = place(f, *r, item_res.find(code), 0, why);
            ASSERT_NE(it, nullptr) << code << ": " << why;
            furniture.push_back(it);
        }

        auto* g = dynamic_cast<UnitGuest*>(
            unit_array.get(unit_array.add_unit(unit_res.find("GUEST_F"), 0)));
        ASSERT_NE(g, nullptr);
        float wx = 0.0f, wy = 0.0f;
        f.grid_to_world(static_cast<float>(door_x), static_cast<float>(door_y + 3), wx, wy);
        g->set_position(wx, wy, f.position.z);
        g->set_floor_index(f.number);
        g->firm = inn->number;
        Customer* c = town_customer(1, give_test_customer(*g));
        ASSERT_NE(c, nullptr);
        c->income = 30000;
        c->daily_budget = 40000;
        const float income = inn->total[0];
        g->release_order(1);
        g->end_all_actions();
        ASSERT_NE(g->start_action(run.activity, r->number, 5), 0);

        bool used = false;
        std::vector<int32_t> steps;
        int32_t t = 0;
        for (; t < 30000 && g->has_action(run.activity); ++t) {
            game_sys.frame_game_time = 100;
            game_sys.total_game_time += 100;
            game_clock.minute += 0.04f;
            unit_array.tick_all();
            item_array.process();
            // In use: its place taken, or the guest's order to use it begun
            // at its place (a use of a few milliseconds is over within one
            // tick); an order whose place no way leads to ends unbegun.
            const Order* o = g->order_queue ? &g->order_queue->current : nullptr;
            for (const Item* it : furniture)
                used = used || it->occupied_groups != 0 ||
                       (o && o->type == ORDER_USE_ITEM && o->p[0] == it->number && o->p[4] != 0);
            if (g->action.kind != 0 &&
                (steps.empty() || steps.back() != g->action.kind * 1000 + g->action.step)) {
                steps.push_back(g->action.kind * 1000 + g->action.step);
            }
        }
        std::string seq;
        for (int32_t v : steps)
            seq += std::to_string(v) + " ";
        EXPECT_FALSE(g->has_action(run.activity)) << "the activity never ended: " << seq;
        EXPECT_TRUE(used) << "the guest used the room's furniture: " << seq;
        if (run.pays)
            EXPECT_GT(inn->total[0], income) << "and paid the inn: " << seq;
        unit_array.free_all();
    }
}

} // namespace
