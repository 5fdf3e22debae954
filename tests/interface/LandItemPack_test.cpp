// The land mode menu on the demo pack, headless: it finds the item list
// with its caption and detail box, and every path and pool button with its
// marked look, the two style menus apart.
#include "MenuShell.h"

#include "menu/i_landmode.h"
#include "menu/i_menuset.h"

namespace {

using LandItemPack = menu_shell::MenuShell;

TEST_F(LandItemPack, HeadlessTheLandModeMenuFindsItsItemPathAndPoolControls)
{
    bool checked = false;
    on_step = [&](int frame) {
        if (frame == 2) {
            const LandModeMenu& m = menu_manager.menu_set->land_mode_menu;
            checked = true;
            EXPECT_NE(m.item_body, 0u);
            ASSERT_TRUE(m.item_list);
            EXPECT_NE(m.item_list->dialog, 0u);
            EXPECT_NE(m.item_list->caption, 0u);
            EXPECT_NE(m.item_detail, 0u);
            EXPECT_NE(m.item_model_show, 0u);
            EXPECT_NE(m.item_name_text, 0u);
            EXPECT_NE(m.item_cost_text, 0u);
            EXPECT_NE(m.path_costs_group, 0u);
            EXPECT_NE(m.path_cost_text, 0u);
            EXPECT_NE(m.path_maintenance_text, 0u);
            for (int i = 0; i < LandModeMenu::path_buttons; ++i) {
                EXPECT_NE(m.path_button_controls[i], 0u) << i;
                EXPECT_NE(m.path_selected[i], 0u) << i;
            }
            EXPECT_NE(m.pool_shape_menu, 0u);
            EXPECT_NE(m.pool_style_menu_a, 0u);
            EXPECT_NE(m.pool_style_menu_b, 0u);
            EXPECT_NE(m.pool_style_menu_a, m.pool_style_menu_b);
            EXPECT_NE(m.pool_costs_group, 0u);
            EXPECT_NE(m.pool_cost_text, 0u);
            EXPECT_NE(m.pool_maintenance_text, 0u);
            for (int i = 0; i < LandModeMenu::pool_button_count; ++i) {
                EXPECT_NE(m.pool_buttons[i], 0u) << i;
                EXPECT_NE(m.pool_selected[i], 0u) << i;
            }
        }
        if (frame == 3)
            post_close_request();
    };
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(checked);
}

} // namespace
