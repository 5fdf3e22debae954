// A description file read into the dialog store, the menus made from it in
// the 1024 x 768 or the 1280 layout, fifty frames of pointer events and keys
// from the input's second part through the game's own frame steps, then the
// menus released and made once more. A small game stands behind the bars
// (two towns, the player's group, a firm of two floors, the view inside it
// or outside by the script). Whatever the descriptions hold, nothing
// crashes, every dialog goes with its menu and the modal count stays sound.
#include "FuzzSupport.h"

#include "dialog/DialogManager.h"
#include "dialog/Ui2dServicesDialog.h"
#include "en/DisplayModes.h"
#include "en/GameSys.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogResSets.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "grounds/Town.h"
#include "menu/i_mainmenu.h"
#include "menu/i_menu.h"
#include "menu/i_menusupplier.h"
#include "support/FrameDriver.h"
#include "world/WorldView.h"

namespace {

// Names the events aim at: the menus' own controls and the popup's.
constexpr const char* targets[] = {
    "MainMenuExitButton",
    "MainMenuNextTownButton",
    "MainMenuPrevTownButton",
    "MainMenuExitButton_1280",
    "PopupDialogOkButton",
    "PopupDialogYesButton",
    "PopupDialogNoButton",
    "MainDummy",
    "MainMenuStartGameButton",
    "TopMenu_Right_Arrow_Button",
    "TopMenu_Left_Arrow_Button",
    "TopMenuFast2SpeedButton",
    "TopMenuUpButton",
    "TopMenuDownButton",
    "TopMenuFast7DayButton",
    "TopMenuQuitFirmButton",
    "MinButton",
    "MaxButton",
    "OpenFirmButton",
    "CloseFirmButton",
    "CloseFirmDialogYesB",
    "CloseFirmDialogNoB",
    "AllWallButton",
    "FirstPersonViewButton",
};

// Two towns, the player's group and a firm of two floors.
std::vector<int32_t> make_game()
{
    for (int i = 0; i < 2; ++i)
        town_array.add_empty();
    town_array.set_current(1);
    group_list.player_group_number = group_list.add_new("Fuzz", "FZ", 1000.0f);
    floor_res.loaded = 1;
    auto* row = reinterpret_cast<FloorRow*>(floor_res.append(nullptr, 0, 0));
    row->kind = 0;
    Firm* firm = new Firm();
    const int32_t number = firm_list.append(firm);
    firm->number = number;
    firm->town = 1;
    std::vector<int32_t> floors;
    for (int level = 1; level <= 2; ++level) {
        Floor* f = new Floor();
        f->make_lists();
        const int32_t n = floor_list.append(f);
        f->firm = number;
        f->row = floor_res.count;
        f->level = level;
        firm->add_floor(n);
        floors.push_back(n);
    }
    return floors;
}

void free_game()
{
    world_view.focus_floor = 0;
    firm_list.clear();
    floor_list.free();
    group_list.clear();
    group_list.player_group_number = 0;
    town_array.clear();
    floor_res.unload();
}

void frames_from(FrameDriver& frames, const std::string& script, const std::vector<int32_t>& floors)
{
    size_t at = 0;
    auto next = [&] { return at < script.size() ? uint8_t(script[at++]) : uint8_t(0); };
    for (int f = 0; f < 50; ++f) {
        switch (next() % 8) {
        case 7:
            world_view.focus_floor = floors[next() % floors.size()] * (next() & 1);
            break;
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
        const std::vector<int32_t> floors = make_game();
        for (int round = 0; round < 2; ++round) {
            menu_manager.init();
            frames_from(frames, parts[1], floors);
            menu_manager.release();
            if (dialog_manager.root.member_count() != 0 || game_sys.modal_menus != 0)
                __builtin_trap();
        }
    });
    menu_manager.release();
    free_game();
    dialog_manager.clear();
    dialog_res_sets.free();
    game_sys.modal_menus = 0;
    game_sys.quit = 0;
    cheat_mode = 0;
    install_menu_services(nullptr);
    install_ui2d_services(nullptr);
    return 0;
}
