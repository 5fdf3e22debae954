// The saved images of the firms' records as a saved game reads them: the
// input's first byte picks the image (a hotel with its parts, a plain firm,
// a group, a staff record, a roster, a service, a campaign, a campaign
// list, a pass), the rest is read through File in block mode. What loads is
// checked against the limits its reader keeps, saved and read back
// (read_back).
#include "FuzzSaved.h"
#include "FuzzSupport.h"

#include "firms/AdCampaign.h"
#include "firms/FirmKinds.h"
#include "firms/Group.h"
#include "firms/Service.h"
#include "firms/Staff.h"
#include "firms/TimedRecord.h"

#include "ilib/File.h"

#include <memory>
#include <string>

namespace {

// A firm read from an image owns lists of numbers that name nothing here;
// it must not take them down as its own.
template <class T> void forget(T&) {}
void forget(Firm& f)
{
    f.initialised = 0;
}

template <class T> struct Forgetting
{
    void operator()(T* p) const
    {
        forget(*p);
        delete p;
    }
};
template <class T> using Held = std::unique_ptr<T, Forgetting<T>>;

template <class T, class Check> void round_trip(const std::string& path, Check check)
{
    Held<T> object(new T);
    if (!loaded(*object, path))
        return;
    check(*object);
    read_back(*object, path, [] { return Held<T>(new T); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 1)
        return 0;
    const std::string path = fuzz::put("user/FIRMS.SAV", data + 1, size - 1);
    fuzz::guarded([&] {
        const auto firm_ok = [](const Firm& f) {
            must(f.pass_count >= 0 && f.pass_count <= Firm::max_passes);
            must(f.ring_index >= 0 && f.ring_index < Firm::ring_days);
            must(f.state >= Firm::state_new && f.state <= Firm::state_closed);
            // A gap among the passes is kept; none lies past the count.
            for (int32_t i = f.pass_count; i < Firm::max_passes; ++i)
                must(f.passes[i] == nullptr);
        };
        switch (data[0] % 9) {
        case 0:
            round_trip<DuzavFirm>(path, firm_ok);
            break;
        case 1:
            round_trip<Firm>(path, firm_ok);
            break;
        case 2:
            round_trip<Group>(path, [](const Group& g) {
                must(g.day_ring_index >= 0 && g.day_ring_index < Group::ring_days);
                must(g.loan_history_index >= 0 && g.loan_history_index < Group::loan_days);
            });
            break;
        case 3:
            round_trip<Staff>(path, [](Staff& s) { s.unit = 0; });
            break;
        case 4:
            round_trip<StaffRoster>(path, [](const StaffRoster& r) {
                must(r.pay_level >= 50 && r.pay_level <= 200);
                must(r.training_amount >= 0 && r.training_amount <= 1000);
                for (const StaffJob& j : r.jobs)
                    must(j.kind >= 1 && j.kind <= 23);
            });
            break;
        case 5:
            round_trip<Service>(path, [](const Service&) {});
            break;
        case 6:
            round_trip<AdCampaign>(path, [](const AdCampaign& c) {
                must(c.duration >= 1 && c.duration <= 12);
                must(c.budget >= 1000 && c.budget <= 100000);
            });
            break;
        case 7:
            round_trip<AdCampaignList>(path, [](const AdCampaignList&) {});
            break;
        default:
            round_trip<TimedRecord>(path, [](const TimedRecord&) {});
            break;
        }
    });
    return 0;
}
