// The game setup and end screens on a dialog store made in the test: each
// screen's dialog from a list of its controls (buttons, texts, scrolled
// texts, sliders and groups with their members), the popups by name, the
// scenario and sandbox rows, and the hall of fame, profile, settings and
// game fields these screens read put back afterwards.
#pragma once

#include "MenuFixture.h"

#include "dialog/DialogTextScroll.h"
#include "en/GameSettings.h"
#include "en2d/DialogText.h"
#include "flow/EndCon.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "flow/Profile.h"
#include "savegame/GameFileList.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace setup_test {

using namespace menu_test;

constexpr int scan_esc = 0x01, scan_enter = 0x1C;

// A control of a described screen: its kind, name and, for a group, the
// names of its members (described by the list too).
struct Control
{
    int32_t kind;
    std::string name;
    std::vector<std::string> members = {};
};
constexpr int32_t button = 1, group_kind = 2, text_kind = 3, scroll_kind = 4, slider_kind = 7;

class SetupTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        saved_game_ = std::make_unique<Game>(game);
        saved_settings_ = game_settings.gs;
        saved_config_ = game_settings.cfg;
        saved_hall_ = game_file_list.hall_of_fame.record;
        saved_start_ = profile.campaign_start;
        saved_level_ = Game::campaign_level;
        saved_towns_ = Game::town_count;
        saved_choice_ = duzav_type_choice;
        game_file_list.hall_of_fame.reset();
        profile.campaign_start = 0;
        game_sys.screen = GameSys::screen_front_end;
        group("MainDummy", {}, 0, 0, 1024, 768);
        popup("PopupDialog");
    }
    void TearDown() override
    {
        menu_manager.release();
        scenario_res.records = nullptr;
        scenario_res.count = 0;
        sandbox_res.records = nullptr;
        sandbox_res.count = 0;
        game = *saved_game_;
        game_settings.gs = saved_settings_;
        game_settings.cfg = saved_config_;
        game_file_list.hall_of_fame.record = saved_hall_;
        profile.campaign_start = saved_start_;
        Game::campaign_level = saved_level_;
        Game::town_count = saved_towns_;
        duzav_type_choice = saved_choice_;
        game_sys.screen = GameSys::screen_front_end;
        MenuTest::TearDown();
    }

    // The screen's dialog: every control of the list, buttons in a column
    // on the left, the others in a column on the right, each group holding
    // its members.
    void screen(const std::string& name, const std::vector<Control>& controls)
    {
        // A member's place in its group: the group's index of it.
        auto member_index = [&](const std::string& n) {
            for (const Control& c : controls)
                for (size_t i = 0; i < c.members.size(); ++i)
                    if (c.members[i] == n)
                        return static_cast<int32_t>(i);
            return -1;
        };
        int32_t left = 20, right = 20;
        std::vector<const char*> top;
        for (const Control& c : controls) {
            const char* n = keep(c.name);
            const int32_t index = member_index(c.name);
            const bool member = index >= 0;
            const bool is_group = c.kind == group_kind;
            const auto rows = static_cast<int32_t>(c.members.size());
            const int32_t h = is_group ? std::max(1, rows) * 26 : 22;
            int32_t& y = c.kind == button ? left : right;
            const int32_t x = c.kind == button ? 20 : 400;
            DialogDesc& d =
                add(c.kind, n, member ? 0 : x, member ? index * 26 : y, is_group ? 300 : 150,
                    is_group                ? h
                    : c.kind == slider_kind ? 20
                                            : h);
            for (const std::string& m : c.members)
                d.add_child(dialog_res_sets.intern(keep(m)));
            if (!member) {
                y += h + 4;
                top.push_back(n);
            }
        }
        DialogDesc& d = group(keep(name), {}, 0, 0, 1024, 768);
        for (const char* t : top)
            d.add_child(dialog_res_sets.intern(t));
    }
    // The description takes no pointer events: they pass to the root.
    static void passive(const char* name)
    {
        DialogDesc* d = nullptr;
        if (dialog_res_sets.find_desc(name, d) && d)
            d->flags &= ~0x21000u;
    }
    // A popup description of that name: Yes and No, OK and its text.
    void popup(const std::string& n)
    {
        auto c = [&](const char* suffix) { return keep(n + suffix); };
        group(keep(n), {c("YesNoGroup"), c("OkGroup"), c("DescriptionText")}, 300, 600, 400, 150);
        group(c("YesNoGroup"), {c("YesButton"), c("NoButton")}, 0, 80, 400, 70);
        group(c("OkGroup"), {c("OkButton")}, 0, 80, 400, 70);
        add(1, c("YesButton"), 20, 10, 100, 40);
        add(1, c("NoButton"), 200, 10, 100, 40);
        add(1, c("OkButton"), 150, 10, 100, 40);
        add(3, c("DescriptionText"), 10, 10, 380, 40);
    }
    // Texts whose value is their key.
    void keys(const char* section, std::initializer_list<const char*> list)
    {
        for (const char* k : list)
            text(section, k, k);
    }
    const char* keep(const std::string& s) { return names_.emplace_back(s).c_str(); }

    // Scenario rows numbered 1..count, titled "S<n>".
    void scenarios(int32_t count)
    {
        scenario_rows_.assign(static_cast<size_t>(count), ScenarioRow{});
        for (int32_t i = 0; i < count; ++i) {
            ScenarioRow& r = scenario_rows_[static_cast<size_t>(i)];
            r.head.number = static_cast<uint16_t>(i + 1);
            r.number = static_cast<int16_t>(i + 1);
            std::snprintf(r.title, sizeof r.title, "S%d", i + 1);
            std::snprintf(r.picture, sizeof r.picture, "pic%d", i + 1);
        }
        scenario_res.records = reinterpret_cast<uint8_t*>(scenario_rows_.data());
        scenario_res.count = count;
    }

    static bool visible(int n)
    {
        Menu* m = nullptr;
        return menu_manager.get_menu(n, m) && m->is_visible();
    }
    static bool shown(const char* name)
    {
        const DialogObject* o = named(name);
        return o && o->has_flags(DialogObject::flag_shown);
    }
    static std::string text_of(const char* name)
    {
        DialogObject* o = named(name);
        DialogText* t = nullptr;
        if (o && dialog_manager.find_text(o->id, t))
            return t->get_text() ? t->get_text() : "";
        DialogTextScroll* s = nullptr;
        if (o && dialog_manager.find_text_scroll(o->id, s))
            return s->get_text() ? s->get_text() : "";
        return "?";
    }
    static uint32_t text_set(const char* name)
    {
        DialogObject* o = named(name);
        DialogText* t = nullptr;
        return o && dialog_manager.find_text(o->id, t) ? t->get_active_set() : 99;
    }
    // The question or notice a popup of the screen shows, "" when none.
    static std::string asked(const PopupDialog& p)
    {
        if (!p.dialog || !p.is_visible())
            return "";
        DialogText* t = nullptr;
        return dialog_manager.find_text(p.description_text, t) ? t->get_text() : "?";
    }
    // Types into the focused entry.
    void type(const char* entry, const std::string& s)
    {
        Menu::set_control_text(named(entry)->id, s.c_str());
    }

    std::deque<std::string> names_;
    std::vector<ScenarioRow> scenario_rows_;

private:
    std::unique_ptr<Game> saved_game_;
    GameSettingsRecord saved_settings_{};
    GameConfigRecord saved_config_{};
    HallOfFameRecord saved_hall_{};
    int32_t saved_start_ = 0, saved_level_ = 1, saved_towns_ = 1, saved_choice_ = 0;
};

} // namespace setup_test
