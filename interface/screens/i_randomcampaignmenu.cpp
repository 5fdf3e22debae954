/*
 * Sets up a random campaign by keeping the slider and Game::campaign_level in step. show puts the
 * slider at the stored level and starts a campaign; process compares the two and starts another
 * when they differ. OK leads to menu 9 and cancel to menu 6.
 */
#include "screens/i_randomcampaignmenu.h"

#include "dialog/DialogManager.h"
#include "flow/Game.h"
#include "screens/i_setupscreen.h"

namespace {

constexpr int menu_campaign = 6;
constexpr int menu_chapter = 9;

} // namespace

RandomCampaignMenu::RandomCampaignMenu()
{
    RandomCampaignMenu::release();
}

RandomCampaignMenu::~RandomCampaignMenu()
{
    RandomCampaignMenu::release();
}

bool RandomCampaignMenu::create(uint32_t parent)
{
    release();
    if (!create_dialog("RandomCampaignMenu", parent))
        return false;
    ok_button = find_in(dialog, "RandomCampaignOkButton");
    cancel_button = find_in(dialog, "RandomCampaignCancelButton");
    name_input = find_in(dialog, "RandomCampaignMenuCompanyNameInputT");
    const uint32_t group = find_in(dialog, "RandomCampaignMenuDifficultyGroup");
    level_slider.init(find_in(group, "RandomCampaignMenuDifficultyCropGroup"),
                      find_in(group, "RandomCampaignMenuDifficultySlider"),
                      SliderControl::kind_horizontal, 20);
    return true;
}

void RandomCampaignMenu::release()
{
    ok_button = cancel_button = name_input = 0;
    Menu::release();
}

void RandomCampaignMenu::show()
{
    Menu::show();
    if (DialogObject* d = object_of(dialog))
        dialog_manager.focus_dialog(d);
    show_company_name(name_input);
    // The slider must match the stored level before process runs, or process would take the old
    // position for a change and start the campaign again.
    level_slider.set_fraction(level_fraction(Game::campaign_level));
    game.start_random_campaign(Game::campaign_level);
}

void RandomCampaignMenu::update()
{
    if (!is_visible())
        return;
    give_entry_the_keys(dialog, name_input);
    level_slider.process();
}

void RandomCampaignMenu::process()
{
    if (!is_visible())
        return;
    // The name is taken just on a click, and if that fails the menu stays open with nothing set
    // up.
    if (clicked(ok_button) && take_company_name(name_input)) {
        game.setup_campaign_chapter(game.campaign_chapter);
        hide();
        if (Menu* m = setup_menu<Menu>(menu_chapter))
            m->show();
    }
    if (clicked(cancel_button)) {
        // Cancel puts the chapter back to 0 before the campaign menu opens.
        game.campaign_chapter = 0;
        hide();
        if (Menu* m = setup_menu<Menu>(menu_campaign))
            m->show();
    }
    // Compares whole levels, so a slider movement within one level starts nothing.
    const int32_t level = slider_level(level_slider);
    if (level != Game::campaign_level)
        game.start_random_campaign(level);
}
