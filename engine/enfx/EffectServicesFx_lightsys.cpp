// The effect services of the light system and the water.
#include "enfx/EffectServicesFx.h"

#include "enfx/HaloSys.h"
#include "enfx/LFlare.h"
#include "enfx/LightSys.h"
#include "enfx/Water.h"

void EffectServicesFx::effects_lists_init()
{
    water_array.clear_slots();
    lflare_list.init();
    halo_sys.init();
}

void EffectServicesFx::effects_lists_free()
{
    halo_sys.clear();
    lflare_list.clear();
    water_array.clear();
    water_array.clear_slots();
}

void EffectServicesFx::update_lights(Camera*)
{
    light_sys.process();
}

void EffectServicesFx::process_water_and_particles(Camera*)
{
    water_array.process();
}

void EffectServicesFx::light_new_day()
{
    light_sys.on_new_day();
}

void EffectServicesFx::water_rebuild_all()
{
    water_array.refresh_all();
}
