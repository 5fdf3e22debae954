// What the gallery and photo tests share: a user folder in a temporary
// folder, a null device whose render target is white, and JPEG reads.
#pragma once

#include "d3d9/D3D9.h"
#include "en/UserFolder.h"
#include "en3d/Sys3D.h"
#include "support/NullPixels.h"
#include "support/NullSys3D.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace photo_test {

// Rows of RGB bytes without padding. An unopened file leaves the size 0 and rgb empty, so red must
// not be called then.
struct Jpeg
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // x and y must lie inside the picture; nothing checks them. In a picture 512 wide, (10,10) is
    // byte (10 * 512 + 10) * 3 = 15390.
    int red(int x, int y) const { return rgb[(size_t(y) * width + x) * 3]; }
};

inline Jpeg read_jpeg(const std::string& path)
{
    Jpeg d;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return d;
    jpeg_decompress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_stdio_src(&c, f);
    jpeg_read_header(&c, TRUE);
    jpeg_start_decompress(&c);
    d.width = int(c.output_width);
    d.height = int(c.output_height);
    d.rgb.resize(size_t(d.width) * d.height * 3);
    while (c.output_scanline < c.output_height) {
        JSAMPROW row = &d.rgb[size_t(c.output_scanline) * d.width * 3];
        jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    std::fclose(f);
    return d;
}

// Binary mode keeps line ends as they are in the file. A missing file gives an empty string.
inline std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Points the global user_folder at a temporary folder for each test. A derived fixture with its
// own SetUp or TearDown has to call these.
class UserFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::memcpy(saved_, user_folder, sizeof saved_);
        // The slash at the end lets relative names be appended directly.
        std::snprintf(user_folder, sizeof user_folder, "%s/", dir.path().c_str());
        IDirect3DSurface9* target = nullptr;
        if (sys3d.device && sys3d.device->GetRenderTarget(0, &target) == D3D_OK) {
            sys3d.device->ColorFill(target, nullptr, 0xFFFFFFFFu);
            // GetRenderTarget adds a reference to the surface, which is given back here.
            target->Release();
        }
    }
    void TearDown() override { std::memcpy(user_folder, saved_, sizeof saved_); }
    std::string at(const std::string& rel) const { return dir / rel; }
    bool exists(const std::string& rel) const { return std::filesystem::exists(at(rel)); }

    // The photos are the screen's pixels: the white fill and its copies.
    NullPixels pixels;
    NullSys3D device;
    TempDir dir;
    // As large as user_folder itself, so the whole array is saved and restored.
    char saved_[sizeof user_folder] = {};
};

} // namespace photo_test
