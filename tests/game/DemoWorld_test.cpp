// The demo world DEMOW on the built pack, headless, with the install tree
// read-only (the plane cache goes to the user folder): the world loads, its
// sector S00 activates with one terrain plane on "Ground" and one mesh
// slot, and a second activation reads the plane cache instead of building.
#include "en/UserFolder.h"
#include "en3d/Plane.h"
#include "grounds/Place.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "enfx/LightSys.h"
#include "enpath/NavMeshSlot.h"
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

std::vector<std::string>& boxes()
{
    static std::vector<std::string> texts;
    return texts;
}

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
    std::vector<fs::path> folders{root};
    for (const auto& e : fs::recursive_directory_iterator(root)) {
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
    std::string saved_folder = fs::current_path().string();

    void SetUp() override
    {
        ::setenv("TAVRIN_USER_DIR", user.path().c_str(), 1);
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
        set_writable(pack.path(), true);
        ::unsetenv("TAVRIN_USER_DIR");
    }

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
    EXPECT_EQ(s->places.head->place_kind, 1);
    EXPECT_FLOAT_EQ(s->places.head->box.min.x, 2048.0f);
    EXPECT_FLOAT_EQ(s->places.head->box.max.y, 6144.0f);
    ASSERT_NE(w->scene, nullptr);
    EXPECT_EQ(w->scene->sky_plane, nullptr);
    EXPECT_FALSE(light_sys.sets.empty());

    stream_around(*w, 4096.0f, 4096.0f);
    ASSERT_EQ(s->load_state, WorldSector::active);
    EXPECT_EQ(navmesh_slots::count(), 1);
    ASSERT_EQ(s->scene_sector_count(), 1);
    SceneSector* ground = ground_of(*s);
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(ground->plane, nullptr);
    const Plane& built = *ground->plane;
    EXPECT_EQ(built.vertex_count, 65 * 65);
    EXPECT_EQ(built.primitive_count, 2 * 64 * 64);
    EXPECT_EQ(built.material_count, 1);
    EXPECT_EQ(ground->plane_centre.x, 4096.0f);
    const int32_t vertices = built.vertex_count;

    // The cache went to the user folder, the install tree got nothing.
    const std::string cache = std::string(user_folder) + "CACHE\\MAP\\DEMOW\\S00.pln";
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
    EXPECT_EQ(after.st_ino, before.st_ino) << "the cache was written again";
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(navmesh_slots::count(), 1);
    for (const std::string& b : boxes()) {
        ADD_FAILURE() << "box: " << b;
    }
}

} // namespace
