// The room detail window's frames over a firm made from the input: room
// table rows with random bounds, thresholds and lists, layouts of random
// kinds with rooms, room areas, prices, amenity levels, staff counts,
// money and services, opinions with random categories, types, places and
// states, and frames of random selections, pages and keys, with rooms and
// areas deleted between frames. No frame may read past a list; the
// stepping rules answer none or a number of the list they step through.
#include "FuzzSupport.h"

#include "detail/i_roomdetail.h"
#include "en/Input.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomKinds.h"
#include "rooms/RoomTables.h"

#include "support/TestFloor.h"
#include "support/TestRoom.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// Deals the input out as numbers. Once it is used up every read gives 0, so a short input still
// builds a world and loops with a drawn count still end. The bytes are not copied and must outlive
// the object.
class Bytes
{
public:
    Bytes(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    uint8_t u8() { return i_ < n_ ? d_[i_++] : 0; }
    int16_t s16() { return static_cast<int16_t>(u8() | (u8() << 8)); }
    int32_t s32()
    {
        return static_cast<int32_t>(u8() | (u8() << 8) | (u8() << 16) | (uint32_t{u8()} << 24));
    }
    // Takes the four bytes as a bit pattern, so infinities and NaN reach the window too.
    float f32()
    {
        const int32_t v = s32();
        float f = 0.0f;
        std::memcpy(&f, &v, sizeof f);
        return f;
    }

private:
    const uint8_t* d_;
    size_t n_;
    size_t i_ = 0;
};

constexpr int32_t kinds = 34;

// Aborts by itself instead of using assert, so the check also holds in builds with NDEBUG.
void require(bool ok)
{
    if (!ok)
        std::abort();
}

// Storage behind room_res between build() and drop(). It must not be resized in that time, since
// the table holds a bare pointer into it.
std::vector<RoomRow> rows;
Firm* firm = nullptr;
std::vector<Floor*> floors;

// Fills the global tables and lists from the input. The room table comes first, because layouts,
// rooms and areas are then made with kinds that number its rows; the firm and floors follow, as
// layouts and rooms take their numbers.
void build(Bytes& b)
{
    rows.assign(kinds, RoomRow{});
    for (int32_t n = 1; n <= kinds; ++n) {
        RoomRow& r = rows[static_cast<size_t>(n - 1)];
        r.head.number = static_cast<uint16_t>(n);
        std::snprintf(r.name, sizeof r.name, "Kind %d", n);
        std::snprintf(r.title, sizeof r.title, "Title %d", n);
        r.min_price = b.s32() % 1000;
        // The range may be upside down: a minimum of 50 and a byte of 10 give 50 + 40 - 100 = -10
        // as the maximum.
        r.max_price = r.min_price + b.u8() * 4 - 100;
        r.grade_a = b.s16();
        r.grade_b = b.s16();
        r.firm_type_count = b.u8() % 12; // past the list's size too
        for (auto& t : r.firm_types)
            t = b.u8() % 4;
        r.parent_count = b.u8() % 12;
        for (auto& p : r.parents)
            p = static_cast<int8_t>(b.u8() % 8);
    }
    room_res.records = reinterpret_cast<uint8_t*>(rows.data());
    room_res.count = kinds;

    firm = firm_list.get(firm_list.append(new Firm()));
    floors.clear();
    for (int f = 0; f < 2; ++f) {
        Floor* fl = floor_list.get(add_test_floor());
        // A byte with both low bits clear leaves the floor without the firm, so about one floor in
        // four has firm 0.
        fl->firm = (b.u8() & 3) ? firm->number : 0;
        fl->level = b.s16();
        floors.push_back(fl);
    }
    for (int l = 1 + b.u8() % 5; l > 0; --l) {
        // Gives 0 to 35, while the table has rows 1 to 34, so a layout can have a kind just
        // outside the table at either end.
        const int32_t kind = b.u8() % (kinds + 2);
        Layout& lay = *layout_list.get(layout_list.add_new(kind, firm->number));
        firm->add_layout(lay.number);
        lay.price = b.s32();
        lay.total_rating = b.f32();
        // A packed record: its fields are written one by one.
        for (size_t d = 0; d < size_t{LayoutImage::day_count}; ++d)
            lay.daily_uses[d] = b.s32();
        for (int r = b.u8() % 4; r > 0; --r) {
            Room& room = add_test_room(floors[b.u8() & 1]->number, 0, 0, 3, 3, kind);
            // One byte value in sixteen gives the room an arbitrary layout number. The layout
            // still lists the room below, so the two can disagree.
            room.layout = b.u8() & 15 ? lay.number : b.s32();
            room.number_on_floor = b.u8();
            room.occupied = b.u8() & 1;
            room.guest_unit = b.s32() % 4;
            for (float& m : room.month_stats)
                m = b.f32();
            // The class of the room depends on its kind; the cast gives null for a room without
            // these fields.
            if (auto* k2 = dynamic_cast<RoomKind2*>(&room)) {
                k2->cuisine = b.s32();
                k2->service_level = b.s32();
                k2->staff_count_a = b.u8() % 3;
                k2->staff_count_b = b.u8() % 7;
            }
            if (auto* sk = dynamic_cast<RoomStaffedKind*>(&room)) {
                sk->service_level = b.s32();
                sk->staff_count = 0;
            }
            lay.add_room_number(room.number);
            for (int a = b.u8() % 3; a > 0; --a) {
                LayoutArea probe;
                // 15 + 0 to 19 gives 15 to 34, which ends at the table's last row.
                probe.init(lay.number, 15 + b.u8() % 20);
                probe.set_rect(0, 0, 1, 1);
                const int32_t la_number = lay.add_area_copy(probe);
                // The probe is only a pattern. Price and options must go to the listed copy, which
                // is looked up by the number returned and skipped if there is none.
                if (LayoutArea* la = layout_area_list.get(la_number)) {
                    la->price = b.s32();
                    for (size_t o = 0; o < size_t{LayoutArea::option_count}; ++o)
                        la->options[o] = b.u8() % 6;
                }
            }
        }
    }
    // The count itself serves as the service number: a byte of 3 adds services 3, 2 and 1.
    for (int s = b.u8() % 15; s > 0; --s)
        firm->add_service(s);
    for (int o = b.u8() % 40; o > 0; --o) {
        auto op = std::make_unique<Opinion>();
        op->type = 14 + b.u8() % 2;
        op->category = (b.u8() & 1) ? 'C' : 'N';
        // Firm, layout and area are small numbers drawn without a look-up, so an opinion may name
        // something that does not exist.
        op->firm = b.u8() % 3;
        op->layout = b.u8() % 6;
        op->area = b.u8() % 6;
        op->code = b.s32();
        op->expiry = b.u8() & 1;
        OpinionList::merge(std::move(op));
    }
}

// Runs ten frames on one window, changing the selection before a frame and deleting things after
// it. The window is static and outlives the world of a run, so its selections are set back to 0 at
// the end.
void frames(Bytes& b)
{
    static RoomDetail window;
    for (int f = 0; f < 10; ++f) {
        // Each low bit allows one change and several can apply: 5 sets the room and the floor. The
        // numbers drawn may name nothing, which the window has to bear.
        const uint8_t pick = b.u8();
        if (pick & 1)
            window.set_room(b.u8() % 12);
        if (pick & 2)
            window.set_area(b.u8() % 12);
        if (pick & 4)
            window.set_floor(b.u8() % 4);
        if (pick & 8)
            window.page = b.u8() % 6;
        if (pick & 16)
            window.fill_room_type_combo();
        window.show();
        input.ev_char = (b.u8() & 7) == 0 ? 27 : 0;
        window.update();
        window.process();
        require(window.complaint_count >= 0 && window.need_count >= 0);
        const int32_t step = (b.u8() & 1) ? 1 : -1;
        if (const Layout* l = window.shown_layout()) {
            const int32_t r = window.next_room(step);
            // Zero means there is no room to step to. Another answer must be found in the shown
            // layout's own list; a room that merely exists is not enough.
            bool listed = r == 0;
            for (int32_t i = 1; i <= l->room_count(); ++i)
                listed = listed || l->room_number(i) == r;
            require(listed);
            const int32_t n = window.next_layout(step);
            // The next layout must exist and share the shown one's kind.
            require(n == 0 || (layout_list.get(n) && layout_list.get(n)->kind == l->kind));
        }
        if (const Room* r = window.shown_room()) {
            const int32_t a = window.next_area(step);
            bool listed = a == 0;
            for (int32_t i = 1; i <= r->area_count(); ++i)
                listed = listed || r->area_number(i) == a;
            require(listed);
        }
        // Something goes between frames.
        const uint8_t drop = b.u8();
        // The window keeps the number of the removed room, so the next frame may start from a
        // selection that no longer resolves.
        if (drop == 1 && room_list.get(window.room))
            room_list.remove(window.room);
        if (drop == 2)
            if (RoomArea* a = room_area_list.get(window.area)) {
                // The owning room drops the number first, while the area can still be read;
                // otherwise its list would go on naming a removed area.
                if (Room* owner = room_list.get(a->room))
                    owner->forget_area(a->number);
                room_area_list.remove(a->number);
            }
    }
    window.set_room(0);
    window.set_area(0);
    window.set_floor(0);
    // The input object is global, so a character left here would carry over into the next run.
    input.ev_char = 0;
}

// Empties what build() filled, so that runs do not see each other's objects. Rooms go before the
// floors they were put on.
void drop()
{
    OpinionList::clear();
    free_test_rooms();
    floor_list.free();
    firm_list.clear();
    // The records belong to the rows vector, so the table is only unhooked from them and nothing
    // is freed here.
    room_res.records = nullptr;
    room_res.count = 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    Bytes b(data, size);
    fuzz::guarded([&] {
        build(b);
        frames(b);
    });
    // Stands outside the guarded part, so the lists are also emptied after a run that left it
    // early.
    drop();
    return 0;
}
