/*
 * Drives the global texture_mgr over a fresh temporary folder and checks what callers get back,
 * how references are counted and which of the lists named, unnamed, cache and loading holds a
 * texture. A test writes its image files, calls index() so that tex_dir knows them, then loads by
 * name. A load whose third argument is 1 returns at once and takes effect only in a later
 * process_loads or wait_loads, which also drops the reference held for loading. The manager,
 * tex_dir, async_io and the settings are shared by all tests, so what a test changes must be put
 * back by the fixture or by the test.
 */
#include "en3d/TextureMgr.h"

#include "NullSys3DFixture.h"
#include "en/DisplayModes.h"
#include "en/GameSettings.h"
#include "en3d/TexDir.h"
#include "ilib/ArchiveBytes.h"
#include "ilib/AsyncFile.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace image_files;

// The manager over a fresh folder TEX (recursive, so its archives count).
class TextureMgrTest : public NullSys3DTest
{
protected:
    TempDir tmp;
    // Held by pointer so that SetUp can enter the folder after the base fixture is up and TearDown
    // can leave it at a chosen moment. Being declared after tmp, it is also destroyed before the
    // folder it points into.
    std::unique_ptr<ScopedChdir> here;
    TextureMgr& mgr = texture_mgr;

    void SetUp() override
    {
        NullSys3DTest::SetUp();
        here = std::make_unique<ScopedChdir>(tmp.path());
        tex_dir.init();
        for (const char* ext : {".DDS", ".TGA", ".BMP", ".JPG"})
            tex_dir.add_extension(ext);
        // The manager is global and earlier tests change these settings, so every test starts from
        // empty lists and known values: full mip chains, released textures kept, ages counted from
        // 1.
        mgr.free();
        mgr.mip_levels = 0;
        mgr.keep = 1;
        mgr.initial_age = 1;
    }
    void TearDown() override
    {
        // Textures go while the device of the base fixture still exists. The loader is stopped
        // only if a test started it, and the current directory is left before tmp is destroyed.
        mgr.free();
        tex_dir.free();
        if (async_io.initialized)
            async_io.shutdown();
        async_io.mode = -1;
        here.reset();
        NullSys3DTest::TearDown();
    }

    // Call it after the files are written, and again after adding more: a load finds a file
    // through this index.
    void index()
    {
        tex_dir.add_folder("TEX", true, nullptr, false);
        tex_dir.rescan(true);
    }

    // Gives 0 for a null texture and for one with no base yet, so a failed load shows up as a
    // wrong count instead of a crash.
    static uint32_t level_count(Texture* t) { return t && t->base ? t->base->GetLevelCount() : 0; }
};

TEST_F(TextureMgrTest, SharesByWholeNameAndCountsReferences)
{
    tmp.write("TEX/wall.tga", tga(4, 4));
    index();
    Texture* a = mgr.load("wall", 1, 0, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->is_ready());
    EXPECT_EQ(a->refs, 1);
    EXPECT_STREQ(a->name, "wall");
    EXPECT_EQ(a->owner, &mgr);
    EXPECT_EQ(mgr.load("WALL", 1, 0, 0), a); // any case
    EXPECT_EQ(a->refs, 2);
    EXPECT_EQ(mgr.find("Wall"), a);
    EXPECT_EQ(a->refs, 2); // find adds nothing

    // The same file under another name is another texture.
    Texture* b = mgr.load("wall.tga", 1, 0, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(mgr.named.size(), 2u);
    EXPECT_TRUE(mgr.unnamed.empty());

    EXPECT_EQ(mgr.load(nullptr, 1, 0, 0), nullptr);
    EXPECT_EQ(mgr.load("missing", 1, 0, 0), nullptr);
    EXPECT_EQ(mgr.load("floor", 4, 0, 0), nullptr);
    // A known name is shared whatever kind is asked.
    EXPECT_EQ(mgr.load("wall", 4, 0, 0), a);
    EXPECT_EQ(mgr.add_ref(nullptr), 0);
    mgr.release(nullptr);
    EXPECT_EQ(a->refs, 3);
    // Three references were handed out: by the first load, by the load in capitals and by the load
    // with kind 4. The failed loads and find added none.
    for (int i = 0; i < 3; ++i)
        mgr.release(a);
    mgr.release(b);
}

TEST_F(TextureMgrTest, LastReleaseCachesAndPurgeDeletesByAge)
{
    tmp.write("TEX/wall.tga", tga(4, 4));
    index();
    Texture* a = mgr.load("wall", 1, 0, 0);
    mgr.release(a);
    ASSERT_EQ(mgr.cache.size(), 1u);
    // The remaining reference belongs to the cache, which is why the pointer may still be read
    // after the caller's release.
    EXPECT_EQ(a->refs, 1);
    EXPECT_EQ(a->age, 1);

    // Found again without reading: the file is gone from the disk.
    std::filesystem::remove(tmp / "TEX/wall.tga");
    EXPECT_EQ(mgr.load("wall", 1, 0, 0), a);
    EXPECT_EQ(a->refs, 2);
    mgr.release(a);
    EXPECT_EQ(a->refs, 1);
    EXPECT_EQ(mgr.cache.size(), 1u);

    // With a limit of 2 the age goes 1, 2, 3 over two purges and the texture stays; the third
    // purge meets age 3, above the limit, and deletes it. The pointer must not be read after that.
    mgr.purge(2);
    EXPECT_EQ(a->age, 2);
    mgr.purge(2);
    EXPECT_EQ(a->age, 3);
    EXPECT_EQ(mgr.find("wall"), a);
    mgr.purge(2); // third compaction after the last use
    EXPECT_EQ(mgr.find("wall"), nullptr);
    EXPECT_TRUE(mgr.cache.empty());
    EXPECT_TRUE(mgr.named.empty());
    EXPECT_EQ(mgr.keep, 1); // restored after the purge
}

TEST_F(TextureMgrTest, ReferenceAgainResetsTheAgeAndPurgeZeroTakesAll)
{
    tmp.write("TEX/a.tga", tga(4, 4));
    tmp.write("TEX/b.tga", tga(4, 4));
    index();
    Texture* a = mgr.load("a", 1, 0, 0);
    Texture* b = mgr.load("b", 1, 0, 0);
    mgr.release(a);
    mgr.release(b);
    // After these two purges both ages are 3, so the next one would delete both. The add_ref puts
    // only the first back to 1 and raises its count to 2: the cache's reference and the caller's.
    mgr.purge(2);
    mgr.purge(2);
    mgr.add_ref(a); // used again: age back to 1
    mgr.purge(2);
    EXPECT_EQ(mgr.find("b"), nullptr);
    EXPECT_EQ(mgr.find("a"), a);
    EXPECT_EQ(a->refs, 2);

    // Held outside: the purge drops only the cache's reference.
    mgr.purge(0);
    EXPECT_EQ(mgr.find("a"), a);
    EXPECT_EQ(a->refs, 1);
    EXPECT_TRUE(mgr.cache.empty());
    mgr.release(a); // cached again
    mgr.purge(0);
    EXPECT_TRUE(mgr.named.empty());
}

TEST_F(TextureMgrTest, WithoutKeepTheLastReleaseDeletes)
{
    tmp.write("TEX/wall.tga", tga(4, 4));
    index();
    mgr.keep = 0;
    Texture* a = mgr.load("wall", 1, 0, 0);
    // With keep at 0 the last release bypasses the cache and deletes at once, so from here only
    // the lists can be checked, not the pointer.
    mgr.release(a);
    EXPECT_EQ(mgr.find("wall"), nullptr);
    EXPECT_TRUE(mgr.named.empty());
    EXPECT_TRUE(mgr.cache.empty());
}

TEST_F(TextureMgrTest, MipLevelRule)
{
    tmp.write("TEX/nine.dds", dds_dxt1(256, 9));
    tmp.write("TEX/none.dds", dds_dxt1(256, 0));
    tmp.write("TEX/photo.jpg", jpeg(256, 256));
    tmp.write("TEX/small.tga", tga(4, 4));
    // The same images as archive members.
    tmp.write("TEX/PACK.RES", archive_bytes::reslx({{"ANINE.DDS", dds_dxt1(256, 9)},
                                                    {"ANONE.DDS", dds_dxt1(256, 0)},
                                                    {"APHOTO.JPG", jpeg(256, 256)},
                                                    {"ASMALL.TGA", tga(4, 4)}}));
    index();
    struct Case
    {
        // The setting 0 asks for all levels: a DDS gives what its header stores (9, or 1 when it
        // names none), while other images get a full chain, 256 down to 1 being 9 levels and 4, 2,
        // 1 being 3. Any other setting is the number of levels wanted.
        const char* name;
        int32_t mips;
        uint32_t levels;
    } cases[] = {
        {"nine", 1, 1},   {"nine", 0, 9},   {"none", 0, 1},   {"photo", 0, 9}, {"photo", 1, 1},
        {"small", 0, 3},  {"small", 2, 2},  {"anine", 1, 1},  {"anine", 0, 9}, {"anone", 0, 1},
        {"aphoto", 0, 9}, {"asmall", 0, 3}, {"asmall", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " mips " + std::to_string(c.mips));
        for (int async = 0; async <= 1; ++async) {
            // The setting must be in place before the load. A background load carries it in levels
            // until the completion builds the texture.
            mgr.set_mip_levels(c.mips);
            Texture* t = mgr.load(c.name, 1, async, 0);
            ASSERT_NE(t, nullptr);
            if (async) {
                EXPECT_EQ(t->levels, c.mips); // kept for the completion
                mgr.wait_loads();
            }
            EXPECT_TRUE(t->is_ready());
            EXPECT_EQ(level_count(t), c.levels);
            EXPECT_EQ(t->refs, 1);
            // The texture has to be deleted here, not cached: the next round uses the same name
            // and would otherwise get this texture back with its old levels instead of reading the
            // file again.
            mgr.keep = 0;
            mgr.release(t);
            mgr.keep = 1;
            EXPECT_EQ(mgr.find(c.name), nullptr);
        }
    }
}

TEST_F(TextureMgrTest, ArchiveMemberBeforeLooseFile)
{
    // The two images differ in size only to tell them apart: a width of 4 proves that the archive
    // member was used, even though its archive lies in a subfolder and the loose file does not.
    tmp.write("TEX/wall.tga", tga(8, 8));
    tmp.write("TEX/SUB/PACK.RES", archive_bytes::reslx({{"WALL.TGA", tga(4, 4)}}));
    index();
    Texture* t = mgr.load("wall", 1, 0, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 4);
}

TEST_F(TextureMgrTest, BackgroundLoadCompletesThroughTheLoader)
{
    async_io.mode = 1;
    async_io.init();
    // Stops the test if init settled on another mode, since the rest is meant to run with the
    // loader at work.
    ASSERT_EQ(async_io.mode, 1);
    tmp.write("TEX/wall.tga", tga(4, 4, 32, 0x80));
    tmp.write("TEX/PACK.RES", archive_bytes::reslx({{"ROOF.TGA", tga(8, 8)}}));
    index();
    Texture* wall = mgr.load("wall", 1, 1, 0);
    Texture* roof = mgr.load("roof", 1, 1, 0);
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(wall->refs, 2); // the caller's and the loading reference
    EXPECT_EQ(mgr.loading.size(), 2u);
    EXPECT_FALSE(wall->is_ready());
    {
        // The background load may end between two looks, so the answer is
        // judged against the state on both sides of the question.
        const bool loading_before = wall->is_loading();
        // Once the read is over but before the manager has processed it, the texture still has no
        // texels, so the answer turns from -1 to -2 and not yet to the real kind.
        const int32_t kind = wall->alpha_kind();
        const bool loading_after = wall->is_loading();
        if (loading_after)
            EXPECT_EQ(kind, -1);
        else if (!loading_before)
            EXPECT_EQ(kind, -2);
        else
            EXPECT_TRUE(kind == -1 || kind == -2) << kind;
    }
    // This load raises the count to 3 and the release brings it back to 2. wait_loads then drops
    // the loading reference, which leaves the 1 checked below.
    EXPECT_EQ(mgr.load("wall", 1, 1, 0), wall); // shared while pending
    mgr.release(wall);

    mgr.wait_loads();
    EXPECT_TRUE(mgr.loading.empty());
    EXPECT_EQ(wall->pending, nullptr);
    EXPECT_TRUE(wall->is_ready());
    EXPECT_TRUE(roof->is_ready());
    EXPECT_EQ(wall->refs, 1);
    EXPECT_EQ(roof->width, 8);
    EXPECT_EQ(wall->alpha_kind(), 1); // computed once the load is in
    // Full chains at 4 bytes a texel: 21 texels or 84 bytes for the 4 x 4 image, 85 texels or 340
    // bytes for the 8 x 8 one, 424 in all.
    EXPECT_EQ(mgr.total_memory(), (16 + 4 + 1) * 4 + (64 + 16 + 4 + 1) * 4);
}

TEST_F(TextureMgrTest, BackgroundLoadOfBadDataLeavesATextureThatNeverGetsReady)
{
    tmp.write("TEX/empty.tga", "");
    tmp.write("TEX/junk.tga", "not an image at all");
    index();
    // A background load hands out its texture before the data is judged, so bad data can't turn
    // into a null result. The caller has to ask is_ready and still owns a reference to release.
    Texture* empty = mgr.load("empty", 1, 1, 0);
    Texture* junk = mgr.load("junk", 1, 1, 0);
    mgr.process_loads(false);
    for (Texture* t : {empty, junk}) {
        EXPECT_FALSE(t->is_loading());
        EXPECT_FALSE(t->is_ready());
        EXPECT_EQ(t->base, nullptr);
        EXPECT_EQ(t->refs, 1);
    }
    EXPECT_TRUE(mgr.loading.empty());
}

// Texts of the message boxes shown so far. It lives outside the test because the hook's lambda
// captures nothing.
std::vector<std::string> boxes;

TEST_F(TextureMgrTest, SynchronousLoadOfBadDataShowsOneBoxAndGivesNoTexture)
{
    tmp.write("TEX/junk.tga", "not an image at all");
    tmp.write("TEX/PACK.RES", archive_bytes::reslx({{"AJUNK.DDS", "DDS but nothing more"}}));
    index();
    // The hook answers in place of a user and records the text, so a failed load neither waits nor
    // goes unnoticed.
    plat::set_box_answer_hook([](const char* text, const char*, uint32_t) {
        boxes.push_back(text);
        return plat::id_ok;
    });
    struct Case
    {
        const char* name;
        // A loose file is named by its path without the extension, an archive member by its
        // archive.
        const char* file; // what the box names
    } cases[] = {{"junk", "TEX\\junk"}, {"ajunk", "PACK.RES"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        EXPECT_EQ(mgr.load(c.name, 1, 0, 0), nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("Cannot read texture"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(c.file), std::string::npos) << boxes[0];
        // Nothing of the refused texture stays behind, not even in the cache.
        EXPECT_EQ(mgr.find(c.name), nullptr);
        EXPECT_TRUE(mgr.named.empty());
        EXPECT_TRUE(mgr.unnamed.empty());
        EXPECT_TRUE(mgr.cache.empty());
        // A second box proves that the failure was not remembered: the name is looked up and read
        // again, here as a bump map.
        EXPECT_EQ(mgr.load(c.name, 3, 0, 0), nullptr); // bump maps too
        EXPECT_EQ(boxes.size(), 2u);
    }
    // The hook outlives the test unless it is removed here.
    plat::set_box_answer_hook(nullptr);
    // The manager goes on loading good files.
    tmp.write("TEX/good.tga", tga(2, 2));
    index();
    Texture* good = mgr.load("good", 1, 0, 0);
    ASSERT_NE(good, nullptr);
    EXPECT_TRUE(good->is_ready());
}

TEST_F(TextureMgrTest, NormalPassServesHurriedLoadsFirstAndAtMostFive)
{
    // Without the loader thread every read is done at once.
    for (int i = 0; i < 7; ++i)
        tmp.write("TEX/t" + std::to_string(i) + ".tga", tga(4, 4));
    index();
    Texture* t[7];
    for (int i = 0; i < 7; ++i)
        t[i] = mgr.load(("t" + std::to_string(i)).c_str(), 1, 1, 0);
    t[5]->hurry(100);
    t[6]->hurry(100);
    EXPECT_EQ(t[6]->urgency, 2);
    EXPECT_EQ(t[6]->pending->priority, 100);

    // One pass completes five of the seven: the two hurried ones, though they were queued last,
    // and three others. Two stay in loading for the second pass.
    mgr.process_loads(false);
    EXPECT_EQ(mgr.loading.size(), 2u);
    EXPECT_TRUE(t[5]->is_ready());
    EXPECT_TRUE(t[6]->is_ready());
    int ready = 0;
    for (Texture* x : t)
        ready += x->is_ready() ? 1 : 0;
    EXPECT_EQ(ready, 5);
    mgr.process_loads(false);
    EXPECT_TRUE(mgr.loading.empty());
}

TEST_F(TextureMgrTest, UrgencyWearsOffInPassesThatDoNotServeIt)
{
    for (int i = 0; i < 6; ++i)
        tmp.write("TEX/t" + std::to_string(i) + ".tga", tga(4, 4));
    index();
    Texture* t[6];
    for (int i = 0; i < 6; ++i) {
        t[i] = mgr.load(("t" + std::to_string(i)).c_str(), 1, 1, 0);
        t[i]->hurry(100);
    }
    // Six urgent, five allowed: the one left over loses a pass of urgency.
    mgr.process_loads(false);
    ASSERT_EQ(mgr.loading.size(), 1u);
    // hurry had set the urgency to 2; being passed over once takes it to 1.
    EXPECT_EQ(mgr.loading[0]->urgency, 1);
}

TEST_F(TextureMgrTest, ReleasedWhileLoadingThenCompletedWithoutKeep)
{
    tmp.write("TEX/wall.tga", tga(4, 4));
    index();
    mgr.keep = 0;
    Texture* t = mgr.load("wall", 1, 1, 0);
    // The texture may be used no longer by the caller: its completion drops the loading reference
    // and, with keep at 0, deletes it. Hence only the lists are checked afterwards.
    mgr.release(t); // only the loading reference is left
    mgr.process_loads(true);
    EXPECT_TRUE(mgr.loading.empty());
    EXPECT_TRUE(mgr.named.empty()); // deleted by its own completion
}

TEST_F(TextureMgrTest, TexturesNamedAlikeAreFoundAndRemovedExactly)
{
    TextureBasic* a = mgr.create_basic();
    TextureBasic* b = mgr.create_basic();
    EXPECT_EQ(mgr.unnamed.size(), 2u);
    a->set_name("same");
    b->set_name("SAME");
    EXPECT_TRUE(mgr.unnamed.empty());
    ASSERT_EQ(mgr.named.size(), 2u);
    // The names differ only in case, so a search by name can't tell the two apart. find_exact
    // looks for the object itself, and the release below must take out that one and leave the
    // other.
    EXPECT_GE(mgr.find_exact(a), 0);
    EXPECT_GE(mgr.find_exact(b), 0);
    mgr.keep = 0;
    mgr.release(a);
    ASSERT_EQ(mgr.named.size(), 1u);
    EXPECT_EQ(mgr.named[0], b);
    EXPECT_EQ(mgr.find("same"), b);

    // Back to no name: the unnamed list again.
    b->set_name("");
    EXPECT_TRUE(mgr.named.empty());
    EXPECT_EQ(mgr.unnamed.size(), 1u);
    mgr.release(b);
    EXPECT_TRUE(mgr.unnamed.empty());
}

TEST_F(TextureMgrTest, CreatorsAndTheirTargetsSurviveAReset)
{
    TextureTarget* target = mgr.create_target();
    ASSERT_TRUE(target->create(16, 16, 1, 1));
    TextureDepth* depth = mgr.create_depth();
    ASSERT_TRUE(depth->create_coded(16, 16, 1, 4));
    // One level of 16 x 16 at 4 bytes a texel for each of the two, 1024 + 1024 bytes.
    EXPECT_EQ(mgr.total_memory(), 16 * 16 * 4 * 2);
    sys3d.reset();
    EXPECT_TRUE(target->is_ready());
    EXPECT_TRUE(depth->is_ready());
    EXPECT_EQ(depth->format, D3DFMT_D24X8);
    sys3d.release_dynamic_buffers();
    // The reset leaves the device's own surfaces referenced by sys3d. They are released by hand
    // and set to null so that nothing releases them twice.
    for (IDirect3DSurface9** s : {&sys3d.back_buffer, &sys3d.depth_surface}) {
        if (*s)
            (*s)->Release();
        *s = nullptr;
    }
    mgr.free(); // unlinks both restorers
    EXPECT_EQ(sys3d.restore_head, nullptr);
}

TEST_F(TextureMgrTest, FreeLeavesTexturesThatHoldersStillReference)
{
    tmp.write("TEX/wall.tga", tga(4, 4));
    index();
    Texture* held = mgr.load("wall", 1, 0, 0);
    mgr.add_ref(held);
    // The count is 2 here. free takes one reference and empties the lists, so TearDown can no
    // longer reach the texture and the holder's release is what deletes it.
    mgr.free();
    EXPECT_TRUE(mgr.named.empty());
    EXPECT_EQ(held->refs, 1);
    mgr.release(held); // not in any list any more; deleted
}

TEST_F(TextureMgrTest, InitRegistersInterfaceAndQualityFolders)
{
    tmp.write("INT8X6/button.tga", tga(4, 4));
    tmp.write("INT8X6/INTERFACE/MENU/frame.tga", tga(4, 4));
    tmp.write("TEXTURE/ITEM/chair.tga", tga(4, 4));
    tmp.write("TEXTURE/DEEP/rug.tga", tga(4, 4));
    tmp.write("TEXTUREL/lowonly.tga", tga(4, 4));
    // A copy, because select changes the current mode; its index is used to go back at the end.
    const DisplayMode saved = display_modes.current();
    const uint8_t saved_quality = game_settings.cfg.texture_quality;
    display_modes.select(4);

    game_settings.cfg.texture_quality = 1;
    mgr.init();
    EXPECT_EQ(mgr.keep, 1);
    EXPECT_EQ(mgr.initial_age, 1);
    int int_records = 0;
    for (const TexDir::Folder& f : tex_dir.groups[0].folders)
        int_records += std::string(f.path) == "INT8X6" ? 1 : 0;
    EXPECT_EQ(int_records, 1); // five modes, one record
    // These cover a file at the top of the interface folder, one in a named group, and two in
    // different subfolders of the quality folder.
    for (const char* name : {"button", "INTERFACE\\frame", "chair", "rug"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(mgr.load(name, 1, 0, 0), nullptr);
    }
    EXPECT_EQ(mgr.load("lowonly", 1, 0, 0), nullptr);

    game_settings.cfg.texture_quality = 0;
    // Clears the folders registered by the first init, so that only those for the low quality are
    // searched. The null for chair below also shows that the copy loaded earlier is no longer
    // shared.
    tex_dir.init();
    mgr.init();
    EXPECT_NE(mgr.load("lowonly", 1, 0, 0), nullptr);
    EXPECT_EQ(mgr.load("chair", 1, 0, 0), nullptr);

    game_settings.cfg.texture_quality = saved_quality;
    display_modes.select(saved.index);
}

TEST_F(TextureMgrTest, FileHasAlphaByExtensionAndPixelFormat)
{
    // Pixel format flags of the DDS header: 0x40 marks plain RGB masks, and 0x41 adds the bit that
    // says an alpha mask is present. That bit alone does not decide the answer, as the one-bit and
    // the unknown layouts below show.
    const uint32_t rgb = 0x40, argb = 0x41;
    struct Case
    {
        const char* file;
        std::string bytes;
        bool alpha;
    } cases[] = {
        {"a.tga", "", true},
        {"a.TGA", "", true},
        {"a.bmp", "", false},
        {"a.jpg", "", false},
        {"dxt1.dds", dds_header(4, 1, 4, dxt1_code, 0, 0, 0, 0, 0), false},
        {"dxt3.dds", dds_header(4, 1, 4, 0x33545844, 0, 0, 0, 0, 0), true},
        {"dxt5.DDS", dds_header(4, 1, 4, 0x35545844, 0, 0, 0, 0, 0), true},
        {"argb.dds", dds_header(4, 1, argb, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u), true},
        {"a4.dds", dds_header(4, 1, argb, 0, 16, 0x0F00, 0xF0, 0xF, 0xF000), true},
        {"a1.dds", dds_header(4, 1, argb, 0, 16, 0x7C00, 0x3E0, 0x1F, 0x8000), false},
        {"rgb.dds", dds_header(4, 1, rgb, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0), false},
        {"565.dds", dds_header(4, 1, rgb, 0, 16, 0xF800, 0x7E0, 0x1F, 0), false},
        // A mask that matches no known layout.
        {"odd.dds", dds_header(4, 1, argb, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u), false},
        {"short.dds", "DDS ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The name is a plain relative path, found because the fixture made the temporary folder
        // current; no index is involved. The empty files show that outside DDS the extension is
        // enough.
        tmp.write(c.file, c.bytes);
        EXPECT_EQ(TextureMgr::file_has_alpha(c.file), c.alpha);
    }
}

TEST_F(TextureMgrTest, FindInTreeTriesExtensionsThenSubfolders)
{
    tmp.write("TREE/x.tga");
    tmp.write("TREE/x.bmp");
    tmp.write("TREE/A/B/deep.bmp");
    tmp.write("TREE/A/deep.jpg"); // not one of its three extensions
    char out[261];
    ASSERT_TRUE(TextureMgr::find_in_tree("x", "TREE", out));
    // Both files exist, so this shows that TGA is tried before BMP. The result joins the name as
    // given with the extension in capitals, whatever the case on disk.
    EXPECT_STREQ(out, "TREE\\x.TGA");
    ASSERT_TRUE(TextureMgr::find_in_tree("deep", "TREE", out));
    // The .jpg one level higher is passed over and the search goes on down to the folder with a
    // .bmp.
    EXPECT_STREQ(out, "TREE\\A\\B\\deep.BMP");
    EXPECT_FALSE(TextureMgr::find_in_tree("none", "TREE", out));
}

} // namespace

namespace {

TEST_F(TextureMgrTest, CubeAndBumpKinds)
{
    tmp.write("TEX/sky.tga", tga(8, 8));
    tmp.write("TEX/height.tga", tga(4, 4, 24));
    index();
    // A single flat image is enough for kind 2: the cube is made from it and, like other cubes,
    // reports itself opaque.
    Texture* sky = mgr.load("sky", 2, 0, 0);
    ASSERT_NE(sky, nullptr);
    EXPECT_NE(dynamic_cast<TextureCube*>(sky), nullptr);
    EXPECT_EQ(sky->kind, Texture::kind_cube);
    EXPECT_TRUE(sky->is_ready());
    EXPECT_EQ(sky->alpha_kind(), 0);

    Texture* bump = mgr.load("height", 3, 0, 0);
    ASSERT_NE(bump, nullptr);
    auto* b = dynamic_cast<TextureBump*>(bump);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(bump->kind, Texture::kind_cube); // converted bump maps record 2
    ASSERT_TRUE(bump->is_ready());
    D3DSURFACE_DESC d{};
    b->texture->GetLevelDesc(0, &d);
    EXPECT_EQ(d.Format, D3DFMT_V8U8);
    // The chain of the 4 x 4 height image carries over to the bump map: 4, 2 and 1.
    EXPECT_EQ(bump->levels, 3);

    // The part before the backslash is taken as a group, not as a folder on disk. The lookup fails
    // before anything is queued, so even a background load returns null here.
    Texture* later = mgr.load("TEX\\sky", 2, 1, 0); // no such group
    EXPECT_EQ(later, nullptr);
}

} // namespace
