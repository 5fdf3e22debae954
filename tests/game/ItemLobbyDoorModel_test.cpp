// The lobby door on a one-bone box model as the pack tool writes it, with
// its four animations: the door runs its cycle on the loaded actor.
#include "ItemModelFixture.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/AnimDef.h"
#include "en3d/SceneSector.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "support/TestFloor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using item_model_test::ItemModelTest;

// The four animations are stretches of one 3000 ms track. Opening runs from 1000 to 1500, so it
// lasts 500 ms, the time the first test counts down. Names must match the ones looked up there.
const char* door_anims = "header 0 0\n"
                         "bone 0 bip01\n"
                         "anim 0 0 1000 LobbyDoor_Close\n"
                         "anim 0 1000 1500 LobbyDoor_Opening\n"
                         "anim 0 1500 2500 LobbyDoor_Open\n"
                         "anim 0 2500 3000 LobbyDoor_Closing\n"
                         "key 0 0 0 0 1 0 0 0 0\n"
                         "key 0 1500 0 0 1 0 64 0 0\n"
                         "key 0 3000 0 0 1 0 0 0 0\n";

// Packs a model and its animations with the real tool for every test, then gives the door a floor
// with a sector to stand in.
class LobbyDoorModelTest : public ItemModelTest
{
protected:
    SceneSector sector;
    int32_t floor_number = 0;
    // The game time found at the start, put back in TearDown because game_sys is shared with other
    // tests.
    uint32_t clock = 0;

    void SetUp() override
    {
        ItemModelTest::SetUp();
        std::FILE* f = std::fopen("models.txt", "w");
        std::fputs("bonebox LOBBYDR01 0 0 0 64 8 80 DEMOITEM.TGA\n", f);
        std::fclose(f);
        f = std::fopen("door.anm", "w");
        std::fputs(door_anims, f);
        std::fclose(f);
        const std::string mkpack = TAVRIN_MKPACK;
        // An exit code other than 0 ends the set-up here, so no test runs on files that were not
        // written.
        ASSERT_EQ(std::system((mkpack + " model ITEM/DEMO models.txt").c_str()), 0);
        ASSERT_EQ(std::system((mkpack + " anim door.anm ITEM/DEMO/ANIM/LOBBYDR01").c_str()), 0);
        floor_number = add_test_floor();
        floor_list.get(floor_number)->sector = &sector;
        clock = game_sys.total_game_time;
        game_sys.total_game_time = 100000;
    }
    // The door on the test floor, its model loaded.
    void load_door(ItemLobbyDoor& door)
    {
        // The definition and the floor are set before load_model, which comes last.
        door.init(add_def("DEMO\\LOBBYDR01", "LOBBYDR01.AM1"));
        door.floor = floor_number;
        door.load_model();
    }
    void TearDown() override
    {
        // The floor points to the fixture's own sector, so items and floors are dropped while that
        // member still exists.
        item_array.clear();
        floor_list.free();
        game_sys.total_game_time = clock;
        ItemModelTest::TearDown();
    }
};

TEST_F(LobbyDoorModelTest, TheOneBoneModelCarriesTheFourAnimationsTheDoorRuns)
{
    ItemLobbyDoor door;
    load_door(door);
    ASSERT_NE(door.actor, nullptr);
    ASSERT_NE(door.actor->def, nullptr);
    ASSERT_NE(door.actor->def->model, nullptr);
    ASSERT_NE(door.actor->anim, nullptr);
    // An index of 0 means that the name is not among the animations.
    for (const char* name :
         {"LobbyDoor_Close", "LobbyDoor_Closing", "LobbyDoor_Open", "LobbyDoor_Opening"}) {
        EXPECT_NE(door.actor->anim->lookup_index(name), 0) << name;
    }
    EXPECT_EQ(door.door_state, ItemLobbyDoor::state_closed);

    // Opening runs 500 ms, then the door stands open.
    door.set_state(ItemLobbyDoor::state_opening);
    // The game clock is moved by hand, so the time left is exact: 500 at the start, 1 after 499
    // ms, 0 after 500.
    EXPECT_EQ(door.anim_time_left(), 500u);
    game_sys.total_game_time += 499;
    EXPECT_EQ(door.anim_time_left(), 1u);
    game_sys.total_game_time += 1;
    EXPECT_EQ(door.anim_time_left(), 0u);
    door.set_state(ItemLobbyDoor::state_open);
    EXPECT_EQ(door.actor->anim_loop, 1);
    // The door is a local, so its model is unloaded before the fixture takes the floor away.
    door.unload_model();
}

TEST_F(LobbyDoorModelTest, TheModelsSphereHoldsTheWholeDoor)
{
    // A click on the door is tested against this sphere first: a smaller
    // one loses every click away from the door's middle.
    ItemLobbyDoor door;
    load_door(door);
    ASSERT_NE(door.actor, nullptr);
    D3DVECTOR c{};
    float r = 0.0f;
    door.actor->get_bounding_sphere(c, r, false);
    // The eight corners of the box written to models.txt, 64 by 8 by 80 from the origin. The 0.01
    // allows for float rounding.
    for (float x : {0.0f, 64.0f})
        for (float y : {0.0f, 8.0f})
            for (float z : {0.0f, 80.0f}) {
                const float dx = x - c.x, dy = y - c.y, dz = z - c.z;
                EXPECT_LE(std::sqrt(dx * dx + dy * dy + dz * dz), r + 0.01f)
                    << "corner " << x << ", " << y << ", " << z;
            }
    // Half the box's diagonal is sqrt(32² + 4² + 40²), about 51.4, the least radius that can hold
    // all corners. The limit of 52 leaves little above that, so a sphere that is merely large
    // enough fails.
    EXPECT_LT(r, 52.0f) << "a tight sphere";
    door.unload_model();
}

} // namespace
