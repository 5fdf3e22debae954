// The world view's saved section read as a saved game reads it, then frames
// in every view and the section written and read again.
#include "FuzzSupport.h"

#include "world/WorldView.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        if (!world_view.read_section(data, size))
            return;
        for (int32_t v = 0; v < WorldView::view_count; ++v) {
            world_view.update_mode();
            world_view.update(false);
            world_view.blend_to_view(v);
            world_view.is_far();
        }
        uint8_t again[WorldView::saved_size];
        world_view.write_section(again);
        world_view.read_section(again, sizeof again);
    });
    world_view.free_cameras();
    return 0;
}
