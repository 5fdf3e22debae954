// The score sheet on the null device with the demo pack's dialog store: one
// frame of its update (six categories, the totals, the dates, the times and
// the time limit's bar), goal 0.2 ms.
#include "dialog/DialogManager.h"
#include "dialog/Ui2dServicesDialog.h"
#include "en/GameClock.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogResSets.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "flow/Game.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "menu/i_menusupplier.h"
#include "screens/i_finalscoremenu.h"
#include "support/Recording2D.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void FinalScoreFrame(benchmark::State& state)
{
    Recording2D rec{2};
    std::filesystem::current_path(TAVRIN_PACK_DIR);
    tex_dir.init();
    texture_mgr.init();
    texture_mgr.mip_levels = 1;
    install_ui2d_services(&ui2d_services_dialog);
    install_menu_services(&menu_supplier);
    dialog_res_sets.load();
    dialog_manager.init();
    menu_manager.init();
    game_clock.first_day = 1000;
    game_clock.day = 1200;
    game.deadline = 1400;
    game.end_result = 1;
    FinalScoreMenu& m = menu_manager.menu_set->final_score_menu;
    menu_manager.show_menu(63);
    if (!m.dialog || !m.ok_button) {
        state.SkipWithError("the pack has no score sheet");
    } else {
        for (auto _ : state) {
            m.update();
            benchmark::ClobberMemory();
        }
    }
    menu_manager.release();
    dialog_manager.clear();
    dialog_res_sets.free();
    install_menu_services(nullptr);
    install_ui2d_services(nullptr);
    texture_mgr.free();
    tex_dir.free();
}
BENCHMARK(FinalScoreFrame)->Unit(benchmark::kMicrosecond);

} // namespace
