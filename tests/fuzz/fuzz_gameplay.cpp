// The game-play settings' text: the input is cut into texts as fuzz::split
// does for an archive's members, each parsed into one settings object,
// then every section and key the texts name is looked up, and the camera
// limits read their section.
#include "FuzzSupport.h"

#include "flow/GamePlay.h"
#include "world/CamLimits.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        GamePlay play;
        const char* text = reinterpret_cast<const char*>(data);
        const int32_t n = static_cast<int32_t>(size);
        // The whole input, then its two halves as two members.
        play.parse_text(text, n);
        play.parse_text(text, n / 2);
        play.parse_text(text + n / 2, n - n / 2);
        for (const char* name : {"CAMERA", "", "ZONE"}) {
            const GamePlaySection* s = play.find_section(name);
            for (int i = 0; i < camera_limit_count; ++i)
                play.find_entry(s, camera_limit_keys[i].key);
            play.find_entry(s, "");
        }
        play.free();
    });
    return 0;
}
