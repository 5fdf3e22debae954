// The saved images of towns, customer lists, customers, packages and lands
// as a saved game reads them: the input's first byte picks the image, the
// rest is read through File. What loads is checked against the limits its
// reader keeps (a customer list's free numbers are empty slots), saved and
// read back (read_back).
#include "FuzzSaved.h"
#include "FuzzSupport.h"

#include "firms/Customer.h"
#include "firms/CustomerList.h"
#include "firms/Package.h"
#include "grounds/Land.h"
#include "grounds/Town.h"

#include "ilib/File.h"

#include <memory>
#include <string>
#include <vector>

namespace {

void customer_ok(const Customer& c)
{
    must(c.party_size() <= Customer::max_members);
    must(c.hobby_count >= 0 && c.hobby_count <= CustomerFields::max_hobbies);
    must(c.reason_count >= 0 && c.reason_count <= 3);
}

void list_ok(const CustomerList& l)
{
    for (int32_t n = 1; n <= l.count(); ++n)
        if (const Customer* c = l.get(n)) {
            customer_ok(*c);
            for (int32_t m = 0; m < c->party_size(); ++m)
                must(l.get(c->member_number(m)) != nullptr);
        }
}

// The numbers a loaded list gives out are free ones: the customers listed
// keep their slots.
void adds_take_free_slots(CustomerList& l)
{
    for (int32_t k = 0; k < 4; ++k) {
        std::vector<const Customer*> held(static_cast<size_t>(l.count()) + 1);
        for (int32_t n = 1; n <= l.count(); ++n)
            held[static_cast<size_t>(n)] = l.get(n);
        const int32_t made = l.add();
        must(made >= 1 && l.get(made) != nullptr);
        for (size_t n = 1; n < held.size(); ++n)
            if (held[n])
                must(l.get(static_cast<int32_t>(n)) == held[n]);
    }
}

template <class T, class Make, class Check>
void round_trip(const std::string& path, Make make, Check check)
{
    auto object = make();
    if (!loaded(*object, path))
        return;
    check(*object);
    read_back(*object, path, make);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 1)
        return 0;
    const std::string path = fuzz::put("user/TOWNS.SAV", data + 1, size - 1);
    fuzz::guarded([&] {
        switch (data[0] % 5) {
        case 0:
            // A town read from an image names hotels of no firm list here;
            // it is read bare and let go without taking them down.
            round_trip<Town>(
                path,
                [] {
                    auto t = std::make_unique<Town>();
                    return t;
                },
                [](Town& t) {
                    must(t.economy_state >= 0 && t.economy_state <= 4);
                    list_ok(t.customers);
                    t.world = 0;
                });
            break;
        case 1:
            round_trip<CustomerList>(
                path, [] { return std::make_unique<CustomerList>(); },
                [](CustomerList& l) {
                    list_ok(l);
                    adds_take_free_slots(l);
                });
            break;
        case 2:
            round_trip<Customer>(
                path, [] { return std::make_unique<Customer>(); }, customer_ok);
            break;
        case 3:
            round_trip<Package>(
                path, [] { return std::make_unique<Package>(); },
                [](const Package& p) { must(p.name[Package::name_size - 1] == 0); });
            break;
        default:
            round_trip<Land>(
                path, [] { return std::make_unique<Land>(); },
                [](const Land& l) {
                    must(l.cell_count == l.width * l.height);
                    for (int32_t k = 0; k < l.cell_count; ++k)
                        must(l.get_cell_by_index(k)->plot() <= l.plot_count);
                });
            break;
        }
    });
    return 0;
}
