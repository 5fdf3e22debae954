/*
 * Checks that recorders stack over the installed service interfaces and that install_services
 * displaces them. What is installed is shared state, so a recorder's lifetime decides who gets a
 * call: while two are alive, the newer logs it and passes it to the older. The tests send one
 * fixed round of calls through the interfaces and compare the logs with the expected names.
 */
#include "Services.h"
#include "support/RecordingDetailServices.h"
#include "support/RecordingScreenServices.h"
#include "support/RecordingServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One call of each services interface, as the shell makes them.
void call_each()
{
    sound_services().music_init();
    scene_services().reset_scene();
    effect_services().light_new_day();
    ui2d_services().help_load("HELP.RES");
    table_services().load_level(1);
    world_services().view_input_update();
    town_services().frame_step();
    room_services().layouts_refresh_ratings();
    path_services().navmesh_init_table();
    firm_services().client_set_host("host");
    game_flow_services().check_end();
    save_services().set_last_error("text");
    menu_services().show(4);
    item_services().items_switch_lights(0);
    floor_services().has_current_floor();
}

// Same order as the calls in call_each, without their arguments. The whole vector is compared, so
// a call added there needs its entry here at the same position.
const std::vector<std::string> each = {"sound.music_init",
                                       "scene.reset_scene",
                                       "effect.light_new_day",
                                       "ui2d.help_load",
                                       "table.load_level",
                                       "world.view_input_update",
                                       "town.frame_step",
                                       "room.layouts_refresh_ratings",
                                       "path.navmesh_init_table",
                                       "firm.client_set_host",
                                       "game_flow.check_end",
                                       "save.set_last_error",
                                       "menu.show",
                                       "item.items_switch_lights",
                                       "floor.has_current_floor"};

TEST(Services, RecordersHandOnToWhatWasInstalledAndPutItBack)
{
    RecordingServices outer;
    {
        RecordingServices inner;
        call_each();
        EXPECT_EQ(inner.log.calls, each);
        EXPECT_EQ(outer.log.calls, each); // handed on
        EXPECT_EQ(inner.log.texts_of("firm.client_set_host"), std::vector<std::string>({"host"}));
    }
    // outer already holds the 15 entries handed on by inner; uncleared, the next round would make
    // them 30.
    outer.log.clear();
    call_each();
    EXPECT_EQ(outer.log.calls, each); // the outer set is back
}

// Every interface is installed in one place: whatever a test had installed,
// each is replaced there.
TEST(Services, InstallServicesReplacesEveryInterface)
{
    RecordingServices recording;
    RecordingDetailServices detail;
    RecordingScreenServices screen;
    // The recorders are still alive here, so an interface that install_services left out would put
    // an entry in the log.
    install_services();
    call_each();
    EXPECT_TRUE(recording.log.calls.empty());
    // The game's own interfaces, each recorder installed by itself.
    EXPECT_NE(&detail_services(), static_cast<DetailServices*>(&detail));
    EXPECT_NE(&screen_services(), static_cast<ScreenServices*>(&screen));
}

} // namespace
