// The demo inn built and entered as the player does it, with the pack's
// front desk placed on its lobby by the item cursor and the camera aimed at
// it: for the shots and benchmarks of the lobby's inside.
#pragma once

#include "build/CObjectItem.h"
#include "build/FloorEdit.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "support/DemoInn.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <cstdint>

namespace demo_inn {

// The inn built and, with enter, entered, the desk placed on its lobby and
// aimed at; the desk's item, 0 when a step failed. Without enter the camera
// stays over the town, aimed at the inn. The floor editor is left selecting.
inline int32_t lobby_with_desk(bool enter)
{
    if (Group* g = player())
        g->cash = 1.0e6f;
    view_input.set_mode(ViewInput::mode_overview_map);
    if (!view_input.land_edit || !view_input.floor_edit)
        return 0;
    Firm* inn = firm_list.get(build(*view_input.land_edit));
    if (!inn)
        return 0;
    Floor* lobby = inn->get_floor(1);
    if (!lobby)
        return 0;
    if (enter) {
        view_input.select_duzav(inn->number, true);
        if (world_view.focus_floor != lobby->number)
            return 0;
    }
    FloorEdit& fe = *view_input.floor_edit;
    fe.set_mode(FloorEdit::mode_place_item);
    auto* c = dynamic_cast<CObjectItem*>(fe.cursor);
    bool placed = false;
    if (c) {
        c->set_by_code(world_array.current, "DEMO\\FDESK01");
        c->height = lobby->position.z;
        c->layout = 0;
        c->set_area(0);
        c->set_floor(lobby->number);
        c->set_tag(0);
        // The first free cell from the lobby's middle on.
        for (int32_t y = lobby->height / 2; y < lobby->height - 2 && !placed; ++y)
            for (int32_t x = lobby->width / 2; x < lobby->width - 2 && !placed; ++x) {
                float wx = 0.0f, wy = 0.0f;
                lobby->grid_to_world(static_cast<float>(x), static_cast<float>(y), wx, wy);
                c->set_angles(0.0f, 0.0f, 0.0f);
                c->move_to(wx, wy, lobby->position.z, 0);
                c->validate();
                if (const int32_t v = c->can_place())
                    placed = c->place(v) != 0;
            }
    }
    // The cursor's ghost gone, the one desk left on the lobby is the placed one.
    fe.set_mode(FloorEdit::mode_select);
    int32_t desk = 0;
    const int32_t def = item_res.find("DEMO\\FDESK01");
    for (int32_t n = item_array.count(); placed && def && n > 0 && !desk; --n)
        if (const Item* it = item_array.get(n);
            it && it->def_number == def && it->floor == lobby->number)
            desk = n;
    if (desk && enter)
        world_view.focus_item(desk);
    return desk;
}

} // namespace demo_inn
