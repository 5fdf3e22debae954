// The texture base class and the alpha and memory queries the kinds share.
#include "en3d/Texture.h"

#include "en3d/TextureMgr.h"
#include "ilib/AsyncFile.h"

#include <cstring>

// The one starting reference belongs to whoever asked for the texture.
Texture::Texture()
    : base(nullptr), kind(0), refs(1), age(0), owner(nullptr), name{}, width(0), height(0),
      levels(0), alpha_kind_cache(-1), alpha_bits_cache(-1), pending(nullptr), urgency(0)
{}

// Nothing here takes the texture off the manager's lists; TextureMgr::release does that before it
// deletes.
Texture::~Texture()
{
    delete pending; // ends its read
    pending = nullptr;
    release_base();
}

void Texture::release_base()
{
    if (base) {
        base->Release();
        base = nullptr;
    }
}

void Texture::set_base(IDirect3DBaseTexture9* interface, int32_t w, int32_t h, int32_t level_count,
                       int32_t kind_code)
{
    // The new reference is taken before the old one is dropped, so that setting the interface
    // already held cannot destroy it in between. The caller keeps its own reference.
    if (interface)
        interface->AddRef();
    release_base();
    base = interface;
    width = w;
    height = h;
    levels = level_count;
    kind = kind_code;
    alpha_kind_cache = -1;
    alpha_bits_cache = -1;
}

void Texture::set_name(const char* text)
{
    if (!text)
        text = "";
    // The owner must be told while name still holds the old text, because it finds the list entry
    // by that name. Its own cut of the new name has to match the one below, or the sorted list
    // would be out of step with the stored names.
    if (owner)
        owner->rename(this, text);
    std::strncpy(name, text, name_size);
    name[name_size] = 0;
}

bool Texture::is_ready() const
{
    if (!base)
        return false;
    // A finished read counts as ready only without an error, and stays pending until
    // TextureMgr::process_loads takes it. A texture with no base, or with a failed read, is
    // neither ready nor loading.
    return !pending || (pending->done && pending->error == AsyncFile::error_none);
}

bool Texture::is_loading() const
{
    return pending && !pending->done;
}

void Texture::hurry(int32_t priority)
{
    if (!pending)
        return;
    urgency = 2;
    pending->set_priority(priority);
}

bool Texture::alpha_early(int32_t cache, int32_t* out, bool desc_ok)
{
    // The order matters: a cached answer wins even during a load. The callers store -2 but not -1,
    // so a loading texture is asked again later, while "cannot tell" stays until set_base clears
    // the caches. A false return means that the caller has to work out the answer itself.
    if (cache != -1) {
        *out = cache;
        return true;
    }
    if (is_loading()) {
        *out = -1;
        return true;
    }
    if (!is_ready() || !desc_ok) {
        *out = -2;
        return true;
    }
    return false;
}

namespace {

bool opaque_format(D3DFORMAT f)
{
    switch (f) {
    case D3DFMT_R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_R3G3B2:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_P8:
        return true;
    default:
        return false;
    }
}

uint16_t read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Whether one texel lets something through; bytes per texel in *step.
bool see_through(D3DFORMAT f, const uint8_t* p)
{
    // Eight-bit alpha from 0xFC to 0xFF counts as opaque, so slight rounding in an image does not
    // make it see-through. Four-bit alpha must be the full 15, and one-bit alpha must be set.
    switch (f) {
    case D3DFMT_A8R8G8B8:
        return p[3] < 0xFC;
    case D3DFMT_A1R5G5B5:
        return (read16(p) & 0x8000) == 0;
    case D3DFMT_A4R4G4B4:
        return (read16(p) >> 12) < 0xF;
    case D3DFMT_A8:
        return p[0] < 0xFC;
    case D3DFMT_A8R3G3B2:
    case D3DFMT_A8P8:
        return (read16(p) >> 8) < 0xFC;
    default:
        return false;
    }
}

// Zero means the format is not scanned. The formats listed here must be the ones see_through
// knows, since an unknown one there reads as opaque.
int scanned_texel_bytes(D3DFORMAT f)
{
    switch (f) {
    case D3DFMT_A8R8G8B8:
        return 4;
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_A8P8:
        return 2;
    case D3DFMT_A8:
        return 1;
    default:
        return 0;
    }
}

int64_t level_bytes(const D3DSURFACE_DESC& d)
{
    const int64_t w = d.Width, h = d.Height;
    // Compressed levels are stored in blocks of 4 by 4 texels, and the smallest levels still take
    // one whole block: 2x2 in DXT1 is 8 bytes, and 64x32 in DXT5 is 16 * 8 * 16 = 2048.
    const int64_t blocks = (w / 4 > 1 ? w / 4 : 1) * (h / 4 > 1 ? h / 4 : 1);
    switch (d.Format) {
    case D3DFMT_DXT1:
        return blocks * 8;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        return blocks * 16;
    default:
        return w * h * d3d_format_bytes(d.Format);
    }
}

int32_t clamp32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

} // namespace

int32_t Texture::alpha_kind_2d(IDirect3DTexture9* texture)
{
    D3DSURFACE_DESC desc{};
    const bool desc_ok = texture && SUCCEEDED(texture->GetLevelDesc(0, &desc));
    int32_t early = 0;
    if (alpha_early(alpha_kind_cache, &early, desc_ok)) {
        if (early != -1)
            alpha_kind_cache = early;
        return early;
    }

    // The -2 stands, and is cached, for formats that are neither opaque nor scanned, such as the
    // compressed ones, and when the lock fails.
    int32_t result = -2;
    const int step = scanned_texel_bytes(desc.Format);
    if (opaque_format(desc.Format)) {
        result = 0;
    } else if (step > 0) {
        D3DLOCKED_RECT lr{};
        if (SUCCEEDED(texture->LockRect(0, &lr, nullptr, D3DLOCK_READONLY))) {
            result = 0;
            const uint8_t* row = static_cast<const uint8_t*>(lr.pBits);
            // Rows are stepped by Pitch because the driver may pad them beyond the texel data. The
            // first see-through texel ends both loops, and the unlock below is still reached.
            for (uint32_t y = 0; y < desc.Height && result == 0; ++y, row += lr.Pitch) {
                for (uint32_t x = 0; x < desc.Width; ++x) {
                    if (see_through(desc.Format, row + x * step)) {
                        result = 1;
                        break;
                    }
                }
            }
            texture->UnlockRect(0);
        }
    }
    alpha_kind_cache = result;
    return result;
}

int32_t Texture::alpha_bits_of(D3DFORMAT format, bool desc_ok)
{
    int32_t early = 0;
    if (alpha_early(alpha_bits_cache, &early, desc_ok)) {
        if (early != -1)
            alpha_bits_cache = early;
        return early;
    }
    // The answer comes from the format alone; no texel is read, so an image that is opaque
    // throughout still reports 8 bits in A8R8G8B8.
    int32_t bits = -1;
    switch (format) {
    case D3DFMT_DXT1:
    case D3DFMT_A1R5G5B5:
        bits = 1;
        break;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_A4R4G4B4:
        bits = 4;
        break;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A8:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_A8P8:
        bits = 8;
        break;
    default:
        if (opaque_format(format))
            bits = 0;
        break;
    }
    if (bits != -1)
        alpha_bits_cache = bits; // the formats that do not say are asked again
    return bits;
}

// ---- Queries shared by the kinds

namespace texture_detail {

int32_t memory_2d(IDirect3DTexture9* t)
{
    if (!t)
        return 0;
    int64_t sum = 0;
    const uint32_t n = t->GetLevelCount();
    for (uint32_t i = 0; i < n; ++i) {
        D3DSURFACE_DESC d{};
        // A level that cannot be described adds nothing instead of failing the whole sum.
        if (SUCCEEDED(t->GetLevelDesc(i, &d)))
            sum += level_bytes(d);
    }
    return clamp32(sum);
}

int32_t memory_cube(IDirect3DCubeTexture9* t)
{
    if (!t)
        return 0;
    int64_t sum = 0;
    const uint32_t n = t->GetLevelCount();
    for (uint32_t i = 0; i < n; ++i) {
        D3DSURFACE_DESC d{};
        if (SUCCEEDED(t->GetLevelDesc(i, &d)))
            sum += level_bytes(d) * 6;
    }
    return clamp32(sum);
}

D3DFORMAT level0_format(IDirect3DTexture9* t, bool* ok)
{
    // The zeroed description makes the result D3DFMT_UNKNOWN when the texture is null or the query
    // fails.
    D3DSURFACE_DESC d{};
    *ok = t && SUCCEEDED(t->GetLevelDesc(0, &d));
    return d.Format;
}

} // namespace texture_detail
