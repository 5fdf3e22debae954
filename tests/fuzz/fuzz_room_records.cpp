// The saved sections of layouts, layout areas, rooms and room areas: the
// first byte picks the section, the rest is read through File as a saved
// game is read, in block mode, against floor 1 and layout 1 (FuzzRooms.h).
// A section read is written again and must read back.
#include "FuzzRooms.h"
#include "FuzzSupport.h"

#include "ilib/File.h"

#include <cstdlib>

namespace {

// The world again as the section's read wants it: the list it fills empty,
// the others as FuzzRooms.h makes them.
template <class Prepare> void fresh_world(Prepare prepare)
{
    fuzz::free_room_world();
    fuzz::make_room_world();
    prepare();
}

template <class List, class Prepare>
void round_trip(List& list, const std::string& path, Prepare prepare)
{
    fresh_world(prepare);
    {
        File f;
        f.open(path.c_str(), 0, 1);
        if (!list.load(f))
            return;
    }
    const std::string again = path + ".2";
    {
        File f;
        f.create(again.c_str(), 0, 1);
        if (!list.save(f))
            std::abort();
    }
    fresh_world(prepare);
    File f;
    f.open(again.c_str(), 0, 1);
    if (!list.load(f))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 1)
        return 0;
    const std::string path = fuzz::put("user/ROOMS.SAV", data + 1, size - 1);
    fuzz::guarded([&] {
        switch (data[0] % 4) {
        case 0:
            round_trip(layout_list, path, [] { layout_list.free(); });
            break;
        case 1:
            round_trip(layout_area_list, path, [] { layout_area_list.free(); });
            break;
        case 2:
            round_trip(room_list, path, [] {});
            break;
        default:
            round_trip(room_area_list, path, [] { fuzz::make_bare_room(); });
            break;
        }
    });
    fuzz::free_room_world();
    return 0;
}
