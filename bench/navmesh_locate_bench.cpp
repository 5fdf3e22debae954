// Units stepping over a navigation mesh: each step asks locate_nearest
// whether the unit may go on and, when it may, locate for its height and
// normal. 2,000 units on a seeded mesh of 10,000 triangles in one slot.
#include "enpath/NavMesh.h"
#include "enpath/NavMeshSlot.h"
#include "enpath/PfdWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int32_t columns = 100, rows = 50, cell = 100;
constexpr int32_t unit_count = 2000;

// A grid of cells split along alternating diagonals; the inner points are
// moved by up to a quarter cell and every point gets a height of 0 to 40,
// so triangles differ in shape and slope.
NavMesh& generated_mesh()
{
    static NavMesh mesh;
    if (mesh.triangle_count() > 0)
        return mesh;
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int32_t> jitter(-cell / 4, cell / 4), height(0, 40);
    MeshBuilder b;
    std::vector<int32_t> id(static_cast<size_t>((columns + 1) * (rows + 1)));
    for (int32_t y = 0; y <= rows; ++y)
        for (int32_t x = 0; x <= columns; ++x) {
            const bool inner = x > 0 && y > 0 && x < columns && y < rows;
            id[static_cast<size_t>(y * (columns + 1) + x)] =
                b.point(x * cell + (inner ? jitter(rng) : 0), y * cell + (inner ? jitter(rng) : 0),
                        height(rng));
        }
    auto p = [&](int32_t x, int32_t y) { return id[static_cast<size_t>(y * (columns + 1) + x)]; };
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < columns; ++x) {
            if ((x + y) % 2 == 0) {
                b.polygon({p(x, y), p(x + 1, y), p(x + 1, y + 1)});
                b.polygon({p(x, y), p(x + 1, y + 1), p(x, y + 1)});
            } else {
                b.polygon({p(x, y), p(x + 1, y), p(x, y + 1)});
                b.polygon({p(x + 1, y), p(x + 1, y + 1), p(x, y + 1)});
            }
        }
    b.load_into(mesh);
    return mesh;
}

struct Unit
{
    D3DVECTOR at;
    float dx, dy;
    NavMesh* mesh;
    int32_t triangle;
};

struct Crowd
{
    std::vector<Unit> units;
    std::mt19937 rng{99};

    Crowd()
    {
        NavMesh& mesh = generated_mesh();
        navmesh_slots::clear_table();
        const float box[6] = {5000, 5000, -100, 5000 + columns * cell, 5000 + rows * cell, 200};
        navmesh_slots::add(&mesh, nullptr, 5000, 5000, box);
        std::uniform_real_distribution<float> x(5100, 4900 + columns * cell),
            y(5100, 4900 + rows * cell);
        for (int i = 0; i < unit_count; ++i) {
            Unit u{{x(rng), y(rng), 0}, 0, 0, nullptr, 0};
            turn(u);
            units.push_back(u);
        }
    }
    ~Crowd() { navmesh_slots::clear_table(); }
    void turn(Unit& u)
    {
        std::uniform_real_distribution<float> angle(0, 6.2831853f), speed(5, 40);
        const float a = angle(rng), s = speed(rng);
        u.dx = s * std::cos(a);
        u.dy = s * std::sin(a);
    }
    // One step of every unit; how many moved.
    int step(bool keep_triangle)
    {
        int moved = 0;
        const NavMeshSlot* table = navmesh_slots::table();
        const int32_t count = navmesh_slots::count();
        for (Unit& u : units) {
            if (!keep_triangle)
                u.triangle = 0;
            const D3DVECTOR to{u.at.x + u.dx, u.at.y + u.dy, u.at.z};
            if (!NavMesh::locate_nearest(table, count, u.mesh, u.triangle, 0, u.at, to, 0)) {
                turn(u);
                continue;
            }
            D3DVECTOR normal;
            float height = 0;
            NavMesh::locate(table, count, normal, height, u.mesh, u.triangle, 0, u.at, to, 0, 0);
            u.at = {to.x, to.y, height};
            ++moved;
        }
        return moved;
    }
};

void run(benchmark::State& state, bool keep_triangle)
{
    Crowd crowd;
    int64_t moved = 0, steps = 0;
    for (auto _ : state) {
        moved += crowd.step(keep_triangle);
        ++steps;
    }
    state.counters["units_a_step"] = unit_count;
    state.counters["moved_share"] =
        steps ? static_cast<double>(moved) / (static_cast<double>(steps) * unit_count) : 0.0;
    state.counters["ns_a_unit"] =
        benchmark::Counter(static_cast<double>(steps) * unit_count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Units that keep their triangle walk from it along the step.
void BM_LocateStepWalking(benchmark::State& state)
{
    run(state, true);
}
BENCHMARK(BM_LocateStepWalking)->Unit(benchmark::kMillisecond);

// Units without a triangle search the slot table and the triangle tree.
void BM_LocateStepSearching(benchmark::State& state)
{
    run(state, false);
}
BENCHMARK(BM_LocateStepSearching)->Unit(benchmark::kMillisecond);

} // namespace
