// The demo world DEMOW on the built pack, headless, with the install tree
// read-only (the plane cache goes to the user folder): the world loads, its
// sector S00 activates with one terrain plane on "Ground" and one mesh
// slot, and a second activation reads the plane cache instead of building.
// On the gl device a frame of its ground is drawn, read back and kept as a
// PNG in the test output folder.
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "en3d/Camera.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/Sys3D.h"
#include "en3d/SysenDevice.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "enfx/LightSys.h"
#include "enpath/NavMeshSlot.h"
#include "enpath/PathNodesp.h"
#include "grounds/Place.h"
#include "grounds/RoadIntersect.h"
#include "ilib/AsyncFile.h"
#include "support/GlEngineDevice.h"
#include "support/PngFile.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"
#include "win32/MsgBox.h"
#include "world/PlaneCache.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// One list serves the whole test program, so SetUp empties it before each test.
std::vector<std::string>& boxes()
{
    static std::vector<std::string> texts;
    return texts;
}

// Keeps the text and gives the box's default answer, so a headless run does not wait for a user.
// The first test reports whatever was collected as failures.
int record_box(const char* text, const char*, uint32_t style)
{
    boxes().push_back(text);
    return plat::default_answer(style);
}

// Every folder of the tree without (or with again) its write permission.
void set_writable(const std::string& root, bool writable)
{
    const auto perms = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const auto how = writable ? fs::perm_options::add : fs::perm_options::remove;
    // The root is put in by hand because the iterator yields just what lies below it. The folders
    // are collected before the first change, so the walk does not run over permissions that are
    // being altered.
    std::vector<fs::path> folders{root};
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        // Links are passed over, since changing permissions through one would reach a folder
        // outside the tree. Files keep their permissions: a folder without write permission
        // already refuses new entries.
        if (e.is_directory() && !e.is_symlink()) {
            folders.push_back(e.path());
        }
    }
    for (const fs::path& f : folders) {
        fs::permissions(f, perms, how);
    }
}

class DemoWorldTest : public ::testing::Test
{
protected:
    TestInstall pack{TAVRIN_DEMO_PACK_DIR};
    TempDir user;
    // Taken when the fixture is constructed, before SetUp changes the current folder.
    std::string saved_folder = fs::current_path().string();

    void SetUp() override
    {
        ::setenv("TAVRIN_USER_DIR", user.path().c_str(), 1);
        // The variable has to be set before this call, so that the user folder is made inside the
        // temporary one.
        make_user_folder(nullptr);
        set_writable(pack.path(), false);
        fs::current_path(pack.path());
        boxes().clear();
        plat::set_box_answer_hook(record_box);
        world_array.init_state();
    }
    void TearDown() override
    {
        world_array.free_all();
        plat::set_box_answer_hook(nullptr);
        fs::current_path(saved_folder);
        // Write permission must be back before the pack member is destroyed after TearDown, as a
        // read-only folder refuses to have its entries removed.
        set_writable(pack.path(), true);
        ::unsetenv("TAVRIN_USER_DIR");
    }

    // The array keeps ownership of the world, so the pointer is good until free_all().
    World* load_demo_world()
    {
        const int32_t i = world_array.add_new();
        World* w = world_array.get(i);
        w->load(0, "DEMOW", nullptr);
        world_array.set_current(i);
        return w;
    }
    static void stream_around(World& w, float x, float y)
    {
        // A sector touching the small box is loaded, and one outside the large box is let go.
        // Around 4096 both boxes meet the sector 0..8192; around 1e6 both miss it, which unloads
        // it.
        const Box3 load{{x - 100.0f, y - 100.0f, -100.0f}, {x + 100.0f, y + 100.0f, 100.0f}};
        const Box3 keep{{x - 4100.0f, y - 4100.0f, -4100.0f}, {x + 4100.0f, y + 4100.0f, 4100.0f}};
        w.stream_sectors(&load, &keep, 1);
    }
    static SceneSector* ground_of(WorldSector& s)
    {
        for (int i = 1; i <= s.scene_sector_count(); ++i) {
            const char* n = s.get_scene_sector_name(i);
            if (n && std::string(n) == "Ground") {
                return s.get_scene_sector(i);
            }
        }
        return nullptr;
    }
};

TEST_F(DemoWorldTest, LoadsAndItsSectorActivatesWithItsGroundOnceBuiltThenFromTheCache)
{
    World* w = load_demo_world();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->bounds.max.x, 8192.0f);
    ASSERT_EQ(w->sector_count(), 1);
    WorldSector* s = w->get_sector(1);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->name, "S00");
    EXPECT_FLOAT_EQ(s->box.min.x, 0.0f);
    EXPECT_FLOAT_EQ(s->box.max.y, 8192.0f);
    // Its place: the building site in the middle of the sector.
    ASSERT_NE(s->places.head, nullptr);
    EXPECT_EQ(s->places.head, s->places.tail);
    EXPECT_STREQ(s->places.head->name, "DEMOLAND1");
    EXPECT_EQ(s->places.head->kind, 1);
    EXPECT_FLOAT_EQ(s->places.head->box_min.x, 2048.0f);
    EXPECT_FLOAT_EQ(s->places.head->box_max.y, 6144.0f);
    ASSERT_NE(w->scene, nullptr);
    // Its own sky: six faces drawn unlit and without depth.
    ASSERT_NE(w->scene->sky_plane, nullptr);
    ASSERT_EQ(w->scene->sky_plane->material_count, 6);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(w->scene->sky_plane->materials[i].blend_mode, 2) << i;
    }
    EXPECT_EQ(w->scene->sky_plane_2, nullptr);
    EXPECT_FALSE(light_sys.sets.empty());

    stream_around(*w, 4096.0f, 4096.0f);
    ASSERT_EQ(s->load_state, WorldSector::active);
    EXPECT_EQ(navmesh_slots::count(), 1);
    ASSERT_EQ(s->scene_sector_count(), 1);
    SceneSector* ground = ground_of(*s);
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(ground->plane, nullptr);
    const Plane& built = *ground->plane;
    // A grid of 64 by 64 cells has 65 vertices a side, 4225 in all, and two triangles a cell, 8192
    // in all.
    EXPECT_EQ(built.vertex_count, 65 * 65);
    EXPECT_EQ(built.primitive_count, 2 * 64 * 64);
    EXPECT_EQ(built.material_count, 1);
    EXPECT_EQ(ground->plane_centre.x, 4096.0f);
    // Copied because the plane goes when the sector is unloaded below; the reference built must
    // not be used after that.
    const int32_t vertices = built.vertex_count;

    // Its road graph: one crossing of two phases over the four links in.
    ASSERT_NE(s->roads, nullptr);
    EXPECT_EQ(s->roads->link_count(), 8);
    ASSERT_NE(s->intersections, nullptr);
    ASSERT_EQ(s->intersections->count(), 1);
    RoadIntersect& crossing = *s->intersections->get(1);
    EXPECT_EQ(crossing.phase_count, 2);
    EXPECT_EQ(crossing.link_count(), 4);
    // The clock is moved by hand so that one step takes the crossing into phase 1, and is set back
    // to 0 afterwards so that the activation below does not see the changed time.
    game_sys.total_game_time = 11000;
    crossing.step();
    EXPECT_EQ(crossing.phase, 1);
    EXPECT_EQ(
        (std::vector<int>{s->roads->get_link(1)->lane_class, s->roads->get_link(2)->lane_class,
                          s->roads->get_link(3)->lane_class, s->roads->get_link(4)->lane_class,
                          s->roads->get_link(5)->lane_class}),
        (std::vector<int>{1, 1, 0, 0, 1}))
        << "north and south go; the ways out have no signal";
    game_sys.total_game_time = 0;

    // The cache went to the user folder, the install tree got nothing.
    const std::string cache = std::string(user_folder) + "CACHE\\MAP\\DEMOW\\S00.pln";
    // The same file as the host sees it: the game's path uses backslashes, while the file check
    // and stat() need forward slashes.
    const std::string host_cache = user.path() + "/My Games/Tavrin/CACHE/MAP/DEMOW/S00.pln";
    ASSERT_TRUE(fs::is_regular_file(host_cache)) << cache;
    EXPECT_EQ(plane_cache::path_for("DEMOW", "S00"), cache);
    struct stat before
    {};
    ASSERT_EQ(::stat(host_cache.c_str(), &before), 0);

    // Away and back: the second activation takes the cache as it stands.
    stream_around(*w, 1e6f, 1e6f);
    EXPECT_EQ(s->load_state, WorldSector::inactive);
    EXPECT_EQ(navmesh_slots::count(), 0);
    stream_around(*w, 4096.0f, 4096.0f);
    ASSERT_EQ(s->load_state, WorldSector::active);
    ground = ground_of(*s);
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(ground->plane, nullptr);
    EXPECT_EQ(ground->plane->vertex_count, vertices);
    struct stat after
    {};
    ASSERT_EQ(::stat(host_cache.c_str(), &after), 0);
    // A file replaced by a new one would normally get another inode, and one rewritten in place
    // another modification time, so the two checks together cover both ways of writing.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the cache was written again";
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(navmesh_slots::count(), 1);
    for (const std::string& b : boxes()) {
        ADD_FAILURE() << "box: " << b;
    }
}

// The ground seen from above on the gl device: the grass texture's greens.
class DemoWorldGlTest : public DemoWorldTest
{
protected:
    GlEngineDevice gl;
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* depth = nullptr;

    void SetUp() override
    {
        DemoWorldTest::SetUp();
        if (const std::string why = gl.open("demo world"); !why.empty()) {
            // The skip leaves SetUp at once, but TearDown still runs. That is why TearDown asks
            // whether the device was started before it frees what is set up below.
            GTEST_SKIP() << why;
        }
        async_io.mode = 0;
        async_io.init();
        tex_dir.init();
        texture_mgr.init();
    }
    void TearDown() override
    {
        if (gl.started()) {
            // The worlds go first, while the texture manager and the device they draw on still
            // exist. The base TearDown calls this again on the emptied array.
            world_array.free_all();
            // Both surfaces are members, so they are released even when an assertion ends the test
            // early; they stay null if it never got that far. This has to happen before the device
            // is closed.
            if (back) {
                back->Release();
            }
            if (depth) {
                depth->Release();
            }
            texture_mgr.free();
            tex_dir.free();
            async_io.shutdown();
            async_io.mode = -1;
        }
        gl.close();
        DemoWorldTest::TearDown();
    }
};

TEST_F(DemoWorldGlTest, AFrameOfTheGroundShowsTheGrass)
{
    World* w = load_demo_world();
    ASSERT_NE(w, nullptr);
    stream_around(*w, 4096.0f, 4096.0f);
    ASSERT_EQ(w->get_sector(1)->load_state, WorldSector::active);
    SceneSector* ground = ground_of(*w->get_sector(1));
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(ground->plane, nullptr);
    ASSERT_NE(ground->plane->materials[0].textures[0], nullptr) << "demo_grass is found";

    ASSERT_EQ(sys3d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    sys3d.device->GetDepthStencilSurface(&depth);
    D3DSURFACE_DESC d{};
    back->GetDesc(&d);
    Camera camera;
    camera.create_frame();
    // The corners are inclusive pixel positions, hence the - 1 on width and height.
    camera.set_viewport(back, depth, 0, 0, int32_t(d.Width) - 1, int32_t(d.Height) - 1);
    camera.set_render_list(w->scene);
    camera.set_pass(1, 1, Color{0, 0, 0, 255});
    camera.set_clip(10.0f, 50000.0f, 50000.0f);
    CameraView v = CameraView::defaults();
    v.focus = {4096.0f, 4096.0f, 0.0f};
    v.pitch = 1.2f;
    v.distance = 3000.0f;
    camera.copy_view(v);
    camera.update_matrices();

    ++game_sys.total_real_time;
    sys3d.device->SetRenderTarget(0, back);
    // Cleared to opaque black, so a pixel that the ground does not cover has a green of 0 and
    // fails the check for more than 20.
    sys3d.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(camera.render(0), D3D_OK);
    uint32_t width = 0;
    const std::vector<uint32_t> pixels = GlEngineDevice::read_back(back, width);
    ASSERT_FALSE(pixels.empty());
    const fs::path out(TAVRIN_TEST_OUTPUT_DIR);
    // With an error code the call does not throw; a folder that cannot be made shows up as a
    // failed write below. The picture is written before the colours are checked, so it is there to
    // look at when they are wrong.
    std::error_code ec;
    fs::create_directories(out, ec);
    EXPECT_TRUE(
        png_file::write((out / "demo_world_ground.png").string(), d.Width, d.Height, pixels));

    int32_t x = -1, y = -1;
    // The camera's focus is projected back to a pixel, so the sample is taken from the middle of
    // the sector whatever the size of the back buffer.
    ASSERT_TRUE(camera.world_to_screen({4096.0f, 4096.0f, 0.0f}, x, y));
    ASSERT_GE(x, 0);
    ASSERT_GE(y, 0);
    // Pixels lie row by row, so the index uses the row width given by read_back(). Each holds red
    // in bits 16 to 23, green in 8 to 15 and blue in the lowest eight.
    const uint32_t c = pixels[size_t(y) * width + size_t(x)];
    const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
    EXPECT_GT(g, 20) << "the ground is drawn";
    EXPECT_GT(g, r) << "and green";
    EXPECT_GT(g, b);
    camera.release();
}

} // namespace
