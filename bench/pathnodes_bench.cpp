// The road graph's search beside a textbook A* on the same seeded street
// graph of 10,000 crossings: every iteration searches all 1,000 pairs, so
// both time the same pairs. Before timing, both must reach the goal on the
// same pairs at costs at most 1 apart: the integer estimate, rounded down,
// can overstate a step by one, and the two searches mend that differently
// (the road search corrects the nodes it has closed, the textbook never
// looks at them again). The pairs where they differ are counted.
#include "enpath/PathNodeList.h"
#include "enpath/PathNodesp.h"
#include "streetgraph/StreetGraph.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int32_t side = 100;
constexpr int32_t no_budget = 1 << 30;

const streetgraph::Graph& graph()
{
    static streetgraph::Graph* g = [] {
        auto* made = new streetgraph::Graph;
        streetgraph::make(*made, side, 20261216);
        return made;
    }();
    return *g;
}

const std::vector<std::pair<int32_t, int32_t>>& pairs()
{
    static const auto p = streetgraph::pairs(graph(), 1000, 7);
    return p;
}

// The road search's cost of a pair, -1 when it does not reach the goal.
int64_t road_search(streetgraph::Graph& g, PathNodeList& list, const std::pair<int32_t, int32_t>& p)
{
    PathNode* goal = g.nodes.get_node(p.second + 1);
    const int found = g.nodes.search(g.nodes.get_node(p.first + 1), goal, g.nodes.next_search_id(),
                                     list, 1.0f, no_budget);
    return found ? int64_t{goal->search.g} : int64_t{-1};
}

// How the two agree over all pairs; empty when they do.
struct Agreement
{
    std::string fault;
    int64_t differ = 0; // pairs whose costs are 1 apart
    double cost_over_textbook = 0.0;
};

const Agreement& agreement()
{
    static const Agreement a = [] {
        Agreement out;
        auto& g = const_cast<streetgraph::Graph&>(graph());
        PathNodeList list;
        streetgraph::TextbookAStar astar(g);
        double over = 0.0;
        for (const auto& p : pairs()) {
            const int64_t ours = road_search(g, list, p);
            const int64_t theirs = astar.search(p.first, p.second).cost;
            if ((ours < 0) != (theirs < 0) || std::abs(ours - theirs) > 1) {
                out.fault = "the searches disagree from node " + std::to_string(p.first + 1) +
                            " to " + std::to_string(p.second + 1);
                return out;
            }
            out.differ += ours != theirs ? 1 : 0;
            over += static_cast<double>(ours) / static_cast<double>(std::max<int64_t>(1, theirs));
        }
        out.cost_over_textbook = over / static_cast<double>(pairs().size());
        return out;
    }();
    return a;
}

void report(benchmark::State& state)
{
    const double searches = static_cast<double>(state.iterations() * pairs().size());
    state.counters["per_search"] =
        benchmark::Counter(searches, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["costs_1_apart"] = static_cast<double>(agreement().differ);
    state.counters["cost_over_textbook"] = agreement().cost_over_textbook;
}

void BM_PathNodespSearch(benchmark::State& state)
{
    if (!agreement().fault.empty()) {
        state.SkipWithError(agreement().fault.c_str());
        return;
    }
    auto& g = const_cast<streetgraph::Graph&>(graph());
    PathNodeList list;
    for (auto _ : state)
        for (const auto& p : pairs())
            benchmark::DoNotOptimize(road_search(g, list, p));
    report(state);
}
BENCHMARK(BM_PathNodespSearch)->Unit(benchmark::kMillisecond);

void BM_TextbookGraphAStar(benchmark::State& state)
{
    if (!agreement().fault.empty()) {
        state.SkipWithError(agreement().fault.c_str());
        return;
    }
    streetgraph::TextbookAStar astar(graph());
    int64_t expansions = 0;
    for (auto _ : state)
        for (const auto& [a, b] : pairs()) {
            const auto answer = astar.search(a, b);
            benchmark::DoNotOptimize(answer.cost);
            expansions += answer.expansions;
        }
    report(state);
    state.counters["expansions"] =
        static_cast<double>(expansions) / static_cast<double>(state.iterations() * pairs().size());
}
BENCHMARK(BM_TextbookGraphAStar)->Unit(benchmark::kMillisecond);

} // namespace
