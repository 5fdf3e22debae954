// A walking group: the leader moves its up to three members into their
// places beside and behind it.
#include "units/Unit.h"

#include "units/UnitArray.h"
#include "units/UnitTables.h"

#include "en/GameSys.h"
#include "ilib/Angle8.h"

#include <cmath>

// Places lie on a grid of 32 units turned by the heading: place / 2 gives the row behind, place %
// 2 the step to the side. With heading 0, place 1 is (x, y + 32), place 2 is (x - 32, y) and place
// 3 is (x - 32, y + 32).
D3DVECTOR Unit::group_slot_position(const D3DVECTOR& leader, float heading, int32_t, int32_t place)
{
    Angle8 a;
    a.from_radians(heading);
    const float c = a.cos();
    const float s = a.sin();
    const float back = static_cast<float>((place / 2) * 32);
    const float side = static_cast<float>((place % 2) * 32);
    return {leader.x - back * c - side * s, leader.y - back * s + side * c, leader.z};
}

int Unit::group_step()
{
    if (group_leader == 0 || group_leader != unit_number)
        return 0;
    int32_t members = 0;
    for (uint16_t m : group_members)
        members += unit_array.get(m) ? 1 : 0;
    int32_t place = 0;
    for (int32_t k = 0; k < 3; ++k) {
        Unit* m = unit_array.get(group_members[k]);
        if (!m)
            continue;
        // Missing members take no place, so the rest close up: with the first gone, the second
        // gets place 1.
        ++place;
        const D3DVECTOR slot = group_slot_position(position, angle1, members, place);
        const float dx = slot.x - m->position.x;
        const float dy = slot.y - m->position.y;
        const float dist_sq = dx * dx + dy * dy;
        // The limit is squared: closer than 0.1 counts as arrived.
        if (dist_sq < 0.01f) {
            m->route.reset();
            m->moving = 0;
            m->start_idle(0, -1);
            continue;
        }
        const UnitRow* r = m->type_row();
        // 50 ms at a run speed of 100 give 5 * 1.2 = 6; without a row the step is 0.
        const float step = static_cast<float>(game_sys.frame_game_time) *
                           (r ? r->run_speed : 0.0f) / 1000.0f * 1.2f;
        m->route.reset();
        m->moving = 0;
        m->set_state(state_run, 0, -1);
        const float heading = std::atan2(dy, dx);
        m->target_heading = heading;
        m->set_direction(heading);
        // A step longer than the distance left lands on the slot instead of running past it.
        if (step * step <= dist_sq) {
            Angle8 a;
            a.from_radians(heading);
            m->set_position(m->position.x + step * a.cos(), m->position.y + step * a.sin(),
                            position.z);
        } else {
            m->set_position(slot.x, slot.y, slot.z);
        }
    }
    return 1;
}
