// The rows that show saved outside data: a firm's inbox read from the bytes
// as a saved game holds it, then every message through the message log's
// rows and the news boxes (dates of any day, texts of any bytes, types with
// or without an action), and a news index left anywhere; then a guest whose
// activity record is read from the same bytes, with hobbies, wish and
// opinions of any values, through the unit detail window's pages and rows.
// No dialogs exist, so only the look-ups and texts run.
#include "FuzzSaved.h"
#include "FuzzSupport.h"
#include "support/TestParty.h"
#include "support/TestUnits.h"

#include "detail/i_unitdetail.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/MessageInbox.h"
#include "screens/i_messagelogmenu.h"
#include "screens/i_messagenewsbox.h"
#include "world/WorldView.h"

#include <cstring>
#include <memory>

namespace {

// The guest pages on a guest of the bytes: its record from the file, the
// rest from the bytes in order.
void guest_pages(const uint8_t* data, size_t size, const std::string& path)
{
    static UnitGuest* guest = nullptr;
    if (!guest) {
        guest = &dynamic_cast<UnitGuest&>(add_test_unit_of_class(1));
        give_test_customer(*guest);
    }
    Customer* c = guest->get_customer();
    auto record = std::make_unique<ActivityRecord>();
    {
        File f;
        f.open(path.c_str(), 0, 1);
        if (record->load(f, guest->unit_number))
            guest->activity_record = std::move(record);
        else
            guest->activity_record.reset();
    }
    size_t at = 0;
    const auto take = [&](void* out, size_t n) {
        std::memset(out, 0, n);
        const size_t k = std::min(n, size - at);
        std::memcpy(out, data + at, k);
        at += k;
    };
    take(&c->hobby_count, sizeof c->hobby_count);
    take(c->hobbies, sizeof c->hobbies);
    take(&c->first_day, sizeof c->first_day);
    take(&c->nights, sizeof c->nights);
    take(&guest->block.wish, sizeof guest->block.wish);
    take(&guest->block.satisfaction, sizeof guest->block.satisfaction);
    UnitDetail w;
    w.shown_unit = guest->unit_number;
    for (int i = 0; i < 4; ++i) {
        Opinion o{};
        take(&o, sizeof o);
        w.complaints.push_back(o);
        w.needs.push_back(o);
    }
    w.refresh_guest_info();
    w.refresh_recommendation_page();
    w.fill_recommendations();
    const ActivityRecord* a = guest->activity_record.get();
    const int32_t logged = a ? a->history_count : 0;
    for (int32_t i = 0; i <= logged + 1 && i < 64; ++i) {
        UnitDetailActivityLogRecord log;
        log.set_index(i);
        log.tick(&w);
    }
    for (int32_t i = 0; i < 6; ++i) {
        UnitDetailComplaintRecord complaint;
        complaint.set_index(i);
        complaint.tick(&w);
        complaint.process();
        UnitDetailNeedRecord need;
        need.set_index(i);
        need.tick(&w);
        need.process();
        UnitDetailFavouriteActivityRecord favourite;
        favourite.set_index(i);
        favourite.tick(&w);
    }
    w.shown_unit = 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static int32_t firm = 0;
    if (firm == 0) {
        Firm* f = new Firm();
        firm = firm_list.append(f);
        f->number = firm;
        Floor* fl = new Floor();
        fl->make_lists();
        fl->firm = firm;
        world_view.focus_floor = floor_list.append(fl);
    }
    Firm* f = firm_list.get(firm);
    f->inbox = std::make_unique<MessageInbox>();
    const std::string path = fuzz::put("user/INBOX.SAV", data, size);
    fuzz::guarded([&] {
        if (!loaded(*f->inbox, path))
            return;
        MessageLogMenu log;
        log.firm = firm;
        for (int32_t i = 0; i < f->inbox->count(); ++i) {
            MessageLogScrollRecord row;
            row.set_index(i);
            row.tick(&log);
            row.process();
        }
        MessageNewsBox news;
        for (int i = 0; i < 3; ++i)
            news.update();
        news.process();
    });
    fuzz::guarded([&] { guest_pages(data, size, path); });
    f->inbox.reset();
    return 0;
}
