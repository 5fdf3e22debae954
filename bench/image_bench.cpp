// Image decoding speed in MB of texels: a 1024 x 1024 photo-like JPEG through
// our decoder beside libjpeg-turbo decoding the same file on its own, and a
// DXT5 and an A8R8G8B8 DDS with full mip chains.
#include "d3d9/D3D9.h"
#include "d3dx9/ImageDecode.h"
#include "d3dx9/JpegWrite.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace {

// Shared by both image makers, the libjpeg buffer and the byte counts. The DDS level count of 11
// belongs to this size, 1024 halving to 1 in ten steps, so change the two together.
constexpr int side = 1024;

std::vector<uint8_t> make_jpeg()
{
    plat::JpegImage image;
    image.width = side;
    image.height = side;
    image.quality = 85;
    // Three bytes a texel. The waves stay within 28 to 228, so the casts to a byte do not wrap;
    // the XOR term adds detail that changes at every texel.
    image.fill = [](uint32_t y, uint8_t* row, void*) {
        for (int x = 0; x < side; x++) {
            row[size_t(x) * 3] = uint8_t(128 + 100 * std::sin(x * 0.02 + int(y) * 0.01));
            row[size_t(x) * 3 + 1] = uint8_t((uint32_t(x) ^ y) & 0xFF);
            row[size_t(x) * 3 + 2] = uint8_t(128 + 100 * std::cos(int(y) * 0.03));
        }
    };
    std::vector<uint8_t> out;
    plat::jpeg_write_memory(out, image);
    return out;
}

void put32(std::vector<uint8_t>& b, uint32_t v)
{
    // Low byte first, as DDS stores its numbers: 124 becomes 7C 00 00 00.
    for (int i = 0; i < 4; i++)
        b.push_back(uint8_t(v >> (8 * i)));
}

// The magic and 31 numbers make 128 bytes before the texels. The order of the put32 calls is the
// header's layout, so a call added or dropped shifts all that follows.
std::vector<uint8_t> make_dds(bool dxt)
{
    std::vector<uint8_t> b = {'D', 'D', 'S', ' '};
    int levels = 11;
    put32(b, 124);
    put32(b, 0x21007);
    put32(b, side);
    put32(b, side);
    put32(b, 0);
    put32(b, 0);
    put32(b, uint32_t(levels));
    for (int i = 0; i < 11; i++)
        put32(b, 0);
    put32(b, 32);
    // The pixel format is named either by its four-character code or by 32 bits and four channel
    // masks; the fields of the way not used are zero.
    put32(b, dxt ? 0x4 : 0x41);
    put32(b, dxt ? uint32_t(D3DFMT_DXT5) : 0);
    put32(b, dxt ? 0 : 32);
    for (uint32_t m : {0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u})
        put32(b, dxt ? 0 : m);
    put32(b, 0x401008);
    for (int i = 0; i < 4; i++)
        put32(b, 0);
    // Sums every level from 1024 x 1024 down to 1 x 1, so the file holds the full chain its header
    // announces.
    size_t payload = 0;
    for (int l = 0; l < levels; l++)
        payload +=
            plat::format_level_size(dxt ? D3DFMT_DXT5 : D3DFMT_A8R8G8B8, side >> l, side >> l);
    b.resize(b.size() + payload, 0x5A);
    return b;
}

void BM_DecodeJpeg(benchmark::State& state)
{
    std::vector<uint8_t> file = make_jpeg();
    plat::DecodedImage img;
    std::string error;
    for (auto _ : state) {
        if (!plat::decode_jpeg(file.data(), file.size(), img, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(img.data.data());
    }
    // Counts four bytes a decoded texel, not the JPEG's size: 4,194,304 an iteration, the same as
    // in BM_LibjpegAlone, so the two rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * side * side * 4);
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);

// The library's own figure: decoding straight into a BGRX buffer.
void BM_LibjpegAlone(benchmark::State& state)
{
    std::vector<uint8_t> file = make_jpeg();
    std::vector<uint8_t> out(size_t(side) * side * 4);
    for (auto _ : state) {
        jpeg_decompress_struct d;
        jpeg_error_mgr err;
        // Set before the decompressor is created, since creation can already report errors. The
        // standard handler ends the process on a fatal one.
        d.err = jpeg_std_error(&err);
        jpeg_create_decompress(&d);
        jpeg_mem_src(&d, file.data(), (unsigned long)file.size());
        jpeg_read_header(&d, TRUE);
        // Must stand between reading the header, which sets the default colour space, and
        // starting. Four bytes a texel match the row stride below.
        d.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&d);
        while (d.output_scanline < d.output_height) {
            JSAMPROW r = out.data() + size_t(d.output_scanline) * side * 4;
            jpeg_read_scanlines(&d, &r, 1);
        }
        jpeg_finish_decompress(&d);
        jpeg_destroy_decompress(&d);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * side * side * 4);
}
BENCHMARK(BM_LibjpegAlone)->Unit(benchmark::kMillisecond);

void BM_DecodeDds(benchmark::State& state)
{
    std::vector<uint8_t> file = make_dds(state.range(0) != 0);
    plat::DecodedImage img;
    std::string error;
    for (auto _ : state) {
        if (!plat::decode_dds(file.data(), file.size(), img, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(img.data.data());
    }
    // Leaves out the 128 bytes of magic and header. For DXT5 this counts compressed bytes, a
    // quarter of the A8R8G8B8 size per texel at the large levels.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size() - 128));
}
BENCHMARK(BM_DecodeDds)->Arg(1)->ArgName("dxt5")->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
