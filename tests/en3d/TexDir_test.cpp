/*
 * Checks how TexDir turns a texture name into the path of a loose file or into a member of an
 * archive. A test writes files into a temporary folder, registers groups and folders, calls rescan
 * to build the index, and then looks names up with find. Among several matches an archive member
 * wins over a loose file, then the later folder wins, then the earlier registered extension.
 * On-demand folders stay out of the index and are read from disk at lookup, if the caller allows
 * it.
 */
#include "en3d/TexDir.h"

#include "ilib/ArchiveBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using archive_bytes::reslx;

// A texture directory over a fresh folder, with the manager's extensions.
class TexDirTest : public testing::Test
{
protected:
    TempDir tmp;
    // here is built from tmp.path(), so it must stay below tmp; members are destroyed in reverse,
    // so here goes before the folder it points into.
    ScopedChdir here{tmp.path()};
    TexDir dir;

    void SetUp() override
    {
        dir.init();
        // The order sets both priority and mask bit: .DDS is 1, .TGA 2, .BMP 4 and .JPG 8.
        for (const char* ext : {".DDS", ".TGA", ".BMP", ".JPG"}) {
            dir.add_extension(ext);
        }
    }
    void TearDown() override { dir.free(); }

    // Asks for the path alone by passing null for the member and archive outputs, and turns a null
    // answer into "(none)" so that a miss can be compared as text.
    std::string find(const char* name, bool search = false)
    {
        const char* p = dir.find(name, nullptr, nullptr, search);
        return p ? p : "(none)";
    }
};

TEST_F(TexDirTest, ExtensionsAreRegisteredOnceInOrder)
{
    dir.add_extension(".dds"); // already there in another case
    dir.add_extension(".TOOLONG");
    ASSERT_EQ(dir.extensions.size(), 4u);
    EXPECT_EQ(dir.extensions[2].mask, 4);
    // Four extensions are in, so .E0 to .E11 fill the 16 places and the last eight are dropped.
    for (int i = 0; i < 20; ++i) {
        dir.add_extension((".E" + std::to_string(i)).c_str());
    }
    EXPECT_EQ(dir.extensions.size(), 16u); // one bit each in 16 bits
    EXPECT_EQ(dir.extensions[15].mask, 0x8000);
}

TEST_F(TexDirTest, EarlierRegisteredExtensionWinsWithinAFolder)
{
    tmp.write("TEX/button.TGA");
    tmp.write("TEX/button.dds");
    tmp.write("TEX/only.bmp");
    tmp.write("TEX/notes.txt");
    dir.add_folder("TEX\\", false, nullptr, false);
    dir.rescan(true);
    // The answer joins the stem as it is on disk with the extension as registered, so button.dds
    // comes back as button.DDS.
    EXPECT_EQ(find("button"), "TEX\\button.DDS");
    EXPECT_EQ(find("BUTTON.TGA"), "TEX\\button.DDS"); // the asked extension does not matter
    EXPECT_EQ(find("only.dds"), "TEX\\only.BMP");
    EXPECT_EQ(find("notes"), "(none)");
    // Files with one stem share an entry: button has mask 1 | 2 = 3 for DDS and TGA, and its
    // lowest bit wins. notes.txt has no entry.
    ASSERT_EQ(dir.groups[0].loose.size(), 2u);
    EXPECT_EQ(dir.groups[0].loose[0].mask, 1 | 2);
}

TEST_F(TexDirTest, LaterFolderWinsAndDiscoveredFoldersCountAsLater)
{
    tmp.write("A/wall.tga");
    tmp.write("A/floor.tga");
    tmp.write("A/SUB/floor.jpg");
    tmp.write("B/wall.bmp");
    tmp.write("B/floor.dds");
    dir.add_folder("A", true, nullptr, false);
    dir.add_folder("B", false, nullptr, false);
    dir.rescan(true);
    // A is 0, B is 1, A\SUB is found while A is scanned: 2.
    ASSERT_EQ(dir.groups[0].folders.size(), 3u);
    EXPECT_STREQ(dir.groups[0].folders[2].path, "A\\SUB");
    // Folder order outranks extension order: B\wall.BMP beats A\wall.TGA, though .TGA was
    // registered first.
    EXPECT_EQ(find("wall"), "B\\wall.BMP");
    EXPECT_EQ(find("floor"), "A\\SUB\\floor.JPG");
}

TEST_F(TexDirTest, LinkedFoldersAreNotEntered)
{
    tmp.write("A/wall.tga");
    tmp.write("A/SUB/floor.jpg");
    std::filesystem::create_directory_symlink(tmp.path() + "/A", tmp.path() + "/A/SUB/up");
    dir.add_folder("A", true, nullptr, false);
    dir.rescan(true);
    // Entering the link would index A again below itself, to the path limit.
    ASSERT_EQ(dir.groups[0].folders.size(), 2u);
    EXPECT_EQ(dir.groups[0].loose.size(), 2u);
    EXPECT_EQ(find("wall"), "A\\wall.TGA");
    EXPECT_EQ(find("nothing", true), "(none)"); // the disk search passes it too
}

TEST_F(TexDirTest, ArchiveMemberBeatsLooseFileWhateverTheOrder)
{
    tmp.write("LOOSE/logo.dds", "loose");
    tmp.write("PACKS/TEXTURES.RES", reslx({{"LOGO.TGA", "from archive"}, {"SKY.BMP", "sky"}}));
    for (bool archive_first : {true, false}) {
        SCOPED_TRACE(archive_first);
        dir.init();
        dir.add_extension(".DDS");
        dir.add_extension(".TGA");
        dir.add_extension(".BMP");
        if (archive_first) {
            dir.add_folder("PACKS", true, nullptr, false);
        }
        dir.add_folder("LOOSE", false, nullptr, false);
        if (!archive_first) {
            dir.add_folder("PACKS", true, nullptr, false);
        }
        dir.rescan(true);
        int32_t member = 0;
        Reslx* archive = nullptr;
        const char* p = dir.find("logo", &member, &archive, false);
        ASSERT_NE(p, nullptr);
        // A hit in an archive returns the archive's path; member says which entry, counted from 1.
        // LOGO.TGA wins here although the loose file has the earlier extension.
        EXPECT_STREQ(p, "PACKS\\TEXTURES.RES");
        EXPECT_EQ(member, 1);
        ASSERT_NE(archive, nullptr);
        const uint8_t* bytes = archive->read_entry(member);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 12), "from archive");

        // A loose hit leaves the outputs alone.
        member = 77;
        archive = nullptr;
        tmp.write("LOOSE/other.dds");
        dir.rescan(true);
        // A caller that tells the two kinds of hit apart by archive must set it to null before the
        // call.
        EXPECT_STREQ(dir.find("other", &member, &archive, false), "LOOSE\\other.DDS");
        EXPECT_EQ(member, 77);
        EXPECT_EQ(archive, nullptr);
    }
}

TEST_F(TexDirTest, WithinOneArchiveTheEarlierExtensionWins)
{
    tmp.write("P/ICONS.RES", reslx({{"ICON.TGA", "t"}, {"ICON.DDS", "d"}, {"BADGE.BMP", "b"}}));
    dir.add_folder("P", true, nullptr, false);
    dir.rescan(true);
    int32_t member = 0;
    ASSERT_NE(dir.find("icon", &member, nullptr, false), nullptr);
    // ICON.DDS is the second entry, so its place after ICON.TGA in the archive does not count
    // against it.
    EXPECT_EQ(member, 2);
    ASSERT_NE(dir.find("badge", &member, nullptr, false), nullptr);
    EXPECT_EQ(member, 3);
}

TEST_F(TexDirTest, ArchivesWithoutImagesAndBrokenArchivesAreDropped)
{
    tmp.write("P/DATA.RES", reslx({{"TABLE.TXT", "x"}}));
    tmp.write("P/BROKEN.RES", std::string("\x05\x00\x00\x00", 4)); // five entries, no index
    tmp.write("P/GOOD.RES", reslx({{"STONE.TGA", "s"}}));
    dir.add_folder("P", true, nullptr, false);
    dir.rescan(true);
    const auto& folders = dir.groups[0].folders;
    // An archive takes a folder record of its own: P and three archives make four. A dropped one
    // keeps its record with a null archive pointer, so a later rescan(false) can pass it by.
    ASSERT_EQ(folders.size(), 4u);
    for (const auto& f : folders) {
        SCOPED_TRACE(f.path);
        const bool good = std::string(f.path) == "P\\GOOD.RES";
        EXPECT_EQ(f.archive != nullptr, good);
    }
    EXPECT_EQ(find("table"), "(none)");
    EXPECT_EQ(find("stone"), "P\\GOOD.RES");
    dir.rescan(false); // nothing new: the dropped archives are not opened again
    EXPECT_EQ(find("stone"), "P\\GOOD.RES");
}

TEST_F(TexDirTest, ArchivesOnlyInRecursiveFolders)
{
    tmp.write("P/GOOD.RES", reslx({{"STONE.TGA", "s"}}));
    dir.add_folder("P", false, nullptr, false);
    dir.rescan(true);
    EXPECT_EQ(find("stone"), "(none)");
    EXPECT_EQ(dir.groups[0].folders.size(), 1u);
}

TEST_F(TexDirTest, FolderPartNamesTheGroup)
{
    tmp.write("UI/panel.tga");
    tmp.write("MISC/rock.tga");
    dir.add_group("INTERFACE");
    dir.add_group("interface"); // exists already
    ASSERT_EQ(dir.groups.size(), 2u);
    dir.add_folder("UI", false, "INTERFACE", false);
    dir.add_folder("MISC", false, nullptr, false);
    // A folder for an unknown group is dropped. Were it put in the root group, find("panel") below
    // would have an answer.
    dir.add_folder("UI", false, "NO SUCH GROUP", false);
    dir.rescan(true);
    EXPECT_EQ(find("INTERFACE\\panel"), "UI\\panel.TGA");
    EXPECT_EQ(find("interface\\PANEL.dds"), "UI\\panel.TGA");
    EXPECT_EQ(find("panel"), "(none)");
    EXPECT_EQ(find("MISC\\rock"), "(none)"); // MISC is a folder of the root group, not a group
    EXPECT_EQ(find("rock"), "MISC\\rock.TGA");
    EXPECT_EQ(find("INTERFACE\\rock"), "(none)");
}

TEST_F(TexDirTest, OneRecordPerPath)
{
    dir.add_folder("INT8X6\\", false, nullptr, false);
    dir.add_folder("INT8X6\\", false, nullptr, false);
    dir.add_folder("int8x6", true, nullptr, false);
    dir.add_folder("INT8X6", false, nullptr, false);
    // The trailing backslash and the case are ignored when paths are compared, so four calls leave
    // one record, with the path in its first spelling less the backslash.
    ASSERT_EQ(dir.groups[0].folders.size(), 1u);
    EXPECT_STREQ(dir.groups[0].folders[0].path, "INT8X6");
    EXPECT_EQ(dir.groups[0].folders[0].recursive, 1); // or-ed, never cleared
}

TEST_F(TexDirTest, NamesLongerThan64AreNotIndexed)
{
    // The limit counts the stem without its extension: 64 letters plus .tga is still taken.
    const std::string ok(64, 'a'), too_long(65, 'b');
    tmp.write("T/" + ok + ".tga");
    tmp.write("T/" + too_long + ".tga");
    dir.add_folder("T", false, nullptr, false);
    dir.rescan(true);
    EXPECT_EQ(find(ok.c_str()), "T\\" + ok + ".TGA");
    EXPECT_EQ(find(too_long.c_str()), "(none)");
    EXPECT_EQ(dir.groups[0].loose.size(), 1u);
}

TEST_F(TexDirTest, RescanWithoutResetIndexesOnlyNewFolders)
{
    tmp.write("A/one.tga");
    dir.add_folder("A", false, nullptr, false);
    dir.rescan(true);
    tmp.write("A/two.tga"); // not seen until a reset
    tmp.write("B/three.tga");
    dir.add_folder("B", false, nullptr, false);
    dir.rescan(false);
    EXPECT_EQ(find("one"), "A\\one.TGA");
    EXPECT_EQ(find("two"), "(none)");
    EXPECT_EQ(find("three"), "B\\three.TGA");
    dir.rescan(true);
    EXPECT_EQ(find("two"), "A\\two.TGA");
    // The reset empties the index before it scans again; otherwise one and three would be in it
    // twice.
    EXPECT_EQ(dir.groups[0].loose.size(), 3u);
}

TEST_F(TexDirTest, OnDemandFoldersAreSearchedOnlyWhenAllowed)
{
    dir.add_group("INTERFACE\\REC1");
    // For an on-demand folder the group's name is part of the path on disk: USER plus
    // INTERFACE\REC1 plus the stem.
    dir.add_folder("USER", true, "INTERFACE\\REC1", true);
    tmp.write("USER/INTERFACE/REC1/frame01.tga");
    dir.rescan(true);
    EXPECT_TRUE(dir.groups[1].loose.empty()); // never indexed
    // Files that appear after the scan are found too.
    tmp.write("USER/INTERFACE/REC1/frame02.jpg");
    tmp.write("USER/INTERFACE/REC1/frame02.dds");
    tmp.write("USER/INTERFACE/REC1/frame02.old.tga");
    tmp.write("USER/DEEP/INTERFACE/REC1/frame03.bmp");
    EXPECT_EQ(find("INTERFACE\\REC1\\frame02"), "(none)");
    EXPECT_EQ(find("INTERFACE\\REC1\\frame01", true), "USER\\INTERFACE\\REC1\\frame01.TGA");
    // Three files start with frame02. The asked .tga is ignored, frame02.old is another stem, and
    // .DDS beats .JPG.
    EXPECT_EQ(find("INTERFACE\\REC1\\frame02.tga", true), "USER\\INTERFACE\\REC1\\frame02.DDS");
    EXPECT_EQ(find("INTERFACE\\REC1\\frame03", true),
              "USER\\DEEP\\INTERFACE\\REC1\\frame03.BMP"); // recursive: subfolders, depth first
    EXPECT_EQ(find("INTERFACE\\REC1\\frame04", true), "(none)");
    tmp.write("USER/INTERFACE/REC1/frame05.old.tga"); // matches frame05.* but is another name
    EXPECT_EQ(find("INTERFACE\\REC1\\frame05", true), "(none)");
}

TEST_F(TexDirTest, FreeEmptiesEverything)
{
    tmp.write("P/GOOD.RES", reslx({{"STONE.TGA", "s"}}));
    dir.add_folder("P", true, nullptr, false);
    dir.rescan(true);
    // TearDown calls free once more, so a second call has to be harmless.
    dir.free();
    EXPECT_EQ(dir.active, 0);
    EXPECT_TRUE(dir.groups.empty());
    EXPECT_TRUE(dir.extensions.empty());
    EXPECT_EQ(find("stone"), "(none)");
    dir.free(); // inactive: nothing happens
}

} // namespace
