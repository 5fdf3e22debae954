// The options, help and tips screens on the null device with the demo
// pack's dialog store: one update of the shown help box with 2,000 other
// windows to look through for its target (goal 50 us); one frame of the
// options' video tab (goal 0.2 ms); the tips box opened over 14 types of 30
// tips that were all seen, so that it looks through every one (goal 1 ms).
#include "PackMenus.h"

#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/KeyState.h"
#include "en2d/DialogDesc.h"
#include "en2d/DialogObject.h"
#include "menu/i_menuset.h"
#include "screens/i_helpboxdialog.h"
#include "screens/i_optionmenu.h"
#include "screens/i_tipsbox.h"
#include "tables/TipsRes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

DialogDesc& describe(int32_t kind, const char* name, int32_t x, int32_t y, int32_t w, int32_t h,
                     uint32_t flags)
{
    auto* d = new DialogDesc;
    d->init_defaults();
    d->kind = kind;
    d->name = dialog_res_sets.intern(name);
    d->flags = 0x062002F6 | flags; // shown and enabled, as the pack's are
    d->align = 0x55;               // placed from the top left
    d->offset = {x, y};
    d->size = {w, h};
    dialog_res_sets.add_desc(d);
    return *d;
}

void HelpBoxUpdateOver2000Windows(benchmark::State& state)
{
    PackMenus pack;
    HelpBoxDialog& box = menu_manager.menu_set->help_box_dialog;
    // The target with a title and a description, and 2,000 windows that
    // take the pointer beside it, looked through before it.
    DialogDesc& target = describe(1, "BenchHelpTarget", 600, 300, 100, 40,
                                  DialogObject::flag_mouse | DialogObject::flag_help);
    target.helptextGroup = dialog_res_sets.intern("HELP");
    target.helpTextTitleLabel = dialog_res_sets.intern("TopMenuStop");
    target.helpTextDescLabel = dialog_res_sets.intern("TopMenuStopD");
    describe(1, "BenchWindow", 0, 0, 40, 40, DialogObject::flag_mouse);
    dialog_manager.create_from_desc("BenchHelpTarget", 0);
    for (int i = 0; i < 2000; ++i)
        if (DialogObject* o = Menu::object_of(dialog_manager.create_from_desc("BenchWindow", 0)))
            o->set_position(10 * (i % 40), 400 + 5 * (i / 40));
    key_state.reset();
    key_state.push_move(650, 320, 1000);
    dialog_manager.process();
    box.update(); // the target found: the wait begins
    game_sys.total_real_time += HelpBoxDialog::rest_ms;
    box.update();
    if (!box.is_visible() || box.hover_id == 0) {
        state.SkipWithError("the help box did not open on its target");
        return;
    }
    for (auto _ : state) {
        box.update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(HelpBoxUpdateOver2000Windows)->Unit(benchmark::kMicrosecond);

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
