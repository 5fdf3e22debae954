// A floor's cell bitmap: the first two bytes give the floor's width and
// height as its row would, the rest is the ".FLR" member read into the
// grid; every cell of a grid that was made is walked.
#include "FuzzSupport.h"

#include "floors/Floor.h"

#include "ilib/Filemem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 2)
        return 0;
    fuzz::guarded([&] {
        Floor f;
        f.set_size(data[0], data[1]);
        Filemem m;
        m.attach_memory(data + 2, static_cast<int32_t>(size - 2), 0, 0);
        f.load_bitmap(m, "FUZZ.FLR");
        volatile int sum = 0;
        for (int32_t y = 0; y < f.height; ++y)
            for (int32_t x = 0; x < f.width; ++x)
                if (const FloorGridCell* c = f.get_grid_cell(x, y))
                    sum = sum + c->kind() + c->blocks_walking() + f.cell_has_floor_tile(x, y) +
                          f.wall_face_kind(x, y, x & 3);
    });
    return 0;
}
