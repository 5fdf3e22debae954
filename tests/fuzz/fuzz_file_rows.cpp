// A saved game's header as the save and load screens list it: read from
// the file's bytes, then filled into a row's texts (its name, path,
// rating, kind and times are the file's). The first 12 bytes also give a
// saving time and a rating of any value, the extremes among them.
#include "FuzzSupport.h"

#include "ilib/File.h"
#include "savegame/GameFile.h"
#include "screens/i_filescreen.h"
#include "screens/i_loadgamemenu.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::string path = fuzz::put("user/ROWS.SAV", data, size);
    fuzz::guarded([&] {
        GameFile e;
        File f;
        if (f.try_open(path.c_str(), 1) && e.peek(f)) {
            GameRowTexts t;
            game_row_texts(e, t);
        }
        if (size >= 12) {
            uint64_t time = 0;
            float rating = 0;
            std::memcpy(&time, data, sizeof time);
            std::memcpy(&rating, data + 8, sizeof rating);
            char day[96], clock[32];
            file_time_texts(time, day, sizeof day, clock, sizeof clock);
            GameFile raw;
            raw.save_time = time;
            raw.rating = rating;
            raw.game_day = static_cast<int32_t>(time >> 32);
            raw.campaign_chapter = static_cast<int32_t>(time);
            std::memcpy(raw.name, data, size < sizeof raw.name ? size : sizeof raw.name);
            GameRowTexts t;
            game_row_texts(raw, t);
        }
    });
    return 0;
}
