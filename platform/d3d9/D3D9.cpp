// Back-end choice and the format and vertex-format arithmetic that both
// back ends and the engine share.
#include "d3d9/D3D9.h"

#include "d3d9/Backends.h"
#include "win32/MsgBox.h"

#include <atomic>

namespace {
// The value automatic stands for no override; atomic, so it can be set and read from different
// threads.
std::atomic<D3D9Backend> g_forced{D3D9Backend::automatic};
} // namespace

void d3d9_force_backend(D3D9Backend backend)
{
    g_forced.store(backend);
}

D3D9Backend d3d9_chosen_backend()
{
    // Read once, so that the test and the returned value agree even if another thread changes the
    // override meanwhile.
    const D3D9Backend forced = g_forced.load();
    if (forced != D3D9Backend::automatic)
        return forced;
    return plat::is_headless() ? D3D9Backend::null : D3D9Backend::gl;
}

IDirect3D9* Direct3DCreate9(uint32_t sdk_version)
{
    if (sdk_version != D3D_SDK_VERSION)
        return nullptr;
    // A forced gl also ends in the null back end when the OpenGL one cannot start, so a caller
    // cannot take gl for granted.
    if (d3d9_chosen_backend() == D3D9Backend::gl) {
        if (IDirect3D9* d3d = d3d9_create_gl())
            return d3d;
    }
    return d3d9_create_null();
}

uint32_t d3d9_fvf_stride(uint32_t fvf)
{
    uint32_t size = 0;
    // The position codes are values, not separate bits, so they are compared after masking. For
    // blend weights D3DFVF_XYZB1 gives (6 - 4) / 2 = 1 weight and 16 bytes, D3DFVF_XYZB5 gives 5
    // weights and 32 bytes.
    const uint32_t pos = fvf & D3DFVF_POSITION_MASK;
    if (pos == D3DFVF_XYZ)
        size = 12;
    else if (pos == D3DFVF_XYZRHW || pos == D3DFVF_XYZW)
        size = 16;
    else if (pos >= D3DFVF_XYZB1 && pos <= D3DFVF_XYZB5)
        size = 12 + 4 * ((pos - D3DFVF_XYZRHW) / 2); // one float per blend weight
    else if (pos != 0)
        return 0;
    if (fvf & D3DFVF_NORMAL)
        size += 12;
    if (fvf & D3DFVF_PSIZE)
        size += 4;
    if (fvf & D3DFVF_DIFFUSE)
        size += 4;
    if (fvf & D3DFVF_SPECULAR)
        size += 4;
    const uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The four-bit count can hold up to 15, but only 8 sets have size bits.
    if (sets > 8)
        return 0;
    for (uint32_t i = 0; i < sets; ++i) {
        // Indexed by the two-bit size code, whose order is 2, 3, 4, 1 floats. Position, normal and
        // one set of code 0 add up to 12 + 12 + 8 = 32 bytes.
        static constexpr uint32_t floats[4] = {2, 3, 4, 1};
        size += 4 * floats[(fvf >> (16 + 2 * i)) & 3];
    }
    return size;
}

uint32_t d3d9_texel_bytes(D3DFORMAT fmt)
{
    switch (fmt) {
    case D3DFMT_R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_P8:
    case D3DFMT_L8:
    case D3DFMT_A4L4:
        return 1;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_A8P8:
    case D3DFMT_A8L8:
    case D3DFMT_V8U8:
    case D3DFMT_L6V5U5:
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D15S1:
    case D3DFMT_D16:
    case D3DFMT_L16:
    case D3DFMT_INDEX16:
    case D3DFMT_R16F:
        return 2;
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_G16R16:
    case D3DFMT_A2R10G10B10:
    case D3DFMT_X8L8V8U8:
    case D3DFMT_Q8W8V8U8:
    case D3DFMT_V16U16:
    case D3DFMT_D32:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
    case D3DFMT_INDEX32:
    case D3DFMT_G16R16F:
    case D3DFMT_R32F:
        return 4;
    case D3DFMT_A16B16G16R16:
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_G32R32F:
        return 8;
    case D3DFMT_A32B32G32R32F:
        return 16;
    // Unknown formats end here too, so their pitch and level size come out as 0.
    default:
        return 0;
    }
}

bool d3d9_format_is_dxt(D3DFORMAT fmt)
{
    return fmt == D3DFMT_DXT1 || fmt == D3DFMT_DXT2 || fmt == D3DFMT_DXT3 || fmt == D3DFMT_DXT4 ||
           fmt == D3DFMT_DXT5;
}

bool d3d9_format_is_depth(D3DFORMAT fmt)
{
    switch (fmt) {
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D32:
    case D3DFMT_D15S1:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D16:
        return true;
    default:
        return false;
    }
}

uint32_t d3d9_format_pitch(D3DFORMAT fmt, uint32_t width)
{
    if (d3d9_format_is_dxt(fmt)) {
        // Rounds up to whole blocks: a width of 5 takes 2 blocks, 16 bytes in DXT1 and 32 in the
        // others; a width of 0 still takes 1.
        const uint32_t blocks = width < 4 ? 1 : (width + 3) / 4;
        return blocks * (fmt == D3DFMT_DXT1 ? 8 : 16);
    }
    // Rows are packed without padding: 3 texels of D3DFMT_R8G8B8 take 9 bytes.
    return width * d3d9_texel_bytes(fmt);
}

uint32_t d3d9_format_level_size(D3DFORMAT fmt, uint32_t width, uint32_t height)
{
    if (d3d9_format_is_dxt(fmt)) {
        const uint32_t rows = height < 4 ? 1 : (height + 3) / 4;
        return d3d9_format_pitch(fmt, width) * rows;
    }
    return d3d9_format_pitch(fmt, width) * height;
}
