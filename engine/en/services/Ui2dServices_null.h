// The null 2D services: none, 0, false. A supplier that makes only some
// operations real derives from it.
#pragma once

#include "en/services/Ui2dServices.h"

// Overrides do nothing and return neutral values, so code can call the 2D services before a real
// supplier is installed. The class is not final: a derived supplier overrides the operations it
// implements and inherits the rest from here.
class NullUi2dServices : public Ui2dServices
{
public:
    void view_start() override {}
    void view_stop() override {}
    void view_prepare() override {}
    // Both sizes are 0 here, so a caller that divides by the view's width or height must check for
    // it first.
    int32_t view_width() override { return 0; }
    int32_t view_height() override { return 0; }
    void draw_quad(int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
    void draw_texture(void*, int32_t, int32_t, int32_t, int32_t) override {}
    void fonts_init_all(const char*, const char*, int, int, int) override {}
    void fonts_free_all() override {}
    void help_load(const char*) override {}
    void help_free() override {}
    void layer_reset() override {}
    bool dialog_query_root() override { return false; }
    void dialog_process() override {}
    // Returns 1 where the other integer calls return 0, so a caller that takes 0 as a failed load
    // carries on without any resource sets. dialog_load_descs() answers the same way.
    int dialog_res_sets_load() override { return 1; }
    void dialog_res_sets_free() override {}
    int dialog_load_descs() override { return 1; }
    void dialog_clear() override {}
    // The two matrices are identity rather than all zero, so points multiplied by them keep their
    // coordinates instead of collapsing to the origin.
    D3DMATRIX view2d_projection_matrix() override;
    D3DMATRIX view2d_view_matrix() override;
    const Ui2dSprite* find_sprite(Ui2dSpriteSet, const char*) override { return nullptr; }
    int draw_sprite(int16_t, int16_t, int, const char*, Ui2dSpriteSet, uint32_t, int16_t, int16_t,
                    int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, float, int16_t,
                    int16_t) override
    {
        return 0;
    }
    int draw_layer_quad(int16_t, int16_t, int16_t, int16_t, int, uint32_t, Texture*, int16_t,
                        int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                        float) override
    {
        return 0;
    }
    Camera* effect_view_create() override { return nullptr; }
    void effect_view_destroy(Camera*) override {}
    int effect_view_add_model(Camera*, int16_t, int16_t, Actor*, float, float, float,
                              float) override
    {
        return 0;
    }
    bool effect_view_is_ready(Camera*) override { return false; }
    void effect_view_begin_frame(Camera*) override {}
    bool dialog_root_left_held() override { return false; }
    void dialog_bring_to_front(uint32_t) override {}
};
