// The 2D layer on the gl back end: a bitmap and a line of the system font
// drawn through the view, read back pixel by pixel, and the picture kept as
// "view2d_gl.bmp" in the test's folder. Skips where no OpenGL context exists.
#include "en2d/Font2D.h"
#include "en2d/View2D.h"

#include "d3dx9/D3DX9TexSave.h"
#include "en/DisplayModes.h"
#include "en/EngineDevice.h"
#include "en/GameSys.h"
#include "en3d/Color.h"
#include "en3d/Sys3D.h"
#include "en3d/SysenDevice.h"
#include "en3d/TexDir.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "en3d/VideoConfig.h"
#include "support/GlEngineDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libLLVM\nleak:swrast_dri\nleak:libgallium\nleak:libEGL_mesa\nleak:libGLX_mesa\n"
           "leak:libglapi\nleak:libdrm\nleak:libxcb\nleak:libX11\nleak:libEGL\n";
}

namespace {

class View2DGlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const std::string why = gl_.open("2d test"); !why.empty())
            GTEST_SKIP() << why;
        // The screen size the view maps with is the back buffer's.
        for (int m = 0; m < DisplayModes::count; ++m)
            if (display_modes.get(m)->width == int32_t(sys3d.present_params.BackBufferWidth) &&
                display_modes.get(m)->height == int32_t(sys3d.present_params.BackBufferHeight))
                display_modes.select(m);
        shot_ = (std::filesystem::current_path() / "view2d_gl.bmp").string();
        here_ = std::make_unique<ScopedChdir>(TAVRIN_DEMO_PACK_DIR);
        tex_dir.init();
        for (const char* ext : {".DDS", ".TGA", ".BMP", ".JPG"})
            tex_dir.add_extension(ext);
        tex_dir.add_folder("INT8X6", true, nullptr, false);
        tex_dir.rescan(true);
        texture_mgr.mip_levels = 1;
    }
    void TearDown() override
    {
        if (gl_.started()) {
            view2d.stop();
            system_font.release();
            texture_mgr.free();
            tex_dir.free();
        }
        gl_.close();
        here_.reset();
        display_modes.select(0);
    }

    // A texture of one colour (0xAARRGGBB), w x h.
    static Texture* solid(uint32_t argb, uint32_t w, uint32_t h)
    {
        return GlEngineDevice::solid_texture(argb, w, h);
    }

    GlEngineDevice gl_;
    std::unique_ptr<ScopedChdir> here_;
    std::string shot_; // in the test's own folder
};

TEST_F(View2DGlTest, ABitmapAndALineOfTextLandOnTheirPixels)
{
    ASSERT_EQ(system_font.load("font_verdana_10_bold", "CEN_12", 2, 1, 0), 1);
    ASSERT_EQ(view2d.start(), 1);
    ASSERT_TRUE(view2d.is_ready());
    Texture* red = solid(0xFFFF0000u, 8, 8);
    const Color white{255, 255, 255, 255};
    // The 8 x 8 bitmap stretched over 16 x 16 pixels.
    ASSERT_EQ(view2d.draw_texture(20, 20, 5, red, white, 0, 0, 0, -1, -1, -1, -1, 0.0f, 35, 35), 1);
    system_font.draw_text(20, 60, 1, "Tavrin 2D", color_raw_u32(white), 600, 0, 1, 2, 0, 1.0f, 1.0f,
                          nullptr);

    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(sys3d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    sys3d.device->SetRenderTarget(0, back);
    sys3d.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    view2d.prepare();
    uint32_t w = 0;
    const std::vector<uint32_t> px = GlEngineDevice::read_back(back, w);
    EXPECT_EQ(D3DXSaveSurfaceToFileA(shot_.c_str(), D3DXIFF_BMP, back, nullptr, nullptr), D3D_OK);
    back->Release();
    ASSERT_FALSE(px.empty());
    auto at = [&](int x, int y) { return px[size_t(y) * w + size_t(x)] & 0xFFFFFFu; };

    // The bitmap covers exactly 20..35 on both axes.
    for (int y = 20; y <= 35; ++y)
        for (int x = 20; x <= 35; ++x)
            ASSERT_EQ(at(x, y), 0xFF0000u) << x << "," << y;
    for (int i = 19; i <= 36; ++i) {
        EXPECT_EQ(at(19, i), 0u) << i;
        EXPECT_EQ(at(36, i), 0u) << i;
        EXPECT_EQ(at(i, 19), 0u) << i;
        EXPECT_EQ(at(i, 36), 0u) << i;
    }
    // The text's glyphs light pixels in its line and nowhere else.
    int lit = 0, stray = 0;
    for (int y = 0; y < View2D::screen_height(); ++y)
        for (int x = 0; x < View2D::screen_width(); ++x) {
            if (at(x, y) == 0 || (x >= 20 && x <= 35 && y >= 20 && y <= 35))
                continue;
            if (y >= 56 && y < 60 + system_font.line_height + 4 && x >= 18 && x < 200)
                ++lit;
            else
                ++stray;
        }
    EXPECT_GT(lit, 30);
    EXPECT_EQ(stray, 0);
    texture_mgr.release(red);
}

} // namespace
