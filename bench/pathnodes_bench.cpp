// The road graph's search beside a textbook A* on the same seeded street
// graph of 10,000 crossings and the same pairs.
#include "enpath/PathNodeList.h"
#include "enpath/PathNodesp.h"
#include "streetgraph/StreetGraph.h"

#include <benchmark/benchmark.h>

#include <algorithm>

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

void BM_PathNodespSearch(benchmark::State& state)
{
    auto& g = const_cast<streetgraph::Graph&>(graph());
    PathNodeList list;
    auto run = [&](const std::pair<int32_t, int32_t>& p) {
        PathNode* goal = g.nodes.get_node(p.second + 1);
        const int found = g.nodes.search(g.nodes.get_node(p.first + 1), goal,
                                         g.nodes.next_search_id(), list, 1.0f, no_budget);
        return found ? int64_t{goal->search.g} : int64_t{-1};
    };
    // Untimed: how the routes compare with the textbook's.
    streetgraph::TextbookAStar astar(g);
    int64_t reached = 0;
    double over = 0.0;
    for (const auto& p : pairs()) {
        const int64_t ours = run(p);
        if (ours < 0)
            continue;
        ++reached;
        over += static_cast<double>(ours) /
                static_cast<double>(std::max<int64_t>(1, astar.search(p.first, p.second).cost));
    }
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(run(pairs()[i++ % pairs().size()]));
    state.counters["reached_share"] = static_cast<double>(reached) / pairs().size();
    state.counters["cost_over_textbook"] = reached ? over / reached : 0.0;
}
BENCHMARK(BM_PathNodespSearch)->Unit(benchmark::kMicrosecond);

void BM_TextbookGraphAStar(benchmark::State& state)
{
    streetgraph::TextbookAStar astar(graph());
    int64_t searches = 0, expansions = 0;
    size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs()[i++ % pairs().size()];
        const auto answer = astar.search(a, b);
        benchmark::DoNotOptimize(answer.cost);
        ++searches;
        expansions += answer.expansions;
    }
    state.counters["expansions"] = static_cast<double>(expansions) / searches;
}
BENCHMARK(BM_TextbookGraphAStar)->Unit(benchmark::kMicrosecond);

} // namespace
