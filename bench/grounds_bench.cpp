// Pathway tiles laid by the build cursor: a 16 x 16 block laid on a 32 x 32
// pathway with the incremental shape rebuild (the block and its ring), set
// beside a rebuild of every tile of the raster that gives the same result.
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "items/ItemArray.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

struct PathwayBench
{
    Pathway* p = nullptr;

    PathwayBench()
    {
        auto* f = new Floor();
        f->make_lists();
        const int32_t n = floor_list.append(f);
        f->set_size(128, 128);
        f->alloc_grid();
        p = pathways.get(pathways.add_pathway(n, 0, 0));
        if (!p || p->width != 32 || p->height != 32)
            std::abort();
    }
    ~PathwayBench()
    {
        pathways.free();
        path_tile_list.clear();
        item_array.clear();
        floor_list.free();
    }
    // Kinds and shapes of every position, to compare two rebuilds.
    long long signature() const
    {
        long long s = 0;
        for (int32_t i = 0; i < p->slots(); ++i)
            if (const PathTileModel* t = path_tile_list.get(p->tile_at(i)))
                s = s * 31 + t->shape * 7 + t->variant * 3 + t->direction;
        return s;
    }
};

// A block of 16 x 16 tiles laid and taken away again.
void BM_PathwayLayIncremental(benchmark::State& state)
{
    PathwayBench b;
    for (auto _ : state) {
        b.p->add_tiles(2, 1, 32, 32, 95, 95);
        state.PauseTiming();
        b.p->remove_tiles(32, 32, 95, 95);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PathwayLayIncremental)->Unit(benchmark::kMicrosecond);

// The same block laid, then every tile of the raster rebuilt.
void BM_PathwayLayFullRebuild(benchmark::State& state)
{
    PathwayBench b;
    b.p->add_tiles(2, 1, 32, 32, 95, 95);
    const long long incremental = b.signature();
    b.p->remove_tiles(32, 32, 95, 95);
    for (auto _ : state) {
        b.p->add_tiles(2, 1, 32, 32, 95, 95);
        for (int32_t i = 0; i < b.p->slots(); ++i)
            if (PathTileModel* t = path_tile_list.get(b.p->tile_at(i)))
                t->set_shape(0);
        b.p->queue_rect(0, 0, b.p->width - 1, b.p->height - 1);
        b.p->rebuild();
        state.PauseTiming();
        if (b.signature() != incremental)
            std::abort(); // the full rebuild must give the same tiles
        b.p->remove_tiles(32, 32, 95, 95);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PathwayLayFullRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
