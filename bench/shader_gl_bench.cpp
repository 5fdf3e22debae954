// Frames of a small lit scene on the gl device under the software renderer
// at 1024 x 768, drawn as the world view draws them: plainly, through the
// HDR chain, with the object glow, and at shading level 3 (shadow maps with
// their filter). Nine boxes on a floor under a sun; the middle box glows.
// 300 timed frames each after a warm-up; counters: median and p95 fps (the
// p95 figure is the rate of the 95th-percentile frame time, so 95 in 100
// frames are at least that fast).
#include "en/DisplayModes.h"
#include "en/EngineDevice.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en2d/View2D.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Camera.h"
#include "en3d/HdrFx.h"
#include "en3d/Light.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/SceneServices3d.h"
#include "en3d/Sys3D.h"
#include "en3d/SysenDevice.h"
#include "en3d/TextureMgr.h"
#include "en3d/VertexFormat.h"
#include "ilib/AsyncFile.h"
#include "support/GlEngineDevice.h"
#include "support/Ui2dServices2dOnly.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The mode decides what set_mode switches on and which call frame() draws with. Only hdr goes
// through hdr_fx.render; the other three share camera_.draw and differ by settings and material
// flags, so their times compare directly.
enum class Mode
{
    plain,
    hdr,
    glow,
    shadows
};

// Serves both as the fixed iteration count of each benchmark and as the space reserved for its
// samples.
constexpr int timed_frames = 300;
constexpr int warm_up_frames = 10;

// A floor quad of one material, z = 0, from -half to half.
Plane* floor_plane(float half, Texture* tex)
{
    auto* p = new Plane(1, 0);
    p->init(4, 2, 1, 1);
    int32_t stride = 0;
    auto* base = static_cast<uint8_t*>(p->get_vertex(&stride));
    // The writes below follow format 1: position at offset 0, normal where the format table puts
    // it, a 4-byte colour at 24 and two floats of texture coordinates at 28. Only the normal's
    // offset is looked up, so another format would need the other offsets changed by hand.
    const VertexFormatInfo& info = vertex_format_info(1);
    const D3DVECTOR corners[4] = {
        {-half, -half, 0}, {half, -half, 0}, {-half, half, 0}, {half, half, 0}};
    const D3DVECTOR up{0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        uint8_t* v = base + i * stride;
        const uint32_t white = 0xFFFFFFFFu;
        // Bit 0 of i picks the x side and bit 1 the y side, in step with the corners: i = 1 gives
        // (1, 0) at (half, -half), i = 2 gives (0, 1) at (-half, half).
        const float uv[2] = {float(i & 1), float(i >> 1)};
        std::memcpy(v, &corners[i], sizeof corners[i]);
        std::memcpy(v + info.normal_offset, &up, sizeof up);
        std::memcpy(v + 24, &white, 4);
        std::memcpy(v + 28, uv, sizeof uv);
    }
    // The two triangles share the edge between corners 1 and 2 and both run counter-clockwise seen
    // from +z, the side the normals face. Keep the windings alike when reordering corners.
    p->set_triangle(0, 0, 0, 1, 2);
    p->set_triangle(1, 0, 2, 1, 3);
    p->materials[0].set_texture(0, tex);
    p->materials[0].shading_kind = 1; // lit, and a shadow receiver
    p->min_setting_b = 1;
    p->sort_by_material(true);
    return p;
}

// One scene serves one benchmark run: open, set_mode, ready, any number of frames, close. There is
// no destructor to clean up, so the caller has to call close on each way out, including after a
// failed open.
class GlScene
{
public:
    // Starts the device first, then the services, then builds the scene on top of them. On failure
    // it returns false with the reason in why and leaves what it has made so far for close to
    // undo.
    bool open(std::string& why)
    {
        // The device takes the start-up size when no video settings ask
        // for another.
        saved_startup_ = startup_mode;
        startup_mode = StartupMode{2, 1024, 768, 60};
        why = gl_.open("shader bench", 1024, 768);
        if (!why.empty())
            return false;
        saved_dir_ = std::filesystem::current_path();
        // The working directory belongs to the whole process, so relative paths resolve inside the
        // demo pack until close puts the old one back.
        std::filesystem::current_path(TAVRIN_DEMO_PACK_DIR);
        async_io.mode = 0;
        async_io.init();
        scene_services_3d.bone_names_init();
        // There is no break, so the last mode of that size wins; if none matches, the selection
        // stays as it was.
        for (int m = 0; m < DisplayModes::count; ++m)
            if (display_modes.get(m)->width == 1024 && display_modes.get(m)->height == 768)
                display_modes.select(m);
        install_ui2d_services(&layer_);
        view2d.start();

        // Both getters add a reference, which close gives back.
        sys3d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_);
        sys3d.device->GetDepthStencilSurface(&depth_);
        D3DSURFACE_DESC d{};
        back_->GetDesc(&d);
        // The readback needs a pair: a render target the device can copy into, and a system-memory
        // surface of the same size and format for GetRenderTargetData. The results are not tested
        // here, so frame() checks both pointers before it uses them.
        sys3d.device->CreateRenderTarget(1, 1, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, false,
                                         &probe_, nullptr);
        sys3d.device->CreateOffscreenPlainSurface(1, 1, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                  &probe_mem_, nullptr);
        camera_.create_frame();
        // The right and bottom edges are the last pixel, not the size: 1023 and 767 for a 1024 x
        // 768 buffer.
        camera_.set_viewport(back_, depth_, 0, 0, int32_t(d.Width) - 1, int32_t(d.Height) - 1);
        camera_.set_render_list(&scene_);
        camera_.set_pass(1, 1, Color{40, 60, 90, 255});
        camera_.near = 1.0f;
        camera_.far = camera_.far_perspective = 400.0f;
        camera_.shadow_map_size = 1024;
        // The figures only compare at one resolution, so any other size ends the run instead of
        // being timed.
        if (d.Width != 1024 || d.Height != 768) {
            why =
                "the back buffer is " + std::to_string(d.Width) + " x " + std::to_string(d.Height);
            return false;
        }

        Light* sun = scene_.new_light();
        sun->set_type(Light::type_directional);
        sun->colour = Color{255, 250, 235, 255};
        sun->enabled = 1;
        sun->heading = 0.6f;
        sun->pitch = 1.0f;
        // The sun and the boxes carry shadow_level 1 in every mode. What sets the shadow run apart
        // is effect_level, written in set_mode.
        sun->shadow_level = 1;
        sun->mark_dirty();
        Light* ambient = scene_.new_light();
        ambient->set_type(Light::type_ambient);
        ambient->colour = Color{70, 70, 80, 255};
        ambient->enabled = 1;

        room_ = scene_.new_sector();
        room_->set_box({{-30, -30, -5}, {30, 30, 20}});
        room_->set_plane(floor_plane(16.0f, solid(0xFF8C8C78u)), {0, 0, 0}, 23.0f);
        for (int i = 0; i < 9; ++i) {
            const uint32_t colours[3] = {0xFFC86432u, 0xFF3C8CC8u, 0xFFE6E6E6u};
            Actor* a = place(colours[i % 3]);
            if (!a) {
                why = "the demo box does not load";
                return false;
            }
            // Column i % 3 and row i / 3, shifted to centre on the origin and spaced 5 apart: i =
            // 5 lands at (5, 0), and i = 4 at (0, 0), which is why that one is kept as the glowing
            // box.
            a->set_position_xyz(float(i % 3 - 1) * 5.0f, float(i / 3 - 1) * 5.0f, 0.0f);
            a->shadow_level = 1;
            if (i == 4)
                glowing_ = a;
        }
        scene_.build_sector_tree();
        CameraView v = CameraView::defaults();
        v.focus = {0, 0, 1};
        v.heading = 0.5f;
        v.pitch = 0.55f;
        v.distance = 28.0f;
        camera_.copy_view(v);
        // The view stays fixed for the run, so the matrices are worked out here and frame() does
        // not ask for them again.
        camera_.update_matrices();
        return true;
    }

    // Call it after a successful open, since the glow branch follows glowing_, and before the
    // first frame. Calling it again with another mode does not take back the glow flags or the HDR
    // set-up, so each mode gets a scene of its own.
    void set_mode(Mode m)
    {
        game_settings.cfg.effect_level = m == Mode::shadows ? 3 : 0;
        game_settings.cfg.effect_a = 30;
        game_settings.cfg.effect_b = 30;
        if (m == Mode::hdr) {
            hdr_fx.init();
            hdr_fx.set_option(1);
        }
        if (m == Mode::glow) {
            // The middle box's materials glow, as a glowing model's would.
            for (Plane* p : {glowing_->def->model->plane, glowing_->main_plane}) {
                p->flags2 |= 0x01;
                for (int32_t i = 0; i < p->material_count; ++i)
                    p->materials[i].material_flags |= PlaneMaterial::flag_glow_pass;
            }
            // The flags have just changed, so batches_built is cleared before build_batches to
            // have the batches made from the flagged materials.
            glowing_->def->batches_built = 0;
            glowing_->def->build_batches();
            camera_.set_glow(1);
        }
        mode_ = m;
    }

    // Ask after set_mode, which stores the mode and runs hdr_fx.init(); before that mode_ is still
    // plain and the answer is true on any device.
    bool ready() const { return mode_ != Mode::hdr || sys3d.hdr_supported; }

    void frame()
    {
        // The game clock moves by fixed steps, however long the real frame took, so a slow machine
        // and a fast one draw the same sequence.
        ++game_sys.total_real_time;
        game_sys.frame_real_time = 33;
        // Each frame starts from the back buffer and its depth surface, whatever the previous one
        // left bound.
        sys3d.device->SetRenderTarget(0, back_);
        sys3d.device->SetDepthStencilSurface(depth_);
        if (mode_ == Mode::hdr)
            hdr_fx.render(&camera_, 1);
        else
            camera_.draw(1);
        // One pixel read back: the frame is finished, not only queued.
        if (probe_ && probe_mem_ &&
            SUCCEEDED(sys3d.device->StretchRect(back_, nullptr, probe_, nullptr, D3DTEXF_NONE)))
            sys3d.device->GetRenderTargetData(probe_, probe_mem_);
        // Present follows the readback because the back buffer's contents need not survive it.
        sys3d.device->Present(nullptr, nullptr, nullptr, nullptr);
    }

    // Whatever needs the device goes first, inside the started() branch; the process-wide settings
    // are put back afterwards in either case, so the next benchmark starts from them.
    void close()
    {
        if (gl_.started()) {
            hdr_fx.release();
            // The actors leave the room before the sector is deleted, because actors_ owns them
            // and the loop further down deletes them.
            for (Actor* a : actors_)
                room_->remove_actor(a);
            scene_.delete_sector(room_);
            view2d.stop();
            for (Actor* a : actors_) {
                a->deinit();
                delete a;
            }
            actors_.clear();
            // Definitions outlive the actors, whose def pointers refer to them.
            for (ActorDef* d : defs_) {
                d->destroy();
                delete d;
            }
            defs_.clear();
            scene_.delete_all_lights();
            camera_.release();
            if (back_)
                back_->Release();
            if (depth_)
                depth_->Release();
            for (IDirect3DSurface9* s : {probe_, probe_mem_})
                if (s)
                    s->Release();
            // Textures go after the actors and definitions whose materials use them, and before
            // the manager itself is freed.
            for (Texture* t : textures_)
                texture_mgr.release(t);
            texture_mgr.free();
            scene_services_3d.bone_names_free();
            async_io.shutdown();
            async_io.mode = -1;
            std::filesystem::current_path(saved_dir_);
        }
        gl_.close();
        install_ui2d_services(nullptr);
        display_modes.select(0);
        startup_mode = saved_startup_;
        game_settings.cfg.effect_level = 0;
    }

private:
    // Every texture made here is recorded, so close releases one reference for each call.
    Texture* solid(uint32_t argb)
    {
        Texture* t = GlEngineDevice::solid_texture(argb, 4, 4);
        textures_.push_back(t);
        return t;
    }

    // The definition and the actor enter their lists as soon as they exist, so close also frees a
    // definition whose load failed. A null return means no box was added to the room.
    Actor* place(uint32_t argb)
    {
        auto* d = new ActorDef();
        defs_.push_back(d);
        const std::string models = std::string(TAVRIN_DEMO_PACK_DIR) + "/MODEL/";
        // The plane is tested as well as the load, because the loop below and the glow branch of
        // set_mode both go through it.
        if (!d->load(models.c_str(), "BOX", 0, nullptr, nullptr, 0) || !d->model ||
            !d->model->plane)
            return nullptr;
        Texture* tex = solid(argb);
        Plane* p = d->model->plane;
        for (int32_t i = 0; i < p->material_count; ++i)
            p->materials[i].set_texture(0, tex);
        auto* a = new Actor();
        actors_.push_back(a);
        a->def = d;
        a->build_parts();
        room_->add_actor(a);
        return a;
    }

    GlEngineDevice gl_;
    Ui2dServices2dOnly layer_;
    StartupMode saved_startup_{};
    std::filesystem::path saved_dir_;
    IDirect3DSurface9* back_ = nullptr;
    IDirect3DSurface9* depth_ = nullptr;
    IDirect3DSurface9* probe_ = nullptr;
    IDirect3DSurface9* probe_mem_ = nullptr;
    Scene scene_;
    Camera camera_;
    SceneSector* room_ = nullptr;
    // Points at one of the entries in actors_, so it is not freed separately.
    Actor* glowing_ = nullptr;
    std::vector<Actor*> actors_;
    std::vector<ActorDef*> defs_;
    std::vector<Texture*> textures_;
    Mode mode_ = Mode::plain;
};

// Sets up one scene, warms it up untimed, then times each frame by hand. LP_NUM_THREADS is set
// before the device opens, and its last argument of 0 keeps a value already in the environment.
void BM_GlSceneFrame(benchmark::State& state, Mode mode)
{
    // The renderer's threads: at most three, as the machine is shared.
    setenv("LP_NUM_THREADS", "3", 0);
    GlScene scene;
    std::string why;
    if (!scene.open(why)) {
        scene.close();
        state.SkipWithError(why.c_str());
        return;
    }
    scene.set_mode(mode);
    if (!scene.ready()) {
        scene.close();
        state.SkipWithError("the device cannot run the HDR chain");
        return;
    }
    // Shaders are translated and linked in the first frames.
    for (int i = 0; i < warm_up_frames; ++i)
        scene.frame();
    std::vector<double> seconds;
    seconds.reserve(timed_frames);
    for (auto _ : state) {
        // Only frame() lies between the two clock reads; the same figure feeds the library's
        // manual time and the percentiles.
        const auto t0 = std::chrono::steady_clock::now();
        scene.frame();
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        seconds.push_back(s);
        state.SetIterationTime(s);
    }
    scene.close();
    // With no samples the indexing below would run off the vector.
    if (seconds.empty())
        return;
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    // Ascending order puts slow frames last. With 300 samples the median is entry 150 and this is
    // entry 285, leaving 14 entries after it. A time of 0.020 s is reported as 50 fps.
    const double p95 = seconds[std::min(seconds.size() - 1, seconds.size() * 95 / 100)];
    state.counters["median_fps"] = median > 0 ? 1.0 / median : 0.0;
    state.counters["p95_fps"] = p95 > 0 ? 1.0 / p95 : 0.0;
}

// The fixed iteration count makes the library run the body once instead of repeating it to find a
// count, so each mode builds its scene a single time.
BENCHMARK_CAPTURE(BM_GlSceneFrame, hdr_off, Mode::plain)
    ->Iterations(timed_frames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GlSceneFrame, hdr_on, Mode::hdr)
    ->Iterations(timed_frames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GlSceneFrame, glow_on, Mode::glow)
    ->Iterations(timed_frames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GlSceneFrame, shadow_level_3, Mode::shadows)
    ->Iterations(timed_frames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
