// The effect services of the light system and the water.
#include "enfx/EffectServicesFx.h"

#include "enfx/HaloSys.h"
#include "enfx/LFlare.h"
#include "enfx/LightSys.h"
#include "enfx/PEmiRes.h"
#include "enfx/ParticleEmitterList.h"
#include "enfx/Water.h"

void EffectServicesFx::effects_lists_init()
{
    water_array.clear_slots();
    particle_emitter_list.init();
    lflare_list.init();
    halo_sys.init();
}

// The water slots are cleared last, after the water and the emitters are gone, which leaves them
// in the state effects_lists_init starts from.
void EffectServicesFx::effects_lists_free()
{
    halo_sys.clear();
    lflare_list.clear();
    water_array.clear();
    particle_emitter_list.free();
    water_array.clear_slots();
}

void EffectServicesFx::update_lights(Camera*)
{
    light_sys.process();
}

// Unused emitter templates are purged on every call, even with no emitter alive; only the emitter
// pass depends on the list having entries.
void EffectServicesFx::process_water_and_particles(Camera* camera)
{
    water_array.process();
    pemi_res.purge_unused();
    if (particle_emitter_list.has_emitters())
        particle_emitter_list.process(camera);
}

void EffectServicesFx::light_new_day()
{
    light_sys.on_new_day();
}

void EffectServicesFx::water_rebuild_all()
{
    water_array.refresh_all();
}
