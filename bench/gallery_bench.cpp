// The gallery on the null device with the demo pack's dialog store and a
// user folder in a temporary folder: the photo tab's refresh of 300
// photos (the pictures loaded once each, the rows filled), and one frame
// of the photo tab when one picture of nine fails to load.
#include "dialog/DialogManager.h"
#include "dialog/Ui2dServicesDialog.h"
#include "en/UserFolder.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogResSets.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "ensound/Photos.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "menu/i_menusupplier.h"
#include "screens/i_gallery.h"
#include "support/NullSys3D.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

class GalleryBench
{
public:
    NullSys3D device;
    TempDir dir;
    char saved[sizeof user_folder] = {};

    GalleryBench()
    {
        std::filesystem::current_path(TAVRIN_PACK_DIR);
        std::memcpy(saved, user_folder, sizeof saved);
        std::snprintf(user_folder, sizeof user_folder, "%s/", dir.path().c_str());
        tex_dir.init();
        texture_mgr.init();
        texture_mgr.mip_levels = 1;
        install_ui2d_services(&ui2d_services_dialog);
        install_menu_services(&menu_supplier);
        dialog_res_sets.load();
        dialog_manager.init();
        menu_manager.init();
        snapshots.open_folder("NEWGAME");
    }
    ~GalleryBench()
    {
        menu_manager.release();
        snapshots.clear();
        dialog_manager.clear();
        dialog_res_sets.free();
        install_menu_services(nullptr);
        install_ui2d_services(nullptr);
        texture_mgr.free();
        tex_dir.free();
        std::memcpy(user_folder, saved, sizeof saved);
    }
    // n photos: one taken, its small picture copied for the others.
    void photos(int n)
    {
        snapshots.take(128, 96, 40, 30);
        const std::filesystem::path folder = dir / "PHOTO/INTERFACE/S1/NEWGAME";
        for (int i = 2; i <= n; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "XHOTO%03d", i);
            std::filesystem::copy_file(folder / "XHOTO001.JPG",
                                       folder / (std::string(name) + ".JPG"));
            PhotoSheet sheet;
            sheet.number = i;
            sheet.path = snapshots.folder + "\\PHOTO" + std::string(name + 5);
            sheet.thumb_path = snapshots.folder + "\\" + name;
            snapshots.list.push_back(sheet);
        }
    }
    Gallery& gallery() { return menu_manager.menu_set->gallery; }
};

void GalleryRefresh300(benchmark::State& state)
{
    GalleryBench b;
    b.photos(300);
    menu_manager.show_menu(60);
    GalleryPanel& p = *b.gallery().tabs[0]->panel;
    for (auto _ : state) {
        // Every picture from the disk again, as after a new photo.
        state.PauseTiming();
        texture_mgr.purge(0);
        state.ResumeTiming();
        p.refresh();
        benchmark::DoNotOptimize(p.item_count());
    }
    state.counters["items"] = double(p.item_count());
}
BENCHMARK(GalleryRefresh300)->Unit(benchmark::kMillisecond);

void GalleryTabFrameFailingPicture(benchmark::State& state)
{
    GalleryBench b;
    b.photos(9);
    std::filesystem::remove(b.dir / "PHOTO/INTERFACE/S1/NEWGAME/XHOTO005.JPG");
    menu_manager.show_menu(60);
    Gallery& g = b.gallery();
    for (auto _ : state) {
        g.tick(nullptr);
        g.process();
        g.update();
        benchmark::DoNotOptimize(g.tabs[0]->panel->item_count());
    }
    state.counters["items"] = double(g.tabs[0]->panel->item_count());
}
BENCHMARK(GalleryTabFrameFailingPicture)->Unit(benchmark::kMicrosecond);

} // namespace
