// The opinion list at 10,000 opinions: merging a new opinion through the
// index beside the scan of the whole list it spares (both hand out the
// same numbers), the expiry pass of a frame with 100 opinions expiring
// through the list of the remedied ones beside the pass over every one, and
// one re-check event over the whole list. Seeded; each case reports a
// checksum of the numbers handed out so a faster form proves the same.
#include "firms/Opinion.h"

#include "support/TestRandom.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t list_size = 10000;

// A list of distinct opinions of types 14 and 15 (no text row needed).
void fill(TestRandom& rnd)
{
    OpinionList::clear();
    for (int32_t i = 0; i < list_size; ++i) {
        auto o = std::make_unique<Opinion>();
        o->type = 14 + (i & 1);
        o->category = 'C';
        o->firm = 1 + static_cast<int32_t>(rnd.below(10));
        o->layout = i;
        o->code = i % 50;
        OpinionList::merge(std::move(o));
    }
}

Opinion probe(TestRandom& rnd)
{
    Opinion o{};
    const int32_t i = static_cast<int32_t>(rnd.below(list_size * 2));
    o.type = 14 + (i & 1);
    o.category = 'C';
    o.firm = 1 + static_cast<int32_t>(rnd.below(10));
    o.layout = i;
    o.code = i % 50;
    return o;
}

// The same opinion found by looking at every one, as the list did before
// it kept an index.
int32_t scan_for(const Opinion& o)
{
    for (int32_t n = OpinionList::count(); n >= 1; --n)
        if (const Opinion* e = OpinionList::get(n); e && e->same_as(o))
            return n;
    return 0;
}

void BM_MergeIndexed(benchmark::State& state)
{
    TestRandom rnd(70);
    fill(rnd);
    int64_t sum = 0;
    for (auto _ : state) {
        const Opinion p = probe(rnd);
        const int32_t n = OpinionList::merge(std::make_unique<Opinion>(p));
        sum += n;
        if (n > list_size)
            OpinionList::remove(n);
    }
    state.counters["checksum"] = static_cast<double>(sum % 1000003);
    OpinionList::clear();
}
BENCHMARK(BM_MergeIndexed);

void BM_MergeScan(benchmark::State& state)
{
    TestRandom rnd(70);
    fill(rnd);
    int64_t sum = 0;
    for (auto _ : state) {
        const Opinion p = probe(rnd);
        int32_t n = scan_for(p);
        if (n == 0) {
            n = OpinionList::merge(std::make_unique<Opinion>(p));
            OpinionList::remove(n);
        }
        sum += n;
    }
    state.counters["checksum"] = static_cast<double>(sum % 1000003);
    OpinionList::clear();
}
BENCHMARK(BM_MergeScan);

// The list of 10,000 and 100 opinions of type 17 remedied by their guests
// moving: their numbers.
std::vector<int32_t> fill_expiring(TestRandom& rnd)
{
    fill(rnd);
    std::vector<int32_t> numbers;
    for (int32_t c = 1; c <= 100; ++c) {
        auto o = std::make_unique<Opinion>();
        o->type = 17;
        o->category = 'C';
        o->firm = 1;
        o->code = c;
        numbers.push_back(OpinionList::merge(std::move(o)));
        OpinionList::guest_moved(c);
    }
    return numbers;
}

// The frame's pass as the whole list once took it, from the last to the
// first.
void expire_by_scan()
{
    for (int32_t n = OpinionList::count(); n >= 1; --n) {
        Opinion* o = OpinionList::get(n);
        if (!o)
            continue;
        if (o->expiry >= Opinion::expiry_end)
            OpinionList::remove(n);
        else if (o->expiry != 0)
            ++o->expiry;
    }
}

template <class Pass> void expire_frames(benchmark::State& state, Pass pass)
{
    TestRandom rnd(71);
    const std::vector<int32_t> numbers = fill_expiring(rnd);
    int64_t sum = 0;
    for (auto _ : state) {
        pass();
        for (const int32_t n : numbers)
            if (Opinion* o = OpinionList::get(n)) {
                sum += o->expiry;
                o->expiry = 1; // they stay expiring
            }
    }
    state.counters["opinions"] = OpinionList::count();
    state.counters["checksum"] = static_cast<double>(sum % 1000003);
    OpinionList::clear();
}

void BM_ExpireFrame(benchmark::State& state)
{
    expire_frames(state, [] { OpinionList::expire(); });
}
BENCHMARK(BM_ExpireFrame);

void BM_ExpireFrameByScan(benchmark::State& state)
{
    expire_frames(state, expire_by_scan);
}
BENCHMARK(BM_ExpireFrameByScan);

void BM_RecheckEvent(benchmark::State& state)
{
    TestRandom rnd(72);
    fill(rnd);
    for (auto _ : state)
        OpinionList::service_opened(3);
    int32_t remedied = 0;
    for (int32_t n = 1; n <= OpinionList::count(); ++n)
        remedied += OpinionList::get(n)->resolved() ? 1 : 0;
    state.counters["remedied"] = remedied;
    OpinionList::clear();
}
BENCHMARK(BM_RecheckEvent)->Unit(benchmark::kMicrosecond);

} // namespace
