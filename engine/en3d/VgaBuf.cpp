/*
 * Wraps Direct3D 9 surfaces so that 2D code can write their pixels directly. VgaDisplay::attach
 * finds the display's pixel format and selects it globally; a VgaBuf then takes its size, format
 * and bytes per pixel from its own surface. Drawing needs bits and pitch, which lock() fills in,
 * and the push and pop calls change the lock state for a while and then put it back. Colours pass
 * through the shared pixel format, so drawing selects the buffer's format first. VgaPalette owns
 * copies of a palette and its translation tables, which can be handed to draw_palettized.
 */
#include "en3d/VgaBuf.h"

#include "en3d/Blit.h"
#include "en3d/PixelFormat.h"
#include "en3d/Sys3D.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Mem.h"
#include "win32/FileIo.h"

#include <cstring>

VgaDisplay vga_display;
VgaBuf screen_buf;
VgaBuf depth_buf;
VgaBuf capture_buf;

// ---- VgaDisplay ----

VgaDisplay::VgaDisplay() : state(0), device(nullptr), palette{}, format(-1) {}

VgaDisplay::~VgaDisplay()
{
    release();
}

int32_t VgaDisplay::attach(IDirect3DDevice9* d)
{
    // The display holds its own reference to the device, which release() gives back.
    device = d;
    if (device)
        device->AddRef();
    state = 3;
    format = -1;
    D3DDISPLAYMODE mode{};
    if (device && device->GetDisplayMode(0, &mode) == D3D_OK)
        format = Sys3D::from_d3d_format(mode.Format);
    // The mode query can fail or report a format with no equivalent here. Format 3 is then used,
    // so that the tables below are still built for a real format.
    if (format == -1) {
        error_handler.error_box("Cannot determine the pixel format of this display mode.");
        format = 3;
    }
    set_pixel_format(format);
    build_shade_tables(format);
    return 1;
}

void VgaDisplay::release()
{
    if (device)
        device->Release();
    device = nullptr;
    state = 0;
}

int32_t VgaDisplay::load_palette(const char* name)
{
    uint8_t rgb[768];
    // The smallest file accepted is 8 + 768 = 776 bytes; a longer one passes and its tail is
    // ignored.
    constexpr int32_t whole = 8 + int32_t(sizeof rgb);
    int unseen = 0;
    // Each turn opens the file afresh, so a file replaced while the question is on screen is seen
    // by the retry. The colours go to a local array first, which leaves palette untouched on each
    // failing path.
    for (;;) {
        File file;
        file.open(name, 1, 0);
        if (file.size() >= whole) {
            // A failed read has asked its own question.
            if (file.seek(8, plat::seek_begin) != 8 || !file.read(rgb, sizeof rgb))
                return 0;
            break;
        }
        // A short file is a read error; on No the palette stays as it was,
        // never a palette of the bytes that were not there.
        if (!file.retry_short_read(0, unseen))
            return 0;
    }
    for (int i = 0; i < 256; i++) {
        palette[i][0] = rgb[i * 3];
        palette[i][1] = rgb[i * 3 + 1];
        palette[i][2] = rgb[i * 3 + 2];
    }
    palette_hook();
    return 1;
}

// ---- VgaBuf ----

VgaBuf::VgaBuf()
    : surface(nullptr), locked(0), bits(nullptr), pitch(0), lock_bits(nullptr), lock_pitch(0),
      width(0), height(0), format(-1), bytes_per_pixel(0), lock_stack(0)
{}

VgaBuf::~VgaBuf()
{
    release();
}

void VgaBuf::refresh_from_desc()
{
    // Without a surface, or when the query fails, the fields keep their earlier values.
    D3DSURFACE_DESC desc{};
    if (!surface || surface->GetDesc(&desc) != D3D_OK)
        return;
    format = Sys3D::from_d3d_format(desc.Format);
    width = int32_t(desc.Width);
    height = int32_t(desc.Height);
    bytes_per_pixel = d3d_format_bytes(desc.Format);
}

void VgaBuf::create(int32_t w, int32_t h, int32_t, int32_t fmt)
{
    D3DFORMAT d3d_format = Sys3D::to_d3d_format(fmt == -1 ? vga_display.format : fmt);
    // The buffer must hold no surface on entry, since the pointer is overwritten. The requested
    // size and format stand only until refresh_from_desc replaces them with what the new surface
    // reports.
    surface = nullptr;
    HRESULT hr = D3DERR_INVALIDCALL;
    if (sys3d.device)
        hr = sys3d.device->CreateOffscreenPlainSurface(uint32_t(w), uint32_t(h), d3d_format,
                                                       D3DPOOL_SCRATCH, &surface, nullptr);
    locked = 0;
    lock_stack = 0;
    format = fmt;
    width = w;
    height = h;
    bytes_per_pixel = d3d_format_bytes(d3d_format);
    if (hr == D3D_OK)
        refresh_from_desc();
    else
        surface = nullptr;
}

void VgaBuf::attach(IDirect3DSurface9* s)
{
    surface = s;
    if (surface)
        surface->AddRef();
    locked = 0;
    lock_stack = 0;
    refresh_from_desc();
}

void VgaBuf::replace_surface(IDirect3DSurface9* s)
{
    // The old surface must be unlocked before its reference goes, and locking again afterwards
    // makes bits and pitch point into the new one. lock_stack is left alone, so pushes made before
    // the swap still pair with their pops.
    int32_t was_locked = locked;
    if (locked)
        unlock();
    if (surface)
        surface->Release();
    surface = s;
    if (surface)
        surface->AddRef();
    if (was_locked)
        lock();
    else
        refresh_from_desc();
}

void VgaBuf::free_surface()
{
    if (surface)
        surface->Release();
    surface = nullptr;
}

void VgaBuf::lock()
{
    if (locked)
        return;
    if (surface) {
        D3DLOCKED_RECT r{};
        HRESULT hr = surface->LockRect(&r, nullptr, D3DLOCK_NOSYSLOCK);
        if (hr != D3D_OK)
            error_handler.fatal("Cannot lock surface %x", uint32_t(hr));
        lock_bits = bits = static_cast<uint8_t*>(r.pBits);
        lock_pitch = pitch = r.Pitch;
    }
    // The flag is set even without a surface, so that nested push and pop calls stay balanced;
    // bits is not updated in that case.
    locked = 1;
    if (surface)
        refresh_from_desc();
}

void VgaBuf::unlock()
{
    if (!locked)
        return;
    if (surface)
        surface->UnlockRect();
    locked = 0;
}

void VgaBuf::push_unlocked()
{
    // lock_stack is a shift register with the newest state in bit 0. Starting locked with stack 0,
    // a push gives 1 and unlocks, and a nested push gives 2. The first pop reads 0 and stays
    // unlocked, the second reads 1 and locks again. It holds 16 states; a seventeenth push drops
    // the oldest.
    lock_stack = uint16_t(lock_stack << 1 | (locked ? 1 : 0));
    if (locked)
        unlock();
}

void VgaBuf::pop_unlocked()
{
    bool was = lock_stack & 1;
    lock_stack = uint16_t(lock_stack >> 1);
    if (was)
        lock();
}

void VgaBuf::push_locked()
{
    lock_stack = uint16_t(lock_stack << 1 | (locked ? 1 : 0));
    if (!locked)
        lock();
}

void VgaBuf::pop_locked()
{
    // The mirror of pop_unlocked: only a buffer that was unlocked before the push needs a change
    // here.
    bool was = lock_stack & 1;
    lock_stack = uint16_t(lock_stack >> 1);
    if (!was)
        unlock();
}

uint32_t VgaBuf::get_pixel(const void* address) const
{
    // Bytes are joined lowest first, so 0x1F, 0xF8 in a 2-byte format gives 0xF81F. Reading
    // bytewise also works at odd addresses, which 3-byte pixels produce. The fourth byte is
    // widened before its shift, because 24 places would run into the sign bit of an int.
    const auto* p = static_cast<const uint8_t*>(address);
    switch (bytes_per_pixel) {
    case 2:
        return uint32_t(p[0] | p[1] << 8);
    case 3:
        return uint32_t(p[0] | p[1] << 8 | p[2] << 16);
    case 4:
        return uint32_t(p[0] | p[1] << 8 | p[2] << 16) | uint32_t(p[3]) << 24;
    default:
        return 0;
    }
}

uint32_t VgaBuf::rgb_to_pixel(const uint8_t* rgb) const
{
    // pack_color takes red in the low byte: 0x10, 0x20, 0x30 is passed as 0x302010. map_color
    // unpacks in the same order.
    return pack_color(uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16);
}

void VgaBuf::map_color(uint32_t pixel, uint8_t* rgb) const
{
    uint32_t c = unpack_color(pixel);
    rgb[0] = uint8_t(c);
    rgb[1] = uint8_t(c >> 8);
    rgb[2] = uint8_t(c >> 16);
}

void VgaBuf::palette_to_table16(const uint8_t* rgb, int32_t count, uint16_t* out) const
{
    for (int32_t i = 0; i < count; i++)
        out[i] = uint16_t(rgb_to_pixel(rgb + i * 3));
}

void VgaBuf::palette_to_table32(const uint8_t* rgb, int32_t count, uint32_t* out) const
{
    for (int32_t i = 0; i < count; i++)
        out[i] = rgb_to_pixel(rgb + i * 3);
}

int32_t VgaBuf::palette_component(const uint16_t ramp[3][256], int16_t channel, int32_t index)
{
    // The ramp holds 16-bit levels and the high byte is the 8-bit one, so 0xABCD gives 0xAB. An
    // index outside the ramp gives -1, which no real level can be.
    if (channel < 0 || channel > 2 || index < 0 || index > 255)
        return -1;
    return ramp[channel][index] >> 8;
}

void VgaBuf::select_format() const
{
    if (get_pixel_format() != format)
        set_pixel_format(format);
}

void VgaBuf::fill_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t value)
{
    // The value is already a pixel in this buffer's format. Pixel sizes other than 2 to 4 bytes
    // draw nothing, and the display's format is selected again before returning.
    select_format();
    if (bytes_per_pixel >= 2 && bytes_per_pixel <= 4)
        blit_fill(bits, pitch, x1, y1, x2, y2, value);
    if (format != vga_display.format)
        set_pixel_format(vga_display.format);
}

void VgaBuf::draw_palettized(int32_t x, int32_t y, const void* image, const uint8_t* rgb,
                             const uint8_t*, const uint16_t* xlat16, const uint32_t* xlat32)
{
    select_format();
    if (bytes_per_pixel == 2) {
        uint16_t table[256];
        // A missing table is built on the stack for this one call, which costs 256 conversions;
        // callers that draw often should pass their own.
        if (!xlat16) {
            palette_to_table16(rgb, 256, table);
            xlat16 = table;
        }
        blit_keyed16(bits, pitch, x, y, image, xlat16);
    } else if (bytes_per_pixel == 3 || bytes_per_pixel == 4) {
        uint32_t table[256];
        if (!xlat32) {
            palette_to_table32(rgb, 256, table);
            xlat32 = table;
        }
        if (bytes_per_pixel == 3)
            blit_keyed24(bits, pitch, x, y, image, xlat32);
        else
            blit_keyed32(bits, pitch, x, y, image, xlat32);
    }
}

// ---- VgaPalette ----

namespace {

template <typename T> T* copy_block(const T* source, size_t bytes)
{
    if (!source)
        return nullptr;
    auto* block = static_cast<T*>(MEM_GET(uint32_t(bytes)));
    std::memcpy(block, source, bytes);
    return block;
}

} // namespace

void VgaPalette::init(const uint8_t* src_rgb, const uint8_t* src8, const uint16_t* src16,
                      const uint32_t* src32)
{
    // The old blocks go first, so the sources must not point into this palette's own tables.
    free();
    if (!src_rgb)
        return;
    // Each table has 256 entries: three bytes per colour in rgb, then one, two and four bytes per
    // entry in the others.
    rgb = copy_block(src_rgb, 768);
    xlat8 = copy_block(src8, 256);
    xlat16 = copy_block(src16, 512);
    xlat32 = copy_block(src32, 1024);
}

void VgaPalette::build_argb(bool transparent_255)
{
    if (!rgb)
        return;
    if (!xlat32)
        xlat32 = static_cast<uint32_t*>(MEM_GET(1024));
    // Red goes to bits 16 to 23, so 0x10, 0x20, 0x30 becomes 0xFF102030. As entry 255 with
    // transparency it ends as 0x00102030, its colour kept and only the alpha cleared.
    for (int i = 0; i < 256; i++)
        xlat32[i] = 0xFF000000u | uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 |
                    rgb[i * 3 + 2];
    if (transparent_255)
        xlat32[255] &= 0x00FFFFFFu;
}

void VgaPalette::free()
{
    for (void* block : {static_cast<void*>(rgb), static_cast<void*>(xlat8),
                        static_cast<void*>(xlat16), static_cast<void*>(xlat32)})
        if (block)
            MEM_DEL(block);
    // Null pointers let a second call, or the destructor after an explicit free(), do nothing.
    rgb = xlat8 = nullptr;
    xlat16 = nullptr;
    xlat32 = nullptr;
}
