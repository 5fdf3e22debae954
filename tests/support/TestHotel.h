// A hotel with guests that fixtures and benchmarks make without tables: a
// firm of firm type 2 with floors of 64 x 64 cells, each holding a row of
// rooms of 2 x 2 cells; the rooms share 14 layouts, one of each kind, or
// each has its own; every guest is booked into a room in turn, with moods
// of its own. Without a generator the figures are fixed; with one, each
// layout of its own takes a kind and a size and each guest its moods from
// it. clear_test_hotels takes every hotel back.
#pragma once

#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "support/TestRandom.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Opinion.h"
#include "rooms/Layout.h"
#include "units/UnitGuest.h"

#include <cstdint>
#include <vector>

struct TestHotel
{
    Firm* firm = nullptr;
    std::vector<UnitGuest*> guests;

    TestHotel(int32_t floors, int32_t rooms_per_floor, int32_t guest_count,
              bool own_layouts = false, TestRandom* rnd = nullptr)
    {
        firm = firm_list.get(firm_list.append(new Firm()));
        set_test_firm_type(*firm, 2);
        std::vector<int32_t> kinds;
        for (int32_t k = 1; k <= 14; ++k)
            kinds.push_back(add_layout(k, 0, 10.0f * static_cast<float>(k % 7)));
        for (int32_t f = 0; f < floors; ++f) {
            const int32_t fn = add_test_floor();
            set_test_floor_grid(*floor_list.get(fn), 64, 64);
            firm->add_floor(fn);
            for (int32_t r = 0; r < rooms_per_floor; ++r) {
                Room& room = add_test_room(fn, 2 * r, 0, 2 * r + 1, 1);
                int32_t l = kinds[static_cast<size_t>((f + r) % 14)];
                if (own_layouts) {
                    const Layout& like = *layout_list.get(l);
                    l = rnd ? add_layout(rnd->range(1, 14), rnd->range(1, 40), like.rating)
                            : add_layout(like.kind, 0, like.rating);
                }
                room.layout = l;
                layout_list.get(l)->add_room_number(room.number);
            }
        }
        add_test_unit_row("GUEST", 1);
        for (int32_t n = 0; n < guest_count; ++n) {
            auto& g = dynamic_cast<UnitGuest&>(add_test_unit(unit_res.count));
            g.home_firm = g.firm = firm->number;
            g.block.room = room_of(n % (floors * rooms_per_floor));
            for (int32_t k = 0; k < UnitGuest::categories; ++k)
                g.block.moods[k] =
                    rnd ? rnd->real(-100.0f, 100.0f) : static_cast<float>((n + k) % 40 - 20);
            guests.push_back(&g);
        }
    }

private:
    // A layout of the hotel of the kind, square of the side (0: no size).
    int32_t add_layout(int32_t kind, int32_t side, float rating) const
    {
        Layout& l = *layout_list.get(firm->new_layout(kind));
        l.width = l.height = side;
        l.rating = rating;
        return l.number;
    }
    // The number of the hotel's i-th room, its floors in order.
    int32_t room_of(int32_t i) const
    {
        for (int32_t n = 1; n <= firm->floor_count(); ++n) {
            const Floor* f = firm->get_floor(n);
            if (i < f->room_count())
                return f->room_number(i + 1);
            i -= f->room_count();
        }
        return 0;
    }
};

inline void clear_test_hotels()
{
    OpinionList::clear();
    clear_test_units();
    free_test_rooms();
    floor_list.free();
    firm_list.clear();
    clear_test_firm_rows();
}
