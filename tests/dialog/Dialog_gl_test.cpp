// A dialog on the gl back end: a group holding a slider and a stacked bar
// chart made by the dialog manager, beside a push button and a text box
// widget, drawn in one frame and read back pixel by pixel. Skips where no
// OpenGL context exists.
#include "dialog/DialogBarChart.h"
#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "dialog/DialogSlider.h"

#include "DialogKindsFixture.h"
#include "en/DisplayModes.h"
#include "en/EngineDevice.h"
#include "en/GameSys.h"
#include "en2d/BitmapInfo.h"
#include "en2d/BmpRes.h"
#include "en2d/Button2D.h"
#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"
#include "en2d/Font2D.h"
#include "en2d/TextBox2D.h"
#include "en2d/View2D.h"
#include "en3d/Sys3D.h"
#include "en3d/SysenDevice.h"
#include "en3d/TexDir.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "en3d/VideoConfig.h"
#include "ilib/Mem.h"
#include "support/GlEngineDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libLLVM\nleak:swrast_dri\nleak:libgallium\nleak:libEGL_mesa\nleak:libGLX_mesa\n"
           "leak:libglapi\nleak:libdrm\nleak:libxcb\nleak:libX11\nleak:libEGL\n";
}

namespace {

using namespace dialog_kinds;

class DialogGlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const std::string why = gl_.open("dialog test"); !why.empty())
            GTEST_SKIP() << why;
        for (int m = 0; m < DisplayModes::count; ++m)
            if (display_modes.get(m)->width == int32_t(sys3d.present_params.BackBufferWidth) &&
                display_modes.get(m)->height == int32_t(sys3d.present_params.BackBufferHeight))
                display_modes.select(m);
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
            dialog_manager.clear();
            dialog_res_sets.free();
            for (Texture* t : textures_)
                texture_mgr.release(t);
            view2d.stop();
            system_font.release();
            texture_mgr.free();
            tex_dir.free();
        }
        gl_.close();
        here_.reset();
        display_modes.select(0);
    }

    // A named texture of one colour (0xAARRGGBB), w x h; held until the end.
    Texture* solid(const char* name, uint32_t argb, uint32_t w, uint32_t h)
    {
        TextureBasic* t = GlEngineDevice::solid_texture(argb, w, h);
        t->set_name(name);
        textures_.push_back(t);
        return t;
    }

    // A bitmap entry of the dialog store over a whole 8 x 8 texture.
    void bitmap(const char* name, const char* texture, uint32_t argb)
    {
        char path[64];
        std::snprintf(path, sizeof path, "INTERFACE\\%s", texture);
        solid(path, argb, 8, 8);
        ASSERT_TRUE(dialog_res_sets.bitmaps.add_entry(dialog_res_sets.intern(name),
                                                      dialog_res_sets.intern(texture), 0, 0, 8, 8));
    }

    GlEngineDevice gl_;
    std::unique_ptr<ScopedChdir> here_;
    std::vector<Texture*> textures_;
};

TEST_F(DialogGlTest, ButtonSliderBarChartAndTextBoxLandOnTheirPixels)
{
    ASSERT_EQ(system_font.load("font_verdana_10_bold", "CEN_12", 2, 1, 0), 1);
    ASSERT_EQ(view2d.start(), 1);
    ASSERT_TRUE(view2d.is_ready());
    dialog_res_sets.init();
    bitmap("TRACK", "BLUE", 0xFF0000FFu);
    bitmap("THUMB", "RED", 0xFFFF0000u);
    bitmap("BAR_5", "WHITE", 0xFFFFFFFFu);
    dialog_manager.init();

    // The dialog: a full-screen group with a slider and a bar chart.
    DialogDesc g;
    g.kind = 2;
    g.size = {640, 480};
    const uint32_t group = dialog_manager.create_desc_in_root(g);
    ASSERT_NE(group, 0u);
    DialogDesc s;
    s.kind = DialogSlider::kind_slider;
    s.offset = {100, 100};
    s.size = {200, 20};
    s.offset2 = {50, 0};
    s.size2 = {20, 0};
    s.border2 = {0, 0, 100, 0};
    s.textures[0][0] = dialog_res_sets.intern("TRACK");
    s.make_extra().ex_names[0][0] = dialog_res_sets.intern("THUMB");
    ASSERT_NE(dialog_manager.create_in(s, group), 0u);
    DialogDesc c;
    c.kind = DialogBarChartH::kind_bar_chart_h;
    c.offset = {100, 200};
    c.size = {200, 30};
    c.frames[0][1] = dialog_res_sets.intern("BAR");
    const uint32_t chart_id = dialog_manager.create_in(c, group);
    DialogBarChartH* chart = nullptr;
    ASSERT_TRUE(dialog_manager.find_bar_chart_h(chart_id, chart));
    chart->set_entry_count(2);
    chart->set_entry_rgba(0, 255, 0, 0, 255, 1); // red, a quarter
    chart->set_entry_rgba(1, 0, 255, 0, 255, 3); // green, the rest

    // The widgets: a button of one green sprite and a text box.
    solid("BTNTEX", 0xFF00FF00u, 40, 20);
    BmpRes sprites;
    sprites.count = 1;
    sprites.sprites = static_cast<SpriteRecord*>(MEM_GET_CLEAR(sizeof(SpriteRecord)));
    std::strcpy(sprites.sprites[0].name, "BTN");
    std::strcpy(sprites.sprites[0].texture, "BTNTEX");
    sprites.sprites[0].right = 39;
    sprites.sprites[0].bottom = 19;
    sprites.sprites[0].width = 40;
    sprites.sprites[0].height = 20;
    sprites.loaded = 1;
    Button2D button;
    ASSERT_EQ(button.setup(20, 20, &sprites, "BTN", nullptr, nullptr, nullptr, 1, 0, 0, 1, 1, 0),
              1);
    char text[32] = "Tavrin";
    TextBox2D box;
    box.create(100, 300, 300, text, 31, &system_font, 0xFFFFFFFFu, 0, 2, 0, 1, 0, 0, 0);

    dialog_manager.draw();
    button.draw(5, 7);
    box.draw(5, 1, 0, 7);

    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(sys3d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    sys3d.device->SetRenderTarget(0, back);
    sys3d.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    view2d.prepare();
    uint32_t w = 0;
    const std::vector<uint32_t> px = GlEngineDevice::read_back(back, w);
    back->Release();
    ASSERT_FALSE(px.empty());
    auto at = [&](int x, int y) { return px[size_t(y) * w + size_t(x)] & 0xFFFFFFu; };

    // The button's sprite covers 20..59 x 20..39.
    EXPECT_EQ(at(20, 20), 0x00FF00u);
    EXPECT_EQ(at(59, 39), 0x00FF00u);
    EXPECT_EQ(at(60, 30), 0u);
    EXPECT_EQ(at(40, 40), 0u);
    // The slider: a blue track 100..299, the red thumb 40 wide at value 50.
    const struct
    {
        int x;
        uint32_t rgb;
    } track[] = {{99, 0},          {100, 0x0000FFu}, {179, 0x0000FFu}, {180, 0xFF0000u},
                 {219, 0xFF0000u}, {220, 0x0000FFu}, {299, 0x0000FFu}, {300, 0}};
    for (const auto& t : track) {
        EXPECT_EQ(at(t.x, 110), t.rgb) << "slider x " << t.x;
        EXPECT_EQ(at(t.x, 100), t.rgb) << "slider top x " << t.x;
    }
    EXPECT_EQ(at(150, 99), 0u);
    EXPECT_EQ(at(150, 120), 0u);
    // The bar chart: the white centre piece tinted red for 100..149, green
    // for 150..299.
    const struct
    {
        int x;
        uint32_t rgb;
    } bar[] = {{99, 0},          {100, 0xFF0000u}, {149, 0xFF0000u},
               {150, 0x00FF00u}, {299, 0x00FF00u}, {300, 0}};
    for (const auto& b : bar)
        EXPECT_EQ(at(b.x, 215), b.rgb) << "chart x " << b.x;
    EXPECT_EQ(at(200, 199), 0u);
    EXPECT_EQ(at(200, 230), 0u);
    // The text box's glyphs light pixels in its line and nowhere else.
    int lit = 0, stray = 0;
    for (int y = 240; y < View2D::screen_height(); ++y)
        for (int x = 0; x < View2D::screen_width(); ++x) {
            if (at(x, y) == 0)
                continue;
            if (y >= 296 && y < 300 + system_font.line_height + 4 && x >= 98 && x < 300)
                ++lit;
            else
                ++stray;
        }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(stray, 0);
    button.destroy();
}

} // namespace
