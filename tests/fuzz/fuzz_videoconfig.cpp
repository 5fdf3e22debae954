// The video settings "VCONFIG.DAT" in the user folder, read whole and with
// the display kept, as the device layer reads them.
#include "FuzzSupport.h"

#include "en/UserFolder.h"

#include "en3d/VideoConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static const bool made = (make_user_folder(nullptr), true);
    (void)made;
    fuzz::put("user/My Games/Tavrin/VCONFIG.DAT", data, size);
    fuzz::guarded([] {
        VideoConfig v(VideoConfig::zero_fill);
        v.load_file("VCONFIG.DAT");
        VideoConfig kept;
        kept.load_file("VCONFIG.DAT");
        kept.copy(v);
    });
    return 0;
}
