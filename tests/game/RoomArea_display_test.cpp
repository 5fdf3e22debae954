// A room area's display: its sector with two lights, the planes of its
// sector cells (which cells, wall faces, seamless coordinates across
// cells), re-texturing, the display modes, the highlight and brightness,
// and taking it down.
#include "RoomViewFixture.h"

#include "en3d/Actor.h"
#include "en3d/Light.h"
#include "en3d/Plane.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

using room_view_test::RoomViewFixture;

// Bath areas are placed in guest rooms on a test floor, built, and their display is read back as
// quads and height bands from the area's sector cells. A layout area gives the rectangle, the room
// on the floor yields the matching RoomArea, and build_all turns the floor's grid cells into
// planes. Grid cells and textures are therefore set before the build, except where a test changes
// a display that already stands. The outermost cells of an area are its walls, so only the inner
// cells have floor and ceiling.
class RoomAreaDisplayTest : public RoomViewFixture
{
protected:
    void SetUp() override
    {
        RoomViewFixture::SetUp();
        // 96 cells a side hold the largest layout, 48 wide from cell 2, and the row of seven rooms
        // 12 cells apart in the wall test.
        set_test_floor_grid(*floor, 96, 96);
        floor->build_cell_table();
    }
    // A guest room at (2, 2) of the size with a bath area over the layout
    // cells; the area built.
    RoomArea& shown_area(int32_t w, int32_t h, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         int32_t floor_tex = 0)
    {
        Layout& l = layout(guest, w, h);
        Room& r = room(l, 2, 2);
        LayoutArea& la = area_in(l, bath, x1, y1, x2, y2);
        // Set before build_all, so the first build already uses the texture.
        la.floor_texture = floor_tex;
        RoomArea& a = *r.get_area(1);
        a.build_all();
        return a;
    }
    // Texture coordinates a whole number of repeats apart draw the same, so only the part in 0 to
    // 1 is compared; floor keeps that true for negative values too.
    static float frac(float u) { return u - std::floor(u); }
};

TEST_F(RoomAreaDisplayTest, AThreeByThreeAreaHasOneQuadEachAndItsInnerWallFaces)
{
    RoomArea& a = shown_area(8, 8, 1, 1, 3, 3);
    ASSERT_EQ(a.built, 1);
    ASSERT_NE(a.sector, nullptr);
    ASSERT_NE(a.grey_light, nullptr);
    ASSERT_NE(a.spot_light, nullptr);
    // 0.5235988 radians is 30 degrees.
    EXPECT_FLOAT_EQ(a.spot_light->theta, 0.5235988f);
    const RoomAreaSector& c = *a.cell_entry(0, 0);
    EXPECT_EQ(c.built, 1);
    EXPECT_EQ(c.scene_sector, a.sector) << "the area's own sector";
    EXPECT_EQ(quads(c, RoomAreaSector::floor_tiles), 1);
    EXPECT_EQ(quads(c, RoomAreaSector::ceiling_tiles), 1);
    EXPECT_EQ(quads(c, RoomAreaSector::overlay), 1);
    // Only the four border cells beside the inner cell face it; the
    // corners face border cells, which are walls of the same area.
    EXPECT_EQ(quads(c, RoomAreaSector::walls), 4 * 8);
    const auto f = quad(c, RoomAreaSector::floor_tiles, 0);
    EXPECT_FLOAT_EQ(f[0].x, -16.0f) << "centred on the area";
    EXPECT_FLOAT_EQ(f[0].y, -16.0f);
    // The single inner cell is 32 wide and centred on 0, so its edges lie at -16 and 16. A face on
    // the outer side of a border cell would lie at 48 instead.
    for (int32_t q = 0; q < quads(c, RoomAreaSector::walls); ++q) {
        const auto w = quad(c, RoomAreaSector::walls, q);
        EXPECT_EQ(std::fabs(w[0].x) == 16.0f || std::fabs(w[0].y) == 16.0f, true) << q;
    }
}

TEST_F(RoomAreaDisplayTest, AWideAreaSplitsWithSeamlessCoordinates)
{
    // The 32 grid cells of one sector cell span 1024 units, which is no whole number of 96-wide
    // repeats, so coordinates that began afresh in the second cell would show a seam.
    const int32_t t = lent.texture(0, 96, 96, "DEMOFLOOR");
    RoomArea& a = shown_area(48, 8, 1, 1, 40, 5, t);
    ASSERT_EQ(a.columns, 2);
    const RoomAreaSector& c0 = *a.cell_entry(0, 0);
    const RoomAreaSector& c1 = *a.cell_entry(1, 0);
    // Cell 0 holds inner columns 1..31 of the first inner row, cell 1 from 32 on.
    const auto last = quad(c0, RoomAreaSector::floor_tiles, 30);
    // The right neighbour of the quad at index 30, the last of the first row in cell 0; corner 1
    // of that one and corner 0 of this one are the same point.
    const auto first = quad(c1, RoomAreaSector::floor_tiles, 0);
    EXPECT_FLOAT_EQ(last[1].x, first[0].x);
    EXPECT_NEAR(frac(last[1].u), frac(first[0].u), 1e-4f);
}

TEST_F(RoomAreaDisplayTest, AWallFaceNeedsAnOpenNeighbourAndLeavesDoorAndWindowBands)
{
    floor_view_test::add_fallback_openings(tables);
    using Bands = std::vector<std::pair<float, float>>;
    // The stack of quads of a face without an opening, as pairs of bottom and top height.
    const Bands plain = {{0, 20},   {20, 40},   {40, 60},   {60, 80},
                         {80, 100}, {100, 120}, {120, 140}, {140, 160}};
    // A 3 x 3 bath in a guest room: each case changes its border cell below
    // the inner cell, or the inner cell, before the bath is built. The
    // first face built is the border cell's, towards the inner cell.
    const struct
    {
        const char* what;
        std::function<void(FloorGridCell& border, FloorGridCell& inner)> make;
        // The total over all four faces. A changed border cell alters only its own face: a door
        // leaves 24 + 1 quads, a window 24 + 2.
        size_t quads;
        // The bands of the first face only; empty where no face is expected, and then the total
        // alone decides.
        Bands first;
    } cases[] = {
        {"walls", [](FloorGridCell&, FloorGridCell&) {}, 4 * 8, plain},
        {"a door 100 high: the wall above it",
         [](FloorGridCell& border, FloorGridCell&) { border.raise(FloorGridCell::door); },
         3 * 8 + 1,
         {{100, 160}}},
        {"a window 40 / 120: below and above its band",
         [](FloorGridCell& border, FloorGridCell&) {
             border.set_kind(FloorGridCell::kind_window_first);
         },
         3 * 8 + 2,
         {{0, 40}, {120, 160}}},
        {"a window with its mark: a wall",
         [](FloorGridCell& border, FloorGridCell&) {
             border.set_kind(FloorGridCell::kind_window_first);
             // The mark outweighs the window kind, so the face is built whole, with no gap from 40
             // to 120.
             border.raise(FloorGridCell::window_mark);
         },
         4 * 8, plain},
        {"the inner cell a wall of an area: no faces",
         [](FloorGridCell&, FloorGridCell& inner) { inner.raise(FloorGridCell::area_wall); },
         0,
         {}},
        {"the inner cell an obstacle: no faces",
         [](FloorGridCell&, FloorGridCell& inner) { inner.set_kind(FloorGridCell::kind_obstacle); },
         0,
         {}},
        {"the inner cell under open rooms only: no faces",
         [](FloorGridCell&, FloorGridCell& inner) {
             // Makes the number of open rooms equal to all the rooms and areas counted on the
             // cell, so none is left that would need a wall.
             inner.put(FloorGridCell::open_rooms,
                       inner.get(FloorGridCell::in_room) + inner.get(FloorGridCell::area_cover));
         },
         0,
         {}},
    };
    // Every case gets a room of its own on the same floor. Rooms are 8 wide and 12 apart, which
    // leaves 4 free cells between them, so one case's changes cannot touch the next.
    int32_t at = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Layout& l = layout(guest, 8, 8);
        Room& r = room(l, at, 2);
        area_in(l, bath, 1, 1, 3, 3);
        RoomArea& a = *r.get_area(1);
        // Confirms that layout cell 1 lies at floor cell at + 1. The cells changed next depend on
        // it: row 3 is the middle of the border and row 4 the inner cell.
        ASSERT_EQ(a.x1, at + 1);
        c.make(cell(at + 2, 3), cell(at + 2, 4));
        at += 12;
        // Built only after the change, since the faces are chosen from the cells as they are at
        // this moment.
        a.build_all();
        const RoomAreaSector& s = *a.cell_entry(0, 0);
        const Bands got = bands(s, RoomAreaSector::walls);
        // Must stop the test on a mismatch, as the range taken below would otherwise run past the
        // end of a shorter list.
        ASSERT_EQ(got.size(), c.quads);
        EXPECT_EQ(Bands(got.begin(), got.begin() + static_cast<ptrdiff_t>(c.first.size())),
                  c.first);
    }
}

TEST_F(RoomAreaDisplayTest, ATextureOfTwiceTheWidthHalvesU)
{
    const int32_t t64 = lent.texture(0, 64, 64, "DEMOFLOOR");
    const int32_t t128 = lent.texture(0, 128, 128, "DEMOFLOOR");
    RoomArea& a = shown_area(8, 8, 1, 1, 4, 4, t64);
    const RoomAreaSector& c = *a.cell_entry(0, 0);
    // The area has 2 x 2 inner cells, so index 3 is the last floor quad.
    const auto before = quad(c, RoomAreaSector::floor_tiles, 3);
    // Changing the layout area's texture reaches the display that is already built; no build_all
    // follows.
    layout_area_list.get(a.layout_area)->set_floor_texture(t128);
    const auto after = quad(c, RoomAreaSector::floor_tiles, 3);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(after[i].u, before[i].u / 2.0f);
}

TEST_F(RoomAreaDisplayTest, TheBuildModesKeepModesZeroAndOneOut)
{
    RoomArea& a = shown_area(8, 8, 1, 1, 3, 3);
    Actor* walls = a.cell_entry(0, 0)->actors[RoomAreaSector::walls];
    ASSERT_NE(walls, nullptr);
    for (int32_t mode : {7, 8, 10}) {
        SCOPED_TRACE(mode);
        editor(mode);
        // Mode 2 is still accepted in these editor modes; the requests for 0 and 1 after it are
        // dropped and leave both the walls and display_mode as they were.
        a.set_display_mode(2);
        EXPECT_EQ(walls->shown, 0) << "mode 2 hides the walls";
        a.set_display_mode(0);
        a.set_display_mode(1);
        EXPECT_EQ(walls->shown, 0);
        EXPECT_EQ(a.display_mode, 2);
    }
    // Outside those editor modes the same request for mode 1 takes effect and brings the walls
    // back.
    editor(0);
    a.set_display_mode(1);
    EXPECT_EQ(walls->shown, 1);
}

TEST_F(RoomAreaDisplayTest, HighlightBrightnessAndTakingItDown)
{
    RoomArea& a = shown_area(8, 8, 1, 1, 3, 3);
    Actor* overlay = a.cell_entry(0, 0)->actors[RoomAreaSector::overlay];
    ASSERT_NE(overlay, nullptr);
    a.set_highlight(false);
    EXPECT_EQ(overlay->shown, 0);
    a.show_highlight(true);
    EXPECT_EQ(overlay->shown, 1);
    EXPECT_EQ(a.highlight, 1);

    a.set_brightness(0.5f);
    // 0.5 of 255 is 127.5, cut down to 127, not rounded up to 128.
    EXPECT_EQ(a.grey_light->colour.r, 0x7F);
    EXPECT_EQ(a.grey_light->colour.b, 0x7F);

    a.release_display();
    EXPECT_EQ(a.built, 0);
    EXPECT_EQ(a.sector, nullptr);
    EXPECT_EQ(a.grey_light, nullptr);
    // The overlay was fetched before the release; it must not keep pointing at the sector that was
    // taken down.
    EXPECT_EQ(overlay->sector, nullptr);
    a.release_display(); // not built: nothing
}

} // namespace
