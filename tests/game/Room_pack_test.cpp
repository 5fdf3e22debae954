// The demo pack's room kinds through the game's own path, and a guest room
// of the inn drawn on its lobby floor with its door and bed, paid for.
#include "PackTablesTest.h"
#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/TexDir.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorGridCell.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "flow/Game.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomSector.h"
#include "rooms/RoomTables.h"
#include "support/NullSys3D.h"
#include "support/TestFirm.h"
#include "support/TestInstall.h"
#include "support/TestRoom.h"
#include "tables/FirmDefTables.h"
#include "tables/FoodTables.h"
#include "tables/ObjectRes.h"
#include "tables/TextureRes.h"
#include "units/UnitTables.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

class RoomPackTest : public pack_tables::PackLevelsTest
{
protected:
    void SetUp() override
    {
        load({}, {&texture_res, &room_res, &item_res, &item_set_res, &floor_res, &firm_res});
    }
    // A 6 x 5 guest room of the firm at the first place of the floor that
    // the whole check allows, scanning the floor; none when there is none.
    static Room* guest_room_on(Floor& f, const Firm& firm)
    {
        Layout& l = *layout_list.get(layout_list.add_new(1, firm.number));
        l.width = 6, l.height = 5;
        for (int32_t y = 0; y < f.height; ++y)
            for (int32_t x = 0; x < f.width; ++x)
                if (f.check_new_room(x, y, 0.0f, l.number))
                    return room_list.get(f.add_room_from_layout(x, y, 0.0f, l.number));
        return nullptr;
    }
    void TearDown() override
    {
        item_array.clear();
        floor_list.free();
        free_test_rooms();
        firm_list.clear();
        group_list.clear();
        PackLevelsTest::TearDown();
    }
};

TEST_F(RoomPackTest, TheKindsOfThePackAndTheAreasTheyHold)
{
    ASSERT_EQ(room_res.count, 32);
    const RoomRow& g = *room_res.row(1);
    EXPECT_STREQ(g.head.name, "GUEST");
    EXPECT_STREQ(g.key, "guest room");
    EXPECT_EQ(+g.default_price, 50);
    EXPECT_EQ(+g.min_price, 10);
    EXPECT_EQ(+g.max_price, 200);
    EXPECT_EQ(+g.unlock_cost, 0);
    EXPECT_EQ(+g.min_size, 3);
    EXPECT_EQ(+g.value_base, 10);
    EXPECT_EQ(+g.enclosures, RoomRow::walled);
    EXPECT_EQ(+g.byte1, 196);
    const int32_t inn = firm_res.firm_type->find("INN");
    EXPECT_TRUE(g.allows_firm_type(inn));
    EXPECT_EQ(+g.area_kind_count, 2) << "the bath and the sleeping area";
    const RoomRow& bath = *room_res.row(16);
    EXPECT_STREQ(bath.head.name, "BATH");
    EXPECT_TRUE(bath.allowed_in(1));
    EXPECT_FALSE(bath.allowed_in(2));

    // Every room kind the guests' activities go to and every area kind
    // those rooms hold, with the kinds that may hold each area; the spa
    // firm may have the spa's rooms.
    constexpr int32_t spa = 1;
    const struct
    {
        int32_t kind;
        const char* key;
        std::vector<int32_t> parents;
        bool in_spa;
    } kinds[] = {
        {2, "restaurant", {}, false},
        {3, "dining room", {}, false},
        {4, "bar", {}, false},
        {5, "health club", {}, true},
        {6, "meeting room", {}, false},
        {7, "games room", {}, false},
        {8, "club room", {}, false},
        {9, "indoor pool", {}, true},
        {10, "swimming pool", {}, true},
        {11, "spa", {}, true},
        {12, "beauty salon", {}, true},
        {13, "massage room", {}, true},
        {14, "sauna", {}, true},
        {15, "sleeping area", {1}, false},
        {17, "kitchen", {2}, false},
        {18, "men's sauna", {5}, true},
        {19, "women's sauna", {5}, true},
        {20, "men's changing room", {5, 9, 10}, true},
        {21, "women's changing room", {5, 9, 10}, true},
        {22, "solarium", {5}, true},
        {23, "steam bath", {5}, true},
        {24, "gym", {5}, true},
        {25, "plunge pool", {5}, true},
        {26, "sun lounger", {10, 5}, true},
        {27, "changing booth", {10, 11, 5}, true},
        {28, "massage corner", {5}, true},
        {29, "whirlpool", {5}, true},
        {30, "meeting table", {3, 6}, false},
        {31, "speaker's stand", {3, 6}, false},
        {32, "refreshments", {3, 6, 32}, false},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.key);
        const RoomRow& r = *room_res.row(k.kind);
        EXPECT_STREQ(r.key, k.key);
        EXPECT_TRUE(r.allows_firm_type(inn));
        EXPECT_EQ(r.allows_firm_type(spa), k.in_spa);
        EXPECT_NE(+r.floor_texture, 0);
        EXPECT_LE(+r.min_price, +r.default_price);
        EXPECT_LE(+r.default_price, +r.max_price);
        ASSERT_EQ(+r.parent_count, static_cast<int>(k.parents.size()));
        for (int32_t p : k.parents)
            EXPECT_TRUE(r.allowed_in(p)) << p;
    }
    EXPECT_EQ(+room_res.row(3)->area_kind_count, 3) << "the meeting areas";
    EXPECT_EQ(+room_res.row(5)->area_kind_count, 12) << "the health club's areas";
    EXPECT_EQ(+room_res.row(6)->area_kind_count, 3) << "the meeting areas";
    EXPECT_EQ(+room_res.row(32)->area_kind_count, 1) << "a lounge's seating";
    // Every row is a kind of ours: no placeholder is left.
    for (int32_t n = 1; n <= room_res.count; ++n)
        EXPECT_STRNE(room_res.row(n)->key, ("kind " + std::to_string(n)).c_str()) << n;
}

TEST_F(RoomPackTest, AGuestRoomOfTheInnIsDrawnFurnishedAndPaid)
{
    Group& group = *group_list.get(group_list.add_new("", "", 0.0f));
    Firm& firm = *firm_list.get(firm_list.append(new Firm()));
    firm.firm_row = firm_res.find("DEMOINN");
    firm.state = Firm::state_open;
    firm.group = group.number;
    Floor& lobby = *floor_list.get(floor_list.add_new(floor_res.find("INNLOBBY")));
    lobby.firm = firm.number;
    set_test_floors(firm, {lobby.number});
    Room* made = guest_room_on(lobby, firm);
    ASSERT_NE(made, nullptr) << "the lobby has room for a guest room";
    Room& r = *made;
    Layout& l = *layout_list.get(r.layout);
    EXPECT_EQ(firm.accounts[2], 6 * 5 * 5);

    auto place = [&](const char* code, int32_t x, int32_t y, float dir) {
        const int32_t d = item_res.find(code);
        std::unique_ptr<Item> t(ItemArray::create_item(d));
        t->init(d);
        t->floor = lobby.number;
        t->set_rect_fields(x, y, x, y);
        lobby.grid_to_world(static_cast<float>(x), static_cast<float>(y), t->position.x,
                            t->position.y);
        t->position.z = lobby.position.z;
        t->angle1 = dir;
        if (!lobby.check_item_with_room(*t, l.number, 0, false, false))
            return false;
        return lobby.place_item_checked(*t, r.number) == 1;
    };
    // The door on the top wall, facing into the room; the bed inside.
    EXPECT_TRUE(place("DEMO\\DOOR01", r.x + 2, r.y, 1.5707964f)) << game.help_text;
    EXPECT_TRUE(place("DEMO\\BED01", r.x + 2, r.y + 2, 0.0f)) << game.help_text;
    EXPECT_EQ(r.item_count(), 2);
    EXPECT_EQ(l.item_count(), 2);
    EXPECT_EQ(firm.accounts[2], 6 * 5 * 5 + 150 + 400) << "shell, door and bed";
    EXPECT_EQ(firm.accounts[0], -(6 * 5 * 5 + 150 + 400));
    EXPECT_EQ(lobby.get_grid_cell(r.x + 2, r.y)->get(FloorGridCell::door), 1);
}

// The pack's surface images and highlights as the surfaces load them: by
// the codes of their "texture" rows through the texture directory, each of
// its row's size; and a guest room of the inn built with the guest room
// row's textures and cover colour.
TEST_F(RoomPackTest, TheGuestRoomsSurfacesAndTheHighlightsComeFromThePack)
{
    NullSys3D device;
    ASSERT_TRUE(device.ok());
    tex_dir.init();
    texture_mgr.init();
    const RoomRow& g = *room_res.row(1);
    Floor& upper = *floor_list.get(floor_list.add_new(floor_res.find("INNFLOOR")));
    for (int32_t n : {+g.floor_texture, +g.wall_texture, +g.ceiling_texture, upper.texture_id(0),
                      upper.texture_id(1), upper.texture_id(4), upper.outer_wall_texture_id(),
                      upper.wall_top_texture_id()}) {
        const TextureRow* t = texture_res.row(n);
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(t->code);
        Texture* image = texture_mgr.load(t->code, TextureMgr::load_plain, 0, 0);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, +t->size_x);
        EXPECT_EQ(image->height, +t->size_y);
        texture_mgr.release(image);
    }
    for (const char* name : {"floorhighlight", "highlight"}) {
        Texture* image = texture_mgr.load(name, TextureMgr::load_plain, 0, 0);
        EXPECT_NE(image, nullptr) << name;
        texture_mgr.release(image);
    }

    Firm& firm = *firm_list.get(firm_list.append(new Firm()));
    firm.firm_row = firm_res.find("DEMOINN");
    Floor& lobby = *floor_list.get(floor_list.add_new(floor_res.find("INNLOBBY")));
    lobby.firm = firm.number;
    Room* r = guest_room_on(lobby, firm);
    ASSERT_NE(r, nullptr);
    RoomSector& b = *r->cell_entry(0, 0);
    const struct
    {
        int n;
        Actor* (Room::*create)(RoomSector&);
        int32_t texture;
    } surfaces[] = {{RoomSector::floor_tiles, &Room::create_floor_mesh, +g.floor_texture},
                    {RoomSector::ceiling_tiles, &Room::create_ceiling_mesh, +g.ceiling_texture},
                    {RoomSector::walls, &Room::create_wall_mesh, +g.wall_texture}};
    for (const auto& s : surfaces) {
        SCOPED_TRACE(s.n);
        ASSERT_NE((r->*s.create)(b), nullptr);
        const Texture* image = b.mesh(s.n)->materials[0].textures[0];
        ASSERT_NE(image, nullptr) << "the room row's texture, loaded";
        EXPECT_STREQ(image->name, texture_res.row(s.texture)->code);
    }
    ASSERT_NE(r->create_cover_mesh(b), nullptr);
    const auto* cover =
        static_cast<const PlaneVertex1*>(b.mesh(RoomSector::cover)->vertex_array(1));
    EXPECT_EQ(cover[0].color, 0xFFC4A070u) << "the guest room's colour, 196 160 112";
    const RoomRow& bath = *room_res.row(16);
    EXPECT_EQ((std::array<int, 3>{bath.byte1, bath.byte2, bath.byte3}),
              (std::array<int, 3>{160, 188, 204}));
    r->free_cell_table();
    texture_mgr.free();
    tex_dir.free();
}

// The restaurant's tables: every cuisine, the starting one included, has a
// dish of each kind and a menu style and fonts; each dish on the menus
// has its plate, an item of its own code, and its tableware; the glass.
class FoodPackTest : public pack_tables::PackLevelsTest
{
protected:
    void SetUp() override
    {
        load({},
             {&item_res, &cuisine_res, &food_type_res, &food_res, &food_menu_res, &food_font_res});
    }
};

TEST_F(FoodPackTest, EveryCuisineHasItsDishesWithTheirPlatesAndItsMenuCard)
{
    ASSERT_GE(cuisine_res.count, 2) << "a restaurant starts on cuisine 2";
    EXPECT_EQ(food_type_res.count, 6) << "the courses of the food windows";
    for (int32_t c = 1; c <= cuisine_res.count; ++c) {
        SCOPED_TRACE(c);
        std::vector<int32_t> per_type(7, 0);
        for (int32_t f = 1; f <= food_res.count; ++f) {
            const FoodRow& r = *food_res.row(f);
            if (r.on_menu && (r.cuisine_mask & (1u << c)))
                ++per_type[static_cast<size_t>(r.type)];
        }
        for (int32_t t = 1; t <= 6; ++t)
            EXPECT_GE(per_type[static_cast<size_t>(t)], 1) << "food type " << t;
        EXPECT_NE(food_menu_res.first_for_meal(c), 0);
        EXPECT_NE(food_font_res.find_for_meal(1, 0, c), 0);
        EXPECT_NE(food_font_res.find_for_meal(0, 1, c), 0);
    }
    const int32_t tableware = item_res.item_class->find("TABLEWRE");
    ASSERT_NE(tableware, 0);
    for (int32_t f = 1; f <= food_res.count; ++f) {
        const FoodRow& r = *food_res.row(f);
        SCOPED_TRACE(r.head.name);
        EXPECT_EQ(+r.on_menu, 1);
        ASSERT_NE(+r.item, 0);
        EXPECT_EQ(+r.item, item_res.find(r.head.name));
        EXPECT_EQ(+item_res.row(r.item)->class_id, tableware);
        EXPECT_NE(+r.tableware, 0) << "eaten with something";
        EXPECT_GT(+r.base_price, 0.0f);
    }
    const int32_t glass = item_res.find("ResGlass");
    ASSERT_NE(glass, 0);
    EXPECT_EQ(+item_res.row(glass)->class_id, tableware);
}

// The restaurant's furniture is offered where it stands: the table, stand
// and cash desk in a restaurant, the range, worktop and doorway in its
// kitchen; the plates and the glass are never offered, the tables lay them.
TEST_F(RoomPackTest, TheRestaurantsItemsAreOfferedInTheRestaurantAndItsKitchen)
{
    constexpr int32_t in_room = 2, in_area = 4;
    const struct
    {
        const char* code;
        int32_t where;
        int32_t kind;
    } items[] = {{"DEMO\\RESTABLE01", in_room, 2},   {"DEMO\\RECEPT01", in_room, 2},
                 {"DEMO\\CASHDESK01", in_room, 2},   {"DEMO\\STOVE01", in_area, 17},
                 {"DEMO\\KITCHENDR01", in_area, 17}, {"DEMO\\WORKTOP01", in_area, 17}};
    for (const auto& c : items) {
        SCOPED_TRACE(c.code);
        const ItemDef* d = item_res.row(item_res.find(c.code));
        ASSERT_NE(d, nullptr);
        const ItemTypeRow* t = item_res.type_row(d->type_id);
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t->number & c.where, 0);
        EXPECT_TRUE(item_type_allows_room(*t, c.kind));
        EXPECT_FALSE(item_type_allows_room(*t, 1)) << "not in a guest room";
    }
    for (const char* code : {"SOUP", "ResGlass"}) {
        const ItemDef* d = item_res.row(item_res.find(code));
        ASSERT_NE(d, nullptr) << code;
        EXPECT_EQ(+item_res.type_row(d->type_id)->number, 0) << code;
    }
    // The table for two stands in a set with its two chairs.
    const ItemSetRow* set = item_set_res.row(item_set_res.find("DEMO\\RESTSET01"));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->members_held(), 3);
    EXPECT_EQ(+set->members[0].def, item_res.find("DEMO\\RESTABLE01"));
    EXPECT_EQ(+set->members[1].def, item_res.find("DEMO\\CHAIR01"));
    EXPECT_EQ(+set->members[2].def, item_res.find("DEMO\\CHAIR01"));
}

// The job rows the staffed rooms hire from: a male and a female unit of
// each, with a salary; the bar takes the female server.
class RoomStaffPackTest : public pack_tables::PackLevelsTest
{
protected:
    void SetUp() override { load({&m_type_res}, {&unit_res, &sql_unit_res}); }
};

TEST_F(RoomStaffPackTest, EveryJobRowNamesAManAndAWoman)
{
    ASSERT_NE(unit_res.unit_type, nullptr);
    const struct
    {
        int32_t job;
        const char* male;
        const char* female;
    } jobs[] = {{3, "HOST_M", "HOST_F"},
                {4, "SERVER_M", "SERVER_F"},
                {6, "COOK_M", "COOK_F"},
                {7, "WASHER_M", "WASHER_F"}};
    for (const auto& j : jobs) {
        SCOPED_TRACE(j.job);
        const UnitTypeRow& t = *unit_res.unit_type->row(j.job);
        EXPECT_GT(+t.value, 0) << "a base salary";
        ASSERT_NE(+t.first_male, 0);
        ASSERT_NE(+t.first_female, 0);
        EXPECT_EQ(+t.first_male, unit_res.find(j.male));
        EXPECT_EQ(+t.first_female, unit_res.find(j.female));
        for (const char* code : {j.male, j.female}) {
            const UnitRow& r = *unit_res.row(unit_res.find(code));
            EXPECT_EQ(+r.unit_type, j.job);
            EXPECT_NE(sql_unit_res.find(code), 0) << "its dump row";
        }
    }
    EXPECT_EQ(+unit_res.row(unit_res.unit_type->row(4)->first_female)->gender, 'F');
}

} // namespace

namespace {

// A door stands in one wall cell of a room's border and raises that cell's
// door counter, which is what lets units walk through the wall; its near
// spots lie outside the room and its far spots inside. Placed as the item
// cursor places it, its cells from its size: a door whose size rounds down
// to no cell across the wall marks nothing, and one whose spots run along
// the wall sends guests into the wall line.
TEST_F(RoomPackTest, ADoorOnAnyWallOfAGuestRoomOpensItsWallBetweenTheLobbyAndTheRoom)
{
    Group& group = *group_list.get(group_list.add_new("", "", 0.0f));
    Firm& firm = *firm_list.get(firm_list.append(new Firm()));
    firm.firm_row = firm_res.find("DEMOINN");
    firm.group = group.number;
    Floor& lobby = *floor_list.get(floor_list.add_new(floor_res.find("INNLOBBY")));
    lobby.firm = firm.number;
    set_test_floors(firm, {lobby.number});
    // In the middle of the lobby, open floor on every side.
    Layout& l = *layout_list.get(layout_list.add_new(1, firm.number));
    l.width = 6, l.height = 5;
    ASSERT_TRUE(lobby.check_new_room(12, 10, 0.0f, l.number)) << game.help_text;
    Room* made = room_list.get(lobby.add_room_from_layout(12, 10, 0.0f, l.number));
    ASSERT_NE(made, nullptr);
    Room& r = *made;
    auto inside = [&](int32_t x, int32_t y) {
        return x > r.x && x < r.last_column() && y > r.y && y < r.last_row();
    };
    auto outside = [&](int32_t x, int32_t y) {
        return x < r.x || x > r.last_column() || y < r.y || y > r.last_row();
    };
    const int32_t mx = r.x + r.width / 2, my = r.y + r.height / 2;
    struct Wall
    {
        const char* name;
        int32_t x, y;
    };
    {
        const char* code = "DEMO\\DOOR01";
        const int32_t d = item_res.find(code);
        ASSERT_NE(d, 0);
        for (const Wall& w : {Wall{"low", mx, r.y}, Wall{"high", mx, r.last_row()},
                              Wall{"left", r.x, my}, Wall{"right", r.last_column(), my}}) {
            SCOPED_TRACE(std::string(code) + " on the " + w.name + " wall");
            std::unique_ptr<Item> t(ItemArray::create_item(d));
            t->init(d);
            t->floor = lobby.number;
            // As the cursor does: the door takes the wall's direction, away
            // from its open side, and its cells come from its size.
            float facing = 0.0f;
            ASSERT_TRUE(lobby.wall_facing_open_side(w.x, w.y, facing));
            lobby.grid_to_world(static_cast<float>(w.x), static_cast<float>(w.y), t->position.x,
                                t->position.y);
            t->position.z = lobby.position.z;
            t->angle1 = facing;
            int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            lobby.item_cell_rect(t->position, t->angle1, 1.0f,
                                 static_cast<float>(static_cast<int32_t>(t->def()->box[3])),
                                 static_cast<float>(static_cast<int32_t>(t->def()->box[4])), x1, y1,
                                 x2, y2);
            t->set_rect_fields(x1, y1, x2, y2);
            ASSERT_NE(lobby.check_item_with_room(*t, r.layout, 0, false, false), 0)
                << game.help_text;
            EXPECT_EQ(t->rect_x1, w.x);
            EXPECT_EQ(t->rect_x2, w.x);
            EXPECT_EQ(t->rect_y1, w.y);
            EXPECT_EQ(t->rect_y2, w.y);
            ASSERT_EQ(lobby.place_item_checked(*t, r.number), 1);
            const Item* door = item_array.get(r.item_number(r.item_count()));
            ASSERT_NE(door, nullptr);
            EXPECT_EQ(lobby.get_grid_cell(w.x, w.y)->get(FloorGridCell::door), 1);
            EXPECT_TRUE(lobby.get_grid_cell(w.x, w.y)->is_walkable());
            for (int32_t spot = 1; spot <= 4; ++spot) {
                int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                ASSERT_EQ(door->interact_rect(spot, lobby.number, x1, y1, x2, y2), 1);
                // Spots 1 and 3 are the room's side, 2 and 4 the lobby's.
                if (spot % 2 == 1)
                    EXPECT_TRUE(inside(x1, y1) && inside(x2, y2)) << "spot " << spot;
                else
                    EXPECT_TRUE(outside(x1, y1) && outside(x2, y2)) << "spot " << spot;
            }
        }
    }
}

} // namespace
