// The tile cursors: pathway tiles laid and removed on a land floor by
// dragging, the preview in the pathway, the mark after a release, the
// rounding of each kind, and the editors' tile modes and tools.
#include "BuildFixture.h"

#include "build/CObjectAddTile.h"
#include "build/CObjectDelTile.h"
#include "build/LandEdit.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "grounds/Place.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace {

using build_test::BuildFixture;

// Runs tile cursors against a 20 x 20 cell land floor and its pathway, one simulated frame at a
// time. A test makes a cursor, then frame_at sets the mouse and button and calls refresh, which
// moves the mark, rect, and for an adding cursor the preview kept in the pathway. The mark counts
// cells and the preview counts tiles of 4 cells, so the same drag reads differently in each. Held
// frames followed by one with the button up make a release. The fixture's cursor writes to the
// shared pathway, so it has to go before the pathways do.
const char* const tile_keys[] = {
    "AddPoolTileCanAdd",    "AddPoolTileHasUnit", "AddPoolTileCannotAdd", "AddPathTileCanAdd",
    "AddPathTileCannotAdd", "DelPoolTileCanDel",  "DelPathTileCanDel"};

// Holds the land floor, its pathway and the cursor under test. The cursor is owned here, while
// land and path are plain pointers to objects found by number in the global lists.
class TileCursorTest : public BuildFixture
{
protected:
    Floor* land = nullptr;
    Pathway* path = nullptr;

    void SetUp() override
    {
        BuildFixture::SetUp();
        // Each text is its own key, so a test can compare game.help_text with the key name to
        // learn which answer the cursor showed.
        for (const char* key : tile_keys)
            dialog_res_sets.texts.collection.add("HELPMESSAGE", key, key,
                                                 static_cast<int32_t>(std::strlen(key)));
        // The zero-padded format gives path0001 to path0023; eight characters and the terminator
        // fit the 16 byte buffer.
        for (int32_t n = 1; n <= 23; ++n) {
            char code[16];
            std::snprintf(code, sizeof code, "path%04d", n);
            tables.add_def(code);
        }
        tables.add_def("poolfence");
        // A land floor of 20 x 20 cells under the camera.
        land = floor_list.get(add_test_floor(new FloorLand()));
        land->firm = firm->number;
        set_test_floor_grid(*land, 20, 20);
        land->build_cell_table();
        // Height 0 matches the z that mouse_on_land aims at, and makes the 4.0 in the footprint
        // test the full lift above the ground.
        land->position = {floor->position.x, floor->position.y, 0.0f};
        world_view.focus_floor = land->number;
        look_at_land();
        land->pathway = pathways.add_pathway(land->number, 0, 0);
        path = pathways.get(land->pathway);
        // A fatal failure in SetUp makes gtest skip the test body, so tests use path without
        // checking it again; TearDown still runs.
        ASSERT_NE(path, nullptr);
    }
    void TearDown() override
    {
        // The cursor goes first because its end drops the preview in the pathway, which must still
        // exist then. Freeing the pathways before this would leave it an owner number with nothing
        // behind it.
        cursor.reset();
        pathways.free();
        path_tile_list.clear();
        // Clears the number of the freed pathway before the base class takes the floors down.
        land->pathway = 0;
        BuildFixture::TearDown();
    }

    std::unique_ptr<CObjectTile> cursor;

    // Points the camera at the land's position, nearly straight down. Both the current view's
    // state and camera3d get the same values, so a cell's world point and the mouse position
    // derived from it agree.
    void look_at_land()
    {
        CameraView v = CameraView::defaults();
        v.focus = {land->position.x, land->position.y, 0.0f};
        v.pitch = 1.3f;
        v.distance = 1400.0f;
        world_view.camera(world_view.current_view())->init_states(v, v);
        world_view.camera3d->copy_view(v);
    }
    void mouse_on_land(int32_t cx, int32_t cy)
    {
        // The half cell aims at the middle of the cell, so a small error in projection cannot tip
        // the mouse into a neighbour. Cells outside the grid, such as -3 or 30, are allowed and
        // test the clamping.
        float x = 0.0f, y = 0.0f;
        land->grid_point_to_world(static_cast<float>(cx) + 0.5f, static_cast<float>(cy) + 0.5f, x,
                                  y);
        mouse_at(x, y, 0.0f);
    }
    // The cursor set up as the land tool's menu sets it up.
    template <class T> T& make()
    {
        auto* c = new T();
        // The new cursor is already constructed when reset deletes the old one, and a reference
        // from an earlier make is dangling afterwards.
        cursor.reset(c);
        c->set_ghost(nullptr);
        c->height = land->position.z;
        c->set_floor(land->number);
        c->set_layout(0);
        c->set_room(0);
        // The kind and variant calls are compiled for adding cursors alone; for a deleting cursor
        // the branch is discarded.
        if constexpr (std::is_base_of_v<CObjectAddTile, T>) {
            c->set_tile_kind(2);
            c->set_tile_variant(1);
        }
        return *c;
    }
    // One frame with the left button held or not over the cell.
    void frame_at(int32_t cx, int32_t cy, bool held)
    {
        mouse_on_land(cx, cy);
        root_bits(held ? DialogObject::bits_held : 0);
        // Emptied before the refresh, so a text found afterwards was set by this frame and not
        // left over from an earlier one.
        game.set_help_text(nullptr);
        cursor->refresh();
    }
    // The mark as x1, y1, x2, y2 in cells. Both corners are first cells of tiles, so 4, 4, 12, 8
    // covers cells 4 to 15 by 4 to 11; all -1 means no mark.
    std::array<int32_t, 4> rect_of() const
    {
        return {cursor->rect[0], cursor->rect[1], cursor->rect[2], cursor->rect[3]};
    }
    // The pathway's preview in tiles, both ends included; all -1 means none.
    std::array<int32_t, 4> preview_of() const
    {
        return {path->preview_rect[0], path->preview_rect[1], path->preview_rect[2],
                path->preview_rect[3]};
    }
};

TEST_F(TileCursorTest, RoundingByKindAndFloor)
{
    OutdoorFloor outdoor;
    const Floor& indoor = *floor;
    struct Case
    {
        const TileSide& side;
        const Floor& on;
        bool deleting;
        int32_t cell, expected;
    };
    // Pool tiles outdoors snap down to 4 cells when adding, so -3 gives -4, but to 2 when
    // deleting, so 7 gives 6. Path tiles on land round toward zero, so -3 gives 0. Where a side
    // does not snap, the cell stays as it is.
    const Case cases[] = {
        {pool_tile_side(), outdoor, false, 7, 4}, {pool_tile_side(), outdoor, false, -3, -4},
        {pool_tile_side(), outdoor, true, 7, 6},  {pool_tile_side(), *land, false, 13, 12},
        {pool_tile_side(), *land, true, 13, 12},  {pool_tile_side(), indoor, false, 7, 7},
        {path_tile_side(), *land, false, -3, 0},  {path_tile_side(), *land, true, 5, 4},
        {path_tile_side(), outdoor, false, 7, 7},
    };
    for (const Case& c : cases) {
        int32_t v = c.cell;
        // The rounding functions know nothing of the floor, so snaps has to be asked first;
        // without it the indoor pool case would turn 7 into 4.
        if (c.side.snaps(c.on))
            v = c.deleting ? c.side.round_for_deleting(v) : c.side.round_for_adding(v);
        EXPECT_EQ(v, c.expected) << "cell " << c.cell << (c.deleting ? " deleting" : " adding");
    }
}

TEST_F(TileCursorTest, PathCursorRoundsTowardZeroThenClampsIntoTheLand)
{
    make<CObjectAddPathTile>();
    EXPECT_EQ(cursor->tile_owner, land->pathway);
    EXPECT_EQ(rect_of(), (std::array<int32_t, 4>{-1, -1, -1, -1}));
    frame_at(-3, 5, false);
    EXPECT_EQ(rect_of(), (std::array<int32_t, 4>{0, 4, 0, 4}));
    // Before a press the simple pathway lets a whole tile follow the mouse,
    // kept inside the land.
    frame_at(19, 18, false);
    // 19 and 18 both round to 16, the last start that leaves room for a whole tile of 4 in 20
    // cells.
    EXPECT_EQ(rect_of(), (std::array<int32_t, 4>{16, 16, 16, 16}));
    frame_at(9, 2, false);
    EXPECT_EQ(rect_of(), (std::array<int32_t, 4>{8, 0, 8, 0}));
}

TEST_F(TileCursorTest, DragShowsThePreviewInThePathwayAndTheReleaseAsksTheFloor)
{
    make<CObjectAddPathTile>();
    frame_at(4, 4, false);
    EXPECT_EQ(preview_of(), (std::array<int32_t, 4>{1, 1, 1, 1}));
    frame_at(4, 4, true); // the anchor
    frame_at(13, 9, true);
    EXPECT_EQ(rect_of(), (std::array<int32_t, 4>{4, 4, 12, 8}));
    // Cells 4 to 12 by 4 to 8 divided by 4 are tiles 1 to 3 by 1 to 2, three columns by two rows,
    // hence six previewed tiles.
    EXPECT_EQ(preview_of(), (std::array<int32_t, 4>{1, 1, 3, 2}));
    EXPECT_EQ(path->preview_count, 6);
    // A drag past the land stays on its edge tiles.
    frame_at(30, 9, true);
    EXPECT_EQ(rect_of(), (std::array<int32_t, 4>{4, 4, 16, 8}));
    // Refused by the floor (a room's cell in the way): nothing laid, the
    // mark back to the one tile.
    land->get_grid_cell(18, 8)->put(FloorGridCell::in_room, 1);
    frame_at(30, 9, false);
    EXPECT_EQ(path->tile_count, 0);
    EXPECT_STREQ(game.help_text, "AddPathTileCannotAdd");
    EXPECT_EQ(rect_of(), (std::array<int32_t, 4>{16, 8, 16, 8}));
    // The cursor's end drops the preview.
    cursor.reset();
    EXPECT_EQ(preview_of(), (std::array<int32_t, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(path->preview_count, 0);
}

TEST_F(TileCursorTest, PlacingCommitsThePreviewIntoThePathway)
{
    make<CObjectAddPathTile>();
    frame_at(0, 0, true);
    frame_at(7, 3, true);
    // 7 rounds to 4 and 3 to 0, so the drag covers tiles 0 and 1 of the first row. place is then
    // called directly, without a release frame.
    ASSERT_EQ(path->preview_count, 2);
    EXPECT_EQ(cursor->place(1), 1);
    EXPECT_EQ(path->tile_count, 2);
    EXPECT_EQ(path->preview_count, 0);
    EXPECT_NE(path->tile_at_xy(0, 0), 0);
    EXPECT_NE(path->tile_at_xy(1, 0), 0);
}

TEST_F(TileCursorTest, FootprintCoversTheMarkedTilesAtItsHeight)
{
    make<CObjectAddPathTile>();
    frame_at(4, 4, true);
    frame_at(9, 4, true);
    ASSERT_NE(cursor->actor, nullptr);
    EXPECT_TRUE(cursor->actor->shown);
    const Plane* p = cursor->footprint_plane();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->vertex_count, 4);
    const auto* v = static_cast<const PlaneVertex4*>(p->vertex_array(4));
    // Two tiles of 4 cells: 8 x 4 cells, 4 units up, at alpha 10 in the
    // colour of the floor's answer.
    EXPECT_FLOAT_EQ(v[1].pos.x - v[0].pos.x, 8 * 32.0f);
    // The last tile starts at cell 4 in y as well, so the depth is one tile, 4 cells of 32 units,
    // against two tiles in x.
    EXPECT_FLOAT_EQ(v[2].pos.y - v[0].pos.y, 4 * 32.0f);
    EXPECT_FLOAT_EQ(v[0].pos.z, 4.0f);
    EXPECT_EQ(v[0].color, CObjectTile::colour_tile_allowed);
    // Cell 9 lies inside the second tile, which starts at 8, so blocking it shows that the check
    // covers whole tiles and not just their first cells.
    land->get_grid_cell(9, 4)->put(FloorGridCell::in_room, 1);
    frame_at(9, 4, true);
    // Fetched again after the refresh rather than trusting the earlier pointer to still show the
    // current vertices.
    v = static_cast<const PlaneVertex4*>(cursor->footprint_plane()->vertex_array(4));
    EXPECT_EQ(v[0].color, CObjectTile::colour_tile_refused);
    EXPECT_EQ(cursor->actor->sector, cursor->sector);
}

TEST_F(TileCursorTest, ReleaseOfADeleteClearsTheMarkUntilTheNextFrame)
{
    make<CObjectDelPathTile>();
    EXPECT_EQ(cursor->tile_owner, land->pathway);
    frame_at(5, 5, true);
    frame_at(9, 5, true);
    EXPECT_EQ(rect_of(), (std::array<int32_t, 4>{4, 4, 8, 4}));
    EXPECT_EQ(path->preview_count, 0); // no preview when deleting
    frame_at(9, 5, false);
    EXPECT_EQ(rect_of(), (std::array<int32_t, 4>{-1, -1, -1, -1}));
    EXPECT_FALSE(cursor->actor->shown);
    frame_at(9, 5, false);
    // The button was already up in the previous frame, so this one is no second release: the
    // cursor hovers again and marks the single tile under the mouse.
    EXPECT_EQ(rect_of(), (std::array<int32_t, 4>{8, 4, 8, 4}));
    EXPECT_TRUE(cursor->actor->shown);
}

TEST_F(TileCursorTest, CursorsWithoutAnOwnerShowAndPlaceNothing)
{
    // A deleting cursor takes the floor's pathway only when there is one.
    pathways.free();
    // path came from the list just freed, so the rest of this test looks at owner numbers and the
    // mark instead.
    land->pathway = 0;
    // del is valid only until the next make, which deletes this cursor.
    auto& del = make<CObjectDelPathTile>();
    EXPECT_EQ(del.tile_owner, 0);
    frame_at(5, 5, true);
    EXPECT_EQ(rect_of(), (std::array<int32_t, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(del.place(1), 0);
    // The adding cursor makes one.
    auto& add = make<CObjectAddPathTile>();
    EXPECT_NE(add.tile_owner, 0);
    EXPECT_EQ(add.tile_owner, land->pathway);
}

TEST_F(TileCursorTest, EditorsMakeTheTileCursorsOfTheirModesAndTools)
{
    FloorEdit& e = edit();
    // SetUp left the view on the land; the floor editor's modes are tried on the fixture's own
    // floor.
    world_view.focus_floor = floor->number;
    e.set_mode(FloorEdit::mode_add_pool_tiles);
    EXPECT_NE(dynamic_cast<CObjectAddPoolTile*>(e.cursor), nullptr);
    e.set_mode(FloorEdit::mode_delete_pool_tiles);
    EXPECT_NE(dynamic_cast<CObjectDelPoolTile*>(e.cursor), nullptr);
    e.set_mode(FloorEdit::mode_select);
    EXPECT_EQ(e.cursor, nullptr);

    LandEdit l;
    // Each tool is paired with a test for its cursor class. dynamic_cast of a null pointer gives
    // null, so a tool that made no cursor fails too.
    const std::pair<int32_t, bool (*)(CObject*)> tools[] = {
        {LandEdit::tool_add_pool_tiles,
         [](CObject* c) { return dynamic_cast<CObjectAddPoolTile*>(c) != nullptr; }},
        {LandEdit::tool_delete_pool_tiles,
         [](CObject* c) { return dynamic_cast<CObjectDelPoolTile*>(c) != nullptr; }},
        {LandEdit::tool_add_path_tiles,
         [](CObject* c) { return dynamic_cast<CObjectAddPathTile*>(c) != nullptr; }},
        {LandEdit::tool_delete_path_tiles,
         [](CObject* c) { return dynamic_cast<CObjectDelPathTile*>(c) != nullptr; }},
    };
    for (const auto& [tool, is_kind] : tools) {
        l.set_tool(tool);
        EXPECT_TRUE(is_kind(l.cursor)) << "tool " << tool;
    }
    l.set_tool(LandEdit::tool_count); // out of range: nothing changes
    // The last tool of the table is still set, so this line depends on the table's order.
    EXPECT_EQ(l.tool, LandEdit::tool_delete_path_tiles);
    l.release();
    EXPECT_EQ(l.cursor, nullptr);
}

TEST_F(TileCursorTest, LandToolStepsRefreshTheTileCursor)
{
    LandEdit l;
    l.set_tool(LandEdit::tool_add_path_tiles);
    auto* c = dynamic_cast<CObjectAddPathTile*>(l.cursor);
    ASSERT_NE(c, nullptr);
    // This cursor belongs to the LandEdit, so it is set up by hand here and the fixture's own
    // cursor stays empty.
    c->set_ghost(nullptr);
    c->set_floor(land->number);
    mouse_on_land(9, 9);
    no_click();
    // click returns 0 while the tool goes on and 1 once the right click has ended it.
    EXPECT_EQ(l.click(), 0);
    EXPECT_EQ(c->rect[0], 8);
    right_click();
    EXPECT_EQ(l.click(), 1);
    EXPECT_EQ(l.tool, LandEdit::tool_none);
    EXPECT_EQ(l.cursor, nullptr);
}

// The pathway's side, but the floor's check in a layout answers a room,
// and the add in a room is recorded.
class RoomTakingSide : public TileSide
{
public:
    const TileSide& in = path_tile_side();
    int32_t taking_room = 0;
    // Mutable because the add is a const method that has to record its arguments. -1 means it was
    // never called, which keeps that case apart from a call with room 0.
    mutable int32_t added_room = -1, added_kind = -1, added_variant = -1;

    int32_t cells() const override { return in.cells(); }
    float lift() const override { return in.lift(); }
    bool snaps(const Floor& f) const override { return in.snaps(f); }
    int32_t round_for_adding(int32_t v) const override { return in.round_for_adding(v); }
    int32_t round_for_deleting(int32_t v) const override { return in.round_for_deleting(v); }
    int32_t free_offset() const override { return in.free_offset(); }
    bool has_busy_test() const override { return in.has_busy_test(); }
    bool checks_grid() const override { return in.checks_grid(); }
    int32_t owner_of_floor(Floor& f, bool create) const override
    {
        return in.owner_of_floor(f, create);
    }
    int32_t owner_of_layout(int32_t l, bool create) const override
    {
        return in.owner_of_layout(l, create);
    }
    int32_t owner_of_room(int32_t r, bool create) const override
    {
        return in.owner_of_room(r, create);
    }
    bool exists(int32_t o) const override { return in.exists(o); }
    bool is_simple(int32_t o) const override { return in.is_simple(o); }
    void cell_to_tile(int32_t o, int32_t x, int32_t y, int32_t& tx, int32_t& ty) const override
    {
        in.cell_to_tile(o, x, y, tx, ty);
    }
    void tile_to_cell(int32_t o, int32_t tx, int32_t ty, int32_t& x, int32_t& y) const override
    {
        in.tile_to_cell(o, tx, ty, x, y);
    }
    void raster(int32_t o, int32_t& c, int32_t& r) const override { in.raster(o, c, r); }
    void owner_bounds(int32_t o, int32_t& x, int32_t& y, int32_t& w, int32_t& h) const override
    {
        in.owner_bounds(o, x, y, w, h);
    }
    void move_to(int32_t o, int32_t x, int32_t y) const override { in.move_to(o, x, y); }
    void clear_preview(int32_t o) const override { in.clear_preview(o); }
    void show_preview(int32_t o, int32_t k, int32_t v, const int32_t r[4]) const override
    {
        in.show_preview(o, k, v, r);
    }
    void commit_preview(int32_t o) const override { in.commit_preview(o); }
    void remove_tiles(int32_t o, const int32_t r[4]) const override { in.remove_tiles(o, r); }
    void after_change(int32_t o) const override { in.after_change(o); }
    int32_t room_of(int32_t o) const override { return in.room_of(o); }
    int32_t can_add(Floor& f, const int32_t r[4]) const override { return in.can_add(f, r); }
    // Answers the room chosen by the test whatever the rectangle; 0 is a refusal.
    int32_t can_add_in_room(Floor&, const int32_t[4], int32_t) const override
    {
        return taking_room;
    }
    void add(Floor& f, const int32_t r[4]) const override { in.add(f, r); }
    void add_in_room(Floor&, int32_t kind, int32_t variant, const int32_t[4],
                     int32_t room) const override
    {
        // Records the call and lays nothing, so the pathway's tile count says nothing about an
        // accepted release.
        added_room = room, added_kind = kind, added_variant = variant;
    }
    int32_t can_delete(Floor& f, const int32_t r[4], int32_t room) const override
    {
        return in.can_delete(f, r, room);
    }
    void remove(Floor& f, const int32_t r[4], int32_t room) const override
    {
        in.remove(f, r, room);
    }
    const char* can_add_key() const override { return in.can_add_key(); }
    const char* cannot_add_key() const override { return in.cannot_add_key(); }
    const char* can_delete_key() const override { return in.can_delete_key(); }
};

// In a layout the room that the floor's check answers is the room the
// release adds the tiles to, with the cursor's kind and variant; a check
// that answers none adds nothing.
TEST_F(TileCursorTest, InALayoutTheCheckedRoomTakesTheTiles)
{
    RoomTakingSide side;
    const Layout& l = layout(guest, 3, 3);
    for (const int32_t room : {7, 0}) {
        // Set before the frames, since the cursor asks the side for its answer while they run; the
        // record goes back to -1 so the second round cannot read the first one's room.
        side.taking_room = room;
        side.added_room = -1;
        auto* c = new CObjectAddTile(side);
        cursor.reset(c);
        c->set_ghost(nullptr);
        c->height = land->position.z;
        c->set_floor(land->number);
        c->set_layout(l.number);
        c->set_tile_kind(2);
        c->set_tile_variant(1);
        const int32_t tiles = path->tile_count;
        // Press and release over the same cell make a mark of one tile.
        frame_at(4, 4, true);
        frame_at(4, 4, false);
        EXPECT_EQ(side.added_room, room ? room : -1);
        if (room) {
            EXPECT_EQ(side.added_kind, 2);
            EXPECT_EQ(side.added_variant, 1);
        } else {
            EXPECT_EQ(path->tile_count, tiles) << "a refused release lays nothing";
        }
    }
    // The fixture's cursor outlives this local side, and TearDown would otherwise delete it after
    // the side is gone.
    cursor.reset(); // before the side it asks
}

} // namespace
