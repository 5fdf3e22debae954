#include "en3d/VgaBuf.h"

#include "NullSys3DFixture.h"
#include "en/Input.h"
#include "en/Mousecr.h"
#include "en3d/PixelFormat.h"
#include "en3d/Vgalock.h"
#include "ilib/ErrorHandler.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"
#include "window/SystemCursor.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class VgaBufTest : public NullSys3DTest
{
protected:
    void SetUp() override
    {
        NullSys3DTest::SetUp();
        sys3d.level = 3;
        vga_display.attach(dev);
    }
    void TearDown() override
    {
        buf.free_surface();
        screen_buf.free_surface();
        vga_display.release();
        sys3d.level = 0;
        NullSys3DTest::TearDown();
    }

    uint32_t pixel32(int x, int y) { return buf.get_pixel(buf.bits + y * buf.pitch + x * 4); }

    VgaBuf buf;
};

} // namespace

TEST_F(VgaBufTest, CreateTakesFormatsFromTheSurface)
{
    EXPECT_EQ(vga_display.format, Sys3D::from_d3d_format(D3DFMT_X8R8G8B8));
    EXPECT_EQ(get_pixel_format(), vga_display.format);

    buf.create(32, 32, 0, 11);
    ASSERT_NE(buf.surface, nullptr);
    D3DSURFACE_DESC d{};
    buf.surface->GetDesc(&d);
    EXPECT_EQ(d.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(d.Pool, D3DPOOL_SCRATCH);
    EXPECT_EQ(buf.format, 11);
    EXPECT_EQ(buf.bytes_per_pixel, 4);

    buf.free_surface();
    buf.create(16, 8, 0, -1);
    EXPECT_EQ(buf.format, vga_display.format);
    EXPECT_EQ(buf.width, 16);
    EXPECT_EQ(buf.height, 8);
}

TEST_F(VgaBufTest, LockIsAFlagAndTheStackRestoresIt)
{
    buf.create(4, 4, 0, 11);
    buf.lock();
    buf.lock();
    buf.unlock();
    EXPECT_EQ(buf.locked, 0);

    buf.lock();
    buf.push_locked();
    buf.pop_locked();
    EXPECT_EQ(buf.locked, 1);
    buf.push_unlocked();
    EXPECT_EQ(buf.locked, 0);
    buf.push_locked();
    EXPECT_EQ(buf.locked, 1);
    buf.pop_locked();
    EXPECT_EQ(buf.locked, 0);
    buf.pop_unlocked();
    EXPECT_EQ(buf.locked, 1);

    // Replacing the surface of a locked buffer locks the new one.
    IDirect3DSurface9* other = nullptr;
    ASSERT_EQ(
        dev->CreateOffscreenPlainSurface(8, 2, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &other, nullptr),
        D3D_OK);
    uint8_t* old_bits = buf.bits;
    buf.replace_surface(other);
    other->Release();
    EXPECT_EQ(buf.locked, 1);
    EXPECT_NE(buf.bits, old_bits);
    EXPECT_EQ(buf.width, 8);
    EXPECT_GE(buf.pitch, 32);
    buf.unlock();
}

TEST_F(VgaBufTest, PalettizedDrawAndFill)
{
    buf.create(4, 2, 0, 11);
    buf.push_locked();
    buf.fill_rect(0, 0, 3, 1, 0x11223344u);
    EXPECT_EQ(get_pixel_format(), vga_display.format); // the display's format again

    std::vector<uint8_t> rgb(768, 0);
    rgb[3 * 1] = 0xAA;    // colour 1: red
    rgb[3 * 255 + 2] = 9; // colour 255: blue 9
    const uint8_t image[] = {2, 0, 1, 0, 1, 255};
    buf.draw_palettized(1, 1, image, rgb.data(), nullptr, nullptr, nullptr);
    EXPECT_EQ(pixel32(1, 1) & 0xFFFFFF, 0xAA0000u); // table built in the buffer's format
    EXPECT_EQ(pixel32(2, 1), 0x11223344u);          // 255 stays transparent
    EXPECT_EQ(pixel32(0, 1), 0x11223344u);

    VgaPalette pal;
    pal.init(rgb.data(), nullptr, nullptr, nullptr);
    pal.build_argb(true);
    EXPECT_EQ(pal.xlat32[1], 0xFFAA0000u);
    EXPECT_EQ(pal.xlat32[255], 0x00000009u);
    pal.build_argb(false);
    EXPECT_EQ(pal.xlat32[255], 0xFF000009u);
    const uint8_t image2[] = {1, 0, 1, 0, 255};
    pal.xlat32[255] = 0x12345678u;
    buf.draw_palettized(3, 0, image2, pal.rgb, pal.xlat8, pal.xlat16, pal.xlat32);
    EXPECT_EQ(pixel32(3, 0), 0x11223344u); // index 255 is skipped whatever the table holds
    buf.pop_locked();

    uint16_t ramp[3][256] = {};
    ramp[1][7] = 0xFFFF;
    EXPECT_EQ(VgaBuf::palette_component(ramp, 1, 7), 255);
    EXPECT_EQ(VgaBuf::palette_component(ramp, 3, 7), -1);
}

TEST_F(VgaBufTest, PaletteFileLoads)
{
    TempDir dir;
    ScopedChdir cd(dir.path());
    std::vector<uint8_t> file(776);
    for (size_t i = 0; i < file.size(); i++)
        file[i] = uint8_t(i * 3);
    std::FILE* f = std::fopen("PAL.RES", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    EXPECT_EQ(vga_display.load_palette("PAL.RES"), 1);
    EXPECT_EQ(vga_display.palette[255][0], file[773]);
    EXPECT_EQ(vga_display.palette[255][2], file[775]);
    EXPECT_EQ(vga_display.palette[0][0], file[8]);
    EXPECT_EQ(vga_display.palette[255][3], 0);
}

namespace {

// The boxes a palette load asked, and the answer they took: No, or Yes
// once after which the file is whole.
std::vector<std::string> palette_boxes;
bool mend_on_yes = false;

int answer_palette_box(const char* text, const char*, uint32_t)
{
    palette_boxes.emplace_back(text);
    if (!mend_on_yes)
        return plat::id_no;
    mend_on_yes = false;
    std::FILE* f = std::fopen("PAL.RES", "wb");
    const std::vector<uint8_t> whole(776, 0x42);
    std::fwrite(whole.data(), 1, whole.size(), f);
    std::fclose(f);
    return plat::id_yes;
}

} // namespace

TEST_F(VgaBufTest, ShortPaletteFileAsksToRetryAndKeepsThePalette)
{
    TempDir dir;
    ScopedChdir cd(dir.path());
    plat::set_box_answer_hook(answer_palette_box);
    for (size_t size : {0, 8, 775, 776}) {
        SCOPED_TRACE(size);
        palette_boxes.clear();
        for (auto& entry : vga_display.palette)
            entry[0] = entry[1] = entry[2] = 7;
        dir.write("PAL.RES", std::string(size, '\x55'));
        const bool whole = size >= 776;
        EXPECT_EQ(vga_display.load_palette("PAL.RES"), whole ? 1 : 0);
        if (whole) {
            EXPECT_TRUE(palette_boxes.empty());
            EXPECT_EQ(vga_display.palette[255][2], 0x55);
            continue;
        }
        ASSERT_EQ(palette_boxes.size(), 1u);
        EXPECT_NE(palette_boxes[0].find("Error reading file"), std::string::npos);
        EXPECT_NE(palette_boxes[0].find("PAL.RES, Retry ?"), std::string::npos);
        // Not one byte of the missing colours reaches the palette.
        for (const auto& entry : vga_display.palette) {
            EXPECT_EQ(entry[0], 7);
            EXPECT_EQ(entry[2], 7);
        }
    }
    // Yes reads the file again: mended in between, it loads.
    palette_boxes.clear();
    dir.write("PAL.RES", std::string(100, '\x55'));
    mend_on_yes = true;
    EXPECT_EQ(vga_display.load_palette("PAL.RES"), 1);
    EXPECT_EQ(palette_boxes.size(), 1u);
    EXPECT_EQ(vga_display.palette[0][0], 0x42);
    plat::set_box_answer_hook(nullptr);
}

// A box nobody sees takes its default Yes: a short file that stays short
// ends after a few retries instead of asking for ever. (Past 50 questions
// the hook answers No, so that a loop that would not end fails the test.)
TEST_F(VgaBufTest, ShortPaletteNobodySeesEndsAfterAFewRetries)
{
    TempDir dir;
    ScopedChdir cd(dir.path());
    static int asked;
    asked = 0;
    plat::set_box_answer_hook([](const char*, const char*, uint32_t) {
        return ++asked < 50 ? plat::id_yes : plat::id_no;
    });
    dir.write("PAL.RES", std::string(100, '\x55'));
    EXPECT_EQ(vga_display.load_palette("PAL.RES"), 0);
    EXPECT_EQ(asked, unseen_retry_limit + 1);
    plat::set_box_answer_hook(nullptr);
}

TEST_F(VgaBufTest, ScreenGuardNestsAndRestores)
{
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(dev->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    screen_buf.attach(back);
    back->Release();
    screen_buf.lock();
    input.x = 12;
    input.y = 34;
    mousecr.hidden = 1;
    {
        VgaLock outer;
        EXPECT_EQ(screen_buf.locked, 0);
        EXPECT_EQ(mousecr.hidden, 0); // the game cursor is marked visible meanwhile
        int x, y;
        plat::get_cursor_pos(x, y);
        EXPECT_EQ(x, 12);
        EXPECT_EQ(y, 34);
        {
            VgaLock inner;
            EXPECT_EQ(screen_buf.locked, 0);
            plat::set_cursor_pos(50, 60); // the user moved the mouse in the box
        }
        EXPECT_EQ(screen_buf.locked, 0);
        EXPECT_EQ(mousecr.hidden, 0);
    }
    EXPECT_EQ(screen_buf.locked, 1);
    EXPECT_EQ(mousecr.hidden, 1);
    EXPECT_EQ(input.x, 50);
    EXPECT_EQ(input.y, 60);
    screen_buf.unlock();
    mousecr.hidden = 0; // the cursor tests that follow expect it shown

    // Before the device is up only the cursor steps run.
    sys3d.level = 1;
    screen_buf.lock();
    {
        VgaLock early;
        EXPECT_EQ(screen_buf.locked, 1);
    }
    screen_buf.unlock();
}
