// The file screens on the null device with the demo pack's dialog store:
// the game save screen's list of 500 saves and a frame of the interface
// with it shown, the load screen's list of 1,000 layout files filtered for
// a firm, and the layout box's list of a firm's 500 layouts, against
// std::sort of the same layouts on (kind, lower-case name) keys made before
// the clock starts.
#include "PackMenus.h"
#include "dialog/DialogManager.h"
#include "dialog/Ui2dServicesDialog.h"
#include "en/UserFolder.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogResSets.h"
#include "en2d/View2D.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "menu/i_menusupplier.h"
#include "rooms/Layout.h"
#include "rooms/LayoutLibrary.h"
#include "savegame/GameFileList.h"
#include "screens/i_loadlayoutmenu.h"
#include "screens/i_savegamemenu.h"
#include "screens/i_savelayoutmenu.h"
#include "support/Recording2D.h"
#include "support/TempDir.h"
#include "tables/FirmDefTables.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The pack's dialogs and menus, a firm of a modern firm type, and a user
// folder of its own.
class Screens : public PackMenus
{
public:
    TempDir user;
    FirmTypeRes types;
    std::vector<FirmDefRow> defs;
    int32_t firm = 0;

    Screens()
    {
        types.reserve_cleared(1);
        types.count = 1;
        types.row(1)->head.number = 1;
        types.row(1)->style_flags = 0x3;
        firm_res.firm_type = &types;
        defs.assign(1, FirmDefRow{});
        defs[0].head.number = 1;
        defs[0].firm_type = 1;
        firm_res.records = reinterpret_cast<uint8_t*>(defs.data());
        firm_res.count = 1;
        firm_list.init();
        Firm* f = firm_list.get(firm_list.append(new Firm()));
        f->firm_row = 1;
        firm = f->number;
        std::snprintf(user_folder, sizeof user_folder, "%s/", user.path().c_str());
    }
    ~Screens()
    {
        menu_manager.release();
        layout_library.free();
        firm_list.clear();
        firm_res.records = nullptr;
        firm_res.count = 0;
        firm_res.firm_type = nullptr;
        types.loaded = 1;
        types.unload();
        user_folder[0] = 0;
    }
    MenuSet& set() { return *menu_manager.menu_set; }
};

// n layout files of one or all kinds and of either style, as the library
// writes their headers.
void write_files(const std::string& folder, int n)
{
    fs::create_directories(folder);
    const std::string rule =
        "-------------------------------------------------------------------\n";
    for (int i = 0; i < n; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/F%04d.lay", i);
        std::ofstream(folder + name) << "Version 1\n"
                                     << rule << "Layout Number = 1\nLayout = KIND1\nName = File "
                                     << i << "\nDescription = bench\nLayout Type = " << (i % 3)
                                     << "\nLayout Firm Style = " << (i % 2 ? 2 : 4) << "\n"
                                     << rule << "\n";
    }
}

// 500 saves in the list as a scan leaves them, newest first, of the three
// kinds of game.
void list_saves(int n)
{
    game_file_list.free_entries();
    for (int i = 0; i < n; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "C:\\SAVE\\GAME\\ABC%04d.SAV", i);
        GameFile* e = game_file_list.entry(game_file_list.add_entry(path, nullptr) * -1);
        std::snprintf(e->name, sizeof e->name, "Evening save %d", i);
        e->save_time = 125911584000000000ull + uint64_t(n - i) * 600000000ull;
        e->game_day = 733000 + i;
        e->rating = 40.5f + float(i % 50);
        e->scenario = i % 3 == 0 ? 12 : 0;
        e->campaign_chapter = i % 3 == 1 ? 4 : 0;
    }
    game_file_list.sort_by_time();
}

void SaveGameRefresh500(benchmark::State& state)
{
    Screens s;
    list_saves(500);
    SaveGameMenu& m = s.set().save_game_menu;
    menu_manager.show_menu(44);
    for (auto _ : state) {
        m.refresh_list();
        benchmark::DoNotOptimize(m.list.row_count());
    }
    state.counters["rows"] = double(m.list.row_count());
    menu_manager.hide_menu(44);
    game_file_list.free_entries();
}
BENCHMARK(SaveGameRefresh500)->Unit(benchmark::kMicrosecond);

// One frame of the interface's passes and the dialogs' drawing, the save
// screen shown over 500 saves with one of them marked.
void SaveGameFrame500(benchmark::State& state)
{
    Screens s;
    list_saves(500);
    SaveGameMenu& m = s.set().save_game_menu;
    menu_manager.show_menu(44);
    m.refresh_list();
    m.selected = 3;
    for (auto _ : state) {
        menu_manager.process();
        menu_manager.update();
        menu_manager.tick(nullptr);
        dialog_manager.draw();
        view2d.prepare();
    }
    menu_manager.hide_menu(44);
    game_file_list.free_entries();
}
BENCHMARK(SaveGameFrame500)->Unit(benchmark::kMicrosecond);

void LoadLayoutRefresh1000(benchmark::State& state)
{
    Screens s;
    write_files(s.user.path() + "/SAVE/LAYOUT", 1000);
    layout_library.start("SAVE\\LAYOUT\\", ".lay");
    if (layout_library.count() != 1000) {
        state.SkipWithError("the library did not list the files");
        return;
    }
    LoadLayoutMenu& m = s.set().load_layout_menu;
    menu_manager.show_menu(41);
    m.firm = s.firm;
    for (auto _ : state) {
        m.refresh_list();
        benchmark::DoNotOptimize(m.entries.data());
    }
    state.counters["listed"] = double(m.entries.size());
}
BENCHMARK(LoadLayoutRefresh1000)->Unit(benchmark::kMicrosecond);

// 500 layouts of the firm in 14 kinds with names of mixed case.
void make_layouts(int32_t firm, int n)
{
    Firm* f = firm_list.get(firm);
    for (int i = 0; i < n; ++i) {
        Layout* l = layout_list.get(f->new_layout(1 + (i * 7) % 14));
        char name[32];
        std::snprintf(name, sizeof name, "%c%s %d", "aBcD"[i % 4], i % 2 ? "uite" : "OOM",
                      (i * 7919) % 1000);
        l->set_name(name);
    }
}

void SaveLayoutBoxRefill500(benchmark::State& state)
{
    Screens s;
    make_layouts(s.firm, 500);
    SaveLayoutBox& box = s.set().save_layout_menu.box;
    box.create(0);
    box.firm = s.firm;
    for (auto _ : state) {
        box.refill();
        benchmark::DoNotOptimize(box.layouts.data());
    }
    box.release();
    layout_list.free();
}
BENCHMARK(SaveLayoutBoxRefill500)->Unit(benchmark::kMicrosecond);

void SortPrecomputedKeys500(benchmark::State& state)
{
    Screens s;
    make_layouts(s.firm, 500);
    const Firm* f = firm_list.get(s.firm);
    std::vector<std::pair<std::pair<int32_t, std::string>, int32_t>> keys;
    for (int32_t n = 1; n <= f->layout_count(); ++n) {
        const Layout* l = f->get_layout(n);
        std::string name = l->name_text();
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        keys.push_back({{l->kind, name}, l->number});
    }
    for (auto _ : state) {
        auto copy = keys;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
    layout_list.free();
}
BENCHMARK(SortPrecomputedKeys500)->Unit(benchmark::kMicrosecond);

} // namespace
