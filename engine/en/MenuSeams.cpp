/*
 * The actions report their names to the trace hook and do nothing else. set_refresh and the two
 * queries leave no trace, and the queries answer false and 0.
 */
#include "en/MenuSeams.h"

#include "en/SeamTrace.h"

namespace menu_seams {

void update()
{
    seam_trace("menus.update");
}
void tick(int)
{
    seam_trace("menus.tick");
}
void process()
{
    seam_trace("menus.process");
}
void init()
{
    seam_trace("menus.init");
}
void release()
{
    seam_trace("menus.release");
}
void show(int)
{
    seam_trace("menus.show");
}
void hide(int)
{
    seam_trace("menus.hide");
}
bool visible(int)
{
    return false;
}
void set_refresh(int) {}
void frame_hook(int)
{
    seam_trace("menus.frame_hook");
}
uint8_t screen3_pause_toggle()
{
    return 0;
}

} // namespace menu_seams
