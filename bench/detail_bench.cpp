// The detail windows at their busiest: a frame of the room window on a
// room with 5,000 opinions of which 300 are about it, beside the two bare
// scans and the 300 opinion texts that frame cannot do without (the goal:
// at most 1 ms and 1.5 times the bare work); the next room of a layout of
// 500 rooms beside a bare scan of their sort keys (at most twice the scan);
// a frame of the item window on a light, which writes the light back and
// refreshes it every frame (at most 0.1 ms). Null device, no dialog: the
// windows' controls do not resolve.
#include "detail/i_itemdetail.h"
#include "detail/i_roomdetail.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"

#include "game/ItemListFixture.h"
#include "support/TestFloor.h"
#include "support/TestRoom.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int32_t opinions = 5000, matching = 300, rooms = 500;

struct Hotel
{
    Firm* firm = nullptr;
    Floor* floor = nullptr;
    Layout* layout = nullptr;
    Room* room = nullptr;
};

// One firm, one floor, one guest-room layout of 500 rooms.
Hotel& hotel()
{
    static Hotel h = [] {
        Hotel out;
        out.firm = firm_list.get(firm_list.append(new Firm()));
        out.floor = floor_list.get(add_test_floor());
        out.floor->firm = out.firm->number;
        out.floor->level = 3;
        out.layout = layout_list.get(out.firm->new_layout(1));
        for (int32_t i = 0; i < rooms; ++i) {
            Room& r = add_test_room(out.floor->number, 0, 0, 3, 3, 1);
            r.layout = out.layout->number;
            r.number_on_floor = static_cast<uint8_t>(i % 200);
            out.layout->add_room_number(r.number);
            if (!out.room)
                out.room = &r;
        }
        // Types 14 and 15 need no text row; every 16th is about the room.
        OpinionList::clear();
        for (int32_t i = 0; i < opinions; ++i) {
            auto o = std::make_unique<Opinion>();
            o->type = 14 + (i & 1);
            o->category = (i / 2) % 2 ? 'N' : 'C';
            o->firm = out.firm->number;
            o->layout = i < matching * 16 && i % 16 == 0 ? out.layout->number : 0;
            o->area = 0;
            o->code = i;
            OpinionList::merge(std::move(o));
        }
        return out;
    }();
    return h;
}

void BM_RoomWindowFrame(benchmark::State& state)
{
    Hotel& h = hotel();
    static RoomDetail window;
    window.room = h.room->number;
    for (auto _ : state) {
        window.update();
        benchmark::DoNotOptimize(window.complaint_count + window.need_count);
    }
}
BENCHMARK(BM_RoomWindowFrame);

// The same two scans and the matching opinions' texts, done bare.
void BM_BareOpinionScans(benchmark::State& state)
{
    Hotel& h = hotel();
    for (auto _ : state) {
        int32_t found = 0;
        for (int32_t category : {'C', 'N'})
            for (int32_t i = 1; i <= OpinionList::count(); ++i) {
                const Opinion* o = OpinionList::get(i);
                if (o && o->category == category && o->layout == h.layout->number && o->area == 0 &&
                    o->firm == h.firm->number && !o->resolved()) {
                    benchmark::DoNotOptimize(o->format_text());
                    ++found;
                }
            }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_BareOpinionScans);

void BM_NextRoom(benchmark::State& state)
{
    Hotel& h = hotel();
    static RoomDetail window;
    window.room = h.room->number;
    for (auto _ : state)
        benchmark::DoNotOptimize(window.next_room(+1));
}
BENCHMARK(BM_NextRoom);

void BM_BareSortKeyScan(benchmark::State& state)
{
    Hotel& h = hotel();
    for (auto _ : state) {
        int32_t best = 0;
        for (int32_t i = 1; i <= h.layout->room_count(); ++i)
            if (const Room* r = h.layout->get_room(i))
                best = std::max(best, r->sort_key());
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_BareSortKeyScan);

// A lamp of type 99 (class 25, a light type) on the hotel's floor.
int32_t lamp()
{
    static item_test::ItemTables tables;
    static const int32_t n = [] {
        Hotel& h = hotel();
        tables.pad_types(99);
        tables.types[98].class_id = 25;
        const int32_t def = tables.add_def("LAMP", 25, 99).head.number;
        const int32_t item = item_array.add_item(def);
        Item* it = item_array.get(item);
        it->floor = h.floor->number;
        it->firm = h.firm->number;
        return item;
    }();
    return n;
}

void BM_ItemWindowOnALight(benchmark::State& state)
{
    const int32_t n = lamp();
    static ItemDetail window;
    window.set_item(n);
    window.show();
    if (ItemDetail::tab_for(*item_array.get(n), false) != ItemDetail::kind_light)
        state.SkipWithError("the lamp takes no light tab");
    for (auto _ : state) {
        window.update();
        benchmark::DoNotOptimize(window.item);
    }
}
BENCHMARK(BM_ItemWindowOnALight);

} // namespace
