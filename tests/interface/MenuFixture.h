// The menus on a dialog store made in the test, in the 1024 x 768 mode: the
// menus' supplier installed, town rows and texts added by the test, and
// everything the menus keep for the run (cheat mode, the key window, the
// modal count, the shared tables and the repeat clock) put back afterwards.
#pragma once

#include "en/GameSys.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogResSets.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "menu/i_combobox.h"
#include "menu/i_mainmenu.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "menu/i_menusupplier.h"
#include "menu/i_scrolllist.h"
#include "support/DialogStore.h"
#include "support/FrameDriver.h"
#include "support/RecordingServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace menu_test {

constexpr uint32_t mouse_flags = 0x062002F6 | 0x1000;

// The description each menu number makes, in the 1024 x 768 layout.
inline const std::vector<std::pair<int, const char*>>& screen_descriptions()
{
    static const std::vector<std::pair<int, const char*>> d = {
        {1, "DemoInterface"},
        {2, "MinimapInterface"},
        {3, "TutorialInterface"},
        {4, "MainMenu"},
        {5, "RandomGameMenu"},
        {6, "CampaignMenu"},
        {7, "DuzavCampaignMenu"},
        {8, "RandomCampaignMenu"},
        {9, "RandomCampaignSettingMenu"},
        {10, "SandBoxMenu"},
        {11, "OptionMenu"},
        {12, "CreditMenu"},
        {13, "HallofFameMenu"},
        {14, "GameMenu"},
        {15, "ChangeFloorMenu"},
        {16, "TopMenu"},
        {17, "TimeAdvancedDialog"},
        {18, "BottomMenu"},
        {19, "ItemMenu"},
        {20, "HelpMessageMenu"},
        {21, "Satisfaction100Dialog"},
        {22, "AwardBox"},
        {23, "RoomTypeList"},
        {24, "ItemClassList"},
        {25, "ItemListEx"},
        {26, "TextureList"},
        {27, "ItemDetail"},
        {28, "UnitDetail"},
        {29, "RoomDetail"},
        {30, "FirmDetail"},
        {31, "BuyLandMenu"},
        {32, "BuyLandList"},
        {33, "LandModeMenu"},
        {34, "PerformanceListMenu"},
        {35, "AllRoomList"},
        {36, "AllStaffList"},
        {37, "AllCustomerList"},
        {38, "FoodDetail"},
        {39, "FoodMenu"},
        {40, "SaveLayoutMenu"},
        {41, "LoadLayoutMenu"},
        {42, "SaveFirmMenu"},
        {43, "LoadFirmMenu"},
        {44, "SaveGameMenu"},
        {45, "LoadGameMenu"},
        {47, "MessageLogMenu"},
        {48, "FirmNameMenu"},
        {49, "TipsBox"},
        {51, "InfoMenu"},
        {52, "InfoSubMenuDuzavList"},
        {53, "InfoSubMenuDuzavComparison"},
        {54, "InfoSubMenuDuzavDetails"},
        {55, "InfoSubMenuCompanyInfo"},
        {56, "InfoSubMenuScoreAndGoal"},
        {57, "InfoSubMenuMarketResearch"},
        {58, "InfoSubMenuSecretItem"},
        {59, "CaptureVideoMenu"},
        {60, "Gallery"},
        {61, "IntroMenu"},
        {62, "EndGameMenu"},
        {63, "FinalScoreMenu"},
        {65, "HelpBoxDialog"},
    };
    return d;
}

// A town row as the main menu reads it.
struct Town
{
    const char* name;
    const char* world;
};

class MenuTest : public testing::Test
{
protected:
    void SetUp() override
    {
        install_menu_services(&menu_supplier);
        game_sys.modal_menus = 0;
        game_sys.quit = 0;
        cheat_mode = 0;
        std::memset(key_window, 0, sizeof key_window);
        key_window_count = 0;
        reset_combo_box_texts();
        ScrollList::reset_repeat_clock();
    }
    void TearDown() override
    {
        recording.reset();
        menu_manager.release();
        MenuSet& s = set();
        s.popup.mode = 0;
        s.popup.set_dialog_name(nullptr);
        s.main_menu.popup.mode = 0;
        town_res.unload();
        game_sys.modal_menus = 0;
        game_sys.quit = 0;
        cheat_mode = 0;
        key_window_count = 0;
        reset_combo_box_texts();
        ScrollList::reset_repeat_clock();
        install_menu_services(nullptr);
    }

    static MenuSet& set() { return *menu_manager.menu_set; }

    // Runs in every frame's menus' process pass, just before the menus: the
    // dialogs have taken the frame's events and the key is the frame's.
    void in_menu_pass(std::function<void()> f)
    {
        if (!recording)
            recording.emplace();
        recording->log.on_call = [f = std::move(f)](const std::string& call) {
            if (call == "menu.process" && f)
                f();
        };
    }

    // A group description, or another kind, at x, y of w x h.
    DialogDesc& add(int32_t kind, const char* name, int32_t x, int32_t y, int32_t w, int32_t h,
                    std::initializer_list<const char*> children = {})
    {
        return store.add(kind, name, x, y, w, h, mouse_flags, children);
    }
    DialogDesc& group(const char* name, std::initializer_list<const char*> children = {},
                      int32_t x = 0, int32_t y = 0, int32_t w = 100, int32_t h = 100)
    {
        return add(2, name, x, y, w, h, children);
    }
    // The shared popup's description: its Yes/No and OK groups and its text,
    // low on the screen.
    void describe_popup()
    {
        group("PopupDialog",
              {"PopupDialogYesNoGroup", "PopupDialogOkGroup", "PopupDialogDescriptionText"}, 300,
              600, 400, 150);
        group("PopupDialogYesNoGroup", {"PopupDialogYesButton", "PopupDialogNoButton"}, 0, 80, 400,
              70);
        group("PopupDialogOkGroup", {"PopupDialogOkButton"}, 0, 80, 400, 70);
        add(1, "PopupDialogYesButton", 20, 10, 100, 40);
        add(1, "PopupDialogNoButton", 200, 10, 100, 40);
        add(1, "PopupDialogOkButton", 150, 10, 100, 40);
        add(3, "PopupDialogDescriptionText", 10, 10, 380, 40);
    }
    // A drop-down box of the style prefix at x, y: its group of the name
    // with the button and its text, and the list of the height below them
    // with its window, slider and arrows.
    void describe_drop_down(const char* name, const std::string& p, int32_t x, int32_t y,
                            int32_t list_height)
    {
        group(name,
              {(p + "Button").c_str(), (p + "ButtonText").c_str(), (p + "ComboBoxList").c_str()}, x,
              y, 240, list_height + 25);
        add(1, (p + "Button").c_str(), 200, 0, 40, 20);
        add(3, (p + "ButtonText").c_str(), 0, 0, 200, 20);
        group((p + "ComboBoxList").c_str(),
              {(p + "Window").c_str(), (p + "Slider").c_str(), (p + "ButtonUp").c_str(),
               (p + "ButtonDown").c_str()},
              0, 20, 240, list_height);
        group((p + "Window").c_str(), {"STD_Scroll_Space"}, 0, 0, 200, list_height);
        add(7, (p + "Slider").c_str(), 210, 20, 20, list_height - 40).size2 = {0, 0};
        add(1, (p + "ButtonUp").c_str(), 210, 0, 20, 20);
        add(1, (p + "ButtonDown").c_str(), 210, list_height - 20, 20, 20);
    }
    // A dialog text of the store.
    void text(const char* section, const char* key, const char* value)
    {
        dialog_res_sets.texts.collection.add(section, key, value,
                                             static_cast<int32_t>(std::strlen(value)));
    }
    // The town table's rows, in order.
    void towns(std::initializer_list<Town> rows)
    {
        for (const Town& t : rows) {
            auto* r = reinterpret_cast<TownRecord*>(town_res.append(nullptr, 0, 0));
            std::strncpy(r->head.name, t.name, sizeof r->head.name - 1);
            std::strncpy(r->world_name, t.world, sizeof r->world_name);
        }
        town_res.rebuild_indexes();
        town_res.sort_name_index();
        town_res.loaded = 1; // so that the unload frees them
    }
    // Towns 1..n in the town array, each with its own display-name row ("Town n"); town 1
    // current.
    static void add_towns(int n)
    {
        for (int i = 1; i <= n; ++i) {
            auto* r = reinterpret_cast<TownRecord*>(town_res.append(nullptr, 0, 0));
            std::snprintf(r->head.name, sizeof r->head.name, "T%d", i);
            std::snprintf(r->display_name, sizeof r->display_name, "Town %d", i);
            ::Town* t = town_array.add_empty();
            t->town_row = town_res.count;
        }
        town_res.rebuild_indexes();
        town_res.loaded = 1;
        town_array.set_current(1);
    }
    // A left click on the centre of the control in the next frame; the test
    // fails when the control is gone.
    void click_handle(uint32_t handle)
    {
        const DialogObject* o = Menu::object_of(handle);
        ASSERT_NE(o, nullptr);
        frames.move((o->rect.x1 + o->rect.x2) / 2, (o->rect.y1 + o->rect.y2) / 2);
        frames.press();
        frames.release();
        frames.frame();
    }
    // The game plays scenario 5, the one row of a scenario table of its own,
    // with these permissions.
    static ScenarioRow& scenario_with(uint8_t permissions)
    {
        scenario_res.unload();
        auto* row = reinterpret_cast<ScenarioRow*>(scenario_res.append(nullptr, 0, 0));
        row->number = 5;
        row->permissions = permissions;
        scenario_res.loaded = 1;
        game.scenario = 5;
        return *row;
    }
    // The named object of the dialogs (depth first), none when missing.
    static DialogObject* named(const char* name) { return find_named(&dialog_manager.root, name); }
    static DialogObject* find_named(DialogObject* o, const char* name)
    {
        if (o->name && std::strcmp(o->name, name) == 0)
            return o;
        if (o->kind != DialogGroup::kind_group)
            return nullptr;
        auto* g = static_cast<DialogGroup*>(o);
        for (uint32_t i = 0; i < g->member_count(); ++i)
            if (DialogObject* m = g->member_at(i))
                if (DialogObject* found = find_named(m, name))
                    return found;
        return nullptr;
    }

    DialogStore store{2};
    FrameDriver frames;
    std::optional<RecordingServices> recording;
};

} // namespace menu_test
