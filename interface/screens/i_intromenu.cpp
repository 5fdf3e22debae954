#include "screens/i_intromenu.h"

#include "flow/Profile.h"
#include "screens/i_duzavcampaignmenu.h"
#include "screens/i_filescreen.h"
#include "screens/i_setupscreen.h"

#include <cstdio>

namespace {

constexpr int menu_browser = 7;
constexpr int32_t skipped_to = 8;

} // namespace

IntroMenu::IntroMenu()
{
    IntroMenu::release();
}

IntroMenu::~IntroMenu()
{
    IntroMenu::release();
}

bool IntroMenu::create(uint32_t parent)
{
    release();
    if (!create_layout_dialog("IntroMenu", parent))
        return false;
    auto under = [](uint32_t group, const char* plain) {
        char n[64];
        return find_in(group, layout_name(plain, n, sizeof n));
    };
    top_bar = find_layout_control("IntroMenuTopBarGroup");
    top_text = under(top_bar, "IntroMenuTopText");
    bottom_bar = find_layout_control("IntroMenuBottomBarGroup");
    prev_button = under(bottom_bar, "IntroMenuButtonPrev");
    next_button = under(bottom_bar, "IntroMenuButtonNext");
    quit_button = under(bottom_bar, "IntroMenuButtonQuit");
    picture_group = find_layout_control("IntroMenuBackgroundGroup");
    for (int i = 0; i < stage_count; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "IntroMenuBackgroundTexture%02d", i + 1);
        pictures[i] = under(picture_group, name);
    }
    popup.hide();
    return true;
}

void IntroMenu::release()
{
    top_bar = top_text = bottom_bar = prev_button = next_button = quit_button = 0;
    picture_group = 0;
    for (uint32_t& p : pictures)
        p = 0;
    stage = 0;
    popup.release();
    Menu::release();
}

void IntroMenu::open()
{
    if (stage == 0)
        step(1);
    if (!is_visible())
        show();
}

void IntroMenu::step(int16_t n)
{
    if (n == 0)
        return;
    stage = static_cast<int16_t>(stage + n);
    if (stage > stage_count) {
        finish();
        return;
    }
    char key[16];
    std::snprintf(key, sizeof key, "Stage%dText", stage);
    set_control_text(top_text, screen_text("INTRO", key));
}

void IntroMenu::finish()
{
    hide();
    stage = 0;
    if (auto* b = setup_menu<DuzavCampaignMenu>(menu_browser)) {
        b->campaign_mode = 0;
        b->set_learning_scenario(profile.campaign_start);
        if (profile.campaign_start == skipped_to)
            b->skip_notice = 1;
    }
    menu_manager.show_menu(menu_browser);
}

void IntroMenu::update()
{
    if (is_visible())
        popup.update();
}

void IntroMenu::tick(void*)
{
    if (!is_visible())
        return;
    set_control_shown(prev_button, stage != 1);
    for (int i = 0; i < stage_count; ++i)
        set_control_shown(pictures[i], i + 1 == stage);
}

void IntroMenu::process()
{
    if (!is_visible())
        return;
    if (popup.is_visible() && popup.dialog) {
        const int answer = popup.poll_result();
        if (answer != 0) {
            popup.hide();
            if (answer == PopupDialog::result_yes) {
                finish();
                return;
            }
        }
    }
    if (clicked(quit_button)) {
        popup.create(0);
        popup.mode = PopupDialog::mode_question;
        popup.set_text(screen_text("INTRO", "ConfirmQuit"));
    }
    if (clicked(prev_button))
        step(-1);
    if (clicked(next_button))
        step(1);
}
