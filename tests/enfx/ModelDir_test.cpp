// The model directory over archives written here: which archive and member
// a path's file kind comes from, unknown kinds, later archives winning,
// nested folders and the archives it hands out.
#include "FxResFixture.h"

#include "ilib/Reslx.h"

#include <filesystem>
#include <string>

namespace {

using fxres_test::FxResTest;

class ModelDirTest : public FxResTest
{
protected:
    void SetUp() override
    {
        FxResTest::SetUp();
        namespace ab = archive_bytes;
        dir.write("anim/anims.res", ab::reslx({{"WALK.AM2", "walk2"},
                                               {"RUN.AM2", "run2"},
                                               {"RUN.AM3", "run3"},
                                               {"NOTES.TXT", "x"}}));
        // Indexed after anims.res (name order): its WALK.AM2 wins.
        dir.write("anim/more.res", ab::reslx({{"WALK.AM2", "walk2-later"}}));
        dir.write("model/chairs/seats.RES", ab::reslx({{"CHAIR01.SMO", "chair"}}));
        dir.write("model/loose.SMO", "not in an archive");
        dir.write("item/empty.res", ab::reslx({{"README.TXT", "nothing of ours"}}));
        model_dir.init();
        for (const char* f : {"item", "unit", "anim\\", "model"}) {
            model_dir.add(f, 1);
        }
        model_dir.reset_flags(true);
    }

    // The bytes of a path's file as a caller reads them, "" when none.
    std::string read(const char* path, int kind)
    {
        const ModelDirEntry* e = model_dir.find(path);
        if (!e || !e->archive[kind - 1]) {
            return "";
        }
        Reslx* a = model_dir.get_entry(e->archive[kind - 1]);
        if (!a) {
            return "<no archive>";
        }
        const int32_t m = e->member[kind - 1];
        const uint8_t* data = a->read_entry(m);
        return data ? std::string(reinterpret_cast<const char*>(data), size_t(a->size_of(m))) : "";
    }
};

TEST_F(ModelDirTest, PathsFindTheirArchiveByKind)
{
    struct Case
    {
        const char* path;
        bool found;
    };
    const Case cases[] = {
        {"ANIM\\walk.AM2", true},             // the key anim\walk, without regard to case
        {"ANIM\\walk.AM3", false},            // no archive holds walk.am3
        {"anim\\run.am3", true},              //
        {"ANIM\\run", true},                  // no extension: the entry itself
        {"ANIM\\notes.txt", false},           // a kind the directory does not know
        {"ANIM\\run.txt", false},             // the key exists, the kind is unknown
        {"MODEL\\CHAIRS\\chair01.SMO", true}, // nested folders
        {"MODEL\\loose.SMO", false},          // loose files are the disk's
        {"UNIT\\walk.AM2", false},            //
        {"walk.AM2", false},                  //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model_dir.find(c.path) != nullptr, c.found) << c.path;
    }
    EXPECT_EQ(read("ANIM\\walk.AM2", 3), "walk2-later");
    EXPECT_EQ(read("anim\\RUN.AM2", 3), "run2");
    EXPECT_EQ(read("anim\\RUN.AM3", 4), "run3");
    EXPECT_EQ(read("model\\chairs\\CHAIR01.smo", 1), "chair");
}

TEST_F(ModelDirTest, FolderRecordsAndTheArchivesTheyHandOut)
{
    // The four added folders come first; index 0 is never an archive.
    ASSERT_GE(model_dir.folders().size(), 4u);
    EXPECT_EQ(model_dir.folders()[2].path, "anim");
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(model_dir.get_entry(i), nullptr);
    }
    EXPECT_EQ(model_dir.get_entry(-1), nullptr);
    EXPECT_EQ(model_dir.get_entry(1000), nullptr);
    // An archive without a file of ours keeps no reader.
    bool saw_empty = false;
    for (size_t i = 0; i < model_dir.folders().size(); ++i) {
        const ModelDir::Folder& f = model_dir.folders()[i];
        if (f.path.find("empty.res") != std::string::npos) {
            saw_empty = true;
            EXPECT_EQ(model_dir.get_entry(int32_t(i)), nullptr);
        }
    }
    EXPECT_TRUE(saw_empty);
    // Adding a known folder again gives its index.
    EXPECT_EQ(model_dir.add("ANIM", 0), 2);
}

TEST_F(ModelDirTest, AFullRescanFindsNewArchivesAndFreeEmptiesIt)
{
    dir.write("unit/units.res", archive_bytes::reslx({{"GUEST.AM1", "guest"}}));
    EXPECT_EQ(model_dir.find("UNIT\\guest.AM1"), nullptr);
    model_dir.reset_flags(true);
    EXPECT_EQ(read("UNIT\\guest.AM1", 2), "guest");
    EXPECT_EQ(read("ANIM\\walk.AM2", 3), "walk2-later");

    model_dir.free();
    EXPECT_FALSE(model_dir.loaded());
    EXPECT_EQ(model_dir.find("UNIT\\guest.AM1"), nullptr);
    EXPECT_TRUE(model_dir.folders().empty());
}

TEST_F(ModelDirTest, ADamagedArchiveIsReportedAndSkipped)
{
    dir.write("unit/bad.res", std::string("\x05\x00\x00\x00garbage", 11));
    model_dir.reset_flags(true);
    EXPECT_FALSE(fxres_test::boxes.empty());
    EXPECT_NE(model_dir.find("ANIM\\walk.AM2"), nullptr);
}

TEST_F(ModelDirTest, LinkedFoldersAndOverlongArchivePathsArePassedOver)
{
    // A link back up the tree, and an archive whose path no file may have.
    const std::string deep = "unit/" + std::string(100, 'd') + "/" + std::string(100, 'e') + "/" +
                             std::string(100, 'f') + "/";
    dir.write(deep + "far.res", archive_bytes::reslx({{"FAR.AM1", "far"}}));
    dir.write("unit/units.res", archive_bytes::reslx({{"GUEST.AM1", "guest"}}));
    std::filesystem::create_directory_symlink(dir.path() + "/unit", dir.path() + "/unit/loop");
    model_dir.reset_flags(true);
    EXPECT_EQ(read("UNIT\\guest.AM1", 2), "guest");
    EXPECT_EQ(model_dir.find("UNIT\far.AM1"), nullptr);
    for (const ModelDir::Folder& f : model_dir.folders())
        EXPECT_EQ(f.path.find("loop"), std::string::npos) << f.path;
    EXPECT_TRUE(fxres_test::boxes.empty());
}

} // namespace
