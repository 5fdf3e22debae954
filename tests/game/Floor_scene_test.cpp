// A floor in the scene: its sector's box and lights, showing at once and in
// slices within the time budget, hiding and showing again in place, units,
// items and lift cars on hiding, leaving the scene for good, the outside
// shell and the world view's focus.
#include "FloorViewFixture.h"

#include "en3d/Light.h"
#include "floors/Lift.h"
#include "flow/Game.h"
#include "support/RecordingServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace floor_view_test;

// Every test here runs on a clock it controls. SetUp swaps Floor::slice_clock for fake_clock,
// makes cell (3, 3) a wall and gives the floor the world sector. A step of 0 stops time, so a
// slice never runs out of budget unless a test sets step itself.
class FloorSceneTest : public FloorViewFixture
{
protected:
    // Read when the test object is constructed, before SetUp overwrites the pointer, so it holds
    // the real clock for TearDown to put back.
    uint32_t (*saved_clock)() = Floor::slice_clock;
    // The time and the step are static because slice_clock is a plain function pointer and
    // fake_clock has no object to read them from.
    static inline uint32_t now = 0;
    static inline uint32_t step = 0;
    static uint32_t fake_clock()
    {
        // The reading is taken before the step is added: with a step of 4 successive calls return
        // 0, 4, 8, 12.
        const uint32_t t = now;
        now += step;
        return t;
    }
    void SetUp() override
    {
        FloorViewFixture::SetUp();
        // Static values outlive a test, so without this reset a step left by one test would keep
        // time moving in the next.
        now = 0, step = 0;
        Floor::slice_clock = &fake_clock;
        walls_at({{3, 3}});
        floor->set_world_sector(ws);
    }
    void TearDown() override
    {
        // slice_clock is shared by all floors in the process. Left unrestored, it would keep the
        // stopped test clock for whatever runs afterwards.
        Floor::slice_clock = saved_clock;
        FloorViewFixture::TearDown();
    }
    bool in_world_sector(const Item& it) const { return it.sector_link.sector == ws; }
};

TEST_F(FloorSceneTest, TheSectorOfA40By20FloorAndItsLights)
{
    // Cells are 32 units wide, so the floor spans 1280 by 640 around its position. The box reaches
    // 200 past each edge: 640 + 200 = 840 in x, 320 + 200 = 520 in y. In z it starts 50 below the
    // floor and ends 50 above the storey's top, 160 + 50 = 210.
    size(40, 20);
    floor->position = {0.0f, 0.0f, 18.0f};
    const int before = world.scene->sector_count();
    floor->create_sector();
    SceneSector* s = floor->sector;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(world.scene->sector_count(), before + 1);
    EXPECT_EQ(s->scene, world.scene);
    EXPECT_FLOAT_EQ(s->box.min.x, -840.0f);
    EXPECT_FLOAT_EQ(s->box.max.x, 840.0f);
    EXPECT_FLOAT_EQ(s->box.min.y, -520.0f);
    EXPECT_FLOAT_EQ(s->box.max.y, 520.0f);
    EXPECT_FLOAT_EQ(s->box.min.z, 18.0f - 50.0f);
    EXPECT_FLOAT_EQ(s->box.max.z, 18.0f + 210.0f);
    EXPECT_FLOAT_EQ(s->pick_box.max.y, 520.0f) << "both copies";
    EXPECT_EQ(s->is_enabled(), false) << "a new sector starts off";
    EXPECT_EQ(s->ignores_scene_lights, 1) << "an inside floor has its own light";
    ASSERT_EQ(s->light_count(), 2);
    const Light& a = *floor->ambient_light;
    EXPECT_EQ(a.type, Light::type_ambient);
    EXPECT_EQ(color_to_argb(a.colour), 0xFF404040u);
    const Light& d = *floor->directional_light;
    EXPECT_EQ(d.type, Light::type_directional);
    EXPECT_EQ(color_to_argb(d.colour), 0xFF808080u);
    // Both angles are a sixth of pi, 30 degrees in radians.
    EXPECT_FLOAT_EQ(d.theta, 0.5235988f);
    EXPECT_FLOAT_EQ(d.phi, 0.5235988f);
    // A second call must keep the existing sector. A new one would leave the old one in the scene
    // and make the pointer s differ from the floor's.
    floor->create_sector();
    EXPECT_EQ(floor->sector, s) << "made once";
    floor->enable_sector();
    EXPECT_TRUE(s->is_enabled());

    // An outdoor floor's sector keeps the world's light; none without a
    // world sector.
    Floor& yard = *floor_list.get(add_test_floor(new OutdoorFloor()));
    yard.row = lent.row(FloorRow::kind_outdoor).head.number;
    set_test_floor_grid(yard, 8, 8);
    // The call has to be harmless before a world sector is set: it leaves the pointer null, and
    // the same call succeeds once ws is given.
    yard.create_sector();
    EXPECT_EQ(yard.sector, nullptr);
    yard.set_world_sector(ws);
    yard.create_sector();
    ASSERT_NE(yard.sector, nullptr);
    EXPECT_EQ(yard.sector->ignores_scene_lights, 0);
    EXPECT_EQ(yard.sector->light_count(), 0);
    EXPECT_EQ(yard.ambient_light, nullptr);
}

TEST_F(FloorSceneTest, ShowingAndHidingTwiceChangeNothing)
{
    size(40, 10);
    floor->show_now();
    ASSERT_EQ(floor->shown, 1);
    SceneSector* s = floor->sector;
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->is_enabled());
    // Kept to tell refilling from rebuilding: the same pointer after later calls means the actor
    // was reused.
    Actor* first = tile(0, 0).actors[FloorSector::floor_tiles];
    // A tile covers 32 cells, so a floor 40 wide has two columns: cells 0 to 31 and 32 to 39.
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(tile(i, 0).built, 1);
        EXPECT_EQ(tile(i, 0).scene_sector, s) << "the floor's own sector";
    }
    floor->show_now();
    floor->show();
    EXPECT_EQ(tile(0, 0).actors[FloorSector::floor_tiles], first);
    EXPECT_EQ(floor->sector, s);

    floor->hide();
    EXPECT_EQ(floor->shown, 0);
    EXPECT_FALSE(s->is_enabled());
    EXPECT_EQ(floor->sector, s) << "kept, switched off";
    // Switching the sector off is not enough: the tiles' actors must also have left it, so its
    // list is empty.
    EXPECT_EQ(s->first(), nullptr);
    // The tile counts as not built, yet it still holds its actor, which the next showing fills
    // again.
    EXPECT_EQ(tile(0, 0).built, 0);
    EXPECT_EQ(tile(0, 0).scene_sector, nullptr);
    floor->hide();
    EXPECT_EQ(floor->shown, 0);

    // Shown again, the tiles refill the same actors.
    floor->show_now();
    EXPECT_EQ(tile(0, 0).actors[FloorSector::floor_tiles], first);
    EXPECT_EQ(first->sector, s);
    EXPECT_EQ(tile(1, 0).built, 1);
}

TEST_F(FloorSceneTest, SlicedShowingBuildsTheTilesInTheCurrentMode)
{
    size(40, 10);
    walls_at({{3, 3}});
    // Written straight into the game record before the floor is shown, so the tiles must take the
    // mode from there when they are built. No set_display_mode call applies it afterwards.
    game.floor_display_mode = 1;
    floor->show();
    EXPECT_EQ(floor->shown, 1);
    EXPECT_TRUE(floor->sector->is_enabled());
    EXPECT_EQ(tile(0, 0).built, 0) << "the tiles come with the slices";
    // The clock stands still here, and one call builds both tile columns.
    floor->load_sliced();
    for (int32_t i = 0; i < 2; ++i) {
        FloorSector& t = tile(i, 0);
        EXPECT_EQ(t.built, 1);
        EXPECT_EQ(t.scene_sector, floor->sector);
    }
    EXPECT_EQ(tile(0, 0).actors[FloorSector::wall_faces]->shown, 0) << "mode 1 hides walls";
    EXPECT_EQ(tile(0, 0).actors[FloorSector::ceiling_tiles]->shown, 1);
}

// The mode the player chose is the game record's: the save holds it, and
// a floor shown after the load shows it again.
TEST_F(FloorSceneTest, TheDisplayModeComesBackWithTheSavedGame)
{
    size(40, 10);
    walls_at({{3, 3}});
    floor->set_display_mode(2);
    GameImage saved{};
    game.save_image(saved);
    int32_t at_2050 = 0;
    // Offset 2050 is not a multiple of 4, so the value is copied out bytewise; reading it through
    // an int32_t pointer would be a misaligned access.
    std::memcpy(&at_2050, reinterpret_cast<const uint8_t*>(&saved) + 2050, 4);
    EXPECT_EQ(at_2050, 2);

    // Mode 0 replaces the saved 2 first. Without this the checks below would pass even if
    // load_image restored nothing.
    floor->set_display_mode(0);
    game.load_image(saved);
    floor->show();
    floor->load_sliced();
    const FloorSector& t = tile(0, 0);
    EXPECT_EQ(t.actors[FloorSector::wall_faces]->shown, 0) << "floor only, as saved";
    EXPECT_EQ(t.actors[FloorSector::ceiling_tiles]->shown, 0);
    EXPECT_EQ(t.actors[FloorSector::floor_tiles]->shown, 1);
}

TEST_F(FloorSceneTest, ALoadedFloorsSliceDoesNoWork)
{
    size(40, 10);
    // With the highlight on, applying it would set the overlay's shown mark to 1, which is what
    // makes the 0 written below a usable trace.
    floor->highlighted = 1;
    floor->show_now();
    // Marks that any rebuilding or re-applying would undo.
    Plane& p = *tile(1, 0).mesh(FloorSector::floor_tiles);
    // No texture coordinate on this small floor comes near 99, so the value survives only if the
    // vertices are not written again.
    static_cast<PlaneVertex1*>(p.vertex_array(1))[0].u = 99.0f;
    tile(0, 0).actors[FloorSector::highlight_overlay]->shown = 0;
    step = 1;
    floor->load_sliced();
    EXPECT_EQ(v1(p)[0].u, 99.0f);
    EXPECT_EQ(tile(0, 0).actors[FloorSector::highlight_overlay]->shown, 0);
}

TEST_F(FloorSceneTest, ItemModelStepsStopWhenTheSliceIsOver)
{
    // Five items each one step from the end of their model job; the clock
    // moves 4 ms a reading: after the third step the 10 ms are over. The
    // tiles are built first all the same.
    size(70, 10);
    // 70 cells make three tile columns: 32, 32 and a last one of 6.
    type(2, 5, 'G');
    std::vector<Item*> items;
    for (int32_t i = 0; i < 5; ++i) {
        Item& it = put(def(2), 10 + i, 5, 10 + i, 5);
        it.model_job_state = 20;
        items.push_back(&it);
    }
    // Set only now, so the readings start at 0. The slice begins at 0 and reads 4, 8 and 12 after
    // its steps; 12 is past the budget of 10, so three items finish and two wait.
    step = 4;
    floor->load_sliced();
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(tile(i, 0).built, 1) << "never cut short";
    EXPECT_TRUE(items[4]->model_idle()) << "from the last to the first";
    EXPECT_TRUE(items[3]->model_idle());
    EXPECT_TRUE(items[2]->model_idle());
    EXPECT_FALSE(items[1]->model_idle());
    EXPECT_FALSE(items[0]->model_idle());
    // The budget is counted from the start of each call and not from the first slice, so the
    // waiting items get their turn although the clock has moved on.
    floor->load_sliced();
    EXPECT_TRUE(items[1]->model_idle());
}

TEST_F(FloorSceneTest, HidingTakesUnitsItemsAndLiftCarsOut)
{
    size(16, 16);
    floor->show_now();
    SceneSector* s = floor->sector;
    type(2, 5, 'G');
    Item& item = put(def(2), 5, 5, 5, 5);
    // The item was put down after the floor was shown, and showing a shown floor does no work.
    // Only the hide and show that follow go through the floor's items again.
    floor->show_now(); // shown: nothing
    floor->hide();
    floor->show_now();
    EXPECT_TRUE(in_world_sector(item)) << "shown floors' items are in the world sector";
    EXPECT_EQ(item.world, &world);

    Unit& on_floor = add_test_unit_of_class();
    on_floor.floor = floor->number;
    // Three units separate the rule from its look-alikes: one on this floor, one that names floor
    // 99 but stands in this floor's sector, and one in the outdoor sector. Hiding goes by the
    // sector as well as the floor number, and the third must stay untouched.
    Unit& visiting = add_test_unit_of_class();
    visiting.floor = 99;
    Unit& outside = add_test_unit_of_class();
    LentActor a1(on_floor.actor), a2(visiting.actor), a3(outside.actor);
    // The link has two sides, the actor's place in the sector and the unit's scene_sector. Both
    // are set by hand here, and hiding must clear both.
    s->add_actor(&a1.actor), on_floor.scene_sector = s;
    s->add_actor(&a2.actor), visiting.scene_sector = s;
    outdoor->add_actor(&a3.actor), outside.scene_sector = outdoor;

    SceneSector* firm_scene = world.scene->new_sector();
    firm->exterior_sector = firm_scene;
    // The car is an ordinary item that the lift names by number. Its lift belongs to the same firm
    // as the floor, and that link leads to the firm's exterior sector.
    Lift& lift = *lift_list.get(lift_list.add_new(2));
    lift.firm = firm->number;
    lift.car_item = item_array.add_item(def(2));
    Item& car = *item_array.get(lift.car_item);
    LentActor a_car(car.actor);
    car.set_scene(s);

    floor->hide();
    EXPECT_EQ(on_floor.scene_sector, nullptr);
    EXPECT_EQ(a1.actor.sector, nullptr);
    EXPECT_EQ(visiting.scene_sector, nullptr) << "a unit of another floor in this floor's sector";
    EXPECT_EQ(outside.scene_sector, outdoor);
    EXPECT_EQ(a3.actor.sector, outdoor);
    EXPECT_FALSE(in_world_sector(item));
    // A car is moved and not just taken out: unlike the floor's other item it ends up in a scene
    // sector again.
    EXPECT_EQ(a_car.actor.sector, firm_scene) << "into the firm's own scene";
    EXPECT_EQ(car.scene, firm_scene);
    firm->exterior_sector = nullptr;
}

TEST_F(FloorSceneTest, LeavingTheSceneDeletesTheSector)
{
    size(40, 10);
    floor->show_now();
    // Counted while the floor's own sector exists, so leaving the scene must give one less and
    // showing again must return to this number.
    const int before = world.scene->sector_count();
    SceneSector* s = floor->sector;
    {
        // The inner block ends the two LentActor objects before the floor is shown again.
        Unit& u = add_test_unit_of_class();
        LentActor a(u.actor);
        s->add_actor(&a.actor), u.scene_sector = s;
        type(2, 5, 'G');
        Item& it = put(def(2), 5, 5, 5, 5);
        LentActor b(it.actor);
        it.set_scene(s);
        floor->leave_scene();
        EXPECT_EQ(floor->sector, nullptr);
        EXPECT_EQ(floor->ambient_light, nullptr);
        EXPECT_EQ(floor->directional_light, nullptr);
        EXPECT_EQ(world.scene->sector_count(), before - 1);
        EXPECT_EQ(u.scene_sector, nullptr);
        EXPECT_EQ(it.scene, nullptr);
        EXPECT_EQ(b.actor.sector, nullptr);
        EXPECT_EQ(tile(0, 0).scene_sector, nullptr) << "no tile keeps the deleted sector";
    }
    // Showing makes a new one.
    floor->hide();
    // The hide before this call makes sure the floor does not count as shown; show_now on a shown
    // floor returns without making a sector.
    floor->show_now();
    EXPECT_NE(floor->sector, nullptr);
    EXPECT_EQ(world.scene->sector_count(), before);

    // Clearing a shown floor takes its sector out of the scene too.
    floor->clear();
    EXPECT_EQ(world.scene->sector_count(), before - 1);
}

TEST_F(FloorSceneTest, TheOutsideShell)
{
    type(2, 5, 'G');
    const int32_t shell = def(2);
    // The two conditions are taken away one at a time: first the world sector is missing while the
    // row names a shell, then the row names none while the sector is there.
    floor->set_world_sector(nullptr);
    floor_row().outside_item = shell;
    floor->attach_own_item();
    EXPECT_EQ(floor->own_item, 0) << "no world sector: nothing";
    floor->set_world_sector(ws);
    floor_row().outside_item = 0;
    floor->attach_own_item();
    EXPECT_EQ(floor->own_item, 0) << "no shell item in the row: nothing";
    // Ready also covers having no shell to wait for, so a floor without one does not hold up its
    // caller.
    EXPECT_TRUE(floor->own_item_ready());

    floor_row().outside_item = shell;
    floor->direction = 1.5707964f;
    floor->attach_own_item();
    Item* it = item_array.get(floor->own_item);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->def_number, shell);
    EXPECT_EQ(it->firm, floor->firm);
    EXPECT_FLOAT_EQ(it->get_direction(), floor->direction);
    EXPECT_EQ(it->position.x, floor->position.x);
    EXPECT_TRUE(in_world_sector(*it));
    // own_item is an item number with 0 for none, so an equal number after the second call shows
    // that no duplicate shell was made.
    const int32_t made = floor->own_item;
    floor->attach_own_item();
    EXPECT_EQ(floor->own_item, made) << "the same item again";

    EXPECT_FALSE(floor->own_item_ready()) << "its model is not there";
    game.floor_display_mode = 1;
    EXPECT_TRUE(floor->own_item_ready()) << "a mode other than 0 shows no shell";

    // A shown floor's mode takes the shell away and brings it back.
    game.floor_display_mode = 0;
    size(16, 16);
    floor->show_now();
    floor->set_display_mode(2);
    EXPECT_FALSE(in_world_sector(*it));
    floor->set_display_mode(0);
    EXPECT_TRUE(in_world_sector(*it));
    floor->detach_own_item();
    EXPECT_FALSE(in_world_sector(*it));
}

TEST_F(FloorSceneTest, AShellMadeInALoadedWorldAsksForItsModel)
{
    type(2, 5, 'G');
    floor_row().outside_item = def(2);
    // A world loaded before the inn was built: nothing else loads the models
    // of what is added to it later.
    ws->load_state = WorldSector::active;
    // The sector is already active, so attaching must ask for the model itself. The same call with
    // an inactive sector leaves model_loaded at 0.
    floor->attach_own_item();
    const Item* it = item_array.get(floor->own_item);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->model_loaded, 1);
    // An inactive sector's shell waits for the sector.
    floor->detach_own_item();
    ws->load_state = WorldSector::inactive;
    // Forgetting the first shell forces a new one. With the old number kept, attaching would reuse
    // that item, whose model was already asked for.
    floor->own_item = 0;
    floor->attach_own_item();
    const Item* later = item_array.get(floor->own_item);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->model_loaded, 0);
}

TEST_F(FloorSceneTest, TheViewsFocusShowsTheFloorAndAsksForTheMinimap)
{
    RecordingServices services;
    size(40, 10);
    // Focus builds the tiles at once: the second column is ready without any load_sliced call.
    floor->on_focus();
    EXPECT_EQ(floor->shown, 1);
    EXPECT_EQ(tile(1, 0).built, 1);
    EXPECT_NE(std::find(services.log.calls.begin(), services.log.calls.end(), "menu.set_refresh"),
              services.log.calls.end());
    floor->on_unfocus();
    EXPECT_EQ(floor->shown, 1) << "leaving the focus does nothing";
}

TEST_F(FloorSceneTest, AnOutdoorFloorDropsItemsOntoTheGround)
{
    // A ground quad at height 55 over 0..1000 in the world's scene sector.
    auto* ground = new Plane(1, 0);
    ground->init(0, 0, 0, 1);
    const int32_t m = ground->add_materials(1);
    const int32_t v = ground->add_vertices(4, 0);
    auto* p = static_cast<PlaneVertex1*>(ground->vertex_array(1)) + v;
    const float xy[4][2] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    // Vertices run round the quad, so the triangles 0, 1, 2 and 0, 2, 3 below share the diagonal
    // from (0, 0) to (1000, 1000).
    for (int i = 0; i < 4; ++i)
        p[i] = PlaneVertex1{{xy[i][0], xy[i][1], 55.0f}, {0, 0, 1}, 0xFFFFFFFFu, 0, 0};
    const int32_t t = ground->add_triangles(2, 0);
    ground->set_triangle(t, static_cast<uint16_t>(m), 0, 1, 2);
    ground->set_triangle(t + 1, static_cast<uint16_t>(m), 0, 2, 3);
    // The corners lie about 707 units from the middle at (500, 500), inside the 800 given here.
    outdoor->set_plane(ground, {500.0f, 500.0f, 55.0f}, 800.0f);
    OutdoorFloor yard;
    D3DVECTOR at{300.0f, 400.0f, 0.0f};
    EXPECT_FALSE(yard.drop_onto_ground(at)) << "no current world";
    World* saved = world_array.current;
    // The drop looks for ground through the global current world, not through the floor, which is
    // why a floor outside the list will do and why the old value is put back at the end.
    world_array.current = &world;
    EXPECT_TRUE(yard.drop_onto_ground(at));
    EXPECT_FLOAT_EQ(at.z, 55.0f);
    EXPECT_FLOAT_EQ(at.x, 300.0f);
    // x = 3000 is beyond the quad's edge at 1000. The height starts at 7, not 0, so a write on the
    // failing path would show.
    D3DVECTOR off{3000.0f, 400.0f, 7.0f};
    EXPECT_FALSE(yard.drop_onto_ground(off)) << "no plane under it";
    EXPECT_EQ(off.z, 7.0f);
    world_array.current = saved;
}

} // namespace
