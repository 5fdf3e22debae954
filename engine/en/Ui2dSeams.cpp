/*
 * Stands in for the 2D layer: most calls only pass their name to seam_trace, while the size
 * queries answer from the current display mode.
 */
#include "en/Ui2dSeams.h"

#include "en/DisplayModes.h"
#include "en/SeamTrace.h"

namespace ui2d_seams {

void view_start()
{
    seam_trace("view2d.start");
}
void view_stop()
{
    seam_trace("view2d.stop");
}
void view_prepare()
{
    seam_trace("view2d.prepare");
}
void fonts_init_all(const char*, const char*, int, int, int)
{
    seam_trace("fonts.init_all");
}
void fonts_free_all()
{
    seam_trace("fonts.free_all");
}
void help_load(const char*)
{
    seam_trace("help.load");
}
void help_free()
{
    seam_trace("help.free");
}
void layer_reset()
{
    seam_trace("layer2d.reset");
}
// False without a trace, as is the drawing below.
bool dialog_query_root()
{
    return false;
}
void dialog_process()
{
    seam_trace("dialogs.process");
}
// Nothing is read, yet 1 is returned because the header defines 1 as loaded; 0 would tell the
// caller the load failed.
int dialog_res_sets_load()
{
    seam_trace("dialog_res_sets.load");
    return 1;
}
void dialog_res_sets_free()
{
    seam_trace("dialog_res_sets.free");
}
int dialog_load_descs()
{
    seam_trace("dialogs.load_descs");
    return 1;
}
void dialog_clear()
{
    seam_trace("dialogs.clear");
}
void draw_quad(int32_t, int32_t, int32_t, int32_t, uint32_t) {}
void draw_texture(void*, int32_t, int32_t, int32_t, int32_t) {}
// Read anew on each call, so a change of display mode shows in the next answer.
int32_t view_width()
{
    return display_modes.current().width;
}
int32_t view_height()
{
    return display_modes.current().height;
}

} // namespace ui2d_seams
