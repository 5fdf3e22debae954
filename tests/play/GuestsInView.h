// The guests of the player's inn as a player sees them in the view inside
// it: where each figure shows on the screen, whether another figure stands
// in front of it there, and whether it stands in the lobby or at the desk.
#pragma once

#include <cstdint>
#include <vector>

class UnitGuest;

namespace play::guests {

struct InView
{
    const UnitGuest* guest = nullptr;
    int32_t unit = 0;
    // The middle of the figure as drawn, where a player aims.
    int32_t x = 0, y = 0;
    // No window over the point, and no other unit's figure nearer the
    // camera through it.
    bool in_front = false;
    // Outside every room of the floor, and there within two cells of the
    // front desk it queues at.
    bool in_lobby = false, at_desk = false;
};

// The inn's guests on the viewed floor whose figures are shown and whose
// middles lie on the screen, clear of the windows.
std::vector<InView> in_view();
// Whether the figure of any unit on the viewed floor shows over the point.
bool figure_over(int32_t x, int32_t y);

} // namespace play::guests
