// The keys the doors give their texture changes: the room door's plate,
// the lift door's floor indicator and the lobby door's texture number.
#include "TableBuild.h"

#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "tables/TmChangeRes.h"

#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "en3d/TextureMgr.h"
#include "ilib/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Change n puts texture "<n>_<key>" on material n for each of its keys.
std::string change_set(const char* code, const std::vector<std::vector<std::string>>& keys)
{
    // The sizes of the lists decide the layout: {{"0", "15"}} gives a single change on material 1
    // that offers the textures "1_0" and "1_15". Three lists give changes 1, 2 and 3 on materials
    // 1, 2 and 3.
    std::string s = std::string("Code ") + code + "\r\n";
    for (size_t n = 0; n < keys.size(); ++n) {
        const std::string number = std::to_string(n + 1);
        s += "ChangeNumber " + number + " MaterialID " + number + "\r\n";
        for (const std::string& k : keys[n]) {
            s += "ChangeCode " + k + " TextureType Bitmap TextureName " + number + "_" + k +
                 " ChangeCodeEnd\r\n";
        }
        s += "ChangeNumberEnd\r\n";
    }
    return s + "End\r\n";
}

// The fixture owns the textures, the plane and the actor. Tests lend the last two to a local item
// through show() and read the result back from the plane's materials.
class DoorTextureTest : public test_tables::InstallFolderTest
{
public:
    std::vector<TextureBasic*> textures;
    Plane plane;
    Actor actor;

    void SetUp() override
    {
        InstallFolderTest::SetUp();
        const std::vector<std::string> digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        std::vector<std::string> with_out = digits;
        with_out.push_back("OutOfService");
        dir.write(
            "RESOURCE/tmchange.res",
            archive_bytes::reslx({{"PLATE.TXT", change_set("PLATE", {digits, digits, digits})},
                                  {"LIFT.TXT", change_set("LIFT", {with_out, with_out})},
                                  {"LOBBY.TXT", change_set("LOBBY", {{"0", "15"}})}}));
        // The table is built from the archive just written, so the write has to come first.
        build_and_reload({&tm_change_res});
        for (int n = 1; n <= 3; ++n) {
            for (const std::string& k : with_out) {
                TextureBasic* t = texture_mgr.create_basic();
                t->set_name((std::to_string(n) + "_" + k).c_str());
                textures.push_back(t);
            }
        }
        // The loop made "1_0" but no "1_15", the other name the LOBBY set can ask for.
        TextureBasic* t = texture_mgr.create_basic();
        t->set_name("1_15");
        textures.push_back(t);
        // The definitions are appended by the tests and not read from a file, so the table is
        // marked as loaded by hand.
        item_res.loaded = 1;
        plane.init(0, 0, 3, 1);
    }
    void TearDown() override
    {
        // The materials still point at the textures, so the plane goes before they are released.
        plane.release();
        for (TextureBasic* t : textures) {
            texture_mgr.release(t);
        }
        item_res.unload();
        InstallFolderTest::TearDown();
    }
    // A definition of the class and type with the change set; its number.
    int32_t add_def(int32_t class_id, int32_t type_id, const char* set)
    {
        auto* d = reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        d->class_id = static_cast<int16_t>(class_id);
        d->type_id = static_cast<int16_t>(type_id);
        d->texture_change = tm_change_res.find(set);
        // Definition numbers start at 1, so the one just appended has the count as its number.
        return item_res.count;
    }
    // The names of the textures materials 1 to 3 show ("-" for none).
    std::vector<std::string> shown() const
    {
        std::vector<std::string> out;
        for (int m = 0; m < 3; ++m) {
            const Texture* t = plane.materials[m].textures[0];
            out.push_back(t ? t->name : "-");
        }
        return out;
    }
    void clear()
    {
        for (int m = 0; m < 3; ++m) {
            plane.materials[m].textures[0] = nullptr;
        }
    }
    template <class T> void show(T& item)
    {
        actor.main_plane = &plane;
        item.actor = &actor;
        // Textures left by an earlier item would pass for this one's. After this a "-" means the
        // item put nothing there.
        clear();
    }
};

using Names = std::vector<std::string>;

TEST_F(DoorTextureTest, TheRoomDoorPlateShowsStyleTensAndUnitsOnType73Only)
{
    ItemDoor plate;
    plate.def_number = add_def(17, 73, "PLATE");
    show(plate);
    plate.set_texture(7, false);
    plate.set_style(2, true);
    // Material 1 has the style, 2 and 3 have the digits of the number: 7 is shown with a leading
    // zero, as 0 and 7. The one check covers both calls above.
    EXPECT_EQ(shown(), (Names{"1_2", "2_0", "3_7"}));
    plate.set_texture(0, true); // ignored: the old number stays
    EXPECT_EQ(shown(), (Names{"1_2", "2_0", "3_7"}));
    plate.set_texture(58, true);
    // 58 splits into 5 and 8, and the style stays as it was.
    EXPECT_EQ(shown(), (Names{"1_2", "2_5", "3_8"}));

    ItemDoor other;
    // Class and change set are the same as above, so the type alone makes the difference.
    other.def_number = add_def(17, 67, "PLATE");
    show(other);
    other.set_texture(58, true);
    EXPECT_EQ(shown(), (Names{"-", "-", "-"}));
    // The actor is a member of the fixture, so both items let go of it before they are destroyed.
    plate.actor = other.actor = nullptr;
}

TEST_F(DoorTextureTest, TheLiftIndicatorShowsTheCarsFloorOrOutOfService)
{
    ItemLiftDoor lift;
    lift.def_number = add_def(16, 9, "LIFT");
    show(lift);
    lift.set_in_service(true, false);
    lift.set_floor_number(12, true);
    // 12 splits into 1 for material 1 and 2 for material 2. The set has no third change, so
    // material 3 stays empty.
    EXPECT_EQ(shown(), (Names{"1_1", "2_2", "-"}));
    lift.set_floor_number(7, true);
    EXPECT_EQ(shown(), (Names{"1_0", "2_7", "-"}));
    lift.set_in_service(false, true);
    EXPECT_EQ(shown(), (Names{"1_OutOfService", "2_OutOfService", "-"}));
    lift.set_floor_number(34, true); // whatever its floor number
    EXPECT_EQ(shown(), (Names{"1_OutOfService", "2_OutOfService", "-"}));
    lift.actor = nullptr;
}

TEST_F(DoorTextureTest, TheLobbyDoorShowsItsTextureNumber)
{
    ItemLobbyDoor lobby;
    lobby.def_number = add_def(26, 0, "LOBBY");
    show(lobby);
    // The number is one key here and is not split into digits: 15 asks for "15" on material 1.
    lobby.set_texture(15, true);
    EXPECT_EQ(shown(), (Names{"1_15", "-", "-"}));
    ItemLobbyDoor other;
    other.set_texture(0, false);
    // With the materials emptied, the "1_0" expected below can only come from the copy. Unlike the
    // room door's plate, this door takes 0 as a number to show.
    clear();
    EXPECT_EQ(lobby.copy_settings_from(&other, Item::settings_texture), 1);
    EXPECT_EQ(lobby.texture_number, 0);
    EXPECT_EQ(shown(), (Names{"1_0", "-", "-"}));
    lobby.actor = nullptr;
}

} // namespace
