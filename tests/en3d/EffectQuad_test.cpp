// The screen effects' quad on the null device: what a pass sets on it is
// what its actor draws, from buffers that exist without any other draw.
#include "en3d/EffectQuad.h"

#include "NullSys3DFixture.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"

#include <gtest/gtest.h>

namespace {

class EffectQuadTest : public NullSys3DTest
{};

TEST_F(EffectQuadTest, TheActorDrawsWhatThePassSetOnTheQuad)
{
    EffectQuad q;
    q.build(64, 48, 0.75f, 2, 32.0f, 24.0f);
    ASSERT_TRUE(q.built());
    ASSERT_NE(q.plane, nullptr);
    EXPECT_EQ(q.plane, q.actor->main_plane);
    ASSERT_EQ(q.plane->material_count, 2);
    ASSERT_NE(q.geometry, nullptr);
    EXPECT_EQ(q.geometry->vertex_count, 4);
    EXPECT_EQ(q.geometry->primitive_count, 4);

    Camera camera;
    camera.set_viewport(nullptr, nullptr, 0, 0, 63, 47);
    for (const uint32_t shading : {41u, 58u}) {
        SCOPED_TRACE(shading);
        PlaneMaterial* m = q.material(0);
        m->pass = 1;
        m->blend_mode = 36;
        m->shading_kind = shading;
        q.material(1)->pass = 0; // not drawn
        reset_stats();
        ASSERT_EQ(dev->BeginScene(), D3D_OK);
        q.actor->render(&camera, 1);
        dev->EndScene();
        EXPECT_EQ(stats().draw_errors, 0u);
        EXPECT_EQ(stats().draw_calls, 1u);
        EXPECT_EQ(stats().primitives, 2u);
        EXPECT_EQ(sys3d.applied.shading_mode, shading);
        EXPECT_EQ(sys3d.applied.blend_mode, 36u);
    }
}

} // namespace
