#include "en3d/SysenDevice.h"

#include "NullSys3DFixture.h"
#include "d3dx9/ImageDecode.h"
#include "en/EngineDevice.h"
#include "en/Sysen.h"
#include "en3d/VgaBuf.h"
#include "support/Bytes.h"
#include "support/NullPixels.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <string>

namespace {

class ScreenshotTest : public NullSys3DTest
{
protected:
    NullPixels pixels; // the shots are of the cleared back buffer
    void SetUp() override
    {
        NullSys3DTest::SetUp();
        install_engine_device();
        // A reset in an earlier test may have left a surface of its device.
        sys3d.back_buffer = nullptr;
        ASSERT_EQ(dev->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &sys3d.back_buffer), D3D_OK);
        ASSERT_EQ(engine_device.attach_buffers(), 1);
    }
    void TearDown() override
    {
        engine_device.release_buffers();
        reset_engine_device();
        if (sys3d.back_buffer)
            sys3d.back_buffer->Release();
        sys3d.back_buffer = nullptr;
        NullSys3DTest::TearDown();
    }

    // The picture in a file, decoded as the texture loader does.
    static plat::DecodedImage picture(const std::string& path)
    {
        const std::string bytes = contents(path);
        plat::DecodedImage img;
        std::string error;
        EXPECT_TRUE(plat::decode_image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                       img, error))
            << path << ": " << error;
        return img;
    }
    static uint32_t texel(const plat::DecodedImage& img, int x, int y)
    {
        const uint8_t* p = img.data.data() + (size_t(y) * size_t(img.width) + size_t(x)) * 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    static bool near(uint32_t got, uint32_t want, int tol)
    {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > tol)
                return false;
        return true;
    }
};

// The engine's call writes the back buffer into the screenshot folder as
// JPEG, or BMP with the marker file; both open in the decoders and in a
// common viewer's tool when it is there.
TEST_F(ScreenshotTest, BackBufferGoesIntoTheScreenshotFolder)
{
    TempDir dir;
    ScopedChdir here(dir.path());
    const D3DRECT top = {0, 0, 1 << 12, 8};
    ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF3366CC, 1.0f, 0), D3D_OK);
    ASSERT_EQ(dev->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
    D3DSURFACE_DESC desc{};
    sys3d.back_buffer->GetDesc(&desc);

    game_sys.screenshot();
    dir.write("output_bmp.sys");
    game_sys.screenshot();
    struct Case
    {
        const char* file;
        int tolerance;
    } cases[] = {{"ScreenShot/Tavrin-000.JPG", 12}, {"ScreenShot/Tavrin-000.BMP", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const plat::DecodedImage img = picture(dir / c.file);
        ASSERT_EQ(uint32_t(img.width), desc.Width);
        ASSERT_EQ(uint32_t(img.height), desc.Height);
        EXPECT_TRUE(near(texel(img, 3, 2), 0xFFFFFF, c.tolerance));
        EXPECT_TRUE(near(texel(img, 5, int(desc.Height) - 3), 0x3366CC, c.tolerance))
            << std::hex << texel(img, 5, int(desc.Height) - 3);
        const std::string identify = "identify " + (dir / c.file) + " >/dev/null 2>&1";
        if (std::system("identify -version >/dev/null 2>&1") == 0) {
            EXPECT_EQ(std::system(identify.c_str()), 0);
        }
    }
    // No buffer to save: nothing is written, nothing is shown.
    engine_device.release_buffers();
    EXPECT_FALSE(engine_device.save_screen("ScreenShot\\x.BMP", true));
}

} // namespace
