// A 2D layer for the screen-effect tests: hands out the test's view camera
// and keeps, for every quad the effect puts into it, the quad's first
// material, its plane colour, the device's render target and the effect
// phases at that moment. The view is always ready.
#pragma once

#include "en/services/Ui2dServices_null.h"
#include "en3d/Camera.h"
#include "en3d/GlowFx.h"
#include "en3d/HdrFx.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/Scene.h"
#include "en3d/Sys3D.h"

#include <functional>
#include <vector>

class EffectViewRecorder final : public NullUi2dServices
{
public:
    struct Quad
    {
        uint32_t shading, blend, filter_group;
        int32_t pass;
        Texture* slots[4];
        uint32_t plane_colour;
        bool colour_on;
        int32_t glow_phase, hdr_pass;
        IDirect3DSurface9* target; // no reference kept
        int32_t width, height;     // of the view's viewport
    };

    Camera* view = nullptr;
    std::vector<Quad> quads;
    int frames = 0;

    explicit EffectViewRecorder(Camera* v) : view(v) { install_ui2d_services(this); }
    ~EffectViewRecorder() override { install_ui2d_services(nullptr); }

    Camera* effect_view_create() override { return view; }
    void effect_view_destroy(Camera*) override {}
    int effect_view_add_model(Camera* v, int16_t, int16_t, Actor* actor, float, float, float,
                              float) override
    {
        Quad q{};
        const Plane* p = plane_of ? plane_of(actor) : nullptr;
        if (p && p->material_count > 0) {
            const PlaneMaterial& m = p->materials[0];
            q.shading = m.shading_kind;
            q.blend = m.blend_mode;
            q.filter_group = m.filter_group;
            q.pass = m.pass;
            for (int i = 0; i < 4; ++i)
                q.slots[i] = m.textures[i];
            q.plane_colour = p->tint;
            q.colour_on = (p->flags & Plane::flag_tint) != 0;
        }
        q.glow_phase = scene_glow_pass;
        q.hdr_pass = hdr_fx.pass;
        if (sys3d.device) {
            sys3d.device->GetRenderTarget(0, &q.target);
            if (q.target)
                q.target->Release();
        }
        if (v) {
            q.width = v->width;
            q.height = v->height;
        }
        quads.push_back(q);
        return 1;
    }
    bool effect_view_is_ready(Camera*) override { return true; }
    // The global view's quads and size.
    struct LayerQuad
    {
        int16_t x0, y0, x1, y1;
        int layer;
        uint32_t colour;
        Texture* texture;
        int16_t blend, colour_op, alpha_op, filter, sx0, sy0, sx1, sy1;
    };
    std::vector<LayerQuad> layer_quads;
    int32_t screen_width = 640, screen_height = 480;
    int32_t view_width() override { return screen_width; }
    int32_t view_height() override { return screen_height; }
    int draw_layer_quad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int layer, uint32_t colour,
                        Texture* texture, int16_t blend, int16_t colour_op, int16_t alpha_op,
                        int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1, int16_t sy1,
                        float) override
    {
        layer_quads.push_back({x0, y0, x1, y1, layer, colour, texture, blend, colour_op, alpha_op,
                               filter, sx0, sy0, sx1, sy1});
        return 1;
    }
    void effect_view_begin_frame(Camera*) override { ++frames; }

    // The plane of an effect's quad actor, from the effect under test.
    std::function<const Plane*(Actor*)> plane_of;
};
