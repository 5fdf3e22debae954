// The message log, the guest list and the staff list on the null device
// with the demo pack's dialog store: a log frame of a full inbox (200
// messages), a guest list frame of 500 guests, and the
// staff list's rebuild of 120 members standing in and out of rooms, against
// std::sort of the same members on (room, job) keys made before the clock
// starts.
#include "PackMenus.h"
#include "dialog/DialogManager.h"
#include "dialog/Ui2dServicesDialog.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogResSets.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "floors/FloorGridCell.h"
#include "floors/FloorList.h"
#include "flow/MessageInbox.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "menu/i_menusupplier.h"
#include "rooms/Room.h"
#include "screens/i_allcustomerlist.h"
#include "screens/i_allstafflist.h"
#include "screens/i_messagelogmenu.h"
#include "support/Recording2D.h"
#include "support/TestParty.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"
#include "units/UnitGuest.h"
#include "world/WorldView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A small world for the list screens: one firm with an inbox and one 40 x 40 floor in focus, built
// on the pack's menus. The lists it fills are global, so one instance at a time may live, and each
// benchmark makes its own before its timed loop.
class Screens : public PackMenus
{
public:
    int32_t firm = 0;
    int32_t floor = 0;

    Screens()
    {
        firm_list.init();
        Firm* f = firm_list.get(firm_list.append(new Firm()));
        firm = f->number;
        f->inbox = std::make_unique<MessageInbox>();
        Floor* fl = new Floor();
        fl->make_lists();
        floor = floor_list.append(fl);
        fl->firm = firm;
        fl->set_size(40, 40);
        // The grid is allocated once the size is known; staff() later marks cells in it.
        fl->alloc_grid();
        world_view.focus_floor = floor;
    }
    ~Screens()
    {
        // The menus go first, while the staff, units and firm they show still exist. The rest
        // empties the global lists, as anything left over would add to the counts and numbers of
        // the next benchmark in this process.
        menu_manager.release();
        staff_list.clear();
        clear_test_units();
        free_test_rooms();
        firm_list.clear();
        floor_list.free();
        world_view.focus_floor = 0;
    }
    MenuSet& set() { return *menu_manager.menu_set; }

    // 120 members in five jobs: a third in no room, the rest in ten rooms.
    void staff(int n)
    {
        Floor& fl = *floor_list.get(floor);
        for (int r = 0; r < 10; ++r) {
            // Rooms stand five to a row, 8 cells apart and 6 cells wide, both corners included.
            // Room 7 covers (16, 8) to (21, 13). The furthest corner is (37, 13), which leaves
            // cell (39, 39) outside them all.
            const int32_t x = (r % 5) * 8, y = (r / 5) * 8;
            add_test_room(floor, x, y, x + 5, y + 5);
            for (int cy = y; cy <= y + 5; ++cy)
                for (int cx = x; cx <= x + 5; ++cx)
                    fl.get_grid_cell(cx, cy)->put(FloorGridCell::in_room, 1);
        }
        for (int job = 1; job <= 5; ++job)
            add_test_unit_row("BENCHJOB", job);
        for (int i = 0; i < n; ++i) {
            // Stepping by 7 modulo 5 mixes the jobs instead of giving them in order: the first
            // five members get 1, 3, 5, 2, 4.
            Unit& u = add_test_unit(1 + (i * 7) % 5);
            auto* s = new Staff();
            s->firm = firm;
            s->unit = u.unit_number;
            // The link runs both ways: the record holds the unit's number and the unit holds the
            // record's place in the list.
            u.staff_record = staff_list.append(s);
            u.floor = floor;
            // Every third member is in no room. Of 120 that is 40, and the other 80 spread evenly,
            // 8 to a room, in a shuffled order: members 1, 2 and 4 go to rooms 3, 6 and 2.
            const int room = i % 3 == 0 ? -1 : (i * 3) % 10;
            // A member stands two cells in from its room's corner, so room 7 gives cell (18, 10).
            u.cell_x = room < 0 ? 39 : (room % 5) * 8 + 2;
            u.cell_y = room < 0 ? 39 : (room / 5) * 8 + 2;
        }
    }
};

void MessageLogFrame200(benchmark::State& state)
{
    Screens s;
    MessageRing& ring = firm_list.get(s.firm)->inbox->ring;
    for (int i = 0; i < 200; ++i) {
        auto m = std::make_unique<Message>();
        m->set_text(i % 2 ? 1 : 5, "The hotel's guests praise the new pool and the quiet rooms.");
        m->day = 2454832 + i;
        ring.push(std::move(m));
    }
    menu_manager.show_menu(47);
    MessageLogMenu& log = s.set().message_log_menu;
    for (auto _ : state) {
        // Only the log's own update is timed, without the menu manager's passes over the other
        // menus.
        log.update();
        benchmark::DoNotOptimize(log.list.row_count());
    }
    state.counters["rows"] = double(log.list.row_count());
}
BENCHMARK(MessageLogFrame200)->Unit(benchmark::kMicrosecond);

void StaffListSort120(benchmark::State& state)
{
    Screens s;
    s.staff(120);
    AllStaffList& list = s.set().all_staff_list;
    // The list is rebuilt directly, with no menu shown, so the firm it lists is set by hand first.
    list.listed_firm = s.firm;
    for (auto _ : state) {
        list.rebuild_entries();
        benchmark::DoNotOptimize(list.entries.data());
    }
    state.counters["listed"] = double(list.entries.size());
}
BENCHMARK(StaffListSort120)->Unit(benchmark::kMicrosecond);

// The lower bound for the staff list's rebuild: the same members, but with the room lookups done
// before timing, so that only a copy and a sort are left.
void StaffSortPrecomputedKeys120(benchmark::State& state)
{
    Screens s;
    s.staff(120);
    std::vector<std::pair<std::pair<int32_t, int32_t>, int32_t>> keys;
    // List numbers start at 1, so the count itself is the last valid one.
    for (int32_t n = 1; n <= staff_list.count(); ++n) {
        const Unit* u = unit_array.get(staff_list.get(n)->unit);
        // Pairs compare from the left: room, then job, then unit number. The number settles ties
        // between members with the same job in the same room.
        keys.push_back({{u->room_at_position(), u->class_id()}, u->unit_number});
    }
    for (auto _ : state) {
        // Each iteration sorts a fresh copy, since sorting in place would leave later iterations
        // with data already in order. The copy is part of the measured time.
        auto copy = keys;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(StaffSortPrecomputedKeys120)->Unit(benchmark::kMicrosecond);

void GuestListFrame500(benchmark::State& state)
{
    Screens s;
    add_test_unit_row("BENCHGUEST", 1);
    for (int i = 0; i < 500; ++i) {
        // The row added just above is the last one, so the count is its number. The cast relies on
        // that row making a UnitGuest.
        auto& g = static_cast<UnitGuest&>(add_test_unit(unit_res.count));
        g.firm = s.firm;
        // Values run from 0 to 99 and repeat, so five guests share each one.
        g.block.satisfaction = float(i % 100);
        // Every fourth guest is marked as visiting, 125 of the 500.
        town_customer(1, give_test_customer(g))->visiting = i % 4 == 0 ? 1 : 0;
        firm_list.get(s.firm)->add_unit(g.unit_number);
    }
    menu_manager.show_menu(37);
    AllCustomerList& list = s.set().all_customer_list;
    list.listed_firm = s.firm;
    for (auto _ : state) {
        list.update();
        benchmark::DoNotOptimize(list.list.row_count());
    }
    state.counters["rows"] = double(list.list.row_count());
    // The destructor of Screens does not empty the town's customers, so they are cleared here.
    clear_town_customers();
}
BENCHMARK(GuestListFrame500)->Unit(benchmark::kMicrosecond);

} // namespace
