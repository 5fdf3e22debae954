// The unit detail window through the whole program on the demo pack, on
// the gl device under a private X server: in a new game the window opened
// on a unit shows its back and its close button in the pack's pictures and
// the unit's turning model.
#include "MenuShot.h"

#include "detail/i_unitdetail.h"
#include "menu/i_menu.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"

namespace {

using namespace pack_shots;

class UnitDetailPackDeathTest : public MenuShot
{};

TEST_F(UnitDetailPackDeathTest, UnderAnXServerAUnitShowsItsWindow)
{
    actions[30] = [] {
        Menu* m = nullptr;
        if (unit_res.count >= 1 && menu_manager.get_menu(28, m)) {
            static_cast<UnitDetail*>(m)->shown_unit = unit_array.add_unit(1, 0);
            menu_manager.show_menu(28);
        }
    };
    shown = [] { return menu_up(28); };
    std::vector<Bmp> shot;
    if (!shoot(shot))
        GTEST_SKIP() << "no Xvfb to open a window on";
    // The window at the top right, below the panels: its back beside the
    // model and its close button in the corner.
    expect_spots(shot[0], {{"back", 894, 200, 0x283046}, {"close", 989, 105, 0xBE4646}});
    // The unit's model in the model show: pixels of neither the window's back
    // (where the preview is clear) nor the show's own frame.
    int model = 0;
    for (int y = 95; y < 285; ++y)
        for (int x = 609; x < 859; ++x) {
            const uint32_t c = shot[0].at(x, y);
            model += !near(c, 0x283046, 6) && !near(c, 0x141824, 6);
        }
    EXPECT_GT(model * 40, 250 * 190) << "the unit's model";
}

} // namespace
