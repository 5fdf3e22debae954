// The mesh search at the world route's budget of 500 on a generated floor
// of about 10,000 triangles, and the mesh builder on closed chains of 100 and
// 1,000 corners.
#include "enpath/BlockArray.h"
#include "enpath/NavMesh.h"
#include "enpath/PathPointList.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int32_t squares = 70; // 70 × 70 squares, two triangles each

// Squares of 100 units cut along a diagonal; one square in 12 blocked, one
// in 20 of level 4.
NavMesh& floor_mesh()
{
    static NavMesh* mesh = [] {
        auto* m = new NavMesh;
        std::mt19937 rng(34);
        std::uniform_int_distribution<int> roll(0, 239);
        for (int32_t y = 0; y <= squares; ++y)
            for (int32_t x = 0; x <= squares; ++x)
                m->add_point(100 * x, 100 * y, 0);
        m->triangles = new BlockArray;
        m->triangles->init_ordered(sizeof(NavTriangle), 2048);
        auto p = [&](int32_t x, int32_t y) { return m->point(1 + x + (squares + 1) * y); };
        for (int32_t y = 0; y < squares; ++y)
            for (int32_t x = 0; x < squares; ++x) {
                const int r = roll(rng);
                NavPoint* lower[3] = {p(x, y), p(x + 1, y), p(x + 1, y + 1)};
                NavPoint* upper[3] = {p(x, y), p(x + 1, y + 1), p(x, y + 1)};
                for (NavPoint** c : {lower, upper}) {
                    const int32_t n = m->triangles->add(nullptr);
                    NavTriangle* t = m->triangle(n);
                    t->set_corners(c, 3, r % 20 == 1 ? 4 : 1);
                    t->number = n;
                    t->mesh = m;
                    t->block_state = r % 12 == 0 ? NavTriangle::blocked : 0;
                }
            }
        // Lower k: edge 1 bottom, 2 right, 3 the cut; upper k: 1 the cut,
        // 2 top, 3 left.
        auto lower_of = [](int32_t x, int32_t y) { return 2 * (x + squares * y) + 1; };
        for (int32_t y = 0; y < squares; ++y)
            for (int32_t x = 0; x < squares; ++x) {
                NavTriangle* lo = m->triangle(lower_of(x, y));
                NavTriangle* up = m->triangle(lower_of(x, y) + 1);
                lo->link(3, up, 1);
                if (x + 1 < squares)
                    lo->link(2, m->triangle(lower_of(x + 1, y) + 1), 3);
                if (y + 1 < squares)
                    up->link(2, m->triangle(lower_of(x, y + 1)), 1);
            }
        m->label_regions();
        return m;
    }();
    return *mesh;
}

struct Trip
{
    float sx, sy, gx, gy;
};

// Start and goal apart by up to `reach` units in x and y.
std::vector<Trip> trips(float reach)
{
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> where(5.0f, 100.0f * squares - 5.0f);
    std::uniform_real_distribution<float> step(-reach, reach);
    std::vector<Trip> out;
    while (out.size() < 1000) {
        const float sx = where(rng), sy = where(rng);
        const float gx = sx + step(rng), gy = sy + step(rng);
        if (gx > 5 && gy > 5 && gx < 100.0f * squares - 5 && gy < 100.0f * squares - 5)
            out.push_back({sx, sy, gx, gy});
    }
    return out;
}

// Every iteration walks all 1,000 trips, so that each argument times the
// same trips however many iterations it runs.
void BM_FindPathBudget500(benchmark::State& state)
{
    NavMesh& mesh = floor_mesh();
    const std::vector<Trip> t = trips(static_cast<float>(state.range(0)));
    PathPointList list;
    int64_t reached = 0, points = 0;
    for (auto _ : state)
        for (const Trip& p : t) {
            reached += mesh.find_path(p.sx, p.sy, 0, p.gx, p.gy, 0, list, 0, 0, 500, 0, 0, -1.0f);
            points += list.count();
        }
    const double searches = static_cast<double>(state.iterations()) * static_cast<double>(t.size());
    state.counters["reached_share"] = static_cast<double>(reached) / searches;
    state.counters["route_points"] = static_cast<double>(points) / searches;
    state.counters["per_search"] =
        benchmark::Counter(searches, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindPathBudget500)->Arg(500)->Arg(2000)->Arg(7000)->Unit(benchmark::kMillisecond);

// A closed chain of n corners around a centre at seeded radii: a star
// shaped, mostly concave outline.
void star_chain(NavMesh& mesh, int32_t n)
{
    std::mt19937 rng(static_cast<uint32_t>(n));
    std::uniform_real_distribution<double> radius(0.6, 1.0);
    const double big = 40.0 * n;
    for (int32_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = big * radius(rng);
        mesh.add_point(static_cast<int32_t>(big + r * std::cos(a)),
                       static_cast<int32_t>(big + r * std::sin(a)), 0);
    }
    for (int32_t i = 1; i <= n; ++i)
        mesh.add_path_line(i, i % n + 1);
}

void BM_BuildOutline(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    int64_t triangles = 0, builds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        NavMesh mesh;
        star_chain(mesh, n);
        state.ResumeTiming();
        if (!mesh.build(0, nullptr))
            state.SkipWithError("build failed");
        triangles += mesh.triangle_count();
        ++builds;
        state.PauseTiming();
        mesh.clear();
        state.ResumeTiming();
    }
    state.counters["triangles"] = static_cast<double>(triangles) / builds;
}
BENCHMARK(BM_BuildOutline)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
