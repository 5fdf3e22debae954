// The particle resource "RESOURCE\PSCRIPT.RES" as the game uses it: every
// script of the archive found by its name and compiled into its template,
// then run by emitters in a scene for two seconds in 30 frames, model particles
// included: they take their model ("MODEL\BOX.SMO", the input's second part,
// or whatever a script names) from the model table. The input is cut
// (fuzz::split) into the archive and the model.
#include "FuzzModels.h"

#include "en/GameSys.h"
#include "en3d/Camera.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/TextureMgr.h"
#include "enfx/ModelRes.h"
#include "enfx/PEmiRes.h"
#include "enfx/ParticleEmitterList.h"
#include "enfx/ParticleTemplate.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::start_model_loading({"MODEL"});
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    fuzz::put("RESOURCE/PSCRIPT.RES", parts[0]);
    fuzz::put("MODEL/BOX.SMO", parts[1]);
    // The emitters go before their scene, also when a fatal report ends the
    // input.
    Scene scene;
    Camera camera;
    fuzz::guarded([&] {
        misc.set_seed(11);
        game_sys.total_game_time = 1000;
        game_sys.frame_game_time = 66;
        pemi_res.init();
        SceneSector* sector = scene.new_sector();
        sector->set_box(Box3{{-1000, -1000, -1000}, {1000, 1000, 1000}});
        camera.create_frame();
        camera.set_viewport(nullptr, nullptr, 0, 0, 639, 479);
        camera.set_render_list(&scene);
        particle_emitter_list.init();
        for (int32_t n = 1; n <= pemi_res.get_count() && n <= 8; ++n) {
            // Looked up by name in lower case, as callers may give it.
            char name[40];
            std::snprintf(name, sizeof name, "%s", pemi_res.entry(n)->name);
            for (char* c = name; *c; ++c)
                *c = char(std::tolower(uint8_t(*c)));
            if (pemi_res.find(name, true) != n || !pemi_res.get_system(n))
                continue;
            ParticleEmitter* tpl = pemi_res.system_of(n);
            if (!tpl)
                __builtin_trap();
            for (int32_t i = 1; i <= tpl->sequence_count(); ++i) {
                EventSequence* s = tpl->sequence(i);
                s->particle_limit = std::clamp(s->particle_limit, -1, 50);
            }
            for (int mode = 0; mode < 5; mode += 4)
                particle_emitter_list.create(sector, tpl, {1, 2, 3}, {0, 0, 0}, mode, 0.5f * mode,
                                             100u * mode, 1500, nullptr);
        }
        for (int f = 0; f < 30; ++f) {
            game_sys.total_game_time += 66;
            particle_emitter_list.process(&camera);
            pemi_res.purge_unused();
        }
    });
    particle_emitter_list.free();
    camera.release();
    while (scene.sector_count() > 0)
        scene.delete_sector(scene.get_sector(1));
    pemi_res.free();
    model_res.free();
    texture_mgr.free();
    return 0;
}
