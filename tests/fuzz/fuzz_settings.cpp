// The settings file "CONFIG.DAT" in the user folder, read by the engine's
// part and by the game's, then corrected for the device as every start does.
#include "FuzzSupport.h"

#include "en/UserFolder.h"

#include "en/GameConfig.h"
#include "en/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static const bool made = (make_user_folder(nullptr), true);
    (void)made;
    fuzz::put("user/My Games/Tavrin/CONFIG.DAT", data, size);
    fuzz::guarded([] {
        GameConfig engine_part;
        engine_part.reset();
        engine_part.load_file("CONFIG.DAT");
        engine_part.check_graphics();
        engine_part.texture_stage_class();
        engine_part.shader_option_limit();

        GameSettings settings;
        settings.reset();
        settings.load_file("CONFIG.DAT");
        settings.check_graphics();
        settings.check_unlock_lists();
    });
    return 0;
}
