// The options and tips screens on the null device with the demo pack's
// dialog store: one frame of the options' video tab (goal 0.2 ms); the tips
// box opened over 14 types of 30 tips that were all seen, so that it looks
// through every one (goal 1 ms).
#include "PackMenus.h"

#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "menu/i_menuset.h"
#include "screens/i_optionmenu.h"
#include "screens/i_tipsbox.h"
#include "tables/TipsRes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

void OptionsVideoTabFrame(benchmark::State& state)
{
    PackMenus pack;
    const GameConfigRecord cfg = game_settings.cfg;
    const GameSettingsRecord gs = game_settings.gs;
    game_settings.reset();
    game_settings.apply_preset(2, nullptr);
    game_sys.screen = GameSys::screen_front_end;
    OptionMenu& m = menu_manager.menu_set->option_menu;
    menu_supplier.open_options();
    if (!m.is_visible() || m.tab != OptionMenu::tab_video || !m.combos[0].box_group) {
        state.SkipWithError("the pack has no video tab");
    } else {
        key_state.reset();
        for (auto _ : state) {
            m.update();
            m.process();
            benchmark::ClobberMemory();
        }
    }
    m.hide();
    game_sys.screen = GameSys::screen_shutdown;
    game_settings.cfg = cfg;
    game_settings.gs = gs;
}
BENCHMARK(OptionsVideoTabFrame)->Unit(benchmark::kMicrosecond);

void TipsBoxShowOver420SeenTips(benchmark::State& state)
{
    PackMenus pack;
    const GameSettingsRecord gs = game_settings.gs;
    TipsTypeRes types;
    for (int32_t t = 1; t <= TipsRes::types; ++t) {
        auto& r = *reinterpret_cast<TipsTypeRow*>(types.append(nullptr, 0, 0));
        std::snprintf(r.title, sizeof r.title, "Type %d", t);
        r.tip_count = TipsTypeRes::max_tips;
    }
    types.loaded = 1;
    tips_res.tips_type = &types;
    for (int32_t t = 1; t <= TipsRes::types; ++t)
        for (int32_t n = 1; n <= TipsTypeRes::max_tips; ++n) {
            auto& r = *reinterpret_cast<TipRow*>(tips_res.append(nullptr, 0, 0));
            r.type = t;
            r.tip_number = n;
            r.value_a = n;
            std::snprintf(r.text, sizeof r.text, "tip %d.%d", t, n);
        }
    tips_res.loaded = 1;
    std::memset(game_settings.gs.tips_shown, 1, sizeof game_settings.gs.tips_shown);
    TipsBox& box = menu_manager.menu_set->tips_box;
    box.show();
    if (!box.dialog || box.tip == 0) {
        state.SkipWithError("the pack has no tips box");
    } else {
        for (auto _ : state) {
            box.show();
            state.PauseTiming();
            box.hide();
            state.ResumeTiming();
        }
    }
    box.hide();
    tips_res.tips_type = nullptr; // the benchmark's own table
    tips_res.unload();
    types.unload();
    game_settings.gs = gs;
}
BENCHMARK(TipsBoxShowOver420SeenTips)->Unit(benchmark::kMicrosecond);

} // namespace
