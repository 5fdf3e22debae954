// A room's display as the floor drives it: the sector with its box and
// two lights, building every block at once or in slices, the highlight and
// brightness, and taking it all down; showing twice and hiding a hidden
// room change nothing.
#include "RoomViewFixture.h"

#include "build/FloorEdit.h"
#include "en3d/Actor.h"
#include "en3d/Light.h"
#include "en3d/Plane.h"

namespace {

using room_view_test::RoomViewFixture;

// Rooms are made from layouts and given the world sector before they are shown. A room's picture
// is split into blocks of up to 32 cells a side, reached by cell_entry(column, row), and tests
// follow it through the blocks' built flags and actors.
class RoomDisplayTest : public RoomViewFixture
{
protected:
    void SetUp() override
    {
        RoomViewFixture::SetUp();
        set_test_floor_grid(*floor, 96, 96);
        // The cell table is built after the grid has its size of 96 by 96.
        floor->build_cell_table();
    }
    Room& guest_room(int32_t w, int32_t h, int32_t at = 2)
    {
        Room& r = room(layout(guest, w, h), at, at);
        r.set_world_sector(ws);
        return r;
    }
    // Adds up the built flags over rows and columns, so the result is the number of blocks built
    // so far.
    static int32_t built_blocks(const Room& r)
    {
        int32_t n = 0;
        for (int32_t j = 0; j < r.rows; ++j)
            for (int32_t i = 0; i < r.columns; ++i)
                n += r.cell_entry(i, j)->built;
        return n;
    }
};

TEST_F(RoomDisplayTest, ShowingAtOnceBuildsTheSectorAndEveryBlock)
{
    // Forty columns and six rows need two blocks side by side: cells 0 to 31 and 32 to 39.
    Room& r = guest_room(40, 6);
    r.rebuild_all();
    ASSERT_EQ(r.shown, 1);
    // These checks stop the test on failure, because the pointers are followed further down.
    ASSERT_NE(r.sector, nullptr);
    ASSERT_NE(r.grey_light, nullptr);
    ASSERT_NE(r.spot_light, nullptr);
    EXPECT_EQ(built_blocks(r), 2);
    float ax = 0, ay = 0;
    floor->grid_point_to_world(2.0f, 2.0f, ax, ay);
    // The box reaches at least 200 units past the room's corner in x, and its top lies 210 above
    // the floor's position.
    EXPECT_LE(r.sector->box.min.x, ax - 200.0f);
    EXPECT_FLOAT_EQ(r.sector->box.max.z, floor->position.z + 210.0f);
    for (int32_t i = 0; i < 2; ++i) {
        const RoomSector& b = *r.cell_entry(i, 0);
        EXPECT_EQ(b.scene_sector, r.sector) << "a walled room's own sector";
        EXPECT_NE(b.actors[RoomSector::floor_tiles], nullptr);
        EXPECT_EQ(b.actors[RoomSector::floor_tiles]->sector, r.sector);
    }
    // The seam between the blocks: block 1's first cell at column 32.
    const RoomSector& b1 = *r.cell_entry(1, 0);
    EXPECT_EQ(b1.first_x, 32);

    // Showing again changes nothing.
    SceneSector* s = r.sector;
    // The pointers are kept to prove that the second call leaves the same objects in place, and
    // does not replace them with equal ones.
    Actor* a = r.cell_entry(0, 0)->actors[RoomSector::floor_tiles];
    r.rebuild_all();
    EXPECT_EQ(r.sector, s);
    EXPECT_EQ(r.cell_entry(0, 0)->actors[RoomSector::floor_tiles], a);
}

TEST_F(RoomDisplayTest, SlicedShowingBuildsTheMissingBlocks)
{
    // Forty cells each way make two blocks by two, hence the four expected below.
    Room& r = guest_room(40, 40);
    // This path makes the sector and marks the room as shown, but leaves the blocks to
    // refresh_models, unlike rebuild_all, which does both in one call.
    r.show();
    ASSERT_EQ(r.shown, 1);
    ASSERT_NE(r.sector, nullptr);
    EXPECT_EQ(built_blocks(r), 0) << "blocks come with the slices";
    r.refresh_models();
    EXPECT_EQ(built_blocks(r), 4);
    Actor* a = r.cell_entry(0, 0)->actors[RoomSector::floor_tiles];
    r.refresh_models();
    EXPECT_EQ(r.cell_entry(0, 0)->actors[RoomSector::floor_tiles], a) << "all built: nothing";
}

TEST_F(RoomDisplayTest, TakingTheDisplayDownAndAHiddenRoomUntouched)
{
    Room& r = guest_room(6, 6);
    // A room that was never shown has no sector or lights yet, so taking it down must cope with
    // that and leave shown at 0.
    r.detach_items();
    EXPECT_EQ(r.shown, 0) << "hidden: nothing";
    r.rebuild_all();
    // The wall actor outlives the take-down: it loses its sector but can still be read afterwards
    // through this pointer.
    Actor* a = r.cell_entry(0, 0)->actors[RoomSector::walls];
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->sector, r.sector);
    r.detach_items();
    EXPECT_EQ(r.shown, 0);
    EXPECT_EQ(r.sector, nullptr);
    EXPECT_EQ(r.grey_light, nullptr);
    EXPECT_EQ(a->sector, nullptr);
    EXPECT_EQ(r.cell_entry(0, 0)->built, 0);
    EXPECT_EQ(r.cell_entry(0, 0)->scene_sector, nullptr);
    r.detach_items(); // twice: nothing
    EXPECT_EQ(r.shown, 0);
}

TEST_F(RoomDisplayTest, BrightnessSetsTheGreyLightOfTheRoomAndItsAreas)
{
    const struct
    {
        // Brightness is held to 0..1, scaled by 255 and rounded down: 0.5 gives 127.5, so 0x7F,
        // while 2.0 ends at 0xFF and -1.0 at 0.
        float b;
        uint8_t grey;
    } cases[] = {{0.5f, 0x7F}, {1.0f, 0xFF}, {0.0f, 0x00}, {2.0f, 0xFF}, {-1.0f, 0x00}};
    Layout& l = layout(guest, 8, 8);
    Room& r = room(l, 2, 2);
    // The area is added to the layout after the room was made, and the room still gets its own
    // copy, found below as area 1.
    area_in(l, bath, 1, 1, 3, 3);
    r.set_world_sector(ws);
    r.rebuild_all();
    RoomArea& a = *r.get_area(1);
    ASSERT_NE(a.grey_light, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b);
        r.set_brightness(c.b);
        EXPECT_EQ(r.grey_light->colour.r, c.grey);
        EXPECT_EQ(r.grey_light->colour.g, c.grey);
        // Alpha stays full whatever the brightness, even where the grey is 0.
        EXPECT_EQ(r.grey_light->colour.a, 0xFF);
        EXPECT_EQ(a.grey_light->colour.b, c.grey);
    }
}

TEST_F(RoomDisplayTest, TheFloorsBrightnessPassRelightsTheRoomsAndAreasPlanes)
{
    Layout& l = layout(guest, 8, 8);
    Room& r = room(l, 2, 2);
    area_in(l, bath, 1, 1, 3, 3);
    r.set_world_sector(ws);
    r.rebuild_all();
    RoomArea& a = *r.get_area(1);
    // Joining the sector leaves these flags set; the floor's brightness pass does the lighting and
    // clears them.
    EXPECT_EQ(r.relight, 1) << "joining marks the lights";
    EXPECT_EQ(a.needs_relight, 1);
    game_settings.gs.room_brightness = 1.0f;
    world_view.focus_floor = floor->number;
    // References into the meshes' own vertices, so the colours read after the pass are the ones it
    // wrote in place.
    const PlaneVertex1& wall = v1(*r.cell_entry(0, 0)->mesh(RoomSector::walls))[0];
    const PlaneVertex1& area_wall = v1(*a.cell_entry(0, 0)->mesh(RoomAreaSector::walls))[0];
    const PlaneVertex4& overlay = v4(*a.cell_entry(0, 0)->mesh(RoomAreaSector::overlay))[0];
    // Pins the unlit colour first, or the inequality after the pass would prove nothing.
    ASSERT_EQ(wall.color, 0xFFF0F0F0u);
    floor->apply_brightness();
    EXPECT_EQ(r.relight, 0);
    EXPECT_EQ(a.needs_relight, 0);
    EXPECT_NE(wall.color, 0xFFF0F0F0u) << "lit from the room's own lights";
    EXPECT_NE(area_wall.color, 0xFFF0F0F0u);
    EXPECT_EQ(overlay.color, 0x50A0A0A0u) << "the overlay keeps its grey";
}

TEST_F(RoomDisplayTest, FromAfarTheFloorsPassCoversTheRoomsTheEditorLeaves)
{
    // Two shown rooms with a chair each, the first with a bath. From afar
    // with a plain editor mode the focus floor's brightness pass covers
    // every room but the one the editor works on (or on one of whose
    // areas); near, or in a build mode, it covers none.
    type(30, 3, 'O');
    Layout& l1 = layout(guest, 8, 8);
    Room& edited = room(l1, 2, 2);
    area_in(l1, bath, 1, 1, 3, 3);
    Layout& l2 = layout(guest, 6, 6);
    Room& other = room(l2, 20, 20);
    // add_to returns the layout's item; the actor that is shown or hidden belongs to the room's
    // copy, so copy_of is needed.
    Item& c1 = *edited.copy_of(add_to(l1, def(30), 5, 5, 5, 5).number);
    Item& c2 = *other.copy_of(add_to(l2, def(30), 2, 2, 2, 2).number);
    for (Room* r : {&edited, &other}) {
        r->set_world_sector(ws);
        r->rebuild_all();
    }
    floor_view_test::LentActor a1(c1.actor), a2(c2.actor);
    const Actor* cover1 = edited.cell_entry(0, 0)->actors[RoomSector::cover];
    const Actor* cover2 = other.cell_entry(0, 0)->actors[RoomSector::cover];
    ASSERT_NE(cover1, nullptr);
    ASSERT_NE(cover2, nullptr);
    game_settings.gs.room_brightness = 1.0f;
    const struct
    {
        const char* what;
        // The cases use 2500 as far and 1500 as near, so the limit lies between the two.
        float distance;
        int32_t editor;
        bool on_area; // the editor works on the bath, else on the room
        bool cover_edited, cover_other;
    } cases[] = {
        {"far, a plain mode on the room", 2500.0f, 1, false, false, true},
        {"far, a plain mode on its bath", 2500.0f, 1, true, false, true},
        {"near, a plain mode", 1500.0f, 1, false, false, false},
        {"far, mode 8", 2500.0f, 8, false, false, false},
    };
    // The rooms keep their state from case to case, so the near case also proves that a cover put
    // up earlier comes down and the chair returns.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view_from(c.distance);
        world_view.focus_floor = floor->number;
        FloorEdit& e = editor(c.editor);
        // One of the two selections is set and the other is 0. With the bath selected, the floor
        // has to find the room through its area.
        e.selected_room = c.on_area ? 0 : edited.number;
        e.selected_room_area = c.on_area ? edited.get_area(1)->number : 0;
        floor->apply_brightness();
        EXPECT_EQ(cover1->shown, c.cover_edited ? 1 : 0);
        // Cover and chair are opposites: where the cover is shown the chair is hidden, and the
        // other way round.
        EXPECT_EQ(a1.actor.shown, c.cover_edited ? 0 : 1);
        EXPECT_EQ(cover2->shown, c.cover_other ? 1 : 0);
        EXPECT_EQ(a2.actor.shown, c.cover_other ? 0 : 1);
    }
}

TEST_F(RoomDisplayTest, TheHighlightShowsTheOverlay)
{
    Room& r = guest_room(5, 5);
    r.rebuild_all();
    Actor* overlay = r.cell_entry(0, 0)->actors[RoomSector::overlay];
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->shown, 0) << "not highlighted";
    r.show_highlight(true);
    EXPECT_EQ(overlay->shown, 1);
    EXPECT_EQ(r.highlight, 1);
    // The highlight also switches the overlay's material, from shading kind 0x20011 to 0x20022,
    // and show_highlight(false) puts it back.
    EXPECT_EQ(r.cell_entry(0, 0)->mesh(RoomSector::overlay)->materials[0].shading_kind, 0x20022);
    r.show_highlight(false);
    EXPECT_EQ(r.cell_entry(0, 0)->mesh(RoomSector::overlay)->materials[0].shading_kind, 0x20011);
    r.set_highlight(false);
    EXPECT_EQ(overlay->shown, 0);
}

} // namespace
