// What the shell asks of the 2D layer: the 2D view, fonts, help texts and
// the dialog manager with its resource sets.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false).
#pragma once

#include "d3d9/D3D9Types.h"
#include <cstdint>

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
};

// The installed one; the null one by default.
Ui2dServices& ui2d_services();
// nullptr puts the null one back.
void install_ui2d_services(Ui2dServices* services);
