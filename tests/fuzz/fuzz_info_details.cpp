// The information menu's hotel details over a firm made from the input: its
// saved money, ratings, uniform, roster, campaigns and packages (items,
// values and layouts of any number), layouts of random kinds, names,
// prices, money, bookings and opinions, and frames of random pages, modes and
// selections, every page filled, processed and drawn on the screen's own
// description. No page may read past a table or a list.
#include "FuzzSupport.h"

#include "detail/i_infosubmenuduzavdetails.h"
#include "en/GameClock.h"
#include "en/Input.h"
#include "en2d/DialogResSets.h"
#include "firms/AdCampaign.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Opinion.h"
#include "firms/Package.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/PtrArray.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomTables.h"
#include "support/DialogStore.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "support/TestRoom.h"
#include "world/WorldView.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using fuzz::Bytes;

// The rows are static because build() hands their address to room_res: the storage has to outlive
// build(). Nothing here resizes the vector, so the address holds until drop() takes it out of the
// table.
std::vector<RoomRow>& room_rows()
{
    static std::vector<RoomRow> rows(16);
    return rows;
}

int32_t build(Bytes& b)
{
    std::vector<RoomRow>& rows = room_rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        RoomRow& r = rows[i];
        std::memset(&r, 0, sizeof r);
        r.head.number = static_cast<uint16_t>(i + 1);
        // Both prices are any signed 16-bit value, so a row may have a negative price or a minimum
        // above its maximum.
        r.min_price = b.s16();
        r.max_price = b.s16();
    }
    room_res.records = reinterpret_cast<uint8_t*>(rows.data());
    room_res.count = static_cast<int32_t>(rows.size());

    Firm* f = new Firm();
    // The list gives the firm its number, and the firm must carry the same one: the roster, the
    // packages, the floor and the layouts below are all tied to the firm by it.
    const int32_t number = firm_list.append(f);
    f->number = number;
    f->firm_row = add_test_firm_row(1 + b.u8() % 3);
    f->place = b.s32();
    f->uniform_style = b.s32();
    f->uniform_variant = b.s32();
    for (float* a : {f->this_month, f->last_month, f->total})
        for (int c = 0; c < 9; ++c)
            a[c] = b.f32();
    for (int m = 0; m < 12; ++m) {
        f->income_by_month[m] = b.f32();
        f->net_by_month[m] = b.f32();
    }
    for (float& r : f->combined_ratings)
        r = b.f32();
    f->overall_rating = b.f32();
    f->accounts[2] = b.f32();
    if (b.u8() & 1) {
        f->staff_roster = std::make_unique<StaffRoster>();
        f->staff_roster->init(number);
        f->staff_roster->pay_level = b.s16();
        f->staff_roster->training_amount = b.s32();
        f->staff_roster->average_skill = b.f32();
    }
    f->campaigns = std::make_unique<AdCampaignList>();
    for (int n = b.u8() % 4; n > 0; --n) {
        AdCampaign c;
        c.style = b.s16();
        c.medium = b.s16();
        c.duration = b.s16();
        c.budget = b.s32();
        c.start_day = b.s32();
        f->campaigns->add(c);
    }
    f->packages = std::make_unique<PtrArray>(30, 0, PtrArray::kind_of<Package>());
    for (int n = b.u8() % 4; n > 0; --n) {
        Package p;
        p.init(number);
        char name[Package::name_size];
        // Every byte is taken as it comes, so a zero may end the name early or be missing
        // altogether, which leaves no terminator in the slot.
        for (char& ch : name)
            ch = static_cast<char>(b.u8());
        std::memcpy(p.name, name, sizeof p.name);
        p.price = b.s32();
        p.active = static_cast<int8_t>(b.u8());
        // Up to four entries of any values. A braced list draws its four numbers from left to
        // right, so the same input gives the same entry with every compiler.
        for (int e = b.u8() % 5; e > 0; --e)
            p.entries.push_back({b.s16(), b.s16(), b.s16(), b.s16()});
        f->add_package(p);
    }
    const int32_t floor = add_test_floor();
    floor_list.get(floor)->firm = number;
    world_view.focus_floor = floor;
    for (int n = b.u8() % 5; n > 0; --n) {
        // The kind runs from 0 to 19 while the room table's rows are numbered 1 to 16, so 0 and 17
        // to 19 match no row.
        const int32_t l = layout_list.add_new(b.u8() % 20, number);
        Layout& lay = *layout_list.get(l);
        // The low bit is forced on, so no character written is zero: 0x40 becomes 0x41 and 0
        // becomes 1.
        for (char& ch : lay.name)
            ch = static_cast<char>(b.u8() | 1);
        lay.price = b.s32();
        lay.revenue_month = b.f32();
        lay.costs_last_month = b.f32();
        lay.item_value = b.f32();
        lay.total_rating = b.f32();
        for (auto& day : lay.bookings)
            day = {static_cast<int16_t>(b.u8() % 8), static_cast<int16_t>(b.u8() % 8),
                   static_cast<int16_t>(b.u8() % 8), 0};
        f->add_layout(l);
        // Opinions about it of any category, the letters most often.
        for (int o = b.u8() % 4; o > 0; --o) {
            auto op = std::make_unique<Opinion>();
            const uint8_t c = b.u8();
            op->type = 14;
            // Bit 0 of c picks 'C', failing that bit 1 picks 'N', else the category is any number:
            // a half, a quarter and a quarter of the byte values. Bit 2 ties the opinion to this
            // layout. So c = 6 (binary 110) gives an 'N' about layout l.
            op->category = c & 1 ? 'C' : c & 2 ? 'N' : b.s32();
            op->firm = number, op->layout = c & 4 ? l : b.s32(), op->code = b.s32();
            OpinionList::merge(std::move(op));
        }
        for (int r = b.u8() % 3; r > 0; --r) {
            // The figures step by 4 with r, so two rooms of one layout get different places: 8, 0,
            // 10, 2 and then 4, 0, 6, 2. The link is made both ways, in the room and in the
            // layout's own list.
            Room& room = add_test_room(floor, r * 4, 0, r * 4 + 2, 2);
            room.layout = l;
            lay.add_room_number(room.number);
        }
    }
    if (b.u8() == 7)
        f->add_layout(b.s32()); // a number of no layout
    return number;
}

// Each bit of pick switches one change on or off independently, so a single frame can combine
// several. The changes come before update(), process() and draw(), which then have to cope with
// the mix.
void frames(Bytes& b, InfoSubMenuDuzavDetails& s)
{
    s.show();
    for (int f = 0; f < 12; ++f) {
        const uint8_t pick = b.u8();
        s.select_page(static_cast<int8_t>(b.u8() % 9) - 1, (pick & 1) != 0);
        if (pick & 2)
            s.page_mode = (b.u8() & 1) ? 2 : 0;
        if (pick & 4) {
            // The remainder keeps the sign of the number drawn, so this gives -5 to 5 (-7 % 6 is
            // -1). The edit and package selections below go negative in the same way.
            s.edit_source = b.s32() % 6;
            s.start_package_edit();
        }
        if (pick & 8) {
            s.edit_class = b.s32() % 10;
            s.edit_item = b.s32() % 30;
        }
        if (pick & 16) {
            s.past_days_box.select(b.u8() % 6);
            s.past_room_box.select(b.u8() % 6);
            s.future_room_box.select(b.u8() % 6);
        }
        if (pick & 32) {
            s.ad_medium = b.s32();
            s.ad_focus = b.s32();
            s.uniform_set = b.s32();
        }
        if (pick & 64)
            s.package_number = b.s32() % 6;
        // Takes away an opinion numbered 1 to 8, whether or not there is one, so the pages and
        // check_counts() also meet a list that has shrunk.
        if (pick & 128)
            OpinionList::remove(b.u8() % 8 + 1);
        game_clock.day = b.s32();
        s.update();
        s.process();
        s.draw();
        // One frame in sixteen swaps the firm for any number, mostly one of no firm. As this comes
        // after draw(), the next frame is the first to see it.
        if ((b.u8() & 15) == 0)
            s.firm_number = b.s32();
    }
}

// The counts a layout answers are those of a walk over the list.
void check_counts()
{
    for (int32_t n = 1; n <= layout_list.count(); ++n) {
        const Layout* l = layout_list.get(n);
        if (!l)
            continue;
        for (const int32_t key : {int32_t{'C'}, int32_t{'N'}, int32_t{14}}) {
            int32_t walked = 0;
            // An opinion counts once per key even if both its type and its category match. One of
            // type 14 and category 'C' adds one under 'C', one under 14 and none under 'N'.
            for (int32_t k = 1; k <= OpinionList::count(); ++k)
                if (const Opinion* o = OpinionList::get(k);
                    o && o->layout == n && (o->type == key || o->category == key))
                    ++walked;
            if (walked != l->count_opinions(key))
                std::abort();
        }
    }
}

// The lists and tables are global, so whatever stayed in them would mix with the next input's firm
// and change its numbering.
void drop()
{
    menu_manager.release();
    OpinionList::clear();
    // Goes from the last number down, so a count that shrinks with each removal cannot make the
    // walk skip a layout.
    for (int32_t n = layout_list.count(); n >= 1; --n)
        if (layout_list.get(n))
            layout_list.remove(n);
    free_test_rooms();
    floor_list.free();
    firm_list.clear();
    clear_test_firm_rows();
    // The table only borrowed the rows of room_rows(), so the pointer is dropped here, not freed.
    room_res.records = nullptr;
    room_res.count = 0;
    world_view.focus_floor = 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    DialogStore store(2);
    store.add(2, "STD_Scroll_Space", 0, 0, 900, 0);
    dialog_res_sets.load_desc_file(TAVRIN_SOURCE_DIR "/data/interface/dialogs/infodetails.dlg");
    Bytes b(data, size);
    fuzz::guarded([&] {
        build(b);
        // One screen object serves every input, created and released anew each time; release() is
        // also reached when create() has failed.
        static InfoSubMenuDuzavDetails screen;
        if (screen.create(0)) {
            frames(b, screen);
            check_counts();
        }
        screen.release();
    });
    drop();
    return 0;
}
