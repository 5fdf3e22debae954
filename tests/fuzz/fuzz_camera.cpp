// The camera's saved and settings data: the first byte picks the reader (0
// a camera manager's record of a save, cut or padded to its 205 bytes and
// then advanced, blended and saved again; 1 the camera settings, one value
// text a line in the order of the keys, a line "-" for a missing key).
#include "FuzzSupport.h"

#include "world/CamLimits.h"
#include "world/CamMan.h"

#include <algorithm>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 1) {
        return 0;
    }
    fuzz::guarded([&] {
        if (data[0] == 0) {
            uint8_t rec[CamMan::record_size] = {};
            std::memcpy(rec, data + 1, std::min(size - 1, sizeof rec));
            CamMan cam;
            cam.load_record(rec);
            for (int i = 0; i < 4; ++i) {
                cam.update();
                cam.start_transition();
            }
            cam.save_record(rec);
            return;
        }
        std::string lines[camera_limit_count];
        const char* texts[camera_limit_count] = {};
        size_t at = 1;
        for (int i = 0; i < camera_limit_count && at <= size; ++i) {
            const uint8_t* end =
                static_cast<const uint8_t*>(std::memchr(data + at, '\n', size - at));
            const size_t stop = end ? static_cast<size_t>(end - data) : size;
            lines[i].assign(reinterpret_cast<const char*>(data + at), stop - at);
            texts[i] = lines[i] == "-" ? nullptr : lines[i].c_str();
            at = stop + 1;
        }
        camera_limits_read(texts);
    });
    return 0;
}
