// The demo inn built in a running game on the demo pack, as the land
// menus build it: a plot of the demo land bought with tool 1 and the inn
// placed on it with tool 2, wherever the land first takes it.
#pragma once

#include "build/CObjectAddFirm.h"
#include "build/CObjectAddPlace.h"
#include "build/LandEdit.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "tables/FirmDefTables.h"
#include "world/World.h"

#include <cstdint>
#include <string>

namespace demo_inn {

inline Group* player()
{
    return group_list.get(group_list.player_group_number);
}

// The place of the land of that row in the current town; 0 when none.
inline int32_t place_of_land(const char* row_name)
{
    for (int32_t n = 1; n <= place_list.count(); ++n) {
        const Place* p = place_list.get(n);
        const Land* l = p ? p->get_land() : nullptr;
        const LandRecord* r = l ? l->row() : nullptr;
        if (r && std::string(r->head.name) == row_name)
            return n;
    }
    return 0;
}

// The firm cursor tried over each land cell and direction until the land
// takes the building; the firm built, 0 when nothing fits.
inline int32_t place_firm(CObjectAddFirm& c, const Land& land, std::string& help)
{
    constexpr float quarter = 1.5707964f;
    for (int q = 0; q < 4; ++q)
        for (int32_t j = 0; j < land.height; ++j)
            for (int32_t i = 0; i < land.width; ++i) {
                float x = 0.0f, y = 0.0f;
                land.cell_to_world(i, j, x, y);
                c.set_angles(static_cast<float>(q) * quarter, 0.0f, 0.0f);
                c.move_to(x + Land::cell_units / 2.0f, y + Land::cell_units / 2.0f, c.height, 0);
                c.validate();
                if (const int32_t v = c.can_place()) {
                    help = game.help_text;
                    return c.place(v);
                }
            }
    return 0;
}

// Plot 1 of "DEMOLAND1" bought and "DEMOINN" built on it with the land
// editor; the inn's firm number, 0 when a step failed.
inline int32_t build(LandEdit& le)
{
    const int32_t place = place_of_land("DEMOLAND1");
    Place* p = place_list.get(place);
    Land* land = p ? p->get_land() : nullptr;
    if (!land)
        return 0;
    le.select_place(place);
    le.set_tool(LandEdit::tool_add_place);
    auto* plot = dynamic_cast<CObjectAddPlace*>(le.cursor);
    if (!plot)
        return 0;
    plot->setup(place, 1);
    plot->height = p->box_min.z;
    plot->validate();
    if (plot->can_place())
        plot->place(0);
    le.set_tool(LandEdit::tool_add_firm);
    auto* fc = dynamic_cast<CObjectAddFirm*>(le.cursor);
    if (!fc)
        return 0;
    fc->setup(place, firm_res.find("DEMOINN"), world_array.current);
    fc->height = p->box_min.z;
    std::string help;
    const int32_t firm = place_firm(*fc, *land, help);
    le.set_tool(LandEdit::tool_none);
    return firm;
}

} // namespace demo_inn
