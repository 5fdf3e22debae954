// Loading a dialog store: 200 dialogs, each a group of 20 described
// objects (4,200 descriptions in one file), read into an empty store.
// Counters: descriptions stored, and milliseconds per load.
#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Generates a description file as text and times parsing it into a store. store_text writes each
// dialog's items first, odd ones as DialogText and even ones as DialogObject, gathering their
// names on the way, then closes with a DialogGroup that lists those names as children. The
// dialog's name prefixes each item's, as in Dialog3_Item7, so no name repeats across the file. 200
// dialogs of 20 items give 200 * (20 + 1) = 4,200 descriptions.
std::string store_text(int dialogs, int objects)
{
    std::string s;
    for (int d = 0; d < dialogs; ++d) {
        const std::string dn = "Dialog" + std::to_string(d);
        std::string children;
        for (int o = 0; o < objects; ++o) {
            const std::string on = dn + "_Item" + std::to_string(o);
            children += " " + on;
            s += "# item " + std::to_string(o) + "\r\n";
            s += (o % 2 ? "DialogText " : "DialogObject ") + on + "\r\n{\r\n";
            s += "  attach topLeft align default\r\n";
            s += "  offset " + std::to_string(o * 10) + " " + std::to_string(o * 4) + "\r\n";
            s += "  size 120 24\r\n  flagUp mouse sound\r\n  soundGroup BUTTON\r\n";
            s += "  texture ui_button textureOver ui_button_over frame ui_frame\r\n";
            s += "  font std_text fontColor 255 255 255 255\r\n";
            s += "  textGroup MENU textLabel Item" + std::to_string(o) + "\r\n}\r\n";
        }
        s += "DialogGroup " + dn + "\r\n{\r\n  attach all\r\n  child {" + children + " }\r\n}\r\n";
    }
    return s;
}

void LoadDescriptionStore(benchmark::State& state)
{
    const std::string text = store_text(200, 20);
    DialogResSets sets;
    uint32_t stored = 0;
    for (auto _ : state) {
        // The text is built once outside the clock, but init() runs before every load and is part
        // of the time.
        sets.init();
        sets.load_desc_memory(text.data(), int32_t(text.size()));
        stored = sets.desc_count();
        benchmark::DoNotOptimize(stored);
    }
    // Only the last load is left to free here; its count was taken inside the loop.
    sets.free();
    state.counters["descriptions"] = double(stored);
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(LoadDescriptionStore)->Unit(benchmark::kMillisecond);

} // namespace
