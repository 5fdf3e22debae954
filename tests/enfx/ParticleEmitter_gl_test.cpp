// An emitter of camera-facing quads on the gl back end: one opaque red
// particle at the origin of a scene sector, drawn through a real camera and
// read back; the picture is kept as "particles_gl_quad.png" in the test
// output folder.
#include "enfx/ParticleEmitterList.h"

#include "en3d/GlSceneFixture.h"
#include "en3d/SceneSector.h"
#include "enfx/ParticleSystem.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

namespace {

using gl_scene::Rgb;

const char* const red_quad = R"(ParticleSystem "quad" 1.00 {
    SourceBlending = 5
    DestBlending = 6
    EventSequence "one" {
        LifeTime = 100
        EmitRate = 30
        NumParticles = 1
        FollowCamera = 1
        ColorOp = COLOR_VERTEX
        AlphaOp = ALPHA_VERTEX
        initial Size = 2
        initial Color = RGBA(230, 20, 20, 255)
    }
})";

class ParticleGlTest : public gl_scene::GlSceneTest
{
protected:
    void release_scene() override
    {
        particle_emitter_list.free();
        tpl_.reset();
        while (scene_.sector_count() > 0)
            scene_.delete_sector(scene_.get_sector(1));
    }

    std::unique_ptr<ParticleEmitter> tpl_;
};

TEST_F(ParticleGlTest, AQuadFacesTheCameraFromEverySideItIsSeen)
{
    misc.set_seed(99);
    // Particles draw in the translucent pass's last group, as in the world.
    scene_.set_multipass(1);
    SceneSector* sector = scene_.new_sector();
    sector->set_box(Box3{{-50, -50, -50}, {50, 50, 50}});
    tpl_ = std::make_unique<ParticleEmitter>();
    tpl_->init();
    ASSERT_TRUE(tpl_->compile(red_quad)) << ParticleEmitter::last_message();
    particle_emitter_list.init();
    const int32_t n = particle_emitter_list.create(sector, tpl_.get(), {0, 0, 0}, {0, 0, 0}, 1,
                                                   0.0f, 0, 0, nullptr);
    ASSERT_EQ(n, 1);
    game_sys.frame_game_time = 33;
    const ObjectViewDistances distances = object_view_distances;
    object_view_distances.object = 1000.0f;

    // From the side and from above: a square of about the particle's size.
    struct View
    {
        const char* file;
        float heading, pitch;
    };
    for (const View& v : {View{"particles_gl_quad.png", 0.0f, 0.0f},
                          View{"particles_gl_quad_above.png", 0.7f, -1.2f}}) {
        SCOPED_TRACE(v.file);
        look({0, 0, 0}, v.heading, v.pitch, 10.0f);
        for (int f = 0; f < 3; ++f) {
            game_sys.total_game_time += 33;
            particle_emitter_list.process(&camera_);
        }
        ASSERT_EQ(particle_emitter_list.get(n)->system.live_count(), 1);
        shoot(v.file);
        const Rgb centre = at({0, 0, 0});
        EXPECT_GT(centre.r, 150);
        EXPECT_LT(centre.g, 60);
        EXPECT_LT(centre.b, 60);
        // Inside the quad's half size of 1 round the particle, black well
        // outside it.
        const D3DMATRIX& eye = camera_.get_world_matrix();
        const D3DVECTOR right{eye._11, eye._12, eye._13};
        const D3DVECTOR up{eye._21, eye._22, eye._23};
        EXPECT_GT(at({right.x * 0.6f, right.y * 0.6f, right.z * 0.6f}).r, 150);
        EXPECT_GT(at({up.x * 0.6f, up.y * 0.6f, up.z * 0.6f}).r, 150);
        EXPECT_EQ(at({right.x * 2.0f, right.y * 2.0f, right.z * 2.0f}).sum(), 0);
        EXPECT_EQ(at({up.x * 2.0f, up.y * 2.0f, up.z * 2.0f}).sum(), 0);
    }
    game_sys.frame_game_time = 0;
    object_view_distances = distances;
}

} // namespace
