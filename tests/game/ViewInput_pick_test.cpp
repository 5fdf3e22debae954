#include "ViewInputFixture.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"

#include "support/RecordingDetailServices.h"
#include "support/RecordingServices.h"

#include "build/FloorEdit.h"
#include "build/LandEdit.h"
#include "en2d/DialogObject.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Skin.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using vi_test::deg;
using vi_test::PickTest;

Item& owner_of(Actor& a)
{
    return *static_cast<Item*>(a.owner);
}

// The nearest actor of the kind under the point wins; hidden actors and
// other kinds never do; off the viewport nothing is picked.
TEST_F(PickTest, PickAtCursorTakesTheNearestShownActorOfTheKind)
{
    Actor& far = item_at(300);
    Actor& near = item_at(100);
    Actor& aside = item_at(50, 0, 400); // off the ray
    unit_at({150, 0, 0});
    EXPECT_EQ(vi.pick_at_cursor(512, 384, ViewInput::kind_item), &near);
    near.shown = 0;
    EXPECT_EQ(vi.pick_at_cursor(512, 384, ViewInput::kind_item), &far);
    far.shown = 0;
    EXPECT_EQ(vi.pick_at_cursor(512, 384, ViewInput::kind_item), nullptr);
    (void)aside;
    // The unit in front of the hidden items is of kind 8.
    Actor* u = vi.pick_at_cursor(512, 384, ViewInput::kind_unit);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->owner->kind, GameObject::kind_unit);
    EXPECT_EQ(vi.pick_at_cursor(2000, 384, ViewInput::kind_unit), nullptr);
    world_array.current = nullptr;
    EXPECT_EQ(vi.pick_at_cursor(512, 384, ViewInput::kind_unit), nullptr);
}

// Of two actors hit at the same fraction the one found first stays.
TEST_F(PickTest, EqualHitsKeepTheFirstFound)
{
    item_at(200);
    item_at(200);
    Actor* first = sector->first();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(vi.pick_at_cursor(512, 384, ViewInput::kind_item), first);
}

// Guests of one skinned figure share its vertices, which drawing leaves
// in the pose of the guest drawn last, where it stood then. The pick finds
// a guest's figure where that guest stands now: whichever guest was drawn
// last, and after a move it was not drawn since.
TEST_F(PickTest, PickAtCursorFindsASkinnedFigureWhereItsUnitStandsNow)
{
    ActorDef& figure = unit_figure();
    const Plane& shape = *figure.model->plane;
    const auto* v = static_cast<const PlaneVertex1*>(shape.vertex_array(1));
    auto* skin = new Skin;
    skin->add_vertices(shape.vertex_count);
    for (int32_t i = 0; i < shape.vertex_count; ++i)
        skin->add_bone(i, 0, v[i].pos, v[i].normal, 1.0f); // one bone at the unit
    figure.model->skin = skin;
    figure.model->kind = Model::kind_skinned;
    Actor& on_ray = *unit_at({150, 0, 0}, 1, &figure).actor;
    Actor& aside = *unit_at({150, 0, 300}, 1, &figure).actor;
    auto draw = [&](Actor& a) { skin->deform(a.main_plane); };
    for (Actor* last : {&aside, &on_ray}) {
        SCOPED_TRACE(last == &aside ? "the guest aside drawn last" : "the guest on the ray");
        draw(*last);
        EXPECT_EQ(vi.pick_at_cursor(512, 384, ViewInput::kind_unit), &on_ray);
    }
    // The guest aside walks in front of the other without being drawn.
    aside.set_position({100, 0, 0});
    EXPECT_EQ(vi.pick_at_cursor(512, 384, ViewInput::kind_unit), &aside);
    on_ray.set_position({150, 0, 300});
    aside.set_position({150, 0, 600});
    EXPECT_EQ(vi.pick_at_cursor(512, 384, ViewInput::kind_unit), nullptr);
}

// The floor point is the first static geometry under the mouse.
TEST_F(PickTest, FloorPointOnStaticGeometry)
{
    D3DVECTOR p{};
    EXPECT_FALSE(vi.pick_floor_point(p));
    cam_scene.sector({{350, -100, -100}, {450, 100, 100}}, wall_at(400));
    EXPECT_TRUE(vi.pick_floor_point(p));
    EXPECT_NEAR(p.x, 400.0f, 0.05f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    input.y = 10; // above the wall
    EXPECT_FALSE(vi.pick_floor_point(p));
}

// Ground for a walk: the static geometry, or an item with a path on it;
// when both are hit and the item is nearer, its point counts only on the
// world's collision ground (none here).
TEST_F(PickTest, GroundPickTakesStaticGeometryOrPathItems)
{
    struct Case
    {
        const char* what;
        bool wall;
        float item_x;
        uint8_t item_flags;
        bool found;
        float x;
    };
    const Case cases[] = {
        {"nothing", false, 0, 0, false, 0},
        {"static only", true, 0, 0, true, 500},
        {"path item only", false, 300, ItemDef::has_path, true, 300},
        {"path item before the wall", true, 300, ItemDef::has_path, false, 300},
        {"path item behind the wall", true, 700, ItemDef::has_path, true, 500},
        {"item without a path", true, 300, 0, true, 500},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cam_test::CamScene scene;
        world.scene = &scene.scene;
        const Box3 box{{-8000, -8000, -2000}, {8000, 8000, 2000}};
        SceneSector* s = scene.sector(box, k.wall ? wall_at(500, 300) : nullptr);
        if (k.item_x != 0) {
            const int32_t def = scene.item_def(k.item_flags, 0);
            scene.item_actor(s, def, wall_at(0.0f, 50.0f), {k.item_x, 0, 0}, 80.0f);
        }
        D3DVECTOR p{};
        EXPECT_EQ(vi.pick_ground(512, 384, {0, 0, 0}, p), k.found);
        if (k.found || k.x != 0) {
            EXPECT_NEAR(p.x, k.x, 0.05f);
        }
        world.scene = &cam_scene.scene;
    }
    // Far from the centre nothing counts.
    cam_test::CamScene scene;
    world.scene = &scene.scene;
    scene.sector({{400, -500, -500}, {600, 500, 500}}, wall_at(500, 300));
    D3DVECTOR p{};
    EXPECT_FALSE(vi.pick_ground(512, 384, {-9000, 0, 0}, p));
    world.scene = &cam_scene.scene;
}

// Units are hit through the shape of their type row, in their own space:
// none, a sphere, a box, or a cylinder scaled with the unit.
TEST_F(PickTest, PickUnitUsesTheCollisionShapeOfTheRow)
{
    unit_rows({
        {0, {}},
        {1, {0, 0, 0, 30, 0, 0}},
        {2, {-20, -20, -20, 20, 20, 20}},
        {3, {0, 0, 0, 25, 100, 0}},
        {3, {0, 0, 0, 25, 100, 0}},
    });
    struct Case
    {
        int32_t row;
        float scale;
        bool hit;
        float x;
    };
    const Case cases[] = {
        {1, 1, false, 0},  {2, 1, true, 170}, {3, 1, true, 180},
        {4, 1, true, 175}, {5, 2, true, 150},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row);
        Unit& u = unit_at({200, 0, 0}, k.row);
        if (k.scale != 1)
            u.actor->set_scale(k.scale);
        D3DVECTOR p{};
        Actor* a = vi.pick_unit(512, 384, p, false);
        EXPECT_EQ(a != nullptr, k.hit);
        if (k.hit) {
            EXPECT_EQ(a, u.actor);
            EXPECT_NEAR(p.x, k.x, 0.05f);
        }
        u.actor->set_position({200, 5000, 0}); // out of the way of the next
        world.get_sector(1)->units = WorldList<Unit>{};
    }
}

// The nearest unit wins; the controlled unit can be passed over; a unit
// whose frame has no inverse is skipped, not divided by.
TEST_F(PickTest, PickUnitNearestExcludedAndSingular)
{
    unit_rows({{1, {0, 0, 0, 30, 0, 0}}});
    Unit& back = unit_at({400, 0, 0});
    Unit& front = unit_at({200, 0, 0});
    D3DVECTOR p{};
    EXPECT_EQ(vi.pick_unit(512, 384, p, false), front.actor);
    EXPECT_NEAR(p.x, 170.0f, 0.05f);
    vi.unit = front.unit_number;
    EXPECT_EQ(vi.pick_unit(512, 384, p, true), back.actor);
    EXPECT_EQ(vi.pick_unit(512, 384, p, false), front.actor);
    vi.unit = 0;
    D3DMATRIX flat{};
    flat._44 = 1.0f;
    front.actor->set_rotation_matrix(flat);
    EXPECT_EQ(vi.pick_unit(512, 384, p, false), back.actor);
}

// The firm of a point is the last one, counting down, whose floors hold it.
TEST_F(PickTest, FirmAtPointCountsDownTheFirms)
{
    auto floor_of = [](float x0, float y0) {
        const int32_t n = add_test_floor();
        Floor& f = *floor_list.get(n);
        set_test_floor_grid(f, 4, 4);
        f.position = {x0 + 64, y0 + 64, 0}; // the grid's corner at (x0, y0)
        return n;
    };
    const int32_t a = firm_list.append(new Firm());
    const int32_t b = firm_list.append(new Firm());
    set_test_floors(*firm_list.get(a), {floor_of(0, 0)});
    set_test_outdoor_floors(*firm_list.get(b), {floor_of(64, 0)});
    struct Case
    {
        D3DVECTOR p;
        int32_t firm;
    };
    const Case cases[] = {
        {{10, 10, 0}, a},  {{100, 10, 0}, b},  {{70, 10, 0}, b},
        {{300, 10, 0}, 0}, {{10, 10, 500}, a}, // the floors' extent has no height
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.p.x);
        const Firm* f = firm_at_point(k.p);
        EXPECT_EQ(f ? f->number : 0, k.firm);
    }
}

class ClickTest : public PickTest
{
protected:
    RecordingDetailServices details;
    RecordingServices services;
    int32_t hotel = 0, hotel_floor = 0;

    void SetUp() override
    {
        PickTest::SetUp();
        hotel = firm_list.append(new Firm());
        Firm& f = *firm_list.get(hotel);
        set_test_firm_type(f, 2);
        for (int level = 1; level <= 3; ++level) {
            const int32_t n = add_test_floor();
            Floor& fl = *floor_list.get(n);
            fl.firm = hotel;
            fl.position = {1000.0f * level, 2000, 300};
            fl.direction = 1.5707964f;
            f.add_floor(n);
        }
        hotel_floor = f.floor_number(1);
        tutorial = Tutorial{};
    }
    void TearDown() override
    {
        world_view.focus_floor = 0;
        tutorial = Tutorial{};
        PickTest::TearDown();
    }
    std::vector<std::string> hidden() const { return services.log.texts_of("menu.hide"); }
    std::vector<std::string> shown() const { return services.log.texts_of("menu.show"); }
    void root_bits(uint32_t bits) { dialog_manager.root.buttons[0] = bits; }
};

// A hotel never shown before opens at its inside level 1, one shown before
// at the level it showed last; the camera looks at the floor from 45
// degrees and 2000 units; the menus go; a locked tutorial step refuses.
TEST_F(ClickTest, SelectDuzavFocusesTheShownLevel)
{
    vi.select_duzav(hotel, true);
    Firm& f = *firm_list.get(hotel);
    EXPECT_EQ(f.viewed_floor, 1);
    EXPECT_EQ(world_view.focus_floor, f.floor_number(1));
    const CameraView t = target();
    EXPECT_EQ(t.focus.x, 1000.0f);
    EXPECT_EQ(t.focus.z, 300.0f);
    EXPECT_NEAR(t.heading, 1.5707964f - 2.356194490192345f, 1e-6f);
    EXPECT_NEAR(t.pitch, 45 * deg, 1e-5f);
    EXPECT_EQ(t.distance, 2000.0f);
    EXPECT_EQ(hidden(),
              (std::vector<std::string>{"27", "29", "28", "30", "47", "51", "31", "32", "33"}));

    f.set_viewed_floor(3); // shown at level 3, then left
    f.set_viewed_floor(0);
    services.log.clear();
    vi.select_duzav(hotel, false);
    EXPECT_EQ(f.viewed_floor, 3);
    EXPECT_EQ(world_view.focus_floor, f.floor_number(3));
    EXPECT_EQ(hidden(), (std::vector<std::string>{"27", "29", "28", "30", "47", "31", "32", "33"}));

    world_view.focus_floor = 0;
    game.scenario = 2;
    tutorial.step = 5;
    tutorial.bytes.lock_duzav_select = 1;
    services.log.clear();
    vi.select_duzav(hotel, true);
    EXPECT_EQ(world_view.focus_floor, 0);
    EXPECT_TRUE(hidden().empty());
    tutorial.bytes.lock_duzav_select = 0; // a page that does not hold the player lets it through
    vi.select_duzav(hotel, true);
    EXPECT_NE(world_view.focus_floor, 0);
    game.scenario = 0;
    tutorial.step = 0;
}

// Clicks on a hotel's item on the overview: a double press focuses the
// hotel; a quick click remembers it, and a long press on it then opens the
// firm detail window, unless a land tool is busy with a place.
TEST_F(ClickTest, ClickDuzavOnAHotelsItem)
{
    owner_of(item_at(300)).firm = hotel;
    input.buttons[0].press_x = 512;
    input.buttons[0].press_y = 384;

    vi.click_duzav(false); // nothing happened this frame
    EXPECT_EQ(world_view.focus_floor, 0);

    root_bits(DialogObject::bits_quick);
    vi.click_duzav(false);
    EXPECT_EQ(vi.last_clicked_firm, hotel);
    EXPECT_EQ(world_view.focus_floor, 0);

    root_bits(DialogObject::bits_long);
    vi.set_mode(ViewInput::mode_overview_map);
    vi.land_edit->place = 4;
    vi.land_edit->tool = 3;
    vi.click_duzav(false);
    EXPECT_TRUE(details.calls.empty());
    vi.land_edit->tool = LandEdit::tool_none;
    vi.click_duzav(false);
    EXPECT_EQ(details.calls, (std::vector<std::string>{"firm " + std::to_string(hotel)}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"30"}));

    root_bits(DialogObject::bits_double);
    vi.click_duzav(false);
    EXPECT_EQ(world_view.focus_floor, hotel_floor);
    // Inside a hotel the overview's hotel clicks are off.
    details.calls.clear();
    root_bits(DialogObject::bits_long);
    vi.click_duzav(false);
    EXPECT_TRUE(details.calls.empty());
}

// A double press off any item picks the floor under the mouse: only a firm
// of type code 8 is taken that way.
TEST_F(ClickTest, ClickDuzavOnAFloorTakesOnlyCode8Firms)
{
    const int32_t land = firm_list.append(new Firm());
    Firm& f = *firm_list.get(land);
    const int32_t n = add_test_floor();
    Floor& fl = *floor_list.get(n);
    set_test_floor_grid(fl, 4, 4);
    fl.position = {384 + 64, -64 + 64, 0}; // holds the wall's point (400, 0, 0)
    set_test_outdoor_floors(f, {n});
    cam_scene.sector({{350, -100, -100}, {450, 100, 100}}, wall_at(400));
    for (int32_t code : {7, 8}) {
        SCOPED_TRACE(code);
        set_test_firm_type(f, code);
        world_view.focus_floor = 0;
        ASSERT_EQ(firm_at_point({400, 0, 0}), &f);
        vi.click_duzav(true);
        EXPECT_EQ(world_view.focus_floor == n, code == 8);
    }
}

// A double-clicked unit fills the unit detail window: staff get their
// staff part; staff on a floor of an outdoor firm show nothing more; a unit
// of class 10 shows the item it stands for.
TEST_F(ClickTest, ClickUnitDetail)
{
    add_test_unit_row("GUEST", 1);
    add_test_unit_row("STANDS_FOR_AN_ITEM", 10);
    Unit& u = unit_at({200, 0, 0}, 1);
    EXPECT_EQ(vi.click_unit_detail(false), 0);
    EXPECT_EQ(vi.click_unit_detail(true), 1);
    EXPECT_EQ(details.calls, (std::vector<std::string>{"unit " + std::to_string(u.unit_number)}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"28"}));

    // Staff of a type-7 firm standing on its floor.
    const int32_t park = firm_list.append(new Firm());
    Firm& f = *firm_list.get(park);
    set_test_firm_type(f, 7);
    const int32_t fl = add_test_floor();
    floor_list.get(fl)->firm = park;
    auto* record = new Staff();
    record->firm = park;
    const int32_t staff = staff_list.append(record);
    u.staff_record = staff;
    u.floor = fl;
    details.calls.clear();
    services.log.clear();
    EXPECT_EQ(vi.click_unit_detail(true), 1);
    EXPECT_EQ(details.calls, (std::vector<std::string>{"unit " + std::to_string(u.unit_number),
                                                       "staff " + std::to_string(park) + " " +
                                                           std::to_string(staff)}));
    EXPECT_TRUE(shown().empty());
    staff_list.remove(staff);

    // A class-10 unit and its item; without the item nothing opens.
    u.staff_record = 0;
    u.floor = 0;
    u.unit_type = 2;
    u.used_item = 77;
    details.calls.clear();
    services.log.clear();
    EXPECT_EQ(vi.click_unit_detail(true), 0);
    EXPECT_TRUE(shown().empty());
    u.used_item = item_array.add_item(cam_scene.item_def(0, 0));
    ASSERT_NE(u.used_item, 0);
    EXPECT_EQ(vi.click_unit_detail(true), 1);
    EXPECT_EQ(details.calls.back(), "item " + std::to_string(u.used_item));
    EXPECT_EQ(shown(), (std::vector<std::string>{"27"}));
    item_array.clear();
}

// The camera lock stops the camera, not the clicks: a double-clicked unit
// still opens its window from the overview.
TEST_F(ClickTest, LockedCameraStillClicks)
{
    uint32_t one = 1;
    std::memcpy(&game_settings.cfg.camera_input_a, &one, sizeof one);
    add_test_unit_row("GUEST", 1);
    unit_at({200, 0, 0}, 1);
    vi.mode = ViewInput::mode_overview_map;
    root_bits(DialogObject::bits_double);
    EXPECT_EQ(vi.update(), 1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"28"}));
}

// Mode 0: a click on another unit highlights it, a second click on the
// highlighted one orders an interaction, a click on the ground near the
// controlled unit orders a walk there and clears the highlight.
TEST_F(ClickTest, FollowModeClicksOrderTheControlledUnit)
{
    unit_rows({{1, {0, 0, 0, 30, 0, 0}}});
    world_view.view = WorldView::view_follow;
    cam().mode = CamMan::mode_linear; // no obstruction test, no jump
    look_along_x({0, 0, 0});
    Unit& me = unit_at({-200, 0, 5000}, 1); // off the ray
    Unit& other = unit_at({200, 0, 0}, 1);
    vi.set_unit(me.unit_number);
    vi.mode = ViewInput::mode_follow;
    auto click = [] {
        input.ev_mouse = true;
        input.ev_kind = input_left_press;
        input.buttons[0].click_count = 1;
        input.buttons[0].press_x = 512;
        input.buttons[0].press_y = 384;
    };
    EXPECT_EQ(vi.update(), 0); // no click: nothing
    EXPECT_EQ(vi.highlighted_unit, 0);
    click();
    vi.update();
    EXPECT_EQ(vi.highlighted_unit, other.unit_number);
    EXPECT_EQ(other.actor->alt_shading, 1);
    EXPECT_EQ(me.order_queue->count(), 0);
    vi.update();
    ASSERT_EQ(me.order_queue->count(), 1);
    EXPECT_EQ(+me.order_queue->get(1)->type, ORDER_WAIT_AT_PICKED);
    EXPECT_EQ(+me.order_queue->get(1)->p[0], other.unit_number);

    // The other unit walks off; the ground behind it is a wall of static geometry.
    other.actor->set_position({200, 5000, 0});
    cam_scene.sector({{550, -400, -400}, {650, 400, 400}}, wall_at(600, 300));
    me.position = {0, 0, 0};
    vi.update();
    ASSERT_EQ(me.order_queue->count(), 2);
    const Order walk = *me.order_queue->get(2);
    EXPECT_EQ(+walk.type, ORDER_WALK);
    EXPECT_EQ(+walk.priority, 1);
    EXPECT_NEAR(+walk.p[0], 600, 1); // at the wall, truncated
    EXPECT_EQ(+walk.p[3], 10);
    EXPECT_EQ(vi.highlighted_unit, 0);
    EXPECT_EQ(other.actor->alt_shading, 0);

    // Ground more than 5000 units from the controlled unit is not searched.
    me.position = {-9000, 0, 0};
    vi.update();
    EXPECT_EQ(me.order_queue->count(), 2);
    input.ev_mouse = false;
}

} // namespace
