// The surfaces of a room's cell blocks as their meshes hold them: which
// cells, texture coordinates with and without a texture across blocks,
// wall faces with door and window openings, the cover's colour,
// re-texturing in place, and the display mode and cover switches.
#include "RoomViewFixture.h"

#include "build/FloorEdit.h"
#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "items/Item.h"

#include <cmath>
#include <functional>
#include <utility>

namespace {

using room_view_test::RoomViewFixture;

class RoomSurfacesTest : public RoomViewFixture
{
protected:
    void SetUp() override
    {
        RoomViewFixture::SetUp();
        set_test_floor_grid(*floor, 96, 96);
        floor->build_cell_table();
    }
    // Every surface of the block built as the room's rebuild does.
    static RoomSector& build(Room& r, int32_t i = 0, int32_t j = 0)
    {
        RoomSector& b = *r.cell_entry(i, j);
        b.first_x = Floor::sector_origin(i);
        b.first_y = Floor::sector_origin(j);
        r.create_floor_mesh(b);
        r.create_ceiling_mesh(b);
        r.create_overlay_mesh(b);
        r.create_wall_mesh(b);
        r.create_cover_mesh(b);
        return b;
    }
    Room& guest_room(int32_t w, int32_t h, int32_t at = 2)
    {
        return room(layout(guest, w, h), at, at);
    }
    static float frac(float u) { return u - std::floor(u); }
    // A door on the left wall of the 6 x 6 room and a chair inside: the
    // room's copies of its layout's items.
    std::pair<Item*, Item*> door_and_chair(Layout& l, Room& r)
    {
        type(67, 17, 'D');
        type(30, 3, 'O');
        return {r.copy_of(add_to(l, def(67), 0, 3, 0, 3).number),
                r.copy_of(add_to(l, def(30), 2, 2, 2, 2).number)};
    }
};

TEST_F(RoomSurfacesTest, AThreeByThreeRoomHasOneInnerQuadOfEachAndItsWalls)
{
    kind(guest).byte1 = 0x12, kind(guest).byte2 = 0x34, kind(guest).byte3 = 0x56;
    Room& r = guest_room(3, 3);
    RoomSector& b = build(r);
    EXPECT_EQ(quads(b, RoomSector::floor_tiles), 1);
    EXPECT_EQ(quads(b, RoomSector::ceiling_tiles), 1);
    EXPECT_EQ(quads(b, RoomSector::overlay), 1);
    EXPECT_EQ(quads(b, RoomSector::cover), 1);
    // The inner cell sits at (1, 1) of a room centred on its middle.
    const auto f = quad(b, RoomSector::floor_tiles, 0);
    EXPECT_FLOAT_EQ(f[0].x, -16.0f);
    EXPECT_FLOAT_EQ(f[0].y, -16.0f);
    EXPECT_FLOAT_EQ(f[2].x, 16.0f);
    EXPECT_FLOAT_EQ(f[0].z, 0.0f);
    EXPECT_FLOAT_EQ(quad(b, RoomSector::overlay, 0)[0].z, 1.0f);
    EXPECT_FLOAT_EQ(quad(b, RoomSector::ceiling_tiles, 0)[0].z, 160.0f);
    EXPECT_FLOAT_EQ(quad(b, RoomSector::cover, 0)[0].z, 160.0f);
    const Plane& cover = *b.mesh(RoomSector::cover);
    EXPECT_EQ(v1(cover)[0].color, 0xFF123456u) << "the room kind's colour";
    EXPECT_EQ(v4(*b.mesh(RoomSector::overlay))[0].color, 0x50A0A0A0u);
    // Four ring cells face the inner cell, each with eight bands.
    EXPECT_EQ(quads(b, RoomSector::walls), 4 * 8);
    EXPECT_NE(b.actors[RoomSector::floor_tiles]->stencil_mark, 0);
    EXPECT_NE(b.actors[RoomSector::walls]->stencil_mark, 0);
    EXPECT_EQ(b.actors[RoomSector::ceiling_tiles]->stencil_mark, 0);
}

TEST_F(RoomSurfacesTest, TextureCoordinatesRunOnFromBlockToBlock)
{
    struct Case
    {
        const char* what;
        int32_t tex_w; // 0: no texture record
        float du;
    };
    const Case cases[] = {{"no texture: every 8 cells", 0, 0.125f},
                          {"128 wide: every 4 cells", 128, 0.25f},
                          {"96 wide: every 3 cells", 96, 1.0f / 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout& l = layout(guest, 40, 6);
        l.floor_texture = c.tex_w ? lent.texture(0, c.tex_w, c.tex_w, "DEMOFLOOR") : 0;
        kind(guest).floor_texture = 0;
        Room& r = room(l, 2, 2);
        ASSERT_EQ(r.columns, 2);
        const RoomSector& b0 = build(r, 0, 0);
        const RoomSector& b1 = build(r, 1, 0);
        // Block 0 holds inner columns 1..31 of the first inner row, block 1 columns 32..38.
        const auto last = quad(b0, RoomSector::floor_tiles, 30);
        const auto first = quad(b1, RoomSector::floor_tiles, 0);
        EXPECT_NEAR(last[1].u - last[0].u, c.du, 1e-5f);
        EXPECT_FLOAT_EQ(last[1].x, first[0].x) << "the blocks meet";
        EXPECT_NEAR(frac(last[1].u), frac(first[0].u), 1e-4f) << "without a seam";
        floor->remove_room(r);
    }
}

TEST_F(RoomSurfacesTest, WallsDoorsAndWindowsLeaveTheirOpenings)
{
    floor_view_test::add_fallback_openings(tables);
    struct Case
    {
        const char* what;
        std::function<void(FloorGridCell&)> make;
        std::vector<std::pair<float, float>> bands;
    };
    const Case cases[] = {
        {"a wall: eight bands of 20",
         [](FloorGridCell&) {},
         {{0, 20}, {20, 40}, {40, 60}, {60, 80}, {80, 100}, {100, 120}, {120, 140}, {140, 160}}},
        {"a door 100 high: the wall above it",
         [](FloorGridCell& c) { c.raise(FloorGridCell::door); },
         {{100, 160}}},
        {"a window 40 / 120: below and above its band",
         [](FloorGridCell& c) { c.set_kind(FloorGridCell::kind_window_first); },
         {{0, 40}, {120, 160}}},
    };
    int32_t at = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A 3 x 4 room: only the wall cell below the two inner cells is
        // changed; its one face looks up into the room.
        Room& r = guest_room(3, 4, at);
        c.make(cell(at + 1, at));
        at += 10;
        RoomSector& b = build(r);
        std::vector<std::pair<float, float>> got = bands(b, RoomSector::walls);
        ASSERT_GE(got.size(), c.bands.size());
        // The faces of the other five wall cells stay plain: 5 x 8 quads.
        ASSERT_EQ(got.size(), 5 * 8 + c.bands.size());
        const auto& q = quad(b, RoomSector::walls, 0);
        EXPECT_FLOAT_EQ(q[0].v, 1.0f - q[0].z / 160.0f);
        std::vector<std::pair<float, float>> first(
            got.begin(), got.begin() + static_cast<ptrdiff_t>(c.bands.size()));
        EXPECT_EQ(first, c.bands);
        floor->remove_room(r);
    }
}

TEST_F(RoomSurfacesTest, AMissingFallbackDefinitionGivesPlainWalls)
{
    // No "Door_Cla01" and no "TESTWINDOW": the door and the window side
    // stand as plain walls of eight bands.
    Room& r = guest_room(3, 4);
    cell(3, 2).raise(FloorGridCell::door);
    cell(3, 5).set_kind(FloorGridCell::kind_window_first);
    const RoomSector& b = build(r);
    EXPECT_EQ(quads(b, RoomSector::walls), 6 * 8);
}

TEST_F(RoomSurfacesTest, WithoutATextureAWallRepeatsEveryTwoCells)
{
    Room& r = guest_room(6, 3);
    const RoomSector& b = build(r);
    // The first face: the ring's bottom row, facing up, u along the columns.
    const auto q = quad(b, RoomSector::walls, 0);
    EXPECT_FLOAT_EQ(std::fabs(q[1].u - q[0].u), 0.5f);
}

TEST_F(RoomSurfacesTest, ReTexturingRescalesInPlace)
{
    Layout& l = layout(guest, 5, 5);
    const int32_t small = lent.texture(0, 128, 128, "DEMOFLOOR");
    const int32_t big = lent.texture(0, 256, 256, "DEMOFLOOR");
    l.floor_texture = small;
    Room& r = room(l, 2, 2);
    RoomSector& b = build(r);
    const Plane* p = b.mesh(RoomSector::floor_tiles);
    const auto before = quad(b, RoomSector::floor_tiles, 4);
    const int32_t vertices = p->vertex_count;
    l.set_floor_texture(big);
    EXPECT_EQ(+l.floor_texture, big);
    EXPECT_EQ(b.mesh(RoomSector::floor_tiles), p) << "the same mesh";
    EXPECT_EQ(p->vertex_count, vertices);
    const auto after = quad(b, RoomSector::floor_tiles, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(after[static_cast<size_t>(i)].u, before[static_cast<size_t>(i)].u / 2.0f);
        EXPECT_FLOAT_EQ(after[static_cast<size_t>(i)].v, before[static_cast<size_t>(i)].v / 2.0f);
    }
}

TEST_F(RoomSurfacesTest, TheReflectionFollowsTheOptionAndTheGloss)
{
    Layout& l = layout(guest, 5, 5);
    const int32_t glossy = lent.texture(0, 64, 64, "DEMOFLOOR", 40);
    const int32_t dull = lent.texture(0, 64, 64, "DULL", 0);
    l.floor_texture = glossy;
    Room& r = room(l, 2, 2);
    RoomSector& b = build(r);
    const Plane& p = *b.mesh(RoomSector::floor_tiles);
    Actor& walls = *b.actors[RoomSector::walls];
    struct Case
    {
        uint8_t option;
        int32_t texture;
        bool on;
    };
    const Case cases[] = {{2, glossy, true},
                          {0, glossy, false},
                          {2, dull, false},
                          {0xFF, glossy, true},
                          {1, glossy, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.option} << " " << c.texture);
        game_settings.gs.room_shading = c.option;
        l.floor_texture = c.texture;
        r.refresh_reflection(1);
        EXPECT_EQ(p.materials[0].shading_kind, c.on ? 0x36 : 1);
        EXPECT_EQ(p.part_values[1], c.on ? 1 : 0);
        EXPECT_EQ(walls.main_plane->part_values[1], c.on ? 1 : 0) << "drawn into the reflection";
        if (c.on) {
            EXPECT_EQ(p.materials[0].textures[1], floor->reflection_texture);
            EXPECT_EQ(p.materials[0].tint, 0x66FFFFFFu) << "white at alpha gloss x 255";
        }
        // Below 0 the option makes no texture: only a floor that has one reflects it.
        if (c.option == 0xFF)
            EXPECT_EQ(floor->reflection_texture, nullptr);
        else if (c.on)
            EXPECT_NE(floor->reflection_texture, nullptr);
        floor->free_reflection_texture();
    }
}

TEST_F(RoomSurfacesTest, DisplayModesShowAndHideWallsButNeverALiftedRoom)
{
    Room& r = guest_room(5, 5);
    RoomSector& b = build(r);
    Actor* walls = b.actors[RoomSector::walls];
    ASSERT_NE(walls, nullptr);
    r.set_display_mode(2);
    EXPECT_EQ(walls->shown, 0);
    EXPECT_EQ(b.actors[RoomSector::floor_tiles]->shown, 1);
    r.set_display_mode(1);
    EXPECT_EQ(walls->shown, 1);

    r.set_display_mode(2);
    for (int32_t mode : {7, 8, 10}) {
        SCOPED_TRACE(mode);
        editor(mode);
        r.set_display_mode(0);
        EXPECT_EQ(walls->shown, 0) << "the build modes take only mode 2";
    }
    editor(0);
    // Lifted, its blocks hidden: no mode shows any of them.
    r.lifted = 1;
    for (int n : {RoomSector::floor_tiles, RoomSector::ceiling_tiles, RoomSector::walls})
        b.actors[n]->shown = 0;
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        r.set_display_mode(mode);
        for (int n : {RoomSector::floor_tiles, RoomSector::ceiling_tiles, RoomSector::walls})
            EXPECT_EQ(b.actors[n]->shown, 0) << "surface " << n;
    }
    r.lifted = 0;
}

TEST_F(RoomSurfacesTest, FromAfarTheRoomOfThePlainEditorKeepsItsWalls)
{
    // A guest room with a bath, built, and another room. Mode 2 hides the
    // walls, but from afar the room that a plain editor mode works on (or
    // on one of whose areas) takes mode 0 and hands it to its areas.
    Layout& l = layout(guest, 8, 8);
    Room& r = room(l, 2, 2);
    area_in(l, bath, 1, 1, 3, 3);
    Room& other = guest_room(5, 5, 20);
    RoomSector& b = build(r);
    RoomArea& a = *r.get_area(1);
    a.build_all();
    Actor* walls = b.actors[RoomSector::walls];
    Actor* area_walls = a.cell_entry(0, 0)->actors[RoomAreaSector::walls];
    ASSERT_NE(walls, nullptr);
    ASSERT_NE(area_walls, nullptr);
    enum Works
    {
        nothing,
        this_room,
        its_area,
        another_room,
    };
    const struct
    {
        const char* what;
        float distance;
        int32_t editor; // -1: none
        Works works;
        bool walls;
    } cases[] = {
        {"far, a plain mode on this room", 2500.0f, 1, this_room, true},
        {"far, a plain mode on its area", 2500.0f, 1, its_area, true},
        {"far, a plain mode on another room", 2500.0f, 1, another_room, false},
        {"far, a plain mode on nothing", 2500.0f, 1, nothing, false},
        {"near, a plain mode on this room", 1500.0f, 1, this_room, false},
        {"far, mode 8 on this room", 2500.0f, 8, this_room, false},
        {"far, no editor", 2500.0f, -1, nothing, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view_from(c.distance);
        delete view_input.floor_edit;
        view_input.floor_edit = nullptr;
        if (c.editor >= 0) {
            FloorEdit& e = editor(c.editor);
            e.selected_room = c.works == this_room      ? r.number
                              : c.works == another_room ? other.number
                                                        : 0;
            e.selected_room_area = c.works == its_area ? a.number : 0;
        }
        walls->shown = area_walls->shown = 1;
        r.set_display_mode(2);
        EXPECT_EQ(walls->shown, c.walls ? 1 : 0);
        EXPECT_EQ(area_walls->shown, c.walls ? 1 : 0);
        EXPECT_EQ(a.display_mode, c.walls ? 0 : 2) << "the mode the area was given";
    }
}

TEST_F(RoomSurfacesTest, FromAfarTheSlicesOfARoomEndWithItsCover)
{
    // Building the blocks not built yet ends, from afar with a plain editor
    // mode, with the cover: the items hidden but the doors. Otherwise, and
    // once every block is built, the items stay as they are.
    Layout& l = layout(guest, 6, 6);
    Room& r = room(l, 2, 2);
    auto [door_item, chair_item] = door_and_chair(l, r);
    Item& door = *door_item;
    Item& chair = *chair_item;
    floor_view_test::LentActor door_actor(door.actor);
    floor_view_test::LentActor chair_actor(chair.actor);
    const struct
    {
        const char* what;
        float distance;
        int32_t editor;
        bool cover;
    } cases[] = {{"far, a plain mode", 2500.0f, 1, true},
                 {"near, a plain mode", 1500.0f, 1, false},
                 {"far, mode 10", 2500.0f, 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view_from(c.distance);
        editor(c.editor);
        door.actor->shown = chair.actor->shown = 1;
        r.cell_entry(0, 0)->built = 0;
        r.build_missing_cells();
        ASSERT_EQ(r.cell_entry(0, 0)->built, 1);
        EXPECT_EQ(chair.actor->shown, c.cover ? 0 : 1);
        EXPECT_EQ(door.actor->shown, 1) << "doors stay";
        chair.actor->shown = 1;
        r.build_missing_cells();
        EXPECT_EQ(chair.actor->shown, 1) << "all built: nothing";
    }
}

TEST_F(RoomSurfacesTest, TheCoverHidesTheItemsButDoors)
{
    Layout& l = layout(guest, 6, 6);
    Room& r = room(l, 2, 2);
    RoomSector& b = build(r);
    ASSERT_NE(b.actors[RoomSector::cover], nullptr);
    auto [door_item, chair_item] = door_and_chair(l, r);
    Item& door = *door_item;
    Item& chair = *chair_item;
    floor_view_test::LentActor door_actor(door.actor);
    floor_view_test::LentActor chair_actor(chair.actor);
    door.actor->shown = 1;
    r.show_cover(true);
    EXPECT_EQ(b.actors[RoomSector::cover]->shown, 1);
    EXPECT_EQ(chair.actor->shown, 0);
    EXPECT_EQ(door.actor->shown, 1) << "doors stay";
    door.actor->shown = 0;
    r.show_cover(false);
    EXPECT_EQ(b.actors[RoomSector::cover]->shown, 0);
    EXPECT_EQ(chair.actor->shown, 1);
    EXPECT_EQ(door.actor->shown, 0) << "doors stay as they are";
}

} // namespace
