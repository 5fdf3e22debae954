/*
 * Keeps one camera's fog settings and turns them into device render states through the global
 * device object. Setters store values and mark what has become outdated; apply then sends the
 * table fog states, unless the applied draw flags forbid fog. The on flag records whether this
 * object enabled fog, so that disabling touches the device only when needed and refresh can bring
 * the device back in line.
 */
#include "en3d/Fog.h"

#include "en3d/Sys3D.h"
#include "en3d/TextureMgr.h"
#include "en3d/VShader.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t stale_fog = 0x200;

// The lookup kinds have no texture contents; their textures are never made.
bool create_lookup(Texture*& texture)
{
    texture = nullptr;
    return false;
}

void release_lookup(Texture*& texture)
{
    if (texture) {
        texture_mgr.release(texture);
        texture = nullptr;
    }
}

float distance(const D3DVECTOR& a, const D3DVECTOR& b)
{
    const float x = b.x - a.x, y = b.y - a.y, z = b.z - a.z;
    return std::sqrt(x * x + y * y + z * z);
}

} // namespace

Fog::Fog()
{
    // Clearing the raw bytes works only while the class has no virtual functions and no members
    // with constructors. The null pointers it leaves let the destructor run even if init never
    // did.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

Fog::~Fog()
{
    release();
}

void Fog::init()
{
    // The pointers are overwritten without a release, so init must not run while textures are
    // held.
    lookup1 = nullptr;
    lookup2 = nullptr;
    lookup1_ready = 0;
    lookup2_ready = 0;
    lookup1_height = 1;
    lookup1_width = 128;
    lookup2_height = 256;
    lookup2_width = 256;
    create_lookup(lookup1);
    create_lookup(lookup2);
    sys3d.set_rs_fogenable(0);
    on = 0;
    changed = 1;
}

void Fog::set_colour_range(uint32_t c, float s, float e)
{
    if (c != colour || s != start || e != end) {
        changed = 1;
    }
    if (c != colour) {
        // Only the colour makes this lookup outdated; a new start or end leaves it ready.
        lookup1_ready = 0;
        colour = c;
    }
    start = s;
    end = e;
    // Render states take 32-bit words, so the float's bits are passed: 1.0 goes as 0x3F800000.
    sys3d.set_rs_fogstart(std::bit_cast<uint32_t>(start));
    sys3d.set_rs_fogend(std::bit_cast<uint32_t>(end));
}

void Fog::set_height_params(uint32_t c, float a, float b, float cc, const D3DVECTOR& p0,
                            const D3DVECTOR& p1)
{
    // The points are looked at only when the colour or a factor changes.
    if (c == height_colour && a == height_a && b == height_b && cc == height_c) {
        return;
    }
    lookup2_ready = 0;
    height_colour = c;
    height_a = a;
    height_b = b;
    height_c = cc;
    const float span = distance(p0, p1);
    const float range = height_max - height_min;
    // Keeps the old bounds while the new ones fit inside and are of similar size. With bounds 0 to
    // 100 and span 100, points at 10 and 90 with span 80 pass at 0.8, while span 70 fails. The
    // zero tests guard the divisions and make the first call store its bounds.
    const bool keep = height_span != 0.0f && span != 0.0f && span / height_span >= 0.75f &&
                      height_span / span >= 0.75f && p0.z >= height_min && p1.z <= height_max &&
                      range != 0.0f && (p1.z - p0.z) / range >= 0.75f;
    if (!keep) {
        height_min = p0.z;
        height_max = p1.z;
        height_span = span;
    }
}

int Fog::supported_kinds()
{
    const D3DCAPS9& caps = sys3d.caps;
    int mask = 0;
    if (caps.RasterCaps & D3DPRASTERCAPS_DITHER) {
        mask |= kind_table;
    }
    // The major version sits in bits 8 to 15: 0xFFFE0200 gives 2.
    if (((caps.VertexShaderVersion >> 8) & 0xFF) >= 1 &&
        (caps.TextureCaps & D3DPTEXTURECAPS_PERSPECTIVE)) {
        mask |= kind_lookup1 | kind_lookup2;
    }
    return mask;
}

void Fog::apply(int kind, int stage, const Camera*, const Camera*, float)
{
    Sys3D& s = sys3d;
    if (!(supported_kinds() & kind)) {
        // A lookup kind the device lacks has its texture stage switched off; stage -1 means there
        // is none.
        if (kind != kind_table && stage != -1) {
            s.set_tss_colorop(stage, D3DTOP_DISABLE);
            s.set_tss_alphaop(stage, D3DTOP_DISABLE);
        }
        return;
    }
    if (s.applied.feature_flags & dff_fog_off) {
        disable();
        return;
    }
    if (kind == kind_table) {
        if (!on) {
            s.set_rs_fogenable(1);
            on = 1;
        }
        s.set_rs_fogcolor(colour);
        // With shaders on, table fog is off and Direct3D 9 takes the fog factor from the vertex
        // shader.
        s.set_rs_fogtablemode(s.applied.shaders_on ? D3DFOG_NONE : D3DFOG_LINEAR);
        s.set_rs_fogvertexmode(D3DFOG_NONE);
        s.set_rs_fogstart(std::bit_cast<uint32_t>(start));
        s.set_rs_fogend(std::bit_cast<uint32_t>(end));
        vshader_mark_stale(stale_fog);
        s.set_rs_rangefogenable((s.caps.RasterCaps & D3DPRASTERCAPS_FOGRANGE) ? 1 : 0);
        changed = 0;
        return;
    }
    Texture*& lookup = kind == kind_lookup1 ? lookup1 : lookup2;
    if (kind == kind_lookup1 || kind == kind_lookup2) {
        if (!lookup) {
            create_lookup(lookup);
        }
    }
}

void Fog::disable()
{
    if (on) {
        sys3d.set_rs_fogenable(0);
        on = 0;
    }
}

void Fog::refresh()
{
    changed = 1;
    // Sent whatever the flag says, since another camera's fog may have changed the switch.
    sys3d.set_rs_fogenable(on ? 1 : 0);
}

void Fog::release()
{
    release_lookup(lookup1);
    release_lookup(lookup2);
}
