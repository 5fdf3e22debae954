// A recording 2D layer: the global 2D view started over the null device in
// a chosen display mode, and what each of its ten layer planes holds after
// the drawing under test (vertices back in screen pixels, primitives, the
// material runs). Nothing is flushed unless the test asks for it.
#pragma once

#include "en/DisplayModes.h"
#include "en2d/View2D.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "support/NullSys3D.h"

#include <vector>

class Recording2D
{
public:
    // Display modes 0..5: 640 x 480, 800 x 600, 1024 x 768, 1280 x 960,
    // 1280 x 1024, 1600 x 1200.
    explicit Recording2D(int mode = 0) : device(options_for(mode))
    {
        display_modes.select(mode);
        started = view.start();
    }
    ~Recording2D()
    {
        view.stop();
        display_modes.select(0);
    }
    Recording2D(const Recording2D&) = delete;
    Recording2D& operator=(const Recording2D&) = delete;

    struct Vertex
    {
        float x, y; // screen pixels: the world point plus W/2, H/2
        float z;
        uint32_t colour; // as stored: 0xAARRGGBB
        float u, v;
    };
    struct Primitive
    {
        int kind; // 1 point, 2 line, 3 triangle
        int material;
        int a, b, c; // -1 for the unused indexes of points and lines
    };

    int width() const { return display_modes.current().width; }
    int height() const { return display_modes.current().height; }

    const Plane* plane(int layer) const { return view.layer(layer); }
    int vertex_count(int layer) const { return plane(layer) ? plane(layer)->vertex_count : 0; }
    int primitive_count(int layer) const
    {
        return plane(layer) ? plane(layer)->primitive_count : 0;
    }
    int material_count(int layer) const { return plane(layer) ? plane(layer)->material_count : 0; }
    const PlaneMaterial& material(int layer, int i) const { return plane(layer)->materials[i]; }

    std::vector<Vertex> vertices(int layer) const
    {
        std::vector<Vertex> out;
        const Plane* p = plane(layer);
        if (!p || p->vertex_count == 0)
            return out;
        const auto* v = static_cast<const PlaneVertex4*>(p->vertex_array(4));
        const float hw = float(width()) / 2.0f, hh = float(height()) / 2.0f;
        for (int32_t i = 0; i < p->vertex_count; ++i)
            out.push_back(
                {v[i].pos.x + hw, v[i].pos.y + hh, v[i].pos.z, v[i].color, v[i].u, v[i].v});
        return out;
    }

    std::vector<Primitive> primitives(int layer) const
    {
        std::vector<Primitive> out;
        const Plane* p = plane(layer);
        if (!p)
            return out;
        for (int32_t i = 0; i < p->primitive_count; ++i) {
            const PlanePrimitive& q = p->indices[i];
            const int kind = p->primitive_type(i) == 4 ? 3 : p->primitive_type(i);
            out.push_back({kind, p->primitive_materials[i], q.a, q.b == Plane::no_vertex ? -1 : q.b,
                           q.c == Plane::no_vertex ? -1 : q.c});
        }
        return out;
    }

    // Totals over the ten layers.
    int total_vertices() const
    {
        int n = 0;
        for (int l = 1; l <= View2D::layer_count; ++l)
            n += vertex_count(l);
        return n;
    }
    int total_primitives() const
    {
        int n = 0;
        for (int l = 1; l <= View2D::layer_count; ++l)
            n += primitive_count(l);
        return n;
    }

    // A ready texture of the manager, named so that sprites find it; the
    // caller holds one reference (texture_mgr.release).
    Texture* texture(const char* name, uint32_t w, uint32_t h)
    {
        TextureBasic* t = texture_mgr.create_basic();
        IDirect3DTexture9* d3d_texture = nullptr;
        if (device.dev->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &d3d_texture,
                                      nullptr) == D3D_OK) {
            t->set_base(d3d_texture, int32_t(w), int32_t(h), 1, Texture::kind_plain);
            d3d_texture->Release();
        }
        t->set_name(name);
        return t;
    }

    NullSys3D device;
    View2D& view = view2d;
    int started = 0;

private:
    static NullSys3D::Options options_for(int mode)
    {
        static const uint32_t sizes[][2] = {{640, 480},  {800, 600},   {1024, 768},
                                            {1280, 960}, {1280, 1024}, {1600, 1200}};
        NullSys3D::Options o;
        const int m = mode >= 0 && mode < 6 ? mode : 0;
        o.width = sizes[m][0];
        o.height = sizes[m][1];
        o.dynamic_buffers = true; // the layer planes are dynamic
        return o;
    }
};
