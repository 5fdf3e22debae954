/*
 * Keeps the help strip in step with the game's help text. update does the work: it hides the strip
 * for an empty text, else it refreshes the two lines and fits the normal group into the width left
 * beside an open window. It relies on the controls that create has found.
 */
#include "menu/i_helpmessagemenu.h"

#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en2d/DialogObject.h"
#include "flow/Game.h"

namespace {

// The windows the strip keeps clear of, the first open one deciding.
constexpr int beside_menus[] = {28, 27, 35, 36, 37};

} // namespace

HelpMessageMenu::HelpMessageMenu()
{
    HelpMessageMenu::release();
}

HelpMessageMenu::~HelpMessageMenu()
{
    HelpMessageMenu::release();
}

bool HelpMessageMenu::create(uint32_t parent)
{
    release();
    if (!create_dialog("HelpMessageMenu", parent))
        return false;
    normal_group = find_in(dialog, "HelpMessageMenuNormal");
    item_menu_group = find_in(dialog, "HelpMessageMenuForLandModeItemMenu");
    pool_menu_group = find_in(dialog, "HelpMessageMenuForLandModePoolMenu");
    normal_text = find_in(normal_group, "HelpMessageTextNormal");
    extra_text = find_in(normal_group, "HelpMessageTextExtra");
    item_menu_text = find_in(item_menu_group, "HelpMessageTextForLandModeItemMenu");
    pool_menu_text = find_in(pool_menu_group, "HelpMessageTextForLandModePoolMenu");
    return true;
}

void HelpMessageMenu::release()
{
    normal_group = item_menu_group = pool_menu_group = 0;
    normal_text = extra_text = item_menu_text = spare_text = pool_menu_text = spare_text2 = 0;
    Menu::release();
}

void HelpMessageMenu::update()
{
    if (game.help_text[0] == '\0') {
        hide();
        return;
    }
    show();
    if (DialogObject* g = object_of(normal_group)) {
        g->show();
        refresh_control_text(normal_text, game.help_text, sizeof game.help_text);
        refresh_control_text(extra_text, game.help_subtext, sizeof game.help_subtext);
        int32_t x = 0;
        for (int n : beside_menus) {
            DialogObject* d = nullptr;
            // The order of the table matters: with 28 and 27 both open, 28 sets the edge. A right
            // edge at 299 gives x = 300; with none open x stays 0.
            if (menu_manager.get_menu_dialog(n, d) && d->is_active()) {
                x = d->rect.x2 + 1;
                break;
            }
        }
        int32_t px = 0, py = 0, w = 0, h = 0;
        g->get_position(px, py);
        g->get_size(w, h);
        // The group's place is in its parent; the windows' edges are on screen.
        const DialogObject* parent = object_of(g->parent_id);
        const int32_t parent_x = parent ? parent->rect.x1 : 0;
        // An x of 300 in a parent that starts at 10 gives 290. The width runs to the right edge of
        // the screen, 724 of 1024 for x = 300, while height and vertical place are kept.
        g->set_position(x - parent_x, py);
        g->set_size(display_modes.current().width - x, h);
    }
    // The other two groups are kept hidden whatever the text is.
    hide_control(item_menu_group);
    hide_control(pool_menu_group);
}
