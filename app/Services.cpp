/*
 * Binds each service interface used by the engine to the game object that implements it.
 * install_services passes the address of one supplier per interface, and calling code then goes
 * through accessors such as sound_services() without naming the supplier. main calls it ahead of
 * tavrin_entry, whose first use of a service comes soon after the engine starts.
 */
#include "Services.h"

#include "detail/i_detailsupplier.h"
#include "dialog/Ui2dServicesDialog.h"
#include "en/services/EffectServices.h"
#include "en/services/FirmServices.h"
#include "en/services/FloorServices.h"
#include "en/services/GameFlowServices.h"
#include "en/services/ItemServices.h"
#include "en/services/MenuServices.h"
#include "en/services/PathServices.h"
#include "en/services/RoomServices.h"
#include "en/services/SaveServices.h"
#include "en/services/SceneServices.h"
#include "en/services/SoundServices.h"
#include "en/services/TableServices.h"
#include "en/services/TownServices.h"
#include "en/services/Ui2dServices.h"
#include "en/services/WorldServices.h"
#include "en3d/SceneServices3d.h"
#include "enfx/EffectServicesFx.h"
#include "enpath/EnpathServices.h"
#include "ensound/SoundSupplier.h"
#include "firms/GameFirmServices.h"
#include "floors/GameFloorServices.h"
#include "flow/GameFlowSupplier.h"
#include "grounds/GameTownServices.h"
#include "items/GameItemServices.h"
#include "menu/i_menusupplier.h"
#include "rooms/GameRoomServices.h"
#include "savegame/GameSaveServices.h"
#include "screens/InterfaceScreenServices.h"
#include "services/DetailServices.h"
#include "services/ScreenServices.h"
#include "tables/GameTableServices.h"
#include "world/GameWorldServices.h"

void install_services()
{
    // Lower systems first, as they are built on one another. A nullptr puts
    // the null services in place until its system's own object exists.
    install_scene_services(&scene_services_3d);
    install_effect_services(&effect_services_fx);
    install_ui2d_services(&ui2d_services_dialog);
    // The logo videos take their sound source and playback from this one, before the first
    // game_init.
    install_sound_services(&sound_supplier);
    install_table_services(&game_table_services);
    install_item_services(&game_item_services);
    install_world_services(&game_world_services);
    install_floor_services(&game_floor_services);
    install_path_services(&enpath_services);
    install_room_services(&game_room_services);
    // Decides through client_restart_requested whether the entry loop runs again, and is closed
    // after that loop.
    install_firm_services(&game_firm_services);
    install_town_services(&game_town_services);
    // Needed before the game loop as well: the entry code loads the player profile through it, or
    // has it start an empty one.
    install_game_flow_services(&game_flow_supplier);
    install_save_services(&game_save_services);
    install_menu_services(&menu_supplier);
    install_detail_services(&detail_supplier);
    install_screen_services(&interface_screen_services);
}
