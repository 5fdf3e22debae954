/*
 * Hands the definition tables to the registry, one call per table, in a fixed order at two entry
 * points. The unit animations go in by themselves at a level the caller picks; the rest follow at
 * level 2. Some tables read others while they load or link, so a table's place in the list
 * matters, and a new one belongs behind those it depends on.
 */
#include "tables/GameTables.h"

#include "activities/ActivityTables.h"
#include "firms/FirmTables.h"
#include "floors/FloorTables.h"
#include "flow/FlowTables.h"
#include "grounds/GroundTables.h"
#include "grounds/PathwayTileRes.h"
#include "grounds/PoolTileRes.h"
#include "items/ItemTables.h"
#include "rooms/RoomTables.h"
#include "tables/AdTables.h"
#include "tables/DyeTables.h"
#include "tables/FirmDefTables.h"
#include "tables/FoodTables.h"
#include "tables/GameMusicRes.h"
#include "tables/InteractionScriptRes.h"
#include "tables/PersonTables.h"
#include "tables/TaskRes.h"
#include "tables/TextureRes.h"
#include "tables/TipsRes.h"
#include "tables/TmChangeRes.h"
#include "tables/UnitModelTables.h"
#include "units/UnitTables.h"

void register_unit_animations(int level)
{
    ObjectRes::register_table(&m_type_res, level);
}

void register_game_tables()
{
    // The person names are no registered table here; they are set up by this direct call ahead of
    // the list.
    names.init();
    ObjectRes::register_table(&end_con_res, 2);
    ObjectRes::register_table(&message_res, 2);
    ObjectRes::register_table(&country_res, 2);
    ObjectRes::register_table(&town_res, 2);
    ObjectRes::register_table(&bone_scale_res, 2);
    ObjectRes::register_table(&model_texture_res, 2);
    ObjectRes::register_table(&unit_model_res, 2);
    ObjectRes::register_table(&unit_model_set_res, 2);
    ObjectRes::register_table(&unit_clothes_res, 2);
    ObjectRes::register_table(&texture_res, 2);
    ObjectRes::register_table(&room_res, 2);
    ObjectRes::register_table(&tm_change_res, 2);
    ObjectRes::register_table(&item_ml_res, 2);
    ObjectRes::register_table(&item_grid_res, 2);
    // Must stay ahead of the interaction scripts, which ask whether this table came from its cache
    // before they trust their own.
    ObjectRes::register_table(&item_res, 2);
    ObjectRes::register_table(&item_set_res, 2);
    ObjectRes::register_table(&floor_res, 2);
    ObjectRes::register_table(&firm_res, 2);
    ObjectRes::register_table(&firm_name_res, 2);
    ObjectRes::register_table(&group_res, 2);
    ObjectRes::register_table(&job_res, 2);
    ObjectRes::register_table(&goal_res, 2);
    ObjectRes::register_table(&behaviour_statement_res, 2);
    ObjectRes::register_table(&unit_res, 2);
    ObjectRes::register_table(&sql_unit_res, 2);
    ObjectRes::register_table(&task_res, 2);
    ObjectRes::register_table(&activity_res, 2);
    ObjectRes::register_table(&hobby_res, 2);
    ObjectRes::register_table(&service_res, 2);
    ObjectRes::register_table(&opinion_res, 2);
    ObjectRes::register_table(&opinion_n_res, 2);
    ObjectRes::register_table(&s_opinion_res, 2);
    ObjectRes::register_table(&souvenir_res, 2);
    ObjectRes::register_table(&pool_tile_res, 2);
    ObjectRes::register_table(&pathway_tile_res, 2);
    // Its cached records hold item and animation record numbers, so it relies on item_res above
    // and on m_type_res from the other entry point.
    ObjectRes::register_table(&interaction_script_res, 2);
    ObjectRes::register_table(&land_res, 2);
    ObjectRes::register_table(&land_grid_res, 2);
    ObjectRes::register_table(&dye_color_res, 2);
    ObjectRes::register_table(&ad_media_res, 2);
    // Cuisine record numbers become the mask bits of the foods, menus and fonts registered below.
    ObjectRes::register_table(&cuisine_res, 2);
    ObjectRes::register_table(&food_type_res, 2);
    ObjectRes::register_table(&food_res, 2);
    ObjectRes::register_table(&food_menu_res, 2);
    ObjectRes::register_table(&food_font_res, 2);
    ObjectRes::register_table(&pack_item_res, 2);
    ObjectRes::register_table(&award_res, 2);
    ObjectRes::register_table(&perf_g_res, 2);
    ObjectRes::register_table(&item_pick_grp_res, 2);
    // Its rows are linked to town_res and to the firm types of firm_res, both registered above.
    ObjectRes::register_table(&game_music_res, 2);
    ObjectRes::register_table(&light_time_res, 2);
    ObjectRes::register_table(&scenario_res, 2);
    ObjectRes::register_table(&sandbox_res, 2);
    ObjectRes::register_table(&tips_res, 2);
    // This table gets its name by a call of its own, which comes before the registration.
    set_t_res.open_as("SET_T");
    ObjectRes::register_table(&set_t_res, 2);
}
