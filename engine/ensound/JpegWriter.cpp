#include "ensound/JpegWriter.h"

#include "d3d9/D3D9.h"
#include "d3dx9/JpegWrite.h"
#include "en3d/PixelFormat.h"
#include "en3d/VgaBuf.h"
#include "ilib/ErrorHandler.h"
#include "win32/Path.h"

#include <cstdio>
#include <string>

JpegWriter jpeg_writer;

namespace {

struct Rows
{
    VgaBuf* buffer;
    D3DGAMMARAMP ramp;
};

void fill_row(uint32_t y, uint8_t* row, void* context)
{
    const Rows* r = static_cast<const Rows*>(context);
    const VgaBuf* b = r->buffer;
    const uint16_t(*ramp)[256] = reinterpret_cast<const uint16_t(*)[256]>(&r->ramp);
    const uint8_t* p = b->bits + size_t(y) * size_t(b->pitch);
    for (int32_t x = 0; x < b->width; ++x, p += b->bytes_per_pixel, row += 3) {
        uint8_t rgb[3];
        b->map_color(b->get_pixel(p), rgb);
        for (int16_t c = 0; c < 3; ++c)
            row[c] = uint8_t(VgaBuf::palette_component(ramp, c, rgb[c]));
    }
}

} // namespace

int JpegWriter::save(const char* file_name, VgaBuf* buffer)
{
    if (!file_name || !buffer)
        return 0;
    const std::string path = plat::resolve_path(file_name);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    buffer->lock();
    const int32_t format_before = get_pixel_format();
    if (format_before != buffer->format)
        set_pixel_format(buffer->format);
    Rows rows{buffer, {}};
    if (vga_display.device) {
        vga_display.device->GetGammaRamp(0, &rows.ramp);
    } else {
        for (int i = 0; i < 256; ++i)
            rows.ramp.red[i] = rows.ramp.green[i] = rows.ramp.blue[i] = uint16_t(i * 257);
    }
    plat::JpegImage image;
    image.width = uint32_t(buffer->width > 0 ? buffer->width : 0);
    image.height = uint32_t(buffer->height > 0 ? buffer->height : 0);
    image.quality = quality;
    image.fill = fill_row;
    image.context = &rows;
    char error[256] = {};
    bool ok = buffer->bits && plat::jpeg_write_file(f, image, error, sizeof error);
    ok = std::fclose(f) == 0 && ok;
    if (format_before != buffer->format)
        set_pixel_format(format_before);
    buffer->unlock();
    if (!ok) {
        std::remove(path.c_str()); // no half-written picture stays behind
        error_handler.error_box("JPEG file %s : %s", file_name, error[0] ? error : "not written");
        return 0;
    }
    return 1;
}
