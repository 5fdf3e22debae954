// A camera's frame on the null device: it starts with every constant of the
// current vertex shader marked stale, so nothing left by an earlier pass
// survives into its draws.
#include "NullSys3DFixture.h"

#include "en3d/Camera.h"
#include "en3d/Scene.h"
#include "en3d/VShader.h"
#include "support/Recording3D.h"

namespace {

class CameraRender : public NullSys3DTest
{};

TEST_F(CameraRender, AFrameMarksEveryShaderConstantStale)
{
    RecordingVShader vshader;
    vshader.current = &vshader.record;
    sys3d.vshader = &vshader;
    Scene scene;
    Camera c;
    c.create_frame();
    c.set_viewport(nullptr, nullptr, 0, 0, 63, 47);
    c.set_render_list(&scene);
    for (const bool shadows : {false, true}) {
        SCOPED_TRACE(shadows);
        vshader.dirty = 0;
        if (shadows) {
            c.render_scene_with_shadows(0);
        } else {
            c.render(0);
        }
        const uint32_t want = shadows ? VShader::stale_view | VShader::stale_projection : ~0u;
        EXPECT_EQ(vshader.dirty, want);
    }
    c.release();
    sys3d.vshader = nullptr;
}

} // namespace
