/*
 * Writes ground planes to a cache file, reads them back into empty scene sectors and compares the
 * two sets. build_with_cache() leaves the built planes in the fixture and the file on disk;
 * fresh_sectors() supplies the sectors that plane_cache::read fills. Damaged files are made by
 * editing bytes at known offsets: a 16-byte header, then 40-byte table records with an entry
 * offset at byte 36, then the entries. Message texts are collected through a hook, so a silent
 * refusal can be told from a reported one.
 */
#include "world/PlaneCache.h"

#include "GroundFixture.h"
#include "en/UserFolder.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"
#include "world/WorldSector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using ground_files::Grid;

namespace {

// The hook is a plain function and cannot reach the fixture, so the texts go to this shared list.
// It outlives a test and is emptied in SetUp.
std::vector<std::string>& boxes()
{
    static std::vector<std::string> texts;
    return texts;
}

// Answers 1 at once, so no window waits for a user during the run.
int record_box(const char* text, const char*, uint32_t)
{
    boxes().push_back(text);
    return 1;
}

std::string read_file(const std::string& path)
{
    // Binary mode matters: the offsets and sizes in the tests count raw bytes, which newline
    // translation would shift.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, so the file is closed at the end of this statement and can be
    // read straight away.
    std::ofstream(path, std::ios::binary) << bytes;
}

int32_t get32(const std::string& b, size_t at)
{
    int32_t v;
    // Copied bytewise because an offset inside the string need not be aligned for an int32_t. The
    // caller must leave four bytes from it.
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void set32(std::string& b, size_t at, int32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

class PlaneCacheTest : public GroundTest
{
protected:
    TempDir dir;
    // Initialised from dir, which therefore has to be declared first.
    std::string cache = dir / "S00.pln";
    SceneSector* road = nullptr;

    void SetUp() override
    {
        GroundTest::SetUp();
        road = &add_scene("Road");
        make_texture("grass");
        make_texture("sand");
        boxes().clear();
        plat::set_box_answer_hook(record_box);
    }
    void TearDown() override
    {
        // Taken off before the base fixture ends, so later tests do not write into this list.
        plat::set_box_answer_hook(nullptr);
        GroundTest::TearDown();
    }

    // Ground and road planes of a 2 x 3 grid, written to the cache.
    void build_with_cache()
    {
        Grid grid(2, 3);
        grid.scenes = {"Ground", "Road"};
        grid.set16(0, 2, 9, 2);
        grid.set16(1, 2, 9, 2);
        grid.set16(1, 1, 13, 2);
        grid.height(1, 1, 75);
        // A fatal check here only leaves this helper; the calling test goes on.
        ASSERT_EQ(build(grid, cache.c_str()), 2);
    }

    // Fresh scene sectors of the given names, as the next activation has.
    struct Fresh
    {
        std::vector<std::unique_ptr<SceneSector>> scenes;
        std::vector<std::string> names;
        GroundSite site;
    };
    // Held behind a pointer: the site points into the names.
    std::unique_ptr<Fresh> fresh_sectors(std::vector<std::string> names)
    {
        auto f = std::make_unique<Fresh>();
        f->site = site;
        // The rest of the fixture's site is kept; only its sectors are swapped for empty ones.
        f->site.scene_sectors.clear();
        // The names must be in their final place before c_str() is taken below: moving or growing
        // them later could leave the site with dangling pointers.
        f->names = std::move(names);
        for (const std::string& n : f->names) {
            f->scenes.push_back(std::make_unique<SceneSector>());
            f->site.scene_sectors.push_back({f->scenes.back().get(), n.c_str()});
        }
        return f;
    }

    static void expect_equal_planes(const Plane& a, const Plane& b)
    {
        // Format and counts are fatal checks because the comparisons below take their lengths from
        // the first plane and would otherwise read past the end of a smaller second one.
        ASSERT_EQ(a.vertex_format, b.vertex_format);
        ASSERT_EQ(a.vertex_count, b.vertex_count);
        ASSERT_EQ(a.primitive_count, b.primitive_count);
        ASSERT_EQ(a.material_count, b.material_count);
        int32_t stride = 0;
        // Called in its own statement, since it fills in the stride that the next line uses for
        // its length.
        const void* va = a.get_vertex(&stride);
        EXPECT_EQ(std::memcmp(va, b.get_vertex(nullptr), size_t(a.vertex_count) * size_t(stride)),
                  0);
        // Six bytes are the three 16-bit indices of one triangle; the material numbers below take
        // two bytes each.
        EXPECT_EQ(std::memcmp(a.indices, b.indices, size_t(a.primitive_count) * 6), 0);
        EXPECT_EQ(std::memcmp(a.primitive_materials, b.primitive_materials,
                              size_t(a.primitive_count) * 2),
                  0);
        for (int32_t i = 0; i < a.material_count; ++i) {
            EXPECT_TRUE(a.materials[i].equals(b.materials[i])) << "material " << i;
        }
    }
};

TEST_F(PlaneCacheTest, WrittenThenReadRegistersEqualPlanes)
{
    build_with_cache();
    auto fp = fresh_sectors({"Ground", "Road"});
    Fresh& f = *fp;
    WorldSector owner;
    // The owner comes from the site and not from the file, so the planes read must carry this one.
    f.site.owner = &owner;
    ASSERT_EQ(plane_cache::read(cache.c_str(), f.site), 1);
    ASSERT_NE(f.scenes[0]->plane, nullptr);
    ASSERT_NE(f.scenes[1]->plane, nullptr);
    // Read back, a plane is the sector's ground as a built one is.
    for (const auto& s : f.scenes) {
        EXPECT_EQ(s->plane->owner_sector, &owner);
        EXPECT_EQ(s->plane->min_setting_b, WorldSector::scenery_pass_level);
        EXPECT_EQ(s->plane->get_stencil_mark(), 1);
    }
    expect_equal_planes(*scenes[0]->plane, *f.scenes[0]->plane);
    expect_equal_planes(*road->plane, *f.scenes[1]->plane);
    EXPECT_FLOAT_EQ(f.scenes[0]->plane_centre.x, scenes[0]->plane_centre.x);
    EXPECT_FLOAT_EQ(f.scenes[1]->plane_centre.y, road->plane_centre.y);
    EXPECT_TRUE(boxes().empty());

    // Nothing but the cache is left in its folder: the temporary file is gone.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    // Only S00.pln may remain; a second file would be a leftover of the writing.
    EXPECT_EQ(files, 1);
}

TEST_F(PlaneCacheTest, SceneSectorsAreFoundByNameWhenTheirPlaceChangedOrLoseTheirPlaneWhenGone)
{
    build_with_cache();
    {
        // Ground was written first and Road second. Here Ground is third and in another case, so
        // going by position would hand its plane to Water.
        auto fp = fresh_sectors({"Water", "ROAD", "ground"});
        Fresh& f = *fp;
        ASSERT_EQ(plane_cache::read(cache.c_str(), f.site), 1);
        EXPECT_EQ(f.scenes[0]->plane, nullptr);
        ASSERT_NE(f.scenes[1]->plane, nullptr);
        ASSERT_NE(f.scenes[2]->plane, nullptr);
        expect_equal_planes(*road->plane, *f.scenes[1]->plane);
    }
    {
        auto fp = fresh_sectors({"Ground"});
        Fresh& f = *fp;
        // The entry for Road finds no sector, yet the read still succeeds and Ground gets its
        // plane.
        ASSERT_EQ(plane_cache::read(cache.c_str(), f.site), 1);
        ASSERT_NE(f.scenes[0]->plane, nullptr);
        expect_equal_planes(*scenes[0]->plane, *f.scenes[0]->plane);
    }
}

TEST_F(PlaneCacheTest, ACacheWithoutLightmapsIsRebuiltSilentlyOnceTheyAreUsable)
{
    build_with_cache(); // lightmaps were not usable
    {
        auto fp = fresh_sectors({"Ground", "Road"});
        Fresh& f = *fp;
        EXPECT_EQ(plane_cache::read(cache.c_str(), f.site), 1);
    }
    // The file stays the same; only what is usable changes, and that alone turns the result from 1
    // to 0.
    terrain::lightmaps_override = 1;
    auto fp = fresh_sectors({"Ground", "Road"});
    Fresh& f = *fp;
    EXPECT_EQ(plane_cache::read(cache.c_str(), f.site), 0);
    EXPECT_EQ(f.scenes[0]->plane, nullptr);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(PlaneCacheTest, AnotherVersionIsAnInvalidFormat)
{
    build_with_cache();
    std::string bytes = read_file(cache);
    // The version number is the 32-bit value at byte 4.
    set32(bytes, 4, 3);
    write_file(cache, bytes);
    auto fp = fresh_sectors({"Ground", "Road"});
    Fresh& f = *fp;
    EXPECT_EQ(plane_cache::read(cache.c_str(), f.site), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "invalid pln format");
}

TEST_F(PlaneCacheTest, AnyInconsistencyRejectsTheWholeCache)
{
    build_with_cache();
    const std::string good = read_file(cache);
    const int32_t n = get32(good, 8);
    // The table offsets in the cases are worked out for exactly two slots.
    ASSERT_EQ(n, 2);
    // Two slots need three records, the last one marking the end, so the table covers bytes 16 to
    // 135. An entry offset of 20 would therefore lie inside it.
    const size_t table = 16;
    const size_t record1 = table + 40; // the road's
    const int32_t first_entry = get32(good, table + 36);
    const int32_t second_entry = get32(good, record1 + 36);
    struct Case
    {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"slot count past the file", [](std::string& b) { set32(b, 8, 1 << 20); }},
        {"negative slot count", [](std::string& b) { set32(b, 8, -1); }},
        {"more entries than slots", [](std::string& b) { set32(b, 12, 3); }},
        {"negative entry count", [](std::string& b) { set32(b, 12, -2); }},
        {"an entry inside the table", [&](std::string& b) { set32(b, table + 36, 20); }},
        {"an entry past the end",
         [&](std::string& b) { set32(b, record1 + 36, int32_t(b.size()) + 10); }},
        {"entries out of order",
         [&](std::string& b) {
             set32(b, table + 36, second_entry);
             set32(b, record1 + 36, first_entry);
         }},
        {"the end offset not the file's end", [&](std::string& b) { b += "junk"; }},
        {"the end record moved",
         [&](std::string& b) { set32(b, table + 2 * 40 + 36, second_entry + 8); }},
        {"a name without its end", [&](std::string& b) { std::memset(b.data() + table, 'x', 34); }},
        {"the present flag", [&](std::string& b) { set32(b, size_t(second_entry), 2); }},
        {"the plane's tag",
         [&](std::string& b) {
             // The search starts at the second entry, so the road's tag is damaged and the
             // ground's plane before it stays valid.
             const size_t at = b.find("PTRI", size_t(second_entry));
             b[at] = 'Q';
         }},
        {"a detail count past the levels", [&](std::string& b) { set32(b, b.size() - 8, 9); }},
        {"a detail level cut short", [&](std::string& b) { set32(b, b.size() - 8, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so the damages do not add up.
        std::string bytes = good;
        c.damage(bytes);
        write_file(cache, bytes);
        auto fp = fresh_sectors({"Ground", "Road"});
        Fresh& f = *fp;
        EXPECT_EQ(plane_cache::read(cache.c_str(), f.site), 0);
        // Both sectors must stay empty even where only the second entry is damaged: a plane that
        // was read well may not be handed over before the rest has been accepted.
        EXPECT_EQ(f.scenes[0]->plane, nullptr);
        EXPECT_EQ(f.scenes[1]->plane, nullptr);
    }
    // Every cut of the file.
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        write_file(cache, good.substr(0, cut));
        auto fp = fresh_sectors({"Ground", "Road"});
        Fresh& f = *fp;
        EXPECT_EQ(plane_cache::read(cache.c_str(), f.site), 0);
        EXPECT_EQ(f.scenes[0]->plane, nullptr);
        EXPECT_EQ(f.scenes[1]->plane, nullptr);
    }
}

TEST_F(PlaneCacheTest, AWriteAbandonedLeavesTheOldCacheAsItWas)
{
    build_with_cache();
    const std::string before = read_file(cache);
    {
        PlaneCacheWriter writer;
        // Opened on the path of the existing cache, whose bytes must survive until a finish()
        // succeeds.
        ASSERT_TRUE(writer.open(cache.c_str(), 0, 2));
        ASSERT_EQ(writer.write_plane_entry("Ground", 1, *scenes[0]->plane), 1);
        // A third entry does not fit two slots: the cache is given up.
        ASSERT_EQ(writer.write_plane_entry("Road", 2, *road->plane), 1);
        EXPECT_EQ(writer.write_plane_entry("More", 3, *road->plane), 0);
        // The refused entry cannot be passed over: finish() has to fail too, or a cache with a
        // plane missing would replace the good one.
        EXPECT_FALSE(writer.finish());
    }
    // Read after the block, when the writer has been destroyed and its temporary file must be gone
    // too.
    EXPECT_EQ(read_file(cache), before);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(PlaneCacheTest, ACacheWithoutEntriesEndsAtItsTable)
{
    PlaneCacheWriter writer;
    ASSERT_TRUE(writer.open(cache.c_str(), 0, 3));
    ASSERT_TRUE(writer.finish());
    const std::string bytes = read_file(cache);
    // Three slots and the end record make four records: 16 + 160 = 176 bytes.
    EXPECT_EQ(bytes.size(), 16u + 4 * 40);
    EXPECT_EQ(get32(bytes, 12), 0);
    // With no entries the first record already serves as the end record, so its offset is the file
    // size, 176.
    EXPECT_EQ(get32(bytes, 16 + 36), int32_t(bytes.size()));
    auto fp = fresh_sectors({"Ground"});
    Fresh& f = *fp;
    // An empty cache is still a valid one: the read succeeds and the sector simply gets no plane.
    EXPECT_EQ(plane_cache::read(cache.c_str(), f.site), 1);
    EXPECT_EQ(f.scenes[0]->plane, nullptr);
}

TEST(PlaneCachePathTest, BelowTheUserFoldersCacheAndNewerThanTheArchive)
{
    // The folder is a shared buffer, so its text is saved here and put back before the file
    // checks.
    const std::string saved = user_folder;
    std::snprintf(user_folder, sizeof user_folder, "%s", "/home/p/Documents/My Games/Tavrin\\");
    // The folder already ends in a backslash, and path_for adds none before CACHE.
    EXPECT_EQ(plane_cache::path_for("DEMOW", "S00"),
              "/home/p/Documents/My Games/Tavrin\\CACHE\\MAP\\DEMOW\\S00.pln");
    std::snprintf(user_folder, sizeof user_folder, "%s", saved.c_str());

    TempDir dir;
    const std::string archive = dir / "DEMOW_S00.res";
    const std::string cache = dir / "S00.pln";
    EXPECT_EQ(plane_cache::is_fresh(cache.c_str(), archive.c_str()), 0); // neither exists
    write_file(cache, "c");
    EXPECT_EQ(plane_cache::is_fresh(cache.c_str(), archive.c_str()), 0); // no archive to compare
    write_file(archive, "a");
    const auto now = std::filesystem::last_write_time(archive);
    // The times are set ten seconds apart by hand, since two files written one after the other
    // could get the same time stamp.
    std::filesystem::last_write_time(cache, now - std::chrono::seconds(10));
    EXPECT_EQ(plane_cache::is_fresh(cache.c_str(), archive.c_str()), 0);
    std::filesystem::last_write_time(cache, now + std::chrono::seconds(10));
    EXPECT_EQ(plane_cache::is_fresh(cache.c_str(), archive.c_str()), 1);
}

} // namespace
