/*
 * Saves pictures through jpeg_writer and reads the files back with libjpeg to check size, quality
 * and colours. The pictures are VgaBuf objects laid over plain vectors, so no surface is needed.
 * The fixture works in a temporary folder and replaces message boxes with a hook that records
 * their text. Failing saves are checked for the result 0, for the box shown or not shown, and for
 * leaving no file behind.
 */
#include "ensound/JpegWriter.h"

#include "d3d9/D3D9.h"
#include "en3d/PixelFormat.h"
#include "en3d/VgaBuf.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// Width and height stay 0 if the file could not be opened.
struct Decoded
{
    int width = 0, height = 0;
    int first_luma_quant = 0;
    std::vector<uint8_t> rgb;
};

// The order is libjpeg's: the quantisation tables are there after the header is read, the output
// size only after decompression starts.
Decoded read_back(const std::string& path)
{
    Decoded d;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return d;
    jpeg_decompress_struct c;
    jpeg_error_mgr err;
    // Must be set before the decompressor is created, because creating it already reports errors
    // through this handler.
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_stdio_src(&c, f);
    jpeg_read_header(&c, TRUE);
    d.first_luma_quant = c.quant_tbl_ptrs[0] ? c.quant_tbl_ptrs[0]->quantval[0] : 0;
    jpeg_start_decompress(&c);
    d.width = int(c.output_width);
    d.height = int(c.output_height);
    d.rgb.resize(size_t(d.width) * d.height * 3);
    while (c.output_scanline < c.output_height) {
        // output_scanline moves on with each read, so the row address is worked out anew from it.
        JSAMPROW row = &d.rgb[size_t(c.output_scanline) * d.width * 3];
        jpeg_read_scanlines(&c, &row, 1);
    }
    // Allowed only once all scanlines are read; the loop above sees to that.
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    std::fclose(f);
    return d;
}

// A buffer over our own pixels, without a surface.
struct Picture
{
    std::vector<uint8_t> pixels;
    VgaBuf buffer;

    // buffer.bits points into pixels, so the vector is sized first and must not be resized
    // afterwards.
    Picture(int w, int h, int32_t format, int bytes_per_pixel)
    {
        pixels.resize(size_t(w) * h * bytes_per_pixel);
        buffer.bits = pixels.data();
        // In bytes, without padding: 64 pixels of 4 bytes give 256.
        buffer.pitch = w * bytes_per_pixel;
        buffer.width = w;
        buffer.height = h;
        buffer.format = format;
        buffer.bytes_per_pixel = bytes_per_pixel;
    }
};

std::vector<std::string> boxes;
// Answers with the default for the box's style, so no test waits for a user.
int keep_box(const char* text, const char*, uint32_t style)
{
    boxes.emplace_back(text);
    return plat::default_answer(style);
}

class Jpeg : public testing::Test
{
protected:
    void SetUp() override
    {
        boxes.clear();
        plat::set_box_answer_hook(keep_box);
    }
    void TearDown() override { plat::set_box_answer_hook(nullptr); }
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
};

TEST_F(Jpeg, AWrittenPictureReadsBackAtQualityEighty)
{
    struct Case
    {
        const char* what;
        int32_t format;
        int bytes;
    } cases[] = {{"32-bit", 6, 4}, {"16-bit 565", 3, 2}, {"16-bit 555", 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture p(64, 48, c.format, c.bytes);
        const int32_t before = get_pixel_format();
        set_pixel_format(c.format);
        // Left half red, right half blue.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint8_t red[3] = {255, 0, 0}, blue[3] = {0, 0, 255};
                const uint32_t v = p.buffer.rgb_to_pixel(x < 32 ? red : blue);
                // Copies the low bytes of v, which come first on a little-endian machine; for the
                // 16-bit formats these two are the whole pixel.
                std::memcpy(&p.pixels[size_t(y) * p.buffer.pitch + size_t(x) * c.bytes], &v,
                            size_t(c.bytes));
            }
        // Put back before saving, so the writer cannot count on the global format matching the
        // buffer's own.
        set_pixel_format(before);
        ASSERT_EQ(jpeg_writer.save("SHOT.JPG", &p.buffer), 1);
        const Decoded d = read_back(dir / "SHOT.JPG");
        EXPECT_EQ(d.width, 64);
        EXPECT_EQ(d.height, 48);
        // Quality 80 scales the standard luminance table by 40 %: 16 becomes 6.
        EXPECT_EQ(d.first_luma_quant, 6);
        // Both samples, x = 5 and x = 60 on row 10, lie well away from the colour edge at x = 32.
        // The limits leave room for JPEG's losses.
        const uint8_t* left = &d.rgb[(10 * 64 + 5) * 3];
        const uint8_t* right = &d.rgb[(10 * 64 + 60) * 3];
        EXPECT_GT(left[0], 230);
        EXPECT_LT(left[2], 30);
        EXPECT_GT(right[2], 230);
        EXPECT_LT(right[0], 30);
        EXPECT_EQ(get_pixel_format(), before);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(Jpeg, WiderThan4096PixelsIsWritten)
{
    Picture p(5000, 2, 6, 4);
    EXPECT_EQ(jpeg_writer.save("WIDE.JPG", &p.buffer), 1);
    EXPECT_EQ(read_back(dir / "WIDE.JPG").width, 5000);
}

TEST_F(Jpeg, AFolderThatDoesNotExistGivesZero)
{
    Picture p(8, 8, 6, 4);
    EXPECT_EQ(jpeg_writer.save("NOWHERE\\SHOT.JPG", &p.buffer), 0);
    // A file that cannot be created is reported by the result alone, unlike an error from the
    // library.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Jpeg, ALibraryErrorShowsABoxAndLeavesNoFile)
{
    Picture p(0, 0, 6, 4); // an empty image: the library refuses it
    std::vector<uint8_t> one(4);
    // With no pixels the vector may hand out a null pointer; this gives the buffer a real address,
    // so that only the size is wrong.
    p.buffer.bits = one.data();
    EXPECT_EQ(jpeg_writer.save("EMPTY.JPG", &p.buffer), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "EMPTY.JPG"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("EMPTY.JPG"), std::string::npos);
    EXPECT_EQ(boxes[0].find("decompress image error"), std::string::npos);
}

} // namespace
