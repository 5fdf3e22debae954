// The 2D layer's side of the 2D services: the view, fonts, help texts,
// sprites and the screen effects' private views. The dialog operations
// (and the frame's dialog draw behind layer_reset) are the dialog system's
// supplier's, which derives from this one.
#pragma once

#include "en/services/Ui2dServices.h"

class Ui2dServices2d : public Ui2dServices
{
public:
    void view_start() override;
    void view_stop() override;
    void view_prepare() override;
    int32_t view_width() override;
    int32_t view_height() override;
    void draw_quad(int32_t left, int32_t top, int32_t right, int32_t bottom,
                   uint32_t colour) override;
    void draw_texture(void* texture, int32_t left, int32_t top, int32_t right,
                      int32_t bottom) override;
    void fonts_init_all(const char* system_font, const char* extension, int a, int b,
                        int c) override;
    void fonts_free_all() override;
    void help_load(const char* name) override;
    void help_free() override;
    D3DMATRIX view2d_projection_matrix() override;
    D3DMATRIX view2d_view_matrix() override;
    const Ui2dSprite* find_sprite(Ui2dSpriteSet set, const char* name) override;
    int draw_sprite(int16_t x, int16_t y, int layer, const char* name, Ui2dSpriteSet set,
                    uint32_t colour, int16_t blend, int16_t colour_op, int16_t alpha_op,
                    int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1, int16_t sy1, float angle,
                    int16_t x1, int16_t y1) override;
    int draw_layer_quad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int layer, uint32_t colour,
                        Texture* texture, int16_t blend, int16_t colour_op, int16_t alpha_op,
                        int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1, int16_t sy1,
                        float angle) override;
    Camera* effect_view_create() override;
    void effect_view_destroy(Camera* view) override;
    int effect_view_add_model(Camera* view, int16_t x, int16_t y, Actor* actor, float angle_x,
                              float angle_y, float angle_z, float scale) override;
    bool effect_view_is_ready(Camera* view) override;
    void effect_view_begin_frame(Camera* view) override;
};
