/*
 * Leads from the campaign choice to the next window. process first deals with an open question
 * popup, and only without one does it look at the buttons. profile.campaign_start links the two:
 * while it is not above 0 the learning button asks the question, and the answer sets it. Target
 * windows are looked up by number and given their mode before they are shown.
 */
#include "screens/i_campaignmenu.h"

#include "flow/Profile.h"
#include "screens/i_duzavcampaignmenu.h"
#include "screens/i_filescreen.h"
#include "screens/i_intromenu.h"
#include "screens/i_setupscreen.h"

namespace {

constexpr int menu_main = 4;
constexpr int menu_browser = 7;
constexpr int menu_random_campaign = 8;
constexpr int menu_intro = 61;
constexpr int32_t skipped_to = 8;

} // namespace

CampaignMenu::CampaignMenu()
{
    CampaignMenu::release();
}

CampaignMenu::~CampaignMenu()
{
    CampaignMenu::release();
}

bool CampaignMenu::create(uint32_t parent)
{
    // Clears an earlier dialog and its ids first, so create can be called again.
    release();
    popup.hide();
    if (!create_dialog("CampaignMenu", parent))
        return false;
    learning_button = find_in(dialog, "CampaignLearningButton");
    duzav_button = find_in(dialog, "CampaignDuzavButton");
    random_button = find_in(dialog, "CampaignRandomButton");
    back_button = find_in(dialog, "CampaignBackButton");
    return true;
}

void CampaignMenu::release()
{
    learning_button = duzav_button = random_button = back_button = 0;
    Menu::release();
    popup.release();
}

void CampaignMenu::update()
{
    if (is_visible())
        popup.update();
}

void CampaignMenu::process()
{
    if (!is_visible())
        return;
    if (popup.is_visible() && popup.dialog) {
        const int answer = popup.poll_result();
        // 0 means no answer yet; returning here keeps the buttons below from reacting while the
        // question is open.
        if (answer == 0)
            return;
        // Both values are above 0, so once saved the question is not asked again for this profile.
        // It is stored before the next window opens, and the learning campaign takes its scenario
        // from it.
        profile.campaign_start = answer == PopupDialog::result_yes ? 1 : skipped_to;
        profile.save_default();
        if (answer == PopupDialog::result_yes) {
            if (auto* b = setup_menu<DuzavCampaignMenu>(menu_browser)) {
                b->campaign_mode = 0;
                b->set_learning_scenario(profile.campaign_start);
            }
            menu_manager.show_menu(menu_browser);
        } else if (auto* intro = setup_menu<IntroMenu>(menu_intro)) {
            intro->open();
        }
        hide();
        return;
    }
    if (clicked(learning_button)) {
        if (profile.campaign_start > 0) {
            if (auto* b = setup_menu<DuzavCampaignMenu>(menu_browser)) {
                b->campaign_mode = 0;
                // A returning player gets no fixed scenario here; the browser sets up its own
                // index.
                b->init_learning_index();
            }
            menu_manager.show_menu(menu_browser);
            hide();
        } else {
            popup.create(0);
            popup.mode = PopupDialog::mode_question;
            popup.set_text(screen_text("CAMPAIGN", "FirstTime"));
        }
    }
    if (clicked(duzav_button)) {
        if (auto* b = setup_menu<DuzavCampaignMenu>(menu_browser))
            b->campaign_mode = 1;
        menu_manager.show_menu(menu_browser);
        hide();
    }
    if (clicked(random_button)) {
        hide();
        menu_manager.show_menu(menu_random_campaign);
    }
    if (clicked(back_button)) {
        hide();
        menu_manager.show_menu(menu_main);
    }
}
