// What the shell asks of the 2D layer: the 2D view, fonts, help texts and
// the dialog manager with its resource sets.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false).
#pragma once

#include "d3d9/D3D9Types.h"
#include <cstdint>

class Actor;
class Camera;
class Texture;

// A named sprite of a bitmap resource: a rectangle of a texture.
struct Ui2dSprite
{
    char name[9];
    char texture[33];
    // Inclusive texture pixels; -1 means the texture's own edge.
    int16_t left, top, right, bottom;
    // The table's one-character column: the sprite's quarter turns.
    int16_t flag;
    int16_t width, height;
};

// The bitmap resources the lower layers name.
enum class Ui2dSpriteSet : int32_t
{
    tutorial = 0,  // "TUTORIN", loaded with the game's data
    interface = 1, // frames, highlight bars, pop-ups
    flares = 2,    // lens flares
};

class Ui2dServices
{
public:
    virtual ~Ui2dServices() = default;

    // The 2D camera and its scenes (at start and after a mode change).
    virtual void view_start() = 0;
    virtual void view_stop() = 0;
    // Begins the 2D frame.
    virtual void view_prepare() = 0;
    // The 2D view's size, that of the current mode.
    virtual int32_t view_width() = 0;
    virtual int32_t view_height() = 0;
    // A filled rectangle on layer 10.
    virtual void draw_quad(int32_t left, int32_t top, int32_t right, int32_t bottom,
                           uint32_t colour) = 0;
    // A texture stretched into a rectangle on layer 10.
    virtual void draw_texture(void* texture, int32_t left, int32_t top, int32_t right,
                              int32_t bottom) = 0;
    virtual void fonts_init_all(const char* system_font, const char* extension, int a, int b,
                                int c) = 0;
    virtual void fonts_free_all() = 0;
    virtual void help_load(const char* name) = 0;
    virtual void help_free() = 0;
    // Back to layer 10, then the frame callback.
    virtual void layer_reset() = 0;
    // The root dialog object's answer; true keeps only Escape and Enter.
    virtual bool dialog_query_root() = 0;
    // Per-frame mouse and keyboard dispatch.
    virtual void dialog_process() = 0;
    // 1 when loaded (nothing to load counts as loaded).
    virtual int dialog_res_sets_load() = 0;
    virtual void dialog_res_sets_free() = 0;
    // 1 when read (nothing to read counts as read).
    virtual int dialog_load_descs() = 0;
    // Deletes every dialog.
    virtual void dialog_clear() = 0;

    // The 2D view's projection matrix (identity without a view).
    virtual D3DMATRIX view2d_projection_matrix() = 0;
    // The 2D view's view matrix (identity without a view).
    virtual D3DMATRIX view2d_view_matrix() = 0;

    // The sprite of that name in a bitmap resource; none when missing.
    virtual const Ui2dSprite* find_sprite(Ui2dSpriteSet set, const char* name) = 0;
    // A named sprite on a layer of the global view; x1, y1 -1 keep its size,
    // the source rectangle is relative to the sprite (-1 = its edge).
    // 1 when drawn.
    virtual int draw_sprite(int16_t x, int16_t y, int layer, const char* name, Ui2dSpriteSet set,
                            uint32_t colour, int16_t blend, int16_t colour_op, int16_t alpha_op,
                            int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1, int16_t sy1,
                            float angle, int16_t x1, int16_t y1) = 0;
    // A quad of screen pixels x0..x1, y0..y1 on a layer of the global view,
    // textured from the source rectangle (-1 = the texture's edge) or plain
    // without a texture. The colour is a colour record (0xAABBGGRR). 1 when
    // drawn.
    virtual int draw_layer_quad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int layer,
                                uint32_t colour, Texture* texture, int16_t blend, int16_t colour_op,
                                int16_t alpha_op, int16_t filter, int16_t sx0, int16_t sy0,
                                int16_t sx1, int16_t sy1, float angle) = 0;

    // A private 2D view of the screen effects, started; none when there is
    // no 2D layer. It is a camera: its owner sets viewport and passes.
    virtual Camera* effect_view_create() = 0;
    // Stops and deletes it; none does nothing.
    virtual void effect_view_destroy(Camera* view) = 0;
    // Enters the actor, scaled and turned, at screen point (x, y) of the
    // view for its next frame. 1 when entered.
    virtual int effect_view_add_model(Camera* view, int16_t x, int16_t y, Actor* actor,
                                      float angle_x, float angle_y, float angle_z, float scale) = 0;
    virtual bool effect_view_is_ready(Camera* view) = 0;
    // Renders the view into the current render target and empties it.
    virtual void effect_view_begin_frame(Camera* view) = 0;

    // Whether the left button is held anywhere under the dialogs' root.
    virtual bool dialog_root_left_held() = 0;
    // Moves a dialog object, and each group above it, to the front of its list.
    virtual void dialog_bring_to_front(uint32_t id) = 0;
};

// The installed one; the null one by default.
Ui2dServices& ui2d_services();
// nullptr puts the null one back.
void install_ui2d_services(Ui2dServices* services);
