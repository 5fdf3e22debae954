// A particle script compiled, its counts bounded to keep the pools small,
// then run by emitters of every follow mode in a scene for two seconds of
// frames, moving, drawn for a camera and ended.
#include "FuzzSupport.h"

#include "en/GameSys.h"
#include "en3d/Camera.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "enfx/ParticleEmitterList.h"
#include "enfx/ParticleTemplate.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        misc.set_seed(7);
        game_sys.total_game_time = 1000;
        game_sys.frame_game_time = 33;
        const std::string text(reinterpret_cast<const char*>(data), size);
        ParticleEmitter tpl;
        tpl.init();
        tpl.compile(text.c_str());
        for (int32_t i = 1; i <= tpl.sequence_count(); ++i) {
            EventSequence* s = tpl.sequence(i);
            s->particle_limit = std::clamp(s->particle_limit, -1, 300);
            // Model particles need the model resource; their placing is
            // the same as for quads.
            s->model_particles = 0;
        }
        Scene scene;
        SceneSector* sector = scene.new_sector();
        sector->set_box(Box3{{-1000, -1000, -1000}, {1000, 1000, 1000}});
        Camera camera;
        camera.create_frame();
        camera.set_viewport(nullptr, nullptr, 0, 0, 639, 479);
        camera.set_render_list(&scene);
        particle_emitter_list.init();
        int32_t emitters[5] = {};
        for (int mode = 0; mode < 5; ++mode)
            emitters[mode] = particle_emitter_list.create(sector, &tpl, {1, 2, 3}, {0, 0, 0}, mode,
                                                          0.5f * mode, 100u * mode, 1500, nullptr);
        for (int f = 0; f < 60; ++f) {
            game_sys.total_game_time += 33;
            for (int32_t n : emitters) {
                if (ActiveEmitter* e = particle_emitter_list.get(n)) {
                    e->system.previous_position = e->system.current_position;
                    e->system.current_position.x += 0.5f;
                }
            }
            particle_emitter_list.process(&camera);
        }
        particle_emitter_list.free();
        camera.release();
        while (scene.sector_count() > 0)
            scene.delete_sector(scene.get_sector(1));
    });
    return 0;
}
