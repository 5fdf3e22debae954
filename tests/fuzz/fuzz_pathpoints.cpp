// A unit's packed route: unpacked, smoothed and packed again.
#include "FuzzSupport.h"

#include "enpath/PathPointList.h"

#include <vector>

// Only a route that unpacks goes on to be smoothed, and the repacked bytes are unpacked into a
// second list without comparing the two.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        PathPointList list;
        if (list.unpack(data, static_cast<int32_t>(size)) == 0)
            return;
        list.smooth(2.0f, 1.0f, 4.0f, 0.0f);
        // Without a buffer pack gives the size needed, which the second call then fills.
        std::vector<uint8_t> again(static_cast<size_t>(list.pack(nullptr)));
        list.pack(again.data());
        PathPointList back;
        back.unpack(again.data(), static_cast<int32_t>(again.size()));
    });
    return 0;
}
