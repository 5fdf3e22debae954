// The rows that show saved outside data: a firm's inbox read from the bytes
// as a saved game holds it, then every message through the message log's
// rows and the news boxes (dates of any day, texts of any bytes, types with
// or without an action), and a news index left anywhere; no dialogs exist,
// so only the look-ups and texts run.
#include "FuzzSaved.h"
#include "FuzzSupport.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/MessageInbox.h"
#include "screens/i_messagelogmenu.h"
#include "screens/i_messagenewsbox.h"
#include "world/WorldView.h"

#include <memory>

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
    f->inbox.reset();
    return 0;
}
