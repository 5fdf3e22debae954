// The saved forms of the game's rules as a saved game reads them: the
// input's first byte picks a firm's inbox, the message centre, the award
// list (of five award types) or the economy index; the rest is read through
// File in block mode. What loads is checked against the limits its reader
// keeps, saved and read back (read_back). A sixth choice parses the bytes as
// a message row.
#include "FuzzSaved.h"
#include "FuzzSupport.h"

#include "flow/AwardList.h"
#include "flow/EconomyIndex.h"
#include "flow/FlowTables.h"
#include "flow/MessageCenter.h"
#include "flow/MessageInbox.h"

#include "ilib/File.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

template <class T, class Make, class Check>
void round_trip(const std::string& path, Make make, Check check)
{
    std::unique_ptr<T> object = make();
    if (!loaded(*object, path))
        return;
    check(*object);
    read_back(*object, path, make);
}

void awards_ready()
{
    static bool done = false;
    if (done)
        return;
    award_res.open();
    award_res.loaded = 1;
    for (int i = 0; i < 5; ++i)
        award_res.append(nullptr, 0, 0);
    done = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 1)
        return 0;
    const std::string path = fuzz::put("user/RULES.SAV", data + 1, size - 1);
    fuzz::guarded([&] {
        switch (data[0] % 5) {
        case 0:
            round_trip<MessageInbox>(
                path, [] { return std::make_unique<MessageInbox>(); },
                [](const MessageInbox& b) {
                    must(b.ring.count >= 0 && b.ring.count <= MessageInbox::ring_size);
                    must(b.ring.current >= 0 && b.ring.current <= b.ring.count);
                    for (int32_t n = 1; n <= b.count(); ++n)
                        must(b.get(n) != nullptr);
                });
            break;
        case 1:
            round_trip<MessageCenter>(
                path, [] { return std::make_unique<MessageCenter>(); },
                [](const MessageCenter& c) {
                    for (int32_t n = 1; n <= c.count(); ++n)
                        must(c.get(n) != nullptr);
                });
            break;
        case 2:
            awards_ready();
            round_trip<AwardList>(
                path,
                [] {
                    auto a = std::make_unique<AwardList>();
                    a->init();
                    return a;
                },
                [](const AwardList& a) { must(a.type_count() == 5); });
            break;
        case 3:
            round_trip<EconomyIndex>(
                path, [] { return std::make_unique<EconomyIndex>(); },
                [](const EconomyIndex& e) {
                    must(std::isfinite(e.index) && e.index >= 3.0f && e.index <= 17.0f);
                });
            break;
        default: {
            // A set row is at least as wide as its columns.
            std::string row(reinterpret_cast<const char*>(data + 1), size - 1);
            row.resize(std::max<size_t>(row.size(), 44), ' ');
            MessageRow r{};
            message_res.parse_row(row.c_str(), r);
            must(r.period == 0 || r.period == 7 || r.period == 14 || r.period == 30);
            break;
        }
        }
    });
    return 0;
}
