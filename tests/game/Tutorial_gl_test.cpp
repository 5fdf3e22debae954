// The tutorial window on the gl device in a window of a private X server:
// one frame of a page drawn and read back, kept as "tutorial_window.png" in
// the test output folder. The frame, the Next face, its icon and the arrows
// are cells of one picture of known colours; the page text in the pack's
// font lights white pixels in the text box.
#include "flow/Tutorial.h"

#include "en/DisplayModes.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/Font2D.h"
#include "en2d/Layer2D.h"
#include "en2d/View2D.h"
#include "en3d/TexDir.h"
#include "flow/Game.h"
#include "support/GlEngineDevice.h"
#include "support/PngFile.h"
#include "support/TempDir.h"
#include "support/TutorialSprites.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The colour of a sprite's cell in the picture.
uint32_t cell_colour(const std::string& name)
{
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (name.rfind("bg_", 0) == 0)
        return 0xFF203070u;
    if (name.rfind("rect_", 0) == 0)
        return 0xFF30A040u;
    if (name == "next" || name == "min")
        return 0xFFC02020u;
    if (name.rfind("ar_", 0) == 0)
        return 0xFFE0E000u;
    return 0xFF808080u;
}

// On a failed CreateTexture the caller still gets a texture object, but one without a base or a
// name. The caller releases it in either case.
TextureBasic* sprite_picture()
{
    TextureBasic* t = texture_mgr.create_basic();
    IDirect3DTexture9* d = nullptr;
    const uint32_t side = tutorial_sprites::texture_size;
    if (sys3d.device->CreateTexture(side, side, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &d,
                                    nullptr) != D3D_OK)
        return t;
    D3DLOCKED_RECT r{};
    if (d->LockRect(0, &r, nullptr, 0) == D3D_OK) {
        for (uint32_t y = 0; y < side; ++y)
            for (uint32_t x = 0; x < side; ++x) {
                const uint32_t c = cell_colour(tutorial_sprites::at_cell(int(x), int(y)));
                // Rows are stepped by Pitch, not by 4 * side, because a locked texture's rows may
                // be padded.
                std::memcpy(static_cast<uint8_t*>(r.pBits) + y * uint32_t(r.Pitch) + 4 * x, &c, 4);
            }
        d->UnlockRect(0);
    }
    t->set_base(d, int32_t(side), int32_t(side), 1, Texture::kind_plain);
    d->Release();
    // The same name goes to tutorial_sprites::fill in draw_and_read, so the two must stay equal.
    t->set_name("TUTORTEX");
    return t;
}

// What the frame shows, as words the test matches.
std::string draw_and_read()
{
    // The working directory is the pack's folder while this runs, so relative names such as INT8X6
    // are looked up there. An early return gives a text that cannot match the expected line, and
    // so fails the test.
    ScopedChdir here(TAVRIN_DEMO_PACK_DIR);
    GlEngineDevice gl;
    if (const std::string why = gl.open("tutorial", 1024, 768, GlEngineDevice::Video::display);
        !why.empty())
        return "not up: " + why;
    // There is no break, so the last mode of the back buffer's size wins; with no match the
    // selection stays as it was.
    for (int m = 0; m < DisplayModes::count; ++m)
        if (display_modes.get(m)->width == int32_t(sys3d.present_params.BackBufferWidth) &&
            display_modes.get(m)->height == int32_t(sys3d.present_params.BackBufferHeight))
            display_modes.select(m);
    tex_dir.init();
    for (const char* ext : {".DDS", ".TGA", ".BMP", ".JPG"})
        tex_dir.add_extension(ext);
    tex_dir.add_folder("INT8X6", true, nullptr, false);
    tex_dir.rescan(true);
    texture_mgr.mip_levels = 1;
    // A font that fails to load does not stop the run: it only turns the final "text" word to 0.
    const bool font = system_font.load("font_verdana_10_bold", "CEN_12", 2, 1, 0) == 1;
    std::string seen;
    if (view2d.start() == 1) {
        TextureBasic* picture = sprite_picture();
        tutorial_sprites::fill(bmp_res_tutorial, "TUTORTEX");
        game.scenario = 7;
        const std::string text = "Position: 200, 150\nWidth: 420\nWelcome to the hotel.\n"
                                 "~end~\nPosition: 0, 0\nWidth: 300\nBye\n~end~\n~EOF~\n";
        tutorial.init();
        parse_tutorial_text(text.data(), text.size(), tutorial.pages);
        tutorial.next_page();
        // 1500 lies outside the 1024 by 768 screen on both axes, so the pointer rests on no
        // button.
        input.x = input.y = 1500;
        game_sys.last_frame_stamp = 0;

        IDirect3DSurface9* back = nullptr;
        sys3d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        sys3d.device->SetRenderTarget(0, back);
        // Cleared to opaque black, which the "outside" check relies on: a pixel nothing drew on
        // reads 0 once its alpha is masked off.
        sys3d.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        Layer2D::set_top();
        tutorial.frame();
        view2d.prepare();
        uint32_t w = 0;
        std::vector<uint32_t> px;
        if (back) {
            // read_back also fills in w, and the height is then px.size() / w. That division and
            // the pixel checks stay behind the empty test.
            px = GlEngineDevice::read_back(back, w);
            back->Release();
        }
        if (!px.empty()) {
            const std::filesystem::path out(TAVRIN_TEST_OUTPUT_DIR);
            // With an error code create_directories does not throw, so a folder that cannot be
            // made does not end the run here.
            std::error_code ec;
            std::filesystem::create_directories(out, ec);
            png_file::write((out / "tutorial_window.png").string(), w, uint32_t(px.size() / w), px);
            // Drops the alpha, so 0xFF203070 compares as 0x203070. There is no bounds check: each
            // coordinate used must lie inside the picture.
            auto at = [&](int x, int y) { return px[size_t(y) * w + size_t(x)] & 0xFFFFFFu; };
            const Tutorial::ButtonPlace& n = tutorial.next_button;
            const int32_t l = tutorial.x1, t = tutorial.y1, r = tutorial.x2, b = tutorial.y2;
            // The frame between the two faces and at its right, the face's middle, its icon,
            // the top-left arrow at phase 1, and black outside the window.
            const bool frame = at(l + 150, b - 40) == 0x203070u && at(r - 3, t + 30) == 0x203070u;
            const bool face = at(n.x + 60, n.y + 25) == 0x30A040u;
            const bool icon = at(n.x + 13, n.y + 12) == 0xC02020u;
            // The arrow sits outside the button: the sum comes to 21 pixels left of the button's
            // corner and 15 above it.
            const bool arrow = at(n.x + 5 - 29 + 3, n.y + 4 - 22 + 3) == 0xE0E000u;
            const bool outside = at(l - 40, t - 40) == 0 && at(r + 40, b + 40) == 0;
            int lit = 0;
            // Stops 61 rows above the bottom edge, which keeps the button strip out of the count.
            // For a window from x 200 to 619 the columns run from 220 to 597.
            for (int y = t; y < b - 61; ++y)
                for (int x = l + 20; x < r - 21; ++x)
                    lit += at(x, y) == 0xFFFFFFu;
            char line[160];
            // Each check is printed as 0 or 1, so a failed match shows which part of the window
            // went wrong.
            std::snprintf(line, sizeof line, "frame %d face %d icon %d arrow %d outside %d text %d",
                          frame, face, icon, arrow, outside, font && lit > 20);
            seen = line;
        } else {
            seen = "no picture read back";
        }
        // Torn down before gl.close(), while the device that the textures and the view were made
        // on is still there.
        tutorial.init();
        game.scenario = 0;
        bmp_res_tutorial.free();
        texture_mgr.release(picture);
        view2d.stop();
    } else {
        seen = "no 2D view";
    }
    system_font.release();
    texture_mgr.free();
    tex_dir.free();
    gl.close();
    display_modes.select(0);
    return seen;
}

using TutorialGlDeathTest = ::testing::Test;

// The "DeathTest" ending makes googletest run this suite ahead of the ordinary ones. The server is
// started in the parent and has to outlive the child that draws.
TEST_F(TutorialGlDeathTest, UnderAnXServerTheWindowShowsItsFrameFaceArrowsAndText)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    // The drawing happens in a child process, so the globals it changes never reach the other
    // tests. The child exits with 0 even when drawing failed; the line on stderr is what decides
    // the result. _Exit skips static destructors and exit handlers, hence the explicit flush
    // before it.
    EXPECT_EXIT(
        {
            const std::string seen = draw_and_read();
            std::fprintf(stderr, "%s\n", seen.c_str());
            std::fflush(stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "frame 1 face 1 icon 1 arrow 1 outside 1 text 1");
}

} // namespace
