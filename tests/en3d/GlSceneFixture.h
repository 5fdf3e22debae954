// A gl device with a real camera over a scene, for tests that draw and
// read the back buffer back: one white directional light (the sun) and a dim
// ambient one; the pictures are kept as PNG files in the test output folder.
// Skips where no OpenGL context exists.
#pragma once

#include "en/EngineDevice.h"
#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/AnimDef.h"
#include "en3d/Camera.h"
#include "en3d/Light.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneServices3d.h"
#include "en3d/Sys3D.h"
#include "en3d/SysenDevice.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "en3d/VideoConfig.h"
#include "ilib/AsyncFile.h"
#include "support/GlEngineDevice.h"
#include "support/PngFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace gl_scene {

const std::string models = std::string(TAVRIN_DEMO_PACK_DIR) + "/MODEL/";
const std::string anims = std::string(TAVRIN_DEMO_PACK_DIR) + "/ANIM/";

struct Rgb
{
    int r, g, b;
    int sum() const { return r + g + b; }
};

class GlSceneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const std::string why = gl_.open("3d test"); !why.empty())
            GTEST_SKIP() << why;
        async_io.mode = 0;
        async_io.init();
        scene_services_3d.bone_names_init();
        game_sys.total_game_time = 0;
        game_sys.total_real_time = 0;

        ASSERT_EQ(sys3d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_), D3D_OK);
        sys3d.device->GetDepthStencilSurface(&depth_);
        D3DSURFACE_DESC d{};
        back_->GetDesc(&d);
        width_ = d.Width;
        height_ = d.Height;
        camera_.create_frame();
        camera_.set_viewport(back_, depth_, 0, 0, int32_t(width_) - 1, int32_t(height_) - 1);
        camera_.set_render_list(&scene_);
        camera_.set_pass(1, 1, Color{0, 0, 0, 255});

        // One white light; its heading and pitch aim it as a camera's would.
        sun_ = scene_.new_light();
        sun_->set_type(Light::type_directional);
        sun_->colour = Color{255, 255, 255, 255};
        sun_->enabled = 1;
        // And a dim ambient one, so that faces the sun misses still show.
        Light* ambient = scene_.new_light();
        ambient->set_type(Light::type_ambient);
        ambient->colour = Color{80, 80, 80, 255};
        ambient->enabled = 1;
    }
    // What the test added to the scene goes before the device.
    virtual void release_scene() {}

    // A free actor of the scene from a demo model, every material on the
    // texture.
    Actor* place(const char* name, const char* kind, AnimDef* a, Texture* tex)
    {
        defs_.push_back(std::make_unique<ActorDef>());
        ActorDef* d = defs_.back().get();
        if (!d->load(models.c_str(), name, 0, kind, a, 0) || !d->model || !d->model->plane)
            return nullptr;
        Plane* p = d->model->plane;
        for (int32_t i = 0; i < p->material_count; ++i)
            p->materials[i].set_texture(0, tex);
        actors_.push_back(std::make_unique<Actor>());
        Actor* actor = actors_.back().get();
        actor->def = d;
        actor->build_parts();
        scene_.add_actor(actor);
        scene_actors_.push_back(actor);
        return actor;
    }

    void TearDown() override
    {
        if (gl_.started()) {
            release_scene();
            for (Actor* a : scene_actors_)
                scene_.remove_actor(a);
            for (auto& a : actors_)
                a->deinit();
            actors_.clear();
            for (auto& d : defs_)
                d->destroy();
            defs_.clear();
            anim_.unload(false);
            scene_.delete_all_lights();
            camera_.release();
            if (back_)
                back_->Release();
            if (depth_)
                depth_->Release();
            for (Texture* t : textures_)
                texture_mgr.release(t);
            textures_.clear();
            texture_mgr.free();
            scene_services_3d.bone_names_free();
            async_io.shutdown();
            async_io.mode = -1;
        }
        gl_.close();
        game_sys.total_game_time = 0;
        game_sys.total_real_time = 0;
    }

    // A texture of one colour (0xAARRGGBB).
    Texture* solid(uint32_t argb)
    {
        TextureBasic* t = GlEngineDevice::solid_texture(argb, 4, 4);
        textures_.push_back(t);
        return t;
    }

    void look(const D3DVECTOR& focus, float heading, float pitch, float distance)
    {
        CameraView v = CameraView::defaults();
        v.focus = focus;
        v.heading = heading;
        v.pitch = pitch;
        v.distance = distance;
        camera_.copy_view(v);
        camera_.update_matrices();
    }

    // What the test draws after the camera's frame, before the read-back.
    virtual void after_render() {}

    // One frame through the camera, read back and kept under the name.
    void shoot(const char* name, int32_t with_billboards = 0)
    {
        ++game_sys.total_real_time;
        sys3d.device->SetRenderTarget(0, back_);
        sys3d.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(camera_.render(with_billboards), D3D_OK);
        after_render();
        uint32_t w = 0;
        pixels_ = GlEngineDevice::read_back(back_, w);
        ASSERT_FALSE(pixels_.empty());
        const std::filesystem::path out(TAVRIN_TEST_OUTPUT_DIR);
        std::error_code ec;
        std::filesystem::create_directories(out, ec);
        EXPECT_TRUE(png_file::write((out / name).string(), width_, height_, pixels_)) << name;
    }

    // The read-back colour where a world point lands.
    Rgb at(const D3DVECTOR& p)
    {
        int32_t x = -1, y = -1;
        EXPECT_TRUE(camera_.world_to_screen(p, x, y)) << p.x << "," << p.y << "," << p.z;
        if (x < 0 || y < 0 || uint32_t(x) >= width_ || uint32_t(y) >= height_ || pixels_.empty()) {
            ADD_FAILURE() << "off screen: " << x << "," << y;
            return {0, 0, 0};
        }
        const uint32_t c = pixels_[size_t(y) * width_ + size_t(x)];
        return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
    }

    GlEngineDevice gl_;
    IDirect3DSurface9* back_ = nullptr;
    IDirect3DSurface9* depth_ = nullptr;
    uint32_t width_ = 0, height_ = 0;
    Scene scene_;
    Camera camera_;
    Light* sun_ = nullptr;
    std::vector<Texture*> textures_;
    std::vector<uint32_t> pixels_;
    AnimDef anim_;
    std::vector<std::unique_ptr<ActorDef>> defs_;
    std::vector<std::unique_ptr<Actor>> actors_;
    std::vector<Actor*> scene_actors_;
};

} // namespace gl_scene
