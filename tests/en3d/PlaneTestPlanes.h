// Small planes for the plane tests: vertices with recognisable values in any
// format, a chain of triangles, the camera and scene they are drawn through,
// and a fixture that puts the device switches, the settings and the texture
// manager back after each test.
#pragma once

#include "en/GameSettings.h"
#include "en3d/Plane.h"
#include "en3d/Sys3D.h"
#include "en3d/TextureMgr.h"
#include "support/Recording3D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace plane_test {

// Little-endian plane data as the model files hold it.
struct Data
{
    std::string b;
    Data& i32(int32_t v)
    {
        for (int k = 0; k < 4; ++k)
            b += char((uint32_t(v) >> (8 * k)) & 0xFF);
        return *this;
    }
    Data& u16(uint16_t v)
    {
        b += char(v & 0xFF);
        b += char(v >> 8);
        return *this;
    }
    Data& f32(float f)
    {
        int32_t v;
        std::memcpy(&v, &f, 4);
        return i32(v);
    }
    Data& colour(float r, float g, float bl) { return f32(r).f32(g).f32(bl); }
    Data& colour4(float a, float r, float g, float bl) { return f32(a).f32(r).f32(g).f32(bl); }
    // A 20-byte name field.
    Data& name(const char* n)
    {
        std::string s(n);
        s.resize(20, '\0');
        b += s;
        return *this;
    }
};

// Byte offsets of the colour and the first (u, v) per format (0: none).
inline uint32_t colour_offset(int f)
{
    static const uint32_t t[10] = {16, 24, 24, 12, 12, 24, 16, 60, 28, 24};
    return t[f];
}
inline uint32_t uv_offset(int f)
{
    static const uint32_t t[10] = {20, 28, 28, 16, 16, 28, 0, 64, 32, 28};
    return t[f];
}

inline uint8_t* vertex_at(Plane& p, int i)
{
    int32_t stride = 0;
    auto* base = static_cast<uint8_t*>(p.get_vertex(&stride));
    return base + static_cast<size_t>(i) * stride;
}

inline D3DVECTOR position(Plane& p, int i)
{
    D3DVECTOR v;
    std::memcpy(&v, vertex_at(p, i), sizeof v);
    return v;
}

inline uint32_t colour(Plane& p, int i)
{
    uint32_t c;
    std::memcpy(&c, vertex_at(p, i) + colour_offset(p.vertex_format), 4);
    return c;
}

// Vertex i: position (i, 2i, 3i), normal (0, 0, 1), colour 0x80102030 + i,
// (u, v) = (i / 10, i / 5).
inline void fill_vertex(Plane& p, int i)
{
    const int f = p.vertex_format;
    uint8_t* v = vertex_at(p, i);
    const VertexFormatInfo& info = vertex_format_info(f);
    const D3DVECTOR pos{float(i), float(2 * i), float(3 * i)};
    const D3DVECTOR n{0.0f, 0.0f, 1.0f};
    std::memcpy(v, &pos, sizeof pos);
    if (info.normal_offset) {
        std::memcpy(v + info.normal_offset, &n, sizeof n);
    }
    const uint32_t c = 0x80102030u + static_cast<uint32_t>(i);
    std::memcpy(v + colour_offset(f), &c, 4);
    if (uv_offset(f)) {
        const float uv[2] = {float(i) / 10.0f, float(i) / 5.0f};
        std::memcpy(v + uv_offset(f), uv, sizeof uv);
    }
}

// nv vertices, nt triangles (i, i + 1, i + 2) mod nv with material i mod nm.
inline Plane* make_plane(int format, int nv, int nt, int nm, int frames = 1)
{
    auto* p = new Plane(static_cast<int8_t>(format), 0);
    p->init(nv, nt, nm, frames);
    for (int i = 0; i < nv && format != 0; ++i) {
        fill_vertex(*p, i);
    }
    for (int t = 0; t < nt; ++t) {
        p->set_triangle(t, static_cast<uint16_t>(nm ? t % nm : 0), static_cast<uint16_t>(t % nv),
                        static_cast<uint16_t>((t + 1) % nv), static_cast<uint16_t>((t + 2) % nv));
    }
    return p;
}

inline D3DMATRIX translation(float x, float y, float z)
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    m._41 = x, m._42 = y, m._43 = z;
    return m;
}

// What a read leaves behind: every corner names a vertex that is there, and
// a refused read (result 0) leaves no geometry, material or strip at all.
inline void expect_read_left(const Plane& p, int result)
{
    if (result == 0) {
        EXPECT_EQ(p.vertex_count, 0);
        EXPECT_EQ(p.primitive_count, 0);
        EXPECT_EQ(p.material_count, 0);
        EXPECT_EQ(p.strip_index_count, 0);
        EXPECT_EQ(p.strip_info, 0);
    }
    for (int32_t i = 0; i < p.primitive_count; ++i) {
        for (uint16_t k : {p.indices[i].a, p.indices[i].b, p.indices[i].c}) {
            if (k != Plane::no_vertex) {
                ASSERT_LT(int32_t(k), p.vertex_count) << "primitive " << i;
            }
        }
    }
}

// The camera the plane tests draw through, looking at its scene.
struct TestView
{
    RecordingCamera camera;
    RecordingScene scene;

    TestView() { camera.scene = &scene; }
};

// The globals the planes read, back at their start values.
inline void reset_plane_globals()
{
    sys3d.reset_draw_state();
    game_settings.reset();
}

class PlaneTest : public ::testing::Test
{
protected:
    TestView view;
    Camera* const camera = &view.camera;

    void SetUp() override { reset_plane_globals(); }
    void TearDown() override
    {
        reset_plane_globals();
        texture_mgr.free();
    }
};

} // namespace plane_test
