// The unit detail window's frame for a guest with 200 opinions, half
// complaints and half needs, on its needs page (the goal: at most 0.2 ms),
// beside a bare copy of the open opinions that frame cannot do without.
// Null device, no dialog: the window's controls do not resolve.
#include "detail/i_unitdetail.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Opinion.h"
#include "ilib/Dynarr.h"
#include "units/UnitGuest.h"

#include "support/TestParty.h"
#include "support/TestUnits.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t opinions = 200;

UnitGuest& guest()
{
    static UnitGuest* g = [] {
        Firm* f = new Firm();
        const int32_t firm = firm_list.append(f);
        f->number = firm;
        auto& out = dynamic_cast<UnitGuest&>(add_test_unit_of_class(1));
        give_test_customer(out);
        out.get_customer()->lodging_firm = firm;
        out.firm = firm;
        f->add_unit(out.unit_number);
        out.opinions = std::make_unique<Dynarr>(4, UnitGuest::opinion_grow);
        OpinionList::clear();
        for (int32_t i = 0; i < opinions; ++i) {
            auto o = std::make_unique<Opinion>();
            // Types 14 and 15 need no text row.
            o->type = 14 + (i & 1);
            o->category = i % 2 ? 'N' : 'C';
            o->firm = firm;
            o->code = i;
            const int32_t n = OpinionList::merge(std::move(o));
            out.opinions->add(&n);
        }
        return &out;
    }();
    return *g;
}

void BM_GuestWindowFrame(benchmark::State& state)
{
    UnitGuest& g = guest();
    static UnitDetail window;
    window.flags |= Menu::flag_visible;
    window.shown_unit = g.unit_number;
    window.set_page(UnitDetail::page_needs);
    for (auto _ : state) {
        window.update();
        benchmark::DoNotOptimize(window.needs.size() + window.complaints.size());
    }
}
BENCHMARK(BM_GuestWindowFrame);

void BM_BareOpinionCopies(benchmark::State& state)
{
    UnitGuest& g = guest();
    std::vector<Opinion> copies;
    for (auto _ : state) {
        copies.clear();
        for (int32_t pass = 0; pass < 3; ++pass)
            for (int32_t n = 1; n <= g.opinions->count(); ++n)
                if (const Opinion* o = g.linked_record(n))
                    if (!o->resolved())
                        copies.push_back(*o);
        benchmark::DoNotOptimize(copies.data());
    }
}
BENCHMARK(BM_BareOpinionCopies);

} // namespace
