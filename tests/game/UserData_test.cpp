// User data packs written here with our own archive writer into a temporary
// install folder: every member kind reaching its table through the tables'
// own readers, the scan's order and numbering, and damaged packs refused
// whole, with one box naming them, leaving the tables as they were.
#include "ItemTestData.h"
#include "UserPackBytes.h"

#include "floors/FloorTables.h"
#include "flow/Game.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/RoomTables.h"
#include "tables/FirmDefTables.h"
#include "tables/TextureRes.h"
#include "tables/UnitModelTables.h"
#include "tables/UserData.h"
#include "units/UnitTables.h"

#include "enfx/ModelDir.h"
#include "ilib/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace user_pack;
using test_tables::pad;

// Builds a small install on disk, loads the global tables from it, then writes packs under
// USERDATA and runs user_data_list.scan() to see what reaches the tables. The shipped records are
// few, mostly one per table, so a pack's own records usually show up as number 2. Refusals are
// judged by comparing snapshots of the tables from before and after a scan, along with the message
// boxes the base class records. The tables and the pack list outlive a scan, so a test that scans
// afresh has to clear the list, and reload the tables too if it looks at their contents.
class UserDataTest : public test_tables::BoxRecordingTest
{
protected:
    void SetUp() override
    {
        BoxRecordingTest::SetUp();
        model_dir.init();
        for (const auto& [path, bytes] : install_files())
            dir.write(path, bytes);
        // The set is one of the files just written (RESOURCE/STD.SET), so it can be opened only
        // after the loop.
        test_tables::open_standard_set();
        reload();
    }
    // The tables as their caches give them at a game start.
    static void reload()
    {
        // Dropping the registry first brings the tables back to the shipped records alone; the
        // damaged-pack loop relies on this to lose what the previous case's good pack added.
        ObjectRes::destroy_registry();
        build_and_reload({&room_res, &item_ml_res, &item_res, &item_set_res, &model_texture_res,
                          &texture_res, &set_t_res, &floor_res, &firm_res, &unit_model_res});
    }
    void TearDown() override
    {
        user_data_list.clear();
        model_dir.free();
        ObjectRes::destroy_registry();
        BoxRecordingTest::TearDown();
    }

    // The model names of the unit model GUESTS, in order.
    static std::vector<std::string> unit_models()
    {
        const int32_t n = unit_model_res.find("GUESTS");
        std::vector<std::string> out;
        for (int32_t i = 0; i < unit_model_res.model_count(n); ++i)
            out.emplace_back(unit_model_res.model_name(n, i));
        return out;
    }

    // Takes a path with forward slashes below USERDATA, while the list reports it with backslashes
    // and the folder in front: "a.res" becomes "USERDATA\a.res". Members keep the order they are
    // given in.
    void pack(const std::string& rel, const archive_bytes::Entries& members)
    {
        dir.write("USERDATA/" + rel, archive_bytes::reslx(members));
    }

    // The unit models are not among these tables, so a test that must prove nothing changed also
    // compares unit_models().
    static std::vector<ObjectRes*> tables()
    {
        return {&item_res,     item_res.item_class,    item_res.item_type,
                &item_set_res, &model_texture_res,     &texture_res,
                &set_t_res,    floor_res.floor_bitmap, firm_res.firm_bitmap};
    }
    // Each table's records and name order.
    static std::vector<std::string> images()
    {
        std::vector<std::string> out;
        for (ObjectRes* t : tables()) {
            // The raw bytes catch a change in any field, but data a record only points to is not
            // covered. Texture names are therefore compared separately through texture_names().
            std::string s(reinterpret_cast<const char*>(t->records),
                          size_t(t->count) * size_t(t->record_size()));
            // Records are numbered from 1. Looking each one up by its own name also reveals a
            // disturbed name order, even where the records themselves are intact.
            for (int32_t n = 1; n <= t->count; ++n)
                s += std::string(t->record_name(n)) + "=" +
                     std::to_string(t->find(t->record_name(n)));
            out.push_back(s);
        }
        return out;
    }
    static std::vector<std::string> texture_names(const char* model)
    {
        const int32_t n = model_texture_res.find(model);
        std::vector<std::string> out;
        const char* const* list = model_texture_res.texture_names(n, 0);
        // A missing list is tested first and ends the loop before the row is touched. A missing
        // single name becomes an empty string, so it still counts in the comparison.
        for (int32_t i = 0; list && i < model_texture_res.row(n)->materials[0].texture_count; ++i)
            out.push_back(list[i] ? list[i] : "");
        return out;
    }
};

TEST_F(UserDataTest, EveryMemberKindReachesItsTableAndIsFoundByName)
{
    pack("a.res", full_pack("1"));
    user_data_list.scan();
    // The message is evaluated only when the check fails, and then boxes has a front element.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_EQ(user_data_list.count(), 1);
    EXPECT_STREQ(user_data_list.pack(1)->path, "USERDATA\\a.res");

    // The pack spells this code USERCHAIR1; the lower-case lookup shows that names are found
    // whatever their case.
    const ItemDef* chair = item_res.row(item_res.find("userchair1"));
    ASSERT_NE(chair, nullptr);
    // The unary plus hands the macro a copied value. The macro takes its arguments by reference,
    // which a packed or bit-field member may not allow.
    EXPECT_EQ(+chair->user_pack, 1);
    EXPECT_EQ(+chair->class_id, item_res.item_class->find("CHAIR"));
    EXPECT_EQ(+item_res.row(item_res.find("ARMCHAIR"))->user_pack, 0);
    // Linked as a shipped definition is: the type counts both.
    EXPECT_EQ(+item_res.item_type->row(1)->definition_count, 2);

    // The set comes from an earlier member than its item, yet finds it.
    const ItemSetRow* set = item_set_res.row(item_set_res.find("USERSET1"));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(+set->members[0].def, item_res.find("USERCHAIR1"));

    // The pack's text uses the code of the shipped record, so no second record appears: its
    // texture shirt_1 joins the list after shirt_a.
    EXPECT_EQ(model_texture_res.count, 1);
    EXPECT_EQ(texture_names("GUEST_M.SMO"), (std::vector<std::string>{"shirt_a", "shirt_1"}));
    EXPECT_EQ(texture_res.count, 2);
    EXPECT_EQ(texture_res.find("userflr1"), 2);
    EXPECT_EQ(set_t_res.count, 2);
    // Appended to the shipped list, flagged as the block's version says.
    const int32_t guests = unit_model_res.find("GUESTS");
    EXPECT_EQ(unit_models(), (std::vector<std::string>{"guest.AM1", "m_1.SMO", "f_1.SMO"}));
    EXPECT_FALSE(unit_model_res.model_is_user(guests, 0));
    EXPECT_FALSE(unit_model_res.model_is_user(guests, 1)) << "version 1 is not user data";

    ASSERT_EQ(firm_res.firm_bitmap->count, 2);
    // Bitmaps from a pack are named by the USERDATA prefix and the member name, without the pack's
    // own name. Which pack holds the bytes is kept apart, as the archive path checked below.
    const int32_t map = firm_res.firm_bitmap->find("USERDATA\\MAP1.FIR");
    ASSERT_EQ(map, 2);
    EXPECT_STREQ(firm_res.firm_bitmap->record_archive_path(
                     reinterpret_cast<const uint8_t*>(firm_res.firm_bitmap->row(map))),
                 "USERDATA\\a.res");
    // The pack's bitmap is drawn from the rows "##" and "#.", two cells wide.
    EXPECT_EQ(+firm_res.firm_bitmap->row(map)->width, 2);
    EXPECT_EQ(floor_res.floor_bitmap->find("USERDATA\\F1.FLR"), 2);
}

TEST_F(UserDataTest, PacksAreNumberedInScanOrderAndFromOneAfterAClear)
{
    namespace fs = std::filesystem;
    // Written out of order and with mixed-case extensions, so neither creation order nor an exact
    // ".res" match would pass.
    pack("b.RES", full_pack("B"));
    pack("a.res", full_pack("A"));
    pack("deeper/sub/c.Res", full_pack("C"));
    pack("aaa/d.res", full_pack("D"));
    // Neither a file with another extension nor a folder that merely ends in .res may take a
    // number.
    dir.write("USERDATA/notes.txt", "no pack");
    fs::create_directories(dir.path() + "/USERDATA/folder.res");
    // A link back up the tree is not entered.
    fs::create_directory_symlink(dir.path() + "/USERDATA", dir.path() + "/USERDATA/aaa/loop");

    user_data_list.scan();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // The files of a folder come before those of its subfolders, and each group is in name order.
    // A plain sort of the whole paths would put aaa\d.res ahead of b.RES.
    const std::vector<std::string> expected = {"USERDATA\\a.res", "USERDATA\\b.RES",
                                               "USERDATA\\aaa\\d.res",
                                               "USERDATA\\deeper\\sub\\c.Res"};
    ASSERT_EQ(user_data_list.count(), 4);
    for (int32_t n = 1; n <= 4; ++n) {
        EXPECT_EQ(user_data_list.pack(n)->number, n);
        EXPECT_EQ(user_data_list.pack(n)->path, expected[size_t(n - 1)]);
    }
    EXPECT_EQ(user_data_list.pack(5), nullptr);
    EXPECT_EQ(user_data_list.pack(0), nullptr);
    EXPECT_EQ(+item_res.row(item_res.find("USERCHAIRD"))->user_pack, 3);
    // The shipped ARMCHAIR and one chair from each of the four packs.
    EXPECT_EQ(item_res.count, 5);

    user_data_list.clear();
    EXPECT_EQ(user_data_list.count(), 0);
    // The tables are not reloaded here, so only the list is checked after the second scan.
    fs::remove_all(dir.path() + "/USERDATA/deeper");
    user_data_list.scan();
    EXPECT_EQ(user_data_list.count(), 3);
    EXPECT_EQ(user_data_list.pack(1)->number, 1);
}

TEST_F(UserDataTest, WithoutTheFolderNothingChanges)
{
    // The install has no USERDATA folder of its own and this test writes no pack, so the scan
    // finds nothing to open and must stay silent.
    const std::vector<std::string> before = images();
    user_data_list.scan();
    EXPECT_EQ(user_data_list.count(), 0);
    EXPECT_EQ(images(), before);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(UserDataTest, ADamagedPackIsRefusedWholeAndTheNextOneStillLoads)
{
    archive_bytes::Entries good = full_pack("X");
    // Swaps the bytes of one member and leaves the rest valid. A name that is not in the pack
    // changes nothing, so the names used below must carry the tag X, as MAPX.FIR does.
    auto replace = [&good](const std::string& name, const std::string& bytes) {
        archive_bytes::Entries e = good;
        for (auto& [n, b] : e)
            if (n == name)
                b = bytes;
        return e;
    };
    // For a member full_pack does not have, such as DLG.DBF, which replace would pass over.
    auto with_member = [&good](const std::string& name, const std::string& bytes) {
        archive_bytes::Entries e = good;
        e.emplace_back(name, bytes);
        return e;
    };
    std::string bad_archive = archive_bytes::reslx(good);
    bad_archive[0] = '\x7F'; // an entry count the file cannot hold
    // Each case breaks one thing. Several texts promise more than they hold: MT.PRO announces 4
    // textures and names 1. UM.PRO does give its 2 models, but the second name is 300 characters
    // long.
    const struct
    {
        const char* name;
        std::string bytes;
        // Matched as a part of the message, so wording after it may vary.
        const char* box; // what the one box says
    } cases[] = {
        {"archive", bad_archive,
         "User data pack USERDATA\\a.res is damaged (archive) and is skipped. Damaged resource "
         "file USERDATA\\a.res"},
        {"item text", archive_bytes::reslx(replace("CHAIR.PRO", "ITEMVERSION 1\r\nItemClass")),
         "User data pack USERDATA\\a.res is damaged (CHAIR.PRO)"},
        {"item set text",
         archive_bytes::reslx(replace("SET.PRO", "ITEMSETVERSION 1 ItemSetClass CHAIR")),
         "User data pack USERDATA\\a.res is damaged (SET.PRO)"},
        {"model texture text",
         archive_bytes::reslx(replace("MT.PRO",
                                      "MODELTEXTUREVERSION 1 Code GUEST_M.SMO "
                                      "MaterialCount 1 MaterialIndex 2 TextureCount 4 a")),
         "User data pack USERDATA\\a.res is damaged (MT.PRO)"},
        {"unit model text",
         archive_bytes::reslx(replace("UM.PRO", "UNITMODELVERSION 1 Code GUESTS ModelCount 2 "
                                                "a.SMO " +
                                                    std::string(300, 'n'))),
         "User data pack USERDATA\\a.res is damaged (UM.PRO)"},
        {"texture table", archive_bytes::reslx(replace("TEXTURE.DBF", "not a table")),
         "User data pack USERDATA\\a.res is damaged (TEXTURE.DBF)"},
        {"SET_T table", archive_bytes::reslx(replace("SET_T.DBF", std::string(40, '\x03'))),
         "User data pack USERDATA\\a.res is damaged (SET_T.DBF)"},
        {"interface table", archive_bytes::reslx(with_member("DLG.DBF", "zz")),
         "User data pack USERDATA\\a.res is damaged (DLG.DBF)"},
        {"firm bitmap", archive_bytes::reslx(replace("MAPX.FIR", "BM")),
         "User data pack USERDATA\\a.res is damaged (MAPX.FIR)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reload();
        dir.write("USERDATA/a.res", c.bytes);
        // Taken after the reload and before the scan, so any difference later comes from the
        // damaged pack.
        const std::vector<std::string> before = images();
        const std::vector<std::string> textures_before = texture_names("GUEST_M.SMO");
        boxes.clear();
        model_dir.init();
        user_data_list.scan();
        ASSERT_EQ(boxes.size(), 1u) << boxes.front() << "|" << boxes.back();
        EXPECT_NE(boxes[0].find(c.box), std::string::npos) << boxes[0];
        // In the firm bitmap case six good members precede the bad one, so this fails if any of
        // them leaves a record behind.
        EXPECT_EQ(images(), before);
        EXPECT_EQ(texture_names("GUEST_M.SMO"), textures_before);
        EXPECT_EQ(unit_models(), (std::vector<std::string>{"guest.AM1"}));

        // The game goes on: a good pack after it loads, and keeps its number.
        user_data_list.clear();
        reload();
        pack("b.res", full_pack("Y"));
        boxes.clear();
        model_dir.init();
        user_data_list.scan();
        // The damaged pack is still there and says so again, once.
        ASSERT_EQ(boxes.size(), 1u) << boxes.front() << "|" << boxes.back();
        EXPECT_NE(boxes[0].find(c.box), std::string::npos) << boxes[0];
        // A refused pack still holds its entry: a.res is number 1 and b.res number 2, and the
        // chair from b.res must carry that 2.
        ASSERT_EQ(user_data_list.count(), 2);
        const int32_t y = item_res.find("USERCHAIRY");
        ASSERT_NE(y, 0);
        EXPECT_EQ(+item_res.row(y)->user_pack, 2);
        // Both packs hold the same kinds of member and differ by tag, so nothing tagged X may be
        // found while everything tagged Y is. A lookup that fails gives 0.
        EXPECT_EQ(item_res.find("USERCHAIRX"), 0);
        EXPECT_EQ(item_set_res.find("USERSETX"), 0);
        EXPECT_NE(item_set_res.find("USERSETY"), 0);
        EXPECT_EQ(texture_res.find("USERFLRX"), 0);
        EXPECT_EQ(texture_names("GUEST_M.SMO"), (std::vector<std::string>{"shirt_a", "shirt_Y"}));
        EXPECT_EQ(unit_models(), (std::vector<std::string>{"guest.AM1", "m_Y.SMO", "f_Y.SMO"}));
        user_data_list.clear();
        // The next case overwrites a.res but not b.res, which would otherwise load in its first
        // scan and spoil the comparison with the snapshot.
        std::filesystem::remove(dir.path() + "/USERDATA/b.res");
    }
}

TEST_F(UserDataTest, APathTooLongForTheEntryIsRefusedNotCut)
{
    // Three folders of 100 characters: the pack's path passes 255.
    const std::string deep =
        std::string(100, 'd') + "/" + std::string(100, 'e') + "/" + std::string(100, 'f') + "/";
    // The path comes to 9 + 303 + 11 = 323 characters, though no single folder name is over 100.
    pack(deep + "toolong.res", full_pack("L"));
    pack("short.res", full_pack("S"));
    user_data_list.scan();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("too long"), std::string::npos) << boxes[0];
    // short.res lies directly in USERDATA and is scanned first, so it is number 1. The long one
    // still takes number 2, with an empty path instead of a shortened one that could name another
    // file.
    ASSERT_EQ(user_data_list.count(), 2);
    EXPECT_STREQ(user_data_list.pack(2)->path, "");
    EXPECT_EQ(item_res.find("USERCHAIRL"), 0);
    EXPECT_EQ(+item_res.row(item_res.find("USERCHAIRS"))->user_pack, 1);
}

TEST_F(UserDataTest, TheGameFreeEmptiesTheList)
{
    pack("a.res", full_pack("1"));
    user_data_list.scan();
    ASSERT_EQ(user_data_list.count(), 1);
    game.free_data();
    EXPECT_EQ(user_data_list.count(), 0);
    // TearDown destroys the registry once more, so a new one is set up after the game has freed
    // its data.
    ObjectRes::create_registry();
}

} // namespace
