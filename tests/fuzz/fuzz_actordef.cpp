// An animated model joined to its animation as the game joins them: the
// animation loaded by the asynchronous job (from its source and bone files,
// or from its cache), the model, its bones and that animation bound by an
// actor definition at once and stepwise, and an actor of it posed at a few
// times of every animation it has, as drawing does. The input is cut
// (fuzz::split) into a control part, the model (".AM1"), the model's bones
// (".AM3"), the animation (".AM2"), its bones (".AM3") and its cache
// (".AMT"). Control bits: 1 keeps the cache (else it is not there), 2 lets
// the skinned reader choose hardware skinning, 4 reduces keys, 8 blends the
// animation changes.
#include "FuzzModels.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/AnimDef.h"
#include "en3d/Camera.h"
#include "en3d/Model.h"
#include "en3d/SceneServices3d.h"
#include "en3d/TextureMgr.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

void run_job(AnimDef& anim)
{
    for (int i = 0; i < 200000 && !anim.is_idle(); ++i)
        anim.load_step();
}

void run_load(ActorDef& d)
{
    for (int i = 0; i < 200000 && !d.load_done(); ++i)
        d.load_step();
}

// Every animation of the definition at its start, inside and past its end.
void pose(ActorDef& d, AnimDef& anim, Camera& camera, bool blend)
{
    if (!d.loaded || !d.model)
        return;
    Actor a;
    a.def = &d;
    a.build_parts();
    std::vector<std::string> names;
    for (const AnimRecord& r : anim.records)
        names.emplace_back(r.name, strnlen(r.name, sizeof r.name));
    names.emplace_back("no such animation");
    for (const std::string& name : names) {
        game_sys.total_game_time += 1000;
        a.attach_anim(&anim, name.c_str(), game_sys.total_game_time, 1, blend ? 1 : 0, 250);
        for (uint32_t t : {0u, 17u, 600u, 5000u}) {
            game_sys.total_game_time += t;
            Plane** list = nullptr;
            int count = 0;
            Frame* frame = nullptr;
            a.collect(&camera, 1, list, count, frame);
            Plane* plane = nullptr;
            a.collect_alternate(plane, frame);
        }
    }
    a.deinit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::start_model_loading({"MODEL", "ANIM"});
    static Camera camera;
    static const bool started = [] {
        camera.create_frame();
        camera.set_viewport(nullptr, nullptr, 0, 0, 639, 479);
        return true;
    }();
    (void)started;
    // The names of one input do not pile up in the next.
    scene_services_3d.bone_names_init();
    const std::vector<std::string> parts = fuzz::split(data, size, 6);
    const uint8_t control = parts[0].empty() ? 0 : uint8_t(parts[0][0]);
    fuzz::put("MODEL/FUZZ.AM1", parts[1]);
    fuzz::put("MODEL/FUZZ.AM3", parts[2]);
    const std::string source = fuzz::put("ANIM/FUZZ.AM2", parts[3]);
    fuzz::put("ANIM/FUZZ.AM3", parts[4]);
    const std::string cache = fuzz::root_dir() + "/ANIM/FUZZ.AMT";
    std::error_code ec;
    if (control & 1) {
        fuzz::put("ANIM/FUZZ.AMT", parts[5]);
        // The cache counts only when it is newer than its sources.
        fs::last_write_time(cache, fs::last_write_time(source, ec) + std::chrono::seconds(2), ec);
    } else {
        fs::remove(cache, ec);
    }
    anim_settings.use_cache = true;
    anim_settings.write_cache = false;
    anim_settings.reduce_keys = (control & 4) != 0;
    const uint8_t hardware = (control & 2) ? 1 : 0;
    fuzz::guarded([&] {
        AnimDef anim;
        anim.set_source("ANIM\\", "FUZZ");
        run_job(anim);
        for (bool stepwise : {true, false}) {
            ActorDef d;
            if (stepwise) {
                d.start_load("MODEL\\", "FUZZ", hardware, "FUZZ", &anim, 0);
                run_load(d);
            } else {
                d.load("MODEL\\", "FUZZ", hardware, "FUZZ", &anim, 0);
            }
            pose(d, anim, camera, (control & 8) != 0);
            d.destroy();
        }
        anim.unload(false);
    });
    scene_services_3d.bone_names_free();
    texture_mgr.free();
    return 0;
}
