// The world view's focus on hotel floors: what entering and leaving a hotel
// shows and hides, the floor steps, the hotel outside view, the aiming
// operations, the hotel near the camera, the town's start camera and the
// walk view's way off a blocked cell.
#include "ItemListFixture.h"
#include "WorldViewFixture.h"
#include "support/TestFirm.h"

#include "build/FloorEdit.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "items/Item.h"
#include "items/ItemArray.h"

#include <memory>

namespace {

// Pi / 180, the radians in one degree. The camera records hold radians, so an angle written as
// 45.0f * deg is about 0.7854.
constexpr float deg = 0.017453292f;

// Two hotels and a shop in town 0 and a hotel in town 2, with their
// buildings; hotel A has two inside floors and one outdoor floor, each with
// a scene sector and a layout; the world has one sector with two scene
// sectors.
class WorldViewFocusTest : public WorldViewTest
{
protected:
    // The raw pointers here are borrowed: the world belongs to world_array, and the firms, floors
    // and layouts live in the tables that add_firm, add_floor and layout_list fill. SetUp assigns
    // them again before each test.
    World* world = nullptr;
    // Owns the scene sectors that firms, rooms, the yard and the world sector hold by plain
    // pointer. Each sits in its own allocation, so the addresses already handed out stay valid
    // while the vector grows. The fixture is destroyed after TearDown, so the sectors outlive the
    // cleanup there.
    std::vector<std::unique_ptr<SceneSector>> scenes;
    Firm* hotel = nullptr;
    Firm* hotel_b = nullptr;
    Firm* shop = nullptr;
    Firm* far_hotel = nullptr;
    Floor* level1 = nullptr;
    Floor* level2 = nullptr;
    Floor* yard = nullptr;
    Floor* b_level1 = nullptr;
    Layout* layout1 = nullptr;
    Layout* layout_yard = nullptr;
    Layout* layout_b = nullptr;

    SceneSector* new_scene()
    {
        scenes.push_back(std::make_unique<SceneSector>());
        return scenes.back().get();
    }
    // A layout with one room on the floor; the room has a scene sector.
    Layout* add_layout(const Floor& f)
    {
        // Room and layout are linked both ways: the room stores the layout's number and the layout
        // lists the room's number. scene_of depends on the second link to get from a layout to its
        // scene sector.
        Layout* l = layout_list.get(layout_list.add());
        Room& r = add_test_room(f.number, 0, 0, 3, 3);
        r.layout = l->number;
        r.sector = new_scene();
        l->add_room_number(r.number);
        return l;
    }
    // Rooms in a layout are counted from 1. add_layout enters a single room, so room 1 is the one
    // that carries the scene sector.
    static SceneSector* scene_of(const Layout* l) { return l->get_room(1)->sector; }

    void SetUp() override
    {
        WorldViewTest::SetUp();
        // These two outside distances differ so that tests can tell them apart: dropping the focus
        // with set_focus_floor(0) raises a nearer camera to 2500, while view_duzav_outside goes
        // all the way to 6000.
        camera_limits.default_zoom_ext = 2500.0f;
        camera_limits.max_zoom_ext = 6000.0f;
        world_array.init_state();
        const int32_t i = world_array.add_new();
        world = world_array.get(i);
        WorldSector* s = world->get_sector(world->add_sectors(1));
        // Two scene sectors, so that showing the world again has to reach the whole list and not
        // just its first entry.
        s->scene_sectors = {new_scene(), new_scene()};
        world_array.current_index = i;
        world_array.current = world;

        // The first argument is the firm's type and the second its town. Types 1, 3 and 2 serve as
        // hotels here and type 7 as the shop.
        hotel = &add_firm(1, 0);
        hotel->position = {1000.0f, 1000.0f, 0.0f};
        hotel->exterior_sector = new_scene();
        hotel_b = &add_firm(3, 0);
        hotel_b->exterior_sector = new_scene();
        shop = &add_firm(7, 0);
        shop->exterior_sector = new_scene();
        far_hotel = &add_firm(2, 2);
        far_hotel->exterior_sector = new_scene();

        // The second argument is 0 for the inside floors and 1 for the yard. All of them have a
        // grid of 10 by 10 cells.
        level1 = &add_floor(hotel->number, 0, 10, 10);
        level2 = &add_floor(hotel->number, 0, 10, 10);
        yard = &add_floor(hotel->number, 1, 10, 10);
        // The yard's own scene sector is separate from the one its room gets in add_layout, so the
        // tests can check the yard and its layout independently.
        yard->sector = new_scene();
        // The order gives the level numbers, counted from 1: viewed_floor 1 is level1 and 2 is
        // level2. The outdoor list is counted separately, so the yard is outdoor level 1.
        set_test_floors(*hotel, {level1->number, level2->number});
        set_test_outdoor_floors(*hotel, {yard->number});
        b_level1 = &add_floor(hotel_b->number, 0, 10, 10);
        set_test_floors(*hotel_b, {b_level1->number});
        layout1 = add_layout(*level1);
        layout_yard = add_layout(*yard);
        layout_b = add_layout(*b_level1);
        // Every test starts in view 3. One that wants to prove a return to the overview therefore
        // has to switch to another view first.
        world_view.set_view(3);
    }
    void TearDown() override
    {
        // Pointer and index were set by hand in SetUp, so they are cleared by hand before free_all
        // releases the world they refer to.
        world_array.current = nullptr;
        world_array.current_index = 0;
        world_array.free_all();
        // The sky flag is static and focusing a hotel floor turns it off. A test that ends inside
        // a hotel would otherwise pass the dark sky on to the next one.
        Scene::sky_enabled = true;
        town_res.unload();
        WorldViewTest::TearDown();
    }

    // True when both scene sectors are enabled; one hidden sector is enough to make it false.
    bool world_shown() const
    {
        const WorldSector* s = world->get_sector(1);
        return s->scene_sectors[0]->is_enabled() && s->scene_sectors[1]->is_enabled();
    }
};

// The steps build on each other: from outside to level 1, on to level 2, back outside, then to a
// floor of the shop. Each part relies on the focus and distance the part before it left.
TEST_F(WorldViewFocusTest, EnteringAHotelHidesTheOutdoorWorldAndLeavingShowsItAgain)
{
    if (!view_input.floor_edit)
        view_input.floor_edit = new FloorEdit;
    // Any mode other than 0 would do; it makes the reset to 0 on entering visible.
    view_input.floor_edit->set_mode(5);
    CameraView v = target();
    // Farther out than the 2000 expected after entering, so that value cannot be a leftover of the
    // starting distance.
    v.distance = 4000.0f;
    jump_to(v);

    world_view.set_focus_floor(level1->number);
    EXPECT_EQ(world_view.focus_floor, level1->number);
    EXPECT_FALSE(world_shown());
    EXPECT_FALSE(hotel->exterior_sector->is_enabled());
    EXPECT_FALSE(hotel_b->exterior_sector->is_enabled());
    EXPECT_FALSE(shop->exterior_sector->is_enabled()) << "every building of the town";
    EXPECT_TRUE(far_hotel->exterior_sector->is_enabled()) << "another town's stays";
    EXPECT_FALSE(yard->sector->is_enabled());
    EXPECT_TRUE(scene_of(layout1)->is_enabled()) << "the focused floor's layout";
    EXPECT_FALSE(scene_of(layout_yard)->is_enabled());
    EXPECT_FALSE(scene_of(layout_b)->is_enabled());
    EXPECT_FALSE(Scene::sky_enabled);
    EXPECT_FLOAT_EQ(target().distance, 2000.0f) << "entering from outside";
    EXPECT_FLOAT_EQ(current().preferred_distance, 2000.0f);
    EXPECT_EQ(view_input.floor_edit->mode, 0);

    // Between floors of one hotel the distance stays.
    v = target();
    // 1700 matches neither the 2000 set on entering nor the 2500 set on leaving. Staying at 1700
    // proves that the step between floors left the distance alone, and the later 2500 proves that
    // leaving raised it.
    v.distance = 1700.0f;
    jump_to(v);
    view_input.floor_edit->set_mode(5);
    world_view.set_focus_floor(level2->number);
    EXPECT_FLOAT_EQ(target().distance, 1700.0f);
    EXPECT_FALSE(scene_of(layout_b)->is_enabled());
    EXPECT_FALSE(scene_of(layout1)->is_enabled());
    EXPECT_EQ(view_input.floor_edit->mode, 5) << "no edit reset between floors";

    world_view.set_focus_floor(0);
    EXPECT_TRUE(world_shown());
    EXPECT_TRUE(hotel->exterior_sector->is_enabled());
    EXPECT_TRUE(shop->exterior_sector->is_enabled());
    EXPECT_TRUE(yard->sector->is_enabled());
    EXPECT_FALSE(scene_of(layout1)->is_enabled()) << "inside layouts stay hidden outside";
    EXPECT_TRUE(scene_of(layout_yard)->is_enabled()) << "outdoor layouts show";
    EXPECT_TRUE(Scene::sky_enabled);
    EXPECT_FLOAT_EQ(target().distance, 2500.0f) << "at least the outside default";
    EXPECT_EQ(view_input.floor_edit->mode, 0);

    // A floor of no hotel keeps the outdoor world.
    world_view.set_focus_floor(0);
    Floor& plain = add_floor(shop->number, 0, 4, 4);
    // The focus is nonzero here and the world still shows, so it is the hotel behind a floor that
    // hides the outdoors, not the focus itself.
    world_view.set_focus_floor(plain.number);
    EXPECT_TRUE(world_shown());
    EXPECT_TRUE(Scene::sky_enabled);
}

TEST_F(WorldViewFocusTest, ANewFocusFloorClearsTheSelectedPlace)
{
    world_view.selected_place = 4;
    // The focus is 0 already, so this is no change and the place stays. The clearing hangs on the
    // focus taking a different value.
    world_view.set_focus_floor(0);
    EXPECT_EQ(world_view.selected_place, 4);
    world_view.set_focus_floor(level1->number);
    EXPECT_EQ(world_view.selected_place, 0);
}

TEST_F(WorldViewFocusTest, StepFloorMovesThroughInsideAndOutdoorLevels)
{
    struct Row
    {
        // Levels count from 1 and 0 means none. In each row exactly one of inside and outdoor is
        // set, before and after the step, because the view is on one kind of floor at a time.
        int32_t inside_count, outdoor_count;
        int32_t inside, outdoor, step;
        int32_t result, new_inside, new_outdoor;
    };
    // Yard and inside levels form one staircase. From inside level 1 with one outdoor level, step
    // -1 ends at inside 0, outdoor 1; from there step +1 leads back to inside 1, outdoor 0. Where
    // the staircase ends, the result is 0 and the levels keep their values.
    const Row rows[] = {
        {2, 1, 1, 0, -1, 1, 0, 1},                            // down from level 1 to the yard
        {2, 0, 1, 0, -1, 0, 1, 0},                            // no yard: stays on level 1
        {2, 1, 1, 0, +1, 1, 2, 0}, {2, 1, 2, 0, +1, 0, 2, 0}, // the top inside level
        {2, 1, 0, 1, +1, 1, 1, 0}, // up from the top yard level goes inside
        {0, 1, 0, 1, +1, 0, 0, 1}, // no inside floors: stays
        {2, 1, 0, 1, -1, 0, 0, 1}, {2, 1, 1, 0, 0, 0, 1, 0}, // step 0 does nothing
    };
    const std::vector<int32_t> inside_floors{level1->number, level2->number};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.inside << "/" << r.outdoor << " step " << r.step);
        // Both lists are rebuilt for each row, since the rows differ in how many floors the hotel
        // has.
        hotel->floors.reset();
        for (int32_t i = 0; i < r.inside_count; ++i)
            hotel->add_floor(inside_floors[static_cast<size_t>(i)]);
        hotel->outdoor_floors.reset();
        for (int32_t i = 0; i < r.outdoor_count; ++i)
            hotel->add_outdoor_floor(yard->number);
        hotel->viewed_floor = r.inside;
        hotel->viewed_outdoor_floor = r.outdoor;
        // Written directly rather than through set_focus_floor, so that the row alone decides the
        // starting state.
        world_view.focus_floor = r.inside ? hotel->get_floor(r.inside)->number : yard->number;
        services.log.clear();

        // The question comes before the step, because the step changes the levels the answer
        // depends on. Both must give the same result.
        EXPECT_EQ(world_view.can_step_floor(r.step), r.result);
        EXPECT_EQ(hotel->viewed_floor, r.inside) << "asking changes nothing";
        EXPECT_EQ(world_view.step_floor(r.step), r.result);
        EXPECT_EQ(hotel->viewed_floor, r.new_inside);
        EXPECT_EQ(hotel->viewed_outdoor_floor, r.new_outdoor);
        if (r.result) {
            // A step down to the yard gives the yard the focus. focus_item differs: it shows an
            // outdoor level with the focus at 0.
            EXPECT_EQ(world_view.focus_floor,
                      r.new_inside ? hotel->get_floor(r.new_inside)->number : yard->number);
            // Whole vectors are compared, so the order of hiding counts too: 51 before 47.
            EXPECT_EQ(hidden_menus(), (std::vector<std::string>{"51", "47"}));
        } else {
            EXPECT_TRUE(hidden_menus().empty());
        }
    }
    // Without a focus floor there is no hotel to step in, even though the hotel still has its
    // floors and viewed levels.
    world_view.focus_floor = 0;
    EXPECT_EQ(world_view.can_step_floor(1), 0);
    EXPECT_EQ(world_view.step_floor(1), 0);
}

TEST_F(WorldViewFocusTest, LeavingTheHotelGoesToItsOverview)
{
    EXPECT_EQ(world_view.view_duzav_outside(true), 0) << "no focus floor";
    world_view.set_focus_floor(level2->number);
    // Set by hand so that leaving has a level to hand over: viewed_floor falls to 0 and
    // previous_viewed_floor receives the 2.
    hotel->viewed_floor = 2;
    // View and input mode both start away from the overview, so each has to be switched back by
    // the call.
    world_view.set_view(5);
    view_input.set_mode(ViewInput::mode_floor_walk);
    // Cleared after the setup, so the log holds just the menus that the call itself closes.
    services.log.clear();

    EXPECT_EQ(world_view.view_duzav_outside(false), 1);
    EXPECT_EQ(world_view.focus_floor, 0);
    EXPECT_EQ(hotel->viewed_floor, 0);
    EXPECT_EQ(hotel->previous_viewed_floor, 2);
    EXPECT_EQ(world_view.view, 3);
    EXPECT_EQ(view_input.mode, ViewInput::mode_overview_map);
    EXPECT_FLOAT_EQ(target().focus.x, 1000.0f);
    EXPECT_NEAR(target().heading, 45.0f * deg, 1e-5f);
    EXPECT_NEAR(target().pitch, 50.0f * deg, 1e-5f);
    // This is camera_limits.max_zoom_ext, not the 2500 that a plain set_focus_floor(0) would
    // leave.
    EXPECT_FLOAT_EQ(target().distance, 6000.0f);
    const std::vector<std::string> closed{"19", "23", "25", "26", "27", "29", "30",
                                          "34", "35", "36", "37", "38", "39", "47"};
    EXPECT_EQ(hidden_menus(), closed);

    world_view.set_focus_floor(level1->number);
    services.log.clear();
    // The argument true adds menu 51 after the others and changes nothing else in the list.
    EXPECT_EQ(world_view.view_duzav_outside(true), 1);
    std::vector<std::string> with_refresh = closed;
    with_refresh.push_back("51");
    EXPECT_EQ(hidden_menus(), with_refresh);
}

TEST_F(WorldViewFocusTest, ASelectedPlaceLeavesTheHotel)
{
    world_view.set_focus_floor(level1->number);
    // A change of focus floor clears the selected place, and this call makes such a change. Place
    // 3 still has to be selected once it returns.
    world_view.set_selected_place(3);
    EXPECT_EQ(world_view.selected_place, 3);
    EXPECT_EQ(world_view.focus_floor, 0);
    EXPECT_EQ(world_view.view, 3);
}

TEST_F(WorldViewFocusTest, FocusItemEntersItsFloorOrShowsItsOutdoorLevel)
{
    item_test::ItemTables tables;
    tables.add_def("DEMO\\CHAIR");
    // Both items use definition 1, the one just added; they differ in floor and position.
    Item& inside = *item_array.get(item_array.add_item(1));
    inside.floor = level2->number;
    inside.position = {111.0f, 222.0f, 33.0f};
    Item& outside = *item_array.get(item_array.add_item(1));
    outside.floor = yard->number;
    outside.position = {444.0f, 555.0f, 0.0f};

    world_view.focus_item(inside.number);
    EXPECT_EQ(world_view.focus_floor, level2->number);
    // level2 is the second inside floor, hence 2. Inside and outdoor level are set together, so
    // the item's kind of floor gets its number and the other gets 0.
    EXPECT_EQ(hotel->viewed_floor, 2);
    EXPECT_EQ(hotel->viewed_outdoor_floor, 0);
    EXPECT_FLOAT_EQ(target().focus.x, 111.0f);
    EXPECT_FLOAT_EQ(target().focus.z, 33.0f);

    world_view.focus_item(outside.number);
    EXPECT_EQ(world_view.focus_floor, 0) << "an outdoor floor takes no focus";
    EXPECT_EQ(hotel->viewed_floor, 0);
    EXPECT_EQ(hotel->viewed_outdoor_floor, 1);
    EXPECT_FLOAT_EQ(target().focus.y, 555.0f);

    // Another town's item, or none at all: nothing happens.
    hotel->town = 2;
    world_view.focus_item(inside.number);
    EXPECT_EQ(world_view.focus_floor, 0);
    world_view.focus_item(999);
    // 555 is still the height on the y axis that the yard item gave, so neither of the last two
    // calls moved the camera.
    EXPECT_FLOAT_EQ(target().focus.y, 555.0f);
    item_array.clear();
    tables.take_back();
}

TEST_F(WorldViewFocusTest, FocusObjectStaysInTheHotelItIsIn)
{
    // The guest is on level 2 while the focus starts on level 1, so the focus must change floors
    // without leaving the hotel.
    Unit& guest = add_unit(500.0f, 600.0f, 7.0f, level2->number);
    world_view.set_focus_floor(level1->number);
    world_view.set_view(5);
    services.log.clear();

    world_view.focus_object(guest.unit_number);
    EXPECT_EQ(world_view.focus_floor, level2->number);
    EXPECT_EQ(world_view.view, 5) << "the same hotel: no outside view";
    EXPECT_TRUE(hidden_menus().empty());
    EXPECT_EQ(hotel->viewed_floor, 2);
    EXPECT_FLOAT_EQ(target().focus.x, 500.0f);

    // This unit's floor belongs to hotel B. The view first goes outside, which brings view 3, and
    // then takes the new floor as its focus.
    Unit& other = add_unit(50.0f, 60.0f, 0.0f, b_level1->number);
    world_view.focus_object(other.unit_number);
    EXPECT_EQ(world_view.focus_floor, b_level1->number);
    EXPECT_EQ(world_view.view, 3) << "another hotel: by its outside";
    EXPECT_EQ(hotel_b->viewed_floor, 1);

    Unit& walker = add_unit(70.0f, 80.0f, 0.0f, 0);
    world_view.focus_object(walker.unit_number);
    EXPECT_EQ(world_view.focus_floor, 0);
    EXPECT_FLOAT_EQ(target().focus.x, 70.0f);

    // The position changes along with the town: had the unit been accepted, the focus would have
    // moved from 70 to 1.
    walker.town = 5;
    walker.position = {1.0f, 1.0f, 1.0f};
    world_view.focus_object(walker.unit_number);
    EXPECT_FLOAT_EQ(target().focus.x, 70.0f) << "another town's unit";
}

TEST_F(WorldViewFocusTest, FocusRoomAndRoomAreaAimAtTheirCentres)
{
    // 5 cells wide: the middle is at 2 + 2; 2 cells deep: 3 + 1.
    Room& room = add_test_room(level1->number, 2, 3, 6, 4);
    // The corners are inclusive, so the area is 2 cells wide and 1 deep. Its middle is 2 + 1 = 3
    // and 3 + 0.5 = 3.5: areas keep the half cell, whereas the room's 5 cells count as 2 to the
    // middle.
    const int32_t area = add_test_area(room, 40, 2, 3, 3, 3).number;
    level1->position = {100.0f, 200.0f, 0.0f};

    CameraView v = target();
    v.focus.z = 9.0f;
    jump_to(v);
    world_view.focus_room(room.number);
    EXPECT_EQ(world_view.focus_floor, level1->number);
    float x = 0, y = 0;
    level1->grid_point_to_world(4.0f, 4.0f, x, y);
    EXPECT_FLOAT_EQ(target().focus.x, x);
    EXPECT_FLOAT_EQ(target().focus.y, y);
    EXPECT_FLOAT_EQ(target().focus.z, 9.0f) << "height unchanged";

    world_view.focus_room_area(area);
    level1->grid_point_to_world(3.0f, 3.5f, x, y);
    EXPECT_FLOAT_EQ(target().focus.x, x);
    EXPECT_FLOAT_EQ(target().focus.y, y);

    world_view.focus_room(999);
    // Neither number exists, so the focus stays on the area from the step before.
    world_view.focus_room_area(area + 1);
    EXPECT_FLOAT_EQ(target().focus.x, x);
}

TEST_F(WorldViewFocusTest, TheHotelAtTheCameraIsTheNearestWithinAThousandUnits)
{
    Scene scene;
    // A hotel counts when its exterior sector is in the scene the camera draws, so the camera and
    // all four firms get the same scene first.
    world_view.camera3d->set_render_list(&scene);
    for (Firm* f : {hotel, hotel_b, shop, far_hotel})
        f->exterior_sector->scene = &scene;
    CameraView v = target();
    v.focus = {0.0f, 0.0f, 0.0f};
    jump_to(v);
    // The root of 600² + 800² is exactly 1000, and the limit is inclusive; hotel B at 1000.1 falls
    // outside. The shop is nearest at about 14 units and would win if its type were ignored.
    hotel->position = {600.0f, 800.0f, 0.0f};    // exactly 1000
    hotel_b->position = {1000.1f, 0.0f, 0.0f};   // just too far
    far_hotel->position = {0.0f, 5000.0f, 0.0f}; // too far
    shop->position = {10.0f, 10.0f, 0.0f};       // type 7: no building to enter
    EXPECT_EQ(world_view.duzav_at_camera(), hotel->number);

    hotel_b->position = {0.0f, 999.0f, 0.0f};
    EXPECT_EQ(world_view.duzav_at_camera(), hotel_b->number) << "the nearer";
    hotel_b->exterior_sector->scene = nullptr;
    EXPECT_EQ(world_view.duzav_at_camera(), hotel->number) << "not in the camera's scene";
    hotel->position = {2000.0f, 0.0f, 0.0f};
    EXPECT_EQ(world_view.duzav_at_camera(), 0);
    // The scene is a local object and the camera outlives it, so the camera must let go of it
    // here.
    world_view.camera3d->set_render_list(nullptr);
}

TEST_F(WorldViewFocusTest, TheTownStartCameraBecomesTheTarget)
{
    town_res.append(nullptr, 0, 0);
    // Town rows count from 1. The row appended before this one is filler, which makes this row
    // town 2 and leaves 3 as the first number without a row.
    auto& r = *reinterpret_cast<TownRecord*>(town_res.append(nullptr, 0, 0));
    // No file is read here, so the table is marked as loaded by hand.
    town_res.loaded = 1;
    r.camera_x = 10.0f;
    r.camera_y = 20.0f;
    r.camera_z = 30.0f;
    r.camera_angle_1 = 0.5f;
    r.camera_angle_2 = 0.6f;
    r.camera_distance = 3000.0f;
    world_view.camera_to_town_start(2);
    EXPECT_FLOAT_EQ(target().focus.x, 10.0f);
    EXPECT_FLOAT_EQ(target().focus.z, 30.0f);
    EXPECT_FLOAT_EQ(target().heading, 0.5f);
    EXPECT_FLOAT_EQ(target().pitch, 0.6f);
    EXPECT_FLOAT_EQ(target().distance, 3000.0f);
    world_view.camera_to_town_start(3);
    EXPECT_FLOAT_EQ(target().distance, 3000.0f) << "no such row";
}

TEST_F(WorldViewFocusTest, TheWalkViewStepsOffABlockedCellToTheNearestFreeOne)
{
    // Walls block their own cell and its four neighbours.
    auto wall = [this](int32_t x, int32_t y) { level1->get_grid_cell(x, y)->b[0] = 1; };
    world_view.set_focus_floor(level1->number);
    world_view.set_view(5);
    // Aims through the floor's grid conversion and focus_cell converts back, so the expectations
    // can be written as cells instead of world coordinates.
    auto aim_at_cell = [this](int32_t cx, int32_t cy) {
        float x = 0, y = 0;
        level1->grid_to_world(cx, cy, x, y);
        CameraView v = target();
        v.focus.x = x;
        v.focus.y = y;
        jump_to(v);
    };
    auto focus_cell = [this]() {
        int32_t cx = 0, cy = 0;
        level1->world_to_grid(target().focus.x, target().focus.y, cx, cy);
        return std::pair<int32_t, int32_t>(cx, cy);
    };

    aim_at_cell(2, 2);
    world_view.view5_floor_cell();
    EXPECT_EQ(focus_cell(), std::make_pair(2, 2)) << "a free cell stays";

    wall(4, 4);
    // The wall at (4, 4) also blocks (3, 4) and (5, 4), so the nearest free cells in the row are
    // (2, 4) and (6, 4), both two away. The tie goes to the right.
    aim_at_cell(4, 4);
    world_view.view5_floor_cell();
    EXPECT_EQ(focus_cell(), std::make_pair(6, 4)) << "the right side first";

    // This blocks 5 to 7 in the row, which leaves (8, 4) as the first free cell on the right, four
    // away. The left one at (2, 4) is two away and also wins its tie with (4, 2) and (4, 6).
    wall(6, 4); // now the left is nearer
    aim_at_cell(4, 4);
    world_view.view5_floor_cell();
    EXPECT_EQ(focus_cell(), std::make_pair(2, 4));

    // Walled in along its row and column: nothing changes.
    for (int32_t i = 0; i < 10; ++i) {
        wall(i, 4);
        wall(4, i);
    }
    aim_at_cell(4, 4);
    world_view.view5_floor_cell();
    EXPECT_EQ(focus_cell(), std::make_pair(4, 4));

    world_view.set_view(3);
    aim_at_cell(5, 4);
    world_view.view5_floor_cell();
    EXPECT_EQ(focus_cell(), std::make_pair(5, 4)) << "only in the walk view";
}

TEST_F(WorldViewFocusTest, TheGroundClampKeepsTheFocusOffTheScenesEdge)
{
    Scene scene;
    // Three minima followed by three maxima: x and y run from 0 to 8192 and z from -100 to 100.
    const float b[6] = {0.0f, 0.0f, -100.0f, 8192.0f, 8192.0f, 100.0f};
    std::copy(b, b + 6, scene.bounds);
    world_view.camera3d->set_render_list(&scene);
    struct Row
    {
        float x, y, expected_x, expected_y;
    };
    // The focus keeps 3500 units from each edge: the lower limit is 0 + 3500 = 3500 and the upper
    // 8192 - 3500 = 4692. So (0, 9000) becomes (3500, 4692), and a point between the limits is
    // unchanged.
    const Row rows[] = {
        {0.0f, 9000.0f, 3500.0f, 4692.0f},
        {4000.0f, 4100.0f, 4000.0f, 4100.0f},
        {-1e6f, -1e6f, 3500.0f, 3500.0f},
    };
    for (const Row& r : rows) {
        CameraView v = target();
        v.focus = {r.x, r.y, 55.0f};
        jump_to(v);
        world_view.clamp_to_ground();
        EXPECT_FLOAT_EQ(target().focus.x, r.expected_x);
        EXPECT_FLOAT_EQ(target().focus.y, r.expected_y);
        EXPECT_FLOAT_EQ(target().focus.z, 55.0f) << "no ground to stand on";
    }
    world_view.camera3d->set_render_list(nullptr);
}

} // namespace
