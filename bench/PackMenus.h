// The menus made on the null device from the demo pack's dialog store, for
// the screens' benchmarks; everything is released again at the end.
#pragma once

#include "dialog/DialogManager.h"
#include "dialog/Ui2dServicesDialog.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogResSets.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "menu/i_menu.h"
#include "menu/i_menusupplier.h"
#include "support/Recording2D.h"
#include "support/TempDir.h"

class PackMenus
{
public:
    Recording2D rec{2};
    ScopedChdir here{TAVRIN_PACK_DIR};

    PackMenus()
    {
        tex_dir.init();
        texture_mgr.init(); // the pack's interface folders, as the game scans them
        texture_mgr.mip_levels = 1;
        install_ui2d_services(&ui2d_services_dialog);
        install_menu_services(&menu_supplier);
        dialog_res_sets.load();
        dialog_manager.init();
        menu_manager.init();
    }
    ~PackMenus()
    {
        menu_manager.release();
        dialog_manager.clear();
        dialog_res_sets.free();
        install_menu_services(nullptr);
        install_ui2d_services(nullptr);
        texture_mgr.free();
        tex_dir.free();
    }
    PackMenus(const PackMenus&) = delete;
    PackMenus& operator=(const PackMenus&) = delete;
};
