// An item preview of the pack's bed drawn into its texture on the gl device
// in a window of a private X server: the picture, kept as
// "preview_bed.png" in the test output folder, shows the bed from its middle
// on the black it was cleared to, and the frame's back buffer is the
// device's target again afterwards.
#include "InnGlScene.h"

#include "build/PreviewObject.h"
#include "en3d/Texture.h"
#include "items/Item.h"
#include "items/ItemTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class PreviewScene : public inn_gl::InnGlScene
{
public:
    std::string open() { return InnGlScene::open("preview"); }

    std::string run()
    {
        if (!draw_to_back_buffer())
            return "no back buffer";
        const int32_t bed = item_res.find("DEMO\\BED01");
        if (!bed)
            return "no bed in the pack";
        PreviewObjectItem p;
        p.setup(0, 0, 127, 127, bed, false);
        const auto* shown = dynamic_cast<const Item*>(p.shown);
        if (!shown || !shown->actor)
            return "the bed has no model";
        CameraView v{};
        p.get_camera_state(v);
        v.distance = 260.0f;
        v.pitch = 1.2f;
        p.set_camera_state(v);
        p.draw();
        IDirect3DSurface9* target = nullptr;
        sys3d.device->GetRenderTarget(0, &target);
        const bool restored = target == back;
        if (target)
            target->Release();
        IDirect3DSurface9* surface = nullptr;
        if (!p.get_texture() || p.get_texture()->texture->GetSurfaceLevel(0, &surface) != D3D_OK)
            return "no texture surface";
        uint32_t w = 0;
        const std::vector<uint32_t> px = GlEngineDevice::read_back(surface, w);
        surface->Release();
        if (px.empty())
            return "no picture read back";
        const std::filesystem::path out(TAVRIN_TEST_OUTPUT_DIR);
        std::error_code ec;
        std::filesystem::create_directories(out, ec);
        png_file::write((out / "preview_bed.png").string(), w, w, px);
        auto rgb = [&](uint32_t x, uint32_t y) {
            const uint32_t c = px[size_t(y) * w + x];
            return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF);
        };
        // The bed's cover, reddish, over a good part of the picture (its
        // model starts at its first cell, the picture's middle); the
        // corners as cleared.
        size_t lit = 0;
        for (uint32_t c : px)
            lit += ((c >> 16) & 0xFF) > (c & 0xFF) + 40 ? 1 : 0;
        const bool middle = lit * 20 > px.size();
        const bool corners =
            rgb(1, 1) == 0 && rgb(w - 2, 1) == 0 && rgb(1, w - 2) == 0 && rgb(w - 2, w - 2) == 0;
        char line[96];
        std::snprintf(line, sizeof line, "side %u middle %d corners %d restored %d", w, middle,
                      corners, restored);
        return line;
    }
};

using PreviewGlDeathTest = ::testing::Test;

TEST_F(PreviewGlDeathTest, TheBedIsDrawnIntoItsPreviewTexture)
{
    inn_gl::expect_run_shows<PreviewScene>("side 128 middle 1 corners 1 restored 1");
}

} // namespace
