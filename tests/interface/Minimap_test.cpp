// The minimap on a dialog store and a floor made in the test: where the map
// image sits for a zoom, which cell a press on the map aims the camera at,
// the zoom's bounds, and on the null device the map texture that replaces
// the picture, painted from a floor larger than the texture without
// writing past it.
#include "../game/LandKit.h"
#include "MenuFixture.h"

#include "d3dx9/D3DX9Tex.h"
#include "dialog/DialogQuad.h"
#include "en/GameSettings.h"
#include "en/services/SceneServices.h"
#include "en3d/Camera.h"
#include "en3d/SceneServices3d.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "floors/Floor.h"
#include "floors/FloorGridCell.h"
#include "floors/FloorList.h"
#include "grounds/Town.h"
#include "minimap/i_minimap.h"
#include "support/NullSys3D.h"
#include "support/TestFloor.h"
#include "world/CamMan.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <cmath>
#include <vector>

namespace {

using namespace menu_test;

// SetUp only fills the dialog store. The menus come into being when a test calls
// menu_manager.init() itself, so that a test can choose its floor, town or view first.
class MinimapTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        saved_focus_ = world_view.focus_floor;
        group("MainDummy", {}, 0, 0, 1280, 1024);
        group("MinimapInterface", {"MiniMap", "ZoomInButton", "ZoomOutButton"}, 0, 0, 1280, 1024);
        // The frame spans x 800 to 1000 and y 600 to 800, so its middle is (900, 700). The
        // expected image positions and the press points in the tests are counted from there and
        // have to be worked out again if this group moves.
        group("MiniMap", {"MiniMap_Map"}, 800, 600, 200, 200);
        add(1, "MiniMap_Map", 0, 0, 100, 100);
        add(1, "ZoomInButton", 1010, 600, 20, 20);
        add(1, "ZoomOutButton", 1010, 630, 20, 20);
    }
    void TearDown() override
    {
        // The menus go first, while the focused floor still exists, and the focus is put back
        // before floor_list.free(), so world_view is not left naming a floor this test made.
        menu_manager.release();
        // A new init keeps the zoom, so without this reset a test that ends at zoom 2 would hand
        // it on to the next one.
        minimap().zoom = 1;
        world_view.focus_floor = saved_focus_;
        floor_list.free();
        MenuTest::TearDown();
    }
    MinimapInterface& minimap() { return set().minimap; }
    // A focused floor of w x h cells.
    Floor& focus_floor(int32_t w, int32_t h)
    {
        // The floor list takes the floor over and TearDown empties it, so a test must not delete
        // the floor; the returned reference holds until then. A second call leaves the first floor
        // in the list and only moves the focus.
        Floor* f = new Floor();
        const int32_t n = add_test_floor(f);
        set_test_floor_grid(*f, w, h);
        world_view.focus_floor = n;
        return *f;
    }
    int32_t saved_focus_ = 0;
};

TEST_F(MinimapTest, TheFloorsMiddleSitsAtTheFramesMiddleForEitherZoom)
{
    focus_floor(40, 30);
    menu_manager.init();
    // The corner is the frame's middle less the floor's middle times the zoom: for zoom 2, 900 -
    // 20 * 2 = 860 and 700 - 15 * 2 = 670. The size is the texture's 256 times the zoom, whatever
    // the floor's size.
    const struct
    {
        int32_t zoom, x, y, size;
    } cases[] = {{2, 860, 670, 512}, {1, 880, 685, 256}};
    for (const auto& c : cases) {
        minimap().zoom = c.zoom;
        // The zoom is written straight into the field, past the buttons, so the layout has to be
        // asked for by hand before the rectangle is read.
        minimap().layout_map();
        const DialogObject* image = Menu::object_of(minimap().map_image);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->rect.x1, c.x) << c.zoom;
        EXPECT_EQ(image->rect.y1, c.y) << c.zoom;
        EXPECT_EQ(image->rect.x2 - image->rect.x1, c.size);
        EXPECT_EQ(image->rect.y2 - image->rect.y1, c.size);
    }
    // The centre is counted in cells, half of 40 x 30, and so does not depend on the zoom.
    EXPECT_EQ(minimap().centre_x, 20);
    EXPECT_EQ(minimap().centre_y, 15);
}

TEST_F(MinimapTest, TheZoomStaysWithinOneAndTwo)
{
    focus_floor(40, 30);
    menu_manager.init();
    // Starting from zoom 1, each bound is clicked twice: the second zoom in has to stay at 2 and
    // the second zoom out at 1. The last step shows that a click at the bound does not upset the
    // one after it.
    const struct
    {
        const char* button;
        int32_t zoom;
    } steps[] = {{"ZoomInButton", 2},
                 {"ZoomInButton", 2},
                 {"ZoomOutButton", 1},
                 {"ZoomOutButton", 1},
                 {"ZoomInButton", 2}};
    for (const auto& s : steps) {
        ASSERT_TRUE(frames.click(s.button));
        frames.frame();
        EXPECT_EQ(minimap().zoom, s.zoom) << s.button;
    }
    // The zoom outlives the dialog.
    menu_manager.init();
    EXPECT_EQ(minimap().zoom, 2);
}

TEST_F(MinimapTest, APressOnTheMapAimsTheCameraAtTheCellClampedToTheFloor)
{
    world_view.reset();
    Floor& f = focus_floor(40, 30);
    menu_manager.init();
    minimap().zoom = 2;
    minimap().layout_map();
    // The cell is the floor's middle plus the distance from the frame's middle divided by the
    // zoom, with rows counted upwards: (910, 690) gives 20 + 10 / 2 = 25 and 15 + 10 / 2 = 20.
    // (999, 600) would give 69 and 65 and is held to 40 and 30, the floor's size and not its last
    // cell.
    const struct
    {
        int32_t x, y, cell_x, cell_y;
    } cases[] = {{900, 700, 20, 15}, {999, 600, 40, 30}, {801, 799, 0, 0}, {910, 690, 25, 20}};
    for (const auto& c : cases) {
        frames.move(c.x, c.y);
        frames.press();
        frames.frame();
        // Letting go and running a frame ends this press, so the next case starts a new one
        // instead of dragging on.
        frames.release();
        frames.frame();
        CameraView t;
        // The target state is read, so the result does not depend on how far the camera has
        // already travelled.
        world_view.camera(world_view.current_view())->get_target_state(t);
        float wx = 0, wy = 0;
        f.grid_to_world(float(c.cell_x), float(c.cell_y), wx, wy);
        EXPECT_FLOAT_EQ(t.focus.x, wx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(t.focus.y, wy) << c.x << "," << c.y;
    }
    world_view.free_cameras();
}

TEST_F(MinimapTest, WithTheFlyOptionAClickOnTheTownEasesAndAHoldFollowsEvenly)
{
    const uint8_t saved_option = game_settings.gs.minimap_option;
    world_array.init_state();
    const int32_t w = world_array.add_new();
    world_array.get(w)->bounds.max = {60000.0f, 60000.0f, 0.0f};
    town_array.add_empty()->world = w;
    town_array.current = 1; // entering it would load the town's map
    world_view.reset();
    // Without a floor in focus the map shows the current town, whose size comes from the world's
    // bounds set above.
    world_view.focus_floor = 0;
    menu_manager.init();
    CamMan* cam = world_view.camera(world_view.current_view());
    ASSERT_TRUE(cam);
    for (uint8_t option : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(option));
        game_settings.gs.minimap_option = option;
        // A marker that is neither of the two modes checked for, so any write to the mode shows.
        // With option 0 it has to survive both the click and the hold.
        cam->mode = CamMan::mode_linear + 7;
        frames.move(900, 700);
        frames.press();
        frames.frame();
        EXPECT_EQ(cam->mode, option ? CamMan::mode_eased : CamMan::mode_linear + 7);
        // Held on past the drag time.
        named("MiniMap")->press_time[0] -= MinimapInterface::hold_ms + 20;
        frames.move(920, 700);
        frames.frame();
        EXPECT_EQ(cam->mode, option ? CamMan::mode_linear : CamMan::mode_linear + 7);
        frames.release();
        frames.frame();
    }
    game_settings.gs.minimap_option = saved_option;
    menu_manager.release();
    world_view.free_cameras();
    town_array.clear();
    world_array.free_all();
}

TEST_F(MinimapTest, CreateMakesTheOutlineInsideTheFrameAndReleaseRemovesIt)
{
    menu_manager.init();
    DialogQuad* quad = nullptr;
    ASSERT_TRUE(dialog_manager.find_quad(minimap().outline, quad));
    EXPECT_EQ(quad->rect.x1, 800);
    EXPECT_EQ(quad->rect.x2 - quad->rect.x1, 199);
    EXPECT_EQ(quad->rect.y2 - quad->rect.y1, 199);
    // The handle is kept before release(), so the lookup below asks for the old quad whatever the
    // field holds afterwards.
    const uint32_t outline = minimap().outline;
    minimap().release();
    EXPECT_FALSE(dialog_manager.find_quad(outline, quad));
}

// The outline's corners as the quad holds them, fractions of the frame.
struct Corners
{
    // Index i follows the order of quad->points. u grows to the right and v downwards, and 0.5 is
    // the frame's middle in both.
    float u[4], v[4];
};

TEST_F(MinimapTest, TheOutlineIsTheGroundTheCameraSeesInRedAndTheWholeScreenInTheWalkView)
{
    Floor& f = focus_floor(40, 30);
    menu_manager.init();
    minimap().zoom = 1;
    minimap().layout_map();
    // The camera above the floor's middle, looking almost straight down.
    Camera camera;
    camera.create_frame();
    // The last two numbers are the last pixel, not the size: the viewport is 1024 x 768.
    camera.set_viewport(nullptr, nullptr, 0, 0, 1023, 767);
    CameraView view = CameraView::defaults();
    f.grid_to_world(20.0f, 15.0f, view.focus.x, view.focus.y);
    // Just short of a right angle (about 1.5708), so the far edge of the view covers a little more
    // ground than the near one. Looking straight down, both edges would be equal and the width
    // check below would fail.
    view.pitch = 1.5f;
    view.distance = 2500.0f;
    view.heading = 1.5707963f; // the screen's up along the grid's rows
    camera.copy_view(view);
    SceneServices3d scene;
    scene.set_current_camera(&camera);
    // The installed pointer leads to a local object, so it has to be taken out again before the
    // test returns.
    install_scene_services(&scene);
    auto outline = [&](int32_t v) {
        world_view.view = v;
        minimap().draw_view_outline();
        DialogQuad* quad = nullptr;
        Corners c{};
        // An ASSERT returns without a value and cannot stand in a lambda that returns Corners,
        // hence the EXPECT and the null check by hand.
        EXPECT_TRUE(dialog_manager.find_quad(minimap().outline, quad));
        if (!quad)
            return c;
        EXPECT_TRUE(quad->is_shown());
        EXPECT_EQ(quad->line_colour, 0xFF0000FFu);
        EXPECT_FLOAT_EQ(quad->line_width, 1.0f);
        for (int i = 0; i < 4; ++i) {
            c.u[i] = quad->points[i][0];
            c.v[i] = quad->points[i][1];
        }
        return c;
    };
    const Corners over = outline(WorldView::view_overview);
    // Top left, top right, bottom right, bottom left: the wider edge (the
    // screen's 340 pixels) on top, the narrower (200) below, about the
    // frame's middle, where the camera looks.
    EXPECT_NEAR(over.v[0], over.v[1], 0.01f);
    EXPECT_NEAR(over.v[2], over.v[3], 0.01f);
    EXPECT_LT(over.v[0], 0.5f);
    EXPECT_GT(over.v[3], 0.5f);
    EXPECT_LT(over.u[0], over.u[1]);
    EXPECT_LT(over.u[3], over.u[2]);
    EXPECT_GT(over.u[1] - over.u[0], over.u[2] - over.u[3] + 0.03f);
    EXPECT_NEAR((over.u[0] + over.u[1] + over.u[2] + over.u[3]) / 4.0f, 0.5f, 0.02f);
    // The walk view: the whole screen, so every corner lies farther out,
    // each on its own side.
    const Corners walk = outline(WorldView::view_floor_walk);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(std::fabs(walk.u[i] - 0.5f), std::fabs(over.u[i] - 0.5f));
        EXPECT_GT(std::fabs(walk.v[i] - 0.5f), std::fabs(over.v[i] - 0.5f));
        // The distances above ignore the sign, so a mirrored outline would pass them; comparing
        // the sides rules that out.
        EXPECT_EQ(walk.u[i] < 0.5f, over.u[i] < 0.5f);
        EXPECT_EQ(walk.v[i] < 0.5f, over.v[i] < 0.5f);
    }
    install_scene_services(nullptr);
    world_view.view = 0;
    camera.release();
}

TEST_F(MinimapTest, TheVisiblePartOfALargerPictureIsCopiedAndTheRestOfTheTextureCleared)
{
    // Pictures of each shape; the texture buffer carries a guard row.
    const struct
    {
        // Larger than the texture both ways, smaller both ways, an exact fit, and larger in height
        // only.
        int32_t w, h;
    } shapes[] = {{300, 280}, {40, 30}, {256, 256}, {256, 300}};
    for (const auto& s : shapes) {
        std::vector<uint32_t> picture(size_t(s.w) * size_t(s.h));
        // Each pixel carries its own index, so a shifted row or column shows up. The top byte
        // keeps pixel 0 apart from the 0 of a cleared texel.
        for (size_t i = 0; i < picture.size(); ++i)
            picture[i] = uint32_t(i) | 0xFF000000u;
        // A row is 1024 bytes of pixels and 16 bytes of padding, so a copy that takes the pitch
        // for the width goes wrong from the second row on.
        const int32_t pitch = 256 * 4 + 16;
        std::vector<uint8_t> texture(size_t(pitch) * 257, 0xAB);
        MinimapInterface::copy_visible(picture.data(), s.w, s.h, texture.data(), pitch);
        for (int32_t y = 0; y < 256; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(texture.data() + y * pitch);
            // Steps of 17 keep the loop short and still end on the last column, as 15 * 17 = 255.
            for (int32_t x = 0; x < 256; x += 17) {
                const uint32_t want = x < s.w && y < s.h ? picture[size_t(y) * s.w + x] : 0;
                ASSERT_EQ(row[x], want) << s.w << "x" << s.h << " at " << x << "," << y;
            }
            ASSERT_EQ(row[255], 255 < s.w && y < s.h ? picture[size_t(y) * s.w + 255] : 0u);
            // The bytes past the row's 256 pixels stay.
            for (int32_t b = 1024; b < pitch; ++b)
                ASSERT_EQ(texture[size_t(y) * pitch + b], 0xAB);
        }
        for (int32_t b = 0; b < pitch; ++b)
            ASSERT_EQ(texture[size_t(256) * pitch + b], 0xAB) << "the guard row";
    }
}

// Adds the null device and a picture for the map image, so that the tests can read back what a
// frame painted. The texture is looked at through picture, which stays the same object when the
// minimap swaps the texture inside it.
class MinimapDeviceTest : public MinimapTest
{
protected:
    void SetUp() override
    {
        MinimapTest::SetUp();
        ASSERT_TRUE(device.ok());
        // The pack's picture: a small texture and its bitmap row.
        picture = texture_mgr.create_basic();
        picture->set_name("INTERFACE\\mapfix");
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(D3DXCreateTexture(sys3d.device, 8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &t),
                  D3D_OK);
        picture->adopt(t, Texture::kind_plain);
        // Gives up the reference that D3DXCreateTexture handed out; from here on the texture is
        // reached through picture alone.
        t->Release();
        dialog_res_sets.bitmaps.add_entry("MapPic", "mapfix", 0, 0, 8, 8);
    }
    void TearDown() override
    {
        // The map image uses the picture, so the dialogs go before the texture. The base TearDown
        // releases the menus once more, which has to stay harmless.
        menu_manager.release();
        texture_mgr.release(picture);
        MinimapTest::TearDown();
    }
    void make()
    {
        // Each init makes the map image anew, so the picture has to be set again after it. No
        // frame runs here, which lets a test see the state before the first paint.
        menu_manager.init();
        Menu::object_of(minimap().map_image)->set_texture("MapPic");
    }
    // The texture's texel (x, y), locked for the read.
    uint32_t texel(int32_t x, int32_t y)
    {
        // Pitch counts bytes, so the row is found on a byte pointer and only then indexed by
        // pixel. A failed lock returns a marker that matches none of the colours the tests name.
        D3DLOCKED_RECT r{};
        if (!picture->texture || FAILED(picture->texture->LockRect(0, &r, nullptr, 0)))
            return 0xDEADBEEF;
        const uint32_t v =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(r.pBits) + y * r.Pitch)[x];
        picture->texture->UnlockRect(0);
        return v;
    }
    void set_texel(int32_t x, int32_t y, uint32_t v)
    {
        D3DLOCKED_RECT r{};
        // A failing ASSERT leaves only this helper; the calling test goes on and fails at its next
        // comparison.
        ASSERT_TRUE(picture->texture && SUCCEEDED(picture->texture->LockRect(0, &r, nullptr, 0)));
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(r.pBits) + y * r.Pitch)[x] = v;
        picture->texture->UnlockRect(0);
    }
    // As a member the device is built before SetUp and outlives TearDown, which still releases a
    // texture made on it.
    NullSys3D device;
    TextureBasic* picture = nullptr;
};

TEST_F(MinimapDeviceTest, TheMapTextureReplacesThePictureOnceAndShowsTheFloorsCells)
{
    Floor& f = focus_floor(300, 280);
    make();
    frames.frame();
    ASSERT_EQ(minimap().texture_replaced, 1);
    EXPECT_EQ(picture->width, 256);
    EXPECT_EQ(picture->height, 256);
    EXPECT_EQ(minimap().cache_width, 300) << "the cache holds the whole grid";
    EXPECT_EQ(minimap().cache_height, 280);
    EXPECT_EQ(minimap().repaint, 0);
    // The floor's own picture: its top left 256 x 256 is what the texture shows.
    std::vector<uint32_t> own(size_t(300) * 280);
    // The floor draws its full width here, so rows lie 300 pixels apart: texel (128, 77) is
    // compared with own[77 * 300 + 128] = own[23228].
    f.draw_map(own.data(), 300 * 4);
    for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}, {128, 77}})
        EXPECT_EQ(texel(x, y), own[size_t(y) * 300 + x]) << x << "," << y;
    IDirect3DBaseTexture9* first = picture->base;
    frames.frame();
    EXPECT_EQ(picture->base, first) << "replaced once";
    // A dialog made again gets a texture of its own again.
    make();
    EXPECT_EQ(minimap().texture_replaced, 0);
    frames.frame();
    EXPECT_EQ(minimap().texture_replaced, 1);
}

TEST_F(MinimapDeviceTest, TheStaticPictureIsPaintedAgainOnlyOnAChangeOrTheRepaintFlag)
{
    focus_floor(40, 30);
    make();
    frames.frame();
    ASSERT_EQ(minimap().repaint, 0);
    // Scribble on the cache: a frame without a change copies it as it is.
    minimap().cache[0] = 0x12345678;
    frames.frame();
    EXPECT_EQ(texel(0, 0), 0x12345678u);
    minimap().repaint = 1;
    frames.frame();
    EXPECT_NE(texel(0, 0), 0x12345678u);
    // The last frame painted over the first scribble. Writing it again lets the change of floor be
    // tested alone, with the repaint flag already used up.
    minimap().cache[0] = 0x12345678;
    focus_floor(20, 20);
    frames.frame();
    EXPECT_NE(texel(0, 0), 0x12345678u) << "a new floor paints again";
}

TEST_F(MinimapDeviceTest, AGuestsCellIsARedDotOverThePictureForTheFrameItStandsThere)
{
    Floor& f = focus_floor(40, 30);
    make();
    frames.frame();
    // Grid row 0 is the picture's bottom row: cell (3, 4) is texel (3, 25).
    const uint32_t ground = texel(3, 25);
    // On ground that is red already the dot could not be told apart, and the checks below would
    // prove nothing.
    ASSERT_NE(ground, 0xFFFF0000u);
    f.get_grid_cell(3, 4)->raise(FloorGridCell::units);
    frames.frame();
    EXPECT_EQ(texel(3, 25), 0xFFFF0000u);
    EXPECT_EQ(texel(4, 25), ground) << "only the guest's cell";
    // With a cache 40 cells wide this is entry 25 * 40 + 3 = 1003. If the dot were drawn into the
    // cache, it would stay on the map after the guest has left.
    EXPECT_EQ(minimap().cache[size_t(25) * size_t(minimap().cache_width) + 3], ground)
        << "the dots stay out of the cached picture";
    f.get_grid_cell(3, 4)->lower(FloorGridCell::units);
    frames.frame();
    EXPECT_EQ(texel(3, 25), ground) << "gone with the guest, without a repaint";
}

TEST_F(MinimapDeviceTest, InTheTownViewTheTownsPictureIsPaintedAgainOnlyWhenTheTownChanges)
{
    world_array.init_state();
    const int32_t w = world_array.add_new();
    world_array.get(w)->bounds.max = {60000.0f, 60000.0f, 0.0f};
    // Both towns lie in the same world, so the map's size stays equal and only the town's number
    // can cause the new paint.
    for (int i = 0; i < 2; ++i)
        town_array.add_empty()->world = w;
    town_array.current = 1; // entering would load the town's map
    world_view.focus_floor = 0;
    make();
    frames.frame();
    ASSERT_EQ(minimap().repaint, 0);
    minimap().cache[0] = 0x12345678;
    frames.frame();
    EXPECT_EQ(minimap().cache[0], 0x12345678u) << "the same town: the cache as it is";
    town_array.current = 2;
    frames.frame();
    EXPECT_NE(texel(0, 0), 0x12345678u) << "another town paints again";
    menu_manager.release();
    town_array.clear();
    world_array.free_all();
}

// The town view's texture is put together again only when the town's
// picture or one of the marks over it changed: a still frame leaves it.
TEST_F(MinimapDeviceTest, InTheTownViewTheTextureIsPutTogetherAgainOnlyOnAChange)
{
    world_array.init_state();
    const int32_t w = world_array.add_new();
    world_array.get(w)->bounds.max = {60000.0f, 60000.0f, 0.0f}; // 200 x 200 map units
    town_array.add_empty()->world = w;
    town_array.current = 1;
    world_view.focus_floor = 0;
    // A land of two plots at (3000, 6000): plot 2 covers columns 13..16 and
    // map rows 20..23, texture rows 176..179.
    Land& land = land_test::make_land(2, 1, "1 2");
    Place& place = *land.get_place();
    // One map unit is 60000 / 200 = 300 world units. Plot 2 starts at x 3000 + 1024 = 4024, column
    // 13, and ends at 5048, column 16; y 6000 to 7024 gives rows 20 to 23. Rows are flipped in the
    // texture: 199 - 20 = 179.
    place.box_min = {3000.0f, 6000.0f, 0.0f};
    place.box_max = {3000.0f + 2048.0f, 6000.0f + 1024.0f, 0.0f};
    place.world = world_array.get(w);

    make();
    frames.frame();
    constexpr uint32_t free_plot = 0xFF80FF80u, bought_plot = 0xFF8080FFu;
    EXPECT_EQ(texel(14, 178), free_plot);
    // The scribble goes on the texture this time, not on the cache, so it is lost as soon as
    // anything is written there again, even from an unchanged cache.
    set_texel(0, 0, 0x12345678u);
    set_texel(14, 178, 0x12345678u);
    frames.frame();
    frames.frame();
    EXPECT_EQ(texel(0, 0), 0x12345678u) << "nothing changed: the texture stays as it is";
    EXPECT_EQ(texel(14, 178), 0x12345678u);
    // Only the plot's state changes and the repaint flag stays alone, so the minimap has to notice
    // the new mark itself.
    land.get_plot(2)->bought = 1;
    frames.frame();
    EXPECT_EQ(texel(14, 178), bought_plot) << "a bought plot is shown at once";
    EXPECT_EQ(texel(0, 0), 0u) << "with the whole picture";
    set_texel(0, 0, 0x12345678u);
    minimap().repaint = 1;
    frames.frame();
    EXPECT_EQ(texel(0, 0), 0u) << "a repaint puts the picture there again";
    EXPECT_EQ(texel(14, 178), bought_plot);
    // A texture made anew gets the picture though nothing changed.
    make();
    frames.frame();
    EXPECT_EQ(texel(14, 178), bought_plot);

    // The place points at the world, so the lands are cleared before the worlds are freed, and the
    // menus go before everything they draw.
    menu_manager.release();
    land_test::clear_lands();
    town_array.clear();
    world_array.free_all();
}

TEST_F(MinimapDeviceTest, ASmallerFloorAfterALargerOneLeavesNothingOfItOnTheMap)
{
    Floor& large = focus_floor(40, 30);
    // A guest at cell (30, 25): texel (30, 4).
    large.get_grid_cell(30, 25)->raise(FloorGridCell::units);
    make();
    frames.frame();
    frames.frame();
    ASSERT_EQ(texel(30, 4), 0xFFFF0000u);
    std::vector<uint32_t> own(size_t(20) * 20);
    Floor& small = focus_floor(20, 20);
    small.draw_map(own.data(), 20 * 4);
    frames.frame();
    for (auto [x, y] : {std::pair{0, 0}, {19, 19}, {7, 11}})
        EXPECT_EQ(texel(x, y), own[size_t(y) * 20 + x]) << x << "," << y;
    // One texel past the right edge, the old floor's far corner, one below the new floor within
    // its width, and the old guest's dot. The large floor still exists with its guest, so only
    // clearing the texture removes them.
    for (auto [x, y] : {std::pair{20, 0}, {39, 29}, {5, 25}, {30, 4}})
        EXPECT_EQ(texel(x, y), 0u) << "the larger floor's texel " << x << "," << y;
    // A second frame without a change must not bring the old texels back either.
    frames.frame();
    EXPECT_EQ(texel(39, 29), 0u);
}

} // namespace
