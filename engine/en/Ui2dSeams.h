// Seam: the 2D layer (the 2D view, fonts, help texts, the dialog manager
// and its resource sets). Empty until the 2D layer is built; the dialog
// loads then succeed with nothing loaded.
#pragma once

#include <cstdint>

namespace ui2d_seams {

void view_start();
void view_stop();
void view_prepare();
// Fonts with "font_verdana_10_bold", "CEN_12" and 2, 1, 0.
void fonts_init_all(const char* system_font, const char* extension, int a, int b, int c);
void fonts_free_all();
void help_load(const char* name);
void help_free();
void layer_reset();
bool dialog_query_root();
void dialog_process();
// 1 when loaded.
int dialog_res_sets_load();
void dialog_res_sets_free();
int dialog_load_descs();
void dialog_clear();
// A black rectangle and a texture on layer 10 (the video's frame).
void draw_quad(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour);
void draw_texture(void* texture, int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t view_width();
int32_t view_height();

} // namespace ui2d_seams
