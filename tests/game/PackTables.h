// The demo pack's tables read from their caches with the model folders and
// effect resources behind them, as the game's start and data load make them
// (the install folder current), and all of it given back again.
#pragma once

#include "en3d/SceneServices3d.h"
#include "enfx/EffectServicesFx.h"
#include "ilib/Gameset.h"
#include "tables/GameTables.h"
#include "tables/ObjectRes.h"
#include "units/UnitTables.h"

namespace pack_tables {

inline void load()
{
    // The models reach their directory through the effect services.
    install_effect_services(&effect_services_fx);
    gameset.init();
    gameset.open_set(gameset.find_set("STD"));
    effect_services_fx.tex_effects_init();
    effect_services_fx.model_dirs_init();
    scene_services_3d.bone_names_init();
    effect_services_fx.particles_models_anims_init();
    effect_services_fx.animation_res_init();
    ObjectRes::create_registry();
    register_unit_animations(1);
    ObjectRes::load_level(1);
    register_game_tables();
    ObjectRes::load_level(2);
}

inline void free()
{
    effect_services_fx.animation_res_free();
    ObjectRes::destroy_registry();
    effect_services_fx.particles_models_anims_free();
    scene_services_3d.bone_names_free();
    effect_services_fx.model_dirs_free();
    effect_services_fx.tex_effects_free();
    gameset.free();
    install_effect_services(nullptr);
}

} // namespace pack_tables
