// A texture-effect script: read as one member, then every layer and stage
// of the record walked through the effect services at a few times.
#include "FuzzSupport.h"

#include "en/GameSys.h"
#include "enfx/EffectServicesFx.h"
#include "enfx/TexEffect.h"

// Adds the input to the global effect table as one record, indexes it and looks it up by its own
// name. The number add returns then selects that record in every query, through EffectServicesFx
// and on the table itself. Results are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        texture_effect_res.free();
        const int32_t n = texture_effect_res.add(reinterpret_cast<const char*>(data),
                                                 static_cast<int32_t>(size), "fuzz");
        texture_effect_res.build_index();
        const TextureEffectRecord* e = texture_effect_res.get(n);
        texture_effect_res.find(e->name);
        EffectServicesFx fx;
        fx.texture_effect(static_cast<uint32_t>(n));
        // Both loops start at -1 and include the count itself, so the services are also asked for
        // a layer or stage below zero and for one equal to the count.
        for (int l = -1; l <= tex_effect_layers; ++l) {
            for (int s = -1; s <= tex_effect_stages; ++s) {
                for (uint32_t t : {0u, 1u, 999u, 4294967295u}) {
                    fx.eval_wave_table1(t, l, s);
                    fx.eval_wave_table2(t, l, s);
                    fx.eval_wave_table3(t, l, s);
                }
                fx.effect_stage_count(n, l);
                fx.effect_frame_count(n, l, s);
                fx.effect_base_name(n, l, s);
                for (int f = 0; f <= 3; ++f)
                    fx.effect_frame_duration(n, l, s, f);
            }
        }
        // is_shown takes no time argument, so the clock is set through game_sys first: 0 and 777
        // lie below the 1000 passed in, 4294967295 is the largest uint32_t.
        for (uint32_t now : {0u, 777u, 4294967295u}) {
            game_sys.total_game_time = now;
            texture_effect_res.is_shown(1000, 250, n);
            texture_effect_res.is_shown(0, 0, n);
        }
        texture_effect_res.free();
    });
    return 0;
}
