// World::find_sector_at over 1,000 sectors (40 x 25 squares of 256 units,
// each with two scene sectors): cached, while the given scene sector still
// holds the point, and uncached, each point looked up from nothing.
#include "world/World.h"

#include "en3d/SceneSector.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int columns = 40, rows = 25;
constexpr float size = 256.0f;

// The scenes vector owns the scene sectors; the world sectors only hold raw pointers to them.
struct Map
{
    World world;
    std::vector<std::unique_ptr<SceneSector>> scenes;
    std::vector<D3DVECTOR> points;

    Map()
    {
        world.add_sectors(columns * rows);
        for (int i = 0; i < columns * rows; i++) {
            WorldSector* s = world.get_sector(i + 1);
            const float x = static_cast<float>(i % columns) * size;
            const float y = static_cast<float>(i / columns) * size;
            s->box = {{x, y, -5000.0f}, {x + size, y + size, 10000.0f}};
            // The two scene sectors split the square along x. For i = 41 the square starts at
            // (256, 256), and the halves run from 256 to 384 and from 384 to 512.
            for (int half = 0; half < 2; half++) {
                scenes.push_back(std::make_unique<SceneSector>());
                const float x1 = x + static_cast<float>(half) * size / 2;
                scenes.back()->pick_box = {{x1, y, -600.0f}, {x1 + size / 2, y + size, 6000.0f}};
                s->scene_sectors.push_back(scenes.back().get());
            }
        }
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> px(0.0f, columns * size), py(0.0f, rows * size);
        // The count must stay a power of two, because BM_FindSectorUncached wraps its index with
        // size() - 1 as a mask.
        for (int i = 0; i < 4096; i++)
            points.push_back({px(rng), py(rng), 0.0f});
        int32_t n = 0;
        world.sectors_at(world.get_sector(1)->box, n); // builds the tree
    }
    // Members are destroyed in reverse order, scenes before world, so the pointers are dropped
    // while the scene sectors still exist.
    ~Map()
    {
        for (int i = 1; i <= world.sector_count(); i++)
            world.get_sector(i)->scene_sectors.clear();
    }
};

// Built at the first call and then shared by both benchmarks, so neither times the setup.
Map& map()
{
    static Map m;
    return m;
}

// The lookup before the loop fills sector and scene, which are passed back in with the same point
// on each iteration.
void BM_FindSectorCached(benchmark::State& state)
{
    Map& m = map();
    WorldSector* sector = nullptr;
    SceneSector* scene = nullptr;
    const D3DVECTOR p = m.points[0];
    m.world.find_sector_at(sector, scene, p);
    for (auto _ : state)
        benchmark::DoNotOptimize(m.world.find_sector_at(sector, scene, p));
}
BENCHMARK(BM_FindSectorCached);

// Both pointers start as null on every iteration, so no result carries over from the point before.
void BM_FindSectorUncached(benchmark::State& state)
{
    Map& m = map();
    size_t i = 0;
    for (auto _ : state) {
        WorldSector* sector = nullptr;
        SceneSector* scene = nullptr;
        benchmark::DoNotOptimize(
            m.world.find_sector_at(sector, scene, m.points[i++ & (m.points.size() - 1)]));
    }
}
BENCHMARK(BM_FindSectorUncached);

} // namespace
