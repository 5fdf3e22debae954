// The saved clock: its 88-byte record read through File as a saved game is
// read, then the clock run on through days, months and years.
#include "FuzzSupport.h"

#include "en/GameClock.h"
#include "ilib/File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::string path = fuzz::put("user/CLOCK.SAV", data, size);
    fuzz::guarded([&] {
        game_clock = GameClock{};
        File f;
        f.open(path.c_str(), 0, 0);
        if (!game_clock.load(f))
            return;
        game_clock.minutes_since(0.0f);
        game_clock.minutes_since(game_clock.day_length);
        for (int d = 0; d < 40; ++d)
            game_clock.new_day();
        game_clock.on_noon();
        game_clock.find_special_date();
    });
    game_clock = GameClock{};
    return 0;
}
