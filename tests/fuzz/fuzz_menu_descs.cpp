// A description file read into the dialog store, the menus made from it in
// the 1024 x 768 or the 1280 layout, fifty frames of pointer events and keys
// from the input's second part through the game's own frame steps, then the
// menus released and made once more. Whatever the descriptions hold, nothing
// crashes, every dialog goes with its menu and the modal count stays sound.
#include "FuzzSupport.h"

#include "dialog/DialogManager.h"
#include "dialog/Ui2dServicesDialog.h"
#include "en/DisplayModes.h"
#include "en/GameSys.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogResSets.h"
#include "menu/i_mainmenu.h"
#include "menu/i_menu.h"
#include "menu/i_menusupplier.h"
#include "support/FrameDriver.h"

namespace {

// Names the events aim at: the menus' own controls and the popup's.
constexpr const char* targets[] = {
    "MainMenuExitButton",     "MainMenuNextTownButton",
    "MainMenuPrevTownButton", "MainMenuExitButton_1280",
    "PopupDialogOkButton",    "PopupDialogYesButton",
    "PopupDialogNoButton",    "MainDummy",
};

void frames_from(FrameDriver& frames, const std::string& script)
{
    size_t at = 0;
    auto next = [&] { return at < script.size() ? uint8_t(script[at++]) : uint8_t(0); };
    for (int f = 0; f < 50; ++f) {
        switch (next() % 7) {
        case 0:
            frames.move(next() * 5, next() * 4);
            break;
        case 1:
            frames.press(next() % 3);
            break;
        case 2:
            frames.release(next() % 3);
            break;
        case 3:
            frames.wheel(int8_t(next()) * 120);
            break;
        case 4:
            frames.key(next() % 0x80);
            break;
        case 5:
            frames.click(targets[next() % (sizeof targets / sizeof targets[0])]);
            break;
        default:
            if (next() & 1)
                menu_services().show_notice("notice");
            else
                menu_services().show(next() % 70);
            break;
        }
        frames.frame();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    install_ui2d_services(&ui2d_services_dialog);
    install_menu_services(&menu_supplier);
    display_modes.select(!parts[1].empty() && (parts[1][0] & 1) ? 4 : 2);
    fuzz::guarded([&] {
        dialog_res_sets.init();
        dialog_res_sets.load_desc_memory(parts[0].data(), int32_t(parts[0].size()));
        dialog_manager.init();
        FrameDriver frames;
        for (int round = 0; round < 2; ++round) {
            menu_manager.init();
            frames_from(frames, parts[1]);
            menu_manager.release();
            if (dialog_manager.root.member_count() != 0 || game_sys.modal_menus != 0)
                __builtin_trap();
        }
    });
    menu_manager.release();
    dialog_manager.clear();
    dialog_res_sets.free();
    game_sys.modal_menus = 0;
    game_sys.quit = 0;
    cheat_mode = 0;
    install_menu_services(nullptr);
    install_ui2d_services(nullptr);
    return 0;
}
