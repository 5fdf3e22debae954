// The game cycle: data and systems made in fixed orders behind the loading
// screen, the main loop, and the same freed again. Later systems find the
// earlier ones initialised, and every table is loaded before a system
// touches it.
#include "flow/Game.h"

#include "build/FloorEdit.h"
#include "build/LandEdit.h"
#include "en/EngineDevice.h"
#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "en/services/MenuServices.h"
#include "en2d/BmpRes.h"
#include "enfx/AnimRes.h"
#include "ensound/CaptureVideo.h"
#include "ensound/Photos.h"
#include "ensound/SoundFx.h"
#include "firms/Customer.h"
#include "firms/FirmClient.h"
#include "firms/FirmFile.h"
#include "firms/FirmList.h"
#include "firms/FirmServer.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "firms/Performance.h"
#include "firms/Staff.h"
#include "floors/FloorList.h"
#include "floors/Lift.h"
#include "floors/Stair.h"
#include "flow/AwardList.h"
#include "flow/GamePlay.h"
#include "flow/MessageCenter.h"
#include "flow/Profile.h"
#include "flow/TriggerList.h"
#include "flow/Tutorial.h"
#include "grounds/Land.h"
#include "grounds/Pathways.h"
#include "grounds/Place.h"
#include "grounds/PoolSys.h"
#include "grounds/Town.h"
#include "grounds/TrafficSys.h"
#include "ilib/AsyncFile.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/LayoutLibrary.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "savegame/GameFile.h"
#include "savegame/GameFileList.h"
#include "services/ScreenServices.h"
#include "tables/GameTables.h"
#include "tables/ObjectRes.h"
#include "tables/TaskRes.h"
#include "tables/UserData.h"
#include "units/UnitArray.h"
#include "win32/Clock.h"
#include "win32/Sync.h"
#include "world/CamLimits.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

Game game;
int32_t Game::animation_count = 0;
uint8_t Game::direction_angles[4] = {};

namespace {

constexpr int32_t menu_main = 4;
constexpr int32_t menu_top = 16;
constexpr int32_t menu_bottom = 18;
constexpr int32_t loading_game_start = 1;
constexpr int32_t loading_restart = 2;
constexpr int32_t loading_game_end = 3;
constexpr int32_t animation_span = 82;
constexpr int32_t animation_top = 98;
constexpr uint32_t async_wait_ms = 5000;

void loading_step()
{
    screen_services().loading_step();
}

} // namespace

void Game::init()
{
    screen_services().loading_reset();
    screen_services().loading_begin(loading_game_start);
    load_data();
    screen_services().loading_set_percent(90, 0);
    init_systems();
    screen_services().loading_set_percent(100, 1);
    screen_services().loading_end();
    menu_services().show(menu_main);
}

void Game::run()
{
    game_sys.run();
}

void Game::deinit()
{
    screen_services().loading_begin(loading_game_end);
    free_systems();
    screen_services().loading_set_percent(50, 0);
    free_data();
    screen_services().loading_set_percent(100, 1);
    screen_services().loading_end();
    screen_services().loading_free_pictures();
}

void Game::load_data()
{
    // Entries 0, 3, 1, 2: 0, 90, 180 and 270 degrees.
    direction_angles[0] = 0;
    direction_angles[3] = 64;
    direction_angles[1] = 128;
    direction_angles[2] = 192;
    loading_step();
    load_game_texts();
    // The person names come with the tables' registration.
    game_play.load("RESOURCE\\GAMEPLAY.RES", false);
    camera_limits_load();
    if (!ObjectRes::registry_exists())
        ObjectRes::create_registry();
    register_game_tables();
    loading_step();
    ObjectRes::load_level(2);
    loading_step();
    bmp_res_tutorial.load("TUTORIN");
    user_data_list.scan();
    game_settings.check_unlock_lists();
    // The user data packs append their definitions before this point: the
    // statistics count what they added.
    item_res.compute_averages();
    item_res.compute_quality();
    item_res.count_room_kinds();

    acquire_animations();
    profile.check_lists();
    loading_step();
}

void Game::acquire_animations()
{
    // The bar moves after every fourth, from where it stands by at most 82
    // percent, never past 98.
    const int32_t a = screen_services().loading_percent();
    const int32_t target = std::min(a + animation_span, animation_top);
    animation_count = anim_res.count();
    for (int32_t i = 1; i <= animation_count; ++i) {
        anim_res.acquire(i);
        if (i % 4 == 0)
            screen_services().loading_set_percent(a + (target - a) * i / animation_count, 0);
    }
}

void Game::init_systems()
{
    sound_fx.init();
    // Positioned sounds beyond hearing are held silent.
    sound_fx.range_culling = 1;
    menu_services().init();
    loading_step();
    world_array.init_state();
    view_input.init();
    customer_system.init();
    staff_list.init();
    unit_array.init();
    loading_step();
    item_array.init();
    item_set_array.init();
    floor_list.init();
    layout_list.init();
    layout_area_list.init();
    room_list.init();
    room_area_list.init();
    performance_list.init();
    lift_list.init();
    stair_list.init();
    town_array.init();
    group_list.init();
    firm_list.init();
    OpinionList::init();
    place_list.init();
    land_list.init();
    award_list.init();
    message_center.init();
    loading_step();
    game_file_list.start();
    layout_library.start("SAVE\\LAYOUT\\", ".lay");
    firm_file_library.init("SAVE\\FIRM\\", ".frm");
    trigger_list.init();
    traffic_sys.init(75, 50);
    loading_step();
    firm_client.init();
    pool_tile_list.init();
    pool_sys.init();
    path_tile_list.init();
    pathways.init();
    loading_step();
    tutorial.init();
    reset();
}

void Game::free_systems()
{
    capture_video.clear();
    menu_services().release();
    album.clear();
    snapshots.clear();
    loading_step();
    view_input.free_tools();
    traffic_sys.free();
    loading_step();
    trigger_list.free_all();
    pool_sys.free();
    pathways.free();
    loading_step();
    pool_tile_list.clear();
    path_tile_list.clear();
    firm_file_library.clear();
    layout_library.free();
    game_file_list.free_entries();
    loading_step();
    message_center.free();
    award_list.free();
    place_list.clear();
    land_list.clear();
    OpinionList::clear();
    loading_step();
    town_array.clear();
    firm_list.clear();
    group_list.clear();
    stair_list.free();
    loading_step();
    lift_list.free();
    performance_list.clear();
    room_area_list.free();
    room_list.free();
    loading_step();
    layout_area_list.free();
    layout_list.free();
    floor_list.free();
    item_set_array.clear();
    item_array.clear();
    loading_step();
    unit_array.free_all();
    loading_step();
    customer_system.free();
    staff_list.clear();
    world_view.free_cameras();
    world_array.free_all();
    firm_server.close();
    // The connection stays open across a restart the client asked for.
    if (!firm_client.restart_pending)
        firm_client.close();
    sound_fx.shutdown();
    free_route_smoother();
    loading_step();
    tutorial.free();
    scenario = 0;
}

void Game::free_data()
{
    ObjectRes::unload_all();
    loading_step();
    game_play.free();
    loading_step();
    user_data_list.clear();
    game_settings.save();
    loading_step();
    ObjectRes::destroy_registry();
    for (int32_t i = animation_count; i >= 1; --i)
        anim_res.release(i);
    animation_count = 0;
    loading_step();
    bmp_res_tutorial.free();
}

void Game::reset()
{
    souvenirs = start_souvenirs;
    finished = 0;
    end_result = 0;
    guests_moved = 0;
    sandbox_row = 0;
    wishes_granted = 0;
    std::memset(rating_history, 0, sizeof rating_history);
    std::memset(room_unlocks, 0, sizeof room_unlocks);
    reset_ambience();
}

namespace {

// Whether the file opens and its header says it may be loaded.
bool loadable(const char* path)
{
    File file;
    if (!file.try_open(path, 1)) {
        set_last_error("Error opening file.");
        return false;
    }
    GameFile header;
    if (header.peek(file))
        return true;
    // A file marked not to be loaded is refused with a word, as a damaged
    // one is.
    set_last_error("Error loading file.");
    return false;
}

// The speed of a game just loaded.
void take_loaded_speed()
{
    game_sys.set_speed(static_cast<float>(game_sys.saved_speed));
}

// The current town entered again, so that its world is shown.
void reenter_town()
{
    const int32_t town = town_array.current;
    town_array.current = 0;
    town_array.set_current(town);
}

// The loaded world shown: the focus floor's scene, the camera where the
// file left it, the models the view needs loaded.
void show_world()
{
    world_view.refocus_loaded_floor();
    world_view.update_mode();
    wait_for_async_loads();
    world_view.update(true);
}

// The loading bar's last stretch while the loaded world is shown.
void show_loaded_world()
{
    screen_services().loading_set_percent(50, 0);
    screen_services().loading_push_range(95);
    world_view.update(false);
    screen_services().loading_pop_range();
    screen_services().loading_set_percent(100, 1);
    screen_services().loading_end();
    show_world();
}

// What the running game keeps outside its systems: the photo albums and
// the recordings, which the systems' free empties. A refused load puts
// them back as they were.
class KeptPictures
{
public:
    KeptPictures()
    {
        for (int i = 0; i < 2; ++i) {
            folders_[i] = albums()[i]->folder;
            game_folders_[i] = albums()[i]->game_folder;
        }
        current_ = Photos::current();
        video_folder_ = capture_video.folder;
        video_game_folder_ = capture_video.game_folder;
    }
    void put_back() const
    {
        for (int i = 0; i < 2; ++i) {
            albums()[i]->folder = folders_[i];
            albums()[i]->game_folder = game_folders_[i];
            albums()[i]->rescan();
        }
        Photos::set_current(current_);
        capture_video.folder = video_folder_;
        capture_video.game_folder = video_game_folder_;
        capture_video.scan();
    }

private:
    static std::array<Photos*, 2> albums() { return {&snapshots, &album}; }
    std::string folders_[2], game_folders_[2];
    int32_t current_ = 0;
    std::string video_folder_, video_game_folder_;
};

} // namespace

void reset_build_tools()
{
    if (FloorEdit* f = view_input.floor_edit) {
        f->set_mode(0);
        f->unhighlight_floor();
    }
    if (LandEdit* l = view_input.land_edit) {
        l->set_tool(0);
        l->deselect_place();
    }
}

bool Game::load_keeping_game(const char* path)
{
    // The running game goes aside into memory first, so that a refused file
    // leaves the player in the game they had.
    GameFile keep;
    std::vector<uint8_t> image;
    const bool kept = keep.save_image(image);
    const KeptPictures pictures;
    const Tutorial::Place page = tutorial.place();
    game_file_list.clear_last_error();
    GameFile file;
    file.set_path(path);
    free_systems();
    init_systems();
    game_sys.refresh();
    if (file.load())
        return true;
    char failure[GameFileList::last_error_size];
    std::snprintf(failure, sizeof failure, "%s",
                  game_file_list.last_error[0] ? game_file_list.last_error : "Error loading file.");
    free_systems();
    init_systems();
    if (kept && keep.load_image(std::move(image))) {
        // The kept game shown as it stood (its speed came back with its
        // application section): its town entered and its focus floor's
        // scene; the next frame steps its view.
        reenter_town();
        world_view.refocus_loaded_floor();
        world_view.update_mode();
        reset_build_tools();
        tutorial.resume(page);
    }
    pictures.put_back();
    game_file_list.clear_last_error();
    game_file_list.set_last_error(failure);
    error_handler.error_box("%s", failure);
    return false;
}

bool Game::restart(int32_t slot)
{
    // An unknown slot would leave the game freed with nothing to load.
    if (slot < 1 || slot > game_file_list.count())
        return false;
    char path[GameFile::path_size + 1];
    std::snprintf(path, sizeof path, "%s", game_file_list.path(slot));
    screen_services().loading_begin(loading_restart);
    game_file_list.clear_last_error();
    if (!loadable(path)) {
        // A file whose header no longer reads (it changed since the list
        // was made) is refused before anything is freed, and said so.
        set_last_error("Error loading file.");
        error_handler.error_box("%s", game_file_list.last_error);
        screen_services().loading_end();
        return false;
    }
    if (!load_keeping_game(path)) {
        // The running game is back as it was, with its pictures; its menus
        // are the caller's to show again.
        screen_services().loading_end();
        return false;
    }
    screen_services().loading_set_percent(30, 0);
    take_loaded_speed();
    screen_services().loading_set_percent(45, 0);
    // The pictures and videos kept with the save.
    for (Photos* p : {static_cast<Photos*>(&album), &snapshots}) {
        p->clear();
        p->open_folder_for_save(path);
    }
    capture_video.clear();
    capture_video.open_folder_for_save(path);
    reenter_town();
    show_loaded_world();
    menu_services().hide(menu_main);
    menu_services().show(menu_top);
    menu_services().show(menu_bottom);
    reset_build_tools();
    return true;
}

bool load_game_file(const char* path)
{
    if (!path || !loadable(path) || !game.load_keeping_game(path))
        return false;
    take_loaded_speed();
    reenter_town();
    show_loaded_world();
    menu_services().show(menu_top);
    menu_services().show(menu_bottom);
    reset_build_tools();
    return true;
}

void Game::return_to_main_menu()
{
    screen_services().loading_begin(loading_game_end);
    free_systems();
    screen_services().loading_set_percent(50, 0);
    init_systems();
    campaign_chapter = 0;
    screen_services().loading_set_percent(100, 1);
    screen_services().loading_end();
    menu_services().show(menu_main);
    game_sys.set_screen(GameSys::screen_front_end);
    reset_build_tools();
}

void wait_for_async_loads()
{
    const uint32_t start = plat::get_tick_count();
    while (!async_io.idle() && plat::get_tick_count() - start < async_wait_ms) {
        // Alertable, so the completion routines run.
        plat::sleep_ex(10, true);
        game_sys.refresh();
    }
    game_sys.compact_textures();
    game_sys.refresh();
}
