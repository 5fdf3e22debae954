// The saved records of floors (the three kinds), lifts and stairs: the
// first byte picks the record, the rest is read through File as a saved
// game is read; a record read is written again and must read back.
#include "FuzzSupport.h"

#include "floors/Floor.h"
#include "floors/Lift.h"
#include "floors/Stair.h"

#include "ilib/File.h"

#include <cstdlib>
#include <memory>

namespace {

template <class T> void round_trip(const std::string& path)
{
    T first;
    {
        File f;
        f.open(path.c_str(), 0, 0);
        if (!first.load(f))
            return;
    }
    const std::string again = path + ".2";
    {
        File f;
        f.create(again.c_str(), 0, 0);
        if (!first.save(f))
            std::abort();
    }
    T second;
    File f;
    f.open(again.c_str(), 0, 0);
    if (!second.load(f))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 1)
        return 0;
    const std::string path = fuzz::put("user/RECORD.SAV", data + 1, size - 1);
    fuzz::guarded([&] {
        switch (data[0] % 5) {
        case 0:
            round_trip<Floor>(path);
            break;
        case 1:
            round_trip<OutdoorFloor>(path);
            break;
        case 2:
            round_trip<FloorLand>(path);
            break;
        case 3:
            round_trip<Lift>(path);
            break;
        default:
            round_trip<Stair>(path);
            break;
        }
    });
    return 0;
}
